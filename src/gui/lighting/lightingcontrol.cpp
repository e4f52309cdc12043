/*
 * Edits the profile's lighting presets. The summary rows list them, and Edit copies one preset's
 * key-area and strip settings into m_key and m_strip. The mode lists and parameter widgets change
 * those copies through edited(); OK stores both copies back into m_profile and emits
 * updateProfile, while Cancel drops them. m_editing, m_area and m_custom are shared by every
 * handler, and most changes end in redrawOverlay or showPlayedPreset so the overlay and the
 * animated picture follow the copies.
 */
#include "lightingcontrol.h"

#include "app/uiscale.h"
#include "keyedit/deviceview.h"
#include "lighting/gradientrules.h"
#include "lightmodetitle.h"
#include "ribbon.h"
#include "ribbonwidget.h"
#include "ribbonwindow.h"
#include "shell/language.h"
#include "ui_lightingcontrol.h"

#include <QSignalBlocker>

using LightingRules::ModeControls;

namespace {

// Given to both area tabs, so the checked tab is filled and the other one is only outlined.
const QString AreaTabStyle = QStringLiteral(
    "QPushButton{border:1px solid rgb(205,205,205);background:transparent;}"
    "QPushButton:checked{border:1px solid rgb(105,170,17);background-color:rgb(105,170,17);color:white;}");

} // namespace

LightingControl::LightingControl(QWidget *parent)
    : QWidget(parent), ui(new Ui::LightingControl), m_presets(RibbonPresets::load())
{
    // The font is set before setupUi, so the form's widgets take it through Qt's font propagation
    // unless they set their own.
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    setFont(font);
    ui->setupUi(this);
    ui->btnLightUp->setStyleSheet(AreaTabStyle);
    ui->btnLightDown->setStyleSheet(AreaTabStyle);
    // ModeParameters works on the form's widgets, so it can only be built after setupUi.
    m_parameters = std::make_unique<ModeParameters>(ui);
    // The play button and the note are created before the layout is recorded, so they are scaled
    // with the form's design geometry.
    createAnimationControls();
    m_layout.record(this);
    m_summary = new LightingSummary(this);
    connect(m_summary, &LightingSummary::editButtonClicked, this, &LightingControl::editButtonClicked);
    connect(m_summary, &LightingSummary::checkButtonClicked, this, &LightingControl::checkButtonClicked);

    // The overlay is a child of this page until setDeviceView moves it onto the keyboard picture;
    // it stays hidden until an editor opens.
    m_overlay = new RibbonWindow(this);
    m_overlay->hide();
    // A picked point always becomes the key-area copy's centre, even while the strip tab is shown.
    connect(m_overlay, &RibbonWindow::pointChanged, this, [this](const QPoint &point) {
        m_key.setCenter(point);
        redrawOverlay();
    });
    connect(ui->ribWidget, &RibbonWidget::stopSelected, this,
        [this](int, const QColor &color) { ui->palette->setColor(color); });

    // setScale and showSummary touch the summary, parameters and overlay, so they run only after
    // all of these exist.
    m_languageText = Language::languageText(QStringLiteral("zh"));
    applyTexts();
    setScale(1.0);
    showSummary();
}

LightingControl::~LightingControl()
{
    // The stream must end before the handle it writes to is closed.
    if (m_preview)
        m_preview->wait();
    // While the overlay is still this page's child, QWidget deletes it; once moved onto the device
    // view, it is deleted here. The QPointer is null if the view already destroyed it.
    if (m_overlay && m_overlay->parent() != this)
        delete m_overlay;
    delete ui;
}

// An empty translation counts as missing. With no second argument, the fallback is an empty
// string, so a missing key gives an empty text.
QString LightingControl::text(const char *key, const QString &fallback) const
{
    const QString value = langText(m_languageText, QLatin1String(key));
    return value.isEmpty() ? fallback : value;
}

