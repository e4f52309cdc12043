/*
 * Builds and runs the main window. The constructor sizes the window to the screen and reads the
 * language setting. initForm then sets up the tray, menus, undo, navigation buttons, texts, scale,
 * models, projects and devices, in that order. The scale is taken from the window size in
 * hundredths, and applyScale pushes it to the pages, menus and buttons. A language change goes
 * through switchLanguage and setLanguageText. The navigation buttons switch pages in their toggled
 * handlers and reset the other buttons and icons in their clicked handlers. The help actions open
 * dialogs that delete themselves on close.
 */
#include "mainwindow.h"

#include "aboutdialog.h"
#include "guidedialog.h"
#include "mainmenus.h"
#include "model/xmlstore.h"
#include "pagewelcome.h"
#include "resizetreed.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "shell/savequeue.h"
#include "shell/shellsettings.h"
#include "shell/trace.h"
#include "shell/versioncompare.h"
#include "shellprompts.h"
#include "startupreport.h"
#include "traymenu.h"
#include "ui_mainwindow.h"
#include "uiscale.h"
#include "updatecheckflow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QtMath>
#include <QUrl>

namespace {

// The widget's own screen comes first, then the primary screen. With no screen at all the design
// size is used.
QSize availableArea(const QWidget *widget)
{
    QScreen *screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(UiScale::DesignWidth, UiScale::DesignHeight);
}

// Hundredths are as fine as the eye sees; rounding down keeps the design inside the window, and
// a resize by a pixel or two does not lay every page out again.
double windowScale(const QSize &client)
{
    // Example: a raw scale of 1.2378 becomes 123.78, floors to 123, and gives 1.23.
    return qFloor(UiScale::scaleFor(client) * 100) / 100.0;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    // The flow looks its texts up through this window, so it always uses the current language.
    updateCheck = new UpdateCheckFlow(this, [this](const QString &key) { return text(key); });
    connect(updateCheck, &UpdateCheckFlow::answered, this, &MainWindow::answerUpdateCheck);
    connect(updateCheck, &UpdateCheckFlow::closeAppRequested, this, &MainWindow::dialogCloseApp);
    registerDeviceNotifications();
    ZELT_TRACE(QStringLiteral("初始化MainWindow"));
    setWindowTitle(QStringLiteral("Varnok Zelt Compiler"));

    // The opening size is also the minimum size, so the window never shrinks below it. baseSize is
    // the reference that resizeEvent divides by for widthRatio.
    const QSize size = UiScale::openingSize(availableArea(this));
    m_scale = windowScale(size);
    resize(size);
    setMinimumSize(size);
    baseSize = this->size();

    // The language and its text table must be loaded before initForm, because setLanguageText
    // reads them.
    dataFolder = DataPaths::dataFolder();
    language = Language::readLanguageSetting();
    Language::setLanguage(language);
    languageText = Language::languageText(language);

    initForm();
    // The check needs no window; it starts once the window is up so that loading the network
    // stack does not hold back the first paint.
    if (updateCheckAtStart() && ShellSettings::hasUpdateSource())
        QTimer::singleShot(1000, this, [this] { updateCheck->start(false); });
    StartupReport::watch(this);
}

MainWindow::~MainWindow()
{
    // The pages outlive this body: what they report while they are taken down (a recording
    // ended and saved) must not reach a window that is half gone.
    disconnectUndo();
    // These undo the event filters installed in initForm before the buttons are destroyed along
    // with ui.
    ui->btnWelcome->removeEventFilter(this);
    ui->btnEdit->removeEventFilter(this);
    delete ui;
}

QMenu *MainWindow::trayContextMenu() const
{
    return tray->menu();
}

UpdateDialog *MainWindow::updateDialog() const
{
    return updateCheck->dialog();
}

bool MainWindow::updateCheckAtStart()
{
    // An unset or non-numeric variable reads as 0, so the check runs. Any other integer, such as
    // 1, turns it off.
    return qEnvironmentVariableIntValue("ZELT_NO_UPDATE_CHECK") == 0;
}

QString MainWindow::text(const QString &key) const
{
    return langText(languageText, key);
}

void MainWindow::initForm()
{
    // The tray comes first because setLanguageText, called below, sets the tray's texts.
    initTray();

    // widthRatio still holds its default of 1.0 here; resizeEvent updates it later.
    ui->pageEdit->setWidthRatio(widthRatio);
    ui->btnWelcome->setChecked(true);

    connectMenus();
    setupUndo();
    // The window opens on the welcome page, so the menus start in the "main" state and the welcome
    // icon is the selected one.
    updateMenu(QStringLiteral("main"));
    setNavigationIcons(QStringLiteral("welcome"));
    ui->btnWelcome->installEventFilter(this);
    ui->btnEdit->installEventFilter(this);
    // Compile and Write open no page, so their icons never change with the selection.
    ui->btnCompile->setIconPath(QStringLiteral(":/image/icon_compile.png"));
    ui->btnWrite->setIconPath(QStringLiteral(":/image/icon_write.png"));

    setLanguageText();
    // After the texts: a new font makes the menu bar measure its titles at once, and the
    // built-in ones would load Chinese faces that an English window never shows.
    applyScale();

    matchingList = XmlStore::readMatchings(DataPaths::matchingFolder());
    // On the writer thread: the first window does not wait for the disk to sync a summary that
    // nothing in this program reads back.
    const QString summary = DataPaths::matchingSummaryPath();
    // The init-capture copies the list, so the job does not read matchingList while the window
    // changes it. The result is ignored.
    SaveQueue::instance().submit(
        summary, [summary, models = matchingList] { return XmlStore::writeMatchingSummary(summary, models); },
        this, [](bool) {});
    ui->pageWelcome->setMatchingList(matchingList);

    // Devices are searched last, once the project list and the device link are in place.
    initProject();
    initDeviceLink();
    searchDevice();
}

void MainWindow::applyScale()
{
    // Each page, the update flow and the menus get the same scale. The tray keeps the scale it was
    // built with.
    updateCheck->setScale(m_scale);
    ui->pageWelcome->setScale(m_scale);
    ui->pageEdit->setScale(m_scale);
    ui->pageMacro->setScale(m_scale);

    menus.setScale(m_scale);

    // Example: at scale 1.5 the navigation column has a top margin of 40 and a bottom margin of
    // 15.
    ui->leftLayout->layout()->setContentsMargins(0, int(27 * m_scale), 0, int(10 * m_scale));
    for (MainButton *button : {ui->btnWelcome, ui->btnEdit, ui->btnMacro, ui->btnCompile, ui->btnWrite}) {
        button->setScale(m_scale);
        // Example: at scale 1.25 each navigation button is at least 100 × 75.
        button->setMinimumSize(int(80 * m_scale), int(60 * m_scale));
    }
}

void MainWindow::initTray()
{
    // The tray is built with the opening scale.
    tray = new TrayMenu(this, m_scale);
    connect(tray, &TrayMenu::updateRequested, this, &MainWindow::actionUpdate);
    // Activating the tray icon is handled by iconIsActived, which restores the window only on a
    // single click.
    connect(tray->icon(), &QSystemTrayIcon::activated, this, &MainWindow::iconIsActived);
}

void MainWindow::connectMenus()
{
    PageWelcome *welcome = ui->pageWelcome;
    PageEdit *edit = ui->pageEdit;
    PageMacro *macro = ui->pageMacro;
    // Menu actions call the pages' own button slots directly, so a menu entry and its button do
    // the same thing.
    connect(ui->actionCreate, &QAction::triggered, welcome, &PageWelcome::on_btnCreate_clicked);
    connect(ui->actionOpen, &QAction::triggered, welcome, &PageWelcome::on_btnOpen_clicked);
    connect(ui->actionClose, &QAction::triggered, this, &MainWindow::close_project);
    connect(ui->actionSaveAs, &QAction::triggered, this, &MainWindow::saveAs_project);
    connect(ui->actionCompile, &QAction::triggered, this, &MainWindow::on_btnCompile_clicked);
    connect(ui->actionDownload, &QAction::triggered, this, &MainWindow::on_btnWrite_clicked);
    connect(ui->actionAdd, &QAction::triggered, edit, &PageEdit::on_btnAdd_clicked);
    connect(ui->actionDelete, &QAction::triggered, edit, &PageEdit::on_btnDelete_clicked);
    connect(ui->actionImport, &QAction::triggered, edit, &PageEdit::on_btnImport_clicked);
    connect(ui->actionExport, &QAction::triggered, edit, &PageEdit::on_btnExport_clicked);
    connect(ui->actionCopy, &QAction::triggered, edit, &PageEdit::on_btnCopy_clicked);
    connect(ui->actionPaste, &QAction::triggered, edit, &PageEdit::on_btnPaste_clicked);
    connect(ui->actionMAdd, &QAction::triggered, macro, &PageMacro::on_macroAdd_clicked);
    connect(ui->actionMDelete, &QAction::triggered, macro, &PageMacro::on_macroDelete_clicked);
    connect(ui->actionMCopy, &QAction::triggered, macro, &PageMacro::on_macroCopy_clicked);
    connect(ui->actionMImport, &QAction::triggered, macro, &PageMacro::on_macroImport_clicked);
    connect(ui->actionMExport, &QAction::triggered, macro, &PageMacro::on_macroExport_clicked);
    connect(ui->actionIInsert, &QAction::triggered, macro, &PageMacro::on_itemAdd_clicked);
    connect(ui->actionIDelete, &QAction::triggered, macro, &PageMacro::on_itemDelete_clicked);
    connect(ui->actionIUp, &QAction::triggered, macro, &PageMacro::on_itemUp_clicked);
    connect(ui->actionIDown, &QAction::triggered, macro, &PageMacro::on_itemDown_clicked);
    connect(ui->actionIClear, &QAction::triggered, macro, &PageMacro::on_itemClear_clicked);
    connect(ui->actionGuidance, &QAction::triggered, this, &MainWindow::actionGuide);
    connect(ui->actionUpdate, &QAction::triggered, this, &MainWindow::actionUpdate);
    connect(ui->actionSupport, &QAction::triggered, this, &MainWindow::actionSupport);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::actionAbout);
    // Update and Support are hidden, not just disabled, when no update source or contact page is
    // configured.
    ui->actionUpdate->setVisible(ShellSettings::hasUpdateSource());
    ui->actionSupport->setVisible(!ShellSettings::contactPage().isEmpty());
    connect(ui->actionChinese, &QAction::triggered, this, &MainWindow::menuLanguageChinese);
    connect(ui->actionEnglish, &QAction::triggered, this, &MainWindow::menuLanguageEnglish);
    // A failed save on the edit page shows on the status line as the "saveFail" text followed by
    // the path.
    connect(ui->pageEdit, &PageEdit::saveFailed, this,
        [this](const QString &path) { showStatus(QStringLiteral("saveFail"), path); });
}

