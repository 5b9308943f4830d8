#include "DlgResolveConflicts.h"
#include "clConflictListEntry.h"
#include "FaultInjector.h"
#include "clDB.h"
#include "clAnswerScript.h"
#include "clProgramLanguage.h"
#include "clKeyIndex.h"
#include "clMessageQuestion.h"
#include "clOfflineConflict.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "clShownChoice.h"
#include "clWholeWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

// Taking the other station's version of a disputed field, as the conflict
// list's "Take the other version" does, or keeping this station's, as "Save
// my version" does: only that field is stored; what the server holds of
// every other field, as whoever changed it last left it, stays.
class tst_takeotherversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void reservationKeepsLaterUndisputedChange_data();
    void reservationKeepsLaterUndisputedChange();
    void guestKeepsLaterUndisputedChange_data();
    void guestKeepsLaterUndisputedChange();
    void keepMineOnReservationDeletedElsewhereIsTold_data();
    void keepMineOnReservationDeletedElsewhereIsTold();
    void leaveDeletedOfGuestBookedSinceIsTold();
    void leaveDeletedHoldsOverChangeSince_data();
    void leaveDeletedHoldsOverChangeSince();
    void deletionListedReadsWhole_data();
    void deletionListedReadsWhole();
    void keepAfterDeleteAnywayNotAnswered_data();
    void keepAfterDeleteAnywayNotAnswered();
    void keepGuestAfterDeleteAnywayNotReached();
    void leaveDeletedRefusedStaysListed_data();
    void leaveDeletedRefusedStaysListed();
    void refusedKeepReservationGivesTheReason_data();
    void refusedKeepReservationGivesTheReason();
    void storeAsNewAfterLeaveDeletedNotTaken_data();
    void storeAsNewAfterLeaveDeletedNotTaken();
    void faultsEndWithTheirFunction_data();
    void faultsEndWithTheirFunction();

private:
    clDB *db() const { return m_station->db(); }
    int bookWithBreakfast();
    static QString extraKey(const clDict &record, int service);
    void setField(clDict &record, const QString &field, const QString &value);
    QString fieldOnServer(int resNr, const QString &field);
    clOfflineConflict onlyConflict();
    int storedAsNewAnswerLost(clOfflineConflict &listed);
    clOfflineConflict deletionListed(int resNr, clDict &changed);
    // Opens the entry titled title in the conflict list and answers its
    // choice with choice (Save: this station's, Discard: the other). The
    // messages then shown, as the real boxes show them on the 800 px
    // screen; a box that cuts a part of itself adds what it cuts.
    QStringList answer(const QString &title, int choice);
    clOfflineConflict listedAgainstDesk2(int resNr, const QString &mine, const QString &field = QString(),
                                         const QString &value = QString(), bool changedHere = false);

    std::unique_ptr<clReplayStation> m_station;
    int m_round = 0;
    int m_breakfast = 0;
};

namespace {

// A station, a time or a reason left out: a blank before a stop, a comma
// or a closing bracket, or a bracket or comma with nothing behind it.
bool hasEmptyPlace(const QString &text)
{
    static const QRegularExpression empty(QStringLiteral("\\s[.,;:)]|\\(\\s*[,)]|,\\s*[,.)]"));
    return text.contains(empty);
}

} // namespace

void tst_takeotherversion::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    m_breakfast = db()->QueryValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='BF'").toInt();
    QVERIFY(m_breakfast > 0);
}

void tst_takeotherversion::cleanupTestCase()
{
    m_station.reset();
}

void tst_takeotherversion::init()
{
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");
}

// Two adults for two nights with two breakfasts each, far from the other
// rounds' beds.
int tst_takeotherversion::bookWithBreakfast()
{
    clDict record = m_station->newRecord(0, 2, 6 * ++m_round, 2);
    record.insert("bemerkung", "booked online");
    record.insert("zusatzleistung_id0", m_breakfast);
    record.insert("z_anzahl0", 4);
    const int resNr = db()->UpdateReservation(record, 0);
    m_station->applyServerChanges();
    return resNr;
}

