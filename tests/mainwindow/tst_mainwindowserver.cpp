#include "ReservationModel.h"
#include "ReservationView.h"
#include "SelvarinMainWindow.h"
#include "StatusBarRectangle.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "clSidebarElement.h"
#include "thUpdate.h"
#include "moCommon.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

// The main window of a station of the demo hostel against the real local
// booking server, as the front desk sees it after the start.
class tst_MainWindowServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowShowsTheHouse();
    void connectionStateFollowsTheServer();

private:
    QAction *fileEntry(int command) const;
    int arrivingToday() const;
    QStringList barsOf(int reservationNumber) const;
    int offlineBars() const;

    std::unique_ptr<clReplayStation> m_station;
    SelvarinMainWindow *m_window = nullptr;
};

void tst_MainWindowServer::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    moCommon::instance()->setLanguage(QStringLiteral("en"));
    moCommon::instance()->setHostelName(QStringLiteral("Demo Hostel"));
    // A guest arrives today: when the demo data has none, one is booked
    // through the server as any station does.
    if (arrivingToday() == 0) {
        clDict record = m_station->newRecord(0, 1, 0, 2);
        const QDate today = moCommon::instance()->businessDate();
        record.insert(QStringLiteral("ankunft"), today.toString(QStringLiteral("yyyyMMdd")));
        record.insert(QStringLiteral("abreise"), today.addDays(2).toString(QStringLiteral("yyyyMMdd")));
        QVERIFY(m_station->db()->UpdateReservation(record, 0) > 0);
    }
    m_window = new SelvarinMainWindow;
    m_window->InitLanguage(true);
    m_window->InitSelvarin();
    m_window->show();
}

void tst_MainWindowServer::cleanupTestCase()
{
    delete m_window;
    m_station.reset();
}

QAction *tst_MainWindowServer::fileEntry(int command) const
{
    for (QAction *entry : m_window->menuBar()->actions().first()->menu()->actions()) {
        if (entry->data().toInt() == command)
            return entry;
    }
    return nullptr;
}

int tst_MainWindowServer::arrivingToday() const
{
    const QString today = moCommon::instance()->businessDate().toString(QStringLiteral("yyyyMMdd"));
    return m_station->db()
        ->QueryValue(QStringLiteral("SELECT res_nr FROM treservation WHERE ankunft=? AND status NOT IN (3, 5)"
                                    " ORDER BY res_nr LIMIT 1"),
                     {today})
        .toInt();
}

QStringList tst_MainWindowServer::barsOf(int reservationNumber) const
{
    QStringList labels;
    ReservationModel *model = m_window->gridModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 1; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (cell.data(ReservationModel::ResNrRole).toInt() == reservationNumber)
                labels << cell.data().toString();
        }
    }
    return labels;
}

int tst_MainWindowServer::offlineBars() const
{
    return m_window->legendToolBar()->findChildren<StatusBarRectangle *>().size();
}

void tst_MainWindowServer::windowShowsTheHouse()
{
    const int reservation = arrivingToday();
    QVERIFY(reservation > 0);
    const QString host = m_station->remote()->host();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Demo Hostel (%1) - Online").arg(host));
    QVERIFY(m_window->gridModel()->rowCount() > 8);
    // The grid opens on yesterday, so today's arrival stands in it.
    QVERIFY(!barsOf(reservation).isEmpty());
    QCOMPARE(int(m_window->legendEntries().size()), 4);
    QCOMPARE(offlineBars(), 0);
    clSidebarElement *arrivals = m_window->docks().at(clSidebarElement::Arrivals);
    QStringList keys;
    for (int row = 0; row < arrivals->listWidget()->count(); ++row)
        keys << arrivals->listWidget()->item(row)->data(Qt::UserRole).toString();
    QVERIFY(keys.contains(QString::number(reservation)));
}

void tst_MainWindowServer::connectionStateFollowsTheServer()
{
    clAnswerScript &answers = m_station->answers();
    answers.questions.clear();
    m_station->stopServer();
    // The update passes find the server gone; after their retries and a
    // failed login the station works offline.
    thUpdate pass(m_station->db());
    for (int tries = 0; tries < 6 && m_station->remote()->IsOnline(0); ++tries)
        pass.processSync();
    QTRY_VERIFY(m_window->windowTitle().endsWith(QStringLiteral(" - Offline")));
    QCOMPARE(offlineBars(), 2);
    QVERIFY(fileEntry(SelvarinMainWindow::CommandConnect)->isEnabled());
    QVERIFY(!answers.shown().isEmpty());

    QVERIFY(m_station->startServer());
    fileEntry(SelvarinMainWindow::CommandConnect)->trigger();
    QTRY_VERIFY(m_window->windowTitle().endsWith(QStringLiteral(" - Online")));
    QCOMPARE(offlineBars(), 0);
    QVERIFY(fileEntry(SelvarinMainWindow::CommandDisconnect)->isEnabled());
}

QTEST_MAIN(tst_MainWindowServer)
#include "tst_mainwindowserver.moc"
