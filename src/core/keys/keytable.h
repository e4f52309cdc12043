#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One row of the key-code table: a key's caption, Windows virtual-key code and HID usage id.
struct KeyCode
{
    int module = -1;
    QString name;
    int vkCode = -1;
    QString hidCode; // two hexadecimal digits ("04", "E0"); parse with base 16
    QString value;
};

struct KeyModule
{
    int index = 0;
    QList<KeyCode> keys;
};

// One key of the full-size picker drawing, in pixels of the unscaled drawing.
struct ZeltKey
{
    int index = 0;
    QString name;
    int vkCode = -1;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The key-code table (":/xml/key.xml") and the picker layout (":/xml/keyboard.xml").
namespace KeyTable {

// The key group (module) of the language and international keys: their HID usages come from
// their own rows rather than from the row of their virtual-key code.
constexpr int LanguageKeyGroup = 6;

// Reads the key-code table and appends to the three process-wide tables below.
void loadKeyTable();
// Reads the table unless it has been read already. Every lookup below calls it, so the table is
// read when it is first needed; safe from any thread.
void ensureLoaded();

const QList<KeyModule> &keyModules();
const QHash<int, KeyCode> &keysByVk();
const QHash<int, KeyCode> &languageKeysByVk();

// The row for a virtual-key code; an empty row (vkCode -1) when the code is unknown.
KeyCode keyByVk(int vkCode);
// The row under a picker position: the two ISO keys (75, 85) use the language-key rows.
KeyCode keyForPicker(int pickerIndex, int vkCode);
// Caption of a key as a key cap or a key-stroke text shows it.
QString keyCaption(int vkCode, int module, bool joined);
// HID usage id of a virtual-key code, 0 when unknown.
int hidUsage(int vkCode);

// The picker layout, in file order.
QList<ZeltKey> pickerKeys();

} // namespace KeyTable
