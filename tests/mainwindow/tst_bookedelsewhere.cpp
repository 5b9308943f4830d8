/*
 * Runs the whole program against the local booking server and checks what happens when the grid's
 * user picks two nights that another station has just booked. The test books a free bed's two
 * nights through the server as another station, so the grid still shows them free. It then selects
 * them by keyboard or mouse in a given language. It checks that the translated message names the
 * room, bed letter and nights, that no reservation or editor is added, and that the update pass
 * then draws the other booking. freeTwoNights finds the cells, and serverReservations counts the
 * server's rows before and after.
 */
#include "DlgEditReservation.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "SelvarinMainWindow.h"
#include "clAnswerScript.h"
#include "clBedNights.h"
#include "clDB.h"
#include "clMainWindowFixture.h"
#include "clReplayStation.h"
#include "clTestTranslator.h"
#include "moCommon.h"
#include "shownDate.h"
#include "sqlText.h"

#include <QtTest>

// Two nights chosen in the grid that another station booked a moment ago,
// before the update pass brought that booking here: the whole program (main
// window, update pass, editors) against the local booking server.
class tst_BookedElsewhere : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void nightsBookedElsewhereAreNamed_data();
    void nightsBookedElsewhereAreNamed();

private:
    // The first cell of two free nights of a regular bed in the grid.
    QModelIndex freeTwoNights() const;
    int serverReservations();

    clReplayStation &station() const { return m_desk->station(); }
    SelvarinMainWindow *window() const { return m_desk->window(); }

    std::unique_ptr<clMainWindowFixture> m_desk;
};

void tst_BookedElsewhere::initTestCase()
{
    m_desk = std::make_unique<clMainWindowFixture>();
    QVERIFY(m_desk->isReady());
    // The update pass has to run, or the other station's booking never reaches the grid for the
    // final check.
    station().startUpdatePass();
    QVERIFY(QTest::qWaitForWindowExposed(m_desk->showWindow()));
}

void tst_BookedElsewhere::cleanupTestCase()
{
    m_desk.reset();
}

QModelIndex tst_BookedElsewhere::freeTwoNights() const
{
    const ReservationModel *grid = window()->gridModel();
    // The search starts at column 3, and the bound keeps column + 1 inside the grid so both nights
    // exist.
    for (int column = 3; column + 1 < grid->columnCount(); ++column) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            // Rows with a negative bed id and mattress rows are skipped, so only regular beds
            // qualify.
            if (grid->bedIdOfRow(row) < 0 || grid->isMattressRow(row))
                continue;
            const QModelIndex first = grid->index(row, column);
            if (grid->allCellsFree({first, grid->index(row, column + 1)}))
                return first;
        }
    }
    // An invalid index means no bed has two free nights; the test then fails at its validity
    // check.
    return QModelIndex();
}

int tst_BookedElsewhere::serverReservations()
{
    // The count is taken on the server, so it shows whether the attempt stored anything there.
    return station().serverValue(QStringLiteral("SELECT COUNT(*) FROM treservation")).toInt();
}

void tst_BookedElsewhere::nightsBookedElsewhereAreNamed_data()
{
    // Each row runs the same scenario: byKeys marks with Shift+Right and Return, otherwise the
    // cells are selected and the first is double-clicked.
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<QString>("language");
    QTest::newRow("keys, English") << true << "en";
    QTest::newRow("mouse, German") << false << "de";
}

