#include "clAnswerScript.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "clShownChoice.h"
#include "DlgRecordChanges.h"

#include <QtTest>

#include <memory>

// A save or cancellation whose answer was lost is read back by the replay:
// the server holds this station's own version. A window that still shows
// the version before it is asked about that version when it writes, and
// the question must name this station as the one that stored it, with the
// time, never "another station".
class tst_ownlostsaveasked : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void questionNamesThisStation_data();
    void questionNamesThisStation();
    void shownQuestionNamesBothSides_data();
    void shownQuestionNamesBothSides();
    void sameNamedStationIsAnother_data();
    void sameNamedStationIsAnother();

private:
    clDB *db() const { return m_station->db(); }
    int ownSaveLost(int dayOffset, clReservationDict &shown, QString &stamp);
    bool writeFromShown(bool cancels, const clReservationDict &shown);

    std::unique_ptr<clReplayStation> m_station;
};

void tst_ownlostsaveasked::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_ownlostsaveasked::cleanupTestCase()
{
    m_station.reset();
}

// A reservation saved here from the grid, its answer lost and read back by
// the replay: its number (0 when a step failed), the version shown before
// the save and the server's stamp of the save.
int tst_ownlostsaveasked::ownSaveLost(int dayOffset, clReservationDict &shown, QString &stamp)
{
    if (!m_station->prepareTest())
        return 0;
    m_station->answers().defaultAnswer = QMessageBox::Ok;
    clReservationDict booked = m_station->newRecord(0, 1, dayOffset, 2);
    const int resNr = db()->UpdateReservation(booked, 0);
    if (resNr <= 0) {
        qWarning() << "not booked" << resNr;
        return 0;
    }
    m_station->applyServerChanges();
    shown = db()->GetReservation(resNr);
    clReservationDict moved = shown;
    moved.insert("bemerkung", "saved here, answer lost");
    m_station->loseAnswer("updatereservation.php");
    clCrossChange::storeReservation(*db(), moved, shown);
    if (m_station->remote()->IsOnline(0) || !m_station->reconnect()) {
        qWarning() << "answer not lost, or no reconnect";
        return 0;
    }
    m_station->applyServerChanges();
    stamp = m_station->serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {resNr}).toString();
    if (m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString()
        != "saved here, answer lost")
        return 0;
    return resNr;
}

// The window opened before the lost save writes from the version it showed:
// a cancellation with a comment or a typed remark. False when it cancelled.
bool tst_ownlostsaveasked::writeFromShown(bool cancels, const clReservationDict &shown)
{
    if (cancels)
        return !clCrossChange::cancelReservation(*db(), shown, "guest called");
    clReservationDict typed = shown;
    typed.insert("bemerkung", "typed in the editor");
    clCrossChange::storeReservation(*db(), typed, shown);
    return true;
}

void tst_ownlostsaveasked::questionNamesThisStation_data()
{
    QTest::addColumn<bool>("cancels");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("save") << false << 520;
    QTest::newRow("cancellation") << true << 530;
}

void tst_ownlostsaveasked::questionNamesThisStation()
{
    QFETCH(bool, cancels);
    QFETCH(int, dayOffset);
    clReservationDict shown;
    QString stamp;
    const int resNr = ownSaveLost(dayOffset, shown, stamp);
    QVERIFY(resNr > 0);

    // The window opened before writes from the version it showed; Back.
    m_station->answers().questions.clear();
    m_station->answers().defaultAnswer = QMessageBox::Cancel;
    QVERIFY(writeFromShown(cancels, shown));
    const QList<clMessageQuestion> asked = m_station->answers().shown();
    QCOMPARE(asked.size(), 1);
    const QString here = clDB::stationBaseName(db()->GetValue("station_name"));
    QVERIFY(!here.isEmpty());
    QCOMPARE(asked.first().title, DlgRecordChanges::tr("Stored at this station"));
    QVERIFY2(!asked.first().text.contains(clReplayStation::changeNamed(here, stamp)), qPrintable(asked.first().text));
    QVERIFY2(asked.first().text.contains("ChangedAtOtherStationStoredHere"), qPrintable(asked.first().text));
    QVERIFY2(asked.first().text.contains(
                 clCrossChange::tr("StoredHereSinceRead %1 %2").arg(here, clOfflineConflict::timeText(stamp))),
             qPrintable(asked.first().text));
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             QString("saved here, answer lost"));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 0);
}

void tst_ownlostsaveasked::shownQuestionNamesBothSides_data()
{
    QTest::addColumn<bool>("cancels");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("language");
    QTest::newRow("save, English") << false << 500 << "en";
    QTest::newRow("save, German") << false << 505 << "de";
    QTest::newRow("cancellation, English") << true << 515 << "en";
    QTest::newRow("cancellation, German") << true << 510 << "de";
}

