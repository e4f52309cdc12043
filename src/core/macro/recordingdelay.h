#pragma once

#include <QString>

// How long a recorded event waits before it plays, by the delay option the user chose on the
// macro page, and how a typed delay reads.
namespace RecordingDelay {

enum class Option {
    Recorded, // the pause the user made before the event
    None, // every event at once
    Fixed, // the same typed delay before every event
};

// Largest delay the editor accepts, in milliseconds; a longer recorded pause is shortened to it.
constexpr int maxDelay = 60000;

// The first event after Record was pressed never waits, whatever time passed before it.
int delayFor(Option option, bool firstEvent, qint64 elapsedMs, const QString &fixedDelayText);

// A delay field's text as milliseconds: 0 when it is no number, kept within 0..maxDelay.
int parseDelay(const QString &text);

} // namespace RecordingDelay
