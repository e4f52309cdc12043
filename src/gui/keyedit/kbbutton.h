#pragma once

#include <QPushButton>

// One key of the full-size picker drawing. Only modifier keys stay pressed, so that a stroke
// can gather them before its main key.
class KbButton : public QPushButton
{
    Q_OBJECT

public:
    KbButton(int index, int vkCode, QWidget *parent = nullptr);

    int index() const { return m_index; }
    int vkCode() const { return m_vkCode; }

signals:
    void btn_clicked(int index, bool checked);

public slots:
    void this_clicked(bool checked);

private:
    int m_index;
    int m_vkCode;
};
