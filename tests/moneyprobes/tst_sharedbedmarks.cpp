#include "FaultInjector.h"
#include "PersonFields.h"
#include "clDB.h"
#include "clKeyIndex.h"
#include "clReplayStation.h"
#include "clReservationCombine.h"

#include <QtTest>

// Two persons of one stay on one bed: both waiting for a bed another stay
// holds, or one lying in it and one waiting for it. The booking interface
// paid for one of them, at an agreed price of her own; the other has agreed
// prices of hers. Saved, and saved again as read back, each keeps her own
// prices and only the one paid for carries the interface's mark.
// A desk reaches it by combining, as the group window does, a stay with one
// that waits for its bed (two desks booked that bed offline); a stay saved
// offline keeps them in the replica and hands them on with its replay.
// Kept under the bed's number alone, one person's values would overwrite
// the other's and be read onto one person only.
class tst_sharedbedmarks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void eachPersonKeepsHerPricesAndMark_data();
    void eachPersonKeepsHerPricesAndMark();
    void personAddedOfflineKeepsHerOwnAfterReplay_data();
    void personAddedOfflineKeepsHerOwnAfterReplay();

private:
    clDB *db() const { return m_station->db(); }
    // Each person's price, agreed prices and interface mark, as the station
    // reads the stay, in a fixed order.
    QStringList personFields(int resNr) const;

    std::unique_ptr<clReplayStation> m_station;
};

void tst_sharedbedmarks::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_sharedbedmarks::cleanupTestCase()
{
    m_station.reset();
}

QStringList tst_sharedbedmarks::personFields(int resNr) const
{
    const clReservationDict record = db()->GetReservation(resNr);
    QStringList fields;
    for (clKeyIndex i; record.contains("id_bett" + i.text()); i++)
        fields << record.value("preis" + i.text()).toString() + ": "
                + record.value("pricePerNight" + i.text()).toString() + " paid for "
                + record.value("paidByInterface" + i.text()).toString();
    fields.sort();
    return fields;
}

void tst_sharedbedmarks::eachPersonKeepsHerPricesAndMark_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("bothWaiting");
    QTest::addColumn<bool>("combined"); // two stays, one waiting for the other's bed, combined
    QTest::addColumn<bool>("offline"); // saved offline, then replayed
    QTest::newRow("both waiting for a bed another stay holds") << 320 << true << false << false;
    QTest::newRow("one in the bed, one waiting for it") << 324 << false << false << false;
    QTest::newRow("a stay combined with one waiting for its bed") << 328 << false << true << false;
    QTest::newRow("offline, both waiting for a bed another stay holds") << 332 << true << false << true;
    QTest::newRow("offline, one in the bed, one waiting for it") << 336 << false << false << true;
}

void tst_sharedbedmarks::eachPersonKeepsHerPricesAndMark()
{
    QFETCH(int, day);
    QFETCH(bool, bothWaiting);
    QFETCH(bool, combined);
    QFETCH(bool, offline);
    QVERIFY(m_station->prepareTest());
    const int bed = m_station->beds().at(4);
    if (combined) {
        clReservationDict paid = m_station->newRecord(4, 1, day, 2);
        paid.insert("preis0", "21.30");
        paid.insert("pricePerNight0", "[21.30,21.30]");
        paid.insert("paidByInterface0", "1");
        clReservationDict waiting = m_station->newRecord(4, 1, day, 2);
        waiting.insert("allowKonflikt", 1);
        waiting.insert("preis0", "30.00");
        waiting.insert("pricePerNight0", "[30.00,30.00]");
        const int paidNr = db()->UpdateReservation(paid, 0);
        QVERIFY(paidNr > 0);
        const int waitingNr = db()->UpdateReservation(waiting, 0);
        QVERIFY(waitingNr > 0);
        m_station->applyServerChanges();
        clReservationCombine combine(*db());
        QCOMPARE(combine.combine(db()->GetReservation(paidNr), db()->GetReservation(waitingNr)),
                 clReservationCombine::Combined);
        m_station->applyServerChanges();
        QCOMPARE(combine.keptNumber(), paidNr);
        const QStringList typed = {"21.30: [21.30,21.30] paid for 1", "30.00: [30.00,30.00] paid for "};
        QVERIFY2(personFields(paidNr) == typed, qPrintable(personFields(paidNr).join(" | ")));
        return;
    }
    clReservationDict holder = m_station->newRecord(4, 1, day, 2);
    if (bothWaiting)
        QVERIFY(db()->UpdateReservation(holder, 0) > 0);
    clDict stay = m_station->newRecord(4, 1, day, 2);
    db()->SetPersonBed(stay, 1, bed, 0, -1, 1, 0);
    stay.insert("allowKonflikt", 1);
    if (!bothWaiting)
        stay.insert("konflikt1", bed);
    stay.insert("preis0", "21.30");
    stay.insert("pricePerNight0", "[21.30,21.30]");
    stay.insert("paidByInterface0", "1");
    stay.insert("preis1", "30.00");
    stay.insert("pricePerNight1", "[30.00,30.00]");
    const QStringList typed = {"21.30: [21.30,21.30] paid for 1", "30.00: [30.00,30.00] paid for "};
    if (offline)
        m_station->goOffline("test");
    int resNr = db()->UpdateReservation(stay, 0);
    QVERIFY(resNr != 0);
    if (offline) {
        QVERIFY2(personFields(resNr) == typed, qPrintable(personFields(resNr).join(" | ")));
        QVERIFY(m_station->reconnect());
        resNr = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    }
    m_station->applyServerChanges();
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson p JOIN treservation r"
                                    " ON p.id_reservation=r.reservation_id WHERE r.res_nr=? AND p.konflikt=?",
                                    {resNr, bed})
                 .toInt(),
             bothWaiting ? 2 : 1);
    QVERIFY2(personFields(resNr) == typed, qPrintable(personFields(resNr).join(" | ")));

    clReservationDict again = db()->GetReservation(resNr);
    again.insert("bemerkung", "saved again");
    QCOMPARE(db()->UpdateReservation(again, 0), resNr);
    m_station->applyServerChanges();
    QVERIFY2(personFields(resNr) == typed, qPrintable(personFields(resNr).join(" | ")));
}

