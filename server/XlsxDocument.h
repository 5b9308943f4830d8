#pragma once

#include <QByteArray>

namespace server {

struct DailyListTable;

// A daily list as an Office Open XML workbook: one sheet, a bold header row
// that stays in view, the rows below; amounts and counts as numbers.
class XlsxDocument
{
public:
    // Empty when the workbook could not be written.
    static QByteArray fromTable(const DailyListTable &table);
};

} // namespace server
