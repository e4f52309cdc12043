/*
 * Checks the two language files byte by byte and through the INI reader, then checks how the
 * remembered language choice is read and written. fileLayout splits each file into raw key=value
 * lines. The keys must appear in exactly the order of the three key tables joined end to end, and
 * each value must come back unchanged through langText. lookup and heldTextsSurviveASwitch change
 * the process-wide language through Language::setLanguage, and cleanup puts Chinese back after
 * each test function. The setting tests point DataPaths at a file inside a temporary folder before
 * any read or write.
 */
#include "shell/datapaths.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every text the program looks up, in the order both files keep them.
const char *const allKeys[] = {"welcome", "edit", "macro1", "macro2", "build", "download", "finish",
    "project", "new", "open", "close", "saveAs", "profile", "delete", "import", "export", "copy", "paste",
    "macros", "macroRecording", "copyAs", "insert", "moveUp", "moveDown", "deleteAllEvents", "help",
    "userGuide", "checkForUpdate", "support", "language", "about", "newProject", "openProject", "device",
    "customerSeviceEmail", "technicalSupportEmail", "name", "path", "view", "currentProject", "existFile",
    "editTip", "customize", "lighting", "globalSetting", "downloadProfile", "indicator", "blank1", "blank2",
    "default", "pleaseSelectAKey", "keyboard", "keyStroke", "multimedia", "mouseFunction", "profileSwitching",
    "fnKeys", "lightingControl", "winLockKey", "numSymbolKeys", "functionKeys", "enhancedKeys",
    "numericKeypad", "modifiersLockKeys", "languageKeys", "playOnce", "playMultipleTimes",
    "toggleContinousPlayback", "playWhileAssignedKeyIsPressed", "playPause", "stop2", "prevTrack",
    "nextTrack", "volumeUp", "volumeDown", "mute", "forward", "backward", "scrollUp", "scrollDown",
    "tiltLeft", "tiltRight", "brightnessUp", "brightnessDown", "speedUp", "speedDown", "modeSwitch",
    "keyBacklitOnOff", "lightEdgeOnOff", "disableWindowsKey", "disableALTTAB", "disableALTF4",
    "disableShiftTAB", "lightingMode", "keyArea", "lightEdge", "synchronize", "radar", "wave", "colorShift",
    "breath", "twinkle", "reactive", "laser", "ripple", "snack", "typingSpeedRespond", "custom", "collision",
    "width", "setCenter", "preview", "ok", "cancel", "synchronizeWithKeyArea", "basicColor", "erase",
    "recordDelay", "noDelay", "defaultDelay", "ms", "record", "stop", "property", "delay", "leftClick1",
    "leftClick2", "rightClick1", "rightClick2", "scrollClick1", "scrollClick2", "keyboardEvent", "mouseEvent",
    "action", "keystroke2", "button", "inWeb", "contact", "update", "appUpdate", "updateTip", "warning",
    "appRunning", "openWin", "quit", "tip1", "tip2", "tip3", "directionKeySetting", "ereasing",
    "ereaseSuccess", "ereaseFail", "writeSuccess", "writeFail", "verifyFail", "verifySuccess",
    "updateSuccess"};

// The program's own messages for failures it reports, after the common keys.
const char *const failureKeys[] = {"saveFail",   "buildFail", "readFail",   "updateFail",
                                   "importFail", "random",    "alternation",
                                   // Why a file could not be read
                                   "readMissing", "readNotRegular", "readTooLarge", "readTooDeep",
                                   "readMalformed", "readNoRoot", "readNoProfile", "readNoMacro",
                                   "readCannotOpen", "readTooMany", "readDuplicate", "readNameTooLong",
                                   "readBadName"};

// Macro editing: undo step names, limits and notices, at the end of both files.
const char *const macroEditingKeys[] = {"stepAddMacro", "stepDeleteMacro", "stepRenameMacro", "stepCopyMacro",
    "stepImportMacro", "stepInsertEvent", "stepDeleteEvent", "stepMoveEventUp", "stepMoveEventDown",
    "stepEditEvent", "stepClearEvents", "stepRecord", "delayRange", "macroEventLimit", "macroNameEmpty",
    "macroInUse", "macroDeleteAnyway", "recordLimit", "macroStoreUnreadable", "macroStoreKept", "macroTooLong"};

// One line of a language file, split at its first equals sign before any INI processing.
struct RawEntry
{
    QString key;
    // Everything after the first equals sign, so a value may itself hold further equals signs.
    QString value;
};

} // namespace

