/*
 * Draws the keyboard picture of one layer and lets the user pick either one key to assign or
 * several keys or strip segments to colour. showLayer rebuilds one ZeltButton per layout key and
 * per strip position from a Matching. refreshCap fills each cap from the layer's records (m_keys),
 * the default layer (m_defaultKeys), the layer name and the macro list, so each setter that
 * changes one of these redraws the caps. In key mode a click selects a single cap and emits
 * button_checked or button_unchecked. setLightMode turns the caps into colour swatches, where
 * clicks and a right-button rubber band build a selection that the chosen brush paints, each
 * change reported in full through listChanged, and setKeyMode goes back to assigning and drops the
 * colours.
 */
#include "deviceview.h"

#include "app/uiscale.h"
#include "keys/functioncatalogue.h"
#include "shell/language.h"
#include "zeltbutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Mouse codes drawn with the narrower scrolling and tilting pictures.
bool isScrollCode(const QString &value)
{
    return value == QLatin1String("0") || value == QLatin1String("32") || value == QLatin1String("64")
        || value == QLatin1String("128");
}

// True only for the listed codes of the language key group, whose caps show the function's icon
// instead of its caption.
bool isLanguageIconKey(const Keyboard &key)
{
    if (key.module() != FunctionCatalogue::LanguageKeyGroup)
        return false;
    const int code = key.value().toInt();
    return code == 260 || code == 261 || (code >= 270 && code <= 274);
}

} // namespace

DeviceView::DeviceView(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(false);
}

void DeviceView::setScale(double scale)
{
    m_scale = scale;
}

void DeviceView::setMacros(const QList<Macro> &macros)
{
    // Macro key captions are looked up in this list, so every cap is redrawn and a renamed or
    // removed macro shows at once.
    m_macros = macros;
    for (ZeltButton *button : qAsConst(m_buttons))
        refreshCap(button);
}

QString DeviceView::keyLegend(int keyIndex) const
{
    // A linear search over the layout; an index that is not in the layout gives an empty legend.
    const QList<LayoutKey> keys = m_matching.keys();
    for (const LayoutKey &key : keys) {
        if (key.index() == keyIndex)
            // A device file without legends still names its keys by their element names.
            return key.legend().isEmpty() ? key.name() : key.legend();
    }
    return QString();
}

QRect DeviceView::scaled(const QRect &rect) const
{
    // Each value is scaled and truncated on its own, so at scale 1.5 a key at x 11 with width 11
    // becomes x 16 with width 16.
    return QRect(int(rect.x() * m_scale), int(rect.y() * m_scale), int(rect.width() * m_scale),
        int(rect.height() * m_scale));
}

void DeviceView::clearButtons()
{
    // The buttons are children of this widget, so deleting them takes them off the picture; the
    // lists are then emptied so no dangling pointer stays.
    qDeleteAll(m_buttons);
    qDeleteAll(m_stripButtons);
    m_buttons.clear();
    m_stripButtons.clear();
}

void DeviceView::showLayer(const QMap<int, Keyboard> &keys, const Matching &matching)
{
    // Every cap is built again from scratch, so any key or light selection is lost when a layer is
    // shown.
    clearButtons();
    m_keys = keys;
    m_matching = matching;
    // qMax keeps the widget at least 1 by 1 even for a model with no width or height.
    setFixedSize(qMax(1, int(matching.width() * m_scale)), qMax(1, int(matching.height() * m_scale)));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, m_scale));
    for (const LayoutKey &layoutKey : matching.keys()) {
        auto *button = new ZeltButton(layoutKey.index(), this);
        button->setObjectName(QStringLiteral("key%1").arg(layoutKey.index()));
        button->setFont(font);
        button->setScale(m_scale);
        button->setGeometry(scaled(layoutKey.rect()));
        button->setType(QStringLiteral("key"));
        // Key caps report their layout index to button_clicked, which handles both key mode and
        // light mode.
        connect(button, qOverload<int>(&ZeltButton::clicked), this, &DeviceView::button_clicked);
        m_buttons.append(button);
        refreshCap(button);
        button->show();
    }
    // Strip buttons start hidden; only showLightColors with the Strip target shows them, and their
    // clicks always go to the light selection.
    for (const LayoutKey &led : matching.stripLeds()) {
        auto *button = new ZeltButton(led.index(), this);
        button->setObjectName(QStringLiteral("strip%1").arg(led.index()));
        button->setScale(m_scale);
        button->setGeometry(scaled(led.rect()));
        button->setType(QStringLiteral("light"));
        connect(button, qOverload<int>(&ZeltButton::clicked), this,
            [this, button](int) { lightButtonClicked(button); });
        m_stripButtons.append(button);
        button->hide();
    }
    // A layer shown while colouring keeps the light look instead of going back to captions.
    if (inLightMode())
        showLightColors();
    update();
}

