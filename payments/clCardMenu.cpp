/*
 * Builds the reservation editor's card menu from three flags. The five card entries come first,
 * then the five token entries. Each entry gets a translation key, a visibility and an enabled
 * state.
 */
#include "clCardMenu.h"

#include <QtGlobal>

// The token group is always shown; removing a token is left to the card
// page, so its entry stays disabled.
QVector<clCardMenu::Entry> clCardMenu::entries(bool hideCharge, bool cardPresent, bool tokenPresent)
{
    // Hiding the charge group leaves "ActionChargeCard" visible while a card is stored. With
    // hideCharge true and no card, only the token entries show.
    const bool cardGroup = !hideCharge;
    // The first five entries must stay the card group, since separatorAfter places the separator
    // after the fifth.
    return {
        {ChargeCard, QT_TRANSLATE_NOOP("DlgEditReservation", "ActionChargeCard"), cardPresent || cardGroup,
         cardPresent},
        {NewCard, QT_TRANSLATE_NOOP("DlgEditReservation", "ActionNewCC"), cardGroup, true},
        {CopyCardFrom, QT_TRANSLATE_NOOP("DlgEditReservation", "ActionCopyCardFrom"), cardGroup, true},
        {CopyCardTo, QT_TRANSLATE_NOOP("DlgEditReservation", "ActionCopyCardTo"), cardGroup, cardPresent},
        {RemoveCard, QT_TRANSLATE_NOOP("DlgEditReservation", "ActionRemoveCard"), cardGroup, cardPresent},
        {ShowCardInfo,
         tokenPresent ? QT_TRANSLATE_NOOP("DlgEditReservation", "ActionShowCCInfo")
                      : QT_TRANSLATE_NOOP("DlgEditReservation", "NoTokenExist"),
         true, tokenPresent},
        {NewToken, QT_TRANSLATE_NOOP("DlgEditReservation", "ActionNewToken"), true, true},
        {CopyTokenFrom, QT_TRANSLATE_NOOP("DlgEditReservation", "ActionCopyTokenFrom"), true, true},
        {CopyTokenTo, QT_TRANSLATE_NOOP("DlgEditReservation", "ActionCopyTokenTo"), true, tokenPresent},
        {RemoveToken, QT_TRANSLATE_NOOP("DlgEditReservation", "ActionRemoveToken"), true, false},
    };
}
