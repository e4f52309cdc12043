#include "projectitem.h"

#include "ui_projectitem.h"
#include "uiscale.h"

#include <QPixmap>

ProjectItem::ProjectItem(QWidget *parent) : QWidget(parent), ui(new Ui::ProjectItem)
{
    ui->setupUi(this);
    // Clicks go to the list row underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setScale(1.0);
}

ProjectItem::~ProjectItem()
{
    delete ui;
}

void ProjectItem::setScale(double scale)
{
    const int side = qMax(1, int(16 * scale));
    ui->labIcon->setFixedSize(side, side);
    ui->labIcon->setPixmap(
        UiScale::icon(QStringLiteral(":/image/icon_folder.png"), QSize(side, side), devicePixelRatioF()));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, scale));
    for (QLabel *label : {ui->labIndex, ui->labName, ui->labPath})
        label->setFont(font);
}

void ProjectItem::setItem(int number, const QString &name, const QString &path)
{
    // Names and paths come from files: shown as they are, never as markup.
    for (QLabel *label : {ui->labIndex, ui->labName, ui->labPath})
        label->setTextFormat(Qt::PlainText);
    ui->labIndex->setText(QString::number(number));
    ui->labName->setText(name);
    ui->labPath->setText(path);
    // A long path is cut on screen; the full one stays readable as a tip. A tip guesses its
    // format, so the path goes in escaped inside markup of our own.
    ui->labPath->setToolTip(QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(path.toHtmlEscaped()));
}

QString ProjectItem::indexText() const
{
    return ui->labIndex->text();
}

QString ProjectItem::nameText() const
{
    return ui->labName->text();
}

QString ProjectItem::pathText() const
{
    return ui->labPath->text();
}
