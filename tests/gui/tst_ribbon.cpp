/*
 * Exercises the gradient editor, a standalone Ribbon bar and the RibbonWindow overlay with real
 * mouse events. Each test gets a newly shown RibbonWidget at scale 1.5 from init, and cleanup
 * deletes it. Stop positions are multiplied by that scale to get pixels: a stop at 100 sits at
 * pixel 150. Changes are watched through QSignalSpy on listChanged and stopSelected.
 * QList<RibItem> is declared and registered as a metatype so the spied arguments can be read back
 * with value<QList<RibItem>>().
 */
#include "lighting/gradientrules.h"
#include "lighting/ribbon.h"
#include "lighting/ribbonarrow.h"
#include "lighting/ribbonwidget.h"
#include "lighting/ribbonwindow.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(QList<RibItem>)

// The gradient editor and the effect overlay, driven with the mouse.
class TestRibbon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<QList<RibItem>>(); }
    void init();
    void cleanup();
    void emptyGradientIsTheRainbow();
    void pressOnBarAddsSortedStop();
    void twentyStopsIgnoreFurtherPresses();
    void dragClampsAtTheEnds();
    void dragAwayRemovesStop();
    void selectedStopTakesColour();
    void presetBarReportsClick();
    void overlayPaintsWaveAndRadarOnly();
    void overlayPicksCentreOnlyInPickMode();

private:
    // Returns the visible handle with this id, or nullptr when there is none. Hidden handles are
    // skipped, so a handle that is still alive but hidden never answers for an id.
    RibbonArrow *arrow(int id) const;
    void drag(int id, const QPoint &to);

    RibbonWidget *m_editor = nullptr;
    // Editor scale used to turn stop positions into pixels.
    const double m_scale = 1.5;
};

void TestRibbon::init()
{
    m_editor = new RibbonWidget;
    m_editor->setScale(m_scale);
    // The extra 200 pixels of height leave room below the bar for the drags that remove a stop.
    m_editor->resize(m_editor->sizeHint() + QSize(0, 200));
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor));
}

void TestRibbon::cleanup()
{
    delete m_editor;
}

RibbonArrow *TestRibbon::arrow(int id) const
{
    for (RibbonArrow *a : m_editor->findChildren<RibbonArrow *>()) {
        if (a->id() == id && !a->isHidden())
            return a;
    }
    return nullptr;
}

// Press on the handle, move it to a point of the editor, release there.
void TestRibbon::drag(int id, const QPoint &to)
{
    RibbonArrow *handle = arrow(id);
    QVERIFY(handle);
    // The press lands inside the handle at (5, 5); the target point is given in editor coordinates
    // and mapped into the handle's.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, 5));
    // The move has no changing button but LeftButton held in its buttons, so the handle sees a
    // drag.
    QMouseEvent move(QEvent::MouseMove, handle->mapFrom(m_editor, to), m_editor->mapToGlobal(to),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFrom(m_editor, to));
}

void TestRibbon::emptyGradientIsTheRainbow()
{
    // An empty list is replaced by the six-stop rainbow, one handle per stop.
    m_editor->setList({});
    QCOMPARE(m_editor->list(), GradientRules::rainbow());
    QCOMPARE(m_editor->findChildren<RibbonArrow *>().size(), 6);
    // The rainbow is what the next change reports.
    QSignalSpy spy(m_editor, &RibbonWidget::listChanged);
    QTest::mouseClick(arrow(2), Qt::LeftButton);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<QList<RibItem>>(), GradientRules::rainbow());
    // setColor succeeds because the click selected stop 2; the second report is the rainbow with
    // that stop turned white.
    QVERIFY(m_editor->setColor(Qt::white));
    QCOMPARE(spy.size(), 2);
    QList<RibItem> expected = GradientRules::rainbow();
    expected[2].setRgb(Qt::white);
    QCOMPARE(spy.at(1).at(0).value<QList<RibItem>>(), expected);
}

