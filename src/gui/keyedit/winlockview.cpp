/*
 * Shows four check boxes in one row, each set from or read back as a "1" or "0" text, and reports
 * all four states whenever one is clicked. Captions come from the catalogue's win-lock options,
 * and layoutBoxes redoes fonts, indicator size and positions after any scale, language or caption
 * change.
 */
#include "winlockview.h"

#include "app/uiscale.h"
#include "keys/functioncatalogue.h"

#include <QCheckBox>

WinlockView::WinlockView(QWidget *parent) : QWidget(parent)
{
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new QCheckBox(this);
        m_boxes[i]->setObjectName(QStringLiteral("checkBox%1").arg(i + 1));
        m_boxes[i]->setFocusPolicy(Qt::NoFocus);
    }
    retranslate();
    layoutBoxes();
    // Connection by name ties each box's clicked signal to its on_checkBoxN_clicked slot, so it
    // must follow the object names set above.
    QMetaObject::connectSlotsByName(this);
}

void WinlockView::setScale(double scale)
{
    m_scale = scale;
    layoutBoxes();
}

void WinlockView::setLanguage(const QString &language)
{
    m_language = language;
    retranslate();
    layoutBoxes();
}

void WinlockView::retranslate()
{
    const QList<FunctionCatalogue::Entry> &options = FunctionCatalogue::winLockOptions();
    // Only as many boxes as the catalogue has options get a caption; with fewer than four the rest
    // keep their old text.
    for (int i = 0; i < 4 && i < options.size(); ++i)
        m_boxes[i]->setText(FunctionCatalogue::entryText(options.at(i)));
    layoutBoxes();
}

void WinlockView::layoutBoxes()
{
    // English captions are longer.
    const int width = m_language == QLatin1String("en") ? 170 : 160;
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(UiScale::fontPixels(14, m_scale));
    // The indicator is 12 design pixels scaled, at least 1: 18 at scale 1.5.
    const int indicator = qMax(1, int(12 * m_scale));
    // A desktop font larger than the design widens and heightens the boxes; they stay in one row.
    int x = 0;
    int height = int(16 * m_scale);
    for (int i = 0; i < 4; ++i) {
        m_boxes[i]->setFont(font);
        m_boxes[i]->setStyleSheet(
            QStringLiteral("QCheckBox::indicator{width:%1px;height:%1px;border:1px solid rgb(150,150,150);}"
                           "QCheckBox::indicator:checked{background:rgb(105,170,17);}")
                .arg(indicator));
        // Every box shares one height, the tallest size hint, but at least 16 scaled pixels.
        height = qMax(height, m_boxes[i]->sizeHint().height());
    }
    for (int i = 0; i < 4; ++i) {
        // A box takes the language's design width, or its own hint plus 8 scaled pixels if wider;
        // in English at scale 1, a box hinting 190 gets 198 and one hinting 120 gets 170.
        const int boxWidth = qMax(int(width * m_scale), m_boxes[i]->sizeHint().width() + int(8 * m_scale));
        m_boxes[i]->setGeometry(x, int(40 * m_scale), boxWidth, height);
        x += boxWidth;
    }
    // Boxes sit 40 scaled pixels down, so the minimum height is that offset plus the row height.
    setMinimumSize(x, int(40 * m_scale) + height);
}

void WinlockView::setValues(const QStringList &values)
{
    if (values.size() != 4) {
        clear();
        return;
    }
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->setChecked(values.at(i) == QLatin1String("1"));
}

void WinlockView::clear()
{
    for (QCheckBox *box : m_boxes)
        box->setChecked(false);
}

QStringList WinlockView::values() const
{
    QStringList values;
    for (QCheckBox *box : m_boxes)
        values.append(box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return values;
}

void WinlockView::on_checkBox1_clicked(bool)
{
    // The clicked state is ignored; clicked fires after the toggle, so values() already holds it.
    emit checkbox_checked(values());
}

void WinlockView::on_checkBox2_clicked(bool)
{
    emit checkbox_checked(values());
}

void WinlockView::on_checkBox3_clicked(bool)
{
    emit checkbox_checked(values());
}

void WinlockView::on_checkBox4_clicked(bool)
{
    emit checkbox_checked(values());
}
