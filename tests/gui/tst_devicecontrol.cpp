/*
 * Drives the edit page's function panel through EditPageFixture the way a user would (select a
 * key, pick a category in boxType, then a radio, combo row, check box or typed stroke) and checks
 * what the fixture reads back from the written project. Each saved assignment is flattened by
 * record() into "mode/module/value/repeat", so a whole commit can be compared as one string. The
 * capture test wires InputCapture to the page by hand, so the focus-driven start and stop of
 * recording can be checked too. Layer tabs, macro play modes, copy and paste, and reselection are
 * checked against both the stored profile and the visible widgets.
 */
#include "editpagefixture.h"
#include "inputcapture.h"
#include "keyedit/fnview.h"
#include "keyedit/kbbutton.h"
#include "keyedit/keyboardview.h"
#include "keyedit/keysetview.h"
#include "keyedit/radioview.h"
#include "keyedit/winlockview.h"
#include "keyedit/zeltradio.h"
#include "keys/keytable.h"
#include "shell/language.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Lets Profile be held in a QVariant, so QSignalSpy can record signal arguments of that type.
Q_DECLARE_METATYPE(Profile)

namespace {

Macro macro(int index, const QString &name)
{
    return TestSupport::letterMacro(index, name);
}

// The macros' indexes (3 and 5) differ from their rows in boxMacro (0 and 1), so a test can tell
// whether a choice stores the index or the row.
const QList<Macro> twoMacros = {macro(3, QStringLiteral("Greeting")), macro(5, QStringLiteral("Sign-off"))};

// Key indexes on the test keyboard's layout, as clickKey and DeviceView::button take them.
constexpr int keyA = 64;
constexpr int keyS = 65;
constexpr int keyFn = 116;

QString record(const Keyboard &key)
{
    // Joins the four stored fields in a fixed order, e.g. mode 3, module 1, value "3", repeat 5
    // gives "3/1/3/5".
    return QStringLiteral("%1/%2/%3/%4").arg(key.mode()).arg(key.module()).arg(key.value()).arg(key.repeat());
}

void clickRadio(QWidget *view, int code)
{
    // Only a visible radio is clicked: a hidden one with the same code would take the click
    // without the user being able to see it.
    for (ZeltRadio *radio : view->findChildren<ZeltRadio *>()) {
        if (radio->code() == code && radio->isVisible()) {
            // The click lands 6 pixels in from the left at mid height, on the radio's mark rather
            // than its text.
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
            return;
        }
    }
    // Fails the test when the view has no visible radio with that code.
    QFAIL("no visible radio with that code");
}

// X key codes (evdev + 8) as the keyboard grab reports them.
int nativeCode(int vkCode)
{
    // Only the keys the capture data uses are mapped; any other code gives 0.
    switch (vkCode) {
    case 162: return 37; // Left Ctrl
    case 160: return 50; // Left Shift
    case 164: return 64; // Left Alt
    case 65: return 38; // A
    case 66: return 56; // B
    case 67: return 54; // C
    default: return 0;
    }
}

void typeKey(QWidget *target, int vkCode, bool down)
{
    // The Qt key is 0 and only the native scan code is set, so the event carries just what the
    // keyboard grab reads; text and modifiers stay empty.
    QKeyEvent event(
        down ? QEvent::KeyPress : QEvent::KeyRelease, 0, Qt::NoModifier, quint32(nativeCode(vkCode)), 0, 0);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

// The function panel of the edit page driven as a user does, checked against the project file.
class TestDeviceControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void categoriesCommit_data();
    void categoriesCommit();
    void selectedKeyIsNamed();
    void pickerStrokes_data();
    void pickerStrokes();
    void typedStrokesThroughCapture_data();
    void typedStrokesThroughCapture();
    void blankChoice();
    void layerTabsFollowFnKeys();
    void fnPanelOnlyOnDefaultLayer();
    void macroPlayModesAndCount();
    void emptyMacroStoreAssignsNothing();
    void winLockBoxesFromStoredValue_data();
    void winLockBoxesFromStoredValue();
    void reselectingShowsTheAssignment();
    void copyAndPaste();
};

void TestDeviceControl::initTestCase()
{
    // Registered once before any test, so spied signals whose arguments carry a Profile can be
    // recorded.
    qRegisterMetaType<Profile>();
    // Loaded once for the run, before any lookup through KeyTable in these tests.
    KeyTable::loadKeyTable();
}

// Each row selects key A, picks the category, runs its actions in order and expects exactly one
// stored record. For "check:1" and "check:4" the 1-based positions become boxes 0 and 3, which
// stores "1,0,0,1". The TAP row has no action: choosing the category alone commits it.
void TestDeviceControl::categoriesCommit_data()
{
    // action: "radio:<view>:<code>", "box:<name>:<row>", "check:<positions>" or nothing
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("stored");
    QTest::newRow("key 1 in numbers and symbols")
        << 1 << QStringList {QStringLiteral("box:boxKeyset:1"), QStringLiteral("radio:keySetView:49")}
        << QStringLiteral("1/1/49/1");
    QTest::newRow("language key Lang3")
        << 1 << QStringList {QStringLiteral("box:boxKeyset:6"), QStringLiteral("radio:keySetView:262")}
        << QStringLiteral("1/6/262/1");
    // Row 1 of boxMacro is "Sign-off", whose index is 5, so the stored value is 5, not 1.
    QTest::newRow("macro by index, not position")
        << 3 << QStringList {QStringLiteral("box:boxMacro:1")} << QStringLiteral("3/0/5/1");
    QTest::newRow("mute") << 4 << QStringList {QStringLiteral("radio:mediaView:226")}
                          << QStringLiteral("4/3/226/1");
    QTest::newRow("scroll down") << 5 << QStringList {QStringLiteral("radio:mouseView:0")}
                                 << QStringLiteral("5/11/0/1");
    QTest::newRow("profile P3") << 6 << QStringList {QStringLiteral("box:boxProfile:2")}
                                << QStringLiteral("6/0/2/1");
    QTest::newRow("Fn2") << 7 << QStringList {QStringLiteral("radio:fnView:2")} << QStringLiteral("7/0/2/1");
    QTest::newRow("lighting mode switch")
        << 8 << QStringList {QStringLiteral("radio:lightView:2")} << QStringLiteral("8/32/2/1");
    QTest::newRow("win lock") << 9 << QStringList {QStringLiteral("check:1"), QStringLiteral("check:4")}
                              << QStringLiteral("9/7/1,0,0,1/1");
    QTest::newRow("TAP") << 10 << QStringList() << QStringLiteral("10/0/1/1");
}

void TestDeviceControl::categoriesCommit()
{
    QFETCH(int, category);
    QFETCH(QStringList, actions);
    EditPageFixture edit(twoMacros);
    edit.clickKey(keyA);
    EditPageFixture::choose(edit.control(), "boxType", category);
    for (const QString &action : actions) {
        // An action such as "box:boxKeyset:6" splits into the kind, the child's object name and
        // the row or code.
        const QStringList parts = action.split(QLatin1Char(':'));
        if (parts.first() == QLatin1String("radio")) {
            clickRadio(edit.control()->findChild<QWidget *>(parts.at(1)), parts.at(2).toInt());
        } else if (parts.first() == QLatin1String("box")) {
            EditPageFixture::choose(edit.control(), parts.at(1).toLatin1().constData(), parts.at(2).toInt());
        } else {
            auto *view = edit.control()->findChild<WinlockView *>();
            // Check positions are 1-based in the data, while checkBox() counts from 0.
            QTest::mouseClick(view->checkBox(parts.at(1).toInt() - 1), Qt::LeftButton, {}, QPoint(6, 8));
        }
    }
    const Profile saved = edit.savedCurrent();
    QVERIFY(saved.key1().contains(keyA));
    QTEST(record(saved.key1().value(keyA)), "stored");
    // The stored record carries the key's own index as well as being filed under it.
    QCOMPARE(saved.key1().value(keyA).index(), keyA);
    // Nothing but key A may have been written to the default layer.
    QCOMPARE(saved.key1().size(), 1);
}

// The selection label stays hidden until a key is selected. It then names the key and the current
// layer tab's text, and clicking the same key again hides it.
void TestDeviceControl::selectedKeyIsNamed()
{
    EditPageFixture edit;
    auto *named = edit.control()->findChild<QLabel *>(QStringLiteral("labSelection"));
    QVERIFY(named->isHidden());
    edit.clickKey(keyS);
    QVERIFY(!named->isHidden());
    const QString layer = edit.control()->findChild<QPushButton *>(QStringLiteral("btnTab1"))->text();
    // The layer name is read from btnTab1 so the check holds whichever language the fixture starts
    // in.
    QCOMPARE(named->text(), langText(QStringLiteral("selectedKey")).arg(QStringLiteral("S"), layer));
    // A language switch renames it at once.
    for (const QString &code : {QStringLiteral("en"), QStringLiteral("zh")}) {
        edit.control()->setLanguage(Language::languageText(code), code);
        QCOMPARE(named->text(),
            langText(Language::languageText(code), QStringLiteral("selectedKey"))
                .arg(QStringLiteral("S"), langText(Language::languageText(code), QStringLiteral("default"))));
    }
    edit.clickKey(keyS);
    QVERIFY(named->isHidden());
}

// Clicks are picker button indexes. In the first row 105, 84 and 64 store the key codes 162, 160
// and 65. An empty cap means the key shows the stroke icon and the tool tip is checked instead of
// the caption.
void TestDeviceControl::pickerStrokes_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QString>("tip"); // the function the tool tip names
    QTest::newRow("Ctrl Shift A") << QList<int> {105, 84, 64} << QStringLiteral("2/0/162,160,65/1")
                                  << QStringLiteral("Ctrl + Shift + A") << QString()
                                  << QStringLiteral("Left Ctrl + Left Shift + A");
    QTest::newRow("A alone") << QList<int> {64} << QStringLiteral("2/0/65/1") << QStringLiteral("A")
                             << QStringLiteral("A") << QStringLiteral("A");
    // The ISO key stores module 6 with code 220; with Shift in front the module stays 6.
    QTest::newRow("ISO #~") << QList<int> {75} << QStringLiteral("2/6/220/1") << QStringLiteral("#~")
                            << QStringLiteral("#~") << QStringLiteral("#~");
    QTest::newRow("Shift ISO #~") << QList<int> {84, 75} << QStringLiteral("2/6/160,220/1")
                                  << QStringLiteral("Shift + #~") << QString() << QStringLiteral("Shift + #~");
    QTest::newRow("three modifiers at once")
        << QList<int> {105, 84, 107} << QStringLiteral("2/0/162,160,164/1")
        << QStringLiteral("Ctrl + Shift + Alt") << QString() << QStringLiteral("Left Ctrl + Left Shift + Left Alt");
}

