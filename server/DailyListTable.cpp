#include "DailyListTable.h"

#include "MoneyText.h"
#include "PrintedForm.h"
#include "ReservationAmounts.h"
#include "SqlHelper.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace server {

namespace {
// The payment type of a credit moved inside a group: none.
const qint64 movedCreditType = 0;

int listDayNumber(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd")).toInt();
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

// A list of the day's departures only is titled with the station's word for
// a departure, as its rows name the movement.
QString departuresTitle(const FormBody &form, const PrintedForm &printed)
{
    const QString word = form.value(QStringLiteral("departureText")).simplified();
    return word.isEmpty() ? printed.text("Abreise ", "Departure ") : word + QLatin1Char(' ');
}

QDate requestedDay(const FormBody &form)
{
    return QDate::fromString(form.value(QStringLiteral("startdatum")), QStringLiteral("dd.MM.yyyy"));
}

// A stay of empty beds only (a room sold whole without persons, a no-show)
// names no persons, as its confirmation does: "0" would read as nobody
// coming to a room that is taken.
QString personsText(int persons)
{
    return persons > 0 ? QString::number(persons) : QString();
}

// The group of a reservation that shares it with other reservations not
// cancelled: its head's number and what the group owes in all ("44137:
// 12.50"), for the desk that reads a member's credit or due. Empty for a
// reservation alone.
QString groupText(const QSqlDatabase &db, const QVariant &groupId, int decimals)
{
    if (groupId.toLongLong() <= 0)
        return QString();
    QSqlQuery members = SqlHelper::run(
        db, QStringLiteral("SELECT reservation_id FROM treservation WHERE id_parent = ? AND status <> 5"), {groupId});
    qint64 due = 0;
    int count = 0;
    while (members.next()) {
        due += ReservationAmounts::of(db, members.value(0).toLongLong(), decimals).open();
        ++count;
    }
    if (count < 2)
        return QString();
    const QString head =
        SqlHelper::value(db, QStringLiteral("SELECT res_nr FROM treservation WHERE reservation_id = ?"), {groupId})
            .toString();
    return QStringLiteral("%1: %2").arg(head, MoneyText::shown(MoneyText::fromUnits(due, decimals), decimals));
}

} // namespace

DailyListTable DailyListTable::build(const QSqlDatabase &db, const FormBody &form)
{
    const PrintedForm printed(form.value(QStringLiteral("sprache")) == QLatin1String("1"));
    const int decimals = ReservationAmounts::moneyDecimals(db);
    DailyListTable table;
    switch (form.value(QStringLiteral("report")).toInt()) {
    case 8:
        table = arrivals(db, form, printed, decimals);
        break;
    case 9:
        table = beds(db, form, printed);
        break;
    case 10:
        table = payments(db, form, printed);
        break;
    default:
        return table;
    }
    table.singleLine = ticked(form, QStringLiteral("singleLine"));
    table.datePattern = printed.datePattern();
    table.momentPattern = printed.momentPattern();
    table.hostel = SqlHelper::value(db, QStringLiteral("SELECT name FROM thostel LIMIT 1")).toString();
    table.decimals = decimals;
    table.totalLabel = printed.text("Summe", "Total");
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
        for (int row = 0; row < rows.size(); ++row) {
            const QStringList &cells = rows.at(row);
            qint64 units = 0;
            if (!uncountedRows.contains(row) && column < cells.size()
                && MoneyText::toUnits(cells.at(column), decimals, units))
                sum += units;
        }
        line << MoneyText::fromUnits(sum, decimals);
    }
    return line;
}

// Each reservation with its whole price (beds and extras), what is paid on
// it and what is still open, and the group it belongs to with the group's
// due: a member's credit may be another member's payment.
DailyListTable DailyListTable::arrivals(const QSqlDatabase &db, const FormBody &form,
                                        const PrintedForm &printed, int decimals)
{
    const QDate day = requestedDay(form);
    DailyListTable table;
    table.title = printed.text("Ankunftsliste ", "Arrival list ") + printed.date(day);
    table.header = printed.isGerman()
                       ? QStringList{"Res.-Nr.", "Gast", "Ankunftszeit", "Nächte", "Abreise", "Personen",
                                     "Total", "Bezahlt", "Offen", "Gruppe: offen", "Bemerkung"}
                       : QStringList{"Res. no.", "Guest", "Arrival time", "Nights", "Departure", "Persons",
                                     "Total", "Paid", "Due", "Group: due", "Remark"};
    table.amountColumns = {6, 7, 8};
    table.countColumns = {0, 3, 5};
    table.dateColumns = {4};
    QSqlQuery query = SqlHelper::run(
        db, QStringLiteral("SELECT r.res_nr, g.name, g.vorname, r.ankunftszeit, r.dauer, r.abreise, "
                           "(SELECT COUNT(*) FROM tperson p WHERE p.id_reservation = r.reservation_id "
                           "AND p.geschlecht <> 3), r.reservation_id, r.bemerkung, r.id_parent "
                           "FROM treservation r LEFT JOIN tgast g ON g.gast_id = r.id_gast "
                           "WHERE r.ankunft = ? AND r.status <> 5 ORDER BY g.name, g.vorname, r.res_nr"),
        {listDayNumber(day)});
    while (query.next()) {
        const ReservationAmounts amounts = ReservationAmounts::of(db, query.value(7).toLongLong(), decimals);
        table.rows << QStringList{query.value(0).toString(), guestName(query, 1),
                                  printed.time(query.value(3).toString()), query.value(4).toString(),
                                  printed.dateOfKey(query.value(5)), personsText(query.value(6).toInt()),
                                  MoneyText::fromUnits(amounts.total(), decimals),
                                  MoneyText::fromUnits(amounts.paid, decimals),
                                  MoneyText::fromUnits(amounts.open(), decimals),
                                  groupText(db, query.value(9), decimals), query.value(8).toString()};
    }
    return table;
}

