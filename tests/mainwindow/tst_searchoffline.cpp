#include "DlgEditReservation.h"
#include "SelvarinMainWindow.h"
#include "clDB.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QComboBox>
#include <QtTest>

// A reservation booked while the station is offline carries a number below
// zero until the replay; the desk finds it from the main window's search
// box as any other. The whole program against the local booking server.
class tst_SearchOffline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void offlineReservationOpensFromTheSearchBox();

private:
    std::unique_ptr<clReplayStation> m_station;
    SelvarinMainWindow *m_window = nullptr;
};

void tst_SearchOffline::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    m_station->useUser(QStringLiteral("admin"), true);
    DlgEditReservation::installEditorServices();
    moCommon::instance()->loadLookupLists();
    m_station->db()->ReadDateRange();
    m_window = new SelvarinMainWindow;
    m_window->InitSelvarin();
    m_window->show();
}

void tst_SearchOffline::cleanupTestCase()
{
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
    delete m_window;
    if (m_station)
        m_station->db()->StopUpdateThread();
    m_station.reset();
}

// Its number typed into the search box and Enter open its editor.
void tst_SearchOffline::offlineReservationOpensFromTheSearchBox()
{
    m_station->goOffline(QStringLiteral("test"));
    clDict record = m_station->newRecord(0, 1, 12, 2);
    const int booked = m_station->db()->UpdateReservation(record, 0);
    QVERIFY(booked < 0);
    QComboBox *box = m_window->searchBox();
    box->setFocus();
    box->clearEditText();
    QTest::keyClicks(box, QString::number(booked));
    QTest::keyClick(box, Qt::Key_Return);
    const QList<DlgEditResPtr *> holders = moCommon::instance()->resHolders();
    QVERIFY(!holders.isEmpty());
    auto *editor = dynamic_cast<DlgEditReservation *>(holders.last()->editor());
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
}

QTEST_MAIN(tst_SearchOffline)
#include "tst_searchoffline.moc"
