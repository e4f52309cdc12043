/*
 * Plays the light simulation against the compiled download image. For each pair of key-area and
 * strip modes it compiles a project and samples frames over sixteen seconds. Each light's base
 * colour must equal the bytes the image holds for its source. Other tests check wave direction by
 * arrival time, the colour sources and fading of breath, that per-key colours stand still, that
 * LightPicture paints frame colours at key centres, and that zeltc draws the same picture and
 * refuses bad arguments. initTestCase fills m_matching from a seed matching file, and every test
 * uses that layout.
 */
#include "compiler/compiler.h"
#include "compiler/downloadimage.h"
#include "lighting/lightpicture.h"
#include "lighting/lightsimulation.h"
#include "lighting/ribbonpresets.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "testsupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The lighting preset playing on the keyboard picture: every colour it shows is one the
// keyboard is given for that preset, and the effects move the way their settings say.
class TestLightSimulation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void coloursAreThoseOfTheImage_data();
    void coloursAreThoseOfTheImage();
    void waveRunsInItsDirection_data();
    void waveRunsInItsDirection();
    void breathVariantsTakeTheirColours();
    void customColoursStandStill();
    void pictureIsPaintedFromTheFrame();
    void zeltcWritesThePresetsPicture();

private:
    // Builds a lit setting with fixed colours and centre, so tests vary only index, mode,
    // direction and width.
    LightSetting keyArea(int index, int mode, int direction, int width) const;
    QList<qint64> moments() const;

    Matching m_matching;
};

void TestLightSimulation::initTestCase()
{
    m_matching
        = XmlStore::readMatching(TestSupport::seedFolder() + QStringLiteral("/matching/VARNOK Tamor.xml"));
    // The index-based picks below, such as keys 0, 20 and 40 and strip LED 2, need this many keys
    // and LEDs.
    QVERIFY(m_matching.keys().size() > 50);
    QVERIFY(m_matching.stripLeds().size() > 5);
}

LightSetting TestLightSimulation::keyArea(int index, int mode, int direction, int width) const
{
    LightSetting setting;
    setting.setIndex(index);
    setting.setState(1);
    setting.setMode(mode);
    setting.setDirection(direction);
    setting.setWidth(width);
    setting.setRgb1(QColor(10, 200, 30));
    setting.setRgb2(QColor(220, 40, 90));
    setting.setCenter(QPoint(300, 110));
    return setting;
}

QList<qint64> TestLightSimulation::moments() const
{
    QList<qint64> times;
    // Gives 0, 433, 866 and so on up to 15588: 37 moments.
    for (qint64 t = 0; t <= 16000; t += 433)
        times << t;
    return times;
}

// stripState 0 makes the strip follow the key area, as the "in sync" rows use it.
void TestLightSimulation::coloursAreThoseOfTheImage_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("keyMode");
    QTest::addColumn<int>("keyDirection");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("stripState");
    QTest::addColumn<int>("stripMode");
    QTest::addColumn<int>("stripDirection");

    QTest::newRow("radar clockwise, strip wave") << 1 << 0 << 0 << 0 << 1 << 0 << 0;
    QTest::newRow("radar counter-clockwise, strip in sync") << 2 << 0 << 1 << 0 << 0 << 0 << 0;
    QTest::newRow("wave right, strip snack") << 3 << 1 << 0 << 2 << 1 << 3 << 1;
    QTest::newRow("wave spread, strip collision") << 4 << 1 << 2 << 4 << 1 << 5 << 0;
    QTest::newRow("wave up, strip twinkle") << 5 << 1 << 5 << 1 << 1 << 4 << 0;
    QTest::newRow("colour shift, strip colour shift") << 1 << 2 << 0 << 0 << 1 << 2 << 0;
    QTest::newRow("breath alternating, strip breath random") << 2 << 3 << 1 << 0 << 1 << 1 << 0;
    QTest::newRow("breath random, strip breath alternating") << 3 << 3 << 0 << 0 << 1 << 1 << 1;
    QTest::newRow("twinkle, strip custom") << 4 << 4 << 0 << 0 << 1 << 6 << 0;
    QTest::newRow("reactive, strip in sync") << 5 << 5 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("laser spread narrow") << 1 << 6 << 0 << 0 << 1 << 0 << 1;
    QTest::newRow("laser gather wide") << 2 << 6 << 1 << 4 << 1 << 0 << 0;
    QTest::newRow("ripple") << 3 << 7 << 0 << 2 << 1 << 3 << 0;
    QTest::newRow("snack counter-clockwise") << 4 << 8 << 1 << 3 << 1 << 5 << 0;
    QTest::newRow("typing speed up") << 5 << 9 << 0 << 0 << 1 << 0 << 0;
    QTest::newRow("typing speed down, strip in sync") << 1 << 9 << 1 << 0 << 0 << 0 << 0;
    QTest::newRow("custom, strip custom") << 2 << 10 << 0 << 0 << 1 << 6 << 0;
}

