#include "pagemacro.h"

#include "app/shellprompts.h"
#include "app/uiscale.h"
#include "edit/macroeditor.h"
#include "macro/macrorules.h"
#include "macro/macrostore.h"
#include "macroitem.h"
#include "macrorecorditem.h"
#include "rangevalidator.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "shell/trace.h"
#include "ui_pagemacro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QListWidgetItem>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

const QString keyType = QStringLiteral("key");
const QString mouseType = QStringLiteral("mouse");

struct MouseButton
{
    const char *name;
    int code;
};

// The mouse button box lists the buttons in this order.
constexpr MouseButton mouseButtons[] = {{"Left", 240}, {"Right", 241}, {"Middle", 242}};

int mouseButtonRow(const QString &name)
{
    for (int i = 0; i < 3; ++i) {
        if (name == QLatin1String(mouseButtons[i].name))
            return i;
    }
    return 0;
}

} // namespace

PageMacro::PageMacro(QWidget *parent) : QWidget(parent), ui(new Ui::PageMacro)
{
    ui->setupUi(this);
    m_languageText = Language::languageText();
    for (QLineEdit *field : {ui->lineEdit1, ui->lineEdit3})
        field->setValidator(new RangeValidator(0, RecordingDelay::maxDelay, field));
    ui->comboBox2->hide();
    ui->labStatus->hide();
    ui->labStatus->setStyleSheet(QStringLiteral("color: rgb(197,48,48);"));
    ui->btnRecord->installEventFilter(this);
    ui->lineEdit2->installEventFilter(this);
    ui->macroItemList->viewport()->installEventFilter(this);
    ui->macroItemList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The arrow keys move the current row as a click does; the page acts on that row.
    connect(ui->macroList->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &PageMacro::currentMacroChanged);
    connect(ui->macroItemList->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &PageMacro::currentEventChanged);
    // What was recorded so far is kept when the program quits in the middle of a recording.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PageMacro::finishRecording);

    m_clock.start();
    m_editor = new MacroEditor(this);
    connect(m_editor, &MacroEditor::changed, this, &PageMacro::showTable);
    connect(m_editor, &MacroEditor::saveFailed, this, &PageMacro::reportSaveFailed);
    connect(m_editor, &MacroEditor::unreadableKept, this, [this](const QString &copy) {
        m_keptNotice
            = text(QStringLiteral("macroStoreKept")) + QLatin1Char(' ') + QDir::toNativeSeparators(copy);
    });
    connect(m_editor, &MacroEditor::aboutToRestore, this, [this] {
        finishRecording();
        stopKeyCapture();
    });
    m_editor->open(DataPaths::macroStorePath());
    applyTexts();
    showRecordButton();
    setScale(1.0);
    showProperties();
    showReadError();
}

PageMacro::~PageMacro()
{
    // A recording still running is kept; the window that would hear of its end is going away.
    {
        const QSignalBlocker blocker(this);
        finishRecording();
    }
    // Rows lose the focus while they are destroyed; what they report then must not reach a
    // page that is going away.
    const QList<QObject *> children = findChildren<QObject *>();
    for (QObject *child : children)
        disconnect(child, nullptr, this, nullptr);
    delete ui;
}

QString PageMacro::text(const QString &key) const
{
    return langText(m_languageText, key);
}

QString PageMacro::stepName(const QString &key, const QString &macroName) const
{
    return text(key).arg(macroName);
}

QList<Macro> PageMacro::macroList() const
{
    return m_editor->macros();
}

void PageMacro::setVisible(bool visible)
{
    // Leaving the page ends a recording and key capture: input on other pages is not the
    // macro's, and the keyboard must not stay captured.
    if (!visible) {
        finishRecording();
        stopKeyCapture();
    }
    // Fonts load their faces as soon as they are set, and the record icon its renderer; the
    // program starts on another page, so the page takes them just before it first shows.
    if (visible && !m_shownOnce) {
        m_shownOnce = true;
        applyFonts();
        showRecordButton();
        updateGeometry();
    }
    QWidget::setVisible(visible);
}

QSize PageMacro::sizeHint() const
{
    return m_shownOnce ? QWidget::sizeHint() : QSize();
}

