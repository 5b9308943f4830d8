#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

namespace server {

struct DailyListTable;

// PDF documents of text in Helvetica: a one-page letter of lines, enough for a
// booking confirmation, and a daily list as a ruled table over as many
// landscape pages as it needs, each page with the title, the hostel and the
// column headers, amounts aligned right and a total line at the end.
// Characters outside Latin-1 are printed as "?".
class SimplePdf
{
public:
    static QByteArray fromLines(const QString &title, const QStringList &lines);
    static QByteArray fromTable(const DailyListTable &table);
    // The width in points that a table cell's text takes on the page.
    static double textWidth(const QString &text, bool bold);

private:
    static QByteArray escaped(const QString &text);
    static QByteArray textAt(double x, double y, const QString &text);
    static QStringList cellLines(const QString &cell, int width, bool singleLine, bool bold);
    static QByteArray rowText(const DailyListTable &table, const QVector<double> &x,
                              const QVector<int> &widths, double y, const QVector<QStringList> &cells,
                              bool bold);
    static QByteArray document(const QVector<QByteArray> &pages, int width, int height);
};

} // namespace server