void TestRibbon::pressOnBarAddsSortedStop()
{
    m_editor->setList({RibItem(Qt::red, QPoint(0, 0)), RibItem(Qt::blue, QPoint(200, 0))});
    // A stop added by pressing the bar takes this default colour.
    m_editor->setDefaultColor(Qt::green);
    QSignalSpy spy(m_editor, &RibbonWidget::listChanged);
    auto *bar = m_editor->findChild<Ribbon *>();
    // Pixel 150 divided by the 1.5 scale is stop position 100, which falls between 0 and 200. The
    // new stop becomes index 1 and is selected.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(qRound(100 * m_scale), 5));
    QCOMPARE(spy.size(), 1);
    const QList<RibItem> list = spy.at(0).at(0).value<QList<RibItem>>();
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(1), RibItem(Qt::green, QPoint(100, 0)));
    QCOMPARE(m_editor->selectedId(), 1);
    // Its handle sits under its place on the bar.
    QCOMPARE(arrow(1)->pos(), m_editor->arrowPosition(1));
    QCOMPARE(arrow(1)->x(), qRound(100 * m_scale));
}

void TestRibbon::twentyStopsIgnoreFurtherPresses()
{
    QList<RibItem> full;
    // A full list of MaxStops stops spaced 12 apart; the size check below expects 20.
    for (int i = 0; i < GradientRules::MaxStops; ++i)
        full << RibItem(Qt::red, QPoint(i * 12, 0));
    m_editor->setList(full);
    QSignalSpy spy(m_editor, &RibbonWidget::listChanged);
    // Pixel 375 is stop position 250, which is free, yet the full list takes no new stop.
    QTest::mouseClick(m_editor->findChild<Ribbon *>(), Qt::LeftButton, {}, QPoint(qRound(250 * m_scale), 5));
    QVERIFY(spy.isEmpty());
    QCOMPARE(m_editor->list().size(), 20);
}

void TestRibbon::dragClampsAtTheEnds()
{
    m_editor->setList({RibItem(Qt::red, QPoint(0, 0)), RibItem(Qt::green, QPoint(50, 0)),
        RibItem(Qt::blue, QPoint(200, 0))});
    QSignalSpy spy(m_editor, &RibbonWidget::listChanged);
    // Five pixels below the top of handle 1, so the drag stays level with the handles.
    const int y = m_editor->arrowPosition(1).y() + 5;
    // Dragging 300 pixels past the right edge clamps the stop at 256. That passes blue at 200, so
    // the list re-sorts, the green stop becomes index 2 and the selection follows it.
    drag(1, QPoint(m_editor->width() + 300, y));
    QCOMPARE(spy.size(), 1);
    QList<RibItem> list = spy.at(0).at(0).value<QList<RibItem>>();
    // The stop passed the blue one and stopped at the end of the bar.
    QCOMPARE(list.at(2), RibItem(Qt::green, QPoint(256, 0)));
    QCOMPARE(m_editor->selectedId(), 2);

    // Dragging past the left edge clamps at 0, where red also sits, so the stop is looked up
    // through selectedId rather than a fixed index.
    drag(2, QPoint(-100, y));
    list = m_editor->list();
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(m_editor->selectedId()), RibItem(Qt::green, QPoint(0, 0)));
    QCOMPARE(list.last(), RibItem(Qt::blue, QPoint(200, 0)));
}

void TestRibbon::dragAwayRemovesStop()
{
    m_editor->setList({RibItem(Qt::red, QPoint(0, 0)), RibItem(Qt::green, QPoint(100, 0)),
        RibItem(Qt::blue, QPoint(200, 0))});
    QSignalSpy spy(m_editor, &RibbonWidget::listChanged);
    const QRect bar = m_editor->barGeometry();
    // Not far enough: the stop stays.
    drag(1, QPoint(qRound(106 * m_scale), bar.bottom() + qRound(50 * m_scale)));
    QCOMPARE(m_editor->list().size(), 3);
    drag(1, QPoint(qRound(106 * m_scale), bar.bottom() + qRound(70 * m_scale)));
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.last().at(0).value<QList<RibItem>>(),
        (QList<RibItem>() << RibItem(Qt::red, QPoint(0, 0)) << RibItem(Qt::blue, QPoint(200, 0))));
    // The handle count falls after the list has changed, so it is polled.
    QTRY_COMPARE(m_editor->findChildren<RibbonArrow *>().size(), 2);
    // Above the bar works the same; the last stop is never removed.
    drag(0, QPoint(10, bar.top() - qRound(70 * m_scale)));
    // The first drag leaves one stop, and the second cannot remove it.
    drag(0, QPoint(10, bar.top() - qRound(70 * m_scale)));
    QCOMPARE(m_editor->list().size(), 1);
}

