/*
 * The welcome page of the window: it shows the connected keyboards and the listed projects, and
 * turns clicks into signals for the main window. A click on the create button or on a keyboard row
 * opens a project dialog whose acceptance becomes newProject; the open button becomes openProject
 * with a chosen file; a project row becomes selectProject with the reordered list. Rows carry
 * pixel sizes taken from the scale, so setScale rebuilds both lists, and setMatchingList must have
 * been called before a dialog opens, since each dialog is given that list.
 */
#include "pagewelcome.h"

#include "labelimage.h"
#include "projectdialog.h"
#include "projectitem.h"
#include "shell/language.h"
#include "shell/projectlist.h"
#include "shell/shellsettings.h"
#include "shell/versioncompare.h"
#include "shellprompts.h"
#include "ui_pagewelcome.h"
#include "uiscale.h"

#include <QLabel>
#include <QStandardItemModel>

namespace {

// A build without the maker's addresses shows no contact line rather than an empty one.
void showContact(QLabel *label, const QString &caption, const QString &address)
{
    // The caption is written even when the label ends up hidden, so a later call with an address
    // only has to show it.
    label->setText(caption + QLatin1Char('\n') + address);
    label->setVisible(!address.isEmpty());
}

} // namespace

PageWelcome::PageWelcome(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::PageWelcome),
      deviceModel(new QStandardItemModel(this)),
      projectModel(new QStandardItemModel(this))
{
    // The views and labels exist only after setupUi, so the models, styles and sizes below come
    // after it.
    ui->setupUi(this);
    ui->devListView->setModel(deviceModel);
    ui->proListView->setModel(projectModel);
    // A plain QWidget paints no style sheet background without this attribute, so the column
    // colours below would not show.
    for (QWidget *column : {ui->topLayout, ui->leftLayout, ui->middleLayout, ui->rightLayout})
        column->setAttribute(Qt::WA_StyledBackground);
    ui->leftLayout->setStyleSheet(
        QStringLiteral("#leftLayout{background:#353739;}QLabel{color:rgb(230,230,230);}"));
    // The selector takes the column's object name through %1, so the background applies to that
    // column alone while the label and button rules reach every child of it.
    const QString column = QStringLiteral("#%1{background:#2B2D2F;}QLabel{color:rgb(230,230,230);}"
                                          "QPushButton{background:#5CAA15;color:white;border:none;"
                                          "border-radius:3px;padding:2px 12px;}"
                                          "QPushButton:hover{background:#6CC01C;}");
    ui->middleLayout->setStyleSheet(column.arg(QStringLiteral("middleLayout")));
    ui->rightLayout->setStyleSheet(column.arg(QStringLiteral("rightLayout")));
    showContact(ui->labService, QStringLiteral("客户服务邮箱"), ShellSettings::serviceEmail());
    showContact(ui->labSupport, QStringLiteral("技术支持邮箱"), ShellSettings::supportEmail());
    // Created before setLanguage and setScale, because applySizes calls set on both images.
    m_logo = new LabelImage(ui->labLogo);
    m_qrCode = new LabelImage(ui->labQRcode);
    // The texts of the current language before anything measures the built-in ones.
    setLanguage(Language::languageText(), Language::language());
    // The first call always applies the sizes, even at an equal scale, because m_sized is still
    // false here.
    setScale(1.0);
}

ProjectDialog *PageWelcome::projectDialog() const
{
    return dialog;
}

PageWelcome::~PageWelcome()
{
    delete ui;
}

QString PageWelcome::versionLine(const QString &version)
{
    // All four parts are read by index, so fourParts must return at least four entries.
    const QStringList parts = VersionCompare::fourParts(version);
    return QStringLiteral("Varnok Zelt Compiler Beta %1.%2.%3.%4")
        .arg(parts.at(0), parts.at(1), parts.at(2), parts.at(3));
}

QString PageWelcome::text(const QString &key) const
{
    return langText(languageText, key);
}

void PageWelcome::setScale(double value)
{
    // The window gives its scale once it knows it; most often it is the one the page was built at.
    if (m_sized && value == scale)
        return;
    m_sized = true;
    scale = value;
    applySizes();
    ui->labVersion->setText(versionLine(VersionCompare::applicationVersion()));
    // Rows carry their sizes; rebuild them at the new scale.
    setDeviceList(deviceList);
    setProjectList(projectList);
}

