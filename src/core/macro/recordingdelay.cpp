#include "recordingdelay.h"

#include <QtGlobal>

namespace RecordingDelay {

int delayFor(Option option, bool firstEvent, qint64 elapsedMs, const QString &fixedDelayText)
{
    switch (option) {
    case Option::Recorded:
        if (firstEvent)
            return 0;
        // A longer pause would be refused by the compiler and could not be typed back.
        return int(qBound<qint64>(0, elapsedMs, maxDelay));
    case Option::None: return 0;
    case Option::Fixed: return parseDelay(fixedDelayText);
    }
    return 0;
}

int parseDelay(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? qBound(0, value, maxDelay) : 0;
}

} // namespace RecordingDelay