void MainWindow::updateMenu(const QString &state)
{
    menus.setState(state);
}

void MainWindow::setNavigationIcons(const QString &selected)
{
    // Example: with "edit" selected, the edit button shows ":/image/icon_edit1.png" and the others
    // show their "2" images.
    auto icon = [&selected](const QString &page) {
        return QStringLiteral(":/image/icon_%1%2.png")
            .arg(page, selected == page ? QStringLiteral("1") : QStringLiteral("2"));
    };
    ui->btnWelcome->setIconPath(icon(QStringLiteral("welcome")));
    ui->btnEdit->setIconPath(icon(QStringLiteral("edit")));
    ui->btnMacro->setIconPath(icon(QStringLiteral("macro")));
}

// --- localisation ---------------------------------------------------------------------------

void MainWindow::setLanguageText()
{
    ui->btnWelcome->setCaption(text(QStringLiteral("welcome")));
    ui->btnEdit->setCaption(text(QStringLiteral("edit")));
    ui->btnMacro->setCaption(text(QStringLiteral("macro1")));
    ui->btnCompile->setCaption(text(QStringLiteral("build")));
    // This refreshes the connection text in the new language, between the button captions.
    showConnection();
    ui->btnWrite->setCaption(text(QStringLiteral("download")));

    // Only the code "en" counts as English for the menu widths.
    menus.setTexts([this](const QString &key) { return text(key); }, language == QLatin1String("en"));
    tray->setTexts([this](const QString &key) { return text(key); });

    // The Undo and Redo texts are refreshed with the rest.
    refreshUndoActions();

    ui->pageWelcome->setLanguage(languageText, language);
    ui->pageEdit->setLanguage(languageText, language);
    ui->pageMacro->setLanguage(languageText, language);
}

