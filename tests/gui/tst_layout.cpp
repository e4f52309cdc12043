// Every page and dialog at the screen sizes people have, in both languages: every visible control
// lies inside its window and is not cut off by its parent, no two sibling controls cover each
// other, and every caption fits its control. The same program runs a second time with
// QT_SCALE_FACTOR=2 for a 3840x2160 screen at device pixel ratio 2.

#include "app/aboutdialog.h"
#include "app/guidedialog.h"
#include "app/pagewelcome.h"
#include "app/projectdialog.h"
#include "app/uiscale.h"
#include "app/updatedialog.h"
#include "device/writedialog.h"
#include "lighting/palette.h"
#include "projectwindowfixture.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTextDocument>

namespace {

// Siblings that cover each other on purpose: the parent (class or object name), the two
// children (object names; empty for any) and why.
struct Stacking
{
    // Either a class name or an object name, since matches compares against both.
    const char *parent;
    const char *first;
    const char *second;
    const char *reason;
};
// Each entry permits an overlap with its two children in either order; an entry whose children are
// both empty permits any pair under that parent.
const Stacking IntendedStacking[] = {
    {"ZeltButton", "", "", "a key cap draws its icon over its face, which shows the selected look"},
    {"DeviceView", "RibbonWindow", "", "the lighting overlay lies over the key caps to pick a centre point"},
    {"DeviceView", "LightAnimationView", "", "the playing lighting picture lies over the key caps it colours"},
};

// True when name is empty, equals the object name, or equals the class name; for example
// "ZeltButton" matches every widget of that class whatever its object name.
bool matches(const QWidget *widget, const char *name)
{
    return !*name || widget->objectName() == QLatin1String(name)
        || QLatin1String(widget->metaObject()->className()) == QLatin1String(name);
}

bool stackingAllowed(const QWidget *parent, const QWidget *a, const QWidget *b)
{
    // Both orders of the pair are tried, so the table never needs a pair listed twice; the first
    // entry that fits allows the overlap.
    for (const Stacking &s : IntendedStacking) {
        if (matches(parent, s.parent)
            && ((matches(a, s.first) && matches(b, s.second))
                || (matches(a, s.second) && matches(b, s.first))))
            return true;
    }
    return false;
}

QString nameOf(const QWidget *widget)
{
    // Builds a '/'-joined path from the widget's window down to the widget, using the class name
    // wherever the object name is empty.
    QStringList parts;
    // After the window itself is prepended, the step yields null and the loop ends, so a dialog's
    // path never runs into the main window.
    for (const QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        parts.prepend(
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return parts.join(QLatin1Char('/'));
}

// Parts a composite control draws for itself, and rows of a list that scroll.
bool insideComposite(const QWidget *widget)
{
    // Starts at the parent, so a spin box, combo box, item view or tab bar is itself still checked
    // and only its descendants are skipped; the walk stops at the window.
    for (const QWidget *w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
            || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w))
            return true;
    }
    return false;
}

// Content inside a scrolling frame is reached by scrolling: the frame's view is no cut.
bool scrollView(const QWidget *widget)
{
    // Only the viewport that is the direct child of a scroll area counts, because its contents are
    // allowed to extend past it.
    const auto *frame = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return frame && frame->viewport() == widget;
}

bool shown(const QWidget *widget)
{
    // Windows have no parent area to fit inside, and zero-sized widgets can neither be cut off nor
    // cover a sibling.
    return widget->isVisible() && !widget->isWindow() && widget->width() > 0 && widget->height() > 0;
}

QString place(const QWidget *widget)
{
    // Geometry relative to the parent, used only in fault messages.
    const QRect g = widget->geometry();
    return QStringLiteral("[%1,%2 %3x%4]").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

QRect inWindow(const QWidget *widget)
{
    // Maps the top-left corner into window coordinates so that a widget and ancestors at any depth
    // compare in one frame.
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The space a caption needs beside what the font measures: anti-aliasing may reach a pixel out.
constexpr int Slack = 1;

// Measures text as a single line, so the width is the bounding width while the height is the
// font's line height. With Slack 1, a caption 81 wide fits a room 80 wide, but one 82 wide is a
// fault.
void checkText(const QWidget *widget, const QString &text, const QRect &room, QStringList *faults)
{
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(widget->font());
    // The huge rectangle keeps the measurement from being clipped; Qt::TextShowMnemonic leaves the
    // '&' shortcut markers unmeasured.
    const QRect needed = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextShowMnemonic, text);
    if (needed.width() > room.width() + Slack || metrics.height() > room.height() + Slack)
        faults->append(QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                           .arg(nameOf(widget), text)
                           .arg(needed.width())
                           .arg(metrics.height())
                           .arg(room.width())
                           .arg(room.height()));
}

// The first cast that fits decides which style sub-rectangle is the room for the caption; widgets
// that are none of these kinds get no caption check.
void checkCaption(QWidget *widget, QStringList *faults)
{
    QStyle *style = widget->style();
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        QStyleOptionButton option;
        // initFrom takes the widget's rectangle, state and font into the option, so the style
        // computes the room from the real geometry.
        option.initFrom(box);
        option.text = box->text();
        checkText(box, box->text(), style->subElementRect(QStyle::SE_CheckBoxContents, &option, box), faults);
    } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        checkText(radio, radio->text(), style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio),
            faults);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // The icon shares the content area, so its width plus 4 pixels is taken from the room
        // before the text is measured.
        if (!button->icon().isNull())
            room.setWidth(room.width() - button->iconSize().width() - 4);
        checkText(button, button->text(), room, faults);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        // Labels that show a pixmap, or no text, have no caption to measure.
        if (label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
            return;
        const QRect room = label->contentsRect().marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
        // Rich text is laid out by a QTextDocument with the label's font and no margin, so tags
        // are not measured as characters.
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            QTextDocument document;
            document.setDocumentMargin(0);
            document.setDefaultFont(label->font());
            document.setHtml(label->text());
            // Without a text width the document would lay out on one line; with it the text wraps
            // and the height becomes the real test.
            if (label->wordWrap())
                document.setTextWidth(room.width());
            const QSizeF needed = document.size();
            if (needed.width() > room.width() + Slack || needed.height() > room.height() + Slack)
                faults->append(QStringLiteral("%1: \"%2\" needs %3x%4, has %5x%6")
                                   .arg(nameOf(label), label->text())
                                   .arg(qCeil(needed.width()))
                                   .arg(qCeil(needed.height()))
                                   .arg(room.width())
                                   .arg(room.height()));
        } else if (label->wordWrap()) {
            // Wraps within the room's width; a single word longer than that width still makes
            // needed wider than room.
            const QRect needed
                = QFontMetrics(label->font()).boundingRect(room, Qt::TextWordWrap, label->text());
            if (needed.height() > room.height() + Slack || needed.width() > room.width() + Slack)
                faults->append(QStringLiteral("%1: \"%2\" wraps to %3 high, has %4")
                                   .arg(nameOf(label), label->text())
                                   .arg(needed.height())
                                   .arg(room.height()));
        } else {
            checkText(label, label->text(), room, faults);
        }
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        // The edit field is what remains of the combo box after its drop-down arrow.
        const QRect room
            = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // Any item may become the shown one.
        for (int i = 0; i < combo->count(); ++i)
            checkText(combo, combo->itemText(i), room, faults);
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // Line edits inside spin boxes and combo boxes are left to their owners.
        if (insideComposite(edit))
            return;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth
            = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        // The line edit keeps two pixels free on either side of its text.
        const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins())
                               .adjusted(2, 0, -2, 0);
        // When the edit is empty the placeholder is what shows, so that is what gets measured.
        checkText(edit, edit->text().isEmpty() ? edit->placeholderText() : edit->text(), room, faults);
    }
}

