#include "FaultInjector.h"
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"

#include <QtTest>

#include <memory>

// A guest saved online whose answer is lost (the server stored it) and then
// saved again offline: back online the server holds the later save, and
// nothing is listed against the station's own first save.
class tst_guestsavedagain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void laterOfflineSaveWins_data();
    void laterOfflineSaveWins();

private:
    clDB *db() const { return m_station->db(); }

    std::unique_ptr<clReplayStation> m_station;
};

void tst_guestsavedagain::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_guestsavedagain::cleanupTestCase()
{
    m_station.reset();
}

void tst_guestsavedagain::laterOfflineSaveWins_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("remark") << "bemerkungen" << "late arrival" << "late arrival, pays by card";
    QTest::newRow("passport number") << "pass_nummer" << "C1234567" << "C7654321";
}

void tst_guestsavedagain::laterOfflineSaveWins()
{
    QFETCH(QString, column);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");

    clGuestDict guest = {{"gast_id", 0},           {"name", "Zweitsave" + column}, {"vorname", "Ida"},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", ""},          {"bemerkungen", "online"}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr > 0);
    m_station->applyServerChanges();

    // The server stores the save; its answer is lost, also to the network
    // layer's repeats, and the station goes offline with the save queued.
    m_station->loseAnswer("updategast.php");
    clGuestDict typed = db()->GetGast(guestNr);
    typed.insert(column, first);
    QCOMPARE(db()->UpdateGast(typed), guestNr);
    m_station->faults().clear();
    QVERIFY(!m_station->remote()->IsOnline(0));
    const QString onServer = QString("SELECT %1 FROM tgast WHERE gast_id=?").arg(column);
    QCOMPARE(m_station->serverValue(onServer, {guestNr}).toString(), first);

    clGuestDict again = db()->GetGast(guestNr);
    QCOMPARE(again.value(column).toString(), first);
    again.insert(column, second);
    QCOMPARE(db()->UpdateGast(again), guestNr);

    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(m_station->serverValue(onServer, {guestNr}).toString(), second);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

QTEST_MAIN(tst_guestsavedagain)
#include "tst_guestsavedagain.moc"
