#include "compilerefusal.h"

namespace {

QString areaText(CompileRefusal::Area area)
{
    return area == CompileRefusal::LightStrip ? QStringLiteral("light strip") : QStringLiteral("key area");
}

QString profileText(int profile)
{
    return QStringLiteral("Profile %1").arg(profile);
}

} // namespace

QString CompileRefusal::text() const
{
    switch (kind) {
    case KeyIndexOutOfRange:
        return QStringLiteral("%1, layer %2: key %3 has no place in the keyboard (keys 0 to %4).")
            .arg(profileText(profile))
            .arg(layer)
            .arg(key)
            .arg(limit);
    case GeometryKeyOutOfRange:
        return QStringLiteral("%1, lighting preset %2: the keyboard model's key %3 has no place "
                              "in the lighting effect table (keys 0 to %4).")
            .arg(profileText(profile))
            .arg(preset)
            .arg(key)
            .arg(limit);
    case ColorKeyOutOfRange:
        return QStringLiteral("%1, lighting preset %2 (%3): the custom colour of position %4 has no "
                              "place in the colour table (positions 0 to %5).")
            .arg(profileText(profile))
            .arg(preset)
            .arg(areaText(area))
            .arg(key)
            .arg(limit);
    case WidthOutOfRange:
        return QStringLiteral("%1, lighting preset %2 (%3): width %4 is outside 0 to %5.")
            .arg(profileText(profile))
            .arg(preset)
            .arg(areaText(area))
            .arg(value)
            .arg(limit);
    case TooManyMacros:
        return QStringLiteral("%1 macros are bound to keys; the keyboard holds at most %2.")
            .arg(value)
            .arg(limit);
    case TooManyMacroEvents:
        return QStringLiteral("Macro %1 has %2 events; the keyboard holds at most %3 per macro.")
            .arg(macro)
            .arg(value)
            .arg(limit);
    case MacroDelayOutOfRange:
        return QStringLiteral("Macro %1, event %2: a delay of %3 ms is outside 0 to %4 ms.")
            .arg(macro)
            .arg(key)
            .arg(value)
            .arg(limit);
    case TooManyLamps:
        return QStringLiteral("The project has %1 indicator lamps; the keyboard holds at most %2.")
            .arg(value)
            .arg(limit);
    }
    return {};
}
