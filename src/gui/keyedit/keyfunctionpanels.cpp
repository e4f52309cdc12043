/*
 * Builds the key page in one vertical layout: a hint, then a row with the selection caption, the
 * type box and the inputs of each type, then the seven choice panels. showNoKey and showKey switch
 * between the hint and the type box. showPanel presets and reveals the widgets of one function
 * type but hides nothing, so other types' widgets stay on screen unless hidePanels runs first. The
 * getters read back what the user chose. applyTexts refills the catalogue boxes after a language
 * change and keeps their chosen rows.
 */
#include "keyfunctionpanels.h"

#include "fnview.h"
#include "keyboardview.h"
#include "keys/functioncatalogue.h"
#include "keys/keyassign.h"
#include "keysetview.h"
#include "lightview.h"
#include "macro/macrorules.h"
#include "mediaview.h"
#include "mouseview.h"
#include "shell/language.h"
#include "winlockview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FunctionCatalogue;

namespace {

// Every combo box on the page is made unfocusable, so none of them takes keyboard focus.
QComboBox *comboBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

void fillBox(QComboBox *box, const QList<Entry> &entries)
{
    // Saved before clear, which drops the current row. A row that still exists is chosen again:
    // row 3 stays 3 when the new list has five entries. A row past the new end, or -1, leaves
    // nothing chosen.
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
        // Only called for text that is not acceptable. In the range 0..N, "-5" becomes "0" and a
        // number above N becomes N. Empty text or a lone minus becomes max(bottom, 1), which is 1
        // for the range used here.
        const qlonglong value = input.trimmed().toLongLong(&ok);
        if (ok)
            input = QString::number(qBound<qlonglong>(bottom(), value, top()));
        else if (input.trimmed().isEmpty() || input.trimmed() == QLatin1String("-"))
            input = QString::number(qMax(bottom(), 1));
    }
};

// Foreground for macro rows that are a warning rather than an ordinary choice.
const QColor WarningColour(197, 48, 48);

} // namespace

KeyFunctionPanels::KeyFunctionPanels(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("keyPage"));
    auto *keyLayout = new QVBoxLayout(this);

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("labHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    keyLayout->addWidget(m_hint);

    auto *boxRow = new QHBoxLayout;
    // Names the key being edited and its layer, so the panel is never about an unknown key.
    m_selection = new QLabel(this);
    m_selection->setObjectName(QStringLiteral("labSelection"));
    m_selection->hide();
    boxRow->addWidget(m_selection);
    m_boxType = comboBox(QStringLiteral("boxType"), this);
    m_boxType->setMaxVisibleItems(11);
    m_boxKeyset = comboBox(QStringLiteral("boxKeyset"), this);
    m_boxMacro = comboBox(QStringLiteral("boxMacro"), this);
    m_boxMacroType = comboBox(QStringLiteral("boxMacroType"), this);
    m_macroEdit = new QLineEdit(this);
    m_macroEdit->setObjectName(QStringLiteral("macroEdit"));
    // The field is limited to as many characters as the maximum count has digits, so a three-digit
    // maximum allows three characters.
    m_macroEdit->setValidator(new ClampingValidator(0, KeyAssign::maxMacroCount, m_macroEdit));
    m_macroEdit->setMaxLength(QString::number(KeyAssign::maxMacroCount).size());
    m_macroEdit->setMaximumWidth(80);
    m_boxProfile = comboBox(QStringLiteral("boxProfile"), this);
    m_editComb = new QLineEdit(this);
    m_editComb->setObjectName(QStringLiteral("editComb"));
    // The field shows what is typed on the keyboard; it never takes text itself.
    m_editComb->setReadOnly(true);
    m_editComb->setMinimumWidth(260);
    m_editTip = new QLabel(this);
    m_editTip->setObjectName(QStringLiteral("labEditTip"));
    // Wraps rather than widening the row past the window at a large desktop font.
    m_editTip->setWordWrap(true);
    // In this order the row reads left to right: the caption, the type box and the inputs, with a
    // stretch after them that keeps them to the left.
    for (QWidget *widget : {static_cast<QWidget *>(m_boxType), static_cast<QWidget *>(m_boxKeyset),
             static_cast<QWidget *>(m_boxMacro), static_cast<QWidget *>(m_boxMacroType),
             static_cast<QWidget *>(m_macroEdit), static_cast<QWidget *>(m_boxProfile),
             static_cast<QWidget *>(m_editComb), static_cast<QWidget *>(m_editTip)})
        boxRow->addWidget(widget);
    boxRow->addStretch(1);
    keyLayout->addLayout(boxRow);

    m_keySetView = new KeySetView(this);
    m_keySetView->setObjectName(QStringLiteral("keySetView"));
    m_keyboardView = new KeyboardView(this);
    m_keyboardView->setObjectName(QStringLiteral("keyboardView"));
    m_mediaView = new MediaView(this);
    m_mediaView->setObjectName(QStringLiteral("mediaView"));
    m_mouseView = new MouseView(this);
    m_mouseView->setObjectName(QStringLiteral("mouseView"));
    m_fnView = new FnView(this);
    m_fnView->setObjectName(QStringLiteral("fnView"));
    m_lightView = new LightView(this);
    m_lightView->setObjectName(QStringLiteral("lightView"));
    m_winlockView = new WinlockView(this);
    m_winlockView->setObjectName(QStringLiteral("winlockView"));
    // Aligned left and top, so each panel keeps its own size instead of being stretched to the
    // page.
    for (QWidget *panel : {static_cast<QWidget *>(m_keySetView), static_cast<QWidget *>(m_keyboardView),
             static_cast<QWidget *>(m_mediaView), static_cast<QWidget *>(m_mouseView),
             static_cast<QWidget *>(m_fnView), static_cast<QWidget *>(m_lightView),
             static_cast<QWidget *>(m_winlockView)})
        keyLayout->addWidget(panel, 0, Qt::AlignLeft | Qt::AlignTop);
    // Takes up the spare height, so the panels stay at the top of the page.
    keyLayout->addStretch(1);
    // The page starts with no key, before any layout measures it: a panel that counted once
    // would keep the edit page as wide as the widest panel.
    showNoKey();
}

