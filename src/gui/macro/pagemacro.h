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

class MacroItem;
class MacroRecordItem;
class QSettings;

namespace Ui {
class PageMacro;
}

// The macro page: the user's macros from the macro store on the left, the events of the
// selected macro on the right with recording and a property editor. Every change is written
// to the macro store at once; a store that cannot be written is reported on the page.
// While recording, the main window hands it the keys and mouse buttons it captures.
class PageMacro : public QWidget
{
    Q_OBJECT

public:
    explicit PageMacro(QWidget *parent = nullptr);
    ~PageMacro() override;

    void setScale(double scale);
    void setLanguage(QSettings *languageText, const QString &language);
    void setVisible(bool visible) override;

    // The macro table as the page holds it (the same as the store after every change).
    QList<Macro> macroList() const { return m_macros; }

    // Recording entry points: one event each, with the delay the chosen option gives it.
    void addKeyEvent(const QString &type, const KeyCode &key, const QString &state);
    void addMouseEvent(const QString &type, const QString &name, int code, const QString &state);
    // A key typed while the key of an event is being edited.
    void setEditedKey(const KeyCode &key);
    void restartDelayTimer();

    // What the page shows, for the main window and tests.
    bool isRecording() const { return m_recording; }
    int selectedMacroRow() const { return m_selectedMacro; }
    int selectedEventRow() const { return m_selectedEvent; }
    QList<MacroEvent> events() const { return m_events.events(); }
    // The events recorded since Record was pressed last.
    QList<MacroEvent> recordedEvents() const;
    KeyCode editedKey() const { return m_editedKey; }
    QString statusText() const;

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
    void applyTexts();
    void showRecordButton();
    void applyFonts();
    void addMacroRow(const Macro &macro);
    void appendMacro(Macro macro);
    void rebuildEvents();
    MacroRecordItem *eventRow(int row) const;
    void appendEventRow(const MacroEvent &event);
    void refreshEventRows(const QList<int> &rows);
    void showProperties();
    void showKeyField(bool mouse);
    void finishRecording();
    void startKeyCapture();
    void stopKeyCapture();
    void applyKey(const QString &type, const QString &name, int keyCode);
    RecordingDelay::Option delayOption() const;

    // Writes the whole table, or the selected macro's events, and tells the user when the
    // store could not be written.
    bool saveAll();
    bool saveEvents();
    void reportSave(bool saved, const QString &path = QString());

    Ui::PageMacro *ui;
    QSettings *m_languageText = nullptr;
    QString m_language = QStringLiteral("zh");
    double m_scale = 1.0;
    // Fonts and the record icon are applied once the page has been shown.
    bool m_shownOnce = false;
    QList<Macro> m_macros;
    int m_selectedMacro = -1;
    int m_selectedIndex = 0;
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
