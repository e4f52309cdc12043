/*
 * Implements the colour picker: a ring image drawn from an SVG at the current scale, a knob on the
 * outer brightness track, nine swatch labels, and spin boxes plus a hex field that show the same
 * colour. Every user path ends in pick: a swatch press seen by the event filter, a spin box, hex
 * text, a ring click or a knob drag. pick shows the colour with the editors' signals blocked and
 * then emits colorValue; setColor only shows. A click inside the ring takes the pixel there as
 * m_base at full brightness, and dragging on the track scales m_base by the knob angle.
 */
#include "palette.h"

#include "lighting/gradientrules.h"
#include "ui_palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSvgRenderer>
#include <QtMath>

namespace {
const QString SwatchStyle
    = QStringLiteral("background-color: rgb(%1,%2,%3);border:1px solid rgb(120,120,120);");
constexpr int KnobSize = 14;
// The knob's centre runs midway along the track: (64 + 78 - 1) / 2 = 70.5 design pixels from the
// ring centre.
constexpr double KnobRadius = (Palette::InnerRadius + Palette::RingRadius - 1) / 2.0;
} // namespace

Palette::Palette(QWidget *parent) : QWidget(parent), ui(new Ui::Palette)
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    setFont(font);
    ui->setupUi(this);
    // The validator limits the field to hexadecimal digits, at most six.
    ui->lineEdit_rgb->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-fA-F0-9]{6}")), this));
    const QList<QColor> colors = basicColors();
    const QList<QLabel *> swatches = {ui->defColor1, ui->defColor2, ui->defColor3, ui->defColor4,
        ui->defColor5, ui->defColor6, ui->defColor7, ui->defColor8, ui->defColor9};
    // The nine swatches match basicColors by index. The swatchColor property is how eventFilter
    // recognises a swatch and knows its colour.
    for (int i = 0; i < swatches.size(); ++i) {
        swatches.at(i)->setStyleSheet(
            SwatchStyle.arg(colors.at(i).red()).arg(colors.at(i).green()).arg(colors.at(i).blue()));
        swatches.at(i)->setProperty("swatchColor", colors.at(i));
        swatches.at(i)->installEventFilter(this);
    }
    // record is called once after setupUi and before the first setScale applies it.
    m_layout.record(this);
    setScale(1.0);
    showColor(m_color);
}

Palette::~Palette()
{
    delete ui;
}

QList<QColor> Palette::basicColors()
{
    return {QColor(255, 0, 0), QColor(255, 128, 0), QColor(255, 255, 0), QColor(0, 255, 0),
        QColor(0, 255, 255), QColor(0, 0, 255), QColor(255, 0, 255), QColor(255, 255, 255), QColor(0, 0, 0)};
}

void Palette::setScale(double scale)
{
    m_scale = scale;
    m_layout.apply(scale);
    // The minimum size is 180x316 design pixels.
    setMinimumSize(qRound(180 * scale), qRound(316 * scale));
    renderRing();
    update();
}

void Palette::setBasicColorText(const QString &text)
{
    ui->labBasicColor->setText(text);
}

void Palette::setEraseText(const QString &text)
{
    ui->btnClear->setText(text);
}

void Palette::setEraseVisible(bool visible)
{
    ui->btnClear->setVisible(visible);
}

void Palette::setColor(const QColor &color)
{
    if (color.isValid())
        showColor(color);
}

void Palette::showColor(const QColor &color)
{
    // The colour is rebuilt from red, green and blue alone, so m_color is always opaque.
    m_color = QColor(color.red(), color.green(), color.blue());
    // Without the blockers, setting the spin boxes and the hex field would re-enter spinChanged or
    // the text slot and emit colorValue for a colour set from outside.
    const QSignalBlocker r(ui->spinBox_R);
    const QSignalBlocker g(ui->spinBox_G);
    const QSignalBlocker b(ui->spinBox_B);
    const QSignalBlocker hex(ui->lineEdit_rgb);
    ui->spinBox_R->setValue(m_color.red());
    ui->spinBox_G->setValue(m_color.green());
    ui->spinBox_B->setValue(m_color.blue());
    // Leave the field alone while the user is typing in it.
    if (!ui->lineEdit_rgb->hasFocus() || ui->lineEdit_rgb->text().size() == 6)
        ui->lineEdit_rgb->setText(GradientRules::hexText(m_color));
    ui->labColor->setStyleSheet(SwatchStyle.arg(m_color.red()).arg(m_color.green()).arg(m_color.blue()));
}

