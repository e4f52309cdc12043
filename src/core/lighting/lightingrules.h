#pragma once

#include "lightingmodes.h"
#include "model/lightsetting.h"
#include "model/matching.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

// What the lighting editor offers for each mode of the two lighting areas: the mode lists, the
// direction buttons and the codes they store, whether a width or a centre point applies, and
// which kind of colours the mode takes. The editor widgets only show and hide what these say.
namespace LightingRules {

enum class Area { KeyArea, Strip };

enum class ColourKind { Gradient, TwoColours, PerKey };

// Where the centre button is offered for a mode.
enum class CenterRule { Never, Always, SpreadOrGather };

// The direction buttons of the editor: seven for the key area, two for the strip.
enum DirectionButton { DiUp1, DiDown1, DiLeft1, DiRight1, DiKuo1, DiJu1, DiShun1, DiNi1, DiShun2, DiNi2 };
constexpr int DirectionButtonCount = 10;

struct DirectionChoice
{
    DirectionButton button;
    int code;
};

struct ModeControls
{
    QList<DirectionChoice> directions;
    bool width = false;
    bool breath = false;
    CenterRule center = CenterRule::Never;
    ColourKind colours = ColourKind::Gradient;
};

constexpr int KeyAreaModeCount = LightingModes::KeyAreaModeCount;
constexpr int StripModeCount = LightingModes::StripModeCount;
constexpr int MaxWidth = 4;
// Preset 1..5 is edited as the key-area setting n-1 and the strip setting n+4.
constexpr int StripIndexOffset = 5;

int modeCount(Area area);
bool isCustom(Area area, int mode);
// The mode the editor shows, and stores on OK, for a stored mode: a mode outside the area's list
// (an older or damaged file) becomes the first mode.
int shownMode(Area area, int mode);
// The language keys of the mode captions, in mode order.
QStringList modeLanguageKeys(Area area);
// The captions in the language of the given file; a key the file lacks gives an empty caption.
QStringList modeCaptions(Area area, const QSettings *languageText);

// The controls of a mode; a mode outside the list has none and takes a gradient.
ModeControls controls(Area area, int mode);

// "diUp1", "diShun2", …: the object names of the buttons.
QString buttonName(DirectionButton button);

// The direction the editor shows and stores for a setting opened with `direction`: a code the
// mode has no button for becomes the code of the mode's first button. Modes without direction
// buttons keep what they have (breath keeps its colour choice there).
int normalisedDirection(Area area, int mode, int direction);
// The button that shows `direction` checked, or -1.
int checkedButton(Area area, int mode, int direction);
// The code a button stores in a mode, or -1 when the mode has no such button.
int directionCode(Area area, int mode, DirectionButton button);
// Whether the centre button is shown for the mode with that direction.
bool centerShown(Area area, int mode, int direction);

// 0..MaxWidth.
int clampedWidth(int width);

// The text of one summary row of the lighting tab.
struct SummaryRow
{
    int index = 0; // the key-area setting's index (preset - 1)
    int row = 0; // counted from 1 over the settings list
    int state = 0;
    QString title;
    QString keyText;
    QString stripText;
    bool keyShown = false;
    bool stripShown = false;
};

// One row per key-area setting (index below 5) in list order; the strip setting is the entry
// five places further on, or a default one when the list ends early.
QList<SummaryRow> summaryRows(
    const QList<LightSetting> &lights, const Matching &matching, const QSettings *languageText);

// Replaces the entry with the same index; appends when there is none.
void storeSetting(QList<LightSetting> &lights, const LightSetting &setting);
// The entry with that index, or a default one with the index set.
LightSetting settingAt(const QList<LightSetting> &lights, int index);

} // namespace LightingRules
