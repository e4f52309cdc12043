#include "xmlstore.h"

#include "modelrules.h"

#include <QDebug>
#include <QDir>
#include <QDomProcessingInstruction>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>

namespace XmlStore {

namespace {

QString attr(const QDomElement &element, const char *name)
{
    return element.attribute(QLatin1String(name));
}

int intAttr(const QDomElement &element, const char *name)
{
    return intAttribute(element, QLatin1String(name));
}

Keyboard readKeyboard(const QDomElement &item)
{
    Keyboard key;
    key.setIndex(intAttr(item, "index"));
    key.setMode(intAttr(item, "mode"));
    key.setModule(intAttr(item, "module"));
    key.setValue(attr(item, "value"));
    key.setRepeat(intAttr(item, "repeat"));
    return key;
}

LightSetting readLightSetting(const QDomElement &item, bool defaultRibbon)
{
    LightSetting light;
    light.setIndex(intAttr(item, "index"));
    light.setState(intAttr(item, "state"));
    light.setMode(intAttr(item, "mode"));
    light.setDirection(intAttr(item, "direction"));
    light.setWidth(intAttr(item, "width"));
    light.setRgb1(parseColor(attr(item, "rgb1")));
    light.setRgb2(parseColor(attr(item, "rgb2")));
    light.setCenter(parsePoint(attr(item, "center")));
    QList<RibItem> ribbon;
    QList<LightItem> keys;
    for (QDomElement child = item.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("ribbon"))
            ribbon.append(RibItem(parseColor(attr(child, "rgb")), parsePoint(attr(child, "point"))));
        else if (child.tagName() == QLatin1String("key"))
            keys.append(LightItem(intAttr(child, "keyIndex"), parseColor(attr(child, "rgb"))));
    }
    if (ribbon.isEmpty() && defaultRibbon)
        ribbon = ModelRules::defaultRibbon();
    light.setRibbon(ribbon);
    light.setKeys(keys);
    return light;
}

void appendLayer(
    QDomDocument &document, QDomElement &parent, const char *name, const QMap<int, Keyboard> &keys)
{
    QDomElement layer = document.createElement(QLatin1String(name));
    // QMap iterates in ascending key-index order, which is the order the file lists them in.
    for (const Keyboard &key : keys) {
        QDomElement item = document.createElement(QStringLiteral("item"));
        item.setAttribute(QStringLiteral("index"), key.index());
        item.setAttribute(QStringLiteral("mode"), key.mode());
        item.setAttribute(QStringLiteral("module"), key.module());
        item.setAttribute(QStringLiteral("value"), key.value());
        item.setAttribute(QStringLiteral("repeat"), key.repeat());
        layer.appendChild(item);
    }
    parent.appendChild(layer);
}

void appendLights(QDomDocument &document, QDomElement &parent, const QList<LightSetting> &lights)
{
    QDomElement lightElement = document.createElement(QStringLiteral("light"));
    for (const LightSetting &light : lights) {
        QDomElement item = document.createElement(QStringLiteral("item"));
        item.setAttribute(QStringLiteral("index"), light.index());
        item.setAttribute(QStringLiteral("state"), light.state());
        item.setAttribute(QStringLiteral("mode"), light.mode());
        item.setAttribute(QStringLiteral("direction"), light.direction());
        item.setAttribute(QStringLiteral("width"), light.width());
        item.setAttribute(QStringLiteral("rgb1"), colorText(light.rgb1()));
        item.setAttribute(QStringLiteral("rgb2"), colorText(light.rgb2()));
        item.setAttribute(QStringLiteral("center"), pointText(light.center()));
        for (const RibItem &stop : light.ribbon()) {
            QDomElement ribbon = document.createElement(QStringLiteral("ribbon"));
            ribbon.setAttribute(QStringLiteral("rgb"), colorText(stop.rgb()));
            ribbon.setAttribute(QStringLiteral("point"), pointText(stop.point()));
            item.appendChild(ribbon);
        }
        for (const LightItem &key : light.keys()) {
            QDomElement keyElement = document.createElement(QStringLiteral("key"));
            keyElement.setAttribute(QStringLiteral("keyIndex"), key.keyIndex());
            keyElement.setAttribute(QStringLiteral("rgb"), colorText(key.rgb()));
            item.appendChild(keyElement);
        }
        lightElement.appendChild(item);
    }
    parent.appendChild(lightElement);
}

LayoutKey readLayoutKey(const QDomElement &element)
{
    LayoutKey key;
    key.setName(element.tagName());
    key.setIndex(intAttr(element, "index"));
    key.setX(intAttr(element, "x"));
    key.setY(intAttr(element, "y"));
    key.setWidth(intAttr(element, "width"));
    key.setHeight(intAttr(element, "height"));
    return key;
}

} // namespace

