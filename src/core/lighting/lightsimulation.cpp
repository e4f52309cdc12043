/*
 * Turns one preset into a lit picture over time. The constructor asks LightingTables for the
 * preview frame and works out everything that does not change: how many gradient entries each mode
 * uses, key and strip centres, the median key pitch, the snake path, row bands and the nearest key
 * of each strip position. frameAt then asks keySample or stripSample for each light; these read
 * the mode and direction bytes of the frame's header, choose a colour source and a level, and
 * tableSample fetches the colour from the frame. Random-looking choices come from hashing the time
 * step with mix, so the same ms always gives the same frame.
 */
#include "lightsimulation.h"

#include "compiler/lightingtables.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

using LightingTables::ColorTableSize;
using LightingTables::GeometryTableSize;

// Where the parts of the preview frame lie.
constexpr int KeyTableOffset = 0;
constexpr int StripTableOffset = ColorTableSize;
constexpr int GeometryOffset = 2 * ColorTableSize;
// The header is read at these offsets: +0 key mode, +1 key direction, +2 and +5 the key area's two
// colours, +8 the strip's sync flag (0 means synchronised), +9 strip mode, +10 strip direction,
// +11 and +14 the strip's two colours.
constexpr int HeaderOffset = LightingTables::PresetSize;

// Key-area and strip modes the motion depends on, beyond those the tables know.
constexpr int KeyColorShift = 2;
constexpr int KeyBreath = 3;
constexpr int KeyTwinkle = 4;
constexpr int KeyReactive = 5;
constexpr int StripBreath = 1;
constexpr int StripColorShift = 2;
constexpr int StripTwinkle = 4;

// The keyboard keeps its own pace; these are chosen to look alike, not measured.
constexpr int RadarPeriodMs = 3000; // one turn
constexpr int WavePeriodMs = 2500; // the gradient passes once
constexpr int ColorShiftPeriodMs = 8000;
constexpr int BreathPeriodMs = 4000; // one breath
constexpr int TwinklePeriodMs = 1600;
constexpr int PressIntervalMs = 350; // pretend typing for the key-reactive modes
constexpr int ReactiveFadeMs = 1200;
constexpr int BeamIntervalMs = 900; // laser and ripple: one pretend press each
constexpr int BeamLifeMs = 900;
constexpr int SnackStepMs = 70;
constexpr int TypingPeriodMs = 6000; // typing speeds up and slows down again
constexpr int StripStepMs = 90;
constexpr int TypingSpeedLevels = 8;

// Hashes two 32-bit values into one; unsigned arithmetic wraps, and the same pair always gives the
// same result, which keeps pretend presses and twinkles repeatable.
quint32 mix(quint32 a, quint32 b)
{
    quint32 h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Modulo that never goes negative: wrap(-1, 5) is 4, wrap(7, 5) is 2; a count of zero or less
// gives 0.
int wrap(qint64 value, int count)
{
    if (count <= 0)
        return 0;
    const qint64 r = value % count;
    return int(r < 0 ? r + count : r);
}

// The fraction of the current period: 3500 ms in a 3000 ms period gives 500/3000, about 0.17.
double phase(qint64 ms, int periodMs)
{
    return double(wrap(ms, periodMs)) / periodMs;
}

// Reads outside the frame give 0, so a short frame reads as mode 0 and black.
quint8 byteAt(const QByteArray &bytes, int offset)
{
    return offset >= 0 && offset < bytes.size() ? quint8(bytes.at(offset)) : 0;
}

// How many entries of a gradient table the mode fills: every (6 - spread)-th colour of 256,
// eight for typing speed.
int usedEntries(int spread, bool typingSpeed)
{
    // Typing speed uses one colour per row band, whatever the spread.
    if (typingSpeed)
        return TypingSpeedLevels;
    const int step = 6 - spread;
    // ColorTableSize / 3 is the number of colours in a table; with 256 colours, spread 4 gives
    // step 2 and 128 entries. A spread of 6 or more gives 0, and the modes then stay dark.
    return step < 1 ? 0 : ColorTableSize / 3 / step;
}

int scaledEntry(double fraction, int entries)
{
    // 0.5 of 128 entries gives entry 64; 1.0 is held at 127, and zero entries give 0.
    return std::clamp(int(fraction * entries), 0, std::max(0, entries - 1));
}

} // namespace

