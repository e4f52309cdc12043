/*
 * Builds and places the summary rows of the lighting page, one LightModeTitle for each row that
 * LightingRules::summaryRows returns, on a grid scaled by the current scale. rebuild discards the
 * previous rows and creates new ones, and hands each row's edit and check clicks on through this
 * object's own signals. setScale and setVisible then act on the rows from the last rebuild. Each
 * row keeps its row number as a widget property, so a rescale can place it again without the
 * summary data.
 */
#include "lightingsummary.h"

#include "app/uiscale.h"
#include "lighting/lightingrules.h"
#include "lightmodetitle.h"

#include <QVariant>
#include <QWidget>

namespace {

// The grid in design pixels at scale 1: rows start at (40,40), and each is 30 high and 780 wide.
constexpr int RowLeft = 40;
constexpr int RowTop = 40;
constexpr int RowHeight = 30;
constexpr int RowWidth = 780;

// Summary rows are counted from 1.
QRect rowPlace(int row, double scale)
{
    // For example, row 3 starts at top 40 + 30 * 2 = 100 before scaling.
    return UiScale::scaled(QRect(RowLeft, RowTop + RowHeight * (row - 1), RowWidth, RowHeight), scale);
}

} // namespace

LightingSummary::LightingSummary(QWidget *page) : QObject(page), m_page(page)
{
}

int LightingSummary::width(double scale)
{
    // At scale 1.5 this is (40 + 780) * 1.5 = 1230 pixels.
    return qRound((RowLeft + RowWidth) * scale);
}

void LightingSummary::rebuild(const QList<LightSetting> &lights, const Matching &matching,
    QSettings *languageText, const QString &editText, bool visible)
{
    // A row may be the sender of the click that led here.
    for (LightModeTitle *row : qAsConst(m_rows)) {
        // The row is hidden at once because deleteLater removes it only when control returns to
        // the event loop.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    const QList<LightingRules::SummaryRow> rows = LightingRules::summaryRows(lights, matching, languageText);
    for (const LightingRules::SummaryRow &data : rows) {
        auto *row = new LightModeTitle(m_page);
        row->setScale(m_scale);
        row->setIndex(data.index);
        row->setState(data.state);
        row->setTitle(data.title);
        row->setEditText(editText);
        row->setKeyText(data.keyText);
        row->setStripText(data.stripText);
        row->setKeyVisible(data.keyShown);
        row->setStripVisible(data.stripShown);
        // setScale reads this property to place the row again.
        row->setProperty("summaryRow", data.row);
        row->setGeometry(rowPlace(data.row, m_scale));
        // Both connections forward the row's signals straight to this object's signals of the same
        // name, with the same arguments.
        connect(row, &LightModeTitle::editButtonClicked, this, &LightingSummary::editButtonClicked);
        connect(row, &LightModeTitle::checkButtonClicked, this, &LightingSummary::checkButtonClicked);
        row->setVisible(visible);
        m_rows << row;
    }
}

void LightingSummary::setScale(double scale)
{
    m_scale = scale;
    for (LightModeTitle *row : qAsConst(m_rows)) {
        row->setScale(scale);
        row->setGeometry(rowPlace(row->property("summaryRow").toInt(), scale));
    }
}

void LightingSummary::setVisible(bool visible)
{
    for (LightModeTitle *row : qAsConst(m_rows))
        row->setVisible(visible);
}
