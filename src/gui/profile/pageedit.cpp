#include "pageedit.h"

#include "app/uiscale.h"
#include "edit/macroeditor.h"
#include "edit/projecteditor.h"
#include "keyedit/devicecontrol.h"
#include "lighting/lightingcontrol.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "shell/language.h"
#include "shell/readerror.h"
#include "treeitem.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Item data telling the rows apart: profiles carry "1", their page rows "2".
constexpr int RowKindRole = Qt::UserRole;
// Position of the row's profile in the project's list.
constexpr int PositionRole = Qt::UserRole + 1;
// Which editor page a page row opens.
constexpr int PageRole = Qt::UserRole + 2;

const QString profileKind = QStringLiteral("1");
const QString pageKind = QStringLiteral("2");

// Indicator choices: what each radio stores in the lamp item.
constexpr int lampValues[8] = {1, 2, 4, 8, 16, 32, 64, 0};

QString defaultFileChooser(
    QWidget *parent, const QString &folder, bool save, const QString &title, const QString &filter)
{
    if (save)
        return QFileDialog::getSaveFileName(parent, title, folder, filter);
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

} // namespace

PageEdit::PageEdit(QWidget *parent) : QWidget(parent), m_editor(new ProjectEditor(this))
{
    connect(m_editor, &ProjectEditor::restored, this, &PageEdit::redrawAll);
    connect(m_editor, &ProjectEditor::saveFailedAt, this, [this](const QString &path) {
        // The change stays in the editor; the next successful save writes it.
        m_labStatus->setText(text("saveFail", QStringLiteral("文件无法保存：")) % QLatin1Char(' ')
            % QDir::toNativeSeparators(path));
        m_labStatus->show();
        emit saveFailed(path);
    });
    connect(m_editor, &ProjectEditor::savedAgain, this, [this] { m_labStatus->hide(); });
    buildForm();
    applyTexts();
    m_fileChooser = [this](bool save, const QString &title, const QString &filter) {
        return defaultFileChooser(this, m_lastFolder, save, title, filter);
    };
}

