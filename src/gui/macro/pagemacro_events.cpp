/*
 * Handles the event side of the macro page: the event list, the property editor for one event,
 * capture of a single key, and live recording. m_events holds the working event list of the
 * selected macro, and m_selectedEvent is the selected row, or -1 for none. Every edit changes
 * m_events first and then calls commitEvents, which copies the list into the macro table as one
 * named change. The recorder, key capture and the outer window are kept in step through the
 * recordStart/recordStop signals, which are always sent in pairs. While the recorder is active,
 * the list-editing actions do nothing.
 */
#include "edit/macroeditor.h"
#include "macro/macrorules.h"
#include "macroeventpanel.h"
#include "macropropertypanel.h"
#include "macrorecorder.h"
#include "pagemacro.h"
#include "ui_pagemacro.h"

// The macro page's event side: the event list, the property editor and recording.

namespace {

// Stored in an event's type and compared against it to tell keyboard events from mouse events.
const QString keyType = QStringLiteral("key");
const QString mouseType = QStringLiteral("mouse");

} // namespace

// ---- the event list ----

void PageMacro::rebuildEvents()
{
    // Redraws every row, then selects the remembered row again. selectEvent turns a row that no
    // longer exists into -1.
    m_eventPanel->showEvents(m_events.events());
    selectEvent(m_selectedEvent);
}

void PageMacro::refreshEventRows(const QList<int> &rows)
{
    // Each row is read again from m_events, so the caller passes only the rows whose events
    // changed.
    for (int row : rows)
        m_eventPanel->showEvent(row, m_events.at(row));
}

void PageMacro::on_macroItemList_clicked(const QModelIndex &index)
{
    selectEvent(index.row());
}

void PageMacro::eventRowChosen(int row)
{
    // Choosing the row that is already selected does nothing, so no reselect is queued for it.
    if (row == m_selectedEvent)
        return;
    selectEvent(row);
    // The view applies the key's own selection after telling of the new row; the partner's row
    // is selected again once it has.
    QMetaObject::invokeMethod(
        this, [this] { selectEvent(m_selectedEvent); }, Qt::QueuedConnection);
}

void PageMacro::selectEvent(int row)
{
    // Any row outside the list, -1 included, leaves nothing selected. The partner is looked up
    // only for a real row.
    m_selectedEvent = m_events.isValidRow(row) ? row : -1;
    m_eventPanel->showSelection(
        m_selectedEvent, m_selectedEvent >= 0 ? m_events.findPartner(m_selectedEvent) : -1);
    showProperties();
}

void PageMacro::showProperties()
{
    // With no selection the property panel is given null and shows no event.
    if (m_selectedEvent < 0) {
        m_propertyPanel->showEvent(nullptr);
        return;
    }
    // The panel gets the address of a local copy, which lives only until this method returns.
    const MacroEvent event = m_events.at(m_selectedEvent);
    m_propertyPanel->showEvent(&event);
}

void PageMacro::on_macroItemList_doubleClicked(const QModelIndex &index)
{
    const int row = index.row();
    // Editing in place is refused during recording and for a row the list does not show.
    if (!m_eventPanel->hasRow(row) || m_recorder->isActive())
        return;
    selectEvent(row);
    m_eventPanel->startEditAtClick(row);
}

void PageMacro::commitEvents(const QString &stepKey, bool rebuildRows)
{
    // The event list belongs to the macro at m_selectedIndex. If no macro is selected, or the
    // editor has no row for it, nothing is written.
    const int row = m_editor->rowOf(m_selectedIndex);
    if (m_selectedMacro < 0 || row < 0)
        return;
    // The whole table is copied, the one macro's events are replaced, and the result goes to
    // changeTable as a single step named after the macro.
    QList<Macro> table = m_editor->macros();
    table[row].setEvents(m_events.events());
    changeTable(stepName(stepKey, table.at(row).name()), table);
    // Callers that change only an event's fields pass false and redraw just the touched rows
    // themselves.
    if (rebuildRows)
        rebuildEvents();
}

void PageMacro::on_itemAdd_clicked()
{
    if (m_selectedMacro < 0 || m_recorder->isActive())
        return;
    // insertPair returns the row that becomes selected, and commitEvents redraws the list before
    // key editing starts on it.
    m_selectedEvent = m_events.insertPair(m_selectedEvent);
    commitEvents(QStringLiteral("stepInsertEvent"), true);
    // The new pair takes the next key the user presses.
    m_eventPanel->startKeyEdit(m_selectedEvent);
}

