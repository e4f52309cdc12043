/*
 * Builds the macro page from its panels and drives the macro-list half of it. The constructor
 * wires each panel's signals to page slots, hands the recorder the record controls and the working
 * event list m_events, then opens the store through MacroEditor, whose changed signal redraws the
 * page through showTable. An edit takes the editor's current table, changes a copy and hands it to
 * changeTable as one named step. The selection is kept both as a row and, in m_selectedIndex, as
 * the macro's own index, so it can be found again after an undo. Most actions call finishRecording
 * first, so a running recording is ended before the table it belongs to changes.
 */
#include "pagemacro.h"

#include "app/shellprompts.h"
#include "app/uiscale.h"
#include "edit/macroeditor.h"
#include "macro/macrorules.h"
#include "macro/macrostore.h"
#include "macroeventpanel.h"
#include "macrolistpanel.h"
#include "macropropertypanel.h"
#include "macrorecorder.h"
#include "shell/datapaths.h"
#include "shell/language.h"
#include "shell/trace.h"
#include "ui_pagemacro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

PageMacro::PageMacro(QWidget *parent) : QWidget(parent), ui(new Ui::PageMacro)
{
    ui->setupUi(this);
    m_languageText = Language::languageText();
    // The status line stays hidden until showStatus gets a non-empty message.
    ui->labStatus->hide();
    ui->labStatus->setStyleSheet(QStringLiteral("color: rgb(197,48,48);"));

    m_macroPanel = new MacroListPanel(ui->macroList, this);
    connect(m_macroPanel, &MacroListPanel::rowChosen, this, &PageMacro::selectMacro);
    connect(m_macroPanel, &MacroListPanel::renameReturned, this, &PageMacro::renameMacro);
    connect(m_macroPanel, &MacroListPanel::emptyNameRefused, this,
        [this] { showStatus(text(QStringLiteral("macroNameEmpty"))); });

    m_eventPanel = new MacroEventPanel(ui->macroItemList, this);
    m_eventPanel->setLanguageText(m_languageText);
    connect(m_eventPanel, &MacroEventPanel::rowChosen, this, &PageMacro::eventRowChosen);
    connect(m_eventPanel, &MacroEventPanel::delayReturned, this, &PageMacro::applyRowDelay);
    connect(m_eventPanel, &MacroEventPanel::keyReturned, this, &PageMacro::recordKeyReturn);
    connect(m_eventPanel, &MacroEventPanel::keyEditStarted, this, &PageMacro::startRowKeyEdit);

    // The recorder works on m_events itself, so the page's working event list and the recording
    // are one object.
    m_recorder = new MacroRecorder(
        {ui->btnRecord, ui->noDelay, ui->defaultDelay, ui->lineEdit3}, &m_events, m_eventPanel, this);
    m_recorder->setLanguageText(m_languageText);

    m_propertyPanel = new MacroPropertyPanel(
        {ui->lineEdit1, ui->comboBox1, ui->lineEdit2, ui->comboBox2, ui->labKey}, this);
    m_propertyPanel->setLanguageText(m_languageText);
    // Focus on the property editor's key field turns key capture on, and leaving the field turns
    // it off again.
    connect(m_propertyPanel, &MacroPropertyPanel::keyFieldFocused, this, [this](bool focused) {
        if (focused)
            startKeyCapture();
        else
            stopKeyCapture();
    });
    // What was recorded so far is kept when the program quits in the middle of a recording.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PageMacro::finishRecording);

    m_editor = new MacroEditor(this);
    connect(m_editor, &MacroEditor::changed, this, &PageMacro::showTable);
    connect(m_editor, &MacroEditor::saveFailed, this, &PageMacro::reportSaveFailed);
    // The notice is only stored here; changeTable shows it with the next change that is saved.
    connect(m_editor, &MacroEditor::unreadableKept, this, [this](const QString &copy) {
        m_keptNotice
            = text(QStringLiteral("macroStoreKept")) + QLatin1Char(' ') + QDir::toNativeSeparators(copy);
    });
    // A restore replaces the table, so a running recording and key capture end before it.
    connect(m_editor, &MacroEditor::aboutToRestore, this, [this] {
        finishRecording();
        stopKeyCapture();
    });
    // The editor is connected before open, so anything it reports while opening reaches the page.
    m_editor->open(DataPaths::macroStorePath());
    applyTexts();
    // m_shownOnce is still false here, so the button gets its text without the icon.
    showRecordButton();
    setScale(1.0);
    showProperties();
    // The read error comes last so nothing set during construction overwrites it on the status
    // line.
    showReadError();
}

