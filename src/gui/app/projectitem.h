#pragma once

#include <QWidget>

class LabelImage;

namespace Ui {
class ProjectItem;
}

// One row of the welcome page's project list: a folder icon, the row number, the project's
// name and its path.
class ProjectItem : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectItem(QWidget *parent = nullptr);
    ~ProjectItem() override;

    void setScale(double scale);
    void setItem(int number, const QString &name, const QString &path);

    QString indexText() const;
    QString nameText() const;
    // The whole path, also when the row shows it shortened.
    QString pathText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPath();

    Ui::ProjectItem *ui;
    LabelImage *m_icon;
    QString m_path;
};
