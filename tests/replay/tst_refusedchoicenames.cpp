#include "DlgResolveConflicts.h"
#include "FaultInjector.h"
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"

#include <QApplication>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

// A "keep mine" the server refuses tells which version the server keeps:
// the one it holds when the user chose, not the one the entry was listed
// against.
class tst_refusedchoicenames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesTheVersionHeldNow();

private:
    std::unique_ptr<clReplayStation> m_station;
};

void tst_refusedchoicenames::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    QVERIFY(m_station->prepareTest());
}

// desk2 changed the remark this station changed offline; after the listing
// desk3 changed it once more. The user keeps this station's remark, which
// the server refuses: the entry names desk3 and when it stored its remark.
void tst_refusedchoicenames::namesTheVersionHeldNow()
{
    const clProgramLanguage speaking("en");
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    clDB *db = m_station->db();
    clDict booked = m_station->newRecord(0, 2, 30, 3);
    const int number = db->UpdateReservation(booked, 0);
    QVERIFY(number > 0);
    clDict record = db->GetReservation(number);
    record.insert("bemerkung", "desk2: wants the lower bed");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", record)));
    m_station->goOffline("internet down");
    record.insert("bemerkung", "here: pays by card");
    QVERIFY(db->UpdateReservation(record, 0) != 0);
    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();
    QCOMPARE(clOfflineConflict::all(*db).size(), 1);
    const clOfflineConflict conflict = clOfflineConflict::all(*db).first();

    record = db->GetReservation(number);
    record.insert("bemerkung", "desk3: arrives late");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk3", "updatereservation.php", record)));
    const QString storedByDesk3 =
        m_station->serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {number}).toString();
    m_station->applyServerChanges();

    m_station->faults().refuse("record locked by the owner", 1, "updatereservation.php");
    setMessageAnswerProvider([](const clMessageQuestion &) { return kShowTheRealBox; });
    DlgResolveConflicts dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<QListView *>("listViewConflicts");
    list->setCurrentIndex(list->model()->index(dialog.entries().indexOf(conflict.title()), 0));
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != &dialog && modal->inherits("DlgRecordChanges"))
            QTest::mouseClick(modal->findChild<QPushButton *>("pushButtonOverwrite"), Qt::LeftButton);
        else if (auto *box = qobject_cast<QMessageBox *>(modal))
            QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start(10);
    dialog.findChild<QPushButton *>("pushButtonOpen")->click();
    poll.stop();
    m_station->faults().clear();

    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {number}).toString(),
             QString("desk3: arrives late"));
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db);
    QCOMPARE(listed.size(), 1);
    const QString told = listed.first().explanation();
    QVERIFY2(told.contains("The server keeps the version of station desk3, saved "
                           + clOfflineConflict::timeText(storedByDesk3) + "."),
             qPrintable(told));
}

QTEST_MAIN(tst_refusedchoicenames)
#include "tst_refusedchoicenames.moc"