// Every light of every sampled frame shows an entry of the preset's colour tables, or one of the
// mode's two colours, exactly as the compiled image holds them, dimmed only by its brightness.
void TestLightSimulation::coloursAreThoseOfTheImage()
{
    QFETCH(int, preset);
    QFETCH(int, keyMode);
    QFETCH(int, keyDirection);
    QFETCH(int, width);
    QFETCH(int, stripState);
    QFETCH(int, stripMode);
    QFETCH(int, stripDirection);

    const RibbonPresets presets = RibbonPresets::load();
    Project project = ModelRules::newProject(m_matching, QStringLiteral("p"), QString());
    Profile profile = project.profiles().first();
    QList<LightSetting> lights = profile.lights();
    QCOMPARE(lights.size(), 10);
    for (int p = 0; p < 5; ++p)
        lights[p].setState(1); // every preset listed, so preset n is record entry n - 1
    LightSetting key = keyArea(preset - 1, keyMode, keyDirection, width);
    key.setRibbon(presets.presets(keyMode).value(2)); // a gradient with dark gaps shows mistakes
    QList<LightItem> keyColours;
    for (const LayoutKey &k : m_matching.keys())
        keyColours << LightItem(k.index(), QColor(k.index() * 3 % 256, 255 - k.index(), 77));
    key.setKeys(keyColours);
    LightSetting strip = keyArea(preset + 4, stripMode, stripDirection, width);
    strip.setState(stripState);
    strip.setRgb1(QColor(250, 250, 0));
    strip.setRgb2(QColor(0, 90, 250));
    // Strip presets sit at StripBase plus the mode, and mode 6 (custom) takes mode 5's presets
    // through qMin.
    strip.setRibbon(presets.presets(RibbonPresets::StripBase + qMin(stripMode, 5)).value(2));
    strip.setKeys({LightItem(0, QColor(1, 2, 3)), LightItem(3, QColor(200, 100, 50))});
    lights[preset - 1] = key;
    lights[preset + 4] = strip;
    profile.setLights(lights);
    project.setProfiles({profile});
    project.setP1(profile.index());

    Compiler compiler;
    const CompileResult compiled = compiler.compile(project, m_matching, {});
    // The compiled image is the reference every sampled colour is checked against.
    QVERIFY(compiled.ok());
    const DownloadImage &image = compiled.image;
    // Offsets used below from this base: the key colour table of 256 three-byte entries, the strip
    // table 768 bytes on, and a one-byte-per-key geometry table 1536 bytes on, indexed by key
    // index.
    const int tables = DownloadImage::presetTableOffset(0, preset);
    const auto colourAt = [&image](int offset) {
        return QColor(image.at(offset), image.at(offset + 1), image.at(offset + 2));
    };
    // Each preset's record holds rgb1 and then rgb2 in six bytes after a 20-byte start; preset 3
    // begins at 20 + 12 = 32.
    const int record = 20 + 6 * (preset - 1);

    const LightSimulation simulation(key, strip, m_matching);
    int litKeys = 0;
    int litStrip = 0;
    for (qint64 t : moments()) {
        const LightFrame frame = simulation.frameAt(t);
        QCOMPARE(frame.keys.size(), m_matching.keys().size());
        QCOMPARE(frame.strip.size(), m_matching.stripLeds().size());
        QVector<LightSample> all = frame.keys;
        all += frame.strip;
        for (const LightSample &sample : qAsConst(all)) {
            QColor expected(0, 0, 0);
            switch (sample.source) {
            case LightSample::KeyTable: expected = colourAt(tables + 3 * sample.entry); break;
            case LightSample::StripTable: expected = colourAt(tables + 768 + 3 * sample.entry); break;
            case LightSample::KeyRgb1: expected = colourAt(DownloadImage::KeyLightRecordOffset + record); break;
            case LightSample::KeyRgb2: expected = colourAt(DownloadImage::KeyLightRecordOffset + record + 3); break;
            case LightSample::StripRgb1: expected = colourAt(DownloadImage::StripLightRecordOffset + record); break;
            case LightSample::StripRgb2:
                expected = colourAt(DownloadImage::StripLightRecordOffset + record + 3);
                break;
            // A dark light must have level 0, and its expected base stays black.
            case LightSample::Dark: QCOMPARE(sample.level, 0.0); break;
            }
            QVERIFY2(sample.entry >= 0 && sample.entry < 256, qPrintable(QString::number(sample.entry)));
            QCOMPARE(sample.base, expected);
            QVERIFY(sample.level >= 0.0 && sample.level <= 1.0);
            const QColor shown = sample.shown();
            // The shown colour is the base scaled by level and rounded; red and blue are checked.
            QCOMPARE(shown.red(), qRound(expected.red() * sample.level));
            QCOMPARE(shown.blue(), qRound(expected.blue() * sample.level));
        }
        for (const LightSample &sample : frame.keys)
            litKeys += sample.source != LightSample::Dark;
        for (const LightSample &sample : frame.strip)
            litStrip += sample.source != LightSample::Dark;
        // Radar and wave start where the image's geometry table places each key.
        if (t == 0 && (keyMode == 0 || keyMode == 1)) {
            for (int k = 0; k < frame.keys.size(); ++k) {
                const int index = m_matching.keys().at(k).index();
                QCOMPARE(frame.keys.at(k).source, LightSample::KeyTable);
                QCOMPARE(frame.keys.at(k).entry, int(image.at(tables + 1536 + index)));
            }
        }
    }
    // Across all moments, at least one key and one strip LED must have been lit.
    QVERIFY(litKeys > 0);
    QVERIFY(litStrip > 0);
}

