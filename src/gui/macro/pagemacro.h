#pragma once

#include "keys/keytable.h"
#include "macro/macro.h"
#include "macro/macroeventlist.h"
#include "macro/recordingdelay.h"

#include <QElapsedTimer>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QWidget>

class MacroEditor;
class MacroItem;
class MacroRecordItem;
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
    bool isRecording() const { return m_recording; }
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString text(const QString &key) const;
    // A step name for the Edit menu: the text of key with the macro's name put in.
    QString stepName(const QString &key, const QString &macroName) const;
    void applyTexts();
    void showRecordButton();
    void applyFonts();
    void addMacroRow(const Macro &macro);
    MacroItem *macroRow(int row) const;
    void showEventCounts();
    // Redraws the page from the editor's table, keeping the selection where it can.
    void showTable();
    void appendMacro(Macro macro, const QString &stepKey);
    void rebuildEvents();
    MacroRecordItem *eventRow(int row) const;
    void appendEventRow(const MacroEvent &event);
    void refreshEventRows(const QList<int> &rows);
    void showProperties();
    void showKeyField(bool mouse);
    void finishRecording();
    // Keys pressed and not yet released in the recording so far.
    QList<MacroEvent> heldKeys() const;
    // Ends a recording that filled the macro and tells the user.
    void stopAtLimit();
    void startKeyCapture();
    void stopKeyCapture();
    void applyKey(const QString &type, const QString &name, int keyCode);
    RecordingDelay::Option delayOption() const;
    void currentMacroChanged(const QModelIndex &current);
    void currentEventChanged(const QModelIndex &current);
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
    int m_selectedMacro = -1;
    int m_selectedIndex = 0;
    bool m_syncingSelection = false; // the page itself moves the views' selection
    QString m_keptNotice; // where the unreadable store was copied, until the user is told
    MacroEventList m_events;
    int m_selectedEvent = -1;
    bool m_recording = false;
    bool m_firstEvent = false;
    int m_recordStart = 0; // first row recorded since Record was pressed
    bool m_pointerOverRecord = false;
    bool m_editingKey = false; // "editMacro" capture runs
    KeyCode m_editedKey;
    QElapsedTimer m_clock;
    QPoint m_lastEventClick;
};
