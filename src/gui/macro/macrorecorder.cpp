/*
 * Ties the record button and delay controls to a recording state. Each captured event is appended
 * to the macro's event list and to the row panel together, keeping row i equal to event i. start
 * marks the first recorded row by the current event count. add checks whether a press fits, takes
 * the delay from the chosen option and appends. finish appends releases for keys still held before
 * stopping. An event filter on the button tracks whether the pointer is over it, and
 * takeBackLastPress drops a trailing mouse press recorded since the start.
 */
#include "macrorecorder.h"

#include "macro/macroeventlist.h"
#include "macroeventpanel.h"
#include "rangevalidator.h"
#include "shell/language.h"

#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

MacroRecorder::MacroRecorder(
    const Controls &controls, MacroEventList *events, MacroEventPanel *rows, QObject *parent)
    : QObject(parent), m_controls(controls), m_events(events), m_rows(rows)
{
    m_controls.fixedDelayField->setValidator(
        new RangeValidator(0, RecordingDelay::maxDelay, m_controls.fixedDelayField));
    // The filter tracks the pointer entering and leaving the button.
    m_controls.record->installEventFilter(this);
}

void MacroRecorder::showButton(bool withIcon)
{
    const bool active = m_recording.isActive();
    if (withIcon) {
        const QString icon = active ? QStringLiteral(":/image/icon_record2.svg")
                                    : QStringLiteral(":/image/icon_record1.svg");
        m_controls.record->setIcon(QIcon(icon));
    }
    const QString caption
        = langText(m_languageText, active ? QStringLiteral("stop") : QStringLiteral("record"));
    // The built-in captions apply only when the language text has none.
    m_controls.record->setText(!caption.isEmpty() ? caption
            : active                              ? QStringLiteral("停止")
                                                  : QStringLiteral("录制"));
}

QList<MacroEvent> MacroRecorder::recorded() const
{
    // Which of the macro's events were recorded is decided by the recording state from the full
    // list.
    return m_recording.recorded(m_events->events());
}

void MacroRecorder::start()
{
    // The count at start becomes the start row; takeBackLastPress never removes events before it.
    m_recording.start(m_events->count());
}

bool MacroRecorder::finish()
{
    if (!m_recording.isActive())
        return false;
    // A key still held when the recording ends (the page left, the program quitting, the
    // macro full) is released in the macro too, or the keyboard would play it held down.
    const QList<MacroEvent> releases = m_recording.closingReleases(m_events->events());
    for (const MacroEvent &release : releases) {
        m_events->append(release);
        m_rows->appendRow(release);
    }
    // The recording is stopped only after the releases are appended, so they are worked out while
    // it is still active.
    m_recording.stop();
    return true;
}

RecordingDelay::Option MacroRecorder::delayOption() const
{
    if (m_controls.noDelay->isChecked())
        return RecordingDelay::Option::None;
    if (m_controls.fixedDelay->isChecked())
        return RecordingDelay::Option::Fixed;
    return RecordingDelay::Option::Recorded;
}

MacroRecorder::Outcome MacroRecorder::add(
    const QString &type, const QString &name, int code, const QString &state)
{
    // Only a press can be refused; a release is always appended.
    if (state == QLatin1String("down") && !m_recording.pressFits(m_events->events()))
        return Outcome::Refused;
    // The delay is worked out for each added event, and with the fixed option it is read from the
    // field's text.
    const int delay = m_recording.takeDelay(delayOption(), m_controls.fixedDelayField->text());
    const MacroEvent event(delay, type, name, code, state);
    m_events->append(event);
    m_rows->appendRow(event);
    m_rows->scrollToBottom();
    // AddedAndFull tells the caller the event fit but the macro now holds no more.
    return m_recording.isFull(m_events->events()) ? Outcome::AddedAndFull : Outcome::Added;
}

bool MacroRecorder::isPointerOverButton() const
{
    // True when the filter saw the pointer enter, or when Qt already counts the button as under
    // the mouse.
    return m_pointerOverButton || m_controls.record->underMouse();
}

bool MacroRecorder::takeBackLastPress()
{
    // Only an unpaired press at the end can be taken back; an earlier click has its release
    // after it.
    QList<MacroEvent> events = m_events->events();
    // A size at or below the start row means nothing was recorded in this session.
    if (events.size() <= m_recording.startRow() || events.last().type() != QLatin1String("mouse")
        || events.last().state() != QLatin1String("down"))
        return false;
    events.removeLast();
    // The whole list is written back without its last event, and the panel drops its last row to
    // match.
    m_events->setEvents(events);
    m_rows->removeLastRow();
    return true;
}

bool MacroRecorder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_controls.record) {
        if (event->type() == QEvent::Enter)
            m_pointerOverButton = true;
        else if (event->type() == QEvent::Leave)
            m_pointerOverButton = false;
    }
    // The event is never consumed, so the button behaves as usual.
    return QObject::eventFilter(watched, event);
}
