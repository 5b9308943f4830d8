#include "DlgZahlungen.h"
#include "ui_DlgZahlungen.h"

#include "ZahlungenModel.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clMsgBox.h"
#include "clTriggerGuard.h"
#include "clUserIdentity.h"
#include "moCommon.h"
#include "shownDate.h"

#include <QDateTime>
#include <QHeaderView>
#include <QPointer>
#include <QTimeEdit>

DlgZahlungen::DlgZahlungen(const QString &totalText, bool readOnly)
    : ui(new Ui::DlgZahlungen)
    , total(totalText)
    , readOnly(readOnly)
{
    ui->setupUi(this);
    ui->comboBoxZahlungsart->installEventFilter(this);
    ui->timeEditZahlungszeit->installEventFilter(this);
}

DlgZahlungen::~DlgZahlungen()
{
    delete ui;
}

bool DlgZahlungen::execPayments(clReservationDict &record, const QString &totalText, bool readOnly,
                                const QString &paidElsewhere)
{
    DlgZahlungen dialog(totalText, readOnly);
    dialog.paidElsewhere = paidElsewhere;
    dialog.loadRecord(record);
    dialog.exec();
    if (dialog.isAccepted())
        dialog.writePayments(record);
    return dialog.isAccepted();
}

void DlgZahlungen::loadRecord(const clReservationDict &record)
{
    model = new ZahlungenModel(ui->tableViewZahlungen);
    model->loadPayments(record);
    loadedPayments = model->rowCount();
    ui->tableViewZahlungen->setModel(model);
    prepare();
}

void DlgZahlungen::prepare()
{
    clDB *db = clDB::instance();
    moCommon *common = moCommon::instance();
    db->FillComboBox(ui->comboBoxZahlungsart, db->PaymentTypesSQL(false), 0, false);

    QTableView *table = ui->tableViewZahlungen;
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(common->dialogTableRowHeight());
    const int widths[] = {120, 120, 0, 100};
    for (int column = 0; column < ZahlungenModel::columns; ++column) {
        if (widths[column] == 0) {
            table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
            table->setColumnWidth(column, widths[column]);
        }
    }
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The list is only read: Tab goes on to the fields instead of round its cells.
    table->setTabKeyNavigation(false);
    table->setFont(common->dialogFont());

    ui->lineEditBetrag->setMode(clLineEdit::DecimalNumber);
    ui->lineEditBetrag->setAmountName(ui->label_8->text());
    resetNewPayment();
    for (QWidget *input : std::initializer_list<QWidget *>{
             ui->dateEditZahlungsdatum, ui->lineEditBetrag, ui->lineEditBemerkung, ui->pushButtonOk,
             ui->pushButtonStore, ui->comboBoxZahlungsart, ui->timeEditZahlungszeit})
        input->setEnabled(!readOnly);
    // Back-dating a payment is a right of its own, also where nothing else may be typed.
    clUserIdentity *user = clUserIdentity::current();
    const bool mayChangeTime =
        user && db->UserHasRight(user->GetUserId(), QStringLiteral("ChangePaymentTime"));
    ui->dateEditZahlungsdatum->setEnabled(mayChangeTime);
    ui->timeEditZahlungszeit->setEnabled(mayChangeTime);
}

void DlgZahlungen::resetNewPayment()
{
    clDB *db = clDB::instance();
    ui->dateEditZahlungsdatum->setDate(QDate::currentDate());
    ui->timeEditZahlungszeit->setTime(QTime::currentTime());
    if (db->get_GlobalValue(QStringLiteral("ForcePaymentType")) == QLatin1String("1"))
        ui->comboBoxZahlungsart->setCurrentIndex(-1);
    else
        ui->comboBoxZahlungsart->setCurrentIndex(ui->comboBoxZahlungsart->findData(
            QString::number(db->get_GlobalValue(QStringLiteral("DefPaymentType")).toInt())));

    const QString paid = clDecimalString::roundDefault(model ? model->total() : QStringLiteral("0.00"));
    ui->lineEditBezahlt->setText(paid);
    ui->lineEditBezahlt->setToolTip(paid);
    ui->lineEditTotal->setText(total);
    ui->lineEditTotal->setToolTip(total);
    QString open = clDecimalString::subtract(total, paid);
    if (clDecimalString::isAmount(paidElsewhere))
        open = clDecimalString::subtract(open, paidElsewhere);
    open = clDecimalString::roundDefault(open);
    ui->lineEditRestbetrag->setText(open);
    ui->lineEditRestbetrag->setToolTip(open);
    // Offered, never filled in: an amount the user only passed on the way to
    // Ok would be booked as money nobody took.
    ui->lineEditBetrag->setPlaceholderText(open);
}