void KeyFunctionPanels::setScale(double scale)
{
    // Only the panels scale their contents; the combo boxes and fields in the row keep their size.
    m_keySetView->setScale(scale);
    m_keyboardView->setScale(scale);
    m_mediaView->setScale(scale);
    m_mouseView->setScale(scale);
    m_fnView->setScale(scale);
    m_lightView->setScale(scale);
    m_winlockView->setScale(scale);
}

void KeyFunctionPanels::setLanguage(const QString &language)
{
    // Only the Win-lock panel is given the language directly; the other panels refresh through
    // applyTexts.
    m_winlockView->setLanguage(language);
}

void KeyFunctionPanels::applyTexts(const QString &hint, const QString &countRange, const QString &strokeTip)
{
    m_hint->setText(hint);
    m_macroEdit->setToolTip(countRange);
    m_macroEdit->setPlaceholderText(countRange);
    m_editTip->setText(strokeTip);
    // fillBox keeps each box's chosen row while its texts are replaced.
    fillBox(m_boxType, categories());
    fillBox(m_boxKeyset, keyGroups());
    fillBox(m_boxMacroType, playModes());
    fillBox(m_boxProfile, profileSlots());
    m_mediaView->retranslate();
    m_mouseView->retranslate();
    m_lightView->retranslate();
    m_winlockView->retranslate();
}

void KeyFunctionPanels::showMacros(const QList<Macro> &macros, const QString &unreadable, int selected)
{
    // An empty reason means the macros were read.
    m_macrosReadable = unreadable.isEmpty();
    m_boxMacro->clear();
    m_boxMacro->setEnabled(m_macrosReadable);
    // The store could not be read. The box is disabled and holds only the reason row, and
    // m_macrosReadable stops showPanel from moving its selection.
    if (!m_macrosReadable) {
        // The one row says why there is nothing to choose; it is never taken for a macro.
        m_boxMacro->addItem(langText(QStringLiteral("readFail")) + QLatin1Char(' ') + unreadable);
        m_boxMacro->setItemData(0, WarningColour, Qt::ForegroundRole);
        m_boxMacro->setToolTip(m_boxMacro->itemText(0));
        m_boxMacro->setCurrentIndex(0);
        return;
    }
    m_boxMacro->setToolTip(QString());
    // Rows follow the order of macros, so a row index is the macro's position in the given list.
    for (const Macro &macro : macros) {
        m_boxMacro->addItem(macro.name());
        // A macro the keyboard cannot hold is marked where it is bound, before Download refuses it.
        if (!MacroRules::fitsImage(macro)) {
            // The row just added is the last one.
            const int row = m_boxMacro->count() - 1;
            m_boxMacro->setItemData(row, WarningColour, Qt::ForegroundRole);
            m_boxMacro->setItemData(row,
                langText(QStringLiteral("macroTooLong"))
                    .arg(macro.name())
                    .arg(macro.events().size())
                    .arg(MacroRules::maxEvents()),
                Qt::ToolTipRole);
        }
    }
    // Applied after every row exists, because the box was cleared; -1 leaves no macro chosen.
    m_boxMacro->setCurrentIndex(selected);
}

void KeyFunctionPanels::showNoKey()
{
    m_boxType->hide();
    // The caption of the last key is hidden too, so no stale key name stays on the page.
    m_selection->hide();
    hidePanels();
    m_hint->show();
}

int KeyFunctionPanels::showKey(const QString &caption, int type)
{
    m_hint->hide();
    setSelectionText(caption);
    m_boxType->show();
    // A type outside the rows, such as -1 or the row count itself, shows row 0. The caller gets
    // the row actually shown, so it can open the matching panel.
    m_boxType->setCurrentIndex(type >= 0 && type < m_boxType->count() ? type : 0);
    return m_boxType->currentIndex();
}

void KeyFunctionPanels::setSelectionText(const QString &caption)
{
    m_selection->setText(caption);
    m_selection->show();
}

void KeyFunctionPanels::setType(int type)
{
    m_boxType->setCurrentIndex(type);
}

