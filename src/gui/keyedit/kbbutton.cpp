/*
 * A picker key that can stay pressed only for modifier virtual-key codes. Each click is passed on
 * as btn_clicked, with the button's index and checked state.
 */
#include "kbbutton.h"

#include "keys/keyassign.h"

KbButton::KbButton(int index, int vkCode, QWidget *parent)
    : QPushButton(parent), m_index(index), m_vkCode(vkCode)
{
    // A non-modifier button never stays down, so its clicks always carry checked false.
    setCheckable(KeyAssign::isModifier(vkCode));
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid rgb(205,205,205);background:transparent;}"
        "QPushButton:hover{border:1px solid rgb(105,170,23);background-color:rgba(105,170,23,40)}"
        "QPushButton:checked{border:1px solid rgb(105,170,23);background-color:rgba(105,170,23,40)}"));
    connect(this, &QPushButton::clicked, this, &KbButton::this_clicked);
}

void KbButton::this_clicked(bool checked)
{
    emit btn_clicked(m_index, checked);
}
