/*
 * Spreads the payment in two passes over the member list: the first sorts dues into open members
 * and one summed credit, the second books the credit given and then the money taken, all as
 * decimal strings.
 */
#include "clGroupShares.h"

#include "clDecimalString.h"

namespace {

const QString noShare = QStringLiteral("0.00");

// The lesser of the two, never below zero.
QString smallerShare(const QString &a, const QString &b)
{
    const QString lesser = clDecimalString::isNegative(clDecimalString::subtract(a, b)) ? a : b;
    return clDecimalString::isNegative(lesser) ? noShare : lesser;
}

QString oppositeOf(const QString &amount)
{
    return clDecimalString::subtract(QStringLiteral("0"), amount);
}

} // namespace

QMap<int, clGroupShares::Share> clGroupShares::spread(const QList<Member> &members, const QString &amount)
{
    QList<Member> open;
    QString owed = noShare;
    QString credit = noShare;
    for (const Member &member : members) {
        if (clDecimalString::isZero(member.due))
            continue;
        if (clDecimalString::isNegative(member.due)) {
            credit = clDecimalString::add(credit, oppositeOf(member.due));
        } else {
            open << member;
            owed = clDecimalString::add(owed, member.due);
        }
    }
    // With nothing open the last member takes the whole amount, even when it is paid over.
    if (open.isEmpty() && !members.isEmpty())
        open << members.last();
    QMap<int, Share> shares;
    // Credit moves only as far as dues stay open after the payment: A due 50, B due -20, C due 40
    // and amount 70 give owed 90, credit 20, moved min(20, 90 - 70) = 20; an amount of 90 or more
    // moves nothing.
    const QString moved = smallerShare(credit, clDecimalString::subtract(owed, amount));
    QString toGive = moved;
    for (const Member &member : members) {
        if (!clDecimalString::isNegative(member.due) || clDecimalString::isZero(toGive))
            continue;
        const QString given = smallerShare(oppositeOf(member.due), toGive);
        shares[member.number].moved = oppositeOf(given);
        toGive = clDecimalString::subtract(toGive, given);
    }
    // The amount is stored as typed where no credit joins it.
    QString rest = clDecimalString::isZero(moved) ? amount : clDecimalString::add(amount, moved);
    QString toReceive = moved;
    for (const Member &member : qAsConst(open)) {
        // Each open member but the last takes its full due while the rest covers it, and the last
        // takes what is left: in the example rest is 90, A takes 50 (20 received, 30 money) and C
        // takes 40 as money.
        const bool fillsDue = member.number != open.last().number
                              && !clDecimalString::isNegative(clDecimalString::subtract(rest, member.due));
        const QString share = fillsDue ? member.due : rest;
        rest = clDecimalString::subtract(rest, share);
        const QString received = smallerShare(share, toReceive);
        toReceive = clDecimalString::subtract(toReceive, received);
        // A member whose share ran out stays absent from the map.
        if (clDecimalString::isZero(share))
            continue;
        Share &booked = shares[member.number];
        booked.money = clDecimalString::isZero(received) ? share : clDecimalString::subtract(share, received);
        booked.moved = received;
    }
    return shares;
}
