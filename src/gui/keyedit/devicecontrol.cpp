/*
 * Edits one profile's key assignments: a DeviceView shows the keys of the current layer, layer
 * tabs switch layers, and a KeyFunctionPanels page lets the user choose what the selected key
 * does. Choices from the panels, the on-screen keyboard and typed strokes go through commitKey,
 * which writes into m_profile through KeyAssign, redraws the key and emits updateProfile with a
 * step name. A second stacked page holds a lighting part handed in from outside. Slots named
 * on_object_signal are wired by connectSlotsByName, so they depend on child object names such as
 * "widget".
 */
#include "devicecontrol.h"

#include "app/uiscale.h"
#include "deviceview.h"
#include "keyfunctionpanels.h"
#include "keys/functioncatalogue.h"
#include "macro/macrostore.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "shell/readerror.h"

#include <QEvent>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace FunctionCatalogue;

DeviceControl::DeviceControl(QWidget *parent) : QWidget(parent)
{
    KeyTable::ensureLoaded();
    buildForm();
    applyTexts();
    // Starts with no key selected, so the panels show the please-select text.
    on_widget_button_unchecked();
    m_keySelected = false;
}

void DeviceControl::buildForm()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *tabRow = new QHBoxLayout;
    // The tab buttons go into tabRow; the stretch after them keeps them to the left.
    m_tabs = std::make_unique<LayerTabs>(this, tabRow);
    tabRow->addStretch(1);
    layout->addLayout(tabRow);

    m_deviceView = new DeviceView(this);
    // The object name "widget" is what connects DeviceView's signals to the on_widget_ slots
    // below.
    m_deviceView->setObjectName(QStringLiteral("widget"));
    auto *viewRow = new QHBoxLayout;
    viewRow->addStretch(1);
    viewRow->addWidget(m_deviceView);
    viewRow->addStretch(1);
    layout->addLayout(viewRow);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("stackedPages"));
    // Stretch 1: the pages take the height the tabs and the view leave.
    layout->addWidget(m_pages, 1);

    m_panels = new KeyFunctionPanels(m_pages);
    m_pages->addWidget(m_panels);
    // The filter starts and stops key recording as the stroke field gains and loses focus.
    m_panels->strokeField()->installEventFilter(this);

    // Until the lighting editor is plugged in its page stays empty.
    auto *lightingPlaceholder = new QWidget(m_pages);
    lightingPlaceholder->setObjectName(QStringLiteral("lightingPage"));
    m_pages->addWidget(lightingPlaceholder);

    // Called after every child is built, since it connects only objects that already exist.
    QMetaObject::connectSlotsByName(this);
    connect(m_deviceView, &DeviceView::lightSelectionChanged, this, [this](int count) {
        // Light selection drives keyCheckState only while the lighting page is shown; on the keys
        // page it follows key selection.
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
    m_panels->setScale(scale);
    // The layer is redrawn at the new scale only once a device is known.
    if (!m_matching.device().isEmpty())
        m_deviceView->showLayer(m_profile.layer(currentLayerNumber()), m_matching);
}

void DeviceControl::setLanguage(QSettings *languageText, const QString &language)
{
    m_languageText = languageText;
    m_language = language;
    m_panels->setLanguage(language);
    applyTexts();
}

QString DeviceControl::text(const char *key, const QString &fallback) const
{
    // Without a language file the default lookup is used; a key found in neither gives the
    // built-in fallback text.
    const QString found
        = m_languageText ? langText(m_languageText, QLatin1String(key)) : langText(QLatin1String(key));
    return found.isEmpty() ? fallback : found;
}

void DeviceControl::emitUpdate(const QString &stepName)
{
    // Stored first, so the step name is already current while updateProfile is delivered.
    m_stepName = stepName;
    emit updateProfile(m_profile);
}

void DeviceControl::applyTexts()
{
    m_tabs->setDefaultCaption(text("default", QStringLiteral("默认")));
    // replace rather than arg is used, so the bounds 0 and KeyAssign::maxMacroCount land wherever
    // the translation places %1 and %2.
    const QString range = text("valueRange", QStringLiteral("从 %1 到 %2"))
                              .replace(QStringLiteral("%1"), QString::number(0))
                              .replace(QStringLiteral("%2"), QString::number(KeyAssign::maxMacroCount));
    m_panels->applyTexts(text("pleaseSelectAKey", QStringLiteral("请选择一个按键")), range,
        text("editTip", QStringLiteral("可包含Shift，Ctrl，Alt")));
    m_deviceView->setMacros(m_macros);
    // An open selection's caption is rebuilt in the new language.
    if (m_keySelected)
        showSelection();
}

void DeviceControl::reloadMacros()
{
    ReadError error;
    const std::optional<QList<Macro>> macros = MacroStore::loadMacroStore(DataPaths::macroStorePath(), &error);
    // An unreadable store gives an empty list together with the error text, which fillMacroBox
    // hands to the panel.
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
    // -1 tells the panel no macro is chosen, both with no key selected and for a key that is not a
    // macro key.
    m_panels->showMacros(m_macros, m_macrosUnreadable, m_keySelected ? macroPositionOf(m_currentKey) : -1);
}

int DeviceControl::macroPositionOf(const Keyboard &key) const
{
    // The key holds the macro's own index, which KeyAssign maps to a position in m_macros; a key
    // of another mode gives -1.
    return key.mode() == MacroKey ? KeyAssign::macroPosition(m_macros, key.value().toInt()) : -1;
}

void DeviceControl::setProfile(const Profile &profile, const Matching &matching)
{
    m_profile = profile;
    m_matching = matching;
    // A new profile always opens on layer 1, with tab 1 checked and no key selected.
    m_layerName = KeyAssign::layerName(1);
    m_deviceView->setKeyMode();
    m_deviceView->showLayer(m_profile.key1(), m_matching);
    m_deviceView->setDefaultLayer(m_profile.key1());
    m_deviceView->setLayerName(m_layerName);
    m_tabs->check(1);
    updateLayerTabs();
    on_widget_button_unchecked();
    emit profileShown(m_profile, m_matching);
}

void DeviceControl::setLightingPart(QWidget *part)
{
    // Index 1 is always the lighting slot, so whatever sits there is taken out first.
    QWidget *old = m_pages->widget(1);
    m_pages->removeWidget(old);
    // The part belongs to whoever handed it over; only its frame goes.
    if (auto *frame = qobject_cast<QScrollArea *>(old))
        frame->takeWidget();
    // Frames and placeholders are deleted later; the part held in m_lightingPart is not.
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
    // The current page is set again, since removing and inserting pages can move the stacked
    // widget's current index.
    m_pages->setCurrentIndex(m_page == Page::Lighting ? 1 : 0);
}

void DeviceControl::showPage(Page page)
{
    // Changing page, or showing the same page while a key is selected, drops the selection so no
    // panel stays open without its key.
    if (m_keySelected || m_page != page) {
        m_deviceView->clearSelection();
        on_widget_button_unchecked();
    }
    m_page = page;
    m_pages->setCurrentIndex(page == Page::Lighting ? 1 : 0);
    // Back on the keys page light mode ends and custom lighting is forgotten, so copy and paste
    // act on keys again.
    if (page == Page::Keys && m_deviceView->inLightMode()) {
        m_customLighting = false;
        m_deviceView->setKeyMode();
    }
    updateLayerTabs();
    emit pageShown(page);
}

void DeviceControl::setLights(const QList<LightSetting> &lights, const QString &stepName)
{
    m_profile.setLights(lights);
    // An empty step name is replaced by the lighting text.
    emitUpdate(stepName.isEmpty() ? text("lighting", QStringLiteral("灯光")) : stepName);
}

void DeviceControl::setCustomLighting(bool active)
{
    m_customLighting = active;
}

int DeviceControl::currentLayerNumber() const
{
    const int layer = KeyAssign::layerNumber(m_layerName);
    // A layer name KeyAssign does not know falls back to layer 1.
    return layer > 0 ? layer : 1;
}

void DeviceControl::updateLayerTabs()
{
    m_tabs->offer(KeyAssign::layerTabs(m_profile), m_page == Page::Keys);
}

void DeviceControl::on_widget_button_checked(Keyboard key, QColor color)
{
    m_currentKey = key;
    m_currentColor = color;
    m_keySelected = true;
    // A partial stroke typed for the previous key is dropped.
    m_typing.clear();
    // showKey returns the key's mode, which decides what opens below.
    const int mode = m_panels->showKey(selectionCaption(), key.mode());
    // Showing a key's panel must not store anything: blank and TAP commit only when chosen.
    if (mode == Blank || mode == TapKey) {
        m_panels->hidePanels();
        m_panels->clearChoices();
    } else {
        // Any other mode opens its panel on the key's current choice; on_boxType_activated stores
        // only for blank and TAP, so nothing is committed here.
        on_boxType_activated(mode);
    }
    emit keyCheckState(true);
}

QString DeviceControl::selectionCaption() const
{
    const QString legend
        = m_deviceView->keyLegend(m_currentKey.index()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString format = m_languageText ? langText(m_languageText, QStringLiteral("selectedKey"))
                                          : langText(QStringLiteral("selectedKey"));
    // The format gets the key's legend with line breaks turned into spaces, so "Caps\nLock"
    // becomes "Caps Lock", and the caption of the current layer's tab.
    return format.arg(legend, m_tabs->caption(currentLayerNumber()));
}

void DeviceControl::showSelection()
{
    m_panels->setSelectionText(selectionCaption());
}

void DeviceControl::on_widget_button_unchecked()
{
    m_keySelected = false;
    m_typing.clear();
    m_panels->showNoKey();
    emit keyCheckState(false);
}

void DeviceControl::on_boxType_activated(int index)
{
    // Nothing is assigned without a selected key.
    if (!m_keySelected)
        return;
    // Every type change hides all panels first, so only the one chosen below shows.
    m_panels->hidePanels();
    m_panels->clearChoices();
    const Keyboard &key = m_currentKey;
    switch (index) {
    case Blank:
        // Blank gives the key its built-in function back: it is removed from the layer, and the
        // view and tabs refresh only when something was removed.
        if (KeyAssign::removeKey(m_profile, currentLayerNumber(), key.index())) {
            m_deviceView->updateKey(m_profile.layer(currentLayerNumber()), key.index());
            m_deviceView->setDefaultLayer(m_profile.key1());
            updateLayerTabs();
        }
        // The current key becomes blank and the update is emitted even when nothing was removed.
        m_currentKey = KeyAssign::withFunction(key, Blank, 0, QString(), 0);
        // While pasteKey runs, the step is named paste.
        emitUpdate(m_pasting ? text("paste", QStringLiteral("粘贴"))
                             : text("undoAssignKey", QStringLiteral("按键设置")));
        break;
    case TapKey: commitKey(KeyAssign::tapChoice(key)); break;
    default: m_panels->showPanel(index, key, m_layerName, macroPositionOf(key)); break;
    }
}

void DeviceControl::commitKey(const Keyboard &key)
{
    // Ignored with no key selected or when the choice carries no key index.
    if (!m_keySelected || key.index() < 0)
        return;
    m_currentKey = key;
    KeyAssign::commit(m_profile, currentLayerNumber(), key);
    // Only that key is redrawn; the default layer is handed to the view again after every commit,
    // whichever layer changed.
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
    // The stroke picked from the on-screen keyboard's list fills the field and is committed at
    // once.
    const KeyAssign::Stroke stroke = KeyAssign::pickedStroke(vkList);
    m_panels->setStrokeText(stroke.text);
    commitKey(KeyAssign::strokeChoice(m_currentKey, stroke.module, stroke.value));
}

void DeviceControl::showLayerTab(int layer)
{
    // The tab is checked even when its layer is already shown; the view reloads only on a change.
    m_tabs->check(layer);
    const QString name = KeyAssign::layerName(layer);
    if (name == m_layerName)
        return;
    m_layerName = name;
    m_deviceView->showLayer(m_profile.layer(layer), m_matching);
    m_deviceView->setDefaultLayer(m_profile.key1());
    m_deviceView->setLayerName(name);
    // A selection belongs to one layer, so switching layers drops it.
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
    commitKey(KeyAssign::keySetChoice(m_currentKey, m_panels->keyGroup(), keyCode));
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
    // The group is shown with the key's own code marked when it is a keyboard key, otherwise with
    // -1.
    m_panels->showKeyGroup(index, m_currentKey.mode() == KeyboardKey ? m_currentKey.value().toInt() : -1);
}

void DeviceControl::on_boxMacro_activated(int index)
{
    // index is a position in m_macros; what is stored is that macro's own index.
    if (index < 0 || index >= m_macros.size())
        return;
    // A negative play mode counts as mode 0.
    const int playMode = qMax(0, m_panels->playMode());
    commitKey(KeyAssign::macroChoice(
        m_currentKey, m_macros.at(index).index(), playMode, KeyAssign::macroCount(m_panels->macroCountText())));
}

void DeviceControl::on_boxMacroType_activated(int index)
{
    m_panels->setCountVisible(index == 1);
    const int position = m_panels->macroPosition();
    // With no macro chosen, changing the play type only shows or hides the count field.
    if (position < 0 || position >= m_macros.size())
        return;
    // The count field is what "play multiple times" plays; it shows 1 until the user changes it.
    commitKey(KeyAssign::macroChoice(
        m_currentKey, m_macros.at(position).index(), index, KeyAssign::macroCount(m_panels->macroCountText())));
}

void DeviceControl::on_macroEdit_editingFinished()
{
    const int position = m_panels->macroPosition();
    if (position < 0 || position >= m_macros.size())
        return;
    // Editing the count commits again with the current macro and play mode.
    commitKey(KeyAssign::macroChoice(m_currentKey, m_macros.at(position).index(),
        qMax(0, m_panels->playMode()), KeyAssign::macroCount(m_panels->macroCountText())));
}

void DeviceControl::on_boxProfile_activated(int index)
{
    // Only profiles 0 to 2 are accepted.
    if (index < 0 || index > 2)
        return;
    commitKey(KeyAssign::profileChoice(m_currentKey, index));
}

void DeviceControl::copyKey()
{
    // With custom lighting in light mode, copy takes the current light colour, and only when
    // lights are selected, instead of a key function.
    if (m_customLighting && m_deviceView->inLightMode()) {
        if (!m_deviceView->selectedLightIndexes().isEmpty())
            m_clipboard.copyColour(m_deviceView->currentLightColor());
        return;
    }
    if (m_keySelected)
        m_clipboard.copyFunction(m_currentKey);
}

void DeviceControl::pasteKey()
{
    if (m_customLighting && m_deviceView->inLightMode()) {
        if (!m_clipboard.hasColour())
            return;
        // An invalid copied colour switches the view to erasing rather than painting.
        if (m_clipboard.colour().isValid())
            m_deviceView->setBrushColor(m_clipboard.colour());
        else
            m_deviceView->setErasing();
        return;
    }
    const Keyboard copied = m_clipboard.function();
    // KeyAssign::pastable decides whether the copied function may go on the current layer;
    // otherwise nothing happens.
    if (!m_keySelected || !KeyAssign::pastable(copied, currentLayerNumber()))
        return;
    // Every commit made below is named paste; the flag is cleared once pasting is done.
    m_pasting = true;
    if (copied.mode() == Blank) {
        // A copied blank key gives the target its built-in function back, as choosing blank does.
        m_panels->setType(Blank);
        on_boxType_activated(Blank);
    } else {
        commitKey(KeyAssign::pasted(m_currentKey, copied));
        m_panels->setType(m_currentKey.mode());
        // The panel follows the pasted type; TAP is passed as -1, which reaches the default branch
        // and opens a panel without committing TAP again.
        on_boxType_activated(m_currentKey.mode() == TapKey ? -1 : m_currentKey.mode());
    }
    m_pasting = false;
}

void DeviceControl::typedKeyDown(const KeyCode &key)
{
    if (!m_keySelected)
        return;
    // keyDown reports whether the shown stroke changed.
    if (m_typing.keyDown(key))
        m_panels->setStrokeText(m_typing.text());
}

void DeviceControl::typedKeyUp()
{
    if (!m_keySelected)
        return;
    // A stroke completed by keyUp is committed at once with module 0.
    if (const std::optional<QString> value = m_typing.keyUp())
        commitKey(KeyAssign::strokeChoice(m_currentKey, 0, *value));
}

bool DeviceControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panels->strokeField()) {
        // Focus on the stroke field starts recording under the name editComb and leaving it stops
        // recording; both clear any partial stroke.
        if (event->type() == QEvent::FocusIn) {
            m_typing.clear();
            emit recordStart(QStringLiteral("editComb"));
        } else if (event->type() == QEvent::FocusOut) {
            m_typing.clear();
            emit recordStop();
        }
    }
    // The filter never consumes an event.
    return QWidget::eventFilter(watched, event);
}

KeyboardView *DeviceControl::keyboardView() const
{
    return m_panels->keyboardView();
}
