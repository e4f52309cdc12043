/*
 * Keeps the current interface language in a function-local static, defaulting to Chinese, and
 * hands out one QSettings per embedded language file, made on first request and never freed.
 * setLanguage changes the code and swaps Qt's own translator; readLanguageSetting and
 * writeLanguageSetting keep the choice in the file DataPaths names. Only "zh" and "en" pass
 * isKnown, and every entry point refuses other codes.
 */
#include "language.h"

#include "datapaths.h"
#include "trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <map>
#include <memory>

namespace Language {

namespace {

const QString chinese = QStringLiteral("zh");
const QString english = QStringLiteral("en");

bool isKnown(const QString &code)
{
    return code == chinese || code == english;
}

QString &current()
{
    static QString code = chinese;
    return code;
}

// Qt's own texts (standard buttons, file dialogs) in the program's language. English needs no
// catalogue: Qt's built-in texts are English.
void installQtTranslations(const QString &code)
{
    // Owned here: an old translator is removed from the application before it is deleted, so Qt
    // never keeps a dangling pointer.
    static QTranslator *translator = nullptr;
    static QString installed;
    // Returning before installed is set means a call made before the application exists does not
    // count, and a later call still installs.
    if (!QCoreApplication::instance())
        return;
    // The window sets the language the program started with once more.
    if (code == installed)
        return;
    installed = code;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    // English leaves no translator installed; installed already holds "en", so a repeated English
    // call returns early.
    if (code != chinese)
        return;
    auto *loaded = new QTranslator;
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    // A failed load leaves no translator, and since installed already holds "zh" later calls do
    // not retry.
    if (!loaded->load(QStringLiteral("qt_zh_CN"), folder)) {
        ZELT_TRACE(QStringLiteral("no Qt translations in ") + folder);
        delete loaded;
        return;
    }
    QCoreApplication::installTranslator(loaded);
    translator = loaded;
}

} // namespace

QString languageForLocale(const QString &localeName)
{
    // "zh_CN" and "ZH" give "zh"; "en_US", "de" or an empty name give "en".
    return localeName.startsWith(chinese, Qt::CaseInsensitive) ? chinese : english;
}

QString languageFilePath(const QString &code)
{
    return QStringLiteral(":/language/language_") + code + QStringLiteral(".ini");
}

QSettings *languageText(const QString &code)
{
    if (!isKnown(code))
        return nullptr;
    // Never released: pages and open dialogs hold these pointers without owning them.
    static std::map<QString, std::unique_ptr<QSettings>> files;
    // operator[] inserts an empty pointer for a new code, which the branch below fills, so each
    // code gets exactly one object.
    std::unique_ptr<QSettings> &settings = files[code];
    if (!settings) {
        settings = std::make_unique<QSettings>(languageFilePath(code), QSettings::IniFormat);
        settings->setIniCodec("UTF-8");
    }
    return settings.get();
}

QSettings *languageText()
{
    return languageText(current());
}

QString language()
{
    return current();
}

bool setLanguage(const QString &code)
{
    if (!isKnown(code))
        return false;
    current() = code;
    installQtTranslations(code);
    return true;
}

QString readLanguageSetting()
{
    QSettings settings(DataPaths::languageSettingFile(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    const QString code = settings.value(QStringLiteral("/language/language")).toString();
    // A missing file, a missing key or an unknown value falls back to the locale: "de_DE" gives
    // "en".
    return isKnown(code) ? code : languageForLocale(QLocale::system().name());
}

bool writeLanguageSetting(const QString &code)
{
    if (!isKnown(code))
        return false;
    const QString path = DataPaths::languageSettingFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        ZELT_TRACE(QStringLiteral("cannot create the folder of ") + path);
        return false;
    }
    QSettings settings(path, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.setValue(QStringLiteral("/language/language"), code);
    // Writing now lets status report a failed write here instead of when the object is destroyed.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        ZELT_TRACE(QStringLiteral("cannot write ") + path);
        return false;
    }
    return true;
}

} // namespace Language

QString langText(const QString &key)
{
    return langText(Language::languageText(), key);
}

QString langText(const QSettings *languageText, const QString &key)
{
    if (!languageText)
        return {};
    return languageText->value(QStringLiteral("/language/") + key).toString();
}
