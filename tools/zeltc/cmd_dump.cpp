/*
 * Implements the dump command: it reads one image file and prints, for each profile position, the
 * key assignments of its four layers, its lighting records and preset tables, and its win-lock
 * flags, followed by the lamp values and the macro records. Byte records are shown in hex beside a
 * meaning built from the function catalogue, the key table and English language texts. All-zero
 * records count as unused and are skipped or summarised. One UsageNames is built and shared by key
 * and macro decoding.
 */
#include "command.h"
#include "compiler/downloadimage.h"
#include "compiler/hdfile.h"
#include "keys/functioncatalogue.h"
#include "keys/keytable.h"
#include "shell/language.h"

#include <QHash>
#include <QStringList>
#include <QTextStream>

// zeltc dump: a readable decode of an image file, to check what a build put where.

namespace {

QString english(const QString &key)
{
    return langText(Language::languageText(QStringLiteral("en")), key);
}

QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// Reads three bytes as unsigned values from 0 to 255 and joins them as r,g,b; the array must hold
// at least three bytes.
QString colorText(const QByteArray &rgb)
{
    return QStringLiteral("%1,%2,%3").arg(quint8(rgb.at(0))).arg(quint8(rgb.at(1))).arg(quint8(rgb.at(2)));
}

bool allZero(const QByteArray &bytes)
{
    return bytes.count('\0') == bytes.size();
}

// Long descriptions of the key-code table by HID usage, for keys in key records and macros.
class UsageNames
{
public:
    UsageNames()
    {
        KeyTable::ensureLoaded();
        const QList<KeyModule> &modules = KeyTable::keyModules();
        // Only the first seven key modules are indexed, and for a usage listed more than once the
        // earliest module's name wins.
        for (int m = 0; m < modules.size() && m < 7; ++m) {
            for (const KeyCode &key : modules.at(m).keys) {
                bool ok = false;
                // hidCode is hexadecimal text; a code that does not parse is skipped.
                const int usage = key.hidCode.toInt(&ok, 16);
                if (ok && !m_names.contains(usage))
                    m_names.insert(usage, key.value);
            }
        }
    }

