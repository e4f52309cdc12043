/*
 * Turns a project, keyboard model and macro table into a download image. compile calls prepare to
 * reset all per-compile state, then visits every image position. A listed profile gets its key
 * tables, lighting records and preset tables, and every position gets a Windows-lock record. The
 * lamp record and macro records come last. The order matters: keyRecord fills m_macroSlots and
 * m_winLockText while a profile is built, and macroRecords and winLockRecord read them afterwards.
 * Every check adds to m_refusals through refuse, which drops exact duplicates. The image reaches
 * the result only when no refusal was recorded.
 */
#include "compiler.h"

#include "keys/functioncatalogue.h"
#include "keys/keytable.h"
#include "lighting/lightingrules.h"
#include "model/modelrules.h"
#include "lightingtables.h"

#include <optional>

namespace {

// Leading bytes that magicRecord puts in front of the lighting, Windows-lock and lamp records.
constexpr char Magic[] = {0x78, 0x56, 0x34, 0x12};
// Largest per-key colour index checkLighting accepts for custom modes.
constexpr int MaxColorIndex = 255;
// Largest lighting width accepted, and only for modes that use a width.
constexpr int MaxWidth = 4;
// Largest macro delay, so that it fits the two delay bytes of an event.
constexpr int MaxDelay = 0xFFFF;
// Floor that macroRecords raises every event after the first to.
constexpr int MinLaterDelay = 3;

using namespace FunctionCatalogue; // the function categories of Keyboard.mode

// Keeps only the low byte, so 0x1234 gives 0x34 and -1 gives 0xFF; callers rely on the range
// checks to reject values that would wrap.
quint8 low8(int value)
{
    return static_cast<quint8>(value & 0xFF);
}

// Zero-filled record of the given size whose first four bytes are overwritten with Magic.
QByteArray magicRecord(int size)
{
    QByteArray record(size, '\0');
    for (int i = 0; i < 4; ++i)
        record[i] = Magic[i];
    return record;
}

// Returns the first setting with that index. Key-area presets 1..5 use indices 0..4 and strip
// presets use 5..9, so preset 2 looks up 1 and 6.
std::optional<LightSetting> findLight(const QList<LightSetting> &lights, int index)
{
    for (const LightSetting &setting : lights) {
        if (setting.index() == index)
            return setting;
    }
    return std::nullopt;
}

// Writes red, green and blue to three consecutive bytes starting at offset.
void putColor(QByteArray &record, int offset, const QColor &color)
{
    record[offset] = static_cast<char>(low8(color.red()));
    record[offset + 1] = static_cast<char>(low8(color.green()));
    record[offset + 2] = static_cast<char>(low8(color.blue()));
}

// The editor offers a width for exactly these modes; the keyboard reads it for no other.
bool usesWidth(const LightSetting &setting, bool strip)
{
    using LightingRules::Area;
    return LightingRules::controls(strip ? Area::Strip : Area::KeyArea, setting.mode()).width;
}

} // namespace

Compiler::Compiler()
{
    KeyTable::ensureLoaded();
}

// Language keys take the row's hidCode parsed as hex, so "32" gives 0x32. A VK code with no such
// row, or any other group, falls back to the general table.
int Compiler::usageOf(int vkCode, int module)
{
    if (module == FunctionCatalogue::LanguageKeyGroup) {
        const auto row = KeyTable::languageKeysByVk().constFind(vkCode);
        if (row != KeyTable::languageKeysByVk().constEnd())
            return row->hidCode.toInt(nullptr, 16);
    }
    return KeyTable::hidUsage(vkCode);
}

// Needs exactly four comma-separated fields, or gives 0. Only a field of exactly "1" sets its bit,
// so "1,0,0,1" gives 0x08 | 0x04 = 0x0C.
quint8 Compiler::winLockBits(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (text.isEmpty() || parts.size() != 4)
        return 0;
    const QString on = QStringLiteral("1");
    quint8 bits = 0;
    if (parts.at(0) == on)
        bits |= 0x08; // Windows key
    if (parts.at(1) == on)
        bits |= 0x01; // Alt+Tab
    if (parts.at(2) == on)
        bits |= 0x02; // Alt+F4
    if (parts.at(3) == on)
        bits |= 0x04; // Shift+Tab
    return bits;
}

