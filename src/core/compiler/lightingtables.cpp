/*
 * Builds the byte tables of one lighting preset: two 768-byte colour tables of 256 RGB triples,
 * one for the key area and one for the strip, and a 192-byte geometry table with one value per key
 * index. A gradient becomes a ColorList of linear spans between its stops and is then sampled at a
 * fixed step. Custom colours are placed by key index. The radar and wave tables derive each key's
 * value from its position in the Matching picture. presetTables joins the three tables in that
 * order, and previewFrame appends a 32-byte header of mode, direction and colour bytes.
 */
#include "lightingtables.h"

#include <QtMath>

#include <array>
#include <cmath>
#include <vector>

namespace LightingTables {

namespace {

constexpr int GradientLength = 256;
constexpr int TypingSpeedMode = KeyTypingSpeed;

// Doubles that come from picture sizes or widths no keyboard has (a zero-sized picture, a
// width that makes the scale infinite) must not turn into undefined integer conversions.
int truncated(double value)
{
    // NaN and infinities become 0; in waveTable a width of -5 makes factor zero and the scaled
    // distance infinite or NaN.
    if (!std::isfinite(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
    // int.
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

char lowByte(qint64 value)
{
    // Keeps the low eight bits, so 300 is stored as 44 and -1 as 255.
    return static_cast<char>(static_cast<quint8>(value & 0xFF));
}

void putColor(char *table, int entry, const QColor &color)
{
    // Entry n takes bytes 3n..3n+2 as red, green, blue; entry 255 ends at byte 767, the last byte
    // of a colour table.
    const int offset = entry * 3;
    table[offset] = lowByte(color.red());
    table[offset + 1] = lowByte(color.green());
    table[offset + 2] = lowByte(color.blue());
}

// One stretch of the sampled gradient: count colours running from one stop towards the next.
// The increment per step is single precision on purpose: the keyboard's tables were always
// made that way and a double would shift some channels by one.
struct Span
{
    qint64 start = 0;
    qint64 count = 0;
    std::array<int, 3> from {};
    std::array<float, 3> increment {};
    std::array<bool, 3> falling {};

    std::array<int, 3> colorAt(qint64 step) const
    {
        std::array<int, 3> color {};
        for (int channel = 0; channel < 3; ++channel) {
            // From 0 to 255 over 256 steps, the increment is 0.99609375; step 128 gives 127.5,
            // which the cast truncates to 127.
            const float offset = static_cast<float>(step) * increment[channel];
            const float value = falling[channel] ? static_cast<float>(from[channel]) - offset
                                                 : static_cast<float>(from[channel]) + offset;
            color[channel] = static_cast<int>(value);
        }
        return color;
    }
};

std::array<int, 3> channels(const QColor &color)
{
    return {color.red(), color.green(), color.blue()};
}

// The colour list of a gradient, kept as spans rather than as colours: stops far outside the
// 0..256 scale would otherwise make a list of billions of entries.
class ColorList
{
public:
    explicit ColorList(const QList<RibItem> &points)
    {
        // With no stops the list stays empty and gradientTable returns an all-zero table.
        if (points.isEmpty())
            return;
        const RibItem &first = points.first();
        // The stretch before the first stop is flat in that stop's colour; a first stop at x 0 or
        // below adds no such span.
        addSpan(0, first.rgb(), first.point().x(), first.rgb());
        for (int i = 1; i < points.size(); ++i) {
            const RibItem &from = points.at(i - 1);
            const RibItem &to = points.at(i);
            // Stops out of order give a non-positive count, and that stretch is dropped, so the
            // list can end up shorter than 256.
            addSpan(from.point().x(), from.rgb(), to.point().x(), to.rgb());
        }
        const RibItem &last = points.last();
        // After the last stop the colour stays flat up to 256; stops at 64 and 192 give spans
        // [0,64), [64,192) and [192,256), length 256.
        if (last.point().x() < GradientLength) {
            addSpan(last.point().x(), last.rgb(), GradientLength, last.rgb());
        } else if (last.point().x() == GradientLength) {
            // A last stop exactly at 256 has no span of its own, and the span before it stops one
            // step short of its colour; that colour is forced onto position 255. A last stop
            // beyond 256 leaves the list longer than 256.
            m_lastOverride = true;
            m_lastColor = channels(last.rgb());
        }
    }

    qint64 length() const { return m_length; }

    // Positions must be asked for in ascending order; each call resumes where the last ended.
    std::array<int, 3> at(qint64 position)
    {
        if (m_lastOverride && position == GradientLength - 1)
            return m_lastColor;
        // Spans that end at or before the position are passed for good; callers keep position
        // below length(), so m_current stays on a real span.
        while (m_current < m_spans.size() && position >= m_spans[m_current].start + m_spans[m_current].count)
            ++m_current;
        const Span &span = m_spans[m_current];
        return span.colorAt(position - span.start);
    }

private:
    void addSpan(int x1, const QColor &c1, int x2, const QColor &c2)
    {
        // The subtraction is done in 64 bits, so stops far outside the scale cannot overflow int.
        const qint64 count = qint64(x2) - qint64(x1);
        if (count <= 0)
            return;
        Span span;
        // Spans are laid end to end from m_length, not placed at their x, so a dropped stretch
        // shifts every later colour down.
        span.start = m_length;
        span.count = count;
        span.from = channels(c1);
        const std::array<int, 3> to = channels(c2);
        for (int channel = 0; channel < 3; ++channel) {
            span.increment[channel]
                = static_cast<float>(std::abs(span.from[channel] - to[channel])) / static_cast<float>(count);
            span.falling[channel] = span.from[channel] > to[channel];
        }
        m_spans.push_back(span);
        m_length += count;
    }

    std::vector<Span> m_spans;
    qint64 m_length = 0;
    std::size_t m_current = 0;
    bool m_lastOverride = false;
    std::array<int, 3> m_lastColor {};
};

void putChannels(char *table, int entry, const std::array<int, 3> &color)
{
    const int offset = entry * 3;
    for (int channel = 0; channel < 3; ++channel)
        table[offset + channel] = lowByte(color[channel]);
}

} // namespace

QByteArray gradientTable(int mode, const QList<RibItem> &points, int spread)
{
    QByteArray table(ColorTableSize, '\0');
    ColorList list(points);
    if (list.length() == 0)
        return table;
    // Typing speed puts positions 0, 32, ..., 224 into entries 0..7 only.
    if (mode == TypingSpeedMode) {
        // A short list (stops out of order) gives fewer than eight colours; the rest stay dark.
        for (int entry = 0; entry < 8 && entry * 32 < list.length(); ++entry)
            putChannels(table.data(), entry, list.at(entry * 32));
        return table;
    }
    // Spread 5 gives step 1 and all 256 entries. Spread 3 gives step 3 and positions 0, 3, ...,
    // 252, which for a 256-long list fills 85 entries and leaves the rest zero. Spread 6 or more
    // gives step 0 or less.
    const qint64 step = 6 - qint64(spread);
    if (step < 1)
        return table;
    // Dividing by step keeps entry * step below length(), as ColorList::at needs; a list longer
    // than 256 is cut at 256 entries.
    const qint64 count = std::min<qint64>(list.length() / step, GradientLength);
    char *data = table.data();
    for (qint64 entry = 0; entry < count; ++entry)
        putChannels(data, static_cast<int>(entry), list.at(entry * step));
    return table;
}

QByteArray keyColorTable(const QList<LightItem> &keys)
{
    QByteArray table(ColorTableSize, '\0');
    char *data = table.data();
    for (const LightItem &item : keys) {
        // Indices outside 0..255 are skipped; if two items share an index, the later one wins.
        if (item.keyIndex() >= 0 && item.keyIndex() < GradientLength)
            putColor(data, item.keyIndex(), item.rgb());
    }
    return table;
}

QByteArray radarTable(const LightSetting &keyArea, const Matching &matching)
{
    QByteArray table(GeometryTableSize, '\0');
    const QPoint center = keyArea.center();
    char *data = table.data();
    const QList<LayoutKey> keys = matching.keys();
    for (const LayoutKey &key : keys) {
        if (key.index() < 0 || key.index() >= GeometryTableSize)
            continue;
        // atan2 gets the x difference first, so the angle is measured from the vertical axis, in
        // (-180, 180].
        double angle
            = qRadiansToDegrees(std::atan2(double(center.x()) - key.x(), double(center.y()) - key.y()));
        // Folds the angle onto 0..360: 90 becomes 270, -90 becomes 90, and 0 and 180 stay as they
        // are.
        if (angle > 0)
            angle = 360.0 - angle;
        else if (angle < 0)
            angle = -angle;
        // 270 degrees gives 270 / 360 * 255 = 191.25, truncated to 191; direction 0 stores 255 -
        // 191 = 64.
        const int value = truncated(angle / 360.0 * 255.0);
        data[key.index()] = lowByte(keyArea.direction() != 0 ? value : 255 - value);
    }
    return table;
}

QByteArray waveTable(const LightSetting &keyArea, const Matching &matching, float scale)
{
    QByteArray table(GeometryTableSize, '\0');
    const int width = matching.width();
    const int height = matching.height();
    // Width 0 gives factor 1 and width 5 gives 2; every scaled distance below is divided by it.
    const float factor = static_cast<float>(keyArea.width()) * 0.2f + 1.0f;
    const double diagonal = std::sqrt(double(width) * width + double(height) * height);

    // A picture without a size gives no distances to scale by; the table stays dark.
    QPoint reference;
    double span = 0;
    // Directions 0 and 1 measure from the middle of the right and left picture edges, 4 and 5 from
    // the middle of the bottom and top edges, and 2 and 3 from the key area's centre; any other
    // direction leaves the table zero.
    switch (keyArea.direction()) {
    case 0:
        reference = QPoint(width, height / 2);
        span = width;
        break;
    case 1:
        reference = QPoint(0, height / 2);
        span = width;
        break;
    case 2:
    case 3:
        reference = keyArea.center();
        span = diagonal;
        break;
    case 4:
        reference = QPoint(width / 2, height);
        span = height;
        break;
    case 5:
        reference = QPoint(width / 2, 0);
        span = height;
        break;
    default: return table;
    }
    // span is checked only here: a zero width or height for the edge directions, or a zero
    // diagonal, would divide by zero below.
    if (span <= 0)
        return table;

    char *data = table.data();
    const QList<LayoutKey> keys = matching.keys();
    for (const LayoutKey &key : keys) {
        if (key.index() < 0 || key.index() >= GeometryTableSize)
            continue;
        const double dx = double(reference.x()) - key.x();
        const double dy = double(reference.y()) - key.y();
        const double distance = double(scale) * std::sqrt(dx * dx + dy * dy);
        double scaled = 0;
        switch (keyArea.direction()) {
        case 0:
        // In a 400-wide picture with factor 1, a key 200 from the reference edge gives 200 * 255 /
        // 400 = 127.5, stored as 127.
        case 1: scaled = distance * (255.0 / width) / factor; break;
        case 4:
        case 5: scaled = distance * (255.0 / height) / factor; break;
        // A distance of half the diagonal times factor maps to 255.
        default: scaled = distance / (diagonal * double(factor) * 0.5) * 255.0; break;
        }
        qint64 value = truncated(scaled);
        // Values of 256 and above are pulled back by 255, so 300 becomes 45; lowByte keeps only
        // the low byte of anything still larger.
        if (value >= 256)
            value -= 255;
        // Direction 2 stores 255 - value; every other direction stores the value as it is.
        data[key.index()] = lowByte(keyArea.direction() == 2 ? 255 - value : value);
    }
    return table;
}

int keyAreaSpread(const LightSetting &keyArea)
{
    switch (keyArea.mode()) {
    case KeyLaser:
    case KeyRipple:
    // Width 0..4 gives spread 1..5, which is a sampling step of 5..1; a wider width gives 6 and an
    // all-zero gradient table.
    case KeySnack: return keyArea.width() > 4 ? 6 : keyArea.width() + 1;
    default: return 5;
    }
}

int stripSpread(const LightSetting &strip)
{
    switch (strip.mode()) {
    case StripWave:
    case StripSnack:
    case StripCollision: return strip.width() > 4 ? 6 : strip.width() + 1;
    default: return 5;
    }
}

QByteArray keyAreaColorTable(const LightSetting &keyArea)
{
    // Custom mode reads a colour per key index; every other mode samples its ribbon gradient.
    if (keyArea.mode() == KeyCustom)
        return keyColorTable(keyArea.keys());
    return gradientTable(keyArea.mode(), keyArea.ribbon(), keyAreaSpread(keyArea));
}

QByteArray stripColorTable(const LightSetting &strip)
{
    if (strip.mode() == StripCustom)
        return keyColorTable(strip.keys());
    return gradientTable(strip.mode(), strip.ribbon(), stripSpread(strip));
}

QByteArray geometryTable(const LightSetting &keyArea, const Matching &matching, float scale)
{
    switch (keyArea.mode()) {
    case KeyRadar: return radarTable(keyArea, matching);
    case KeyWave: return waveTable(keyArea, matching, scale);
    // Every mode other than radar and wave gets an all-zero geometry table.
    default: return QByteArray(GeometryTableSize, '\0');
    }
}

QByteArray presetTables(
    const LightSetting &keyArea, const LightSetting &strip, const Matching &matching, float scale)
{
    QByteArray tables;
    tables.reserve(PresetSize);
    // The order fixes the offsets within the 1,728 bytes: key-area colours at 0, strip colours at
    // 768, geometry at 1,536.
    tables += keyAreaColorTable(keyArea);
    tables += stripColorTable(strip);
    tables += geometryTable(keyArea, matching, scale);
    return tables;
}

QByteArray previewFrame(const LightSetting &keyArea, const LightSetting &strip, const Matching &matching)
{
    // Built with the default scale of 1.0.
    QByteArray frame = presetTables(keyArea, strip, matching);
    // Header bytes 0 and 1 hold the key-area mode and direction, 2..4 and 5..7 its two colours,
    // 8..10 the strip state, mode and direction, and 11..13 and 14..16 the strip colours; bytes
    // 17..31 stay zero.
    QByteArray header(PreviewHeaderSize, '\0');
    header[0] = lowByte(keyArea.mode());
    header[1] = lowByte(keyArea.direction());
    const auto put = [&header](int offset, const QColor &color) {
        header[offset] = lowByte(color.red());
        header[offset + 1] = lowByte(color.green());
        header[offset + 2] = lowByte(color.blue());
    };
    put(2, keyArea.rgb1());
    put(5, keyArea.rgb2());
    header[8] = lowByte(strip.state());
    header[9] = lowByte(strip.mode());
    header[10] = lowByte(strip.direction());
    put(11, strip.rgb1());
    put(14, strip.rgb2());
    // The header follows the tables, starting at byte 1,728 of the 1,760-byte frame.
    frame += header;
    return frame;
}

} // namespace LightingTables
