#pragma once

#include "device/deviceitem.h"
#include "keys/keytable.h"
#include "model/matching.h"
#include "model/project.h"
#include "profilefiles.h"

#include <QList>
#include <QModelIndex>
#include <QWidget>

class DeviceControl;
class GlobalSettingsPanel;
class LightingControl;
class MacroEditor;
class ProfileTree;
class ProjectEditor;
class QLabel;
class QPushButton;
class QSettings;
class QVBoxLayout;

// The editing page of an open project: the profile tree with add, delete, rename, import and
// export, the download slots and indicator lamps, and the editor of the current profile. The
// page composes the parts that draw them (ProfileTree, GlobalSettingsPanel, ProfileFiles) and
// turns what they report into changes. Every change goes to the page's ProjectEditor, which saves
// it and keeps it as an undo step; the page redraws from the editor. The main window reads the project from here for Build, Download and
// Save As, and drives Undo and Redo through editor().
class PageEdit : public QWidget
{
    Q_OBJECT

public:
    // Asks for a file name: save or open, the dialog title and the name filter. Empty when the
    // user cancels. Tests put their own in place of the file dialogs.
    using FileChooser = ProfileFiles::FileChooser;

    explicit PageEdit(QWidget *parent = nullptr);

    void setScale(double scale);
    void setWidthRatio(double ratio);
    double widthRatio() const { return m_widthRatio; }
    void setLanguage(QSettings *languageText, const QString &language);
    void setDeviceList(const QList<DeviceItem> &deviceList);
    QList<DeviceItem> deviceList() const { return m_deviceList; }
    void setFileChooser(const FileChooser &chooser) { m_files->setFileChooser(chooser); }

    // Loads the project from its file (the list entry carries only device, name and path).
    void loadProject(const Project &project, const Matching &matching);
    // Shows a project already read from its file (the caller has checked that it could be read).
    void loadReadProject(const Project &project, const Matching &matching);
    // Ends the editing of the open project and its undo history.
    void closeProject();
    bool hasProject() const { return m_loaded; }
    // The heading of the global settings takes its bold face when the page first shows.
    void setVisible(bool visible) override;
    // Nothing until the page first shows: the window measures every page of its stack, and this
    // one need not be laid out (nor its glyphs loaded) for the first window.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    Project project() const;
    ProjectEditor *editor() const { return m_editor; }
    Matching matching() const { return m_matching; }
    // The editor of the current profile, built on first use.
    DeviceControl *deviceControl();

    // Re-shows the open project after the page comes to the front: macros made on the macro
    // page become choosable.
    void refresh();
    // The key editor offers the macros of this editor and follows each change of them (an
    // undo too) instead of reading the macro store itself.
    void followMacros(const MacroEditor *macros);

    // Keys typed while a key combination is being recorded.
    void typedKeyDown(const KeyCode &key);
    void typedKeyUp();

    // Whether the last save failed, and the text the page shows about it.
    bool saveFailedShown() const;

signals:
    void recordStart(QString type);
    void recordStop();
    // Whether a key of the keyboard picture is selected (Copy and Paste need one).
    void keyCheckState(bool checked);
    // The project file could not be written after a change.
    void saveFailed(QString path);
    // What the lighting preview has to tell about the keyboard.
    void deviceMessage(const QString &text);

public slots:
    void on_btnAdd_clicked();
    void on_btnDelete_clicked();
    void on_btnImport_clicked();
    void on_btnExport_clicked();
    void on_btnCopy_clicked();
    void on_btnPaste_clicked();
    void on_treeView_clicked(const QModelIndex &index);
    void on_treeView_expanded(const QModelIndex &index);
    void on_treeView_collapsed(const QModelIndex &index);
    void on_treeView_doubleClicked(const QModelIndex &index);
    void on_deviceControl_updateProfile(Profile profile);
    void on_deviceControl_keyCheckState(bool checked);
    void treeItem_editFinished(int index, QString text);
    void on_checkBoxP1_clicked(bool checked);
    void on_checkBoxP2_clicked(bool checked);
    void on_checkBoxP3_clicked(bool checked);
    void on_comboBoxP1_activated(int index);
    void on_comboBoxP2_activated(int index);
    void on_comboBoxP3_activated(int index);
    void on_btnLamp1_clicked();
    void on_btnLamp2_clicked();
    void on_btnLamp3_clicked();
    void on_btnLamp4_clicked();
    void on_btnLamp5_clicked();
    void on_radioButton1_clicked();
    void on_radioButton2_clicked();
    void on_radioButton3_clicked();
    void on_radioButton4_clicked();
    void on_radioButton5_clicked();
    void on_radioButton6_clicked();
    void on_radioButton7_clicked();
    void on_radioButton8_clicked();
    // Lays out the light-strip window again once a resize has settled.
    void refreshRibWin();

private:
    // Hands the key editor the macros it offers.
    void showMacros();
    void buildForm();
    void connectControls();
    void buildEditor();
    void applyTexts();
    QString text(const char *key, const QString &fallback) const;
    // The undo step's name: the language text of key with %1 replaced by argument.
    QString stepName(const char *key, const QString &fallback, const QString &argument = QString()) const;
    bool commit(const Project &after, const QString &step);
    void showStatus(const QString &status);
    // After undo or redo: the tree, slots, lamps and the shown profile from the editor's value.
    void redrawAll();
    void renameProfile(int profileIndex, const QString &name);
    void finishRenaming();
    int selectedProfilePosition() const;
    // The arrow keys move the tree's current row: the page shows what that row stands for, so
    // that keyboard and mouse agree on the profile the buttons act on.
    void treeCurrentChanged(const QModelIndex &current);
    void rebuildTree();
    void showCurrentProfile();
    void setDownloadSlot(int slot, int profileIndex);
    void setLampValue(int lamp, int value);
    void selectProfileRow(int position, bool saveCurrent);

    double m_scale = 1.0;
    bool m_scaleGiven = false;
    bool m_languageGiven = false;
    bool m_shownOnce = false;
    double m_widthRatio = 1.0;
    QSettings *m_languageText = nullptr;
    QString m_language = QStringLiteral("zh");
    QList<DeviceItem> m_deviceList;
    ProjectEditor *m_editor;
    const MacroEditor *m_macros = nullptr;
    Matching m_matching;
    bool m_loaded = false;
    bool m_keySelected = false;
    ProfileFiles *m_files;

    ProfileTree *m_tree = nullptr;
    GlobalSettingsPanel *m_settings = nullptr;
    QPushButton *m_btnAdd = nullptr;
    QPushButton *m_btnDelete = nullptr;
    QPushButton *m_btnImport = nullptr;
    QPushButton *m_btnExport = nullptr;
    QPushButton *m_btnCopy = nullptr;
    QPushButton *m_btnPaste = nullptr;
    QLabel *m_labStatus = nullptr;
    QVBoxLayout *m_editorColumn = nullptr;
    DeviceControl *m_deviceControl = nullptr;
    LightingControl *m_lighting = nullptr;
};