// A stay stored with the person the interface paid for; offline a desk adds
// a second person waiting for her bed, at agreed prices of her own. The
// replay stores the new person under the server's number, whether its answer
// comes or is lost and the stay sent again: each person keeps her own prices
// and only the one paid for the mark, on this station at once and on the
// server.
void tst_sharedbedmarks::personAddedOfflineKeepsHerOwnAfterReplay_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("answerLost");
    QTest::newRow("answer received") << 340 << false;
    QTest::newRow("answer lost, sent again") << 344 << true;
}

void tst_sharedbedmarks::personAddedOfflineKeepsHerOwnAfterReplay()
{
    QFETCH(int, day);
    QFETCH(bool, answerLost);
    QVERIFY(m_station->prepareTest());
    const int bed = m_station->beds().at(4);
    clReservationDict paid = m_station->newRecord(4, 1, day, 2);
    paid.insert("preis0", "21.30");
    paid.insert("pricePerNight0", "[21.30,21.30]");
    paid.insert("paidByInterface0", "1");
    const int resNr = db()->UpdateReservation(paid, 0);
    QVERIFY(resNr > 0);
    m_station->applyServerChanges();

    m_station->goOffline("test");
    clReservationDict stay = db()->GetReservation(resNr);
    db()->SetPersonBed(stay, 1, bed, 0, -1, 1, 0);
    stay.insert("allowKonflikt", 1);
    stay.insert("konflikt1", bed);
    stay.insert("preis1", "30.00");
    stay.insert("pricePerNight1", "[30.00,30.00]");
    QCOMPARE(db()->UpdateReservation(stay, 0), resNr);
    const QStringList typed = {"21.30: [21.30,21.30] paid for 1", "30.00: [30.00,30.00] paid for "};
    QVERIFY2(personFields(resNr) == typed, qPrintable(personFields(resNr).join(" | ")));

    if (answerLost) {
        m_station->loseAnswer("updatereservation.php");
        QVERIFY(!m_station->reconnect());
        m_station->faults().clear();
    }
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(m_station->serverValue("SELECT group_concat(x, ' | ') FROM (SELECT p.preis || ': ' || f.wert AS x"
                                    " FROM tperson p JOIN treservation r ON r.reservation_id=p.id_reservation"
                                    " LEFT JOIN tbelegung b ON b.id_person=p.person_id"
                                    " JOIN tresfeldwert f ON f.id_reservation=p.id_reservation AND f.id_resfeldtyp=11"
                                    " AND f.resfeldindex=" + QString(server::PersonFields::fieldIndex)
                                        + " WHERE r.res_nr=? GROUP BY p.person_id ORDER BY x)",
                                    {resNr})
                 .toString(),
             QString("21.30: [21.30,21.30] | 30.00: [30.00,30.00]"));
    m_station->applyServerChanges();
    QVERIFY2(personFields(resNr) == typed, qPrintable(personFields(resNr).join(" | ")));
}

QTEST_MAIN(tst_sharedbedmarks)
#include "tst_sharedbedmarks.moc"
