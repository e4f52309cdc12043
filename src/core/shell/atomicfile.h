#pragma once

#include <QByteArray>
#include <QString>

namespace AtomicFile {

// Replaces the file at path with bytes, or leaves it exactly as it was. The bytes go to a
// temporary file beside the target, which is renamed over it only when every byte has been
// written and synced. Writes are unbuffered so that a short write (a full disk, a file-size
// limit) is seen: a buffered QSaveFile reports success for a truncated file in that case.
bool write(const QString &path, const QByteArray &bytes, QString *errorText = nullptr);

} // namespace AtomicFile
