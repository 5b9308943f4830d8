#include "DailyListTable.h"

#include "MoneyText.h"
#include "SqlHelper.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace server {

namespace {
QString text(bool german, const char *de, const char *en)
{
    return QString::fromUtf8(german ? de : en);
}

int dayNumber(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd")).toInt();
}

QString dayText(const QVariant &yyyymmdd)
{
    return QDate::fromString(yyyymmdd.toString(), QStringLiteral("yyyyMMdd"))
        .toString(QStringLiteral("dd.MM.yyyy"));
}

QString guestName(const QSqlQuery &query, int nameColumn)
{
    const QString first = query.value(nameColumn + 1).toString();
    const QString last = query.value(nameColumn).toString();
    return first.isEmpty() ? last : last + QStringLiteral(", ") + first;
}

bool ticked(const FormBody &form, const QString &key)
{
    return form.value(key) == QLatin1String("1");
}
} // namespace

DailyListTable DailyListTable::build(const QSqlDatabase &db, const FormBody &form)
{
    const bool german = form.value(QStringLiteral("sprache")) == QLatin1String("1");
    DailyListTable table;
    switch (form.value(QStringLiteral("report")).toInt()) {
    case 8:
        table = arrivals(db, form, german);
        break;
    case 9:
        table = beds(db, form, german);
        break;
    case 10:
        table = payments(db, form, german);
        break;
    default:
        return table;
    }
    table.singleLine = ticked(form, QStringLiteral("singleLine"));
    table.hostel = SqlHelper::value(db, QStringLiteral("SELECT name FROM thostel LIMIT 1")).toString();
    table.decimals = MoneyText::decimalsOf(
        SqlHelper::value(db, QStringLiteral("SELECT wert FROM tkonfig WHERE id_feld=27 LIMIT 1")).toString());
    table.totalLabel = text(german, "Summe", "Total");
    table.showAmounts();
    return table;
}

void DailyListTable::showAmounts()
{
    for (QStringList &row : rows) {
        for (int column : qAsConst(amountColumns)) {
            if (column < row.size())
                row[column] = MoneyText::shown(row.at(column), decimals);
        }
    }
}

QStringList DailyListTable::totals() const
{
    if (amountColumns.isEmpty())
        return {};
    QStringList line;
    for (int column = 0; column < header.size(); ++column) {
        if (!isAmountColumn(column)) {
            line << (column == 0 ? totalLabel : QString());
            continue;
        }
        qint64 sum = 0;
        for (const QStringList &row : rows) {
            qint64 units = 0;
            if (column < row.size() && MoneyText::toUnits(row.at(column), decimals, units))
                sum += units;
        }
        line << MoneyText::fromUnits(sum, decimals);
    }
    return line;
}

DailyListTable DailyListTable::arrivals(const QSqlDatabase &db, const FormBody &form, bool german)
{
    const QDate day = QDate::fromString(form.value(QStringLiteral("startdatum")),
                                        QStringLiteral("dd.MM.yyyy"));
    DailyListTable table;
    table.title = text(german, "Ankunftsliste ", "Arrival list ") + day.toString(QStringLiteral("dd.MM.yyyy"));
    table.header = german ? QStringList{"Res.-Nr.", "Gast", "Ankunftszeit", "Nächte", "Abreise",
                                        "Personen", "Betrag", "Bezahlt", "Bemerkung"}
                          : QStringList{"Res. no.", "Guest", "Arrival time", "Nights", "Departure",
                                        "Persons", "Amount", "Paid", "Remark"};
    table.amountColumns = {6};
    QSqlQuery query = SqlHelper::run(
        db, QStringLiteral("SELECT r.res_nr, g.name, g.vorname, r.ankunftszeit, r.dauer, r.abreise, "
                           "(SELECT COUNT(*) FROM tperson p WHERE p.id_reservation = r.reservation_id "
                           "AND p.geschlecht <> 3), r.netto, r.bezahlt, r.bemerkung "
                           "FROM treservation r LEFT JOIN tgast g ON g.gast_id = r.id_gast "
                           "WHERE r.ankunft = ? AND r.status <> 5 ORDER BY g.name, g.vorname, r.res_nr"),
        {dayNumber(day)});
    while (query.next()) {
        table.rows << QStringList{query.value(0).toString(), guestName(query, 1),
                                  query.value(3).toString(), query.value(4).toString(),
                                  dayText(query.value(5)), query.value(6).toString(),
                                  query.value(7).toString(),
                                  query.value(8).toInt() ? text(german, "ja", "yes") : QString(),
                                  query.value(9).toString()};
    }
    return table;
}