QSize PageMacro::minimumSizeHint() const
{
    return m_shownOnce ? QWidget::minimumSizeHint() : QSize();
}

void PageMacro::applyFonts()
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, m_scale));
    setFont(font);
    QFont title = font;
    title.setPixelSize(UiScale::fontPixels(16, m_scale));
    title.setBold(true);
    for (QLabel *label : {ui->labMacros, ui->labRecording, ui->labProperty})
        label->setFont(title);
}

void PageMacro::setScale(double scale)
{
    m_scale = scale;
    if (m_shownOnce)
        applyFonts();
    ui->boxMacros->setFixedWidth(int(260 * scale));
    ui->boxSide->setFixedWidth(int(260 * scale));
    ui->lineEdit3->setFixedWidth(int(70 * scale));
    ui->btnRecord->setMinimumHeight(int(40 * scale));
    ui->btnRecord->setIconSize(QSize(int(22 * scale), int(22 * scale)));
    for (int row = 0; row < ui->macroList->count(); ++row)
        ui->macroList->item(row)->setSizeHint(QSize(int(200 * scale), int(30 * scale)));
    if (!m_recording)
        rebuildEvents();
}

void PageMacro::setLanguage(QSettings *languageText, const QString &language)
{
    m_languageText = languageText;
    m_language = language;
    applyTexts();
    showRecordButton();
    showEventCounts();
    if (!m_recording)
        rebuildEvents();
}

void PageMacro::applyTexts()
{
    const struct
    {
        QWidget *widget;
        const char *key;
    } captions[] = {{ui->labMacros, "macros"}, {ui->macroAdd, "new"}, {ui->macroDelete, "delete"},
        {ui->macroCopy, "copyAs"}, {ui->macroImport, "import"}, {ui->macroExport, "export"},
        {ui->labRecording, "macroRecording"}, {ui->itemAdd, "insert"}, {ui->itemDelete, "delete"},
        {ui->itemUp, "moveUp"}, {ui->itemDown, "moveDown"}, {ui->itemClear, "deleteAllEvents"},
        {ui->recordDelay, "recordDelay"}, {ui->noDelay, "noDelay"}, {ui->defaultDelay, "defaultDelay"},
        {ui->labProperty, "property"}, {ui->labDelay, "delay"}, {ui->labAction, "action"},
        {ui->labUnit1, "ms"}, {ui->labUnit3, "ms"}};
    for (const auto &caption : captions) {
        const QString value = text(QLatin1String(caption.key));
        if (value.isEmpty())
            continue; // the form's built-in caption stays
        if (auto *label = qobject_cast<QLabel *>(caption.widget))
            label->setText(value);
        else if (auto *button = qobject_cast<QAbstractButton *>(caption.widget))
            button->setText(value);
    }
    const char *kinds[] = {"keyboardEvent", "mouseEvent"};
    for (int i = 0; i < 2; ++i) {
        if (!text(QLatin1String(kinds[i])).isEmpty())
            ui->comboBox1->setItemText(i, text(QLatin1String(kinds[i])));
    }
    const char *buttons[] = {"leftClick2", "rightClick2", "scrollClick2"};
    for (int i = 0; i < 3; ++i) {
        if (!text(QLatin1String(buttons[i])).isEmpty())
            ui->comboBox2->setItemText(i, text(QLatin1String(buttons[i])));
    }
    showKeyField(ui->comboBox1->currentIndex() == 1);
    const QString range = text(QStringLiteral("delayRange")).arg(0).arg(RecordingDelay::maxDelay);
    for (QLineEdit *field : {ui->lineEdit1, ui->lineEdit3}) {
        field->setToolTip(range);
        field->setPlaceholderText(range);
    }
}

void PageMacro::showRecordButton()
{
    if (m_shownOnce) {
        const QString icon = m_recording ? QStringLiteral(":/image/icon_record2.svg")
                                         : QStringLiteral(":/image/icon_record1.svg");
        ui->btnRecord->setIcon(QIcon(icon));
    }
    const QString caption = text(m_recording ? QStringLiteral("stop") : QStringLiteral("record"));
    ui->btnRecord->setText(!caption.isEmpty() ? caption
            : m_recording                     ? QStringLiteral("停止")
                                              : QStringLiteral("录制"));
}