void PageEdit::buildForm()
{
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    layout->addLayout(left);

    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("treeView"));
    m_model = new QStandardItemModel(m_tree);
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setExpandsOnDoubleClick(false);
    // Profile rows draw their own arrow.
    m_tree->setStyleSheet(
        QStringLiteral("QTreeView::branch{image:none;border-image:none;}QTreeView::item{height:24px;}"));
    m_tree->setMinimumWidth(240);
    left->addWidget(m_tree, 1);

    auto *profileButtons = new QHBoxLayout;
    auto makeButton = [this](const char *name) {
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(name));
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    m_btnAdd = makeButton("btnAdd");
    m_btnDelete = makeButton("btnDelete");
    m_btnImport = makeButton("btnImport");
    m_btnExport = makeButton("btnExport");
    for (QPushButton *button : {m_btnAdd, m_btnDelete, m_btnImport, m_btnExport})
        profileButtons->addWidget(button);
    left->addLayout(profileButtons);

    m_labGlobal = new QLabel(this);
    m_labGlobal->setObjectName(QStringLiteral("labGlobal"));
    left->addWidget(m_labGlobal);
    m_labDownload = new QLabel(this);
    m_labDownload->setObjectName(QStringLiteral("labDownload"));
    left->addWidget(m_labDownload);
    auto *slotGrid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        m_slotChecks[i] = new QCheckBox(this);
        m_slotChecks[i]->setObjectName(QStringLiteral("checkBoxP%1").arg(i + 1));
        m_slotLabels[i] = new QLabel(QStringLiteral("P%1：").arg(i + 1), this);
        m_slotLabels[i]->setObjectName(QStringLiteral("labP%1").arg(i + 1));
        m_slotBoxes[i] = new QComboBox(this);
        m_slotBoxes[i]->setObjectName(QStringLiteral("comboBoxP%1").arg(i + 1));
        slotGrid->addWidget(m_slotChecks[i], i, 0);
        slotGrid->addWidget(m_slotLabels[i], i, 1);
        slotGrid->addWidget(m_slotBoxes[i], i, 2);
    }
    slotGrid->setColumnStretch(2, 1);
    left->addLayout(slotGrid);

    m_lampGroup = new QWidget(this);
    m_lampGroup->setObjectName(QStringLiteral("lampGroup"));
    auto *lampLayout = new QVBoxLayout(m_lampGroup);
    lampLayout->setContentsMargins(0, 0, 0, 0);
    m_labIndicator = new QLabel(m_lampGroup);
    m_labIndicator->setObjectName(QStringLiteral("labIndicator"));
    lampLayout->addWidget(m_labIndicator);
    auto *lampRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        m_lampButtons[i] = new QPushButton(QString::number(i + 1), m_lampGroup);
        m_lampButtons[i]->setObjectName(QStringLiteral("btnLamp%1").arg(i + 1));
        m_lampButtons[i]->setCheckable(true);
        m_lampButtons[i]->setFocusPolicy(Qt::NoFocus);
        m_lampButtons[i]->setFixedSize(28, 24);
        m_lampButtons[i]->setStyleSheet(QStringLiteral(
            "QPushButton{border:1px solid rgb(190,190,190);background:white;}"
            "QPushButton:checked{border:1px solid rgb(105,170,17);background:rgb(105,170,17);color:white;}"));
        lampRow->addWidget(m_lampButtons[i]);
    }
    lampRow->addStretch(1);
    lampLayout->addLayout(lampRow);
    auto *radioGrid = new QGridLayout;
    m_radioGroup = new QButtonGroup(this);
    const QStringList captions = {QStringLiteral("Num Lock"), QStringLiteral("Caps Lock"),
        QStringLiteral("Scroll Lock"), QStringLiteral("Win Lock"), QStringLiteral("P1"), QStringLiteral("P2"),
        QStringLiteral("P3"), QStringLiteral("空")};
    for (int i = 0; i < 8; ++i) {
        m_radios[i] = new QRadioButton(captions.at(i), m_lampGroup);
        m_radios[i]->setObjectName(QStringLiteral("radioButton%1").arg(i + 1));
        m_radioGroup->addButton(m_radios[i]);
        radioGrid->addWidget(m_radios[i], i / 2, i % 2);
    }
    lampLayout->addLayout(radioGrid);
    left->addWidget(m_lampGroup);

    m_labStatus = new QLabel(this);
    m_labStatus->setObjectName(QStringLiteral("labStatus"));
    m_labStatus->setStyleSheet(QStringLiteral("color:rgb(200,40,40);"));
    m_labStatus->setWordWrap(true);
    m_labStatus->hide();
    left->addWidget(m_labStatus);

    m_editorColumn = new QVBoxLayout;
    layout->addLayout(m_editorColumn, 1);
    auto *editButtons = new QHBoxLayout;
    m_btnCopy = makeButton("btnCopy");
    m_btnPaste = makeButton("btnPaste");
    m_btnCopy->setEnabled(false);
    m_btnPaste->setEnabled(false);
    editButtons->addStretch(1);
    editButtons->addWidget(m_btnCopy);
    editButtons->addWidget(m_btnPaste);
    m_editorColumn->addLayout(editButtons);

    connectControls();
}

DeviceControl *PageEdit::deviceControl()
{
    if (!m_deviceControl)
        buildEditor();
    return m_deviceControl;
}

void PageEdit::setVisible(bool visible)
{
    // Hidden, the page is still measured with the other pages of the window; a bold heading
    // would load a bold face (a few megabytes of the Chinese fonts) for a page not yet shown.
    if (visible && !m_shownOnce) {
        m_shownOnce = true;
        m_labGlobal->setStyleSheet(QStringLiteral("font-weight:bold;"));
        updateGeometry();
    }
    QWidget::setVisible(visible);
}