QString tst_takeotherversion::extraKey(const clDict &record, int service)
{
    for (clKeyIndex j; record.contains("zusatzleistung_id" + j.text()); j++) {
        if (record.value("zusatzleistung_id" + j.text()).toInt() == service)
            return "z_anzahl" + j.text();
    }
    return QString();
}

// "breakfast": the quantity of breakfasts; otherwise a head column.
void tst_takeotherversion::setField(clDict &record, const QString &field, const QString &value)
{
    const QString key = field == "breakfast" ? extraKey(record, m_breakfast) : field;
    QVERIFY2(!key.isEmpty(), qPrintable(field));
    record.insert(key, value);
}

QString tst_takeotherversion::fieldOnServer(int resNr, const QString &field)
{
    if (field != "breakfast")
        return m_station->serverValue(QString("SELECT IFNULL(%1, '') FROM treservation WHERE res_nr=?").arg(field), {resNr})
            .toString();
    return QString::number(m_station
                               ->serverValue("SELECT IFNULL(SUM(anzahl), 0) FROM tzusatz_x_reservation x"
                                             " JOIN treservation r ON x.id_reservation=r.reservation_id"
                                             " WHERE r.res_nr=? AND x.id_zusatzleistung=?",
                                             {resNr, m_breakfast})
                               .toDouble());
}

clOfflineConflict tst_takeotherversion::onlyConflict()
{
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    return listed.size() == 1 ? listed.first() : clOfflineConflict();
}

// Desk2 writes "remark B" while this station, offline, writes its remark
// mine or cancels ("cancel"); field, when given, is set to value beside the
// remark by desk2 or, changedHere, by this station. Back online, the replay
// lists this station's change. No entry (id 0) when any step failed.
clOfflineConflict tst_takeotherversion::listedAgainstDesk2(int resNr, const QString &mine, const QString &field,
                                                           const QString &value, bool changedHere)
{
    clDict theirs = db()->GetReservation(resNr);
    theirs.insert("bemerkung", "remark B");
    if (!field.isEmpty() && !changedHere)
        setField(theirs, field, value);
    if (!clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)))
        return clOfflineConflict();
    m_station->goOffline("internet down");
    clDict record = db()->GetReservation(resNr);
    if (mine == "cancel") {
        if (!db()->StornoReservation(resNr, "guest called", record.value("last_update").toString()))
            return clOfflineConflict();
    } else {
        record.insert("bemerkung", mine);
        if (!field.isEmpty() && changedHere)
            setField(record, field, value);
        clDB::MarkPaid(record);
        if (db()->UpdateReservation(record, 0) != resNr)
            return clOfflineConflict();
    }
    return m_station->reconnect() ? onlyConflict() : clOfflineConflict();
}

void tst_takeotherversion::reservationKeepsLaterUndisputedChange_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("theirValue");
    QTest::addColumn<bool>("changedHere");
    QTest::addColumn<bool>("keepMine");

    QTest::newRow("breakfasts") << "breakfast" << "6" << false << false;
    QTest::newRow("arrival time") << "ankunftszeit" << "18:30:00" << false << false;
    QTest::newRow("breakfasts, mine kept") << "breakfast" << "6" << false << true;
    QTest::newRow("breakfasts ordered here") << "breakfast" << "6" << true << false;
    QTest::newRow("breakfasts ordered here, mine kept") << "breakfast" << "6" << true << true;
    QTest::newRow("arrival time set here, mine kept") << "ankunftszeit" << "18:30:00" << true << true;
}