// Checks one window as it is shown now; where names the state for the report.
QStringList inspect(QWidget *window, const QString &where)
{
    // For each shown widget, inspect checks three things: that every ancestor up to the window or
    // a scroll viewport contains it, that its caption fits, and that its direct children do not
    // overlap. The report lists faults in widget order.
    QStringList faults;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // Widgets whose window is another window, such as a dialog left open, belong to a separate
        // inspect call.
        if (!shown(widget) || widget->window() != window || insideComposite(widget))
            continue;
        // Inside the window and not cut off by any parent.
        for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            // Past a scroll viewport, the content is reached by scrolling, so outer ancestors are
            // not compared.
            if (scrollView(parent))
                break;
            const QRect room = parent->isWindow() ? parent->rect() : inWindow(parent);
            if (!room.contains(inWindow(widget))) {
                const QRect r = inWindow(widget);
                faults.append(QStringLiteral("%1 at %2,%3 %4x%5 is cut off by %6 %7")
                                  .arg(nameOf(widget))
                                  .arg(r.x())
                                  .arg(r.y())
                                  .arg(r.width())
                                  .arg(r.height())
                                  .arg(nameOf(parent), place(parent)));
                // Only the nearest ancestor that cuts the widget is reported; the outer ones would
                // mostly repeat it.
                break;
            }
            if (parent->isWindow())
                break;
        }
        checkCaption(widget, &faults);
        // Siblings that cover each other.
        QList<QWidget *> children;
        // Only direct, shown children are collected; deeper widgets are compared with each other
        // when the outer loop reaches their own parent.
        for (QObject *object : widget->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && shown(child))
                children.append(child);
        }
        // Composites and scroll areas place their own parts on top of one another, so their
        // children skip the overlap check; their containment and caption were already checked
        // above.
        if (qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QComboBox *>(widget)
            || qobject_cast<QAbstractScrollArea *>(widget) || qobject_cast<QTabBar *>(widget))
            continue;
        // Each unordered pair is tested once, so 4 children give 6 comparisons.
        for (int i = 0; i < children.size(); ++i) {
            for (int j = i + 1; j < children.size(); ++j) {
                // QRect edges are inclusive, so rectangles that only touch do not count as
                // overlapping; for example, (0,0 10x10) and (10,0 10x10) pass.
                if (children.at(i)->geometry().intersects(children.at(j)->geometry())
                    && !stackingAllowed(widget, children.at(i), children.at(j)))
                    faults.append(QStringLiteral("%1 %2 and %3 %4 cover each other")
                                      .arg(nameOf(children.at(i)), place(children.at(i)),
                                          nameOf(children.at(j)), place(children.at(j))));
            }
        }
    }
    // Each fault is prefixed with the state name and the window size, for example "welcome in
    // 1366x728: ...".
    const QString size = QStringLiteral(" in %1x%2: ").arg(window->width()).arg(window->height());
    for (QString &fault : faults)
        fault.prepend(where + size);
    return faults;
}