// Every bed taken the night of the day, and every bed left that day, with
// what happens in it: arrival, departure, stay, or a stay moved from
// another bed.
DailyListTable DailyListTable::beds(const QSqlDatabase &db, const FormBody &form, bool german)
{
    const QDate day = QDate::fromString(form.value(QStringLiteral("startdatum")),
                                        QStringLiteral("dd.MM.yyyy"));
    DailyListTable table;
    table.title = text(german, "Bettenliste ", "Bed list ") + day.toString(QStringLiteral("dd.MM.yyyy"));
    table.header = german ? QStringList{"Zimmer", "Bett", "Res.-Nr.", "Gast", "Ankunft", "Abreise", "Bewegung"}
                          : QStringList{"Room", "Bed", "Res. no.", "Guest", "Arrival", "Departure", "Movement"};
    const int today = dayNumber(day);
    const int yesterday = dayNumber(day.addDays(-1));
    QSqlQuery query = SqlHelper::run(
        db, QStringLiteral("SELECT z.bezeichnung, b.buchstabe, r.res_nr, g.name, g.vorname, "
                           "r.ankunft, r.abreise, EXISTS (SELECT 1 FROM tbelegung x "
                           "JOIN tdatum dx ON dx.datum_id = x.id_datum WHERE x.id_person = p.person_id "
                           "AND dx.datum = ? AND x.id_bett <> b.bett_id) "
                           "FROM tbelegung bl JOIN tdatum d ON d.datum_id = bl.id_datum "
                           "JOIN tbett b ON b.bett_id = bl.id_bett JOIN tzimmer z ON z.zimmer_id = b.id_zimmer "
                           "JOIN tperson p ON p.person_id = bl.id_person "
                           "JOIN treservation r ON r.reservation_id = p.id_reservation "
                           "LEFT JOIN tgast g ON g.gast_id = r.id_gast "
                           "WHERE r.status <> 5 AND (d.datum = ? OR (d.datum = ? AND r.abreise = ?)) "
                           "ORDER BY z.pos, z.bezeichnung, b.buchstabe, d.datum"),
        {yesterday, today, yesterday, today});
    const bool arrival = ticked(form, QStringLiteral("arrival"));
    const bool departure = ticked(form, QStringLiteral("departure"));
    const bool stay = ticked(form, QStringLiteral("stay"));
    while (query.next()) {
        QString movement;
        if (query.value(6).toInt() == today) {
            if (!departure)
                continue;
            movement = form.value(QStringLiteral("departureText"));
        } else if (query.value(5).toInt() == today) {
            if (!arrival)
                continue;
            movement = form.value(QStringLiteral("arrivalText"));
        } else {
            if (!stay)
                continue;
            movement = form.value(query.value(7).toBool() ? QStringLiteral("roomChangeText")
                                                          : QStringLiteral("stayText"));
        }
        table.rows << QStringList{query.value(0).toString(), query.value(1).toString(),
                                  query.value(2).toString(), guestName(query, 3),
                                  dayText(query.value(5)), dayText(query.value(6)), movement};
    }
    return table;
}

DailyListTable DailyListTable::payments(const QSqlDatabase &db, const FormBody &form, bool german)
{
    DailyListTable table;
    table.title = text(german, "Zahlungen ", "Payments ") + form.value(QStringLiteral("string_startzeit"))
                  + QStringLiteral(" - ") + form.value(QStringLiteral("string_endzeit"));
    table.header = german ? QStringList{"Zeit", "Res.-Nr.", "Gast", "Zahlungsart", "Betrag", "Text"}
                          : QStringList{"Time", "Res. no.", "Guest", "Payment type", "Amount", "Text"};
    table.amountColumns = {4};
    QSqlQuery query = SqlHelper::run(
        db, QStringLiteral("SELECT z.datum, r.res_nr, g.name, g.vorname, a.bezeichnung, z.betrag, z.text "
                           "FROM tzahlung z JOIN treservation r ON r.reservation_id = z.id_reservation "
                           "LEFT JOIN tgast g ON g.gast_id = r.id_gast "
                           "LEFT JOIN tzahlungsart a ON a.zahlungsart_id = z.id_zahlungsart "
                           "WHERE z.datum >= ? AND z.datum <= ? ORDER BY z.datum, z.zahlung_id"),
        {form.value(QStringLiteral("startzeit")).toLongLong(),
         form.value(QStringLiteral("endzeit")).toLongLong()});
    while (query.next()) {
        table.rows << QStringList{QDateTime::fromSecsSinceEpoch(query.value(0).toLongLong())
                                      .toString(QStringLiteral("dd.MM.yyyy hh:mm")),
                                  query.value(1).toString(), guestName(query, 2),
                                  query.value(4).toString(), query.value(5).toString(),
                                  query.value(6).toString()};
    }
    return table;
}

} // namespace server
