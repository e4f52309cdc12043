/*
 * Drives the lighting editor the way a user does, over a keyboard picture built from the Tamor
 * matching file, using the Qt Test framework. init builds a fresh window for each test holding a
 * DeviceView and, below it, a LightingControl; cleanup deletes that window together with both. A
 * test first changes the stored profile, then opens a preset through its row's Edit button. It
 * then works the mode lists, buttons, sliders and palette, and checks the edited copies
 * (keyAreaCopy, stripCopy), which parameter widgets are visible, and the Profile that
 * updateProfile emits. Preset n keeps its key area at light index n and its strip at index n + 5.
 */
#include "keyedit/devicecontrol.h"
#include "keyedit/deviceview.h"
#include "keyedit/zeltbutton.h"
#include "lighting/lightingcontrol.h"
#include "lighting/lightmodetitle.h"
#include "lighting/palette.h"
#include "lighting/ribbon.h"
#include "lighting/ribbonarrow.h"
#include "lighting/ribbonpresets.h"
#include "lighting/ribbonwidget.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

// These declarations let QFETCH read the Area data column, and let value<Profile>() unpack the
// arguments that QSignalSpy records.
Q_DECLARE_METATYPE(LightingRules::Area)
Q_DECLARE_METATYPE(Profile)

// The lighting editor as a user drives it, over the Tamor's keyboard picture.
class TestLighting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void summaryRows();
    // Each row of this data function runs eachModeShowsItsControls once, with that row's area,
    // mode and expected widget names.
    void eachModeShowsItsControls_data();
    void eachModeShowsItsControls();
    void directionButtonsStoreCodes();
    void modelWithoutKeyLightOpensOnStrip();
    void synchroniseWritesThrough();
    void okWritesBothCopiesCancelDiscards();
    void widthSliderStopsAtFour();
    void centrePickingChangesOnlyKeyArea();
    void gradientPresetsAndPaletteColour();
    void breathColours();
    void customModeColoursKeysAndStrip();
    void screenshots();

private:
    // Searches the whole widget tree below the lighting control by object name; gives null when no
    // child has that name or it is of another type.
    template<typename T = QWidget> T *child(const char *name) const
    {
        return m_control->findChild<T *>(QLatin1String(name));
    }
    // Reloads m_profile into the control and clicks the preset's Edit button, so changes a test
    // made to the profile beforehand take effect.
    void open(int preset);
    // Picks a mode in a combo box as a user would.
    void activate(const char *box, int mode);
    // Clicks a button that must exist and be visible, failing with its name otherwise.
    void click(const char *button);
    // Names of the parameter widgets that are currently visible, in a fixed order.
    QStringList shownParameters() const;
    // The light setting at one index of a profile, read through LightingRules.
    LightSetting stored(const Profile &profile, int index) const;

    // Read once in initTestCase and shared by every test.
    Matching m_matching;
    // Rebuilt as a new profile in each init, so one test's edits never reach the next.
    Profile m_profile;
    // Parent of the view and the control; deleting it in cleanup removes both.
    QWidget *m_window = nullptr;
    DeviceView *m_view = nullptr;
    LightingControl *m_control = nullptr;
};

void TestLighting::initTestCase()
{
    // Without registration QSignalSpy could not record the Profile argument of updateProfile.
    qRegisterMetaType<Profile>();
    m_matching
        = XmlStore::readMatching(TestSupport::seedFolder() + QStringLiteral("/matching/VARNOK Tamor.xml"));
    QCOMPARE(m_matching.device(), QStringLiteral("VARNOK Tamor"));
    QVERIFY(!m_matching.stripLeds().isEmpty());
}