    QString name(int usage) const
    {
        const QString name = m_names.value(usage);
        // Unknown usages print as at least two hex digits, for example usage 0x05 for 5.
        return name.isEmpty() ? QStringLiteral("usage 0x%1").arg(usage, 2, 16, QLatin1Char('0')) : name;
    }

private:
    QHash<int, QString> m_names;
};

QString codeName(int mode, int code)
{
    const std::optional<FunctionCatalogue::FunctionCode> found = FunctionCatalogue::findCode(mode, code);
    return found ? english(found->captionKey) : QStringLiteral("unknown code %1").arg(code);
}

QString keyMeaning(const QByteArray &record, const UsageNames &usages)
{
    const int b0 = quint8(record.at(0));
    const int b1 = quint8(record.at(1));
    const int b2 = quint8(record.at(2));
    const int b3 = quint8(record.at(3));
    using namespace FunctionCatalogue;
    switch (b0) {
    case 0x00: {
        QStringList keys;
        // Each set bit of the second byte adds a modifier, bit n naming usage 0xE0 + n; a non-zero
        // third byte adds one key. Example: bytes 00 02 04 00 give usage 0xE1 + usage 0x04.
        for (int bit = 0; bit < 8; ++bit) {
            if (b1 & (1 << bit))
                keys << usages.name(0xE0 + bit);
        }
        if (b2)
            keys << usages.name(b2);
        return QStringLiteral("key %1").arg(keys.join(QStringLiteral(" + ")));
    }
    case 0x04: {
        // A play mode index past the catalogue's list prints as its number, so at() is never
        // called out of range.
        const QString play = b2 < playModes().size() ? english(playModes().at(b2).languageKey)
                                                     : QStringLiteral("play mode %1").arg(b2);
        return QStringLiteral("macro in slot %1, %2, repeat %3").arg(b1).arg(play).arg(b3);
    }
    case MultimediaModule: return QStringLiteral("multimedia %1").arg(codeName(Multimedia, b2));
    case MouseModule:
        // Byte 1 set to 1 with code 0 is shown as scroll down; every other mouse code goes through
        // the catalogue.
        return QStringLiteral("mouse %1")
            .arg(b1 == 1 && b2 == 0 ? english(QStringLiteral("scrollDown")) : codeName(MouseFunction, b2));
    case 0x0E: return QStringLiteral("switch to the profile at position %1").arg(b1);
    case 0x01:
    case 0x02: return QStringLiteral("Fn%1").arg(b0);
    case LightingModule: return QStringLiteral("lighting %1").arg(codeName(LightingControl, b1));
    case WinLockModule: return english(QStringLiteral("winLockKey"));
    case 0x10: return QStringLiteral("TAP key");
    default: return QStringLiteral("unknown function");
    }
}

void dumpKeys(const DownloadImage &image, int base, const UsageNames &usages, QTextStream &out)
{
    static const char *const layerNames[] = {"default", "Fn1", "Fn2", "Fn1+Fn2"};
    for (int layer = 0; layer < 4; ++layer) {
        // The four layers' tables follow one another from the profile base, KeyTableSize bytes
        // apart, with four bytes per key.
        const int table = base + layer * DownloadImage::KeyTableSize;
        QStringList lines;
        for (int key = 0; key < DownloadImage::KeyCount; ++key) {
            const QByteArray record = image.mid(table + 4 * key, 4);
            // Keys whose four bytes are all zero are unassigned and are left out of the layer's
            // lines and its count.
            if (!allZero(record))
                lines << QStringLiteral("    key %1: %2  %3")
                             .arg(key, 3)
                             .arg(hexBytes(record), keyMeaning(record, usages));
        }
        out << "  layer " << layer + 1 << " (" << layerNames[layer] << "): "
            << (lines.isEmpty() ? QStringLiteral("no assignments")
                                : QStringLiteral("%1 keys").arg(lines.size()))
            << '\n';
        for (const QString &line : lines)
            out << line << '\n';
    }
}

void dumpLighting(const DownloadImage &image, int base, QTextStream &out)
{
    for (bool strip : {false, true}) {
        // Both lighting records sit at fixed offsets from the profile base; byte 4 holds how many
        // presets they list.
        const QByteArray record = image.mid(
            base + (strip ? DownloadImage::StripLightRecordOffset : DownloadImage::KeyLightRecordOffset),
            DownloadImage::LightRecordSize);
        const int listed = quint8(record.at(4));
        out << "  " << (strip ? "light-strip" : "key-area") << " lighting: " << listed << " presets listed";
        // The first four bytes must equal a fixed mark; a mismatch is noted, but the record is
        // still decoded.
        if (record.left(4) != QByteArray::fromHex("78563412"))
            out << " (record mark missing)";
        out << '\n';
        // At most PresetCount entries print even when byte 4 lists more. For preset n the state,
        // mode and direction bytes step by 3 from offsets 5, 6 and 7, and its two colours step by
        // 6 from offsets 20 and 23.
        for (int n = 0; n < listed && n < DownloadImage::PresetCount; ++n) {
            out << "    " << n + 1 << ": ";
            if (strip)
                out << "state " << quint8(record.at(5 + 3 * n)) << ", ";
            out << "mode " << quint8(record.at(6 + 3 * n)) << ", direction " << quint8(record.at(7 + 3 * n))
                << ", colours " << colorText(record.mid(20 + 6 * n, 3)) << " and "
                << colorText(record.mid(23 + 6 * n, 3)) << '\n';
        }
    }
    QStringList presets;
    for (int preset = 1; preset <= DownloadImage::PresetCount; ++preset) {
        const int offset
            = base + DownloadImage::PresetTablesOffset + (preset - 1) * DownloadImage::PresetTableSize;
        QStringList parts;
        // Each preset table holds key colours, strip colours and geometry in that order; every
        // part with a non-zero byte is named.
        if (!allZero(image.mid(offset, DownloadImage::ColorTableSize)))
            parts << QStringLiteral("key colours");
        if (!allZero(image.mid(offset + DownloadImage::ColorTableSize, DownloadImage::ColorTableSize)))
            parts << QStringLiteral("strip colours");
        if (!allZero(image.mid(offset + 2 * DownloadImage::ColorTableSize, DownloadImage::GeometryTableSize)))
            parts << QStringLiteral("geometry");
        if (!parts.isEmpty())
            presets << QStringLiteral("%1 (%2)").arg(preset).arg(parts.join(QStringLiteral(", ")));
    }
    out << "  preset tables with data: "
        << (presets.isEmpty() ? QStringLiteral("none") : presets.join(QStringLiteral("; "))) << '\n';
}

QString winLockText(int bits)
{
    QStringList options;
    const QList<FunctionCatalogue::Entry> &names = FunctionCatalogue::winLockOptions();
    // bitOf maps the catalogue's option at each index to its flag, so the two orders differ:
    // option 0 is bit 0x08.
    const int bitOf[] = {0x08, 0x01, 0x02, 0x04}; // flag order: Windows key, Alt+Tab, Alt+F4, Shift+Tab
    for (int i = 0; i < 4; ++i) {
        if (bits & bitOf[i])
            options << english(names.at(i).languageKey);
    }
    return QStringLiteral("0x%1 (%2)")
        .arg(bits, 2, 16, QLatin1Char('0'))
        .arg(options.isEmpty() ? QStringLiteral("nothing locked") : options.join(QStringLiteral(", ")));
}

void dumpMacros(const DownloadImage &image, const UsageNames &usages, QTextStream &out)
{
    int records = 0;
    for (int r = 0; r < DownloadImage::MaxMacros; ++r) {
        const QByteArray record = image.mid(
            DownloadImage::MacroOffset + r * DownloadImage::MacroRecordSize, DownloadImage::MacroRecordSize);
        // Empty records are skipped without ending the scan, so a used record after a gap is still
        // printed.
        if (allZero(record))
            continue;
        ++records;
        QStringList events;
        for (int k = 0; k < DownloadImage::MaxMacroEvents; ++k) {
            // Events follow the two-byte slot, four bytes each; the first all-zero event ends the
            // list.
            const QByteArray event = record.mid(2 + 4 * k, 4);
            if (allZero(event))
                break;
            // The delay is little-endian: bytes 0x2C 0x01 give 0x012C = 300 ms.
            const int delay = quint8(event.at(0)) | (quint8(event.at(1)) << 8);
            const int action = quint8(event.at(2));
            const int code = quint8(event.at(3));
            QString what;
            if (code >= 0xF0 && code <= 0xF2) {
                static const char *const buttons[] = {"left", "right", "middle"};
                what = QStringLiteral("mouse %1").arg(QLatin1String(buttons[code - 0xF0]));
            } else {
                what = usages.name(code);
            }
            // Action byte 0x80 is a release; any other value prints as a press.
            events << QStringLiteral("    %1 ms %2 %3")
                          .arg(delay, 5)
                          .arg(action == 0x80 ? QStringLiteral("release") : QStringLiteral("press  "), what);
        }
        const int slot = quint8(record.at(0)) | (quint8(record.at(1)) << 8);
        out << "macro record " << r << ": slot " << slot << ", " << events.size() << " events\n";
        for (const QString &line : events)
            out << line << '\n';
    }
    if (records == 0)
        out << "macros: none\n";
}

int runDump(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        err << "usage: zeltc dump IMAGE.hd\n";
        return ExitUsage;
    }
    const HdFile::ReadResult file = HdFile::read(args.first());
    if (!file.ok) {
        err << "zeltc dump: " << printable(file.error) << '\n';
        return ExitInputWrong;
    }
    const DownloadImage &image = file.image;
    const UsageNames usages;

