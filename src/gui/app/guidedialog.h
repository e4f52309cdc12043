#pragma once

#include <QDialog>

namespace Ui {
class GuideDialog;
}

// The user guide: the pages of a PDF manual rendered into a scrolling column of images.
class GuideDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GuideDialog(QWidget *parent = nullptr);
    ~GuideDialog() override;

    void setScale(double scale);
    // Renders up to pageCount pages (never more than the document has). An unreadable or
    // locked file shows no pages. Returns the number of pages shown.
    int renderPages(const QString &pdfPath, int pageCount);
    int pagesShown() const { return m_pages; }

    // The guide for a language: "/pdf/guide_en.pdf" for "en", "/pdf/guide.pdf" otherwise,
    // under the data folder or else beside the executable; empty when neither exists.
    static QString guidePath(const QString &dataFolder, const QString &appFolder, const QString &language);
    // 12 pages for English, 10 for Chinese.
    static int pageCount(const QString &language);

private:
    Ui::GuideDialog *ui;
    double scale = 1.0;
    int m_pages = 0;
};