void TestDeviceControl::pickerStrokes()
{
    QFETCH(QList<int>, clicks);
    EditPageFixture edit;
    edit.clickKey(keyS);
    EditPageFixture::choose(edit.control(), "boxType", 2);
    KeyboardView *picker = edit.control()->keyboardView();
    QVERIFY(picker->isVisible());
    // Each click adds a key to the stroke, and every click commits.
    for (int index : clicks)
        QTest::mouseClick(picker->button(index), Qt::LeftButton);

    QTEST(record(edit.savedCurrent().key1().value(keyS)), "stored");
    QFETCH(QString, field);
    QCOMPARE(edit.control()->findChild<QLineEdit *>(QStringLiteral("editComb"))->text(), field);
    ZeltButton *button = edit.view()->button(keyS);
    QFETCH(QString, cap);
    if (cap.isEmpty()) {
        // Several keys show the stroke icon; the tool tip names the key and the stroke as the
        // field shows it.
        QCOMPARE(button->iconName(), QStringLiteral("icon_combination"));
        QFETCH(QString, tip);
        QCOMPARE(button->toolTip(), langText(QStringLiteral("keyTip")).arg(QStringLiteral("S"), tip));
    } else {
        QCOMPARE(button->caption(), cap);
    }
    // The picker's buttons are not left checked after the stroke is stored, so the next stroke
    // starts empty.
    for (KbButton *key : picker->buttons())
        QVERIFY(!key->isChecked());
}

