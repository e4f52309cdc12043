#pragma once

#include "keys/keytable.h"
#include "macro/macro.h"
#include "macro/macroeventlist.h"

#include <QList>
#include <QModelIndex>
#include <QWidget>

class MacroEditor;
class MacroEventPanel;
class MacroListPanel;
class MacroPropertyPanel;
class MacroRecorder;
class QSettings;

namespace Ui {
class PageMacro;
}

// The macro page: the user's macros from the macro store on the left, the events of the
// selected macro on the right with recording and a property editor. Every change goes to the
// macro store's editor as one named step, which saves it at once and keeps it for Undo; the
// page redraws from the editor. A store that cannot be read or written is reported on the
// page. While recording, the main window hands it the keys and mouse buttons it captures; a
// recording ends when the page is left or the program quits, and is kept as one step.
//
// The page holds the selection and applies the user's edits; the macro list, the event list
// and the property editor are drawn by panels that tell it what the user did, and the
// recorder keeps a recording's controls and limits. The event side of the page (event list,
// property editor, recording) is implemented in pagemacro_events.cpp.
class PageMacro : public QWidget
{
    Q_OBJECT

public:
    explicit PageMacro(QWidget *parent = nullptr);
    ~PageMacro() override;

    void setScale(double scale);
    void setLanguage(QSettings *languageText, const QString &language);
    void setVisible(bool visible) override;
    // Nothing until the page first shows: the window measures every page of its stack, and this
    // one's texts and tables need not be laid out (nor their glyphs loaded) for the first window.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The macro table as the page holds it (the same as the store after every change).
    QList<Macro> macroList() const;
    // The editing object of the macro store, which the Edit menu drives on this page.
    MacroEditor *editor() const { return m_editor; }

    // Recording entry points: one event each, with the delay the chosen option gives it.
    void addKeyEvent(const QString &type, const KeyCode &key, const QString &state);
    void addMouseEvent(const QString &type, const QString &name, int code, const QString &state);
    // A key typed while the key of an event is being edited.
    void setEditedKey(const KeyCode &key);
    void restartDelayTimer();

    // What the page shows, for the main window and tests.
    bool isRecording() const;
    // A mouse press that is about to leave the page (on the window's navigation) ends the
    // recording; that press, already taken, is taken back, and its release comes too late.
    void endRecordingByLeavingClick();
    int selectedMacroRow() const { return m_selectedMacro; }
    int selectedEventRow() const { return m_selectedEvent; }
    QList<MacroEvent> events() const { return m_events.events(); }
    // The events recorded since Record was pressed last.
    QList<MacroEvent> recordedEvents() const;
    KeyCode editedKey() const { return m_editedKey; }
    QString statusText() const;
    // The event count shown against the most a macro can hold, for the selected macro.
    QString eventCountText() const;

    void selectMacro(int row);
    void selectEvent(int row);
    // The work behind Import and Export once a file has been chosen. False when nothing was
    // imported or written; the page then tells the user.
    bool importMacroFile(const QString &path);
    bool exportMacroTo(const QString &path);

signals:
    void recordStart(QString type);
    void recordStop();

public slots:
    void on_macroAdd_clicked();
    void on_macroDelete_clicked();
    void on_macroCopy_clicked();
    void on_macroImport_clicked();
    void on_macroExport_clicked();
    void on_macroList_clicked(const QModelIndex &index);
    void on_macroList_doubleClicked(const QModelIndex &index);
    void macroItemReturn(const QString &text);
    void on_macroItemList_clicked(const QModelIndex &index);
    void on_macroItemList_doubleClicked(const QModelIndex &index);
    void on_itemAdd_clicked();
    void on_itemDelete_clicked();
    void on_itemUp_clicked();
    void on_itemDown_clicked();
    void on_itemClear_clicked();
    void on_btnRecord_clicked();
    void on_comboBox1_activated(int index);
    void on_comboBox2_activated(int index);
    void on_lineEdit1_editingFinished();
    void on_lineEdit2_editingFinished();
    void recordDelayReturn(int delay);
    void recordKeyReturn(int vkCode);
    void recordItemStartRecord();

private:
    QString text(const QString &key) const;
    // A step name for the Edit menu: the text of key with the macro's name put in.
    QString stepName(const QString &key, const QString &macroName) const;
    void applyTexts();
    void showRecordButton();
    void applyFonts();
    void showEventCounts();
    // Redraws the page from the editor's table, keeping the selection where it can.
    void showTable();
    void appendMacro(Macro macro, const QString &stepKey);
    void renameMacro(int row, const QString &name);
    void rebuildEvents();
    void refreshEventRows(const QList<int> &rows);
    void showProperties();
    // A delay edited in place in row (-1: the selected event).
    void applyRowDelay(int row, int delay);
    void startRowKeyEdit(int row);
    void finishRecording();
    // Ends a recording that filled the macro and tells the user.
    void stopAtLimit();
    void startKeyCapture();
    void stopKeyCapture();
    void applyKey(const QString &type, const QString &name, int keyCode);
    // The user made row of the event list current, by mouse or by keyboard.
    void eventRowChosen(int row);
    void showStatus(const QString &message);
    void showReadError();

    // Hands the working event list to the editor as one step named by key; rows are drawn
    // again when the edit added, removed or moved some.
    void commitEvents(const QString &stepKey, bool rebuildRows = false);
    bool changeTable(const QString &stepName, const QList<Macro> &table);
    void reportSaveFailed(const QString &path);

    Ui::PageMacro *ui;
    QSettings *m_languageText = nullptr;
    QString m_language = QStringLiteral("zh");
    double m_scale = 1.0;
    // Fonts and the record icon are applied once the page has been shown.
    bool m_shownOnce = false;
    MacroEditor *m_editor = nullptr;
    MacroListPanel *m_macroPanel = nullptr;
    MacroEventPanel *m_eventPanel = nullptr;
    MacroPropertyPanel *m_propertyPanel = nullptr;
    int m_selectedMacro = -1;
    int m_selectedIndex = 0;
    QString m_keptNotice; // where the unreadable store was copied, until the user is told
    MacroEventList m_events;
    int m_selectedEvent = -1;
    MacroRecorder *m_recorder = nullptr;
    bool m_editingKey = false; // "editMacro" capture runs
    KeyCode m_editedKey;
};
