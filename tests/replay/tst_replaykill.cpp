#include "BookingServer.h"
#include "DbConnection.h"
#include "DemoAccounts.h"
#include "SqlHelper.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// An offline day replayed by a station in a process of its own that is
// killed (SIGKILL) while the server holds the answer to its k-th request,
// which the server has committed; the station is started again until its
// queue is empty. The server then holds what an undisturbed replay of the
// same day leaves, whatever k was.
class tst_replaykill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedReplayEndsAsAnUndisturbedOne_data();
    void killedReplayEndsAsAnUndisturbedOne();

private:
    void offlineDay(clReplayStation &station);
    QString replayInChild(clReplayStation &station, QDate day, int killAt, bool restartServer);
    static QString serverData(clReplayStation &station, QDate day);

    QString m_undisturbed;
};

namespace {

// Time stamps go; dates are told as days from the offline day, so that a
// run made after midnight compares with one made before it.
QString timesOut(QString text, QDate day)
{
    text.replace(QRegularExpression("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"), "<time>");
    static const QRegularExpression date("\\d{4}-\\d\\d-\\d\\d");
    QString told;
    int from = 0;
    for (auto match = date.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const qint64 days = day.daysTo(QDate::fromString(found.captured(), Qt::ISODate));
        told += text.mid(from, found.capturedStart() - from) + QString("day%1%2").arg(days < 0 ? "" : "+").arg(days);
        from = found.capturedEnd();
    }
    return told + text.mid(from);
}

} // namespace

void tst_replaykill::initTestCase()
{
    clReplayStation station;
    QVERIFY(station.isReady());
    const QDate day = QDate::currentDate();
    offlineDay(station);
    m_undisturbed = replayInChild(station, day, 0, false);
    QVERIFY(!m_undisturbed.isEmpty());
}

// About thirty changes: new guests, new reservations with persons and
// payments (one saved twice, one in conflict with another station, one
// cancelled again), changes with new payments, cancellations, a group
// cancellation, a guest change and deletion, an error report.
void tst_replaykill::offlineDay(clReplayStation &station)
{
    clDB *db = station.db();
    const QList<int> demo = station.demoReservations(12);
    const int demoGuest = station.serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    const int groupMember = station.serverValue("SELECT MIN(res_nr) FROM treservation WHERE id_parent>0 AND status<>5").toInt();
    const int removableGuest = station.serverValue("SELECT MAX(gast_id) FROM tgast WHERE gast_id NOT IN"
                                                   " (SELECT id_gast FROM treservation UNION SELECT id_gast FROM tperson)")
                                   .toInt();
    // Another station books the bed of the fourth new reservation meanwhile.
    QVERIFY(clDB::ReplyOk(station.remote()->SendRequest("updatereservation.php", station.newRecord(3, 1, 9, 2))));

    station.goOffline("offline day");
    QList<int> guests;
    for (const QString &name : QStringList{"Abendroth", "Brennecke", "Cordes"}) {
        clDict guest = {{"gast_id", 0}, {"name", name}, {"vorname", "Tag"}, {"id_land", 0}};
        guests << db->UpdateGast(guest);
    }
    QList<int> made;
    for (int i = 0; i < 8; ++i) {
        clDict record = station.newRecord(i % 7, 1 + i % 2, 3 * i, 2, i < 3 ? guests.at(i) : 0);
        record.insert("bemerkung", QString("new %1").arg(i));
        record = station.withPayment(record, QString("%1.00").arg(10 + i), QString("deposit %1").arg(i));
        made << db->UpdateReservation(record, 0);
    }
    clDict again = db->GetReservation(made.at(1));
    again.insert("bemerkung", "new 1, saved again");
    again = station.withPayment(again, "5.00", "second payment 1");
    db->UpdateReservation(again, 0);
    db->StornoReservation(made.at(7), "not coming", QString());
    for (int i = 0; i < 6; ++i) {
        clDict record = db->GetReservation(demo.at(i));
        record.insert("bemerkung", QString("changed %1").arg(i));
        record = station.withPayment(record, "3.50", QString("extra %1").arg(i));
        db->UpdateReservation(record, 0);
    }
    for (int i = 6; i < 10; ++i)
        db->StornoReservation(demo.at(i), QString("cancelled %1").arg(i), db->GetReservation(demo.at(i)).value("last_update").toString());
    if (groupMember > 0)
        db->StornoGroupReservation(groupMember, "group cancelled");
    clDict guest = db->GetGast(demoGuest);
    guest.insert("bemerkungen", "changed offline");
    db->UpdateGast(guest);
    db->DeleteGast(removableGuest);
    db->LogError("offlineday", 4, "report of the day");
}