void DeviceView::updateKey(const QMap<int, Keyboard> &keys, int index)
{
    // Only the changed cap is redrawn, but the whole map is taken so that later refreshes of other
    // caps read the same records.
    m_keys = keys;
    if (ZeltButton *cap = button(index))
        refreshCap(cap);
}

void DeviceView::setLayerName(const QString &name)
{
    m_layerName = name;
    // refreshCap depends on the layer name: outside tab1 the Fn key is borrowed from the default
    // layer and Fn caps are locked.
    for (ZeltButton *cap : qAsConst(m_buttons))
        refreshCap(cap);
}

void DeviceView::setDefaultLayer(const QMap<int, Keyboard> &keys)
{
    // Other layers borrow their Fn key from this map, so every cap is redrawn.
    m_defaultKeys = keys;
    for (ZeltButton *cap : qAsConst(m_buttons))
        refreshCap(cap);
}

ZeltButton *DeviceView::button(int keyIndex) const
{
    for (ZeltButton *cap : m_buttons) {
        if (cap->index() == keyIndex)
            return cap;
    }
    return nullptr;
}

int DeviceView::selectedIndex() const
{
    // While colouring, checked caps mean a light selection and not a key to assign, so no key is
    // reported.
    if (inLightMode())
        return -1;
    for (ZeltButton *cap : m_buttons) {
        if (cap->isChecked())
            return cap->index();
    }
    return -1;
}

void DeviceView::clearSelection()
{
    // In light mode the selection lives on whichever buttons are being coloured, keys or strip,
    // and listeners are told the count is now zero.
    const QList<ZeltButton *> caps = inLightMode() ? lightButtons() : m_buttons;
    for (ZeltButton *cap : caps) {
        cap->setChecked(false);
        cap->setSelectedLook(false);
    }
    m_batch.clear();
    if (inLightMode())
        emit lightSelectionChanged(0);
}