// Codes are the ones nativeCode maps. In "A B B-up" the stored stroke is 66 alone, and in the last
// row the fourth key, C (67), is left out of the stored three.
void TestDeviceControl::typedStrokesThroughCapture_data()
{
    // Positive numbers press a key, negative ones release it.
    QTest::addColumn<QList<int>>("events");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Ctrl A A-up Ctrl-up") << QList<int> {162, 65, -65, -162} << QStringLiteral("2/0/162,65/1");
    QTest::newRow("A B B-up") << QList<int> {65, 66, -66, -65} << QStringLiteral("2/0/66/1");
    QTest::newRow("fourth key ignored")
        << QList<int> {162, 160, 164, 67, -67, -164, -160, -162} << QStringLiteral("2/0/162,160,164/1");
}

void TestDeviceControl::typedStrokesThroughCapture()
{
    QFETCH(QList<int>, events);
    EditPageFixture edit;
    // The main window's part: the capture runs while the field asks for it and its keys go to
    // the page.
    InputCapture *capture = InputCapture::create(edit.page.get(), edit.page.get());
    // The order matters: recordStart and recordStop must reach the capture before any key events
    // are sent, or nothing would be captured.
    QObject::connect(edit.page.get(), &PageEdit::recordStart, capture, &InputCapture::start);
    QObject::connect(edit.page.get(), &PageEdit::recordStop, capture, &InputCapture::stop);
    QObject::connect(capture, &InputCapture::keyDown, edit.page.get(),
        [&edit](int vkCode, const QString &) { edit.page->typedKeyDown(KeyTable::keyByVk(vkCode)); });
    QObject::connect(capture, &InputCapture::keyUp, edit.page.get(), [&edit] { edit.page->typedKeyUp(); });
    QSignalSpy starts(edit.page.get(), &PageEdit::recordStart);

    edit.clickKey(keyS);
    EditPageFixture::choose(edit.control(), "boxType", 2);
    auto *field = edit.control()->findChild<QLineEdit *>(QStringLiteral("editComb"));
    field->setFocus(Qt::MouseFocusReason);
    // QTRY_COMPARE keeps processing events until recordStart has been emitted once, with the
    // field's object name as its first argument.
    QTRY_COMPARE(starts.count(), 1);
    QCOMPARE(starts.first().first().toString(), QStringLiteral("editComb"));
    QVERIFY(capture->isCapturing());
    for (int event : events)
        typeKey(field, qAbs(event), event > 0);

    QTEST(record(edit.savedCurrent().key1().value(keyS)), "stored");
    // Typed keys are taken by the capture, not written into the field as text.
    QVERIFY(!field->text().contains(QLatin1Char('a')));
    edit.clickKey(keyA);
    // Selecting another key ends the capture.
    QVERIFY(!capture->isCapturing());
}