void TestLighting::init()
{
    m_profile = ModelRules::newProfile(1, m_matching);
    m_window = new QWidget;
    m_view = new DeviceView(m_window);
    m_view->showLayer({}, m_matching);
    m_control = new LightingControl(m_window);
    // Puts the editor under the keyboard picture, which is where the window height below leaves
    // room for it (view height + 420).
    m_control->move(0, m_view->height());
    // The control draws its overlay and custom colours on this view.
    m_control->setDeviceView(m_view);
    m_control->setLanguage(Language::languageText(QStringLiteral("en")));
    m_control->setProfile(m_profile, m_matching);
    m_window->resize(900, m_view->height() + 420);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestLighting::cleanup()
{
    delete m_window;
}

void TestLighting::open(int preset)
{
    // Each test sets up the profile it needs first.
    m_control->setProfile(m_profile, m_matching);
    // Edit is the only route into editing mode; the row index matches the preset index.
    QTest::mouseClick(m_control->rows().at(preset)->editButton(), Qt::LeftButton);
    QVERIFY(m_control->isEditing());
}

void TestLighting::activate(const char *box, int mode)
{
    auto *combo = child<QComboBox>(box);
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so the
    // signal is raised by hand to reach the control's handler.
    combo->setCurrentIndex(mode);
    emit combo->activated(mode);
}

void TestLighting::click(const char *button)
{
    auto *widget = child<QAbstractButton>(button);
    // The check comes before the click, so a missing or hidden button fails the test with its name
    // as the message and is never clicked.
    QVERIFY2(widget && widget->isVisibleTo(m_control), button);
    // (4, 4) lies inside even the smallest buttons.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4));
}

QStringList TestLighting::shownParameters() const
{
    // Every name must exist under the control, because the loop dereferences the lookup without a
    // null check. The order here fixes the order of the result, so each expected list in the data
    // rows is written in this order.
    static const char *const names[] = {"boxLight1", "boxLight2", "checkBox", "diUp1", "diDown1", "diLeft1",
        "diRight1", "diKuo1", "diJu1", "diShun1", "diNi1", "diShun2", "diNi2", "widthSlider", "btnCenter",
        "hxMode1", "hxMode2", "hxColor1", "ribWidget", "ribbon1", "btnClear"};
    QStringList shown;
    for (const char *name : names) {
        // isVisibleTo judges visibility relative to the control, not the screen.
        if (child(name)->isVisibleTo(m_control))
            shown << QLatin1String(name);
    }
    return shown;
}

LightSetting TestLighting::stored(const Profile &profile, int index) const
{
    return LightingRules::settingAt(profile.lights(), index);
}

void TestLighting::summaryRows()
{
    QList<LightSetting> lights = m_profile.lights();
    // Preset 1 key area in Wave, switched off; its strip at index 6 set to state 0, which the row
    // reports as Synchronized.
    lights[1].setMode(1);
    lights[1].setState(0);
    lights[6].setState(0);
    m_profile.setLights(lights);
    m_control->setProfile(m_profile, m_matching);
    const QList<LightModeTitle *> rows = m_control->rows();
    // Five preset rows.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(1)->title(), QStringLiteral("Lighting Mode2:"));
    QCOMPARE(rows.at(1)->keyText(), QStringLiteral("Key Area (Wave)"));
    QCOMPARE(rows.at(1)->stripText(), QStringLiteral("Light Strip (Synchronized)"));
    QVERIFY(!rows.at(1)->checkButton()->isChecked());
    // Rows stack one under another from the top, each holding its Edit button whole.
    QCOMPARE(rows.at(4)->geometry().topLeft(), QPoint(40, 40 + 4 * 30));
    // Rows are 30 px tall from (40, 40), so row 4 starts at y = 40 + 4 * 30 = 160, directly below
    // row 3 with no gap.
    QCOMPARE(rows.at(4)->geometry().top(), rows.at(3)->geometry().bottom() + 1);
    QVERIFY(rows.at(4)->rect().contains(rows.at(4)->editButton()->geometry()));
    // The row must fit within the control's minimum width, so shrinking the window cannot cut off
    // Edit.
    QVERIFY(rows.at(4)->geometry().right() < m_control->minimumWidth());
    // The editor panel stays hidden until a row is opened for editing.
    QVERIFY(child("panelEditor")->isHidden());

    QSignalSpy spy(m_control, &LightingControl::updateProfile);
    QTest::mouseClick(rows.at(1)->checkButton(), Qt::LeftButton, {}, QPoint(5, 5));
    // Ticking a row's check button writes straight away: one emission, with preset 1's key area
    // turned from 0 to 1.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(stored(spy.at(0).at(0).value<Profile>(), 1).state(), 1);

    // A language switch rebuilds the rows and both mode lists.
    m_control->setLanguage(Language::languageText(QStringLiteral("zh")));
    QCOMPARE(m_control->rows().at(1)->title(), QStringLiteral("灯光模式2："));
    QCOMPARE(m_control->rows().at(1)->keyText(), QStringLiteral("按键区域（波浪模式）"));
    // Eleven key modes, 0 to 10, as in the data rows.
    QCOMPARE(child<QComboBox>("boxLight1")->count(), 11);
    QCOMPARE(child<QComboBox>("boxLight1")->itemText(9), QStringLiteral("按键速率响应模式"));
    QCOMPARE(child<QComboBox>("boxLight2")->itemText(5), QStringLiteral("对撞模式"));
}

void TestLighting::eachModeShowsItsControls_data()
{
    QTest::addColumn<LightingRules::Area>("area");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("shown");
    const auto key = LightingRules::Area::KeyArea;
    const auto strip = LightingRules::Area::Strip;
    // Expected names follow the order of shownParameters. Key modes run 0 to 10; strip modes 0 to
    // 6.
    QTest::newRow("radar") << key << 0 << "boxLight1 diShun1 diNi1 btnCenter ribWidget ribbon1";
    QTest::newRow("wave")
        << key << 1 << "boxLight1 diUp1 diDown1 diLeft1 diRight1 diKuo1 diJu1 widthSlider ribWidget ribbon1";
    QTest::newRow("colorShift") << key << 2 << "boxLight1 ribWidget ribbon1";
    QTest::newRow("breath") << key << 3 << "boxLight1 hxMode1 hxMode2";
    QTest::newRow("twinkle") << key << 4 << "boxLight1 ribWidget ribbon1";
    QTest::newRow("reactive") << key << 5 << "boxLight1 ribWidget ribbon1";
    QTest::newRow("laser") << key << 6 << "boxLight1 diKuo1 diJu1 widthSlider ribWidget ribbon1";
    QTest::newRow("ripple") << key << 7 << "boxLight1 diKuo1 diJu1 widthSlider ribWidget ribbon1";
    QTest::newRow("snack") << key << 8 << "boxLight1 diShun1 diNi1 widthSlider ribWidget ribbon1";
    QTest::newRow("typing") << key << 9 << "boxLight1 diUp1 diDown1 ribWidget ribbon1";
    // Custom modes hide the gradient and show only the clear button.
    QTest::newRow("custom") << key << 10 << "boxLight1 btnClear";
    QTest::newRow("strip wave") << strip << 0
                                << "boxLight2 checkBox diShun2 diNi2 widthSlider ribWidget ribbon1";
    QTest::newRow("strip breath") << strip << 1 << "boxLight2 checkBox hxMode1 hxMode2";
    QTest::newRow("strip colorShift") << strip << 2 << "boxLight2 checkBox ribWidget ribbon1";
    QTest::newRow("strip snack") << strip << 3
                                 << "boxLight2 checkBox diShun2 diNi2 widthSlider ribWidget ribbon1";
    QTest::newRow("strip twinkle") << strip << 4 << "boxLight2 checkBox ribWidget ribbon1";
    QTest::newRow("strip collision") << strip << 5 << "boxLight2 checkBox widthSlider ribWidget ribbon1";
    QTest::newRow("strip custom") << strip << 6 << "boxLight2 checkBox btnClear";
}

void TestLighting::eachModeShowsItsControls()
{
    QFETCH(LightingRules::Area, area);
    QFETCH(int, mode);
    QFETCH(QString, shown);
    QList<LightSetting> lights = m_profile.lights();
    // Preset 2 keeps its key area at index 2 and its strip at index 7.
    lights[area == LightingRules::Area::KeyArea ? 2 : 7].setMode(mode);
    m_profile.setLights(lights);
    open(2);
    if (area == LightingRules::Area::Strip)
        click("btnLightDown");
    QCOMPARE(shownParameters(), shown.split(QLatin1Char(' ')));
    // Only the custom mode of each area (key 10, strip 6) turns custom mode on.
    QCOMPARE(m_control->customMode(), LightingRules::isCustom(area, mode));
    // Choosing the mode from the list shows the same.
    click(area == LightingRules::Area::KeyArea ? "btnLightUp" : "btnLightDown");
    activate(area == LightingRules::Area::KeyArea ? "boxLight1" : "boxLight2", mode);
    QCOMPARE(shownParameters(), shown.split(QLatin1Char(' ')));
}

void TestLighting::directionButtonsStoreCodes()
{
    QList<LightSetting> lights = m_profile.lights();
    // Laser (6) with the stored direction 5, which laser has no button for. The strip at index 5
    // is set to mode 3 (snack).
    lights[0].setMode(6);
    lights[0].setDirection(5);
    lights[5].setMode(3);
    m_profile.setLights(lights);
    open(0);
    // Laser has no direction 5: spread is shown and stored.
    QVERIFY(child<QPushButton>("diKuo1")->isChecked());
    QCOMPARE(m_control->keyAreaCopy().direction(), 0);
    click("diJu1");
    QCOMPARE(m_control->keyAreaCopy().direction(), 1);
    QVERIFY(!child<QPushButton>("diKuo1")->isChecked());

    // Snack: the reverse button stores 1, just as the gather button does in laser.
    activate("boxLight1", 8);
    click("diNi1");
    QCOMPARE(m_control->keyAreaCopy().direction(), 1);

    activate("boxLight1", 1);
    // In Wave, spread is code 2 and up is 5. Set Center is offered only for the spreading wave.
    click("diKuo1");
    QCOMPARE(m_control->keyAreaCopy().direction(), 2);
    QVERIFY(child("btnCenter")->isVisibleTo(m_control));
    click("diUp1");
    QCOMPARE(m_control->keyAreaCopy().direction(), 5);
    QVERIFY(!child("btnCenter")->isVisibleTo(m_control));

    // The strip tab starts on its default direction (diShun2 checked), and its change leaves the
    // key copy's direction at 5.
    click("btnLightDown");
    QVERIFY(child<QPushButton>("diShun2")->isChecked());
    click("diNi2");
    QCOMPARE(m_control->stripCopy().direction(), 1);
    QCOMPARE(m_control->keyAreaCopy().direction(), 5);
}

void TestLighting::modelWithoutKeyLightOpensOnStrip()
{
    // Restored right after opening, because m_matching is shared by the later tests.
    m_matching.setKeyLight(0);
    open(0);
    m_matching.setKeyLight(1);
    QVERIFY(child("btnLightUp")->isHidden());
    QVERIFY(child<QPushButton>("btnLightDown")->isChecked());
    QCOMPARE(m_control->area(), LightingRules::Area::Strip);
    QVERIFY(child("boxLight2")->isVisibleTo(m_control));
    QVERIFY(!child("boxLight1")->isVisibleTo(m_control));
    // The summary row leaves out the key area text for such a model.
    QVERIFY(!m_control->rows().first()->isKeyTextVisible());
}

void TestLighting::synchroniseWritesThrough()
{
    m_control->setLanguage(Language::languageText(QStringLiteral("en")));
    open(0);
    click("btnLightDown");
    // Index 5 holds preset 0's strip; state 0 means synchronised.
    QVERIFY(!child<QCheckBox>("checkBox")->isChecked());
    QSignalSpy spy(m_control, &LightingControl::updateProfile);
    // Ticking writes through at once, without OK.
    click("checkBox");
    QCOMPARE(spy.size(), 1);
    QCOMPARE(stored(spy.at(0).at(0).value<Profile>(), 5).state(), 0);
    // While synchronised every strip parameter and the palette are hidden.
    QCOMPARE(shownParameters(), QStringList {QStringLiteral("checkBox")});
    QVERIFY(!child("palette")->isVisibleTo(m_control));

    // Cancel keeps what was written through; the row says so.
    click("btnCancel");
    // Cancel does not take back the earlier write and emits nothing more.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(m_control->rows().first()->stripText(), QStringLiteral("Light Strip (Synchronized)"));

    // Opened again the strip shows the box ticked; clearing it brings the mode back.
    QTest::mouseClick(m_control->rows().first()->editButton(), Qt::LeftButton);
    click("btnLightDown");
    // Unticking writes state 1 at once and brings the mode list back.
    QVERIFY(child<QCheckBox>("checkBox")->isChecked());
    click("checkBox");
    QCOMPARE(spy.size(), 2);
    QCOMPARE(stored(spy.at(1).at(0).value<Profile>(), 5).state(), 1);
    QVERIFY(child("boxLight2")->isVisibleTo(m_control));
}

void TestLighting::okWritesBothCopiesCancelDiscards()
{
    open(3);
    QSignalSpy spy(m_control, &LightingControl::updateProfile);
    // Ripple (7) with the gather direction (1); the strip is set to Collision (5) with width 2.
    activate("boxLight1", 7);
    click("diJu1");
    click("btnLightDown");
    activate("boxLight2", 5);
    child<QSlider>("widthSlider")->setValue(2);
    click("btnCancel");
    // Cancel discards both copies: no emission, the stored profile is unchanged, and the overlay
    // is hidden.
    QVERIFY(spy.isEmpty());
    QCOMPARE(m_control->profile(), m_profile);
    QVERIFY(!m_control->overlay()->isVisible());

    QTest::mouseClick(m_control->rows().at(3)->editButton(), Qt::LeftButton);
    activate("boxLight1", 7);
    click("diJu1");
    click("btnLightDown");
    activate("boxLight2", 5);
    child<QSlider>("widthSlider")->setValue(2);
    // OK emits a single profile holding both edited copies.
    click("btnApply");
    QCOMPARE(spy.size(), 1);
    const Profile written = spy.at(0).at(0).value<Profile>();
    QCOMPARE(stored(written, 3).mode(), 7);
    QCOMPARE(stored(written, 3).direction(), 1);
    // Choosing a mode sets the key area's gradient to that mode's first preset.
    QCOMPARE(stored(written, 3).ribbon(), RibbonPresets::load().first(7));
    QCOMPARE(stored(written, 8).mode(), 5);
    QCOMPARE(stored(written, 8).width(), 2);
    // Ten settings: five presets times two areas.
    QCOMPARE(written.lights().size(), 10);
    // Nothing else changed.
    QCOMPARE(stored(written, 2), stored(m_profile, 2));
    QVERIFY(!m_control->isEditing());
    QCOMPARE(m_control->rows().at(3)->keyText(), QStringLiteral("Key Area (Ripple)"));
    QCOMPARE(m_control->rows().at(3)->stripText(), QStringLiteral("Light Strip (Collision)"));
}

void TestLighting::widthSliderStopsAtFour()
{
    QList<LightSetting> lights = m_profile.lights();
    lights[0].setMode(1);
    // A stored width of 7 is shown and kept as 4, the slider's maximum.
    lights[0].setWidth(7);
    m_profile.setLights(lights);
    open(0);
    auto *slider = child<QSlider>("widthSlider");
    QCOMPARE(slider->value(), 4);
    QCOMPARE(m_control->keyAreaCopy().width(), 4);
    slider->setValue(1);
    QCOMPARE(m_control->keyAreaCopy().width(), 1);
    slider->setFocus();
    // Eight PageUp presses still stop at 4.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(slider, Qt::Key_PageUp);
    QCOMPARE(slider->value(), 4);
    QCOMPARE(m_control->keyAreaCopy().width(), 4);
    // The value the overlay reports for width 4.
    QCOMPARE(m_control->overlay()->widthFactor(), 1.8);
}

void TestLighting::centrePickingChangesOnlyKeyArea()
{
    // The default profile's preset 0 opens in radar, the mode that shows Set Center.
    open(0); // radar
    const LightSetting strip = m_control->stripCopy();
    RibbonWindow *overlay = m_control->overlay();
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->parentWidget(), m_view);
    // Set Center enters pick mode: the button reads OK, the palette and gradient editor hide, and
    // Apply is disabled until picking ends.
    click("btnCenter");
    QCOMPARE(child<QPushButton>("btnCenter")->text(), QStringLiteral("OK"));
    QVERIFY(overlay->pickMode());
    QVERIFY(!child("palette")->isVisibleTo(m_control));
    QVERIFY(!child("ribWidget")->isVisibleTo(m_control));
    QVERIFY(!child("btnApply")->isEnabled());
    // A click on the overlay, in view coordinates, sets the centre both in the key copy and in the
    // overlay's own setting, and leaves the strip copy alone.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(120, 60));
    QCOMPARE(m_control->keyAreaCopy().center(), QPoint(120, 60));
    QCOMPARE(overlay->setting().center(), QPoint(120, 60));
    QCOMPARE(m_control->stripCopy(), strip);

    // A second click leaves pick mode, restores the panel and keeps the picked centre.
    click("btnCenter");
    QCOMPARE(child<QPushButton>("btnCenter")->text(), QStringLiteral("Set Center"));
    QVERIFY(!overlay->pickMode());
    QVERIFY(child("palette")->isVisibleTo(m_control));
    QVERIFY(child("btnApply")->isEnabled());
    QCOMPARE(m_control->keyAreaCopy().center(), QPoint(120, 60));
}