void LightingControl::setLanguage(QSettings *languageText)
{
    m_languageText = languageText;
    applyTexts();
    // While editing, the rows keep their old captions until OK or Cancel rebuilds them.
    if (!m_editing)
        buildRows();
}

void LightingControl::applyTexts()
{
    // Refilling keeps the selected mode: the index is read first and set again, and the blocker
    // keeps clear and addItems from emitting index-change signals.
    const auto fill = [](QComboBox *box, const QStringList &captions) {
        const int current = box->currentIndex();
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(captions);
        box->setCurrentIndex(current);
    };
    fill(ui->boxLight1, LightingRules::modeCaptions(Area::KeyArea, m_languageText));
    fill(ui->boxLight2, LightingRules::modeCaptions(Area::Strip, m_languageText));
    ui->btnLightUp->setText(text("keyArea", QStringLiteral("按键区域")));
    ui->btnLightDown->setText(text("lightEdge", QStringLiteral("氛围灯带")));
    ui->checkBox->setText(text("synchronizeWithKeyArea", QStringLiteral("和按键区域联动")));
    // While the centre is being picked, the centre button reads as a confirm button.
    ui->btnCenter->setText(ui->btnCenter->isChecked() ? text("ok", QStringLiteral("确定"))
                                                      : text("setCenter", QStringLiteral("设置中心点")));
    ui->labWidth->setText(text("width", QStringLiteral("宽度")));
    ui->hxMode1->setText(text("random", QStringLiteral("随机")));
    ui->hxMode2->setText(text("alternation", QStringLiteral("交替")));
    ui->btnPreview->setText(text("preview", QStringLiteral("预览")));
    ui->btnApply->setText(text("ok", QStringLiteral("确定")));
    ui->btnCancel->setText(text("cancel", QStringLiteral("取消")));
    ui->palette->setBasicColorText(text("basicColor", QStringLiteral("基本颜色")));
    ui->palette->setEraseText(text("erase", QStringLiteral("擦除")));
    showPlayState();
}

void LightingControl::setScale(double scale)
{
    m_scale = scale;
    // Only the widgets recorded in the constructor are scaled by the layout; the rest scale
    // themselves below.
    m_layout.apply(scale);
    ui->palette->setScale(scale);
    ui->ribWidget->setScale(scale);
    for (Ribbon *bar : {ui->ribbon1, ui->ribbon2, ui->ribbon3})
        bar->setScale(scale);
    m_parameters->setScale(scale);
    m_summary->setScale(scale);
    // As wide as the summary rows, so that the page never needs to scroll sideways.
    setMinimumSize(LightingSummary::width(scale), qRound(400 * scale));
    refreshRibWin();
}

void LightingControl::setDeviceView(DeviceView *view)
{
    // Drops every connection from the old view, so a later view does not add a second listChanged
    // handler.
    if (m_deviceView)
        disconnect(m_deviceView, nullptr, this, nullptr);
    m_deviceView = view;
    if (view) {
        connect(view, &DeviceView::listChanged, this, [this](const QList<LightItem> &items) {
            // Cap colours reach the active copy only in a custom mode.
            if (m_custom)
                edited().setKeys(items);
        });
    }
    if (m_overlay && view) {
        m_overlay->setParent(view);
        m_overlay->hide();
    }
    refreshRibWin();
}

void LightingControl::refreshRibWin()
{
    if (!m_overlay)
        return;
    // On the keyboard picture, the overlay follows the picture's scale rather than the page's.
    m_overlay->setScale(m_deviceView ? m_deviceView->scale() : m_scale);
    m_overlay->move(0, 0);
    m_overlay->raise();
    // The overlay is raised first; showPlayedPreset then calls stackPicture, which decides whether
    // the picture or the overlay ends on top.
    showPlayedPreset();
}

// Summary rows

void LightingControl::setProfile(const Profile &profile, const Matching &matching)
{
    // An open editor is closed without storing its copies.
    if (m_editing)
        endEditing();
    m_profile = profile;
    m_matching = matching;
    buildRows();
    showSummary();
    showPlayedPreset();
}