// The window as the desk meets it: both versions are this station's, the
// one on the server with its time, the one typed here as not saved yet; its
// text tells what happened and nowhere speaks of another station. Back
// leaves the server's version.
void tst_ownlostsaveasked::shownQuestionNamesBothSides()
{
    QFETCH(bool, cancels);
    QFETCH(int, dayOffset);
    QFETCH(QString, language);
    clReservationDict shown;
    QString stamp;
    const int resNr = ownSaveLost(dayOffset, shown, stamp);
    QVERIFY(resNr > 0);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const QString here = clDB::stationBaseName(db()->GetValue("station_name"));
    bool written = false;
    const clShownChoice asked = clShownChoice::whileRunning(
        [&] { written = writeFromShown(cancels, shown); },
        QString("ownlostsave-%1-%2").arg(cancels).arg(language));
    QVERIFY(written);
    QVERIFY(asked.wasShown());
    QCOMPARE(asked.headers.size(), 5);
    const QString texts = asked.texts().join('\n');
    qInfo().noquote() << texts;
    QCOMPARE(asked.title, DlgRecordChanges::tr("Stored at this station"));
    const QString time = clOfflineConflict::timeText(stamp);
    QVERIFY2(texts.contains(clCrossChange::tr("StoredHereSinceRead %1 %2").arg(here, time)), qPrintable(texts));
    for (const QString &other : {QString("other station"), QString("andere Station"), QString("anderen Station")})
        QVERIFY2(!texts.contains(other, Qt::CaseInsensitive), qPrintable(other + ": " + texts));
    // Its column shows the remark its button stores: the one typed, or,
    // cancelled anyway, the server's with the cancellation's comment in front.
    QCOMPARE(asked.rowWith(3, "saved here, answer lost").value(4),
             cancels ? QString("guest called\nsaved here, answer lost") : QString("typed in the editor"));
    // The version on the server: this station's, with its time; the one
    // typed here: this station's too, not saved yet.
    QVERIFY2(asked.headers.at(3).contains(here) && asked.headers.at(3).contains(clOfflineConflict::timeText(stamp)),
             qPrintable(asked.headers.at(3)));
    QVERIFY2(asked.headers.at(4).contains(here), qPrintable(asked.headers.at(4)));
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             QString("saved here, answer lost"));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 0);
}

void tst_ownlostsaveasked::sameNamedStationIsAnother_data()
{
    QTest::addColumn<bool>("cancels");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("save") << false << 502;
    QTest::newRow("cancellation") << true << 512;
}

// Another machine the hostel gave this station's name (its own hash behind
// it) changes the remark after the window here read the reservation: the
// question names the change as another station's, never as this station's,
// and Back leaves the other desk's remark.
void tst_ownlostsaveasked::sameNamedStationIsAnother()
{
    QFETCH(bool, cancels);
    QFETCH(int, dayOffset);
    QVERIFY(m_station->prepareTest());
    m_station->answers().defaultAnswer = QMessageBox::Ok;
    clReservationDict booked = m_station->newRecord(0, 1, dayOffset, 2);
    const int resNr = db()->UpdateReservation(booked, 0);
    QVERIFY(resNr > 0);
    m_station->applyServerChanges();
    const clReservationDict shown = db()->GetReservation(resNr);
    const QString here = clDB::stationBaseName(db()->GetValue("station_name"));
    const QString otherMachine = here + "_0123456789abcdef0123456789abcdef";
    QVERIFY(otherMachine != db()->GetValue("station_name"));
    clDict changed = shown;
    changed.insert("bemerkung", "changed at the other desk");
    QVERIFY(clDB::ReplyOk(m_station->sendAsStationNamed(otherMachine, "updatereservation.php", changed)));
    const QString stamp =
        m_station->serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {resNr}).toString();

    m_station->answers().questions.clear();
    m_station->answers().defaultAnswer = QMessageBox::Cancel;
    QVERIFY(writeFromShown(cancels, shown));
    const QList<clMessageQuestion> asked = m_station->answers().shown();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().title, DlgRecordChanges::tr("Changed at another station"));
    QVERIFY2(!asked.first().text.contains("StoredHere"), qPrintable(asked.first().text));
    QVERIFY2(asked.first().text.contains(
                 clCrossChange::tr("ChangedAtStation %1 %2").arg(here, clOfflineConflict::timeText(stamp))),
             qPrintable(asked.first().text));
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             QString("changed at the other desk"));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 0);
}

QTEST_MAIN(tst_ownlostsaveasked)
#include "tst_ownlostsaveasked.moc"
