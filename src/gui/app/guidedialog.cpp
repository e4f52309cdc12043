#include "guidedialog.h"

#include "guidepages.h"
#include "shell/trace.h"
#include "ui_guidedialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Where the renderer module is: in the library folder of the installation the executable belongs
// to, or, for an executable of the build tree (the program, tests), where the build put it. Only
// these fixed places are tried; no search path decides what code is loaded.
QStringList rendererCandidates()
{
    const QString appDir = QDir::cleanPath(QCoreApplication::applicationDirPath());
    QStringList candidates {QDir::cleanPath(appDir + QStringLiteral("/../")
        + QStringLiteral(ZELT_GUIDE_MODULE_DIR) + QLatin1Char('/') + QStringLiteral(ZELT_GUIDE_MODULE_NAME))};
    const QString buildRoot = QDir::cleanPath(QStringLiteral(ZELT_BUILD_ROOT));
    if (appDir.startsWith(buildRoot + QLatin1Char('/')))
        candidates.append(QStringLiteral(ZELT_GUIDE_MODULE_FILE));
    return candidates;
}

GuidePages::RenderFunction renderer()
{
    // Loaded once and kept for the life of the program.
    static const GuidePages::RenderFunction function = [] {
        QStringList failures;
        for (const QString &path : rendererCandidates()) {
            if (!QFileInfo(path).isFile())
                continue;
            QLibrary library(path);
            if (auto found
                = reinterpret_cast<GuidePages::RenderFunction>(library.resolve(GuidePages::renderSymbol)))
                return found;
            failures.append(library.errorString());
        }
        ZELT_TRACE(QStringLiteral("user guide renderer not loaded: ")
            + (failures.isEmpty() ? rendererCandidates().join(QStringLiteral(", "))
                                  : failures.join(QStringLiteral("; "))));
        return GuidePages::RenderFunction(nullptr);
    }();
    return function;
}

} // namespace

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
    const double dpi = 100 * scale;
    QList<QImage> images;
    const GuidePages::RenderFunction render = renderer();
    if (!render || !render(pdfPath, pageCount, dpi, &images))
        return 0;

    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("guideArea"));
    area->setGeometry(0, 0, int(860 * scale), int(500 * scale));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    int lastHeight = 0;
    for (const QImage &image : qAsConst(images)) {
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