// ---- the macro list ----

void PageMacro::addMacroRow(const Macro &macro)
{
    auto *item = new QListWidgetItem(ui->macroList);
    item->setSizeHint(QSize(int(200 * m_scale), int(30 * m_scale)));
    auto *row = new MacroItem(macro.name(), ui->macroList);
    connect(row, &MacroItem::lineEdit_on_returnPressed, this, &PageMacro::macroItemReturn);
    connect(row, &MacroItem::emptyNameRefused, this,
        [this] { showStatus(text(QStringLiteral("macroNameEmpty"))); });
    ui->macroList->setItemWidget(item, row);
}

MacroItem *PageMacro::macroRow(int row) const
{
    QListWidgetItem *item = ui->macroList->item(row);
    return item ? qobject_cast<MacroItem *>(ui->macroList->itemWidget(item)) : nullptr;
}

void PageMacro::showEventCounts()
{
    const QList<Macro> macros = m_editor->macros();
    const int limit = MacroRules::maxEvents();
    for (int row = 0; row < macros.size(); ++row) {
        // The macro being recorded shows what it holds so far.
        const int count = row == m_selectedMacro ? m_events.count() : macros.at(row).events().size();
        if (MacroItem *item = macroRow(row))
            item->setEventCount(count, limit, text(QStringLiteral("macroEventLimit")).arg(limit));
    }
}

QString PageMacro::eventCountText() const
{
    const MacroItem *item = macroRow(m_selectedMacro);
    return item ? item->eventCountText() : QString();
}

void PageMacro::showTable()
{
    const QList<Macro> macros = m_editor->macros();
    {
        const QSignalBlocker blocker(ui->macroList);
        m_syncingSelection = true;
        if (ui->macroList->count() != macros.size()) {
            ui->macroList->clear();
            for (const Macro &macro : macros)
                addMacroRow(macro);
        } else {
            for (int row = 0; row < macros.size(); ++row) {
                if (MacroItem *item = macroRow(row); item && !item->isRenaming())
                    item->setName(macros.at(row).name());
            }
        }
        m_syncingSelection = false;
    }
    // The selected macro is followed by its index: an undo may have moved or removed it.
    const int row = m_selectedMacro >= 0 ? m_editor->rowOf(m_selectedIndex) : -1;
    m_selectedMacro = row;
    {
        const QSignalBlocker blocker(ui->macroList);
        m_syncingSelection = true;
        ui->macroList->setCurrentRow(row);
        m_syncingSelection = false;
    }
    // Rows the page has just edited already show the table; rebuilding them would close an
    // in-place edit that is still taking keys.
    const QList<MacroEvent> events = row >= 0 ? macros.at(row).events() : QList<MacroEvent>();
    if (!m_recording && events != m_events.events()) {
        const int event = m_selectedEvent;
        m_events.setEvents(events);
        m_selectedEvent = m_events.isValidRow(event) ? event : -1;
        rebuildEvents();
    }
    showEventCounts();
}

void PageMacro::appendMacro(Macro macro, const QString &stepKey)
{
    QList<Macro> table = m_editor->macros();
    macro.setIndex(m_editor->nextIndex());
    if (macro.name().trimmed().isEmpty())
        macro.setName(text(QStringLiteral("macro2")) + QString::number(macro.index()));
    macro.setName(MacroRules::uniqueName(macro.name(), MacroRules::namesOf(table)));
    table.append(macro);
    changeTable(stepName(stepKey, macro.name()), table);
    selectMacro(table.size() - 1);
}

void PageMacro::on_macroAdd_clicked()
{
    finishRecording();
    appendMacro(Macro(), QStringLiteral("stepAddMacro"));
}

void PageMacro::on_macroCopy_clicked()
{
    if (m_selectedMacro < 0)
        return;
    finishRecording();
    // The copy takes the events, not the name: it is named after its own index.
    Macro copy;
    copy.setEvents(m_editor->macros().at(m_selectedMacro).events());
    appendMacro(copy, QStringLiteral("stepCopyMacro"));
}

