/*
 * Opens a new Palette for each test and drives it with keys and the mouse, reading its colorValue
 * and colorClear signals through QSignalSpy. init shows and activates the window so that focus and
 * key clicks reach the children, and cleanup deletes it so no state carries over between tests.
 * Children are found by object name through the child helper.
 */
#include "lighting/palette.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtMath>
#include <QtTest>

// The colour picker as the user drives it: every pick reports a colour, colours set by the
// editor are only shown.
class TestPalette : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hexFieldEmitsTypedColour();
    void hexFieldRefusesShortOrForeignText();
    void colourFromOutsideIsShownSilently();
    void spinBoxesEmitComposedColour();
    void basicSwatchesEmitTheirColours_data();
    void basicSwatchesEmitTheirColours();
    void ringPicksColourAndKnobDims();
    void eraseButton();

private:
    Palette *m_palette = nullptr;
    // Finds a child of the current palette by object name, returning null for an unknown name;
    // valid only between init and cleanup.
    template<typename T> T *child(const char *name) { return m_palette->findChild<T *>(QLatin1String(name)); }
};

void TestPalette::init()
{
    m_palette = new Palette;
    // The minimum size gives every test the same geometry, which the pixel positions in the ring
    // test depend on.
    m_palette->resize(m_palette->minimumSize());
    m_palette->show();
    // Key clicks need an active window; without one, focus and typed text may not reach the line
    // edit.
    QApplication::setActiveWindow(m_palette);
    QVERIFY(QTest::qWaitForWindowActive(m_palette));
}

void TestPalette::cleanup()
{
    delete m_palette;
    m_palette = nullptr;
}

void TestPalette::hexFieldEmitsTypedColour()
{
    auto *edit = child<QLineEdit>("lineEdit_rgb");
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QSignalSpy spy(m_palette, &Palette::colorValue);
    // Typing replaces the selected text; once six hex digits form a colour it is reported, and the
    // spin boxes follow.
    QTest::keyClicks(edit, QStringLiteral("00FF00"));
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().at(0).value<QColor>(), QColor(0, 255, 0));
    QCOMPARE(child<QSpinBox>("spinBox_G")->value(), 255);
    QCOMPARE(child<QSpinBox>("spinBox_R")->value(), 0);
    QCOMPARE(m_palette->color(), QColor(0, 255, 0));
}

void TestPalette::hexFieldRefusesShortOrForeignText()
{
    auto *edit = child<QLineEdit>("lineEdit_rgb");
    edit->setFocus();
    edit->selectAll();
    QSignalSpy spy(m_palette, &Palette::colorValue);
    // The field does not accept five digits as input, so no colour is reported.
    QTest::keyClicks(edit, QStringLiteral("00FF0"));
    QVERIFY(spy.isEmpty());
    QVERIFY(!edit->hasAcceptableInput());
    // Characters outside the pattern never reach the field.
    QTest::keyClicks(edit, QStringLiteral("x"));
    // The x is rejected, so the text stays at five characters.
    QCOMPARE(edit->text(), QStringLiteral("00FF0"));
    QVERIFY(spy.isEmpty());
}

void TestPalette::colourFromOutsideIsShownSilently()
{
    QSignalSpy spy(m_palette, &Palette::colorValue);
    // Focus is on a spin box so that even a focused field is shown not to turn an outside setColor
    // into a report.
    child<QSpinBox>("spinBox_R")->setFocus();
    m_palette->setColor(QColor(18, 52, 86));
    QVERIFY(spy.isEmpty());
    QCOMPARE(child<QSpinBox>("spinBox_R")->value(), 18);
    QCOMPARE(child<QSpinBox>("spinBox_B")->value(), 86);
    // 18, 52 and 86 are 0x12, 0x34 and 0x56, so the hex field reads 123456.
    QCOMPARE(child<QLineEdit>("lineEdit_rgb")->text(), QStringLiteral("123456"));
    // The preview label shows the colour through its style sheet.
    QVERIFY(child<QLabel>("labColor")->styleSheet().contains(QStringLiteral("rgb(18,52,86)")));
}

void TestPalette::spinBoxesEmitComposedColour()
{
    m_palette->setColor(QColor(10, 20, 30));
    auto *blue = child<QSpinBox>("spinBox_B");
    blue->setFocus();
    QSignalSpy spy(m_palette, &Palette::colorValue);
    // Up steps blue from 30 to 31, giving exactly one report, and the hex field becomes 0A141F
    // (10, 20, 31).
    QTest::keyClick(blue, Qt::Key_Up);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<QColor>(), QColor(10, 20, 31));
    QCOMPARE(child<QLineEdit>("lineEdit_rgb")->text(), QStringLiteral("0A141F"));
}

