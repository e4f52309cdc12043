#pragma once

#include "model/lightsetting.h"
#include "model/matching.h"

#include <QByteArray>
#include <QColor>
#include <QVector>

// What one light of the picture shows at one moment: which colour of the preset's tables it
// takes, and how bright it is lit. The colour at full brightness is always a colour the keyboard
// is given (an entry of a colour table, or one of the mode's two colours), never one made up here.
struct LightSample
{
    enum Source { Dark, KeyTable, StripTable, KeyRgb1, KeyRgb2, StripRgb1, StripRgb2 };

    Source source = Dark;
    int entry = 0; // entry of the colour table, for KeyTable and StripTable
    double level = 0; // 0 (off) .. 1 (fully lit)
    QColor base = QColor(0, 0, 0); // the colour at full brightness

    // The colour as lit: base dimmed by level.
    QColor shown() const;
};

// The picture at one moment: one sample per key of the model (in the order of Matching::keys)
// and one per light-strip position (in the order of Matching::stripLeds).
struct LightFrame
{
    QVector<LightSample> keys;
    QVector<LightSample> strip;
};

// Plays one lighting preset on the model's picture. The colours come from the preview frame the
// keyboard would receive for the preset (the compiler's own tables and header); the motion is an
// approximation of what the keyboard does with them, since the keyboard animates on its own:
// waves run over the distance table, radar sweeps over the angle table, breath and colour shift
// cycle, and the key-reactive and random effects are played with pretend key presses.
class LightSimulation
{
public:
    LightSimulation() = default;
    LightSimulation(const LightSetting &keyArea, const LightSetting &strip, const Matching &matching);

    // The 1,760 bytes the preview would send for this preset.
    QByteArray previewFrame() const { return m_frame; }
    LightSetting keyArea() const { return m_keyArea; }
    LightSetting strip() const { return m_strip; }
    Matching matching() const { return m_matching; }

    // False when nothing moves (per-key colours in both areas): one frame serves for ever.
    bool isAnimated() const;

    // The picture ms milliseconds after the effect started. out is reused between calls.
    void frameAt(qint64 ms, LightFrame &out) const;
    LightFrame frameAt(qint64 ms) const;

    // The colour the keyboard is given for a source (entry for the two tables); black for Dark.
    QColor sourceColor(LightSample::Source source, int entry) const;

private:
    struct Pos
    {
        int index = 0;
        double x = 0; // centre, in picture pixels
        double y = 0;
    };

    LightSample tableSample(LightSample::Source source, int entry, double level) const;
    LightSample keySample(int key, qint64 ms) const;
    LightSample stripSample(int led, qint64 ms) const;
    LightSample pressSample(int key, qint64 ms) const;
    LightSample snackSample(int key, qint64 ms) const;
    LightSample breathSample(bool strip, qint64 ms) const;

    LightSetting m_keyArea;
    LightSetting m_strip;
    Matching m_matching;
    QByteArray m_frame;
    QVector<Pos> m_keys;
    QVector<Pos> m_leds;
    QVector<int> m_snakeOrder; // position of each key along the snake's path
    QVector<int> m_rowBand; // 0 (bottom) .. 7 (top) for each key
    QVector<int> m_nearestKey; // for each strip position, the key whose colour it takes in sync
    int m_keyEntries = 0; // colour-table entries the key-area mode uses
    int m_stripEntries = 0;
    double m_keyPitch = 40; // a typical distance between neighbouring keys
};
