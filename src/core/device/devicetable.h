#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A vendor/product pair of the supported-device table.
struct SupportedDevice
{
    quint16 vendorId = 0;
    quint16 productId = 0;

    bool operator==(const SupportedDevice &o) const
    {
        return vendorId == o.vendorId && productId == o.productId;
    }
};

// A keyboard model of the supported-device table: the code the keyboard reports, the name the
// program shows and compares (a project's "device", the device file "matching/<name>.xml"), and
// its default project "project/<projectStem>.zelt" with the name that project is listed under.
struct KeyboardModel
{
    QString code;
    QString name;
    QString projectStem;
    QString projectName;

    bool operator==(const KeyboardModel &o) const
    {
        return code == o.code && name == o.name && projectStem == o.projectStem && projectName == o.projectName;
    }
};

// The supported-device table: which USB ids discovery asks, and which keyboard models there
// are. A new model is data only: a row here, its device file and its default project.
//
//     <device>
//         <item vid="C5D9" pid="4001"/>
//         <model code="PLX68C" name="VARNOK Tamor" project="Tamor_68" projectName="Tamor 68"/>
//     </device>
//
// A model's code defaults to its name, its project name to its project stem. The table the
// program uses is the embedded ":/xml/device.xml" followed by "xml/device.xml" of the data folder
// when there is one; rows of the second that the first has already are left out.
struct DeviceTable
{
    QList<SupportedDevice> devices;
    QList<KeyboardModel> models;

    // One table file; a missing or broken file, or a row whose ids are not hexadecimal numbers
    // of 16 bits or whose model has no name, contributes nothing.
    static DeviceTable read(const QString &path);
    // The embedded table extended by the data folder's; dataFolder empty: the current data folder.
    static DeviceTable load(const QString &dataFolder = QString());

    // The name of a model code; a code no model lists stands for itself.
    QString modelName(const QString &code) const;
    // The stems of the default projects, in table order.
    QStringList projectStems() const;
    // The model whose default project has this stem, or nullptr.
    const KeyboardModel *modelOfProject(const QString &stem) const;
    // Whether a vendor id belongs to a supported device.
    bool hasVendor(quint16 vendorId) const;
};