void PageMacro::on_macroDelete_clicked()
{
    if (m_selectedMacro < 0)
        return;
    finishRecording();
    stopKeyCapture();
    const Macro macro = m_editor->macros().at(m_selectedMacro);
    // Keys that play the macro would name nothing: the user decides, knowing which they are.
    const QStringList users = m_editor->macroUsers(macro.index());
    if (!users.isEmpty()) {
        const QString question = text(QStringLiteral("macroInUse")).arg(macro.name()) + QLatin1Char('\n')
            + users.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
            + text(QStringLiteral("macroDeleteAnyway"));
        if (!ShellPrompts::question(this, text(QStringLiteral("warning")), question, false))
            return;
    }
    QList<Macro> table = m_editor->macros();
    table.removeAt(m_selectedMacro);
    m_selectedMacro = -1;
    m_selectedEvent = -1;
    changeTable(stepName(QStringLiteral("stepDeleteMacro"), macro.name()), table);
    showProperties();
}

void PageMacro::on_macroImport_clicked()
{
    const QString path
        = ShellPrompts::openFileName(this, text(QStringLiteral("import")), QString(), QStringLiteral("*.hm"));
    if (!path.isEmpty())
        importMacroFile(path);
}

bool PageMacro::importMacroFile(const QString &path)
{
    ReadError error;
    const std::optional<Macro> macro = MacroStore::loadMacroExchange(path, &error);
    if (!macro) {
        Trace::line("pagemacro", __LINE__, QStringLiteral("import macro failed: ") + error.text());
        showStatus(text(QStringLiteral("readFail")) + QLatin1Char(' ') + error.text());
        return false;
    }
    finishRecording();
    appendMacro(*macro, QStringLiteral("stepImportMacro"));
    return true;
}

