/*
 * Maps the project model to and from its XML files. Each load function reads a file into an
 * XmlTree, walks it with XmlNode accessors into model objects, and runs an XmlChecker alongside;
 * an over-long or control-bearing name, a count over its limit or a repeated index stops the read,
 * and the function then gives nothing. Each write function builds an XmlElement tree in the file's
 * attribute order and hands it to writeDocument, which replaces the target atomically. The read*
 * forms wrap the load* forms and put defaults in place when a file cannot be read. Names pass
 * through XmlChecker::plainName on writing so that the checker accepts them when the file is read
 * back.
 */
#include "xmlstore.h"

#include "modelrules.h"
#include "shell/atomicfile.h"
#include "shell/boundedfile.h"
#include "shell/language.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace XmlStore {

namespace {

// Missing or non-numeric attributes read as 0 and a missing value as empty text, so an item
// element with no attributes still yields a Keyboard.
Keyboard readKeyboard(const XmlNode &item)
{
    Keyboard key;
    key.setIndex(item.intAttribute("index"));
    key.setMode(item.intAttribute("mode"));
    key.setModule(item.intAttribute("module"));
    key.setValue(item.attribute("value"));
    key.setRepeat(item.intAttribute("repeat"));
    return key;
}

// Child elements other than "ribbon" and "key" are skipped; each "ribbon" becomes one stop and
// each "key" one per-key colour, in document order. A missing rgb reads as white and a missing
// point as (0,0).
LightSetting readLightSetting(const XmlNode &item, bool defaultRibbon)
{
    LightSetting light;
    light.setIndex(item.intAttribute("index"));
    light.setState(item.intAttribute("state"));
    light.setMode(item.intAttribute("mode"));
    light.setDirection(item.intAttribute("direction"));
    light.setWidth(item.intAttribute("width"));
    light.setRgb1(item.colorAttribute("rgb1"));
    light.setRgb2(item.colorAttribute("rgb2"));
    light.setCenter(item.pointAttribute("center"));
    QList<RibItem> ribbon;
    QList<LightItem> keys;
    for (XmlNode child = item.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.hasTagName("ribbon"))
            ribbon.append(RibItem(child.colorAttribute("rgb"), child.pointAttribute("point")));
        else if (child.hasTagName("key"))
            keys.append(LightItem(child.intAttribute("keyIndex"), child.colorAttribute("rgb")));
    }
    // The defaults are used only when the file gives no stops at all; a single written stop keeps
    // the list exactly as written.
    if (ribbon.isEmpty() && defaultRibbon)
        ribbon = ModelRules::defaultRibbon();
    light.setRibbon(ribbon);
    light.setKeys(keys);
    return light;
}

XmlElement layerElement(const char *name, const QMap<int, Keyboard> &keys)
{
    XmlElement layer(name);
    // QMap iterates in ascending key-index order, which is the order the file lists them in.
    for (const Keyboard &key : keys) {
        // Attributes are set in the order the file lists them: index, mode, module, value, repeat.
        XmlElement &item = layer.appendChild(XmlElement("item"));
        item.setAttribute("index", key.index());
        item.setAttribute("mode", key.mode());
        item.setAttribute("module", key.module());
        item.setAttribute("value", key.value());
        item.setAttribute("repeat", key.repeat());
    }
    return layer;
}

// One "item" per light setting, in list order, holding its ribbon stops and then its key colours;
// readLightSetting accepts either order since it dispatches on the tag name.
XmlElement lightsElement(const QList<LightSetting> &lights)
{
    XmlElement lightElement("light");
    for (const LightSetting &light : lights) {
        XmlElement &item = lightElement.appendChild(XmlElement("item"));
        item.setAttribute("index", light.index());
        item.setAttribute("state", light.state());
        item.setAttribute("mode", light.mode());
        item.setAttribute("direction", light.direction());
        item.setAttribute("width", light.width());
        item.setAttribute("rgb1", light.rgb1());
        item.setAttribute("rgb2", light.rgb2());
        item.setAttribute("center", light.center());
        for (const RibItem &stop : light.ribbon()) {
            XmlElement &ribbon = item.appendChild(XmlElement("ribbon"));
            ribbon.setAttribute("rgb", stop.rgb());
            ribbon.setAttribute("point", stop.point());
        }
        for (const LightItem &key : light.keys()) {
            XmlElement &keyElement = item.appendChild(XmlElement("key"));
            keyElement.setAttribute("keyIndex", key.keyIndex());
            keyElement.setAttribute("rgb", key.rgb());
        }
    }
    return lightElement;
}

