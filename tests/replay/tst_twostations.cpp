#include "DlgResolveConflicts.h"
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
    void offlineDay(Station &a, Station &b, QTemporaryDir &dir,
                    const std::function<void(const Station &)> &work);
    void change(int resNr, const QString &what);
    QVariant serverValue(int resNr, const QString &column);
    int serverPersons(int resNr);
    int serverPayments(int resNr);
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
    QVERIFY(m_station->prepareTest());
}

// Three persons for five nights, far from every other round's beds.
int tst_twostations::bookOnline(int round)
{
    clDict record = m_station->newRecord(0, 3, 6 * round, 5);
    record.insert("bemerkung", "booked online");
    return db()->UpdateReservation(record, 0);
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
    if (killFirst > 0)
        QVERIFY(m_station->replayInChild(first.folder, killFirst));
    QVERIFY(m_station->replayInChildUntilEmpty(first.folder));
    if (killSecond > 0)
        QVERIFY(m_station->replayInChild(second.folder, killSecond));
    QVERIFY(m_station->replayInChildUntilEmpty(second.folder));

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
    QVERIFY(m_station->replayInChildUntilEmpty((aFirst ? a : b).folder));
    QVERIFY(m_station->replayInChildUntilEmpty(later.folder));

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
    QVERIFY(m_station->replayInChildUntilEmpty(a.folder));
    QVERIFY(m_station->replayInChildUntilEmpty(b.folder));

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

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == clReplayStation::childArgument())
        return clReplayStation::runChild(app.arguments());
    tst_twostations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twostations.moc"
