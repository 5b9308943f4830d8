#include "clDB.h"
#include "clEditorTestCase.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"

#include <QDate>
#include <QtTest>

// A change saved offline with a payment, which the server refuses when the
// line is back, while the other desk took the same money meanwhile. The
// conflict list holds one entry for each reservation: the desk meets the
// refusal and the payment it holds in one entry, not in two.
class tst_refusedheldpayment : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void refusedChangeWithHeldPaymentIsOneEntry();
};

// One night more, which the server's calendar no longer holds, and 40.00
// taken here; the other desk books 40.00 on the version it read.
void tst_refusedheldpayment::refusedChangeWithHeldPaymentIsOneEntry()
{
    db()->ExecSQL("DELETE FROM ltconflict");
    const int resNr = makeStay(0, 396);
    QVERIFY(resNr > 0);
    const clDict theirs = m_station->withPayment(db()->GetReservation(resNr), "40.00", "desk2");
    m_station->goOffline("test");
    clDict mine = m_station->withPayment(db()->GetReservation(resNr), "40.00", "here");
    const QDate arrival = QDate::fromString(mine.value("ankunft").toString(), "yyyyMMdd");
    mine.insert("dauer", 3);
    mine.insert("abreise", arrival.addDays(3).toString("yyyyMMdd"));
    QCOMPARE(db()->UpdateReservation(mine, 0), resNr);
    QVERIFY(m_station->dropCalendarNight(arrival.addDays(2)));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));

    const bool online = m_station->reconnect();
    QVERIFY(m_station->restoreCalendarNight());
    QVERIFY(online);
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
    QStringList listed;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.number == resNr)
            listed << entry.title();
    }
    QVERIFY2(listed.size() == 1, qPrintable(listed.join(" / ")));
}

QTEST_MAIN(tst_refusedheldpayment)
#include "tst_refusedheldpayment.moc"
