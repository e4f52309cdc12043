#pragma once

#include "matching.h"
#include "project.h"

#include <QString>

// How new projects and profiles are made and how the profile being edited is found.
namespace ModelRules {

// The smallest integer >= 1 that the list does not hold.
int smallestFreeIndex(const QList<int> &used);

// The smallest index >= 1 that no profile of the list carries.
int nextProfileIndex(const QList<Profile> &profiles);

// A profile with empty layers and the ten default lighting settings, centred on the model's
// picture.
Profile newProfile(int index, const Matching &matching);

// A new project for the given model with one profile, "Profile1".
Project newProject(const Matching &matching, const QString &name, const QString &path);

// Appends a new profile with the next free index to the project; index 2 and 3 also fill the
// download slot of the same number. Returns the new profile's index.
int addProfile(Project &project, const Matching &matching);

// Position in profiles() of the profile whose index equals current(), or -1.
int currentProfilePosition(const Project &project);

// The name itself when no other profile (than the one with index except) carries it, otherwise
// the name with the first free " (N)" suffix, N from 2, so that two profiles can be told apart.
QString uniqueProfileName(const QList<Profile> &profiles, const QString &name, int except = -1);

// The profiles that go into the keyboard, in slot order: for each of the download slots p1, p2,
// p3 that names a profile index (> 0), the profile carrying that index; where several carry it,
// the last of them. A slot naming no profile is left out, so the list has 0..3 entries.
QList<Profile> downloadProfiles(const Project &project);

// The download slots (1..3) that are ticked but name no profile of the project.
QList<int> emptyCheckedSlots(const Project &project);

// Puts a profile index (0: none) into download slot 1..3.
void setDownloadSlot(Project &project, int slot, int profileIndex);
// The profile index held by download slot 1..3.
int downloadSlot(const Project &project, int slot);

// Sets what indicator lamp lamp (0..4) shows. A project file may list fewer lamps than the model
// has, so a lamp missing from the list is added rather than the choice lost.
void setLampValue(Project &project, int lamp, int value);

// Renames the profile carrying profileIndex. An empty (or blank) name is refused and the profile
// keeps its own; a name another profile carries gets a suffix. Returns the name the profile has
// afterwards, or a null string when no profile carries the index.
QString renameProfile(Project &project, int profileIndex, const QString &name);

// Removes the profile at position. The last profile stays: a project always has one. When the
// removed profile was the current one, the first remaining becomes current; the download slots
// are left as they are. False when nothing was removed.
bool removeProfile(Project &project, int position);

// Appends a profile read from an exchange file under the next free index. A profile file may
// carry no name, or one the project already uses: it gets "Profile<index>" or a suffix. Returns
// the profile as added.
Profile addImportedProfile(Project &project, const Profile &read);

// Replaces the profile with the same index by an edited one, all but its name (the name is
// changed by renaming only). False when no profile carries that index.
bool replaceProfileContent(Project &project, const Profile &edited);

// The six gradient stops a light setting without any stored stop starts with.
QList<RibItem> defaultRibbon();

} // namespace ModelRules
