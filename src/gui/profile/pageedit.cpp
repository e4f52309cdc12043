/*
 * Provides the profile editing page: the profile tree, the buttons for adding, deleting, importing
 * and exporting profiles, the global settings panel, a status line, and the key and lighting
 * editors. The project lives in a ProjectEditor owned by the page, and each change goes through
 * commit as a named step. The key and lighting editors are created only on the first call to
 * deviceControl(). Scale, language and macros given before then are stored and handed over when
 * they are built. Loading a project rebuilds the tree and settings, then shows the current
 * profile.
 */
#include "pageedit.h"

#include "app/uiscale.h"
#include "edit/macroeditor.h"
#include "edit/projecteditor.h"
#include "globalsettingspanel.h"
#include "keyedit/devicecontrol.h"
#include "lighting/lightingcontrol.h"
#include "model/modelrules.h"
#include "model/xmlstore.h"
#include "profiletree.h"
#include "shell/language.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PageEdit::PageEdit(QWidget *parent)
    : QWidget(parent), m_editor(new ProjectEditor(this)), m_files(new ProfileFiles(this))
{
    // A restored project, for example after an undo, redraws the tree, the settings and the shown
    // profile.
    connect(m_editor, &ProjectEditor::restored, this, &PageEdit::redrawAll);
    connect(m_editor, &ProjectEditor::saveFailedAt, this, [this](const QString &path) {
        // The change stays in the editor; the next successful save writes it.
        showStatus(text("saveFail", QStringLiteral("文件无法保存：")) % QLatin1Char(' ')
            % QDir::toNativeSeparators(path));
        emit saveFailed(path);
    });
    // The save-failure message is hidden again once a later save succeeds.
    connect(m_editor, &ProjectEditor::savedAgain, this, [this] { m_labStatus->hide(); });
    buildForm();
    applyTexts();
}

void PageEdit::buildForm()
{
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    layout->addLayout(left);

    m_tree = new ProfileTree(this);
    left->addWidget(m_tree, 1);

    auto *profileButtons = new QHBoxLayout;
    // Every page button is named for lookup and never takes keyboard focus.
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

    m_settings = new GlobalSettingsPanel(m_editor, this);
    left->addWidget(m_settings);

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
    // Copy and paste stay disabled until the key editor reports a selected key.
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
    // The first call builds the editors. Every caller below goes through this method, so the
    // editors exist before they are used.
    if (!m_deviceControl)
        buildEditor();
    return m_deviceControl;
}

void PageEdit::setVisible(bool visible)
{
    // Hidden, the page is still measured with the other pages of the window; a bold heading
    // would load a bold face (a few megabytes of the Chinese fonts) for a page not yet shown.
    if (visible && !m_shownOnce) {
        // This runs only on the first show. updateGeometry makes the layout ask again for the real
        // size hints, which sizeHint withholds until then.
        m_shownOnce = true;
        m_settings->showHeadingBold();
        updateGeometry();
    }
    QWidget::setVisible(visible);
}

QSize PageEdit::sizeHint() const
{
    // An empty hint keeps the page, which has not been shown yet, from adding to the window's
    // size.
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
    // The lighting editor is a child of the key editor and is attached to it.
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
    m_settings->setTexts(text("globalSetting", QStringLiteral("全局设置")),
        text("downloadProfile", QStringLiteral("下载配置文件")), text("labelFormat", QStringLiteral("%1：")),
        text("indicator", QStringLiteral("指示灯")), text("blank1", QStringLiteral("空")));
}

void PageEdit::setScale(double scale)
{
    m_scale = scale;
    QFont font(QStringLiteral("Microsoft YaHei"));
    // The font's pixel size is scaled from 14 through UiScale::fontPixels.
    font.setPixelSize(UiScale::fontPixels(14, scale));
    setFont(font);
    // For example, at scale 1.5 the tree is at least 360 pixels wide.
    m_tree->setMinimumWidth(int(240 * scale));
    m_scaleGiven = true;
    if (m_deviceControl) {
        m_deviceControl->setScale(scale);
        m_lighting->setScale(scale);
    }
    // The tree is rebuilt only once a project is loaded, since it draws with the scale and texts.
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
    // The project is read from its store, then keeps the device, the path and, unless empty, the
    // name given by the caller.
    Project read = XmlStore::readProject(project);
    read.setDevice(project.device());
    read.setName(project.name().isEmpty() ? read.name() : project.name());
    read.setPath(project.path());
    loadReadProject(read, matching);
}