CompileResult Compiler::compile(const Project &project, const Matching &matching, const QList<Macro> &macros)
{
    prepare(project, matching, macros);
    for (int position = 0; position < DownloadImage::PositionCount; ++position) {
        // Cleared for each position, so a profile without a Windows-lock key gets bits 0 rather
        // than the previous profile's.
        m_winLockText.clear();
        // Positions past the download list keep zero key tables, but they still get a Windows-lock
        // record with its magic.
        if (position < m_downloadList.size())
            buildProfile(position, m_downloadList.at(position));
        m_image.write(DownloadImage::WinLockOffset + position * DownloadImage::WinLockRecordSize,
            winLockRecord(m_winLockText));
    }
    // These run after the loop because macro slots exist only once every key record has been
    // built.
    m_image.write(DownloadImage::LampOffset, lampRecord());
    m_image.write(DownloadImage::MacroOffset, macroRecords());

    CompileResult result;
    result.refusals = m_refusals;
    // On refusal the result keeps a default DownloadImage, which is all zero.
    if (m_refusals.isEmpty())
        result.image = m_image;
    return result;
}

bool Compiler::compile(
    const Project &project, const Matching &matching, const QList<Macro> &macros, QByteArray &out)
{
    // On refusal, out is left as it was, and m_refusals still holds the reasons for refusals().
    const CompileResult result = compile(project, matching, macros);
    if (!result.ok())
        return false;
    out = result.image.bytes();
    return true;
}

// Macros are keyed by index, so a later macro with a duplicate index replaces the earlier one.
void Compiler::prepare(const Project &project, const Matching &matching, const QList<Macro> &macros)
{
    m_project = project;
    m_matching = matching;
    m_macros.clear();
    for (const Macro &macro : macros)
        m_macros.insert(macro.index(), macro);
    m_downloadList = ModelRules::downloadProfiles(project);
    m_macroSlots.clear();
    m_image = DownloadImage();
    m_refusals.clear();
}

void Compiler::refuse(const CompileRefusal &refusal)
{
    // Exact duplicates are dropped, so two custom-colour items naming the same out-of-range key in
    // one preset give one entry.
    if (!m_refusals.contains(refusal))
        m_refusals.append(refusal);
}

// For each of the four layers, builds a zeroed key table and places each key's record at key index
// × KeyRecordSize. It then writes both light records and, for each preset, the key-area colour
// table at the preset offset, the strip colour table one ColorTableSize later and the geometry
// table two later. A preset without a setting keeps zeros.
void Compiler::buildProfile(int position, const Profile &profile)
{
    const int base = DownloadImage::profileBlockOffset(position);
    for (int layer = 1; layer <= 4; ++layer) {
        const QMap<int, Keyboard> keys = profile.layer(layer);
        QByteArray table(DownloadImage::KeyTableSize, '\0');
        char *data = table.data();
        for (const Keyboard &key : keys) {
            // Keys whose mode lies outside Blank..TapKey are skipped silently and leave zeros.
            if (key.mode() < Blank || key.mode() > TapKey)
                continue;
            if (key.index() < 0 || key.index() >= DownloadImage::KeyCount) {
                // A Blank key's record is all zero anyway, so an out-of-range Blank is dropped
                // without a refusal.
                if (key.mode() != Blank) {
                    CompileRefusal refusal;
                    refusal.kind = CompileRefusal::KeyIndexOutOfRange;
                    refusal.profile = profile.index();
                    refusal.layer = layer;
                    refusal.key = key.index();
                    refusal.limit = DownloadImage::KeyCount - 1;
                    refuse(refusal);
                }
                continue;
            }
            // Keys are visited in map order, position by position and layer 1 to 4, and that order
            // decides the macro slot numbers.
            const std::array<quint8, 4> record = keyRecord(key);
            for (int i = 0; i < 4; ++i)
                data[key.index() * DownloadImage::KeyRecordSize + i] = static_cast<char>(record[i]);
        }
        m_image.write(
            base + DownloadImage::KeyTableOffset + (layer - 1) * DownloadImage::KeyTableSize, table);
    }

    m_image.write(base + DownloadImage::KeyLightRecordOffset, lightRecord(profile, false));
    m_image.write(base + DownloadImage::StripLightRecordOffset, lightRecord(profile, true));

    // The records above are written even when these checks refuse; a refused image is discarded
    // whole.
    checkLighting(profile);
    const QList<LightSetting> lights = profile.lights();
    for (int preset = 1; preset <= DownloadImage::PresetCount; ++preset) {
        const std::optional<LightSetting> keyArea = findLight(lights, preset - 1);
        const std::optional<LightSetting> strip = findLight(lights, preset + 4);
        const int offset = DownloadImage::presetTableOffset(position, preset);
        if (keyArea) {
            m_image.write(offset, LightingTables::keyAreaColorTable(*keyArea));
            m_image.write(offset + 2 * DownloadImage::ColorTableSize,
                LightingTables::geometryTable(*keyArea, m_matching, m_scale));
        }
        if (strip)
            m_image.write(offset + DownloadImage::ColorTableSize, LightingTables::stripColorTable(*strip));
    }
}

