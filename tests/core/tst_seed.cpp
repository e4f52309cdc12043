/*
 * Checks the seed files that a new data folder is filled from: the device files of two models,
 * their default projects and the macro store. Device files are parsed directly with QDomDocument
 * to check each key and strip position rectangle, and the results are then compared with what
 * XmlStore::readMatching reports. A default project must match, byte for byte, what writeProject
 * produces for a new project of that model, and must read back with the expected lamps, profile
 * and lights.
 */
#include "macro/macrostore.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "testsupport.h"

#include <QDomDocument>
#include <QFile>
#include <QRect>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One child element of a device file: its tag name, its index attribute and the rectangle built
// from x, y, width and height.
struct Rectangle
{
    QString name;
    int index;
    QRect rect;
};

// An unopenable or unparsable file leaves the document empty, so its documentElement is null,
// which the callers check or compare against.
QDomDocument parse(const QString &path)
{
    QFile file(path);
    QDomDocument document;
    if (file.open(QIODevice::ReadOnly))
        document.setContent(&file);
    return document;
}

} // namespace

// The files a new data folder starts with: the device description files of the supported
// models, their default projects and the empty macro store.
class TestSeed : public QObject
{
    Q_OBJECT

private slots:
    void deviceFiles_data();
    void deviceFiles();
    void defaultProjects_data();
    void defaultProjects();
    void emptyMacroStore();
};

void TestSeed::deviceFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("keyCount");
    QTest::addColumn<int>("ledCount");
    QTest::addColumn<int>("stripLight");
    QTest::addColumn<int>("lamp");

    QTest::newRow("Tamor") << QStringLiteral("VARNOK Tamor") << 68 << 18 << 1 << 3;
    QTest::newRow("Sorel") << QStringLiteral("VARNOK Sorel") << 87 << 0 << 0 << 5;
}

// A bad attribute read with toInt gives 0, so a missing size shows up as an empty rectangle and
// fails the containment check.
void TestSeed::deviceFiles()
{
    QFETCH(QString, file);
    QFETCH(int, keyCount);
    QFETCH(int, ledCount);
    QFETCH(int, stripLight);
    QFETCH(int, lamp);

    const QString path
        = TestSupport::seedFolder() + QStringLiteral("/matching/") + file + QStringLiteral(".xml");
    const QDomElement root = parse(path).documentElement();
    QVERIFY(!root.isNull());
    QCOMPARE(root.attribute(QStringLiteral("device")), file);
    QCOMPARE(root.attribute(QStringLiteral("keyLight")), QStringLiteral("1"));
    QCOMPARE(root.attribute(QStringLiteral("stripLight")).toInt(), stripLight);
    QCOMPARE(root.attribute(QStringLiteral("lamp")).toInt(), lamp);
    const QRect picture(0, 0, root.attribute(QStringLiteral("width")).toInt(),
        root.attribute(QStringLiteral("height")).toInt());
    QVERIFY(!picture.isEmpty());

    QList<Rectangle> keys;
    QList<Rectangle> leds;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const Rectangle r {e.tagName(), e.attribute(QStringLiteral("index")).toInt(),
            QRect(e.attribute(QStringLiteral("x")).toInt(), e.attribute(QStringLiteral("y")).toInt(),
                e.attribute(QStringLiteral("width")).toInt(), e.attribute(QStringLiteral("height")).toInt())};
        // Every rectangle must be non-empty and lie wholly inside the picture; elements with
        // strip="1" count as strip LEDs and all others as keys.
        QVERIFY2(picture.contains(r.rect) && !r.rect.isEmpty(), qPrintable(r.name));
        (e.attribute(QStringLiteral("strip")) == QLatin1String("1") ? leds : keys).append(r);
    }
    QCOMPARE(keys.size(), keyCount);
    QCOMPARE(leds.size(), ledCount);

    QSet<int> indices;
    QSet<QString> names;
    for (const Rectangle &key : keys) {
        // Key indices must lie in 0 to 191, and both indices and tag names must be unique: the set
        // sizes must equal keyCount.
        QVERIFY2(key.index >= 0 && key.index < 192, qPrintable(key.name));
        indices.insert(key.index);
        names.insert(key.name);
    }
    QCOMPARE(indices.size(), keyCount);
    QCOMPARE(names.size(), keyCount);
    for (int i = 0; i < leds.size(); ++i)
        QCOMPARE(leds.at(i).index, i); // positions count along the strip from 0

    const QList<Rectangle> all = keys + leds;
    // Every pair of rectangles is compared once; for Tamor's 68 keys and 18 LEDs that is 86 × 85 /
    // 2 = 3655 pairs, and none may overlap.
    for (int i = 0; i < all.size(); ++i) {
        for (int j = i + 1; j < all.size(); ++j)
            QVERIFY2(!all[i].rect.intersects(all[j].rect),
                qPrintable(all[i].name + QLatin1Char('/') + all[j].name));
    }

    // The program's own reader sees the same model.
    const Matching matching = XmlStore::readMatching(path);
    QCOMPARE(matching.device(), file);
    QCOMPARE(matching.keys().size(), keyCount);
    QCOMPARE(matching.stripLeds().size(), ledCount);
    QCOMPARE(matching.width(), picture.width());
}

