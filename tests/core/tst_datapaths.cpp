/*
 * Checks where DataPaths places the program's files and how it lays down the seed data. An
 * override folder redirects every derived path; clearing it with an empty string falls back to a
 * default folder named "Varnok Zelt Compiler". installDataFolderIfMissing copies the seed only
 * when the data folder does not exist yet, and copyTree merges a tree without overwriting existing
 * files. Each test clears the override at its end, because it is global state that later tests
 * would otherwise inherit.
 */
#include "shell/datapaths.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestDataPaths : public QObject
{
    Q_OBJECT

private slots:
    void namesBelowTheDataFolder()
    {
        QTemporaryDir dir;
        DataPaths::setDataFolderOverride(dir.path());
        QCOMPARE(DataPaths::projectListPath(), dir.path() + QStringLiteral("/xml/project.xml"));
        QCOMPARE(DataPaths::matchingSummaryPath(), dir.path() + QStringLiteral("/xml/matching.xml"));
        QCOMPARE(DataPaths::macroStorePath(), dir.path() + QStringLiteral("/xml/macro.xml"));
        QCOMPARE(DataPaths::matchingFolder(), dir.path() + QStringLiteral("/matching"));
        QCOMPARE(DataPaths::pdfFolder(), dir.path() + QStringLiteral("/pdf"));
        // Only the last component of the default folder is checked, because the rest depends on
        // the system the test runs on.
        DataPaths::setDataFolderOverride(QString());
        QVERIFY(DataPaths::dataFolder().endsWith(QStringLiteral("/Varnok Zelt Compiler")));
    }

    void firstStartLaysDownTheSeed()
    {
        QTemporaryDir dir;
        // The data folder does not exist yet; the temporary folder is only its parent.
        const QString data = dir.filePath(QStringLiteral("Varnok Zelt Compiler"));
        DataPaths::setDataFolderOverride(data);
        QVERIFY(DataPaths::installDataFolderIfMissing());
        QVERIFY(QFileInfo(data + QStringLiteral("/project/Tamor_68.zelt")).isFile());
        QVERIFY(QFileInfo(data + QStringLiteral("/matching/VARNOK Tamor.xml")).isFile());
        QVERIFY(QFileInfo(data + QStringLiteral("/xml")).isDir());
        // The copied project must be writable so that the user can save over it.
        QVERIFY(QFileInfo(data + QStringLiteral("/project/Tamor_68.zelt")).isWritable());
        DataPaths::setDataFolderOverride(QString());
    }

    void anExistingDataFolderIsNeverTouched()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        // Writing the file also creates data/project, so the data folder already exists before the
        // install.
        QVERIFY(TestSupport::writeAll(data + QStringLiteral("/project/Tamor_68.zelt"), "mine"));
        DataPaths::setDataFolderOverride(data);
        // The install still reports success, although it copies nothing.
        QVERIFY(DataPaths::installDataFolderIfMissing());
        QCOMPARE(TestSupport::readAll(data + QStringLiteral("/project/Tamor_68.zelt")), QByteArray("mine"));
        // The seed's matching folder does not appear: nothing is merged into an existing data
        // folder.
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("/matching")));
        DataPaths::setDataFolderOverride(QString());

        // Copying a tree keeps files that are already there.
        QVERIFY(DataPaths::copyTree(TestSupport::seedFolder(), data));
        QCOMPARE(TestSupport::readAll(data + QStringLiteral("/project/Tamor_68.zelt")), QByteArray("mine"));
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/matching/VARNOK Sorel.xml")));
    }
};

QTEST_GUILESS_MAIN(TestDataPaths)
#include "tst_datapaths.moc"