void MainWindow::switchLanguage(const QString &code)
{
    // The window switches language first and writes the setting afterwards. A failed write is
    // reported on the status line, but the new language stays in use for this run.
    language = code;
    Language::setLanguage(code);
    languageText = Language::languageText(code);
    setLanguageText();
    if (!Language::writeLanguageSetting(code))
        showStatus(QStringLiteral("saveFail"), DataPaths::languageSettingFile());
}

void MainWindow::menuLanguageChinese()
{
    switchLanguage(QStringLiteral("zh"));
}

void MainWindow::menuLanguageEnglish()
{
    switchLanguage(QStringLiteral("en"));
}

void MainWindow::showStatus(const QString &key, const QString &detail)
{
    const QString message = text(key);
    // With a detail, the key's text and the detail are joined by one space; without one, the text
    // appears alone.
    statusBar()->showMessage(detail.isEmpty() ? message : message + QLatin1Char(' ') + detail);
}

// --- navigation -----------------------------------------------------------------------------

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The click that leaves the macro page is not part of the macro being recorded: the
    // recording ends on its press, before its release is taken.
    const bool leaves = watched == ui->btnWelcome || (watched == ui->btnEdit && projectOpen);
    // Edit counts as leaving only while a project is open, because otherwise its click changes no
    // page.
    if (leaves && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && ui->pageWidget->currentWidget() == ui->pageMacro)
        ui->pageMacro->endRecordingByLeavingClick();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::on_btnWelcome_toggled(bool)
{
    // toggled also fires when another handler calls setChecked. A button without focus was not
    // clicked by the user, so those signals change nothing.
    if (!ui->btnWelcome->hasFocus())
        return;
    ui->btnWelcome->setChecked(true);
    ui->pageWidget->setCurrentWidget(ui->pageWelcome);
    updateMenu(QStringLiteral("main"));
}

