/*
 * Drives the main window's menu bar through the form it is given. setState enables the actions one
 * page allows. setTexts captions every menu title and action from a key lookup and records whether
 * the language is English. setScale applies fonts, minimum widths and item padding. Both setTexts
 * and setScale end in applyWidths, so the language-dependent widths are recomputed from the
 * current scale and language whichever one changes.
 */
#include "mainmenus.h"

#include "ui_mainwindow.h"
#include "uiscale.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QPair>

namespace {

// Style-sheet numbers in the general format with six significant digits, as QString::number
// writes them by default.
QString number(double value)
{
    // Example: at scale 1.25 the padding 5 × 1.25 gives "6.25" and 12 × 1.25 gives "15".
    return QString::number(value, 'g', 6);
}

} // namespace

void MainMenus::setState(const QString &state)
{
    // Every editing action is disabled first, so an unknown state leaves them all disabled.
    // Actions outside this list, such as the help and language entries, are never touched here.
    const QList<QAction *> editing = {ui->actionCreate, ui->actionOpen, ui->actionClose, ui->actionSaveAs,
        ui->actionCompile, ui->actionDownload, ui->actionAdd, ui->actionDelete, ui->actionImport,
        ui->actionExport, ui->actionCopy, ui->actionPaste, ui->actionMAdd, ui->actionMDelete, ui->actionMCopy,
        ui->actionMImport, ui->actionMExport, ui->actionIInsert, ui->actionIDelete, ui->actionIUp,
        ui->actionIDown, ui->actionIClear};
    for (QAction *action : editing)
        action->setEnabled(false);

    QList<QAction *> enabled;
    // Copy and Paste appear in no state's list. They stay disabled here until the edit page's key
    // check state enables them.
    if (state == QLatin1String("main")) {
        enabled = {ui->actionCreate, ui->actionOpen, ui->actionDownload};
    } else if (state == QLatin1String("project")) {
        enabled = {ui->actionCreate, ui->actionOpen, ui->actionAdd, ui->actionDelete, ui->actionImport,
            ui->actionExport, ui->actionClose, ui->actionSaveAs, ui->actionCompile, ui->actionDownload};
    } else if (state == QLatin1String("macro")) {
        enabled = {ui->actionMAdd, ui->actionMDelete, ui->actionMCopy, ui->actionMImport, ui->actionMExport,
            ui->actionIInsert, ui->actionIDelete, ui->actionIUp, ui->actionIDown, ui->actionIClear};
    }
    for (QAction *action : enabled)
        action->setEnabled(true);
}

void MainMenus::setTexts(const std::function<QString(const QString &key)> &text, bool inEnglish)
{
    english = inEnglish;
    // Several actions share a key, such as "new" for Create, Add and MAdd, so they get the same
    // caption. Menu titles are set through each menu's menuAction.
    const QList<QPair<QAction *, const char *>> captions = {
        {ui->menuProject->menuAction(), "project"},
        {ui->actionCreate, "new"},
        {ui->actionOpen, "open"},
        {ui->actionClose, "close"},
        {ui->actionSaveAs, "saveAs"},
        {ui->actionCompile, "build"},
        {ui->actionDownload, "download"},
        {ui->menuProfile->menuAction(), "profile"},
        {ui->actionAdd, "new"},
        {ui->actionDelete, "delete"},
        {ui->actionImport, "import"},
        {ui->actionExport, "export"},
        {ui->menuEdit->menuAction(), "edit"},
        {ui->actionCopy, "copy"},
        {ui->actionPaste, "paste"},
        {ui->menuMacro->menuAction(), "macro1"},
        {ui->menu1->menuAction(), "macros"},
        {ui->actionMAdd, "new"},
        {ui->actionMDelete, "delete"},
        {ui->actionMCopy, "copyAs"},
        {ui->actionMImport, "import"},
        {ui->actionMExport, "export"},
        {ui->menu2->menuAction(), "macroRecording"},
        {ui->actionIInsert, "insert"},
        {ui->actionIDelete, "delete"},
        {ui->actionIUp, "moveUp"},
        {ui->actionIDown, "moveDown"},
        {ui->actionIClear, "deleteAllEvents"},
        {ui->menuHelp->menuAction(), "help"},
        {ui->actionGuidance, "userGuide"},
        {ui->actionUpdate, "checkForUpdate"},
        {ui->actionSupport, "support"},
        {ui->menu3->menuAction(), "language"},
        {ui->actionAbout, "about"},
    };
    for (const auto &caption : captions)
        caption.first->setText(text(QLatin1String(caption.second)));

    // Captions change with the language, and English titles need wider menus, so the widths are
    // worked out again.
    applyWidths();
}

void MainMenus::setScale(double newScale)
{
    scale = newScale;
    QFont menuFont(QStringLiteral("Microsoft YaHei"));
    menuFont.setPixelSize(UiScale::fontPixels(14, scale));
    ui->menuBar->setFont(menuFont);
    // The help and language menus get the font too, and the menu bar's font is set separately.
    for (QMenu *menu : {ui->menuProject, ui->menuProfile, ui->menuEdit, ui->menuMacro, ui->menu1, ui->menu2,
             ui->menuHelp, ui->menu3})
        menu->setFont(menuFont);
    // For the project, macro and recording menus these widths are replaced by applyWidths just
    // below. Only the profile, edit and macros menus keep 70 × scale.
    for (QMenu *menu : {ui->menuProject, ui->menuProfile, ui->menuEdit, ui->menuMacro, ui->menu1, ui->menu2})
        menu->setMinimumWidth(int(70 * scale));
    ui->menuHelp->setMinimumWidth(int(80 * scale));
    applyWidths();
    // Item padding follows the scale. At 1.5 it is "7.5px 18px", while the item width stays at
    // 60px. The language menu gets no style sheet.
    const QString style
        = QStringLiteral("QMenu{background-color: white;border: 1px solid white;}QMenu::item "
                         "{background-color:transparent;width:60px;padding:%1px %2px;}QMenu::item:selected"
                         "{background-color:rgb(204,232,255);}")
              .arg(number(5 * scale), number(12 * scale));
    for (QMenu *menu :
        {ui->menuProject, ui->menuProfile, ui->menuEdit, ui->menuMacro, ui->menu1, ui->menu2, ui->menuHelp})
        menu->setStyleSheet(style);
}

void MainMenus::applyWidths()
{
    // At scale 1 in English the widths are 100, 150, 150 and 150; otherwise they are 70, 70, 70
    // and 80. int() truncates, so at 1.25 the value 187.5 becomes 187.
    ui->menuProject->setMinimumWidth(int((english ? 100 : 70) * scale));
    ui->menuMacro->setMinimumWidth(int((english ? 150 : 70) * scale));
    ui->menu2->setMinimumWidth(int((english ? 150 : 70) * scale));
    ui->menuHelp->setMinimumWidth(int((english ? 150 : 80) * scale));
}
