#include "DlgEditReservation.h"
#include "SelvarinMainWindow.h"
#include "clDB.h"
#include "clMainWindowFixture.h"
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
    clReplayStation &station() const { return m_desk->station(); }

    std::unique_ptr<clMainWindowFixture> m_desk;
};

void tst_SearchOffline::initTestCase()
{
    m_desk = std::make_unique<clMainWindowFixture>();
    QVERIFY(m_desk->isReady());
    m_desk->showWindow();
}

void tst_SearchOffline::cleanupTestCase()
{
    m_desk.reset();
}

// Its number typed into the search box and Enter open its editor.
void tst_SearchOffline::offlineReservationOpensFromTheSearchBox()
{
    station().goOffline(QStringLiteral("test"));
    clDict record = station().newRecord(0, 1, 12, 2);
    const int booked = station().db()->UpdateReservation(record, 0);
    QVERIFY(booked < 0);
    QComboBox *box = m_desk->window()->searchBox();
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