QColor LightSample::shown() const
{
    // A base of (200, 100, 0) at level 0.5 shows as (100, 50, 0).
    const double l = std::clamp(level, 0.0, 1.0);
    return QColor(qRound(base.red() * l), qRound(base.green() * l), qRound(base.blue() * l));
}

LightSimulation::LightSimulation(const LightSetting &keyArea, const LightSetting &strip, const Matching &matching)
    : m_keyArea(keyArea), m_strip(strip), m_matching(matching),
      m_frame(LightingTables::previewFrame(keyArea, strip, matching))
{
    const bool typing = keyArea.mode() == LightingTables::KeyTypingSpeed;
    m_keyEntries = usedEntries(LightingTables::keyAreaSpread(keyArea), typing);
    m_stripEntries = usedEntries(LightingTables::stripSpread(strip), false);

    // Centres are taken in picture pixels; the median key height becomes the key pitch, at least
    // 4, and stays 40 when the model has no keys.
    const QList<LayoutKey> keys = matching.keys();
    QVector<int> heights;
    for (const LayoutKey &key : keys) {
        m_keys.append({key.index(), key.x() + key.width() / 2.0, key.y() + key.height() / 2.0});
        heights.append(key.height());
    }
    for (const LayoutKey &led : matching.stripLeds())
        m_leds.append({led.index(), led.x() + led.width() / 2.0, led.y() + led.height() / 2.0});
    if (!heights.isEmpty()) {
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        m_keyPitch = std::max(4, heights.at(heights.size() / 2));
    }

    // The snake runs along the rows, turning at the end of each.
    QVector<int> byRow(m_keys.size());
    for (int i = 0; i < byRow.size(); ++i)
        byRow[i] = i;
    std::stable_sort(byRow.begin(), byRow.end(), [this](int a, int b) { return m_keys[a].y < m_keys[b].y; });
    QVector<QVector<int>> rows;
    double rowTop = 0;
    for (int i : qAsConst(byRow)) {
        // A key opens a new row when it lies more than half a pitch below the first key of the
        // current row: with pitch 40, keys at y 20 and 30 share a row and one at 65 starts the
        // next.
        if (rows.isEmpty() || m_keys[i].y - rowTop > m_keyPitch / 2) {
            rows.append(QVector<int>());
            rowTop = m_keys[i].y;
        }
        rows.last().append(i);
    }
    m_snakeOrder.resize(m_keys.size());
    int along = 0;
    for (int r = 0; r < rows.size(); ++r) {
        QVector<int> &row = rows[r];
        // Even rows run left to right and odd rows right to left, so the path turns at each row's
        // end; along numbers each key exactly once, from 0 to count - 1.
        std::stable_sort(row.begin(), row.end(), [this, r](int a, int b) {
            return r % 2 == 0 ? m_keys[a].x < m_keys[b].x : m_keys[a].x > m_keys[b].x;
        });
        for (int i : qAsConst(row))
            m_snakeOrder[i] = along++;
    }

    // Guards the division below against a model of zero height.
    const double height = matching.height() > 0 ? matching.height() : 1.0;
    m_rowBand.resize(m_keys.size());
    for (int i = 0; i < m_keys.size(); ++i)
        m_rowBand[i] = std::clamp(int((height - m_keys[i].y) / height * TypingSpeedLevels), 0, TypingSpeedLevels - 1);

    m_nearestKey.fill(-1, m_leds.size());
    for (int l = 0; l < m_leds.size(); ++l) {
        double best = 0;
        for (int k = 0; k < m_keys.size(); ++k) {
            const double d = std::hypot(m_keys[k].x - m_leds[l].x, m_keys[k].y - m_leds[l].y);
            // The first key at the smallest distance between centres wins; without keys every
            // strip position keeps -1.
            if (m_nearestKey[l] < 0 || d < best) {
                best = d;
                m_nearestKey[l] = k;
            }
        }
    }
}

