#include "DlgResolveConflicts.h"
#include "SelvarinMainWindow.h"
#include "clDB.h"
#include "clMainWindowFixture.h"
#include "clRecordNames.h"
#include "clReplayStation.h"
#include "clUpdateWaiter.h"
#include "modalDialogs.h"

#include <QAction>
#include <QListView>
#include <QtTest>

// "Resolve conflicts" left open while the update pass brings what other
// desks did: the whole program (main window, update pass) against the local
// booking server.
class tst_ConflictListPass : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openListFollowsThePass();
    void selectedStayStaysSelectedOverTheReplay();

private:
    // Two stays booked here in one bed, offset days on: the second one's
    // number, whose person waits in the bed conflict.
    int bookTwiceInOneBed(int bedIndex, int offset);
    QString entryOf(int resNr) const;

    clReplayStation &station() const { return m_desk->station(); }

    std::unique_ptr<clMainWindowFixture> m_desk;
};

void tst_ConflictListPass::initTestCase()
{
    m_desk = std::make_unique<clMainWindowFixture>();
    QVERIFY(m_desk->isReady());
    station().startUpdatePass();
    QVERIFY(QTest::qWaitForWindowExposed(m_desk->showWindow()));
}

void tst_ConflictListPass::cleanupTestCase()
{
    m_desk.reset();
}

int tst_ConflictListPass::bookTwiceInOneBed(int bedIndex, int offset)
{
    int second = 0;
    for (int i = 0; i < 2; ++i) {
        clDict record = station().newRecord(bedIndex, 1, offset, 2);
        record.insert(QStringLiteral("allowKonflikt"), 1);
        second = station().db()->UpdateReservation(record, 0);
    }
    return second;
}

QString tst_ConflictListPass::entryOf(int resNr) const
{
    return DlgResolveConflicts::tr("BedConflictEntry %1").arg(clRecordNames::reservation(*station().db(), resNr));
}

// The desk opens the list and selects a stay in a bed conflict. Meanwhile
// another desk deletes a stay listed above it and books a stay into a bed
// taken here. After the pass the list names the new conflict and no longer
// the deleted stay, and the desk's stay is still the one selected, though
// its row moved.
void tst_ConflictListPass::openListFollowsThePass()
{
    clDB *db = station().db();
    const int offset = int(station().firstDay().daysTo(db->lastDay())) - 12;
    const int settled = bookTwiceInOneBed(3, offset);
    const int selected = bookTwiceInOneBed(4, offset);
    QVERIFY(settled > 0 && selected > 0);
    clUpdateWaiter::waitForPass();
    db->CountConflicts();
    m_desk->window()->RefreshData(true);
    const QString settledEntry = entryOf(settled);
    const QString selectedEntry = entryOf(selected);

    int added = 0;
    bool followed = false;
    QStringList listed;
    QString current;
    whenShown<DlgResolveConflicts>([&](DlgResolveConflicts *dialog) {
        auto *list = dialog->findChild<QListView *>(QStringLiteral("listViewConflicts"));
        list->setCurrentIndex(list->model()->index(dialog->entries().indexOf(selectedEntry), 0));
        clDict elsewhere = station().newRecord(3, 1, offset, 2);
        elsewhere.insert(QStringLiteral("allowKonflikt"), 1);
        added = station()
                    .sendAsOtherStation(QStringLiteral("desk2"), QStringLiteral("updatereservation.php"), elsewhere)
                    .value(QStringLiteral("res_nr"))
                    .toInt();
        station().sendAsOtherStation(QStringLiteral("desk2"), QStringLiteral("deletereservation.php"),
                                     {{QStringLiteral("res_nr"), settled}});
        clUpdateWaiter::waitForPass();
        followed = QTest::qWaitFor([&] {
            listed = dialog->entries();
            return added > 0 && listed.contains(entryOf(added)) && !listed.contains(settledEntry);
        });
        current = list->currentIndex().data().toString();
        dialog->close();
    });
    m_desk->window()->resolveConflictAction()->trigger();
    QVERIFY2(followed, qPrintable(listed.join(QLatin1Char('\n'))));
    QCOMPARE(current, selectedEntry);
}

// The desk selects a stay booked into a taken bed while the station was
// offline. The replay, run while the list is open, stores both stays under
// the server's numbers: the entry now names the stay by its new number and
// is still the one selected.
void tst_ConflictListPass::selectedStayStaysSelectedOverTheReplay()
{
    clDB *db = station().db();
    const int offset = int(station().firstDay().daysTo(db->lastDay())) - 20;
    station().goOffline(QStringLiteral("test"));
    const int booked = bookTwiceInOneBed(5, offset);
    QVERIFY(booked < 0);
    db->CountConflicts();
    m_desk->window()->RefreshData(true);
    const QString bookedEntry = entryOf(booked);

    int stored = 0;
    bool replayed = false;
    QStringList listed;
    QString current;
    whenShown<DlgResolveConflicts>([&](DlgResolveConflicts *dialog) {
        auto *list = dialog->findChild<QListView *>(QStringLiteral("listViewConflicts"));
        list->setCurrentIndex(list->model()->index(dialog->entries().indexOf(bookedEntry), 0));
        replayed = station().reconnect();
        stored = station().serverValue(QStringLiteral("SELECT MAX(res_nr) FROM treservation")).toInt();
        m_desk->window()->RefreshData(true);
        listed = dialog->entries();
        current = list->currentIndex().data().toString();
        dialog->close();
    });
    m_desk->window()->resolveConflictAction()->trigger();
    QVERIFY(replayed);
    QVERIFY2(listed.contains(entryOf(stored)), qPrintable(listed.join(QLatin1Char('\n'))));
    QCOMPARE(current, entryOf(stored));
}

QTEST_MAIN(tst_ConflictListPass)
#include "tst_conflictlistpass.moc"
