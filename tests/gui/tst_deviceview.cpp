/*
 * Checks DeviceView, the keyboard picture, built from the Tamor matching file: cap positions
 * scaled from picture pixels, single selection and its signals, the caption, icon and tool tip a
 * cap shows for each kind of function, legends read from the device files, and the Fn key on other
 * layers. It also covers the lighting editor, where caps or strip positions are selected by click
 * or right-button drag and painted with a brush, with listChanged carrying the whole colour list.
 * Each test starts from a fresh view at scale 1.5 showing an empty layer.
 */
#include "keyedit/deviceview.h"
#include "keyedit/zeltbutton.h"
#include "keys/keytable.h"
#include "model/xmlstore.h"
#include "testsupport.h"

#include <QLabel>
#include <QtTest>

// Lets Keyboard and light lists be held in a QVariant, so QSignalSpy can record the view's signal
// arguments.
Q_DECLARE_METATYPE(Keyboard)
Q_DECLARE_METATYPE(QList<LightItem>)

namespace {

Keyboard record(int index, int mode, int module, const QString &value)
{
    // Every record made here has repeat 1.
    return TestSupport::assignment(index, mode, module, value, 1);
}

Keyboard blank(int index)
{
    // Only the index is set: this is what the view reports for a key without a function.
    Keyboard key;
    key.setIndex(index);
    return key;
}

constexpr int keyEsc = 21;
constexpr int keyA = 64;
constexpr int keyS = 65;
constexpr int keyFn = 116;

} // namespace

// The keyboard picture: caps from the model's layout, selection, what a cap shows for each
// kind of function, and colouring for the lighting editor.
class TestDeviceView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void capsFollowTheLayout();
    void oneKeyAtATime();
    void capShowsTheFunction_data();
    void capShowsTheFunction();
    void legendsComeFromTheDeviceFile();
    void fnKeyOnlyOnDefaultLayer();
    void rubberBandColoursKeys();
    void stripPositionsColoured();

private:
    Matching m_matching;
    DeviceView *m_view = nullptr;
};

void TestDeviceView::initTestCase()
{
    qRegisterMetaType<Keyboard>();
    qRegisterMetaType<QList<LightItem>>();
    KeyTable::loadKeyTable();
    // Read once and shared by all tests; the check below stops the run if the file gave no keys.
    m_matching
        = XmlStore::readMatching(TestSupport::seedFolder() + QStringLiteral("/matching/VARNOK Tamor.xml"));
    QVERIFY(!m_matching.keys().isEmpty());
}