bool LightSimulation::isAnimated() const
{
    // A custom key area is a still picture, as is a key area that is switched off or empty.
    const bool keysMove = m_matching.keyLight() == 1 && !m_keys.isEmpty()
        && byteAt(m_frame, HeaderOffset) != LightingTables::KeyCustom;
    // A synchronised strip moves exactly when the key area does.
    const bool stripSynchronised = byteAt(m_frame, HeaderOffset + 8) == 0;
    const bool stripMoves = m_matching.stripLight() == 1 && !m_leds.isEmpty()
        && (stripSynchronised ? keysMove : byteAt(m_frame, HeaderOffset + 9) != LightingTables::StripCustom);
    return keysMove || stripMoves;
}

QColor LightSimulation::sourceColor(LightSample::Source source, int entry) const
{
    const auto color = [this](int offset) {
        return QColor(byteAt(m_frame, offset), byteAt(m_frame, offset + 1), byteAt(m_frame, offset + 2));
    };
    // Table entries outside the table give black; the four colour sources ignore entry.
    const bool inTable = entry >= 0 && entry < ColorTableSize / 3;
    switch (source) {
    case LightSample::KeyTable: return inTable ? color(KeyTableOffset + 3 * entry) : QColor(0, 0, 0);
    case LightSample::StripTable: return inTable ? color(StripTableOffset + 3 * entry) : QColor(0, 0, 0);
    case LightSample::KeyRgb1: return color(HeaderOffset + 2);
    case LightSample::KeyRgb2: return color(HeaderOffset + 5);
    case LightSample::StripRgb1: return color(HeaderOffset + 11);
    case LightSample::StripRgb2: return color(HeaderOffset + 14);
    case LightSample::Dark: break;
    }
    return QColor(0, 0, 0);
}

LightSample LightSimulation::tableSample(LightSample::Source source, int entry, double level) const
{
    LightSample sample;
    // A level of zero or below, which typing speed gives to rows it has not reached, yields a dark
    // sample; levels above 1 are held at 1.
    if (source == LightSample::Dark || level <= 0)
        return sample;
    sample.source = source;
    sample.entry = entry;
    sample.level = std::min(level, 1.0);
    sample.base = sourceColor(source, entry);
    return sample;
}

LightFrame LightSimulation::frameAt(qint64 ms) const
{
    LightFrame frame;
    frameAt(ms, frame);
    return frame;
}

void LightSimulation::frameAt(qint64 ms, LightFrame &out) const
{
    // Resizing lets a reused frame keep its storage; an area whose light setting is not 1 is dark.
    out.keys.resize(m_keys.size());
    out.strip.resize(m_leds.size());
    const bool keysLit = m_matching.keyLight() == 1;
    for (int k = 0; k < m_keys.size(); ++k)
        out.keys[k] = keysLit ? keySample(k, ms) : LightSample();
    const bool stripLit = m_matching.stripLight() == 1;
    for (int l = 0; l < m_leds.size(); ++l)
        out.strip[l] = stripLit ? stripSample(l, ms) : LightSample();
}

