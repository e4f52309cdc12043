// The module that renders the user guide's pages with poppler; loaded by the guide dialog.

// poppler-qt5's annotation header still declares QLinkedList members, which the project-wide
// deprecation cut-off hides; this file alone lets them through. It must precede every Qt header.
#undef QT_DISABLE_DEPRECATED_BEFORE
#define QT_DISABLE_DEPRECATED_BEFORE 0x050E00

#include "app/guidepages.h"

#include <memory>
#include <poppler-qt5.h>
#include <type_traits>

extern "C" Q_DECL_EXPORT bool zeltRenderGuidePages(
    const QString &path, int pageCount, double dpi, QList<QImage> *pages)
{
    // Checked against the header's type, so the dialog and the module cannot drift apart.
    static_assert(std::is_same<decltype(&zeltRenderGuidePages), GuidePages::RenderFunction>::value,
        "the exported renderer must match GuidePages::RenderFunction");
    std::unique_ptr<Poppler::Document> document(Poppler::Document::load(path));
    if (!document || document->isLocked())
        return false;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const int count = qMin(pageCount, document->numPages());
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Poppler::Page> page(document->page(i));
        if (page)
            pages->append(page->renderToImage(dpi, dpi));
    }
    return true;
}
