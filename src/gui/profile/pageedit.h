#pragma once

#include "device/deviceitem.h"
#include "keys/keytable.h"
#include "model/matching.h"
#include "model/project.h"

#include <QList>
#include <QWidget>

class QLabel;
class QListWidget;
class QSettings;

// The editing page of an open project. It owns the open Project and its Matching and writes
// the project file after every change; the main window reads the project from here for Build,
// Download and Save As. The key and lighting editors are hosted here.
class PageEdit : public QWidget
{
    Q_OBJECT

public:
    explicit PageEdit(QWidget *parent = nullptr);

    void setScale(double scale);
    void setWidthRatio(double ratio);
    double widthRatio() const { return m_widthRatio; }
    void setLanguage(QSettings *languageText, const QString &language);
    void setDeviceList(const QList<DeviceItem> &deviceList);
    QList<DeviceItem> deviceList() const { return m_deviceList; }

    // Loads the project from its file (the list entry carries only device, name and path).
    void loadProject(const Project &project, const Matching &matching);
    bool hasProject() const { return m_loaded; }
    Project project() const { return m_project; }
    Matching matching() const { return m_matching; }

    // Re-shows the open project after the page comes to the front.
    void refresh();

    // Keys typed while a key combination is being recorded.
    void typedKeyDown(const KeyCode &key);
    void typedKeyUp();
    QList<KeyCode> typedKeys() const { return m_typedKeys; }

signals:
    void recordStart(QString type);
    void recordStop();
    // Whether a key of the keyboard picture is selected (Copy and Paste need one).
    void keyCheckState(bool checked);
    // The project file could not be written after a change.
    void saveFailed(QString path);

public slots:
    void on_btnAdd_clicked();
    void on_btnDelete_clicked();
    void on_btnImport_clicked();
    void on_btnExport_clicked();
    void on_btnCopy_clicked();
    void on_btnPaste_clicked();
    // Lays out the light-strip window again once a resize has settled.
    void refreshRibWin();

private:
    void save();
    void showProject();

    double m_scale = 1.0;
    double m_widthRatio = 1.0;
    QSettings *m_languageText = nullptr;
    QString m_language = QStringLiteral("zh");
    QList<DeviceItem> m_deviceList;
    Project m_project;
    Matching m_matching;
    bool m_loaded = false;
    QList<KeyCode> m_typedKeys;
    QLabel *m_title;
    QListWidget *m_profiles;
};
