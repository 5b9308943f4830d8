#include "DlgResolveConflicts.h"
#include "FaultInjector.h"
#include "clDB.h"
#include "clKeyIndex.h"
#include "clMessageQuestion.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <QtTest>

// Two stations of one hostel, both offline on the same day (the hostel's
// internet is down), work on the same reservation; when the server is back
// each replays its queue in a process of its own, in both orders, also
// killed while the server holds the answer to one of its requests. Nothing
// one station did is undone silently by the other: where their changes do
// not meet, the server holds both; where they do (the same field, or a
// cancellation and a change), the server keeps the first and the station
// that replays later lists its change as a conflict, none lost. Both
// replicas then hold what the server holds.
class tst_twostations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void sameDayOffline_data();
    void sameDayOffline();
    void keptAsideVersionByChoice_data();
    void keptAsideVersionByChoice();
    void sameNewGuest_data();
    void sameNewGuest();
    void groupCancellation_data();
    void groupCancellation();
    void paidMarkAfterMerge_data();
    void paidMarkAfterMerge();
    void guestOnBothStations_data();
    void guestOnBothStations();
    void overwrittenByServerWithoutHold_data();
    void overwrittenByServerWithoutHold();

private:
    struct Station
    {
        QString name;
        QString change;
        QString folder;
        int cursor = 0;
    };

    clDB *db() const { return m_station->db(); }
    int bookOnline(int round);
    QList<int> bookGroupOnline(int round);
    void offlineDay(Station &a, Station &b, QTemporaryDir &dir,
                    const std::function<void(const Station &)> &work);
    void change(int resNr, const QString &what);
    void replayInOrder(const Station &first, const Station &second, int killFirst = 0, int killSecond = 0,
                       bool secondWithoutHold = false);
    QVariant serverValue(int resNr, const QString &column);
    int serverPersons(int resNr);
    int serverPayments(int resNr);
    QString serverGuestValue(int guestNr, const QString &field);
    QList<clOfflineConflict> conflictsOf(Station &station);
    void backOnline(Station &station);

    std::unique_ptr<clReplayStation> m_station;
    int m_round = 0;
};

void tst_twostations::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_twostations::cleanupTestCase()
{
    m_station.reset();
}

void tst_twostations::init()
{
    m_station->faults().ignoreCrossChangeHold(false);
    QVERIFY(m_station->prepareTest());
}

// Three persons for five nights, far from every other round's beds.
int tst_twostations::bookOnline(int round)
{
    clDict record = m_station->newRecord(0, 3, 6 * round, 5);
    record.insert("bemerkung", "booked online");
    return db()->UpdateReservation(record, 0);
}

// The three persons and, on two more beds, a second reservation of the same group.
QList<int> tst_twostations::bookGroupOnline(int round)
{
    clDict record = m_station->newRecord(4, 2, 6 * round, 5);
    record.insert("bemerkung", "booked online");
    const QList<int> members = {bookOnline(round), db()->UpdateReservation(record, 0)};
    const int parent = m_station->serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?",
                                              {members.first()})
                           .toInt();
    for (int resNr : members) {
        m_station->serverExec("UPDATE treservation SET id_parent=? WHERE res_nr=?", {parent, resNr});
        db()->ExecSQL("UPDATE treservation SET id_parent=? WHERE res_nr=?", {parent, resNr});
    }
    return members;
}

void tst_twostations::change(int resNr, const QString &what)
{
    clDict record = db()->GetReservation(resNr);
    if (what == "cancel") {
        QVERIFY(db()->StornoReservation(resNr, "guest called", record.value("last_update").toString()));
        return;
    }
    if (what.startsWith("remark"))
        record.insert("bemerkung", what);
    if (what.endsWith("payment"))
        record = m_station->withPayment(record, "12.50", "paid offline");
    if (what.startsWith("pay "))
        record = m_station->withPayment(record, what.mid(4), "paid offline");
    if (what == "remove person")
        clDB::RemovePerson(record, 2);
    if (what == "add person") {
        clKeyIndex i;
        while (record.contains("person_id" + i.text()))
            i++;
        db()->SetPersonBed(record, i.number(), m_station->beds().at(3), 0, -1, 1, 0);
        record.insert("preis" + i.text(), "20.00");
    }
    if (what == "shorten stay") {
        const QDate arrival = QDate::fromString(record.value("ankunft").toString(), "yyyyMMdd");
        record.insert("dauer", 4);
        record.insert("abreise", arrival.addDays(4).toString("yyyyMMdd"));
    }
    clDB::MarkPaid(record);
    QCOMPARE(db()->UpdateReservation(record, 0), resNr);
}

