/*
 * Checks the project model's construction rules and the XML store that saves and reads projects,
 * the project list, device description files and single-profile exchange files. The helpers build
 * a project that fills every kind of stored value, the bare list entry the reader starts from and
 * the value reading that file should yield, so round-trip tests compare whole Project values.
 * Other tests pin the exact written layout, the reader's defaults on malformed input and that a
 * failed write keeps the old file.
 */
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keyboard assignment for the given key index, with repeat defaulting to 0 as most cases need.
Keyboard key(int index, int mode, int module, const QString &value, int repeat = 0)
{
    return TestSupport::assignment(index, mode, module, value, repeat);
}

// Lamp 3 and a 640 by 230 picture; newProject derives lampSize 3 from the lamp value, and a
// profile added later is centred at (320, 115).
Matching tamorLike()
{
    Matching m;
    m.setDevice(QStringLiteral("VARNOK Tamor"));
    m.setLamp(3);
    m.setWidth(640);
    m.setHeight(230);
    return m;
}

// A project that uses every kind of value the file can hold.
Project richProject(const QString &path)
{
    // The name holds & and < so the round trip proves attribute escaping, not just plain text.
    Project project = ModelRules::newProject(tamorLike(), QStringLiteral("Mein Projekt & <Test>"), path);
    ModelRules::addProfile(project, tamorLike());
    QList<Profile> profiles = project.profiles();
    Profile &first = profiles[0];
    // Keys are given out of index order (3, 0, 64), with a comma-separated value and a repeat of
    // 2, so ordering and every attribute are exercised.
    first.setKey1({{3, key(3, 4, 1, QStringLiteral("E9"))}, {0, key(0, 7, 0, QStringLiteral("1"))},
        {64, key(64, 2, 0, QStringLiteral("162,160,65"), 2)}});
    first.setKey2({{5, key(5, 3, 1, QStringLiteral("2"), 9)}});
    // An empty value checks that a blank attribute survives writing and reading.
    first.setKey4({{191, key(191, 10, 0, QString())}});
    QList<LightSetting> lights = first.lights();
    lights[0].setMode(9);
    lights[0].setRgb1(QColor(1, 2, 3));
    lights[0].setKeys({LightItem(22, QColor(10, 20, 30)), LightItem(23, QColor(255, 0, 128))});
    // Only light 5 gets a gradient; the other lights keep an empty ribbon and so receive the
    // default stops when read back.
    lights[5].setRibbon({RibItem(QColor(0, 0, 0), QPoint(0, 0)), RibItem(QColor(9, 8, 7), QPoint(100, 3))});
    // A negative coordinate checks that the centre's sign is kept.
    lights[5].setCenter(QPoint(-4, 17));
    first.setLights(lights);
    // A non-Latin name checks the file's UTF-8 encoding.
    profiles[1].setName(QStringLiteral("游戏"));
    project.setProfiles(profiles);
    project.setLamps({LampItem(0, 2), LampItem(1, 4), LampItem(2, 64), LampItem(3, 0), LampItem(4, 0)});
    // Points at the second profile, whose index is 2 after addProfile.
    project.setCurrent(2);
    return project;
}

// What a reader yields: listed fields from the project list, the rest from the file, with fn
// flags derived and default stops on settings that had none.
Project expectedAfterReading(Project project)
{
    // Mirrors what readProject does to a profile. The fn flags are recomputed from the keys, and
    // every light with an empty ribbon gets ModelRules::defaultRibbon().
    QList<Profile> profiles = project.profiles();
    for (Profile &profile : profiles) {
        profile.updateFnFlags();
        QList<LightSetting> lights = profile.lights();
        for (LightSetting &light : lights) {
            if (light.ribbon().isEmpty())
                light.setRibbon(ModelRules::defaultRibbon());
        }
        profile.setLights(lights);
    }
    project.setProfiles(profiles);
    return project;
}

