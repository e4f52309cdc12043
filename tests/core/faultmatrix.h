#pragma once

// The cells of the download fault matrix, shared by the protocol-level and the dialog-level
// tests: a time-out, a refusal, a wrong reply and an unplug at every step of a download, with
// the ending each must have.

#include "device/keyboardprotocol.h"
#include "device/virtualkeyboard.h"
#include "testsupport.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace FaultMatrix {

enum class Phase { Erase, FirstChunk, MiddleChunk, LastChunk, VerifyStart, VerifyMiddle, VerifyLast, Finish };

struct Cell
{
    QString name;
    Phase phase;
    VirtualKeyboard::FaultKind kind;
    // "clearError", "writeError", "checkError" or "downSuccess".
    QString ending;
};

using TestSupport::fault;

// The faults that make the keyboard fail at a phase and keep failing there: a chunk write is
// sent twice (the host's one retry), so both tries fail. Reports are counted as the keyboard
// receives them after `reportsBefore` others (discovery's identify): the erase, 1,600 chunks,
// the start of verification and 1,599 answers, then finish.
inline QList<VirtualKeyboard::Fault> faultsAt(
    Phase phase, VirtualKeyboard::FaultKind kind, int reportsBefore = 0)
{
    using namespace KeyboardProtocol;
    using Kind = VirtualKeyboard::FaultKind;
    using Exchange = VirtualKeyboard::Exchange;
    const int middle = ChunkCount / 2;
    const int firstVerifyReport = 1 + ChunkCount;
    if (kind == Kind::Unplug) {
        // The number of reports the keyboard still answers before it is gone.
        int answered = 0;
        switch (phase) {
        case Phase::Erase: answered = 0; break;
        case Phase::FirstChunk: answered = 1; break;
        case Phase::MiddleChunk: answered = 1 + middle; break;
        case Phase::LastChunk: answered = ChunkCount; break;
        case Phase::VerifyStart: answered = firstVerifyReport; break;
        case Phase::VerifyMiddle: answered = firstVerifyReport + middle; break;
        case Phase::VerifyLast: answered = firstVerifyReport + ChunkCount - 1; break;
        case Phase::Finish: answered = firstVerifyReport + ChunkCount; break;
        }
        return {fault(kind, Exchange::Unknown, reportsBefore + answered)};
    }
    switch (phase) {
    case Phase::Erase: return {fault(kind, Exchange::Erase, 0)};
    case Phase::FirstChunk:
        return {fault(kind, Exchange::WriteChunk, 0), fault(kind, Exchange::WriteChunk, 1)};
    case Phase::MiddleChunk:
        return {fault(kind, Exchange::WriteChunk, middle), fault(kind, Exchange::WriteChunk, middle + 1)};
    case Phase::LastChunk:
        return {
            fault(kind, Exchange::WriteChunk, ChunkCount - 1), fault(kind, Exchange::WriteChunk, ChunkCount)};
    // Verification reports: 0 starts it, answer k brings the reply naming chunk k + 1 of the
    // keyboard's order; the reply to answer 1,598 names the last chunk.
    case Phase::VerifyStart: return {fault(kind, Exchange::Verify, 0)};
    case Phase::VerifyMiddle: return {fault(kind, Exchange::Verify, middle)};
    case Phase::VerifyLast: return {fault(kind, Exchange::Verify, ChunkCount - 1)};
    case Phase::Finish: return {fault(kind, Exchange::Finish, 0)};
    }
    return {};
}

inline QList<Cell> cells()
{
    using Kind = VirtualKeyboard::FaultKind;
    const struct
    {
        const char *name;
        Phase phase;
        // The ending for a time-out, a refusal, a wrong reply and an unplug.
        const char *endings[4];
    } phases[] = {
        // A wrong reply to the erase is not taken as a refusal: writing goes ahead and the
        // verification vouches for the result.
        {"erase", Phase::Erase, {"clearError", "clearError", "downSuccess", "clearError"}},
        {"first chunk", Phase::FirstChunk, {"writeError", "writeError", "writeError", "writeError"}},
        {"middle chunk", Phase::MiddleChunk, {"writeError", "writeError", "writeError", "writeError"}},
        {"last chunk", Phase::LastChunk, {"writeError", "writeError", "writeError", "writeError"}},
        {"verify start", Phase::VerifyStart, {"checkError", "checkError", "checkError", "checkError"}},
        {"verify middle", Phase::VerifyMiddle, {"checkError", "checkError", "checkError", "checkError"}},
        {"verify last", Phase::VerifyLast, {"checkError", "checkError", "checkError", "checkError"}},
        // No reply is awaited after finish: the image is in and verified by then.
        {"finish", Phase::Finish, {"downSuccess", "downSuccess", "downSuccess", "downSuccess"}},
    };
    const struct
    {
        const char *name;
        Kind kind;
    } kinds[] = {
        {"time-out", Kind::NoReply},
        {"refusal", Kind::Refuse},
        {"wrong reply", Kind::WrongLeadingBytes},
        {"unplug", Kind::Unplug},
    };
    QList<Cell> all;
    for (const auto &phase : phases) {
        for (int k = 0; k < 4; ++k) {
            all.append({QStringLiteral("%1, %2").arg(QLatin1String(phase.name), QLatin1String(kinds[k].name)),
                phase.phase, kinds[k].kind, QLatin1String(phase.endings[k])});
        }
    }
    return all;
}

} // namespace FaultMatrix

Q_DECLARE_METATYPE(FaultMatrix::Phase)
Q_DECLARE_METATYPE(VirtualKeyboard::FaultKind)
