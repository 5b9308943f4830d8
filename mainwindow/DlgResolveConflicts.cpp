#include "clRecordNames.h"
#include "DlgResolveConflicts.h"
#include "ui_DlgResolveConflicts.h"

#include "DlgRecordChanges.h"
#include "StringListNoEditModel.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clMsgBox.h"
#include "clRenumbering.h"

#include <QScreen>
#include <QSqlQuery>
#include <QStyle>

DlgResolveConflicts::DlgResolveConflicts(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgResolveConflicts)
{
    ui->setupUi(this);
    m_model = new StringListNoEditModel(QStringList(), this);
    ui->listViewConflicts->setModel(m_model);
    fillConflicts();
}

DlgResolveConflicts::~DlgResolveConflicts()
{
    delete ui;
}

void DlgResolveConflicts::RefreshEntries()
{
    if (!m_answering)
        fillConflicts();
}

DlgResolveConflicts::EntryKey DlgResolveConflicts::keyAt(int row) const
{
    if (row < 0)
        return EntryKey();
    if (row < m_bedConflicts.size())
        return {true, m_bedConflicts.at(row)};
    return {false, m_keptAside.value(row - m_bedConflicts.size()).id};
}

void DlgResolveConflicts::fillConflicts()
{
    EntryKey selected = keyAt(ui->listViewConflicts->currentIndex().row());
    QStringList numbers;
    if (clDB *db = clDB::instance()) {
        // A stay booked offline that a replay stored since is the same stay
        // under the server's number.
        if (selected.bedConflict)
            selected.number = clRenumbering::instance()->numberFound(*db, selected.number);
        QSqlQuery query = db->OpenQuery(QStringLiteral(
            "SELECT DISTINCT res_nr FROM treservation LEFT JOIN tperson on id_reservation=reservation_id WHERE konflikt > 0"));
        m_bedConflicts.clear();
        // Each entry says what happened, as the kept changes' entries do; a
        // change the server refused to send again stays in its one entry.
        const QMap<int, QString> refused = clOfflineConflict::bedConflictRefusals(*db);
        while (query.next()) {
            const int number = query.value(0).toInt();
            m_bedConflicts << number;
            const QString named = clRecordNames::reservation(*db, number);
            numbers << (refused.contains(number) ? tr("BedConflictRefusedEntry %1 %2").arg(named, refused.value(number))
                                                 : tr("BedConflictEntry %1").arg(named));
        }
        m_keptAside = clOfflineConflict::all(*db);
        for (const clOfflineConflict &conflict : qAsConst(m_keptAside))
            numbers << conflict.title();
    }
    m_model->setStringList(numbers);
    for (int row = 0; row < numbers.size(); ++row) {
        if (selected.number != 0 && keyAt(row) == selected)
            ui->listViewConflicts->setCurrentIndex(m_model->index(row, 0));
    }
    fitToEntries();
}

// The entries name the reservation and what happened, whole: the list grows
// to its longest entry, up to the screen's width; on a narrower screen an
// entry wraps instead of hiding its end behind a scroll bar.
void DlgResolveConflicts::fitToEntries()
{
    QListView *list = ui->listViewConflicts;
    list->setWordWrap(true);
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int wanted = list->sizeHintForColumn(0) + 2 * list->frameWidth()
                       + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect screen = list->screen()->availableGeometry();
    list->setMinimumWidth(qMin(wanted, screen.width() * 9 / 10));
    adjustSize();
}

QStringList DlgResolveConflicts::entries() const
{
    return m_model->stringList();
}

void DlgResolveConflicts::openCurrent()
{
    const QModelIndex current = ui->listViewConflicts->currentIndex();
    if (!current.isValid())
        return;
    if (current.row() >= m_bedConflicts.size()) {
        // A copy: the answer reads the list again under it.
        const clOfflineConflict chosen = m_keptAside.at(current.row() - m_bedConflicts.size());
        resolveKeptAside(chosen);
        return;
    }
    emit signalOpenReservation(m_bedConflicts.at(current.row()));
    close();
}

