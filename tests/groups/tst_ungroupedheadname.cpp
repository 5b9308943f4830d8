#include "clDB.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"

#include "FaultInjector.h"

#include <QtTest>

#include <memory>

// A group made offline with a guest's head, replayed to a server of an
// older kind that names no reservation_id: its member is stored in no group
// and listed. The notice names the head by her guest's name as the replica
// holds it when the list is read, after another desk renamed her.
class tst_ungroupedheadname : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noticeNamesTheHeadAsNow();

private:
    clDB *db() const { return m_station->db(); }

    std::unique_ptr<clReplayStation> m_station;
};

void tst_ungroupedheadname::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
    QVERIFY(m_station->prepareTest());
}

void tst_ungroupedheadname::cleanupTestCase()
{
    m_station.reset();
}

void tst_ungroupedheadname::noticeNamesTheHeadAsNow()
{
    clDict guest = {{"gast_id", 0}, {"name", "Altname"}, {"vorname", "Greta"}, {"geburtsdatum", "19800101"},
                    {"id_land", 0}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr > 0);
    clReservationDict joining = m_station->newRecord(1, 1, 440, 2);
    const int member = db()->UpdateReservation(joining, 0);
    m_station->applyServerChanges();
    m_station->goOffline("internet down");
    joining = m_station->newRecord(0, 1, 440, 2, guestNr);
    const int head = db()->UpdateReservation(joining, 0);
    for (int number : {head, member}) {
        clReservationDict joined = db()->GetReservation(number);
        joined.insert("id_parent", db()->GetReservation(head).value("reservation_id"));
        QCOMPARE(db()->UpdateReservation(joined, 0), number);
    }
    m_station->faults().omitReservationId(true);
    QVERIFY(m_station->reconnect());
    m_station->faults().omitReservationId(false);
    guest = db()->GetGast(guestNr);
    guest.insert("name", "Neuname");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", guest)));
    m_station->applyServerChanges();
    QStringList told;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.kind == clOfflineConflict::Ungrouped && entry.number == member)
            told << entry.explanation();
    }
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains("Neuname") && !told.first().contains("Altname"), qPrintable(told.first()));
}

QTEST_MAIN(tst_ungroupedheadname)
#include "tst_ungroupedheadname.moc"
