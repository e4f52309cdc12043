// Undo and Redo of the Edit menu. The actions follow the page shown: the open project's history
// on the edit page, the macro store's on the macro page; on the welcome page there is nothing
// they act on.
#include "edit/macroeditor.h"
#include "edit/macrouse.h"
#include "edit/projecteditor.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QKeySequence>

void MainWindow::setupUndo()
{
    actionUndo = new QAction(this);
    actionUndo->setObjectName(QStringLiteral("actionUndo"));
    actionUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    actionRedo = new QAction(this);
    actionRedo->setObjectName(QStringLiteral("actionRedo"));
    actionRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    QAction *first = ui->menuEdit->actions().value(0);
    ui->menuEdit->insertAction(first, actionUndo);
    ui->menuEdit->insertAction(first, actionRedo);
    ui->menuEdit->insertSeparator(first);
    // The shortcuts work while the menu bar is closed.
    addAction(actionUndo);
    addAction(actionRedo);

    connect(actionUndo, &QAction::triggered, this, [this] {
        if (ProjectEditor *editor = shownProjectEditor())
            editor->undo();
        else if (MacroEditor *macros = shownMacroEditor())
            macros->undo();
    });
    connect(actionRedo, &QAction::triggered, this, [this] {
        if (ProjectEditor *editor = shownProjectEditor())
            editor->redo();
        else if (MacroEditor *macros = shownMacroEditor())
            macros->redo();
    });
    ProjectEditor *project = ui->pageEdit->editor();
    connect(project, &ProjectEditor::historyChanged, this, &MainWindow::refreshUndoActions);
    connect(ui->pageMacro->editor(), &MacroEditor::historyChanged, this, &MainWindow::refreshUndoActions);
    // The macro store must know which keys play which macro: deleting one of them asks first,
    // and a new macro never takes a number a key still names.
    for (auto signal : {&ProjectEditor::changed, &ProjectEditor::restored, &ProjectEditor::historyChanged})
        connect(project, signal, this, &MainWindow::updateMacroUsers);
    connect(ui->pageWidget, &QStackedWidget::currentChanged, this, &MainWindow::refreshUndoActions);
    // The key editor offers the macro page's table as it stands, undo included.
    ui->pageEdit->followMacros(ui->pageMacro->editor());
    refreshUndoActions();
}

void MainWindow::disconnectUndo()
{
    disconnect(ui->pageEdit->editor(), nullptr, this, nullptr);
    disconnect(ui->pageMacro->editor(), nullptr, this, nullptr);
    disconnect(ui->pageWidget, &QStackedWidget::currentChanged, this, &MainWindow::refreshUndoActions);
}

void MainWindow::updateMacroUsers()
{
    const QMap<int, QStringList> users = projectOpen
        ? MacroUse::keysByMacro(ui->pageEdit->project(), ui->pageEdit->matching())
        : QMap<int, QStringList>();
    ui->pageMacro->editor()->setMacroUsers(users);
}

MacroEditor *MainWindow::shownMacroEditor() const
{
    return ui->pageWidget->currentWidget() == ui->pageMacro ? ui->pageMacro->editor() : nullptr;
}

ProjectEditor *MainWindow::shownProjectEditor() const
{
    if (ui->pageWidget->currentWidget() != ui->pageEdit || !projectOpen)
        return nullptr;
    return ui->pageEdit->editor();
}

void MainWindow::refreshUndoActions()
{
    if (!actionUndo)
        return;
    bool canUndo = false;
    bool canRedo = false;
    QString undoName;
    QString redoName;
    if (ProjectEditor *editor = shownProjectEditor()) {
        canUndo = editor->canUndo();
        canRedo = editor->canRedo();
        undoName = editor->undoName();
        redoName = editor->redoName();
    } else if (MacroEditor *macros = shownMacroEditor()) {
        canUndo = macros->canUndo();
        canRedo = macros->canRedo();
        undoName = macros->undoName();
        redoName = macros->redoName();
    }
    const auto caption = [this](const char *plain, const char *named, const QString &step) {
        return step.isEmpty() ? text(QLatin1String(plain))
                              : text(QLatin1String(named)).replace(QStringLiteral("%1"), step);
    };
    actionUndo->setText(caption("undo", "undoStep", undoName));
    actionRedo->setText(caption("redo", "redoStep", redoName));
    actionUndo->setEnabled(canUndo);
    actionRedo->setEnabled(canRedo);
}