QList<QWidget *> KeyFunctionPanels::panels() const
{
    // Every widget that belongs to one function type. The hint, the caption and the type box are
    // not in this list, so hidePanels leaves them alone.
    return {m_boxKeyset, m_keySetView, m_editComb, m_editTip, m_keyboardView, m_boxMacro, m_boxMacroType,
        m_macroEdit, m_mediaView, m_mouseView, m_boxProfile, m_fnView, m_lightView, m_winlockView};
}

void KeyFunctionPanels::hidePanels()
{
    for (QWidget *widget : panels())
        widget->hide();
}

void KeyFunctionPanels::clearChoices()
{
    // The key-group box, the play-mode box and the count field are not reset here, because
    // showPanel always sets them.
    m_keySetView->clear();
    m_mediaView->clear();
    m_mouseView->clear();
    m_fnView->clear();
    m_lightView->clear();
    m_winlockView->clear();
    m_boxProfile->setCurrentIndex(-1);
    m_boxMacro->setCurrentIndex(-1);
    m_editComb->clear();
    // reset also drops a stroke that was half composed on the keyboard view.
    m_keyboardView->reset();
}

void KeyFunctionPanels::showPanel(int type, const Keyboard &key, const QString &layerName, int macroPosition)
{
    // The key's module and value mean something only for its own type, so they are read only when
    // the key already has the type shown.
    const bool ofType = key.mode() == type;
    switch (type) {
    case KeyboardKey: {
        // The module picks the key group: module 2 opens group 2 when the box has at least three
        // groups. An out-of-range module or another type opens group 0, with -1 as the code to
        // preselect.
        const int group = ofType && key.module() >= 0 && key.module() < m_boxKeyset->count() ? key.module() : 0;
        m_boxKeyset->setCurrentIndex(group);
        m_keySetView->showGroup(group, ofType ? key.value().toInt() : -1);
        m_boxKeyset->show();
        m_keySetView->show();
        break;
    }
    case KeyStroke:
        if (ofType)
            m_editComb->setText(KeyAssign::strokeText(key.value(), key.module()));
        m_editComb->show();
        m_editTip->show();
        m_keyboardView->show();
        break;
    case MacroKey: {
        // While the store is unreadable, the box keeps its single reason row chosen.
        if (m_macrosReadable)
            m_boxMacro->setCurrentIndex(ofType ? macroPosition : -1);
        const int playMode = ofType && key.module() >= 0 && key.module() < m_boxMacroType->count() ? key.module() : 0;
        m_boxMacroType->setCurrentIndex(playMode);
        // A count is shown only for play mode 1. Every other case shows 1; mode 0 with repeat 5
        // still shows 1.
        m_macroEdit->setText(QString::number(ofType && playMode == 1 ? key.repeat() : 1));
        m_boxMacro->show();
        m_boxMacroType->show();
        m_macroEdit->setVisible(playMode == 1);
        break;
    }
    case Multimedia:
        if (ofType)
            m_mediaView->preselect(key.value().toInt());
        m_mediaView->show();
        break;
    case MouseFunction:
        if (ofType)
            m_mouseView->preselect(key.value().toInt());
        m_mouseView->show();
        break;
    case ProfileSwitching: {
        // Only a profile-switching key names a slot; another function's value is no slot.
        const int slot = ofType ? key.value().toInt() : -1;
        // Only rows 0 to 2 are slots, so a value of 3 shows no profile chosen.
        m_boxProfile->setCurrentIndex(slot >= 0 && slot <= 2 ? slot : -1);
        m_boxProfile->show();
        break;
    }
    case FnKey:
        if (ofType)
            m_fnView->preselect(key.value().toInt());
        // Set even when the key has another type, so the notice matches the layer being edited.
        m_fnView->setLayerName(layerName);
        m_fnView->show();
        break;
    case LightingControl:
        if (ofType)
            m_lightView->preselect(key.value().toInt());
        m_lightView->show();
        break;
    case WinLockKey:
        if (ofType)
            m_winlockView->setValues(KeyAssign::winLockFlags(key.value()));
        m_winlockView->show();
        break;
    // An unknown type reveals nothing.
    default: break;
    }
}

int KeyFunctionPanels::keyGroup() const
{
    return m_boxKeyset->currentIndex();
}

void KeyFunctionPanels::showKeyGroup(int group, int code)
{
    m_keySetView->showGroup(group, code);
}

int KeyFunctionPanels::macroPosition() const
{
    // While the store is unreadable this is 0, the reason row, not a macro.
    return m_boxMacro->currentIndex();
}

int KeyFunctionPanels::playMode() const
{
    return m_boxMacroType->currentIndex();
}

QString KeyFunctionPanels::macroCountText() const
{
    // The text as shown, not parsed. While the user is still typing it can be empty or out of
    // range.
    return m_macroEdit->text();
}

void KeyFunctionPanels::setCountVisible(bool visible)
{
    m_macroEdit->setVisible(visible);
}

void KeyFunctionPanels::setStrokeText(const QString &text)
{
    m_editComb->setText(text);
}
