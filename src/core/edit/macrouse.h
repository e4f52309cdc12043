#pragma once

#include "model/matching.h"
#include "model/project.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Which keys of a project play which macro, so that deleting a macro can name the keys that
// use it, a new macro never takes a number a key still names, and Build and Download can name
// keys whose macro is gone.
namespace MacroUse {

// Macro index -> captions of the keys that play it, in profile, layer and key order. A caption
// names the profile, the layer unless it is the default one, and the key ("Profile1 Fn1: Esc");
// the key is named by the model's layout when one is given, else by its number.
QMap<int, QStringList> keysByMacro(const Project &project, const Matching &matching = Matching());

// The captions of the keys whose macro is not among macroIndexes.
QStringList keysWithMissingMacro(const Project &project, const QList<int> &macroIndexes,
    const Matching &matching = Matching());

} // namespace MacroUse