// The element's tag name becomes the key's name, so any child of a device file's root is read as a
// key, whatever it is called.
LayoutKey readLayoutKey(const XmlNode &element)
{
    LayoutKey key;
    key.setName(element.tagName());
    key.setLegend(element.attribute("legend"));
    key.setIndex(element.intAttribute("index"));
    key.setX(element.intAttribute("x"));
    key.setY(element.intAttribute("y"));
    key.setWidth(element.intAttribute("width"));
    key.setHeight(element.intAttribute("height"));
    return key;
}

// Starts from the listed project, so device and path come from the list and only what the file
// holds is replaced. With a checker, a failed check returns the project read so far; callers must
// ask the checker whether it is complete.
Project readProjectFrom(const XmlTree &tree, const Project &listed, XmlChecker *check)
{
    Project project = listed;
    const XmlNode root = tree.root();
    project.setCurrent(root.intAttribute("current"));
    project.setName(root.attribute("name"));
    // The device attribute is only checked here, not stored: the project keeps the device of its
    // list entry.
    if (check && (!check->name(root, project.name()) || !check->name(root, root.attribute("device"))))
        return project;
    project.setP1(root.intAttribute("p1"));
    project.setP2(root.intAttribute("p2"));
    project.setP3(root.intAttribute("p3"));

    const XmlNode lamp = root.firstChildElement("lamp");
    project.setLampSize(lamp.intAttribute("size"));
    QList<LampItem> lamps;
    for (XmlNode item = lamp.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
        lamps.append(LampItem(item.intAttribute("index"), item.intAttribute("value")));
    // A file with no lamp items gets three lamps, indices 0 to 2, each with value 0.
    if (lamps.isEmpty())
        lamps = {LampItem(0, 0), LampItem(1, 0), LampItem(2, 0)};
    project.setLamps(lamps);

    QList<Profile> profiles;
    QSet<int> seen;
    for (XmlNode element = root.firstChildElement("profile"); !element.isNull();
         element = element.nextSiblingElement("profile")) {
        // The count passed is the number this profile would make, so with maxProfiles 1000 the
        // 1001st profile fails. Once the checker has failed, every later check returns false, so a
        // failure inside readProfile also ends this loop at the next profile.
        if (check
            && (!check->count(element, profiles.size() + 1, maxProfiles)
                || !check->unique(element, element.intAttribute("index"), seen)))
            return project;
        profiles.append(readProfile(element, true, check));
    }
    project.setProfiles(profiles);
    return project;
}

} // namespace

QDomDocument readDocument(const QString &path)
{
    // The DOM parses and frees recursively; the bounded tree vets the file first.
    QByteArray bytes;
    ReadError error;
    if (BoundedFile::read(path, XmlTree::maxFileSize, &bytes, &error) != BoundedFile::Outcome::Read) {
        qDebug() << "open for read error..." << error.text();
        return QDomDocument();
    }
    XmlTree tree;
    QDomDocument document;
    // Both parsers must accept the bytes; the tree only vets them and is dropped afterwards, so
    // the caller gets the DOM alone.
    if (!tree.parse(bytes, &error) || !document.setContent(bytes)) {
        qDebug() << "setcontent error..." << error.text();
        return QDomDocument();
    }
    return document;
}

QDomElement readRoot(const QString &path)
{
    return readDocument(path).documentElement();
}

bool writeDocument(const QString &path, const XmlElement &root)
{
    QString error;
    if (!AtomicFile::write(path, root.toDocument(), &error)) {
        qDebug() << "open for add error!" << error;
        return false;
    }
    return true;
}

QString colorText(const QColor &color)
{
    // Written for every colour of every setting; QString::arg is far too slow for that.
    return QString::number(color.red()) % QLatin1Char(',') % QString::number(color.green()) % QLatin1Char(',')
        % QString::number(color.blue());
}

// Shares colorFromText with XmlNode: "10,20,30" gives (10,20,30) and fewer than three parts give
// white.
QColor parseColor(const QString &text)
{
    return colorFromText(text.toUtf8());
}

QString pointText(const QPoint &point)
{
    return QString::number(point.x()) % QLatin1Char(',') % QString::number(point.y());
}

// Fewer than two parts give (0,0); parts past the second are ignored.
QPoint parsePoint(const QString &text)
{
    return pointFromText(text.toUtf8());
}

// A missing attribute reads as empty text, which toInt rejects, so it gives 0 just as a malformed
// value does.
int intAttribute(const QDomElement &element, const QString &name)
{
    bool ok = false;
    const int value = element.attribute(name).toInt(&ok, 10);
    return ok ? value : 0;
}