void PageEdit::loadReadProject(const Project &read, const Matching &matching)
{
    // Any open rename is ended before the project under it changes.
    finishRenaming();
    Matching model = matching;
    // A model with no keys but a path is read from that path. If the file has no keys either, the
    // model given by the caller is kept.
    if (model.keys().isEmpty() && !model.path().isEmpty()) {
        const Matching readModel = XmlStore::readMatching(model.path());
        if (!readModel.keys().isEmpty())
            model = readModel;
    }
    m_matching = model;
    m_editor->open(read);
    m_loaded = true;
    // Profile files are looked up in the folder that holds the project file.
    m_files->setFolder(QFileInfo(read.path()).absolutePath());
    m_labStatus->hide();
    rebuildTree();
    // A newly loaded project always opens on the keys page.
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
    // The lighting page is shown again only if the same profile is still shown. Otherwise the
    // profile keeps the page setProfile chose.
    if (page == DeviceControl::Page::Lighting && deviceControl()->profile().index() == shownIndex)
        deviceControl()->showPage(page);
}

QString PageEdit::stepName(const char *key, const QString &fallback, const QString &argument) const
{
    QString name = text(key, fallback);
    // Only a non-null argument replaces %1. QString() leaves the text as it is, while an empty
    // string removes the placeholder.
    if (!argument.isNull())
        name.replace(QStringLiteral("%1"), argument);
    return name;
}

bool PageEdit::commit(const Project &after, const QString &step)
{
    // The editor decides whether the change is taken. Its result is passed back unchanged.
    return m_editor->change(after, step);
}

void PageEdit::showStatus(const QString &status)
{
    m_labStatus->setText(status);
    m_labStatus->show();
}

void PageEdit::refresh()
{
    // An editor not built yet is given the macros when it is.
    if (m_deviceControl)
        showMacros();
}

void PageEdit::followMacros(const MacroEditor *macros)
{
    // Connections from the previously followed macro editor are cut, so its changes no longer
    // refresh this page.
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
        // With no macro editor followed, the key editor reloads its macros itself.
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
    // True only while a save is failing and its message is still on screen.
    return m_editor->saveFailed() && !m_labStatus->isHidden();
}

void PageEdit::showCurrentProfile()
{
    const Project shown = project();
    const int position = ModelRules::currentProfilePosition(shown);
    // A negative position means the project has no current profile, so the editor is given an
    // empty Profile.
    if (position < 0) {
        deviceControl()->setProfile(Profile(), m_matching);
        return;
    }
    deviceControl()->setProfile(shown.profiles().at(position), m_matching);
}

void PageEdit::rebuildTree()
{
    // The tree shows its lighting entry only when the model reports 1 for key or strip lighting.
    const bool lighting = m_matching.keyLight() == 1 || m_matching.stripLight() == 1;
    m_tree->rebuild(project(), lighting, m_scale, text("customize", QStringLiteral("自定义")),
        text("lighting", QStringLiteral("灯光")));
    m_settings->showProject();
}

void PageEdit::on_btnCopy_clicked()
{
    // Copy and paste act only while the key editor reports a selected key.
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
    // The editor changes keys and lights; the name is the profile page's.
    Project after = project();
    // Only the profile's keys and lights are taken over. When nothing is replaced, no step is
    // recorded.
    if (ModelRules::replaceProfileContent(after, profile))
        commit(after, deviceControl()->stepName());
}

void PageEdit::on_deviceControl_keyCheckState(bool checked)
{
    // The copy and paste buttons follow the key selection, and the state is passed on to the
    // window.
    m_keySelected = checked;
    m_btnCopy->setEnabled(checked);
    m_btnPaste->setEnabled(checked);
    emit keyCheckState(checked);
}

void PageEdit::refreshRibWin()
{
    // Nothing is refreshed before the lighting editor has been built.
    if (m_lighting)
        m_lighting->refreshRibWin();
}