// Both start from the replica as it was when the internet went down; each
// station's day is kept as a replica file of its own.
void tst_twostations::offlineDay(Station &a, Station &b, QTemporaryDir &dir,
                                 const std::function<void(const Station &)> &work)
{
    m_station->goOffline("internet down");
    const QString start = dir.filePath("start.db");
    int cursor = 0;
    m_station->saveReplica(start, &cursor);
    for (Station *station : {&a, &b}) {
        station->folder = dir.filePath(station->name);
        QVERIFY(QDir().mkpath(station->folder));
        m_station->loadReplica(start, cursor);
        db()->SetValue("station_name", station->name + "_" + db()->CalcStationNameHash());
        work(*station);
        m_station->saveReplica(station->folder + "/velmarquist.db", &station->cursor);
    }
}

// Each in a process of its own, killed first while the server holds the
// answer to its killFirst-th (killSecond-th) request when that is set; the
// second against a server that ignores the hold when secondWithoutHold.
void tst_twostations::replayInOrder(const Station &first, const Station &second, int killFirst, int killSecond,
                                    bool secondWithoutHold)
{
    if (killFirst > 0)
        QVERIFY(m_station->replayInChild(first.folder, killFirst));
    QVERIFY(m_station->replayInChildUntilEmpty(first.folder));
    m_station->faults().ignoreCrossChangeHold(secondWithoutHold);
    if (killSecond > 0)
        QVERIFY(m_station->replayInChild(second.folder, killSecond));
    QVERIFY(m_station->replayInChildUntilEmpty(second.folder));
    m_station->faults().ignoreCrossChangeHold(false);
}

QVariant tst_twostations::serverValue(int resNr, const QString &column)
{
    return m_station->serverValue(QString("SELECT %1 FROM treservation WHERE res_nr=?").arg(column), {resNr});
}

int tst_twostations::serverPersons(int resNr)
{
    return m_station
        ->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation=reservation_id"
                      " WHERE res_nr=?",
                      {resNr})
        .toInt();
}

int tst_twostations::serverPayments(int resNr)
{
    return m_station
        ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                      " WHERE res_nr=? AND text='paid offline'",
                      {resNr})
        .toInt();
}

// A column of the guest, or "detail" + type + "-" + field deciphered.
QString tst_twostations::serverGuestValue(int guestNr, const QString &field)
{
    if (!field.startsWith("detail"))
        return m_station->serverValue(QString("SELECT %1 FROM tgast WHERE gast_id=?").arg(field), {guestNr}).toString();
    const QStringList type = field.mid(6).split('-');
    return db()->Decrypt(m_station
                             ->serverValue(QString("SELECT feld%1 FROM tgastdetail WHERE id_gast=? AND id_detailtyp=?")
                                               .arg(type.at(1)),
                                           {guestNr, type.at(0).toInt()})
                             .toString());
}

// The station's replica after the update pass, and what it lists.
QList<clOfflineConflict> tst_twostations::conflictsOf(Station &station)
{
    m_station->loadReplica(station.folder + "/velmarquist.db", station.cursor);
    m_station->applyServerChanges();
    return clOfflineConflict::all(*db());
}

void tst_twostations::backOnline(Station &station)
{
    conflictsOf(station);
    QVERIFY(m_station->reconnect());
}