// The two language files as the INI reader and the pages see them, and the remembered choice.
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function, so language and setting-path changes do not
    // carry over into the next test.
    void cleanup();
    void fileLayout_data();
    void fileLayout();
    void lookup_data();
    void lookup();
    void heldTextsSurviveASwitch();
    void settingRoundTrip();
    void settingKeepsOtherGroups();
    void unwritableSettingReportsFailure();
};

void TestLanguage::cleanup()
{
    // Lookup rows end on whatever language they chose, and heldTextsSurviveASwitch ends on
    // English; resetting here gives each test the same starting language.
    Language::setLanguage(QStringLiteral("zh"));
    // Resets the override that the setting tests install with a path inside their temporary
    // folder.
    DataPaths::setLanguageSettingFileOverride(QString());
}

void TestLanguage::fileLayout_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("zh") << QStringLiteral("zh");
    QTest::newRow("en") << QStringLiteral("en");
}

void TestLanguage::fileLayout()
{
    QFETCH(QString, code);
    const QByteArray bytes = TestSupport::readAll(Language::languageFilePath(code));
    // Each file must begin with the three UTF-8 byte order mark bytes, then the [language] group
    // header and a CRLF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF[language]\r\n"));
    QVERIFY(bytes.endsWith("\r\n"));
    // Every line feed must belong to a CRLF pair, so a bare LF anywhere in the file fails this
    // check.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));

    // mid(3) drops the byte order mark before decoding. Because the file ends in CRLF, the split
    // leaves an empty last element, which the blank-line skip below drops.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QList<RawEntry> entries;
    // mid(1) skips the [language] header line.
    for (const QString &line : lines.mid(1)) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        // equals > 0 rejects both a line with no '=' and a line with an empty key; the offending
        // line is printed.
        QVERIFY2(equals > 0, qPrintable(line));
        entries.append({line.left(equals), line.mid(equals + 1)});
    }

    QStringList keys;
    for (const char *key : allKeys)
        keys.append(QLatin1String(key));
    for (const char *key : failureKeys)
        keys.append(QLatin1String(key));
    for (const char *key : macroEditingKeys)
        keys.append(QLatin1String(key));
    // Comparing counts first catches an extra, missing or repeated line before the key-by-key
    // check.
    QCOMPARE(entries.size(), keys.size());
    // Fetched by code, so the current language is not switched.
    const QSettings *settings = Language::languageText(code);
    for (int i = 0; i < entries.size(); ++i) {
        const RawEntry &entry = entries.at(i);
        // Keys are matched by position, so order counts too: swapping "welcome" and "edit" fails
        // at i = 0.
        QCOMPARE(entry.key, keys.at(i));
        QVERIFY2(!entry.value.isEmpty(), qPrintable(entry.key));
        // The INI reader would split at a comma and unquote a quotation mark.
        QVERIFY2(!entry.value.contains(QLatin1Char(',')), qPrintable(entry.key));
        QVERIFY2(!entry.value.contains(QLatin1Char('"')), qPrintable(entry.key));
        // What the reader hands out is exactly what the file says.
        QCOMPARE(langText(settings, entry.key), entry.value);
    }
}

// Each row gives a language code, a key and the exact text expected. Fullwidth punctuation and the
// %1 placeholder are kept as the files hold them.
void TestLanguage::lookup_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    QTest::newRow("zh welcome") << QStringLiteral("zh") << QStringLiteral("welcome")
                                << QStringLiteral("欢迎");
    QTest::newRow("en welcome") << QStringLiteral("en") << QStringLiteral("welcome")
                                << QStringLiteral("Welcome");
    QTest::newRow("en quit question")
        << QStringLiteral("en") << QStringLiteral("appRunning") << QStringLiteral("are you sure to quit？");
    QTest::newRow("zh update question") << QStringLiteral("zh") << QStringLiteral("updateTip")
                                        << QStringLiteral("发现新版本：V %1，是否升级？");
    QTest::newRow("en update question")
        << QStringLiteral("en") << QStringLiteral("updateTip")
        << QStringLiteral("New version exist：V %1，are you sure to update？");
    QTest::newRow("en editing tip") << QStringLiteral("en") << QStringLiteral("editTip")
                                    << QStringLiteral("May include Shift，Ctrl，Alt");
    QTest::newRow("zh radar") << QStringLiteral("zh") << QStringLiteral("radar")
                              << QStringLiteral("雷达模式");
    QTest::newRow("en erasing") << QStringLiteral("en") << QStringLiteral("ereasing")
                                << QStringLiteral("Ereasing!");
    QTest::newRow("zh win lock") << QStringLiteral("zh") << QStringLiteral("disableALTTAB")
                                 << QStringLiteral("禁用ALT + TAB");
    // A key found in neither file yields a null QString, not the key name.
    QTest::newRow("en missing key") << QStringLiteral("en") << QStringLiteral("noSuchKey") << QString();
    QTest::newRow("zh missing key") << QStringLiteral("zh") << QStringLiteral("noSuchKey") << QString();
}

