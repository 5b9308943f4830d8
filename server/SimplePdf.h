#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

namespace server {

struct DailyListTable;

// PDF documents of text in Helvetica: a one-page letter of lines, enough for a
// booking confirmation, and a daily list as a table over as many landscape
// pages as it needs. Characters outside Latin-1 are printed as "?".
class SimplePdf
{
public:
    static QByteArray fromLines(const QString &title, const QStringList &lines);
    static QByteArray fromTable(const DailyListTable &table);

private:
    static QByteArray escaped(const QString &text);
    static QByteArray textAt(double x, double y, const QString &text);
    static QVector<QStringList> cellLines(const QStringList &cells, const QVector<int> &chars,
                                          bool singleLine);
    static QByteArray document(const QVector<QByteArray> &pages, int width, int height);
};

} // namespace server
