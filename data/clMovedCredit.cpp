/*
 * Books credit moved between reservations as payment entries of clPaymentText::movedCreditType,
 * whose shared stamp (p_datum) and text tie one move together. shareOutSplit, shareOutSplitAsHeld
 * and moveBack add entries to records in memory; takeBack, takeBackMove and moveAgain add them to
 * reservations read through clDB and store them with clCrossChange::storeReservation. way finds an
 * entry's other side through otherSide, first among the moves that live Underway objects push on a
 * process-wide list, then in the replica's tzahlung rows. Underway objects must end in the reverse
 * order they began.
 */
#include "clMovedCredit.h"

#include "clCrossChange.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clPaymentText.h"
#include "clUpdateWaiter.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

namespace {

const QString none = QStringLiteral("0.00");

// What the record owes for its persons and extras: a split's parts are
// priced by their persons, whatever net the whole had.
QString dueOfPart(const clReservationDict &record)
{
    clReservationDict part = record;
    part.remove(QStringLiteral("netto"));
    return clDecimalString::roundDefault(clDB::OpenAmount(part));
}

QString lesser(const QString &a, const QString &b)
{
    // Gives a when a - b is negative, else b; e.g. lesser("30", "50") gives "30", and equal
    // amounts give b.
    return clDecimalString::isNegative(clDecimalString::subtract(a, b)) ? a : b;
}

QString negated(const QString &amount)
{
    return clDecimalString::subtract(QStringLiteral("0"), amount);
}

// The record's payments replaced by those of from.
void takePayments(clReservationDict &record, const clReservationDict &from)
{
    static const char *const keys[] = {"zahlung_id", "p_art", "p_artbez", "p_datum", "p_betrag", "p_text"};
    // Indexes are walked from the first until one lacks p_art, so only that unbroken run of
    // payments is removed or copied.
    for (clKeyIndex k; record.contains(QStringLiteral("p_art") + k.text()); k++) {
        for (const char *key : keys)
            record.remove(QLatin1String(key) + k.text());
    }
    for (clKeyIndex k; from.contains(QStringLiteral("p_art") + k.text()); k++) {
        for (const char *key : keys) {
            if (from.contains(QLatin1String(key) + k.text()))
                record.insert(QLatin1String(key) + k.text(), from.value(QLatin1String(key) + k.text()));
        }
    }
}

// stamp and text identify a payment under way; moved maps each member's res_nr to its amount,
// received above zero, given below.
struct Move
{
    QString stamp;
    QString text;
    QMap<int, QString> moved;
};

QList<Move> &movesUnderway()
{
    static QList<Move> moves;
    return moves;
}

} // namespace

void clMovedCredit::append(clReservationDict &record, const QString &amount, const QString &text,
                           const QString &stamp)
{
    // The entry goes to the first index without p_betrag; without a stamp it takes the current
    // seconds since the epoch, as text.
    clKeyIndex k;
    while (record.contains(QStringLiteral("p_betrag") + k.text()))
        k++;
    const QString &n = k.text();
    record.insert(QStringLiteral("p_datum") + n,
                  stamp.isEmpty() ? QString::number(QDateTime::currentSecsSinceEpoch()) : stamp);
    record.insert(QStringLiteral("p_art") + n, clPaymentText::movedCreditType);
    record.insert(QStringLiteral("p_artbez") + n, clPaymentText::typeName(clPaymentText::movedCreditType, QString()));
    record.insert(QStringLiteral("p_text") + n, text);
    record.insert(QStringLiteral("p_betrag") + n, amount);
}

QString clMovedCredit::shareOutSplit(clReservationDict &source, const QList<clReservationDict *> &parts)
{
    // A negative due is credit beyond the source's own total. Example: due -80 gives credit 80;
    // parts due 50, 0 and 60 get 50, nothing and 30, the source gets -50 and -30, and 80 is
    // returned.
    QString credit = negated(dueOfPart(source));
    QString moved = none;
    const QString text = splitText(source.value(QStringLiteral("res_nr")).toInt());
    for (clReservationDict *part : parts) {
        if (clDecimalString::isZero(credit) || clDecimalString::isNegative(credit))
            break;
        const QString due = dueOfPart(*part);
        if (clDecimalString::isNegative(due) || clDecimalString::isZero(due))
            continue;
        const QString given = lesser(credit, due);
        append(*part, given, text);
        append(source, negated(given), text);
        credit = clDecimalString::subtract(credit, given);
        moved = clDecimalString::add(moved, given);
    }
    return moved;
}

