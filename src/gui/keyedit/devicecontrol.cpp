#include "devicecontrol.h"

#include "app/uiscale.h"
#include "deviceview.h"
#include "fnview.h"
#include "keyboardview.h"
#include "keys/functioncatalogue.h"
#include "keysetview.h"
#include "lightview.h"
#include "macro/macrorules.h"
#include "macro/macrostore.h"
#include "mediaview.h"
#include "mouseview.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "shell/readerror.h"
#include "winlockview.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace FunctionCatalogue;

namespace {

QComboBox *comboBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

void fillBox(QComboBox *box, const QList<Entry> &entries)
{
    const int current = box->currentIndex();
    box->clear();
    for (const Entry &entry : entries)
        box->addItem(entryText(entry));
    box->setCurrentIndex(current < box->count() ? current : -1);
}

// An integer field that cannot be left holding a number it will not store: a value beyond the
// range is brought into it when the edit ends, so that editingFinished always fires with what
// is kept.
class ClampingValidator : public QIntValidator
{
public:
    using QIntValidator::QIntValidator;
    void fixup(QString &input) const override
    {
        bool ok = false;
        const qlonglong value = input.trimmed().toLongLong(&ok);
        if (ok)
            input = QString::number(qBound<qlonglong>(bottom(), value, top()));
        else if (input.trimmed().isEmpty() || input.trimmed() == QLatin1String("-"))
            input = QString::number(qMax(bottom(), 1));
    }
};

} // namespace

DeviceControl::DeviceControl(QWidget *parent) : QWidget(parent)
{
    KeyTable::ensureLoaded();
    buildForm();
    applyTexts();
    on_widget_button_unchecked();
    m_keySelected = false;
}