void PageMacro::on_itemDelete_clicked()
{
    if (m_selectedEvent < 0 || m_recorder->isActive())
        return;
    // An event is deleted together with its partner, and the selection is dropped, because the old
    // row may now hold a different event or none.
    m_events.removeWithPartner(m_selectedEvent);
    m_selectedEvent = -1;
    commitEvents(QStringLiteral("stepDeleteEvent"), true);
}

void PageMacro::on_itemUp_clicked()
{
    // moveUp returns false when the event cannot move, for example with no selection or when it is
    // at the top. The selection then stays as it is and nothing is committed.
    if (m_recorder->isActive() || !m_events.moveUp(m_selectedEvent))
        return;
    // The selection follows the moved event one row up. on_itemDown_clicked does the same one row
    // down.
    m_selectedEvent -= 1;
    commitEvents(QStringLiteral("stepMoveEventUp"), true);
}

void PageMacro::on_itemDown_clicked()
{
    if (m_recorder->isActive() || !m_events.moveDown(m_selectedEvent))
        return;
    m_selectedEvent += 1;
    commitEvents(QStringLiteral("stepMoveEventDown"), true);
}

void PageMacro::on_itemClear_clicked()
{
    if (m_selectedMacro < 0 || m_recorder->isActive())
        return;
    // Clearing needs only a selected macro, not a selected event.
    m_events.clear();
    m_selectedEvent = -1;
    commitEvents(QStringLiteral("stepClearEvents"), true);
}

// ---- the property editor ----

void PageMacro::on_comboBox1_activated(int index)
{
    if (m_selectedEvent < 0)
        return;
    // Row 1 of the type box means mouse and any other row means key. If the choice matches the
    // event's current type, nothing changes.
    const bool mouse = index == 1;
    if (mouse == (m_events.at(m_selectedEvent).type() == mouseType))
        return;
    // The event takes what the fields now show: the button the button box shows, or a key
    // still to be typed into the empty key field.
    if (mouse) {
        const int button = m_propertyPanel->chosenButton();
        applyKey(mouseType, MacroPropertyPanel::buttonName(button), MacroPropertyPanel::buttonCode(button));
    } else {
        applyKey(keyType, QString(), 0);
        m_propertyPanel->focusKeyField();
    }
}

void PageMacro::on_comboBox2_activated(int index)
{
    // Rows outside the panel's button list are ignored, as are changes when no event is selected.
    if (m_selectedEvent < 0 || index < 0 || index >= MacroPropertyPanel::buttonCount())
        return;
    applyKey(mouseType, MacroPropertyPanel::buttonName(index), MacroPropertyPanel::buttonCode(index));
}

void PageMacro::on_lineEdit1_editingFinished()
{
    // The typed text is parsed into a delay, and applyRowDelay then clamps it to the allowed
    // range.
    recordDelayReturn(RecordingDelay::parseDelay(m_propertyPanel->delayText()));
}

void PageMacro::on_lineEdit2_editingFinished()
{
    // Typed keys are applied as they arrive; leaving the field ends the capture.
    stopKeyCapture();
}

void PageMacro::recordDelayReturn(int delay)
{
    // sender() lets a delay editor inside a list row name its own row. applyRowDelay keeps the
    // current selection whenever the row it gets is negative.
    applyRowDelay(m_eventPanel->rowOf(sender()), delay);
}

void PageMacro::applyRowDelay(int row, int delay)
{
    // A non-negative row from the list becomes the selection before the delay is applied.
    if (row >= 0)
        m_selectedEvent = row;
    if (m_selectedEvent < 0 || m_recorder->isActive())
        return;
    // For example, a typed -5 becomes 0, and anything above RecordingDelay::maxDelay becomes
    // maxDelay.
    delay = qBound(0, delay, RecordingDelay::maxDelay);
    // A new step is recorded only when the delay really changes. The row and the field are still
    // redrawn, so an out-of-range value typed in is replaced by the clamped one.
    if (m_events.at(m_selectedEvent).delay() != delay) {
        m_events.setDelay(m_selectedEvent, delay);
        commitEvents(QStringLiteral("stepEditEvent"));
    }
    refreshEventRows({m_selectedEvent});
    m_propertyPanel->showDelay(delay);
}

void PageMacro::recordItemStartRecord()
{
    // The row of the list widget that asked for key editing becomes selected before capture
    // starts.
    startRowKeyEdit(m_eventPanel->rowOf(sender()));
}

void PageMacro::startRowKeyEdit(int row)
{
    if (row >= 0 && row != m_selectedEvent)
        selectEvent(row);
    startKeyCapture();
}

void PageMacro::recordKeyReturn(int vkCode)
{
    Q_UNUSED(vkCode)
    // Every typed key has been applied as it came.
    stopKeyCapture();
}