void LightingControl::buildRows()
{
    // The last argument enables the rows' edit buttons only outside the editor.
    m_summary->rebuild(m_profile.lights(), m_matching, m_languageText, text("edit", QStringLiteral("编辑")), !m_editing);
}

void LightingControl::showSummary()
{
    ui->panelEditor->hide();
    ui->btnPreview->hide();
    ui->btnApply->hide();
    ui->btnCancel->hide();
    m_summary->setVisible(true);
}

void LightingControl::checkButtonClicked(int index, int state)
{
    QList<LightSetting> lights = m_profile.lights();
    // Only the entry whose index matches changes; the strip entry sits at index plus
    // StripIndexOffset and keeps its state.
    for (LightSetting &setting : lights) {
        if (setting.index() == index)
            setting.setState(state);
    }
    m_profile.setLights(lights);
    // The switch takes effect at once, without OK.
    emitUpdate("undoLightingPreset", QStringLiteral("开关灯光预设"));
}

void LightingControl::emitUpdate(const char *stepKey, const QString &fallback)
{
    // The name is set before the emit, so a slot that reads stepName() during updateProfile sees
    // this change.
    m_stepName = text(stepKey, fallback);
    emit updateProfile(m_profile);
}

void LightingControl::leavePage()
{
    if (m_editing)
        on_btnCancel_clicked();
}

// Opening and closing the editor

void LightingControl::editButtonClicked(int index)
{
    m_summary->setVisible(false);
    // Set before any showPlayedPreset, so the picture plays the copies rather than the stored
    // preset.
    m_editing = true;
    m_lastOpened = index;
    ui->panelEditor->show();
    ui->btnPreview->show();
    ui->btnApply->show();
    ui->btnCancel->show();
    ui->btnPreview->setEnabled(!previewRunning());
    if (m_overlay) {
        refreshRibWin();
        m_overlay->show();
    }

    const QList<LightSetting> lights = m_profile.lights();
    m_key = LightingRules::settingAt(lights, index);
    // Each preset's strip setting is stored at the preset's index plus StripIndexOffset.
    m_strip = LightingRules::settingAt(lights, index + LightingRules::StripIndexOffset);
    m_key.setMode(LightingRules::shownMode(Area::KeyArea, m_key.mode()));
    m_strip.setMode(LightingRules::shownMode(Area::Strip, m_strip.mode()));
    // setCurrentIndex does not emit activated, so the mode is applied by hand next.
    ui->boxLight1->setCurrentIndex(m_key.mode());
    // Keeps the stored gradient for this one applyKeyMode instead of the mode's first preset.
    m_keepGradient = true;
    m_area = Area::KeyArea;
    applyKeyMode(m_key.mode());
    ui->boxLight2->setCurrentIndex(m_strip.mode());

    // With no key light in the matching, the editor opens on the strip tab.
    const bool keyLight = m_matching.keyLight() == 1;
    ui->btnLightUp->setVisible(keyLight);
    ui->btnLightDown->setVisible(m_matching.stripLight() == 1);
    if (keyLight)
        on_btnLightUp_clicked();
    else
        on_btnLightDown_clicked();
}

void LightingControl::endEditing()
{
    // Unchecking emits toggled, so the auto-connected on_btnCenter_toggled handler ends a running
    // centre pick.
    if (ui->btnCenter->isChecked())
        ui->btnCenter->setChecked(false);
    leaveCustom();
    if (m_overlay) {
        m_overlay->setPickMode(false);
        m_overlay->hide();
    }
    m_editing = false;
    // With m_editing now false, the picture goes back to the preset last opened.
    showPlayedPreset();
}

void LightingControl::on_btnApply_clicked()
{
    QList<LightSetting> lights = m_profile.lights();
    LightingRules::storeSetting(lights, m_key);
    LightingRules::storeSetting(lights, m_strip);
    m_profile.setLights(lights);
    emitUpdate("undoLighting", QStringLiteral("编辑灯光"));
    endEditing();
    // Rebuilt after endEditing, so the edit buttons come back enabled.
    buildRows();
    showSummary();
}

