// The project lifecycle, Build and Download of the main window.
#include "compiler/compiler.h"
#include "compiler/hdfile.h"
#include "device/devicetable.h"
#include "device/writedialog.h"
#include "edit/macrouse.h"
#include "mainwindow.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "shell/datapaths.h"
#include "shell/filenames.h"
#include "shell/projectlist.h"
#include "shell/savequeue.h"
#include "shell/trace.h"
#include "shell/unreadablecopy.h"
#include "shellprompts.h"
#include "ui_mainwindow.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

void MainWindow::initProject()
{
    ZELT_TRACE(QStringLiteral("initProject()"));
    modelNames = DeviceTable::load(dataFolder).projectStems();
    ReadError error;
    projectList = ProjectList::initialProjects(DataPaths::projectListPath(), dataFolder, modelNames, &error);
    ui->pageWelcome->setProjectList(projectList);
    if (error.isSet()) {
        // The user's list is kept before the defaults are ever written over it; without a
        // copy it is not written at all in this run.
        QString copyError;
        const QString copy = UnreadableCopy::keep(DataPaths::projectListPath(), &copyError);
        projectListKept = !copy.isEmpty();
        const QString message = copy.isEmpty()
            ? text(QStringLiteral("keepCopyFail")) + QLatin1Char('\n') + error.text() + QLatin1Char('\n') + copyError
            : text(QStringLiteral("projectListUnreadable")) + QLatin1Char('\n') + QDir::toNativeSeparators(copy)
                + QLatin1Char('\n') + error.text();
        // Once the window is up, so that the notice stands over it.
        QTimer::singleShot(0, this, [this, message] {
            ShellPrompts::notice(this, text(QStringLiteral("warning")), message);
        });
        if (!projectListKept)
            return;
    }
    // Written back every time, so that vanished files drop out of the file too.
    writeProjectList();
}

void MainWindow::writeProjectList()
{
    if (!projectListKept)
        return;
    // On the writer thread, like every other save: it is written at every start, and the first
    // window does not wait for the disk.
    const QString path = DataPaths::projectListPath();
    SaveQueue::instance().submit(
        path, [path, list = projectList] { return XmlStore::writeProjectList(path, list); }, this,
        [this, path](bool written) {
            if (!written)
                showStatus(QStringLiteral("saveFail"), path);
        });
}

bool MainWindow::loadProject(const Project &project)
{
    for (const Matching &matching : qAsConst(matchingList)) {
        if (matching.device() != project.device())
            continue;
        ReadError error;
        std::optional<Project> read = XmlStore::loadProject(project, &error);
        if (!read) {
            refuseUnreadableProject(project.path(), error);
            return false;
        }
        read->setDevice(project.device());
        read->setName(project.name().isEmpty() ? read->name() : project.name());
        read->setPath(project.path());
        projectOpen = true;
        setWindowTitle(QStringLiteral("Varnok Zelt Compiler - %1").arg(read->name()));
        ui->pageEdit->loadReadProject(*read, matching);
        return true;
    }
    showNotice(QStringLiteral("modelMissing"), text(QStringLiteral("warning")),
        text(QStringLiteral("modelMissing")).arg(project.device(), project.path()));
    return false;
}

void MainWindow::refuseUnreadableProject(const QString &path, const ReadError &error)
{
    // The project is not opened, so nothing is written over it; a copy is kept all the same
    // (once a run), so that what the user had survives whatever else touches the file.
    QString message;
    if (!keptCopies.contains(path)) {
        QString copyError;
        const QString copy = UnreadableCopy::keep(path, &copyError);
        if (!copy.isEmpty())
            keptCopies.insert(path, copy);
        else
            message = text(QStringLiteral("keepCopyFail")) + QLatin1Char('\n') + copyError + QLatin1Char('\n');
    }
    if (message.isEmpty()) {
        message = text(QStringLiteral("projectUnreadable")) + QLatin1Char('\n')
            + QDir::toNativeSeparators(keptCopies.value(path)) + QLatin1Char('\n');
    }
    message += error.text();
    showStatus(QStringLiteral("readFail"), QDir::toNativeSeparators(path));
    ShellPrompts::notice(this, text(QStringLiteral("warning")), message);
}

void MainWindow::showEditPage()
{
    on_btnEdit_clicked();
    ui->btnEdit->setChecked(true);
    ui->pageWidget->setCurrentWidget(ui->pageEdit);
    updateMenu(QStringLiteral("project"));
}

void MainWindow::on_pageWelcome_newProject(const QString &name, const QString &path, const Matching &matching)
{
    // An existing file is another project's work: it is replaced only when the user says so.
    if (QFileInfo::exists(path)
        && !ShellPrompts::question(this, text(QStringLiteral("warning")),
            text(QStringLiteral("replaceProject")) + QLatin1Char('\n') + QDir::toNativeSeparators(path),
            false))
        return;
    const Project project = ModelRules::newProject(matching, name, path);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (int i = projectList.size() - 1; i >= 0; --i) {
        if (QFileInfo(projectList.at(i).path()).absoluteFilePath() == absolute)
            projectList.removeAt(i);
    }
    projectList.prepend(project);
    writeProjectList();
    ui->pageWelcome->setProjectList(projectList);
    if (!XmlStore::writeProject(project))
        showStatus(QStringLiteral("saveFail"), path);
    if (loadProject(project))
        showEditPage();
}

