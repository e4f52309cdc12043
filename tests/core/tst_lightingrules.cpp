/*
 * Tests the lighting rules behind the lighting controls. They cover which controls each key-area
 * and light-strip mode offers, how stored mode and direction numbers map to what is shown and
 * back, and the per-preset summary rows. They also cover stop editing in GradientRules, hex colour
 * parsing, the ribbon preset table and the overlay brush. Each test builds its own values;
 * summaryRows reads the shipped English and Chinese texts, and presetsFromTable reads the shipped
 * preset table.
 */
#include "lighting/gradientrules.h"
#include "lighting/lightingrules.h"
#include "lighting/overlayfill.h"
#include "lighting/ribbonpresets.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QLinearGradient>
#include <QTemporaryDir>
#include <QtTest>

using namespace LightingRules;

// Lets Area be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(LightingRules::Area)

class TestLightingRules : public QObject
{
    Q_OBJECT

private slots:
    void modeControls_data();
    void modeControls();
    void shownMode_data();
    void shownMode();
    void directionsOpenedAndStored_data();
    void directionsOpenedAndStored();
    void summaryRows();
    void stopLimitsAndOrder();
    void hexColour_data();
    void hexColour();
    void presetsFromTable();
    void brokenPresetFileGivesNone();
    void overlayFill();
};