QSize PageEdit::sizeHint() const
{
    return m_shownOnce ? QWidget::sizeHint() : QSize();
}

QSize PageEdit::minimumSizeHint() const
{
    return m_shownOnce ? QWidget::minimumSizeHint() : QSize();
}

void PageEdit::buildEditor()
{
    // The key and lighting editors are the bulk of the page; the program starts on the welcome
    // page, so they are built when a project is first shown.
    m_deviceControl = new DeviceControl(this);
    m_deviceControl->setObjectName(QStringLiteral("deviceControl"));
    m_editorColumn->addWidget(m_deviceControl, 1);
    m_lighting = new LightingControl(m_deviceControl);
    m_lighting->setObjectName(QStringLiteral("lightingControl"));
    m_lighting->attach(m_deviceControl);
    showMacros();

    connect(m_deviceControl, &DeviceControl::updateProfile, this, &PageEdit::on_deviceControl_updateProfile);
    connect(m_deviceControl, &DeviceControl::keyCheckState, this, &PageEdit::on_deviceControl_keyCheckState);
    connect(m_deviceControl, &DeviceControl::recordStart, this, &PageEdit::recordStart);
    connect(m_deviceControl, &DeviceControl::recordStop, this, &PageEdit::recordStop);
    connect(m_lighting, &LightingControl::deviceMessage, this, &PageEdit::deviceMessage);

    // What the page was told before the editors existed.
    if (m_scaleGiven) {
        m_deviceControl->setScale(m_scale);
        m_lighting->setScale(m_scale);
    }
    if (m_languageGiven) {
        m_deviceControl->setLanguage(m_languageText, m_language);
        m_lighting->setLanguage(m_languageText);
    }
}

QString PageEdit::text(const char *key, const QString &fallback) const
{
    const QString found
        = m_languageText ? langText(m_languageText, QLatin1String(key)) : langText(QLatin1String(key));
    return found.isEmpty() ? fallback : found;
}

void PageEdit::applyTexts()
{
    m_btnAdd->setText(text("new", QStringLiteral("新建")));
    m_btnDelete->setText(text("delete", QStringLiteral("删除")));
    m_btnImport->setText(text("import", QStringLiteral("导入")));
    m_btnExport->setText(text("export", QStringLiteral("导出")));
    m_btnCopy->setText(text("copy", QStringLiteral("复制")));
    m_btnPaste->setText(text("paste", QStringLiteral("粘贴")));
    m_labGlobal->setText(text("globalSetting", QStringLiteral("全局设置")));
    m_labDownload->setText(text("downloadProfile", QStringLiteral("下载配置文件")));
    const QString label = text("labelFormat", QStringLiteral("%1："));
    m_labIndicator->setText(label.arg(text("indicator", QStringLiteral("指示灯"))));
    for (int i = 0; i < 3; ++i)
        m_slotLabels[i]->setText(label.arg(QStringLiteral("P%1").arg(i + 1)));
    m_radios[7]->setText(text("blank1", QStringLiteral("空")));
}

void PageEdit::setScale(double scale)
{
    m_scale = scale;
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, scale));
    setFont(font);
    m_tree->setMinimumWidth(int(240 * scale));
    m_scaleGiven = true;
    if (m_deviceControl) {
        m_deviceControl->setScale(scale);
        m_lighting->setScale(scale);
    }
    if (m_loaded)
        rebuildTree();
}

void PageEdit::setWidthRatio(double ratio)
{
    m_widthRatio = ratio;
}

void PageEdit::setLanguage(QSettings *languageText, const QString &language)
{
    m_languageText = languageText;
    m_language = language;
    applyTexts();
    m_languageGiven = true;
    if (m_deviceControl) {
        m_deviceControl->setLanguage(languageText, language);
        m_lighting->setLanguage(languageText);
    }
    if (m_loaded)
        rebuildTree();
}

