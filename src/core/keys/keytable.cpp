#include "keytable.h"

#include "shell/trace.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>

#include <mutex>

namespace KeyTable {

namespace {

struct Tables
{
    QList<KeyModule> modules;
    QHash<int, KeyCode> byVk;
    QHash<int, KeyCode> languageByVk;
};

Tables &tables()
{
    static Tables instance;
    return instance;
}

// Module of the key-code table that holds the language and international keys.
// Module of the numeric keypad.
constexpr int keypadModule = 4;
// Module of the number and symbol keys, whose captions stay on one line.
constexpr int numSymbolModule = 1;

// Picker positions of the two ISO keys; they need the language-key rows because the first one
// shares its virtual-key code with the backslash key.
constexpr int isoHashPickerIndex = 75;
constexpr int isoBackslashPickerIndex = 85;

QDomDocument readResource(const QString &path)
{
    QDomDocument document;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ZELT_TRACE(QStringLiteral("open for read error..."));
        return document;
    }
    if (!document.setContent(&file)) {
        ZELT_TRACE(QStringLiteral("setcontent error..."));
        return QDomDocument();
    }
    return document;
}

int decimalAttribute(const QDomElement &element, const QString &name, int fallback)
{
    bool ok = false;
    const int value = element.attribute(name).toInt(&ok, 10);
    return ok ? value : fallback;
}

} // namespace

void loadKeyTable()
{
    const QDomDocument document = readResource(QStringLiteral(":/xml/key.xml"));
    Tables &t = tables();
    for (QDomElement moduleElement = document.documentElement().firstChildElement(); !moduleElement.isNull();
         moduleElement = moduleElement.nextSiblingElement()) {
        KeyModule module;
        module.index = decimalAttribute(moduleElement, QStringLiteral("index"), 0);
        for (QDomElement keyElement = moduleElement.firstChildElement(); !keyElement.isNull();
             keyElement = keyElement.nextSiblingElement()) {
            KeyCode key;
            key.module = module.index;
            key.name = keyElement.attribute(QStringLiteral("name"));
            key.vkCode = decimalAttribute(keyElement, QStringLiteral("vkCode"), -1);
            key.hidCode = keyElement.attribute(QStringLiteral("hidCode"));
            key.value = keyElement.attribute(QStringLiteral("value"));
            // The backslash row comes first in the file and must win code 220.
            if (!t.byVk.contains(key.vkCode))
                t.byVk.insert(key.vkCode, key);
            if (module.index == LanguageKeyGroup)
                t.languageByVk.insert(key.vkCode, key);
            module.keys.append(key);
        }
        t.modules.append(module);
    }
}

void ensureLoaded()
{
    // Read by whoever needs it first, on any thread: starting the window does not wait for it.
    static std::once_flag once;
    std::call_once(once, [] {
        if (tables().modules.isEmpty())
            loadKeyTable();
    });
}

namespace {

const Tables &loadedTables()
{
    ensureLoaded();
    return tables();
}

} // namespace

const QList<KeyModule> &keyModules()
{
    return loadedTables().modules;
}

const QHash<int, KeyCode> &keysByVk()
{
    return loadedTables().byVk;
}

const QHash<int, KeyCode> &languageKeysByVk()
{
    return loadedTables().languageByVk;
}

KeyCode keyByVk(int vkCode)
{
    return loadedTables().byVk.value(vkCode);
}

KeyCode keyForPicker(int pickerIndex, int vkCode)
{
    if (pickerIndex == isoHashPickerIndex || pickerIndex == isoBackslashPickerIndex)
        return loadedTables().languageByVk.value(vkCode);
    return keyByVk(vkCode);
}

QString keyCaption(int vkCode, int module, bool joined)
{
    const KeyCode key = keyByVk(vkCode);
    QString caption;
    switch (vkCode) {
    case 8: // Backspace
    case 9: // Tab
    case 13: // Enter
    case 27: // Esc
    case 32: // Space
    case 93: // App
        caption = key.name;
        break;
    default:
        if (module == keypadModule)
            caption = key.name;
        else if (module == LanguageKeyGroup)
            // A stroke holding a language key is stored under the language group as a whole; its
            // other keys (the modifiers) read as their short names.
            caption = loadedTables().languageByVk.value(vkCode, key).name;
        else
            caption = key.value;
        break;
    }
    // A key cap prints a long description on two lines ("Left" above "Ctrl").
    if (module != numSymbolModule && !joined)
        caption.replace(QLatin1Char(' '), QLatin1Char('\n'));
    return caption;
}

int hidUsage(int vkCode)
{
    bool ok = false;
    const int usage = keyByVk(vkCode).hidCode.toInt(&ok, 16);
    return ok ? usage : 0;
}

QList<ZeltKey> pickerKeys()
{
    // The layout never changes while the program runs; read it once.
    static const QList<ZeltKey> keys = [] {
        QList<ZeltKey> result;
        const QDomDocument document = readResource(QStringLiteral(":/xml/keyboard.xml"));
        for (QDomElement element = document.documentElement().firstChildElement(); !element.isNull();
             element = element.nextSiblingElement()) {
            ZeltKey key;
            key.index = decimalAttribute(element, QStringLiteral("index"), 0);
            key.name = element.attribute(QStringLiteral("name"));
            key.vkCode = decimalAttribute(element, QStringLiteral("vkCode"), -1);
            key.x = decimalAttribute(element, QStringLiteral("x"), 0);
            key.y = decimalAttribute(element, QStringLiteral("y"), 0);
            key.width = decimalAttribute(element, QStringLiteral("width"), 0);
            key.height = decimalAttribute(element, QStringLiteral("height"), 0);
            result.append(key);
        }
        return result;
    }();
    return keys;
}

} // namespace KeyTable
