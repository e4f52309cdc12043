#include "keyedit/devicecontrol.h"
#include "keyedit/deviceview.h"
#include "keyedit/zeltbutton.h"
#include "lighting/lightanimationview.h"
#include "lighting/lightingcontrol.h"
#include "lighting/lightmodetitle.h"
#include "lighting/ribbonpresets.h"
#include "lighting/ribbonwindow.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

// The keyboard picture of the lighting page playing the preset, inside the key editor as the
// edit page shows it.
class TestLightAnimation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void picturePlaysTheOpenedPresetAndFollowsEdits();
    void paintsTheFrameItShows();
    void stopsWhenPausedHiddenOrMinimised();
    void screenshots();

private:
    template<typename T = QWidget> T *child(const char *name) const
    {
        return m_control->findChild<T *>(QLatin1String(name));
    }
    void activate(const char *box, int mode);
    LightAnimationView *animation() const { return m_lighting->animation(); }

    Matching m_matching;
    Profile m_profile;
    DeviceControl *m_control = nullptr;
    LightingControl *m_lighting = nullptr;
};

void TestLightAnimation::initTestCase()
{
    m_matching
        = XmlStore::readMatching(TestSupport::seedFolder() + QStringLiteral("/matching/VARNOK Tamor.xml"));
    QVERIFY(!m_matching.stripLeds().isEmpty());
}

void TestLightAnimation::init()
{
    m_profile = ModelRules::newProfile(1, m_matching);
    QList<LightSetting> lights = m_profile.lights();
    lights[0].setState(0);
    lights[1].setState(1);
    lights[1].setMode(2); // colour shift
    lights[1].setRibbon(RibbonPresets::load().first(2));
    m_profile.setLights(lights);

    QSettings *english = Language::languageText(QStringLiteral("en"));
    m_control = new DeviceControl;
    m_lighting = new LightingControl;
    m_lighting->attach(m_control);
    m_control->setLanguage(english, QStringLiteral("en"));
    m_lighting->setLanguage(english);
    m_control->setScale(1.0);
    m_control->setProfile(m_profile, m_matching);
    m_control->showPage(DeviceControl::Page::Lighting);
    m_control->resize(900, 720);
    m_control->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_control));
}

void TestLightAnimation::cleanup()
{
    delete m_control;
}

void TestLightAnimation::activate(const char *box, int mode)
{
    auto *combo = child<QComboBox>(box);
    combo->setCurrentIndex(mode);
    emit combo->activated(mode);
}