void MainWindow::on_btnEdit_toggled(bool)
{
    if (!ui->btnEdit->hasFocus())
        return;
    // With no project open, the edit button is forced back to unchecked and the page stays where
    // it is.
    if (!projectOpen) {
        ui->btnEdit->setChecked(false);
        return;
    }
    ui->btnEdit->setChecked(true);
    // The edit page is refreshed before it is shown.
    ui->pageEdit->refresh();
    ui->pageWidget->setCurrentWidget(ui->pageEdit);
    updateMenu(QStringLiteral("project"));
}

void MainWindow::on_btnMacro_toggled(bool)
{
    if (!ui->btnMacro->hasFocus())
        return;
    ui->btnMacro->setChecked(true);
    ui->pageWidget->setCurrentWidget(ui->pageMacro);
    updateMenu(QStringLiteral("macro"));
}

void MainWindow::on_btnWelcome_clicked()
{
    // The clicked handler unchecks the other buttons and sets the icons, while the toggled handler
    // switches the page.
    ui->btnEdit->setChecked(false);
    ui->btnMacro->setChecked(false);
    setNavigationIcons(QStringLiteral("welcome"));
}

void MainWindow::on_btnEdit_clicked()
{
    // With no project open, the other buttons keep their state and the icons stay unchanged.
    if (!projectOpen)
        return;
    ui->btnWelcome->setChecked(false);
    ui->btnMacro->setChecked(false);
    setNavigationIcons(QStringLiteral("edit"));
    ui->pageEdit->refresh();
    // The edit page's texts are applied again on every click.
    ui->pageEdit->setLanguage(languageText, language);
}

void MainWindow::on_btnMacro_clicked()
{
    ui->btnWelcome->setChecked(false);
    ui->btnEdit->setChecked(false);
    setNavigationIcons(QStringLiteral("macro"));
}

void MainWindow::on_pageEdit_keyCheckState(bool checked)
{
    // Copy and Paste follow the edit page's check state. They are in no menu state's list.
    ui->actionCopy->setEnabled(checked);
    ui->actionPaste->setEnabled(checked);
}

