#pragma once

#include "model/ribitem.h"

#include <QList>
#include <QMap>
#include <QString>

// The three gradient presets offered per lighting mode, read once from the embedded preset
// table. Key-area mode m uses the presets of index m, strip mode m those of index 100 + m.
class RibbonPresets
{
public:
    static constexpr int StripBase = 100;

    // Reads a preset file (root "defRibbon", "mode" elements with "ribbon1".."ribbon3"). A
    // missing or broken file gives no presets; a mode gets all three lists, empty where absent.
    static RibbonPresets load(const QString &path = QStringLiteral(":/xml/light_ribbon.xml"));

    bool isEmpty() const { return m_presets.isEmpty(); }
    bool contains(int index) const { return m_presets.contains(index); }
    // Three lists; empty lists for an index the file does not have.
    QList<QList<RibItem>> presets(int index) const;
    // Preset 1 of the index, or the rainbow when the index has none.
    QList<RibItem> first(int index) const;

private:
    QMap<int, QList<QList<RibItem>>> m_presets;
};
