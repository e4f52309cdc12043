/*
 * Keeps a lighting gradient's stops sorted by position on a 0..MaxPosition bar, with at most
 * MaxStops of them. addStop and moveStop clamp the position and then re-sort with sortFollowing.
 * sortFollowing tracks one stop through the exchanges, so the caller learns where the edited stop
 * ended up. The rainbow comes from ModelRules and stands in for an empty list. The two colour
 * helpers convert between a QColor and six hexadecimal digits.
 */
#include "gradientrules.h"

#include "model/modelrules.h"

namespace GradientRules {

QList<RibItem> rainbow()
{
    return ModelRules::defaultRibbon();
}

QList<RibItem> orRainbow(const QList<RibItem> &stops)
{
    return stops.isEmpty() ? rainbow() : stops;
}

int clampedPosition(int x)
{
    // A position of -5 becomes 0, and 300 becomes 256.
    return qBound(0, x, MaxPosition);
}

void sort(QList<RibItem> &stops)
{
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i + 1 < stops.size(); ++i) {
            if (stops.at(i).point().x() > stops.at(i + 1).point().x()) {
                stops.swapItemsAt(i, i + 1);
                exchanged = true;
            }
        }
    }
}

namespace {

// Sorts and follows one stop through it, so that the caller's selection stays on it.
int sortFollowing(QList<RibItem> &stops, int id)
{
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i + 1 < stops.size(); ++i) {
            if (stops.at(i).point().x() > stops.at(i + 1).point().x()) {
                stops.swapItemsAt(i, i + 1);
                // Only exchanges that touch the followed stop move id. Trace: stops at 0, 100 and
                // 200 plus a new stop at 50 (id 3). It swaps with 200 (id 2), then with 100 (id
                // 1), and 1 is returned.
                if (id == i)
                    id = i + 1;
                else if (id == i + 1)
                    id = i;
                exchanged = true;
            }
        }
    }
    return id;
}

} // namespace

bool addStop(QList<RibItem> &stops, int x, const QColor &color, int *added)
{
    // The limit is checked before appending, so a full list is left untouched.
    if (stops.size() >= MaxStops)
        return false;
    stops.append(RibItem(color, QPoint(clampedPosition(x), 0)));
    const int id = sortFollowing(stops, stops.size() - 1);
    if (added)
        *added = id;
    return true;
}

int moveStop(QList<RibItem> &stops, int id, int x)
{
    // An invalid id is returned unchanged, and the list is not touched.
    if (id < 0 || id >= stops.size())
        return id;
    stops[id].setPoint(QPoint(clampedPosition(x), 0));
    return sortFollowing(stops, id);
}

bool removeStop(QList<RibItem> &stops, int id)
{
    if (id < 0 || id >= stops.size())
        return false;
    // Removing a stop keeps the rest in order, so no re-sort is needed.
    stops.removeAt(id);
    return true;
}

bool parseHexColour(const QString &text, QColor *color)
{
    if (text.size() != 6)
        return false;
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // Each pair of digits is one channel; the size check above guarantees exactly three pairs.
        channels[i] = text.mid(2 * i, 2).toInt(&ok, 16);
        // toInt accepts a sign and spaces; a colour field takes digits only.
        if (!ok || !text.at(2 * i).isLetterOrNumber() || !text.at(2 * i + 1).isLetterOrNumber())
            return false;
    }
    // The colour is written only after all three channels parse; with a null pointer the call just
    // validates.
    if (color)
        *color = QColor(channels[0], channels[1], channels[2]);
    return true;
}

QString hexText(const QColor &color)
{
    // Each channel is zero-padded to two digits: (10, 255, 0) gives "0AFF00".
    return QStringLiteral("%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace GradientRules
