#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "ReservationGroupModel.h"
#include "RequestJournal.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"
#include "clReservationSplitter.h"

#include <QtTest>

// A group whose head was made while the station was offline: the head's
// reservation_id is the replica's own until the replay stores it, and every
// member naming it must name the server's afterwards, on the server and in
// the replica, so that the group dialog opens the group with all members.
class tst_offlinegrouphead : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void membersNameTheHeadsServerNumber_data();
    void membersNameTheHeadsServerNumber();
    void memberOfARefusedHeadJoinsNoOtherGroup();
    void memberWaitsForItsHeadKeptForLater();
    void groupCancelledOfflineWithItsHead_data();
    void groupCancelledOfflineWithItsHead();

private:
    // Offline: a new head of one person and the member, joined as asked.
    // The numbers of head and member; none when a save failed.
    QList<int> makeGroupOffline(const QString &how, int dayOffset);
    // The rows' columns: how the group is made, and the day of its arrival.
    static void addGroupColumns();
    int makeHeadOffline(int dayOffset);
    int newMember(int dayOffset);
    bool join(int member, int head);
    int serverHeadId(const QString &arrival) const;
    QStringList keysSentTo(const QString &endpoint) const;
};

void tst_offlinegrouphead::addGroupColumns()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("dayOffset");
}

int tst_offlinegrouphead::makeHeadOffline(int dayOffset)
{
    clReservationDict record = m_station->newRecord(0, 1, dayOffset, 2);
    const int head = db()->UpdateReservation(record, 0);
    return head < -1 && join(head, head) ? head : 0;
}

int tst_offlinegrouphead::newMember(int dayOffset)
{
    clReservationDict record = m_station->newRecord(1, 1, dayOffset, 2);
    return db()->UpdateReservation(record, 0);
}

// The editor's way: the member takes the head's id_parent, and a head in no
// group becomes its own head first.
bool tst_offlinegrouphead::join(int member, int head)
{
    clReservationDict record = db()->GetReservation(member);
    record.insert("id_parent", db()->GetReservation(head).value("reservation_id"));
    return db()->UpdateReservation(record, 0) == member;
}

QList<int> tst_offlinegrouphead::makeGroupOffline(const QString &how, int dayOffset)
{
    int member = 0;
    if (how.startsWith("known")) {
        member = newMember(dayOffset);
        m_station->applyServerChanges();
    }
    if (how == "known, of another group") {
        clReservationDict record = m_station->newRecord(2, 1, dayOffset + 3, 2);
        const int other = db()->UpdateReservation(record, 0);
        if (other <= 0 || !join(other, other) || !join(member, other))
            return {};
        m_station->applyServerChanges();
    }
    m_station->goOffline("internet down");
    if (how == "known, changed before") {
        clReservationDict record = db()->GetReservation(member);
        record.insert("bemerkung", "asked for a quiet room");
        if (db()->UpdateReservation(record, 0) != member)
            return {};
    }
    // Another desk books meanwhile: the server's next reservation_id is no
    // longer the one the replica gives the head.
    if (!clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php",
                                                     m_station->newRecord(2, 1, dayOffset + 5, 2))))
        return {};
    if (how == "split") {
        clReservationDict record = m_station->newRecord(0, 2, dayOffset, 2);
        const int whole = db()->UpdateReservation(record, 0);
        clReservationSplitter splitter(*db());
        if (whole > -2 || splitter.split(whole, clSplitParts::ByPersons, QDate()) != clReservationSplitter::Done
            || splitter.newNumbers().size() != 1)
            return {};
        return {whole, splitter.newNumbers().first()};
    }
    const int head = makeHeadOffline(dayOffset);
    if (how == "made with the head") {
        clReservationDict record = m_station->newRecord(1, 1, dayOffset, 2);
        record.insert("id_parent", db()->GetReservation(head).value("reservation_id"));
        member = db()->UpdateReservation(record, 0);
    } else if (how == "made before, joined later") {
        member = newMember(dayOffset);
        if (!join(member, head))
            return {};
    } else if (!join(member, head)) {
        return {};
    }
    if (head == 0 || member == 0)
        return {};
    return {head, member};
}