QString clMovedCredit::shareOutSplitAsHeld(const clReservationDict &theirs, clReservationDict &source,
                                           const QList<clReservationDict *> &parts)
{
    // The parts' payments are all cleared, not only earlier moved credits, before the credit is
    // shared out again over the source's payments as theirs holds them.
    takePayments(source, theirs);
    for (clReservationDict *part : parts)
        takePayments(*part, clReservationDict());
    return shareOutSplit(source, parts);
}

void clMovedCredit::moveBack(clReservationDict &record, int resNr, const QString &amount)
{
    if (!clDecimalString::isZero(amount))
        append(record, amount, splitText(resNr));
}

QString clMovedCredit::way(clDB &db, int resNr, const QString &amount, const QString &stamp, const QString &text)
{
    const bool received = !clDecimalString::isNegative(amount);
    const QString moved = clDecimalString::roundDefault(received ? amount : negated(amount));
    const QList<int> others = otherSide(db, resNr, received, stamp, text);
    if (others.isEmpty())
        return clDecimalString::roundDefault(amount);
    // The givers come before the takers: a received entry names the others first, a given one
    // names resNr first.
    const QString self = QString::number(resNr);
    // The side of several reservations is named in the plural.
    return received ? tr("MovedCreditFrom %1 %2 %3 %n", nullptr, others.size()).arg(moved, numbersText(others), self)
                    : tr("MovedCreditTo %1 %2 %3 %n", nullptr, others.size()).arg(moved, self, numbersText(others));
}

// "5", "5 and 6", "5, 6 and 7".
QString clMovedCredit::numbersText(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number);
    // numbers must not be empty, as way ensures. Example: 5, 6, 7 passes "5, 6" and "7" to the
    // translation.
    const QString last = texts.takeLast();
    return texts.isEmpty() ? last : tr("MovedCreditNumbers %1 %2").arg(texts.join(QStringLiteral(", ")), last);
}

// A payment under way names its members itself; a stored move is found
// by its stamp and text among the replica's moved credits of the other sign.
QList<int> clMovedCredit::otherSide(clDB &db, int resNr, bool received, const QString &stamp, const QString &text)
{
    QList<int> others;
    // The first move under way with this stamp and text that includes resNr answers alone, without
    // reading the database: its members with a nonzero amount of the opposite sign.
    for (const Move &move : qAsConst(movesUnderway())) {
        if (move.stamp != stamp || move.text != text || !move.moved.contains(resNr))
            continue;
        for (auto it = move.moved.cbegin(); it != move.moved.cend(); ++it) {
            if (clDecimalString::isNegative(it.value()) == received && !clDecimalString::isZero(it.value()))
                others << it.key();
        }
        return others;
    }
    // The stored other side: reservations with a moved-credit entry of the same stamp and text and
    // the opposite sign, so a received entry looks for negative amounts; DISTINCT names each once,
    // in res_nr order.
    QSqlQuery rows = db.OpenQuery(QStringLiteral("SELECT DISTINCT r.res_nr FROM tzahlung z JOIN treservation r"
                                                 " ON r.reservation_id=z.id_reservation WHERE z.id_zahlungsart=?"
                                                 " AND z.datum=? AND z.text=? AND r.res_nr<>?"
                                                 " AND (CAST(z.betrag AS REAL) < 0)=? ORDER BY r.res_nr"),
                                  {clPaymentText::movedCreditType.toInt(), stamp.toLongLong(), text, resNr,
                                   received ? 1 : 0});
    while (rows.next())
        others << rows.value(0).toInt();
    return others;
}

clMovedCredit::Underway::Underway(const QString &stamp, const QString &text, const QMap<int, QString> &moved)
{
    movesUnderway().append({stamp, text, moved});
}

clMovedCredit::Underway::~Underway()
{
    movesUnderway().removeLast();
}

clMovedCredit::TakenBack clMovedCredit::takeBack(clDB &db, const QList<std::pair<int, QString>> &credited,
                                                 QString unbacked, QWidget *parent, const QString &stamp)
{
    TakenBack result;
    // Takes back from the last credited first until unbacked is zero. Example: credited 5 with 40
    // and 6 with 30, unbacked 50: 6 gives back 30, then 5 gives back 20.
    for (auto taker = credited.crbegin(); taker != credited.crend() && !clDecimalString::isZero(unbacked); ++taker) {
        const QString back = lesser(unbacked, taker->second);
        unbacked = clDecimalString::subtract(unbacked, back);
        const QString entry = QStringLiteral("%1: %2").arg(taker->first).arg(clDecimalString::roundDefault(back));
        const clReservationDict stored = db.GetReservation(taker->first);
        clReservationDict record = stored;
        append(record, negated(back), tr("Credit taken back"), stamp);
        // A result above zero counts as stored; anything else goes to kept, and the loop goes on.
        if (clCrossChange::storeReservation(db, record, stored, parent) > 0)
            result.stored << entry;
        else
            result.kept << entry;
    }
    return result;
}