void TestLanguage::lookup()
{
    QFETCH(QString, code);
    QFETCH(QString, key);
    QFETCH(QString, text);
    // setLanguage must accept both shipped codes, and language() must then report that code; the
    // one-argument langText reads from this current language.
    QVERIFY(Language::setLanguage(code));
    QCOMPARE(Language::language(), code);
    QCOMPARE(langText(key), text);
}

void TestLanguage::heldTextsSurviveASwitch()
{
    // A dialog opened in Chinese keeps its settings object while the window switches to English.
    QVERIFY(Language::setLanguage(QStringLiteral("zh")));
    // A pointer taken while Chinese is current must keep giving Chinese text after the switch to
    // English.
    const QSettings *held = Language::languageText();
    QVERIFY(Language::setLanguage(QStringLiteral("en")));
    QCOMPARE(langText(QStringLiteral("ok")), QStringLiteral("OK"));
    QCOMPARE(langText(held, QStringLiteral("ok")), QStringLiteral("确定"));

    // An unknown code is refused and leaves English in place. languageText returns nullptr for
    // that code, and langText given a null pointer returns an empty string.
    QVERIFY(!Language::setLanguage(QStringLiteral("fr")));
    QCOMPARE(Language::language(), QStringLiteral("en"));
    QCOMPARE(Language::languageText(QStringLiteral("fr")), nullptr);
    QCOMPARE(langText(nullptr, QStringLiteral("ok")), QString());
}

void TestLanguage::settingRoundTrip()
{
    QTemporaryDir dir;
    // The file sits in a language folder that does not exist yet, so the first write must create
    // that folder.
    const QString path = dir.path() + QStringLiteral("/language/language.ini");
    DataPaths::setLanguageSettingFileOverride(path);

    // With no file yet, the read falls back to "zh".
    QCOMPARE(Language::readLanguageSetting(), QStringLiteral("zh")); // no file yet
    QVERIFY(Language::writeLanguageSetting(QStringLiteral("en")));
    QCOMPARE(Language::readLanguageSetting(), QStringLiteral("en"));
    QVERIFY(TestSupport::readAll(path).contains("[language]"));
    QVERIFY(TestSupport::readAll(path).contains("language=en"));
    QVERIFY(Language::writeLanguageSetting(QStringLiteral("zh")));
    QCOMPARE(Language::readLanguageSetting(), QStringLiteral("zh"));

    // An unsupported code is not written, and the earlier "zh" stays. A file holding an unknown
    // code also reads back as "zh".
    QVERIFY(!Language::writeLanguageSetting(QStringLiteral("fr")));
    QCOMPARE(Language::readLanguageSetting(), QStringLiteral("zh"));
    QVERIFY(TestSupport::writeAll(path, "[language]\nlanguage=klingon\n"));
    QCOMPARE(Language::readLanguageSetting(), QStringLiteral("zh"));
}

void TestLanguage::settingKeepsOtherGroups()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/language.ini");
    // The file already holds an unrelated group before the language is written.
    QVERIFY(TestSupport::writeAll(path, "[contact]\nservice=help@example.org\n"));
    DataPaths::setLanguageSettingFileOverride(path);
    QVERIFY(Language::writeLanguageSetting(QStringLiteral("en")));
    // A separate QSettings re-reads the file, confirming that the old group survived and the new
    // key landed under language/language.
    const QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(
        settings.value(QStringLiteral("contact/service")).toString(), QStringLiteral("help@example.org"));
    QCOMPARE(settings.value(QStringLiteral("language/language")).toString(), QStringLiteral("en"));
}

void TestLanguage::unwritableSettingReportsFailure()
{
    QTemporaryDir dir;
    // The folder the setting file should live in is a file.
    const QString blocker = dir.path() + QStringLiteral("/language");
    // A plain file takes the name the folder needs, so the folder cannot be created.
    QVERIFY(TestSupport::writeAll(blocker, "not a folder"));
    DataPaths::setLanguageSettingFileOverride(blocker + QStringLiteral("/language.ini"));
    QVERIFY(!Language::writeLanguageSetting(QStringLiteral("en")));
    // After the failed write, reading still falls back to "zh", and the blocking file keeps its
    // contents.
    QCOMPARE(Language::readLanguageSetting(), QStringLiteral("zh"));
    QCOMPARE(TestSupport::readAll(blocker), QByteArray("not a folder"));
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
