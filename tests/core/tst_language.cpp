#include "compiler/compilerefusal.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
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

struct RawEntry
{
    QString key;
    QString value;
};

// The entries of a language file in file order, as written (a quoted value keeps its quotes).
QList<RawEntry> rawEntries(const QByteArray &bytes)
{
    QList<RawEntry> entries;
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    for (const QString &line : lines.mid(1)) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        entries.append({line.left(equals), line.mid(equals + 1)});
    }
    return entries;
}

CompileRefusal refusal(CompileRefusal::Kind kind)
{
    CompileRefusal r;
    r.kind = kind;
    r.profile = 4;
    r.layer = 3;
    r.preset = 2;
    r.area = CompileRefusal::LightStrip;
    r.macro = 6;
    r.key = 192;
    r.value = 31;
    r.limit = 30;
    return r;
}

} // namespace

// The two language files as the INI reader and the pages see them, and the remembered choice.
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void fileLayout_data();
    void fileLayout();
    void lookup_data();
    void lookup();
    void heldTextsSurviveASwitch();
    void settingRoundTrip();
    void settingKeepsOtherGroups();
    void unwritableSettingReportsFailure();
    void firstStartFollowsTheLocale_data();
    void firstStartFollowsTheLocale();
    void settingBesideTheProgramOnlyWhereWritable();
    void refusalsInBothLanguages_data();
    void refusalsInBothLanguages();
    void refusalWording();
};

void TestLanguage::cleanup()
{
    Language::setLanguage(QStringLiteral("zh"));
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
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF[language]\r\n"));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));

    const QList<RawEntry> entries = rawEntries(bytes);
    // Both files hold the same keys in the same order: the common ones first, then those the
    // program added, each file's additions matching the other's.
    const QList<RawEntry> other
        = rawEntries(TestSupport::readAll(Language::languageFilePath(
            code == QLatin1String("zh") ? QStringLiteral("en") : QStringLiteral("zh"))));
    QCOMPARE(entries.size(), other.size());
    QVERIFY(entries.size() > int(std::size(allKeys)));
    const QSettings *settings = Language::languageText(code);
    for (int i = 0; i < entries.size(); ++i) {
        const RawEntry &entry = entries.at(i);
        if (i < int(std::size(allKeys)))
            QCOMPARE(entry.key, QLatin1String(allKeys[i]));
        QCOMPARE(entry.key, other.at(i).key);
        QVERIFY2(!entry.value.isEmpty(), qPrintable(entry.key));
        // A comma would make the INI reader split the text into a list, so a text holding one
        // is quoted as a whole; the reader drops the quotes.
        QString value = entry.value;
        if (value.size() > 1 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        else
            QVERIFY2(!value.contains(QLatin1Char(',')), qPrintable(entry.key));
        QVERIFY2(!value.contains(QLatin1Char('"')), qPrintable(entry.key));
        QCOMPARE(langText(settings, entry.key), value);
        // English texts use plain ASCII punctuation, never the full-width forms of Chinese text.
        if (code == QLatin1String("en")) {
            for (const QChar c : value)
                QVERIFY2(c.unicode() < 0x80, qPrintable(entry.key + QStringLiteral(": ") + value));
        }
    }
}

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
        << QStringLiteral("en") << QStringLiteral("appRunning") << QStringLiteral("Are you sure you want to quit?");
    QTest::newRow("zh update question") << QStringLiteral("zh") << QStringLiteral("updateTip")
                                        << QStringLiteral("发现新版本：V %1，是否升级？");
    QTest::newRow("en update question")
        << QStringLiteral("en") << QStringLiteral("updateTip")
        << QStringLiteral("Version %1 is available. Do you want to update now?");
    QTest::newRow("en editing tip") << QStringLiteral("en") << QStringLiteral("editTip")
                                    << QStringLiteral("May include Shift, Ctrl and Alt");
    QTest::newRow("en snake") << QStringLiteral("en") << QStringLiteral("snack") << QStringLiteral("Snake");
    QTest::newRow("en service mailbox") << QStringLiteral("en") << QStringLiteral("customerSeviceEmail")
                                        << QStringLiteral("Customer Service Email");
    QTest::newRow("zh radar") << QStringLiteral("zh") << QStringLiteral("radar")
                              << QStringLiteral("雷达模式");
    QTest::newRow("en erasing") << QStringLiteral("en") << QStringLiteral("ereasing")
                                << QStringLiteral("Erasing...");
    QTest::newRow("zh win lock") << QStringLiteral("zh") << QStringLiteral("disableALTTAB")
                                 << QStringLiteral("禁用ALT + TAB");
    QTest::newRow("en missing key") << QStringLiteral("en") << QStringLiteral("noSuchKey") << QString();
    QTest::newRow("zh missing key") << QStringLiteral("zh") << QStringLiteral("noSuchKey") << QString();
}

void TestLanguage::lookup()
{
    QFETCH(QString, code);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QVERIFY(Language::setLanguage(code));
    QCOMPARE(Language::language(), code);
    QCOMPARE(langText(key), text);
}

void TestLanguage::heldTextsSurviveASwitch()
{
    // A dialog opened in Chinese keeps its settings object while the window switches to English.
    QVERIFY(Language::setLanguage(QStringLiteral("zh")));
    const QSettings *held = Language::languageText();
    QVERIFY(Language::setLanguage(QStringLiteral("en")));
    QCOMPARE(langText(QStringLiteral("ok")), QStringLiteral("OK"));
    QCOMPARE(langText(held, QStringLiteral("ok")), QStringLiteral("确定"));

    QVERIFY(!Language::setLanguage(QStringLiteral("fr")));
    QCOMPARE(Language::language(), QStringLiteral("en"));
    QCOMPARE(Language::languageText(QStringLiteral("fr")), nullptr);
    QCOMPARE(langText(nullptr, QStringLiteral("ok")), QString());
}

