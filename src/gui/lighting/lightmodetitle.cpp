/*
 * Lays out one summary row: a check box, title, key and strip labels, and an edit button, all
 * created as children in the constructor. layoutParts places them on a 30-pixel-high design grid
 * scaled by m_scale, and both setScale and resizeEvent call it, so the parts follow the scale and
 * the row's real height. Both clicks report the index last given to setIndex, and the check box
 * state is reported as 0 or 1. The key and strip visibility flags are stored in members and
 * returned by the getters.
 */
#include "lightmodetitle.h"

#include "app/uiscale.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

LightModeTitle::LightModeTitle(QWidget *parent)
    : QWidget(parent),
      m_check(new QCheckBox(this)),
      m_title(new QLabel(this)),
      m_key(new QLabel(this)),
      m_strip(new QLabel(this)),
      m_edit(new QPushButton(this))
{
    m_check->setObjectName(QStringLiteral("checkBox"));
    m_edit->setObjectName(QStringLiteral("btnEdit"));
    m_edit->setCursor(Qt::PointingHandCursor);
    m_edit->setStyleSheet(QStringLiteral("QPushButton{border:1px solid rgb(105,170,17);border-radius:4px;"
                                         "color:rgb(105,170,17);background:transparent;}"
                                         "QPushButton:hover{background-color:rgba(105,170,23,40);}"));
    // The index is read when the click happens, so a later setIndex changes what is reported.
    connect(m_edit, &QPushButton::clicked, this, [this] { emit editButtonClicked(m_index); });
    // clicked, not toggled: a state set from the profile must not come back as a change.
    connect(m_check, &QCheckBox::clicked, this,
        [this](bool checked) { emit checkButtonClicked(m_index, checked ? 1 : 0); });
    // Gives every part its font and first geometry before any scale is set from outside.
    setScale(1.0);
}

void LightModeTitle::setScale(double scale)
{
    // The font is rebuilt on each rescale, with 14 design pixels converted by UiScale::fontPixels
    // and given to all five parts.
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, scale));
    for (QWidget *w : {static_cast<QWidget *>(m_check), static_cast<QWidget *>(m_title),
             static_cast<QWidget *>(m_key), static_cast<QWidget *>(m_strip), static_cast<QWidget *>(m_edit)})
        w->setFont(font);
    m_scale = scale;
    layoutParts();
}

void LightModeTitle::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void LightModeTitle::layoutParts()
{
    // The texts take the row's whole height, whatever rounding gave it.
    const auto column = [this](int left, int width) {
        // Only the x position and width come from the scaled rectangle; the height is the row's
        // own.
        const QRect place = UiScale::scaled(QRect(left, 0, width, 30), m_scale);
        return QRect(place.x(), 0, place.width(), height());
    };
    // The check box (20 high) and edit button (24 high) sit at offsets 5 and 3, which centres them
    // in the 30-high row: (30 - 20) / 2 = 5 and (30 - 24) / 2 = 3.
    m_check->setGeometry(UiScale::scaled(QRect(0, 5, 20, 20), m_scale));
    m_title->setGeometry(column(24, 130));
    m_key->setGeometry(column(160, 260));
    m_strip->setGeometry(column(420, 260));
    m_edit->setGeometry(UiScale::scaled(QRect(700, 3, 80, 24), m_scale));
}

void LightModeTitle::setIndex(int index)
{
    m_index = index;
}

void LightModeTitle::setState(int state)
{
    // Any nonzero state checks the box, while state() returns only 0 or 1.
    m_check->setChecked(state != 0);
}

int LightModeTitle::state() const
{
    return m_check->isChecked() ? 1 : 0;
}

void LightModeTitle::setTitle(const QString &text)
{
    m_title->setText(text);
}

void LightModeTitle::setEditText(const QString &text)
{
    m_edit->setText(text);
}

void LightModeTitle::setKeyText(const QString &text)
{
    m_key->setText(text);
}

void LightModeTitle::setStripText(const QString &text)
{
    m_strip->setText(text);
}

void LightModeTitle::setKeyVisible(bool visible)
{
    // This is kept apart from the label's own visibility, which is also false whenever the row
    // itself is hidden.
    m_keyVisible = visible;
    m_key->setVisible(visible);
}

void LightModeTitle::setStripVisible(bool visible)
{
    m_stripVisible = visible;
    m_strip->setVisible(visible);
}

QString LightModeTitle::title() const
{
    return m_title->text();
}

QString LightModeTitle::keyText() const
{
    return m_key->text();
}

QString LightModeTitle::stripText() const
{
    return m_strip->text();
}

bool LightModeTitle::isKeyTextVisible() const
{
    return m_keyVisible;
}

bool LightModeTitle::isStripTextVisible() const
{
    return m_stripVisible;
}
