#pragma once

#include "FormBody.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace server {

class PrintedForm;

// One of the daily lists a station asks for (8 arrivals, 9 beds, 10
// payments) as a titled table, read from the hostel's data with the request's
// options; the spreadsheet and the PDF are both drawn from it.
struct DailyListTable
{
    QString title;
    QString hostel;
    QStringList header;
    QVector<QStringList> rows;
    // Columns of money: shown with the hostel's money decimals, aligned to
    // the right and summed in the total line.
    QVector<int> amountColumns;
    // Columns of whole numbers (reservation numbers, nights, persons): a
    // spreadsheet holds them as numbers.
    QVector<int> countColumns;
    // Columns of dates, and of moments (date and time), written as
    // datePattern and momentPattern show them: a spreadsheet holds them as
    // dates.
    QVector<int> dateColumns;
    QVector<int> momentColumns;
    QString datePattern;
    QString momentPattern;
    // Rows of a credit moved between reservations, which no money went
    // with: printed, and left out of the total line.
    QVector<int> uncountedRows;
    int decimals = 2;
    QString totalLabel;
    // Cells stay on one line instead of wrapping.
    bool singleLine = false;

    bool isAmountColumn(int column) const { return amountColumns.contains(column); }
    bool isCountColumn(int column) const { return countColumns.contains(column); }
    bool isDateColumn(int column) const { return dateColumns.contains(column); }
    bool isMomentColumn(int column) const { return momentColumns.contains(column); }
    // The total line: the label in the first column, each amount column's
    // sum over the counted rows; empty when the list has no amount column.
    QStringList totals() const;

    // Empty title for an unknown report.
    static DailyListTable build(const QSqlDatabase &db, const FormBody &form);

private:
    void showAmounts();

    static DailyListTable arrivals(const QSqlDatabase &db, const FormBody &form, const PrintedForm &printed,
                                   int decimals);
    static DailyListTable beds(const QSqlDatabase &db, const FormBody &form, const PrintedForm &printed);
    static DailyListTable payments(const QSqlDatabase &db, const FormBody &form, const PrintedForm &printed);
};

} // namespace server
