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
    item.setAttribute("name", event.name());
    item.setAttribute("keyCode", event.keyCode());
    item.setAttribute("state", event.state());
    return item;
}

XmlElement macroElement(const Macro &macro, bool withIndex)
{
    XmlElement element("macro");
    if (withIndex)
        element.setAttribute("index", macro.index());
    element.setAttribute("name", macro.name());
    for (const MacroEvent &event : macro.events())
        element.appendChild(eventElement(event));
    return element;
}

QList<MacroEvent> readEvents(const XmlNode &macroElement)
{
    QList<MacroEvent> events;
    for (XmlNode item = macroElement.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        events.append(MacroEvent(item.intAttribute("delay"), item.attribute("type"), item.attribute("name"),
            item.intAttribute("keyCode"), item.attribute("state")));
    }
    return events;
}

// Every child element of the root is a macro and every child of a macro an event, whatever
// their names.
QList<Macro> readMacros(const XmlTree &tree)
{
    QList<Macro> macros;
    for (XmlNode element = tree.root().firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        Macro macro;
        macro.setIndex(element.intAttribute("index"));
        macro.setName(element.attribute("name"));
        macro.setEvents(readEvents(element));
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
    return readMacros(tree);
}

std::optional<Macro> loadMacroExchange(const QString &path, ReadError *error)
{
    XmlTree tree;
    if (!tree.load(path, error))
        return std::nullopt;
    const XmlNode element = tree.root().firstChildElement();
    if (element.isNull()) {
        if (error)
            *error = ReadError{path, 0, langText(QStringLiteral("readNoMacro"))};
        return std::nullopt;
    }
    Macro macro;
    macro.setName(element.attribute("name"));
    macro.setEvents(readEvents(element));
    return macro;
}

QList<Macro> loadMacros(const QString &xmlFolder)
{
    return loadMacroFile(storePath(xmlFolder));
}

QList<Macro> loadMacroFile(const QString &path)
{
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
