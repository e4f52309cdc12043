/*
 * Builds the profile page's global settings: three download slots, each with a check box and a
 * profile list, up to five lamp buttons, and eight indicator choices. The panel only reads the
 * project through the editor and reports each user action as downloadSlotChanged or
 * indicatorChanged. m_slotProfiles maps each row of the slot lists to a profile index, and
 * fillSlots rebuilds it together with the lists. The checked lamp button decides which lamp's
 * value the radios show and which lamp a radio click reports.
 */
#include "globalsettingspanel.h"

#include "edit/projecteditor.h"
#include "model/modelrules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Indicator choices: what each radio stores in the lamp item.
constexpr int lampValues[8] = {1, 2, 4, 8, 16, 32, 64, 0};

} // namespace

GlobalSettingsPanel::GlobalSettingsPanel(const ProjectEditor *editor, QWidget *parent)
    : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("globalSettings"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_labGlobal = new QLabel(this);
    m_labGlobal->setObjectName(QStringLiteral("labGlobal"));
    layout->addWidget(m_labGlobal);
    m_labDownload = new QLabel(this);
    m_labDownload->setObjectName(QStringLiteral("labDownload"));
    layout->addWidget(m_labDownload);
    auto *slotGrid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        m_slotChecks[i] = new QCheckBox(this);
        m_slotChecks[i]->setObjectName(QStringLiteral("checkBoxP%1").arg(i + 1));
        m_slotLabels[i] = new QLabel(QStringLiteral("P%1：").arg(i + 1), this);
        m_slotLabels[i]->setObjectName(QStringLiteral("labP%1").arg(i + 1));
        m_slotBoxes[i] = new QComboBox(this);
        m_slotBoxes[i]->setObjectName(QStringLiteral("comboBoxP%1").arg(i + 1));
        slotGrid->addWidget(m_slotChecks[i], i, 0);
        slotGrid->addWidget(m_slotLabels[i], i, 1);
        slotGrid->addWidget(m_slotBoxes[i], i, 2);
        // Each lambda captures its own copy of i, so every check box and list reports its own
        // slot, 0..2.
        connect(m_slotChecks[i], &QCheckBox::clicked, this, [this, i](bool checked) { tickSlot(i, checked); });
        connect(m_slotBoxes[i], qOverload<int>(&QComboBox::activated), this,
            [this, i](int row) { chooseSlotRow(i, row); });
    }
    slotGrid->setColumnStretch(2, 1);
    layout->addLayout(slotGrid);

    m_lampGroup = new QWidget(this);
    m_lampGroup->setObjectName(QStringLiteral("lampGroup"));
    auto *lampLayout = new QVBoxLayout(m_lampGroup);
    lampLayout->setContentsMargins(0, 0, 0, 0);
    m_labIndicator = new QLabel(m_lampGroup);
    m_labIndicator->setObjectName(QStringLiteral("labIndicator"));
    lampLayout->addWidget(m_labIndicator);
    auto *lampRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        // Buttons are captioned 1..5 and report the lamp as 1..5 to selectLamp.
        m_lampButtons[i] = new QPushButton(QString::number(i + 1), m_lampGroup);
        m_lampButtons[i]->setObjectName(QStringLiteral("btnLamp%1").arg(i + 1));
        m_lampButtons[i]->setCheckable(true);
        m_lampButtons[i]->setFocusPolicy(Qt::NoFocus);
        m_lampButtons[i]->setFixedSize(28, 24);
        // A checked button is drawn filled in green, which marks the lamp whose choice the radios
        // show.
        m_lampButtons[i]->setStyleSheet(QStringLiteral(
            "QPushButton{border:1px solid rgb(190,190,190);background:white;}"
            "QPushButton:checked{border:1px solid rgb(105,170,17);background:rgb(105,170,17);color:white;}"));
        lampRow->addWidget(m_lampButtons[i]);
        connect(m_lampButtons[i], &QPushButton::clicked, this, [this, i] { selectLamp(i + 1); });
    }
    lampRow->addStretch(1);
    lampLayout->addLayout(lampRow);
    auto *radioGrid = new QGridLayout;
    // The group makes the eight radios exclusive. selectLamp turns this off for a moment so all of
    // them can be cleared.
    m_radioGroup = new QButtonGroup(this);
    const QStringList captions = {QStringLiteral("Num Lock"), QStringLiteral("Caps Lock"),
        QStringLiteral("Scroll Lock"), QStringLiteral("Win Lock"), QStringLiteral("P1"), QStringLiteral("P2"),
        QStringLiteral("P3"), QStringLiteral("空")};
    for (int i = 0; i < 8; ++i) {
        m_radios[i] = new QRadioButton(captions.at(i), m_lampGroup);
        m_radios[i]->setObjectName(QStringLiteral("radioButton%1").arg(i + 1));
        m_radioGroup->addButton(m_radios[i]);
        // The radios fill a grid two per row: i / 2 gives the row and i % 2 the column, so radio 5
        // sits in row 2, column 1.
        radioGrid->addWidget(m_radios[i], i / 2, i % 2);
        connect(m_radios[i], &QRadioButton::clicked, this, [this, i] { chooseIndicator(i); });
    }
    lampLayout->addLayout(radioGrid);
    layout->addWidget(m_lampGroup);
}

