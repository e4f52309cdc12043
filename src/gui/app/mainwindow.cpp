#include "mainwindow.h"

#include "aboutdialog.h"
#include "guidedialog.h"
#include "keys/keytable.h"
#include "model/xmlstore.h"
#include "pagewelcome.h"
#include "resizetreed.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "shell/savequeue.h"
#include "shell/shellsettings.h"
#include "shell/trace.h"
#include "shell/versioncompare.h"
#include "shell/versionthread.h"
#include "shellprompts.h"
#include "startupreport.h"
#include "ui_mainwindow.h"
#include "uiscale.h"
#include "updatedialog.h"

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

// Style-sheet numbers in the general format with six significant digits, as QString::number
// writes them by default.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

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
    return qFloor(UiScale::scaleFor(client) * 100) / 100.0;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    registerDeviceNotifications();
    ZELT_TRACE(QStringLiteral("初始化MainWindow"));
    setWindowTitle(QStringLiteral("Varnok Zelt Compiler"));

    const QSize size = UiScale::openingSize(availableArea(this));
    m_scale = windowScale(size);
    resize(size);
    setMinimumSize(size);
    baseSize = this->size();

    dataFolder = DataPaths::dataFolder();
    language = Language::readLanguageSetting();
    Language::setLanguage(language);
    languageText = Language::languageText(language);
    KeyTable::ensureLoaded();

    initForm();
    // The check needs no window; it starts once the window is up so that loading the network
    // stack does not hold back the first paint.
    if (updateCheckAtStart() && ShellSettings::hasUpdateSource())
        QTimer::singleShot(1000, this, [this] { startUpdateCheck(false); });
    StartupReport::watch(this);
}

MainWindow::~MainWindow()
{
    // The pages outlive this body: what they report while they are taken down (a recording
    // ended and saved) must not reach a window that is half gone.
    disconnectUndo();
    ui->btnWelcome->removeEventFilter(this);
    ui->btnEdit->removeEventFilter(this);
    delete ui;
}

UpdateDialog *MainWindow::updateDialog() const
{
    return m_updateDialog;
}

bool MainWindow::updateCheckAtStart()
{
    return qEnvironmentVariableIntValue("ZELT_NO_UPDATE_CHECK") == 0;
}

QString MainWindow::text(const QString &key) const
{
    return langText(languageText, key);
}

void MainWindow::initForm()
{
    initTray();

    ui->pageEdit->setWidthRatio(widthRatio);
    ui->btnWelcome->setChecked(true);

    connectMenus();
    setupUndo();
    updateMenu(QStringLiteral("main"));
    setNavigationIcons(QStringLiteral("welcome"));
    ui->btnWelcome->installEventFilter(this);
    ui->btnEdit->installEventFilter(this);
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
    SaveQueue::instance().submit(
        summary, [summary, models = matchingList] { return XmlStore::writeMatchingSummary(summary, models); },
        this, [](bool) {});
    ui->pageWelcome->setMatchingList(matchingList);

    initProject();
    initDeviceLink();
    searchDevice();
}

void MainWindow::applyScale()
{
    ui->pageWelcome->setScale(m_scale);
    ui->pageEdit->setScale(m_scale);
    ui->pageMacro->setScale(m_scale);

    QFont menuFont(QStringLiteral("Microsoft YaHei"));
    menuFont.setPixelSize(UiScale::fontPixels(14, m_scale));
    ui->menuBar->setFont(menuFont);
    for (QMenu *menu : {ui->menuProject, ui->menuProfile, ui->menuEdit, ui->menuMacro, ui->menu1, ui->menu2,
             ui->menuHelp, ui->menu3})
        menu->setFont(menuFont);
    for (QMenu *menu : {ui->menuProject, ui->menuProfile, ui->menuEdit, ui->menuMacro, ui->menu1, ui->menu2})
        menu->setMinimumWidth(int(70 * m_scale));
    ui->menuHelp->setMinimumWidth(int(80 * m_scale));
    applyMenuWidths();
    const QString style
        = QStringLiteral("QMenu{background-color: white;border: 1px solid white;}QMenu::item "
                         "{background-color:transparent;width:60px;padding:%1px %2px;}QMenu::item:selected"
                         "{background-color:rgb(204,232,255);}")
              .arg(number(5 * m_scale), number(12 * m_scale));
    for (QMenu *menu :
        {ui->menuProject, ui->menuProfile, ui->menuEdit, ui->menuMacro, ui->menu1, ui->menu2, ui->menuHelp})
        menu->setStyleSheet(style);

    ui->leftLayout->layout()->setContentsMargins(0, int(27 * m_scale), 0, int(10 * m_scale));
    for (MainButton *button : {ui->btnWelcome, ui->btnEdit, ui->btnMacro, ui->btnCompile, ui->btnWrite}) {
        button->setScale(m_scale);
        button->setMinimumSize(int(80 * m_scale), int(60 * m_scale));
    }
}