std::array<quint8, 4> Compiler::keyRecord(const Keyboard &key)
{
    std::array<quint8, 4> record {};
    const QString value = key.value();
    switch (key.mode()) {
    // Byte 2 carries the HID usage of the VK code.
    case KeyboardKey: record[2] = low8(usageOf(value.toInt(), key.module())); break;
    case KeyStroke: {
        const QStringList parts = value.split(QLatin1Char(','));
        // A single code goes straight to byte 2. With several, modifier usages 0xE0..0xE7 become
        // bits of byte 1, and the last other usage lands in byte 2. Usages 0xE1 and 0x04 give byte
        // 1 = 0x02 and byte 2 = 0x04.
        if (parts.size() == 1) {
            record[2] = low8(usageOf(value.toInt(), key.module()));
            break;
        }
        for (const QString &part : parts) {
            const int usage = usageOf(part.toInt(), key.module());
            if (usage >= 0xE0 && usage <= 0xE7)
                record[1] |= static_cast<quint8>(1u << (usage - 0xE0));
            else
                record[2] = low8(usage);
        }
        break;
    }
    case MacroKey: {
        const int macro = value.toInt();
        // Slots are numbered in the order macros are first met. A macro bound to several keys
        // shares one slot, so macros 7 then 3 get slots 0 and 1.
        auto slot = m_macroSlots.constFind(macro);
        if (slot == m_macroSlots.constEnd())
            slot = m_macroSlots.insert(macro, m_macroSlots.size());
        record = {0x04, low8(*slot), low8(key.module()), low8(key.repeat())};
        break;
    }
    case Multimedia:
        record[0] = low8(key.module());
        record[2] = low8(value.toInt());
        break;
    case MouseFunction:
        // Scroll down is code 0, which the keyboard could not tell from "no code" without the flag.
        record[0] = low8(key.module());
        record[1] = value == QLatin1String("0") ? 1 : 0;
        record[2] = low8(value.toInt());
        break;
    case ProfileSwitching: {
        const int slot = value.toInt();
        // Values 0, 1 and 2 pick the project's p1, p2 and p3. The record gets the download
        // position of that profile, and stays all zero when no listed profile has the index.
        const int target = slot == 0 ? m_project.p1()
            : slot == 1              ? m_project.p2()
            : slot == 2              ? m_project.p3()
                                     : 0;
        for (int position = 0; position < m_downloadList.size(); ++position) {
            if (m_downloadList.at(position).index() == target) {
                record[0] = 0x0E;
                record[1] = low8(position);
                break;
            }
        }
        break;
    }
    // The value is read as hex.
    case FnKey: record[0] = low8(value.toInt(nullptr, 16)); break;
    case LightingControl:
        record[0] = low8(key.module());
        record[1] = low8(value.toInt(nullptr, 16));
        break;
    case WinLockKey:
        // When several Windows-lock keys appear in one position, the last one visited sets the
        // text.
        m_winLockText = value;
        record[0] = low8(key.module());
        record[1] = 1;
        break;
    case TapKey: record[0] = 0x10; break;
    default: break;
    }
    return record;
}