void DeviceControl::buildForm()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *tabRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_tabs[i] = new QPushButton(this);
        m_tabs[i]->setObjectName(QStringLiteral("btnTab%1").arg(i + 1));
        m_tabs[i]->setCheckable(true);
        m_tabs[i]->setFocusPolicy(Qt::NoFocus);
        m_tabs[i]->setStyleSheet(
            QStringLiteral("QPushButton{border:none;border-bottom:2px solid transparent;padding:4px "
                           "14px;color:rgb(90,90,90);}"
                           "QPushButton:checked{border-bottom:2px solid rgb(105,170,17);color:rgb(0,0,0);}"));
        tabRow->addWidget(m_tabs[i]);
    }
    m_tabs[0]->setChecked(true);
    tabRow->addStretch(1);
    layout->addLayout(tabRow);

    m_deviceView = new DeviceView(this);
    m_deviceView->setObjectName(QStringLiteral("widget"));
    auto *viewRow = new QHBoxLayout;
    viewRow->addStretch(1);
    viewRow->addWidget(m_deviceView);
    viewRow->addStretch(1);
    layout->addLayout(viewRow);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("stackedPages"));
    layout->addWidget(m_pages, 1);

    m_keyPage = new QWidget(m_pages);
    m_keyPage->setObjectName(QStringLiteral("keyPage"));
    m_pages->addWidget(m_keyPage);
    auto *keyLayout = new QVBoxLayout(m_keyPage);

    m_hint = new QLabel(m_keyPage);
    m_hint->setObjectName(QStringLiteral("labHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    keyLayout->addWidget(m_hint);

    auto *boxRow = new QHBoxLayout;
    // Names the key being edited and its layer, so the panel is never about an unknown key.
    m_selection = new QLabel(m_keyPage);
    m_selection->setObjectName(QStringLiteral("labSelection"));
    m_selection->hide();
    boxRow->addWidget(m_selection);
    m_boxType = comboBox(QStringLiteral("boxType"), m_keyPage);
    m_boxType->setMaxVisibleItems(11);
    m_boxKeyset = comboBox(QStringLiteral("boxKeyset"), m_keyPage);
    m_boxMacro = comboBox(QStringLiteral("boxMacro"), m_keyPage);
    m_boxMacroType = comboBox(QStringLiteral("boxMacroType"), m_keyPage);
    m_macroEdit = new QLineEdit(m_keyPage);
    m_macroEdit->setObjectName(QStringLiteral("macroEdit"));
    m_macroEdit->setValidator(new ClampingValidator(0, KeyAssign::maxMacroCount, m_macroEdit));
    m_macroEdit->setMaxLength(QString::number(KeyAssign::maxMacroCount).size());
    m_macroEdit->setMaximumWidth(80);
    m_boxProfile = comboBox(QStringLiteral("boxProfile"), m_keyPage);
    m_editComb = new QLineEdit(m_keyPage);
    m_editComb->setObjectName(QStringLiteral("editComb"));
    // The field shows what is typed on the keyboard; it never takes text itself.
    m_editComb->setReadOnly(true);
    m_editComb->setMinimumWidth(260);
    m_editComb->installEventFilter(this);
    m_editTip = new QLabel(m_keyPage);
    m_editTip->setObjectName(QStringLiteral("labEditTip"));
    // Wraps rather than widening the row past the window at a large desktop font.
    m_editTip->setWordWrap(true);
    for (QWidget *widget : {static_cast<QWidget *>(m_boxType), static_cast<QWidget *>(m_boxKeyset),
             static_cast<QWidget *>(m_boxMacro), static_cast<QWidget *>(m_boxMacroType),
             static_cast<QWidget *>(m_macroEdit), static_cast<QWidget *>(m_boxProfile),
             static_cast<QWidget *>(m_editComb), static_cast<QWidget *>(m_editTip)})
        boxRow->addWidget(widget);
    boxRow->addStretch(1);
    keyLayout->addLayout(boxRow);

    m_keySetView = new KeySetView(m_keyPage);
    m_keySetView->setObjectName(QStringLiteral("keySetView"));
    m_keyboardView = new KeyboardView(m_keyPage);
    m_keyboardView->setObjectName(QStringLiteral("keyboardView"));
    m_mediaView = new MediaView(m_keyPage);
    m_mediaView->setObjectName(QStringLiteral("mediaView"));
    m_mouseView = new MouseView(m_keyPage);
    m_mouseView->setObjectName(QStringLiteral("mouseView"));
    m_fnView = new FnView(m_keyPage);
    m_fnView->setObjectName(QStringLiteral("fnView"));
    m_lightView = new LightView(m_keyPage);
    m_lightView->setObjectName(QStringLiteral("lightView"));
    m_winlockView = new WinlockView(m_keyPage);
    m_winlockView->setObjectName(QStringLiteral("winlockView"));
    for (QWidget *panel : {static_cast<QWidget *>(m_keySetView), static_cast<QWidget *>(m_keyboardView),
             static_cast<QWidget *>(m_mediaView), static_cast<QWidget *>(m_mouseView),
             static_cast<QWidget *>(m_fnView), static_cast<QWidget *>(m_lightView),
             static_cast<QWidget *>(m_winlockView)})
        keyLayout->addWidget(panel, 0, Qt::AlignLeft | Qt::AlignTop);
    keyLayout->addStretch(1);

    // Until the lighting editor is plugged in its page stays empty.
    auto *lightingPlaceholder = new QWidget(m_pages);
    lightingPlaceholder->setObjectName(QStringLiteral("lightingPage"));
    m_pages->addWidget(lightingPlaceholder);

    QMetaObject::connectSlotsByName(this);
    connect(m_deviceView, &DeviceView::lightSelectionChanged, this, [this](int count) {
        if (m_page == Page::Lighting)
            emit keyCheckState(count > 0);
    });
}

void DeviceControl::setScale(double scale)
{
    m_scale = scale;
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, scale));
    setFont(font);
    m_deviceView->setScale(scale);
    m_keySetView->setScale(scale);
    m_keyboardView->setScale(scale);
    m_mediaView->setScale(scale);
    m_mouseView->setScale(scale);
    m_fnView->setScale(scale);
    m_lightView->setScale(scale);
    m_winlockView->setScale(scale);
    if (!m_matching.device().isEmpty())
        m_deviceView->showLayer(m_profile.layer(currentLayerNumber()), m_matching);
}