void Palette::pick(const QColor &color)
{
    showColor(color);
    emit colorValue(m_color);
}

void Palette::spinChanged()
{
    // All three boxes are read together, so a change to one keeps the other two.
    pick(QColor(ui->spinBox_R->value(), ui->spinBox_G->value(), ui->spinBox_B->value()));
}

void Palette::on_spinBox_R_valueChanged(int)
{
    spinChanged();
}

void Palette::on_spinBox_G_valueChanged(int)
{
    spinChanged();
}

void Palette::on_spinBox_B_valueChanged(int)
{
    spinChanged();
}

void Palette::on_lineEdit_rgb_textChanged(const QString &text)
{
    QColor color;
    // Only text that parses as a colour is picked; incomplete text leaves the colour as it was.
    if (GradientRules::parseHexColour(text, &color))
        pick(color);
}

void Palette::on_btnClear_clicked()
{
    emit colorClear();
}

bool Palette::eventFilter(QObject *watched, QEvent *event)
{
    // A left press on a widget that carries swatchColor picks that colour and consumes the event.
    // Every other event goes to the base class.
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const QVariant swatch = watched->property("swatchColor");
        if (swatch.isValid()) {
            pick(swatch.value<QColor>());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPointF Palette::ringCenter() const
{
    return QPointF(RingRadius * m_scale, RingRadius * m_scale);
}

void Palette::renderRing()
{
    // The side is kept at least 1 so the image is never empty at a tiny scale. For example, 156 *
    // 1.5 = 234.
    const int side = qMax(1, qRound(RingSize * m_scale));
    m_ring = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    m_ring.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/image/ring.svg"));
    QPainter painter(&m_ring);
    renderer.render(&painter, QRectF(0, 0, side, side));
}

void Palette::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0, m_ring);
    const double radians = qDegreesToRadians(m_angle);
    // Angle 0 puts the knob straight above the centre, and 90 puts it to the left, since y grows
    // downward.
    const QPointF knob = ringCenter() + QPointF(-qSin(radians), -qCos(radians)) * KnobRadius * m_scale;
    const double half = KnobSize * m_scale / 2;
    QSvgRenderer knobImage(QStringLiteral(":/image/ring_point.svg"));
    knobImage.render(&painter, QRectF(knob.x() - half, knob.y() - half, 2 * half, 2 * half));
}

void Palette::setAngleFrom(const QPoint &position)
{
    const QPointF c = ringCenter();
    // atan2 of (cx - px, cy - py) matches the knob drawing. A point straight above the centre
    // gives 0, and a point straight to its left gives 90. Negative results are moved into 0 to
    // 360.
    double angle = qRadiansToDegrees(qAtan2(c.x() - position.x(), c.y() - position.y()));
    if (angle < 0)
        angle += 360;
    m_angle = angle;
    // Brightness is the angle over 360. For example, at 180 degrees a base of (255,128,0) gives
    // (127,64,0).
    const double f = m_angle / 360.0;
    const auto channel = [f](int value) { return qMin(255, int(value * f)); };
    pick(QColor(channel(m_base.red()), channel(m_base.green()), channel(m_base.blue())));
    update();
}

void Palette::mousePressEvent(QMouseEvent *event)
{
    const int side = qRound(RingSize * m_scale);
    // A press that is not with the left button, or that falls outside the ring's square, goes to
    // the base class.
    if (event->button() != Qt::LeftButton || !QRect(0, 0, side, side).contains(event->pos())) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF offset = QPointF(event->pos()) - ringCenter();
    // Beyond 62 design pixels (InnerRadius - 2) from the centre counts as the track, so the press
    // starts a drag and sets the angle at once.
    if (qSqrt(QPointF::dotProduct(offset, offset)) > (InnerRadius - 2) * m_scale) {
        m_dragging = true;
        setAngleFrom(event->pos());
        return;
    }
    m_dragging = false;
    // Inside the track the ring image pixel is taken, and transparent pixels are ignored. The knob
    // goes back to 360 so the base colour is picked at full brightness.
    const QColor under = m_ring.pixelColor(event->pos());
    if (under.alpha() == 0)
        return;
    m_base = QColor(under.red(), under.green(), under.blue());
    m_angle = 360.0;
    update();
    pick(m_base);
}

void Palette::mouseMoveEvent(QMouseEvent *event)
{
    // The drag continues only while the left button is held after a press on the track.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        setAngleFrom(event->pos());
}

void Palette::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}
