#include "app/mainwindow.h"
#include "app/shellprompts.h"
#include "compiler/hdfile.h"
#include "device/devicediscovery.h"
#include "device/virtualkeyboard.h"
#include "device/virtualtransport.h"
#include "device/writedialog.h"
#include "keyedit/deviceview.h"
#include "keyedit/zeltbutton.h"
#include "shell/datapaths.h"
#include "testsupport.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

// A keyboard model the program has never heard of arrives as data only: a row of the
// supported-device table, its device file and its default project, all in the data folder. With
// nothing else changed it is found on the USB bus, offered as a default project, drawn, built
// and downloaded.
class TestNewModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void modelFromFilesAlone();

private:
    std::unique_ptr<TempDataFolder> m_data;
    QTemporaryDir m_config;
};

namespace {

const char deviceTable[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<device>
    <item vid="1D50" pid="61A3"/>
    <model code="BRK40" name="VARNOK Brisk" project="Brisk_40" projectName="Brisk 40"/>
</device>
)";

// Four caps in a row: Esc, A, B and a wide Space.
const char deviceFile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Parameters device="VARNOK Brisk" keyLight="1" stripLight="0" lamp="5" width="300" height="60">
    <Esc legend="Esc" index="0" x="10" y="10" width="36" height="36"/>
    <A legend="A" index="31" x="50" y="10" width="36" height="36"/>
    <B legend="B" index="50" x="90" y="10" width="36" height="36"/>
    <Space legend="Space" index="66" x="130" y="10" width="160" height="36"/>
</Parameters>
)";

// Key A of the first layer sends B (virtual-key code 66).
const char defaultProject[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Parameters current="1" device="VARNOK Brisk" name="Brisk 40" p1="1" p2="0" p3="0">
    <lamp size="5">
        <item index="0" value="0"/>
        <item index="1" value="0"/>
        <item index="2" value="0"/>
        <item index="3" value="0"/>
        <item index="4" value="0"/>
    </lamp>
    <profile index="1" name="Profile1">
        <key1>
            <item index="31" mode="1" module="0" value="66" repeat="0"/>
        </key1>
        <key2/>
        <key3/>
        <key4/>
        <light>
%1        </light>
    </profile>
</Parameters>
)";

// The ten lighting presets of a new profile: five of the key area, five of the strip.
QByteArray projectFile()
{
    QString lights;
    for (int i = 0; i < 10; ++i)
        lights += QStringLiteral("            <item index=\"%1\" state=\"1\" mode=\"0\" direction=\"0\" width=\"0\" "
                                 "rgb1=\"255,0,0\" rgb2=\"0,255,0\" center=\"0,0\"/>\n")
                      .arg(i);
    return QString::fromLatin1(defaultProject).arg(lights).toUtf8();
}

} // namespace

void TestNewModel::initTestCase()
{
    qputenv("ZELT_NO_UPDATE_CHECK", "1");
    qputenv("ZELT_HID_BACKEND", "virtual");
    QVERIFY(VirtualTransport::active());
    m_data = std::make_unique<TempDataFolder>();
    DataPaths::setLanguageSettingFileOverride(m_config.filePath(QStringLiteral("language/language.ini")));
    const QString data = m_data->path();
    QVERIFY(TestSupport::writeAll(data + QStringLiteral("/xml/device.xml"), deviceTable));
    QVERIFY(TestSupport::writeAll(data + QStringLiteral("/matching/VARNOK Brisk.xml"), deviceFile));
    QVERIFY(TestSupport::writeAll(data + QStringLiteral("/project/Brisk_40.zelt"), projectFile()));
}

void TestNewModel::cleanupTestCase()
{
    ShellPrompts::setSaveFileChooser({});
    DataPaths::setLanguageSettingFileOverride(QString());
}

