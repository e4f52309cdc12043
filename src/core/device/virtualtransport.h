#pragma once

#include "hidtransport.h"

#include <QHash>
#include <QMutex>

#include <memory>

class VirtualKeyboard;

// The "virtual" back end: keyboards that live in this process. Each keyboard presents the three
// interfaces of the real composite device; only interface 2, the configuration interface, is
// backed by its VirtualKeyboard, the others accept reports and never answer. Paths come in the
// two platform forms so that discovery's interface rule is exercised both ways: Windows-like
// paths that carry "MI_0n", and hidraw-like paths that carry only the interface number.
class VirtualTransport : public HidTransport
{
public:
    enum class PathStyle { Windows, Hidraw };

    // Starts with one keyboard answering "PLX68C" (vendor C5D9, product 4001).
    VirtualTransport();
    ~VirtualTransport() override;

    // The process's back end when it is the virtual one, else null.
    static VirtualTransport *active();
    // The first keyboard of the process's virtual back end, else null.
    static VirtualKeyboard *keyboard();

    std::shared_ptr<VirtualKeyboard> addKeyboard(const QString &modelCode, quint16 vendorId = 0xC5D9,
        quint16 productId = 0x4001, PathStyle style = PathStyle::Windows);
    void removeAllKeyboards();
    // Back to a single freshly reset default keyboard; open counts are cleared.
    void reset();
    QList<std::shared_ptr<VirtualKeyboard>> keyboards() const;
    // How often a path was opened since the last reset.
    int openCount(const QByteArray &path) const;

    QList<HidDeviceInfo> enumerate(quint16 vendorId, quint16 productId) override;
    DeviceHandle openPath(const QByteArray &path) override;
    QString name() const override { return QStringLiteral("virtual"); }

private:
    struct Entry
    {
        HidDeviceInfo info;
        std::shared_ptr<VirtualKeyboard> keyboard;
        bool answers = false; // only the configuration interface talks
    };

    // Expects m_mutex held.
    void addEntries(const std::shared_ptr<VirtualKeyboard> &keyboard, quint16 vendorId, quint16 productId,
        PathStyle style);

    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    QList<std::shared_ptr<VirtualKeyboard>> m_keyboards;
    QHash<QByteArray, int> m_openCounts;
    int m_nextSerial = 1;
};