QDomDocument readDocument(const QString &path)
{
    QDomDocument document;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "open for read error...";
        return document;
    }
    if (!document.setContent(&file)) {
        qDebug() << "setcontent error...";
        return QDomDocument();
    }
    return document;
}

QDomElement readRoot(const QString &path)
{
    return readDocument(path).documentElement();
}

QDomDocument documentForWriting(const QString &path)
{
    QDomDocument document;
    if (QFileInfo::exists(path))
        document = readDocument(path);
    const QDomElement root = document.documentElement();
    if (root.isNull()) {
        document = QDomDocument();
        document.appendChild(document.createProcessingInstruction(
            QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    } else {
        document.removeChild(root);
    }
    return document;
}

bool writeDocument(const QString &path, const QDomDocument &document)
{
    // The old file stays whole until the new one is complete: a crash or a full disk must never
    // leave a truncated project or macro store behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qDebug() << "open for add error!";
        return false;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    document.save(out, 4);
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        qDebug() << "open for add error!" << file.errorString();
        return false;
    }
    return true;
}

QString colorText(const QColor &color)
{
    return QStringLiteral("%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue());
}

QColor parseColor(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (text.isEmpty() || parts.size() < 3)
        return QColor(255, 255, 255);
    return QColor(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
}

QString pointText(const QPoint &point)
{
    return QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
}

QPoint parsePoint(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (text.isEmpty() || parts.size() < 2)
        return QPoint(0, 0);
    return QPoint(parts.at(0).toInt(), parts.at(1).toInt());
}

int intAttribute(const QDomElement &element, const QString &name)
{
    bool ok = false;
    const int value = element.attribute(name).toInt(&ok, 10);
    return ok ? value : 0;
}

QDomElement profileElement(QDomDocument &document, const Profile &profile, bool withIndex)
{
    QDomElement element = document.createElement(QStringLiteral("profile"));
    if (withIndex)
        element.setAttribute(QStringLiteral("index"), profile.index());
    element.setAttribute(QStringLiteral("name"), profile.name());
    appendLayer(document, element, "key1", profile.key1());
    appendLayer(document, element, "key2", profile.key2());
    appendLayer(document, element, "key3", profile.key3());
    appendLayer(document, element, "key4", profile.key4());
    appendLights(document, element, profile.lights());
    return element;
}

Profile readProfileElement(const QDomElement &element, bool defaultRibbon)
{
    Profile profile;
    profile.setIndex(intAttr(element, "index"));
    profile.setName(attr(element, "name"));
    for (int n = 1; n <= 4; ++n) {
        QMap<int, Keyboard> keys;
        const QDomElement layer = element.firstChildElement(QStringLiteral("key%1").arg(n));
        for (QDomElement item = layer.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
            const Keyboard key = readKeyboard(item);
            keys.insert(key.index(), key);
        }
        profile.setLayer(n, keys);
    }
    profile.updateFnFlags();
    QList<LightSetting> lights;
    const QDomElement lightElement = element.firstChildElement(QStringLiteral("light"));
    for (QDomElement item = lightElement.firstChildElement(); !item.isNull();
         item = item.nextSiblingElement())
        lights.append(readLightSetting(item, defaultRibbon));
    profile.setLights(lights);
    return profile;
}

bool writeProject(const Project &project)
{
    QDomDocument document = documentForWriting(project.path());
    QDomElement root = document.createElement(QStringLiteral("Parameters"));
    root.setAttribute(QStringLiteral("current"), project.current());
    root.setAttribute(QStringLiteral("device"), project.device());
    root.setAttribute(QStringLiteral("name"), project.name());
    root.setAttribute(QStringLiteral("p1"), project.p1());
    root.setAttribute(QStringLiteral("p2"), project.p2());
    root.setAttribute(QStringLiteral("p3"), project.p3());

    QDomElement lamp = document.createElement(QStringLiteral("lamp"));
    lamp.setAttribute(QStringLiteral("size"), project.lampSize());
    for (const LampItem &item : project.lamps()) {
        QDomElement lampItem = document.createElement(QStringLiteral("item"));
        lampItem.setAttribute(QStringLiteral("index"), item.index());
        lampItem.setAttribute(QStringLiteral("value"), item.value());
        lamp.appendChild(lampItem);
    }
    root.appendChild(lamp);
    for (const Profile &profile : project.profiles())
        root.appendChild(profileElement(document, profile, true));
    document.appendChild(root);
    return writeDocument(project.path(), document);
}

Project readProject(const Project &listed)
{
    Project project = listed;
    const QDomElement root = readRoot(listed.path());
    project.setCurrent(intAttr(root, "current"));
    project.setName(attr(root, "name"));
    project.setP1(intAttr(root, "p1"));
    project.setP2(intAttr(root, "p2"));
    project.setP3(intAttr(root, "p3"));

    const QDomElement lamp = root.firstChildElement(QStringLiteral("lamp"));
    project.setLampSize(intAttr(lamp, "size"));
    QList<LampItem> lamps;
    for (QDomElement item = lamp.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
        lamps.append(LampItem(intAttr(item, "index"), intAttr(item, "value")));
    if (lamps.isEmpty())
        lamps = {LampItem(0, 0), LampItem(1, 0), LampItem(2, 0)};
    project.setLamps(lamps);

    QList<Profile> profiles;
    for (QDomElement element = root.firstChildElement(QStringLiteral("profile")); !element.isNull();
         element = element.nextSiblingElement(QStringLiteral("profile")))
        profiles.append(readProfileElement(element, true));
    project.setProfiles(profiles);
    return project;
}

QList<Project> readProjectList(const QString &path)
{
    QList<Project> projects;
    const QDomElement root = readRoot(path);
    for (QDomElement item = root.firstChildElement(QStringLiteral("item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("item"))) {
        Project project;
        project.setDevice(attr(item, "device"));
        project.setName(attr(item, "name"));
        project.setPath(attr(item, "path"));
        if (QFileInfo(project.path()).isFile())
            projects.append(project);
    }
    return projects;
}

bool writeProjectList(const QString &path, const QList<Project> &projects)
{
    QDomDocument document = documentForWriting(path);
    QDomElement root = document.createElement(QStringLiteral("project"));
    for (const Project &project : projects) {
        QDomElement item = document.createElement(QStringLiteral("item"));
        item.setAttribute(QStringLiteral("device"), project.device());
        item.setAttribute(QStringLiteral("name"), project.name());
        item.setAttribute(QStringLiteral("path"), project.path());
        root.appendChild(item);
    }
    document.appendChild(root);
    return writeDocument(path, document);
}

Matching readMatching(const QString &path)
{
    Matching matching;
    matching.setPath(path);
    const QDomElement root = readRoot(path);
    if (root.isNull())
        return matching;
    matching.setDevice(attr(root, "device"));
    matching.setKeyLight(intAttr(root, "keyLight"));
    matching.setStripLight(intAttr(root, "stripLight"));
    matching.setLamp(intAttr(root, "lamp"));
    matching.setWidth(intAttr(root, "width"));
    matching.setHeight(intAttr(root, "height"));
    QList<LayoutKey> keys;
    QList<LayoutKey> leds;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Light-strip positions are marked so that they never become assignable keys.
        if (attr(child, "strip") == QLatin1String("1"))
            leds.append(readLayoutKey(child));
        else
            keys.append(readLayoutKey(child));
    }
    matching.setKeys(keys);
    matching.setStripLeds(leds);
    return matching;
}

QList<Matching> readMatchings(const QString &folder)
{
    QList<Matching> matchings;
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const Matching matching = readMatching(dir.filePath(file));
        if (!matching.device().isEmpty())
            matchings.append(matching);
    }
    return matchings;
}

bool writeMatchingSummary(const QString &path, const QList<Matching> &matchings)
{
    QDomDocument document = documentForWriting(path);
    QDomElement root = document.createElement(QStringLiteral("Parameters"));
    for (const Matching &matching : matchings) {
        QDomElement item = document.createElement(QStringLiteral("item"));
        item.setAttribute(QStringLiteral("device"), matching.device());
        item.setAttribute(QStringLiteral("keyLight"), matching.keyLight());
        item.setAttribute(QStringLiteral("stripLight"), matching.stripLight());
        item.setAttribute(QStringLiteral("lamp"), matching.lamp());
        item.setAttribute(QStringLiteral("width"), matching.width());
        item.setAttribute(QStringLiteral("height"), matching.height());
        item.setAttribute(QStringLiteral("path"), matching.path());
        root.appendChild(item);
    }
    document.appendChild(root);
    return writeDocument(path, document);
}

bool writeProfileFile(const QString &path, const Profile &profile)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = document.createElement(QStringLiteral("Parameters"));
    root.appendChild(profileElement(document, profile, false));
    document.appendChild(root);
    return writeDocument(path, document);
}

std::optional<Profile> readProfileFile(const QString &path)
{
    const QDomElement element = readRoot(path).firstChildElement(QStringLiteral("profile"));
    if (element.isNull())
        return std::nullopt;
    Profile profile = readProfileElement(element, false);
    profile.setIndex(0);
    return profile;
}

} // namespace XmlStore
