#pragma once

#include "datathread.h"
#include "model/project.h"

#include <QString>
#include <QStringList>

// How a download reads to the user: for each signal of DataThread the value of the progress bar,
// the language key of the status text and whether the download has ended. The download dialog
// shows exactly this, so the numbers and texts can be checked without a window.
namespace DownloadProgress {

enum class Event {
    Started, // the dialog has handed the image to a DataThread
    ClearSuccess,
    ClearError,
    WriteSuccess, // page, number = chunks of the page taken (1..16)
    WriteError,
    CheckSuccess, // page, number = chunk read back equal (0..15)
    CheckError,
    DownSuccess,
};

enum class Outcome { Running, Failed, Succeeded };

struct Step
{
    int progress = 0;
    // Language key of the status text; empty when the text shown stays as it is.
    QString statusKey;
    Outcome outcome = Outcome::Running;
};

// The factors are single-precision constants, as the keyboard's own tools show them: 0.35f lies
// slightly below 0.35, so verifying page 40 shows 78, not 79.
constexpr float WriteFactor = 0.6f;
constexpr float VerifyFactor = 0.35f;
constexpr int ErasedProgress = 5;
constexpr int VerifyStartProgress = 65;
constexpr int DoneProgress = 100;

// 5..64 while writing pages 0..99.
int writeProgress(int page);
// 65..99 while verifying pages 0..99.
int verifyProgress(int page);

Step step(Event event, int page = 0, int number = 0);

// What the user sees over one whole download: step() for each signal, except that the bar never
// goes back and keeps its value when the download fails. While verifying, the bar counts the
// chunks read back equal, not the page the keyboard names (it names them in an order of its own).
class Tracker
{
public:
    Step take(Event event, int page = 0, int number = 0);
    int progress() const { return m_progress; }

private:
    int m_progress = 0;
    int m_verified = 0;
};

// Language key of the text that says what went wrong and what to try; empty for None.
QString failureKey(DataThread::Failure failure);
// The key of the text shown when no keyboard of the model answers.
QString noKeyboardKey();

// Names of the profiles at download positions 0, 1, 2 in the order the compiler fills them:
// p1, p2, p3, each taken when it names a profile, packed without gaps. Fewer than three when
// slots are empty.
QStringList downloadProfileNames(const Project &project);

} // namespace DownloadProgress