// Every bed taken the night of the day, and every bed left that day, with
// who sleeps in it (the reservation's guest only for a person without a
// guest of its own) and what happens in it: arrival, departure, stay, or a
// stay moved from another bed.
DailyListTable DailyListTable::beds(const QSqlDatabase &db, const FormBody &form, const PrintedForm &printed)
{
    const QDate day = requestedDay(form);
    const bool arrival = ticked(form, QStringLiteral("arrival"));
    const bool departure = ticked(form, QStringLiteral("departure"));
    const bool stay = ticked(form, QStringLiteral("stay"));
    DailyListTable table;
    table.title = (departure && !arrival && !stay ? departuresTitle(form, printed)
                                                  : printed.text("Bettenliste ", "Bed list "))
                  + printed.date(day);
    table.header = printed.isGerman()
                       ? QStringList{"Zimmer", "Bett", "Res.-Nr.", "Gast", "Ankunft", "Abreise", "Bewegung"}
                       : QStringList{"Room", "Bed", "Res. no.", "Guest", "Arrival", "Departure", "Movement"};
    table.countColumns = {2};
    table.dateColumns = {4, 5};
    const int today = listDayNumber(day);
    const int yesterday = listDayNumber(day.addDays(-1));
    QSqlQuery query = SqlHelper::run(
        db, QStringLiteral("SELECT z.bezeichnung, b.buchstabe, r.res_nr, "
                           "CASE WHEN pg.gast_id IS NULL THEN g.name ELSE pg.name END, "
                           "CASE WHEN pg.gast_id IS NULL THEN g.vorname ELSE pg.vorname END, "
                           "r.ankunft, r.abreise, EXISTS (SELECT 1 FROM tbelegung x "
                           "JOIN tdatum dx ON dx.datum_id = x.id_datum WHERE x.id_person = p.person_id "
                           "AND dx.datum = ? AND x.id_bett <> b.bett_id) "
                           "FROM tbelegung bl JOIN tdatum d ON d.datum_id = bl.id_datum "
                           "JOIN tbett b ON b.bett_id = bl.id_bett JOIN tzimmer z ON z.zimmer_id = b.id_zimmer "
                           "JOIN tperson p ON p.person_id = bl.id_person "
                           "JOIN treservation r ON r.reservation_id = p.id_reservation "
                           "LEFT JOIN tgast pg ON pg.gast_id = p.id_gast "
                           "LEFT JOIN tgast g ON g.gast_id = r.id_gast "
                           "WHERE r.status <> 5 AND (d.datum = ? OR (d.datum = ? AND r.abreise = ?)) "
                           "ORDER BY z.pos, z.bezeichnung, b.buchstabe, d.datum"),
        {yesterday, today, yesterday, today});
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
                                  printed.dateOfKey(query.value(5)), printed.dateOfKey(query.value(6)),
                                  movement};
    }
    return table;
}

DailyListTable DailyListTable::payments(const QSqlDatabase &db, const FormBody &form,
                                        const PrintedForm &printed)
{
    DailyListTable table;
    table.title = printed.text("Zahlungen ", "Payments ")
                  + printed.momentOfText(form.value(QStringLiteral("string_startzeit"))) + QStringLiteral(" - ")
                  + printed.momentOfText(form.value(QStringLiteral("string_endzeit")));
    table.header = printed.isGerman()
                       ? QStringList{"Zeit", "Res.-Nr.", "Gast", "Zahlungsart", "Betrag", "Text"}
                       : QStringList{"Time", "Res. no.", "Guest", "Payment type", "Amount", "Text"};
    table.amountColumns = {4};
    table.countColumns = {1};
    table.momentColumns = {0};
    // The window ends before its end time: a day's list runs to the next
    // day's 00:00, where the next day's list starts, so that a payment at
    // midnight prints in one list and the lists of a run of days add up.
    // The total is the money taken: a credit a group payment moved from one
    // member to another (an entry of no payment type) prints as moved and
    // counts nowhere.
    QSqlQuery query = SqlHelper::run(
        db, QStringLiteral("SELECT z.datum, r.res_nr, g.name, g.vorname, a.bezeichnung, z.betrag, z.text, "
                           "IFNULL(z.id_zahlungsart, 0) "
                           "FROM tzahlung z JOIN treservation r ON r.reservation_id = z.id_reservation "
                           "LEFT JOIN tgast g ON g.gast_id = r.id_gast "
                           "LEFT JOIN tzahlungsart a ON a.zahlungsart_id = z.id_zahlungsart "
                           "WHERE z.datum >= ? AND z.datum < ? ORDER BY z.datum, z.zahlung_id"),
        {form.value(QStringLiteral("startzeit")).toLongLong(),
         form.value(QStringLiteral("endzeit")).toLongLong()});
    while (query.next()) {
        const bool moved = query.value(7).toLongLong() == movedCreditType;
        if (moved)
            table.uncountedRows << table.rows.size();
        table.rows << QStringList{printed.moment(QDateTime::fromSecsSinceEpoch(query.value(0).toLongLong())),
                                  query.value(1).toString(), guestName(query, 2),
                                  moved ? printed.text("Guthaben umgebucht", "Credit moved")
                                        : query.value(4).toString(),
                                  query.value(5).toString(), query.value(6).toString()};
    }
    return table;
}

} // namespace server
