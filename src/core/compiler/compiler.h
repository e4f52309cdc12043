#pragma once

#include "compilerefusal.h"
#include "downloadimage.h"
#include "macro/macro.h"
#include "model/matching.h"
#include "model/project.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <array>

// What a compile produced: the image, or the reasons why the project does not fit one.
struct CompileResult
{
    // All zero when the compile was refused; never hand it to the keyboard or a file then.
    DownloadImage image;
    CompileRefusals refusals;

    bool ok() const { return refusals.isEmpty(); }
};

// Turns a project, the model of its keyboard and the macro table into the download image: key
// tables of up to three profiles, their lighting records and preset tables, the Windows-lock and
// lamp records and the macros bound to keys. One object per compile; nothing carries over.
//
// A project that holds something the image has no room for (a key index above 191, too many
// macros, events or lamps, a width outside 0..4) is refused as a whole: the result lists every
// reason and its image stays zero, so a half-built configuration never reaches the keyboard.
class Compiler
{
public:
    // Loads the key-code table when it has not been loaded yet: key records and macro events
    // carry HID usages looked up there.
    Compiler();

    CompileResult compile(const Project &project, const Matching &matching, const QList<Macro> &macros);
    // The same for callers that only want the bytes: fills out and returns true, or leaves out
    // untouched and returns false (refusals() then says why).
    bool compile(
        const Project &project, const Matching &matching, const QList<Macro> &macros, QByteArray &out);
    CompileRefusals refusals() const { return m_refusals; }

    // Multiplies key distances of the wave tables.
    float scale() const { return m_scale; }

    // Option bits of the Windows-lock record for a "1,0,0,1" text.
    static quint8 winLockBits(const QString &text);
    // HID usage of a virtual-key code; key group 6 (language keys) uses its own rows, so the
    // Non-US # key is not mistaken for the backslash that shares its code.
    static int usageOf(int vkCode, int module = 0);

private:
    void prepare(const Project &project, const Matching &matching, const QList<Macro> &macros);
    void checkLighting(const Profile &profile);
    void buildProfile(int position, const Profile &profile);
    // The 4-byte record of one key assignment; assigns macro slots and takes the Windows-lock
    // text of the position being built.
    std::array<quint8, 4> keyRecord(const Keyboard &key);
    QByteArray keyTable(const QMap<int, Keyboard> &layer);
    QByteArray lightRecord(const Profile &profile, bool strip) const;
    QByteArray winLockRecord(const QString &text) const;
    QByteArray lampRecord();
    QByteArray macroRecords();
    void refuse(const CompileRefusal &refusal);

    float m_scale = 1.0f;
    Project m_project;
    Matching m_matching;
    QMap<int, Macro> m_macros;
    QList<Profile> m_downloadList;
    QMap<int, int> m_macroSlots;
    QString m_winLockText;
    DownloadImage m_image;
    CompileRefusals m_refusals;
};