// The list is filled again afterwards: the choice stores or forgets the
// change, and the server may have taken it or not.
void DlgResolveConflicts::resolveKeptAside(const clOfflineConflict &conflict)
{
    m_answering = true;
    clDB *db = clDB::instance();
    if (conflict.isNotice() && conflict.holdsData()) {
        if (askKeeping(conflict.explanation() + QStringLiteral("\n\n") + dropQuestion(conflict),
                       QMessageBox::Discard, QMessageBox::Cancel, QString(), QMessageBox::Warning)
            == QMessageBox::Discard)
            clOfflineConflict::forget(*db, conflict.id);
    } else if (conflict.isNotice()) {
        showMessage(conflict.explanation(), QMessageBox::Information, QMessageBox::Ok);
        clOfflineConflict::forget(*db, conflict.id);
    } else {
        const DlgRecordChanges::Choice choice = DlgRecordChanges::execChoose(
            this, conflict.explanation(), conflict.choiceChanges(), sideText(conflict.theirStation, conflict.theirTime),
            sideText(conflict.myStation, conflict.myTime), conflict.choiceTexts().value(0),
            conflict.choiceTexts().value(1),
            !conflict.theirStation.isEmpty() && conflict.theirStation == conflict.myStation);
        // Left unanswered (No, Escape, its default), the reopen question
        // changes nothing: the entry stays as it was. A credit moved over
        // its refund at the other station stands on neither side until the
        // desk keeps its version.
        if (choice == DlgRecordChanges::TakeTheirs)
            takeTheirs(conflict);
        else if (choice == DlgRecordChanges::Overwrite && reopenAsked(conflict))
            keepMine(conflict);
        else if (choice == DlgRecordChanges::GoBack && conflict.givesCreditSpentThere()
                 && !conflict.takeBackGivenCredit(*db, this))
            showMessage(tr("OfflineConflictNotStored"), QMessageBox::Warning, QMessageBox::Ok);
        tellCredit(conflict);
    }
    m_answering = false;
    fillConflicts();
    emit signalChoiceMade();
}