// Desk2 writes its remark and, beside it, a second field (two more
// breakfasts, an arrival time); offline, this station writes its own
// remark. The replay stores desk2's field and lists the remarks. Desk2 then
// puts its field back (the guests no longer want the breakfasts). Taking
// the other version of the remark stores desk2's remark, and the field
// stays as desk2 left it: the breakfasts the guests cancelled are not
// billed again. The same when this station wrote the field beside its
// remark (the replay stored it), and when the user keeps this station's
// remark instead: the field stays as desk2 put it back.
void tst_takeotherversion::reservationKeepsLaterUndisputedChange()
{
    QFETCH(QString, field);
    QFETCH(QString, theirValue);
    QFETCH(bool, changedHere);
    QFETCH(bool, keepMine);

    const int resNr = bookWithBreakfast();
    QVERIFY(resNr > 0);
    const QString before = fieldOnServer(resNr, field);
    QVERIFY(before != QString::number(theirValue.toDouble()) && before != theirValue);
    const clOfflineConflict listed = listedAgainstDesk2(resNr, "remark A", field, theirValue, changedHere);
    QCOMPARE(int(listed.kind), int(clOfflineConflict::Change));
    QVERIFY(listed.id > 0);
    QCOMPARE(fieldOnServer(resNr, "bemerkung"), QString("remark B"));
    const QString stored = fieldOnServer(resNr, field);
    QVERIFY2(stored == theirValue || stored == QString::number(theirValue.toDouble()), qPrintable(stored));

    m_station->applyServerChanges();
    clDict putBack = db()->GetReservation(resNr);
    setField(putBack, field, before);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", putBack)));
    QCOMPARE(fieldOnServer(resNr, field), before);

    if (keepMine)
        QVERIFY(listed.takeMine(*db()));
    else
        QCOMPARE(int(listed.takeTheirs(*db())), int(clOfflineConflict::TheirsTaken::Taken));
    QCOMPARE(fieldOnServer(resNr, "bemerkung"), QString(keepMine ? "remark A" : "remark B"));
    QCOMPARE(fieldOnServer(resNr, field), before);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

void tst_takeotherversion::guestKeepsLaterUndisputedChange_data()
{
    QTest::addColumn<bool>("changedHere");
    QTest::addColumn<bool>("keepMine");

    QTest::newRow("birth date changed there") << false << false;
    QTest::newRow("birth date changed here") << true << false;
    QTest::newRow("birth date changed here, mine kept") << true << true;
}

// The same for a guest: desk2 writes its note and a birth date (or this
// station writes the birth date beside its note), this station offline its
// own note; desk2 then puts the birth date back. Taking desk2's note, or
// keeping this station's, leaves the birth date as desk2 left it.
void tst_takeotherversion::guestKeepsLaterUndisputedChange()
{
    QFETCH(bool, changedHere);
    QFETCH(bool, keepMine);

    // A guest of her own for each row: the same name and birth date twice
    // would be one guest to the server.
    clGuestDict guest = {{"gast_id", 0},           {"name", "Probegast"}, {"vorname", QString("Ida %1").arg(++m_round)},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", ""}, {"bemerkungen", "online"}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr > 0);
    m_station->applyServerChanges();
    const auto onServer = [&](const QString &column) {
        return m_station->serverValue(QString("SELECT %1 FROM tgast WHERE gast_id=?").arg(column), {guestNr})
            .toString();
    };
    clGuestDict theirs = db()->withEncipheredFields(db()->GetGast(guestNr));
    theirs.insert("bemerkungen", "note B");
    if (!changedHere)
        theirs.insert("geburtsdatum", "19790101");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", theirs)));

    m_station->goOffline("internet down");
    clDict mine = db()->GetGast(guestNr);
    mine.insert("bemerkungen", "note A");
    if (changedHere)
        mine.insert("geburtsdatum", "19790101");
    QCOMPARE(db()->UpdateGast(mine), guestNr);
    QVERIFY(m_station->reconnect());
    const clOfflineConflict listed = onlyConflict();
    QCOMPARE(int(listed.kind), int(clOfflineConflict::GuestChange));
    QCOMPARE(onServer("bemerkungen"), QString("note B"));
    QCOMPARE(onServer("geburtsdatum"), QString("19790101"));

    m_station->applyServerChanges();
    clGuestDict putBack = db()->withEncipheredFields(db()->GetGast(guestNr));
    putBack.insert("geburtsdatum", "19800808");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", putBack)));
    QCOMPARE(onServer("geburtsdatum"), QString("19800808"));

    if (keepMine)
        QVERIFY(listed.takeMine(*db()));
    else
        QCOMPARE(int(listed.takeTheirs(*db())), int(clOfflineConflict::TheirsTaken::Taken));
    QCOMPARE(onServer("bemerkungen"), QString(keepMine ? "note A" : "note B"));
    QCOMPARE(onServer("geburtsdatum"), QString("19800808"));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

void tst_takeotherversion::keepMineOnReservationDeletedElsewhereIsTold_data()
{
    QTest::addColumn<QString>("mine");
    QTest::addColumn<int>("kind");

    QTest::newRow("remark kept") << "remark A" << int(clOfflineConflict::Change);
    QTest::newRow("cancelled anyway") << "cancel" << int(clOfflineConflict::Cancellation);
}

// A remark (or cancellation) of this station's listed against desk2's
// remark; desk2 then deletes the reservation. Keeping this station's
// version meets a server that refuses it ("unknown reservation"): the user
// is told so, in a message or in the conflict list, and the station stays
// online.
void tst_takeotherversion::keepMineOnReservationDeletedElsewhereIsTold()
{
    QFETCH(QString, mine);
    QFETCH(int, kind);

    const int resNr = bookWithBreakfast();
    QVERIFY(resNr > 0);
    const clOfflineConflict listed = listedAgainstDesk2(resNr, mine);
    QCOMPARE(int(listed.kind), kind);
    QVERIFY(listed.id > 0);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "deletereservation.php", {{"res_nr", resNr}})));
    const int shownBefore = m_station->answers().shown().size();

    listed.takeMine(*db());
    QVERIFY(m_station->remote()->IsOnline(0));
    QStringList told;
    for (const clMessageQuestion &shown : m_station->answers().shown().mid(shownBefore))
        told << shown.text;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db()))
        told << entry.explanation();
    QVERIFY2(told.join("\n").contains("unknown reservation"), qPrintable(told.join(" / ")));
}

