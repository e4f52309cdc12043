/*
 * Checks HdFile, which stores a device name and a DownloadImage in one file and reads them back.
 * The layout is checked byte by byte: a big-endian 32-bit name length in bytes, then the name at
 * two bytes per character, then a big-endian entry count of 51200, then one two-byte entry per
 * image byte with a zero high byte. Damaged inputs go through both decode and read and must fail
 * with the stated reason. Further cases cover an over-long name, a missing file, and a write
 * stopped by a file size limit.
 */
#include "compiler/hdfile.h"
#include "testsupport.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>


namespace {

// Each byte is (i*7+3) & 0xFF, so neighbouring bytes differ and a shifted entry is caught; bytes
// 0, 1 and 2 are 3, 10 and 17.
DownloadImage patternImage()
{
    QByteArray bytes(DownloadImage::Size, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return DownloadImage(bytes);
}

// QDataStream writes big-endian by default, so 4 becomes the bytes 00 00 00 04, the form the file
// uses for lengths and counts.
QByteArray beUint32(quint32 value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

} // namespace

class TestHdFile : public QObject
{
    Q_OBJECT

private slots:
    void writeAndReadBack_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("model code") << QStringLiteral("VARNOK Tamor");
        QTest::newRow("non-Latin name") << QStringLiteral("键盘 68");
        // A null QString is read back as an empty string, as the comparison after reading expects.
        QTest::newRow("empty name") << QString();
        // 512 characters is the longest accepted name; 513 is refused by
        // nameTheReaderWouldRefuseIsNotWritten.
        QTest::newRow("longest name") << QString(512, QLatin1Char('n'));
    }

    void writeAndReadBack()
    {
        QFETCH(QString, device);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.hd"));
        const DownloadImage image = patternImage();
        QVERIFY(HdFile::write(path, device, image));

        // 4 + 2 x name length + 4 + 102,400 bytes; every entry's high byte is zero.
        const QByteArray bytes = TestSupport::readAll(path);
        QCOMPARE(bytes.size(), 4 + 2 * device.size() + 4 + 102400);
        QCOMPARE(bytes.left(4), beUint32(quint32(2 * device.size())));
        const int start = 4 + 2 * device.size();
        // The count is in entries, half the 102,400 bytes that follow it.
        QCOMPARE(bytes.mid(start, 4), beUint32(51200));
        for (int i = 0; i < DownloadImage::Size; ++i) {
            if (bytes.at(start + 4 + 2 * i) != 0 || quint8(bytes.at(start + 5 + 2 * i)) != image.at(i))
                QFAIL(qPrintable(QStringLiteral("entry %1 is wrong").arg(i)));
        }

        const HdFile::ReadResult read = HdFile::read(path);
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.device, device.isNull() ? QStringLiteral("") : device);
        QVERIFY(read.image == image);
    }

    void rejectsWhatIsNotAnImageFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");

        const QByteArray good = HdFile::encode(QStringLiteral("AB"), patternImage());
        // A valid header for a two-character name, so the rows built from it fail only after the
        // name.
        const QByteArray name = beUint32(4) + QByteArray::fromHex("00410042");

        QTest::newRow("empty file") << QByteArray() << "too short to hold a device name";
        QTest::newRow("three bytes") << QByteArray(3, '\0') << "too short to hold a device name";
        // An odd length cannot hold whole two-byte characters, and a length near 2^31 far exceeds
        // the 200 bytes present; both are refused as not valid.
        QTest::newRow("odd name length") << beUint32(3) + QByteArray(200, '\0') << "not valid";
        QTest::newRow("absurd name length") << beUint32(0x7FFFFFF0) + QByteArray(200, '\0') << "not valid";
        QTest::newRow("name cut short") << beUint32(20) + QByteArray(6, 'x') << "ends inside the device name";
        QTest::newRow("no count") << name << "ends after the device name";
        // 0xFFFFFFFF read as a signed count is -1, and the message sets the count found against
        // 51200.
        QTest::newRow("negative count") << name + beUint32(0xFFFFFFFF) + QByteArray(102400, '\0')
                                        << "holds -1 image entries instead of 51200";
        QTest::newRow("short vector") << name + beUint32(51199) + QByteArray(102398, '\0')
                                      << "holds 51199 image entries instead of 51200";
        QTest::newRow("truncated image") << good.left(good.size() - 1) << "truncated";
        QTest::newRow("trailing bytes") << good + QByteArray(2, '\0') << "2 unexpected bytes after the image";
        QByteArray wide = good;
        // 8 header bytes plus 4 count bytes plus 2 × 10 gives offset 32, the high byte of entry
        // 10, which must be zero.
        wide[name.size() + 4 + 2 * 10] = 0x01;
        QTest::newRow("entry above a byte") << wide << "image entry 10 holds";
        QTest::newRow("text file") << QByteArray("<?xml version=\"1.0\"?><Parameters/>") << "not valid";
    }

    void rejectsWhatIsNotAnImageFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // Each input is checked twice: decode on the raw bytes, then read from a file, where the
        // error must begin with the file path.
        const HdFile::ReadResult direct = HdFile::decode(bytes);
        QVERIFY(!direct.ok);
        QVERIFY2(direct.error.contains(reason), qPrintable(direct.error));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.hd"));
        QVERIFY(TestSupport::writeAll(path, bytes));
        const HdFile::ReadResult fromFile = HdFile::read(path);
        QVERIFY(!fromFile.ok);
        QVERIFY2(fromFile.error.startsWith(path), qPrintable(fromFile.error));
    }

    void nameTheReaderWouldRefuseIsNotWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.hd"));
        QString error;
        // The refused name must leave no file behind at the path.
        QVERIFY(!HdFile::write(path, QString(513, QLatin1Char('n')), DownloadImage(), &error));
        QVERIFY2(error.contains(QStringLiteral("at most 512")), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }

    void missingFileSaysSo()
    {
        const HdFile::ReadResult result = HdFile::read(QStringLiteral("/nonexistent/x.hd"));
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QStringLiteral("/nonexistent/x.hd")), qPrintable(result.error));
    }

    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.hd"));
        QVERIFY(HdFile::write(path, QStringLiteral("OLD"), DownloadImage()));
        const QByteArray before = TestSupport::readAll(path);

        // Skipped where a full disk cannot be simulated; the bytes of the file written above are
        // compared afterwards.
        ZELT_SKIP_WITHOUT_FULL_DISK();
        QString error;
        bool written = true;
        {
            FileSizeLimit full(50000); // below the new file's size
            written = HdFile::write(path, QStringLiteral("NEW"), patternImage(), &error);
        }
        // The failed write must set an error and leave the earlier file's bytes as they were.
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QCOMPARE(TestSupport::readAll(path), before);
    }
};

QTEST_GUILESS_MAIN(TestHdFile)
#include "tst_hdfile.moc"