void DlgResolveConflicts::keepMine(const clOfflineConflict &conflict)
{
    if (!conflict.takeMine(*clDB::instance())) {
        showMessage(tr("OfflineConflictNotStored"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    tellRefused(conflict);
    askPaymentsAlone(listedAgain(conflict), conflict.id);
}

// The server refused this station's change again, and with it the payments
// the replay held because another station took money meanwhile: booked on
// their own only when the desk says so. The change stays listed either way.
// A change refused only now held no payment back, so nothing is asked.
void DlgResolveConflicts::askPaymentsAlone(const clOfflineConflict &refused, int chosenId)
{
    const QString amount = refused.unbookedPayments();
    if (refused.id == chosenId || !refused.refusedChoice() || refused.kind != clOfflineConflict::Change
        || !refused.refusedWhenReplayed() || amount.isEmpty())
        return;
    if (!confirmChange(tr("BookHeldPaymentsAloneQuestion %1 %2").arg(amount, refused.title()), QString(),
                       QMessageBox::Yes, QMessageBox::No))
        return;
    if (!refused.bookPaymentsAlone(*clDB::instance()))
        showMessage(tr("OfflineConflictNotStored"), QMessageBox::Warning, QMessageBox::Ok);
}

// A choice the server refused is told at once, as the entry now tells it:
// the reason, and both versions still there to choose from.
void DlgResolveConflicts::tellRefused(const clOfflineConflict &conflict)
{
    const clOfflineConflict again = listedAgain(conflict);
    if (again.id != conflict.id && again.refusedChoice())
        showMessage(again.explanation(), QMessageBox::Warning, QMessageBox::Ok);
}

// Money this station took that the choice left on a stay cancelled there
// is told at once, as a refusal is, and once; the list keeps the notice.
void DlgResolveConflicts::tellCredit(const clOfflineConflict &conflict)
{
    const clOfflineConflict credit = conflict.creditUntold(*clDB::instance());
    if (credit.id == 0)
        return;
    credit.noteCreditTold(*clDB::instance());
    showMessage(credit.explanation(), QMessageBox::Warning, QMessageBox::Ok);
}

// The server may hold this station's version after all (an earlier "keep
// mine" whose answer was lost): then the user is told what it holds and
// chooses again against that version.
void DlgResolveConflicts::takeTheirs(const clOfflineConflict &conflict)
{
    switch (conflict.takeTheirs(*clDB::instance())) {
    case clOfflineConflict::TheirsTaken::Taken:
        break;
    case clOfflineConflict::TheirsTaken::ListedAgain: {
        const clOfflineConflict again = listedAgain(conflict);
        if (again.refusedChoice())
            tellRefused(conflict);
        else
            showMessage(again.listedAgainText(), QMessageBox::Information, QMessageBox::Ok);
        break;
    }
    case clOfflineConflict::TheirsTaken::NotReached:
        showMessage(tr("OfflineConflictNotStored"), QMessageBox::Warning, QMessageBox::Ok);
        break;
    }
}

// The entry that took the place of conflict: the latest of its record. A
// guest left deleted whom a lost "store as a new guest" made, changed
// elsewhere since, is listed under the number the server gave her.
clOfflineConflict DlgResolveConflicts::listedAgain(const clOfflineConflict &conflict)
{
    clOfflineConflict again = conflict;
    for (const clOfflineConflict &listed : clOfflineConflict::all(*clDB::instance())) {
        const bool madeHere = conflict.kind == clOfflineConflict::GuestDeletedThere && listed.deletesMadeGuest()
            && listed.other == conflict.number;
        if ((listed.number == conflict.number || madeHere) && listed.isGuest() == conflict.isGuest()
            && listed.id > again.id)
            again = listed;
    }
    return again;
}

// What Discard deletes for good, named as the entry holds it: a booking
// that named a guest deleted elsewhere is typed again with another guest,
// a refused change of a reservation or guest is typed again as it was.
QString DlgResolveConflicts::dropQuestion(const clOfflineConflict &conflict)
{
    // A choice refused before its refusal kept both versions: the server
    // keeps what it holds, and Discard stores nothing.
    if (conflict.refusedChoice())
        return tr("NoticeHoldsRefusedChoiceQuestion");
    if (conflict.kind == clOfflineConflict::GuestRefused)
        return tr("NoticeHoldsRefusedGuestQuestion");
    // Held because the server refused her guest made here: typed again with her.
    if (conflict.kind == clOfflineConflict::GuestMissing && conflict.other < 0 && conflict.number < 0)
        return tr("NoticeHoldsRefusedBookingQuestion");
    if (conflict.kind != clOfflineConflict::Refused)
        return tr("NoticeHoldsDataQuestion");
    if (conflict.mine.value(QStringLiteral("status")).toInt() == 5)
        return tr("NoticeHoldsRefusedCancellationQuestion");
    return conflict.number > 0 ? tr("NoticeHoldsRefusedChangeQuestion") : tr("NoticeHoldsRefusedBookingQuestion");
}

// A server that deleted a guest before it kept who did names neither.
QString DlgResolveConflicts::sideText(const QString &station, const QString &time)
{
    QStringList parts;
    for (const QString &part : {station, clOfflineConflict::timeText(time)}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// The user's side is named in brackets: in words where the entry kept
// neither station nor time.
bool DlgResolveConflicts::reopenAsked(const clOfflineConflict &conflict)
{
    return !conflict.reopens()
        || confirmChange(clCrossChange::listedReopenQuestion(conflict.number, conflict.theirs, conflict.theirStation,
                                                             conflict.theirTime,
                                                             clOfflineConflict::side(conflict.myStation,
                                                                                     conflict.myTime)),
                         QString(), QMessageBox::Yes, QMessageBox::No);
}

void DlgResolveConflicts::on_pushButtonOpen_clicked()
{
    openCurrent();
}

void DlgResolveConflicts::on_listViewConflicts_doubleClicked(const QModelIndex &)
{
    openCurrent();
}

void DlgResolveConflicts::on_pushButtonCancel_clicked()
{
    close();
}