void MainWindow::initTray()
{
    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setToolTip(QStringLiteral("Varnok Zelt Compiler"));
    trayIcon->setIcon(QIcon(QStringLiteral(":/image/logo.png")));
    trayMenu = new QMenu(this);
    QAction *update = trayMenu->addAction(QStringLiteral("检查更新"));
    update->setObjectName(QStringLiteral("update"));
    trayMenu->addSeparator();
    QAction *open = trayMenu->addAction(QStringLiteral("打开主窗口"));
    open->setObjectName(QStringLiteral("open"));
    QAction *quit = trayMenu->addAction(QStringLiteral("退出程序"));
    quit->setObjectName(QStringLiteral("close"));
    connect(update, &QAction::triggered, this, &MainWindow::actionUpdate);
    // Without an update server there is nothing to check.
    update->setVisible(ShellSettings::hasUpdateSource());
    connect(open, &QAction::triggered, this, &QWidget::showNormal);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);
    trayMenu->setStyleSheet(
        QStringLiteral("QMenu{background-color: white;border: 1px solid white;}QMenu::item "
                       "{background-color: transparent;padding:%1px %2px;}QMenu::item:selected "
                       "{background-color:rgb(204,232,255);}")
            .arg(int(5 * m_scale))
            .arg(int(12 * m_scale)));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, m_scale));
    trayMenu->setFont(font);
    trayIcon->setContextMenu(trayMenu);
    trayIcon->show();
    connect(trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::iconIsActived);
}

void MainWindow::connectMenus()
{
    PageWelcome *welcome = ui->pageWelcome;
    PageEdit *edit = ui->pageEdit;
    PageMacro *macro = ui->pageMacro;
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
    ui->actionUpdate->setVisible(ShellSettings::hasUpdateSource());
    ui->actionSupport->setVisible(!ShellSettings::contactPage().isEmpty());
    connect(ui->actionChinese, &QAction::triggered, this, &MainWindow::menuLanguageChinese);
    connect(ui->actionEnglish, &QAction::triggered, this, &MainWindow::menuLanguageEnglish);
    connect(ui->pageEdit, &PageEdit::saveFailed, this,
        [this](const QString &path) { showStatus(QStringLiteral("saveFail"), path); });
}

void MainWindow::updateMenu(const QString &state)
{
    const QList<QAction *> editing = {ui->actionCreate, ui->actionOpen, ui->actionClose, ui->actionSaveAs,
        ui->actionCompile, ui->actionDownload, ui->actionAdd, ui->actionDelete, ui->actionImport,
        ui->actionExport, ui->actionCopy, ui->actionPaste, ui->actionMAdd, ui->actionMDelete, ui->actionMCopy,
        ui->actionMImport, ui->actionMExport, ui->actionIInsert, ui->actionIDelete, ui->actionIUp,
        ui->actionIDown, ui->actionIClear};
    for (QAction *action : editing)
        action->setEnabled(false);

    QList<QAction *> enabled;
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

void MainWindow::setNavigationIcons(const QString &selected)
{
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
    showConnection();
    ui->btnWrite->setCaption(text(QStringLiteral("download")));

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

    const QList<QPair<const char *, const char *>> tray
        = {{"update", "checkForUpdate"}, {"open", "openWin"}, {"close", "quit"}};
    for (QAction *action : trayMenu->actions()) {
        for (const auto &entry : tray) {
            if (action->objectName() == QLatin1String(entry.first))
                action->setText(text(QLatin1String(entry.second)));
        }
    }

    applyMenuWidths();
    refreshUndoActions();

    ui->pageWelcome->setLanguage(languageText, language);
    ui->pageEdit->setLanguage(languageText, language);
    ui->pageMacro->setLanguage(languageText, language);
}

void MainWindow::applyMenuWidths()
{
    const bool english = language == QLatin1String("en");
    ui->menuProject->setMinimumWidth(int((english ? 100 : 70) * m_scale));
    ui->menuMacro->setMinimumWidth(int((english ? 150 : 70) * m_scale));
    ui->menu2->setMinimumWidth(int((english ? 150 : 70) * m_scale));
    ui->menuHelp->setMinimumWidth(int((english ? 150 : 80) * m_scale));
}

void MainWindow::switchLanguage(const QString &code)
{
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
    statusBar()->showMessage(detail.isEmpty() ? message : message + QLatin1Char(' ') + detail);
}

// --- navigation -----------------------------------------------------------------------------

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The click that leaves the macro page is not part of the macro being recorded: the
    // recording ends on its press, before its release is taken.
    const bool leaves = watched == ui->btnWelcome || (watched == ui->btnEdit && projectOpen);
    if (leaves && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && ui->pageWidget->currentWidget() == ui->pageMacro)
        ui->pageMacro->endRecordingByLeavingClick();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::on_btnWelcome_toggled(bool)
{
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
    if (!projectOpen) {
        ui->btnEdit->setChecked(false);
        return;
    }
    ui->btnEdit->setChecked(true);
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
    ui->btnEdit->setChecked(false);
    ui->btnMacro->setChecked(false);
    setNavigationIcons(QStringLiteral("welcome"));
}

void MainWindow::on_btnEdit_clicked()
{
    if (!projectOpen)
        return;
    ui->btnWelcome->setChecked(false);
    ui->btnMacro->setChecked(false);
    setNavigationIcons(QStringLiteral("edit"));
    ui->pageEdit->refresh();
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
    ui->actionCopy->setEnabled(checked);
    ui->actionPaste->setEnabled(checked);
}

// --- window events --------------------------------------------------------------------------

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (baseSize.width() > 0) {
        const double ratio = QString::number(double(width()) / baseSize.width(), 'f', 1).toDouble();
        if (ratio != widthRatio) {
            widthRatio = ratio;
            ui->pageEdit->setWidthRatio(widthRatio);
        }
    }
    // The pages follow the window: a larger or maximised window shows them larger.
    const double s = windowScale(size());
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
    if (!ShellPrompts::question(this, text(QStringLiteral("warning")), text(QStringLiteral("appRunning")))) {
        event->ignore();
        return;
    }
    event->accept();
    QApplication::quit();
}

