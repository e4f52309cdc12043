#pragma once

#include "keys/keyassign.h"
#include "keys/keytable.h"

#include <QList>
#include <QMap>
#include <QWidget>

class KbButton;

// The full-size keyboard drawing on which a key stroke is composed by clicking: modifiers first,
// then the main key. Each finished stroke is reported with keyClicked.
class KeyboardView : public QWidget
{
    Q_OBJECT

public:
    explicit KeyboardView(QWidget *parent = nullptr);

    void setScale(double scale);
    QList<KbButton *> buttons() const { return m_buttons; }
    KbButton *button(int index) const;
    // Keys gathered so far for the stroke being composed.
    QList<ZeltKey> selection() const { return m_picker.selection(); }
    // Drops a half-composed stroke and releases every button.
    void reset();

signals:
    void keyClicked(QList<ZeltKey> vkList);

public slots:
    void button_clicked(int index, bool checked);

private:
    void build();
    void releaseAll();

    QMap<int, ZeltKey> m_keys;
    QList<KbButton *> m_buttons;
    KeyAssign::StrokePicker m_picker;
    double m_scale = 1.0;
};