void PageEdit::setDeviceList(const QList<DeviceItem> &deviceList)
{
    m_deviceList = deviceList;
}

Project PageEdit::project() const
{
    return m_editor->project();
}

void PageEdit::loadProject(const Project &project, const Matching &matching)
{
    Project read = XmlStore::readProject(project);
    read.setDevice(project.device());
    read.setName(project.name().isEmpty() ? read.name() : project.name());
    read.setPath(project.path());
    loadReadProject(read, matching);
}

void PageEdit::loadReadProject(const Project &read, const Matching &matching)
{
    finishRenaming();
    Matching model = matching;
    if (model.keys().isEmpty() && !model.path().isEmpty()) {
        const Matching readModel = XmlStore::readMatching(model.path());
        if (!readModel.keys().isEmpty())
            model = readModel;
    }
    m_matching = model;
    m_editor->open(read);
    m_loaded = true;
    m_lastFolder = QFileInfo(read.path()).absolutePath();
    m_labStatus->hide();
    rebuildTree();
    deviceControl()->showPage(DeviceControl::Page::Keys);
    showCurrentProfile();
}

void PageEdit::closeProject()
{
    finishRenaming();
    m_editor->close();
    m_loaded = false;
}

void PageEdit::redrawAll()
{
    if (!m_loaded)
        return;
    finishRenaming();
    // The page a restored profile is shown on: the one shown before, when the profile is the same.
    const DeviceControl::Page page = deviceControl()->page();
    const int shownIndex = deviceControl()->profile().index();
    rebuildTree();
    showCurrentProfile();
    if (page == DeviceControl::Page::Lighting && deviceControl()->profile().index() == shownIndex)
        deviceControl()->showPage(page);
}

QString PageEdit::stepName(const char *key, const QString &fallback, const QString &argument) const
{
    QString name = text(key, fallback);
    if (!argument.isNull())
        name.replace(QStringLiteral("%1"), argument);
    return name;
}

bool PageEdit::commit(const Project &after, const QString &step)
{
    return m_editor->change(after, step);
}

void PageEdit::refresh()
{
    // An editor not built yet is given the macros when it is.
    if (m_deviceControl)
        showMacros();
}

void PageEdit::followMacros(const MacroEditor *macros)
{
    if (m_macros)
        disconnect(m_macros, nullptr, this, nullptr);
    m_macros = macros;
    if (m_macros)
        connect(m_macros, &MacroEditor::changed, this, &PageEdit::refresh);
    refresh();
}

void PageEdit::showMacros()
{
    if (!m_macros) {
        m_deviceControl->reloadMacros();
        return;
    }
    // Until the first write keeps a copy of it, an unreadable store is what the macro page
    // shows as empty: the key editor says it could not be read instead.
    const bool unreadable = m_macros->readError().isSet() && m_macros->keptCopy().isEmpty();
    m_deviceControl->setMacros(m_macros->macros(), unreadable ? m_macros->readError().text() : QString());
}

void PageEdit::typedKeyDown(const KeyCode &key)
{
    if (m_deviceControl)
        m_deviceControl->typedKeyDown(key);
}

void PageEdit::typedKeyUp()
{
    if (m_deviceControl)
        m_deviceControl->typedKeyUp();
}

bool PageEdit::saveFailedShown() const
{
    return m_editor->saveFailed() && !m_labStatus->isHidden();
}

void PageEdit::showCurrentProfile()
{
    const Project shown = project();
    const int position = ModelRules::currentProfilePosition(shown);
    if (position < 0) {
        deviceControl()->setProfile(Profile(), m_matching);
        return;
    }
    deviceControl()->setProfile(shown.profiles().at(position), m_matching);
}

QModelIndex PageEdit::profileRow(int position) const
{
    const QModelIndex top = m_model->index(0, 0);
    return top.isValid() ? m_model->index(position, 0, top) : QModelIndex();
}

