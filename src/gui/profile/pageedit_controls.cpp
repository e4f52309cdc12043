// The page's own controls and the slots their numbered copies share: each forwards to the
// routine of its slot, lamp or indicator choice.
#include "pageedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QItemSelectionModel>
#include <QTreeView>

void PageEdit::connectControls()
{
    // Connected one by one rather than by name: the profile editor is built later, when a
    // project is first shown, and its slots would find no sender now.
    connect(m_tree, &QTreeView::clicked, this, &PageEdit::on_treeView_clicked);
    connect(m_tree, &QTreeView::expanded, this, &PageEdit::on_treeView_expanded);
    connect(m_tree, &QTreeView::collapsed, this, &PageEdit::on_treeView_collapsed);
    connect(m_tree, &QTreeView::doubleClicked, this, &PageEdit::on_treeView_doubleClicked);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &PageEdit::treeCurrentChanged);
    connect(m_btnAdd, &QPushButton::clicked, this, &PageEdit::on_btnAdd_clicked);
    connect(m_btnDelete, &QPushButton::clicked, this, &PageEdit::on_btnDelete_clicked);
    connect(m_btnImport, &QPushButton::clicked, this, &PageEdit::on_btnImport_clicked);
    connect(m_btnExport, &QPushButton::clicked, this, &PageEdit::on_btnExport_clicked);
    connect(m_btnCopy, &QPushButton::clicked, this, &PageEdit::on_btnCopy_clicked);
    connect(m_btnPaste, &QPushButton::clicked, this, &PageEdit::on_btnPaste_clicked);

    using Ticked = void (PageEdit::*)(bool);
    using Chosen = void (PageEdit::*)(int);
    using Clicked = void (PageEdit::*)();
    const Ticked ticked[3] = {
        &PageEdit::on_checkBoxP1_clicked, &PageEdit::on_checkBoxP2_clicked, &PageEdit::on_checkBoxP3_clicked};
    const Chosen chosen[3] = {&PageEdit::on_comboBoxP1_activated, &PageEdit::on_comboBoxP2_activated,
        &PageEdit::on_comboBoxP3_activated};
    for (int i = 0; i < 3; ++i) {
        connect(m_slotChecks[i], &QCheckBox::clicked, this, ticked[i]);
        connect(m_slotBoxes[i], qOverload<int>(&QComboBox::activated), this, chosen[i]);
    }
    const Clicked lamps[5] = {&PageEdit::on_btnLamp1_clicked, &PageEdit::on_btnLamp2_clicked,
        &PageEdit::on_btnLamp3_clicked, &PageEdit::on_btnLamp4_clicked, &PageEdit::on_btnLamp5_clicked};
    for (int i = 0; i < 5; ++i)
        connect(m_lampButtons[i], &QPushButton::clicked, this, lamps[i]);
    const Clicked radios[8] = {&PageEdit::on_radioButton1_clicked, &PageEdit::on_radioButton2_clicked,
        &PageEdit::on_radioButton3_clicked, &PageEdit::on_radioButton4_clicked,
        &PageEdit::on_radioButton5_clicked, &PageEdit::on_radioButton6_clicked,
        &PageEdit::on_radioButton7_clicked, &PageEdit::on_radioButton8_clicked};
    for (int i = 0; i < 8; ++i)
        connect(m_radios[i], &QRadioButton::clicked, this, radios[i]);
}

void PageEdit::on_checkBoxP1_clicked(bool checked)
{
    slotTicked(0, checked);
}

void PageEdit::on_checkBoxP2_clicked(bool checked)
{
    slotTicked(1, checked);
}

void PageEdit::on_checkBoxP3_clicked(bool checked)
{
    slotTicked(2, checked);
}

void PageEdit::on_comboBoxP1_activated(int index)
{
    slotChosen(0, index);
}

void PageEdit::on_comboBoxP2_activated(int index)
{
    slotChosen(1, index);
}

void PageEdit::on_comboBoxP3_activated(int index)
{
    slotChosen(2, index);
}

void PageEdit::on_btnLamp1_clicked()
{
    selectLamp(1);
}

void PageEdit::on_btnLamp2_clicked()
{
    selectLamp(2);
}

void PageEdit::on_btnLamp3_clicked()
{
    selectLamp(3);
}

void PageEdit::on_btnLamp4_clicked()
{
    selectLamp(4);
}

void PageEdit::on_btnLamp5_clicked()
{
    selectLamp(5);
}

void PageEdit::on_radioButton1_clicked()
{
    indicatorChosen(0);
}

void PageEdit::on_radioButton2_clicked()
{
    indicatorChosen(1);
}

void PageEdit::on_radioButton3_clicked()
{
    indicatorChosen(2);
}

void PageEdit::on_radioButton4_clicked()
{
    indicatorChosen(3);
}

void PageEdit::on_radioButton5_clicked()
{
    indicatorChosen(4);
}

void PageEdit::on_radioButton6_clicked()
{
    indicatorChosen(5);
}

void PageEdit::on_radioButton7_clicked()
{
    indicatorChosen(6);
}

void PageEdit::on_radioButton8_clicked()
{
    indicatorChosen(7);
}
