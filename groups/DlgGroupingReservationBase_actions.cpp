#include "DlgGroupingReservationBase.h"

#include "DlgChargeCard.h"
#include "DlgInput.h"
#include "ReservationGroupModel.h"
#include "ReservationStatus.h"
#include "clCardAction.h"
#include "clCombinedStay.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clGroupShares.h"
#include "clOfflineConflict.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clMovedCredit.h"
#include "clMsgBox.h"
#include "clPaidSum.h"
#include "clTriggerGuard.h"
#include "clUpdateWaiter.h"
#include "clUserIdentity.h"
#include "sqlText.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>

namespace {

QString notBelowZero(const QString &amount)
{
    return clDecimalString::isNegative(amount) ? QStringLiteral("0.00") : amount;
}

void appendPayment(clReservationDict &record, const clPaymentDict &payment, const QString &amount)
{
    clKeyIndex k;
    while (record.contains(QStringLiteral("p_datum") + k.text()))
        k++;
    const QString &n = k.text();
    record.insert(QStringLiteral("p_datum") + n, payment.value(QStringLiteral("datum")));
    record.insert(QStringLiteral("p_art") + n, payment.value(QStringLiteral("art")));
    record.insert(QStringLiteral("p_artbez") + n, payment.value(QStringLiteral("artbez")));
    record.insert(QStringLiteral("p_text") + n, payment.value(QStringLiteral("text")));
    record.insert(QStringLiteral("p_betrag") + n, amount);
}

// The other station's version owes less than the one the payment was
// meant for: it booked a payment or cancelled the reservation.
bool duesDroppedThere(const clReservationDict &shown, const clReservationDict &theirs)
{
    const auto cancelled = [](const clReservationDict &record) {
        return record.value(QStringLiteral("status")).toInt() == ReservationStatus::Storno;
    };
    return clPaidSum::roseSince(clPaidSum::of(shown), theirs) || (cancelled(theirs) && !cancelled(shown));
}

} // namespace

