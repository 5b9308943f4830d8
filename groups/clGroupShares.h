#pragma once

#include <QList>
#include <QMap>
#include <QString>

// How one payment for a group is spread over its members, from their dues
// as they stand (a member paid over has a negative due). The members with
// something open take the money in table order, each its due, the last of
// them the rest; with nothing open the last member takes it all. A member
// paid over gives its credit, in table order, to the first members that
// owe, as far as the money leaves their dues open: the group's due counts
// that credit, so paying it leaves every member paid. The credit moves
// inside the group and is no money taken or refunded: each member's moved
// part is booked apart from its money, the moved parts add up to nothing
// and the money parts to the amount paid.
class clGroupShares
{
public:
    struct Member
    {
        int number = 0;
        QString due;
    };
    struct Share
    {
        QString money = QStringLiteral("0.00");
        // Received above zero, given below.
        QString moved = QStringLiteral("0.00");
    };

    // By member number; a member that takes nothing is absent.
    static QMap<int, Share> spread(const QList<Member> &members, const QString &amount);
};
