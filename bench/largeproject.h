/*
 * Fixtures for the benchmarks. makeProject grows a new project to the wanted profile count and
 * then rewrites every profile's four layers and all of its lighting settings. editedKey returns a
 * copy of a project in which one entry of one profile's key1 map differs.
 */
#pragma once

// The large project the benchmarks share: every layer with 100 assignments, every lighting
// setting with 20 gradient stops and 100 per-key colours.
#include "model/modelrules.h"

inline Project makeProject(const QString &path, int profileCount)
{
    Matching matching;
    matching.setDevice(QStringLiteral("VARNOK Tamor"));
    matching.setLamp(3);
    matching.setWidth(640);
    matching.setHeight(230);
    Project project = ModelRules::newProject(matching, QStringLiteral("large"), path);
    // Profiles are only ever added, so a new project that already has more than profileCount
    // profiles keeps all of them.
    while (project.profiles().size() < profileCount)
        ModelRules::addProfile(project, matching);
    // This local list is edited in place and takes effect only when setProfiles stores it back at
    // the end.
    QList<Profile> profiles = project.profiles();
    for (Profile &profile : profiles) {
        for (int layer = 1; layer <= 4; ++layer) {
            QMap<int, Keyboard> keys;
            for (int i = 0; i < 100; ++i) {
                Keyboard key;
                key.setIndex(i);
                // Modes cycle through 1 to 10, modules through 0 to 6 and repeats through 0 to 4,
                // so the keys are not all alike.
                key.setMode(1 + i % 10);
                key.setModule(i % 7);
                // The last number cycles through 65 to 90: key 0 gets "162,160,65" and key 25 gets
                // "162,160,90".
                key.setValue(QStringLiteral("162,160,%1").arg(65 + i % 26));
                key.setRepeat(i % 5);
                keys.insert(i, key);
            }
            profile.setLayer(layer, keys);
        }
        QList<LightSetting> lights = profile.lights();
        for (LightSetting &light : lights) {
            QList<RibItem> ribbon;
            for (int s = 0; s < 20; ++s)
                ribbon.append(RibItem(QColor(s * 12, 255 - s * 12, s * 5), QPoint(s * 13, 0)));
            light.setRibbon(ribbon);
            QList<LightItem> colours;
            for (int k = 0; k < 100; ++k)
                colours.append(LightItem(k, QColor(k, 2 * k, 255 - k)));
            light.setKeys(colours);
        }
        profile.setLights(lights);
    }
    project.setProfiles(profiles);
    return project;
}

// The project with key `key` of profile `position` given another function: one edit as a user
// makes it.
inline Project editedKey(const Project &project, int position, int key, int round)
{
    Project after = project;
    QList<Profile> profiles = after.profiles();
    // The position wraps around the profile count, so any non-negative position picks a profile.
    Profile &profile = profiles[position % profiles.size()];
    QMap<int, Keyboard> keys = profile.key1();
    // value() gives a default Keyboard when the key is absent, which is why the index is set
    // explicitly on the next line.
    Keyboard changed = keys.value(key);
    changed.setIndex(key);
    changed.setMode(1);
    // Using the round number as the value makes each successive edit differ from the one before.
    changed.setValue(QString::number(round));
    keys.insert(key, changed);
    profile.setKey1(keys);
    after.setProfiles(profiles);
    return after;
}