// The editor's save and the members' payments wait for the server; until
// they are booked neither payment button starts another round.
void DlgGroupingReservationBase::on_pushButtonPaid_clicked()
{
    const clTriggerGuard busy({findChild<QPushButton *>(QStringLiteral("pushButtonPaid")),
                               pushButtonChargeCardGroup()});
    if (comboBoxPaymentType()->currentIndex() < 0) {
        showMessage(tr("NoPaymentType"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // The field reads the amount as every amount field does, in the user's
    // forms, and names the forms when it cannot.
    clLineEdit *amountField = lineEditAmount();
    // Taking the amount writes it back, which clears the mark of a typed one.
    const bool filled = !amountField->isModified();
    QString amount;
    ReservationGroupModel *model = groupModel();
    if (!amountField->takeAmount(amount) || !model)
        return;
    // A refund is booked on the member it belongs to, in its payments, not
    // spread over the group; nothing is no payment.
    if (amount.isEmpty() || amount.startsWith(QLatin1Char('-'))) {
        showMessage(tr("Please enter the amount paid, above zero. A refund is booked in the member's payments."),
                    QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    pendingAmount = amountField->text();
    pendingFilled = filled;
    pendingShownDue = lineEditOffenGesamt()->text();
    pendingShownDues.clear();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->status(row) != ReservationStatus::Storno)
            pendingShownDues.insert(model->resNr(row), model->due(row));
    }
    emit signalUpdateEditResDialog(editorResNr(), true);
}

// The editor has saved or dropped its changes and shows the current member
// as stored; only now are the members' records written.
void DlgGroupingReservationBase::beforeGroupPaidResponse(bool ok)
{
    if (!ok)
        return;
    QComboBox *types = comboBoxPaymentType();
    const clPaymentDict payment = {
        {QStringLiteral("datum"), QString::number(QDateTime::currentSecsSinceEpoch())},
        {QStringLiteral("art"), types->currentData().toString()},
        {QStringLiteral("artbez"), types->currentText()},
        {QStringLiteral("text"), lineEditText()->text()}};
    QString amount = pendingAmount;
    QList<GroupMember> members = readMembers();
    if (!confirmAmount(amount, members)) {
        reloadGroup(false);
        return;
    }
    const QStringList failures = bookShares(members, amount, payment, false);
    reloadGroup(true);
    emit signalBezahltGruppe();
    reportUnbookedPayments(failures);
}

// The editor's save and the update pass may have brought another station's
// payment or a changed price. An amount the program filled in stands for
// the dues it showed, and a typed one was typed against them: when they
// changed, another station may have booked the same money, so nothing is
// booked without the user's word. The question offers the new due for a
// filled amount and for a typed one beyond it, and the typed amount
// otherwise. An amount typed over dues that were already all paid is the
// user's own choice. The question is a wait of its own, so the dues are
// read again after it.
bool DlgGroupingReservationBase::confirmAmount(QString &amount, QList<GroupMember> &members)
{
    QMap<int, QString> shown = pendingShownDues;
    bool filled = pendingFilled;
    for (;;) {
        QMap<int, QString> dues;
        for (const GroupMember &member : qAsConst(members))
            dues.insert(member.number, member.due);
        const QString due = openOf(dues);
        const QString change = clDecimalString::subtract(due, openOf(shown));
        if (clDecimalString::isZero(change, true))
            return true;
        const QString excess = clDecimalString::roundDefault(clDecimalString::subtract(amount, due));
        const bool exceeds = !clDecimalString::isZero(excess) && !excess.startsWith(QLatin1Char('-'));
        const bool offerDue = filled || (exceeds && change.startsWith(QLatin1Char('-')));
        if (clDecimalString::isZero(due)) {
            showMessage(tr("The group's dues changed while the payment waited: nothing is due any more. "
                           "Nothing was booked."),
                        QMessageBox::Information, QMessageBox::Ok);
            return false;
        }
        const QString shownDue = clDecimalString::roundDefault(pendingShownDue);
        const QString question =
            offerDue ? tr("The group's due changed to %1 while the payment waited; %2 was shown.\n\nBook %1?")
                           .arg(due, shownDue)
                     : tr("The group's due changed to %1 while the payment waited; %2 was shown.\n\n"
                          "Book the typed %3 all the same?")
                           .arg(due, shownDue, clDecimalString::roundDefault(amount));
        if (showMessage(question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QString(),
                        QMessageBox::No)
            != QMessageBox::Yes)
            return false;
        if (offerDue) {
            amount = due;
            filled = true;
        }
        shown = dues;
        members = readMembers();
    }
}

// What the group owes, the credit of members paid over counted: booked as
// it is, each member is left with nothing open.
QString DlgGroupingReservationBase::openOf(const QMap<int, QString> &dues)
{
    QString open = QStringLiteral("0.00");
    for (const QString &due : dues)
        open = clDecimalString::add(open, due);
    return clDecimalString::roundDefault(notBelowZero(open));
}

// What the members with something open owe, without the credit of others:
// a payment beyond it is booked on the last of them.
QString DlgGroupingReservationBase::owedOf(const QMap<int, QString> &dues)
{
    QString owed = QStringLiteral("0.00");
    for (const QString &due : dues)
        owed = clDecimalString::add(owed, notBelowZero(due));
    return clDecimalString::roundDefault(owed);
}

QStringList DlgGroupingReservationBase::distributePayment(const QString &amount,
                                                          const clPaymentDict &payment)
{
    return bookShares(readMembers(), amount, payment, false);
}

// Another station may have paid or cancelled a member since the table was
// read: the dues are read from the replica after an update pass, and a
// member cancelled meanwhile takes no part, as its credit is its own.
QList<DlgGroupingReservationBase::GroupMember> DlgGroupingReservationBase::readMembers() const
{
    ReservationGroupModel *model = groupModel();
    if (!model)
        return {};
    QList<GroupMember> members;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->status(row) != ReservationStatus::Storno)
            members.append({model->resNr(row), model->due(row), {}});
    }
    clUpdateWaiter::waitForPass();
    clDB *db = clDB::instance();
    QList<GroupMember> active;
    for (GroupMember &member : members) {
        member.record = db->GetReservation(member.number);
        if (member.record.value(QStringLiteral("status")).toInt() == ReservationStatus::Storno)
            continue;
        if (member.record.contains(QStringLiteral("res_nr")))
            member.due = clDecimalString::roundDefault(clDB::OpenAmount(member.record));
        active << member;
    }
    return active;
}

// Members with something open take the payment, never a cancelled one (see
// clGroupShares); a member paid over gives its credit to them. A member
// that cannot be loaded keeps the share of its due in the table for booking
// by hand rather than passing it on to another member. When another
// station booked a payment on a member meanwhile (see bookMember) and the
// user did not book this one over it, nothing more is booked: that station
// has most likely paid the group. A credit leaves the members paid over
// only as far as it arrived at the members booked before them, so that a
// payment stopped halfway moves no credit out of the group's books; and
// what arrived but did not leave (another station gave it back meanwhile)
// is taken back, so that no member holds a credit nothing backs.
QStringList DlgGroupingReservationBase::bookShares(const QList<GroupMember> &members, const QString &amount,
                                                   const clPaymentDict &payment, bool charged)
{
    QList<clGroupShares::Member> dues;
    for (const GroupMember &member : members)
        dues.append({member.number, member.due});
    const QMap<int, clGroupShares::Share> shares = clGroupShares::spread(dues, amount);
    QMap<int, QString> moved;
    for (auto it = shares.cbegin(); it != shares.cend(); ++it)
        moved.insert(it.key(), it.value().moved);
    const clMovedCredit::Underway underway(payment.value(QStringLiteral("datum")).toString(),
                                           payment.value(QStringLiteral("text")).toString(), moved);
    const auto entryOf = [](int number, const clGroupShares::Share &share) {
        return QStringLiteral("%1: %2").arg(number).arg(
            clDecimalString::roundDefault(clDecimalString::add(share.money, share.moved)));
    };
    QStringList failures;
    QStringList notBooked;
    QStringList wentElsewhere;
    QString arrived = QStringLiteral("0.00");
    QList<const GroupMember *> givers;
    QList<std::pair<int, QString>> credited;
    bool changedThere = false;
    for (const GroupMember &member : members) {
        if (!shares.contains(member.number))
            continue;
        const clGroupShares::Share share = shares.value(member.number);
        if (clDecimalString::isNegative(share.moved)) {
            givers << &member;
            continue;
        }
        if (!notBooked.isEmpty()) {
            notBooked << entryOf(member.number, share);
            continue;
        }
        QString where;
        const Booking booked = member.record.contains(QStringLiteral("res_nr"))
                                   ? bookMember(member.record, payment, share, charged, &where)
                                   : Booking::Failed;
        if (!where.isEmpty())
            wentElsewhere << where;
        if (booked == Booking::Failed)
            failures << entryOf(member.number, share);
        else if (booked == Booking::PaidElsewhere)
            notBooked << entryOf(member.number, share);
        else if (booked == Booking::Stored && !clDecimalString::isZero(share.moved)) {
            arrived = clDecimalString::add(arrived, share.moved);
            credited.append({member.number, share.moved});
        }
    }
    for (const GroupMember *member : qAsConst(givers)) {
        clGroupShares::Share share = shares.value(member->number);
        const QString given = clDecimalString::subtract(QStringLiteral("0"), share.moved);
        share.moved = clDecimalString::isNegative(clDecimalString::subtract(arrived, given))
                          ? clDecimalString::subtract(QStringLiteral("0"), arrived)
                          : share.moved;
        if (clDecimalString::isZero(share.moved))
            continue;
        // A credit that did not leave is taken back below, whatever stopped it.
        const Booking booked = bookMember(member->record, payment, share, true);
        if (booked == Booking::Stored)
            arrived = clDecimalString::add(arrived, share.moved);
        changedThere = changedThere || booked == Booking::PaidElsewhere;
    }
    if (!clDecimalString::isZero(arrived))
        takeBackCredit(credited, arrived, changedThere);
    if (!notBooked.isEmpty())
        showMessage(tr("Another station booked a payment on the group while this one was booked. Nothing more "
                       "was booked for these reservations:\n\n%1\n\nThe group shows its dues as they stand now.")
                        .arg(notBooked.join(QLatin1Char('\n'))),
                    QMessageBox::Information, QMessageBox::Ok);
    if (!wentElsewhere.isEmpty())
        showMessage(tr("Another station cancelled these reservations while the group's card was charged. The "
                       "card's money for them is booked once:\n\n%1")
                        .arg(wentElsewhere.join(QLatin1Char('\n'))),
                    QMessageBox::Information, QMessageBox::Ok);
    return failures;
}

// The credit that arrived at members but did not leave the members paid
// over goes back (see clMovedCredit::takeBack), whether another station
// changed a member paid over (changedThere) or the server refused its save.
// The members it could not be stored on are named apart from the payments
// left to book by hand: booking their amount as a payment would add the
// same credit again.
void DlgGroupingReservationBase::takeBackCredit(const QList<std::pair<int, QString>> &credited,
                                                const QString &unbacked, bool changedThere)
{
    const clMovedCredit::TakenBack back = clMovedCredit::takeBack(*clDB::instance(), credited, unbacked, this);
    const QStringList &takenBack = back.stored;
    const QStringList &kept = back.kept;
    const QString told =
        changedThere ? tr("Another station changed a member paid over while the group's payment moved its credit, "
                          "and the credit stayed there. It was taken back from these reservations, which owe it "
                          "again:\n\n%1")
                     : tr("The server did not store the member paid over, so the credit the group's payment moved "
                          "stayed there. It was taken back from these reservations, which owe it again:\n\n%1");
    if (!takenBack.isEmpty())
        showMessage(told.arg(takenBack.join(QLatin1Char('\n'))), QMessageBox::Information, QMessageBox::Ok);
    if (!kept.isEmpty())
        showMessage(tr("The group's payment moved a credit to these reservations that the member paid over did "
                       "not give, and it could not be taken back. They show it as paid although nobody paid it; "
                       "please correct their payments:\n\n%1").arg(kept.join(QLatin1Char('\n'))),
                    QMessageBox::Critical, QMessageBox::Ok);
}

// A payment met by a version that owes less may be the one booked there; a
// credit met by another version may have been given back there.
clCrossChange::Explanation DlgGroupingReservationBase::heldExplanation(int resNr, const clGroupShares::Share &share)
{
    if (!clDecimalString::isNegative(share.moved))
        return {tr("Another station booked a payment on reservation %1 or cancelled it while the group's payment "
                   "waited. Keep your version to book this payment as well; the other version and Back book "
                   "nothing of it.")
                    .arg(resNr),
                tr("GroupPaymentMetOwnVersion %1").arg(resNr)};
    const QString credit =
        clDecimalString::roundDefault(clDecimalString::subtract(QStringLiteral("0"), share.moved));
    return {tr("Another station changed reservation %1 while the group's payment moved its credit of %2; it may "
               "have given that credit back. Keep your version to move the credit all the same; the other version "
               "and Back move nothing.")
                .arg(resNr)
                .arg(credit),
            tr("GroupCreditMetOwnVersion %1 %2").arg(resNr).arg(credit)};
}

// The member's money and the credit moved to or from it as entries of its
// record, saved with the hold. A payment the desk takes now is booked
// whatever another station changed meanwhile, as the editor books it, and
// so is the charge of a card, which has taken the money. But a version
// that owes less than the one shown may hold the same payment booked at the
// other station: then the question's default and "Back" book nothing. A
// credit that leaves a member is no money taken: the other station may
// have given it back in cash meanwhile, so it is asked in the same way and
// leaves only when the user keeps this version. A charge met by a
// cancellation goes as bookChargeOfCancelled says.
DlgGroupingReservationBase::Booking DlgGroupingReservationBase::bookMember(const clReservationDict &shown,
                                                                           const clPaymentDict &payment,
                                                                           const clGroupShares::Share &share,
                                                                           bool charged, QString *where)
{
    clReservationDict record = shown;
    if (!clDecimalString::isZero(share.money))
        appendPayment(record, payment, share.money);
    if (!clDecimalString::isZero(share.moved))
        clMovedCredit::append(record, share.moved, payment.value(QStringLiteral("text")).toString(),
                              payment.value(QStringLiteral("datum")).toString());
    clDB &db = *clDB::instance();
    record.insert(QStringLiteral("last_update"), shown.value(QStringLiteral("last_update")));
    clDict held;
    int number = db.UpdateReservationUnlessChanged(record, held, shown);
    if (!held.isEmpty()) {
        const clReservationDict theirs = clOfflineConflict::serverVersion(held, QStringLiteral("server_"));
        const bool givesCredit = clDecimalString::isNegative(share.moved);
        if (charged && !givesCredit && where && !clDecimalString::isZero(share.money)
            && theirs.value(QStringLiteral("status")).toInt() == ReservationStatus::Storno)
            return bookChargeOfCancelled(record, shown, held, theirs, payment, share, *where);
        if (!givesCredit && (charged || !duesDroppedThere(shown, theirs)))
            return clCrossChange::resolveReservation(db, record, shown, held, this) != 0 ? Booking::Stored
                                                                                         : Booking::Failed;
        bool otherKept = false;
        const int resNr = shown.value(QStringLiteral("res_nr")).toInt();
        const clCrossChange::Explanation explanation = heldExplanation(resNr, share);
        number = clCrossChange::resolveStep(db, record, shown, held, explanation, otherKept, this);
        if (otherKept)
            return Booking::PaidElsewhere;
    }
    return number != 0 ? Booking::Stored : Booking::Failed;
}

// Another station cancelled the member while its card was charged; the
// money is taken, so it is booked once and the desk told where. When the
// member was combined into another stay, its share goes with the guest to
// the stay she is on now, as a payment of that stay; the credit the group
// moved to the member stays with the group. Otherwise, or when that stay
// cannot be read here, the share stays on the cancelled stay as a credit to
// refund.
DlgGroupingReservationBase::Booking DlgGroupingReservationBase::bookChargeOfCancelled(
    clReservationDict &record, const clReservationDict &shown, const clDict &held, const clReservationDict &theirs,
    const clPaymentDict &payment, const clGroupShares::Share &share, QString &where)
{
    clDB &db = *clDB::instance();
    const int number = shown.value(QStringLiteral("res_nr")).toInt();
    const QString money = clDecimalString::roundDefault(share.money);
    const int stay = clCombinedStay::guestStay(db, theirs);
    if (stay != 0) {
        clGroupShares::Share followed;
        followed.money = share.money;
        if (bookMember(db.GetReservation(stay), payment, followed, true) != Booking::Stored)
            return Booking::Failed;
        where = tr("%1 for reservation %2: booked on reservation %3, where the guest now stays")
                    .arg(money)
                    .arg(number)
                    .arg(stay);
        return Booking::Followed;
    }
    if (clCrossChange::resolveReservation(db, record, shown, held, this) == 0)
        return Booking::Failed;
    where = tr("%1 for reservation %2: booked on it as a credit; please refund it").arg(money).arg(number);
    return Booking::Stored;
}

// The charge does not pass through the editor: the card is charged on the
// server whatever the editor holds, and the amount is booked at once. So it
// asks what the editor's charge asks: the server, and the rights to charge
// and to book the payments. A payment typed in the editor and not saved
// has paid its member, whose due the charge would otherwise take again: the
// editor saves or drops it first, at its own question.
void DlgGroupingReservationBase::on_pushButtonChargeCardGroup_clicked()
{
    const clTriggerGuard busy({findChild<QPushButton *>(QStringLiteral("pushButtonPaid")),
                               pushButtonChargeCardGroup()});
    ReservationGroupModel *model = groupModel();
    if (!model)
        return;
    if (!clCardAction::isOnline()) {
        showMessage(tr("OperationNotInOfflineMode"), QMessageBox::Warning, QMessageBox::Ok, QString(),
                    QMessageBox::Ok);
        return;
    }
    clUserIdentity *user = clUserIdentity::current();
    if (!user || !user->CheckPrivilege(QStringLiteral("SaveResGuest"))
        || !user->CheckPrivilege(QStringLiteral("ShowCC")))
        return;
    editorChangesSettled = true;
    emit signalSettleTypedPayments();
    model = groupModel();
    if (!editorChangesSettled || !model)
        return;
    QList<int> shown;
    QMap<int, QString> shownDues;
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        if (model->status(row) == ReservationStatus::Storno)
            continue;
        shown << model->resNr(row);
        shownDues.insert(model->resNr(row), model->due(row));
    }
    // The dues shown stay what the desk read, gone members and all: a charge
    // typed from them over what the others owe is reported as excess.
    QMap<int, QString> chargedDues = shownDues;
    if (!chargeWithoutGoneMembers(chargedDues)) {
        reloadGroup(true);
        return;
    }
    QStringList numbers;
    for (int number : qAsConst(shown)) {
        if (chargedDues.contains(number))
            numbers << intToText(number);
    }
    clPaymentDict payment;
    if (!DlgChargeCard::execChargeCard(payment, numbers.join(QLatin1Char(';')), true))
        return;
    const QString amount = payment.value(QStringLiteral("betrag")).toString();
    if (!clDecimalString::isAmount(amount) || clDecimalString::isZero(amount))
        return;
    const QList<GroupMember> members = readMembers();
    reportChargeExcess(members, shownDues, amount);
    const QStringList failures = bookShares(members, amount, payment, true);
    reloadGroup(true);
    emit signalBezahltGruppe();
    reportUnbookedPayments(failures);
}