void TestLanguage::settingRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/language/language.ini");
    DataPaths::setLanguageSettingFileOverride(path);

    // No file yet: the system's language decides.
    QCOMPARE(Language::readLanguageSetting(), Language::languageForLocale(QLocale::system().name()));
    QVERIFY(Language::writeLanguageSetting(QStringLiteral("en")));
    QCOMPARE(Language::readLanguageSetting(), QStringLiteral("en"));
    QVERIFY(TestSupport::readAll(path).contains("[language]"));
    QVERIFY(TestSupport::readAll(path).contains("language=en"));
    QVERIFY(Language::writeLanguageSetting(QStringLiteral("zh")));
    QCOMPARE(Language::readLanguageSetting(), QStringLiteral("zh"));

    QVERIFY(!Language::writeLanguageSetting(QStringLiteral("fr")));
    QCOMPARE(Language::readLanguageSetting(), QStringLiteral("zh"));
    QVERIFY(TestSupport::writeAll(path, "[language]\nlanguage=klingon\n"));
    QCOMPARE(Language::readLanguageSetting(), Language::languageForLocale(QLocale::system().name()));
}

void TestLanguage::settingKeepsOtherGroups()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/language.ini");
    QVERIFY(TestSupport::writeAll(path, "[contact]\nservice=help@example.org\n"));
    DataPaths::setLanguageSettingFileOverride(path);
    QVERIFY(Language::writeLanguageSetting(QStringLiteral("en")));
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
    QVERIFY(TestSupport::writeAll(blocker, "not a folder"));
    DataPaths::setLanguageSettingFileOverride(blocker + QStringLiteral("/language.ini"));
    QVERIFY(!Language::writeLanguageSetting(QStringLiteral("en")));
    QCOMPARE(Language::readLanguageSetting(), Language::languageForLocale(QLocale::system().name()));
    QCOMPARE(TestSupport::readAll(blocker), QByteArray("not a folder"));
}

void TestLanguage::firstStartFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("code");
    QTest::newRow("mainland China") << QStringLiteral("zh_CN") << QStringLiteral("zh");
    QTest::newRow("Taiwan") << QStringLiteral("zh_TW") << QStringLiteral("zh");
    QTest::newRow("BCP 47 form") << QStringLiteral("zh-Hans-CN") << QStringLiteral("zh");
    QTest::newRow("US English") << QStringLiteral("en_US") << QStringLiteral("en");
    QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("en");
    QTest::newRow("C locale") << QStringLiteral("C") << QStringLiteral("en");
    QTest::newRow("nothing") << QString() << QStringLiteral("en");
}

void TestLanguage::firstStartFollowsTheLocale()
{
    QFETCH(QString, locale);
    QTEST(Language::languageForLocale(locale), "code");
}

void TestLanguage::settingBesideTheProgramOnlyWhereWritable()
{
    QTemporaryDir program;
    QTemporaryDir user;
    QCOMPARE(DataPaths::languageSettingFileFor(program.path(), user.path()),
        program.path() + QStringLiteral("/language/language.ini"));
    // Nothing is left behind by finding out.
    QCOMPARE(QDir(program.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 0);
    // A folder no file can be created in (an installed program's folder), even for root.
    QCOMPARE(DataPaths::languageSettingFileFor(QStringLiteral("/proc"), user.path()),
        user.path() + QStringLiteral("/language/language.ini"));
    QCOMPARE(DataPaths::languageSettingFileFor(program.filePath(QStringLiteral("missing")), user.path()),
        user.path() + QStringLiteral("/language/language.ini"));
}

void TestLanguage::refusalsInBothLanguages_data()
{
    QTest::addColumn<int>("kind");
    for (int kind = CompileRefusal::KeyIndexOutOfRange; kind <= CompileRefusal::TooManyLamps; ++kind)
        QTest::addRow("kind %d", kind) << kind;
}

void TestLanguage::refusalsInBothLanguages()
{
    QFETCH(int, kind);
    const CompileRefusal r = refusal(CompileRefusal::Kind(kind));
    const QString english = r.text(Language::languageText(QStringLiteral("en")));
    const QString chinese = r.text(Language::languageText(QStringLiteral("zh")));
    QCOMPARE(r.text(), english);
    for (const QString &text : {english, chinese}) {
        QVERIFY2(!text.isEmpty(), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1Char('%')), qPrintable(text)); // every placeholder filled
    }
    // The Chinese sentence is Chinese throughout, not an English reason after a Chinese prefix.
    QVERIFY2(!chinese.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))), qPrintable(chinese));
}

void TestLanguage::refusalWording()
{
    const CompileRefusal macros = refusal(CompileRefusal::TooManyMacros);
    QCOMPARE(macros.text(Language::languageText(QStringLiteral("zh"))),
        QStringLiteral("有 31 个宏命令分配给按键，键盘最多容纳 30 个。"));
    QCOMPARE(refusal(CompileRefusal::WidthOutOfRange).text(),
        QStringLiteral("Profile 4, lighting preset 2 (Light Strip): width 31 is outside 0 to 30."));
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
