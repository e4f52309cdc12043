#include "language.h"

#include "datapaths.h"
#include "trace.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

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

} // namespace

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
    return true;
}

QString readLanguageSetting()
{
    QSettings settings(DataPaths::languageSettingFile(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    const QString code = settings.value(QStringLiteral("/language/language")).toString();
    return isKnown(code) ? code : chinese;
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