// A member cancelled at another station since the group was shown (combined
// into another stay, say) no longer owes its due here, and a card charged
// cannot be taken back by the program: the desk is asked before the card is
// charged, and the default charges nothing. Charging the others, the gone
// members leave dues, the dues of the members the card is charged for.
bool DlgGroupingReservationBase::chargeWithoutGoneMembers(QMap<int, QString> &dues)
{
    QSet<int> active;
    for (const GroupMember &member : readMembers())
        active << member.number;
    QStringList gone;
    for (auto it = dues.begin(); it != dues.end();) {
        if (active.contains(it.key())) {
            ++it;
            continue;
        }
        gone << QString::number(it.key());
        it = dues.erase(it);
    }
    if (gone.isEmpty())
        return true;
    return showMessage(tr("Reservation %1 was cancelled at another station since the group was shown, maybe "
                          "combined into another stay; the group no longer owes its due.\n\n"
                          "Charge the card for the other members?")
                           .arg(gone.join(QStringLiteral(", "))),
                       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QString(), QMessageBox::No)
        == QMessageBox::Yes;
}

// The card is charged: its whole amount is booked. When the dues dropped
// while the charge waited and the amount now exceeds them, the excess goes
// to the last member with something open as with any overpayment, but the
// user is told where, to give it back or keep it as credit.
void DlgGroupingReservationBase::reportChargeExcess(const QList<GroupMember> &members,
                                                    const QMap<int, QString> &shownDues, const QString &amount)
{
    QMap<int, QString> dues;
    int last = members.isEmpty() ? 0 : members.last().number;
    for (const GroupMember &member : members) {
        dues.insert(member.number, member.due);
        if (!member.due.startsWith(QLatin1Char('-')) && !clDecimalString::isZero(member.due))
            last = member.number;
    }
    const QString due = owedOf(dues);
    const QString excess = clDecimalString::roundDefault(clDecimalString::subtract(amount, due));
    if (!clDecimalString::subtract(due, owedOf(shownDues)).startsWith(QLatin1Char('-'))
        || clDecimalString::isZero(excess) || excess.startsWith(QLatin1Char('-')))
        return;
    showMessage(tr("The group's dues dropped to %1 while the card was charged. The charge of %2 exceeds them by %3, "
                   "which is booked on reservation %4.")
                    .arg(due, clDecimalString::roundDefault(amount), excess)
                    .arg(last),
                QMessageBox::Information, QMessageBox::Ok);
}

