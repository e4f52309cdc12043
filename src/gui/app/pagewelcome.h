#pragma once

#include "device/deviceitem.h"
#include "model/matching.h"
#include "model/project.h"

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QWidget>

class LabelImage;
class ProjectDialog;
class QSettings;
class QStandardItemModel;

namespace Ui {
class PageWelcome;
}

// The first page of the main window: logo, contact lines and version; the keyboards found
// attached (a click starts a new project for one); the known projects (a click opens one).
// It holds copies of the main window's lists and reports the user's choices as signals.
class PageWelcome : public QWidget
{
    Q_OBJECT

public:
    explicit PageWelcome(QWidget *parent = nullptr);
    ~PageWelcome() override;

    void setScale(double scale);
    void setLanguage(QSettings *languageText, const QString &language);
    void setMatchingList(const QList<Matching> &matchingList);
    void setDeviceList(const QList<DeviceItem> &deviceList);
    void setProjectList(const QList<Project> &projectList);

    QList<DeviceItem> devices() const { return deviceList; }
    QList<Project> projects() const { return projectList; }
    // The new-project dialog opened last, while it is open.
    ProjectDialog *projectDialog() const;

    // "Varnok Zelt Compiler Beta 1.0.2.5" for the version "1.0.2.5".
    static QString versionLine(const QString &version);

signals:
    void newProject(QString name, QString path, Matching matching);
    void openProject(QString path);
    void selectProject(Project project, QList<Project> projectList);

public slots:
    void on_btnCreate_clicked();
    void on_btnOpen_clicked();
    void proDialogAccepted(const QString &name, const QString &path, const Matching &matching);
    void on_devListView_clicked(const QModelIndex &index);
    void on_proListView_clicked(const QModelIndex &index);

private:
    void openProjectDialog(const QString &preselectedDevice);
    void applySizes();
    QString text(const QString &key) const;

    Ui::PageWelcome *ui;
    double scale = 1.0;
    bool m_sized = false;
    QSettings *languageText = nullptr;
    QString language = QStringLiteral("zh");
    QList<Matching> matchingList;
    QList<DeviceItem> deviceList;
    QStandardItemModel *deviceModel;
    QList<Project> projectList;
    QStandardItemModel *projectModel;
    QPointer<ProjectDialog> dialog;
    LabelImage *m_logo;
    LabelImage *m_qrCode;
};
