#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"

#include "DlgChargeCard.h"
#include "DlgCopyCard.h"
#include "DlgInput.h"
#include "DlgRemoveCard.h"
#include "clCardAction.h"
#include "clCardMenu.h"
#include "clDB.h"
#include "clCrossChange.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "clReservationMerge.h"
#include "clTriggerGuard.h"
#include "clUserIdentity.h"
#include "moCommon.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QSqlQuery>

namespace {

const int storedCardField = 3;
const int tokenField = 7;
const int tokenDetailsField = 9;

bool userMay(const QString &right)
{
    clUserIdentity *user = clUserIdentity::current();
    return user && user->CheckPrivilege(right);
}

// "Holder (12/30 - Visa) 424242xxxxxx4242" from a token's card details.
QString tokenEntryText(const QString &details)
{
    const QJsonObject card = QJsonDocument::fromJson(details.toUtf8()).object();
    const auto member = [&card](const char *name) { return card.value(QLatin1String(name)).toString(); };
    return member("Cardholder") + QStringLiteral(" (") + member("ExpireDate") + QStringLiteral(" - ")
           + member("Type") + QStringLiteral(") ") + member("maskedCC");
}

} // namespace

void DlgEditReservation::updateCCActionMenu()
{
    buildCardMenu();
}

bool DlgEditReservation::hasCardField(int fieldType) const
{
    return !clDB::instance()
                ->QueryValue(QStringLiteral("SELECT wert FROM tresfeldwert WHERE id_resfeldtyp=? AND id_reservation=?"),
                             {fieldType, record.value(QStringLiteral("reservation_id"))})
                .toString()
                .isEmpty();
}

void DlgEditReservation::buildCardMenu()
{
    if (!record.contains(QStringLiteral("reservation_id"))) {
        ui->pushButtonPreiseCCActions->hide();
        ui->pushButtonPreiseZahlungen->hide();
        ui->pushButtonPreiseZahlungen2->show();
        return;
    }
    const bool hidden = clDB::instance()->get_GlobalValue(QStringLiteral("FmEdResHideCharge")) == QLatin1String("1");
    const QVector<clCardMenu::Entry> entries =
        clCardMenu::entries(hidden, hasCardField(storedCardField), hasCardField(tokenField));
    if (!cardMenu) {
        cardMenu = new QMenu(ui->pushButtonPreiseCCActions);
        for (int position = 0; position < entries.size(); ++position) {
            if (position == clCardMenu::separatorAfter)
                cardMenu->addSeparator();
            cardMenu->addAction(QString())->setData(int(entries.at(position).command));
        }
        connect(cardMenu, &QMenu::triggered, this, &DlgEditReservation::ccButtonAction);
        ui->pushButtonPreiseCCActions->setMenu(cardMenu);
    }
    int position = 0;
    for (QAction *action : cardMenu->actions()) {
        if (action->isSeparator())
            continue;
        const clCardMenu::Entry &entry = entries.at(position++);
        action->setText(tr(entry.text));
        action->setVisible(entry.visible);
        action->setEnabled(entry.enabled);
    }
    ui->pushButtonPreiseCCActions->show();
    ui->pushButtonPreiseZahlungen->show();
    ui->pushButtonPreiseZahlungen2->hide();
}