void MainWindow::iconIsActived(QSystemTrayIcon::ActivationReason reason)
{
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
    const QStringList parts = VersionCompare::fourParts(VersionCompare::applicationVersion());
    auto *dialog = new AboutDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(text(QStringLiteral("about")));
    dialog->setScale(m_scale);
    dialog->setVersion(QStringLiteral("%1.%2.%3.%4").arg(parts.at(0), parts.at(1), parts.at(2), parts.at(3)));
    const QString link = QStringLiteral("<a style='color:#000000;text-decoration:none;' href='%1'>%2</a>");
    // A build without the maker's home page shows no links at all.
    if (!ShellSettings::homePage().isEmpty()) {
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
    const QString path = GuideDialog::guidePath(dataFolder, DataPaths::programFolder(), language);
    if (path.isEmpty())
        return;
    auto *dialog = new GuideDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(text(QStringLiteral("userGuide")));
    dialog->setScale(m_scale);
    dialog->renderPages(path, GuideDialog::pageCount(language));
    dialog->show();
}

void MainWindow::actionUpdate()
{
    startUpdateCheck(true);
}

void MainWindow::startUpdateCheck(bool userAsked)
{
    if (!ShellSettings::hasUpdateSource())
        return;
    // Parentless for the same reason as ResizeTreed: the check may outlive the window.
    auto *thread = new VersionThread;
    connect(thread, &VersionThread::request, this,
        [this, userAsked](const QString &version, const QString &url, const QString &sha256) {
            const UpdateDialog *before = m_updateDialog;
            httpRequest(version, url, sha256);
            // The check at start-up stays silent unless there is something to offer; one the
            // user asked for always answers.
            if (!userAsked || m_updateDialog != before)
                return;
            // A newer version whose installer address is refused counts as an unreadable answer.
            if (version.isEmpty() || VersionCompare::isNewer(version, VersionCompare::applicationVersion()))
                answerUpdateCheck(text(QStringLiteral("updateUnreadable")));
            else
                answerUpdateCheck(
                    text(QStringLiteral("upToDate")).arg(VersionCompare::applicationVersion()));
        });
    connect(thread, &VersionThread::failed, this, [this, userAsked](const QString &reason) {
        if (userAsked)
            answerUpdateCheck(text(QStringLiteral("updateUnreachable")) + QLatin1Char(' ') + reason);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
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
    if (!VersionCompare::isNewer(version, VersionCompare::applicationVersion()))
        return;
    // An installer offered over plain http (or any other scheme) is not offered at all.
    if (!ShellSettings::isAllowedUrl(QUrl(url))) {
        ZELT_TRACE(QStringLiteral("update refused, not an https address: ") + url);
        return;
    }
    auto *dialog = new UpdateDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(text(QStringLiteral("appUpdate")));
    dialog->setScale(m_scale);
    dialog->setText(text(QStringLiteral("updateTip")).replace(QStringLiteral("%1"), version),
        text(QStringLiteral("update")), text(QStringLiteral("cancel")));
    dialog->setFailureText(text(QStringLiteral("updateFail")));
    dialog->setUrl(url, sha256);
    connect(dialog, &UpdateDialog::closeApp, this, &MainWindow::dialogCloseApp);
    m_updateDialog = dialog;
    dialog->show();
}
