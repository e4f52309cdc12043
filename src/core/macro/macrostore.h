#pragma once

#include "macro.h"
#include "shell/readerror.h"

#include <QList>
#include <QString>

#include <optional>

// The macro store shared by every project ("xml/macro.xml" in the data folder) and the
// one-macro exchange file ("*.hm"). Writers are atomic and report whether the file was written.
namespace MacroStore {

// Full path of the store inside the given "xml" folder.
QString storePath(const QString &xmlFolder);

// The store at path: a missing file is an empty store (the first start); a file that is there
// but cannot be read gives nothing and error says which file, where and why.
std::optional<QList<Macro>> loadMacroStore(const QString &path, ReadError *error);
// The first macro of an exchange file (index left 0); a file without one is an error.
std::optional<Macro> loadMacroExchange(const QString &path, ReadError *error);

// The same readers giving an empty list or nothing for an unreadable file.
QList<Macro> loadMacros(const QString &xmlFolder);
// The same for a store file at any path (a copy handed to the command-line tool).
QList<Macro> loadMacroFile(const QString &path);
bool saveMacros(const QString &path, const QList<Macro> &macros);
// Replaces the events of the stored macro with the given index; false when the store holds no
// such macro, cannot be read (it is then left alone) or cannot be written.
bool saveMacroEvents(const QString &path, int index, const QList<MacroEvent> &events);

bool exportMacro(const QString &path, const Macro &macro);
// The first macro of an exchange file (index left 0), or nothing when the file holds none.
std::optional<Macro> importMacro(const QString &path);

int nextMacroIndex(const QList<Macro> &macros);

} // namespace MacroStore
