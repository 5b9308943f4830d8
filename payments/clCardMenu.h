#pragma once

#include <QString>
#include <QVector>

// Which card and token actions the reservation editor's card menu offers:
// a decision over the hostel's switch that hides the card group, and
// whether the reservation has a stored card and a card token. The menu's
// actions carry the command numbers below in their data.
class clCardMenu
{
public:
    enum Command {
        ChargeCard = 0,
        NewCard = 1,
        RemoveCard = 2,
        CopyCardFrom = 3,
        CopyCardTo = 4,
        ShowCardInfo = 5,
        NewToken = 6,
        RemoveToken = 7,
        CopyTokenFrom = 8,
        CopyTokenTo = 9,
    };

    struct Entry
    {
        Command command;
        // Translation key of the editor's context.
        const char *text;
        bool visible;
        bool enabled;
    };

    // The entries in menu order; a separator follows the fifth.
    static QVector<Entry> entries(bool hideCharge, bool cardPresent, bool tokenPresent);
    static constexpr int separatorAfter = 5;
};
