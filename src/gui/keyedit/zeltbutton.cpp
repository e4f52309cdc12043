#include "zeltbutton.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

namespace {

QString capStyle(const QString &normal, const QString &selected)
{
    // Border images are cut 9 px in from each edge so that caps of any size keep their corners.
    return QStringLiteral(
        "QPushButton{border-image:url(:/image/%1) %3 %3 %3 %3;border-left: %3px;border-right: %3px;"
        "border-top: %3px;border-bottom: %3px;padding-left: -%3px;padding-right: %3px;padding-top: -%3px;"
        "padding-bottom: %3px;}QPushButton:hover{border-image:url(:/image/%2) %3 %3 %3 %3;}"
        "QPushButton:checked{border-image:url(:/image/%2) %3 %3 %3 %3;}")
        .arg(normal, selected)
        .arg(9);
}

} // namespace

ZeltButton::ZeltButton(int index, QWidget *parent)
    : QPushButton(parent), m_index(index), m_caption(new QLabel(this)), m_icon(new QLabel(this))
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(false);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->hide();
    setSelectedLook(false);
    connect(this, &QPushButton::clicked, this, &ZeltButton::this_clicked);
}

void ZeltButton::setType(const QString &type)
{
    if (type == QLatin1String("key"))
        setStyleSheet(capStyle(QStringLiteral("key1.png"), QStringLiteral("key2.png")));
    else if (type == QLatin1String("light"))
        setStyleSheet(capStyle(QStringLiteral("key3.png"), QStringLiteral("key4.png")));
    else
        return;
    m_type = type;
    setSelectedLook(m_selected);
}

void ZeltButton::setCaption(const QString &caption)
{
    m_caption->setText(caption);
    fitCaption();
}

void ZeltButton::fitCaption()
{
    // A legend or caption wider than the cap ("Backspace", "PgUp") is set smaller rather than
    // cut off, down to two thirds of the cap font.
    QFont font = m_caption->font();
    const int full = qMax(1, int(14 * m_scale));
    const int smallest = qMax(1, full * 2 / 3);
    // Measured inside the thickest border a lit cap's face takes, so that selecting a cap never
    // cuts its legend.
    const QRect face = m_caption->rect().adjusted(2, 2, -2, -2);
    int size = full;
    for (; size > smallest; --size) {
        font.setPixelSize(size);
        const QRect needed = QFontMetrics(font).boundingRect(face, Qt::AlignCenter, m_caption->text());
        if (needed.width() <= face.width() && needed.height() <= face.height())
            break;
    }
    font.setPixelSize(size);
    m_caption->setFont(font);
}

QString ZeltButton::caption() const
{
    return m_caption->text();
}

void ZeltButton::setIcon(const QString &baseName, int width, int height)
{
    m_iconName = baseName;
    m_iconWidth = width;
    m_iconHeight = height;
    m_showIcon = !baseName.isEmpty();
    m_icon->setVisible(m_showIcon);
    // The caption label stays as the cap's face, so that the selected look shows behind an icon.
    if (m_showIcon)
        m_caption->clear();
    showIconImage(m_selected);
    layoutLabels();
}

void ZeltButton::setLightColor(const QColor &color)
{
    m_lightColor = color;
    setSelectedLook(m_selected);
}

void ZeltButton::setLegendLook(bool legend)
{
    if (legend == m_legend)
        return;
    m_legend = legend;
    setSelectedLook(m_selected);
}

void ZeltButton::setScale(double scale)
{
    m_scale = scale;
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(qMax(1, int(14 * scale)));
    m_caption->setFont(font);
    layoutLabels();
    fitCaption();
}

void ZeltButton::setSelectedLook(bool selected)
{
    m_selected = selected;
    if (m_type == QLatin1String("light")) {
        applyLightBackground();
    } else if (selected) {
        m_caption->setStyleSheet(QStringLiteral(
            "color:rgb(255,255,255);background:rgb(105,170,17);border-radius: 7px 7px 7px 7px;"));
    } else {
        m_caption->setStyleSheet(m_legend
                ? QStringLiteral("color:rgb(128,128,128);background-color:transparent;")
                : QStringLiteral("color:rgb(0,0,0);background-color:transparent;"));
    }
    showIconImage(selected);
}

void ZeltButton::this_clicked(bool checked)
{
    setSelectedLook(checked);
    emit clicked(m_index);
}

void ZeltButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    layoutLabels();
    fitCaption();
}

void ZeltButton::layoutLabels()
{
    // The cap's lower and right edges are its side walls; the face sits a little up and left.
    const int inset = qMax(1, int(3 * m_scale));
    const QRect face = rect().adjusted(inset, inset, -inset - 1, -inset - 2);
    m_caption->setGeometry(face);
    m_icon->setGeometry(face);
}

void ZeltButton::showIconImage(bool selected)
{
    if (!m_showIcon) {
        m_icon->clear();
        return;
    }
    const QString path = QStringLiteral(":/image/%1%2.png").arg(m_iconName).arg(selected ? 2 : 1);
    const QPixmap pixmap(path);
    const int width = qMax(1, int(m_iconWidth * m_scale));
    const int height = qMax(1, int(m_iconHeight * m_scale));
    m_icon->setPixmap(pixmap.isNull()
            ? QPixmap()
            : pixmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void ZeltButton::applyLightBackground()
{
    // While colouring, the cap's face shows its colour; a cap without one stays plain.
    const QString border = m_selected ? QStringLiteral("border:2px solid rgb(255,255,255);")
                                      : QStringLiteral("border:1px solid rgba(0,0,0,60);");
    if (m_lightColor.isValid()) {
        m_caption->setStyleSheet(QStringLiteral("color:rgb(255,255,255);background:rgb(%1,%2,%3);"
                                                "border-radius: 5px;%4")
                                     .arg(m_lightColor.red())
                                     .arg(m_lightColor.green())
                                     .arg(m_lightColor.blue())
                                     .arg(border));
    } else {
        m_caption->setStyleSheet(
            QStringLiteral("color:rgb(0,0,0);background-color:transparent;border-radius: 5px;") % border);
    }
}