void TestLightSimulation::waveRunsInItsDirection_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("rightwards");
    // Direction 0 runs right and 1 runs left.
    QTest::newRow("right") << 0 << true;
    QTest::newRow("left") << 1 << false;
}

// A colour a key shows reaches its neighbour downstream sooner than the one upstream.
void TestLightSimulation::waveRunsInItsDirection()
{
    QFETCH(int, direction);
    QFETCH(bool, rightwards);
    LightSetting wave = keyArea(0, 1, direction, 0);
    wave.setRibbon(RibbonPresets::load().first(1));
    const LightSimulation simulation(wave, LightSetting(), m_matching);
    // Two keys of the top row, 200 picture pixels apart.
    int left = -1;
    int right = -1;
    const QList<LayoutKey> keys = m_matching.keys();
    for (int k = 0; k < keys.size(); ++k) {
        // The keys at (10, 10) and (210, 10) in picture coordinates.
        if (keys.at(k).y() == 10 && keys.at(k).x() == 10)
            left = k;
        if (keys.at(k).y() == 10 && keys.at(k).x() == 210)
            right = k;
    }
    QVERIFY(left >= 0 && right >= 0);
    // Notes the table entry the source key shows at 1000 ms, then scans in 10 ms steps up to 10 s
    // for the target key to show it; returns -1 if it never does.
    const auto firstArrival = [&simulation](int from, int to) {
        const int entry = simulation.frameAt(1000).keys.at(from).entry;
        for (qint64 dt = 0; dt < 10000; dt += 10) {
            if (simulation.frameAt(1000 + dt).keys.at(to).entry == entry)
                return dt;
        }
        return qint64(-1);
    };
    const qint64 toRight = firstArrival(left, right);
    const qint64 toLeft = firstArrival(right, left);
    QVERIFY(toRight > 0 && toLeft > 0);
    // A colour must travel faster towards the direction's side than against it.
    QCOMPARE(toRight < toLeft, rightwards);
}

