/*
 * Turns a refusal into a sentence. text() uses the English table, while text(languageText) picks
 * the template for the kind and fills its placeholders in the order of the arg calls, passing only
 * the fields that kind sets.
 */
#include "compilerefusal.h"

#include "shell/language.h"

QString CompileRefusal::text() const
{
    return text(Language::languageText(QStringLiteral("en")));
}

QString CompileRefusal::text(const QSettings *languageText) const
{
    auto lang = [languageText](const char *key) { return langText(languageText, QLatin1String(key)); };
    // LightStrip is worded as "lightEdge"; any other area, NoArea included, reads as the key area.
    const QString areaText = lang(area == LightStrip ? "lightEdge" : "keyArea");
    switch (kind) {
    case KeyIndexOutOfRange:
        return lang("refusalKeyIndex").arg(profile).arg(layer).arg(key).arg(limit);
    case GeometryKeyOutOfRange:
        return lang("refusalGeometryKey").arg(profile).arg(preset).arg(key).arg(limit);
    case ColorKeyOutOfRange:
        return lang("refusalColorKey").arg(profile).arg(preset).arg(areaText).arg(key).arg(limit);
    case WidthOutOfRange:
        return lang("refusalWidth").arg(profile).arg(preset).arg(areaText).arg(value).arg(limit);
    case TooManyMacros:
        return lang("refusalMacros").arg(value).arg(limit);
    case TooManyMacroEvents:
        return lang("refusalMacroEvents").arg(macro).arg(value).arg(limit);
    case MacroDelayOutOfRange:
        return lang("refusalMacroDelay").arg(macro).arg(key).arg(value).arg(limit);
    case TooManyLamps:
        return lang("refusalLamps").arg(value).arg(limit);
    }
    // Reached only for a kind value outside the enum.
    return {};
}
