#include "clDB.h"

#include "clCurrentUser.h"
#include "clLocalTransaction.h"
#include "clMsgBox.h"
#include "clOfflineBase.h"
#include "clOfflineConflict.h"
#include "clRemoteDB.h"
#include "clRequestKey.h"
#include "clUpdateWaiter.h"

#include <QDateTime>

// Cancelling sets a reservation to state 5 and frees its beds. Online the
// server does it and the update pass brings the result; offline the replica
// is changed here and the cancellation queued. The note of an offline
// cancellation replaces a single reservation's remark and goes in front of
// each group member's own remark: the queue replay sends the text before the
// first "|" as the cancellation comment. A save queued before it is kept as
// it was saved, for the replay to send first.

namespace {

QString localNote(const QString &comment)
{
    return comment + QLatin1String("\ncancelled local: ")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
        + QLatin1String(" |");
}

void cancelLocally(clLocalTransaction &tx, int reservationId, const QString &note,
                   bool keepRemark)
{
    tx.exec(QStringLiteral("DELETE FROM tperson WHERE id_reservation=?"), {reservationId});
    tx.exec(keepRemark ? QStringLiteral("UPDATE treservation SET status=5,"
                                        " bemerkung=? || IFNULL(bemerkung, '')"
                                        " WHERE reservation_id=?")
                       : QStringLiteral("UPDATE treservation SET status=5, bemerkung=?"
                                        " WHERE reservation_id=?"),
            {note, reservationId});
}

void keepBase(clDB &db, clLocalTransaction &tx, int resNr, const clReservationDict &base)
{
    if (resNr > 0 && base.value(QStringLiteral("res_nr")).toInt() == resNr)
        clOfflineBase::keepRecord(tx, resNr, base);
    else
        clOfflineBase::keep(db, tx, resNr);
}

QList<int> groupMembers(clLocalTransaction &tx, clDB &db, int resNr)
{
    const int parent =
        tx.value(QStringLiteral("SELECT id_parent FROM treservation WHERE res_nr=?"), {resNr}).toInt();
    QList<int> members;
    if (parent <= 0) {
        members.append(
            tx.value(QStringLiteral("SELECT reservation_id FROM treservation WHERE res_nr=?"),
                     {resNr})
                .toInt());
        return members;
    }
    QSqlQuery query = db.OpenQuery(
        QStringLiteral("SELECT reservation_id FROM treservation WHERE id_parent=?"), {parent});
    while (query.next())
        members.append(query.value(0).toInt());
    return members;
}

// The numbers of the group's members (or of the reservation alone) that
// are not cancelled yet, as the replica holds them.
QList<int> openGroupMembers(clDB &db, int resNr)
{
    const int parent = db.QueryValue(QStringLiteral("SELECT id_parent FROM treservation WHERE res_nr=?"), {resNr}).toInt();
    QSqlQuery query = db.OpenQuery(parent > 0 ? QStringLiteral("SELECT res_nr FROM treservation WHERE id_parent=? AND status<>5")
                                              : QStringLiteral("SELECT res_nr FROM treservation WHERE res_nr=? AND status<>5"),
                                   {parent > 0 ? parent : resNr});
    QList<int> members;
    while (query.next())
        members.append(query.value(0).toInt());
    return members;
}

// Runs the cancellation on the server; false when the station is offline
// afterwards and has to cancel locally. With answer, the server is asked to
// cancel nothing another station changed since the stamps sent; its answer
// is then in answer, and what it held is for the caller to tell.
bool cancelOnServer(clDB &db, const QString &endpoint, clDict params, clDict *answer = nullptr)
{
    clRemoteDB *remote = db.m_pRemoteDB;
    if (!remote || !remote->IsOnline(0))
        return false;
    if (answer)
        params.insert(QStringLiteral("crosschange_hold"), 1);
    const clDict reply = remote->SendRequest(endpoint, params);
    if (!clDB::ReplyOk(reply))
        remote->SetOffline(endpoint, params.value(QStringLiteral("res_nr")).toString(),
                           reply.value(QStringLiteral("rawData")).toString());
    else if (!reply.value(QStringLiteral("crosschange_held")).toBool())
        clUpdateWaiter::waitForPass();
    if (answer)
        *answer = reply;
    else if (reply.value(QStringLiteral("crosschange")).toBool())
        showMessage(clDB::tr("StornoReservationCrosschange!"), QMessageBox::Information,
                    QMessageBox::Ok);
    return remote->IsOnline(0);
}

// Frees the beds and keeps the local cancellation; false when the replica
// did not take it, and then nothing of it stays.
bool commitLocalCancellation(clDB &db, clLocalTransaction &tx)
{
    db.CleanOccupancy();
    if (!tx.commit())
        return false;
    db.WarnOfflineStored();
    return true;
}

} // namespace

bool clDB::StornoReservation(int resNr, const QString &comment, const QString &lastUpdate)
{
    return cancelReservation(resNr, comment, lastUpdate, nullptr, clReservationDict());
}

bool clDB::StornoReservationUnlessChanged(int resNr, const QString &comment, const QString &lastUpdate,
                                          clDict &held, const clReservationDict &base)
{
    held.clear();
    return cancelReservation(resNr, comment, lastUpdate, &held, base);
}

