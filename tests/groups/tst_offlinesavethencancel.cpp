/*
 * Drives the reservation editor and its group dialog through a replay station that can go offline,
 * lose a reply or refuse a record. Each case makes stays, pulls the server's state into the
 * replica, saves a change and then cancels. It then reconnects and reads the server's columns,
 * payments and extras, and the local conflict list. The helpers do the shared work: cancelInEditor
 * scripts the reason dialog and the save questions, bookCharge adds the charge extra,
 * checkBaseAndHold reads the request journal that the case cleared before its saves, and
 * serverPersons counts person rows.
 */
#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"
#include "FaultInjector.h"
#include "RequestJournal.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// The desk saves a remark on a reservation the server knows and then
// cancels it: in its editor (the question to save answered Yes), or with its
// group in the group dialog. Offline as online, the server then holds it
// cancelled with the remark the desk saved, the reason before it.
class tst_offlinesavethencancel : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void remarkSavedBeforeTheCancellationArrives_data();
    void remarkSavedBeforeTheCancellationArrives();
    void savedChangeGoesBeforeTheCancellation_data();
    void savedChangeGoesBeforeTheCancellation();
    void remarkOfAnotherDeskIsListedNotOverwritten_data();
    void remarkOfAnotherDeskIsListedNotOverwritten();
    void refusedSaveIsListedItsPaymentGoes();
    void addedPersonStoredOnce();

private:
    // The reason typed and the cancellation confirmed, in the editor or for
    // its whole group; true once the editor closed.
    bool cancelInEditor(DlgEditReservation *editor, bool wholeGroup);
    int bookCharge(int resNr, const QString &remark);
    // Reads the journal for resNr and compares it with the last_update stamp that the caller read
    // before any save.
    void checkBaseAndHold(int resNr, const QString &baseStamp);
    // Counts the server's tperson rows whose reservation has this res_nr.
    int serverPersons(int resNr) const;
};

void tst_offlinesavethencancel::remarkSavedBeforeTheCancellationArrives_data()
{
    // Every row has its own dayOffset, so the checks that find stays on the server by arrival date
    // only match this row's stays. A non-empty madeMemberRemark adds a third member made here.
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("wholeGroup");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("madeMemberRemark");
    QTest::newRow("online, in its editor") << false << false << 290 << QString();
    QTest::newRow("offline, in its editor") << true << false << 300 << QString();
    QTest::newRow("offline, with a group made offline, in the group dialog") << true << true << 320 << QString();
    QTest::newRow("offline, with a group and a member made offline, in the group dialog")
        << true << true << 490 << "arrives with a dog";
}

