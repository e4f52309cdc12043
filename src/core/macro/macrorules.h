#pragma once

#include "macro.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a macro must be to be kept, named and written into the keyboard: the limits of the
// download image and the naming rules the macro page and the key editor share.
namespace MacroRules {

// Events one macro record of the image holds.
int maxEvents();
// The longest pause an event record holds, in milliseconds.
int maxImageDelay();

// Whether the image can hold the macro as it is: not too many events, no pause too long.
bool fitsImage(const Macro &macro);

// The name itself when no other entry carries it; otherwise the name with the first free
// " (2)", " (3)", ... appended, so that two entries can always be told apart.
QString uniqueName(const QString &wanted, const QStringList &taken);

// The names of the macros, leaving out the one at skipRow (the macro being renamed).
QStringList namesOf(const QList<Macro> &macros, int skipRow = -1);

} // namespace MacroRules
