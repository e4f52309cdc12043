#pragma once

#include "device/deviceitem.h"
#include "model/matching.h"
#include "model/project.h"
#include "shell/readerror.h"
#include "mainmenus.h"

#include <QList>
#include <QMap>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QSystemTrayIcon>

class DeviceWatcher;
class InputCapture;
class QLabel;
class MacroEditor;
class ProjectEditor;
class QAction;
class QMenu;
class QSettings;
class TrayMenu;
class UpdateCheckFlow;
class UpdateDialog;

namespace Ui {
class MainWindow;
}

// The program's only top-level window: the navigation column, the page stack (welcome, edit,
// macro), the menu bar and the tray icon. It owns the known-project list, the model list and
// the list of attached keyboards, carries the project lifecycle, starts the update check,
// builds image files and opens the download dialog, and routes device notices and the keys
// captured while recording to the pages. The menu bar's states and texts, the tray icon and the
// update check are parts it owns (MainMenus, TrayMenu, UpdateCheckFlow).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    double scale() const { return m_scale; }
    QString currentLanguage() const { return language; }
    bool isProjectOpen() const { return projectOpen; }
    QList<Project> projects() const { return projectList; }
    QList<Matching> matchings() const { return matchingList; }
    QList<DeviceItem> devices() const { return deviceList; }
    QString recording() const { return recordingMode; }
    double currentWidthRatio() const { return widthRatio; }
    QMenu *trayContextMenu() const;
    // The update dialog opened last, while it is open.
    UpdateDialog *updateDialog() const;

    // Enables the menu actions of a state: "main", "project" or "macro".
    void updateMenu(const QString &state);
    void setLanguageText();
    void initProject();
    // Asks for a search off the GUI thread; the list and the connection label follow when it
    // has run.
    void searchDevice();

    // What the platform layer reports: a device-interface notice (arrival or removal, searched
    // again once a burst of notices has settled); a key pressed or released while recording, by
    // its virtual-key code; a mouse button pressed or released, by its macro code
    // (InputCapture::LeftButtonCode, RightButtonCode, MiddleButtonCode; others are ignored).
    // A press of the key last pressed is a repeat: it is dropped and keyPressed returns true.
    void deviceInterfaceChanged(const QString &interfaceName);
    bool keyPressed(int vkCode);
    void keyReleased(int vkCode);
    void mouseButtonPressed(int code);
    void mouseButtonReleased(int code);

    // Whether the update check runs when the window is created; tests and benchmarks
    // switch it off with ZELT_NO_UPDATE_CHECK=1.
    static bool updateCheckAtStart();

public slots:
    void iconIsActived(QSystemTrayIcon::ActivationReason reason);
    void actionGuide();
    void actionUpdate();
    void actionSupport();
    void actionAbout();
    void dialogCloseApp();
    void httpRequest(const QString &version, const QString &url, const QString &sha256 = QString());
    void menuLanguageChinese();
    void menuLanguageEnglish();
    void on_btnWelcome_clicked();
    void on_btnEdit_clicked();
    void on_btnMacro_clicked();
    void on_btnWelcome_toggled(bool checked);
    void on_btnEdit_toggled(bool checked);
    void on_btnMacro_toggled(bool checked);
    void on_btnCompile_clicked();
    void on_btnWrite_clicked();
    void on_pageMacro_recordStart(const QString &type);
    void on_pageMacro_recordStop();
    void on_pageEdit_recordStart(const QString &type);
    void on_pageEdit_recordStop();
    void on_pageEdit_keyCheckState(bool checked);
    void on_pageWelcome_newProject(const QString &name, const QString &path, const Matching &matching);
    void on_pageWelcome_openProject(const QString &path);
    void on_pageWelcome_selectProject(const Project &project, const QList<Project> &projectList);
    void close_project();
    void saveAs_project();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    // A press on a navigation button that leaves the macro page ends its recording first.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initForm();
    void initTray();
    void connectMenus();
    void applyScale();
    void setNavigationIcons(const QString &selected);
    void switchLanguage(const QString &code);
    void answerUpdateCheck(const QString &message);
    // A message box that does not wait; tests find it by its object name.
    void showNotice(const QString &objectName, const QString &title, const QString &message);
    void registerDeviceNotifications();
    // A mouse-button event of a macro being recorded; direction is "down" or "up".
    void recordMouseButton(int code, const QString &direction);
    void refreshDevices();
    void initDeviceLink();
    void showDevices(const QList<DeviceItem> &devices);
    void showConnection();
    // Opens a project on the edit page. False, with a message, when the project's keyboard model
    // is not installed or its file cannot be read (then it is kept and the user told).
    bool loadProject(const Project &project);
    void refuseUnreadableProject(const QString &path, const ReadError &error);
    void showEditPage();
    void writeProjectList();
    // A file name from the save dialog with its suffix; empty when the user cancels.
    QString chooseSaveFile(const QString &title, const QString &suffix);
    // A failure the user must know of, on the status line: the text of key, then the detail.
    void showStatus(const QString &key, const QString &detail = QString());
    QString text(const QString &key) const;
    // Edit menu: Undo and Redo of the page shown (mainwindow_edit.cpp).
    void setupUndo();
    void disconnectUndo();
    void refreshUndoActions();
    ProjectEditor *shownProjectEditor() const;
    MacroEditor *shownMacroEditor() const;
    void updateMacroUsers();
    // Build and Download: names keys without their macro and empty ticked download slots and
    // asks whether to go on (No by default). True when there is nothing to name or the user goes on.
    bool confirmProjectGaps();

    Ui::MainWindow *ui;
    MainMenus menus{ui};
    TrayMenu *tray = nullptr;
    UpdateCheckFlow *updateCheck = nullptr;
    QSettings *languageText = nullptr;
    double m_scale = 1.0;
    QString language = QStringLiteral("zh");
    QSize baseSize;
    double widthRatio = 1.0;
    int lastKey = -1;
    QString dataFolder;
    QList<Matching> matchingList;
    QList<Project> projectList;
    QList<DeviceItem> deviceList;
    bool projectOpen = false;
    QPointer<QWidget> writeDialog;
    // Stems of the default projects, from the supported-device table ("Tamor_68", "VARNOK Sorel").
    QStringList modelNames;
    QString recordingMode;
    DeviceWatcher *deviceWatcher = nullptr;
    QLabel *connectionLabel = nullptr;
    InputCapture *inputCapture = nullptr;
    // Unreadable project files copied aside in this run, and whether the known-project list may
    // be written (not when it could not be read and no copy of it could be kept).
    QMap<QString, QString> keptCopies;
    bool projectListKept = true;
    QAction *actionUndo = nullptr;
    QAction *actionRedo = nullptr;
};