void TestLighting::gradientPresetsAndPaletteColour()
{
    const RibbonPresets presets = RibbonPresets::load();
    QList<LightSetting> lights = m_profile.lights();
    const QList<RibItem> own
        = {RibItem(QColor(1, 2, 3), QPoint(0, 0)), RibItem(QColor(4, 5, 6), QPoint(90, 0))};
    lights[0].setMode(1);
    lights[0].setRibbon(own);
    m_profile.setLights(lights);
    open(0);
    // Opening keeps the stored gradient; choosing a mode starts from its first preset.
    QCOMPARE(m_control->keyAreaCopy().ribbon(), own);
    QCOMPARE(child<RibbonWidget>("ribWidget")->list(), own);
    activate("boxLight1", 0);
    QCOMPARE(m_control->keyAreaCopy().ribbon(), presets.first(0));
    // Button ribbonN shows preset N - 1 of the current mode; ribbon3 shows index 2.
    QCOMPARE(child<Ribbon>("ribbon3")->list(), presets.presets(0).at(2));

    // Clicking a preset button makes it the gradient in both the copy and the overlay.
    QTest::mouseClick(child("ribbon2"), Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(m_control->keyAreaCopy().ribbon(), presets.presets(0).at(1));
    QCOMPARE(m_control->overlay()->setting().ribbon(), presets.presets(0).at(1));

    // A palette colour goes to the selected stop and to rgb1.
    auto *editor = child<RibbonWidget>("ribWidget");
    const auto arrows = editor->findChildren<RibbonArrow *>();
    // Selects the second stop (index 1) in the gradient editor.
    QTest::mouseClick(arrows.at(1), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(child("palette")->findChild<QWidget *>(QStringLiteral("defColor5")), Qt::LeftButton);
    QCOMPARE(m_control->keyAreaCopy().ribbon().at(1).rgb(), QColor(0, 255, 255));
    QCOMPARE(m_control->keyAreaCopy().rgb1(), QColor(0, 255, 255));
    // A palette colour recolours the stop without adding any.
    QCOMPARE(m_control->keyAreaCopy().ribbon().size(), presets.presets(0).at(1).size());
}

void TestLighting::breathColours()
{
    QList<LightSetting> lights = m_profile.lights();
    lights[0].setMode(3);
    // Breath mode, variant 1, shows two colour buttons; the first starts red.
    lights[0].setDirection(1);
    m_profile.setLights(lights);
    open(0);
    QVERIFY(child<QRadioButton>("hxMode2")->isChecked());
    QVERIFY(child("hxColor2")->isVisibleTo(m_control));
    QVERIFY(child("hxColor1")->styleSheet().contains(QStringLiteral("rgb(255,0,0)")));
    // Choosing the second colour loads its current green into the palette; a swatch then sets rgb2
    // only.
    click("hxColor2");
    QCOMPARE(child<Palette>("palette")->color(), QColor(0, 255, 0));
    QTest::mouseClick(child("palette")->findChild<QWidget *>(QStringLiteral("defColor6")), Qt::LeftButton);
    QCOMPARE(m_control->keyAreaCopy().rgb2(), QColor(0, 0, 255));
    QCOMPARE(m_control->keyAreaCopy().rgb1(), QColor(255, 0, 0));
    QVERIFY(child("hxColor2")->styleSheet().contains(QStringLiteral("rgb(0,0,255)")));
    // Choosing a colour to edit leaves the variant alone.
    QCOMPARE(m_control->keyAreaCopy().direction(), 1);
    click("hxMode1");
    // The hxMode1 variant stores direction 0 and hides the hxColor1 button.
    QCOMPARE(m_control->keyAreaCopy().direction(), 0);
    QVERIFY(!child("hxColor1")->isVisibleTo(m_control));
}

void TestLighting::customModeColoursKeysAndStrip()
{
    QList<LightSetting> lights = m_profile.lights();
    // Custom key colours hold only key 21, in red; the strip at index 5 is custom (6) as well.
    lights[0].setMode(10);
    lights[0].setKeys({LightItem(21, QColor(255, 0, 0))});
    lights[5].setMode(6);
    m_profile.setLights(lights);
    // The spy is made before opening so it records the change that opening causes.
    QSignalSpy custom(m_control, &LightingControl::customModeChanged);
    open(0);
    QVERIFY(m_control->customMode());
    QCOMPARE(custom.last().at(0).toBool(), true);
    // In custom mode the view colours its caps directly.
    QVERIFY(m_view->inLightMode());
    QCOMPARE(m_view->button(21)->lightColor(), QColor(255, 0, 0));

    // Selecting cap 22 and picking a swatch colours it. The swatch colour also becomes the
    // clipboard colour.
    QTest::mouseClick(m_view->button(22), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(child("palette")->findChild<QWidget *>(QStringLiteral("defColor4")), Qt::LeftButton);
    QCOMPARE(m_view->button(22)->lightColor(), QColor(0, 255, 0));
    QCOMPARE(m_control->clipboardColor(), QColor(0, 255, 0));
    // Erasing clears the selected caps: key 22 is put down first, key 21 taken up.
    QTest::mouseClick(m_view->button(22), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(m_view->button(21), Qt::LeftButton, {}, QPoint(5, 5));
    click("btnClear");
    QVERIFY(!m_view->button(21)->lightColor().isValid());

    // The strip tab colours the strip positions of its own copy.
    click("btnLightDown");
    // The strip tab hides the overlay and points the view at the strip LEDs.
    QCOMPARE(m_view->lightTarget(), DeviceView::LightTarget::Strip);
    QVERIFY(!m_control->overlay()->isVisible());
    QTest::mouseClick(m_view->stripButtons().at(2), Qt::LeftButton, {}, QPoint(3, 3));
    // Pastes the colour onto the selected strip position 2 of the strip copy.
    m_control->pasteColor(QColor(0, 0, 255));

    QSignalSpy spy(m_control, &LightingControl::updateProfile);
    click("btnApply");
    QCOMPARE(spy.size(), 1);
    const Profile written = spy.at(0).at(0).value<Profile>();
    // The key list holds only key 22, since key 21 was cleared; the strip list holds position 2 in
    // blue.
    QCOMPARE(stored(written, 0).keys(), QList<LightItem>() << LightItem(22, QColor(0, 255, 0)));
    QCOMPARE(stored(written, 5).keys(), QList<LightItem>() << LightItem(2, QColor(0, 0, 255)));
    // Applying ends custom mode, takes the view out of light mode and emits false.
    QVERIFY(!m_control->customMode());
    QVERIFY(!m_view->inLightMode());
    QCOMPARE(custom.last().at(0).toBool(), false);
}

// The editor inside the key editor, as the edit page shows it; written as pictures for the
// documentation when ZELT_SCREENSHOT_DIR names a folder (run under a real X server).
void TestLighting::screenshots()
{
    const QString folder = qEnvironmentVariable("ZELT_SCREENSHOT_DIR");
    // Skipped unless a folder is named, so normal runs write no files.
    if (folder.isEmpty())
        QSKIP("ZELT_SCREENSHOT_DIR is not set");
    Project listed;
    listed.setPath(TestSupport::seedFolder() + QStringLiteral("/project/Tamor_68.zelt"));
    const Project project = XmlStore::readProject(listed);
    QVERIFY(!project.profiles().isEmpty());
    // Uses the first profile of the seed project and sets its preset 0 to a wave.
    Profile profile = project.profiles().first();
    QList<LightSetting> lights = profile.lights();
    lights[0].setMode(1);
    lights[0].setDirection(1);
    lights[0].setWidth(1);
    lights[0].setRibbon(RibbonPresets::load().first(1));
    profile.setLights(lights);

    QSettings *english = Language::languageText(QStringLiteral("en"));
    // A full DeviceControl on the stack, separate from the window built in init, shows the editor
    // as the edit page does.
    DeviceControl control;
    auto *lighting = new LightingControl;
    lighting->attach(&control);
    control.setLanguage(english, QStringLiteral("en"));
    lighting->setLanguage(english);
    control.setScale(1.0);
    control.setProfile(profile, m_matching);
    control.showPage(DeviceControl::Page::Lighting);
    control.resize(900, 720);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QTest::mouseClick(lighting->rows().first()->editButton(), Qt::LeftButton);
    // Gives the editor time to open and paint before grabbing.
    QTest::qWait(200);

    DeviceView *view = control.deviceView();
    QImage wave = control.grab().toImage();
    // The overlay tints the picture: left and right ends of the picture differ in colour.
    const QPoint origin = view->mapTo(&control, QPoint(0, 0));
    const QColor left = wave.pixelColor(origin + QPoint(3, 230));
    const QColor right = wave.pixelColor(origin + QPoint(650, 230));
    // On failure the message shows both colour names.
    QVERIFY2(left != right, qPrintable(left.name() + right.name()));
    QVERIFY(wave.save(folder + QStringLiteral("/lighting_wave.png")));

    auto *custom = control.findChild<QComboBox *>(QStringLiteral("boxLight1"));
    custom->setCurrentIndex(10);
    emit custom->activated(10);
    QVERIFY(lighting->customMode());
    // Selects the caps, colours them from a swatch, then deselects them so the next group starts
    // with nothing selected.
    const auto paint = [&](const QList<int> &keys, const char *swatch) {
        for (int key : keys)
            QTest::mouseClick(view->button(key), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(
            lighting->findChild<QWidget *>(QLatin1String(swatch)), Qt::LeftButton, {}, QPoint(4, 4));
        for (int key : keys)
            QTest::mouseClick(view->button(key), Qt::LeftButton, {}, QPoint(5, 5));
    };
    // 15 + 4 + 2 + 8 keys across four groups, plus key 67 alone, make 30 coloured keys in all.
    paint({21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 36}, "defColor1");
    paint({44, 64, 65, 66}, "defColor4");
    paint({42, 63}, "defColor6");
    paint({45, 46, 47, 48, 49, 50, 51, 52}, "defColor2");
    // Key 67 stays selected because no group follows it.
    QTest::mouseClick(view->button(67), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(
        lighting->findChild<QWidget *>(QStringLiteral("defColor7")), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::qWait(200);
    QCOMPARE(lighting->keyAreaCopy().keys().size(), 30);
    QVERIFY(control.grab().save(folder + QStringLiteral("/lighting_custom.png")));
}

// QTEST_MAIN runs the slots in the order declared, with init before each test and cleanup after
// it. The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLighting)
#include "tst_lighting.moc"
