/*
 * Holds the state of one recording session. A clock measures the gap before each captured event,
 * and a start row marks where this session's events begin. `heldKeys` replays only the events
 * since that row to find keys still down, and `pressFits`, `isFull` and `closingReleases` all
 * build on that result.
 */
#include "macrorecording.h"

#include "macrorules.h"

#include <algorithm>

MacroRecording::MacroRecording()
{
    // Started here so the clock has a start point even before the first `start`.
    m_clock.start();
}

void MacroRecording::start(int eventCount)
{
    m_active = true;
    // The next `takeDelay` passes this flag on to `RecordingDelay::delayFor` and then clears it.
    m_firstEvent = true;
    m_startRow = eventCount;
    m_clock.restart();
}

int MacroRecording::takeDelay(RecordingDelay::Option option, const QString &fixedDelayText)
{
    const int delay = RecordingDelay::delayFor(option, m_firstEvent, m_clock.elapsed(), fixedDelayText);
    m_firstEvent = false;
    m_clock.restart();
    return delay;
}

QList<MacroEvent> MacroRecording::heldKeys(const QList<MacroEvent> &events) const
{
    QList<MacroEvent> held;
    const QList<MacroEvent> since = recorded(events);
    for (const MacroEvent &event : since) {
        auto same = [&event](const MacroEvent &other) { return other.keyCode() == event.keyCode(); };
        // A second press of a key already held adds nothing; any state other than "down" drops
        // every held entry with that code.
        if (event.state() == QLatin1String("down")) {
            if (std::none_of(held.cbegin(), held.cend(), same))
                held.append(event);
        } else {
            held.erase(std::remove_if(held.begin(), held.end(), same), held.end());
        }
    }
    return held;
}

bool MacroRecording::pressFits(const QList<MacroEvent> &events) const
{
    // For example, with a limit of 64, 60 events and 1 key held, 60 + 1 + 2 = 63 fits.
    return events.size() + heldKeys(events).size() + 2 <= MacroRules::maxEvents();
}

bool MacroRecording::isFull(const QList<MacroEvent> &events) const
{
    return events.size() + heldKeys(events).size() >= MacroRules::maxEvents();
}

QList<MacroEvent> MacroRecording::closingReleases(const QList<MacroEvent> &events) const
{
    const QList<MacroEvent> held = heldKeys(events);
    QList<MacroEvent> releases;
    // Walks the held keys backwards so the most recent press is released first.
    for (auto it = held.crbegin(); it != held.crend(); ++it)
        releases.append(MacroEvent(0, it->type(), it->name(), it->keyCode(), QStringLiteral("up")));
    return releases;
}
