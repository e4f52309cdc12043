#pragma once

#include <QWidget>

namespace Ui {
class MacroItem;
}

// One row of the macro list: the macro's name, renamed in place through a line edit that shows
// only while the user renames.
class MacroItem : public QWidget
{
    Q_OBJECT

public:
    explicit MacroItem(const QString &name, QWidget *parent = nullptr);
    ~MacroItem() override;

    QString name() const;
    void setName(const QString &name);
    // Shows the line edit with the name selected and gives it the focus.
    void startRename();
    bool isRenaming() const;
    // The number of events against the most the keyboard holds; shown in red beyond it.
    void setEventCount(int count, int limit, const QString &toolTip);
    QString eventCountText() const;

signals:
    // The new name, once the user has finished renaming (never empty).
    void lineEdit_on_returnPressed(QString text);
    // Renaming ended with an empty name, which is not taken.
    void emptyNameRefused();

public slots:
    void on_lineEdit_textChanged(const QString &text);
    void on_lineEdit_editingFinished();

private:
    Ui::MacroItem *ui;
};
