#include "projectitem.h"

#include "labelimage.h"
#include "ui_projectitem.h"
#include "uiscale.h"

#include <QResizeEvent>

ProjectItem::ProjectItem(QWidget *parent) : QWidget(parent), ui(new Ui::ProjectItem)
{
    ui->setupUi(this);
    // Clicks go to the list row underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The path takes the room the row has and is shortened in the middle to fit it; both of its
    // ends tell a project apart.
    ui->labPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui->horizontalLayout->setStretchFactor(ui->textLayout, 1);
    m_icon = new LabelImage(ui->labIcon);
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
    m_icon->set(QStringLiteral(":/image/icon_folder.png"), QSize(side, side));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, scale));
    for (QLabel *label : {ui->labIndex, ui->labName, ui->labPath})
        label->setFont(font);
    showPath();
}

void ProjectItem::setItem(int number, const QString &name, const QString &path)
{
    // Names and paths come from files: shown as they are, never as markup.
    for (QLabel *label : {ui->labIndex, ui->labName, ui->labPath})
        label->setTextFormat(Qt::PlainText);
    ui->labIndex->setText(QString::number(number));
    ui->labName->setText(name);
    m_path = path;
    showPath();
    // A long path is shortened on screen; the full one stays readable as a tip. A tip guesses its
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
    return m_path;
}

void ProjectItem::resizeEvent(QResizeEvent *event)
{
    // The layout has placed the labels before this runs.
    QWidget::resizeEvent(event);
    showPath();
}

void ProjectItem::showPath()
{
    const int room = ui->labPath->contentsRect().width();
    ui->labPath->setText(room > 0 ? ui->labPath->fontMetrics().elidedText(m_path, Qt::ElideMiddle, room) : m_path);
}