void DeviceControl::setLanguage(QSettings *languageText, const QString &language)
{
    m_languageText = languageText;
    m_language = language;
    m_winlockView->setLanguage(language);
    applyTexts();
}

QString DeviceControl::text(const char *key, const QString &fallback) const
{
    const QString found
        = m_languageText ? langText(m_languageText, QLatin1String(key)) : langText(QLatin1String(key));
    return found.isEmpty() ? fallback : found;
}

void DeviceControl::emitUpdate(const QString &stepName)
{
    m_stepName = stepName;
    emit updateProfile(m_profile);
}

void DeviceControl::applyTexts()
{
    m_tabs[0]->setText(text("default", QStringLiteral("默认")));
    m_tabs[1]->setText(QStringLiteral("Fn1"));
    m_tabs[2]->setText(QStringLiteral("Fn2"));
    m_tabs[3]->setText(QStringLiteral("Fn1+Fn2"));
    m_hint->setText(text("pleaseSelectAKey", QStringLiteral("请选择一个按键")));
    const QString range = text("valueRange", QStringLiteral("从 %1 到 %2"))
                              .replace(QStringLiteral("%1"), QString::number(0))
                              .replace(QStringLiteral("%2"), QString::number(KeyAssign::maxMacroCount));
    m_macroEdit->setToolTip(range);
    m_macroEdit->setPlaceholderText(range);
    m_editTip->setText(text("editTip", QStringLiteral("可包含Shift，Ctrl，Alt")));
    fillBox(m_boxType, categories());
    fillBox(m_boxKeyset, keyGroups());
    fillBox(m_boxMacroType, playModes());
    fillBox(m_boxProfile, profileSlots());
    m_mediaView->retranslate();
    m_mouseView->retranslate();
    m_lightView->retranslate();
    m_winlockView->retranslate();
    m_deviceView->setMacros(m_macros);
    if (m_keySelected)
        showSelection();
}

void DeviceControl::reloadMacros()
{
    ReadError error;
    const std::optional<QList<Macro>> macros = MacroStore::loadMacroStore(DataPaths::macroStorePath(), &error);
    setMacros(macros.value_or(QList<Macro>()), macros ? QString() : error.text());
}

void DeviceControl::setMacros(const QList<Macro> &macros, const QString &unreadable)
{
    m_macros = macros;
    m_macrosUnreadable = unreadable;
    fillMacroBox();
    m_deviceView->setMacros(m_macros);
}

void DeviceControl::fillMacroBox()
{
    m_boxMacro->clear();
    m_boxMacro->setEnabled(m_macrosUnreadable.isEmpty());
    if (!m_macrosUnreadable.isEmpty()) {
        // The one row says why there is nothing to choose; it is never taken for a macro.
        m_boxMacro->addItem(langText(QStringLiteral("readFail")) + QLatin1Char(' ') + m_macrosUnreadable);
        m_boxMacro->setItemData(0, QColor(197, 48, 48), Qt::ForegroundRole);
        m_boxMacro->setToolTip(m_boxMacro->itemText(0));
        m_boxMacro->setCurrentIndex(0);
        return;
    }
    m_boxMacro->setToolTip(QString());
    for (const Macro &macro : qAsConst(m_macros)) {
        m_boxMacro->addItem(macro.name());
        // A macro the keyboard cannot hold is marked where it is bound, before Download refuses it.
        if (!MacroRules::fitsImage(macro)) {
            const int row = m_boxMacro->count() - 1;
            m_boxMacro->setItemData(row, QColor(197, 48, 48), Qt::ForegroundRole);
            m_boxMacro->setItemData(row,
                langText(QStringLiteral("macroTooLong"))
                    .arg(macro.name())
                    .arg(macro.events().size())
                    .arg(MacroRules::maxEvents()),
                Qt::ToolTipRole);
        }
    }
    const bool macroKey = m_keySelected && m_currentKey.mode() == MacroKey;
    m_boxMacro->setCurrentIndex(
        macroKey ? KeyAssign::macroPosition(m_macros, m_currentKey.value().toInt()) : -1);
}