TreeItem *PageEdit::treeItemAt(const QModelIndex &index) const
{
    return qobject_cast<TreeItem *>(m_tree->indexWidget(index));
}

void PageEdit::rebuildTree()
{
    const Project shown = project();
    m_model->clear();
    auto *top = new QStandardItem(shown.name());
    top->setEditable(false);
    m_model->appendRow(top);
    const QList<Profile> profiles = shown.profiles();
    const bool lighting = m_matching.keyLight() == 1 || m_matching.stripLight() == 1;
    for (int position = 0; position < profiles.size(); ++position) {
        auto *row = new QStandardItem;
        row->setEditable(false);
        row->setData(profileKind, RowKindRole);
        row->setData(position, PositionRole);
        auto *keys = new QStandardItem(text("customize", QStringLiteral("自定义")));
        keys->setEditable(false);
        keys->setData(pageKind, RowKindRole);
        keys->setData(position, PositionRole);
        keys->setData(int(DeviceControl::Page::Keys), PageRole);
        row->appendRow(keys);
        if (lighting) {
            auto *light = new QStandardItem(text("lighting", QStringLiteral("灯光")));
            light->setEditable(false);
            light->setData(pageKind, RowKindRole);
            light->setData(position, PositionRole);
            light->setData(int(DeviceControl::Page::Lighting), PageRole);
            row->appendRow(light);
        }
        top->appendRow(row);
    }
    m_tree->expand(top->index());
    const int current = ModelRules::currentProfilePosition(shown);
    for (int position = 0; position < profiles.size(); ++position) {
        auto *item = new TreeItem(position);
        item->setObjectName(QStringLiteral("treeItem%1").arg(position + 1));
        item->setScale(m_scale);
        item->setText(profiles.at(position).name());
        // The row names its profile by index: a position can mean another profile by the time
        // the edit ends.
        const int profileIndex = profiles.at(position).index();
        connect(item, &TreeItem::editFinished, this,
            [this, profileIndex](int, const QString &name) { renameProfile(profileIndex, name); });
        m_tree->setIndexWidget(profileRow(position), item);
    }
    if (current >= 0) {
        const QModelIndex row = profileRow(current);
        m_tree->expand(row);
        if (TreeItem *item = treeItemAt(row))
            item->setExpanded(true);
        m_tree->setCurrentIndex(row);
    }
    fillSlots();
    showLamps();
}

void PageEdit::fillSlots()
{
    const Project shown = project();
    m_slotProfiles.clear();
    for (const Profile &profile : shown.profiles())
        m_slotProfiles.append(profile.index());
    for (int slot = 0; slot < 3; ++slot) {
        QComboBox *box = m_slotBoxes[slot];
        box->clear();
        for (const Profile &profile : shown.profiles())
            box->addItem(profile.name());
        const int value = slotValue(slot);
        if (value < 1) {
            box->setCurrentIndex(0);
            m_slotChecks[slot]->setChecked(false);
        } else {
            // A slot may still name a profile that was deleted; then no row is shown for it.
            box->setCurrentIndex(m_slotProfiles.indexOf(value));
            m_slotChecks[slot]->setChecked(true);
        }
    }
}

int PageEdit::slotValue(int slot) const
{
    const Project shown = project();
    switch (slot) {
    case 0: return shown.p1();
    case 1: return shown.p2();
    default: return shown.p3();
    }
}

void PageEdit::setSlotValue(int slot, int value)
{
    Project after = project();
    switch (slot) {
    case 0: after.setP1(value); break;
    case 1: after.setP2(value); break;
    default: after.setP3(value); break;
    }
    commit(after, stepName("undoDownloadSlot", QStringLiteral("下载配置 %1"), QStringLiteral("P%1").arg(slot + 1)));
}

void PageEdit::slotTicked(int slot, bool checked)
{
    if (!m_loaded)
        return;
    const int row = m_slotBoxes[slot]->currentIndex();
    const int value = checked && row >= 0 && row < m_slotProfiles.size() ? m_slotProfiles.at(row) : 0;
    setSlotValue(slot, value);
}