void DeviceView::refreshCap(ZeltButton *cap)
{
    const Keyboard key = m_keys.value(cap->index());
    // A key counts as assigned only when the layer has a record for it whose mode is not Blank; a
    // Blank record is drawn like a missing one.
    const bool hasRecord = m_keys.contains(cap->index()) && key.mode() != FunctionCatalogue::Blank;
    const QString legend = keyLegend(cap->index());
    auto tip = [&legend](const QString &function) {
        return langText(QStringLiteral("keyTip"))
            .arg(legend, function.isEmpty() ? langText(QStringLiteral("notAssigned")) : function)
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    // Every look is reset first because caps are reused across refreshes; a key that lost its icon
    // must not keep it.
    cap->setCaption(QString());
    cap->setIcon(QString(), 0, 0);
    cap->setFnKey(false);
    cap->setLegendLook(false);
    if (!hasRecord) {
        // On a layer other than tab1, an unassigned position that holds the Fn key in the default
        // layer shows that Fn key and cannot be selected, except while colouring.
        const Keyboard fnKey = m_defaultKeys.value(cap->index());
        const bool fnFromDefault = m_layerName != QLatin1String("tab1")
            && m_defaultKeys.contains(cap->index()) && fnKey.mode() == FunctionCatalogue::FnKey;
        if (fnFromDefault) {
            cap->setCaption(functionCaption(fnKey, m_macros));
            cap->setFnKey(true);
            cap->setToolTip(tip(cap->caption()));
        } else {
            // An unassigned key shows what is printed on it, dimmed, so the user knows which
            // key it is before giving it a function.
            cap->setCaption(legend);
            cap->setLegendLook(true);
            cap->setToolTip(tip(QString()));
        }
        cap->setEnabled(!fnFromDefault || inLightMode());
        return;
    }
    const QString caption = functionCaption(key, m_macros);
    const QString icon = functionIcon(key);
    cap->setToolTip(tip(caption));
    // Without an icon the cap stays blank, since its caption was cleared above.
    auto showIcon = [&](int size, const QString &) {
        if (icon.isEmpty())
            return;
        cap->setIcon(icon, size, size);
    };
    switch (key.mode()) {
    case FunctionCatalogue::KeyboardKey:
        if (isLanguageIconKey(key))
            showIcon(30, caption);
        else
            cap->setCaption(caption);
        break;
    case FunctionCatalogue::KeyStroke:
        // A key stroke whose value holds a comma combines several keys and gets an icon; a single
        // key shows its caption.
        if (key.value().contains(QLatin1Char(',')))
            showIcon(20, caption);
        else
            cap->setCaption(caption);
        break;
    case FunctionCatalogue::MacroKey:
        if (caption.isEmpty()) {
            // The key names a macro that is gone: the keyboard would play nothing (or, once the
            // number is taken again, another macro), so the cap says so.
            cap->setCaption(QStringLiteral("?"));
            cap->setToolTip(langText(QStringLiteral("missingMacro")));
        } else {
            showIcon(20, caption);
        }
        break;
    case FunctionCatalogue::Multimedia:
    case FunctionCatalogue::LightingControl: showIcon(15, caption); break;
    // Scroll and tilt codes get the 20-pixel picture, every other mouse function the 30-pixel one.
    case FunctionCatalogue::MouseFunction: showIcon(isScrollCode(key.value()) ? 20 : 30, caption); break;
    case FunctionCatalogue::WinLockKey: showIcon(15, caption); break;
    case FunctionCatalogue::FnKey:
        cap->setCaption(caption);
        cap->setFnKey(true);
        break;
    default: cap->setCaption(caption); break;
    }
    // The Fn key has to stay the Fn key while its layer is in use.
    const bool selectable = !cap->isFnKey() || m_layerName == QLatin1String("tab1");
    // While colouring, every cap stays clickable, Fn key or not.
    cap->setEnabled(selectable || inLightMode());
}

void DeviceView::button_clicked(int index)
{
    ZeltButton *clicked = nullptr;
    // In key mode every other cap is unchecked, so at most one key is selected; in light mode the
    // others keep their checks so several can be chosen.
    for (ZeltButton *cap : qAsConst(m_buttons)) {
        if (cap->index() == index) {
            clicked = cap;
            continue;
        }
        if (!inLightMode()) {
            cap->setChecked(false);
            cap->setSelectedLook(false);
        }
    }
    if (!clicked)
        return;
    // Only the Keys target takes clicks on caps; while the strip is coloured the caps are a
    // disabled backdrop.
    if (inLightMode()) {
        if (m_target == LightTarget::Keys)
            lightButtonClicked(clicked);
        return;
    }
    // A click that left the cap unchecked ends the key selection.
    if (!clicked->isChecked()) {
        emit button_unchecked();
        return;
    }
    Keyboard key;
    // A key with no record is handed on as an empty Keyboard with mode and module 0 and no value,
    // so listeners see an unassigned key.
    if (m_keys.contains(index)) {
        key = m_keys.value(index);
    } else {
        key.setIndex(index);
        key.setMode(0);
        key.setModule(0);
        key.setValue(QString());
    }
    emit button_checked(key, clicked->lightColor());
}

QList<ZeltButton *> DeviceView::lightButtons() const
{
    // Strip buttons while the strip is coloured, key caps otherwise, key mode included.
    return m_target == LightTarget::Strip ? m_stripButtons : m_buttons;
}

void DeviceView::setRubberBandEnabled(bool enabled)
{
    // Switching the band on or off also drops any band in progress.
    m_rubberBand = enabled;
    m_bandState = 0;
    m_bandMoved = false;
    update();
}

void DeviceView::setLightMode(LightTarget target, const QList<LightItem> &items)
{
    // No brush is chosen yet, so clicks only select until setBrushColor or setErasing; a key index
    // listed twice in items keeps the last item's colour.
    m_type = QStringLiteral("light");
    m_target = target;
    m_brush.reset();
    m_batch.clear();
    m_batchClosed = false;
    m_currentLightColor = QColor();
    m_lightColors.clear();
    for (const LightItem &item : items)
        m_lightColors.insert(item.keyIndex(), item.rgb());
    setRubberBandEnabled(true);
    showLightColors();
}

void DeviceView::setKeyMode()
{
    // Drops brush, batch and colours, redraws every cap with its function and hides the strip.
    m_type = QStringLiteral("key");
    m_brush.reset();
    m_batch.clear();
    m_batchClosed = false;
    m_lightColors.clear();
    setRubberBandEnabled(false);
    for (ZeltButton *cap : qAsConst(m_buttons)) {
        cap->setType(m_type);
        cap->setChecked(false);
        cap->setLightColor(QColor());
        cap->setSelectedLook(false);
        refreshCap(cap);
        cap->show();
    }
    for (ZeltButton *led : qAsConst(m_stripButtons))
        led->hide();
    update();
}

void DeviceView::showLightColors()
{
    // Only the targeted set shows colours; the other set is shown plain.
    const bool strip = m_target == LightTarget::Strip;
    for (ZeltButton *cap : qAsConst(m_buttons)) {
        cap->setChecked(false);
        cap->setType(strip ? QStringLiteral("key") : QStringLiteral("light"));
        cap->setLightColor(strip ? QColor() : m_lightColors.value(cap->index()));
        cap->setSelectedLook(false);
        // Key caps are only the backdrop while the strip is coloured.
        cap->setEnabled(!strip);
    }
    for (ZeltButton *led : qAsConst(m_stripButtons)) {
        led->setChecked(false);
        led->setLightColor(strip ? m_lightColors.value(led->index()) : QColor());
        led->setSelectedLook(false);
        led->setVisible(strip);
    }
    update();
}

void DeviceView::capSelected(ZeltButton *cap, bool selected)
{
    // The batch is the set of positions a brush choice paints. Select A and B, choose red (both
    // turn red, batch closed), then click C: the batch restarts as just C, C takes red at once,
    // and choosing blue repaints only C while A and B stay red.
    if (!selected) {
        m_batch.remove(cap->index());
        return;
    }
    if (m_batchClosed) {
        m_batch.clear();
        m_batchClosed = false;
    }
    m_batch.insert(cap->index());
}

void DeviceView::lightButtonClicked(ZeltButton *cap)
{
    // With a brush already chosen, a newly checked position is painted at once and the whole list
    // is emitted; without one, the click only selects.
    capSelected(cap, cap->isChecked());
    if (cap->isChecked()) {
        applyBrush(cap);
        m_currentLightColor = m_lightColors.value(cap->index());
        if (m_brush)
            emitLightList();
    }
    emit lightSelectionChanged(selectedLightIndexes().size());
}

void DeviceView::applyBrush(ZeltButton *cap)
{
    if (!m_brush)
        return;
    // A valid brush colours the position; an invalid one, from setErasing, removes its entry so it
    // drops out of lightItems.
    if (m_brush->isValid())
        m_lightColors.insert(cap->index(), *m_brush);
    else
        m_lightColors.remove(cap->index());
    cap->setLightColor(m_lightColors.value(cap->index()));
}

void DeviceView::setBrushColor(const QColor &color)
{
    // An invalid colour becomes black so that it is not taken for erasing.
    brushChosen(color.isValid() ? color : QColor(Qt::black));
}

void DeviceView::setErasing()
{
    brushChosen(QColor());
}

void DeviceView::brushChosen(const std::optional<QColor> &brush)
{
    m_brush = brush;
    bool changed = false;
    for (ZeltButton *cap : lightButtons()) {
        if (cap->isChecked() && m_batch.contains(cap->index())) {
            applyBrush(cap);
            changed = true;
        }
    }
    // Closing the batch makes the next selection start a new one, while the painted positions stay
    // checked.
    m_batchClosed = true;
    if (changed)
        emitLightList();
}

QList<LightItem> DeviceView::lightItems() const
{
    QList<LightItem> items;
    // QMap iterates in ascending key order, so the list comes out sorted by index.
    for (auto it = m_lightColors.constBegin(); it != m_lightColors.constEnd(); ++it)
        items.append(LightItem(it.key(), it.value()));
    return items;
}

QList<int> DeviceView::selectedLightIndexes() const
{
    QList<int> indexes;
    if (!inLightMode())
        return indexes;
    for (ZeltButton *cap : lightButtons()) {
        if (cap->isChecked())
            indexes.append(cap->index());
    }
    return indexes;
}

void DeviceView::emitLightList()
{
    emit listChanged(lightItems());
}

void DeviceView::mousePressEvent(QMouseEvent *event)
{
    // A band starts only on a right press, only when none is in progress and only while the band
    // is enabled, which setLightMode does.
    if (m_rubberBand && event->button() == Qt::RightButton && m_bandState == 0) {
        m_bandState = 1;
        m_bandStart = event->pos();
        m_bandEnd = m_bandStart;
        m_bandMoved = false;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DeviceView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bandState == 1) {
        // The end is held at 0 on the left and top; a drag past the right or bottom edge is not
        // clamped.
        m_bandEnd = QPoint(qMax(0, event->pos().x()), qMax(0, event->pos().y()));
        m_bandMoved = true;
        update();
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void DeviceView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_bandState != 1 || event->button() != Qt::RightButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // State 2 keeps the band drawn for one synchronous repaint before it goes back to 0.
    m_bandState = 2;
    repaint();
    m_bandState = 0;
    const QRect band = QRect(m_bandStart, m_bandEnd).normalized();
    bool changed = false;
    for (ZeltButton *cap : lightButtons()) {
        // Hidden buttons are skipped while colouring.
        if (!cap->isVisible() && inLightMode())
            continue;
        // A right click without a drag selects nothing and so clears the selection; a drag
        // replaces the previous selection instead of adding to it.
        const bool inside = m_bandMoved && cap->geometry().intersects(band);
        cap->setChecked(inside);
        cap->setSelectedLook(inside);
        capSelected(cap, inside);
        // With a brush chosen, the positions under the band are painted at once.
        if (inside && m_brush) {
            applyBrush(cap);
            changed = true;
        }
    }
    if (changed)
        emitLightList();
    m_bandStart = QPoint();
    m_bandEnd = QPoint();
    m_bandMoved = false;
    update();
    emit lightSelectionChanged(selectedLightIndexes().size());
    event->accept();
}

void DeviceView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The keyboard's case behind the caps.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, 10 * m_scale, 10 * m_scale);
    painter.fillPath(path, QColor(58, 60, 64));
    painter.setPen(QPen(QColor(30, 31, 33), 1));
    painter.drawPath(path);
    // Light-strip positions not being coloured are drawn as unlit segments.
    if (!(inLightMode() && m_target == LightTarget::Strip)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(120, 124, 130));
        for (const LayoutKey &led : m_matching.stripLeds())
            painter.drawRoundedRect(scaled(led.rect()), 3, 3);
    }
    // The band is drawn during the drag and during the release repaint.
    if (m_bandState == 1 || m_bandState == 2) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(2, 162, 245), 1));
        painter.setBrush(QColor(2, 162, 245, 50));
        painter.drawRect(QRect(m_bandStart, m_bandEnd).normalized());
    }
}