PageMacro::~PageMacro()
{
    // A recording still running is kept; the window that would hear of its end is going away.
    {
        // The page's own signals are blocked only while the recording is finished, not for the
        // rest of the teardown.
        const QSignalBlocker blocker(this);
        finishRecording();
    }
    // Rows lose the focus while they are destroyed; what they report then must not reach a
    // page that is going away, nor panels that would pass it on.
    delete m_macroPanel;
    delete m_eventPanel;
    delete m_propertyPanel;
    delete m_recorder;
    // Whatever connections from children to the page remain are cut before ui is deleted and the
    // rest of the children go with the widget.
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
    // With a key text of "Rename %1" and a macro named "Macro 3", the step is named "Rename Macro
    // 3".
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
        // The first show applies fonts and the icon, then updateGeometry makes the layout ask
        // again for size hints that are no longer empty.
        m_shownOnce = true;
        applyFonts();
        showRecordButton();
        updateGeometry();
    }
    QWidget::setVisible(visible);
}

QSize PageMacro::sizeHint() const
{
    // An invalid QSize before the first show, which a layout treats as no preference.
    return m_shownOnce ? QWidget::sizeHint() : QSize();
}

QSize PageMacro::minimumSizeHint() const
{
    return m_shownOnce ? QWidget::minimumSizeHint() : QSize();
}

void PageMacro::applyFonts()
{
    // Body text at 14 px and the three box titles bold at 16 px, each scaled through
    // UiScale::fontPixels.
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
    // Before the first show only m_scale is stored; setVisible applies the fonts then.
    if (m_shownOnce)
        applyFonts();
    ui->boxMacros->setFixedWidth(int(260 * scale));
    ui->boxSide->setFixedWidth(int(260 * scale));
    ui->lineEdit3->setFixedWidth(int(70 * scale));
    ui->btnRecord->setMinimumHeight(int(40 * scale));
    ui->btnRecord->setIconSize(QSize(int(22 * scale), int(22 * scale)));
    m_macroPanel->setScale(scale);
    m_eventPanel->setScale(scale);
    // Rows are rebuilt at the new size only when no recording is running.
    if (!m_recorder->isActive())
        rebuildEvents();
}

void PageMacro::setLanguage(QSettings *languageText, const QString &language)
{
    m_languageText = languageText;
    m_language = language;
    m_eventPanel->setLanguageText(languageText);
    m_propertyPanel->setLanguageText(languageText);
    m_recorder->setLanguageText(languageText);
    applyTexts();
    showRecordButton();
    // The counts are shown again because their limit text comes from the language.
    showEventCounts();
    if (!m_recorder->isActive())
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
        // Only labels and buttons take a caption; a widget of any other kind is skipped.
        if (auto *label = qobject_cast<QLabel *>(caption.widget))
            label->setText(value);
        else if (auto *button = qobject_cast<QAbstractButton *>(caption.widget))
            button->setText(value);
    }
    m_propertyPanel->applyTexts();
    const QString range = text(QStringLiteral("delayRange")).arg(0).arg(RecordingDelay::maxDelay);
    // Both delay fields show the allowed range as tooltip and as placeholder.
    for (QLineEdit *field : {ui->lineEdit1, ui->lineEdit3}) {
        field->setToolTip(range);
        field->setPlaceholderText(range);
    }
}

