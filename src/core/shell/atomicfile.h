#pragma once

#include <QByteArray>
#include <QString>

namespace AtomicFile {

// Replaces the file at path with bytes, or leaves it exactly as it was. The bytes go to a
// temporary file beside the target, which is renamed over it only when every byte has been
// written and synced. Writes are unbuffered so that a short write (a full disk, a file-size
// limit) is seen: a buffered QSaveFile reports success for a truncated file in that case.
// Only a regular file or a new name is written: a device, FIFO, socket or folder at path is
// refused, and so is a link that another user planted in a shared sticky folder such as /tmp
// (the rule the kernel's protected_symlinks setting applies), so a save never writes through
// someone else's link.
bool write(const QString &path, const QByteArray &bytes, QString *errorText = nullptr);

// Whether path may be written by write(); errorText says why not.
bool writableTarget(const QString &path, QString *errorText = nullptr);

// Whether both names lead to the same existing file (through links or hard links alike).
bool sameFile(const QString &a, const QString &b);

} // namespace AtomicFile
