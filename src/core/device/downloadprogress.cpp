/*
 * Turns each DataThread signal into a progress value, a status key and an outcome. step() keeps no
 * state and follows the page numbers the signals carry. Tracker::take() wraps step() for a whole
 * download: it resets on Started, counts the verified chunks itself, and keeps the bar from moving
 * back or changing on failure. failureKey() and downloadProfileNames() supply the other texts the
 * dialog shows.
 */
#include "downloadprogress.h"

#include "keyboardprotocol.h"
#include "model/modelrules.h"


#include <algorithm>

namespace DownloadProgress {

// E.g. page 99 gives 99 × 0.6f + 5, about 64.4, which truncates to 64; page 0 gives 5.
int writeProgress(int page)
{
    // The product is taken in double precision from the single-precision factor and truncated.
    return static_cast<int>(page * static_cast<double>(WriteFactor) + ErasedProgress);
}

// E.g. page 40 gives 40 × 0.35f + 65, just under 79, so 78; page 99 gives 99.
int verifyProgress(int page)
{
    return static_cast<int>(page * static_cast<double>(VerifyFactor) + VerifyStartProgress);
}

Step step(Event event, int page, int number)
{
    using namespace KeyboardProtocol;
    Step result;
    switch (event) {
    case Event::Started:
        result.progress = 0;
        result.statusKey = QStringLiteral("ereasing");
        break;
    case Event::ClearSuccess:
        result.progress = ErasedProgress;
        result.statusKey = QStringLiteral("ereaseSuccess");
        break;
    // Failure events set no progress; Tracker keeps the bar where it was.
    case Event::ClearError:
        result.statusKey = QStringLiteral("ereaseFail");
        result.outcome = Outcome::Failed;
        break;
    case Event::WriteSuccess:
        result.progress = writeProgress(page);
        // Only the final write, page 99 with all 16 chunks taken, changes the text; earlier writes
        // leave the shown text as it is.
        if (page == PageCount - 1 && number == ChunksPerPage)
            result.statusKey = QStringLiteral("writeSuccess");
        break;
    case Event::WriteError:
        result.statusKey = QStringLiteral("writeFail");
        result.outcome = Outcome::Failed;
        break;
    case Event::CheckSuccess:
        result.progress = verifyProgress(page);
        // Check numbers run from 0 to 15, so the last chunk is ChunksPerPage − 1.
        if (page == PageCount - 1 && number == ChunksPerPage - 1)
            result.statusKey = QStringLiteral("verifySuccess");
        break;
    case Event::CheckError:
        result.statusKey = QStringLiteral("verifyFail");
        result.outcome = Outcome::Failed;
        break;
    case Event::DownSuccess:
        result.progress = DoneProgress;
        result.statusKey = QStringLiteral("updateSuccess");
        result.outcome = Outcome::Succeeded;
        break;
    }
    return result;
}

Step Tracker::take(Event event, int page, int number)
{
    using namespace KeyboardProtocol;
    Step result = step(event, page, number);
    switch (event) {
    case Event::Started:
        m_progress = 0;
        m_verified = 0;
        break;
    case Event::CheckSuccess:
        // The last chunk counts too, but the bar reaches 100 only with the finish.
        ++m_verified;
        // E.g. after 800 chunks this shows page 800 / 16 = 50, so 65 + 17.5 → 82. The cap keeps
        // the 1,600th chunk at page 99, so the bar shows 99, not 100.
        result.progress = verifyProgress(std::min(m_verified, ChunkCount - 1) / ChunksPerPage);
        break;
    default: break;
    }
    // A failure, or a step back such as a write or check naming an earlier page, keeps the
    // previous value. Started has already reset m_progress, so a new download starts from 0.
    if (result.outcome == Outcome::Failed || result.progress < m_progress)
        result.progress = m_progress;
    m_progress = result.progress;
    return result;
}

QString failureKey(DataThread::Failure failure)
{
    switch (failure) {
    case DataThread::Failure::None: break;
    // NoKeyboard uses the same key as the no-keyboard message rather than a failure text of its
    // own.
    case DataThread::Failure::NoKeyboard: return noKeyboardKey();
    case DataThread::Failure::NoAnswer: return QStringLiteral("failNoAnswer");
    case DataThread::Failure::Refused: return QStringLiteral("failRefused");
    case DataThread::Failure::Unplugged: return QStringLiteral("failUnplugged");
    case DataThread::Failure::DataDiffer: return QStringLiteral("failDataDiffer");
    case DataThread::Failure::Incomplete: return QStringLiteral("failIncomplete");
    }
    // None, and any value outside the enumerators, gives an empty key.
    return QString();
}

QString noKeyboardKey()
{
    return QStringLiteral("noKeyboard");
}

QStringList downloadProfileNames(const Project &project)
{
    QStringList result;
    // The order and packing of the profiles come from ModelRules::downloadProfiles; only their
    // names are taken here.
    for (const Profile &profile : ModelRules::downloadProfiles(project))
        result.append(profile.name());
    return result;
}

} // namespace DownloadProgress
