/*
 * Builds a panel of exclusive radio choices from a list of codes and reports the code of each
 * clicked choice. setChoices replaces all radios, one per Choice, then retranslate sets their
 * captions and layoutRadios places them in a grid whose columns widen to fit their captions.
 * m_choices and m_radios stay index-aligned, which retranslate relies on. preselect and clear
 * change the checks without emitting radio_checked, which only a click raises through
 * zeltRadio_clicked.
 */
#include "radioview.h"

#include "shell/language.h"
#include "zeltradio.h"

#include <QButtonGroup>

RadioView::RadioView(int columns, int cellWidth, QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_columns(columns), m_cellWidth(cellWidth)
{
    m_group->setExclusive(true);
}

QList<RadioView::Choice> RadioView::choicesOf(const QList<FunctionCatalogue::FunctionCode> &codes)
{
    QList<Choice> choices;
    for (const FunctionCatalogue::FunctionCode &code : codes)
        choices.append({code.code, code.panelKey, code.defaultCaption});
    return choices;
}

void RadioView::setChoices(const QList<Choice> &choices)
{
    // The old radios are deleted before new ones are made; a deleted button also leaves m_group.
    qDeleteAll(m_radios);
    m_radios.clear();
    m_choices = choices;
    for (const Choice &choice : choices) {
        auto *radio = new ZeltRadio(choice.code, choice.defaultText, this);
        m_group->addButton(radio);
        connect(radio, qOverload<ZeltRadio *>(&ZeltRadio::clicked), this, &RadioView::zeltRadio_clicked);
        m_radios.append(radio);
    }
    retranslate();
    layoutRadios();
}

ZeltRadio *RadioView::radio(int code) const
{
    for (ZeltRadio *radio : m_radios) {
        if (radio->code() == code)
            return radio;
    }
    return nullptr;
}

void RadioView::setScale(double scale)
{
    m_scale = scale;
    for (ZeltRadio *radio : qAsConst(m_radios))
        radio->setScale(scale);
    layoutRadios();
}

void RadioView::retranslate()
{
    for (int i = 0; i < m_radios.size(); ++i) {
        const Choice &choice = m_choices.at(i);
        // A choice with no language key, or whose translation is empty, keeps its default text.
        const QString text = choice.languageKey.isEmpty() ? QString() : langText(choice.languageKey);
        m_radios.at(i)->setText(text.isEmpty() ? choice.defaultText : text);
    }
    layoutRadios();
}

int RadioView::rowTop(int row) const
{
    // Rows are 40 design pixels apart, starting 40 down: row 2 begins at 120 before scaling.
    return 40 + 40 * row;
}

void RadioView::layoutRadios()
{
    // A column grows when one of its captions at the desktop's font needs more than the design.
    QVector<int> lefts(m_columns + 1, 0);
    // One cell height serves every row: the tallest size hint, but at least 20 scaled pixels.
    int cellHeight = int(20 * m_scale);
    for (int column = 0; column < m_columns; ++column) {
        int width = int(m_cellWidth * m_scale);
        // Radio i sits in column i % m_columns, so stepping by m_columns walks one column; with 5
        // columns, column 1 holds radios 1, 6 and 11.
        for (int i = column; i < m_radios.size(); i += m_columns) {
            width = qMax(width, m_radios.at(i)->sizeHint().width());
            cellHeight = qMax(cellHeight, m_radios.at(i)->sizeHint().height());
        }
        // lefts holds running column edges: widths 120 and 150 give 0, 120, 270.
        lefts[column + 1] = lefts.at(column) + width;
    }
    int bottom = 0;
    for (int i = 0; i < m_radios.size(); ++i) {
        const int row = i / m_columns;
        const int column = i % m_columns;
        const QRect cell(lefts.at(column), int(rowTop(row) * m_scale),
            lefts.at(column + 1) - lefts.at(column), cellHeight);
        m_radios.at(i)->setGeometry(cell);
        bottom = qMax(bottom, cell.bottom() + 1);
    }
    // The minimum size spans the right edge of the last column and the lowest cell's bottom.
    setMinimumSize(lefts.last(), bottom);
}

void RadioView::preselect(int code)
{
    clear();
    if (ZeltRadio *match = radio(code))
        match->setChecked(true);
}

void RadioView::clear()
{
    // An exclusive group keeps one radio checked; lift the rule to leave none.
    m_group->setExclusive(false);
    for (ZeltRadio *radio : qAsConst(m_radios))
        radio->setChecked(false);
    m_group->setExclusive(true);
}

int RadioView::checkedCode() const
{
    for (ZeltRadio *radio : m_radios) {
        if (radio->isChecked())
            return radio->code();
    }
    return -1;
}

void RadioView::zeltRadio_clicked(ZeltRadio *radio)
{
    emit radio_checked(radio->code());
}