// Replays the day in a copy of the station's replica, on the server of the
// station; with killAt > 0 the first run is killed while the server holds the
// answer to its killAt-th request. Returns the server's data after the replay.
QString tst_replaykill::replayInChild(clReplayStation &station, QDate day, int killAt, bool restartServer)
{
    QTemporaryDir folder;
    station.saveReplica(folder.filePath("velmarquist.db"));
    if (killAt > 0) {
        if (!station.replayInChild(folder.path(), killAt))
            return QString();
        if (restartServer) {
            station.stopServer();
            if (!station.startServer())
                return QString();
        }
    }
    const bool emptied = station.replayInChildUntilEmpty(folder.path());
    server::DbConnection replica(folder.filePath("velmarquist.db"));
    if (!emptied || server::SqlHelper::value(replica.db(), "SELECT COUNT(*) FROM ltqueue").toInt() != 0) {
        qWarning("the queue was not emptied");
        return QString();
    }
    return serverData(station, day);
}

// What the stations see of the hostel and the reports it got, without the
// server's own time stamps and row numbers of persons and payments.
QString tst_replaykill::serverData(clReplayStation &station, QDate day)
{
    const auto &files = station.server().context().database();
    server::DbConnection hostel(files.hostelPath(server::DemoAccounts::demoHostelId()));
    server::DbConnection main(files.mainPath());
    QStringList lines;
    const auto add = [&](server::DbConnection &connection, const QString &sql) {
        QSqlQuery rows = server::SqlHelper::run(connection.db(), sql);
        while (rows.next()) {
            QStringList fields;
            for (int i = 0; i < rows.record().count(); ++i)
                fields << rows.value(i).toString();
            lines << timesOut(fields.join('|'), day);
        }
    };
    add(hostel, "SELECT r.res_nr, r.id_parent, IFNULL(g.name, ''), r.ankunft, r.dauer, r.abreise, r.status,"
                " r.bezahlt, r.bemerkung FROM treservation r LEFT JOIN tgast g ON g.gast_id=r.id_gast"
                " ORDER BY r.res_nr");
    add(hostel, "SELECT r.res_nr, IFNULL(g.name, ''), p.geschlecht, p.preis, p.konflikt,"
                " (SELECT MIN(id_bett) FROM tbelegung WHERE id_person=p.person_id),"
                " (SELECT COUNT(*) FROM tbelegung WHERE id_person=p.person_id)"
                " FROM tperson p JOIN treservation r ON p.id_reservation=r.reservation_id"
                " LEFT JOIN tgast g ON g.gast_id=p.id_gast ORDER BY 1, 2, 3, 4, 5, 6, 7");
    add(hostel, "SELECT r.res_nr, z.id_zahlungsart, z.datum, z.betrag, z.text FROM tzahlung z"
                " JOIN treservation r ON z.id_reservation=r.reservation_id ORDER BY 1, 2, 3, 4, 5");
    add(hostel, "SELECT gast_id, name, vorname, IFNULL(bemerkungen, '') FROM tgast ORDER BY gast_id");
    add(main, "SELECT key, COUNT(*) FROM serror WHERE key<>'retry' GROUP BY key ORDER BY key");
    return lines.join('\n');
}

void tst_replaykill::killedReplayEndsAsAnUndisturbedOne_data()
{
    QTest::addColumn<int>("killAt");
    QTest::addColumn<bool>("restartServer");
    for (int killAt : {2, 4, 8, 13, 19, 26})
        QTest::newRow(qPrintable(QString("request %1").arg(killAt))) << killAt << false;
    QTest::newRow("request 11, server restarted") << 11 << true;
}

void tst_replaykill::killedReplayEndsAsAnUndisturbedOne()
{
    QFETCH(int, killAt);
    QFETCH(bool, restartServer);
    clReplayStation station;
    QVERIFY(station.isReady());
    const QDate day = QDate::currentDate();
    offlineDay(station);
    const QString replayed = replayInChild(station, day, killAt, restartServer);
    QVERIFY(!replayed.isEmpty());
    if (replayed != m_undisturbed) {
        const QStringList got = replayed.split('\n');
        const QStringList want = m_undisturbed.split('\n');
        for (int i = 0; i < qMax(got.size(), want.size()); ++i)
            QCOMPARE(got.value(i), want.value(i));
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == clReplayStation::childArgument())
        return clReplayStation::runChild(app.arguments());
    tst_replaykill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_replaykill.moc"