void TestRibbon::selectedStopTakesColour()
{
    m_editor->setList({RibItem(Qt::red, QPoint(0, 0)), RibItem(Qt::blue, QPoint(200, 0))});
    QVERIFY(!m_editor->setColor(Qt::yellow)); // nothing selected yet
    QSignalSpy selected(m_editor, &RibbonWidget::stopSelected);
    QTest::mouseClick(arrow(1), Qt::LeftButton);
    QCOMPARE(selected.size(), 1);
    // The second signal argument is the colour of the selected stop.
    QCOMPARE(selected.at(0).at(1).value<QColor>(), QColor(Qt::blue));
    QVERIFY(arrow(1)->isChecked());
    QVERIFY(!arrow(0)->isChecked());
    QVERIFY(m_editor->setColor(Qt::yellow));
    QCOMPARE(m_editor->list().at(1).rgb(), QColor(Qt::yellow));
    QCOMPARE(arrow(1)->color(), QColor(Qt::yellow));
}

void TestRibbon::presetBarReportsClick()
{
    Ribbon bar;
    bar.setList(GradientRules::rainbow());
    bar.resize(bar.sizeHint());
    QSignalSpy spy(&bar, &Ribbon::clicked);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseClick(&bar, Qt::RightButton, {}, QPoint(10, 5));
    // Only the left click emits clicked.
    QCOMPARE(spy.size(), 1);
    // The bar shows its gradient: red at the left end, magenta towards the right.
    const QImage image = bar.grab().toImage();
    QCOMPARE(image.pixelColor(3, 9).red(), 255);
    QVERIFY(image.pixelColor(3, 9).green() < 30);
    QVERIFY(image.pixelColor(222, 9).blue() > 200);
}

void TestRibbon::overlayPaintsWaveAndRadarOnly()
{
    // At scale 1.0 the overlay takes the matching size of 200 by 80, as the size check shows.
    Matching matching;
    matching.setWidth(200);
    matching.setHeight(80);
    LightSetting wave;
    wave.setMode(1);
    wave.setDirection(1);
    wave.setRibbon({RibItem(Qt::red, QPoint(0, 0)), RibItem(Qt::blue, QPoint(256, 0))});
    RibbonWindow overlay;
    overlay.setScale(1.0);
    overlay.setData(wave, matching);
    QCOMPARE(overlay.size(), QSize(200, 80));
    QImage image(overlay.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Rendering into a transparent image keeps the overlay's alpha readable.
    overlay.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Direction 1 runs left to right, translucent, inside a blue frame.
    const QColor left = image.pixelColor(5, 40);
    const QColor right = image.pixelColor(194, 40);
    QVERIFY2(left.red() > left.blue(), qPrintable(left.name()));
    QVERIFY2(right.blue() > right.red(), qPrintable(right.name()));
    QVERIFY(left.alpha() > 100 && left.alpha() < 255);
    // The edge pixel is the frame colour at full opacity.
    QCOMPARE(image.pixelColor(0, 40).rgb(), QColor(0, 160, 230).rgb());

    LightSetting twinkle = wave;
    // Mode 4 paints nothing, not even the frame.
    twinkle.setMode(4);
    overlay.setData(twinkle, matching);
    image.fill(Qt::transparent);
    overlay.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(image.pixelColor(100, 40).alpha(), 0);
    QCOMPARE(image.pixelColor(0, 40).alpha(), 0);
}

void TestRibbon::overlayPicksCentreOnlyInPickMode()
{
    Matching matching;
    matching.setWidth(200);
    matching.setHeight(80);
    RibbonWindow overlay;
    overlay.setScale(1.5);
    overlay.setData(LightSetting(), matching);
    QSignalSpy spy(&overlay, &RibbonWindow::pointChanged);
    // The overlay lets mouse events through until pick mode is switched on.
    QVERIFY(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    overlay.setPickMode(true);
    QVERIFY(!overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(151, 76));
    QCOMPARE(spy.size(), 1);
    // At scale 1.5, (151, 76) divides to (100.67, 50.67) and rounds to (101, 51).
    QCOMPARE(spy.at(0).at(0).toPoint(), QPoint(101, 51));
    // A right click emits nothing, and once pick mode is off a left click emits nothing either.
    QTest::mouseClick(&overlay, Qt::RightButton, {}, QPoint(30, 30));
    overlay.setPickMode(false);
    QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(spy.size(), 1);
}

QTEST_MAIN(TestRibbon)
#include "tst_ribbon.moc"