// Finds the first visible top-level widget of type T, so a dialog that an action has just opened
// can be reached without holding a pointer to it.
template<typename T> T *openWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

} // namespace

// Registers QMargins so it can serve as a QTest data column.
Q_DECLARE_METATYPE(QMargins)

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void openingSizeFitsTheScreen_data();
    void openingSizeFitsTheScreen();
    void textNeverBelowTheDesktopFont();
    void iconsAreDrawnForTheScreen();
    void windowOpensToFitItsScreen();
    void pagesFollowTheWindow();
    void everyScreenShowsEverything_data();
    void everyScreenShowsEverything();
};

void TestLayout::openingSizeFitsTheScreen_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("expected");
    // When the available area is larger than the 1280x710 design, the result stays at the design
    // size.
    QTest::newRow("room to spare") << QSize(1920, 1040) << QMargins() << QSize(1280, 710);
    QTest::newRow("exactly the design") << QSize(1280, 710) << QMargins() << QSize(1280, 710);
    // 1366 - 2 = 1364 is capped to 1280, and 728 - 30 - 1 = 697, so only the height shrinks.
    QTest::newRow("laptop with a panel and frame")
        << QSize(1366, 728) << QMargins(1, 30, 1, 1) << QSize(1280, 697);
    QTest::newRow("narrow") << QSize(1024, 740) << QMargins() << QSize(1024, 710);
    // Both limits apply: 800 - 2 - 2 = 796 and 600 - 20 - 2 = 578.
    QTest::newRow("small both ways") << QSize(800, 600) << QMargins(2, 20, 2, 2) << QSize(796, 578);
    // An empty area still yields a 1x1 window rather than a zero size.
    QTest::newRow("no area") << QSize(0, 0) << QMargins() << QSize(1, 1);
}

void TestLayout::openingSizeFitsTheScreen()
{
    QFETCH(QSize, available);
    QFETCH(QMargins, frame);
    QFETCH(QSize, expected);
    QCOMPARE(UiScale::openingSize(available, frame), expected);
}

