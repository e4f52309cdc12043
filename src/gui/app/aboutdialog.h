#pragma once

#include <QDialog>

namespace Ui {
class AboutDialog;
}

// The about box: logo, product name, running version and links to the maker's web pages.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    void setScale(double scale);
    void setVersion(const QString &version);
    // Rich-text links for the home page and the contact page.
    void setLinks(const QString &home, const QString &contact);
    QString versionText() const;

private:
    Ui::AboutDialog *ui;
    double scale = 1.0;
};