void PageWelcome::applySizes()
{
    // Sizes are truncated, not rounded: a design size of 28 gives 35 at scale 1.25 and 30 at scale
    // 1.1, where the product is 30.8.
    auto px = [this](int design) { return int(design * scale); };
    ui->topLayout->setFixedHeight(px(28));
    ui->leftLayout->setMinimumWidth(px(250));
    ui->leftLayout->layout()->setContentsMargins(px(10), px(20), px(10), px(20));
    ui->middleLayout->setMinimumWidth(px(250));
    ui->middleLayout->layout()->setContentsMargins(px(10), px(20), px(10), px(20));
    ui->rightLayout->layout()->setContentsMargins(px(10), px(20), 0, px(20));

    // At least one pixel, so a very small scale such as 0.005, where px(150) is 0, still leaves a
    // drawable image.
    const int logoSide = qMax(1, px(150));
    ui->labLogo->setFixedSize(logoSide, logoSide);
    m_logo->set(QStringLiteral(":/image/logo1.png"), QSize(logoSide, logoSide));
    ui->labQRcode->setFixedSize(logoSide, logoSide);
    // The code shows with the English texts only.
    m_qrCode->set(QStringLiteral(":/image/tamor_68.png"), QSize(logoSide, logoSide));
    ui->labTip->setFixedWidth(px(230));
    ui->labService->setContentsMargins(0, px(16), 0, 0);
    ui->labSupport->setContentsMargins(0, px(16), 0, 0);
    ui->labVersion->setContentsMargins(0, px(26), 0, 0);

    ui->deviceHeader->setFixedHeight(px(40));
    ui->projectHeader->setFixedHeight(px(40));
    ui->btnCreate->setMinimumSize(px(130), px(23));
    ui->btnOpen->setMinimumSize(px(130), px(23));

    // The top margin follows the scale: 10 design pixels become 15 at scale 1.5.
    const QString listStyle
        = QStringLiteral("QListView{background:transparent;color:rgb(230,230,230);margin-top:%1px;}"
                         "QListView::item:hover{background:rgb(204,232,255);}"
                         "QListView::item:selected{background:transparent;}"
                         "QListView::item:selected:hover{background:rgb(204,232,255);}")
              .arg(px(10));
    // Setting a style sheet restyles the whole list even when it is the same one.
    if (ui->devListView->styleSheet() != listStyle) {
        ui->devListView->setStyleSheet(listStyle);
        ui->proListView->setStyleSheet(listStyle);
    }

    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, scale));
    setFont(font);
    // Regular weight: a bold face of the Chinese fonts would be loaded for these two words.
    QFont header(QStringLiteral("Agency FB"));
    header.setPixelSize(UiScale::fontPixels(16, scale));
    ui->labDevice->setFont(header);
    ui->labProject->setFont(header);
    // The tip wraps at the desktop's font size, which may need more lines than the design.
    const QRect tip = QFontMetrics(ui->labTip->font())
                          .boundingRect(QRect(0, 0, ui->labTip->maximumWidth(), QWIDGETSIZE_MAX),
                              Qt::TextWordWrap, ui->labTip->text());
    ui->labTip->setMinimumHeight(tip.height());
}

void PageWelcome::setLanguage(QSettings *settings, const QString &code)
{
    languageText = settings;
    language = code;
    ui->btnCreate->setText(text(QStringLiteral("newProject")));
    ui->btnOpen->setText(text(QStringLiteral("openProject")));
    ui->labDevice->setText(text(QStringLiteral("device")));
    ui->labProject->setText(text(QStringLiteral("project")));
    showContact(ui->labService, text(QStringLiteral("customerSeviceEmail")), ShellSettings::serviceEmail());
    showContact(ui->labSupport, text(QStringLiteral("technicalSupportEmail")), ShellSettings::supportEmail());
    // Only the code "en" shows the code image and the tip; any other language code hides both.
    const bool english = language == QLatin1String("en");
    ui->labQRcode->setVisible(english);
    ui->labTip->setVisible(english);
}

void PageWelcome::setMatchingList(const QList<Matching> &list)
{
    matchingList = list;
}

