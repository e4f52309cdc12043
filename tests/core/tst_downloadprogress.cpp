/*
 * Tests DownloadProgress: how each download event, with its page and chunk number, maps to a
 * progress value, a status key and an outcome. They also check that the bar never goes back and
 * that writing and verifying keep separate bands: up to 64 for writing and 65 to 99 for verifying.
 * The last two cases build a Project with three profiles and three download slots, and check the
 * list of profile names that a download would send.
 */
#include "device/downloadprogress.h"

#include <QtTest>

using DownloadProgress::Event;
using DownloadProgress::Outcome;

// Lets QTest data columns and QFETCH carry both enum types.
Q_DECLARE_METATYPE(DownloadProgress::Event)
Q_DECLARE_METATYPE(DownloadProgress::Outcome)

namespace {

// Builds a profile with just an index and a name, which is all that downloadProfileNames is tested
// on here.
Profile profile(int index, const QString &name)
{
    Profile p;
    p.setIndex(index);
    p.setName(name);
    return p;
}

} // namespace

class TestDownloadProgress : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void progressRange();
    void profileNames_data();
    void profileNames();
    void laterProfileOfAnIndexStandsForIt();
};

void TestDownloadProgress::steps_data()
{
    QTest::addColumn<Event>("event");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("statusKey");
    QTest::addColumn<Outcome>("outcome");

    // Each failure event gives progress 0 and Outcome::Failed, and only DownSuccess gives
    // Succeeded with 100.
    QTest::newRow("started") << Event::Started << 0 << 0 << 0 << "ereasing" << Outcome::Running;
    QTest::newRow("erased") << Event::ClearSuccess << 0 << 0 << 5 << "ereaseSuccess" << Outcome::Running;
    QTest::newRow("erase failed") << Event::ClearError << 0 << 0 << 0 << "ereaseFail" << Outcome::Failed;
    // The write values fit 5 + page × 0.6, truncated: page 10 gives 5 + 6 = 11, and page 99 gives
    // 5 + 59.4, which is 64.
    QTest::newRow("first chunk") << Event::WriteSuccess << 0 << 1 << 5 << "" << Outcome::Running;
    QTest::newRow("write page 10") << Event::WriteSuccess << 10 << 16 << 11 << "" << Outcome::Running;
    // 5 x 0.6f is a hair above 3: the bar shows 8, not 7.
    QTest::newRow("write page 5") << Event::WriteSuccess << 5 << 3 << 8 << "" << Outcome::Running;
    QTest::newRow("last page, not all chunks")
        << Event::WriteSuccess << 99 << 15 << 64 << "" << Outcome::Running;
    // On page 99, chunk 16 gives writeSuccess while chunk 15 gives no status key, so writing ends
    // at chunk 16 of the last page.
    QTest::newRow("everything written")
        << Event::WriteSuccess << 99 << 16 << 64 << "writeSuccess" << Outcome::Running;
    QTest::newRow("write failed") << Event::WriteError << 42 << 0 << 0 << "writeFail" << Outcome::Failed;
    // The verify values start at 65 on page 0 and fit 65 + page × 0.35, truncated.
    QTest::newRow("verify page 0") << Event::CheckSuccess << 0 << 0 << 65 << "" << Outcome::Running;
    // 0.35f lies below 0.35, and the sum is truncated.
    QTest::newRow("verify page 40") << Event::CheckSuccess << 40 << 3 << 78 << "" << Outcome::Running;
    // Page 20 gives 71, not 72: 20 × 0.35f comes out just under 7, and truncation drops the
    // fraction.
    QTest::newRow("verify page 20") << Event::CheckSuccess << 20 << 0 << 71 << "" << Outcome::Running;
    QTest::newRow("verify page 99 before the end")
        << Event::CheckSuccess << 99 << 14 << 99 << "" << Outcome::Running;
    // Verifying ends at chunk 15 of page 99, one chunk earlier than writing ends; chunk 14 gives
    // no status.
    QTest::newRow("last chunk verified")
        << Event::CheckSuccess << 99 << 15 << 99 << "verifySuccess" << Outcome::Running;
    QTest::newRow("verify failed") << Event::CheckError << 7 << 0 << 0 << "verifyFail" << Outcome::Failed;
    QTest::newRow("done") << Event::DownSuccess << 0 << 0 << 100 << "updateSuccess" << Outcome::Succeeded;
}

