#include "clDrawnGrid.h"

#include <QRegularExpression>
#include <QTableView>

clDrawnGrid::clDrawnGrid(const QTableView *view, const QHash<QString, Bed> &bedsByName)
    : m_view(view)
    , m_beds(bedsByName)
{
    readNights();
}

// A day's header begins with its day and month ("5/3" in English, "5.3."
// in German); the names' column's header holds the first night's year. The
// nights run on without gaps, so a month lower than the one before begins a
// new year.
void clDrawnGrid::readNights()
{
    const QAbstractItemModel *model = m_view->model();
    static const QRegularExpression dayMonth(QStringLiteral("^(\\d{1,2})[./](\\d{1,2})"));
    int year = model->headerData(0, Qt::Horizontal).toString().toInt();
    int lastMonth = 0;
    for (int column = 1; column < model->columnCount(); ++column) {
        const QRegularExpressionMatch match = dayMonth.match(model->headerData(column, Qt::Horizontal).toString());
        if (!match.hasMatch()) {
            m_nights.append(QDate());
            continue;
        }
        const int month = match.captured(2).toInt();
        if (month < lastMonth)
            ++year;
        lastMonth = month;
        m_nights.append(QDate(year, month, match.captured(1).toInt()));
    }
}

int clDrawnGrid::rowCount() const
{
    return m_view->model()->rowCount();
}

QDate clDrawnGrid::night(int column) const
{
    return m_nights.value(column - 1);
}

int clDrawnGrid::column(const QDate &night) const
{
    const int at = m_nights.indexOf(night);
    return at < 0 ? -1 : at + 1;
}

// The name drawn may carry the bed's remark in brackets.
clDrawnGrid::Bed clDrawnGrid::bed(int row) const
{
    const QString name = m_view->model()->index(row, 0).data().toString();
    if (m_beds.contains(name))
        return m_beds.value(name);
    const int remark = name.indexOf(QStringLiteral(" ("));
    return remark > 0 ? m_beds.value(name.left(remark)) : Bed();
}

int clDrawnGrid::row(int bedId) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (bed(row).id == bedId)
            return row;
    }
    return -1;
}

// A bar is drawn from the cell that shows its label, over the cells the view
// spans it across; the label ends with the reservation's number.
clDrawnGrid::Bar clDrawnGrid::barOn(int row, int column) const
{
    const QAbstractItemModel *model = m_view->model();
    for (int start = column; start >= 1; --start) {
        const QString label = model->index(row, start).data().toString();
        if (label.isEmpty())
            continue;
        const int nights = m_view->columnSpan(row, start);
        if (start + nights <= column)
            return Bar();
        return {start, nights, label.section(QLatin1Char(' '), -1).toInt()};
    }
    return Bar();
}

bool clDrawnGrid::nightsFree(int row, int column, int nights) const
{
    const Bed drawn = bed(row);
    if (drawn.id <= 0 || drawn.extra || column < 1 || column + nights - 1 > nightColumns())
        return false;
    for (int i = 0; i < nights; ++i) {
        if (!night(column + i).isValid() || !isFree(row, column + i))
            return false;
    }
    return true;
}
