/*
 * Builds a navigation button from its form: an icon label above a caption label. Both labels let
 * clicks pass through to the button. setScale rescales the caption font and redraws any icon
 * already set. The icon is drawn through a LabelImage, so it is painted only while the button is
 * shown.
 */
#include "mainbutton.h"

#include "labelimage.h"
#include "ui_mainbutton.h"
#include "uiscale.h"

MainButton::MainButton(QWidget *parent) : QPushButton(parent), ui(new Ui::MainButton)
{
    ui->setupUi(this);
    // The labels are decoration; clicks belong to the button.
    ui->labIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->labText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon = new LabelImage(ui->labIcon);
    setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"
                                 "QPushButton:checked{background:#2F3133;}"
                                 "QPushButton:hover{background:#4C4E50;}"
                                 "QLabel{color:rgb(230,230,230);background:transparent;}"));
}

MainButton::~MainButton()
{
    delete ui;
}

void MainButton::setScale(double scale)
{
    m_scale = scale;
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, scale));
    ui->labText->setFont(font);
    // Redraws the stored icon at the new scale; a button with no icon yet has nothing to redraw.
    if (!m_iconPath.isEmpty())
        setIconPath(m_iconPath);
}

void MainButton::setIconPath(const QString &path)
{
    m_iconPath = path;
    // Side in device-independent pixels, never below 1: at scale 1.5 it is 36, and at 0.02
    // int(0.48) is 0, so it becomes 1.
    const int side = qMax(1, int(24 * m_scale));
    ui->labIcon->setMinimumSize(side, side);
    m_icon->set(path, QSize(side, side));
}

void MainButton::setCaption(const QString &text)
{
    ui->labText->setText(text);
}

QString MainButton::caption() const
{
    return ui->labText->text();
}