// The line a cancellation adds to its comment, in the program's language:
// the remark is the hostel's own text and is read in its language.
QString clDB::cancelledByLine(const QString &user)
{
    return tr("cancelled by: %1 |").arg(user);
}

// The start of that line in the program's language and as earlier versions
// wrote it.
QStringList clDB::cancelledByMarkers()
{
    return {QStringLiteral("\ncancelled by: "), QLatin1Char('\n') + tr("cancelled by: %1 |").section(QStringLiteral("%1"), 0, 0)};
}

// base: the reservation as the user saw it, which an offline cancellation
// keeps as the version it started from (not the replica at the time of the
// click, which an update pass may have brought further).
bool clDB::cancelReservation(int resNr, const QString &comment, const QString &lastUpdate, clDict *held,
                             const clReservationDict &base)
{
    if (!clCurrentUser::mayChange())
        return false;
    const int userId = clCurrentUser::id();
    QString fullComment = comment;
    if (userId > 0)
        fullComment += QLatin1Char('\n') + cancelledByLine(clCurrentUser::name());
    const QString key = clRequestKey::create();
    const clDict params = {{QStringLiteral("id_db_benutzer"), userId},
                           {QStringLiteral("res_nr"), resNr},
                           {QStringLiteral("last_update"), lastUpdate},
                           {QStringLiteral("comment"), fullComment},
                           {clRequestKey::field(), key}};
    clDict reply;
    if (cancelOnServer(*this, QStringLiteral("stornoreservation.php"), params, held ? &reply : nullptr)) {
        if (held && reply.value(QStringLiteral("crosschange_held")).toBool()) {
            *held = reply;
            return false;
        }
        clOfflineConflict::rememberOwnCancellation(*this, resNr);
        CleanOccupancy();
        return true;
    }

    clLocalTransaction tx(*this);
    const int reservationId =
        tx.value(QStringLiteral("SELECT reservation_id FROM treservation WHERE res_nr=?"), {resNr})
            .toInt();
    keepBase(*this, tx, resNr, base);
    clOfflineBase::keepSavedBeforeCancellation(*this, tx, resNr);
    cancelLocally(tx, reservationId, localNote(fullComment), false);
    tx.exec(clRequestKey::queueStatement(), clRequestKey::queueValues(resNr, QStringLiteral("RS"), key));
    return commitLocalCancellation(*this, tx);
}

bool clDB::StornoReservationDefault(int resNr, const QString &lastUpdate, const clReservationDict &base)
{
    // Used at another station meanwhile, it is no longer unused: the server
    // holds it and it stays as that station left it.
    clDict held;
    return StornoReservationUnlessChanged(resNr, QStringLiteral("Cancelled by Veyo.Larch-Duvuvud (not used)"),
                                          lastUpdate, held, base);
}

bool clDB::StornoGroupReservation(int resNr, const QString &comment, const QMap<int, QString> &members,
                                  clDict *held, const QMap<int, clReservationDict> &bases)
{
    if (!clCurrentUser::mayChange())
        return false;
    const QString key = clRequestKey::create();
    clDict params = {{QStringLiteral("id_db_benutzer"), clCurrentUser::id()},
                     {QStringLiteral("res_nr"), resNr},
                     {QStringLiteral("comment"), comment},
                     {clRequestKey::field(), key}};
    int k = 0;
    for (auto it = members.cbegin(); it != members.cend(); ++it, ++k) {
        params.insert(QStringLiteral("member%1").arg(k), it.key());
        params.insert(QStringLiteral("member_update%1").arg(k), it.value());
    }
    clDict reply;
    if (held)
        held->clear();
    const QList<int> open = openGroupMembers(*this, resNr);
    if (cancelOnServer(*this, QStringLiteral("stornogroupreservation.php"), params, held ? &reply : nullptr)) {
        if (held && reply.contains(QStringLiteral("held0")))
            *held = reply;
        // What this station cancelled is watched, so that a member another
        // station opens again is reported as the offline replay's are.
        QList<int> kept;
        for (int k = 0; reply.contains(QStringLiteral("held%1").arg(k)); ++k)
            kept << reply.value(QStringLiteral("held%1").arg(k)).toInt();
        for (int member : open) {
            if (!kept.contains(member))
                clOfflineConflict::rememberOwnCancellation(*this, member);
        }
        CleanOccupancy();
        return true;
    }

    clLocalTransaction tx(*this);
    const QString note = localNote(comment);
    for (int reservationId : groupMembers(tx, *this, resNr)) {
        // A member cancelled on its own keeps its own note; its cancellation
        // goes as its own.
        if (tx.value(QStringLiteral("SELECT status FROM treservation WHERE reservation_id=?"), {reservationId}).toInt()
            == 5)
            continue;
        const int member =
            tx.value(QStringLiteral("SELECT res_nr FROM treservation WHERE reservation_id=?"), {reservationId}).toInt();
        keepBase(*this, tx, member, bases.value(member));
        clOfflineBase::keepSavedBeforeCancellation(*this, tx, member);
        cancelLocally(tx, reservationId, note, true);
    }
    tx.exec(clRequestKey::queueStatement(), clRequestKey::queueValues(resNr, QStringLiteral("MS"), key));
    return commitLocalCancellation(*this, tx);
}
