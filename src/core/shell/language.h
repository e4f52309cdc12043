#pragma once

#include <QString>

class QSettings;

// The interface language: the two embedded language files, the current choice and the language
// setting file that remembers it between runs.
//
// The settings object of each language file is made once and lives as long as the process, so
// a page or dialog may keep the pointer it was given across a language switch and go on
// showing the texts it was created with.
namespace Language {

// "zh" (the default) or "en".
QString language();
// Makes the code the current language, for the program's texts and for the buttons and file
// dialogs Qt draws itself (Qt's own translations, where installed). Returns false, changing
// nothing, for any code other than "zh" and "en".
bool setLanguage(const QString &code);

// The language a first start uses: Chinese for a Chinese locale name ("zh", "zh_CN", "zh-TW"),
// English for every other.
QString languageForLocale(const QString &localeName);

// The settings object on the current language file.
QSettings *languageText();
// The settings object on the language file of the code, or null for an unknown code.
QSettings *languageText(const QString &code);

// ":/language/language_<code>.ini"
QString languageFilePath(const QString &code);

// The language stored in the language setting file; when nothing valid is stored, the language
// of the system locale (languageForLocale).
QString readLanguageSetting();
// Stores the code under "/language/language" in the language setting file, creating its
// folder. Returns false when the file could not be written or the code is unknown.
bool writeLanguageSetting(const QString &code);

} // namespace Language

// Text of a key in the current language file; empty when the key is absent.
QString langText(const QString &key);
// Text of a key in the given language file; empty when the key is absent or there is no file.
QString langText(const QSettings *languageText, const QString &key);