void PageWelcome::setDeviceList(const QList<DeviceItem> &list)
{
    deviceList = list;
    deviceModel->clear();
    for (const DeviceItem &device : deviceList) {
        // Only connected devices get a row, so row numbers differ from positions in deviceList;
        // on_devListView_clicked rebuilds the same filtered list to map a row back.
        if (!device.connected())
            continue;
        auto *item = new QStandardItem;
        // At scale 1.5 each row asks for 300 by 45 pixels.
        item->setSizeHint(QSize(int(200 * scale), int(30 * scale)));
        deviceModel->appendRow(item);
        // The model code comes from the keyboard: plain text, never markup.
        auto *label = new QLabel;
        label->setTextFormat(Qt::PlainText);
        label->setText(device.name());
        label->setStyleSheet(QStringLiteral("padding-left:%1px;").arg(int(10 * scale)));
        // Clicks pass through the label to the view, so clicked still fires for the row.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        ui->devListView->setIndexWidget(deviceModel->index(deviceModel->rowCount() - 1, 0), label);
    }
}

void PageWelcome::setProjectList(const QList<Project> &list)
{
    projectList = list;
    projectModel->clear();
    // All rows go in at once: one row at a time made the view lay itself out again for every
    // row, which grew with the square of a long list.
    QList<QStandardItem *> items;
    items.reserve(projectList.size());
    for (int row = 0; row < projectList.size(); ++row) {
        auto *item = new QStandardItem;
        item->setSizeHint(QSize(int(200 * scale), int(50 * scale)));
        items.append(item);
    }
    if (!items.isEmpty())
        projectModel->appendColumn(items);
    for (int row = 0; row < projectList.size(); ++row) {
        auto *widget = new ProjectItem;
        widget->setScale(scale);
        // A one-based position is passed: row 0 gives 1.
        widget->setItem(row + 1, projectList.at(row).name(), projectList.at(row).path());
        ui->proListView->setIndexWidget(projectModel->index(row, 0), widget);
    }
}

void PageWelcome::openProjectDialog(const QString &preselectedDevice)
{
    // A new dialog on every request; it deletes itself when closed, and dialog points at the
    // latest one.
    auto *projectDialog = new ProjectDialog(this);
    projectDialog->setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    projectDialog->setAttribute(Qt::WA_DeleteOnClose);
    projectDialog->setScale(scale);
    projectDialog->setLanguage(languageText, language);
    // An empty device comes from the create button, a keyboard's name from a row click.
    projectDialog->setMatchingList(matchingList, preselectedDevice);
    connect(projectDialog, &ProjectDialog::proOk, this, &PageWelcome::proDialogAccepted);
    dialog = projectDialog;
    projectDialog->show();
}

void PageWelcome::on_btnCreate_clicked()
{
    openProjectDialog(QString());
}

void PageWelcome::on_devListView_clicked(const QModelIndex &index)
{
    // Rows stand for the connected devices only, in list order.
    QList<DeviceItem> shown;
    for (const DeviceItem &device : deviceList) {
        if (device.connected())
            shown.append(device);
    }
    // An invalid index has row -1; a row beyond the connected devices can come from a list that
    // changed since the view was built.
    if (index.row() < 0 || index.row() >= shown.size())
        return;
    openProjectDialog(shown.at(index.row()).name());
}

void PageWelcome::proDialogAccepted(const QString &name, const QString &path, const Matching &matching)
{
    emit newProject(name, path, matching);
}

void PageWelcome::on_btnOpen_clicked()
{
    const QString file
        = ShellPrompts::openFileName(this, text(QStringLiteral("openProject")), QString(), QStringLiteral("*.zelt"));
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty())
        return;
    emit openProject(ProjectList::internalPath(file));
}

void PageWelcome::on_proListView_clicked(const QModelIndex &index)
{
    if (index.row() < 0 || index.row() >= projectList.size())
        return;
    // The reordering is done on a copy and stored by setProjectList, so the signal reads both its
    // arguments from the rebuilt projectList; the main window opens the first entry and writes the
    // list out.
    QList<Project> reordered = projectList;
    ProjectList::moveToFront(reordered, index.row());
    setProjectList(reordered);
    emit selectProject(projectList.first(), projectList);
}
