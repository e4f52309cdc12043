/*
 * Turns a device name and a DownloadImage into the bytes of an .hd file and back, and reads and
 * writes such files on disk. encode and decode are the two directions of one QDataStream layout
 * pinned to the Qt 5.15 format: a QString (32-bit byte length, then UTF-16 units), then a 32-bit
 * count and 51,200 16-bit entries. decode checks each length against the bytes actually present
 * before using it. A damaged or foreign file therefore ends as a ReadResult with ok false and an
 * error, never a partial image. read bounds the file size before reading it whole and puts the
 * path in front of any error.
 */
#include "hdfile.h"

#include "shell/atomicfile.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QVector>

namespace HdFile {

namespace {

// Device names are short model codes; anything longer is not a name but a damaged length.
constexpr quint32 MaxNameBytes = 1024;
// QDataStream writes a null QString with this length; when decode reads it, the device name stays
// null.
constexpr quint32 NullString = 0xFFFFFFFF;

// A failed result: ok keeps its default false and the image stays default-constructed.
ReadResult rejected(const QString &reason)
{
    ReadResult result;
    result.error = reason;
    return result;
}

} // namespace

QByteArray encode(const QString &device, const DownloadImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    // decode pins the same version, so both sides agree on the layout whichever Qt version builds
    // the program.
    stream.setVersion(QDataStream::Qt_5_15);
    // Each byte is widened to a 16-bit entry, so the image takes 102,400 bytes of the file.
    QVector<quint16> entries(DownloadImage::Size);
    for (int i = 0; i < DownloadImage::Size; ++i)
        entries[i] = image.at(i);
    // An empty name is written as an empty string, not as the null marker, so every file has
    // the same shape.
    stream << (device.isNull() ? QString(QLatin1String("")) : device) << entries;
    return bytes;
}

ReadResult decode(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_15);

    quint32 nameBytes = 0;
    stream >> nameBytes;
    // A file shorter than four bytes cannot supply the length, and the stream status is then no
    // longer Ok.
    if (stream.status() != QDataStream::Ok)
        return rejected(
            QStringLiteral("the file is too short to hold a device name (%1 bytes)").arg(bytes.size()));
    QString device;
    if (nameBytes != NullString) {
        // UTF-16 stores two bytes per unit, so an odd byte count cannot be a QString.
        if (nameBytes > MaxNameBytes || nameBytes % 2 != 0)
            return rejected(QStringLiteral("the device name length %1 at the start of the file is "
                                           "not valid; this is not an image file")
                                .arg(nameBytes));
        // The status check above guarantees at least four bytes, so the subtraction cannot go
        // negative; the name must fit in what follows its length.
        if (nameBytes > quint32(bytes.size() - 4))
            return rejected(QStringLiteral("the file ends inside the device name"));
        QVector<QChar> units;
        for (quint32 i = 0; i < nameBytes / 2; ++i) {
            quint16 unit = 0;
            stream >> unit;
            units.append(QChar(unit));
        }
        device = QString(units.constData(), units.size());
    }

    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return rejected(QStringLiteral("the file ends after the device name, before the image"));
    // The vector's length comes first; any other count means a different image size or a misread
    // name.
    if (count != DownloadImage::Size)
        return rejected(QStringLiteral("the file holds %1 image entries instead of %2")
                            .arg(count)
                            .arg(DownloadImage::Size));

    // After an empty name the image starts at byte 8 and the file must end at exactly 8 + 102,400
    // = 102,408; shorter and longer files are both refused.
    const qint64 imageStart = stream.device()->pos();
    const qint64 expectedEnd = imageStart + 2LL * DownloadImage::Size;
    if (bytes.size() < expectedEnd)
        return rejected(QStringLiteral("the file is truncated: the image needs %1 bytes, %2 are there")
                            .arg(2 * DownloadImage::Size)
                            .arg(bytes.size() - imageStart));
    if (bytes.size() > expectedEnd)
        return rejected(QStringLiteral("the file has %1 unexpected bytes after the image")
                            .arg(bytes.size() - expectedEnd));

    QByteArray image(DownloadImage::Size, '\0');
    for (int i = 0; i < DownloadImage::Size; ++i) {
        quint16 entry = 0;
        stream >> entry;
        // encode only writes values 0..255, so a larger entry means encode did not make this file.
        if (entry > 0xFF)
            return rejected(
                QStringLiteral("image entry %1 holds %2, which is not a byte value").arg(i).arg(entry));
        image[i] = static_cast<char>(entry);
    }

    ReadResult result;
    result.ok = true;
    result.device = device;
    result.image = DownloadImage(image);
    return result;
}

bool write(const QString &path, const QString &device, const DownloadImage &image, QString *error)
{
    return AtomicFile::write(path, encode(device, image), error);
}

ReadResult read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rejected(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    // A valid file is about 100 kB; a far larger one is not an image and is not read whole.
    constexpr qint64 MaxFileSize = 4 + MaxNameBytes + 4 + 2LL * DownloadImage::Size;
    // The limit is 4 + 1,024 + 4 + 102,400 = 103,432 bytes: the longest name decode accepts plus
    // the image.
    if (file.size() > MaxFileSize)
        return rejected(
            QStringLiteral("the file is %1 bytes long, more than an image file can be").arg(file.size()));
    ReadResult result = decode(file.readAll());
    if (!result.ok)
        result.error = QStringLiteral("%1: %2").arg(path, result.error);
    return result;
}

} // namespace HdFile
