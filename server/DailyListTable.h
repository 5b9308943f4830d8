#pragma once

#include "FormBody.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace server {

// One of the daily lists a station asks for (8 arrivals, 9 beds, 10
// payments) as a titled table, read from the hostel's data with the request's
// options; the spreadsheet and the PDF are both drawn from it.
struct DailyListTable
{
    QString title;
    QStringList header;
    QVector<QStringList> rows;
    // Cells stay on one line instead of wrapping.
    bool singleLine = false;

    // Empty title for an unknown report.
    static DailyListTable build(const QSqlDatabase &db, const FormBody &form);

private:
    static DailyListTable arrivals(const QSqlDatabase &db, const FormBody &form, bool german);
    static DailyListTable beds(const QSqlDatabase &db, const FormBody &form, bool german);
    static DailyListTable payments(const QSqlDatabase &db, const FormBody &form, bool german);
};

} // namespace server