// Key-area modes 0 to 10 and strip modes 0 to 6 are numbered separately, so strip mode 0 is wave
// while key-area mode 0 is radar. Buttons are listed in table order.
void TestLightingRules::modeControls_data()
{
    QTest::addColumn<Area>("area");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("width");
    QTest::addColumn<bool>("breath");
    QTest::addColumn<int>("colours");

    const int gradient = int(ColourKind::Gradient);
    const Area key = Area::KeyArea;
    const Area strip = Area::Strip;
    // Splits a space-separated list of button names; SkipEmptyParts turns "" into an empty list
    // for modes with no direction buttons.
    const auto names = [](const char *text) {
        return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    QTest::newRow("radar") << key << 0 << names("diShun1 diNi1") << false << false << gradient;
    QTest::newRow("wave") << key << 1 << names("diRight1 diLeft1 diKuo1 diJu1 diDown1 diUp1") << true << false
                          << gradient;
    QTest::newRow("colorShift") << key << 2 << names("") << false << false << gradient;
    QTest::newRow("breath") << key << 3 << names("") << false << true << int(ColourKind::TwoColours);
    QTest::newRow("twinkle") << key << 4 << names("") << false << false << gradient;
    QTest::newRow("reactive") << key << 5 << names("") << false << false << gradient;
    QTest::newRow("laser") << key << 6 << names("diKuo1 diJu1") << true << false << gradient;
    QTest::newRow("ripple") << key << 7 << names("diKuo1 diJu1") << true << false << gradient;
    QTest::newRow("snack") << key << 8 << names("diShun1 diNi1") << true << false << gradient;
    QTest::newRow("typing") << key << 9 << names("diUp1 diDown1") << false << false << gradient;
    QTest::newRow("custom") << key << 10 << names("") << false << false << int(ColourKind::PerKey);
    QTest::newRow("strip wave") << strip << 0 << names("diShun2 diNi2") << true << false << gradient;
    QTest::newRow("strip breath") << strip << 1 << names("") << false << true << int(ColourKind::TwoColours);
    QTest::newRow("strip colorShift") << strip << 2 << names("") << false << false << gradient;
    QTest::newRow("strip snack") << strip << 3 << names("diShun2 diNi2") << true << false << gradient;
    QTest::newRow("strip twinkle") << strip << 4 << names("") << false << false << gradient;
    QTest::newRow("strip collision") << strip << 5 << names("") << true << false << gradient;
    QTest::newRow("strip custom") << strip << 6 << names("") << false << false << int(ColourKind::PerKey);
}

void TestLightingRules::modeControls()
{
    QFETCH(Area, area);
    QFETCH(int, mode);
    QFETCH(QStringList, buttons);
    QFETCH(bool, width);
    QFETCH(bool, breath);
    QFETCH(int, colours);

    const ModeControls c = controls(area, mode);
    QStringList shown;
    for (const DirectionChoice &choice : c.directions)
        shown << buttonName(choice.button);
    QCOMPARE(shown, buttons);
    // Each button stores its position in the table.
    for (int i = 0; i < c.directions.size(); ++i)
        QCOMPARE(c.directions.at(i).code, i);
    QCOMPARE(c.width, width);
    QCOMPARE(c.breath, breath);
    QCOMPARE(int(c.colours), colours);
    // isCustom must be true exactly for the per-key colour modes, here key-area mode 10 and strip
    // mode 6.
    QCOMPARE(isCustom(area, mode), c.colours == ColourKind::PerKey);
}

void TestLightingRules::shownMode_data()
{
    QTest::addColumn<Area>("area");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");

    // The key area has modes 0 to 10, the light strip 0 to 6.
    QTest::newRow("key area, last mode") << Area::KeyArea << 10 << 10;
    // A stored mode outside the area's range is shown as mode 0 rather than refused.
    QTest::newRow("key area, past the list") << Area::KeyArea << 11 << 0;
    QTest::newRow("key area, negative") << Area::KeyArea << -1 << 0;
    QTest::newRow("strip, last mode") << Area::Strip << 6 << 6;
    // 7 is a valid key-area mode but lies past the strip's last mode, 6, so it also falls back to
    // 0.
    QTest::newRow("strip, a key-area-only mode") << Area::Strip << 7 << 0;
}

void TestLightingRules::shownMode()
{
    QFETCH(Area, area);
    QFETCH(int, stored);
    QFETCH(int, shown);
    QCOMPARE(LightingRules::shownMode(area, stored), shown);
}

// A stored direction is normalised, mapped to the button to check, and that button must map back
// to the normalised code. center says whether the centre-point control shows.
void TestLightingRules::directionsOpenedAndStored_data()
{
    QTest::addColumn<Area>("area");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("center");

    // Laser has only two buttons, so stored 5 is out of range; it becomes 0 and checks diKuo1.
    QTest::newRow("laser 5 shows spread") << Area::KeyArea << 6 << 5 << 0 << "diKuo1" << false;
    QTest::newRow("ripple gather") << Area::KeyArea << 7 << 1 << 1 << "diJu1" << false;
    // Radar shows the centre control for both turning directions; wave shows it only for spread
    // and gather, codes 2 and 3.
    QTest::newRow("radar counter-clockwise") << Area::KeyArea << 0 << 1 << 1 << "diNi1" << true;
    QTest::newRow("radar out of range") << Area::KeyArea << 0 << 3 << 0 << "diShun1" << true;
    QTest::newRow("snack counter-clockwise") << Area::KeyArea << 8 << 1 << 1 << "diNi1" << false;
    QTest::newRow("typing down") << Area::KeyArea << 9 << 1 << 1 << "diDown1" << false;
    QTest::newRow("wave up") << Area::KeyArea << 1 << 5 << 5 << "diUp1" << false;
    QTest::newRow("wave gather") << Area::KeyArea << 1 << 3 << 3 << "diJu1" << true;
    QTest::newRow("wave spread") << Area::KeyArea << 1 << 2 << 2 << "diKuo1" << true;
    QTest::newRow("wave out of range") << Area::KeyArea << 1 << 9 << 0 << "diRight1" << false;
    // Breath has no direction buttons, so no button is checked and the stored 1 is kept as it is.
    QTest::newRow("breath keeps colour choice") << Area::KeyArea << 3 << 1 << 1 << QString() << false;
    QTest::newRow("strip snack 4") << Area::Strip << 3 << 4 << 0 << "diShun2" << false;
    QTest::newRow("strip wave counter-clockwise") << Area::Strip << 0 << 1 << 1 << "diNi2" << false;
}

void TestLightingRules::directionsOpenedAndStored()
{
    QFETCH(Area, area);
    QFETCH(int, mode);
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(QString, checked);
    QFETCH(bool, center);

    const int direction = normalisedDirection(area, mode, stored);
    QCOMPARE(direction, shown);
    const int button = checkedButton(area, mode, direction);
    // A negative button means none is checked, which is compared as an empty name.
    QCOMPARE(button < 0 ? QString() : buttonName(DirectionButton(button)), checked);
    if (button >= 0)
        QCOMPARE(directionCode(area, mode, DirectionButton(button)), direction);
    QCOMPARE(centerShown(area, mode, direction), center);
}

void TestLightingRules::summaryRows()
{
    QList<LightSetting> lights;
    // Indexes 0 to 4 are the key areas of presets 1 to 5 and 5 to 9 their strips, so row n pairs
    // lights[n] with lights[n + 5].
    for (int i = 0; i < 10; ++i) {
        LightSetting s;
        s.setIndex(i);
        s.setState(1);
        lights << s;
    }
    // Preset 2's key area is switched off and set to custom; its row must report state 0 and
    // "Custom".
    lights[1].setMode(10);
    lights[1].setState(0);
    lights[6].setState(0); // strip of preset 2 follows the key area
    // Strip mode 5 is collision, which shows in the row for preset 3.
    lights[7].setMode(5);
    Matching matching;
    // Both flags are set, so the model has key lighting and a strip and both texts are shown.
    matching.setKeyLight(1);
    matching.setStripLight(1);

    const QList<SummaryRow> rows
        = LightingRules::summaryRows(lights, matching, Language::languageText(QStringLiteral("en")));
    // One row per preset, five in all, each titled with its preset number counted from 1.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(0).title, QStringLiteral("Lighting Mode1:"));
    // Setting-default mode 0 for the key area reads as Radar.
    QCOMPARE(rows.at(0).keyText, QStringLiteral("Key Area (Radar)"));
    QCOMPARE(rows.at(1).keyText, QStringLiteral("Key Area (Custom)"));
    QCOMPARE(rows.at(1).stripText, QStringLiteral("Light Strip (Synchronized)"));
    QCOMPARE(rows.at(1).state, 0);
    QCOMPARE(rows.at(2).stripText, QStringLiteral("Light Strip (Collision)"));
    QVERIFY(rows.at(4).keyShown && rows.at(4).stripShown);

    const QList<SummaryRow> zh
        = LightingRules::summaryRows(lights, matching, Language::languageText(QStringLiteral("zh")));
    QCOMPARE(zh.at(1).stripText, QStringLiteral("氛围灯带（联动）"));
    QCOMPARE(zh.at(2).title, QStringLiteral("灯光模式3："));

    // A model without a strip hides the strip text; a list cut short still gives its rows.
    matching.setStripLight(0);
    // Only three key-area settings and no strips, yet each still gives a row; with
    // setStripLight(0) the strip text is hidden.
    const QList<SummaryRow> shortRows = LightingRules::summaryRows(
        lights.mid(0, 3), matching, Language::languageText(QStringLiteral("en")));
    QCOMPARE(shortRows.size(), 3);
    QVERIFY(shortRows.at(0).keyShown);
    QVERIFY(!shortRows.at(0).stripShown);
}

void TestLightingRules::stopLimitsAndOrder()
{
    QList<RibItem> stops;
    // Receives the index the new stop took in the sorted list.
    int added = -1;
    for (int i = 0; i < GradientRules::MaxStops; ++i)
        QVERIFY(GradientRules::addStop(stops, 250 - 10 * i, Qt::red, &added));
    QCOMPARE(added, 0); // the last one went to the front
    // The list is full at MaxStops, so a further stop is refused and the size stays 20.
    QVERIFY(!GradientRules::addStop(stops, 5, Qt::blue));
    QCOMPARE(stops.size(), 20);
    for (int i = 0; i + 1 < stops.size(); ++i)
        QVERIFY(stops.at(i).point().x() <= stops.at(i + 1).point().x());

    // Moving beyond the end keeps the stop at 256 and follows it to the back.
    stops[0].setRgb(Qt::green);
    // moveStop clamps 400 to 256, re-sorts and returns the new index, so the green stop moves from
    // the front to index 19.
    const int moved = GradientRules::moveStop(stops, 0, 400);
    QCOMPARE(moved, 19);
    QCOMPARE(stops.at(19).point(), QPoint(256, 0));
    QCOMPARE(stops.at(19).rgb(), QColor(Qt::green));
    // A negative target clamps to 0, and the returned index points at that stop.
    QCOMPARE(stops.at(GradientRules::moveStop(stops, 19, -30)).point().x(), 0);

    QVERIFY(GradientRules::removeStop(stops, 3));
    // After one removal only 19 stops remain, so index 19 no longer exists and removal fails.
    QVERIFY(!GradientRules::removeStop(stops, 19));
    QCOMPARE(stops.size(), 19);

    // An empty list is replaced by the six-stop rainbow, whose fourth stop is cyan at 129.
    QCOMPARE(GradientRules::orRainbow({}).size(), 6);
    QCOMPARE(GradientRules::orRainbow({}).at(3), RibItem(QColor(0, 255, 255), QPoint(129, 0)));
}

// Exactly six hex digits in either case are valid; wrong length, a sign or a non-hex letter fails.
void TestLightingRules::hexColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QColor>("color");
    QTest::newRow("green") << "00FF00" << true << QColor(0, 255, 0);
    QTest::newRow("lower case") << "ff8000" << true << QColor(255, 128, 0);
    QTest::newRow("five digits") << "00FF0" << false << QColor();
    QTest::newRow("seven digits") << "00FF000" << false << QColor();
    QTest::newRow("sign") << "+1FF00" << false << QColor();
    QTest::newRow("not hex") << "GG0000" << false << QColor();
}

