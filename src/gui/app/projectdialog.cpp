/*
 * Builds and checks the new-project dialog. setMatchingList fills the list view with one row per
 * keyboard model, each drawn by a label placed over the row, and may lock the list on a
 * preselected device. List clicks and edits of the name or path then rerun the three checks, which
 * share one tip label, so the first check that fails sets both the message and whether OK is
 * enabled. OK turns the folder and name into a project path, emits proOk with the chosen model and
 * closes the dialog.
 */
#include "projectdialog.h"

#include "shell/language.h"
#include "shell/projectlist.h"
#include "shellprompts.h"
#include "ui_projectdialog.h"
#include "uiscale.h"

#include <QFileInfo>
#include <QLabel>
#include <QStandardItemModel>

ProjectDialog::ProjectDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::ProjectDialog), model(new QStandardItemModel(this))
{
    ui->setupUi(this);
    ui->listView->setModel(model);
    setScale(1.0);
}

ProjectDialog::~ProjectDialog()
{
    delete ui;
}

// Every size is a base pixel value times the scale, worked out from the base each time, so
// repeated calls do not compound; at scale 1.5 the dialog is at least 1020 by 555 and OK is 112 by
// 34.
void ProjectDialog::setScale(double value)
{
    scale = value;
    const QSize size(int(680 * scale), int(370 * scale));
    setMinimumSize(size);
    resize(size);
    ui->listView->setMinimumWidth(int(250 * scale));
    ui->label1->setMinimumWidth(int(65 * scale));
    ui->label2->setMinimumWidth(int(65 * scale));
    for (QWidget *field : {static_cast<QWidget *>(ui->editName), static_cast<QWidget *>(ui->editPath),
             static_cast<QWidget *>(ui->btnPath)})
        field->setMinimumHeight(int(20 * scale));
    ui->btnOk->setMinimumSize(int(75 * scale), int(23 * scale));
    ui->btnCancel->setMinimumSize(int(75 * scale), int(23 * scale));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, scale));
    setFont(font);
}

QString ProjectDialog::text(const QString &key) const
{
    return langText(languageText, key);
}

void ProjectDialog::setLanguage(QSettings *settings, const QString &code)
{
    languageText = settings;
    language = code;
    ui->label1->setText(text(QStringLiteral("name")));
    ui->label2->setText(text(QStringLiteral("path")));
    ui->btnPath->setText(text(QStringLiteral("view")) + QStringLiteral("..."));
    ui->btnOk->setText(text(QStringLiteral("ok")));
    ui->btnCancel->setText(text(QStringLiteral("cancel")));
    setWindowTitle(text(QStringLiteral("newProject")));
}

void ProjectDialog::setMatchingList(const QList<Matching> &list, const QString &preselectedDevice)
{
    matchingList = list;
    // Dropping the old rows first makes a second call rebuild the list rather than append to it.
    model->clear();
    for (int row = 0; row < matchingList.size(); ++row) {
        auto *item = new QStandardItem;
        item->setSizeHint(QSize(int(200 * scale), int(30 * scale)));
        model->appendRow(item);
        auto *label = new QLabel(matchingList.at(row).device());
        label->setStyleSheet(QStringLiteral("padding-left:%1px;").arg(int(10 * scale)));
        // Clicks pass through the label to the row beneath, so on_listView_clicked still receives
        // them.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        ui->listView->setIndexWidget(model->index(row, 0), label);
    }
    // Any earlier choice is forgotten; with no preselected device, checkModel fails until a row is
    // clicked.
    selected = Matching();
    if (preselectedDevice.isEmpty()) {
        ui->listView->setEnabled(true);
        return;
    }
    for (int row = 0; row < matchingList.size(); ++row) {
        if (matchingList.at(row).device() == preselectedDevice) {
            selected = matchingList.at(row);
            const QModelIndex index = model->index(row, 0);
            ui->listView->setCurrentIndex(index);
            ui->listView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
            // A disabled list takes no clicks, so the preselected model stays the choice.
            ui->listView->setEnabled(false);
            return;
        }
    }
    // An attached keyboard without a description file: let the user pick a model rather
    // than locking the list on nothing.
    ui->listView->setEnabled(true);
}

bool ProjectDialog::checkName()
{
    // Each check either writes its own tip or clears the label, and callers chain the checks with
    // &&; evaluation stops at the first failure, so its tip is the one left showing.
    if (ui->editName->text().isEmpty()) {
        ui->labTip->setText(text(QStringLiteral("tip1")));
        return false;
    }
    ui->labTip->clear();
    return true;
}

bool ProjectDialog::checkPath()
{
    const QString folder = ui->editPath->text();
    // The edit holds the shown form of the folder, so it is mapped back through internalPath
    // before testing that a folder exists there.
    if (folder.isEmpty() || !QFileInfo(ProjectList::internalPath(folder)).isDir()) {
        ui->labTip->setText(text(QStringLiteral("tip2")));
        return false;
    }
    ui->labTip->clear();
    return true;
}

bool ProjectDialog::checkModel()
{
    if (selected.device().isEmpty()) {
        ui->labTip->setText(text(QStringLiteral("tip3")));
        return false;
    }
    return true;
}

void ProjectDialog::on_listView_clicked(const QModelIndex &index)
{
    if (index.row() < 0 || index.row() >= matchingList.size())
        return;
    selected = matchingList.at(index.row());
    // The model check runs first here because the click just changed the model; the two text slots
    // below likewise check the field just edited first.
    ui->btnOk->setEnabled(checkModel() && checkName() && checkPath());
}

void ProjectDialog::on_editName_textChanged(const QString &)
{
    ui->btnOk->setEnabled(checkName() && checkPath() && checkModel());
}

void ProjectDialog::on_editPath_textChanged(const QString &)
{
    ui->btnOk->setEnabled(checkPath() && checkName() && checkModel());
}

void ProjectDialog::on_btnPath_clicked()
{
    const QString folder = ShellPrompts::existingFolder(this, text(QStringLiteral("path")), QString());
    ui->editPath->setText(ProjectList::shownPath(folder));
}

void ProjectDialog::on_btnOk_clicked()
{
    // Without a chosen model there is nothing to create, so the dialog stays open.
    if (selected.device().isEmpty())
        return;
    // Only the path goes through newProjectPath; the name is emitted exactly as typed.
    const QString path = ProjectList::newProjectPath(ui->editPath->text(), ui->editName->text());
    emit proOk(ui->editName->text(), path, selected);
    accept();
}

void ProjectDialog::on_btnCancel_clicked()
{
    reject();
}