void DeviceControl::setProfile(const Profile &profile, const Matching &matching)
{
    m_profile = profile;
    m_matching = matching;
    m_layerName = KeyAssign::layerName(1);
    m_deviceView->setKeyMode();
    m_deviceView->showLayer(m_profile.key1(), m_matching);
    m_deviceView->setDefaultLayer(m_profile.key1());
    m_deviceView->setLayerName(m_layerName);
    for (int i = 0; i < 4; ++i)
        m_tabs[i]->setChecked(i == 0);
    updateLayerTabs();
    on_widget_button_unchecked();
    emit profileShown(m_profile, m_matching);
}

void DeviceControl::setLightingPart(QWidget *part)
{
    QWidget *old = m_pages->widget(1);
    m_pages->removeWidget(old);
    // The part belongs to whoever handed it over; only its frame goes.
    if (auto *frame = qobject_cast<QScrollArea *>(old))
        frame->takeWidget();
    if (old != m_lightingPart)
        old->deleteLater();
    m_lightingPart = part;
    if (part) {
        // The lighting editor is taller than the key panels; in a window too short for it, it
        // scrolls instead of pushing the window past the screen's edge.
        auto *frame = new QScrollArea(m_pages);
        frame->setObjectName(QStringLiteral("lightingFrame"));
        frame->setFrameShape(QFrame::NoFrame);
        frame->setWidgetResizable(true);
        frame->setWidget(part);
        // The page's own background shows through, as it did without the frame.
        frame->viewport()->setAutoFillBackground(false);
        part->setAutoFillBackground(false);
        m_pages->insertWidget(1, frame);
    } else {
        auto *placeholder = new QWidget(m_pages);
        placeholder->setObjectName(QStringLiteral("lightingPage"));
        m_pages->insertWidget(1, placeholder);
    }
    m_pages->setCurrentIndex(m_page == Page::Lighting ? 1 : 0);
}

void DeviceControl::showPage(Page page)
{
    if (m_keySelected || m_page != page) {
        m_deviceView->clearSelection();
        on_widget_button_unchecked();
    }
    m_page = page;
    m_pages->setCurrentIndex(page == Page::Lighting ? 1 : 0);
    for (QPushButton *tab : m_tabs)
        tab->setVisible(page == Page::Keys && tab != nullptr);
    if (page == Page::Keys) {
        if (m_deviceView->inLightMode()) {
            m_customLighting = false;
            m_deviceView->setKeyMode();
        }
        updateLayerTabs();
    }
    emit pageShown(page);
}

void DeviceControl::setLights(const QList<LightSetting> &lights, const QString &stepName)
{
    m_profile.setLights(lights);
    emitUpdate(stepName.isEmpty() ? text("lighting", QStringLiteral("灯光")) : stepName);
}

void DeviceControl::setCustomLighting(bool active)
{
    m_customLighting = active;
}

int DeviceControl::currentLayerNumber() const
{
    const int layer = KeyAssign::layerNumber(m_layerName);
    return layer > 0 ? layer : 1;
}

void DeviceControl::updateLayerTabs()
{
    const KeyAssign::LayerTabs tabs = KeyAssign::layerTabs(m_profile);
    const bool keyPage = m_page == Page::Keys;
    m_tabs[0]->setVisible(keyPage);
    m_tabs[1]->setVisible(keyPage && tabs.fn1);
    m_tabs[2]->setVisible(keyPage && tabs.fn2);
    m_tabs[3]->setVisible(keyPage && tabs.fn1fn2);
}

void DeviceControl::hidePanels()
{
    for (QWidget *widget : {static_cast<QWidget *>(m_boxKeyset), static_cast<QWidget *>(m_keySetView),
             static_cast<QWidget *>(m_editComb), static_cast<QWidget *>(m_editTip),
             static_cast<QWidget *>(m_keyboardView), static_cast<QWidget *>(m_boxMacro),
             static_cast<QWidget *>(m_boxMacroType), static_cast<QWidget *>(m_macroEdit),
             static_cast<QWidget *>(m_mediaView), static_cast<QWidget *>(m_mouseView),
             static_cast<QWidget *>(m_boxProfile), static_cast<QWidget *>(m_fnView),
             static_cast<QWidget *>(m_lightView), static_cast<QWidget *>(m_winlockView)})
        widget->hide();
}