// Without the index the element suits the exchange file, whose reader resets the index to 0
// anyway. The name is made plain so that reading it back passes the checker's name test.
XmlElement profileElement(const Profile &profile, bool withIndex)
{
    XmlElement element("profile");
    if (withIndex)
        element.setAttribute("index", profile.index());
    element.setAttribute("name", XmlChecker::plainName(profile.name()));
    element.appendChild(layerElement("key1", profile.key1()));
    element.appendChild(layerElement("key2", profile.key2()));
    element.appendChild(layerElement("key3", profile.key3()));
    element.appendChild(layerElement("key4", profile.key4()));
    element.appendChild(lightsElement(profile.lights()));
    return element;
}

Profile readProfileElement(const XmlNode &element, bool defaultRibbon)
{
    return readProfile(element, defaultRibbon, nullptr);
}

Profile readProfile(const XmlNode &element, bool defaultRibbon, XmlChecker *check)
{
    Profile profile;
    profile.setIndex(element.intAttribute("index"));
    profile.setName(element.attribute("name"));
    // A name failure returns before any layer is read, so the profile then holds only its index
    // and name.
    if (check && !check->name(element, profile.name()))
        return profile;
    static const char *const layerNames[] = {"key1", "key2", "key3", "key4"};
    // Layer n comes from element "key<n>"; a missing layer element is a null node whose child loop
    // runs zero times, giving an empty layer. Each layer has its own set of seen indices, so index
    // 5 may appear once in key1 and once in key2 but not twice in key1. Without a checker a
    // repeated index overwrites the earlier key in the map.
    for (int n = 1; n <= 4; ++n) {
        QMap<int, Keyboard> keys;
        QSet<int> seen;
        const XmlNode layer = element.firstChildElement(layerNames[n - 1]);
        for (XmlNode item = layer.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
            const Keyboard key = readKeyboard(item);
            if (check && !check->unique(item, key.index(), seen))
                return profile;
            keys.insert(key.index(), key);
        }
        profile.setLayer(n, keys);
    }
    // Fn flags are derived from all four layers, so they are updated only after every layer is
    // set.
    profile.updateFnFlags();
    QList<LightSetting> lights;
    const XmlNode lightElement = element.firstChildElement("light");
    // Light settings pass no checks: their count and indices are taken as the file gives them.
    for (XmlNode item = lightElement.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
        lights.append(readLightSetting(item, defaultRibbon));
    profile.setLights(lights);
    return profile;
}

bool writeProject(const Project &project)
{
    // The root is "Parameters" with its attributes in this order, then the lamp element, then
    // every profile with its index.
    XmlElement root("Parameters");
    root.setAttribute("current", project.current());
    root.setAttribute("device", XmlChecker::plainName(project.device()));
    root.setAttribute("name", XmlChecker::plainName(project.name()));
    root.setAttribute("p1", project.p1());
    root.setAttribute("p2", project.p2());
    root.setAttribute("p3", project.p3());

    XmlElement &lamp = root.appendChild(XmlElement("lamp"));
    lamp.setAttribute("size", project.lampSize());
    for (const LampItem &lampItem : project.lamps()) {
        XmlElement &item = lamp.appendChild(XmlElement("item"));
        item.setAttribute("index", lampItem.index());
        item.setAttribute("value", lampItem.value());
    }
    for (const Profile &profile : project.profiles())
        root.appendChild(profileElement(profile, true));
    return writeDocument(project.path(), root);
}

// The tree holds the text the nodes read from, so it must outlive readProjectFrom; the checker
// writes the first failure into error.
std::optional<Project> loadProject(const Project &listed, ReadError *error)
{
    XmlTree tree;
    if (!tree.load(listed.path(), error))
        return std::nullopt;
    XmlChecker check(tree, error);
    Project project = readProjectFrom(tree, listed, &check);
    if (!check.ok())
        return std::nullopt;
    return project;
}

Project readProject(const Project &listed)
{
    // A failed load, whether unreadable or refused by a check, falls through to the empty-tree
    // read below.
    if (std::optional<Project> project = loadProject(listed, nullptr))
        return *project;
    // What an empty document gives: the listed project with the default lamps.
    return readProjectFrom(XmlTree(), listed, nullptr);
}

std::optional<QList<Project>> loadProjectList(const QString &path, ReadError *error)
{
    XmlTree tree;
    // A missing list file succeeds with an empty tree, so the loop runs zero times and the list is
    // empty.
    if (!tree.loadIfPresent(path, error))
        return std::nullopt;
    QList<Project> projects;
    XmlChecker check(tree, error);
    int count = 0;
    for (XmlNode item = tree.root().firstChildElement("item"); !item.isNull();
         item = item.nextSiblingElement("item")) {
        Project project;
        project.setDevice(item.attribute("device"));
        project.setName(item.attribute("name"));
        project.setPath(item.attribute("path"));
        // The counter is raised before the check, so with maxKnownProjects 1000 the 1001st item
        // fails. Names are checked before the file test, so even a stale entry with a bad name
        // refuses the whole list.
        if (!check.count(item, ++count, maxKnownProjects) || !check.name(item, project.name())
            || !check.name(item, project.device()))
            return std::nullopt;
        // Entries whose path is not an existing regular file are dropped without an error.
        if (QFileInfo(project.path()).isFile())
            projects.append(project);
    }
    return projects;
}

bool writeProjectList(const QString &path, const QList<Project> &projects)
{
    XmlElement root("project");
    for (const Project &project : projects) {
        XmlElement &item = root.appendChild(XmlElement("item"));
        item.setAttribute("device", XmlChecker::plainName(project.device()));
        item.setAttribute("name", XmlChecker::plainName(project.name()));
        // The path is written as given; only device and name are made plain.
        item.setAttribute("path", project.path());
    }
    return writeDocument(path, root);
}

std::optional<Matching> loadMatching(const QString &path, ReadError *error)
{
    XmlTree tree;
    if (!tree.load(path, error))
        return std::nullopt;
    const XmlNode root = tree.root();
    Matching matching;
    matching.setPath(path);
    matching.setDevice(root.attribute("device"));
    XmlChecker check(tree, error);
    // Only the device name is checked; the key and strip lists have no count or uniqueness limit.
    if (!check.name(root, matching.device()))
        return std::nullopt;
    matching.setKeyLight(root.intAttribute("keyLight"));
    matching.setStripLight(root.intAttribute("stripLight"));
    matching.setLamp(root.intAttribute("lamp"));
    matching.setWidth(root.intAttribute("width"));
    matching.setHeight(root.intAttribute("height"));
    QList<LayoutKey> keys;
    QList<LayoutKey> leds;
    // Every child element is taken, whatever its tag; only the exact text "1" marks a strip
    // position, so "01" or "true" make an ordinary key.
    for (XmlNode child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Light-strip positions are marked so that they never become assignable keys.
        if (child.attribute("strip") == QLatin1String("1"))
            leds.append(readLayoutKey(child));
        else
            keys.append(readLayoutKey(child));
    }
    matching.setKeys(keys);
    matching.setStripLeds(leds);
    return matching;
}

Matching readMatching(const QString &path)
{
    if (std::optional<Matching> matching = loadMatching(path, nullptr))
        return *matching;
    // The empty device of this fallback is what readMatchings tests to leave the file out.
    Matching matching;
    matching.setPath(path);
    return matching;
}

QList<Matching> readMatchings(const QString &folder)
{
    QList<Matching> matchings;
    const QDir dir(folder);
    // Matched by suffix rather than a name filter: a wildcard pattern would load the regular
    // expression engine at every start for this one list.
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (!file.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
            continue;
        // Files that fail to read and files whose root has no device both come back with an empty
        // device and are skipped.
        const Matching matching = readMatching(dir.filePath(file));
        if (!matching.device().isEmpty())
            matchings.append(matching);
    }
    return matchings;
}

bool writeMatchingSummary(const QString &path, const QList<Matching> &matchings)
{
    XmlElement root("Parameters");
    for (const Matching &matching : matchings) {
        // One "item" per matching in list order, repeating the device's sizes and the path it was
        // read from.
        XmlElement &item = root.appendChild(XmlElement("item"));
        item.setAttribute("device", XmlChecker::plainName(matching.device()));
        item.setAttribute("keyLight", matching.keyLight());
        item.setAttribute("stripLight", matching.stripLight());
        item.setAttribute("lamp", matching.lamp());
        item.setAttribute("width", matching.width());
        item.setAttribute("height", matching.height());
        item.setAttribute("path", matching.path());
    }
    return writeDocument(path, root);
}

bool writeProfileFile(const QString &path, const Profile &profile)
{
    // The exchange file wraps a single profile, without its index, in a "Parameters" root.
    XmlElement root("Parameters");
    root.appendChild(profileElement(profile, false));
    return writeDocument(path, root);
}

std::optional<Profile> loadProfileFile(const QString &path, ReadError *error)
{
    XmlTree tree;
    if (!tree.load(path, error))
        return std::nullopt;
    // Only the first "profile" child is read; any later ones are ignored.
    const XmlNode element = tree.root().firstChildElement("profile");
    if (element.isNull()) {
        if (error)
            *error = ReadError{path, 0, langText(QStringLiteral("readNoProfile"))};
        return std::nullopt;
    }
    XmlChecker check(tree, error);
    // Stops are not defaulted here, so a light without stops stays without them.
    Profile profile = readProfile(element, false, &check);
    if (!check.ok())
        return std::nullopt;
    // The file's index is checked for nothing and not kept; every imported profile starts at 0.
    profile.setIndex(0);
    return profile;
}

std::optional<Profile> readProfileFile(const QString &path)
{
    return loadProfileFile(path, nullptr);
}

} // namespace XmlStore
