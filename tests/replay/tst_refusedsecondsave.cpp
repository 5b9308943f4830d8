#include "DlgResolveConflicts.h"
#include "clConflictListEntry.h"
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"

#include "FaultInjector.h"
#include "shownDate.h"

#include <QApplication>
#include <QMessageBox>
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
    void listedRefusalTellsTheStoredReservation_data();
    void listedRefusalTellsTheStoredReservation();

private:
    clDB *db() const { return m_station->db(); }
    // The one entry listed, read in English; its number 0 when there is not one.
    clOfflineConflict onlyEntry();
    int madeWithLostAnswer(const QString &then, int dayOffset);
    bool changedAgain(const QString &then, int made);
    // Made with its answer lost and changed again as then tells, the next
    // send to refusedAt refused: the server's number (0 when a step failed),
    // and its arrival in day.
    int changedWithRefusal(const QString &then, const QString &refusedAt, int dayOffset, QString &day);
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

int tst_refusedsecondsave::changedWithRefusal(const QString &then, const QString &refusedAt, int dayOffset,
                                              QString &day)
{
    const int made = madeWithLostAnswer(then, dayOffset);
    if (made == 0)
        return 0;
    day = db()->GetReservation(made).value("ankunft").toString();
    const int stored = m_station->serverValue("SELECT res_nr FROM treservation WHERE ankunft=?", {day}).toInt();
    if (stored <= 0 || !changedAgain(then, made))
        return 0;
    m_station->faults().refuseRecord("no such rate", refusedAt, "res_nr", QString::number(stored));
    return stored;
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
    QString day;
    const int stored = changedWithRefusal(then, refusedAt, dayOffset, day);
    QVERIFY(stored > 0);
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

void tst_refusedsecondsave::listedRefusalTellsTheStoredReservation_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("refusedAt");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("neverTold");
    const QString save = "updatereservation.php";
    const QString cancel = "updatereservation.php|stornoreservation.php";
    QTest::newRow("English, a second guest joins")
        << "en" << "joins" << save << 410
        << "Reservation %1, arrival %2: change refused by the server; the reservation stays stored"
        << "The reservation itself stays stored on the server; do not book it again." << "please book it again";
    QTest::newRow("German, a second guest joins")
        << "de" << "joins" << save << 420
        << "Reservierung %1, Anreise %2: Änderung vom Server abgelehnt; die Reservierung bleibt gespeichert"
        << "Die Reservierung selbst bleibt auf dem Server gespeichert; buchen Sie sie nicht neu."
        << "bitte buchen Sie sie neu";
    QTest::newRow("English, cancelled")
        << "en" << "cancelled" << cancel << 430
        << "Reservation %1, arrival %2: cancellation refused by the server; the reservation stays booked"
        << "The server did not cancel the reservation cancelled offline. The server's reason: no such rate."
        << "please book it again";
    QTest::newRow("German, cancelled")
        << "de" << "cancelled" << cancel << 440
        << "Reservierung %1, Anreise %2: Stornierung vom Server abgelehnt; die Reservierung bleibt gebucht"
        << "Der Server hat die offline stornierte Reservierung nicht storniert. Grund des Servers: no such rate."
        << "bitte buchen Sie sie neu";
}

// The same refusal as the desk meets it: the conflict list names the stored
// reservation by the server's number, and the entry opened from it tells
// that the reservation stays stored; left with Escape, the entry stays.
void tst_refusedsecondsave::listedRefusalTellsTheStoredReservation()
{
    QFETCH(QString, language);
    QFETCH(QString, then);
    QFETCH(QString, refusedAt);
    QFETCH(int, dayOffset);
    QFETCH(QString, title);
    QFETCH(QString, told);
    QFETCH(QString, neverTold);
    const clProgramLanguage speaking(language);
    QVERIFY(speaking.isLoaded());
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");
    QString day;
    const int stored = changedWithRefusal(then, refusedAt, dayOffset, day);
    QVERIFY(stored > 0);
    QVERIFY(m_station->reconnect());

    const QString expected = title.arg(stored).arg(shownDateOfKey(day));
    QCOMPARE(DlgResolveConflicts().entries(), QStringList{expected});
    QString shown;
    clConflictListEntry::openAnswering(expected, [&shown](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            shown += box->text();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QVERIFY2(shown.startsWith(expected + "\n\n") && shown.contains(told) && !shown.contains(neverTold),
             qPrintable(shown));
    QCOMPARE(DlgResolveConflicts().entries(), QStringList{expected});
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
