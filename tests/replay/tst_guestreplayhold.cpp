#include "FaultInjector.h"
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"

#include <QtTest>

#include <memory>

// Every replayed save of a guest goes with its base and the hold, also one
// that kept no base: a guest made offline whose creation the server stored
// while its answer was lost, and a save queued by an earlier version. What
// another station changed meanwhile is kept or listed, never overwritten.
class tst_guestreplayhold : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void otherStationsChangeIsKept_data();
    void otherStationsChangeIsKept();

private:
    clDB *db() const { return m_station->db(); }
    int serverGuest(const QString &name);
    QString serverColumn(int guestNr, const QString &column);

    std::unique_ptr<clReplayStation> m_station;
};

void tst_guestreplayhold::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_guestreplayhold::cleanupTestCase()
{
    m_station.reset();
}

int tst_guestreplayhold::serverGuest(const QString &name)
{
    return m_station->serverValue("SELECT gast_id FROM tgast WHERE name=?", {name}).toInt();
}

QString tst_guestreplayhold::serverColumn(int guestNr, const QString &column)
{
    return m_station->serverValue(QString("SELECT %1 FROM tgast WHERE gast_id=?").arg(column), {guestNr}).toString();
}

void tst_guestreplayhold::otherStationsChangeIsKept_data()
{
    QTest::addColumn<bool>("madeOffline");
    QTest::addColumn<QString>("theirColumn");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("passport");
    QTest::addColumn<int>("listed");

    // Against the creation the server stored: what each station changed
    // since goes, what both changed is listed.
    QTest::newRow("made offline, both changed the remark")
        << true << "bemerkungen" << "desk2: airport pickup" << "" << 1;
    QTest::newRow("made offline, the other changed the passport")
        << true << "pass_nummer" << "second save here" << "X1234567" << 0;
    // Without a base, as against a guest without any: what the other left
    // empty takes this station's value, what both hold differently is listed.
    QTest::newRow("earlier version, both changed the remark")
        << false << "bemerkungen" << "desk2: airport pickup" << "" << 1;
    QTest::newRow("earlier version, the other changed the passport")
        << false << "pass_nummer" << "first save here" << "X1234567" << 1;
}

void tst_guestreplayhold::otherStationsChangeIsKept()
{
    QFETCH(bool, madeOffline);
    QFETCH(QString, theirColumn);
    QFETCH(QString, remark);
    QFETCH(QString, passport);
    QFETCH(int, listed);
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");
    const QString name = QString("Holdguest%1%2").arg(madeOffline ? "Offline" : "Earlier", theirColumn);
    clGuestDict guest = {{"gast_id", 0},           {"name", name},        {"vorname", "Ida"},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", ""}, {"bemerkungen", "first save here"}};

    int number = 0;
    if (madeOffline) {
        m_station->goOffline("internet down");
        number = db()->UpdateGast(guest);
        QVERIFY(number < 0);
        // The server stores the replay's creation; its answer is lost.
        m_station->loseAnswer("updategast.php");
        QVERIFY(!m_station->reconnect());
        m_station->faults().clear();
    } else {
        number = db()->UpdateGast(guest);
        QVERIFY(number > 0);
        m_station->applyServerChanges();
        m_station->goOffline("internet down");
    }
    const int guestNr = serverGuest(name);
    QVERIFY(guestNr > 0);
    QCOMPARE(serverColumn(guestNr, "bemerkungen"), QString("first save here"));

    clGuestDict again = db()->GetGast(number);
    again.insert("bemerkungen", "second save here");
    QCOMPARE(db()->UpdateGast(again), number);
    if (!madeOffline)
        db()->ExecSQL("DELETE FROM ltgastbase");

    clDict theirs = {{"gast_id", guestNr},  {"name", name},          {"vorname", "Ida"},
                     {"geburtsdatum", "19800808"}, {"pass_nummer", ""}, {"bemerkungen", "first save here"}};
    theirs.insert(theirColumn, theirColumn == "bemerkungen" ? "desk2: airport pickup" : "X1234567");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", theirs)));

    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(serverColumn(guestNr, "bemerkungen"), remark);
    QCOMPARE(serverColumn(guestNr, "pass_nummer"), passport);
    const QList<clOfflineConflict> conflicts = clOfflineConflict::all(*db());
    QCOMPARE(conflicts.size(), listed);
    for (const clOfflineConflict &conflict : conflicts) {
        QCOMPARE(conflict.kind, clOfflineConflict::GuestChange);
        QCOMPARE(conflict.number, guestNr);
    }
}

QTEST_MAIN(tst_guestreplayhold)
#include "tst_guestreplayhold.moc"