bool DlgZahlungen::storePayment()
{
    QString amount;
    if (!ui->lineEditBetrag->takeAmount(amount))
        return false;
    if (amount.isEmpty())
        return true;
    if (clDateEditWithPopup::refuseInvalidIn(this))
        return false;
    QComboBox *type = ui->comboBoxZahlungsart;
    if (type->currentIndex() < 0) {
        showMessage(tr("NoPaymentType"), QMessageBox::Warning, QMessageBox::Ok);
        type->setFocus(Qt::OtherFocusReason);
        return false;
    }
    model->addPayment(paymentTime(), type->currentData().toString(), type->currentText(),
                      ui->lineEditBemerkung->text(), amount);
    ui->lineEditBemerkung->clear();
    ui->lineEditBetrag->clear();
    resetNewPayment();
    return true;
}

// The seconds since 1970 of the typed local moment. A time the clocks skip
// when they are put forward is read with the offset before the change, that
// is as the time the clocks show an hour later, and the user is told so.
QString DlgZahlungen::paymentTime()
{
    const QDate date = ui->dateEditZahlungsdatum->date();
    const QTime time = ui->timeEditZahlungszeit->time();
    const qint64 seconds = QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch();
    const QDateTime stored = QDateTime::fromSecsSinceEpoch(seconds);
    if (stored.date() == date && stored.time() == QTime(time.hour(), time.minute(), time.second()))
        return QString::number(seconds);
    const qint64 wallClock = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    const int offsetBefore = QDateTime::fromSecsSinceEpoch(wallClock - 3 * 3600).offsetFromUtc();
    const QDateTime moved = QDateTime::fromSecsSinceEpoch(wallClock - offsetBefore);
    showMessage(tr("The time %1 does not exist on %2: the clocks were put forward. "
                   "The payment is booked at %3.")
                    .arg(time.toString(QStringLiteral("HH:mm")), shownDate(date),
                         moved.toString(QStringLiteral("HH:mm"))),
                QMessageBox::Information, QMessageBox::Ok);
    return QString::number(moved.toSecsSinceEpoch());
}

// Only payments are added here: the ones the record holds keep their index
// and with it every other key the data layer keeps per payment.
void DlgZahlungen::writePayments(clReservationDict &record) const
{
    for (clKeyIndex k; record.contains(QStringLiteral("p_datum") + k.text()); k++) {
        for (const char *key : {"p_datum", "p_art", "p_artbez", "p_text", "p_betrag"})
            record.remove(QLatin1String(key) + k.text());
    }
    model->savePayments(record);
}

// Store and Ok are off while it books, which sends the focus on to Cancel;
// the listed payment is finished with Ok, and Space there books nothing
// more since the amount field is empty.
void DlgZahlungen::on_pushButtonStore_clicked()
{
    {
        const clTriggerGuard busy({ui->pushButtonStore, ui->pushButtonOk});
        if (!storePayment())
            return;
    }
    ui->pushButtonOk->setFocus(Qt::OtherFocusReason);
}

// A payment refused on the way keeps the dialog open: closing would drop
// what the user typed.
void DlgZahlungen::on_pushButtonOk_clicked()
{
    const clTriggerGuard busy({ui->pushButtonStore, ui->pushButtonOk});
    if (!storePayment())
        return;
    accepted = true;
    close();
}

void DlgZahlungen::on_pushButtonCancel_clicked()
{
    close();
}

// A payment listed here stands for money taken: leaving without Ok must not
// drop it unasked. The default takes it into the reservation, Escape goes
// back to the list; only "No" drops it.
void DlgZahlungen::reject()
{
    if (!accepted && model && model->rowCount() > loadedPayments) {
        const QPointer<QWidget> focused = focusWidget();
        const int answer = showMessage(tr("The payments listed here are not yet taken into the reservation.\n\n"
                                          "Take them into the reservation?"),
                                       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                       QString(), QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            accepted = true;
        else if (answer != QMessageBox::No) {
            takeFocusBack(focused);
            return;
        }
    }
    QDialog::reject();
}

// Back in the list after the question, the keys go where they went before.
void DlgZahlungen::takeFocusBack(QWidget *focused)
{
    activateWindow();
    if (focused && focused->isEnabled())
        focused->setFocus(Qt::ActiveWindowFocusReason);
    else
        ui->lineEditBetrag->setFocus(Qt::ActiveWindowFocusReason);
}

// The wheel over the time or the payment type scrolls nothing and changes nothing.
bool DlgZahlungen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel
        && (qobject_cast<QTimeEdit *>(watched) || qobject_cast<QComboBox *>(watched))) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