// Copies only device, name and path, the fields the project list keeps; the reader must supply
// everything else from the file itself.
Project listed(const Project &project)
{
    Project entry;
    entry.setDevice(project.device());
    entry.setName(project.name());
    entry.setPath(project.path());
    return entry;
}

} // namespace

class TestXmlStore : public QObject
{
    Q_OBJECT

private slots:
    // newProject sets p1, p2 and p3 to 1, creates five lamp items and one profile with index 1
    // named "Profile1" and ten lights centred at (0, 0). addProfile returns the new profile's
    // index and moves p2 to it. The new profile's light 7 is centred at half the picture size,
    // (320, 115), with a green rgb2.
    void newProjectFollowsConstructionRules()
    {
        const Project project
            = ModelRules::newProject(tamorLike(), QStringLiteral("p"), QStringLiteral("/x/p.zelt"));
        QCOMPARE(project.p1(), 1);
        QCOMPARE(project.p2(), 1);
        QCOMPARE(project.p3(), 1);
        QCOMPARE(project.lampSize(), 3);
        QCOMPARE(project.lamps().size(), 5);
        QCOMPARE(project.profiles().size(), 1);
        const Profile profile = project.profiles().first();
        QCOMPARE(profile.index(), 1);
        QCOMPARE(profile.name(), QStringLiteral("Profile1"));
        QCOMPARE(profile.lights().size(), 10);
        for (const LightSetting &light : profile.lights())
            QCOMPARE(light.center(), QPoint(0, 0));

        // A profile added later is centred on the picture and fills the slot of its number.
        Project edited = project;
        QCOMPARE(ModelRules::addProfile(edited, tamorLike()), 2);
        QCOMPARE(edited.p2(), 2);
        QCOMPARE(edited.profiles().last().lights().at(7).center(), QPoint(320, 115));
        QCOMPARE(edited.profiles().last().lights().at(7).rgb2(), QColor(0, 255, 0));
    }

    // Profiles 1, 2 and 3 exist. Removing position 1 drops index 2, so the next add reuses 2
    // (named "Profile2"), and the one after takes 4, the lowest free index.
    void nextIndexReusesGaps()
    {
        Project project = ModelRules::newProject(tamorLike(), QStringLiteral("p"), QString());
        ModelRules::addProfile(project, tamorLike());
        ModelRules::addProfile(project, tamorLike());
        QCOMPARE(project.p3(), 3);
        QList<Profile> profiles = project.profiles();
        profiles.removeAt(1);
        project.setProfiles(profiles);
        QCOMPARE(ModelRules::addProfile(project, tamorLike()), 2);
        QCOMPARE(project.profiles().last().name(), QStringLiteral("Profile2"));
        QCOMPARE(ModelRules::addProfile(project, tamorLike()), 4);
    }

    void projectRoundTrip()
    {
        QTemporaryDir dir;
        const Project project = richProject(dir.filePath(QStringLiteral("p.zelt")));
        QVERIFY(XmlStore::writeProject(project));
        const Project read = XmlStore::readProject(listed(project));
        QCOMPARE(read, expectedAfterReading(project));
        // The mode-7 key with value "1" in key1 sets fn1 but not fn2.
        QVERIFY(read.profiles().first().fn1());
        QVERIFY(!read.profiles().first().fn2());
        QCOMPARE(read.profiles().at(1).name(), QStringLiteral("游戏"));
        // Saving what was read and reading it again is stable: nothing drifts on repeated saves.
        QVERIFY(XmlStore::writeProject(read));
        const QByteArray second = TestSupport::readAll(project.path());
        QVERIFY(XmlStore::writeProject(XmlStore::readProject(listed(project))));
        QCOMPARE(TestSupport::readAll(project.path()), second);
    }