void DlgGroupingReservationBase::reportUnbookedPayments(const QStringList &failures)
{
    if (failures.isEmpty())
        return;
    showMessage(tr("The payment could not be stored for these reservations:\n\n%1\n\n"
                   "Please book these amounts by hand.")
                    .arg(failures.join(QLatin1Char('\n'))),
                QMessageBox::Critical, QMessageBox::Ok);
}

void DlgGroupingReservationBase::on_pushButtonStornoWholeGroup_clicked()
{
    ReservationGroupModel *model = groupModel();
    if (!model)
        return;
    int members = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        members += model->status(row) == ReservationStatus::Storno ? 0 : 1;
    const QString question = tr("ConfirmStornoGroup").replace(QLatin1String("%1"), QString::number(members))
        + QLatin1Char('\n') + tr("ConfirmStornoReason");
    QString reason;
    if (DlgInput::askForAction(reason, tr("ConfirmStornoTitle"), question, tr("Cancel all"),
                               tr("Keep bookings"))
        != DlgInput::Confirmed)
        return;
    // The editor's unsaved changes, its typed payments by amount, are saved
    // or dropped first, as its own cancel asks; keeping them, the default,
    // cancels nothing.
    editorChangesSettled = true;
    emit signalUpdateEditResDialog(editorResNr(), false);
    if (!editorChangesSettled)
        return;
    // The member in the editor beside the dialog is measured as stored now:
    // the editor's own background saves move it without a reload here.
    QMap<int, clReservationDict> shown = shownMembers;
    shown.remove(editorResNr());
    if (!clCrossChange::cancelGroup(*clDB::instance(), resNr, reason, this, shown))
        return;
    close();
    // The editor closes and disposes of this dialog within the emission.
    emit signalStornoGruppe();
}

