// The page's own controls, and the numbered slots through which the menu and tests reach the
// download slots, lamps and indicator choices of the global settings.
#include "pageedit.h"

#include "globalsettingspanel.h"
#include "profiletree.h"

#include <QItemSelectionModel>
#include <QPushButton>

// m_tree, the six buttons and m_settings must already exist when this is called, since each is
// dereferenced here.
void PageEdit::connectControls()
{
    // Connected one by one rather than by name: the profile editor is built later, when a
    // project is first shown, and its slots would find no sender now.
    connect(m_tree, &QTreeView::clicked, this, &PageEdit::on_treeView_clicked);
    connect(m_tree, &QTreeView::expanded, this, &PageEdit::on_treeView_expanded);
    connect(m_tree, &QTreeView::collapsed, this, &PageEdit::on_treeView_collapsed);
    connect(m_tree, &QTreeView::doubleClicked, this, &PageEdit::on_treeView_doubleClicked);
    // The selection model exists here because ProfileTree sets its model in its constructor. Moves
    // of the current row reach treeCurrentChanged, which ignores those made by the mouse or by the
    // page itself.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &PageEdit::treeCurrentChanged);
    // The tree reports renames by profile index, not by row position, and they go straight to
    // renameProfile.
    connect(m_tree, &ProfileTree::renameRequested, this, &PageEdit::renameProfile);
    connect(m_btnAdd, &QPushButton::clicked, this, &PageEdit::on_btnAdd_clicked);
    connect(m_btnDelete, &QPushButton::clicked, this, &PageEdit::on_btnDelete_clicked);
    connect(m_btnImport, &QPushButton::clicked, this, &PageEdit::on_btnImport_clicked);
    connect(m_btnExport, &QPushButton::clicked, this, &PageEdit::on_btnExport_clicked);
    connect(m_btnCopy, &QPushButton::clicked, this, &PageEdit::on_btnCopy_clicked);
    connect(m_btnPaste, &QPushButton::clicked, this, &PageEdit::on_btnPaste_clicked);
    // The numbered slots below only call into the panel. Commits to the project happen in
    // setDownloadSlot and setLampValue, which are reached through these two signals.
    connect(m_settings, &GlobalSettingsPanel::downloadSlotChanged, this, &PageEdit::setDownloadSlot);
    connect(m_settings, &GlobalSettingsPanel::indicatorChanged, this, &PageEdit::setLampValue);
}

// Slot numbers go to the panel zero-based: P1 passes 0. setDownloadSlot adds 1 again, so a
// downloadSlotChanged for slot 0 becomes ModelRules slot 1 and an undo step named "P1".
void PageEdit::on_checkBoxP1_clicked(bool checked)
{
    m_settings->tickSlot(0, checked);
}

void PageEdit::on_checkBoxP2_clicked(bool checked)
{
    m_settings->tickSlot(1, checked);
}

void PageEdit::on_checkBoxP3_clicked(bool checked)
{
    m_settings->tickSlot(2, checked);
}

// index is the activated combo box row, handed on unchanged as the row of that slot's list.
void PageEdit::on_comboBoxP1_activated(int index)
{
    m_settings->chooseSlotRow(0, index);
}

void PageEdit::on_comboBoxP2_activated(int index)
{
    m_settings->chooseSlotRow(1, index);
}

void PageEdit::on_comboBoxP3_activated(int index)
{
    m_settings->chooseSlotRow(2, index);
}

// The lamp buttons pass their own number, 1 to 5, unlike the zero-based slots and indicator
// choices.
void PageEdit::on_btnLamp1_clicked()
{
    m_settings->selectLamp(1);
}

void PageEdit::on_btnLamp2_clicked()
{
    m_settings->selectLamp(2);
}

void PageEdit::on_btnLamp3_clicked()
{
    m_settings->selectLamp(3);
}

void PageEdit::on_btnLamp4_clicked()
{
    m_settings->selectLamp(4);
}

void PageEdit::on_btnLamp5_clicked()
{
    m_settings->selectLamp(5);
}

// Radio buttons 1 to 8 choose indicator values 0 to 7.
void PageEdit::on_radioButton1_clicked()
{
    m_settings->chooseIndicator(0);
}

void PageEdit::on_radioButton2_clicked()
{
    m_settings->chooseIndicator(1);
}

void PageEdit::on_radioButton3_clicked()
{
    m_settings->chooseIndicator(2);
}

void PageEdit::on_radioButton4_clicked()
{
    m_settings->chooseIndicator(3);
}

void PageEdit::on_radioButton5_clicked()
{
    m_settings->chooseIndicator(4);
}

void PageEdit::on_radioButton6_clicked()
{
    m_settings->chooseIndicator(5);
}

void PageEdit::on_radioButton7_clicked()
{
    m_settings->chooseIndicator(6);
}

void PageEdit::on_radioButton8_clicked()
{
    m_settings->chooseIndicator(7);
}
