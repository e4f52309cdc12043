/*
 * Builds and edits Project values by the profile rules: a new profile index is the smallest free
 * integer from 1, names are made unique with a " (N)" suffix, and the download slots p1..p3 hold
 * profile indices, where 0 or less means none. Every editing function copies the profile list out
 * of the project, changes the copy and stores it back with setProfiles, because the getters return
 * values. Profiles are found by their index rather than their position in the list; only
 * removeProfile takes a position.
 */
#include "modelrules.h"

#include <vector>

namespace ModelRules {

int smallestFreeIndex(const QList<int> &used)
{
    // The answer is at most used.size() + 1, so one pass over a table of that size finds it;
    // searching the list for each candidate made a store of many macros quadratic.
    std::vector<bool> taken(size_t(used.size()) + 2, false);
    for (const int index : used) {
        // Values outside 1..size+1 cannot be the answer, so they are skipped and never index past
        // the table. For example, used {1, 2, 5} gives a table of five entries; 5 is above 4 and
        // ignored, 1 and 2 are marked, and the result is 3.
        if (index >= 1 && index <= used.size() + 1)
            taken[size_t(index)] = true;
    }
    int candidate = 1;
    // At most size values are marked, so a free value turns up by size+1; the table has size+2
    // entries, so that last candidate is still in range.
    while (taken[size_t(candidate)])
        ++candidate;
    return candidate;
}

int nextProfileIndex(const QList<Profile> &profiles)
{
    QList<int> used;
    for (const Profile &profile : profiles)
        used.append(profile.index());
    return smallestFreeIndex(used);
}

// Only the lighting settings are filled and all four layers stay empty maps. Each of the ten
// settings starts on, in mode 0, red to green, centred on the picture by integer division: a 401
// by 150 picture gives (200,75).
Profile newProfile(int index, const Matching &matching)
{
    Profile profile;
    profile.setIndex(index);
    profile.setName(QStringLiteral("Profile%1").arg(index));
    QList<LightSetting> lights;
    for (int i = 0; i < 10; ++i) {
        LightSetting light;
        light.setIndex(i);
        light.setState(1);
        light.setMode(0);
        light.setDirection(0);
        light.setWidth(0);
        light.setRgb1(QColor(255, 0, 0));
        light.setRgb2(QColor(0, 255, 0));
        light.setCenter(QPoint(matching.width() / 2, matching.height() / 2));
        lights.append(light);
    }
    profile.setLights(lights);
    return profile;
}

Project newProject(const Matching &matching, const QString &name, const QString &path)
{
    Project project;
    project.setDevice(matching.device());
    project.setName(name);
    project.setPath(path);
    // All three download slots start on profile 1, the only profile there is.
    project.setP1(1);
    project.setP2(1);
    project.setP3(1);
    project.setLampSize(matching.lamp());
    QList<LampItem> lamps;
    // Five lamps, 0..4, each showing nothing, whatever lampSize the model gives.
    for (int i = 0; i < 5; ++i)
        lamps.append(LampItem(i, 0));
    project.setLamps(lamps);
    project.setCurrent(1);
    // The first profile of a new project has its centres at (0,0), while profiles added later keep
    // the picture centre from newProfile.
    Profile first = newProfile(1, matching);
    QList<LightSetting> lights = first.lights();
    for (LightSetting &light : lights)
        light.setCenter(QPoint(0, 0));
    first.setLights(lights);
    project.setProfiles({first});
    return project;
}

int addProfile(Project &project, const Matching &matching)
{
    QList<Profile> profiles = project.profiles();
    const int index = nextProfileIndex(profiles);
    Profile profile = newProfile(index, matching);
    // A user may already have renamed another profile to "Profile<index>", so the default name
    // still goes through the unique-name pass.
    profile.setName(uniqueProfileName(profiles, profile.name()));
    profiles.append(profile);
    project.setProfiles(profiles);
    // Only indices 2 and 3 fill a slot; any other index, including a freed index 1 taken again,
    // leaves all the slots as they are.
    if (index == 2)
        project.setP2(2);
    else if (index == 3)
        project.setP3(3);
    return index;
}

int currentProfilePosition(const Project &project)
{
    const QList<Profile> profiles = project.profiles();
    for (int i = 0; i < profiles.size(); ++i) {
        if (profiles.at(i).index() == project.current())
            return i;
    }
    return -1;
}

QString uniqueProfileName(const QList<Profile> &profiles, const QString &name, int except)
{
    const auto taken = [&profiles, except](const QString &candidate) {
        for (const Profile &profile : profiles) {
            if (profile.index() != except && profile.name() == candidate)
                return true;
        }
        return false;
    };
    if (!taken(name))
        return name;
    // Counts up from 2 until a name is free, which has to happen because the list is finite: with
    // "Main" and "Main (2)" both taken, the result is "Main (3)".
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (!taken(candidate))
            return candidate;
    }
}