void TestNewModel::modelFromFilesAlone()
{
    VirtualTransport::active()->reset();
    const std::shared_ptr<VirtualKeyboard> brisk
        = VirtualTransport::active()->addKeyboard(QStringLiteral("BRK40"), 0x1D50, 0x61A3);

    // Discovered: by the search, and by the hot-plug filter (another vendor than the first model).
    const QList<DeviceItem> found = DeviceDiscovery::searchDevice();
    QVERIFY(found.contains(DeviceItem(QStringLiteral("VARNOK Brisk"), true)));
    QVERIFY(found.contains(DeviceItem(QStringLiteral("VARNOK Tamor"), true)));
    QVERIFY(DeviceDiscovery::isKeyboardInterfaceName(
        QStringLiteral("\\\\?\\HID#VID_1D50&PID_61A3&MI_02#8&1&0&0000#{4d1e55b2}")));
    QVERIFY(!DeviceDiscovery::isKeyboardInterfaceName(
        QStringLiteral("\\\\?\\HID#VID_1D51&PID_61A3&MI_02#8&1&0&0000#{4d1e55b2}")));

    MainWindow window;
    window.menuLanguageEnglish();
    QTRY_VERIFY(window.devices().contains(DeviceItem(QStringLiteral("VARNOK Brisk"), true)));

    // Offered: with no list of the user's yet, its default project follows the shipped ones.
    const QString projectPath = m_data->path() + QStringLiteral("/project/Brisk_40.zelt");
    const QList<Project> projects = window.projects();
    QVERIFY(!projects.isEmpty());
    QCOMPARE(projects.last().path(), projectPath);
    QCOMPARE(projects.last().device(), QStringLiteral("VARNOK Brisk"));
    QCOMPARE(projects.last().name(), QStringLiteral("Brisk 40"));

    // Drawn: the edit page shows the four caps of the device file where it places them.
    window.on_pageWelcome_openProject(projectPath);
    QVERIFY(window.isProjectOpen());
    QList<DeviceView *> views = window.findChildren<DeviceView *>();
    views.erase(std::remove_if(views.begin(), views.end(),
                    [](DeviceView *view) { return view->matching().device() != QLatin1String("VARNOK Brisk"); }),
        views.end());
    QVERIFY(!views.isEmpty());
    QList<int> indices;
    for (ZeltButton *button : views.first()->buttons())
        indices.append(button->index());
    std::sort(indices.begin(), indices.end());
    QCOMPARE(indices, QList<int>({0, 31, 50, 66}));
    ZeltButton *space = views.first()->button(66);
    QVERIFY(space);
    QVERIFY(space->width() > 3 * views.first()->button(50)->width());

    // Built: the image names the model and key A sends B.
    const QString imagePath = m_data->path() + QStringLiteral("/out/brisk.hd");
    QVERIFY(QDir().mkpath(QFileInfo(imagePath).absolutePath()));
    ShellPrompts::setSaveFileChooser(
        [imagePath](QWidget *, const QString &, const QString &, const QString &) { return imagePath; });
    window.on_btnCompile_clicked();
    const HdFile::ReadResult built = HdFile::read(imagePath);
    QVERIFY2(built.ok, qPrintable(built.error));
    QCOMPARE(built.device, QStringLiteral("VARNOK Brisk"));
    QCOMPARE(built.image.mid(4 * 31, 4), QByteArray::fromHex("00000500"));

    // Downloaded: into the new keyboard, not the other one on the bus.
    const QByteArray tamorBefore = VirtualTransport::keyboard()->memory();
    window.on_btnWrite_clicked();
    auto *dialog = window.findChild<WriteDialog *>();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([dialog] { return !dialog->isBusy(); }, 60000));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("labStatus"))->text(), QStringLiteral("Download complete!"));
    QCOMPARE(brisk->memory(), built.image.bytes());
    QVERIFY(brisk->isFinished());
    QCOMPARE(VirtualTransport::keyboard()->memory(), tamorBefore);
}

QTEST_MAIN(TestNewModel)
#include "tst_newmodel.moc"