void TestDownloadProgress::steps()
{
    QFETCH(Event, event);
    QFETCH(int, page);
    QFETCH(int, number);
    QFETCH(int, progress);
    QFETCH(QString, statusKey);
    QFETCH(Outcome, outcome);
    const DownloadProgress::Step step = DownloadProgress::step(event, page, number);
    QCOMPARE(step.progress, progress);
    QCOMPARE(step.statusKey, statusKey);
    QCOMPARE(step.outcome, outcome);
}

void TestDownloadProgress::progressRange()
{
    // The bar never goes back while writing, and verifying never overlaps writing or reaches 100.
    int previous = DownloadProgress::ErasedProgress;
    for (int page = 0; page < 100; ++page) {
        const int value = DownloadProgress::writeProgress(page);
        QVERIFY(value >= previous);
        QVERIFY(value <= 64);
        previous = value;
    }
    QCOMPARE(previous, 64);
    for (int page = 0; page < 100; ++page) {
        const int value = DownloadProgress::verifyProgress(page);
        // The first verify page must be above the last write value (64), so the two bands do not
        // overlap.
        QVERIFY(value >= previous + (page == 0 ? 1 : 0));
        QVERIFY(value <= 99);
        previous = value;
    }
    QCOMPARE(previous, 99);
}

void TestDownloadProgress::profileNames_data()
{
    QTest::addColumn<QList<int>>("downloadSlots");
    QTest::addColumn<QStringList>("names");
    // The slot values are profile indexes, and the names follow slot order rather than profile
    // order.
    QTest::newRow("three slots") << QList<int> {
        1, 2, 3} << QStringList {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    QTest::newRow("order of the slots")
        << QList<int> {3, 1, 0} << QStringList {QStringLiteral("Three"), QStringLiteral("One")};
    // A 0 slot is empty and is skipped, so the names that remain pack together with no gaps.
    QTest::newRow("empty first slot packs") << QList<int> {0, 2, 0} << QStringList {QStringLiteral("Two")};
    // A slot naming index 9, which has no profile, adds no name.
    QTest::newRow("slot naming no profile")
        << QList<int> {9, 1, 2} << QStringList {QStringLiteral("One"), QStringLiteral("Two")};
    // Two slots naming the same profile give its name twice.
    QTest::newRow("one profile twice")
        << QList<int> {2, 2, 0} << QStringList {QStringLiteral("Two"), QStringLiteral("Two")};
    QTest::newRow("nothing to download") << QList<int> {0, 0, 0} << QStringList {};
}

void TestDownloadProgress::profileNames()
{
    QFETCH(QList<int>, downloadSlots);
    QFETCH(QStringList, names);
    Project project;
    project.setProfiles({profile(1, QStringLiteral("One")), profile(2, QStringLiteral("Two")),
        profile(3, QStringLiteral("Three"))});
    // setP1, setP2 and setP3 take the three slot values in order.
    project.setP1(downloadSlots.at(0));
    project.setP2(downloadSlots.at(1));
    project.setP3(downloadSlots.at(2));
    QCOMPARE(DownloadProgress::downloadProfileNames(project), names);
}

// Two profiles that carry one index (a file edited by hand): the later one is what the keyboard
// gets, the same for the dialog's names, the compiler and zeltc's macro check.
void TestDownloadProgress::laterProfileOfAnIndexStandsForIt()
{
    Project project;
    project.setProfiles({profile(1, QStringLiteral("One")), profile(2, QStringLiteral("Two")),
        profile(1, QStringLiteral("One again"))});
    project.setP1(1);
    project.setP2(2);
    project.setP3(0);
    // The profile added later for index 1 is the one named, and its name keeps slot 1's place in
    // the list.
    QCOMPARE(DownloadProgress::downloadProfileNames(project),
        QStringList({QStringLiteral("One again"), QStringLiteral("Two")}));
}

QTEST_GUILESS_MAIN(TestDownloadProgress)
#include "tst_downloadprogress.moc"