void PageMacro::showRecordButton()
{
    // The icon appears only once the page has been shown.
    m_recorder->showButton(m_shownOnce);
}

bool PageMacro::isRecording() const
{
    return m_recorder->isActive();
}

// ---- the macro list ----

void PageMacro::showEventCounts()
{
    const QList<Macro> macros = m_editor->macros();
    const int limit = MacroRules::maxEvents();
    for (int row = 0; row < macros.size(); ++row) {
        // The macro being recorded shows what it holds so far.
        const int count = row == m_selectedMacro ? m_events.count() : macros.at(row).events().size();
        m_macroPanel->setEventCount(row, count, limit, text(QStringLiteral("macroEventLimit")).arg(limit));
    }
}

QString PageMacro::eventCountText() const
{
    return m_macroPanel->eventCountText(m_selectedMacro);
}

void PageMacro::showTable()
{
    const QList<Macro> macros = m_editor->macros();
    m_macroPanel->showMacros(macros);
    // The selected macro is followed by its index: an undo may have moved or removed it.
    const int row = m_selectedMacro >= 0 ? m_editor->rowOf(m_selectedIndex) : -1;
    // A selection whose index the editor no longer finds is cleared.
    m_selectedMacro = row;
    m_macroPanel->showCurrent(row);
    // Rows the page has just edited already show the table; rebuilding them would close an
    // in-place edit that is still taking keys.
    const QList<MacroEvent> events = row >= 0 ? macros.at(row).events() : QList<MacroEvent>();
    // During a recording m_events is left alone, since it holds events not yet committed.
    if (!m_recorder->isActive() && events != m_events.events()) {
        const int event = m_selectedEvent;
        m_events.setEvents(events);
        // The selected event row is kept when the new list still has it, else cleared.
        m_selectedEvent = m_events.isValidRow(event) ? event : -1;
        rebuildEvents();
    }
    showEventCounts();
}

void PageMacro::appendMacro(Macro macro, const QString &stepKey)
{
    QList<Macro> table = m_editor->macros();
    // The macro passes through the editor's newMacro, with the macro2 text, and the step name uses
    // the name it comes back with.
    macro = m_editor->newMacro(macro, text(QStringLiteral("macro2")));
    table.append(macro);
    changeTable(stepName(stepKey, macro.name()), table);
    // The new macro is the last row; selectMacro reads the editor's table, so the row is only
    // there to select once the change has been taken.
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
    // A fresh Macro holding only the events, so appendMacro names it anew.
    copy.setEvents(m_editor->macros().at(m_selectedMacro).events());
    appendMacro(copy, QStringLiteral("stepCopyMacro"));
}

void PageMacro::on_macroDelete_clicked()
{
    if (m_selectedMacro < 0)
        return;
    finishRecording();
    // Key capture also ends, since it may be editing an event of the macro being deleted.
    stopKeyCapture();
    const Macro macro = m_editor->macros().at(m_selectedMacro);
    // Keys that play the macro would name nothing: the user decides, knowing which they are.
    const QStringList users = m_editor->macroUsers(macro.index());
    if (!users.isEmpty()) {
        const QString question = text(QStringLiteral("macroInUse")).arg(macro.name()) + QLatin1Char('\n')
            + users.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
            + text(QStringLiteral("macroDeleteAnyway"));
        // The question defaults to No; declining leaves the table and selection as they were.
        if (!ShellPrompts::question(this, text(QStringLiteral("warning")), question, false))
            return;
    }
    QList<Macro> table = m_editor->macros();
    table.removeAt(m_selectedMacro);
    // The selection is cleared before the change, so showTable does not look for the deleted
    // macro's index.
    m_selectedMacro = -1;
    m_selectedEvent = -1;
    changeTable(stepName(QStringLiteral("stepDeleteMacro"), macro.name()), table);
    // The property editor is redrawn for no selection.
    showProperties();
}