// --- window events --------------------------------------------------------------------------

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (baseSize.width() > 0) {
        // The ratio is rounded to one decimal, so small resizes leave it unchanged. Example: 1536
        // / 1280 gives "1.2", while 1300 / 1280 gives "1.0".
        const double ratio = QString::number(double(width()) / baseSize.width(), 'f', 1).toDouble();
        if (ratio != widthRatio) {
            widthRatio = ratio;
            ui->pageEdit->setWidthRatio(widthRatio);
        }
    }
    // The pages follow the window: a larger or maximised window shows them larger.
    const double s = windowScale(size());
    // No rescale happens before baseSize is set in the constructor. The rescale also runs only
    // when the hundredths actually change.
    if (s != m_scale && baseSize.width() > 0) {
        m_scale = s;
        applyScale();
    }
    // Not a child of the window: a window closed within the 10 ms must not destroy a running
    // thread. The queued connection dies with the edit page.
    auto *settle = new ResizeTreed;
    connect(settle, &ResizeTreed::thisResize, ui->pageEdit, &PageEdit::refreshRibWin, Qt::QueuedConnection);
    connect(settle, &QThread::finished, settle, &QObject::deleteLater);
    settle->start();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Declining the question keeps the window open. Accepting quits the whole application, not
    // just this window, even though the tray icon stays alive.
    if (!ShellPrompts::question(this, text(QStringLiteral("warning")), text(QStringLiteral("appRunning")))) {
        event->ignore();
        return;
    }
    event->accept();
    QApplication::quit();
}

void MainWindow::iconIsActived(QSystemTrayIcon::ActivationReason reason)
{
    // Only a single click on the tray icon restores the window; other activations are ignored.
    if (reason == QSystemTrayIcon::Trigger)
        showNormal();
}

void MainWindow::dialogCloseApp()
{
    QApplication::quit();
}

// --- help menu ------------------------------------------------------------------------------

void MainWindow::actionSupport()
{
    ShellPrompts::openUrl(QUrl(ShellSettings::contactPage()));
}

void MainWindow::actionAbout()
{
    // The version is shown as four dot-separated parts.
    const QStringList parts = VersionCompare::fourParts(VersionCompare::applicationVersion());
    auto *dialog = new AboutDialog(this);
    // The dialog is modal to the whole application, has only a close button, and frees itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(text(QStringLiteral("about")));
    dialog->setScale(m_scale);
    dialog->setVersion(QStringLiteral("%1.%2.%3.%4").arg(parts.at(0), parts.at(1), parts.at(2), parts.at(3)));
    const QString link = QStringLiteral("<a style='color:#000000;text-decoration:none;' href='%1'>%2</a>");
    // A build without the maker's home page shows no links at all.
    if (!ShellSettings::homePage().isEmpty()) {
        // The URLs and texts are HTML-escaped before they go into the anchor's attribute and body.
        // The contact link is formed from contactPage as it is.
        dialog->setLinks(
            link.arg(ShellSettings::homePage().toHtmlEscaped(), text(QStringLiteral("inWeb")).toHtmlEscaped()),
            link.arg(ShellSettings::contactPage().toHtmlEscaped(),
                text(QStringLiteral("contact")).toHtmlEscaped()));
    } else {
        dialog->setLinks(QString(), QString());
    }
    dialog->show();
}

void MainWindow::actionGuide()
{
    // Without a guide file for the language, the action does nothing and shows no message.
    const QString path = GuideDialog::guidePath(dataFolder, DataPaths::programFolder(), language);
    if (path.isEmpty())
        return;
    auto *dialog = new GuideDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(text(QStringLiteral("userGuide")));
    dialog->setScale(m_scale);
    // The pages are rendered before the dialog shows. The count of pages shown is not checked.
    dialog->renderPages(path, GuideDialog::pageCount(language));
    dialog->show();
}

void MainWindow::actionUpdate()
{
    // true marks a check the user asked for; the check at start passes false.
    updateCheck->start(true);
}

void MainWindow::answerUpdateCheck(const QString &message)
{
    showNotice(QStringLiteral("updateAnswer"), text(QStringLiteral("checkForUpdate")), message);
}

void MainWindow::showNotice(const QString &objectName, const QString &title, const QString &message)
{
    // Not modal and not waited for: an answer may arrive while the user does something else.
    auto *box = new QMessageBox(QMessageBox::Information, title, message, QMessageBox::Ok, this);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void MainWindow::httpRequest(const QString &version, const QString &url, const QString &sha256)
{
    // The offer is passed to the update flow, which handles the dialog and the download.
    updateCheck->offer(version, url, sha256);
}
