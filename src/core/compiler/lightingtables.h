#pragma once

#include "lighting/lightingmodes.h"
#include "model/lightitem.h"
#include "model/lightsetting.h"
#include "model/matching.h"
#include "model/ribitem.h"

#include <QByteArray>
#include <QList>

// The lighting tables of one preset, as the download image stores them and as the live preview
// sends them. Both the compiler and the preview build them here, so what the keyboard shows in a
// preview is exactly what a download would store.
//
// Every table has a fixed size and every generator keeps inside it: entries whose index has no
// place in the table are left out (the compiler refuses such projects before it gets here; the
// preview simply shows them dark).
namespace LightingTables {

constexpr int ColorTableSize = 768; // 256 colours of R, G, B
constexpr int GeometryTableSize = 192; // one byte per key index 0..191
constexpr int PresetSize = 2 * ColorTableSize + GeometryTableSize;
constexpr int PreviewHeaderSize = 32;
constexpr int PreviewFrameSize = PresetSize + PreviewHeaderSize;

// The mode numbers (KeySnack, StripCustom, ...) as the tables use them.
using namespace LightingModes;

// The colours of a gradient sampled into a colour table. points are the gradient's stops, their
// point().x() the position on a 0..256 scale. mode 9 (typing speed) takes eight colours 32 apart;
// every other mode takes every (6 - spread)-th colour, so spread 5 keeps all 256. A spread of 6 or
// more leaves the table zero.
QByteArray gradientTable(int mode, const QList<RibItem> &points, int spread);

// Custom colours: the colour of position keyIndex at 3 * keyIndex.
QByteArray keyColorTable(const QList<LightItem> &keys);

// Radar effect (key-area mode 0): each key's angle around the setting's centre, scaled to 0..255
// and reversed for the clockwise direction.
QByteArray radarTable(const LightSetting &keyArea, const Matching &matching);

// Wave effect (key-area mode 1): each key's distance from the edge or point the setting's
// direction names, scaled by the model's picture size and the setting's width. scale multiplies
// the distances (1.0 for the keyboard).
QByteArray waveTable(const LightSetting &keyArea, const Matching &matching, float scale = 1.0f);

// Spread the colour table of a setting uses: width + 1 for the modes with a width slider, 5 for
// the others (a width above 4 gives 6, which leaves a gradient table zero).
int keyAreaSpread(const LightSetting &keyArea);
int stripSpread(const LightSetting &strip);

// The three tables of one preset, each chosen by the mode of its setting.
QByteArray keyAreaColorTable(const LightSetting &keyArea);
QByteArray stripColorTable(const LightSetting &strip);
QByteArray geometryTable(const LightSetting &keyArea, const Matching &matching, float scale = 1.0f);

// Key-area colours, strip colours and geometry of one preset, 1,728 bytes: the preset table of
// the download image.
QByteArray presetTables(
    const LightSetting &keyArea, const LightSetting &strip, const Matching &matching, float scale = 1.0f);

// The 1,760-byte preview frame: the preset tables followed by a 32-byte header (key-area mode,
// direction and colours, strip state, mode, direction and colours).
QByteArray previewFrame(const LightSetting &keyArea, const LightSetting &strip, const Matching &matching);

} // namespace LightingTables