void PageMacro::on_macroImport_clicked()
{
    const QString path
        = ShellPrompts::openFileName(this, text(QStringLiteral("import")), QString(), QStringLiteral("*.hm"));
    // A cancelled dialog gives an empty path and nothing is imported.
    if (!path.isEmpty())
        importMacroFile(path);
}

bool PageMacro::importMacroFile(const QString &path)
{
    ReadError error;
    const std::optional<Macro> macro = MacroStore::loadMacroExchange(path, &error);
    // A failed read leaves the table and any running recording untouched; the reason is traced and
    // shown on the status line.
    if (!macro) {
        Trace::line("pagemacro", __LINE__, QStringLiteral("import macro failed: ") + error.text());
        showStatus(text(QStringLiteral("readFail")) + QLatin1Char(' ') + error.text());
        return false;
    }
    // The recording is ended only once the file has been read.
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
    // "macro" becomes "macro.hm"; a name with any suffix, such as "a.txt", is kept as chosen.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".hm");
    exportMacroTo(path);
}

bool PageMacro::exportMacroTo(const QString &path)
{
    if (m_selectedMacro < 0)
        return false;
    // The recording is ended first so the exported macro holds what was just recorded.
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

void PageMacro::selectMacro(int row)
{
    const QList<Macro> macros = m_editor->macros();
    // Out-of-range rows and the current row are ignored, so clicking the selected macro keeps its
    // event selection and a running recording.
    if (row < 0 || row >= macros.size() || row == m_selectedMacro)
        return;
    finishRecording();
    stopKeyCapture();
    m_selectedMacro = row;
    // The macro's own index is what showTable follows the selection by.
    m_selectedIndex = macros.at(row).index();
    m_macroPanel->showCurrent(row);
    m_events.setEvents(macros.at(row).events());
    m_selectedEvent = -1;
    rebuildEvents();
    showProperties();
}

void PageMacro::on_macroList_doubleClicked(const QModelIndex &index)
{
    m_macroPanel->startRename(index);
}

void PageMacro::macroItemReturn(const QString &name)
{
    // The row is found from the object that sent the signal, so this works only as a connected
    // slot.
    renameMacro(m_macroPanel->rowOf(sender()), name);
}

void PageMacro::renameMacro(int row, const QString &name)
{
    QList<Macro> table = m_editor->macros();
    if (row < 0 || row >= table.size())
        return;
    finishRecording();
    // The step is named after the old name, so the Edit menu names the macro as it was before.
    const QString oldName = table.at(row).name();
    table[row].setName(m_editor->renamed(row, name));
    changeTable(stepName(QStringLiteral("stepRenameMacro"), oldName), table);
    // The row shows the name taken, with the suffix a duplicate gets.
    m_macroPanel->showName(row, m_editor->macros().value(row).name());
}

// ---- what the user is told ----

void PageMacro::showStatus(const QString &message)
{
    ui->labStatus->setText(message);
    // An empty message hides the line, not just its text.
    ui->labStatus->setVisible(!message.isEmpty());
}

bool PageMacro::changeTable(const QString &stepName, const QList<Macro> &table)
{
    // On false the kept notice waits for a later change that is saved.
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
    // The path is shown with the platform's own separators.
    showStatus(text(QStringLiteral("saveFail")) + QLatin1Char(' ') + QDir::toNativeSeparators(path));
}

void PageMacro::showReadError()
{
    const ReadError error = m_editor->readError();
    // Only a read error the editor recorded while opening the store is shown.
    if (error.isSet())
        showStatus(text(QStringLiteral("macroStoreUnreadable")) + QLatin1Char(' ') + error.text());
}

QString PageMacro::statusText() const
{
    // A hidden status line reads as empty even when an old text is still set on it.
    return ui->labStatus->isHidden() ? QString() : ui->labStatus->text();
}
