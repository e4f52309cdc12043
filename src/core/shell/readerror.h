#pragma once

#include <QString>

// Why a file could not be read: which file, where in it (line 0 when the fault is not in the
// text, for example a file that is missing, too large or not a regular file) and what was wrong.
// Readers fill one instead of returning an empty document, so that a caller never takes an
// unreadable file for an empty one and writes over it.
struct ReadError
{
    QString path;
    qint64 line = 0;
    QString reason;

    bool isSet() const { return !reason.isEmpty(); }
    // "PATH, line N: reason", or "PATH: reason" without a line.
    QString text() const
    {
        return line > 0 ? QStringLiteral("%1, line %2: %3").arg(path).arg(line).arg(reason)
                        : QStringLiteral("%1: %2").arg(path, reason);
    }
};