void PageEdit::slotChosen(int slot, int row)
{
    if (!m_loaded || !m_slotChecks[slot]->isChecked() || row < 0 || row >= m_slotProfiles.size())
        return;
    setSlotValue(slot, m_slotProfiles.at(row));
}

void PageEdit::showLamps()
{
    const int lampSize = qBound(0, project().lampSize(), 5);
    for (int i = 0; i < 5; ++i)
        m_lampButtons[i]->setVisible(i < lampSize);
    m_lampGroup->setVisible(lampSize > 0);
    selectLamp(lampSize > 0 ? 1 : 0);
}

void PageEdit::selectLamp(int lamp)
{
    for (int i = 0; i < 5; ++i)
        m_lampButtons[i]->setChecked(i == lamp - 1);
    const QList<LampItem> lamps = project().lamps();
    const int value = lamp >= 1 && lamp - 1 < lamps.size() ? lamps.at(lamp - 1).value() : -1;
    m_radioGroup->setExclusive(false);
    for (int i = 0; i < 8; ++i)
        m_radios[i]->setChecked(lampValues[i] == value);
    m_radioGroup->setExclusive(true);
}

void PageEdit::setLampValue(int value)
{
    if (!m_loaded)
        return;
    int lamp = 0;
    for (int i = 0; i < 5; ++i) {
        if (m_lampButtons[i]->isChecked())
            lamp = i;
    }
    Project after = project();
    QList<LampItem> lamps = after.lamps();
    bool found = false;
    for (LampItem &item : lamps) {
        if (item.index() == lamp) {
            item.setValue(value);
            found = true;
        }
    }
    // A project file may list fewer lamps than the model has; the choice must not be lost.
    if (!found)
        lamps.append(LampItem(lamp, value));
    after.setLamps(lamps);
    commit(after, stepName("undoIndicator", QStringLiteral("指示灯 %1"), QString::number(lamp + 1)));
}

void PageEdit::indicatorChosen(int choice)
{
    setLampValue(lampValues[choice]);
}

void PageEdit::selectProfileRow(int position, bool saveCurrent)
{
    Project after = project();
    const QList<Profile> profiles = after.profiles();
    if (position < 0 || position >= profiles.size())
        return;
    const QModelIndex row = profileRow(position);
    m_tree->expand(row);
    if (TreeItem *item = treeItemAt(row))
        item->setExpanded(true);
    m_tree->setCurrentIndex(m_model->index(0, 0, row));
    after.setCurrent(profiles.at(position).index());
    deviceControl()->showPage(DeviceControl::Page::Keys);
    deviceControl()->setProfile(profiles.at(position), m_matching);
    // Which profile is shown is no edit of its own: it is saved, but not an undo step.
    if (saveCurrent)
        m_editor->changeWithoutStep(after);
}

void PageEdit::on_treeView_clicked(const QModelIndex &index)
{
    if (!m_loaded || !index.isValid())
        return;
    const QString kind = index.data(RowKindRole).toString();
    const int position = index.data(PositionRole).toInt();
    if (kind == profileKind) {
        selectProfileRow(position, true);
    } else if (kind == pageKind) {
        // A page row of another profile shows that profile first.
        if (position != ModelRules::currentProfilePosition(project())) {
            selectProfileRow(position, true);
            m_tree->setCurrentIndex(index);
        }
        deviceControl()->showPage(DeviceControl::Page(index.data(PageRole).toInt()));
    }
}

