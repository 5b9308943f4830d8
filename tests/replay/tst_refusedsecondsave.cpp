#include "clDB.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"

#include "FaultInjector.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Offline, a reservation (or a guest) is made; the server stores it but its
// answer is lost. Still offline, the desk changes it again, and the server
// refuses that change. The desk's conflict list names the record the server
// holds by the server's number and tells that the change was refused, never
// that the record was not saved and should be booked again (booked again,
// the guest and her deposit would stand twice).
class tst_refusedsecondsave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedChangeNamesTheStoredReservation_data();
    void refusedChangeNamesTheStoredReservation();
    void refusedChangeNamesTheStoredGuest();

private:
    clDB *db() const { return m_station->db(); }
    // The one entry listed, read in English; its number 0 when there is not one.
    clOfflineConflict onlyEntry();
    int madeWithLostAnswer(const QString &then, int dayOffset);
    bool changedAgain(const QString &then, int made);
    // Replays the queue as a program started again on the same replica does.
    bool replayAfterRestart();

    std::unique_ptr<clReplayStation> m_station;
};

void tst_refusedsecondsave::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_refusedsecondsave::cleanupTestCase()
{
    m_station.reset();
}

clOfflineConflict tst_refusedsecondsave::onlyEntry()
{
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    return listed.size() == 1 ? listed.first() : clOfflineConflict();
}

bool tst_refusedsecondsave::replayAfterRestart()
{
    QTemporaryDir folder;
    int cursor = 0;
    m_station->saveReplica(folder.filePath("velmarquist.db"), &cursor);
    if (!m_station->replayInChild(folder.path(), 0))
        return false;
    m_station->loadReplica(folder.filePath("velmarquist.db"), cursor);
    return true;
}

void tst_refusedsecondsave::refusedChangeNamesTheStoredReservation_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("refusedAt");
    QTest::addColumn<int>("dayOffset");
    const QString save = "updatereservation.php";
    QTest::newRow("a second guest joins") << "joins" << save << 360;
    QTest::newRow("cancelled") << "cancelled" << "updatereservation.php|stornoreservation.php" << 370;
    QTest::newRow("a group head with a member made with it") << "group head" << save << 380;
    QTest::newRow("a group head cancelled with its group") << "group cancelled" << "stornogroupreservation.php" << 385;
    QTest::newRow("a second guest joins, program started again") << "restart" << save << 390;
    QTest::newRow("made online, a second guest joins") << "made online" << save << 400;
}

// Made with a deposit of 10.00 (a group head: with a member made with it),
// sent, stored and its answer lost: online at once, or by the replay. The
// number it has here; 0 when a step failed.
int tst_refusedsecondsave::madeWithLostAnswer(const QString &then, int dayOffset)
{
    const bool online = then == "made online";
    if (online)
        m_station->loseAnswer("updatereservation.php");
    else
        m_station->goOffline("internet down");
    clReservationDict record = m_station->withPayment(m_station->newRecord(0, 1, dayOffset, 2), "10.00", "deposit");
    const int made = db()->UpdateReservation(record, 0);
    if (then.startsWith("group")) {
        record = db()->GetReservation(made);
        record.insert("id_parent", record.value("reservation_id"));
        clReservationDict joined = m_station->newRecord(2, 1, dayOffset, 2);
        joined.insert("id_parent", record.value("reservation_id"));
        if (db()->UpdateReservation(record, 0) != made || db()->UpdateReservation(joined, 0) >= -1)
            return 0;
    }
    if (!online) {
        m_station->loseAnswer("updatereservation.php");
        if (m_station->reconnect())
            return 0;
        m_station->goOffline("internet down");
    }
    return made < -1 ? made : 0;
}