// The one reservation of the arrival day that heads its own group; 0 when
// none or several do.
int tst_offlinegrouphead::serverHeadId(const QString &arrival) const
{
    return m_station
        ->serverValue("SELECT CASE WHEN COUNT(*)=1 THEN MAX(reservation_id) ELSE 0 END FROM treservation"
                      " WHERE ankunft=? AND id_parent=reservation_id",
                      {arrival})
        .toInt();
}

QStringList tst_offlinegrouphead::keysSentTo(const QString &endpoint) const
{
    QStringList keys;
    for (const auto &entry : m_station->journal().entries(endpoint))
        keys << entry.fields.value("request_key");
    keys.removeDuplicates();
    return keys;
}

void tst_offlinegrouphead::membersNameTheHeadsServerNumber_data()
{
    addGroupColumns();
    QTest::newRow("member made with the head") << "made with the head" << 400;
    QTest::newRow("member made offline, joined by a later save") << "made before, joined later" << 410;
    QTest::newRow("known reservation joins") << "known" << 420;
    QTest::newRow("known reservation, changed before the head was made") << "known, changed before" << 430;
    QTest::newRow("split by persons") << "split" << 460;
    QTest::newRow("member of another group moves to the head") << "known, of another group" << 480;
}

void tst_offlinegrouphead::membersNameTheHeadsServerNumber()
{
    QFETCH(QString, how);
    QFETCH(int, dayOffset);
    const QList<int> group = makeGroupOffline(how, dayOffset);
    QCOMPARE(group.size(), 2);
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());

    const QString arrival = m_station->firstDay().addDays(dayOffset).toString("yyyyMMdd");
    const int headId = serverHeadId(arrival);
    QVERIFY(headId > 0);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=? AND id_parent=?",
                                    {arrival, headId})
                 .toInt(),
             2);
    const int head = m_station->serverValue("SELECT res_nr FROM treservation WHERE reservation_id=?", {headId}).toInt();
    const int member =
        m_station->serverValue("SELECT res_nr FROM treservation WHERE ankunft=? AND res_nr<>?", {arrival, head})
            .toInt();

    // The replica after the update pass, and the group as the desk opens it.
    m_station->applyServerChanges();
    QCOMPARE(db()->QueryValue("SELECT id_parent FROM treservation WHERE res_nr=?", {head}).toInt(), headId);
    QCOMPARE(db()->QueryValue("SELECT id_parent FROM treservation WHERE res_nr=?", {member}).toInt(), headId);
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM treservation WHERE res_nr<0").toInt(), 0);
    DlgEditReservation *editor = m_editors->open(member);
    QVERIFY(editor);
    DlgGroupingReservationBase *dialog = editor->groupingDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    ReservationGroupModel *model = dialog->groupModel();
    QCOMPARE(model->rowCount(), 2);
    QList<int> shown = {model->resNr(0), model->resNr(1)};
    std::sort(shown.begin(), shown.end());
    QList<int> expected = {head, member};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(shown, expected);
}

// The server refuses the head made offline (a night of its stay is no longer
// sold): it is listed, and its member is stored in no group, not in a group
// of a number the server never gave.
void tst_offlinegrouphead::memberOfARefusedHeadJoinsNoOtherGroup()
{
    const QDate arrival = m_station->firstDay().addDays(470);
    m_station->goOffline("internet down");
    clReservationDict record = m_station->newRecord(0, 1, 470, 3);
    const int head = db()->UpdateReservation(record, 0);
    QVERIFY(head < -1);
    QVERIFY(join(head, head));
    record = m_station->newRecord(1, 1, 470, 2);
    record.insert("id_parent", db()->GetReservation(head).value("reservation_id"));
    QVERIFY(db()->UpdateReservation(record, 0) < -1);
    QVERIFY(m_station->dropCalendarNight(arrival.addDays(2)));
    const bool online = m_station->reconnect();
    QVERIFY(m_station->restoreCalendarNight());
    QVERIFY(online);
    QCOMPARE(m_station->queueRows(), QStringList());

    const QVariantList day = {arrival.toString("yyyyMMdd")};
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=?", day).toInt(), 1);
    QCOMPARE(m_station->serverValue("SELECT id_parent FROM treservation WHERE ankunft=?", day).toInt(), 0);
    m_station->applyServerChanges();
    QCOMPARE(db()->QueryValue("SELECT id_parent FROM treservation WHERE ankunft=? AND res_nr>0", day).toInt(), 0);
    db()->ExecSQL("DELETE FROM ltconflict");
}

