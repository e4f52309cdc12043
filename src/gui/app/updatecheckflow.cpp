#include "updatecheckflow.h"

#include "shell/shellsettings.h"
#include "shell/trace.h"
#include "shell/versioncompare.h"
#include "shell/versionthread.h"
#include "updatedialog.h"

#include <QUrl>

UpdateCheckFlow::UpdateCheckFlow(QWidget *window, TextLookup text)
    : QObject(window), window(window), text(std::move(text))
{
}

UpdateDialog *UpdateCheckFlow::dialog() const
{
    return m_dialog;
}

void UpdateCheckFlow::start(bool userAsked)
{
    if (!ShellSettings::hasUpdateSource())
        return;
    // Parentless: the check may outlive the window.
    auto *thread = new VersionThread;
    connect(thread, &VersionThread::request, this,
        [this, userAsked](const QString &version, const QString &url, const QString &sha256) {
            const UpdateDialog *before = m_dialog;
            offer(version, url, sha256);
            // The check at start-up stays silent unless there is something to offer; one the
            // user asked for always answers.
            if (!userAsked || m_dialog != before)
                return;
            // A newer version whose installer address is refused counts as an unreadable answer.
            if (version.isEmpty() || VersionCompare::isNewer(version, VersionCompare::applicationVersion()))
                emit answered(text(QStringLiteral("updateUnreadable")));
            else
                emit answered(text(QStringLiteral("upToDate")).arg(VersionCompare::applicationVersion()));
        });
    connect(thread, &VersionThread::failed, this, [this, userAsked](const QString &reason) {
        if (userAsked)
            emit answered(text(QStringLiteral("updateUnreachable")) + QLatin1Char(' ') + reason);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

void UpdateCheckFlow::offer(const QString &version, const QString &url, const QString &sha256)
{
    if (!VersionCompare::isNewer(version, VersionCompare::applicationVersion()))
        return;
    // An installer offered over plain http (or any other scheme) is not offered at all.
    if (!ShellSettings::isAllowedUrl(QUrl(url))) {
        ZELT_TRACE(QStringLiteral("update refused, not an https address: ") + url);
        return;
    }
    auto *dialog = new UpdateDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(text(QStringLiteral("appUpdate")));
    dialog->setScale(m_scale);
    dialog->setText(text(QStringLiteral("updateTip")).replace(QStringLiteral("%1"), version),
        text(QStringLiteral("update")), text(QStringLiteral("cancel")));
    dialog->setFailureText(text(QStringLiteral("updateFail")));
    dialog->setUrl(url, sha256);
    connect(dialog, &UpdateDialog::closeApp, this, &UpdateCheckFlow::closeAppRequested);
    m_dialog = dialog;
    dialog->show();
}