void PageMacro::startKeyCapture()
{
    // Capture is refused while recording, while already capturing, or with no event selected.
    // m_editingKey keeps each recordStart matched by exactly one recordStop.
    if (m_recorder->isActive() || m_editingKey || m_selectedEvent < 0)
        return;
    m_editingKey = true;
    emit recordStart(QStringLiteral("editMacro"));
}

void PageMacro::stopKeyCapture()
{
    if (!m_editingKey)
        return;
    m_editingKey = false;
    emit recordStop();
}

void PageMacro::setEditedKey(const KeyCode &key)
{
    m_editedKey = key;
    m_propertyPanel->showKeyName(key.name);
    // The key name is always shown in the panel, but it changes the event only while a capture
    // started by startKeyCapture is open.
    if (m_editingKey && m_selectedEvent >= 0)
        applyKey(keyType, key.name, key.vkCode);
}

void PageMacro::applyKey(const QString &type, const QString &name, int keyCode)
{
    // setKey returns the rows it changed, which can include the partner event. An empty list means
    // nothing changed, so no step is recorded.
    const QList<int> rows = m_events.setKey(m_selectedEvent, type, name, keyCode);
    if (rows.isEmpty())
        return;
    refreshEventRows(rows);
    // The event is selected again so the partner highlight and the property fields match the new
    // key.
    selectEvent(m_selectedEvent);
    commitEvents(QStringLiteral("stepEditEvent"));
}

// ---- recording ----

void PageMacro::on_btnRecord_clicked()
{
    // The same button starts and stops recording.
    if (m_recorder->isActive()) {
        finishRecording();
        return;
    }
    if (m_selectedMacro < 0)
        return;
    // Key capture is closed first, so its recordStart/recordStop pair does not overlap the
    // recording's pair.
    stopKeyCapture();
    // A macro that already holds the most events allowed is not recorded into. The status line
    // names the limit instead.
    if (m_events.count() >= MacroRules::maxEvents()) {
        showStatus(text(QStringLiteral("recordLimit")).arg(MacroRules::maxEvents()));
        return;
    }
    showStatus(QString());
    m_recorder->start();
    showRecordButton();
    emit recordStart(QStringLiteral("macro"));
}

void PageMacro::finishRecording()
{
    // When the recorder reports that nothing was finished, no recordStop is sent and the page
    // stays as it is.
    if (!m_recorder->finish())
        return;
    emit recordStop();
    showRecordButton();
    showEventCounts();
    // A step is recorded only when events were added beyond the row where recording began.
    if (m_events.count() > m_recorder->startRow())
        commitEvents(QStringLiteral("stepRecord"));
}

void PageMacro::endRecordingByLeavingClick()
{
    if (!m_recorder->isActive())
        return;
    // The press of the click that left the page is taken back before finishing, so it is not kept
    // as part of the macro.
    if (m_recorder->takeBackLastPress())
        showEventCounts();
    finishRecording();
}

QList<MacroEvent> PageMacro::recordedEvents() const
{
    return m_recorder->recorded();
}

void PageMacro::restartDelayTimer()
{
    m_recorder->restartClock();
}

void PageMacro::addKeyEvent(const QString &type, const KeyCode &key, const QString &state)
{
    // When not recording, an incoming event only scrolls the list to its end.
    if (!m_recorder->isActive()) {
        m_eventPanel->scrollToBottom();
        return;
    }
    // A press is taken only when its release will fit as well, with the releases of every key
    // still held: the keyboard must never play a key that stays down.
    const MacroRecorder::Outcome outcome = m_recorder->add(type, key.name, key.vkCode, state);
    // Every outcome except Refused changed the recorded list, so the counts are redrawn. Every
    // outcome except Added ends the recording at the limit.
    if (outcome != MacroRecorder::Outcome::Refused)
        showEventCounts();
    if (outcome != MacroRecorder::Outcome::Added)
        stopAtLimit();
}

void PageMacro::stopAtLimit()
{
    m_eventPanel->scrollToBottom();
    finishRecording();
    showStatus(text(QStringLiteral("recordLimit")).arg(MacroRules::maxEvents()));
}

void PageMacro::addMouseEvent(const QString &type, const QString &name, int code, const QString &state)
{
    // The click on Stop ends the recording; it is not part of it.
    if (!m_recorder->isActive() || m_recorder->isPointerOverButton())
        return;
    // A mouse button is passed on as a KeyCode carrying the button's name and code, so it follows
    // the same path as a key.
    KeyCode button;
    button.name = name;
    button.vkCode = code;
    addKeyEvent(type, button, state);
}
