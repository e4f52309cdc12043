#pragma once

#include "downloadimage.h"

#include <QString>

// The ".hd" file: a compiled image kept on disk until it is written into the keyboard. A
// big-endian QDataStream of the device name (QString) followed by the image as a vector of
// 51,200 16-bit entries, one byte each.
namespace HdFile {

struct ReadResult
{
    bool ok = false;
    QString device;
    DownloadImage image;
    QString error; // why the file was rejected, for the user
};

// The file's bytes for a device name and an image.
QByteArray encode(const QString &device, const DownloadImage &image);
// Parses the bytes of a file; anything that is not exactly such a stream is rejected.
ReadResult decode(const QByteArray &bytes);

// Replaces the file atomically: it holds either the new stream or what it held before.
bool write(const QString &path, const QString &device, const DownloadImage &image, QString *error = nullptr);
ReadResult read(const QString &path);

} // namespace HdFile