    // Root attributes appear in alphabetical order with four-space indentation. All five lamp
    // items are written although lampSize is 3, and key sets with no entries are written as
    // self-closing elements.
    void projectFileLayout()
    {
        QTemporaryDir dir;
        Project project = ModelRules::newProject(
            tamorLike(), QStringLiteral("T"), dir.filePath(QStringLiteral("t.zelt")));
        QList<Profile> profiles = project.profiles();
        profiles[0].setKey1({{7, key(7, 1, 0, QStringLiteral("65"))}});
        profiles[0].setLights(profiles[0].lights().mid(0, 1));
        project.setProfiles(profiles);
        QVERIFY(XmlStore::writeProject(project));
        const QString text = QString::fromUtf8(TestSupport::readAll(project.path()));
        const QString expected = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Parameters current=\"1\" device=\"VARNOK Tamor\" name=\"T\" p1=\"1\" p2=\"1\" p3=\"1\">\n"
            "    <lamp size=\"3\">\n"
            "        <item index=\"0\" value=\"0\"/>\n"
            "        <item index=\"1\" value=\"0\"/>\n"
            "        <item index=\"2\" value=\"0\"/>\n"
            "        <item index=\"3\" value=\"0\"/>\n"
            "        <item index=\"4\" value=\"0\"/>\n"
            "    </lamp>\n"
            "    <profile index=\"1\" name=\"Profile1\">\n"
            "        <key1>\n"
            "            <item index=\"7\" mode=\"1\" module=\"0\" value=\"65\" repeat=\"0\"/>\n"
            "        </key1>\n"
            "        <key2/>\n"
            "        <key3/>\n"
            "        <key4/>\n"
            "        <light>\n"
            "            <item index=\"0\" state=\"1\" mode=\"0\" direction=\"0\" width=\"0\" "
            "rgb1=\"255,0,0\" "
            "rgb2=\"0,255,0\" center=\"0,0\"/>\n"
            "        </light>\n"
            "    </profile>\n"
            "</Parameters>\n");
        QCOMPARE(text, expected);
    }

    // Unparseable or empty files give current 0 and no profiles. A missing or non-numeric current
    // reads as 0. A two-part colour falls back to white, and one extra colour part is ignored. A
    // one-number centre gives (0, 0), while three numbers keep the first two. A light with no
    // ribbon gets six default stops, while one given stop stays a single stop. Item element names
    // such as foo and bar are not checked.
    void readerDefaultsAndMalformedInput_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("profiles");
        QTest::addColumn<QColor>("rgb1");
        QTest::addColumn<QPoint>("center");
        QTest::addColumn<int>("ribbonStops");

        QTest::newRow("not well-formed")
            << QByteArray("<Parameters current=\"1\"><profile") << 0 << 0 << QColor() << QPoint() << 0;
        QTest::newRow("empty file") << QByteArray() << 0 << 0 << QColor() << QPoint() << 0;
        QTest::newRow("missing current, two-component colour, one-number centre")
            << QByteArray("<Parameters name=\"x\"><profile index=\"1\" name=\"a\"><light>"
                          "<item index=\"0\" rgb1=\"10,20\" center=\"5\"/></light></profile></Parameters>")
            << 0 << 1 << QColor(255, 255, 255) << QPoint(0, 0) << 6;
        QTest::newRow("non-numeric attributes and other element names") << QByteArray(
            "<Parameters current=\"x2\"><profile index=\"1\"><key1><foo index=\"3\" mode=\"1\"/></key1>"
            "<light><bar index=\"0\" rgb1=\"1,2,3,4\" center=\"7,8,9\"><ribbon rgb=\"1,1,1\" "
            "point=\"3,0\"/></bar></light></profile></Parameters>") << 0 << 1
                                                                        << QColor(1, 2, 3) << QPoint(7, 8)
                                                                        << 1;
    }

    void readerDefaultsAndMalformedInput()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.zelt"));
        QVERIFY(TestSupport::writeAll(path, content));
        Project entry;
        entry.setPath(path);
        const Project project = XmlStore::readProject(entry);
        QTEST(project.current(), "current");
        QTEST(int(project.profiles().size()), "profiles");
        // None of these files has a lamp element, and the reader still yields three lamps of value
        // 0.
        QCOMPARE(project.lamps(), (QList<LampItem> {LampItem(0, 0), LampItem(1, 0), LampItem(2, 0)}));
        // current is 0 in every row, which matches no profile index, so no position is found.
        QCOMPARE(ModelRules::currentProfilePosition(project), -1);
        if (project.profiles().isEmpty())
            return;
        const LightSetting light = project.profiles().first().lights().first();
        QTEST(light.rgb1(), "rgb1");
        QTEST(light.center(), "center");
        QTEST(int(light.ribbon().size()), "ribbonStops");
    }

    // Items are taken from key1 by their attributes whatever their tag, even with module and
    // repeat missing. A mode-7 key with value "2" sets fn2, not fn1.
    void keyItemsAreReadWhateverTheirName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.zelt"));
        QVERIFY(TestSupport::writeAll(path,
            "<Parameters current=\"1\"><profile index=\"1\" name=\"a\"><key1>"
            "<x index=\"4\" mode=\"7\" module=\"0\" value=\"2\" repeat=\"0\"/>"
            "<z index=\"9\" mode=\"1\" value=\"66\"/>"
            "</key1></profile></Parameters>"));
        Project entry;
        entry.setPath(path);
        const Profile profile = XmlStore::readProject(entry).profiles().first();
        QCOMPARE(profile.key1().size(), 2);
        QCOMPARE(profile.key1().value(9).value(), QStringLiteral("66"));
        QVERIFY(!profile.fn1());
        QVERIFY(profile.fn2());
    }

    void failedWriteLeavesOldFileIntact()
    {
        ZELT_SKIP_WITHOUT_FULL_DISK();
        QTemporaryDir dir;
        Project project = richProject(dir.filePath(QStringLiteral("p.zelt")));
        QVERIFY(XmlStore::writeProject(project));
        const QByteArray before = TestSupport::readAll(project.path());

        // A file-size limit makes every write past 512 bytes fail, as a full disk would, and it
        // holds for privileged users too.
        bool written = true;
        {
            // Kept inside its own block so the limit object is destroyed before the checks below
            // read and list files.
            FileSizeLimit limit(512);
            project.setName(QStringLiteral("changed"));
            written = XmlStore::writeProject(project);
        }
        QVERIFY(!written);
        QCOMPARE(TestSupport::readAll(project.path()), before);
        // The folder still holds just the project file, so the failed write leaves no partial file
        // beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("p.zelt")});
    }

    void writingOverMalformedFileStartsFresh()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.xml"));
        QVERIFY(TestSupport::writeAll(path, "<<<garbage"));
        // An unreadable existing list is not an error for writing: it is replaced by an empty list
        // whose root is a bare project element.
        QVERIFY(XmlStore::writeProjectList(path, {}));
        QCOMPARE(TestSupport::readAll(path),
            QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project/>\n"));
    }

    void projectListDropsVanishedFiles()
    {
        QTemporaryDir dir;
        Project kept = richProject(dir.filePath(QStringLiteral("kept.zelt")));
        QVERIFY(XmlStore::writeProject(kept));
        Project gone = listed(kept);
        gone.setName(QStringLiteral("gone"));
        gone.setPath(dir.filePath(QStringLiteral("gone.zelt")));
        const QString listPath = dir.filePath(QStringLiteral("project.xml"));
        QVERIFY(XmlStore::writeProjectList(listPath, {gone, listed(kept)}));
        ReadError error;
        // An entry whose file no longer exists is dropped without setting the error; value_or
        // supplies an empty list if loading fails.
        const QList<Project> read = XmlStore::loadProjectList(listPath, &error).value_or(QList<Project>());
        QVERIFY(!error.isSet());
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first(), listed(kept));
    }

    void deviceFilesAndSummary()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("matching"));
        QVERIFY(QDir().mkpath(folder));
        // Child tag names become key names (Esc, A). An element with strip="1" goes to the strip
        // LEDs instead, so this file yields two keys and one LED.
        QVERIFY(TestSupport::writeAll(folder + QStringLiteral("/b.xml"),
            "<?xml version=\"1.0\"?><kb device=\"Model B\" keyLight=\"1\" stripLight=\"1\" lamp=\"3\" "
            "width=\"600\" "
            "height=\"200\"><Esc index=\"0\" x=\"4\" y=\"5\" width=\"40\" height=\"40\"/>"
            "<A index=\"64\" x=\"50\" y=\"5\" width=\"40\" height=\"40\"/>"
            "<Led1 strip=\"1\" index=\"0\" x=\"0\" y=\"190\" width=\"30\" height=\"8\"/></kb>"));
        // A file that is not XML is skipped without dropping the valid device file next to it.
        QVERIFY(TestSupport::writeAll(folder + QStringLiteral("/a.xml"), "not xml"));
        const QList<Matching> matchings = XmlStore::readMatchings(folder);
        QCOMPARE(matchings.size(), 1);
        const Matching m = matchings.first();
        QCOMPARE(m.device(), QStringLiteral("Model B"));
        QCOMPARE(m.path(), folder + QStringLiteral("/b.xml"));
        QCOMPARE(m.keys().size(), 2);
        QCOMPARE(m.keys().at(1).name(), QStringLiteral("A"));
        QCOMPARE(m.keys().at(1).rect(), QRect(50, 5, 40, 40));
        QCOMPARE(m.stripLeds().size(), 1);
        QCOMPARE(m.stripLeds().first().y(), 190);

        const QString summary = dir.filePath(QStringLiteral("matching.xml"));
        // The summary holds one item per device with its lamp value and file path, and no child
        // elements.
        QVERIFY(XmlStore::writeMatchingSummary(summary, matchings));
        const QDomElement item = XmlStore::readRoot(summary).firstChildElement(QStringLiteral("item"));
        QCOMPARE(item.attribute(QStringLiteral("lamp")), QStringLiteral("3"));
        QCOMPARE(item.attribute(QStringLiteral("path")), m.path());
        QVERIFY(item.firstChildElement().isNull());
    }

    // An exchange file carries no index, so a read profile has index 0. Unlike readProject, no
    // default stops are added, so an emptied ribbon stays empty. The fn flags are still derived. A
    // file without a profile element or a missing file yields no value.
    void profileExchangeFile()
    {
        QTemporaryDir dir;
        const Project project = richProject(QString());
        Profile profile = project.profiles().first();
        QList<LightSetting> lights = profile.lights();
        lights[1].setRibbon({});
        profile.setLights(lights);
        const QString path = dir.filePath(QStringLiteral("p.hp"));
        QVERIFY(XmlStore::writeProfileFile(path, profile));
        const QDomElement element = XmlStore::readRoot(path).firstChildElement(QStringLiteral("profile"));
        QVERIFY(!element.hasAttribute(QStringLiteral("index")));
        const std::optional<Profile> read = XmlStore::readProfileFile(path);
        QVERIFY(read.has_value());
        QCOMPARE(read->index(), 0);
        QCOMPARE(read->key1(), profile.key1());
        // No default stops on import: an empty gradient stays empty.
        QVERIFY(read->lights().at(1).ribbon().isEmpty());
        QCOMPARE(read->lights().at(5).ribbon(), profile.lights().at(5).ribbon());
        QVERIFY(read->fn1());

        const QString empty = dir.filePath(QStringLiteral("e.hp"));
        QVERIFY(TestSupport::writeAll(empty, "<Parameters><other/></Parameters>"));
        QVERIFY(!XmlStore::readProfileFile(empty).has_value());
        QVERIFY(!XmlStore::readProfileFile(dir.filePath(QStringLiteral("missing.hp"))).has_value());
    }
};

// Runs the XML store tests under a QCoreApplication; none of them needs a GUI.
QTEST_GUILESS_MAIN(TestXmlStore)
#include "tst_xmlstore.moc"