// Choosing blank on an unassigned key emits one updateProfile but leaves the saved profile as it
// was.
void TestDeviceControl::blankChoice()
{
    EditPageFixture edit;
    const Profile before = edit.savedCurrent();
    QSignalSpy updates(edit.control(), &DeviceControl::updateProfile);
    edit.clickKey(keyA);
    EditPageFixture::choose(edit.control(), "boxType", 0);
    QCOMPARE(updates.count(), 1);
    QCOMPARE(edit.savedCurrent(), before);

    // On a key with a function, blank gives the key back its own function.
    EditPageFixture::choose(edit.control(), "boxType", 4);
    // Media code 205 gives key A a function, so the second blank has something to remove.
    clickRadio(edit.control()->findChild<QWidget *>(QStringLiteral("mediaView")), 205);
    QVERIFY(edit.savedCurrent().key1().contains(keyA));
    EditPageFixture::choose(edit.control(), "boxType", 0);
    QVERIFY(!edit.savedCurrent().key1().contains(keyA));
    // With the entry gone, the cap loses its icon as well.
    QCOMPARE(edit.view()->button(keyA)->iconName(), QString());
}

// Only tab 1 shows at first. Giving the Fn key Fn2 (radio 2) shows only the third tab, and giving
// S Fn1 as well shows tabs 2 to 4.
void TestDeviceControl::layerTabsFollowFnKeys()
{
    EditPageFixture edit;
    auto tab = [&edit](int n) {
        return edit.control()->findChild<QPushButton *>(QLatin1String("btnTab") + QString::number(n));
    };
    QVERIFY(tab(1)->isVisible());
    QVERIFY(!tab(2)->isVisible() && !tab(3)->isVisible() && !tab(4)->isVisible());

    edit.clickKey(keyFn);
    EditPageFixture::choose(edit.control(), "boxType", 7);
    clickRadio(edit.control()->findChild<QWidget *>(QStringLiteral("fnView")), 2);
    QVERIFY(!tab(2)->isVisible());
    QVERIFY(tab(3)->isVisible());
    QVERIFY(!tab(4)->isVisible());

    edit.clickKey(keyS);
    EditPageFixture::choose(edit.control(), "boxType", 7);
    clickRadio(edit.control()->findChild<QWidget *>(QStringLiteral("fnView")), 1);
    QVERIFY(tab(2)->isVisible() && tab(3)->isVisible() && tab(4)->isVisible());

    // A function chosen on Fn2 lands in that layer; the Fn key cannot be reassigned there.
    QTest::mouseClick(tab(3), Qt::LeftButton);
    QCOMPARE(edit.control()->currentLayer(), QStringLiteral("tab3"));
    // On a non-default layer the Fn key's cap is disabled.
    QVERIFY(!edit.view()->button(keyFn)->isEnabled());
    edit.clickKey(keyA);
    EditPageFixture::choose(edit.control(), "boxType", 10);
    const Profile saved = edit.savedCurrent();
    // TAP chosen while tab3 is current is written to key3, and the default layer stays without key
    // A.
    QCOMPARE(record(saved.key3().value(keyA)), QStringLiteral("10/0/1/1"));
    QVERIFY(!saved.key1().contains(keyA));

    // A reloaded profile with only Fn2 on the default layer offers the Fn2 tab only.
    Project project = edit.saved();
    QList<Profile> profiles = project.profiles();
    QMap<int, Keyboard> key1 = profiles[0].key1();
    key1.remove(keyS);
    profiles[0].setKey1(key1);
    project.setProfiles(profiles);
    QVERIFY(XmlStore::writeProject(project));
    // listed carries only the device and path, so the tabs shown after loadProject come from what
    // it reads back from the written file.
    Project listed;
    listed.setDevice(project.device());
    listed.setPath(project.path());
    edit.page->loadProject(listed, edit.matching);
    QVERIFY(!tab(2)->isVisible());
    QVERIFY(tab(3)->isVisible());
    QVERIFY(!tab(4)->isVisible());
}

