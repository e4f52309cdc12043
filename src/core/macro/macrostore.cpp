/*
 * Converts macros to and from XML. Writers build element trees through `macroElement` and
 * `eventElement` and pass them to `XmlStore::writeDocument`. Readers walk child elements in
 * document order through an `XmlChecker` and stop at the first item it rejects. The store records
 * each macro's index, while the exchange file leaves it out. `saveMacroEvents` reloads the whole
 * store, changes one macro and rewrites everything.
 */
#include "macrostore.h"

#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "shell/language.h"

namespace MacroStore {

namespace {

XmlElement eventElement(const MacroEvent &event)
{
    XmlElement item("item");
    item.setAttribute("delay", event.delay());
    item.setAttribute("type", event.type());
    // Names go through `XmlChecker::plainName` on the way out, and the readers check names with
    // `check.name` on the way in.
    item.setAttribute("name", XmlChecker::plainName(event.name()));
    item.setAttribute("keyCode", event.keyCode());
    item.setAttribute("state", event.state());
    return item;
}

XmlElement macroElement(const Macro &macro, bool withIndex)
{
    XmlElement element("macro");
    if (withIndex)
        element.setAttribute("index", macro.index());
    element.setAttribute("name", XmlChecker::plainName(macro.name()));
    for (const MacroEvent &event : macro.events())
        element.appendChild(eventElement(event));
    return element;
}

QList<MacroEvent> readEvents(const XmlNode &macroElement, XmlChecker &check)
{
    QList<MacroEvent> events;
    for (XmlNode item = macroElement.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        const QString name = item.attribute("name");
        // The count passed is the total including this item, so reading stops at the first item
        // over the limit or with a rejected name.
        if (!check.count(item, events.size() + 1, maxEvents) || !check.name(item, name))
            break;
        events.append(MacroEvent(item.intAttribute("delay"), item.attribute("type"), name,
            item.intAttribute("keyCode"), item.attribute("state")));
    }
    return events;
}

// The name and events of a macro element.
Macro readMacro(const XmlNode &element, XmlChecker &check)
{
    Macro macro;
    macro.setName(element.attribute("name"));
    // A macro whose name fails the check keeps its name but gets no events.
    if (check.name(element, macro.name()))
        macro.setEvents(readEvents(element, check));
    return macro;
}

// Every child element of the root is a macro and every child of a macro an event, whatever
// their names.
QList<Macro> readMacros(const XmlTree &tree, XmlChecker &check)
{
    QList<Macro> macros;
    QSet<int> seen;
    // The loop also ends as soon as the checker reports a failure, so later macros are not read.
    for (XmlNode element = tree.root().firstChildElement(); !element.isNull() && check.ok();
         element = element.nextSiblingElement()) {
        const int index = element.intAttribute("index");
        // `seen` collects the indices read so far, which lets the checker find a repeated index.
        if (!check.count(element, macros.size() + 1, maxMacros) || !check.unique(element, index, seen))
            break;
        Macro macro = readMacro(element, check);
        // The index is set here because `readMacro` leaves it at 0, which is what the exchange
        // reader returns.
        macro.setIndex(index);
        macros.append(macro);
    }
    return macros;
}

} // namespace

QString storePath(const QString &xmlFolder)
{
    return xmlFolder + QStringLiteral("/macro.xml");
}

std::optional<QList<Macro>> loadMacroStore(const QString &path, ReadError *error)
{
    XmlTree tree;
    if (!tree.loadIfPresent(path, error))
        return std::nullopt;
    XmlChecker check(tree, error);
    QList<Macro> macros = readMacros(tree, check);
    if (!check.ok())
        return std::nullopt;
    return macros;
}

std::optional<Macro> loadMacroExchange(const QString &path, ReadError *error)
{
    XmlTree tree;
    if (!tree.load(path, error))
        return std::nullopt;
    // Only the first child element is read; any further macros in the file are ignored.
    const XmlNode element = tree.root().firstChildElement();
    if (element.isNull()) {
        if (error)
            *error = ReadError{path, 0, langText(QStringLiteral("readNoMacro"))};
        return std::nullopt;
    }
    XmlChecker check(tree, error);
    const Macro macro = readMacro(element, check);
    if (!check.ok())
        return std::nullopt;
    return macro;
}

QList<Macro> loadMacros(const QString &xmlFolder)
{
    return loadMacroFile(storePath(xmlFolder));
}

QList<Macro> loadMacroFile(const QString &path)
{
    // The error details are dropped, so an unreadable store cannot be told apart from an empty
    // one.
    return loadMacroStore(path, nullptr).value_or(QList<Macro>());
}

bool saveMacros(const QString &path, const QList<Macro> &macros)
{
    XmlElement root("Parameters");
    for (const Macro &macro : macros)
        root.appendChild(macroElement(macro, true));
    return XmlStore::writeDocument(path, root);
}

bool saveMacroEvents(const QString &path, int index, const QList<MacroEvent> &events)
{
    // The store is rewritten from what it holds, with only this macro's events replaced.
    std::optional<QList<Macro>> read = loadMacroStore(path, nullptr);
    if (!read)
        return false;
    QList<Macro> macros = *read;
    // Only the first macro with this index is changed; when none matches, nothing is written.
    for (Macro &macro : macros) {
        if (macro.index() == index) {
            macro.setEvents(events);
            return saveMacros(path, macros);
        }
    }
    return false;
}

bool exportMacro(const QString &path, const Macro &macro)
{
    XmlElement root("Parameters");
    // Written without an index, so importing it yields index 0.
    root.appendChild(macroElement(macro, false));
    return XmlStore::writeDocument(path, root);
}

std::optional<Macro> importMacro(const QString &path)
{
    return loadMacroExchange(path, nullptr);
}

int nextMacroIndex(const QList<Macro> &macros)
{
    QList<int> used;
    for (const Macro &macro : macros)
        used.append(macro.index());
    return ModelRules::smallestFreeIndex(used);
}

} // namespace MacroStore