// Trace of the row "offline, in its editor": a stay at day 300 goes offline, the remark is typed,
// and Storno is clicked. The reason "guest ill" is entered and the save question answered Yes.
// After reconnecting, the server holds status 5 and a remark that starts with "guest ill" and
// contains the refund text.
void tst_offlinesavethencancel::remarkSavedBeforeTheCancellationArrives()
{
    QFETCH(bool, offline);
    QFETCH(bool, wholeGroup);
    QFETCH(int, dayOffset);
    QFETCH(QString, madeMemberRemark);
    const QString remark = "refund 20.00 promised by phone";
    const int known = makeStay(1, dayOffset);
    QVERIFY(known > 0);
    // The replica takes the server's state before going offline, so the editor starts from the
    // version the server holds.
    m_station->applyServerChanges();
    if (offline)
        m_station->goOffline("internet down");
    if (wholeGroup) {
        // A head made here, the known reservation joined to it, the remark
        // saved with the joining.
        clReservationDict made = m_station->newRecord(0, 1, dayOffset, 2);
        const int head = db()->UpdateReservation(made, 0);
        // UpdateReservation returns the record's number. A record made here must come back below
        // -1, so an error value or a server number fails the case.
        QVERIFY(head < -1);
        // id_parent takes the head's reservation_id, not its res_nr. The head gets it too, since
        // it is in joining.
        const QVariant parent = db()->GetReservation(head).value("reservation_id");
        QList<int> joining = {head, known};
        if (!madeMemberRemark.isEmpty()) {
            clReservationDict member = m_station->newRecord(2, 1, dayOffset + 4, 2);
            joining << db()->UpdateReservation(member, 0);
            QVERIFY(joining.last() < -1);
        }
        // Every record is saved again and must keep its number. Only known gets the refund remark,
        // only the made member gets madeMemberRemark, and the head keeps its remark unchanged.
        for (int member : joining) {
            clReservationDict record = db()->GetReservation(member);
            record.insert("id_parent", parent);
            if (member == known)
                record.insert("bemerkung", remark);
            if (member != known && member != head)
                record.insert("bemerkung", madeMemberRemark);
            QCOMPARE(db()->UpdateReservation(record, 0), member);
        }
    }
    DlgEditReservation *editor = m_editors->open(known);
    QVERIFY(editor);
    // In the group rows the remark was already saved with the joining, so only the editor rows
    // type it.
    if (!wholeGroup)
        clEditorDriver::typeRemark(editor, remark);
    // The handler is set before the click, because the reason dialog is modal and opens during the
    // click.
    clEditorDriver::whenModal(this, "DlgInput", [](QWidget *input) {
        QTest::keyClicks(input->findChild<QTextEdit *>(), "guest ill");
        QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    // Yes to the save question stores the typed remark before the cancellation goes.
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    if (wholeGroup) {
        DlgGroupingReservationBase *dialog = editor->groupingDialog();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonStornoWholeGroup"), Qt::LeftButton);
    } else {
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonStorno"), Qt::LeftButton);
    }
    QTRY_VERIFY(!editor->isVisible());
    // Status 5 is what every check here reads as cancelled.
    QCOMPARE(db()->GetReservation(known).value("status").toInt(), 5);
    m_editors->closeAll();
    // Only offline rows reconnect. An empty queue means every kept request was replayed.
    if (offline) {
        QVERIFY(m_station->reconnect());
        QCOMPARE(m_station->queueRows(), QStringList());
    }

    QCOMPARE(serverColumn(known, "status").toInt(), 5);
    if (wholeGroup) {
        // The head shares known's arrival day, so it is the row on that day with another number.
        // The made member arrives four days later and is not matched.
        const int headId = m_station
                               ->serverValue("SELECT reservation_id FROM treservation WHERE ankunft=? AND res_nr<>?",
                                             {m_station->firstDay().addDays(dayOffset).toString("yyyyMMdd"), known})
                               .toInt();
        QVERIFY(headId > 0);
        QCOMPARE(serverColumn(known, "id_parent").toInt(), headId);
    }
    const QString stored = serverColumn(known, "bemerkung").toString();
    QVERIFY2(stored.startsWith("guest ill") && stored.contains(remark), qPrintable(stored));
    // Each member holds the reason and its own remark, as an online
    // cancellation leaves them, nothing of how this desk kept it meanwhile.
    const QStringList remarks =
        m_station
            ->serverValue("SELECT GROUP_CONCAT(bemerkung, ' / ') FROM treservation WHERE ankunft IN (?, ?)",
                          {m_station->firstDay().addDays(dayOffset).toString("yyyyMMdd"),
                           m_station->firstDay().addDays(dayOffset + 4).toString("yyyyMMdd")})
            .toString()
            .split(" / ");
    QCOMPARE(remarks.size(), wholeGroup ? (madeMemberRemark.isEmpty() ? 2 : 3) : 1);
    for (const QString &each : remarks)
        QVERIFY2(each.startsWith("guest ill") && !each.contains("cancelled local"), qPrintable(each));
    if (!madeMemberRemark.isEmpty())
        QVERIFY2(remarks.filter(madeMemberRemark).size() == 1, qPrintable(remarks.join(" / ")));
}

// Returns false without clicking when the group dialog is missing. It also returns false when the
// editor is still visible at qWaitFor's timeout.
bool tst_offlinesavethencancel::cancelInEditor(DlgEditReservation *editor, bool wholeGroup)
{
    clEditorDriver::whenModal(this, "DlgInput", [](QWidget *input) {
        QTest::keyClicks(input->findChild<QTextEdit *>(), "guest ill");
        QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    // Yes to MessageCancelPaid lets the cancellation go on when the stay carries payments.
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCancelPaid"), QMessageBox::Yes);
    QWidget *window = editor;
    if (wholeGroup)
        window = editor->groupingDialog();
    if (!window)
        return false;
    QTest::mouseClick(window->findChild<QPushButton *>(wholeGroup ? "pushButtonStornoWholeGroup" : "pushButtonStorno"),
                      Qt::LeftButton);
    return QTest::qWaitFor([editor] { return !editor->isVisible(); });
}

// The hostel's cancellation charge booked once and paid, with the remark,
// saved here: the reservation's number.
int tst_offlinesavethencancel::bookCharge(int resNr, const QString &remark)
{
    // Adds a 12.00 payment labelled "charge" to the replica's record.
    clReservationDict record = m_station->withPayment(db()->GetReservation(resNr), "12.00", "charge");
    // Extras are numbered from z_anzahl0 up. The loop finds the first free index: with z_anzahl0
    // and z_anzahl1 present, extra becomes 2.
    int extra = 0;
    while (record.contains(QStringLiteral("z_anzahl%1").arg(extra)))
        ++extra;
    // The extra's id is the server's service with kuerzel 'LI', booked with count 1.
    record.insert(QStringLiteral("zusatzleistung_id%1").arg(extra),
                  m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='LI'"));
    record.insert(QStringLiteral("z_anzahl%1").arg(extra), 1);
    record.insert("bemerkung", remark);
    // The caller expects resNr back, meaning the stay was updated and not made anew.
    return db()->UpdateReservation(record, 0);
}

void tst_offlinesavethencancel::savedChangeGoesBeforeTheCancellation_data()
{
    // path picks the branches, and a ", lost " suffix names which reply is dropped. paid is the
    // total the server must hold at the end.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("paid");
    QTest::newRow("a payment typed with the remark, in its editor") << "payment" << 330 << "15.00";
    QTest::newRow("the cancellation charge booked and paid, cancelled in its editor") << "charge" << 340 << "12.00";
    QTest::newRow("a member's remark, the group cancelled from another member") << "group" << 350 << "0.00";
    QTest::newRow("a member's remark and payment, the group cancelled from another member")
        << "group, paid" << 470 << "15.00";
    QTest::newRow("a stay made here, its remark saved in its editor") << "made here" << 360 << "0.00";
    QTest::newRow("a payment with the remark, the save's answer lost") << "payment, lost save" << 410 << "15.00";
    QTest::newRow("a payment with the remark, the cancellation's answer lost")
        << "payment, lost cancellation" << 420 << "15.00";
    QTest::newRow("a payment with the remark saved online, its answer lost, cancelled offline")
        << "payment, lost online save" << 460 << "15.00";
}

// Offline, the desk saves a change and then cancels the reservation: the
// server holds what it saved (the remark behind the cancellation's note,
// the money and the charge once) and then the cancellation, and the local
// copy shows the same once it took the server's version.
void tst_offlinesavethencancel::savedChangeGoesBeforeTheCancellation()
{
    QFETCH(QString, path);
    QFETCH(int, dayOffset);
    QFETCH(QString, paid);
    const QString remark = "refund 20.00 promised by phone";
    // Group rows save stays.at(1) and cancel the whole group from stays.first(), a different
    // member.
    const bool group = path.startsWith("group");
    const QList<int> stays = group ? makeGroupOfThree(dayOffset) : QList<int>{makeStay(1, dayOffset)};
    QVERIFY(!stays.isEmpty() && stays.first() > 0);
    m_station->applyServerChanges();
    // "payment, lost save" gives "save", "payment, lost online save" gives "online save", and a
    // path without the separator gives an empty string.
    const QString lost = path.section(", lost ", 1);
    // The "online save" row stays online, so the save reaches the server while its reply is lost.
    if (lost != "online save")
        m_station->goOffline("internet down");
    int saved = group ? stays.at(1) : stays.first();
    // The stamp before any change, which checkBaseAndHold expects the save to send.
    const QString baseStamp = db()->GetReservation(saved).value("last_update").toString();
    // Cleared so that the journal holds only this case's requests.
    m_station->journal().clear();
    if (path == "made here") {
        // A new stay four days later, for the server's lowest guest id. saved becomes its number
        // below -1.
        clReservationDict made = m_station->newRecord(
            2, 1, dayOffset + 4, 2, m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt());
        saved = db()->UpdateReservation(made, 0);
        QVERIFY(saved < -1);
    }
    if (path == "charge")
        QCOMPARE(bookCharge(saved, remark), saved);
    // The member's remark, and in "group, paid" its payment, are saved with OK in its own editor
    // before the group is cancelled.
    if (group) {
        DlgEditReservation *member = m_editors->open(saved);
        QVERIFY(member);
        clEditorDriver::typeRemark(member, remark);
        if (path == "group, paid")
            clEditorDriver::typePayment(member, paid);
        QTest::mouseClick(member->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
        QTRY_VERIFY(!member->isVisible());
    }
    DlgEditReservation *editor = m_editors->open(group ? stays.first() : saved);
    QVERIFY(editor);
    const bool paying = path.startsWith("payment");
    if (paying || path == "made here")
        clEditorDriver::typeRemark(editor, remark);
    if (paying)
        clEditorDriver::typePayment(editor, paid);
    // Stored by the server, the answer lost: the station comes back later.
    if (lost == "online save")
        m_station->loseAnswer("updatereservation.php");
    QVERIFY(cancelInEditor(editor, group));
    m_editors->closeAll();
    // With the save's reply lost, requests are left queued after the cancellation.
    if (lost == "online save")
        QVERIFY(!m_station->queueRows().isEmpty());
    // The dropped reply makes the first reconnect fail. The second reconnect replays what is left,
    // and the checks below demand a single payment all the same.
    if (lost == "save" || lost == "cancellation") {
        m_station->loseAnswer(lost == "save" ? "updatereservation.php" : "stornoreservation.php");
        QVERIFY(!m_station->reconnect());
    }
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());

    // A stay made here is found on the server by its arrival day, because its number here is
    // negative.
    const int onServer = path == "made here"
        ? m_station
              ->serverValue("SELECT res_nr FROM treservation WHERE ankunft=?",
                            {m_station->firstDay().addDays(dayOffset + 4).toString("yyyyMMdd")})
              .toInt()
        : saved;
    QVERIFY(onServer > 0);
    QCOMPARE(serverColumn(onServer, "status").toInt(), 5);
    const QString stored = serverColumn(onServer, "bemerkung").toString();
    QVERIFY2(stored.startsWith("guest ill") && stored.contains(remark), qPrintable(stored));
    QCOMPARE(serverPaid(onServer), paid);
    // Payment rows on the server: 0 when nothing was paid, otherwise exactly 1, even in the rows
    // whose replies were lost and replayed.
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                               " WHERE res_nr=?",
                               {onServer})
                 .toInt(),
             paid == "0.00" ? 0 : 1);
    // The 'LI' charge must be booked with a total count of 1, not once per replay.
    if (path == "charge")
        QCOMPARE(m_station
                     ->serverValue("SELECT SUM(anzahl) FROM tzusatz_x_reservation x JOIN tzusatzleistung z"
                                   " ON z.zusatzleistung_id=x.id_zusatzleistung JOIN treservation r"
                                   " ON r.reservation_id=x.id_reservation WHERE r.res_nr=? AND z.kuerzel='LI'",
                                   {onServer})
                     .toInt(),
                 1);
    // After taking the server's version, the replica must show the server's remark and list no
    // conflict.
    m_station->applyServerChanges();
    QCOMPARE(db()->GetReservation(onServer).value("bemerkung").toString(), stored);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    // Only rows with a known stay and no lost reply are checked, so the journal holds one save and
    // one cancellation for the stay.
    if (path != "made here" && lost.isEmpty())
        checkBaseAndHold(saved, baseStamp);
}

// The save went from the version the desk started with, asking the server
// to store nothing over another desk's change; the cancellation went from
// what the save stored, asking the same.
void tst_offlinesavethencancel::checkBaseAndHold(int resNr, const QString &baseStamp)
{
    const QString number = QString::number(resNr);
    QStringList saves;
    // Each update for this number gives one entry of the form stamp, space, hold. With baseStamp
    // "X" the single expected entry is "X 1".
    for (const auto &entry : m_station->journal().entries("updatereservation.php")) {
        if (entry.fields.value("res_nr") == number)
            saves << entry.fields.value("last_update") + ' ' + entry.fields.value("crosschange_hold");
    }
    QCOMPARE(saves, QStringList{baseStamp + " 1"});
    QStringList cancellations;
    for (const auto &entry : m_station->journal().entries()) {
        const QMap<QString, QString> &fields = entry.fields;
        if (entry.endpoint == "stornoreservation.php" && fields.value("res_nr") == number)
            cancellations << fields.value("last_update") + ' ' + fields.value("crosschange_hold");
        // A group cancellation lists its members as member0, member1 and so on, each with its own
        // member_update stamp. The loop stops at the first missing index and does not run for
        // other endpoints.
        for (int k = 0; entry.endpoint == "stornogroupreservation.php" && fields.contains(QString("member%1").arg(k));
             ++k) {
            if (fields.value(QString("member%1").arg(k)) == number)
                cancellations << fields.value(QString("member_update%1").arg(k)) + ' ' + fields.value("crosschange_hold");
        }
    }
    QCOMPARE(cancellations.size(), 1);
    // The cancellation must carry a stamp other than the starting one, the one the save stored,
    // and hold 1.
    QVERIFY2(!cancellations.first().startsWith(baseStamp) && cancellations.first().endsWith(" 1"),
             qPrintable(cancellations.first()));
}

// Another desk changed the remark while this one was offline, saved its own
// remark and cancelled: the other desk's remark stays, and the cancellation
// waits in the list for the user's word.
void tst_offlinesavethencancel::remarkOfAnotherDeskIsListedNotOverwritten_data()
{
    // The third row saves a member's remark and payment and cancels the group from stays.first(),
    // so known is another member.
    QTest::addColumn<QString>("paid");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("wholeGroup");
    QTest::newRow("the remark saved") << "0.00" << 370 << false;
    QTest::newRow("the remark saved with a payment") << "15.00" << 430 << false;
    QTest::newRow("a member's remark and payment saved, the group cancelled in the group dialog")
        << "15.00" << 450 << true;
}

void tst_offlinesavethencancel::remarkOfAnotherDeskIsListedNotOverwritten()
{
    QFETCH(QString, paid);
    QFETCH(int, dayOffset);
    QFETCH(bool, wholeGroup);
    const QString theirs = "desk2: arrives late, keep the bed";
    const QList<int> stays = wholeGroup ? makeGroupOfThree(dayOffset) : QList<int>{makeStay(1, dayOffset)};
    QVERIFY(!stays.isEmpty() && stays.last() > 0);
    const int known = stays.last();
    m_station->applyServerChanges();
    clReservationDict other = db()->GetReservation(known);
    other.insert("bemerkung", theirs);
    // desk2 writes its remark to the server after the replica took its copy, so this desk's later
    // save goes from an older version.
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", other)));
    m_station->goOffline("internet down");
    DlgEditReservation *editor = m_editors->open(known);
    QVERIFY(editor);
    clEditorDriver::typeRemark(editor, "refund 20.00 promised by phone");
    if (paid != "0.00")
        clEditorDriver::typePayment(editor, paid);
    if (wholeGroup) {
        // In the group row the member's change is saved with OK, and the group is then cancelled
        // from stays.first().
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
        QTRY_VERIFY(!editor->isVisible());
        editor = m_editors->open(stays.first());
        QVERIFY(editor);
    }
    QVERIFY(cancelInEditor(editor, wholeGroup));
    m_editors->closeAll();
    QVERIFY(m_station->reconnect());

    // Every other member is cancelled, while known stays uncancelled and keeps desk2's remark.
    for (int member : stays) {
        if (member != known)
            QCOMPARE(serverColumn(member, "status").toInt(), 5);
    }
    QCOMPARE(serverColumn(known, "bemerkung").toString(), theirs);
    QVERIFY(serverColumn(known, "status").toInt() != 5);
    // The payment this desk typed is still booked on the server, even though its remark was not
    // stored.
    QCOMPARE(serverPaid(known), paid);
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    // The held cancellation of known must be listed as a Cancellation conflict.
    QVERIFY(std::any_of(listed.cbegin(), listed.cend(), [known](const clOfflineConflict &conflict) {
        return conflict.number == known && conflict.kind == clOfflineConflict::Cancellation;
    }));
}

// The server refuses the save made before the cancellation: it is listed
// with the server's reason, and the money taken with it is booked once all
// the same; the cancellation goes.
void tst_offlinesavethencancel::refusedSaveIsListedItsPaymentGoes()
{
    const int known = makeStay(1, 440);
    QVERIFY(known > 0);
    m_station->applyServerChanges();
    m_station->goOffline("internet down");
    DlgEditReservation *editor = m_editors->open(known);
    QVERIFY(editor);
    clEditorDriver::typeRemark(editor, "refund 20.00 promised by phone");
    clEditorDriver::typePayment(editor, "15.00");
    QVERIFY(cancelInEditor(editor, false));
    m_editors->closeAll();
    // The refusal is set after the offline save, so it only meets the replayed update for this
    // number.
    m_station->faults().refuseRecord("no such rate", "updatereservation.php", "res_nr", QString::number(known));
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());

    QCOMPARE(serverColumn(known, "status").toInt(), 5);
    QCOMPARE(serverPaid(known), QStringLiteral("15.00"));
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    // The Refused entry carries the server's reason in theirs and this desk's remark in mine.
    QVERIFY(std::any_of(listed.cbegin(), listed.cend(), [known](const clOfflineConflict &conflict) {
        return conflict.number == known && conflict.kind == clOfflineConflict::Refused
            && conflict.theirs.value("error").toString().contains("no such rate")
            && conflict.mine.value("bemerkung").toString().contains("refund 20.00 promised by phone");
    }));
}

int tst_offlinesavethencancel::serverPersons(int resNr) const
{
    return m_station
        ->serverValue("SELECT COUNT(*) FROM tperson p JOIN treservation r ON p.id_reservation=r.reservation_id"
                      " WHERE r.res_nr=?",
                      {resNr})
        .toInt();
}

// Offline, a friend joins the guest on a second bed and the booking is then
// cancelled; the save's answer is lost, and on the next connection the
// server refuses the cancellation: the booking stands as saved, with two
// persons, each on the bed typed for them.
void tst_offlinesavethencancel::addedPersonStoredOnce()
{
    const int known = makeStay(1, 480);
    QVERIFY(known > 0);
    m_station->applyServerChanges();
    m_station->goOffline("internet down");
    clReservationDict record = db()->GetReservation(known);
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    const clReservationDict pair = m_station->newRecord(3, 2, 480, 2, guest);
    // The second person's fields are copied from pair's index 1 onto this record. person_id is
    // left out, so the copied person takes no id from pair.
    for (const QString &key : clDB::personKeys()) {
        if (key != "person_id" && pair.contains(key + "1"))
            record.insert(key + "1", pair.value(key + "1"));
    }
    record.insert("bemerkung", "a friend joins");
    QCOMPARE(db()->UpdateReservation(record, 0), known);
    DlgEditReservation *editor = m_editors->open(known);
    QVERIFY(editor);
    clEditorDriver::whenModal(this, "DlgInput", [](QWidget *input) {
        QTest::keyClicks(input->findChild<QTextEdit *>(), "guest ill");
        QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    // No answer to the save question is set, because the remark and the person were saved through
    // UpdateReservation before the editor opened.
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonStorno"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    m_editors->closeAll();
    m_station->loseAnswer("updatereservation.php");
    // The lost reply makes this reconnect fail, yet the server already holds both persons.
    QVERIFY(!m_station->reconnect());
    QCOMPARE(serverPersons(known), 2);
    // The cancellation is refused. The next replay must keep the stay and must not add the second
    // person again.
    m_station->faults().refuseRecord("night closed", "stornoreservation.php", "res_nr", QString::number(known));
    QVERIFY(m_station->reconnect());
    QVERIFY(serverColumn(known, "status").toInt() != 5);
    QCOMPARE(serverPersons(known), 2);
}

QTEST_MAIN(tst_offlinesavethencancel)
#include "tst_offlinesavethencancel.moc"