void TestDeviceControl::fnPanelOnlyOnDefaultLayer()
{
    EditPageFixture edit;
    edit.clickKey(keyFn);
    EditPageFixture::choose(edit.control(), "boxType", 7);
    auto *fnView = edit.control()->findChild<FnView *>();
    // On the default layer the Fn category offers its radios with no notice.
    QVERIFY(!fnView->noticeShown());
    // Fn1 is needed so that btnTab2 exists to be clicked.
    clickRadio(fnView, 1);

    QTest::mouseClick(edit.control()->findChild<QPushButton *>(QStringLiteral("btnTab2")), Qt::LeftButton);
    edit.clickKey(keyA);
    EditPageFixture::choose(edit.control(), "boxType", 7);
    // On tab2 the Fn category shows its notice instead, and every radio in the panel is hidden.
    QVERIFY(fnView->noticeShown());
    for (ZeltRadio *radio : fnView->radios())
        QVERIFY(!radio->isVisible());
}

// Play type 0 stores module 0 and repeat 1 with the count field hidden. Type 1 shows the field,
// and the count typed and confirmed with Return goes into repeat, giving "3/1/3/5".
void TestDeviceControl::macroPlayModesAndCount()
{
    EditPageFixture edit(twoMacros);
    edit.clickKey(keyA);
    EditPageFixture::choose(edit.control(), "boxType", 3);
    auto *count = edit.control()->findChild<QLineEdit *>(QStringLiteral("macroEdit"));
    // Row 0 is "Greeting", stored as its index 3.
    EditPageFixture::choose(edit.control(), "boxMacro", 0);
    QCOMPARE(record(edit.savedCurrent().key1().value(keyA)), QStringLiteral("3/0/3/1"));
    QVERIFY(!count->isVisible());

    EditPageFixture::choose(edit.control(), "boxMacroType", 1);
    QVERIFY(count->isVisible());
    count->clear();
    QTest::keyClicks(count, QStringLiteral("5"));
    QTest::keyClick(count, Qt::Key_Return);
    QCOMPARE(record(edit.savedCurrent().key1().value(keyA)), QStringLiteral("3/1/3/5"));

    // The count field refuses what it cannot store.
    QTest::keyClicks(count, QStringLiteral("0"));
    // After "5", typing "0" gives "50"; Backspace takes the field back to "5" before the play type
    // changes.
    QCOMPARE(count->text(), QStringLiteral("50"));
    QTest::keyClick(count, Qt::Key_Backspace);

    EditPageFixture::choose(edit.control(), "boxMacroType", 0);
    QVERIFY(!count->isVisible());
    // Going back to type 0 hides the field and resets repeat to 1.
    QCOMPARE(record(edit.savedCurrent().key1().value(keyA)), QStringLiteral("3/0/3/1"));

    EditPageFixture::choose(edit.control(), "boxMacroType", 3);
    // Type 3 keeps repeat at 1 and stores the type in the module field.
    QCOMPARE(record(edit.savedCurrent().key1().value(keyA)), QStringLiteral("3/3/3/1"));
}