void TestPalette::basicSwatchesEmitTheirColours_data()
{
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<QColor>("color");
    // Each row pairs the object name of a swatch label with the colour it must report.
    QTest::newRow("red") << "defColor1" << QColor(255, 0, 0);
    QTest::newRow("orange") << "defColor2" << QColor(255, 128, 0);
    QTest::newRow("white") << "defColor8" << QColor(255, 255, 255);
    QTest::newRow("black") << "defColor9" << QColor(0, 0, 0);
}

void TestPalette::basicSwatchesEmitTheirColours()
{
    QFETCH(QString, swatch);
    QFETCH(QColor, color);
    auto *label = m_palette->findChild<QLabel *>(swatch);
    QVERIFY(label);
    QSignalSpy spy(m_palette, &Palette::colorValue);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<QColor>(), color);
    // The expected hex has two upper-case digits per channel, e.g. orange 255, 128, 0 gives
    // FF8000.
    QCOMPARE(child<QLineEdit>("lineEdit_rgb")->text(),
        QStringLiteral("%1%2%3")
            .arg(color.red(), 2, 16, QLatin1Char('0'))
            .arg(color.green(), 2, 16, QLatin1Char('0'))
            .arg(color.blue(), 2, 16, QLatin1Char('0'))
            .toUpper());
}

void TestPalette::ringPicksColourAndKnobDims()
{
    // At scale 2 every ring position doubles, which is why each point below is multiplied by 2.0.
    m_palette->setScale(2.0);
    QSignalSpy spy(m_palette, &Palette::colorValue);
    // Near the centre the disc is almost white; at the right edge of the disc it is pure red.
    QTest::mousePress(m_palette, Qt::LeftButton, {}, QPoint(qRound((78 + 55) * 2.0), 78 * 2));
    QCOMPARE(spy.size(), 1);
    const QColor picked = spy.at(0).at(0).value<QColor>();
    QVERIFY2(picked.red() > 230 && picked.green() < 80 && picked.blue() < 80, qPrintable(picked.name()));
    QTest::mouseRelease(m_palette, Qt::LeftButton, {}, QPoint(qRound((78 + 55) * 2.0), 78 * 2));

    // The knob half-way round the track (straight below the centre) gives half the brightness.
    const QPoint bottom(78 * 2, qRound((78 + 70) * 2.0));
    // (156, 296) lies 70 below the centre; the press sets knobAngle to 180 and reports the picked
    // colour at half strength.
    QTest::mousePress(m_palette, Qt::LeftButton, {}, bottom);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(m_palette->knobAngle(), 180.0);
    const QColor dimmed = spy.at(1).at(0).value<QColor>();
    // The expectation halves each channel with integer division, so odd values round down.
    QCOMPARE(dimmed, QColor(picked.red() / 2, picked.green() / 2, picked.blue() / 2));
    // Dragging round to the left (a quarter turn from the top) keeps dimming from the same base.
    QMouseEvent move(QEvent::MouseMove, QPointF(qRound((78 - 70) * 2.0), 78 * 2), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_palette, &move);
    QCOMPARE(spy.size(), 3);
    QCOMPARE(
        spy.at(2).at(0).value<QColor>(), QColor(picked.red() / 4, picked.green() / 4, picked.blue() / 4));
    QTest::mouseRelease(m_palette, Qt::LeftButton, {}, bottom);

    // Presses outside the ring's square pick nothing.
    QTest::mousePress(m_palette, Qt::LeftButton, {}, QPoint(170 * 2, 10));
    QCOMPARE(spy.size(), 3);
}

void TestPalette::eraseButton()
{
    auto *erase = child<QPushButton>("btnClear");
    // setEraseVisible only shows or hides the clear button.
    m_palette->setEraseVisible(false);
    QVERIFY(erase->isHidden());
    m_palette->setEraseVisible(true);
    QVERIFY(!erase->isHidden());
    QSignalSpy clear(m_palette, &Palette::colorClear);
    QSignalSpy value(m_palette, &Palette::colorValue);
    QTest::mouseClick(erase, Qt::LeftButton);
    QCOMPARE(clear.size(), 1);
    // Clearing has its own signal and sends no colour value with it.
    QVERIFY(value.isEmpty());
}

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