LightSample LightSimulation::breathSample(bool strip, qint64 ms) const
{
    // The key area's direction byte sits at +1, the strip's at +10.
    const int direction = byteAt(m_frame, HeaderOffset + (strip ? 10 : 1));
    const qint64 breath = ms / BreathPeriodMs;
    // A raised cosine: dark at the start and end of each breath, full in the middle; 1000 ms into
    // a breath gives 0.5.
    const double level = (1.0 - std::cos(2.0 * M_PI * phase(ms, BreathPeriodMs))) / 2.0;
    if (direction == 1) {
        // Alternation: the mode's two colours take turns.
        const bool first = breath % 2 == 0;
        if (strip)
            return tableSample(first ? LightSample::StripRgb1 : LightSample::StripRgb2, 0, level);
        return tableSample(first ? LightSample::KeyRgb1 : LightSample::KeyRgb2, 0, level);
    }
    // Random: each breath takes another colour of the area's gradient.
    const int entries = strip ? m_stripEntries : m_keyEntries;
    if (entries <= 0)
        return LightSample();
    // Salts 1 and 2 keep the key area and the strip from picking the same colour in each breath.
    const int entry = int(mix(quint32(breath), strip ? 2u : 1u) % quint32(entries));
    return tableSample(strip ? LightSample::StripTable : LightSample::KeyTable, entry, level);
}

// Laser, ripple and key-reactive light from pretend key presses; a press lights the key itself
// (reactive) or sends a beam along its row (laser) or a ring around it (ripple).
LightSample LightSimulation::pressSample(int key, qint64 ms) const
{
    const int mode = byteAt(m_frame, HeaderOffset);
    const int direction = byteAt(m_frame, HeaderOffset + 1);
    const int count = m_keys.size();
    if (count == 0 || m_keyEntries <= 0)
        return LightSample();
    const Pos &here = m_keys[key];

    if (mode == KeyReactive) {
        // Press n falls at n × 350 ms on the key mix(n, 11) picks; the loop walks back from the
        // newest press while it is under 1200 ms old, so at most four presses are looked at, and
        // the newest press of this key decides.
        for (qint64 n = ms / PressIntervalMs; n >= 0 && ms - n * PressIntervalMs < ReactiveFadeMs; --n) {
            if (int(mix(quint32(n), 11u) % quint32(count)) != key)
                continue;
            const double age = double(ms - n * PressIntervalMs) / ReactiveFadeMs;
            return tableSample(LightSample::KeyTable, int(mix(quint32(n), 13u) % quint32(m_keyEntries)), 1.0 - age);
        }
        return LightSample();
    }

    // Because the beam interval equals the beam life, exactly one press is alive in the loop
    // below, aged ms modulo 900.
    const double width = std::max(1, m_matching.width());
    const double reach = mode == LightingTables::KeyLaser ? width : std::hypot(width, double(m_matching.height())) / 2;
    // A laser only lights keys within half a pitch of the press's row and measures along x; a
    // ripple measures straight distance, reaching half the picture's diagonal.
    const double band = m_keyPitch * 0.8;
    LightSample best;
    for (qint64 n = ms / BeamIntervalMs; n >= 0 && ms - n * BeamIntervalMs < BeamLifeMs; --n) {
        const Pos &from = m_keys[int(mix(quint32(n), 17u) % quint32(count))];
        const double age = double(ms - n * BeamIntervalMs) / BeamLifeMs;
        double distance = 0;
        if (mode == LightingTables::KeyLaser) {
            if (std::abs(here.y - from.y) > m_keyPitch / 2)
                continue;
            distance = std::abs(here.x - from.x);
        } else {
            distance = std::hypot(here.x - from.x, here.y - from.y);
        }
        // Spread runs outwards from the press, gather comes in towards it.
        const double front = direction == 1 ? reach * (1.0 - age) : reach * age;
        const double off = std::abs(distance - front);
        if (off >= band)
            continue;
        // With pitch 40 the band is 32; a key 16 px off the front at age 0.5 gets (1 - 0.5) × (1 -
        // 0.25) = 0.375. The colour follows the key's distance from the press along the gradient.
        const double level = (1.0 - off / band) * (1.0 - age * 0.5);
        if (level > best.level)
            best = tableSample(LightSample::KeyTable, scaledEntry(distance / reach, m_keyEntries), level);
    }
    return best;
}