bool clMovedCredit::takeBackMove(clDB &db, int giver, const clDict &given, QWidget *parent)
{
    QList<std::pair<int, QString>> credited;
    QString held = none;
    // Only reservations still holding a positive part of the move count; unbacked is the lesser of
    // their total and what the giver's entry gave.
    for (const Reached &other : reached(db, giver, given)) {
        if (clDecimalString::isNegative(other.held) || clDecimalString::isZero(other.held))
            continue;
        credited.append({other.number, other.held});
        held = clDecimalString::add(held, other.held);
    }
    const QString amount = negated(given.value(QStringLiteral("p_betrag")).toString());
    // The way back carries the move's stamp, so a later reached() counts it in held and a second
    // call takes back only what is left. True only when nothing was kept.
    return takeBack(db, credited, lesser(held, amount), parent, given.value(QStringLiteral("p_datum")).toString())
        .kept.isEmpty();
}

bool clMovedCredit::moveAgain(clDB &db, int giver, const clDict &given, QWidget *parent)
{
    QString left = negated(given.value(QStringLiteral("p_betrag")).toString());
    for (const Reached &other : reached(db, giver, given)) {
        // What the reservation received but no longer holds, capped by what is left to give. The
        // new entry's own text raises held but not received, so a repeated call finds nothing
        // missing.
        const QString missing = lesser(left, clDecimalString::subtract(other.received, other.held));
        if (clDecimalString::isNegative(missing) || clDecimalString::isZero(missing))
            continue;
        left = clDecimalString::subtract(left, missing);
        const clReservationDict stored = db.GetReservation(other.number);
        clReservationDict record = stored;
        append(record, missing, tr("Credit moved again"), given.value(QStringLiteral("p_datum")).toString());
        // Stops at the first failed store; reservations stored before it keep their entries.
        if (clCrossChange::storeReservation(db, record, stored, parent) <= 0)
            return false;
    }
    return true;
}

// Read after an update pass: what another station or an earlier answer
// stored on them since is counted. What they received carries the move's
// text; what they hold, every entry under its stamp.
QList<clMovedCredit::Reached> clMovedCredit::reached(clDB &db, int giver, const clDict &given)
{
    clUpdateWaiter::waitForPass();
    // Every moved-credit entry under the stamp on other reservations, ordered by res_nr so each
    // reservation's rows come together for the grouping below.
    QSqlQuery rows = db.OpenQuery(QStringLiteral("SELECT r.res_nr, z.text, z.betrag FROM tzahlung z JOIN treservation r"
                                                 " ON r.reservation_id=z.id_reservation WHERE z.id_zahlungsart=?"
                                                 " AND z.datum=? AND r.res_nr<>? ORDER BY r.res_nr, z.zahlung_id"),
                                  {clPaymentText::movedCreditType.toInt(),
                                   given.value(QStringLiteral("p_datum")).toLongLong(), giver});
    const QString text = given.value(QStringLiteral("p_text")).toString();
    QList<Reached> found;
    while (rows.next()) {
        const int number = rows.value(0).toInt();
        const QString amount = rows.value(2).toString();
        if (found.isEmpty() || found.last().number != number)
            found.append({number, none, none});
        // received adds only non-negative entries with the move's text, held every entry under the
        // stamp. Example: +40 with the move's text and -15 taken back give received 40 and held
        // 25.
        if (rows.value(1).toString() == text && !clDecimalString::isNegative(amount))
            found.last().received = clDecimalString::add(found.last().received, amount);
        found.last().held = clDecimalString::add(found.last().held, amount);
    }
    QList<Reached> reachedByMove;
    for (const Reached &other : qAsConst(found)) {
        // A reservation with entries under the stamp but none received from this move is left out.
        if (!clDecimalString::isZero(other.received))
            reachedByMove << other;
    }
    return reachedByMove;
}

QString clMovedCredit::splitText(int resNr)
{
    return tr("Split of reservation %1").arg(resNr);
}