// This station changes a guest's note offline while desk2 deletes her; the
// replay lists the change. "Store as a new guest" goes, the server makes
// her, and the answer is lost; back online. The guest the server made; 0
// when a step failed.
int tst_takeotherversion::storedAsNewAnswerLost(clOfflineConflict &listed)
{
    const QString name = QString("Neugast%1").arg(++m_round);
    const int guestNr = m_station->guestChangedHereDeletedThere(name);
    if (guestNr <= 0)
        return 0;
    listed = onlyConflict();
    if (listed.kind != clOfflineConflict::GuestDeletedThere)
        return 0;
    m_station->loseAnswer("updategast.php");
    if (listed.takeMine(*db()))
        return 0;
    const int made = m_station->serverValue("SELECT MAX(gast_id) FROM tgast WHERE name=?", {name}).toInt();
    return made > guestNr && m_station->reconnect() ? made : 0;
}

// Desk2 then books the new guest. "Leave her deleted" cannot delete a guest
// a reservation names: the server keeps her and says why, and the user is
// told so.
void tst_takeotherversion::leaveDeletedOfGuestBookedSinceIsTold()
{
    clOfflineConflict listed;
    const int made = storedAsNewAnswerLost(listed);
    QVERIFY(made > 0);
    const clDict booked = m_station->newRecord(0, 1, 6 * ++m_round, 2, made);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", booked)));
    const int shownBefore = m_station->answers().shown().size();

    listed.takeTheirs(*db());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {made}).toInt(), 1);
    QStringList told;
    for (const clMessageQuestion &shown : m_station->answers().shown().mid(shownBefore))
        told << shown.text;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db()))
        told << entry.explanation();
    QVERIFY2(told.join("\n").contains("named by"), qPrintable(told.join(" / ")));
}

void tst_takeotherversion::leaveDeletedHoldsOverChangeSince_data()
{
    QTest::addColumn<bool>("changedSince");
    QTest::addColumn<QString>("answer");

    QTest::newRow("unchanged since") << false << "";
    QTest::newRow("changed at desk3 since") << true << "";
    QTest::newRow("changed, deleted anyway") << true << "delete anyway";
    QTest::newRow("changed, guest kept") << true << "keep";
}