LightSample LightSimulation::snackSample(int key, qint64 ms) const
{
    const int count = m_keys.size();
    if (count == 0 || m_keyEntries <= 0)
        return LightSample();
    // Width 0..4 gives a snake of 4 to 16 keys, never longer than the keyboard.
    const int length = std::min(count, 4 + 3 * std::clamp(m_keyArea.width(), 0, 4));
    const int head = wrap(ms / SnackStepMs, count);
    const int along = m_snakeOrder[key];
    const bool counterClockwise = byteAt(m_frame, HeaderOffset + 1) == 1;
    // behind 0 is the head and takes the gradient's first colour. Counter-clockwise the head runs
    // backwards from count - 1: with 10 keys and head 2 it sits at 7, and the key at 9 is 2
    // behind.
    const int behind = counterClockwise ? wrap(along - (count - 1 - head), count) : wrap(head - along, count);
    if (behind >= length)
        return LightSample();
    return tableSample(LightSample::KeyTable, scaledEntry(double(behind) / length, m_keyEntries), 1.0);
}

LightSample LightSimulation::keySample(int key, qint64 ms) const
{
    const int mode = byteAt(m_frame, HeaderOffset);
    const Pos &here = m_keys[key];
    switch (mode) {
    case LightingTables::KeyRadar:
    case LightingTables::KeyWave: {
        if (m_keyEntries <= 0)
            return LightSample();
        // The geometry table places each key on the gradient; the whole gradient moves on past.
        const int place = here.index >= 0 && here.index < GeometryTableSize
            ? byteAt(m_frame, GeometryOffset + here.index)
            : 0;
        const int period = mode == LightingTables::KeyRadar ? RadarPeriodMs : WavePeriodMs;
        const qint64 moved = ms * 256 / period;
        // The geometry byte (0..255) is the key's place; entries 128, place 100 and 1250 ms of
        // wave give moved 128, position 228 and entry 114. Keys whose index lies outside the
        // geometry table share place 0.
        return tableSample(LightSample::KeyTable, wrap(place + moved, 256) * m_keyEntries / 256, 1.0);
    }
    case KeyColorShift:
        if (m_keyEntries <= 0)
            return LightSample();
        // Every key shows the same entry, stepping through all of them once per period.
        return tableSample(LightSample::KeyTable, wrap(ms * m_keyEntries / ColorShiftPeriodMs, m_keyEntries), 1.0);
    case KeyBreath: return breathSample(false, ms);
    case KeyTwinkle: {
        if (m_keyEntries <= 0)
            return LightSample();
        // A per-key offset keeps the keys out of step; a key flashes only in cycles whose hash is
        // a multiple of 4, rising and falling along a sine, in a colour picked per cycle.
        const qint64 shifted = ms + mix(quint32(here.index), 1u) % TwinklePeriodMs;
        const quint32 cycle = quint32(shifted / TwinklePeriodMs);
        if (mix(quint32(here.index), cycle) % 4 != 0)
            return LightSample();
        const double level = std::sin(M_PI * phase(shifted, TwinklePeriodMs));
        return tableSample(LightSample::KeyTable, int(mix(cycle, quint32(here.index) + 7u) % quint32(m_keyEntries)), level);
    }
    case KeyReactive:
    case LightingTables::KeyLaser:
    case LightingTables::KeyRipple: return pressSample(key, ms);
    case LightingTables::KeySnack: return snackSample(key, ms);
    case LightingTables::KeyTypingSpeed: {
        // Typing speeds up and slows down; faster typing lights more rows, each its own colour.
        const double speed = TypingSpeedLevels / 2.0 * (1.0 - std::cos(2.0 * M_PI * phase(ms, TypingPeriodMs)));
        const int row = byteAt(m_frame, HeaderOffset + 1) == 1 ? TypingSpeedLevels - 1 - m_rowBand[key]
                                                                 : m_rowBand[key];
        return tableSample(LightSample::KeyTable, row, speed - row);
    }
    // The key's own index selects its entry in the key table.
    case LightingTables::KeyCustom: return tableSample(LightSample::KeyTable, here.index, 1.0);
    default: return LightSample();
    }
}