// Lists only presets whose key-area setting has state 1, packed in preset order with the count in
// byte 4. Each entry takes three bytes from byte 5 (strip state or 0, mode, direction) and six
// colour bytes from byte 20. With presets 1 and 3 on, preset 3 fills bytes 8..10 and 26..31, and
// the count is 2. The strip record follows the same key-area selection, and uses a default setting
// when the strip preset is missing.
QByteArray Compiler::lightRecord(const Profile &profile, bool strip) const
{
    QByteArray record = magicRecord(DownloadImage::LightRecordSize);
    const QList<LightSetting> lights = profile.lights();
    int listed = 0;
    for (int preset = 1; preset <= DownloadImage::PresetCount; ++preset) {
        const std::optional<LightSetting> keyArea = findLight(lights, preset - 1);
        if (!keyArea || keyArea->state() != 1)
            continue;
        const LightSetting setting
            = strip ? findLight(lights, preset + 4).value_or(LightSetting()) : *keyArea;
        record[5 + 3 * listed] = static_cast<char>(strip ? low8(setting.state()) : 0);
        record[6 + 3 * listed] = static_cast<char>(low8(setting.mode()));
        record[7 + 3 * listed] = static_cast<char>(low8(setting.direction()));
        putColor(record, 20 + 6 * listed, setting.rgb1());
        putColor(record, 23 + 6 * listed, setting.rgb2());
        ++listed;
    }
    record[4] = static_cast<char>(listed);
    return record;
}

// Records a refusal for each out-of-range width, custom colour key or layout key. Geometry checks
// run only for key-area radar and wave modes and list each layout key under area NoArea. A layout
// that fails is reported once for every preset using those modes.
void Compiler::checkLighting(const Profile &profile)
{
    const QList<LightSetting> lights = profile.lights();
    for (int preset = 1; preset <= DownloadImage::PresetCount; ++preset) {
        for (bool strip : {false, true}) {
            const std::optional<LightSetting> setting = findLight(lights, preset + (strip ? 4 : -1));
            if (!setting)
                continue;
            CompileRefusal refusal;
            refusal.profile = profile.index();
            refusal.preset = preset;
            refusal.area = strip ? CompileRefusal::LightStrip : CompileRefusal::KeyArea;

            if (usesWidth(*setting, strip) && (setting->width() < 0 || setting->width() > MaxWidth)) {
                CompileRefusal width = refusal;
                width.kind = CompileRefusal::WidthOutOfRange;
                width.value = setting->width();
                width.limit = MaxWidth;
                refuse(width);
            }
            const int customMode = strip ? int(LightingTables::StripCustom) : int(LightingTables::KeyCustom);
            if (setting->mode() == customMode) {
                for (const LightItem &item : setting->keys()) {
                    if (item.keyIndex() >= 0 && item.keyIndex() <= MaxColorIndex)
                        continue;
                    CompileRefusal color = refusal;
                    color.kind = CompileRefusal::ColorKeyOutOfRange;
                    color.key = item.keyIndex();
                    color.limit = MaxColorIndex;
                    refuse(color);
                }
            }
            const bool geometry = !strip
                && (setting->mode() == LightingTables::KeyRadar
                    || setting->mode() == LightingTables::KeyWave);
            if (geometry) {
                for (const LayoutKey &key : m_matching.keys()) {
                    if (key.index() >= 0 && key.index() < DownloadImage::GeometryTableSize)
                        continue;
                    CompileRefusal layout = refusal;
                    layout.kind = CompileRefusal::GeometryKeyOutOfRange;
                    layout.area = CompileRefusal::NoArea;
                    layout.key = key.index();
                    layout.limit = DownloadImage::GeometryTableSize - 1;
                    refuse(layout);
                }
            }
        }
    }
}

QByteArray Compiler::winLockRecord(const QString &text) const
{
    QByteArray record = magicRecord(DownloadImage::WinLockRecordSize);
    // Byte 4 holds the option bits; the rest of the record after the magic stays zero.
    record[4] = static_cast<char>(winLockBits(text));
    return record;
}

