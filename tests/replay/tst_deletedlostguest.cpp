#include "clDB.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"

#include <QtTest>

#include <memory>

// Offline, a guest is entered; the replay sends her and the server stores
// her, but its answer is lost. Still offline, the desk deletes her again.
// Back online the server no longer holds her, and nothing is left to tell.
class tst_deletedlostguest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void deletionReachesTheStoredGuest();

private:
    std::unique_ptr<clReplayStation> m_station;
};

void tst_deletedlostguest::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_deletedlostguest::cleanupTestCase()
{
    m_station.reset();
}

void tst_deletedlostguest::deletionReachesTheStoredGuest()
{
    clDB *db = m_station->db();
    QVERIFY(m_station->prepareTest());
    m_station->goOffline("internet down");
    clGuestDict guest = {{"gast_id", 0}, {"name", "Verworfen"}, {"vorname", "Ida"}, {"geburtsdatum", "19900101"}};
    const int made = db->UpdateGast(guest);
    QVERIFY(made < 0);
    m_station->loseAnswer("updategast.php");
    QVERIFY(!m_station->reconnect());
    m_station->goOffline("internet down");
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name='Verworfen'").toInt(), 1);
    QVERIFY(db->DeleteGast(made));
    QVERIFY(m_station->reconnect());

    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name='Verworfen'").toInt(), 0);
    QCOMPARE(clOfflineConflict::all(*db).size(), 0);
}

QTEST_MAIN(tst_deletedlostguest)
#include "tst_deletedlostguest.moc"
