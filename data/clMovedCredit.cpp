#include "clMovedCredit.h"

#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clPaymentText.h"

#include <QDateTime>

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

} // namespace

void clMovedCredit::append(clReservationDict &record, const QString &amount, const QString &text)
{
    clKeyIndex k;
    while (record.contains(QStringLiteral("p_betrag") + k.text()))
        k++;
    const QString &n = k.text();
    record.insert(QStringLiteral("p_datum") + n, QString::number(QDateTime::currentSecsSinceEpoch()));
    record.insert(QStringLiteral("p_art") + n, clPaymentText::movedCreditType);
    record.insert(QStringLiteral("p_artbez") + n, clPaymentText::typeName(clPaymentText::movedCreditType, QString()));
    record.insert(QStringLiteral("p_text") + n, text);
    record.insert(QStringLiteral("p_betrag") + n, amount);
}

QString clMovedCredit::shareOutSplit(clReservationDict &source, const QList<clReservationDict *> &parts)
{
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

QString clMovedCredit::splitText(int resNr)
{
    return tr("Split of reservation %1").arg(resNr);
}
