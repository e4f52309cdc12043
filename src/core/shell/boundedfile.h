#pragma once

#include "readerror.h"

#include <QByteArray>
#include <QString>

// Reading a whole file that the user or another program may have replaced by anything: only a
// regular file (links to one are followed) is read, and only up to a size far over what a real
// file of ours needs, checked before reading. A link to a device, a FIFO or a folder is refused
// before it is opened, so that neither /dev/zero nor a FIFO with no writer can hold the reader.
namespace BoundedFile {

enum class Outcome { Read, Missing, Refused };

// Fills bytes on Read; error (when given) says why on Missing and Refused.
Outcome read(const QString &path, qint64 limit, QByteArray *bytes, ReadError *error);

} // namespace BoundedFile
