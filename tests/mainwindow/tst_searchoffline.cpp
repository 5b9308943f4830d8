#include "DlgEditReservation.h"
#include "DlgFindReservation.h"
#include "FindReservationResultateModel.h"
#include "SelvarinMainWindow.h"
#include "clDB.h"
#include "clMainWindowFixture.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// A reservation booked while the station is offline carries a number below
// zero until the replay; the desk finds it from the main window's search
// box as any other. Once the replay has stored it under the server's number,
// the temporary number the desk noted, or a search window still listing it,
// leads to that number: the temporary one may by then name the next
// reservation booked offline. The whole program against the local booking
// server.
class tst_SearchOffline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void typedNumberOpensIt_data();
    void typedNumberOpensIt();
    void searchWindowOpensItAfterTheReplay();

private:
    clReplayStation &station() const { return m_desk->station(); }
    int bookOffline(int dayOffset, const QString &remark);
    int serverNumber(const QString &remark);
    void replay();
    void type(const QString &text);
    int openedNumber();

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

int tst_SearchOffline::bookOffline(int dayOffset, const QString &remark)
{
    station().goOffline(QStringLiteral("test"));
    clDict record = station().newRecord(0, 1, dayOffset, 2);
    record.insert(QStringLiteral("bemerkung"), remark);
    return station().db()->UpdateReservation(record, 0);
}

int tst_SearchOffline::serverNumber(const QString &remark)
{
    return station().serverValue(QStringLiteral("SELECT res_nr FROM treservation WHERE bemerkung=?"), {remark}).toInt();
}

void tst_SearchOffline::replay()
{
    QVERIFY(station().reconnect());
    station().applyServerChanges();
}

void tst_SearchOffline::type(const QString &text)
{
    QComboBox *box = m_desk->window()->searchBox();
    box->setFocus();
    box->clearEditText();
    QTest::keyClicks(box, text);
}

// The number of the one editor open, which is closed again; 0 for none.
int tst_SearchOffline::openedNumber()
{
    const QList<DlgEditResPtr *> holders = moCommon::instance()->resHolders();
    if (holders.size() != 1)
        return 0;
    auto *editor = dynamic_cast<DlgEditReservation *>(holders.first()->editor());
    const int number = editor && editor->isVisible() ? editor->reservationNumber() : 0;
    holders.first()->destroyNow();
    return number;
}

void tst_SearchOffline::typedNumberOpensIt_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("replayed");
    QTest::newRow("booked offline") << 12 << false;
    QTest::newRow("renumbered by the replay") << 16 << true;
}

// Its number, as the grid shows it, typed into the search box and Enter
// open its editor.
void tst_SearchOffline::typedNumberOpensIt()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, replayed);
    const QString remark = QStringLiteral("typed ") + QTest::currentDataTag();
    const int booked = bookOffline(dayOffset, remark);
    QVERIFY(booked < 0);
    int expected = booked;
    if (replayed) {
        replay();
        expected = serverNumber(remark);
        QVERIFY(expected > 0);
    }
    type(QString::number(booked));
    QTRY_COMPARE(m_desk->window()->searchHitLabel()->text(), QStringLiteral("(1)"));
    QTest::keyClick(m_desk->window()->searchBox(), Qt::Key_Return);
    QCOMPARE(openedNumber(), expected);
}

// A search window left open across the replay opens the row chosen before
// it under the server's number, not the reservation booked offline next
// under the freed temporary number.
void tst_SearchOffline::searchWindowOpensItAfterTheReplay()
{
    replay();
    clDict record = station().newRecord(2, 1, 20, 2);
    record.insert(QStringLiteral("bemerkung"), QStringLiteral("kept open online"));
    QVERIFY(station().db()->UpdateReservation(record, 0) > 0);
    const QString remark = QStringLiteral("kept open offline");
    const int booked = bookOffline(20, remark);
    QVERIFY(booked < 0);

    type(QStringLiteral("kept open"));
    QTRY_COMPARE(m_desk->window()->searchHitLabel()->text(), QStringLiteral("(2)"));
    QTest::keyClick(m_desk->window()->searchBox(), Qt::Key_Return);
    DlgFindReservation *search = moCommon::instance()->findReservationDialog();
    QVERIFY(search && search->isVisible());
    FindReservationResultateModel *hits = search->resultModel();
    auto *table = search->findChild<QTableView *>(QStringLiteral("tableViewResultate"));
    QModelIndex hit;
    for (int row = 0; row < hits->rowCount(); ++row)
        if (hits->resNr(hits->index(row, 0)) == booked)
            hit = hits->index(row, FindReservationResultateModel::NameColumn);
    QVERIFY(hit.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(hit).center());

    replay();
    const int stored = serverNumber(remark);
    QVERIFY(stored > 0);
    QCOMPARE(bookOffline(24, QStringLiteral("booked offline next")), booked);
    QTest::mouseClick(search->findChild<QPushButton *>(QStringLiteral("pushButtonEdit")), Qt::LeftButton);
    QCOMPARE(openedNumber(), stored);
    search->close();
}

QTEST_MAIN(tst_SearchOffline)
#include "tst_searchoffline.moc"