LightSample LightSimulation::stripSample(int led, qint64 ms) const
{
    // A strip synchronised with the key area shows what the key nearest to it shows.
    if (byteAt(m_frame, HeaderOffset + 8) == 0) {
        const int key = m_nearestKey.value(led, -1);
        // Follows the key's light setting as well, since the synchronised strip shows key colours.
        return key >= 0 && m_matching.keyLight() == 1 ? keySample(key, ms) : LightSample();
    }
    const int mode = byteAt(m_frame, HeaderOffset + 9);
    const int direction = byteAt(m_frame, HeaderOffset + 10);
    const int count = m_leds.size();
    const int entries = m_stripEntries;
    const int width = std::clamp(m_strip.width(), 0, 4);
    // Custom and breath come before the entry check: custom reads the position's own entry and
    // breath alternation needs no gradient.
    if (mode == LightingTables::StripCustom)
        return tableSample(LightSample::StripTable, m_leds[led].index, 1.0);
    if (mode == StripBreath)
        return breathSample(true, ms);
    if (entries <= 0)
        return LightSample();
    switch (mode) {
    case LightingTables::StripWave: {
        const qint64 moved = ms * entries / WavePeriodMs;
        // The gradient is laid once over the strip; direction 1 adds the movement, any other
        // subtracts it, so the colours travel the opposite way.
        const qint64 place = qint64(led) * entries / count;
        return tableSample(LightSample::StripTable, wrap(direction == 1 ? place + moved : place - moved, entries), 1.0);
    }
    case StripColorShift:
        return tableSample(LightSample::StripTable, wrap(ms * entries / ColorShiftPeriodMs, entries), 1.0);
    case LightingTables::StripSnack: {
        // Width 0..4 gives 2 to 10 lit positions, one step every 90 ms, with the same head
        // arithmetic as the key snake.
        const int length = std::min(count, 2 + 2 * width);
        const int head = wrap(ms / StripStepMs, count);
        const int behind = direction == 1 ? wrap(led - (count - 1 - head), count) : wrap(head - led, count);
        if (behind >= length)
            return LightSample();
        return tableSample(LightSample::StripTable, scaledEntry(double(behind) / length, entries), 1.0);
    }
    case StripTwinkle: {
        const qint64 shifted = ms + mix(quint32(led), 3u) % TwinklePeriodMs;
        const quint32 cycle = quint32(shifted / TwinklePeriodMs);
        // A different salt than the key twinkle, and a flash in cycles whose hash is a multiple of
        // 3.
        if (mix(quint32(led) + 101u, cycle) % 3 != 0)
            return LightSample();
        return tableSample(LightSample::StripTable, int(mix(cycle, quint32(led) + 5u) % quint32(entries)),
            std::sin(M_PI * phase(shifted, TwinklePeriodMs)));
    }
    case LightingTables::StripCollision: {
        // Two runs start at the ends, meet in the middle and flash.
        const int half = (count + 1) / 2;
        const int length = 1 + width;
        const int step = wrap(ms / StripStepMs, half + 4);
        const int fromEnd = std::min(led, count - 1 - led);
        const bool leftRun = led < half;
        if (step >= half) {
            const double level = 1.0 - double(step - half) / 4;
            return tableSample(LightSample::StripTable, scaledEntry(0.5, entries), level);
        }
        const int behind = step - fromEnd;
        if (behind < 0 || behind >= length)
            return LightSample();
        // The left run takes the first half of the gradient and the right run the second; at step
        // 3 with width 1, positions 2, 3, 6 and 7 are lit.
        const double fraction = (double(behind) / length) / 2 + (leftRun ? 0.0 : 0.5);
        return tableSample(LightSample::StripTable, scaledEntry(fraction, entries), 1.0);
    }
    default: return LightSample();
    }
}