// Alternation breathes the mode's two colours in turn; random takes colours of the gradient.
// Both fade to dark between breaths.
void TestLightSimulation::breathVariantsTakeTheirColours()
{
    // Direction 1 alternates the two mode colours, and 0 takes random colours from the gradient;
    // the first key is sampled every 50 ms for 20 s.
    for (int direction : {1, 0}) {
        LightSetting breath = keyArea(0, 3, direction, 0);
        breath.setRibbon(RibbonPresets::load().presets(2).value(2));
        const LightSimulation simulation(breath, LightSetting(), m_matching);
        QSet<int> sources;
        double dimmest = 1;
        double brightest = 0;
        for (qint64 t = 0; t < 20000; t += 50) {
            const LightSample sample = simulation.frameAt(t).keys.first();
            sources << sample.source;
            dimmest = qMin(dimmest, sample.level);
            brightest = qMax(brightest, sample.level);
        }
        // Dark frames come from the fades, so they are removed before the set of sources must
        // match exactly.
        sources.remove(LightSample::Dark);
        const QSet<int> expected = direction == 1 ? QSet<int> {LightSample::KeyRgb1, LightSample::KeyRgb2}
                                                  : QSet<int> {LightSample::KeyTable};
        QCOMPARE(sources, expected);
        QVERIFY(dimmest < 0.05);
        QVERIFY(brightest > 0.95);
    }
}

void TestLightSimulation::customColoursStandStill()
{
    // Key area mode 10 and strip mode 6 are both custom, and each colours just one light.
    LightSetting custom = keyArea(0, 10, 0, 0);
    custom.setKeys({LightItem(m_matching.keys().at(3).index(), QColor(9, 8, 7))});
    LightSetting strip = keyArea(5, 6, 0, 0);
    strip.setKeys({LightItem(m_matching.stripLeds().at(1).index(), QColor(1, 200, 3))});
    const LightSimulation simulation(custom, strip, m_matching);
    // Custom colours do not animate, so frames at 0 and 12345 ms match, and a key without a
    // colour, such as key 4, is black.
    QVERIFY(!simulation.isAnimated());
    const LightFrame early = simulation.frameAt(0);
    const LightFrame late = simulation.frameAt(12345);
    QCOMPARE(early.keys.at(3).shown(), QColor(9, 8, 7));
    QCOMPARE(early.keys.at(4).shown(), QColor(0, 0, 0));
    QCOMPARE(early.strip.at(1).shown(), QColor(1, 200, 3));
    QCOMPARE(late.keys.at(3).shown(), early.keys.at(3).shown());
    QCOMPARE(late.strip.at(1).shown(), early.strip.at(1).shown());

    // A strip in sync moves with a moving key area.
    strip.setState(0);
    // A strip with state 0 follows key-area mode 2 (colour shift), so the pair animates although
    // the strip itself is custom.
    QVERIFY(LightSimulation(keyArea(0, 2, 0, 0), strip, m_matching).isAnimated());
}

// The still picture shows each key and strip position in its frame colour.
void TestLightSimulation::pictureIsPaintedFromTheFrame()
{
    LightSetting wave = keyArea(0, 1, 0, 0);
    wave.setRibbon(RibbonPresets::load().first(1));
    LightSetting strip = keyArea(5, 0, 0, 0);
    strip.setRibbon(RibbonPresets::load().first(100));
    const LightSimulation simulation(wave, strip, m_matching);
    const LightFrame frame = simulation.frameAt(700);
    const QImage image = LightPicture::render(m_matching, frame, 2.0);
    // At scale 2 the picture is twice the layout size, and key centres are doubled to match.
    QCOMPARE(image.size(), QSize(m_matching.width() * 2, m_matching.height() * 2));
    const auto centre = [](const LayoutKey &key) { return key.rect().center() * 2; };
    for (int k : {0, 20, 40}) {
        QCOMPARE(image.pixelColor(centre(m_matching.keys().at(k))).rgb(), frame.keys.at(k).shown().rgb());
    }
    QCOMPARE(image.pixelColor(centre(m_matching.stripLeds().at(2))).rgb(), frame.strip.at(2).shown().rgb());
}