void MainWindow::on_pageWelcome_openProject(const QString &path)
{
    Project listed;
    listed.setPath(path);
    ReadError error;
    if (!XmlStore::loadProject(listed, &error)) {
        refuseUnreadableProject(path, error);
        return;
    }
    const QDomElement root = XmlStore::readRoot(path);
    if (root.isNull())
        return;
    const Project project = ProjectList::projectFromRoot(root, path);
    if (ProjectList::addIfMissing(projectList, project))
        writeProjectList();
    ui->pageWelcome->setProjectList(projectList);
    if (loadProject(project))
        showEditPage();
}

void MainWindow::on_pageWelcome_selectProject(const Project &project, const QList<Project> &list)
{
    projectList = list;
    if (loadProject(project))
        showEditPage();
    writeProjectList();
}

void MainWindow::saveAs_project()
{
    if (!projectOpen)
        return;
    const QString source = ui->pageEdit->project().path();
    const QString target = chooseSaveFile(text(QStringLiteral("saveAs")), QStringLiteral(".zelt"));
    if (target.isEmpty())
        return;
    if (ProjectList::copyProjectFile(source, target) == ProjectList::CopyResult::Failed)
        showStatus(QStringLiteral("saveFail"), target);
    else
        showStatus(QStringLiteral("saveAsDone"), target);
}

QString MainWindow::chooseSaveFile(const QString &title, const QString &suffix)
{
    const QString chosen = ShellPrompts::saveFileName(this, title, QString(), QLatin1Char('*') + suffix);
    const QString fileName = FileNames::withSuffix(chosen, suffix);
    // The dialog asked about replacing the name it was given, not the one with the suffix.
    if (fileName != chosen && QFileInfo::exists(fileName)
        && !ShellPrompts::question(
            this, text(QStringLiteral("warning")), text(QStringLiteral("replaceFile")).arg(fileName)))
        return QString();
    return fileName;
}

void MainWindow::close_project()
{
    ui->btnWelcome->setChecked(true);
    on_btnWelcome_clicked();
    ui->pageWidget->setCurrentWidget(ui->pageWelcome);
    setWindowTitle(QStringLiteral("Varnok Zelt Compiler"));
    updateMenu(QStringLiteral("main"));
    projectOpen = false;
    ui->pageEdit->closeProject();
    refreshUndoActions();
}

void MainWindow::on_btnCompile_clicked()
{
    if (!projectOpen || !confirmProjectGaps())
        return;
    const Project project = ui->pageEdit->project();
    const QString fileName = chooseSaveFile(text(QStringLiteral("build")), QStringLiteral(".hd"));
    if (fileName.isEmpty())
        return;
    qDebug() << fileName;
    Compiler compiler;
    const CompileResult result
        = compiler.compile(project, ui->pageEdit->matching(), ui->pageMacro->macroList());
    // A refused compile has an all-zero image; writing it would hand the keyboard an empty
    // configuration, so nothing is written and the user is told why.
    if (!result.ok()) {
        QStringList reasons;
        for (const CompileRefusal &refusal : result.refusals)
            reasons.append(refusal.text(languageText));
        showStatus(QStringLiteral("buildFail"), reasons.join(QStringLiteral("; ")));
        return;
    }
    QString error;
    if (!HdFile::write(ProjectList::internalPath(fileName), project.device(), result.image, &error))
        showStatus(QStringLiteral("saveFail"), fileName + QLatin1Char(' ') + error);
    else
        showStatus(QStringLiteral("buildDone"), fileName);
}

void MainWindow::on_btnWrite_clicked()
{
    if (writeDialog && writeDialog->isVisible())
        return;
    if (projectOpen && !confirmProjectGaps())
        return;
    auto *dialog = new WriteDialog(this);
    // A closed dialog has nothing left to do; it refuses to close while a download runs.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setScale(static_cast<float>(m_scale));
    dialog->setLanguage(languageText, language);
    dialog->setWindowTitle(text(QStringLiteral("download")));
    dialog->setSourceCaptions(text(QStringLiteral("currentProject")), text(QStringLiteral("existFile")));
    dialog->setButtonCaptions(text(QStringLiteral("download")), text(QStringLiteral("cancel")));
    dialog->setProject(ui->pageEdit->project(), ui->pageEdit->matching(), ui->pageMacro->macroList());
    dialog->setDeviceList(deviceList);
    dialog->setProjectOpen(projectOpen);
    writeDialog = dialog;
    dialog->show();
}

bool MainWindow::confirmProjectGaps()
{
    // What the keyboard would get wrong, named before anything is written: keys whose macro is
    // gone, and ticked download slots whose profile was deleted.
    const Project project = ui->pageEdit->project();
    QList<int> macroIndexes;
    for (const Macro &macro : ui->pageMacro->macroList())
        macroIndexes.append(macro.index());
    QStringList problems;
    const QStringList keys = MacroUse::keysWithMissingMacro(project, macroIndexes, ui->pageEdit->matching());
    if (!keys.isEmpty())
        problems.append(text(QStringLiteral("missingMacroKeys")) + QLatin1Char(' ') + keys.join(QStringLiteral(", ")));
    QStringList slotNames;
    for (int slot : ModelRules::emptyCheckedSlots(project))
        slotNames.append(QStringLiteral("P%1").arg(slot));
    if (!slotNames.isEmpty())
        problems.append(text(QStringLiteral("emptySlots")) + QLatin1Char(' ') + slotNames.join(QStringLiteral(", ")));
    if (problems.isEmpty())
        return true;
    problems.append(text(QStringLiteral("continueAnyway")));
    return ShellPrompts::question(this, text(QStringLiteral("warning")), problems.join(QLatin1Char('\n')), false);
}