// Each member is shown in the editor before it is treated, so that the
// editor's own changes are saved or dropped first.
void DlgGroupingReservationBase::on_pushButtonCheckAll_clicked()
{
    ReservationGroupModel *model = groupModel();
    if (!model)
        return;
    clDB *db = clDB::instance();
    const int target = checkInMode ? ReservationStatus::CheckIn : ReservationStatus::CheckedOut;
    const int below = checkInMode ? ReservationStatus::CheckIn : ReservationStatus::NoShow;
    const int shownBefore = editorResNr();
    bool treated = false;
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        const int number = model->resNr(row);
        if (memberStatus(number) >= below)
            continue;
        emit signalUpdateEditResDialog(number, false);
        const clReservationDict shown = db->GetReservation(number);
        if (!shown.contains(QStringLiteral("res_nr")))
            continue;
        clReservationDict record = shown;
        record.insert(QStringLiteral("status"), target);
        db->MarkPaidAsStored(record);
        if (!db->TestAlwaysMsg(record))
            continue;
        if (checkInMode ? !db->TestCheckInMsg(record) : !clDB::TestPaidMsg(record, true))
            continue;
        clCrossChange::storeReservation(*db, record, shown, this);
        treated = true;
    }
    if (!treated)
        return;
    reloadGroup(false);
    showInEditor(model->indexOfResNr(shownBefore).isValid() ? shownBefore : model->resNr(0));
    updateRowState();
}