// The user is told in words which bed and nights another station booked and
// that nothing was stored; no editor opens, and the grid shows the other
// booking at once.
void tst_BookedElsewhere::nightsBookedElsewhereAreNamed()
{
    QFETCH(bool, byKeys);
    QFETCH(QString, language);
    // The translator must load before any text is built, so the expected message and the shown one
    // use the same language.
    clTestTranslator translator(language);
    QVERIFY2(translator.isLoaded(), qPrintable(translator.path()));
    translator.install();

    ReservationView *view = window()->gridView();
    ReservationModel *grid = window()->gridModel();
    const QModelIndex first = freeTwoNights();
    QVERIFY(first.isValid());
    const QModelIndex second = first.sibling(first.row(), first.column() + 1);
    const int bed = grid->bedIdOfRow(first.row());
    // Column 1 holds the view's start date, so column c is that date plus c - 1 days; column 3
    // gives start + 2.
    const QDate arrival = grid->viewInfo().startDate().addDays(first.column() - 1);

    clDict theirs = station().newRecord(0, 1, 0, 2);
    theirs.insert(QStringLiteral("id_bett0"), bed);
    theirs.insert(QStringLiteral("ankunft"), dateKeyText(arrival));
    // Departure two days after arrival covers exactly the two selected nights.
    theirs.insert(QStringLiteral("abreise"), dateKeyText(arrival.addDays(2)));
    const clDict booked = station().sendAsOtherStation(QStringLiteral("desk2"),
                                                       QStringLiteral("updatereservation.php"), theirs);
    QVERIFY(clDB::ReplyOk(booked));
    const int otherNumber = booked.value(QStringLiteral("res_nr")).toInt();
    QVERIFY(otherNumber > 0);
    // The cells are still free here because only the server holds the other booking, not the
    // replica.
    QVERIFY(grid->allCellsFree({first, second}));
    const int stored = serverReservations();
    const int editors = moCommon::instance()->resHolders().size();
    // Clearing the questions leaves shown() with only what this attempt produces.
    station().answers().questions.clear();

    // Scrolling first keeps visualRect(first) on screen for the double click.
    view->scrollTo(first);
    if (byKeys) {
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(first);
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(view->selectionModel()->selectedIndexes().size(), 2);
        QTest::keyClick(view, Qt::Key_Return);
    } else {
        view->selectionModel()->select(QItemSelection(first, second), QItemSelectionModel::ClearAndSelect);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(first).center());
    }

    QTRY_VERIFY(!station().answers().shown().isEmpty());
    const clDict name = station().db()->QueryRecord(
        QStringLiteral("SELECT tzimmer.bezeichnung AS zimmer, buchstabe FROM tbett"
                       " JOIN tzimmer ON id_zimmer=zimmer_id WHERE bett_id=?"),
        {bed});
    // The expected nights are both dates in shown form, joined by a comma and space.
    const QString nights = shownDate(arrival) + QStringLiteral(", ") + shownDate(arrival.addDays(1));
    // The inner template takes room, bed letter and nights, and the outer template wraps it.
    const QString told = clBedNights::tr("BookedElsewhere %1")
                             .arg(clBedNights::tr("BookedElsewhereBed %1 %2 %3")
                                      .arg(name.value(QStringLiteral("zimmer")).toString(),
                                           name.value(QStringLiteral("buchstabe")).toString(), nights));
    QStringList shown;
    for (const clMessageQuestion &question : station().answers().shown())
        shown << question.text;
    QVERIFY2(shown.contains(told), qPrintable(shown.join(QLatin1Char('|'))));
    // The first line of the loaded translation must begin the built text, which proves the
    // template was translated and not left as its key.
    QVERIFY(told.startsWith(translator.text("clBedNights", "BookedElsewhere %1").section(QLatin1Char('\n'), 0, 0)));
    QVERIFY(shown.filter(QStringLiteral("person without nights")).isEmpty());
    QCOMPARE(serverReservations(), stored);
    QCOMPARE(moCommon::instance()->resHolders().size(), editors);
    // The grid shows the other station's booking on both nights.
    QTRY_COMPARE(grid->index(first.row(), first.column()).data(ReservationModel::ResNrRole).toInt(), otherNumber);
    QVERIFY(!grid->allCellsFree({first, second}));
}

QTEST_MAIN(tst_BookedElsewhere)
#include "tst_bookedelsewhere.moc"