void TestLayout::textNeverBelowTheDesktopFont()
{
    const int desktop = UiScale::desktopFontPixels();
    QVERIFY(desktop > 0);
    // The design size times the scale is raised to the desktop size when it falls below it: 14 ×
    // 0.25 = 3.5 becomes desktop.
    QCOMPARE(UiScale::fontPixels(14, 0.25), desktop);
    QCOMPARE(UiScale::fontPixels(1, 1.0), desktop);
    QCOMPARE(UiScale::fontPixels(desktop + 4, 1.0), desktop + 4);
    // Above the desktop size, the design size is simply multiplied: (desktop + 4) × 2.
    QCOMPARE(UiScale::fontPixels(desktop + 4, 2.0), 2 * (desktop + 4));
    // Design at 1280x710 is scale 1; the scale is whatever keeps the whole design in view.
    QCOMPARE(UiScale::scaleFor(QSize(1280, 710)), 1.0);
    // The smaller of the two ratios wins: 2560/1280 = 2 but 1000/710 ≈ 1.41, so the height limits
    // the scale.
    QCOMPARE(UiScale::scaleFor(QSize(2560, 1000)), 1000.0 / 710);
    QCOMPARE(UiScale::scaleFor(QSize(640, 710)), 0.5);
}

void TestLayout::iconsAreDrawnForTheScreen()
{
    // A drawing rendered at twice the pixels has edges at its own resolution: more distinct
    // partly covered pixels than the 48-pixel bitmap blown up, which only smears its own.
    const QPixmap sharp = UiScale::icon(QStringLiteral(":/image/icon_compile.png"), QSize(48, 48), 2.0);
    // A 48x48 icon at ratio 2 is a 96x96 pixmap that reports ratio 2.
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(sharp.size(), QSize(96, 96));
    const QImage drawn = sharp.toImage();
    QImage direct(96, 96, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::transparent);
    {
        QSvgRenderer renderer(QStringLiteral(":/image/icon_compile.svg"));
        QVERIFY(renderer.isValid());
        QPainter painter(&direct);
        renderer.render(&painter);
    }
    direct.setDevicePixelRatio(2.0);
    // The icon's pixels equal a direct rendering of the .svg of the same name, so icon() draws
    // from the drawing rather than scaling the bitmap.
    QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied), direct);
    const QImage blownUp = QImage(QStringLiteral(":/image/icon_compile.png"))
                               .scaled(96, 96, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    direct.setDevicePixelRatio(1.0);
    // Smooth scaling of the 48-pixel bitmap gives different pixels from the drawing, so the
    // comparison above can tell the two apart.
    QVERIFY(blownUp != direct);
    // Images that are drawings under a bitmap's name are drawn too.
    const QString arrowPath = QStringLiteral(":/image/ribbon_arrow_in.png");
    const QImage arrow = UiScale::icon(arrowPath, QSize(10, 10), 2.0).toImage();
    QFile file(arrowPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file at the .png path is handed to QSvgRenderer as bytes; isValid succeeding shows that
    // its content is a drawing.
    QSvgRenderer arrowDrawing(file.readAll());
    QVERIFY(arrowDrawing.isValid());
    QImage arrowDirect(20, 20, QImage::Format_ARGB32_Premultiplied);
    arrowDirect.fill(Qt::transparent);
    {
        QPainter painter(&arrowDirect);
        arrowDrawing.render(&painter);
    }
    arrowDirect.setDevicePixelRatio(2.0);
    QCOMPARE(arrow.convertToFormat(QImage::Format_ARGB32_Premultiplied), arrowDirect);
}

void TestLayout::windowOpensToFitItsScreen()
{
    // The offscreen screen is smaller than the design: the window takes what there is.
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    // This is a precondition on the test screen: on a screen at least as large as the design, the
    // window would open at the design size and the scale check below would not hold.
    QVERIFY(available.width() < UiScale::DesignWidth || available.height() < UiScale::DesignHeight);
    ProjectWindow w;
    MainWindow window;
    // Called without a frame argument, so the expected size uses openingSize's default for the
    // frame.
    QCOMPARE(window.size(), UiScale::openingSize(available));
    QVERIFY(window.scale() < 1.0);
}

void TestLayout::pagesFollowTheWindow()
{
    ProjectWindow w;
    // At 1280x710 the scale is 1, and the sizes recorded here are the design values.
    w.window->resize(1280, 710);
    QCoreApplication::processEvents();
    QCOMPARE(w.window->scale(), 1.0);
    auto *create = w.child<QPushButton>("btnCreate");
    auto *navigation = w.child<QWidget>("btnWelcome");
    QVERIFY(create && navigation);
    const QSize designed = create->size();
    const QSize button = navigation->minimumSize();
    const int font = w.window->findChild<PageWelcome *>()->font().pixelSize();

    // 2560x1420 is exactly twice the design in both directions, so the scale is 2.
    w.window->resize(2560, 1420);
    QCoreApplication::processEvents();
    QCOMPARE(w.window->scale(), 2.0);
    QCOMPARE(navigation->minimumSize(), button * 2);
    QCOMPARE(
        w.window->findChild<PageWelcome *>()->font().pixelSize(), qMax(2 * 14, UiScale::desktopFontPixels()));
    QVERIFY(font >= UiScale::desktopFontPixels());
    // The create button only has to grow by more than half, not to double exactly.
    QVERIFY(create->width() > designed.width() * 3 / 2 && create->height() > designed.height() * 3 / 2);

    // Back to the opening size, the design comes back.
    w.window->resize(1280, 710);
    QCoreApplication::processEvents();
    // Shrinking back gives exactly the recorded sizes, so repeated rescaling does not drift.
    QCOMPARE(create->size(), designed);
    QCOMPARE(navigation->minimumSize(), button);
}

void TestLayout::everyScreenShowsEverything_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("maximised");
    const qreal ratio = qApp->devicePixelRatio();
    // A ratio above 1.5 marks the QT_SCALE_FACTOR=2 run, which tests only the 3840x2160 screen.
    const QList<QSize> screens = ratio > 1.5
        ? QList<QSize> {QSize(3840, 2160)}
        : QList<QSize> {QSize(1366, 768), QSize(1920, 1080), QSize(2560, 1440)};
    for (const QSize &screen : screens) {
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("zh")}) {
            for (const bool maximised : {false, true}) {
                const QString name
                    = QStringLiteral("%1x%2 %3 %4")
                          .arg(screen.width())
                          .arg(screen.height())
                          .arg(language, maximised ? QStringLiteral("maximised") : QStringLiteral("opening"));
                // Sizes are divided by the ratio to get logical pixels, so 3840x2160 at ratio 2
                // becomes 1920x1080; the row is named with the physical size, as in "3840x2160 zh
                // maximised".
                QTest::newRow(qPrintable(name)) << screen / ratio << language << maximised;
            }
        }
    }
}