void TestLightingRules::hexColour()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QColor, color);
    QColor parsed;
    // Returns whether the text is valid and writes the colour through the pointer.
    QCOMPARE(GradientRules::parseHexColour(text, &parsed), valid);
    if (valid) {
        QCOMPARE(parsed, color);
        // hexText writes upper case, so "ff8000" comes back as "FF8000".
        QCOMPARE(GradientRules::hexText(parsed), text.toUpper());
    }
}

void TestLightingRules::presetsFromTable()
{
    const RibbonPresets presets = RibbonPresets::load();
    // The shipped table holds modes 0 to 9 and 100 to 105; mode 10 has no entry.
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 102, 103, 104, 105})
        QVERIFY2(presets.contains(index), qPrintable(QString::number(index)));
    QVERIFY(!presets.contains(10));
    // For a mode with no entry, first() falls back to the built-in rainbow.
    QCOMPARE(presets.first(10), GradientRules::rainbow());

    QCOMPARE(presets.first(0), GradientRules::rainbow());
    QList<RibItem> rainbowBlack = GradientRules::rainbow();
    rainbowBlack << RibItem(QColor(0, 0, 0), QPoint(256, 0));
    // The first preset of both 6 and 105 is the rainbow followed by a black stop at 256.
    QCOMPARE(presets.first(6), rainbowBlack);
    QCOMPARE(presets.first(105), rainbowBlack);
    // Every preset of mode 3 is a single red stop at 0.
    for (const QList<RibItem> &list : presets.presets(3))
        QCOMPARE(list, QList<RibItem>() << RibItem(QColor(255, 0, 0), QPoint(0, 0)));
    const QList<RibItem> snack2
        = {RibItem(QColor(255, 0, 0), QPoint(0, 0)), RibItem(QColor(0, 0, 100), QPoint(256, 0))};
    // Mode 8's second preset runs from red to dark blue, and mode 1's third preset has six stops.
    QCOMPARE(presets.presets(8).at(1), snack2);
    QCOMPARE(presets.presets(1).at(2).size(), 6);
}