    out << "device: " << printable(file.device) << '\n';
    for (int position = 0; position < DownloadImage::PositionCount; ++position) {
        const int base = DownloadImage::profileBlockOffset(position);
        out << "position " << position;
        if (allZero(image.mid(base, DownloadImage::ProfileBlockSize))) {
            out << ": empty\n";
        } else {
            out << '\n';
            dumpKeys(image, base, usages, out);
            dumpLighting(image, base, out);
        }
        const int winLock = DownloadImage::WinLockOffset + position * DownloadImage::WinLockRecordSize;
        // The win-lock flags are byte 4 of each position's record and print even for an empty
        // position.
        out << "  win-lock options: " << winLockText(image.at(winLock + 4)) << '\n';
    }
    QStringList lamps;
    const QByteArray lampRecord = image.mid(DownloadImage::LampOffset + 4, DownloadImage::MaxLamps);
    // Trailing zero lamp bytes are trimmed, so values print up to the last non-zero one; all zero
    // prints all off.
    int last = lampRecord.size() - 1;
    while (last >= 0 && lampRecord.at(last) == 0)
        --last;
    for (int i = 0; i <= last; ++i)
        lamps << QString::number(quint8(lampRecord.at(i)));
    out << "lamps: " << (lamps.isEmpty() ? QStringLiteral("all off") : lamps.join(QLatin1Char(' '))) << '\n';
    dumpMacros(image, usages, out);
    return ExitOk;
}

const Command dump("dump", "dump IMAGE.hd", runDump);

} // namespace