void tst_twostations::sameDayOffline_data()
{
    QTest::addColumn<QString>("changeA");
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<int>("killFirst");
    QTest::addColumn<int>("killSecond");
    // What the server holds afterwards: the remark's start, the state, the
    // persons, the nights, B's payment; and which station lists a conflict.
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("persons");
    QTest::addColumn<int>("nights");
    QTest::addColumn<int>("payments");
    QTest::addColumn<QString>("listedAt");

    QTest::newRow("cancellation, then remark and payment")
        << "cancel" << "remark B and payment" << true << 0 << 0 << "guest called" << 5 << 0 << 5 << 0 << "B";
    QTest::newRow("remark and payment, then cancellation")
        << "cancel" << "remark B and payment" << false << 0 << 0 << "remark B" << 0 << 3 << 5 << 1 << "A";
    QTest::newRow("cancellation, then remark and payment, killed")
        << "cancel" << "remark B and payment" << true << 2 << 3 << "guest called" << 5 << 0 << 5 << 0 << "B";
    QTest::newRow("remark and payment, then cancellation, killed")
        << "cancel" << "remark B and payment" << false << 2 << 3 << "remark B" << 0 << 3 << 5 << 1 << "A";
    QTest::newRow("added person, then remark")
        << "add person" << "remark B" << true << 0 << 0 << "remark B" << 0 << 4 << 5 << 0 << "";
    QTest::newRow("remark, then added person, killed")
        << "add person" << "remark B" << false << 3 << 2 << "remark B" << 0 << 4 << 5 << 0 << "";
    QTest::newRow("remark, then shorter stay")
        << "remark A" << "shorten stay" << true << 0 << 0 << "remark A" << 0 << 3 << 4 << 0 << "";
    QTest::newRow("shorter stay, then remark, killed")
        << "remark A" << "shorten stay" << false << 2 << 3 << "remark A" << 0 << 3 << 4 << 0 << "";
    QTest::newRow("same remark, A first")
        << "remark A" << "remark B" << true << 0 << 0 << "remark A" << 0 << 3 << 5 << 0 << "B";
    QTest::newRow("same remark, B first, killed")
        << "remark A" << "remark B" << false << 2 << 3 << "remark B" << 0 << 3 << 5 << 0 << "A";
}

void tst_twostations::sameDayOffline()
{
    QFETCH(QString, changeA);
    QFETCH(QString, changeB);
    QFETCH(bool, aFirst);
    QFETCH(int, killFirst);
    QFETCH(int, killSecond);
    QFETCH(QString, remark);
    QFETCH(int, status);
    QFETCH(int, persons);
    QFETCH(int, nights);
    QFETCH(int, payments);
    QFETCH(QString, listedAt);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", changeA}, b{"B", changeB};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });

    Station &first = aFirst ? a : b;
    Station &second = aFirst ? b : a;
    replayInOrder(first, second, killFirst, killSecond);

    QVERIFY2(serverValue(resNr, "bemerkung").toString().startsWith(remark),
             qPrintable(serverValue(resNr, "bemerkung").toString()));
    QCOMPARE(serverValue(resNr, "status").toInt(), status);
    QCOMPARE(serverPersons(resNr), persons);
    QCOMPARE(serverValue(resNr, "dauer").toInt(), nights);
    QCOMPARE(serverPayments(resNr), payments);

    for (Station *station : {&a, &b}) {
        const QList<clOfflineConflict> conflicts = conflictsOf(*station);
        const clDict replica = db()->GetReservation(resNr);
        QCOMPARE(replica.value("bemerkung").toString(), serverValue(resNr, "bemerkung").toString());
        QCOMPARE(replica.value("status").toInt(), status);
        QCOMPARE(replica.value("dauer").toInt(), nights);
        QCOMPARE(m_station->queueRows(), QStringList());
        QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltbase").toInt(), 0);
        if (station->name != listedAt) {
            QCOMPARE(conflicts.size(), 0);
            continue;
        }
        // Listed once, with this station's whole change.
        QCOMPARE(conflicts.size(), 1);
        const clOfflineConflict &conflict = conflicts.first();
        QCOMPARE(conflict.number, resNr);
        QCOMPARE(conflict.theirStation, (station == &a ? b : a).name);
        QCOMPARE(conflict.myStation, station->name);
        if (station->change == "cancel") {
            QCOMPARE(conflict.kind, clOfflineConflict::Cancellation);
            QCOMPARE(conflict.mine.value("status").toInt(), 5);
        } else {
            QCOMPARE(conflict.kind, clOfflineConflict::Change);
            QVERIFY(conflict.mine.value("bemerkung").toString().startsWith("remark"));
            QCOMPARE(conflict.mine.contains("p_art0"), station->change.endsWith("payment"));
        }
        DlgResolveConflicts dialog;
        QVERIFY(dialog.entries().contains(conflict.title()));
    }
    backOnline(first);
}