// After the lost answer of "store as a new guest", desk3 changes the note of
// the guest the server made. "Leave her deleted" does not delete her over
// that change unseen: nothing is deleted, and the deletion is listed again
// against desk3's version, naming desk3; "Delete the guest anyway" then
// deletes her, "Keep the guest" keeps her. Unchanged since, she is deleted.
void tst_takeotherversion::leaveDeletedHoldsOverChangeSince()
{
    QFETCH(bool, changedSince);
    QFETCH(QString, answer);

    clOfflineConflict listed;
    const int made = storedAsNewAnswerLost(listed);
    QVERIFY(made > 0);
    if (changedSince) {
        m_station->applyServerChanges();
        clGuestDict changed = db()->withEncipheredFields(db()->GetGast(made));
        QCOMPARE(changed.value("gast_id").toInt(), made);
        changed.insert("bemerkungen", "changed at desk3");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk3", "updategast.php", changed)));
    }

    // "Leave her deleted" in the conflict list; what the user is told.
    QStringList told;
    const clMessageAnswerProvider script = messageAnswerProvider();
    setMessageAnswerProvider([&told](const clMessageQuestion &question) {
        told << question.text;
        return int(question.buttons & QMessageBox::Discard ? QMessageBox::Discard : QMessageBox::Ok);
    });
    {
        clConflictListEntry::open(listed.title());
    }
    setMessageAnswerProvider(script);
    const QVariant note = m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {made});
    if (!changedSince) {
        QVERIFY(note.isNull());
        QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
        return;
    }
    QCOMPARE(note.toString(), QString("changed at desk3"));
    QVERIFY2(told.size() == 2 && told.last().contains("desk3"), qPrintable(told.join(" / ")));
    const clOfflineConflict again = onlyConflict();
    QCOMPARE(int(again.kind), int(clOfflineConflict::GuestDeletion));
    QCOMPARE(again.number, made);
    QCOMPARE(again.theirStation, QString("desk3"));
    QCOMPARE(again.theirs.value("bemerkungen").toString(), QString("changed at desk3"));
    QCOMPARE(again.theirTime,
             m_station->serverValue("SELECT last_change FROM tgast WHERE gast_id=?", {made}).toString());
    QCOMPARE(told.last(), again.listedAgainText());
    if (answer.isEmpty())
        return;
    if (answer == "keep")
        QCOMPARE(int(again.takeTheirs(*db())), int(clOfflineConflict::TheirsTaken::Taken));
    else
        QVERIFY(again.takeMine(*db()));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {made}).toInt(),
             answer == "keep" ? 1 : 0);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

// A reservation booked online whose deletion waits in the queue (a row of
// an earlier version) while desk2 changes its remark; back online, the
// replay lists the deletion. changed: desk2's version as sent.
clOfflineConflict tst_takeotherversion::deletionListed(int resNr, clDict &changed)
{
    m_station->goOffline("internet down");
    changed = db()->GetReservation(resNr);
    changed.insert("bemerkung", "desk2: arrives late");
    if (resNr <= 0 || !db()->ExecSQL("INSERT INTO ltqueue (id_element, action) VALUES (?, 'RD')", {resNr})
        || !clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", changed))
        || !m_station->reconnect())
        return clOfflineConflict();
    m_station->applyServerChanges();
    return onlyConflict();
}

void tst_takeotherversion::deletionListedReadsWhole_data()
{
    addLanguageKeyRows();
}

