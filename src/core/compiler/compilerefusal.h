#pragma once

#include <QList>
#include <QString>

class QSettings;

// One reason why a project cannot be turned into a download image: something it holds does not
// fit the image. text(languageText) words the reason in a window's language; text() gives the
// English sentence for logs and the command line.
struct CompileRefusal
{
    enum Kind {
        KeyIndexOutOfRange, // key assignment whose key index has no record (0..191)
        GeometryKeyOutOfRange, // layout key whose index has no geometry byte (0..191)
        ColorKeyOutOfRange, // per-key colour whose index has no colour entry (0..255)
        WidthOutOfRange, // lighting width outside 0..4
        TooManyMacros, // more than 30 macros bound to keys
        TooManyMacroEvents, // more than 127 events in one macro
        MacroDelayOutOfRange, // a delay that two bytes cannot hold (0..65535 ms)
        TooManyLamps, // more than 28 indicator lamps
    };
    enum Area { NoArea, KeyArea, LightStrip };

    Kind kind = KeyIndexOutOfRange;
    int profile = -1; // Profile.index, -1 when the reason is not tied to a profile
    int layer = 0; // 1..4 for key assignments
    int preset = 0; // 1..5 for lighting
    Area area = NoArea;
    int macro = -1; // Macro.index
    int key = -1; // key index, or the event number within a macro (from 1)
    int value = 0; // the value that does not fit (count, width, delay)
    int limit = 0; // the largest value that fits

    QString text() const;
    QString text(const QSettings *languageText) const;

    bool operator==(const CompileRefusal &o) const
    {
        return kind == o.kind && profile == o.profile && layer == o.layer && preset == o.preset
            && area == o.area && macro == o.macro && key == o.key && value == o.value && limit == o.limit;
    }
    bool operator!=(const CompileRefusal &o) const { return !(*this == o); }
};

using CompileRefusals = QList<CompileRefusal>;
