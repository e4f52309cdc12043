#include "macrostore.h"

#include "model/modelrules.h"
#include "model/xmlstore.h"

#include <QDomDocument>

namespace MacroStore {

namespace {

QDomElement eventElement(QDomDocument &document, const MacroEvent &event)
{
    QDomElement item = document.createElement(QStringLiteral("item"));
    item.setAttribute(QStringLiteral("delay"), event.delay());
    item.setAttribute(QStringLiteral("type"), event.type());
    item.setAttribute(QStringLiteral("name"), event.name());
    item.setAttribute(QStringLiteral("keyCode"), event.keyCode());
    item.setAttribute(QStringLiteral("state"), event.state());
    return item;
}

QList<MacroEvent> readEvents(const QDomElement &macroElement)
{
    QList<MacroEvent> events;
    for (QDomElement item = macroElement.firstChildElement(); !item.isNull();
         item = item.nextSiblingElement()) {
        events.append(MacroEvent(XmlStore::intAttribute(item, QStringLiteral("delay")),
            item.attribute(QStringLiteral("type")), item.attribute(QStringLiteral("name")),
            XmlStore::intAttribute(item, QStringLiteral("keyCode")),
            item.attribute(QStringLiteral("state"))));
    }
    return events;
}

QDomDocument newDocument()
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    return document;
}

} // namespace

QString storePath(const QString &xmlFolder)
{
    return xmlFolder + QStringLiteral("/macro.xml");
}

QList<Macro> loadMacros(const QString &xmlFolder)
{
    QList<Macro> macros;
    const QDomElement root = XmlStore::readRoot(storePath(xmlFolder));
    for (QDomElement element = root.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        Macro macro;
        macro.setIndex(XmlStore::intAttribute(element, QStringLiteral("index")));
        macro.setName(element.attribute(QStringLiteral("name")));
        macro.setEvents(readEvents(element));
        macros.append(macro);
    }
    return macros;
}

bool saveMacros(const QString &path, const QList<Macro> &macros)
{
    QDomDocument document = XmlStore::documentForWriting(path);
    QDomElement root = document.createElement(QStringLiteral("Parameters"));
    for (const Macro &macro : macros) {
        QDomElement element = document.createElement(QStringLiteral("macro"));
        element.setAttribute(QStringLiteral("index"), macro.index());
        element.setAttribute(QStringLiteral("name"), macro.name());
        for (const MacroEvent &event : macro.events())
            element.appendChild(eventElement(document, event));
        root.appendChild(element);
    }
    document.appendChild(root);
    return XmlStore::writeDocument(path, document);
}

bool saveMacroEvents(const QString &path, int index, const QList<MacroEvent> &events)
{
    QDomDocument document = XmlStore::readDocument(path);
    const QDomElement root = document.documentElement();
    for (QDomElement element = root.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (XmlStore::intAttribute(element, QStringLiteral("index")) != index)
            continue;
        while (!element.firstChild().isNull())
            element.removeChild(element.firstChild());
        for (const MacroEvent &event : events)
            element.appendChild(eventElement(document, event));
        return XmlStore::writeDocument(path, document);
    }
    return false;
}

bool exportMacro(const QString &path, const Macro &macro)
{
    QDomDocument document = newDocument();
    QDomElement root = document.createElement(QStringLiteral("Parameters"));
    QDomElement element = document.createElement(QStringLiteral("macro"));
    element.setAttribute(QStringLiteral("name"), macro.name());
    for (const MacroEvent &event : macro.events())
        element.appendChild(eventElement(document, event));
    root.appendChild(element);
    document.appendChild(root);
    return XmlStore::writeDocument(path, document);
}

std::optional<Macro> importMacro(const QString &path)
{
    const QDomElement element = XmlStore::readRoot(path).firstChildElement();
    if (element.isNull())
        return std::nullopt;
    Macro macro;
    macro.setName(element.attribute(QStringLiteral("name")));
    macro.setEvents(readEvents(element));
    return macro;
}

int nextMacroIndex(const QList<Macro> &macros)
{
    QList<int> used;
    for (const Macro &macro : macros)
        used.append(macro.index());
    return ModelRules::smallestFreeIndex(used);
}

} // namespace MacroStore