// A queued deletion of a reservation that desk2 changed since is listed; the
// desk opens it in the conflict list and reads it whole, in words, naming
// desk2; the reservation stays in the replica as desk2 stored it, marked as
// waiting. The keys pressed by habit on the question change nothing: the
// reservation stays on the server and the entry stays listed.
void tst_takeotherversion::deletionListedReadsWhole()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int resNr = bookWithBreakfast();
    clDict changed;
    const clOfflineConflict entry = deletionListed(resNr, changed);
    QCOMPARE(int(entry.kind), int(clOfflineConflict::Deletion));
    QCOMPARE(db()->GetReservation(resNr).value("bemerkung").toString(), QString("desk2: arrives late"));
    QVERIFY(clOfflineConflict::waitingReservations(*db()).contains(resNr));

    DlgResolveConflicts dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<QAbstractItemView *>("listViewConflicts");
    const int row = dialog.entries().indexOf(entry.title());
    QVERIFY2(row >= 0, qPrintable(dialog.entries().join('\n')));
    const QString name = QString("deletion-%1").arg(language);
    const QString folder = qEnvironmentVariable("SELVARIN_LOOK_DIR");
    if (!folder.isEmpty())
        dialog.grab().save(QDir(folder).filePath(name + "-list.png"));
    list->setCurrentIndex(list->model()->index(row, 0));
    QStringList cut;
    const clShownChoice asked = clShownChoice::whileRunning(
        [&dialog] { dialog.findChild<QPushButton *>("pushButtonOpen")->click(); }, name + "-question", Qt::Key(key),
        [&cut](QWidget *window) { cut = cutCellsOf(window->findChild<QTableWidget *>()); });
    const QStringList texts = asked.labels + asked.buttons + asked.headers;
    QVERIFY(!texts.isEmpty());
    // Words, not keys, and no time left out in front of a full stop.
    for (const QString &text : qAsConst(texts))
        QVERIFY2(!text.contains("OfflineConflict") && !text.contains("Choice") && !text.contains('%')
                     && !text.contains(" ."),
                 qPrintable(text));
    QVERIFY2(texts.join('\n').contains("desk2"), qPrintable(texts.join('\n')));
    // A date or a number is read whole in every column, the one before too.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr=?", {resNr}).toInt(), 1);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 1);
}

void tst_takeotherversion::keepAfterDeleteAnywayNotAnswered_data()
{
    QTest::addColumn<QString>("send");
    QTest::addColumn<bool>("changedAgain");

    QTest::newRow("deletion never reached the server") << "not reached" << false;
    QTest::newRow("deletion stored, answer lost") << "answer lost" << false;
    QTest::newRow("changed again at desk3, answer lost") << "answer lost" << true;
}

// A queued deletion met desk2's change and is listed. "Delete it anyway"
// gets no answer: it never reached the server, or the server deleted the
// reservation (or, desk3 having changed it once more, held it) and the
// answer was lost. Back online the desk answers "Keep the reservation":
// nothing is deleted by that answer and the entry ends; a reservation the
// earlier answer deleted is told as deleted, never offered to be booked
// again as a refused change.
void tst_takeotherversion::keepAfterDeleteAnywayNotAnswered()
{
    QFETCH(QString, send);
    QFETCH(bool, changedAgain);
    const int resNr = bookWithBreakfast();
    clDict changed;
    const clOfflineConflict entry = deletionListed(resNr, changed);
    QCOMPARE(int(entry.kind), int(clOfflineConflict::Deletion));
    if (changedAgain) {
        changed.insert("bemerkung", "desk3: arrives later");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk3", "updatereservation.php", changed)));
    }
    if (send == "answer lost")
        m_station->loseAnswer("deletereservation.php");
    else
        m_station->faults().closeConnection(4, "deletereservation.php");
    QVERIFY(!entry.takeMine(*db()));
    m_station->faults().clear();
    const int onServer =
        m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr=?", {resNr}).toInt();
    QCOMPARE(onServer, send == "answer lost" && !changedAgain ? 0 : 1);
    QVERIFY(m_station->reconnect());

    const int shownBefore = m_station->answers().shown().size();
    const clOfflineConflict::TheirsTaken kept = onlyConflict().takeTheirs(*db());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr=?", {resNr}).toInt(), onServer);
    QCOMPARE(int(kept), int(clOfflineConflict::TheirsTaken::Taken));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    const QList<clMessageQuestion> told = m_station->answers().shown().mid(shownBefore);
    QCOMPARE(told.size(), onServer == 0 ? 1 : 0);
    if (onServer == 0)
        QVERIFY2(told.first().text.contains(QString::number(resNr)), qPrintable(told.first().text));
    if (changedAgain)
        QCOMPARE(fieldOnServer(resNr, "bemerkung"), QString("desk3: arrives later"));
}