// Every action goes to the booking server, which alone holds the cards.
void DlgEditReservation::ccButtonAction(QAction *action)
{
    const int command = action->data().toInt();
    if (command < clCardMenu::ChargeCard || command > clCardMenu::CopyTokenTo || command == clCardMenu::RemoveToken)
        return;
    if (!clCardAction::isOnline()) {
        showMessage(tr("OperationNotInOfflineMode"), QMessageBox::Warning, QMessageBox::Ok, QString(),
                    QMessageBox::Ok);
        return;
    }
    if (command == clCardMenu::ChargeCard && !userMay(QStringLiteral("SaveResGuest")))
        return;
    if (!userMay(QStringLiteral("ShowCC")))
        return;
    const QString number = QString::number(resNr);
    switch (command) {
    case clCardMenu::ChargeCard:
        chargeCard();
        break;
    case clCardMenu::NewCard:
        openCardPage(QStringLiteral("addstripecustomer.php"));
        break;
    case clCardMenu::NewToken:
        openCardPage(QStringLiteral("addtoken.php"));
        break;
    case clCardMenu::ShowCardInfo:
        showCardInfo();
        break;
    case clCardMenu::CopyCardFrom:
        DlgCopyCard::execCopyCard(number, true);
        buildCardMenu();
        break;
    case clCardMenu::CopyCardTo:
        DlgCopyCard::execCopyCard(number, false);
        break;
    case clCardMenu::RemoveCard:
        DlgRemoveCard::execRemoveCard(number);
        buildCardMenu();
        break;
    case clCardMenu::CopyTokenFrom:
        DlgCopyCard::execCopyToken(number, true);
        buildCardMenu();
        break;
    case clCardMenu::CopyTokenTo:
        DlgCopyCard::execCopyToken(number, false);
        break;
    }
}