QByteArray Compiler::lampRecord()
{
    QByteArray record = magicRecord(DownloadImage::LampRecordSize);
    const QList<LampItem> lamps = m_project.lamps();
    // Lamps the list does not hold keep the image's zero.
    const int count = std::min(m_project.lampSize(), int(lamps.size()));
    // Too many lamps is refused, but the first MaxLamps are still written; the image is dropped on
    // refusal anyway.
    if (count > DownloadImage::MaxLamps) {
        CompileRefusal refusal;
        refusal.kind = CompileRefusal::TooManyLamps;
        refusal.value = count;
        refusal.limit = DownloadImage::MaxLamps;
        refuse(refusal);
    }
    for (int lamp = 0; lamp < std::min(count, int(DownloadImage::MaxLamps)); ++lamp)
        record[4 + lamp] = static_cast<char>(low8(lamps.at(lamp).value()));
    return record;
}

// Walks the slots in ascending macro number, not in slot order, and packs one record per macro
// found in the table. Each record holds its slot number (two bytes, low first) and then four bytes
// per event: the delay (low, high), 0x80 for up or 0x00 for down, and the code. Slots 0 and 1
// given to macros 7 and 3 are written as macro 3 first, then 7.
QByteArray Compiler::macroRecords()
{
    QByteArray area(DownloadImage::MaxMacros * DownloadImage::MacroRecordSize, '\0');
    char *data = area.data();
    int written = 0;
    int wanted = 0;
    for (auto slot = m_macroSlots.constBegin(); slot != m_macroSlots.constEnd(); ++slot) {
        // A bound macro that was deleted from the table takes a slot but no record.
        const auto found = m_macros.constFind(slot.key());
        if (found == m_macros.constEnd())
            continue;
        ++wanted;
        const QList<MacroEvent> events = found->events();
        if (events.size() > DownloadImage::MaxMacroEvents) {
            CompileRefusal refusal;
            refusal.kind = CompileRefusal::TooManyMacroEvents;
            refusal.macro = slot.key();
            refusal.value = events.size();
            refusal.limit = DownloadImage::MaxMacroEvents;
            refuse(refusal);
        }
        for (int k = 0; k < events.size(); ++k) {
            const int delay = events.at(k).delay();
            // Only the first event's delay is refused when negative, because later delays are
            // raised to MinLaterDelay below.
            if ((k == 0 && delay < 0) || delay > MaxDelay) {
                CompileRefusal refusal;
                refusal.kind = CompileRefusal::MacroDelayOutOfRange;
                refusal.macro = slot.key();
                refusal.key = k + 1;
                refusal.value = delay;
                refusal.limit = MaxDelay;
                refuse(refusal);
            }
        }
        // Macros past the record area are still counted and checked so that every refusal is
        // listed.
        if (written >= DownloadImage::MaxMacros)
            continue;

        const int base = written * DownloadImage::MacroRecordSize;
        data[base] = static_cast<char>(low8(*slot));
        data[base + 1] = static_cast<char>(low8(*slot >> 8));
        const int count = std::min(int(events.size()), int(DownloadImage::MaxMacroEvents));
        for (int k = 0; k < count; ++k) {
            const MacroEvent &event = events.at(k);
            // Later events never wait less than 3 ms; the first starts as recorded.
            const int delay = k == 0 ? event.delay() : std::max(event.delay(), MinLaterDelay);
            const int at = base + 2 + 4 * k;
            data[at] = static_cast<char>(low8(delay));
            data[at + 1] = static_cast<char>(low8(delay >> 8));
            const bool down = event.state() == QLatin1String("down");
            const bool up = event.state() == QLatin1String("up");
            // Events that are neither down nor up keep their delay and leave the flag and code
            // bytes zero.
            if (!down && !up)
                continue;
            const int code
                = event.type() == QLatin1String("key") ? usageOf(event.keyCode()) : event.keyCode();
            data[at + 2] = static_cast<char>(up ? 0x80 : 0x00);
            data[at + 3] = static_cast<char>(low8(code));
        }
        ++written;
    }
    if (wanted > DownloadImage::MaxMacros) {
        CompileRefusal refusal;
        refusal.kind = CompileRefusal::TooManyMacros;
        refusal.value = wanted;
        refusal.limit = DownloadImage::MaxMacros;
        refuse(refusal);
    }
    // Key records hold the slot in one byte, so more than 256 slots cannot be told apart there.
    if (m_macroSlots.size() > 256) {
        CompileRefusal refusal;
        refusal.kind = CompileRefusal::TooManyMacros;
        refusal.value = m_macroSlots.size();
        refusal.limit = 256;
        refuse(refusal);
    }
    return area;
}
