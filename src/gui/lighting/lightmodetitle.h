#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

// One summary row of the lighting tab: a preset's check box and title, what its key area and
// light strip run, and the button that opens the preset in the editor.
class LightModeTitle : public QWidget
{
    Q_OBJECT

public:
    explicit LightModeTitle(QWidget *parent = nullptr);

    void setScale(double scale);
    void setIndex(int index);
    int index() const { return m_index; }
    void setState(int state);
    int state() const;
    void setTitle(const QString &text);
    void setEditText(const QString &text);
    void setKeyText(const QString &text);
    void setStripText(const QString &text);
    void setKeyVisible(bool visible);
    void setStripVisible(bool visible);

    QString title() const;
    QString keyText() const;
    QString stripText() const;
    bool isKeyTextVisible() const;
    bool isStripTextVisible() const;
    QPushButton *editButton() const { return m_edit; }
    QCheckBox *checkButton() const { return m_check; }

signals:
    void editButtonClicked(int index);
    void checkButtonClicked(int index, int state);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    double m_scale = 1.0;
    int m_index = 0;
    bool m_keyVisible = true;
    bool m_stripVisible = true;
    QCheckBox *m_check;
    QLabel *m_title;
    QLabel *m_key;
    QLabel *m_strip;
    QPushButton *m_edit;
};
