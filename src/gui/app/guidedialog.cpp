// poppler-qt5's annotation header still declares QLinkedList members, which the project-wide
// deprecation cut-off hides; this file alone lets them through. It must precede every Qt header.
#undef QT_DISABLE_DEPRECATED_BEFORE
#define QT_DISABLE_DEPRECATED_BEFORE 0x050E00

#include "guidedialog.h"

#include "ui_guidedialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>
#include <poppler-qt5.h>

GuideDialog::GuideDialog(QWidget *parent) : QDialog(parent), ui(new Ui::GuideDialog)
{
    ui->setupUi(this);
}

GuideDialog::~GuideDialog()
{
    delete ui;
}

void GuideDialog::setScale(double value)
{
    scale = value;
    setFixedSize(int(860 * scale), int(500 * scale));
}

QString GuideDialog::guidePath(const QString &dataFolder, const QString &appFolder, const QString &language)
{
    const QString name = language == QLatin1String("en") ? QStringLiteral("/pdf/guide_en.pdf")
                                                         : QStringLiteral("/pdf/guide.pdf");
    if (QFileInfo(dataFolder + name).isFile())
        return dataFolder + name;
    if (QFileInfo(appFolder + name).isFile())
        return appFolder + name;
    return {};
}

int GuideDialog::pageCount(const QString &language)
{
    return language == QLatin1String("en") ? 12 : 10;
}

int GuideDialog::renderPages(const QString &pdfPath, int pageCount)
{
    m_pages = 0;
    std::unique_ptr<Poppler::Document> document(Poppler::Document::load(pdfPath));
    if (!document || document->isLocked())
        return 0;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);

    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("guideArea"));
    area->setGeometry(0, 0, int(860 * scale), int(500 * scale));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    const int pages = qMin(pageCount, document->numPages());
    const double dpi = 100 * scale;
    int lastHeight = 0;
    for (int i = 0; i < pages; ++i) {
        std::unique_ptr<Poppler::Page> page(document->page(i));
        if (!page)
            continue;
        const QImage image = page->renderToImage(dpi, dpi);
        auto *label = new QLabel;
        label->setPixmap(QPixmap::fromImage(image));
        layout->addWidget(label);
        lastHeight = image.height();
        ++m_pages;
    }
    // Sized for the pages actually shown, so the column does not scroll into empty space.
    content->resize(int(860 * scale), int(lastHeight * m_pages * scale));
    content->setMinimumHeight(layout->sizeHint().height());
    area->setWidget(content);
    area->show();
    return m_pages;
}
