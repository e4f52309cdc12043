/*
 * Holds the macro limits taken from the download image and the naming helpers. `fitsImage` checks
 * the event count and every pause against those limits. `uniqueName` and `namesOf` together give a
 * name that no other macro carries.
 */
#include "macrorules.h"

#include "compiler/downloadimage.h"

namespace MacroRules {

int maxEvents()
{
    return DownloadImage::MaxMacroEvents;
}

int maxImageDelay()
{
    return 0xFFFF;
}

bool fitsImage(const Macro &macro)
{
    const QList<MacroEvent> events = macro.events();
    if (events.size() > maxEvents())
        return false;
    // The compiler raises a later negative pause to its minimum, but cannot write a negative
    // first one.
    for (int k = 0; k < events.size(); ++k) {
        const int delay = events.at(k).delay();
        // A negative pause is accepted after the first event; any pause above `maxImageDelay`
        // rejects the macro.
        if ((k == 0 && delay < 0) || delay > maxImageDelay())
            return false;
    }
    return true;
}

QString uniqueName(const QString &wanted, const QStringList &taken)
{
    if (!taken.contains(wanted))
        return wanted;
    // For example, with "Macro" and "Macro (2)" taken, "Macro (3)" is returned; the loop ends
    // because the taken list is finite.
    for (int suffix = 2;; ++suffix) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(wanted).arg(suffix);
        if (!taken.contains(candidate))
            return candidate;
    }
}

QStringList namesOf(const QList<Macro> &macros, int skipRow)
{
    QStringList names;
    for (int row = 0; row < macros.size(); ++row) {
        // The default skipRow of -1 matches no row, so every name is kept.
        if (row != skipRow)
            names.append(macros.at(row).name());
    }
    return names;
}

} // namespace MacroRules