void TestDeviceView::init()
{
    // A new view for each test, so selection, scale and light mode do not carry over from the one
    // before.
    m_view = new DeviceView;
    m_view->setScale(1.5);
    m_view->showLayer({}, m_matching);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void TestDeviceView::cleanup()
{
    delete m_view;
    m_view = nullptr;
}

void TestDeviceView::capsFollowTheLayout()
{
    QCOMPARE(m_view->buttons().size(), m_matching.keys().size());
    // The picture is 656 by 240 picture pixels, so at 1.5 the view is 984 by 360.
    QCOMPARE(m_view->size(), QSize(int(656 * 1.5), int(240 * 1.5)));
    // Backspace: x 530, y 10, 76 × 36 in picture pixels.
    QCOMPARE(m_view->button(34)->geometry(), QRect(795, 15, 114, 54));
    // Strip positions are no keys: they take no clicks while functions are assigned.
    QCOMPARE(m_view->stripButtons().size(), 18);
    for (ZeltButton *led : m_view->stripButtons())
        QVERIFY(!led->isVisible());
}

void TestDeviceView::oneKeyAtATime()
{
    QMap<int, Keyboard> keys;
    keys.insert(keyS, record(keyS, 4, 3, QStringLiteral("226")));
    m_view->showLayer(keys, m_matching);
    QSignalSpy checked(m_view, &DeviceView::button_checked);
    QSignalSpy unchecked(m_view, &DeviceView::button_unchecked);

    QTest::mouseClick(m_view->button(keyA), Qt::LeftButton);
    // One click gives one button_checked carrying the key's record.
    QCOMPARE(checked.count(), 1);
    // A key without a function is reported as a blank record of that key.
    QCOMPARE(checked.last().first().value<Keyboard>(), blank(keyA));
    QCOMPARE(m_view->selectedIndex(), keyA);

    QTest::mouseClick(m_view->button(keyS), Qt::LeftButton);
    // Selecting S reports its stored record and unchecks A, so at most one key is checked.
    QCOMPARE(checked.last().first().value<Keyboard>(), keys.value(keyS));
    QVERIFY(!m_view->button(keyA)->isChecked());
    QCOMPARE(m_view->selectedIndex(), keyS);

    QTest::mouseClick(m_view->button(keyS), Qt::LeftButton);
    QCOMPARE(unchecked.count(), 1);
    // Clicking the selected key again unselects it: button_unchecked fires and selectedIndex falls
    // back to -1.
    QCOMPARE(m_view->selectedIndex(), -1);
}

void TestDeviceView::capShowsTheFunction_data()
{
    // "function" is what the tool tip names after the key's legend; empty for an unassigned key.
    QTest::addColumn<Keyboard>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("function");
    QTest::newRow("blank shows the legend") << record(keyA, 0, 0, QString()) << QStringLiteral("A") << QString()
                                            << QString();
    QTest::newRow("letter") << record(keyA, 1, 0, QStringLiteral("66")) << QStringLiteral("B") << QString()
                            << QStringLiteral("B");
    QTest::newRow("Left Ctrl on two lines") << record(keyA, 1, 5, QStringLiteral("162"))
                                            << QStringLiteral("Left\nCtrl") << QString()
                                            << QStringLiteral("Left Ctrl");
    QTest::newRow("Lang1 icon") << record(keyA, 1, 6, QStringLiteral("260")) << QString()
                                << QStringLiteral("icon_lang1") << QStringLiteral("Lang1");
    // A stroke of a single key shows that key's caption, like a plain key, while strokes of
    // several keys show the stroke icon.
    QTest::newRow("single-key stroke") << record(keyA, 2, 5, QStringLiteral("162"))
                                       << QStringLiteral("Left\nCtrl") << QString()
                                       << QStringLiteral("Left Ctrl");
    QTest::newRow("stroke") << record(keyA, 2, 0, QStringLiteral("162,65")) << QString()
                            << QStringLiteral("icon_combination") << QStringLiteral("Left Ctrl + A");
    QTest::newRow("stroke with an ISO key") << record(keyA, 2, 6, QStringLiteral("160,220")) << QString()
                                            << QStringLiteral("icon_combination") << QStringLiteral("Shift + #~");
    QTest::newRow("mute") << record(keyA, 4, 3, QStringLiteral("226")) << QString()
                          << QStringLiteral("icon_mute") << QStringLiteral("静音");
    QTest::newRow("scroll down") << record(keyA, 5, 11, QStringLiteral("0")) << QString()
                                 << QStringLiteral("icon_scroll_down") << QStringLiteral("下滚");
    // A code the view cannot name shows neither caption nor icon, and the tool tip falls back to
    // the unassigned text.
    QTest::newRow("unknown mouse code")
        << record(keyA, 5, 11, QStringLiteral("-1")) << QString() << QString() << QString();
    QTest::newRow("P2") << record(keyA, 6, 0, QStringLiteral("1")) << QStringLiteral("P2") << QString()
                        << QStringLiteral("P2");
    QTest::newRow("Fn1") << record(keyA, 7, 0, QStringLiteral("1")) << QStringLiteral("Fn1") << QString()
                         << QStringLiteral("Fn1");
    QTest::newRow("lighting code 1 unknown")
        << record(keyA, 8, 32, QStringLiteral("1")) << QString() << QString() << QString();
    QTest::newRow("win lock") << record(keyA, 9, 7, QStringLiteral("1,0,0,1")) << QString()
                              << QStringLiteral("icon_win_lock") << QStringLiteral("锁Win键");
    QTest::newRow("TAP") << record(keyA, 10, 0, QStringLiteral("1")) << QStringLiteral("TAP") << QString()
                         << QStringLiteral("TAP");
}

void TestDeviceView::capShowsTheFunction()
{
    QFETCH(Keyboard, key);
    QFETCH(QString, function);
    QMap<int, Keyboard> keys;
    keys.insert(key.index(), key);
    // Redraws just the given key from the map, without a full showLayer.
    m_view->updateKey(keys, key.index());
    ZeltButton *cap = m_view->button(key.index());
    QTEST(cap->caption(), "caption");
    QTEST(cap->iconName(), "icon");
    // Only a key without a function shows its own legend, dimmed.
    QCOMPARE(cap->hasLegendLook(), key.mode() == 0);
    // The tool tip is the legend "A", a full-width colon and the function, or the unassigned text
    // when no function is named.
    QCOMPARE(cap->toolTip(),
        QStringLiteral("A：%1").arg(function.isEmpty() ? QStringLiteral("未分配") : function));
}

void TestDeviceView::legendsComeFromTheDeviceFile()
{
    // Every key of both shipped models prints its legend, so a new model needs only its file.
    for (const QString &model : {QStringLiteral("VARNOK Tamor"), QStringLiteral("VARNOK Sorel")}) {
        const Matching matching = XmlStore::readMatching(
            TestSupport::seedFolder() + QStringLiteral("/matching/") + model + QStringLiteral(".xml"));
        for (const LayoutKey &key : matching.keys())
            QVERIFY2(!key.legend().isEmpty(), qPrintable(model + QLatin1Char(' ') + key.name()));
    }
    QCOMPARE(m_view->button(keyEsc)->caption(), QStringLiteral("Esc"));
    QCOMPARE(m_view->keyLegend(22), QStringLiteral("1 !"));
    QCOMPARE(m_view->keyLegend(74), QStringLiteral("' \""));
    // Long legends ("Backspace", "Home", "PgUp") are set smaller, never cut off, at any scale.
    for (double scale : {1.0, 1.5}) {
        m_view->setScale(scale);
        m_view->showLayer({}, m_matching);
        for (ZeltButton *cap : m_view->buttons()) {
            for (QLabel *face : cap->findChildren<QLabel *>()) {
                if (face->text().isEmpty())
                    continue;
                // The rectangle the text needs when centred in the label must not be wider than
                // the label.
                const QRect needed
                    = QFontMetrics(face->font()).boundingRect(face->rect(), Qt::AlignCenter, face->text());
                QVERIFY2(needed.width() <= face->width(), qPrintable(face->text()));
            }
        }
    }

    // A file without legends still names its keys.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bare.xml"));
    // The file gives the Esc key's position but no legend.
    QVERIFY(TestSupport::writeAll(path,
        "<Parameters device=\"Bare\" width=\"100\" height=\"50\">"
        "<Esc index=\"21\" x=\"0\" y=\"0\" width=\"36\" height=\"36\"/></Parameters>"));
    m_view->showLayer({}, XmlStore::readMatching(path));
    // Without a legend the cap shows the element's name.
    QCOMPARE(m_view->button(21)->caption(), QStringLiteral("Esc"));
    // An index the layout does not have gives an empty legend.
    QCOMPARE(m_view->keyLegend(99), QString());
}

void TestDeviceView::fnKeyOnlyOnDefaultLayer()
{
    QMap<int, Keyboard> defaultLayer;
    defaultLayer.insert(keyFn, record(keyFn, 7, 0, QStringLiteral("1")));
    m_view->showLayer(defaultLayer, m_matching);
    // The default layer is kept apart from the shown layer, so the Fn key's assignment stays known
    // while another layer is shown.
    m_view->setDefaultLayer(defaultLayer);
    m_view->setLayerName(QStringLiteral("tab1"));
    QVERIFY(m_view->button(keyFn)->isEnabled());

    m_view->showLayer({}, m_matching);
    m_view->setLayerName(QStringLiteral("tab2"));
    QSignalSpy checked(m_view, &DeviceView::button_checked);
    QTest::mouseClick(m_view->button(keyFn), Qt::LeftButton);
    QCOMPARE(checked.count(), 0);
    // On tab2 the Fn key takes no click and still shows its default-layer caption, although the
    // shown layer is empty.
    QCOMPARE(m_view->button(keyFn)->caption(), QStringLiteral("Fn1"));
}

void TestDeviceView::rubberBandColoursKeys()
{
    QSignalSpy lists(m_view, &DeviceView::listChanged);
    // Key light mode turns on the rubber band and gives caps the "light" type, starting with Esc
    // in blue.
    m_view->setLightMode(DeviceView::LightTarget::Keys, {LightItem(keyEsc, QColor(0, 0, 255))});
    QVERIFY(m_view->rubberBandEnabled());
    QCOMPARE(m_view->button(keyEsc)->type(), QStringLiteral("light"));

    // A right-button drag over Q and W (second row, x 70..146) selects exactly those caps.
    const QRect q = m_view->button(43)->geometry();
    const QRect w = m_view->button(44)->geometry();
    QTest::mousePress(m_view, Qt::RightButton, {}, q.center());
    QMouseEvent move(QEvent::MouseMove, w.center(), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_view, &move);
    // State 1 while the drag is under way, back to 0 on release.
    QCOMPARE(m_view->rubberBandState(), 1);
    QTest::mouseRelease(m_view, Qt::RightButton, {}, w.center());
    QCOMPARE(m_view->rubberBandState(), 0);
    QCOMPARE(m_view->selectedLightIndexes(), (QList<int> {43, 44}));

    m_view->setBrushColor(QColor(255, 0, 0));
    // One brush choice emits listChanged once, carrying the whole list: Esc unchanged, followed by
    // the newly painted caps.
    QCOMPARE(lists.count(), 1);
    const QList<LightItem> items = lists.last().first().value<QList<LightItem>>();
    QCOMPARE(items,
        (QList<LightItem> {LightItem(keyEsc, QColor(0, 0, 255)), LightItem(43, QColor(255, 0, 0)),
            LightItem(44, QColor(255, 0, 0))}));

    // A click adds a cap and paints it with the brush. The next brush takes only the caps
    // selected since: the two painted before keep their colour although still selected.
    QTest::mouseClick(m_view->button(keyA), Qt::LeftButton);
    // The clicked A is painted at once, making four items.
    QCOMPARE(m_view->lightItems().size(), 4);
    // Erasing applies only to A, the cap selected since the last brush, so 43 and 44 keep red and
    // stay selected.
    m_view->setErasing();
    QCOMPARE(m_view->lightItems(),
        (QList<LightItem> {LightItem(keyEsc, QColor(0, 0, 255)), LightItem(43, QColor(255, 0, 0)),
            LightItem(44, QColor(255, 0, 0))}));
    QCOMPARE(m_view->selectedLightIndexes(), (QList<int> {43, 44, keyA}));
    // Choosing again without a click between corrects the same caps.
    m_view->setBrushColor(QColor(0, 255, 0));
    QCOMPARE(m_view->button(keyA)->lightColor(), QColor(0, 255, 0));
    QCOMPARE(m_view->button(43)->lightColor(), QColor(255, 0, 0));

    // A right click without moving unselects everything.
    QTest::mouseClick(m_view, Qt::RightButton, {}, QPoint(2, 2));
    QVERIFY(m_view->selectedLightIndexes().isEmpty());

    // Back in key mode the rubber band is off and caps return to the "key" type.
    m_view->setKeyMode();
    QVERIFY(!m_view->rubberBandEnabled());
    QCOMPARE(m_view->button(keyEsc)->type(), QStringLiteral("key"));
}

void TestDeviceView::stripPositionsColoured()
{
    // In strip mode the strip positions appear and the key caps are disabled.
    m_view->setLightMode(DeviceView::LightTarget::Strip, {});
    for (ZeltButton *led : m_view->stripButtons())
        QVERIFY(led->isVisible());
    // Key caps do not take part while the strip is coloured.
    QVERIFY(!m_view->button(keyA)->isEnabled());
    QSignalSpy lists(m_view, &DeviceView::listChanged);
    QTest::mouseClick(m_view->stripButtons().at(2), Qt::LeftButton);
    m_view->setBrushColor(QColor(0, 255, 0));
    QCOMPARE(lists.count(), 1);
    // Strip items are filed by strip position, so the third position is index 2.
    QCOMPARE(m_view->lightItems(), (QList<LightItem> {LightItem(2, QColor(0, 255, 0))}));
}

QTEST_MAIN(TestDeviceView)
#include "tst_deviceview.moc"
