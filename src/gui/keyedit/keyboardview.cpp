/*
 * Builds the picker drawing from KeyTable's picker keys, one KbButton per key, and places them at
 * a scale. Each click goes to the StrokePicker with the key's table entry. When the picker returns
 * a finished stroke, every button is released and the stroke is emitted.
 */
#include "keyboardview.h"

#include "kbbutton.h"

#include <QStyle>
#include <QStyleOptionButton>

KeyboardView::KeyboardView(QWidget *parent) : QWidget(parent)
{
    build();
}

void KeyboardView::build()
{
    for (const ZeltKey &key : KeyTable::pickerKeys()) {
        m_keys.insert(key.index, key);
        auto *button = new KbButton(key.index, key.vkCode, this);
        button->setObjectName(QStringLiteral("kb%1").arg(key.index));
        button->setText(key.name);
        connect(button, &KbButton::btn_clicked, this, &KeyboardView::button_clicked);
        m_buttons.append(button);
    }
    // Gives the new buttons their geometry and font at the starting scale of 1.0 and fixes the
    // widget's size.
    setScale(m_scale);
}

namespace {

// A legend too long for its small cap ("ISO#~") is set smaller rather than cut off.
QFont fitted(const QPushButton *button, QFont font)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The width left for text inside the style's button frame, which is narrower than the button
    // itself.
    const int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    // Shrinks one pixel at a time until the legend fits, stopping at 4 px even if it still
    // overflows.
    while (font.pixelSize() > 4 && QFontMetrics(font).horizontalAdvance(button->text()) > room)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace

void KeyboardView::setScale(double scale)
{
    m_scale = scale;
    QFont font(QStringLiteral("Microsoft YaHei"));
    // At scale 1.25 the base legend is int(10.0) = 10 px; qMax keeps at least 1 px at tiny scales.
    font.setPixelSize(qMax(1, int(8 * scale)));
    int right = 0;
    int bottom = 0;
    for (KbButton *button : qAsConst(m_buttons)) {
        const ZeltKey key = m_keys.value(button->index());
        button->setGeometry(
            int(key.x * scale), int(key.y * scale), int(key.width * scale), int(key.height * scale));
        button->setFont(fitted(button, font));
        // right() + 1 is the first pixel past the button, so the fixed size covers the furthest
        // edge.
        right = qMax(right, button->geometry().right() + 1);
        bottom = qMax(bottom, button->geometry().bottom() + 1);
    }
    setFixedSize(right, bottom);
}

KbButton *KeyboardView::button(int index) const
{
    for (KbButton *button : m_buttons) {
        if (button->index() == index)
            return button;
    }
    return nullptr;
}

void KeyboardView::reset()
{
    m_picker.clear();
    releaseAll();
}

void KeyboardView::releaseAll()
{
    for (KbButton *button : qAsConst(m_buttons))
        button->setChecked(false);
}

void KeyboardView::button_clicked(int index, bool checked)
{
    // Ignores an index that is not in the picker table.
    if (!m_keys.contains(index))
        return;
    const std::optional<QList<ZeltKey>> stroke = m_picker.click(m_keys.value(index), checked);
    // No value means the stroke is not finished, and the pressed modifiers stay checked.
    if (!stroke)
        return;
    releaseAll();
    emit keyClicked(*stroke);
}
