#pragma once

#include "macro/macroevent.h"

#include <QWidget>

class QSettings;

namespace Ui {
class MacroRecordItem;
}

// One row of the event list: the kind of event, the key or button, press or release, the delay
// before it and its code. The delay and the key can be edited in place; the key edit takes
// the next key the user presses, so opening it asks the page to start key capture.
class MacroRecordItem : public QWidget
{
    Q_OBJECT

public:
    explicit MacroRecordItem(QWidget *parent = nullptr);
    ~MacroRecordItem() override;

    void setScale(double scale);
    void setEvent(const MacroEvent &event, const QSettings *languageText);
    int keyCode() const { return m_keyCode; }

    // In-place editing. Opening the key edit emits itemStartRecord().
    void startDelayEdit();
    void startKeyEdit();
    bool isEditing() const;
    // Which in-place edit a click at x (row coordinates) opens: the delay edit over the delay,
    // otherwise the key edit.
    bool isOverDelay(int x) const;
    // Shows a key captured while the key edit is open.
    void showCapturedKey(const QString &name, int vkCode);

signals:
    void delayEdit_on_returnPressed(int delay);
    void keyEdit_on_returnPressed(int vkCode);
    void itemStartRecord();

public slots:
    void on_delayEdit_textChanged(const QString &text);
    void on_delayEdit_editingFinished();
    void on_keyEdit_textChanged(const QString &text);
    void on_keyEdit_editingFinished();

private:
    void showLabels();

    Ui::MacroRecordItem *ui;
    double m_scale = 1.0;
    int m_keyCode = -1;
};
