#pragma once

#include "macro/macroevent.h"

#include <QList>
#include <QObject>
#include <QPoint>

class MacroRecordItem;
class QListWidget;
class QSettings;

// The event list of the macro page: one row an event, the selected event shown together with
// its partner, delay and key edited in place. It draws the events it is given and tells of
// what the user does with a row; the page applies it to the macro.
class MacroEventPanel : public QObject
{
    Q_OBJECT

public:
    MacroEventPanel(QListWidget *list, QObject *parent);

    void setScale(double scale) { m_scale = scale; }
    void setLanguageText(QSettings *languageText) { m_languageText = languageText; }

    // Makes every row again.
    void showEvents(const QList<MacroEvent> &events);
    void appendRow(const MacroEvent &event);
    void removeLastRow();
    void showEvent(int row, const MacroEvent &event);
    // Selects row and its partner (-1: none), without telling of it.
    void showSelection(int row, int partner);
    void scrollToBottom();

    bool hasRow(int row) const { return this->row(row) != nullptr; }
    // Opens the in-place edit of row that the last click was over: the delay, or else the key.
    void startEditAtClick(int row);
    // Opens the key edit of row, scrolled into view.
    void startKeyEdit(int row);
    // The row whose widget is rowWidget, or -1.
    int rowOf(const QObject *rowWidget) const;

signals:
    // The user made row current, by mouse or by keyboard.
    void rowChosen(int row);
    // A row's in-place edits: row is -1 when the row is gone.
    void delayReturned(int row, int delay);
    void keyReturned(int vkCode);
    void keyEditStarted(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MacroRecordItem *row(int row) const;

    QListWidget *m_list;
    QSettings *m_languageText = nullptr;
    double m_scale = 1.0;
    bool m_syncing = false; // the panel itself moves the view's selection
    QPoint m_lastClick;
};
