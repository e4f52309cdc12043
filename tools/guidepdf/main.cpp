// Typesets a user guide written in Markdown into a PDF with Qt's PDF writer. The build runs
// it for each language; a guide that grows past its page budget fails the build, because the
// program shows a fixed number of pages.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: guidepdf INPUT.md OUTPUT.pdf MAX_PAGES FONT_FAMILY TITLE\n");
        return 2;
    }
    QFile input(args.at(1));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "guidepdf: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString markdown = QString::fromUtf8(input.readAll());
    const int maxPages = args.at(3).toInt();

    QPdfWriter writer(args.at(2));
    writer.setTitle(args.at(5));
    writer.setCreator(QStringLiteral("Varnok Zelt Compiler"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));

    QTextDocument document;
    // Lay the text out in the writer's resolution, so that point sizes mean points on paper.
    document.documentLayout()->setPaintDevice(&writer);
    QFont font(args.at(4));
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(QStringLiteral("code { background-color: #EEEEEE; }"));
    document.setMarkdown(markdown);

    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    document.setPageSize(page.size());
    const int pages = document.pageCount();
    if (maxPages > 0 && pages > maxPages) {
        std::fprintf(stderr, "guidepdf: %s needs %d pages, at most %d allowed\n",
            qPrintable(QFileInfo(args.at(1)).fileName()), pages, maxPages);
        QFile::remove(args.at(2));
        return 1;
    }

    QPainter painter(&writer);
    const QSizeF size = page.size();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -i * size.height());
        document.drawContents(&painter, QRectF(0, i * size.height(), size.width(), size.height()));
        painter.restore();
        // Page number at the foot.
        QFont foot(args.at(4));
        foot.setPointSizeF(8);
        painter.setFont(foot);
        painter.setPen(Qt::gray);
        painter.drawText(QRectF(0, size.height() - 40, size.width(), 40), Qt::AlignRight | Qt::AlignBottom,
            QStringLiteral("%1 / %2").arg(i + 1).arg(pages));
    }
    painter.end();
    std::printf("%s: %d pages\n", qPrintable(QFileInfo(args.at(2)).fileName()), pages);
    return 0;
}
