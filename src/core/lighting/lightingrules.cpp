/*
 * Describes each lighting mode of the key area and the light strip: its caption key and the
 * controls it offers (direction buttons, width, breath, colour kind, centre). Mode numbers from
 * LightingModes index these tables, so the lists here follow those enums' order. The direction
 * helpers all go through controls(), so a mode's direction list decides the checked button, the
 * code a button stores and the fallback for an unlisted code. summaryRows pairs each key-area
 * setting with the strip setting StripIndexOffset positions later. storeSetting and settingAt look
 * settings up by index.
 */
#include "lightingrules.h"

#include "shell/language.h"

namespace LightingRules {

namespace {

using namespace LightingModes;

const QStringList &keyAreaKeys()
{
    // The order follows KeyAreaMode, so a mode number is a list position: mode 9 reads
    // "typingSpeedRespond".
    static const QStringList keys = {QStringLiteral("radar"), QStringLiteral("wave"),
        QStringLiteral("colorShift"), QStringLiteral("breath"), QStringLiteral("twinkle"),
        QStringLiteral("reactive"), QStringLiteral("laser"), QStringLiteral("ripple"),
        QStringLiteral("snack"), QStringLiteral("typingSpeedRespond"), QStringLiteral("custom")};
    return keys;
}

const QStringList &stripKeys()
{
    // The order follows StripMode, so strip mode 3 reads "snack".
    static const QStringList keys = {QStringLiteral("wave"), QStringLiteral("breath"),
        QStringLiteral("colorShift"), QStringLiteral("snack"), QStringLiteral("twinkle"),
        QStringLiteral("collision"), QStringLiteral("custom")};
    return keys;
}

ModeControls keyAreaControls(int mode)
{
    ModeControls c;
    switch (mode) {
    case KeyRadar:
        // Each choice pairs a button with the direction code the setting stores;
        // normalisedDirection and centerShown test the code, not the button.
        c.directions = {{DiShun1, 0}, {DiNi1, 1}};
        c.center = CenterRule::Always;
        break;
    case KeyWave:
        // Codes 2 and 3, on DiKuo1 and DiJu1, are the two for which SpreadOrGather shows the
        // centre field.
        c.directions = {{DiRight1, 0}, {DiLeft1, 1}, {DiKuo1, 2}, {DiJu1, 3}, {DiDown1, 4}, {DiUp1, 5}};
        c.width = true;
        c.center = CenterRule::SpreadOrGather;
        break;
    case KeyBreath:
        c.breath = true;
        c.colours = ColourKind::TwoColours;
        break;
    case KeyLaser:
    // Laser and ripple offer the same controls.
    case KeyRipple:
        c.directions = {{DiKuo1, 0}, {DiJu1, 1}};
        c.width = true;
        break;
    case KeySnack:
        c.directions = {{DiShun1, 0}, {DiNi1, 1}};
        c.width = true;
        break;
    case KeyTypingSpeed:
        c.directions = {{DiUp1, 0}, {DiDown1, 1}};
        break;
    case KeyCustom: c.colours = ColourKind::PerKey; break;
    // Modes not listed here keep ModeControls' defaults.
    default: // colour shift, twinkle, reactive
        break;
    }
    return c;
}

ModeControls stripControls(int mode)
{
    ModeControls c;
    switch (mode) {
    case StripWave:
    case StripSnack:
        // Strip wave and snack use the second button pair, DiShun2 and DiNi2, not the key area's
        // DiShun1 and DiNi1.
        c.directions = {{DiShun2, 0}, {DiNi2, 1}};
        c.width = true;
        break;
    case StripBreath:
        c.breath = true;
        c.colours = ColourKind::TwoColours;
        break;
    case StripCollision:
        c.width = true;
        break;
    case StripCustom: c.colours = ColourKind::PerKey; break;
    default: // colour shift, twinkle
        break;
    }
    return c;
}

} // namespace

int modeCount(Area area)
{
    return area == Area::KeyArea ? KeyAreaModeCount : StripModeCount;
}

int shownMode(Area area, int mode)
{
    // An out-of-range mode falls back to 0: strip mode 9 or -1 shows as mode 0.
    return mode >= 0 && mode < modeCount(area) ? mode : 0;
}

bool isCustom(Area area, int mode)
{
    // Custom is mode 10 for the key area and mode 6 for the strip.
    return mode == (area == Area::KeyArea ? int(KeyCustom) : int(StripCustom));
}

QStringList modeLanguageKeys(Area area)
{
    return area == Area::KeyArea ? keyAreaKeys() : stripKeys();
}

QStringList modeCaptions(Area area, const QSettings *languageText)
{
    QStringList captions;
    for (const QString &key : modeLanguageKeys(area))
        captions << langText(languageText, key);
    return captions;
}

ModeControls controls(Area area, int mode)
{
    return area == Area::KeyArea ? keyAreaControls(mode) : stripControls(mode);
}

QString buttonName(DirectionButton button)
{
    static const char *const names[DirectionButtonCount] = {
        "diUp1", "diDown1", "diLeft1", "diRight1", "diKuo1", "diJu1", "diShun1", "diNi1", "diShun2", "diNi2"};
    // Names are indexed by the button's enum value.
    return QLatin1String(names[button]);
}

int normalisedDirection(Area area, int mode, int direction)
{
    const ModeControls c = controls(area, mode);
    // A mode without direction buttons keeps whatever code is stored; otherwise an unlisted code
    // falls back to the first choice. KeyRadar with 4 gives 0, while KeyBreath with 4 stays 4.
    if (c.directions.isEmpty())
        return direction;
    for (const DirectionChoice &choice : c.directions) {
        if (choice.code == direction)
            return direction;
    }
    return c.directions.first().code;
}

int checkedButton(Area area, int mode, int direction)
{
    for (const DirectionChoice &choice : controls(area, mode).directions) {
        if (choice.code == direction)
            return choice.button;
    }
    // Returns -1 when the mode offers no button for this code, so no button is checked.
    return -1;
}

int directionCode(Area area, int mode, DirectionButton button)
{
    for (const DirectionChoice &choice : controls(area, mode).directions) {
        if (choice.button == button)
            return choice.code;
    }
    // Returns -1 when the button is not among the mode's choices.
    return -1;
}

bool centerShown(Area area, int mode, int direction)
{
    switch (controls(area, mode).center) {
    case CenterRule::Always: return true;
    // The centre follows the stored direction code, so key wave shows it only for codes 2 and 3.
    case CenterRule::SpreadOrGather: return direction == 2 || direction == 3;
    case CenterRule::Never: break;
    }
    return false;
}

int clampedWidth(int width)
{
    return qBound(0, width, MaxWidth);
}

QList<SummaryRow> summaryRows(
    const QList<LightSetting> &lights, const Matching &matching, const QSettings *languageText)
{
    const QStringList keyCaptions = modeCaptions(Area::KeyArea, languageText);
    const QStringList stripCaptions = modeCaptions(Area::Strip, languageText);
    // Chinese text takes full-width brackets and colons, English plain ones.
    const QString pair = langText(languageText, QStringLiteral("pairFormat"));
    const QString label = langText(languageText, QStringLiteral("labelFormat"));
    QList<SummaryRow> rows;
    for (int i = 0; i < lights.size(); ++i) {
        const LightSetting &keyArea = lights.at(i);
        // Entries at or above StripIndexOffset are strip settings; they are picked up below as
        // partners.
        if (keyArea.index() >= StripIndexOffset)
            continue;
        LightSetting strip;
        strip.setIndex(keyArea.index() + StripIndexOffset);
        // The partner is taken by list position i + StripIndexOffset. When the list is shorter, a
        // default setting carrying index keyArea + offset stands in.
        if (i + StripIndexOffset < lights.size())
            strip = lights.at(i + StripIndexOffset);
        SummaryRow row;
        row.index = keyArea.index();
        // row is the 1-based list position used in the title, so the first entry is titled with
        // the "lightingMode" text followed by 1.
        row.row = i + 1;
        row.state = keyArea.state();
        row.title = label.arg(langText(languageText, QStringLiteral("lightingMode")) + QString::number(row.row));
        row.keyText
            = pair.arg(langText(languageText, QStringLiteral("keyArea")), keyCaptions.value(keyArea.mode()));
        // A strip with state 0 shows the "synchronize" text instead of its mode caption.
        const QString stripMode = strip.state() == 0 ? langText(languageText, QStringLiteral("synchronize"))
                                                     : stripCaptions.value(strip.mode());
        row.stripText = pair.arg(langText(languageText, QStringLiteral("lightEdge")), stripMode);
        // Each part is shown only when its matching flag equals 1.
        row.keyShown = matching.keyLight() == 1;
        row.stripShown = matching.stripLight() == 1;
        rows << row;
    }
    return rows;
}

void storeSetting(QList<LightSetting> &lights, const LightSetting &setting)
{
    // Replaces the first entry with the same index, and appends only when there is none.
    for (LightSetting &entry : lights) {
        if (entry.index() == setting.index()) {
            entry = setting;
            return;
        }
    }
    lights << setting;
}

LightSetting settingAt(const QList<LightSetting> &lights, int index)
{
    for (const LightSetting &entry : lights) {
        if (entry.index() == index)
            return entry;
    }
    // A missing index yields a default setting carrying that index, which the caller can edit and
    // store.
    LightSetting setting;
    setting.setIndex(index);
    return setting;
}

} // namespace LightingRules