void PageEdit::treeCurrentChanged(const QModelIndex &current)
{
    // Mouse clicks and the page's own moves are handled where they happen.
    if (!m_loaded || !m_tree->hasFocus() || QGuiApplication::mouseButtons() != Qt::NoButton
        || !current.isValid())
        return;
    const QString kind = current.data(RowKindRole).toString();
    if (kind != profileKind && kind != pageKind)
        return;
    Project after = project();
    const QList<Profile> profiles = after.profiles();
    const int position = current.data(PositionRole).toInt();
    if (position < 0 || position >= profiles.size())
        return;
    if (position != ModelRules::currentProfilePosition(after)) {
        after.setCurrent(profiles.at(position).index());
        m_editor->changeWithoutStep(after);
        deviceControl()->setProfile(profiles.at(position), m_matching);
    }
    deviceControl()->showPage(
        kind == pageKind ? DeviceControl::Page(current.data(PageRole).toInt()) : DeviceControl::Page::Keys);
}

void PageEdit::on_treeView_expanded(const QModelIndex &index)
{
    if (TreeItem *item = treeItemAt(index))
        item->setExpanded(true);
}

void PageEdit::on_treeView_collapsed(const QModelIndex &index)
{
    if (TreeItem *item = treeItemAt(index))
        item->setExpanded(false);
}

void PageEdit::on_treeView_doubleClicked(const QModelIndex &index)
{
    if (index.data(RowKindRole).toString() != profileKind)
        return;
    if (TreeItem *item = treeItemAt(index))
        item->setEditing(true);
}

void PageEdit::treeItem_editFinished(int index, QString text)
{
    const QList<Profile> profiles = project().profiles();
    if (index >= 0 && index < profiles.size())
        renameProfile(profiles.at(index).index(), text);
}

void PageEdit::renameProfile(int profileIndex, const QString &name)
{
    Project after = project();
    QList<Profile> profiles = after.profiles();
    int position = -1;
    for (int i = 0; i < profiles.size(); ++i) {
        if (profiles.at(i).index() == profileIndex)
            position = i;
    }
    if (position < 0)
        return;
    const QString oldName = profiles.at(position).name();
    const QString trimmed = name.trimmed();
    // An empty name is refused: the row shows the name the profile keeps.
    const QString newName = trimmed.isEmpty() ? oldName : ModelRules::uniqueProfileName(profiles, trimmed, profileIndex);
    if (TreeItem *item = treeItemAt(profileRow(position)))
        item->setText(newName);
    if (newName == oldName)
        return;
    profiles[position].setName(newName);
    after.setProfiles(profiles);
    if (deviceControl()->profile().index() == profileIndex)
        deviceControl()->setProfileName(newName);
    commit(after, stepName("undoRenameProfile", QStringLiteral("重命名 %1"), oldName));
    // The slot lists name the profile too; the tree keeps its rows (an editor may be open).
    fillSlots();
}

void PageEdit::finishRenaming()
{
    // An open rename editor ends before the rows change, and renames the profile it was opened on.
    const QList<Profile> profiles = project().profiles();
    for (int position = 0; position < profiles.size(); ++position) {
        TreeItem *item = treeItemAt(profileRow(position));
        if (!item || !item->isEditing())
            continue;
        const QString typed = item->lineEdit()->text();
        item->setEditing(false);
        renameProfile(profiles.at(position).index(), typed);
    }
}

int PageEdit::selectedProfilePosition() const
{
    // The row the tree's selection model holds, so that keyboard and mouse agree; a page row
    // stands for its profile.
    const QModelIndex current = m_tree->selectionModel()->currentIndex();
    if (current.isValid() && (current.data(RowKindRole).toString() == profileKind
                                 || current.data(RowKindRole).toString() == pageKind))
        return current.data(PositionRole).toInt();
    return ModelRules::currentProfilePosition(project());
}

void PageEdit::on_btnAdd_clicked()
{
    if (!m_loaded)
        return;
    finishRenaming();
    Project after = project();
    const int index = ModelRules::addProfile(after, m_matching);
    QString name;
    for (const Profile &profile : after.profiles()) {
        if (profile.index() == index)
            name = profile.name();
    }
    commit(after, stepName("undoAddProfile", QStringLiteral("新建 %1"), name));
    rebuildTree();
    showCurrentProfile();
}

