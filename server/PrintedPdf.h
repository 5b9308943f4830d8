#pragma once

#include <QByteArray>
#include <QStringList>

namespace server {

struct DailyListTable;

// The server's PDF documents: a one-page letter of lines, enough for a
// booking confirmation, and a daily list as a ruled table over as many
// landscape pages as it needs, each page with the title, the hostel and the
// column headers, amounts aligned right and a total line at the end.
struct PrintedPdf
{
    QByteArray data;
    // Characters printed without a glyph (no installed font has one).
    int missingGlyphs = 0;

    static PrintedPdf fromLines(const QString &title, const QStringList &lines);
    static PrintedPdf fromTable(const DailyListTable &table);
    // The width in points that a table cell's text takes on the page.
    static double textWidth(const QString &text, bool bold);
};

} // namespace server