void PageMacro::on_macroExport_clicked()
{
    if (m_selectedMacro < 0)
        return;
    QString path = ShellPrompts::saveFileName(
        this, text(QStringLiteral("export")), QDir::currentPath(), QStringLiteral("*.hm"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".hm");
    exportMacroTo(path);
}

bool PageMacro::exportMacroTo(const QString &path)
{
    if (m_selectedMacro < 0)
        return false;
    finishRecording();
    const bool written = MacroStore::exportMacro(path, m_editor->macros().at(m_selectedMacro));
    if (written)
        showStatus(QString());
    else
        reportSaveFailed(path);
    return written;
}

void PageMacro::on_macroList_clicked(const QModelIndex &index)
{
    selectMacro(index.row());
}

void PageMacro::currentMacroChanged(const QModelIndex &current)
{
    // Focus entering the list marks a current row without selecting it; the page acts on
    // the row the user selected, by mouse or by keyboard.
    if (!m_syncingSelection && current.isValid() && ui->macroList->selectionModel()->isSelected(current))
        selectMacro(current.row());
}

void PageMacro::selectMacro(int row)
{
    const QList<Macro> macros = m_editor->macros();
    if (row < 0 || row >= macros.size() || row == m_selectedMacro)
        return;
    finishRecording();
    stopKeyCapture();
    m_selectedMacro = row;
    m_selectedIndex = macros.at(row).index();
    {
        const QSignalBlocker blocker(ui->macroList);
        m_syncingSelection = true;
        ui->macroList->setCurrentRow(row);
        m_syncingSelection = false;
    }
    m_events.setEvents(macros.at(row).events());
    m_selectedEvent = -1;
    rebuildEvents();
    showProperties();
}

void PageMacro::on_macroList_doubleClicked(const QModelIndex &index)
{
    if (auto *row = qobject_cast<MacroItem *>(ui->macroList->indexWidget(index)))
        row->startRename();
}

void PageMacro::macroItemReturn(const QString &name)
{
    for (int row = 0; row < ui->macroList->count(); ++row) {
        if (ui->macroList->itemWidget(ui->macroList->item(row)) != sender())
            continue;
        QList<Macro> table = m_editor->macros();
        if (row >= table.size())
            return;
        finishRecording();
        const QString oldName = table.at(row).name();
        table[row].setName(MacroRules::uniqueName(name.trimmed(), MacroRules::namesOf(table, row)));
        changeTable(stepName(QStringLiteral("stepRenameMacro"), oldName), table);
        // The row shows the name taken, with the suffix a duplicate gets.
        if (MacroItem *item = macroRow(row))
            item->setName(m_editor->macros().value(row).name());
        return;
    }
}

// ---- the event list ----

MacroRecordItem *PageMacro::eventRow(int row) const
{
    QListWidgetItem *item = ui->macroItemList->item(row);
    return item ? qobject_cast<MacroRecordItem *>(ui->macroItemList->itemWidget(item)) : nullptr;
}

void PageMacro::appendEventRow(const MacroEvent &event)
{
    auto *item = new QListWidgetItem(ui->macroItemList);
    item->setSizeHint(QSize(int(420 * m_scale), int(32 * m_scale)));
    auto *row = new MacroRecordItem(ui->macroItemList);
    row->setScale(m_scale);
    row->setEvent(event, m_languageText);
    connect(row, &MacroRecordItem::delayEdit_on_returnPressed, this, &PageMacro::recordDelayReturn);
    connect(row, &MacroRecordItem::keyEdit_on_returnPressed, this, &PageMacro::recordKeyReturn);
    connect(row, &MacroRecordItem::itemStartRecord, this, &PageMacro::recordItemStartRecord);
    ui->macroItemList->setItemWidget(item, row);
}

void PageMacro::rebuildEvents()
{
    {
        const QSignalBlocker blocker(ui->macroItemList);
        m_syncingSelection = true;
        ui->macroItemList->clear();
        for (const MacroEvent &event : m_events.events())
            appendEventRow(event);
        m_syncingSelection = false;
    }
    selectEvent(m_selectedEvent);
}

void PageMacro::refreshEventRows(const QList<int> &rows)
{
    for (int row : rows) {
        if (MacroRecordItem *item = eventRow(row))
            item->setEvent(m_events.at(row), m_languageText);
    }
}

void PageMacro::on_macroItemList_clicked(const QModelIndex &index)
{
    selectEvent(index.row());
}

void PageMacro::currentEventChanged(const QModelIndex &current)
{
    if (m_syncingSelection || !current.isValid() || current.row() == m_selectedEvent
        || !ui->macroItemList->selectionModel()->isSelected(current))
        return;
    selectEvent(current.row());
    // The view applies the key's own selection after telling of the new row; the partner's row
    // is selected again once it has.
    QMetaObject::invokeMethod(
        this, [this] { selectEvent(m_selectedEvent); }, Qt::QueuedConnection);
}

void PageMacro::selectEvent(int row)
{
    m_selectedEvent = m_events.isValidRow(row) ? row : -1;
    {
        const QSignalBlocker blocker(ui->macroItemList);
        m_syncingSelection = true;
        ui->macroItemList->clearSelection();
        if (m_selectedEvent >= 0) {
            ui->macroItemList->setCurrentRow(m_selectedEvent, QItemSelectionModel::Select);
            const int partner = m_events.findPartner(m_selectedEvent);
            if (partner >= 0)
                ui->macroItemList->item(partner)->setSelected(true);
        }
        m_syncingSelection = false;
    }
    showProperties();
}

void PageMacro::showProperties()
{
    const bool has = m_selectedEvent >= 0;
    for (QWidget *field : {static_cast<QWidget *>(ui->lineEdit1), static_cast<QWidget *>(ui->comboBox1),
             static_cast<QWidget *>(ui->lineEdit2), static_cast<QWidget *>(ui->comboBox2)})
        field->setEnabled(has);
    if (!has) {
        ui->lineEdit1->clear();
        ui->lineEdit2->clear();
        return;
    }
    const MacroEvent event = m_events.at(m_selectedEvent);
    const bool mouse = event.type() == mouseType;
    ui->comboBox1->setCurrentIndex(mouse ? 1 : 0);
    ui->comboBox2->setCurrentIndex(mouse ? mouseButtonRow(event.name()) : 0);
    ui->lineEdit1->setText(QString::number(event.delay()));
    ui->lineEdit2->setText(mouse ? QString() : event.name());
    showKeyField(mouse);
}

void PageMacro::showKeyField(bool mouse)
{
    const QString caption = text(mouse ? QStringLiteral("button") : QStringLiteral("keystroke2"));
    if (!caption.isEmpty())
        ui->labKey->setText(caption);
    ui->lineEdit2->setVisible(!mouse);
    ui->comboBox2->setVisible(mouse);
}

void PageMacro::on_macroItemList_doubleClicked(const QModelIndex &index)
{
    const int row = index.row();
    MacroRecordItem *item = eventRow(row);
    if (!item || m_recording)
        return;
    selectEvent(row);
    const QRect rect = ui->macroItemList->visualItemRect(ui->macroItemList->item(row));
    if (item->isOverDelay(m_lastEventClick.x() - rect.left()))
        item->startDelayEdit();
    else
        item->startKeyEdit();
}

void PageMacro::commitEvents(const QString &stepKey, bool rebuildRows)
{
    const int row = m_editor->rowOf(m_selectedIndex);
    if (m_selectedMacro < 0 || row < 0)
        return;
    QList<Macro> table = m_editor->macros();
    table[row].setEvents(m_events.events());
    changeTable(stepName(stepKey, table.at(row).name()), table);
    if (rebuildRows)
        rebuildEvents();
}

void PageMacro::on_itemAdd_clicked()
{
    if (m_selectedMacro < 0 || m_recording)
        return;
    m_selectedEvent = m_events.insertPair(m_selectedEvent);
    commitEvents(QStringLiteral("stepInsertEvent"), true);
    // The new pair takes the next key the user presses.
    if (MacroRecordItem *item = eventRow(m_selectedEvent)) {
        ui->macroItemList->scrollToItem(ui->macroItemList->item(m_selectedEvent));
        item->startKeyEdit();
    }
}

void PageMacro::on_itemDelete_clicked()
{
    if (m_selectedEvent < 0 || m_recording)
        return;
    m_events.removeWithPartner(m_selectedEvent);
    m_selectedEvent = -1;
    commitEvents(QStringLiteral("stepDeleteEvent"), true);
}

void PageMacro::on_itemUp_clicked()
{
    if (m_recording || !m_events.moveUp(m_selectedEvent))
        return;
    m_selectedEvent -= 1;
    commitEvents(QStringLiteral("stepMoveEventUp"), true);
}

void PageMacro::on_itemDown_clicked()
{
    if (m_recording || !m_events.moveDown(m_selectedEvent))
        return;
    m_selectedEvent += 1;
    commitEvents(QStringLiteral("stepMoveEventDown"), true);
}

void PageMacro::on_itemClear_clicked()
{
    if (m_selectedMacro < 0 || m_recording)
        return;
    m_events.clear();
    m_selectedEvent = -1;
    commitEvents(QStringLiteral("stepClearEvents"), true);
}

// ---- the property editor ----

void PageMacro::on_comboBox1_activated(int index)
{
    if (m_selectedEvent < 0)
        return;
    const bool mouse = index == 1;
    if (mouse == (m_events.at(m_selectedEvent).type() == mouseType))
        return;
    // The event takes what the fields now show: the button the button box shows, or a key
    // still to be typed into the empty key field.
    if (mouse) {
        const int button = qBound(0, ui->comboBox2->currentIndex(), 2);
        applyKey(mouseType, QLatin1String(mouseButtons[button].name), mouseButtons[button].code);
    } else {
        applyKey(keyType, QString(), 0);
        ui->lineEdit2->setFocus(Qt::OtherFocusReason);
    }
}

void PageMacro::on_comboBox2_activated(int index)
{
    if (m_selectedEvent < 0 || index < 0 || index > 2)
        return;
    applyKey(mouseType, QLatin1String(mouseButtons[index].name), mouseButtons[index].code);
}

void PageMacro::on_lineEdit1_editingFinished()
{
    recordDelayReturn(RecordingDelay::parseDelay(ui->lineEdit1->text()));
}

void PageMacro::on_lineEdit2_editingFinished()
{
    // Typed keys are applied as they arrive; leaving the field ends the capture.
    stopKeyCapture();
}

void PageMacro::recordDelayReturn(int delay)
{
    if (auto *row = qobject_cast<MacroRecordItem *>(sender())) {
        for (int i = 0; i < ui->macroItemList->count(); ++i) {
            if (eventRow(i) == row)
                m_selectedEvent = i;
        }
    }
    if (m_selectedEvent < 0 || m_recording)
        return;
    delay = qBound(0, delay, RecordingDelay::maxDelay);
    if (m_events.at(m_selectedEvent).delay() != delay) {
        m_events.setDelay(m_selectedEvent, delay);
        commitEvents(QStringLiteral("stepEditEvent"));
    }
    refreshEventRows({m_selectedEvent});
    ui->lineEdit1->setText(QString::number(delay));
}

void PageMacro::recordItemStartRecord()
{
    if (auto *row = qobject_cast<MacroRecordItem *>(sender())) {
        for (int i = 0; i < ui->macroItemList->count(); ++i) {
            if (eventRow(i) == row && i != m_selectedEvent)
                selectEvent(i);
        }
    }
    startKeyCapture();
}

void PageMacro::recordKeyReturn(int vkCode)
{
    Q_UNUSED(vkCode)
    // Every typed key has been applied as it came.
    stopKeyCapture();
}

void PageMacro::startKeyCapture()
{
    if (m_recording || m_editingKey || m_selectedEvent < 0)
        return;
    m_editingKey = true;
    emit recordStart(QStringLiteral("editMacro"));
}

void PageMacro::stopKeyCapture()
{
    if (!m_editingKey)
        return;
    m_editingKey = false;
    emit recordStop();
}

void PageMacro::setEditedKey(const KeyCode &key)
{
    m_editedKey = key;
    ui->lineEdit2->setText(key.name);
    if (m_editingKey && m_selectedEvent >= 0)
        applyKey(keyType, key.name, key.vkCode);
}

void PageMacro::applyKey(const QString &type, const QString &name, int keyCode)
{
    const QList<int> rows = m_events.setKey(m_selectedEvent, type, name, keyCode);
    if (rows.isEmpty())
        return;
    refreshEventRows(rows);
    selectEvent(m_selectedEvent);
    commitEvents(QStringLiteral("stepEditEvent"));
}

// ---- recording ----

RecordingDelay::Option PageMacro::delayOption() const
{
    if (ui->noDelay->isChecked())
        return RecordingDelay::Option::None;
    if (ui->defaultDelay->isChecked())
        return RecordingDelay::Option::Fixed;
    return RecordingDelay::Option::Recorded;
}

void PageMacro::on_btnRecord_clicked()
{
    if (m_recording) {
        finishRecording();
        return;
    }
    if (m_selectedMacro < 0)
        return;
    stopKeyCapture();
    if (m_events.count() >= MacroRules::maxEvents()) {
        showStatus(text(QStringLiteral("recordLimit")).arg(MacroRules::maxEvents()));
        return;
    }
    showStatus(QString());
    m_recording = true;
    m_firstEvent = true;
    m_recordStart = m_events.count();
    m_clock.restart();
    showRecordButton();
    emit recordStart(QStringLiteral("macro"));
}

void PageMacro::finishRecording()
{
    if (!m_recording)
        return;
    // A key still held when the recording ends (the page left, the program quitting, the
    // macro full) is released in the macro too, or the keyboard would play it held down.
    const QList<MacroEvent> held = heldKeys();
    for (auto it = held.crbegin(); it != held.crend(); ++it) {
        const MacroEvent release(0, it->type(), it->name(), it->keyCode(), QStringLiteral("up"));
        m_events.append(release);
        appendEventRow(release);
    }
    m_recording = false;
    emit recordStop();
    showRecordButton();
    showEventCounts();
    if (m_events.count() > m_recordStart)
        commitEvents(QStringLiteral("stepRecord"));
}

void PageMacro::endRecordingByLeavingClick()
{
    if (!m_recording)
        return;
    // Only an unpaired press at the end can be the one that is leaving; an earlier click
    // has its release after it.
    QList<MacroEvent> events = m_events.events();
    if (events.size() > m_recordStart && events.last().type() == mouseType
        && events.last().state() == QLatin1String("down")) {
        events.removeLast();
        m_events.setEvents(events);
        delete ui->macroItemList->takeItem(ui->macroItemList->count() - 1);
        showEventCounts();
    }
    finishRecording();
}

QList<MacroEvent> PageMacro::recordedEvents() const
{
    return m_events.events().mid(m_recordStart);
}

void PageMacro::restartDelayTimer()
{
    m_clock.restart();
}

void PageMacro::addKeyEvent(const QString &type, const KeyCode &key, const QString &state)
{
    if (!m_recording) {
        ui->macroItemList->scrollToBottom();
        return;
    }
    // A press is taken only when its release will fit as well, with the releases of every key
    // still held: the keyboard must never play a key that stays down.
    const bool press = state == QLatin1String("down");
    if (press && m_events.count() + heldKeys().size() + 2 > MacroRules::maxEvents()) {
        stopAtLimit();
        return;
    }
    const int delay
        = RecordingDelay::delayFor(delayOption(), m_firstEvent, m_clock.elapsed(), ui->lineEdit3->text());
    m_firstEvent = false;
    m_clock.restart();
    const MacroEvent event(delay, type, key.name, key.vkCode, state);
    m_events.append(event);
    appendEventRow(event);
    ui->macroItemList->scrollToBottom();
    showEventCounts();
    if (m_events.count() + heldKeys().size() >= MacroRules::maxEvents())
        stopAtLimit();
}

QList<MacroEvent> PageMacro::heldKeys() const
{
    QList<MacroEvent> held;
    const QList<MacroEvent> recorded = recordedEvents();
    for (const MacroEvent &event : recorded) {
        auto same = [&event](const MacroEvent &other) { return other.keyCode() == event.keyCode(); };
        if (event.state() == QLatin1String("down")) {
            if (std::none_of(held.cbegin(), held.cend(), same))
                held.append(event);
        } else {
            held.erase(std::remove_if(held.begin(), held.end(), same), held.end());
        }
    }
    return held;
}

void PageMacro::stopAtLimit()
{
    ui->macroItemList->scrollToBottom();
    finishRecording();
    showStatus(text(QStringLiteral("recordLimit")).arg(MacroRules::maxEvents()));
}

void PageMacro::addMouseEvent(const QString &type, const QString &name, int code, const QString &state)
{
    // The click on Stop ends the recording; it is not part of it.
    if (!m_recording || m_pointerOverRecord || ui->btnRecord->underMouse())
        return;
    KeyCode button;
    button.name = name;
    button.vkCode = code;
    addKeyEvent(type, button, state);
}

bool PageMacro::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->btnRecord) {
        if (event->type() == QEvent::Enter)
            m_pointerOverRecord = true;
        else if (event->type() == QEvent::Leave)
            m_pointerOverRecord = false;
    } else if (watched == ui->lineEdit2) {
        if (event->type() == QEvent::FocusIn)
            startKeyCapture();
        else if (event->type() == QEvent::FocusOut)
            stopKeyCapture();
    } else if (watched == ui->macroItemList->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_lastEventClick = static_cast<QMouseEvent *>(event)->pos();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- what the user is told ----

void PageMacro::showStatus(const QString &message)
{
    ui->labStatus->setText(message);
    ui->labStatus->setVisible(!message.isEmpty());
}

bool PageMacro::changeTable(const QString &stepName, const QList<Macro> &table)
{
    const bool saved = m_editor->change(stepName, table);
    // A notice of an earlier failure is out of date once the store has been written; where
    // the unreadable store went is told once, with the change that wrote over it.
    if (saved) {
        showStatus(m_keptNotice);
        m_keptNotice.clear();
    }
    return saved;
}

void PageMacro::reportSaveFailed(const QString &path)
{
    showStatus(text(QStringLiteral("saveFail")) + QLatin1Char(' ') + QDir::toNativeSeparators(path));
}

void PageMacro::showReadError()
{
    const ReadError error = m_editor->readError();
    if (error.isSet())
        showStatus(text(QStringLiteral("macroStoreUnreadable")) + QLatin1Char(' ') + error.text());
}

QString PageMacro::statusText() const
{
    return ui->labStatus->isHidden() ? QString() : ui->labStatus->text();
}
