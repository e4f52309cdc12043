#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// A profile's row in the profile tree: its name, an arrow that shows whether the row is
// expanded, and a line edit for renaming the profile in place.
class TreeItem : public QWidget
{
    Q_OBJECT

public:
    explicit TreeItem(int index, QWidget *parent = nullptr);

    // Position of the profile in the project's list.
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    QString text() const;
    void setText(const QString &text);
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    // true shows the line edit with the name and gives it the focus; false takes the edited
    // name into the label.
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }
    QLineEdit *lineEdit() const { return m_edit; }
    void setScale(double scale);

signals:
    void editFinished(int index, QString text);

private:
    void finishEditing();

    int m_index;
    QLabel *m_arrow;
    QLabel *m_label;
    QLineEdit *m_edit;
    bool m_expanded = false;
    bool m_editing = false;
    double m_scale = 1.0;
};
