#pragma once

#include "keytable.h"
#include "macro/macro.h"
#include "model/keyboard.h"

#include <QList>
#include <QString>

#include <optional>

// The closed set of functions a key can be given, how each is stored in a Keyboard record
// (mode, module, value, repeat) and how an assignment reads on a key cap. Panels list the
// entries in the order given here; captions come from the language file by key, with the
// Chinese default shown before a language is applied.
namespace FunctionCatalogue {

// Keyboard.mode: the function category, also its position in the category box.
enum Mode {
    Blank = 0,
    KeyboardKey = 1,
    KeyStroke = 2,
    MacroKey = 3,
    Multimedia = 4,
    MouseFunction = 5,
    ProfileSwitching = 6,
    FnKey = 7,
    LightingControl = 8,
    WinLockKey = 9,
    TapKey = 10,
};

// Fixed module values of the categories that have one.
constexpr int MultimediaModule = 3;
constexpr int MouseModule = 11;
constexpr int LightingModule = 32;
constexpr int WinLockModule = 7;
// Key group of the language and international keys (module of mode 1).
using KeyTable::LanguageKeyGroup;

// A named choice: a category, a key group, a play mode, a profile slot or a win-lock option.
struct Entry
{
    int code = 0;
    QString languageKey; // empty when the caption is fixed text
    QString defaultCaption;
};

// A function code with its picture: multimedia, mouse and lighting-control codes.
struct FunctionCode
{
    int code = 0;
    QString panelKey; // language key of the text on the panel
    QString captionKey; // language key of the text on the key cap
    QString defaultCaption;
    QString icon; // base name; the files add "1" (normal) or "2" (selected) and ".png"
};

const QList<Entry> &categories();
const QList<Entry> &keyGroups();
const QList<Entry> &playModes();
const QList<Entry> &profileSlots();
const QList<Entry> &winLockOptions(); // in the order of the flags in the value
const QList<FunctionCode> &multimediaCodes();
const QList<FunctionCode> &mouseCodes();
const QList<FunctionCode> &lightingCodes();

// The code list of mode 4, 5 or 8 (empty for any other mode) and one code of it.
const QList<FunctionCode> &codesOf(int mode);
std::optional<FunctionCode> findCode(int mode, int code);

// Text of an entry in the current language, the default caption when the file lacks it.
QString entryText(const Entry &entry);

} // namespace FunctionCatalogue

// Text on a key cap for an assignment; empty for a blank key and for any value the catalogue
// does not know. macros is the macro table that mode 3 names a macro from.
QString functionCaption(const Keyboard &key, const QList<Macro> &macros);
// Base name of the assignment's icon image, or empty when it has none.
QString functionIcon(const Keyboard &key);
