#pragma once

#include <QPushButton>

class LabelImage;

namespace Ui {
class MainButton;
}

// A checkable button of the navigation column: an icon above a caption.
class MainButton : public QPushButton
{
    Q_OBJECT

public:
    explicit MainButton(QWidget *parent = nullptr);
    ~MainButton() override;

    void setScale(double scale);
    // Shows the image scaled to exactly 24×24 design pixels, whatever its own proportions.
    void setIconPath(const QString &path);
    QString iconPath() const { return m_iconPath; }
    void setCaption(const QString &text);
    QString caption() const;

private:
    Ui::MainButton *ui;
    double m_scale = 1.0;
    QString m_iconPath;
    LabelImage *m_icon;
};