void TestLayout::everyScreenShowsEverything()
{
    QFETCH(QSize, screen);
    QFETCH(QString, language);
    QFETCH(bool, maximised);

    ProjectWindow w;
    // The language changes before anything is measured, so every caption is checked in that
    // language.
    w.action(language == QLatin1String("en") ? "actionEnglish" : "actionChinese")->trigger();
    const QSize size = maximised ? screen : UiScale::openingSize(screen);
    // Clearing the minimum size keeps small screens from having the resize clamped.
    w.window->setMinimumSize(0, 0);
    // A scaled screen answers a resize later; what it reports then must be the size asked for.
    const auto settled = [&] {
        w.window->resize(size);
        QCoreApplication::processEvents();
        return w.window->size() == size;
    };
    // Up to 50 tries, 20 ms apart, gives the scaled screen about a second to report the requested
    // size.
    for (int tries = 0; tries < 50 && !settled(); ++tries)
        QTest::qWait(20);
    QVERIFY2(w.window->size() == size,
        qPrintable(QStringLiteral("%1x%2").arg(w.window->width()).arg(w.window->height())));
    MainWindow *window = w.window.get();
    QStringList faults;
    // Content that needs more than the window pushes the window past the screen's edge.
    const auto inspectWindow = [&](const QString &where) {
        QCoreApplication::processEvents();
        QStringList found = inspect(window, where);
        // Growth is checked only for the main window, which is why the dialogs below call inspect
        // directly.
        if (window->size() != size)
            found << QStringLiteral("%1: the window grew from %2x%3 to %4x%5")
                         .arg(where)
                         .arg(size.width())
                         .arg(size.height())
                         .arg(window->width())
                         .arg(window->height());
        return found;
    };

    faults << inspectWindow(QStringLiteral("welcome"));

    w.child<PageWelcome>("pageWelcome")->on_btnCreate_clicked();
    if (auto *dialog = openWindow<ProjectDialog>()) {
        faults << inspect(dialog, QStringLiteral("project dialog"));
        dialog->close();
    } else {
        faults << QStringLiteral("the project dialog did not open");
    }
    w.action("actionAbout")->trigger();
    if (auto *dialog = openWindow<AboutDialog>()) {
        faults << inspect(dialog, QStringLiteral("about"));
        dialog->close();
    } else {
        faults << QStringLiteral("about did not open");
    }
    QDir().mkpath(w.data.path() + QStringLiteral("/pdf"));
    for (const QString &guide : {QStringLiteral("guide.pdf"), QStringLiteral("guide_en.pdf")})
        QFile::copy(QStringLiteral(ZELT_BUILD_DATA_DIR "/pdf/") + guide,
            w.data.path() + QStringLiteral("/pdf/") + guide);
    w.action("actionGuidance")->trigger();
    if (auto *dialog = openWindow<GuideDialog>()) {
        faults << inspect(dialog, QStringLiteral("guide"));
        dialog->close();
    } else {
        faults << QStringLiteral("the guide did not open");
    }
    window->httpRequest(QStringLiteral("999.0.0.0"), QStringLiteral("https://localhost/setup.exe"));
    if (auto *dialog = openWindow<UpdateDialog>()) {
        faults << inspect(dialog, QStringLiteral("update"));
        dialog->close();
    } else {
        faults << QStringLiteral("the update dialog did not open");
    }
    window->on_btnWrite_clicked();
    if (auto *dialog = openWindow<WriteDialog>()) {
        faults << inspect(dialog, QStringLiteral("download"));
        dialog->close();
    } else {
        faults << QStringLiteral("the download dialog did not open");
    }

    // Opens a project so that the editing pages exist to be inspected.
    w.open();
    QCoreApplication::processEvents();
    faults << inspectWindow(QStringLiteral("edit"));

    // Every function panel of the key editor.
    auto *firstKey = w.view()->findChild<ZeltButton *>();
    QVERIFY(firstKey);
    // The click lands at (5,5), inside the first key cap, so the key editor opens for that key.
    QTest::mouseClick(firstKey, Qt::LeftButton, {}, QPoint(5, 5));
    auto *types = w.child<QComboBox>("boxType");
    QVERIFY(types);
    for (int type = 0; type < types->count(); ++type) {
        // Each function type shows its own panel, so every entry in boxType gets inspected.
        w.choose("boxType", type);
        QCoreApplication::processEvents();
        faults << inspectWindow(QStringLiteral("key panel %1").arg(types->itemText(type)));
    }

    // The lighting editor in every mode of both areas: palette, gradient and overlay parts.
    w.control()->showPage(DeviceControl::Page::Lighting);
    QCoreApplication::processEvents();
    faults << inspectWindow(QStringLiteral("lighting summary"));
    LightingControl *lighting = w.lighting();
    // Opens the editor for lighting row 1, whose area tabs and mode boxes are used below.
    lighting->editButtonClicked(1);
    QCoreApplication::processEvents();
    for (const char *area : {"btnLightUp", "btnLightDown"}) {
        auto *tab = w.child<QPushButton>(area);
        // An area whose tab is hidden has nothing to edit and is skipped.
        if (!tab->isVisible())
            continue;
        tab->click();
        // The strip's own modes show once it no longer follows the key area.
        auto *follow = w.child<QWidget>("panelEditor")
                           ->findChild<QCheckBox *>(QStringLiteral("checkBox"), Qt::FindDirectChildrenOnly);
        // Unchecking the follow box brings up the strip's own mode box so that its panels can be
        // inspected.
        if (follow && follow->isVisible() && follow->isChecked())
            follow->click();
        // The upper area uses boxLight1; any other area uses boxLight2.
        const char *boxName = qstrcmp(area, "btnLightUp") == 0 ? "boxLight1" : "boxLight2";
        auto *modes = w.child<QComboBox>(boxName);
        for (int mode = 0; mode < modes->count(); ++mode) {
            w.choose(boxName, mode);
            QCoreApplication::processEvents();
            // These states call inspect directly, so window growth is not checked for them.
            faults << inspect(
                window, QStringLiteral("lighting %1 %2").arg(QLatin1String(area), modes->itemText(mode)));
        }
    }

    window->findChild<QAbstractButton *>(QStringLiteral("btnMacro"))->click();
    QCoreApplication::processEvents();
    faults << inspectWindow(QStringLiteral("macro"));

    // A fault that persists across several states would be reported once per state; duplicates are
    // dropped so each appears once.
    faults.removeDuplicates();
    // One line each: a failure message is cut short.
    for (const QString &fault : qAsConst(faults))
        qInfo().noquote() << fault;
    QVERIFY2(
        faults.isEmpty(), qPrintable(QStringLiteral("%1 layout faults, listed above").arg(faults.size())));
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