void TestLightAnimation::picturePlaysTheOpenedPresetAndFollowsEdits()
{
    // Before any preset is opened: the first one switched on.
    QVERIFY(animation() && animation()->isVisible());
    QCOMPARE(m_lighting->playedPreset(), 1);
    QCOMPARE(animation()->simulation().keyArea(), LightingRules::settingAt(m_profile.lights(), 1));
    QCOMPARE(animation()->simulation().strip(), LightingRules::settingAt(m_profile.lights(), 6));

    QTest::mouseClick(m_lighting->rows().at(3)->editButton(), Qt::LeftButton);
    QVERIFY(m_lighting->isEditing());
    const auto playsCopies = [this] {
        return animation()->simulation().keyArea() == m_lighting->keyAreaCopy()
            && animation()->simulation().strip() == m_lighting->stripCopy();
    };
    QVERIFY(playsCopies());

    animation()->setPlaying(false); // the picture must follow edits while paused too
    activate("boxLight1", 1);
    QCOMPARE(animation()->simulation().keyArea().mode(), 1);
    QTest::mouseClick(child<QAbstractButton>("diKuo1"), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(animation()->simulation().keyArea().direction(), 2);
    child<QSlider>("widthSlider")->setValue(3);
    QCOMPARE(animation()->simulation().keyArea().width(), 3);
    QTest::mouseClick(child("ribbon3"), Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(animation()->simulation().keyArea().ribbon(), RibbonPresets::load().presets(1).value(2));
    // A new centre moves the spreading wave: the distance table changes with it.
    const QByteArray before = animation()->simulation().previewFrame();
    QTest::mouseClick(child<QAbstractButton>("btnCenter"), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(m_lighting->overlay(), Qt::LeftButton, {}, QPoint(500, 40));
    QCOMPARE(animation()->simulation().keyArea().center(), QPoint(500, 40));
    QVERIFY(animation()->simulation().previewFrame().mid(1536, 192) != before.mid(1536, 192));
    QTest::mouseClick(child<QAbstractButton>("btnCenter"), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(playsCopies());
    // The frame on show is the one of the edited preset, not an older one.
    const LightFrame fresh = animation()->simulation().frameAt(animation()->position());
    QCOMPARE(animation()->frame().keys.at(7).shown(), fresh.keys.at(7).shown());

    // Strip tab: breath colours picked in the palette.
    QTest::mouseClick(child<QAbstractButton>("btnLightDown"), Qt::LeftButton, {}, QPoint(4, 4));
    activate("boxLight2", 1);
    QCOMPARE(animation()->simulation().strip().mode(), 1);
    QVERIFY(playsCopies());

    // OK stores the preset; the summary keeps playing the one last opened, as stored.
    QTest::mouseClick(child<QAbstractButton>("btnApply"), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(!m_lighting->isEditing());
    QCOMPARE(m_lighting->playedPreset(), 3);
    QCOMPARE(animation()->simulation().keyArea(), LightingRules::settingAt(m_lighting->profile().lights(), 3));
    QCOMPARE(animation()->simulation().keyArea().center(), QPoint(500, 40));

    // Custom colours are chosen on the caps themselves; the picture gets out of the way.
    QTest::mouseClick(m_lighting->rows().at(0)->editButton(), Qt::LeftButton);
    activate("boxLight1", 10);
    QVERIFY(m_lighting->customMode());
    QVERIFY(!animation()->isVisible());
    activate("boxLight1", 0);
    QVERIFY(animation()->isVisible());
}

// What is painted is the frame's colours, key by key, at the display scale, over the caps.
void TestLightAnimation::paintsTheFrameItShows()
{
    for (double scale : {1.0, 1.5}) {
        m_control->setScale(scale);
        m_lighting->setScale(scale);
        DeviceView *view = m_control->deviceView();
        QCOMPARE(animation()->size(), view->size());
        // Later children lie on top.
        const QObjectList stack = view->children();
        QVERIFY(stack.indexOf(animation()) > stack.indexOf(view->buttons().last()));
        animation()->setPlaying(false);
        animation()->setPosition(1700);
        const QImage picture = animation()->grab().toImage();
        const QList<LayoutKey> keys = m_matching.keys();
        for (int k : {0, 15, 30, 60}) {
            // Near the cap's corner, clear of its legend.
            const QPoint inside = (keys.at(k).rect().topLeft() + QPoint(5, 5)) * scale;
            QCOMPARE(picture.pixelColor(inside).rgb(), animation()->frame().keys.at(k).shown().rgb());
        }
        const QPoint led = m_matching.stripLeds().at(4).rect().center() * scale;
        QCOMPARE(picture.pixelColor(led).rgb(), animation()->frame().strip.at(4).shown().rgb());
    }
}

void TestLightAnimation::stopsWhenPausedHiddenOrMinimised()
{
    QVERIFY(animation()->isTicking());
    auto *play = child<QToolButton>("btnPlay");
    QVERIFY(play && play->isVisible());
    QCOMPARE(play->toolTip(), QStringLiteral("Pause the lighting effect"));
    QVERIFY(!child<QLabel>("labAnimation")->text().isEmpty());
    QVERIFY(!child<QLabel>("labAnimation")->toolTip().isEmpty());

    // The effect moves on between ticks.
    const qint64 start = animation()->position();
    QTRY_VERIFY(animation()->position() > start + 60);

    play->click();
    QVERIFY(!animation()->isPlaying());
    QVERIFY(!animation()->isTicking());
    QCOMPARE(play->toolTip(), QStringLiteral("Play the lighting effect"));
    play->click();
    QVERIFY(animation()->isTicking());

    // Another page of the key editor: hidden, and time stands still.
    m_control->showPage(DeviceControl::Page::Keys);
    QVERIFY(!animation()->isVisible());
    QVERIFY(!animation()->isTicking());
    const qint64 hiddenAt = animation()->position();
    QTest::qWait(120);
    QCOMPARE(animation()->position(), hiddenAt);
    m_control->showPage(DeviceControl::Page::Lighting);
    QVERIFY(animation()->isTicking());

    m_control->showMinimized();
    QVERIFY(!animation()->isTicking());
    m_control->showNormal();
    QVERIFY(animation()->isTicking());

    m_control->hide();
    QVERIFY(!animation()->isTicking());
    m_control->show();
    QVERIFY(animation()->isTicking());

    // Colours that do not move need no ticks at all.
    LightSetting keys;
    keys.setMode(10);
    keys.setKeys({LightItem(m_matching.keys().first().index(), QColor(1, 2, 3))});
    LightSetting strip;
    strip.setState(1);
    strip.setMode(6);
    animation()->setPreset(keys, strip, m_matching);
    QVERIFY(animation()->isVisible());
    QVERIFY(!animation()->isTicking());
    QCOMPARE(animation()->frame().keys.first().shown(), QColor(1, 2, 3));
}

// Frames of two presets playing, for the documentation when ZELT_SCREENSHOT_DIR names a folder
// (run under a real X server).
void TestLightAnimation::screenshots()
{
    const QString folder = qEnvironmentVariable("ZELT_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("ZELT_SCREENSHOT_DIR is not set");
    const RibbonPresets presets = RibbonPresets::load();
    QList<LightSetting> lights = m_profile.lights();
    lights[0].setMode(1); // wave to the right over a rainbow, the strip in sync
    lights[0].setDirection(0);
    lights[0].setWidth(1);
    lights[0].setRibbon(presets.first(1));
    lights[5].setState(0);
    lights[1].setMode(0); // radar around the middle, the strip running its own wave
    lights[1].setCenter(QPoint(m_matching.width() / 2, m_matching.height() / 2));
    lights[1].setRibbon(presets.presets(0).value(2));
    lights[6].setState(1);
    lights[6].setMode(0);
    lights[6].setRibbon(presets.first(100));
    m_profile.setLights(lights);
    m_control->setProfile(m_profile, m_matching);

    const struct
    {
        int row;
        qint64 time;
        const char *file;
    } shots[] = {{0, 800, "lighting_anim_wave.png"}, {1, 1300, "lighting_anim_radar.png"}};
    for (const auto &shot : shots) {
        QTest::mouseClick(m_lighting->rows().at(shot.row)->editButton(), Qt::LeftButton);
        QTest::qWait(100);
        animation()->setPosition(shot.time);
        QVERIFY(m_control->grab().save(folder + QLatin1Char('/') + QLatin1String(shot.file)));
        QTest::mouseClick(child<QAbstractButton>("btnCancel"), Qt::LeftButton, {}, QPoint(4, 4));
    }
}

QTEST_MAIN(TestLightAnimation)
#include "tst_lightanimation.moc"