void TestSeed::defaultProjects_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("device");

    QTest::newRow("Tamor") << QStringLiteral("Tamor_68") << QStringLiteral("VARNOK Tamor");
    QTest::newRow("Sorel") << QStringLiteral("VARNOK Sorel") << QStringLiteral("VARNOK Sorel");
}

void TestSeed::defaultProjects()
{
    QFETCH(QString, name);
    QFETCH(QString, device);

    const QString seed = TestSupport::seedFolder();
    const QString path = seed + QStringLiteral("/project/") + name + QStringLiteral(".zelt");
    const QDomElement root = parse(path).documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("Parameters"));
    QCOMPARE(root.attribute(QStringLiteral("device")), device);
    QCOMPARE(root.attribute(QStringLiteral("name")), name);

    // The file is exactly what the program writes for a new project of that model.
    const Matching matching
        = XmlStore::readMatching(seed + QStringLiteral("/matching/") + device + QStringLiteral(".xml"));
    QTemporaryDir dir;
    const QString written = dir.filePath(name + QStringLiteral(".zelt"));
    // A fresh project for the model is written to a temporary folder, and the seed file must equal
    // those bytes exactly, so any change to the writer's output means regenerating the seed.
    QVERIFY(XmlStore::writeProject(ModelRules::newProject(matching, name, written)));
    QCOMPARE(TestSupport::readAll(path), TestSupport::readAll(written));

    Project listed;
    listed.setDevice(device);
    listed.setPath(path);
    const Project project = XmlStore::readProject(listed);
    QCOMPARE(project.name(), name);
    QCOMPARE(project.lampSize(), matching.lamp());
    // A new project is expected to have five lamps and one profile named Profile1 with ten lights;
    // the last light uses the default ribbon and the first is centred at the origin.
    QCOMPARE(project.lamps().size(), 5);
    QCOMPARE(project.profiles().size(), 1);
    const Profile profile = project.profiles().first();
    QCOMPARE(profile.name(), QStringLiteral("Profile1"));
    QCOMPARE(profile.lights().size(), 10);
    QCOMPARE(profile.lights().at(9).ribbon(), ModelRules::defaultRibbon());
    QCOMPARE(profile.lights().at(0).center(), QPoint(0, 0));
}

void TestSeed::emptyMacroStore()
{
    const QString xml = TestSupport::seedFolder() + QStringLiteral("/xml");
    QCOMPARE(
        parse(xml + QStringLiteral("/macro.xml")).documentElement().tagName(), QStringLiteral("Parameters"));
    // loadMacros is given the folder, not the file, and the seed store must give no macros.
    QVERIFY(MacroStore::loadMacros(xml).isEmpty());
}

QTEST_GUILESS_MAIN(TestSeed)
#include "tst_seed.moc"
