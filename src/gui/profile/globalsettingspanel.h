#pragma once

#include <QList>
#include <QWidget>

class ProjectEditor;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The project's global settings on the profile page: which profiles go into the keyboard's three
// download slots and what each indicator lamp shows. It draws them from the open project and
// reports each choice the user makes; the page turns a choice into a change of the project.
class GlobalSettingsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit GlobalSettingsPanel(const ProjectEditor *editor, QWidget *parent = nullptr);

    void setTexts(const QString &globalCaption, const QString &downloadCaption, const QString &labelFormat,
        const QString &indicatorCaption, const QString &blankCaption);

    // The slots, the lamps shown for the model and the first lamp's choice.
    void showProject();
    // The slot lists name the profiles: again after a profile is renamed.
    void fillSlots();

    // What the user does, by slot 0..2, lamp 1..5 (0: none) and indicator choice 0..7.
    void tickSlot(int slot, bool checked);
    void chooseSlotRow(int slot, int row);
    void selectLamp(int lamp);
    void chooseIndicator(int choice);

    // The heading is set bold only once the page shows: a bold face of the Chinese fonts is a
    // few megabytes that the first window does not need.
    void showHeadingBold();

signals:
    // Download slot 0..2 is to name profileIndex (0: none).
    void downloadSlotChanged(int slot, int profileIndex);
    // Indicator lamp 0..4 is to show value.
    void indicatorChanged(int lamp, int value);

private:
    void showLamps();

    const ProjectEditor *m_editor;
    // Profile index behind each row of the slot boxes.
    QList<int> m_slotProfiles;
    QLabel *m_labGlobal = nullptr;
    QLabel *m_labDownload = nullptr;
    QLabel *m_labIndicator = nullptr;
    QCheckBox *m_slotChecks[3] = {};
    QLabel *m_slotLabels[3] = {};
    QComboBox *m_slotBoxes[3] = {};
    QWidget *m_lampGroup = nullptr;
    QPushButton *m_lampButtons[5] = {};
    QRadioButton *m_radios[8] = {};
    QButtonGroup *m_radioGroup = nullptr;
};
