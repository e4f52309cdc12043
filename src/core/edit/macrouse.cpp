/*
 * Walks every layer of every profile in a project, gathers the keys set to play a macro and
 * captions each by profile, layer and key name, grouped by macro index.
 */
#include "macrouse.h"

#include "keys/functioncatalogue.h"

namespace MacroUse {

namespace {

// Indexed by layer minus one; the first entry is never read, since layer 1 carries no layer
// caption.
const char *const layerCaptions[4] = {"", "Fn1", "Fn2", "Fn1+Fn2"};

QString keyName(int keyIndex, const Matching &matching)
{
    for (const LayoutKey &key : matching.keys()) {
        if (key.index() == keyIndex && !key.name().isEmpty())
            return key.name();
    }
    // A key with no named entry in the layout reads as its number, so key 12 shows as "#12".
    return QStringLiteral("#%1").arg(keyIndex);
}

} // namespace

QMap<int, QStringList> keysByMacro(const Project &project, const Matching &matching)
{
    QMap<int, QStringList> users;
    for (const Profile &profile : project.profiles()) {
        for (int layer = 1; layer <= 4; ++layer) {
            const QMap<int, Keyboard> keys = profile.layer(layer);
            for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
                if (it->mode() != FunctionCatalogue::MacroKey)
                    continue;
                bool ok = false;
                const int macro = it->value().toInt(&ok);
                // A value that is not a number names no macro, so the key is left out.
                if (!ok)
                    continue;
                // Profile "Profile1" on layer 2 gives "Profile1 Fn1"; on layer 1 it is just
                // "Profile1".
                const QString where = layer == 1
                    ? profile.name()
                    : profile.name() + QLatin1Char(' ') + QLatin1String(layerCaptions[layer - 1]);
                users[macro].append(where + QStringLiteral(": ") + keyName(it.key(), matching));
            }
        }
    }
    return users;
}

QStringList keysWithMissingMacro(const Project &project, const QList<int> &macroIndexes, const Matching &matching)
{
    QStringList missing;
    const QMap<int, QStringList> users = keysByMacro(project, matching);
    for (auto it = users.constBegin(); it != users.constEnd(); ++it) {
        if (!macroIndexes.contains(it.key()))
            missing += it.value();
    }
    return missing;
}

} // namespace MacroUse
