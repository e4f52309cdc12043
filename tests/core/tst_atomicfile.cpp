/*
 * Tests that AtomicFile::write and HdFile::write refuse a fifo, a folder, a device node or a link
 * to a fifo and leave them untouched, that a link in a sticky, world-writable folder is followed
 * only when its owner is the writer or the folder's owner, and that new names, regular files and
 * the user's own links are written. Each test builds its targets in a QTemporaryDir and checks the
 * outcome through lstat, file contents and the message langText returns for the refusal's key. The
 * shared-folder cases need root to hand a link to another uid, and also run the command-line tool
 * against the same link.
 */
#include "compiler/hdfile.h"
#include "shell/atomicfile.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Saves write only where they were asked to: over a regular file or a new name, never through
// a link another user planted in a shared folder.

namespace {

// A uid that differs from the runner's in the shared-folder cases, which only run as root (euid
// 0).
constexpr uid_t otherUser = 65534;

// POSIX calls such as mkfifo, mknod, lstat, chmod and lchown take the path in the local 8-bit
// encoding; each caller uses constData() within one expression, while the temporary array still
// lives.
QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    // Each row names one kind of target that is not a regular file.
    void specialTargetsAreLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << QStringLiteral("fifo");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("device node") << QStringLiteral("device");
        QTest::newRow("link to a fifo") << QStringLiteral("link");
    }

    // A second fifo is made in every row and serves as the link's target in the "link" row; the
    // test expects both writers to fail, then compares lstat's mode and inode before and after, so
    // a write that replaced the entry by renaming a new file over it would fail too.
    void specialTargetsAreLeftAlone()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target"));
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QCOMPARE(mkfifo(nativePath(fifo).constData(), 0600), 0);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(nativePath(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("device")) {
            // Making a character device needs rights the runner may lack, so a failed mknod skips
            // the row instead of failing it.
            if (mknod(nativePath(path).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("no right to make a device node here");
        } else {
            QVERIFY(QFile::link(fifo, path));
        }
        struct stat before;
        // lstat rather than stat, so the "link" row measures the link itself and not the fifo it
        // names.
        QCOMPARE(lstat(nativePath(path).constData(), &before), 0);

        QString error;
        QVERIFY(!AtomicFile::write(path, "bytes", &error));
        QCOMPARE(error, langText(QStringLiteral("writeNotRegular")));
        QVERIFY(!HdFile::write(path, QStringLiteral("VARNOK Tamor"), DownloadImage()));
        struct stat after;
        QCOMPARE(lstat(nativePath(path).constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        // QDir::System makes fifos and device nodes show up; 2 counts the target and the extra
        // fifo, so any temporary file left beside them breaks the count.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 2);
    }

    // The rule of the kernel's protected_symlinks: in a sticky folder anyone may write, a link is
    // followed only when it belongs to the follower or to the folder's owner.
    void linksInSharedFoldersAreFollowedOnlyWhenTrusted_data()
    {
        QTest::addColumn<uid_t>("linkOwner");
        QTest::addColumn<uid_t>("folderOwner");
        QTest::addColumn<bool>("followed");
        // Columns are the link's owner, the shared folder's owner and whether the write must go
        // through the link.
        QTest::newRow("another user's link") << otherUser << ::geteuid() << false;
        QTest::newRow("own link") << ::geteuid() << ::geteuid() << true;
        QTest::newRow("the folder owner's link") << otherUser << otherUser << true;
    }

    void linksInSharedFoldersAreFollowedOnlyWhenTrusted()
    {
        QFETCH(uid_t, linkOwner);
        QFETCH(uid_t, folderOwner);
        QFETCH(bool, followed);
        if (::geteuid() != 0)
            QSKIP("giving a link to another user needs root");
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(shared));
        // 01777 is world-writable plus the sticky bit, the kind of folder the rule is about.
        QCOMPARE(::chmod(nativePath(shared).constData(), 01777), 0);
        QCOMPARE(::chown(nativePath(shared).constData(), folderOwner, 0), 0);
        const QString secret = dir.filePath(QStringLiteral("secret"));
        // The file the link names lies outside the shared folder, so its contents show whether a
        // write went through the link.
        QVERIFY(TestSupport::writeAll(secret, "root only"));
        const QString link = shared + QStringLiteral("/out.hd");
        QVERIFY(QFile::link(secret, link));
        // lchown gives the link itself, not the file it names, to linkOwner.
        QCOMPARE(::lchown(nativePath(link).constData(), linkOwner, 0), 0);

        QString error;
        QCOMPARE(AtomicFile::write(link, "image", &error), followed);
        QCOMPARE(TestSupport::readAll(secret), followed ? QByteArray("image") : QByteArray("root only"));
        // In every row the link stays a link: a followed write changes the file it names, not the
        // link.
        QVERIFY(QFileInfo(link).isSymLink());
        if (!followed) {
            QCOMPARE(error, langText(QStringLiteral("writeForeignLink")));
            // The command-line tool goes the same way.
            QProcess zeltc;
            // The tool is asked to build a project straight onto the foreign link; it must end
            // with exit code 1, mention the shared folder on stderr and leave the secret file as
            // it was.
            zeltc.start(QStringLiteral(ZELTC_PATH),
                {QStringLiteral("build"), QStringLiteral(ZELT_TEST_DATA_DIR "/compiler/golden/Tamor_68.zelt"),
                    QStringLiteral("--matching"), QStringLiteral(ZELT_TEST_DATA_DIR "/compiler/golden/VARNOK Tamor.xml"),
                    QStringLiteral("--macros"), QStringLiteral(ZELT_TEST_DATA_DIR "/compiler/golden/macro.xml"),
                    QStringLiteral("-o"), link});
            QVERIFY(zeltc.waitForFinished(30000));
            QCOMPARE(zeltc.exitCode(), 1);
            QVERIFY(zeltc.readAllStandardError().contains("shared folder"));
            QCOMPARE(TestSupport::readAll(secret), QByteArray("root only"));
        }
    }

    // A second write replaces the first; the user's own link outside a sticky folder leads to its
    // file, and sameFile treats the link and its file as one while a missing name matches nothing.
    void newNamesAndRegularFilesAreWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.xml"));
        QVERIFY(AtomicFile::write(path, "one"));
        QVERIFY(AtomicFile::write(path, "two"));
        QCOMPARE(TestSupport::readAll(path), QByteArray("two"));
        // A link of the user's own outside a shared folder leads to the file it names.
        const QString link = dir.filePath(QStringLiteral("link.xml"));
        QVERIFY(QFile::link(path, link));
        QVERIFY(AtomicFile::write(link, "three"));
        QCOMPARE(TestSupport::readAll(path), QByteArray("three"));
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(AtomicFile::sameFile(link, path));
        QVERIFY(!AtomicFile::sameFile(path, dir.filePath(QStringLiteral("other"))));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
