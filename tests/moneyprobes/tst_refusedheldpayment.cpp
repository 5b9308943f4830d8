#include "clConflictListEntry.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clMessageQuestion.h"
#include "clOfflineConflict.h"
#include "clReplayStation.h"
#include "shownDate.h"

#include <QDate>
#include <QPushButton>
#include <QtTest>

// A change saved offline with a payment, which the server refuses when the
// line is back, while the other desk took the same money meanwhile. The
// conflict list holds one entry for the reservation: the desk meets the
// refusal and the payment it holds in one entry, not in two, and each of
// its answers stores on the server exactly what the desk chose, once.
class tst_refusedheldpayment : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void refusedChangeWithHeldPaymentIsOneEntry_data();
    void refusedChangeWithHeldPaymentIsOneEntry();

private:
    // The reservation's entries in the conflict list.
    QList<clOfflineConflict> entries(int resNr) const;
    // The entry opened in the list and answered with the window's button;
    // a question whether to book the payments alone gets bookAlone.
    void answer(const clOfflineConflict &entry, int button, int bookAlone);
    int serverNights(int resNr) const;
};

QList<clOfflineConflict> tst_refusedheldpayment::entries(int resNr) const
{
    QList<clOfflineConflict> listed;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.number == resNr)
            listed << entry;
    }
    return listed;
}

void tst_refusedheldpayment::answer(const clOfflineConflict &entry, int button, int bookAlone)
{
    const QMap<int, const char *> buttons = {{int(QMessageBox::Save), "pushButtonOverwrite"},
                                             {int(QMessageBox::Discard), "pushButtonTakeTheirs"},
                                             {int(QMessageBox::Cancel), "pushButtonBack"}};
    QObject owner;
    clEditorDriver::whenModal(&owner, "DlgRecordChanges", [&](QWidget *window) {
        QTest::mouseClick(window->findChild<QPushButton *>(buttons.value(button)), Qt::LeftButton);
    });
    const clMessageAnswerProvider given = messageAnswerProvider();
    setMessageAnswerProvider([bookAlone](const clMessageQuestion &question) {
        // The choice's own window is the real one, answered above.
        if (question.buttons & QMessageBox::Save)
            return kShowTheRealBox;
        if (!(question.buttons & QMessageBox::Yes))
            return int(QMessageBox::Ok);
        return bookAlone == QMessageBox::Escape ? question.escapeButton : bookAlone;
    });
    clConflictListEntry::open(entry.title());
    setMessageAnswerProvider(given);
}

int tst_refusedheldpayment::serverNights(int resNr) const
{
    return serverColumn(resNr, "dauer").toInt();
}

void tst_refusedheldpayment::refusedChangeWithHeldPaymentIsOneEntry_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("nightBack");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("bookAlone");
    QTest::addColumn<int>("nights");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("answerLost");
    QTest::addColumn<int>("next");

    const int save = QMessageBox::Save;
    const int other = QMessageBox::Discard;
    const int back = QMessageBox::Cancel;
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    const int escape = QMessageBox::Escape;
    QTest::newRow("keep mine") << 396 << true << save << 0 << 3 << "80.00" << 0 << false << save;
    QTest::newRow("take the other") << 402 << true << other << 0 << 2 << "40.00" << 0 << false << save;
    QTest::newRow("Back") << 408 << true << back << 0 << 2 << "40.00" << 1 << false << save;
    QTest::newRow("refused again, payment booked anyway") << 414 << false << save << yes << 2 << "80.00" << 1 << false << save;
    QTest::newRow("refused again, payment not booked") << 420 << false << save << no << 2 << "40.00" << 1 << false << save;
    QTest::newRow("refused again, Escape") << 426 << false << save << escape << 2 << "40.00" << 1 << false << save;
    // The answer of the payments' own send is lost: the server stored them
    // all the same, and the change kept later does not book them again.
    QTest::newRow("refused again, payment booked, its answer lost")
        << 432 << false << save << yes << 2 << "80.00" << 1 << true << save;
    // Booked on their own, the payments stay booked when the other
    // version is taken afterwards.
    QTest::newRow("refused again, payment booked, then the other taken")
        << 438 << false << save << yes << 2 << "80.00" << 1 << false << other;
}

// One night more, which the server's calendar no longer holds, and 40.00
// taken here; the other desk books 40.00 on the version it read. The
// answer is given with the night back in the calendar, or still without it
// (kept again, the change is refused again).
void tst_refusedheldpayment::refusedChangeWithHeldPaymentIsOneEntry()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, nightBack);
    QFETCH(int, button);
    QFETCH(int, bookAlone);
    QFETCH(int, nights);
    QFETCH(QString, paid);
    QFETCH(int, listed);
    QFETCH(bool, answerLost);
    QFETCH(int, next);
    db()->ExecSQL("DELETE FROM ltconflict");
    const int resNr = makeStay(0, dayOffset);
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
    QVERIFY(!nightBack || m_station->restoreCalendarNight());
    QVERIFY(online);
    QCOMPARE(serverPaid(resNr), QStringLiteral("40.00"));
    QCOMPARE(serverNights(resNr), 2);
    QList<clOfflineConflict> listedNow = entries(resNr);
    QStringList titles;
    for (const clOfflineConflict &entry : listedNow)
        titles << entry.title();
    QVERIFY2(listedNow.size() == 1, qPrintable(titles.join(" / ")));
    QVERIFY(listedNow.first().refusedWhenReplayed());
    // The refusal names the station whose send it met and when.
    const QString refusedLine = listedNow.first().explanation().section(QLatin1Char('\n'), 2, 2);
    QVERIFY2(refusedLine.contains(clDB::stationBaseName(db()->GetValue("station_name")))
                 && refusedLine.contains(shownDateTime(QDateTime::currentDateTime()).left(10)),
             qPrintable(refusedLine));
    m_station->applyServerChanges();

    // Kept mine goes twice (held, then refused onto what the server
    // holds); the payments' own send the same.
    if (answerLost)
        m_station->loseAnswer("updatereservation.php", 4);
    answer(entries(resNr).value(0), button, bookAlone);
    if (answerLost)
        QVERIFY(m_station->reconnect());
    QCOMPARE(serverNights(resNr), nights);
    QCOMPARE(serverPaid(resNr), paid);
    listedNow = entries(resNr);
    QCOMPARE(listedNow.size(), listed);
    if (nightBack || !listed)
        return;
    // Refused again, the change waits whole; kept once the calendar holds
    // the night, it is stored, and the payment booked on its own is not
    // booked again.
    QVERIFY(m_station->restoreCalendarNight());
    answer(listedNow.first(), next, QMessageBox::No);
    QCOMPARE(serverNights(resNr), next == int(QMessageBox::Save) ? 3 : 2);
    QCOMPARE(serverPaid(resNr), next == int(QMessageBox::Save) || bookAlone == int(QMessageBox::Yes) ? QStringLiteral("80.00") : QStringLiteral("40.00"));
    QCOMPARE(entries(resNr).size(), 0);
}

QTEST_MAIN(tst_refusedheldpayment)
#include "tst_refusedheldpayment.moc"