// The same for a guest: this station deleted her offline while desk2 changed
// her note; "Delete the guest anyway" never reaches the server. "Keep the
// guest" then deletes nothing: she stays as desk2 left her, and the entry
// ends.
void tst_takeotherversion::keepGuestAfterDeleteAnywayNotReached()
{
    const QString name = QString("Bleibgast%1").arg(++m_round);
    clGuestDict guest = {{"gast_id", 0},           {"name", name},        {"vorname", "Ida"},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", ""}, {"bemerkungen", "online"}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr > 0);
    m_station->applyServerChanges();
    clGuestDict changed = db()->withEncipheredFields(db()->GetGast(guestNr));
    changed.insert("bemerkungen", "desk2: vegetarian");
    m_station->goOffline("internet down");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", changed)));
    QVERIFY(db()->DeleteGast(guestNr));
    QVERIFY(m_station->reconnect());
    const clOfflineConflict entry = onlyConflict();
    QCOMPARE(int(entry.kind), int(clOfflineConflict::GuestDeletion));
    m_station->faults().closeConnection(4, "deletegast.php");
    QVERIFY(!entry.takeMine(*db()));
    m_station->faults().clear();
    QVERIFY(m_station->reconnect());

    const clOfflineConflict::TheirsTaken kept = onlyConflict().takeTheirs(*db());
    QCOMPARE(m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestNr}).toString(),
             QString("desk2: vegetarian"));
    QCOMPARE(int(kept), int(clOfflineConflict::TheirsTaken::Taken));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

QStringList tst_takeotherversion::answer(const QString &title, int choice)
{
    QStringList told;
    const clMessageAnswerProvider script = messageAnswerProvider();
    setMessageAnswerProvider([choice](const clMessageQuestion &question) {
        return question.buttons & QMessageBox::Discard && question.buttons & QMessageBox::Save ? choice
                                                                                                : kShowTheRealBox;
    });
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        told << box->text();
        const QStringList cut = cutPartsOf(box);
        if (!cut.isEmpty())
            told << "cut: " + cut.join(", ");
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
    });
    poll.start(10);
    clConflictListEntry::open(title);
    poll.stop();
    setMessageAnswerProvider(script);
    return told;
}

void tst_takeotherversion::leaveDeletedRefusedStaysListed_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("bookedSince");
    QTest::addColumn<QString>("reason");
    QTest::newRow("refused, en") << "en" << false << "record locked by the hostel";
    QTest::newRow("refused, de") << "de" << false << "record locked by the hostel";
    QTest::newRow("booked at desk2 since") << "en" << true << "guest named by reservations";
}

// After the lost answer of "store as a new guest", the desk answers "Leave
// her deleted" and the server refuses to delete the guest it made (it is
// locked, or desk2 booked her since). She stays on the server, so the
// answer stays listed with the server's reason, to be given again or
// changed; the desk is told the reason at once, every place of the text
// filled.
void tst_takeotherversion::leaveDeletedRefusedStaysListed()
{
    QFETCH(QString, language);
    QFETCH(bool, bookedSince);
    QFETCH(QString, reason);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    clOfflineConflict listed;
    const int made = storedAsNewAnswerLost(listed);
    QVERIFY(made > 0);
    if (bookedSince)
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
            "desk2", "updatereservation.php", m_station->newRecord(0, 1, 6 * ++m_round, 2, made))));
    else
        m_station->faults().refuse(reason, 1, "deletegast.php");

    const QStringList told = answer(listed.title(), QMessageBox::Discard);
    m_station->faults().clear();

    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {made}).toInt(), 1);
    const clOfflineConflict refused = onlyConflict();
    QVERIFY2(refused.id > 0, qPrintable(told.join(" / ")));
    QVERIFY(refused.refusedChoice());
    QCOMPARE(refused.number, made);
    QVERIFY2(refused.explanation().contains(reason), qPrintable(refused.explanation()));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(reason), qPrintable(told.first()));
    QVERIFY2(!hasEmptyPlace(told.first()), qPrintable(told.first()));
}

void tst_takeotherversion::refusedKeepReservationGivesTheReason_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("deletion never reached, reading refused, en") << "en" << false;
    QTest::newRow("deletion never reached, reading refused, de") << "de" << false;
    QTest::newRow("deletion stored, answer lost") << "en" << true;
}

