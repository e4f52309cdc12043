#pragma once

#include "macroevent.h"
#include "recordingdelay.h"

#include <QElapsedTimer>
#include <QList>

// One recording into the events of a macro: where it began, how long each event waited, and
// the limits that keep a recorded macro playable. A key pressed during the recording must be
// released in the macro as well, or the keyboard would play it held down; so a press is taken
// only when its own release and those of every key still held fit below the event limit, and
// a recording that ends with keys held closes them with releases.
class MacroRecording
{
public:
    MacroRecording();

    bool isActive() const { return m_active; }
    // Starts recording after the eventCount events the macro already holds.
    void start(int eventCount);
    void stop() { m_active = false; }
    // The first row recorded since the recording was started last.
    int startRow() const { return m_startRow; }

    // The wait before the next event by the chosen option; the clock then runs for the event
    // after it.
    int takeDelay(RecordingDelay::Option option, const QString &fixedDelayText);
    // Input that is not recorded still counts as the user's last action.
    void restartClock() { m_clock.restart(); }

    // The events recorded into events since the start.
    QList<MacroEvent> recorded(const QList<MacroEvent> &events) const { return events.mid(m_startRow); }
    // Keys pressed since the start and not yet released, in the order they were pressed.
    QList<MacroEvent> heldKeys(const QList<MacroEvent> &events) const;
    // Whether a press fits: it, its release and the releases of the keys still held.
    bool pressFits(const QList<MacroEvent> &events) const;
    // Whether nothing more fits but the releases of the keys still held.
    bool isFull(const QList<MacroEvent> &events) const;
    // The releases that close the keys still held, the last pressed first, with no wait.
    QList<MacroEvent> closingReleases(const QList<MacroEvent> &events) const;

private:
    bool m_active = false;
    int m_startRow = 0;
    bool m_firstEvent = false;
    QElapsedTimer m_clock;
};