// zeltc preview-png draws the chosen profile's preset at the chosen moment; wrong choices are
// refused with the reason and write nothing.
void TestLightSimulation::zeltcWritesThePresetsPicture()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Project project = ModelRules::newProject(m_matching, QStringLiteral("demo"), dir.filePath(QStringLiteral("demo.zelt")));
    project.setDevice(m_matching.device());
    // Profile 2's preset 3 uses lights[2], ripple at width 3, and lights[7], strip mode 3.
    Profile second = ModelRules::newProfile(2, m_matching);
    QList<LightSetting> lights = second.lights();
    lights[2] = keyArea(2, 7, 0, 3);
    lights[2].setRibbon(RibbonPresets::load().first(7));
    lights[7].setState(1);
    lights[7].setMode(3);
    lights[7].setRibbon(RibbonPresets::load().first(103));
    second.setLights(lights);
    project.setProfiles({project.profiles().first(), second});
    // zeltc reads this saved project file, so it must be written first.
    QVERIFY(XmlStore::writeProject(project));

    // Starts zeltc preview-png on the project with the seed folder plus the given arguments, waits
    // up to 30 s, and returns the exit code with the error output.
    const auto zeltc = [&](const QStringList &args) {
        QProcess process;
        process.start(QStringLiteral(ZELTC_PATH),
            QStringList {QStringLiteral("preview-png"), project.path(), QStringLiteral("--data"), TestSupport::seedFolder()}
                + args);
        process.waitForFinished(30000);
        return qMakePair(process.exitCode(), QString::fromUtf8(process.readAllStandardError()));
    };
    const QString out = dir.filePath(QStringLiteral("preset.png"));
    const auto written = zeltc({QStringLiteral("--profile"), QStringLiteral("2"), QStringLiteral("--preset"),
        QStringLiteral("3"), QStringLiteral("--time"), QStringLiteral("450"), QStringLiteral("-o"), out});
    // Exit code 0, and the PNG must equal LightPicture's default-scale render of the same two
    // settings at 450 ms.
    QCOMPARE(written.first, 0);
    const QImage image(out);
    const LightSimulation simulation(lights[2], lights[7], m_matching);
    const QImage expected = LightPicture::render(m_matching, simulation.frameAt(450));
    QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));

    // Kept so that the three refused runs below can be shown to leave the PNG untouched.
    const QByteArray before = TestSupport::readAll(out);
    const auto noProfile = zeltc({QStringLiteral("--profile"), QStringLiteral("9"), QStringLiteral("-o"), out});
    // An unknown profile exits with 1 and lists the profiles the project has.
    QCOMPARE(noProfile.first, 1);
    QVERIFY2(noProfile.second.contains(QStringLiteral("has no profile 9 (it has: 1, 2)")), qPrintable(noProfile.second));
    const auto badPreset = zeltc({QStringLiteral("--preset"), QStringLiteral("6"), QStringLiteral("-o"), out});
    // A preset outside 1 to 5 exits with 2.
    QCOMPARE(badPreset.first, 2);
    QVERIFY(badPreset.second.contains(QStringLiteral("--preset takes 1 to 5")));
    // Writing the picture over the project file itself is refused with exit code 1, and the
    // project still reads back with both profiles.
    const auto overProject = zeltc({QStringLiteral("-o"), project.path()});
    QCOMPARE(overProject.first, 1);
    QCOMPARE(TestSupport::readAll(out), before);
    QVERIFY(XmlStore::readProject(project).profiles().size() == 2);
}

QTEST_GUILESS_MAIN(TestLightSimulation)
#include "tst_lightsimulation.moc"