void tst_twostations::keptAsideVersionByChoice_data()
{
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("persons");

    QTest::newRow("change after a cancellation, stored")
        << true << int(QMessageBox::Save) << 0 << "remark B and payment" << 3;
    QTest::newRow("cancellation after a change, stored")
        << false << int(QMessageBox::Save) << 5 << "guest called" << 0;
    QTest::newRow("cancellation after a change, dropped")
        << false << int(QMessageBox::Discard) << 0 << "remark B and payment" << 3;
}

// The station that replayed later opens its kept change in the conflict
// list, sees both versions and keeps its own (stored onto what the server
// holds now) or the other station's; the entry leaves the list. B's payment
// stays in every case.
void tst_twostations::keptAsideVersionByChoice()
{
    QFETCH(bool, aFirst);
    QFETCH(int, answer);
    QFETCH(int, status);
    QFETCH(QString, remark);
    QFETCH(int, persons);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", "cancel"}, b{"B", "remark B and payment"};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    Station &later = aFirst ? b : a;
    replayInOrder(aFirst ? a : b, later);

    const QList<clOfflineConflict> kept = conflictsOf(later);
    QCOMPARE(kept.size(), 1);
    QVERIFY(m_station->reconnect());
    QStringList asked;
    setMessageAnswerProvider([&](const clMessageQuestion &question) {
        asked << question.text;
        return question.buttons & QMessageBox::Save ? answer : int(QMessageBox::No);
    });
    DlgResolveConflicts dialog;
    auto *list = dialog.findChild<QAbstractItemView *>("listViewConflicts");
    list->setCurrentIndex(list->model()->index(dialog.entries().indexOf(kept.first().title()), 0));
    QTest::mouseClick(dialog.findChild<QPushButton *>("pushButtonOpen"), Qt::LeftButton);
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });

    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().contains("remark B and payment"));
    QVERIFY(asked.first().contains(kept.first().theirStation));
    QCOMPARE(serverValue(resNr, "status").toInt(), status);
    const QString stored = serverValue(resNr, "bemerkung").toString();
    QVERIFY2(stored.startsWith(remark), qPrintable(stored));
    QVERIFY(stored.count("cancelled by") <= 1);
    QCOMPARE(serverPersons(resNr), persons);
    QCOMPARE(serverPayments(resNr), 1);
    QVERIFY(!dialog.entries().contains(kept.first().title()));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

void tst_twostations::sameNewGuest_data()
{
    QTest::addColumn<QString>("documentA");
    QTest::addColumn<QString>("documentB");
    QTest::addColumn<int>("guests");

    QTest::newRow("same document") << "C01X00T47" << "c01x00t47 " << 1;
    QTest::newRow("one without document") << "C01X00T47" << "" << 1;
    QTest::newRow("neither with a document") << "" << "" << 1;
    QTest::newRow("other documents") << "C01X00T47" << "D22Y11U58" << 2;
}