// A queued deletion met desk2's change; "Delete it anyway" got no answer.
// "Keep the reservation" then reads what the server holds, and the server
// refuses that reading: the desk is told the server's reason, the
// reservation is not said to be deleted (it is there), and the entry
// stays listed. Only a reservation the server no longer holds is told as
// deleted meanwhile.
void tst_takeotherversion::refusedKeepReservationGivesTheReason()
{
    QFETCH(QString, language);
    QFETCH(bool, deleted);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const QString reason = "record locked by the owner";
    const int resNr = bookWithBreakfast();
    clDict changed;
    const clOfflineConflict entry = deletionListed(resNr, changed);
    QCOMPARE(int(entry.kind), int(clOfflineConflict::Deletion));
    if (deleted)
        m_station->loseAnswer("deletereservation.php");
    else
        m_station->faults().closeConnection(4, "deletereservation.php");
    QVERIFY(!entry.takeMine(*db()));
    m_station->faults().clear();
    QVERIFY(m_station->reconnect());

    if (!deleted)
        m_station->faults().refuse(reason, 1, "updatereservation.php");
    const QStringList told = answer(onlyConflict().title(), QMessageBox::Discard);
    m_station->faults().clear();

    const int onServer =
        m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr=?", {resNr}).toInt();
    QCOMPARE(onServer, deleted ? 0 : 1);
    QCOMPARE(told.size(), 1);
    QVERIFY2(!hasEmptyPlace(told.first()), qPrintable(told.first()));
    const QString deletedMeanwhile =
        clOfflineConflict::tr("OfflineConflictDeletedMeanwhile %1").section("%1", 1).left(20);
    QCOMPARE(told.first().contains(deletedMeanwhile), deleted);
    if (deleted) {
        QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
        return;
    }
    QVERIFY2(told.first().contains(reason), qPrintable(told.first()));
    const clOfflineConflict refused = onlyConflict();
    QVERIFY(refused.refusedChoice());
    QCOMPARE(int(refused.kind), int(clOfflineConflict::Deletion));
}

void tst_takeotherversion::storeAsNewAfterLeaveDeletedNotTaken_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("deletion held, answer lost") << false;
    QTest::newRow("deletion refused, answer lost") << true;
}

// After the lost answer of "store as a new guest", "Leave her deleted" gets
// no answer either: the server held that deletion, or refused it (desk2
// booked her), so the guest it made stays. The desk then answers "Store as a new guest" after all:
// she is on the server once, not stored a second time, and the entry ends.
void tst_takeotherversion::storeAsNewAfterLeaveDeletedNotTaken()
{
    QFETCH(bool, refused);
    clOfflineConflict listed;
    const int made = storedAsNewAnswerLost(listed);
    QVERIFY(made > 0);
    const QString name = m_station->serverValue("SELECT name FROM tgast WHERE gast_id=?", {made}).toString();
    // Refused: desk2 booked her, so the deletion after the held first one
    // is refused, and that answer is lost.
    if (refused)
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
            "desk2", "updatereservation.php", m_station->newRecord(0, 1, 6 * ++m_round, 2, made))));
    m_station->loseAnswer("deletegast.php", refused ? 2 : 1);
    QCOMPARE(int(onlyConflict().takeTheirs(*db())), int(clOfflineConflict::TheirsTaken::NotReached));
    m_station->faults().clear();
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {made}).toInt(), 1);
    QVERIFY(m_station->reconnect());

    QVERIFY(onlyConflict().takeMine(*db()));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name=?", {name}).toInt(), 1);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

void tst_takeotherversion::faultsEndWithTheirFunction_data()
{
    QTest::addColumn<bool>("leavesAFault");
    QTest::newRow("server set to drop every save") << true;
    QTest::newRow("the next function books") << false;
}

// A function that ends with a fault set on the server (a failed check
// returns early, before its own clear) leaves the next one a server that
// works: the booking goes through and the station stays online.
void tst_takeotherversion::faultsEndWithTheirFunction()
{
    QFETCH(bool, leavesAFault);
    if (leavesAFault) {
        m_station->faults().closeConnection(4, "updatereservation.php");
        return;
    }
    QVERIFY(bookWithBreakfast() > 0);
    QVERIFY(m_station->remote()->IsOnline(0));
}

QTEST_MAIN(tst_takeotherversion)
#include "tst_takeotherversion.moc"