// With no macros the macro box is empty, so choosing a play type stores nothing for the key.
void TestDeviceControl::emptyMacroStoreAssignsNothing()
{
    EditPageFixture edit;
    edit.clickKey(keyA);
    EditPageFixture::choose(edit.control(), "boxType", 3);
    auto *box = edit.control()->findChild<QComboBox *>(QStringLiteral("boxMacro"));
    QCOMPARE(box->count(), 0);
    EditPageFixture::choose(edit.control(), "boxMacroType", 1);
    QVERIFY(!edit.savedCurrent().key1().contains(keyA));

    // Macros recorded meanwhile appear when the page comes to the front again.
    QVERIFY(MacroStore::saveMacros(DataPaths::macroStorePath(), twoMacros));
    // refresh() reads the macro store again, so the two macros saved just before fill the box in
    // file order.
    edit.page->refresh();
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(1), QStringLiteral("Sign-off"));
}

void TestDeviceControl::winLockBoxesFromStoredValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("boxes");
    QTest::newRow("four flags") << QStringLiteral("1,0,0,1") << QStringLiteral("1001");
    QTest::newRow("three parts clear") << QStringLiteral("1,1,1") << QStringLiteral("0000");
}

// Writes a profile whose only default-layer entry is a win lock on key A with the row's value,
// reloads it and reads the four check boxes as a 0/1 string. "1,0,0,1" checks boxes 1 and 4, while
// the three-part value leaves all four clear. Either way the cap shows the win lock icon.
void TestDeviceControl::winLockBoxesFromStoredValue()
{
    QFETCH(QString, value);
    EditPageFixture edit;
    Project project = edit.saved();
    QList<Profile> profiles = project.profiles();
    QMap<int, Keyboard> keys;
    Keyboard lock;
    lock.setIndex(keyA);
    lock.setMode(9);
    lock.setModule(7);
    lock.setValue(value);
    lock.setRepeat(1);
    keys.insert(keyA, lock);
    profiles[0].setKey1(keys);
    project.setProfiles(profiles);
    QVERIFY(XmlStore::writeProject(project));
    edit.page->loadProject(project, edit.matching);

    edit.clickKey(keyA);
    auto *view = edit.control()->findChild<WinlockView *>();
    QVERIFY(view->isVisible());
    QString boxes;
    for (int i = 0; i < 4; ++i)
        boxes += view->checkBox(i)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    QTEST(boxes, "boxes");
    QCOMPARE(edit.view()->button(keyA)->iconName(), QStringLiteral("icon_win_lock"));
}

