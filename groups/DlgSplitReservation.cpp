/*
 * Lets the user pick one way to split a reservation and hands the work to clReservationSplitter on
 * the shared clDB instance. The date field is preset to the middle of the stay and can be edited
 * only in the by-arrival mode. Each outcome is turned into a message and a choice: either the
 * dialog closes, or it stays open so the user can try again. execSplit builds the dialog, runs it
 * modally and returns the credit recorded by the last split attempt.
 */
#include "DlgSplitReservation.h"

#include "ui_DlgSplitReservation.h"

#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clMsgBox.h"
#include "clReservationSplitter.h"
#include "clRecordNames.h"

#include <memory>

namespace {

// Joins the numbers with ", ", so {12, 15} gives "12, 15" and an empty list gives an empty text.
QString numbersText(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number);
    return texts.join(QStringLiteral(", "));
}

} // namespace

DlgSplitReservation::DlgSplitReservation(int resNr, const QDate &arrival, int nights)
    : ui(new Ui::DlgSplitReservation)
    , m_resNr(resNr)
{
    ui->setupUi(this);
    // Integer halving picks the middle of the stay: an arrival on 1 March with 5 nights gives 3
    // March, and a single night gives the arrival day itself.
    ui->dateEditAnkunft->setDate(arrival.addDays(nights / 2));
    // The first choice has the focus and Cancel stays the default, so that
    // Enter pressed by habit splits nothing.
    ui->radioButtonAnkunft->setFocus();
}

DlgSplitReservation::~DlgSplitReservation()
{
    delete ui;
}

QString DlgSplitReservation::execSplit(int resNr, const QDate &arrival, int nights)
{
    // The dialog's own copy of the credit is returned before unique_ptr deletes the dialog. If no
    // split was attempted, it is still the empty default.
    std::unique_ptr<DlgSplitReservation> dialog(new DlgSplitReservation(resNr, arrival, nights));
    dialog->exec();
    return dialog->m_movedCredit;
}

void DlgSplitReservation::on_radioButtonAnkunft_toggled(bool checked)
{
    ui->dateEditAnkunft->setEnabled(checked);
}

bool DlgSplitReservation::chosenMode(clSplitParts::Mode &mode) const
{
    // Checked in a fixed order. If no button is checked, the function returns false and leaves
    // mode untouched.
    if (ui->radioButtonAnkunft->isChecked())
        mode = clSplitParts::ByArrival;
    else if (ui->radioButtonPersonen->isChecked())
        mode = clSplitParts::ByPersons;
    else if (ui->radioButtonZimmer->isChecked())
        mode = clSplitParts::ByRooms;
    else if (ui->radioButtonEveryNight->isChecked())
        mode = clSplitParts::ByNights;
    else
        return false;
    return true;
}

// The dialog stays open after a refused date or night split, so that the
// user can choose again; every other end closes it.
void DlgSplitReservation::on_pushButtonSplit_clicked()
{
    // A true answer ends the click with nothing split and the dialog still open.
    if (clDateEditWithPopup::refuseInvalidIn(this))
        return;
    clSplitParts::Mode mode;
    if (!chosenMode(mode)) {
        reject();
        return;
    }
    clReservationSplitter splitter(*clDB::instance());
    const clReservationSplitter::Outcome outcome = splitter.split(m_resNr, mode, ui->dateEditAnkunft->date());
    // Taken for every outcome, including those that keep the dialog open, so a later attempt
    // replaces it.
    m_movedCredit = splitter.movedCredit();
    switch (outcome) {
    // Only these two outcomes return before accept(), which is why the user can choose again.
    case clReservationSplitter::DateOutsideStay:
        showMessage(tr("SplitMessageDate"));
        return;
    case clReservationSplitter::SingleNight:
        showMessage(tr("SplitMessageNight"));
        return;
    case clReservationSplitter::PartNotSaved:
        showMessage(tr("SplitMessagePartProblem"));
        break;
    case clReservationSplitter::SourceNotSaved:
        showMessage(tr("SplitMessageSourceProblem"));
        break;
    case clReservationSplitter::ChangedElsewhere:
        showMessage(tr("SplitMessageChangedElsewhere %1").arg(clRecordNames::reservation(*clDB::instance(), m_resNr)));
        break;
    case clReservationSplitter::PartsInConflict:
        showMessage(tr("SplitMessageConflict %1").arg(numbersText(splitter.conflictNumbers())));
        break;
    // These close the dialog without a message.
    case clReservationSplitter::Done:
    case clReservationSplitter::NotFound:
    case clReservationSplitter::NoPersons:
        break;
    }
    accept();
}

void DlgSplitReservation::on_pushButtonCancel_clicked()
{
    reject();
}