// The server cannot write the head's payment: the head stays queued for the
// next replay, and its member with it, which then names the head's number.
void tst_offlinegrouphead::memberWaitsForItsHeadKeptForLater()
{
    m_station->goOffline("internet down");
    clReservationDict paid = m_station->withPayment(m_station->newRecord(0, 1, 490, 2), "15.00", "group deposit");
    const int head = db()->UpdateReservation(paid, 0);
    QVERIFY(head < -1);
    QVERIFY(join(head, head));
    clReservationDict record = m_station->newRecord(1, 1, 490, 2);
    record.insert("id_parent", db()->GetReservation(head).value("reservation_id"));
    QVERIFY(db()->UpdateReservation(record, 0) < -1);
    QVERIFY(m_station->serverExec("CREATE TRIGGER cannot_write BEFORE INSERT ON tzahlung"
                                  " BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    m_station->reconnect();
    QVERIFY(m_station->serverExec("DROP TRIGGER cannot_write"));
    const QString arrival = m_station->firstDay().addDays(490).toString("yyyyMMdd");
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=?", {arrival}).toInt(), 0);

    if (m_station->remote()->IsOnline(0))
        m_station->goOffline("internet down");
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    const int headId = serverHeadId(arrival);
    QVERIFY(headId > 0);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=? AND id_parent=?",
                                    {arrival, headId})
                 .toInt(),
             2);
}

// Cancelled as a group before the break ended: the replay creates the head
// (and a member made with it) cancelled and cancels the rest of the group
// the server knows, each request under a key of its own; every member names
// the head's server number.
// Cancelled from the head or from a member (as the member's editor does).
void tst_offlinegrouphead::groupCancelledOfflineWithItsHead_data()
{
    addGroupColumns();
    QTest::addColumn<int>("cancelledAt");
    QTest::newRow("member made with the head") << "made with the head" << 440 << 0;
    QTest::newRow("known reservation joined") << "known" << 450 << 0;
    QTest::newRow("member made with the head, cancelled from the member") << "made with the head" << 436 << 1;
    QTest::newRow("known reservation joined, cancelled from the member") << "known" << 454 << 1;
}

void tst_offlinegrouphead::groupCancelledOfflineWithItsHead()
{
    QFETCH(QString, how);
    QFETCH(int, dayOffset);
    QFETCH(int, cancelledAt);
    const QList<int> group = makeGroupOffline(how, dayOffset);
    QCOMPARE(group.size(), 2);
    QVERIFY(db()->StornoGroupReservation(group.at(cancelledAt), "group called off"));
    m_station->journal().clear();
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());

    const QString arrival = m_station->firstDay().addDays(dayOffset).toString("yyyyMMdd");
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=?", {arrival}).toInt(), 2);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=? AND status=5", {arrival})
                 .toInt(),
             2);
    const int headId = serverHeadId(arrival);
    QVERIFY(headId > 0);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=? AND id_parent=?",
                                    {arrival, headId})
                 .toInt(),
             2);
    const QStringList endpoints = {"updatereservation.php", "stornogroupreservation.php", "stornoreservation.php"};
    QStringList keys;
    for (const QString &endpoint : endpoints) {
        QCOMPARE(m_station->keysOfDifferentRequests(endpoint), QStringList());
        keys += keysSentTo(endpoint);
    }
    QCOMPARE(keysSentTo("stornogroupreservation.php").isEmpty(), how != "known");
    const int sent = keys.size();
    keys.removeDuplicates();
    QCOMPARE(keys.size(), sent);
}

QTEST_MAIN(tst_offlinegrouphead)
#include "tst_offlinegrouphead.moc"