// Both stations enter the same guest offline and book a reservation for it.
// The later replay finds the guest the first one created: with agreeing
// documents both reservations name that one guest; with others a second
// guest is made and listed as a possible duplicate at the later station.
void tst_twostations::sameNewGuest()
{
    QFETCH(QString, documentA);
    QFETCH(QString, documentB);
    QFETCH(int, guests);

    const int round = ++m_round;
    const QString name = QString("Doppelgast%1").arg(round);
    const QString arrival = m_station->firstDay().addDays(6 * round).toString("yyyyMMdd");
    QTemporaryDir dir;
    Station a{"A", documentA}, b{"B", documentB};
    offlineDay(a, b, dir, [&](const Station &station) {
        clDict guest = {{"gast_id", 0}, {"name", name}, {"vorname", "Eva"}, {"geburtsdatum", "19900101"},
                        {"pass_nummer", station.change}, {"id_land", 0}};
        const int guestNr = db()->UpdateGast(guest);
        QVERIFY(guestNr < 0);
        clDict record = m_station->newRecord(station.name == "A" ? 0 : 3, 1, 6 * round, 2, guestNr);
        QVERIFY(db()->UpdateReservation(record, 0) < 0);
    });
    replayInOrder(a, b);

    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name=?", {name}).toInt(), guests);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=?", {arrival}).toInt(), 2);
    QCOMPARE(m_station->serverValue("SELECT COUNT(DISTINCT id_gast) FROM treservation WHERE ankunft=?", {arrival})
                 .toInt(),
             guests);
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(DISTINCT p.id_gast) FROM tperson p JOIN treservation r"
                               " ON p.id_reservation=r.reservation_id WHERE r.ankunft=?",
                               {arrival})
                 .toInt(),
             guests);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation r JOIN tgast g ON g.gast_id=r.id_gast"
                                    " WHERE r.ankunft=? AND g.name=?",
                                    {arrival, name})
                 .toInt(),
             2);

    QCOMPARE(conflictsOf(a).size(), 0);
    const QList<clOfflineConflict> listed = conflictsOf(b);
    QCOMPARE(listed.size(), guests - 1);
    if (!listed.isEmpty()) {
        QCOMPARE(listed.first().kind, clOfflineConflict::Duplicate);
        QCOMPARE(db()->GetGast(listed.first().number).value("pass_nummer").toString(), documentB);
        QCOMPARE(db()->GetGast(listed.first().other).value("pass_nummer").toString(), documentA);
    }
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE gast_id<0").toInt(), 0);
    backOnline(a);
}

void tst_twostations::groupCancellation_data()
{
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<int>("killFirst");
    QTest::addColumn<int>("killSecond");
    QTest::addColumn<bool>("holdIgnored");

    QTest::newRow("group cancellation, then remark and payment") << "remark B and payment" << true << 0 << 0 << false;
    QTest::newRow("remark and payment, then group cancellation") << "remark B and payment" << false << 0 << 0 << false;
    QTest::newRow("group cancellation, then remark and payment, killed") << "remark B and payment" << true << 2 << 2 << false;
    QTest::newRow("remark and payment, then group cancellation, killed") << "remark B and payment" << false << 2 << 2 << false;
    QTest::newRow("group cancellation, then a new member") << "new member" << true << 0 << 0 << false;
    QTest::newRow("a new member, then group cancellation") << "new member" << false << 0 << 0 << false;
    QTest::newRow("remark and payment, then group cancellation, server without the hold")
        << "remark B and payment" << false << 0 << 0 << true;
}