void DeviceControl::clearChoiceViews()
{
    m_keySetView->clear();
    m_mediaView->clear();
    m_mouseView->clear();
    m_fnView->clear();
    m_lightView->clear();
    m_winlockView->clear();
    m_boxProfile->setCurrentIndex(-1);
    m_boxMacro->setCurrentIndex(-1);
    m_editComb->clear();
    m_keyboardView->reset();
}

void DeviceControl::on_widget_button_checked(Keyboard key, QColor color)
{
    m_currentKey = key;
    m_currentColor = color;
    m_keySelected = true;
    m_typing.clear();
    m_hint->hide();
    showSelection();
    m_boxType->show();
    m_boxType->setCurrentIndex(key.mode() >= 0 && key.mode() < m_boxType->count() ? key.mode() : 0);
    // Showing a key's panel must not store anything: blank and TAP commit only when chosen.
    const int mode = m_boxType->currentIndex();
    if (mode == Blank || mode == TapKey) {
        hidePanels();
        clearChoiceViews();
    } else {
        on_boxType_activated(mode);
    }
    emit keyCheckState(true);
}

void DeviceControl::showSelection()
{
    const int layer = currentLayerNumber();
    const QString layerCaption = layer >= 1 && layer <= 4 ? m_tabs[layer - 1]->text() : QString();
    const QString legend = m_deviceView->keyLegend(m_currentKey.index()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString format = m_languageText ? langText(m_languageText, QStringLiteral("selectedKey"))
                                          : langText(QStringLiteral("selectedKey"));
    m_selection->setText(format.arg(legend, layerCaption));
    m_selection->show();
}

void DeviceControl::on_widget_button_unchecked()
{
    m_keySelected = false;
    m_typing.clear();
    m_boxType->hide();
    m_selection->hide();
    hidePanels();
    m_hint->show();
    emit keyCheckState(false);
}

void DeviceControl::on_boxType_activated(int index)
{
    if (!m_keySelected)
        return;
    hidePanels();
    clearChoiceViews();
    const Keyboard &key = m_currentKey;
    switch (index) {
    case Blank:
        if (KeyAssign::removeKey(m_profile, currentLayerNumber(), key.index())) {
            m_deviceView->updateKey(m_profile.layer(currentLayerNumber()), key.index());
            m_deviceView->setDefaultLayer(m_profile.key1());
            updateLayerTabs();
        }
        m_currentKey = KeyAssign::withFunction(key, Blank, 0, QString(), 0);
        emitUpdate(m_pasting ? text("paste", QStringLiteral("粘贴"))
                             : text("undoAssignKey", QStringLiteral("按键设置")));
        break;
    case KeyboardKey: {
        const int group
            = key.mode() == KeyboardKey && key.module() >= 0 && key.module() < m_boxKeyset->count()
            ? key.module()
            : 0;
        m_boxKeyset->setCurrentIndex(group);
        m_keySetView->showGroup(group, key.mode() == KeyboardKey ? key.value().toInt() : -1);
        m_boxKeyset->show();
        m_keySetView->show();
        break;
    }
    case KeyStroke:
        if (key.mode() == KeyStroke)
            m_editComb->setText(KeyAssign::strokeText(key.value(), key.module()));
        m_editComb->show();
        m_editTip->show();
        m_keyboardView->show();
        break;
    case MacroKey: {
        const bool macroKey = key.mode() == MacroKey;
        if (m_macrosUnreadable.isEmpty())
            m_boxMacro->setCurrentIndex(macroKey ? KeyAssign::macroPosition(m_macros, key.value().toInt()) : -1);
        const int playMode
            = macroKey && key.module() >= 0 && key.module() < m_boxMacroType->count() ? key.module() : 0;
        m_boxMacroType->setCurrentIndex(playMode);
        m_macroEdit->setText(QString::number(macroKey && playMode == 1 ? key.repeat() : 1));
        m_boxMacro->show();
        m_boxMacroType->show();
        m_macroEdit->setVisible(playMode == 1);
        break;
    }
    case Multimedia:
        if (key.mode() == Multimedia)
            m_mediaView->preselect(key.value().toInt());
        m_mediaView->show();
        break;
    case MouseFunction:
        if (key.mode() == MouseFunction)
            m_mouseView->preselect(key.value().toInt());
        m_mouseView->show();
        break;
    case ProfileSwitching: {
        // Only a profile-switching key names a slot; another function's value is no slot.
        const int slot = key.mode() == ProfileSwitching ? key.value().toInt() : -1;
        m_boxProfile->setCurrentIndex(slot >= 0 && slot <= 2 ? slot : -1);
        m_boxProfile->show();
        break;
    }
    case FnKey:
        if (key.mode() == FnKey)
            m_fnView->preselect(key.value().toInt());
        m_fnView->setLayerName(m_layerName);
        m_fnView->show();
        break;
    case LightingControl:
        if (key.mode() == LightingControl)
            m_lightView->preselect(key.value().toInt());
        m_lightView->show();
        break;
    case WinLockKey:
        if (key.mode() == WinLockKey)
            m_winlockView->setValues(KeyAssign::winLockFlags(key.value()));
        m_winlockView->show();
        break;
    case TapKey: commitKey(KeyAssign::tapChoice(key)); break;
    default: break;
    }
}

void DeviceControl::commitKey(const Keyboard &key)
{
    if (!m_keySelected || key.index() < 0)
        return;
    m_currentKey = key;
    KeyAssign::commit(m_profile, currentLayerNumber(), key);
    m_deviceView->updateKey(m_profile.layer(currentLayerNumber()), key.index());
    m_deviceView->setDefaultLayer(m_profile.key1());
    updateLayerTabs();
    emitUpdate(
        m_pasting ? text("paste", QStringLiteral("粘贴")) : text("undoAssignKey", QStringLiteral("按键设置")));
}

void DeviceControl::on_keyboardView_keyClicked(QList<ZeltKey> vkList)
{
    if (vkList.isEmpty())
        return;
    const KeyAssign::Stroke stroke = KeyAssign::pickedStroke(vkList);
    m_editComb->setText(stroke.text);
    commitKey(KeyAssign::strokeChoice(m_currentKey, stroke.module, stroke.value));
}

void DeviceControl::showLayerTab(int layer)
{
    for (int i = 0; i < 4; ++i)
        m_tabs[i]->setChecked(i == layer - 1);
    const QString name = KeyAssign::layerName(layer);
    if (name == m_layerName)
        return;
    m_layerName = name;
    m_deviceView->showLayer(m_profile.layer(layer), m_matching);
    m_deviceView->setDefaultLayer(m_profile.key1());
    m_deviceView->setLayerName(name);
    on_widget_button_unchecked();
}

void DeviceControl::on_btnTab1_clicked()
{
    showLayerTab(1);
}

void DeviceControl::on_btnTab2_clicked()
{
    showLayerTab(2);
}

void DeviceControl::on_btnTab3_clicked()
{
    showLayerTab(3);
}

void DeviceControl::on_btnTab4_clicked()
{
    showLayerTab(4);
}

void DeviceControl::on_keySetView_radio_checked(int keyCode)
{
    commitKey(KeyAssign::keySetChoice(m_currentKey, m_boxKeyset->currentIndex(), keyCode));
}

void DeviceControl::on_mediaView_radio_checked(int keyCode)
{
    commitKey(KeyAssign::mediaChoice(m_currentKey, keyCode));
}

void DeviceControl::on_mouseView_radio_checked(int keyCode)
{
    commitKey(KeyAssign::mouseChoice(m_currentKey, keyCode));
}

void DeviceControl::on_fnView_radio_checked(int keyCode)
{
    commitKey(KeyAssign::fnChoice(m_currentKey, keyCode));
}

void DeviceControl::on_lightView_radio_checked(int keyCode)
{
    commitKey(KeyAssign::lightChoice(m_currentKey, keyCode));
}

void DeviceControl::on_winlockView_checkbox_checked(QStringList values)
{
    commitKey(KeyAssign::winLockChoice(m_currentKey, values));
}

void DeviceControl::on_boxKeyset_activated(int index)
{
    m_keySetView->showGroup(index, m_currentKey.mode() == KeyboardKey ? m_currentKey.value().toInt() : -1);
}

void DeviceControl::on_boxMacro_activated(int index)
{
    if (index < 0 || index >= m_macros.size())
        return;
    const int playMode = qMax(0, m_boxMacroType->currentIndex());
    commitKey(KeyAssign::macroChoice(
        m_currentKey, m_macros.at(index).index(), playMode, KeyAssign::macroCount(m_macroEdit->text())));
}

void DeviceControl::on_boxMacroType_activated(int index)
{
    m_macroEdit->setVisible(index == 1);
    const int position = m_boxMacro->currentIndex();
    if (position < 0 || position >= m_macros.size())
        return;
    // The count field is what "play multiple times" plays; it shows 1 until the user changes it.
    commitKey(KeyAssign::macroChoice(
        m_currentKey, m_macros.at(position).index(), index, KeyAssign::macroCount(m_macroEdit->text())));
}

void DeviceControl::on_macroEdit_editingFinished()
{
    const int position = m_boxMacro->currentIndex();
    if (position < 0 || position >= m_macros.size())
        return;
    commitKey(KeyAssign::macroChoice(m_currentKey, m_macros.at(position).index(),
        qMax(0, m_boxMacroType->currentIndex()), KeyAssign::macroCount(m_macroEdit->text())));
}

void DeviceControl::on_boxProfile_activated(int index)
{
    if (index < 0 || index > 2)
        return;
    commitKey(KeyAssign::profileChoice(m_currentKey, index));
}

void DeviceControl::copyKey()
{
    if (m_customLighting && m_deviceView->inLightMode()) {
        if (m_deviceView->selectedLightIndexes().isEmpty())
            return;
        // A colour copy leaves the copied function where it was.
        m_clipboardColor = m_deviceView->currentLightColor();
        m_colourCopied = true;
        return;
    }
    if (!m_keySelected)
        return;
    m_clipboard = m_currentKey;
}

void DeviceControl::pasteKey()
{
    if (m_customLighting && m_deviceView->inLightMode()) {
        if (!m_colourCopied)
            return;
        if (m_clipboardColor.isValid())
            m_deviceView->setBrushColor(m_clipboardColor);
        else
            m_deviceView->setErasing();
        return;
    }
    if (!m_keySelected || m_clipboard.index() < 0)
        return;
    // Fn keys live on the default layer only.
    if (m_clipboard.mode() == FnKey && currentLayerNumber() != 1)
        return;
    m_pasting = true;
    if (m_clipboard.mode() == Blank) {
        // A copied blank key gives the target its built-in function back, as choosing blank does.
        m_boxType->setCurrentIndex(Blank);
        on_boxType_activated(Blank);
    } else {
        commitKey(KeyAssign::pasted(m_currentKey, m_clipboard));
        m_boxType->setCurrentIndex(m_currentKey.mode());
        on_boxType_activated(m_currentKey.mode() == TapKey ? -1 : m_currentKey.mode());
    }
    m_pasting = false;
}

void DeviceControl::typedKeyDown(const KeyCode &key)
{
    if (!m_keySelected)
        return;
    if (m_typing.keyDown(key))
        m_editComb->setText(m_typing.text());
}

void DeviceControl::typedKeyUp()
{
    if (!m_keySelected)
        return;
    if (const std::optional<QString> value = m_typing.keyUp())
        commitKey(KeyAssign::strokeChoice(m_currentKey, 0, *value));
}

bool DeviceControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editComb) {
        if (event->type() == QEvent::FocusIn) {
            m_typing.clear();
            emit recordStart(QStringLiteral("editComb"));
        } else if (event->type() == QEvent::FocusOut) {
            m_typing.clear();
            emit recordStop();
        }
    }
    return QWidget::eventFilter(watched, event);
}
