/*
 * Fills the about box built from the form. The constructor applies scale 1.0, setScale() sizes the
 * dialog, logo, labels and separator from fixed base sizes, and setLinks() shows only the links
 * that are given.
 */
#include "aboutdialog.h"

#include "ui_aboutdialog.h"
#include "uiscale.h"

#include <QPixmap>

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent), ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    setScale(1.0);
}

AboutDialog::~AboutDialog()
{
    delete ui;
}

void AboutDialog::setScale(double value)
{
    scale = value;
    // Example: at scale 1.5 the dialog becomes 823 by 457, the casts truncating 823.5 and 457.5.
    setFixedSize(int(549 * scale), int(305 * scale));
    ui->labLogo->setFixedSize(int(150 * scale), int(150 * scale));
    ui->labLogo->setPixmap(
        UiScale::icon(QStringLiteral(":/image/logo.png"), ui->labLogo->size(), devicePixelRatioF()));
    ui->labName->setMinimumHeight(int(30 * scale));
    ui->labVersion->setMinimumHeight(int(30 * scale));
    // qMax keeps the separator at least one pixel wide when the scale is below 1.
    ui->line->setFixedSize(qMax(1, int(1 * scale)), int(15 * scale));
    QFont name(QStringLiteral("Microsoft YaHei"));
    // Weight 75 is QFont's bold.
    name.setWeight(75);
    name.setPixelSize(UiScale::fontPixels(16, scale));
    ui->labName->setFont(name);
    QFont small(QStringLiteral("Microsoft YaHei"));
    small.setPixelSize(UiScale::fontPixels(12, scale));
    for (QLabel *label : {ui->labVersion, ui->labWeb, ui->labPhone, ui->labCopyRight})
        label->setFont(small);
}

void AboutDialog::setVersion(const QString &version)
{
    ui->labVersion->setText(version);
}

QString AboutDialog::versionText() const
{
    return ui->labVersion->text();
}

void AboutDialog::setLinks(const QString &home, const QString &contact)
{
    ui->labWeb->setText(home);
    ui->labPhone->setText(contact);
    ui->labWeb->setVisible(!home.isEmpty());
    ui->labPhone->setVisible(!contact.isEmpty());
    // The separator only appears when both links are visible.
    ui->line->setVisible(!home.isEmpty() && !contact.isEmpty());
}