// A charge needs the reservation as the server has it: unsaved changes are
// saved first, or nothing is charged. The charge is then booked as a payment
// and saved at once; when that save fails the payment leaves the record and
// the desk learns the amount, so that it is booked once, by hand.
void DlgEditReservation::chargeCard()
{
    const clTriggerGuard busy({ui->pushButtonPreiseCCActions});
    if (!isValidReservation() || resNr <= 0) {
        showMessage(tr("NoValidReservation"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    finishPersonActions();
    if (modified) {
        const int answer = askKeeping(tr("ChargeCardMustSaveRes"), QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::Cancel, tr("Save changes?"), QMessageBox::Warning);
        if (answer != QMessageBox::Yes || !saveReservation(true)) {
            raise();
            return;
        }
    }
    clKeyIndex charged;
    while (record.contains(QStringLiteral("p_datum") + charged.text()))
        charged++;
    if (DlgChargeCard::execChargeCard(record, QString::number(resNr), false)) {
        // The save may put another station's version in place of the record:
        // the charge is known by its entry as taken now.
        const QString last = charged.text();
        const QStringList charge = {record.value(QStringLiteral("p_datum") + last).toString(),
                                    record.value(QStringLiteral("p_art") + last).toString(),
                                    record.value(QStringLiteral("p_betrag") + last).toString(),
                                    record.value(QStringLiteral("p_text") + last).toString()};
        updateTotals();
        if (!storeChargedPayment(charge)) {
            dropUnbookedPayment(charge);
            updateTotals();
            showMessage(tr("ChargePaymentNotSaved") + charge.at(2), QMessageBox::Critical, QMessageBox::Ok);
        }
    }
    raise();
}

// Another station combined this stay into another since the editor read
// it: the card has taken the money, so the charge goes with the guest to
// the stay she is on now, booked there once as it was taken, and the desk
// is told where. It leaves this record, whose stay is cancelled.
bool DlgEditReservation::storeChargeWithTheGuest(int stay, const QStringList &charge)
{
    const QList<clDict> payments = clReservationMerge::paymentsOf(record);
    if (payments.isEmpty())
        return false;
    const clDict entry = payments.constLast();
    dropUnbookedPayment(charge);
    updateTotals();
    clDB &db = *clDB::instance();
    const clReservationDict stored = db.GetReservation(stay);
    clReservationDict moved = clReservationMerge::withPayments(stored, {entry});
    if (clCrossChange::storeReservation(db, moved, stored, this) <= 0)
        return false;
    showMessage(tr("ChargeBookedWhereTheGuestStays %1 %2").arg(charge.at(2)).arg(stay), QMessageBox::Information,
                QMessageBox::Ok);
    return true;
}

// The last payment of the record when it is the given one (time, type,
// amount, text) and the server has not booked it.
void DlgEditReservation::dropUnbookedPayment(const QStringList &payment)
{
    clKeyIndex k;
    while (record.contains(QStringLiteral("p_datum") + k.text()))
        k++;
    if (k.number() == 0)
        return;
    const QString last = QString::number(k.number() - 1);
    const QStringList entry = {record.value(QStringLiteral("p_datum") + last).toString(),
                               record.value(QStringLiteral("p_art") + last).toString(),
                               record.value(QStringLiteral("p_betrag") + last).toString(),
                               record.value(QStringLiteral("p_text") + last).toString()};
    if (entry != payment || record.value(QStringLiteral("zahlung_id") + last).toInt() > 0)
        return;
    for (const char *key : {"zahlung_id", "p_art", "p_artbez", "p_datum", "p_betrag", "p_text"})
        record.remove(QLatin1String(key) + last);
}

// The signed fields, the session among them, reach the page in a post:
// never in the browser's address, its history or a server's access log.
void DlgEditReservation::openCardPage(const QString &page)
{
    clRemoteDB *remote = clDB::instance()->m_pRemoteDB;
    if (!remote)
        return;
    const QString address = remote->SignedPagePost(page, {{QStringLiteral("res_nr"), QString::number(resNr)}});
    if (!address.isEmpty())
        moCommon::instance()->openUrlInBrowser(address);
}

// Tokens are chosen by their own index, never by their place in the list:
// the list leaves out tokens without card details.
void DlgEditReservation::showCardInfo()
{
    clDB *db = clDB::instance();
    const QVariant reservationId = record.value(QStringLiteral("reservation_id"));
    const int count = db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tresfeldwert WHERE id_reservation=?"
                                                    " AND id_resfeldtyp=?"),
                                     {reservationId, tokenField})
                          .toInt();
    if (count < 1) {
        showMessage(tr("ResHasNoPciProxyToken"), QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
        return;
    }
    QString tokenIndex = QStringLiteral("0");
    if (count == 1) {
        tokenIndex = db->QueryValue(QStringLiteral("SELECT resfeldindex FROM tresfeldwert WHERE id_reservation=?"
                                                   " AND id_resfeldtyp=?"),
                                    {reservationId, tokenField})
                         .toString();
    } else if (!chooseToken(reservationId, tokenIndex)) {
        return;
    }
    const QString address = db->GetPciProxyUrl(QString::number(resNr), QStringLiteral("CardNumber"), tokenIndex);
    if (address.isEmpty())
        showMessage(tr("GetProxyLinkFail"), QMessageBox::Warning, QMessageBox::Ok, QString(), QMessageBox::Ok);
    else
        moCommon::instance()->openUrlInBrowser(address);
}

bool DlgEditReservation::chooseToken(const QVariant &reservationId, QString &tokenIndex)
{
    clDB *db = clDB::instance();
    clDict entries;
    QSqlQuery tokens = db->OpenQuery(QStringLiteral("SELECT resfeldindex FROM tresfeldwert WHERE id_reservation=?"
                                                    " AND id_resfeldtyp=? ORDER BY resfeldindex"),
                                     {reservationId, tokenField});
    while (tokens.next()) {
        const QString index = tokens.value(0).toString();
        const QString details =
            db->QueryValue(QStringLiteral("SELECT wert FROM tresfeldwert WHERE id_reservation=? AND id_resfeldtyp=?"
                                          " AND resfeldindex=?"),
                           {reservationId, tokenDetailsField, index.toInt()})
                .toString();
        if (!details.isEmpty())
            entries.insert(index, tokenEntryText(details));
    }
    QString position;
    QString chosen;
    if (DlgInput::ask(DlgInput::MapList, position, tr("ProxyTokenSelectTitle"), tr("ProxyTokenSelectText"),
                      entries.isEmpty() ? QString() : entries.firstKey(), QString(), entries, &chosen)
            != DlgInput::Confirmed
        || chosen.isEmpty())
        return false;
    tokenIndex = chosen;
    return true;
}