void GlobalSettingsPanel::setTexts(const QString &globalCaption, const QString &downloadCaption,
    const QString &labelFormat, const QString &indicatorCaption, const QString &blankCaption)
{
    m_labGlobal->setText(globalCaption);
    m_labDownload->setText(downloadCaption);
    // labelFormat holds a %1 placeholder. With "%1：" and the caption "P2", the label reads "P2：".
    m_labIndicator->setText(QString(labelFormat).arg(indicatorCaption));
    for (int i = 0; i < 3; ++i)
        m_slotLabels[i]->setText(QString(labelFormat).arg(QStringLiteral("P%1").arg(i + 1)));
    // Radio 7 stores the table's last value and is the only radio whose caption changes with the
    // language.
    m_radios[7]->setText(blankCaption);
}

void GlobalSettingsPanel::showHeadingBold()
{
    m_labGlobal->setStyleSheet(QStringLiteral("font-weight:bold;"));
}

void GlobalSettingsPanel::showProject()
{
    fillSlots();
    showLamps();
}

void GlobalSettingsPanel::fillSlots()
{
    const Project shown = m_editor->project();
    // The index list is rebuilt in the same order as the list rows, so row r of every slot list
    // names the profile m_slotProfiles[r].
    m_slotProfiles.clear();
    for (const Profile &profile : shown.profiles())
        m_slotProfiles.append(profile.index());
    for (int slot = 0; slot < 3; ++slot) {
        QComboBox *box = m_slotBoxes[slot];
        box->clear();
        for (const Profile &profile : shown.profiles())
            box->addItem(profile.name());
        // Slots are passed to the model rules 1-based (1..3), while the widgets are 0-based. A
        // value below 1 means the slot is empty.
        const int value = ModelRules::downloadSlot(shown, slot + 1);
        if (value < 1) {
            box->setCurrentIndex(0);
            m_slotChecks[slot]->setChecked(false);
        } else {
            // A slot may still name a profile that was deleted; then no row is shown for it.
            box->setCurrentIndex(m_slotProfiles.indexOf(value));
            m_slotChecks[slot]->setChecked(true);
        }
    }
}

void GlobalSettingsPanel::tickSlot(int slot, bool checked)
{
    // Nothing is reported while no project is open.
    if (!m_editor->isOpen())
        return;
    const int row = m_slotBoxes[slot]->currentIndex();
    // Unticking, or ticking with no valid row, reports 0, which means the slot is empty.
    const int value = checked && row >= 0 && row < m_slotProfiles.size() ? m_slotProfiles.at(row) : 0;
    emit downloadSlotChanged(slot, value);
}

void GlobalSettingsPanel::chooseSlotRow(int slot, int row)
{
    // A row chosen in an unticked slot is only shown. It is reported once the slot is ticked.
    if (!m_editor->isOpen() || !m_slotChecks[slot]->isChecked() || row < 0 || row >= m_slotProfiles.size())
        return;
    emit downloadSlotChanged(slot, m_slotProfiles.at(row));
}

void GlobalSettingsPanel::showLamps()
{
    // The model's lamp count is clamped to 0..5 to match the five buttons. With 0 lamps the whole
    // group is hidden.
    const int lampSize = qBound(0, m_editor->project().lampSize(), 5);
    for (int i = 0; i < 5; ++i)
        m_lampButtons[i]->setVisible(i < lampSize);
    m_lampGroup->setVisible(lampSize > 0);
    selectLamp(lampSize > 0 ? 1 : 0);
}

void GlobalSettingsPanel::selectLamp(int lamp)
{
    for (int i = 0; i < 5; ++i)
        m_lampButtons[i]->setChecked(i == lamp - 1);
    const QList<LampItem> lamps = m_editor->project().lamps();
    // With no such lamp the value is -1, which is not in lampValues, so every radio ends up
    // unchecked.
    const int value = lamp >= 1 && lamp - 1 < lamps.size() ? lamps.at(lamp - 1).value() : -1;
    // An exclusive button group will not let its checked button be unchecked through
    // setChecked(false), so exclusivity is off while the radios are set.
    m_radioGroup->setExclusive(false);
    for (int i = 0; i < 8; ++i)
        m_radios[i]->setChecked(lampValues[i] == value);
    m_radioGroup->setExclusive(true);
}

void GlobalSettingsPanel::chooseIndicator(int choice)
{
    if (!m_editor->isOpen())
        return;
    int lamp = 0;
    // The last checked button wins and is reported 0-based, 0..4. With none checked, lamp 0 is
    // reported.
    for (int i = 0; i < 5; ++i) {
        if (m_lampButtons[i]->isChecked())
            lamp = i;
    }
    emit indicatorChanged(lamp, lampValues[choice]);
}