QList<Profile> downloadProfiles(const Project &project)
{
    QList<Profile> result;
    // The same profile index in two slots adds that profile twice, once for each slot.
    for (const int slot : {project.p1(), project.p2(), project.p3()}) {
        if (slot <= 0)
            continue;
        const QList<Profile> &profiles = project.profiles();
        for (int i = profiles.size() - 1; i >= 0; --i) {
            if (profiles.at(i).index() == slot) {
                result.append(profiles.at(i));
                break;
            }
        }
    }
    return result;
}

QList<int> emptyCheckedSlots(const Project &project)
{
    QList<int> empty;
    const int values[3] = {project.p1(), project.p2(), project.p3()};
    for (int slot = 0; slot < 3; ++slot) {
        if (values[slot] < 1)
            continue;
        bool found = false;
        for (const Profile &profile : project.profiles())
            found = found || profile.index() == values[slot];
        if (!found)
            empty.append(slot + 1);
    }
    return empty;
}

void setDownloadSlot(Project &project, int slot, int profileIndex)
{
    switch (slot) {
    case 1: project.setP1(profileIndex); break;
    case 2: project.setP2(profileIndex); break;
    // Any slot number other than 1 or 2 goes to slot 3.
    default: project.setP3(profileIndex); break;
    }
}

int downloadSlot(const Project &project, int slot)
{
    switch (slot) {
    case 1: return project.p1();
    case 2: return project.p2();
    // Any slot number other than 1 or 2 reads slot 3.
    default: return project.p3();
    }
}

void setLampValue(Project &project, int lamp, int value)
{
    QList<LampItem> lamps = project.lamps();
    bool found = false;
    // Every entry carrying that lamp index is changed, not only the first, so duplicate entries
    // all end up with the same value.
    for (LampItem &item : lamps) {
        if (item.index() == lamp) {
            item.setValue(value);
            found = true;
        }
    }
    if (!found)
        lamps.append(LampItem(lamp, value));
    project.setLamps(lamps);
}

QString renameProfile(Project &project, int profileIndex, const QString &name)
{
    QList<Profile> profiles = project.profiles();
    int position = -1;
    // With no break here, the last profile carrying the index is the one renamed when several
    // carry it.
    for (int i = 0; i < profiles.size(); ++i) {
        if (profiles.at(i).index() == profileIndex)
            position = i;
    }
    if (position < 0)
        return QString();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return profiles.at(position).name();
    // Passing the profile's own index lets it keep its name: renaming "A" to "A" returns "A", not
    // "A (2)".
    const QString newName = uniqueProfileName(profiles, trimmed, profileIndex);
    profiles[position].setName(newName);
    project.setProfiles(profiles);
    return newName;
}

bool removeProfile(Project &project, int position)
{
    QList<Profile> profiles = project.profiles();
    if (profiles.size() < 2 || position < 0 || position >= profiles.size())
        return false;
    // Checked before the removal, because afterwards the same position holds another profile.
    const bool wasCurrent = profiles.at(position).index() == project.current();
    profiles.removeAt(position);
    project.setProfiles(profiles);
    if (wasCurrent)
        project.setCurrent(profiles.first().index());
    return true;
}

Profile addImportedProfile(Project &project, const Profile &read)
{
    QList<Profile> profiles = project.profiles();
    Profile profile = read;
    // The index the file carried is dropped, so an imported profile never takes an index already
    // in use.
    profile.setIndex(nextProfileIndex(profiles));
    QString name = profile.name().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Profile%1").arg(profile.index());
    profile.setName(uniqueProfileName(profiles, name));
    // fn1 and fn2 are recomputed from the imported layer 1, so they match the keys just read.
    profile.updateFnFlags();
    profiles.append(profile);
    project.setProfiles(profiles);
    return profile;
}

bool replaceProfileContent(Project &project, const Profile &edited)
{
    QList<Profile> profiles = project.profiles();
    for (Profile &stored : profiles) {
        if (stored.index() == edited.index()) {
            const QString name = stored.name();
            // Only the first profile carrying the index is replaced; the loop returns at once.
            stored = edited;
            stored.setName(name);
            project.setProfiles(profiles);
            return true;
        }
    }
    return false;
}

QList<RibItem> defaultRibbon()
{
    // The stops run red, yellow, green, cyan, blue, magenta, spaced 43 pixels apart along x from 0
    // to 215.
    return {RibItem(QColor(255, 0, 0), QPoint(0, 0)), RibItem(QColor(255, 255, 0), QPoint(43, 0)),
        RibItem(QColor(0, 255, 0), QPoint(86, 0)), RibItem(QColor(0, 255, 255), QPoint(129, 0)),
        RibItem(QColor(0, 0, 255), QPoint(172, 0)), RibItem(QColor(255, 0, 255), QPoint(215, 0))};
}

} // namespace ModelRules