void LightingControl::on_btnCancel_clicked()
{
    endEditing();
    // The synchronise check box may have written through; the rows show the profile as it is.
    buildRows();
    showSummary();
}

// Area tabs

void LightingControl::on_btnLightUp_clicked()
{
    m_area = Area::KeyArea;
    ui->btnLightUp->setChecked(true);
    ui->btnLightDown->setChecked(false);
    ui->boxLight1->show();
    ui->palette->show();
    ui->checkBox->hide();
    ui->boxLight2->hide();
    ui->diShun2->hide();
    ui->diNi2->hide();
    m_keepGradient = true;
    // Runs with m_keepGradient set, so a tab switch keeps the key area's gradient.
    applyKeyMode(ui->boxLight1->currentIndex());
}

void LightingControl::on_btnLightDown_clicked()
{
    m_area = Area::Strip;
    ui->btnLightDown->setChecked(true);
    ui->btnLightUp->setChecked(false);
    ui->boxLight1->hide();
    // The key area's direction buttons and the centre button have no meaning on the strip tab.
    m_parameters->hideDirections(LightingRules::DiUp1, LightingRules::DiNi1);
    ui->btnCenter->hide();
    ui->checkBox->show();
    // State 0 means the strip follows the key area, so none of its own parameters are offered.
    if (m_strip.state() == 0) {
        ui->checkBox->setChecked(true);
        leaveCustom();
        setStripParametersVisible(false);
    } else {
        ui->checkBox->setChecked(false);
        ui->boxLight2->show();
        applyStripMode(ui->boxLight2->currentIndex());
    }
}

void LightingControl::setStripParametersVisible(bool visible)
{
    hideParameters();
    ui->boxLight2->setVisible(visible);
    ui->palette->setVisible(visible);
    m_parameters->setGradientVisible(visible);
}

void LightingControl::on_checkBox_clicked(bool checked)
{
    // 0 makes the strip follow the key area; 1 gives it its own settings.
    m_strip.setState(checked ? 0 : 1);
    if (checked) {
        leaveCustom();
        setStripParametersVisible(false);
    } else {
        ui->boxLight2->show();
        ui->palette->show();
        applyStripMode(ui->boxLight2->currentIndex());
    }
    // The only change that reaches the profile before OK.
    QList<LightSetting> lights = m_profile.lights();
    LightingRules::storeSetting(lights, m_strip);
    m_profile.setLights(lights);
    emitUpdate("undoSynchronize", QStringLiteral("灯带联动"));
    showPlayedPreset();
}

// Mode changes

void LightingControl::hideParameters()
{
    m_parameters->hideAll();
    // Every mode change begins by leaving the custom mode; enterCustom switches it on again when
    // the new mode colours caps.
    leaveCustom();
}

void LightingControl::leaveCustom()
{
    ui->palette->setEraseVisible(false);
    // The erase button is hidden even when no custom mode was active.
    if (!m_custom)
        return;
    m_custom = false;
    if (m_deviceView)
        m_deviceView->setKeyMode();
    // Outside the editor, the overlay stays hidden.
    if (m_overlay && m_editing)
        m_overlay->show();
    showPlayedPreset();
    emit customModeChanged(false);
}

void LightingControl::enterCustom(const LightSetting &setting)
{
    m_parameters->setGradientVisible(false);
    ui->palette->setEraseVisible(true);
    const bool strip = m_area == Area::Strip;
    if (m_deviceView) {
        m_deviceView->setLightMode(
            strip ? DeviceView::LightTarget::Strip : DeviceView::LightTarget::Keys, setting.keys());
    }
    // The strip is coloured without the overlay; on the key area, the overlay stays over the caps.
    if (strip && m_overlay)
        m_overlay->hide();
    else if (m_overlay)
        m_overlay->raise();
    // Read before m_custom is set, so customModeChanged fires only on the switch on; repeated
    // calls only redo the device view.
    const bool changed = !m_custom;
    m_custom = true;
    showPlayedPreset();
    if (changed)
        emit customModeChanged(true);
}