// A cancels a group of two offline; B changes the second member's remark and
// adds a payment, or books a third member. Whichever replays later, the
// other's work stays: after the cancellation B's change is listed at B (a
// new member is simply booked); after B's work the member stays booked
// with it, the rest of the group is cancelled, and A lists the member's
// cancellation.
void tst_twostations::groupCancellation()
{
    QFETCH(QString, changeB);
    QFETCH(bool, aFirst);
    QFETCH(int, killFirst);
    QFETCH(int, killSecond);
    QFETCH(bool, holdIgnored);

    const int round = ++m_round;
    QList<int> group = bookGroupOnline(round);
    const int member = group.last();
    QVERIFY(group.first() > 0 && member > 0);
    const int parent = serverValue(group.first(), "id_parent").toInt();
    QTemporaryDir dir;
    Station a{"A", "cancel group"}, b{"B", changeB};
    offlineDay(a, b, dir, [&](const Station &station) {
        if (station.name == "A") {
            QVERIFY(db()->StornoGroupReservation(group.first(), "group cancelled"));
        } else if (station.change == "new member") {
            clDict record = m_station->newRecord(8, 1, 6 * round, 5);
            record.insert("id_parent", parent);
            QVERIFY(db()->UpdateReservation(record, 0) < 0);
        } else {
            change(member, station.change);
        }
    });
    Station &first = aFirst ? a : b;
    Station &second = aFirst ? b : a;
    replayInOrder(first, second, killFirst, killSecond, holdIgnored);

    const bool newMember = changeB == "new member";
    const bool memberKept = !newMember && !aFirst && !holdIgnored;
    QCOMPARE(serverValue(group.first(), "status").toInt(), 5);
    QVERIFY(serverValue(group.first(), "bemerkung").toString().startsWith("group cancelled"));
    QCOMPARE(serverPersons(group.first()), 0);
    QCOMPARE(serverValue(member, "status").toInt(), memberKept ? 0 : 5);
    QVERIFY(serverValue(member, "bemerkung").toString().startsWith(memberKept ? "remark B" : "group cancelled"));
    QCOMPARE(serverPersons(member), memberKept ? 2 : 0);
    QCOMPARE(serverPayments(member), !newMember && !aFirst ? 1 : 0);
    int listed = newMember ? 0 : member;
    if (newMember) {
        const int newcomer = m_station
                                 ->serverValue("SELECT res_nr FROM treservation WHERE id_parent=? AND res_nr NOT IN (?, ?)",
                                               {parent, group.first(), member})
                                 .toInt();
        QVERIFY(newcomer > 0);
        QCOMPARE(serverValue(newcomer, "status").toInt(), 0);
        QCOMPARE(serverPersons(newcomer), 1);
        group << newcomer;
        listed = aFirst ? 0 : newcomer;
    }

    for (Station *station : {&a, &b}) {
        const QList<clOfflineConflict> conflicts = conflictsOf(*station);
        for (int resNr : qAsConst(group)) {
            const clDict replica = db()->GetReservation(resNr);
            QCOMPARE(replica.value("status").toInt(), serverValue(resNr, "status").toInt());
            QCOMPARE(replica.value("bemerkung").toString(), serverValue(resNr, "bemerkung").toString());
        }
        QCOMPARE(m_station->queueRows(), QStringList());
        QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltbase").toInt(), 0);
        QCOMPARE(conflicts.size(), listed > 0 && station == &second ? 1 : 0);
        if (conflicts.isEmpty())
            continue;
        QCOMPARE(conflicts.first().number, listed);
        QCOMPARE(conflicts.first().mine.value("status").toInt(), aFirst ? 0 : 5);
        if (holdIgnored) {
            QCOMPARE(conflicts.first().kind, clOfflineConflict::Overwritten);
            continue;
        }
        QCOMPARE(conflicts.first().kind, aFirst ? clOfflineConflict::Change : clOfflineConflict::Cancellation);
        QCOMPARE(conflicts.first().theirStation, first.name);
        if (newMember)
            QVERIFY(DlgResolveConflicts().entries().contains(conflicts.first().title()));
    }
    backOnline(first);
}

void tst_twostations::paidMarkAfterMerge_data()
{
    QTest::addColumn<QString>("changeA");
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<int>("persons");
    QTest::addColumn<bool>("paid");

    // Three persons for five nights at 20.00 are 300.00.
    QTest::newRow("paid in full, then a person added") << "pay 300.00" << "add person" << true << 4 << false;
    QTest::newRow("a person added, then paid in full") << "pay 300.00" << "add person" << false << 4 << false;
    QTest::newRow("a person removed, then paid for two") << "remove person" << "pay 200.00" << true << 2 << true;
    QTest::newRow("paid for two, then a person removed") << "remove person" << "pay 200.00" << false << 2 << true;
}

