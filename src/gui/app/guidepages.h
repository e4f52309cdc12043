#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The user guide's PDF renderer lives in a module of its own that the guide dialog loads when it
// is first opened, so that the PDF library and everything it pulls in stay out of a start-up
// that never shows the guide. This is the one function the module exports.
namespace GuidePages {

// Renders up to pageCount pages (never more than the document has) of the PDF at path with the
// given resolution, in page order, into pages. False when the file cannot be read or is locked.
using RenderFunction = bool (*)(const QString &path, int pageCount, double dpi, QList<QImage> *pages);

// The exported symbol's name.
constexpr const char renderSymbol[] = "zeltRenderGuidePages";

} // namespace GuidePages
