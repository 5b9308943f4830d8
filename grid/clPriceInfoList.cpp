/*
 * Fills a price list from a statement whose first three columns are age category, occupancy and
 * price, and renders it as rich text. Each load replaces the rows, and toolTipHtml shows names
 * looked up by age category number, so lines appear only after a load.
 */
#include "clPriceInfoList.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "moCommon.h"

#include <QSqlQuery>

clPriceInfoList::clPriceInfoList(const QString &group, const QString &category)
    : groupName(group)
    , categoryName(category)
{
}

void clPriceInfoList::load(const QString &statement, const QVariantList &values)
{
    // Emptied before the database check, so without a database the list is empty rather than
    // holding an earlier load's rows.
    rows.clear();
    clDB *db = clDB::instance();
    if (!db)
        return;
    QSqlQuery query = db->OpenQuery(statement, values);
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString()});
}

// Names come from the hostel's data and go into rich text escaped.
QString clPriceInfoList::toolTipHtml() const
{
    const QString lineBreak = QStringLiteral("<br>");
    QString text = groupName.toHtmlEscaped() + QStringLiteral(" / ") + categoryName.toHtmlEscaped() + QLatin1Char(':')
                   + lineBreak;
    const clDict ageNames = moCommon::instance()->ageCategoryNames();
    for (const Entry &entry : rows) {
        const QString name = ageNames.value(QString::number(entry.ageCategory)).toString();
        if (name.isEmpty())
            continue;
        text += name.toHtmlEscaped() + QLatin1Char('(') + QString::number(entry.occupancy) + QStringLiteral("): ")
                + clDecimalString::roundDefault(entry.price) + lineBreak;
    }
    // Drops the trailing "<br>"; with no named line that is the heading's, so the text ends at the
    // colon.
    text.chop(lineBreak.size());
    return text;
}