// Selecting a key again brings back its category, the chosen radio or macro row, and only the
// panel that belongs to it.
void TestDeviceControl::reselectingShowsTheAssignment()
{
    EditPageFixture edit(twoMacros);
    edit.clickKey(keyA);
    EditPageFixture::choose(edit.control(), "boxType", 5);
    clickRadio(edit.control()->findChild<QWidget *>(QStringLiteral("mouseView")), 0);
    edit.clickKey(keyS);
    EditPageFixture::choose(edit.control(), "boxType", 3);
    EditPageFixture::choose(edit.control(), "boxMacro", 1);

    edit.clickKey(keyA);
    auto *mouse = edit.control()->findChild<RadioView *>(QStringLiteral("mouseView"));
    QVERIFY(mouse->isVisible());
    QCOMPARE(mouse->checkedCode(), 0);
    // Index 5 is the mouse category chosen for key A above.
    QCOMPARE(edit.control()->findChild<QComboBox *>(QStringLiteral("boxType"))->currentIndex(), 5);

    edit.clickKey(keyS);
    QCOMPARE(edit.control()->findChild<QComboBox *>(QStringLiteral("boxMacro"))->currentText(),
        QStringLiteral("Sign-off"));
    QVERIFY(!mouse->isVisible());

    // Clicking the selected key again unselects it and hides the panels.
    QSignalSpy states(edit.page.get(), &PageEdit::keyCheckState);
    edit.clickKey(keyS);
    QCOMPARE(states.count(), 1);
    QCOMPARE(states.first().first().toBool(), false);
    QVERIFY(!edit.control()->findChild<QComboBox *>(QStringLiteral("boxType"))->isVisible());
}

// Copy and paste stay disabled until a key is selected.
void TestDeviceControl::copyAndPaste()
{
    EditPageFixture edit;
    auto *copy = edit.page->findChild<QPushButton *>(QStringLiteral("btnCopy"));
    auto *paste = edit.page->findChild<QPushButton *>(QStringLiteral("btnPaste"));
    QVERIFY(!copy->isEnabled() && !paste->isEnabled());

    edit.clickKey(keyA);
    QVERIFY(copy->isEnabled() && paste->isEnabled());
    EditPageFixture::choose(edit.control(), "boxType", 4);
    clickRadio(edit.control()->findChild<QWidget *>(QStringLiteral("mediaView")), 233);
    QTest::mouseClick(copy, Qt::LeftButton);

    edit.clickKey(keyS);
    QTest::mouseClick(paste, Qt::LeftButton);
    const Profile saved = edit.savedCurrent();
    // The pasted record is the copied one with its index rewritten to the target key.
    QCOMPARE(record(saved.key1().value(keyS)), QStringLiteral("4/3/233/1"));
    QCOMPARE(saved.key1().value(keyS).index(), keyS);
    QCOMPARE(edit.view()->button(keyS)->iconName(), QStringLiteral("icon_volume_up"));
    // The panel follows the pasted function.
    QCOMPARE(edit.control()->findChild<RadioView *>(QStringLiteral("mediaView"))->checkedCode(), 233);

    // A copied blank key gives the target its own function back.
    edit.clickKey(keyFn);
    QTest::mouseClick(copy, Qt::LeftButton);
    edit.clickKey(keyA);
    QTest::mouseClick(paste, Qt::LeftButton);
    QVERIFY(!edit.savedCurrent().key1().contains(keyA));
}

QTEST_MAIN(TestDeviceControl)
#include "tst_devicecontrol.moc"