// Offline again, the desk changes it: cancels it, cancels its group, or a
// second guest joins. False when a step failed.
bool tst_refusedsecondsave::changedAgain(const QString &then, int made)
{
    if (then == "cancelled")
        return db()->StornoReservation(made, "not coming", QString());
    if (then == "group cancelled")
        return db()->StornoGroupReservation(made, "group not coming");
    clReservationDict record = db()->GetReservation(made);
    db()->SetPersonBed(record, 1, m_station->beds().at(1), 0, -1, 1, 0);
    record.insert("preis1", "20.00");
    return db()->UpdateReservation(record, 0) == made;
}

// The server refuses the first change sent for the reservation after the
// lost answer (to refusedAt). It stands on the server once, and the entry
// names it by the server's number.
void tst_refusedsecondsave::refusedChangeNamesTheStoredReservation()
{
    QFETCH(QString, then);
    QFETCH(QString, refusedAt);
    QFETCH(int, dayOffset);
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");
    const int made = madeWithLostAnswer(then, dayOffset);
    QVERIFY(made != 0);
    const QString day = db()->GetReservation(made).value("ankunft").toString();
    const int stored = m_station->serverValue("SELECT res_nr FROM treservation WHERE ankunft=?", {day}).toInt();
    QVERIFY(stored > 0);
    QVERIFY(changedAgain(then, made));
    m_station->faults().refuseRecord("no such rate", refusedAt, "res_nr", QString::number(stored));
    if (then == "restart")
        QVERIFY(replayAfterRestart());
    else
        QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->faults().pendingFaults(), 0);

    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                               " WHERE ankunft=? AND text='deposit'",
                               {day})
                 .toInt(),
             1);
    const clProgramLanguage english("en");
    QVERIFY(english.isLoaded());
    const clOfflineConflict entry = onlyEntry();
    QCOMPARE(entry.number, stored);
    QVERIFY2(entry.holdsData(), qPrintable(entry.title()));
    const QString title = entry.title();
    const QString told = entry.explanation();
    QVERIFY2(title.contains(QString::number(stored)) && title.contains("refused by the server"), qPrintable(title));
    // Neither the booking nor its deposit is to be typed again.
    QVERIFY2(!title.contains("not saved"), qPrintable(title));
    QVERIFY2(told.contains("no such rate") && !told.contains("please book"), qPrintable(told));
    if (then.startsWith("group")) {
        const int head = m_station->serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {stored}).toInt();
        QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=? AND id_parent=?", {day, head})
                     .toInt(),
                 2);
    }
}

// The same for a guest made offline whose next change the server refuses.
void tst_refusedsecondsave::refusedChangeNamesTheStoredGuest()
{
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");
    m_station->goOffline("internet down");
    clGuestDict guest = {{"gast_id", 0}, {"name", "Zweitsave"}, {"vorname", "Ida"}, {"geburtsdatum", "19900101"}};
    const int made = db()->UpdateGast(guest);
    QVERIFY(made < 0);
    m_station->loseAnswer("updategast.php");
    QVERIFY(!m_station->reconnect());
    m_station->goOffline("internet down");
    const int stored = m_station->serverValue("SELECT gast_id FROM tgast WHERE name='Zweitsave'").toInt();
    QVERIFY(stored > 0);
    guest = db()->GetGast(made);
    guest.insert("bemerkungen", "vegetarian");
    QCOMPARE(db()->UpdateGast(guest), made);
    m_station->faults().refuseRecord("document number not accepted", "updategast.php", "gast_id",
                                     QString::number(stored));
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->faults().pendingFaults(), 0);

    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name='Zweitsave'").toInt(), 1);
    const clProgramLanguage english("en");
    QVERIFY(english.isLoaded());
    const clOfflineConflict entry = onlyEntry();
    QCOMPARE(entry.number, stored);
    QCOMPARE(int(entry.kind), int(clOfflineConflict::GuestRefused));
    QVERIFY2(entry.explanation().contains("document number not accepted")
                 && entry.explanation().contains("enter the change again"),
             qPrintable(entry.explanation()));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == clReplayStation::childArgument())
        return clReplayStation::runChild(app.arguments());
    tst_refusedsecondsave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_refusedsecondsave.moc"
