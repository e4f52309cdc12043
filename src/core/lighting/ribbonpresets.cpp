/*
 * Reads the gradient preset XML into a map from mode index to exactly three stop lists, and
 * answers lookups from that map. `load` walks each "mode" element and reads its
 * "ribbon1".."ribbon3" children in that order. Each stop keeps its colour and a clamped x
 * position, with y forced to 0, and each list is sorted before it is stored. `presets` and `first`
 * only read the map, so `load` must build it first.
 */
#include "ribbonpresets.h"

#include "gradientrules.h"
#include "model/xmlstore.h"

#include <QDomElement>

RibbonPresets RibbonPresets::load(const QString &path)
{
    RibbonPresets result;
    const QDomElement root = XmlStore::readRoot(path);
    // Any other root leaves the map empty, so `isEmpty()` is true and every lookup falls back to
    // empty lists.
    if (root.isNull() || root.tagName() != QLatin1String("defRibbon"))
        return result;
    for (QDomElement mode = root.firstChildElement(QStringLiteral("mode")); !mode.isNull();
         mode = mode.nextSiblingElement(QStringLiteral("mode"))) {
        bool ok = false;
        const int index = mode.attribute(QStringLiteral("index")).toInt(&ok);
        // A mode without a numeric "index" attribute is skipped as a whole, not stored under 0.
        if (!ok)
            continue;
        QList<QList<RibItem>> lists;
        for (int n = 1; n <= 3; ++n) {
            QList<RibItem> stops;
            // A missing ribbonN element gives a null element with no item children, so that slot
            // still gets an empty list and the mode keeps three.
            const QDomElement ribbon = mode.firstChildElement(QStringLiteral("ribbon%1").arg(n));
            for (QDomElement item = ribbon.firstChildElement(QStringLiteral("item")); !item.isNull();
                 item = item.nextSiblingElement(QStringLiteral("item"))) {
                // Only the first MaxStops items in file order are kept; sorting happens after this
                // cut.
                if (stops.size() >= GradientRules::MaxStops)
                    break;
                const QPoint point = XmlStore::parsePoint(item.attribute(QStringLiteral("point")));
                stops << RibItem(XmlStore::parseColor(item.attribute(QStringLiteral("rgb"))),
                    QPoint(GradientRules::clampedPosition(point.x()), 0));
            }
            GradientRules::sort(stops);
            lists << stops;
        }
        // A later mode with an index already read replaces the earlier one.
        result.m_presets.insert(index, lists);
    }
    return result;
}

QList<QList<RibItem>> RibbonPresets::presets(int index) const
{
    return m_presets.value(
        index, QList<QList<RibItem>>() << QList<RibItem>() << QList<RibItem>() << QList<RibItem>());
}

QList<RibItem> RibbonPresets::first(int index) const
{
    return GradientRules::orRainbow(presets(index).value(0));
}
