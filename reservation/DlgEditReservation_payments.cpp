#include "DlgEditReservation.h"
#include "ui_DlgEditReservation.h"

#include "DlgZahlungen.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "clPaidSum.h"
#include "clReservationMerge.h"
#include "clTriggerGuard.h"
#include "clUpdateWaiter.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>

// The amount the dialog offers is what is left to pay as it stands, also
// when another station booked a payment since the editor read it.
void DlgEditReservation::openPayments()
{
    const QString open = openAmountAsStored();
    const QString paidElsewhere = clDecimalString::subtract(openAmountText, open);
    // Typed against the dues the dialog shows, not those when it closes.
    const QString seen = paidSeenFor(open);
    const bool typedBefore = holdsTypedPayments();
    if (DlgZahlungen::execPayments(record, ui->lineEditPreiseTotal->text(), readOnly, paidElsewhere)) {
        noteTypedOver(seen, typedBefore);
        setModified();
        updateTotals();
    }
    raise();
    activateWindow();
}

void DlgEditReservation::on_pushButtonPreiseZahlungen_clicked()
{
    openPayments();
}

void DlgEditReservation::on_pushButtonPreiseZahlungen2_clicked()
{
    openPayments();
}

// Books the open amount as one payment of the chosen type, now.
void DlgEditReservation::on_pushButtonPreiseBezahlt_clicked()
{
    // The second click of a double click finds nothing open: it books
    // nothing, nor a refund of a stay paid over.
    if (!owesInReplica())
        return;
    QComboBox *type = ui->comboBoxPreiseZahlungsart;
    if (type->currentIndex() < 0) {
        showMessage(tr("NoPaymentType"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    QString amount;
    QString seen;
    const bool typedBefore = holdsTypedPayments();
    {
        const clTriggerGuard busy({ui->pushButtonPreiseBezahlt});
        amount = confirmPaidAmount(ui->lineEditPreiseOffen->text(), seen);
    }
    // The question waited: the button follows the due as it stands, not
    // as it stood before.
    updatePaidButton();
    if (amount.isEmpty())
        return;
    clKeyIndex k;
    while (record.contains(QStringLiteral("p_datum") + k.text()))
        k++;
    const QString &n = k.text();
    record.insert(QStringLiteral("p_datum") + n, QString::number(QDateTime::currentSecsSinceEpoch()));
    record.insert(QStringLiteral("p_art") + n, type->currentData().toString());
    record.insert(QStringLiteral("p_artbez") + n, type->currentText());
    record.insert(QStringLiteral("p_text") + n, tr("Bezahlt"));
    record.insert(QStringLiteral("p_betrag") + n, amount);
    noteTypedOver(seen, typedBefore);
    updateTotals();
    setModified();
}

// The editor does not follow the update pass: another station may have
// booked a payment on this reservation since it was read, and the save
// would then add the shown open amount on top of it. The amount shown is
// booked only while it still is what is open; else the user is asked with
// the new amount. The question is a wait of its own, so it is read again.
QString DlgEditReservation::confirmPaidAmount(const QString &shown, QString &paidSeen)
{
    QString asked = shown;
    for (;;) {
        const QString open = openAmountAsStored();
        paidSeen = paidSeenFor(open);
        if (clDecimalString::isZero(clDecimalString::subtract(open, asked), true))
            return open;
        if (clDecimalString::isZero(open) || open.startsWith(QLatin1Char('-'))) {
            showMessage(tr("Another station has booked a payment for this reservation meanwhile: nothing is "
                           "due any more. Nothing was booked."),
                        QMessageBox::Information, QMessageBox::Ok);
            return QString();
        }
        if (showMessage(tr("Another station has booked a payment for this reservation meanwhile: the due "
                           "is now %1, %2 was shown.\n\nBook %1?")
                            .arg(open, clDecimalString::roundDefault(shown)),
                        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QString(), QMessageBox::No)
            != QMessageBox::Yes)
            return QString();
        asked = open;
    }
}

QString DlgEditReservation::openAmountAsStored()
{
    clUpdateWaiter::waitForPass();
    return openAmountInReplica();
}

// The payments as this editor read them, and those the replica holds
// beyond them (the open amount shown less open).
QString DlgEditReservation::paidSeenFor(const QString &open) const
{
    return clDecimalString::roundDefault(
        clDecimalString::add(clPaidSum::of(storedRecord), clDecimalString::subtract(openAmountText, open)));
}

// A payment typed before and not booked yet was typed against the dues seen
// then: looking at the payments again or typing another one later does not
// make the other station's payments booked meanwhile seen for it.
void DlgEditReservation::noteTypedOver(const QString &paidSeen, bool typedBefore)
{
    if (typedBefore && !paidWhenTyped.isEmpty())
        return;
    paidWhenTyped = paidSeen;
    stampWhenTyped = storedRecord.value(QStringLiteral("last_update")).toString();
}

// The credit moved to a split-off part left this desk's own notice, not
// another station's payment: it may not pass for a refund booked since.
void DlgEditReservation::noteCreditMovedOut(const QString &moved)
{
    if (!paidWhenTyped.isEmpty())
        paidWhenTyped = clDecimalString::roundDefault(clDecimalString::subtract(paidWhenTyped, moved));
}

// A background save may have read a version with payments booked since the
// user typed theirs (another station's, the group's): they may be the same
// money, booked only when the user says so; the default books nothing. Said
// yes, the user has seen that version's payments.
bool DlgEditReservation::typedPaymentsStillWanted()
{
    if (storedRecord.value(QStringLiteral("last_update")).toString() == stampWhenTyped)
        return true;
    const clReservationMerge typed(storedRecord, storedRecord, record);
    const QString typedSum = clPaidSum::of(typed.myPayments());
    if (typed.myPayments().isEmpty() || !clPaidSum::movedAsTypedSince(paidWhenTyped, storedRecord, typedSum))
        return true;
    if (!confirmChange(tr("NewPaymentsOverPaidSince %1 %2 %3")
                           .arg(clDecimalString::roundDefault(typedSum),
                                clDecimalString::roundDefault(paidWhenTyped),
                                clDecimalString::roundDefault(clPaidSum::of(storedRecord))),
                       QString(), QMessageBox::Yes, QMessageBox::No))
        return false;
    noteTypedOver(clPaidSum::of(storedRecord), false);
    return true;
}

bool DlgEditReservation::holdsTypedPayments() const
{
    return !clReservationMerge(storedRecord, storedRecord, record).myPayments().isEmpty();
}

// The open amount shown less the payments the replica holds for the
// reservation that this editor has not read: another station's, or a
// group's booked while the editor held changes of its own.
QString DlgEditReservation::openAmountInReplica() const
{
    QString open = openAmountText;
    if (resNr <= 0)
        return clDecimalString::roundDefault(open);
    QSet<int> known;
    for (const clReservationDict *read : {&storedRecord, &record}) {
        for (clKeyIndex k; read->contains(QStringLiteral("p_datum") + k.text()); k++)
            known.insert(read->value(QStringLiteral("zahlung_id") + k.text()).toInt());
    }
    QSqlQuery held = clDB::instance()->OpenQuery(
        QStringLiteral("SELECT zahlung_id, betrag FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                       " WHERE res_nr=?"),
        {resNr});
    while (held.next()) {
        if (!known.contains(held.value(0).toInt()))
            open = clDecimalString::subtract(open, held.value(1).toString());
    }
    return clDecimalString::roundDefault(open);
}

// The group payment was booked on the stored reservation, which the editor
// showed unchanged: it shows it again with the payment and the new change
// stamp, so that its next save is not taken for a change made elsewhere.
void DlgEditReservation::bezahltGruppe()
{
    if (!modified)
        reloadStored();
    updateTotals();
}