void LightingControl::on_boxLight1_activated(int index)
{
    m_keepGradient = false;
    applyKeyMode(index);
}

void LightingControl::on_boxLight2_activated(int index)
{
    applyStripMode(index);
}

void LightingControl::applyKeyMode(int mode)
{
    // The mode is normalised before it indexes the presets and rules below.
    mode = LightingRules::shownMode(Area::KeyArea, mode);
    hideParameters();
    const QList<QList<RibItem>> presets = m_presets.presets(mode);
    ui->ribbon1->setList(presets.value(0));
    ui->ribbon2->setList(presets.value(1));
    ui->ribbon3->setList(presets.value(2));

    m_key.setMode(mode);
    // For example, opening a preset with a stored gradient keeps it, while choosing a mode in the
    // list replaces it with that mode's first preset; an empty stored gradient is always replaced.
    if (!m_keepGradient || m_key.ribbon().isEmpty())
        m_key.setRibbon(m_presets.first(mode));
    // The flag is used up here, so a later mode change resets the gradient again.
    m_keepGradient = false;

    const ModeControls controls = LightingRules::controls(Area::KeyArea, mode);
    // The direction is normalised before centerShown reads it.
    m_key.setDirection(LightingRules::normalisedDirection(Area::KeyArea, mode, m_key.direction()));
    m_parameters->showDirections(controls, m_key.direction());
    showWidth(controls, m_key);
    ui->btnCenter->setVisible(LightingRules::centerShown(Area::KeyArea, mode, m_key.direction()));
    if (controls.breath)
        m_parameters->showBreath(m_key);
    if (controls.colours == LightingRules::ColourKind::PerKey)
        enterCustom(m_key);
    m_parameters->showGradient(m_key);
    redrawOverlay();
}

void LightingControl::applyStripMode(int mode)
{
    mode = LightingRules::shownMode(Area::Strip, mode);
    hideParameters();
    m_strip.setMode(mode);
    ui->checkBox->setChecked(m_strip.state() == 0);
    // The strip has presets of its own; its gradient is kept as it is.
    const QList<QList<RibItem>> presets = m_presets.presets(RibbonPresets::StripBase + mode);
    ui->ribbon1->setList(presets.value(0));
    ui->ribbon2->setList(presets.value(1));
    ui->ribbon3->setList(presets.value(2));

    const ModeControls controls = LightingRules::controls(Area::Strip, mode);
    m_strip.setDirection(LightingRules::normalisedDirection(Area::Strip, mode, m_strip.direction()));
    m_parameters->showDirections(controls, m_strip.direction());
    showWidth(controls, m_strip);
    if (controls.breath)
        m_parameters->showBreath(m_strip);
    if (controls.colours == LightingRules::ColourKind::PerKey)
        enterCustom(m_strip);
    m_parameters->showGradient(m_strip);
    redrawOverlay();
}

void LightingControl::showWidth(const ModeControls &controls, LightSetting &setting)
{
    if (!controls.width)
        return;
    // The clamp is written back into the copy, so OK stores the value the slider shows.
    setting.setWidth(LightingRules::clampedWidth(setting.width()));
    m_parameters->showWidth(setting.width());
}

LightSetting &LightingControl::edited()
{
    // A reference to the copy of the active tab, so handlers write straight into m_key or m_strip.
    return m_area == Area::KeyArea ? m_key : m_strip;
}

void LightingControl::redrawOverlay()
{
    if (!m_overlay)
        return;
    // The overlay always draws the key-area copy, whichever tab is active.
    m_overlay->setData(m_key, m_matching);
    refreshRibWin();
    showPlayedPreset();
}
