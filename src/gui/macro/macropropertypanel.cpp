/*
 * Drives the five form fields handed in by the page. showEvent fills them from an event, showing
 * the key line edit or the mouse-button box depending on the event's type, or clears and disables
 * them when there is no event. The button table maps box rows to names and codes, with rows
 * clamped to 0..2 in every lookup. Captions come from the language settings and replace a field's
 * text only when a translation exists. An event filter on the key field reports when it gains or
 * loses focus.
 */
#include "macropropertypanel.h"

#include "macro/recordingdelay.h"
#include "rangevalidator.h"
#include "shell/language.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

struct MouseButton
{
    const char *name;
    // The code an event of this button carries.
    int code;
};

// The mouse button box lists the buttons in this order.
constexpr MouseButton mouseButtons[] = {{"Left", 240}, {"Right", 241}, {"Middle", 242}};

int mouseButtonRow(const QString &name)
{
    // An unknown name falls back to row 0, the left button.
    for (int i = 0; i < 3; ++i) {
        if (name == QLatin1String(mouseButtons[i].name))
            return i;
    }
    return 0;
}

} // namespace

MacroPropertyPanel::MacroPropertyPanel(const Fields &fields, QObject *parent)
    : QObject(parent), m_fields(fields)
{
    // The validator limits what the user can type to 0..maxDelay.
    m_fields.delay->setValidator(new RangeValidator(0, RecordingDelay::maxDelay, m_fields.delay));
    // The button box stays hidden until a mouse event is shown.
    m_fields.button->hide();
    m_fields.key->installEventFilter(this);
}

QString MacroPropertyPanel::text(const QString &key) const
{
    return langText(m_languageText, key);
}

QString MacroPropertyPanel::buttonName(int row)
{
    // Out-of-range rows are clamped: row 5 gives the last button and row -1 the first.
    return QLatin1String(mouseButtons[qBound(0, row, 2)].name);
}

int MacroPropertyPanel::buttonCode(int row)
{
    return mouseButtons[qBound(0, row, 2)].code;
}

int MacroPropertyPanel::chosenButton() const
{
    // currentIndex is -1 when the box has no current item; that becomes row 0.
    return qBound(0, m_fields.button->currentIndex(), 2);
}

void MacroPropertyPanel::applyTexts()
{
    const char *kinds[] = {"keyboardEvent", "mouseEvent"};
    for (int i = 0; i < 2; ++i) {
        // With no translation, the text from the form stays.
        if (!text(QLatin1String(kinds[i])).isEmpty())
            m_fields.kind->setItemText(i, text(QLatin1String(kinds[i])));
    }
    const char *buttons[] = {"leftClick2", "rightClick2", "scrollClick2"};
    for (int i = 0; i < 3; ++i) {
        if (!text(QLatin1String(buttons[i])).isEmpty())
            m_fields.button->setItemText(i, text(QLatin1String(buttons[i])));
    }
    // Re-applies the key label's caption for the kind currently shown.
    showKeyField(m_fields.kind->currentIndex() == 1);
}

void MacroPropertyPanel::showEvent(const MacroEvent *event)
{
    for (QWidget *field : {static_cast<QWidget *>(m_fields.delay), static_cast<QWidget *>(m_fields.kind),
             static_cast<QWidget *>(m_fields.key), static_cast<QWidget *>(m_fields.button)})
        field->setEnabled(event != nullptr);
    if (!event) {
        m_fields.delay->clear();
        m_fields.key->clear();
        return;
    }
    // Only the type "mouse" counts as a mouse event; any other type is shown as a key event.
    const bool mouse = event->type() == QLatin1String("mouse");
    m_fields.kind->setCurrentIndex(mouse ? 1 : 0);
    m_fields.button->setCurrentIndex(mouse ? mouseButtonRow(event->name()) : 0);
    m_fields.delay->setText(QString::number(event->delay()));
    // A mouse event empties the key field, so an earlier key name does not linger there.
    m_fields.key->setText(mouse ? QString() : event->name());
    showKeyField(mouse);
}

void MacroPropertyPanel::showKeyField(bool mouse)
{
    const QString caption = text(mouse ? QStringLiteral("button") : QStringLiteral("keystroke2"));
    if (!caption.isEmpty())
        m_fields.keyLabel->setText(caption);
    m_fields.key->setVisible(!mouse);
    m_fields.button->setVisible(mouse);
}

void MacroPropertyPanel::showDelay(int delay)
{
    m_fields.delay->setText(QString::number(delay));
}

void MacroPropertyPanel::showKeyName(const QString &name)
{
    m_fields.key->setText(name);
}

QString MacroPropertyPanel::delayText() const
{
    return m_fields.delay->text();
}

void MacroPropertyPanel::focusKeyField()
{
    m_fields.key->setFocus(Qt::OtherFocusReason);
}

bool MacroPropertyPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fields.key) {
        // Both focus changes are passed on, and the event is never consumed.
        if (event->type() == QEvent::FocusIn)
            emit keyFieldFocused(true);
        else if (event->type() == QEvent::FocusOut)
            emit keyFieldFocused(false);
    }
    return QObject::eventFilter(watched, event);
}