// Each station marks the reservation paid or not by what it saw; the server
// and both replicas hold the mark of the persons and payments of both.
void tst_twostations::paidMarkAfterMerge()
{
    QFETCH(QString, changeA);
    QFETCH(QString, changeB);
    QFETCH(bool, aFirst);
    QFETCH(int, persons);
    QFETCH(bool, paid);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", changeA}, b{"B", changeB};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    replayInOrder(aFirst ? a : b, aFirst ? b : a);

    QCOMPARE(serverPersons(resNr), persons);
    QCOMPARE(serverPayments(resNr), 1);
    QCOMPARE(serverValue(resNr, "bezahlt").toBool(), paid);
    for (Station *station : {&a, &b}) {
        QCOMPARE(conflictsOf(*station).size(), 0);
        QCOMPARE(db()->GetReservation(resNr).value("bezahlt").toBool(), paid);
    }
    backOnline(a);
}

void tst_twostations::guestOnBothStations_data()
{
    QTest::addColumn<QString>("fieldA");
    QTest::addColumn<QString>("valueA");
    QTest::addColumn<QString>("fieldB");
    QTest::addColumn<QString>("valueB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<bool>("holdIgnored");

    QTest::newRow("remark, then card number")
        << "bemerkungen" << "note A" << "detail2-3" << "5555444433332222" << true << false;
    QTest::newRow("card number, then remark")
        << "bemerkungen" << "note A" << "detail2-3" << "5555444433332222" << false << false;
    QTest::newRow("phone, then document number") << "detail1-1" << "0301111" << "pass_nummer" << "P7" << true << false;
    QTest::newRow("same remark, A first") << "bemerkungen" << "note A" << "bemerkungen" << "note B" << true << false;
    QTest::newRow("same remark, B first") << "bemerkungen" << "note A" << "bemerkungen" << "note B" << false << false;
    QTest::newRow("same remark, server without the hold")
        << "bemerkungen" << "note A" << "bemerkungen" << "note B" << true << true;
}

// A guest the server knows is changed on both stations offline. Fields only
// one station changed are on the server after both replays; the same field
// keeps the first replay's value, the later station lists its version and
// stores it by choice; a server without the hold takes the later one, and
// that station lists what it overwrote. The card number stays enciphered,
// also in the version a station keeps of the guest.
void tst_twostations::guestOnBothStations()
{
    QFETCH(QString, fieldA);
    QFETCH(QString, valueA);
    QFETCH(QString, fieldB);
    QFETCH(QString, valueB);
    QFETCH(bool, aFirst);
    QFETCH(bool, holdIgnored);

    clDict guest = {{"gast_id", 0}, {"name", QString("Zweistationsgast%1").arg(++m_round)}, {"vorname", "Ida"},
                    {"geburtsdatum", "19851212"}, {"pass_nummer", ""}, {"bemerkungen", "online"},
                    {"detail1-1", "0301234"}, {"detail2-3", "4111111111111111"}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr > 0);
    QTemporaryDir dir;
    Station a{"A", fieldA}, b{"B", fieldB};
    offlineDay(a, b, dir, [&](const Station &station) {
        clDict record = db()->GetGast(guestNr);
        record.insert(station.change, station.name == "A" ? valueA : valueB);
        QCOMPARE(db()->UpdateGast(record), guestNr);
        QVERIFY(!db()->QueryValue("SELECT record FROM ltgastbase WHERE gast_id=?", {guestNr})
                     .toByteArray()
                     .contains("4111111111111111"));
    });
    Station &first = aFirst ? a : b;
    Station &second = aFirst ? b : a;
    replayInOrder(first, second, 0, 0, holdIgnored);

    const bool same = fieldA == fieldB;
    QMap<QString, QString> expected = {{"name", guest.value("name").toString()}, {"vorname", "Ida"},
                                       {"geburtsdatum", "19851212"}, {"pass_nummer", ""},
                                       {"bemerkungen", "online"}, {"detail1-1", "0301234"},
                                       {"detail2-3", "4111111111111111"}};
    expected.insert(fieldA, valueA);
    expected.insert(fieldB, same && aFirst != holdIgnored ? valueA : valueB);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(serverGuestValue(guestNr, it.key()), it.value());
    QVERIFY(m_station->serverValue("SELECT feld3 FROM tgastdetail WHERE id_gast=? AND id_detailtyp=2", {guestNr})
                .toString() != expected.value("detail2-3"));

    for (Station *station : {&a, &b}) {
        const QList<clOfflineConflict> conflicts = conflictsOf(*station);
        const clDict replica = db()->GetGast(guestNr);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(replica.value(it.key()).toString(), it.value());
        QCOMPARE(m_station->queueRows(), QStringList());
        QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltgastbase").toInt(), 0);
        QCOMPARE(conflicts.size(), same && station == &second ? 1 : 0);
    }
    if (!same) {
        backOnline(first);
        return;
    }
    const QList<clOfflineConflict> listed = conflictsOf(second);
    const clOfflineConflict &conflict = listed.first();
    QCOMPARE(conflict.number, guestNr);
    if (holdIgnored) {
        QCOMPARE(conflict.kind, clOfflineConflict::GuestOverwritten);
        QCOMPARE(conflict.mine.value("detail2-3").toString(), QString("4111111111111111"));
        QVERIFY(DlgResolveConflicts().entries().contains(conflict.title()));
        backOnline(first);
        return;
    }
    QCOMPARE(conflict.kind, clOfflineConflict::GuestChange);
    QCOMPARE(conflict.theirStation, first.name);
    QCOMPARE(conflict.theirs.value("bemerkungen").toString(), expected.value("bemerkungen"));
    const QString mine = aFirst ? valueB : valueA;
    QCOMPARE(conflict.mine.value("bemerkungen").toString(), mine);
    QCOMPARE(conflict.mine.value("detail2-3").toString(), QString("4111111111111111"));

    QVERIFY(m_station->reconnect());
    QStringList asked;
    setMessageAnswerProvider([&](const clMessageQuestion &question) {
        asked << question.text;
        return question.buttons & QMessageBox::Save ? int(QMessageBox::Save) : int(QMessageBox::No);
    });
    DlgResolveConflicts dialog;
    auto *list = dialog.findChild<QAbstractItemView *>("listViewConflicts");
    list->setCurrentIndex(list->model()->index(dialog.entries().indexOf(conflict.title()), 0));
    QTest::mouseClick(dialog.findChild<QPushButton *>("pushButtonOpen"), Qt::LeftButton);
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().contains(mine));
    QCOMPARE(serverGuestValue(guestNr, "bemerkungen"), mine);
    QCOMPARE(serverGuestValue(guestNr, "detail2-3"), QString("4111111111111111"));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

void tst_twostations::overwrittenByServerWithoutHold_data()
{
    QTest::addColumn<QString>("changeA");
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("status");

    QTest::newRow("same remark") << "remark A" << "remark B" << true << "remark B" << 0;
    QTest::newRow("cancellation after remark and payment")
        << "cancel" << "remark B and payment" << false << "guest called" << 5;
}

// A server that does not hold a change made over another station's stores
// the later station's version; that station lists what it overwrote.
void tst_twostations::overwrittenByServerWithoutHold()
{
    QFETCH(QString, changeA);
    QFETCH(QString, changeB);
    QFETCH(bool, aFirst);
    QFETCH(QString, remark);
    QFETCH(int, status);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", changeA}, b{"B", changeB};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    Station &first = aFirst ? a : b;
    Station &second = aFirst ? b : a;
    replayInOrder(first, second, 0, 0, true);

    QVERIFY(serverValue(resNr, "bemerkung").toString().startsWith(remark));
    QCOMPARE(serverValue(resNr, "status").toInt(), status);
    QCOMPARE(conflictsOf(first).size(), 0);
    const QList<clOfflineConflict> listed = conflictsOf(second);
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(db()->GetReservation(resNr).value("status").toInt(), status);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().kind, clOfflineConflict::Overwritten);
    QCOMPARE(listed.first().number, resNr);
    QCOMPARE(listed.first().myStation, second.name);
    QCOMPARE(listed.first().mine.value("status").toInt(), status);
    DlgResolveConflicts dialog;
    QVERIFY(dialog.entries().contains(listed.first().title()));
    backOnline(first);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == clReplayStation::childArgument())
        return clReplayStation::runChild(app.arguments());
    tst_twostations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twostations.moc"
