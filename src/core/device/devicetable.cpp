/*
 * Reads supported-device table files and merges the embedded table with the data folder's.
 * Resource paths (starting with ':') are parsed directly, while other paths go through
 * XmlStore::readDocument. Each row becomes a SupportedDevice or a KeyboardModel, and a bad row is
 * dropped without failing the file. The lookups scan the lists in order, so when rows repeat, the
 * first one wins.
 */
#include "devicetable.h"

#include "model/xmlstore.h"
#include "shell/datapaths.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

// Accepts hexadecimal text with surrounding spaces that fits in 16 bits; e.g. " C5D9 " gives
// 0xC5D9, while "10000" or "G1" fails and leaves *value untouched.
bool parseId(const QString &text, quint16 *value)
{
    bool ok = false;
    const uint parsed = text.trimmed().toUInt(&ok, 16);
    if (!ok || parsed > 0xFFFF)
        return false;
    *value = static_cast<quint16>(parsed);
    return true;
}

} // namespace

DeviceTable DeviceTable::read(const QString &path)
{
    DeviceTable table;
    QDomDocument document;
    if (path.startsWith(QLatin1Char(':'))) {
        QFile file(path);
        // An unreadable or malformed resource leaves the table empty.
        if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
            return table;
    } else {
        // A table in the data folder is a user's file: it is vetted by the bounded reader first.
        document = XmlStore::readDocument(path);
    }
    const QDomElement root = document.documentElement();
    // A root other than <device>, including the empty document of a failed read, gives an empty
    // table.
    if (root.tagName() != QLatin1String("device"))
        return table;
    // Child elements of other kinds are skipped, and rows keep their file order.
    for (QDomElement row = root.firstChildElement(); !row.isNull(); row = row.nextSiblingElement()) {
        if (row.tagName() == QLatin1String("item")) {
            SupportedDevice device;
            // Both ids must parse, or the whole item is dropped.
            if (parseId(row.attribute(QStringLiteral("vid")), &device.vendorId)
                && parseId(row.attribute(QStringLiteral("pid")), &device.productId))
                table.devices.append(device);
        } else if (row.tagName() == QLatin1String("model")) {
            KeyboardModel model;
            model.name = row.attribute(QStringLiteral("name")).trimmed();
            // The name is what the program shows and compares, so a model without one is dropped.
            if (model.name.isEmpty())
                continue;
            // The default applies only when the attribute is absent; code="" keeps an empty code.
            model.code = row.attribute(QStringLiteral("code"), model.name);
            model.projectStem = row.attribute(QStringLiteral("project"));
            // As with the code, the project stem is used only when the attribute is missing.
            model.projectName = row.attribute(QStringLiteral("projectName"), model.projectStem);
            table.models.append(model);
        }
    }
    return table;
}

DeviceTable DeviceTable::load(const QString &dataFolder)
{
    // The embedded table never changes while the program runs.
    static const DeviceTable embedded = read(QStringLiteral(":/xml/device.xml"));
    // Copied, so merging never changes the cached embedded table.
    DeviceTable table = embedded;
    const QString folder = dataFolder.isEmpty() ? DataPaths::dataFolder() : dataFolder;
    const QString extension = folder + QStringLiteral("/xml/device.xml");
    // Without an extension file, the embedded table is returned as it is.
    if (!QFileInfo(extension).isFile())
        return table;
    const DeviceTable added = read(extension);
    // Devices already present, whether embedded or added earlier from the same file, are skipped.
    for (const SupportedDevice &device : added.devices) {
        if (!table.devices.contains(device))
            table.devices.append(device);
    }
    for (const KeyboardModel &model : added.models) {
        // A model is added only when neither its code nor its name is taken; e.g. an extension row
        // that reuses code PLX68C under another name is dropped, so it cannot rename an embedded
        // model.
        bool known = false;
        for (const KeyboardModel &existing : qAsConst(table.models))
            known = known || existing.code == model.code || existing.name == model.name;
        if (!known)
            table.models.append(model);
    }
    return table;
}

QString DeviceTable::modelName(const QString &code) const
{
    for (const KeyboardModel &model : models) {
        if (model.code == code)
            return model.name;
    }
    // An unknown code is returned unchanged, so it is shown and compared as itself.
    return code;
}

QStringList DeviceTable::projectStems() const
{
    QStringList stems;
    for (const KeyboardModel &model : models) {
        // Empty stems are skipped, and each repeated stem is kept once, in first-seen order.
        if (!model.projectStem.isEmpty() && !stems.contains(model.projectStem))
            stems.append(model.projectStem);
    }
    return stems;
}

const KeyboardModel *DeviceTable::modelOfProject(const QString &stem) const
{
    for (const KeyboardModel &model : models) {
        // Points into models, so the pointer is valid only while this table lives and is
        // unchanged.
        if (model.projectStem == stem)
            return &model;
    }
    return nullptr;
}

bool DeviceTable::hasVendor(quint16 vendorId) const
{
    for (const SupportedDevice &device : devices) {
        if (device.vendorId == vendorId)
            return true;
    }
    return false;
}
