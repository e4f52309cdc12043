/*
 * Renders one lighting preset of a project's profile as a still PNG at a chosen time of the
 * effect. Arguments are taken in stages: first the shared project options, then this verb's own
 * options, and last the single project path that remains. The numbers are checked before loading,
 * and the profile is picked after loading, because its default comes from the project. The frame
 * is simulated, drawn, encoded into memory and then written atomically. The output is first
 * checked against the files that were read.
 */
#include "command.h"
#include "lighting/lightingrules.h"
#include "lighting/lightpicture.h"
#include "lighting/lightsimulation.h"
#include "projectinput.h"
#include "shell/atomicfile.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTextStream>

// zeltc preview-png: a still picture of one lighting preset of a project, as the lighting page
// plays it, at a chosen moment of the effect.

namespace {

// The number of presets --preset accepts; the error message below spells out the same 1 to 5.
constexpr int PresetCount = 5;

// The problem may quote user arguments, so it goes through printable before reaching the terminal.
int usage(QTextStream &err, const QString &problem)
{
    err << "zeltc preview-png: " << printable(problem) << '\n'
        << "usage: zeltc preview-png PROJECT.zelt " << ProjectInputs::optionSynopsis()
        << " [--profile N] [--preset 1..5] [--time MS] [--scale F] -o OUT.png\n";
    return ExitUsage;
}

int runPreviewPng(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // A copy, because the take functions remove what they consume from the list.
    QStringList args = arguments;
    ProjectInputOptions options;
    QString problem;
    if (!ProjectInputs::takeOptions(args, options, &problem))
        return usage(err, problem);

    QString output;
    QString profileText;
    // With these defaults only -o is required: preset 1, time 0 ms, scale 1.
    QString presetText = QStringLiteral("1");
    QString timeText = QStringLiteral("0");
    QString scaleText = QStringLiteral("1");
    // -o and --output fill the same string, and the last one given wins. takeProjectPath must run
    // last, because it rejects any option still left.
    if (!ProjectInputs::takeValues(args,
            {{QStringLiteral("-o"), &output}, {QStringLiteral("--output"), &output},
                {QStringLiteral("--profile"), &profileText}, {QStringLiteral("--preset"), &presetText},
                {QStringLiteral("--time"), &timeText}, {QStringLiteral("--scale"), &scaleText}},
            &problem)
        || !ProjectInputs::takeProjectPath(args, &options.projectPath, &problem))
        return usage(err, problem);
    if (output.isEmpty())
        return usage(err, QStringLiteral("no output file given (-o OUT.png)"));
    bool ok = false;
    const int preset = presetText.toInt(&ok);
    if (!ok || preset < 1 || preset > PresetCount)
        return usage(err, QStringLiteral("--preset takes 1 to 5, not \"%1\"").arg(presetText));
    // No upper bound: any non-negative millisecond count is passed to frameAt.
    const qint64 time = timeText.toLongLong(&ok);
    if (!ok || time < 0)
        return usage(err, QStringLiteral("--time takes milliseconds from 0, not \"%1\"").arg(timeText));
    const double scale = scaleText.toDouble(&ok);
    if (!ok || scale < 0.1 || scale > 8)
        return usage(err, QStringLiteral("--scale takes 0.1 to 8, not \"%1\"").arg(scaleText));

    const std::optional<ProjectInput> input = ProjectInputs::load(options, &problem);
    if (!input) {
        err << "zeltc preview-png: " << printable(problem) << '\n';
        return ExitInputWrong;
    }
    // With no --profile, the project's current profile is used. A bad --profile is only reported
    // after the project has loaded.
    const int profileIndex = profileText.isEmpty() ? input->project.current() : profileText.toInt(&ok);
    if (!profileText.isEmpty() && !ok)
        return usage(err, QStringLiteral("--profile takes a profile number, not \"%1\"").arg(profileText));
    const QList<Profile> profiles = input->project.profiles();
    const Profile *profile = nullptr;
    QStringList known;
    // Every index is collected for the error message, and the first profile with the asked index
    // is used. The pointer points into profiles, which lives until the function returns.
    for (const Profile &candidate : profiles) {
        known << QString::number(candidate.index());
        if (!profile && candidate.index() == profileIndex)
            profile = &candidate;
    }
    if (!profile) {
        err << "zeltc preview-png: " << printable(options.projectPath) << " has no profile " << profileIndex
            << " (it has: " << (known.isEmpty() ? QStringLiteral("none") : known.join(QStringLiteral(", "))) << ")\n";
        return ExitInputWrong;
    }
    // Checked before rendering, so an output that names the project, device description or macro
    // file is never replaced.
    if (!ProjectInputs::outputIsFree(*input, output, "preview-png", err))
        return ExitInputWrong;

    const QList<LightSetting> lights = profile->lights();
    // Each preset has a key setting and a strip setting. Preset 2, for example, reads lights at
    // index 1 and at 1 + StripIndexOffset.
    const LightSimulation simulation(LightingRules::settingAt(lights, preset - 1),
        LightingRules::settingAt(lights, preset - 1 + LightingRules::StripIndexOffset), input->matching);
    const QImage image = LightPicture::render(input->matching, simulation.frameAt(time), scale);
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG is encoded into memory first, so AtomicFile gets the complete bytes and a failed
    // encode never touches the output.
    buffer.open(QIODevice::WriteOnly);
    QString writeError;
    // writeError stays empty when encoding fails, because AtomicFile::write is then not called;
    // that case gets its own text.
    if (!image.save(&buffer, "PNG") || !AtomicFile::write(output, png, &writeError)) {
        err << "zeltc preview-png: cannot write " << printable(QDir::toNativeSeparators(output)) << ": "
            << printable(writeError.isEmpty() ? QStringLiteral("the picture could not be encoded") : writeError)
            << '\n';
        return ExitInputWrong;
    }
    out << "wrote " << printable(QDir::toNativeSeparators(output)) << " (" << image.width() << "x" << image.height()
        << ", profile " << profileIndex << ", preset " << preset << ", " << time << " ms)\n";
    return ExitOk;
}

// Registers the verb at static initialization; the synopsis spells out the shared options given by
// optionSynopsis.
const Command previewPng("preview-png",
    "preview-png PROJECT.zelt [--device NAME] [--matching FILE] [--macros FILE] [--data DIR] [--profile N] "
    "[--preset 1..5] [--time MS] [--scale F] -o OUT.png",
    runPreviewPng);

} // namespace