void PageEdit::on_btnDelete_clicked()
{
    if (!m_loaded)
        return;
    finishRenaming();
    Project after = project();
    QList<Profile> profiles = after.profiles();
    if (profiles.size() < 2)
        return;
    const int position = selectedProfilePosition();
    if (position < 0 || position >= profiles.size())
        return;
    const QString name = profiles.at(position).name();
    const bool wasCurrent = profiles.at(position).index() == after.current();
    profiles.removeAt(position);
    after.setProfiles(profiles);
    if (wasCurrent)
        after.setCurrent(profiles.first().index());
    commit(after, stepName("undoDeleteProfile", QStringLiteral("删除 %1"), name));
    rebuildTree();
    deviceControl()->showPage(DeviceControl::Page::Keys);
    showCurrentProfile();
}

void PageEdit::on_btnImport_clicked()
{
    if (!m_loaded)
        return;
    const QString path = m_fileChooser(false, text("import", QStringLiteral("导入")), QStringLiteral("*.hp"));
    if (path.isEmpty())
        return;
    m_lastFolder = QFileInfo(path).absolutePath();
    ReadError error;
    const std::optional<Profile> read = XmlStore::loadProfileFile(path, &error);
    if (!read) {
        // Nothing changes, but the user learns which file it was and what is wrong with it.
        m_labStatus->setText(text("readFail", QStringLiteral("文件无法读取：")) % QLatin1Char(' ') % error.text());
        m_labStatus->show();
        return;
    }
    finishRenaming();
    Project after = project();
    QList<Profile> profiles = after.profiles();
    Profile profile = *read;
    profile.setIndex(ModelRules::nextProfileIndex(profiles));
    // A profile file may carry no name, or one the project already uses.
    QString name = profile.name().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Profile%1").arg(profile.index());
    profile.setName(ModelRules::uniqueProfileName(profiles, name));
    profile.updateFnFlags();
    profiles.append(profile);
    after.setProfiles(profiles);
    commit(after, stepName("undoImportProfile", QStringLiteral("导入 %1"), profile.name()));
    rebuildTree();
    showCurrentProfile();
}

void PageEdit::on_btnExport_clicked()
{
    if (!m_loaded)
        return;
    const Project shown = project();
    const int position = selectedProfilePosition();
    if (position < 0 || position >= shown.profiles().size())
        return;
    QString path = m_fileChooser(true, text("export", QStringLiteral("导出")), QStringLiteral("*.hp"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".hp");
    m_lastFolder = QFileInfo(path).absolutePath();
    if (!XmlStore::writeProfileFile(path, shown.profiles().at(position))) {
        m_labStatus->setText(text("saveFail", QStringLiteral("文件无法保存：")) % QLatin1Char(' ')
            % QDir::toNativeSeparators(path));
        m_labStatus->show();
    }
}

void PageEdit::on_btnCopy_clicked()
{
    if (m_keySelected)
        m_deviceControl->copyKey();
}

void PageEdit::on_btnPaste_clicked()
{
    if (m_keySelected)
        m_deviceControl->pasteKey();
}

void PageEdit::on_deviceControl_updateProfile(Profile profile)
{
    Project after = project();
    QList<Profile> profiles = after.profiles();
    for (Profile &stored : profiles) {
        if (stored.index() == profile.index()) {
            // The editor changes keys and lights; the name is the profile page's.
            const QString name = stored.name();
            stored = profile;
            stored.setName(name);
            after.setProfiles(profiles);
            commit(after, deviceControl()->stepName());
            return;
        }
    }
}

void PageEdit::on_deviceControl_keyCheckState(bool checked)
{
    m_keySelected = checked;
    m_btnCopy->setEnabled(checked);
    m_btnPaste->setEnabled(checked);
    emit keyCheckState(checked);
}

void PageEdit::refreshRibWin()
{
    if (m_lighting)
        m_lighting->refreshRibWin();
}
