#pragma once

#include "model/matching.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>

class QSettings;
class QStandardItemModel;

namespace Ui {
class ProjectDialog;
}

// The new-project dialog: a keyboard model from the list, a folder and a name. OK is offered
// only while all three are acceptable; the first problem found is shown in red.
class ProjectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ProjectDialog(QWidget *parent = nullptr);
    ~ProjectDialog() override;

    void setScale(double scale);
    // Captions come from the language file given here; the dialog keeps them when the
    // program's language changes later.
    void setLanguage(QSettings *languageText, const QString &language);
    // The models to offer. With a preselected device the list is locked on that model.
    void setMatchingList(const QList<Matching> &matchingList, const QString &preselectedDevice);

    Matching selectedMatching() const { return selected; }

signals:
    void proOk(QString name, QString path, Matching matching);

private slots:
    void on_listView_clicked(const QModelIndex &index);
    void on_btnPath_clicked();
    void on_btnOk_clicked();
    void on_btnCancel_clicked();
    void on_editName_textChanged(const QString &arg1);
    void on_editPath_textChanged(const QString &arg1);

private:
    bool checkName();
    bool checkPath();
    bool checkModel();
    QString text(const QString &key) const;

    Ui::ProjectDialog *ui;
    double scale = 1.0;
    QSettings *languageText = nullptr;
    QString language = QStringLiteral("zh");
    QList<Matching> matchingList;
    Matching selected;
    QStandardItemModel *model;
};
