// Undo and Redo of the Edit menu. The actions follow the page shown: the open project's history
// on the edit page; elsewhere there is nothing they act on.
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
    });
    connect(actionRedo, &QAction::triggered, this, [this] {
        if (ProjectEditor *editor = shownProjectEditor())
            editor->redo();
    });
    connect(ui->pageEdit->editor(), &ProjectEditor::historyChanged, this, &MainWindow::refreshUndoActions);
    connect(ui->pageWidget, &QStackedWidget::currentChanged, this, &MainWindow::refreshUndoActions);
    refreshUndoActions();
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