void TestLightingRules::brokenPresetFileGivesNone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.xml"));
    // The XML is cut off inside an attribute, so it cannot be parsed.
    QVERIFY(TestSupport::writeAll(path, "<defRibbon><mode index=\"0\"><ribbon1><item rgb="));
    const RibbonPresets presets = RibbonPresets::load(path);
    // A failed parse leaves no entries, yet presets(0) still gives three lists and first(0) the
    // rainbow.
    QVERIFY(presets.isEmpty());
    QCOMPARE(presets.presets(0).size(), 3);
    QCOMPARE(presets.first(0), GradientRules::rainbow());
}

void TestLightingRules::overlayFill()
{
    Matching matching;
    // The keyboard picture is 656 by 240.
    matching.setWidth(656);
    matching.setHeight(240);
    LightSetting wave;
    wave.setMode(1);
    wave.setDirection(0);
    wave.setWidth(4);
    wave.setRibbon({RibItem(Qt::red, QPoint(0, 0)), RibItem(Qt::blue, QPoint(256, 0))});

    // At scale 2.0 the linear gradient reaches 1.8 times the picture width, 1.8 × 656 × 2 =
    // 2361.6.
    const QBrush brush = OverlayFill::brush(wave, matching, 2.0);
    QVERIFY(brush.gradient());
    QCOMPARE(brush.gradient()->type(), QGradient::LinearGradient);
    const auto *linear = static_cast<const QLinearGradient *>(brush.gradient());
    QCOMPARE(linear->finalStop().x(), 1.8 * 656 * 2.0);
    // Direction 0 runs the gradient from the right: the last stop lands at the start.
    QCOMPARE(linear->stops().first().second.rgb(), QColor(Qt::blue).rgb());
    // Stops carry the overlay's alpha rather than full opacity.
    QCOMPARE(linear->stops().first().second.alpha(), OverlayFill::Alpha);

    LightSetting radar = wave;
    radar.setMode(0);
    radar.setCenter(QPoint(100, 50));
    const QBrush conical = OverlayFill::brush(radar, matching, 2.0);
    QCOMPARE(conical.gradient()->type(), QGradient::ConicalGradient);
    // Radar uses a conical gradient centred on the scaled centre point, (100, 50) × 2 = (200,
    // 100).
    QCOMPARE(static_cast<const QConicalGradient *>(conical.gradient())->center(), QPointF(200, 100));

    LightSetting breath = wave;
    breath.setMode(3);
    // Breath gets no brush, and neither does a wave whose ribbon is empty.
    QCOMPARE(OverlayFill::brush(breath, matching, 1.0).style(), Qt::NoBrush);
    wave.setRibbon({});
    QCOMPARE(OverlayFill::brush(wave, matching, 1.0).style(), Qt::NoBrush);
}

QTEST_GUILESS_MAIN(TestLightingRules)
#include "tst_lightingrules.moc"
