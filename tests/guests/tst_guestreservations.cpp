/*
 * Checks the guest reservations table model and the view made for it. The model is filled either
 * directly through setRows from sampleRows, or by loadGuest from a replica database. It shows
 * status, reservation number, arrival and nights in four read-only columns and sorts in place. The
 * view refuses a five-column standard model and null; given the reservations model, it sorts by
 * arrival, latest first, and sorts again when its header's sort indicator changes. column1 reads
 * the reservation numbers back in row order, which is how the order tests observe their result.
 */
#include "EditGuestReservationsModel.h"
#include "EditGuestReservationsView.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// Builds a row from the four values the model's columns show.
EditGuestReservationRow makeRow(const QString &status, int resNr, const QDate &arrival, int nights)
{
    EditGuestReservationRow row;
    row.status = status;
    row.resNr = resNr;
    row.arrival = arrival;
    row.nights = nights;
    return row;
}

QList<EditGuestReservationRow> sampleRows()
{
    // Each column orders these four rows differently. Statuses ! F N x ascend in character order
    // as numbers 7 9 12 30. Arrivals ascend as 9 (invalid date), 30, 12, 7. Nights ascend as 30
    // (1), 12 (2), 9 (3), 7 (5).
    return {makeRow("N", 12, QDate(2025, 3, 1), 2), makeRow("!", 7, QDate(2026, 1, 10), 5),
            makeRow("x", 30, QDate(2024, 12, 31), 1), makeRow("F", 9, QDate(), 3)};
}

// Column 1 holds the reservation number, so this lists the numbers from top to bottom.
QList<int> column1(const QAbstractItemModel &model)
{
    QList<int> numbers;
    for (int row = 0; row < model.rowCount(); ++row)
        numbers << model.index(row, 1).data().toInt();
    return numbers;
}

// ankunft is stored as a number such as 20260110, which the model must show as the date
// 10/01/2026. status is a numeric code.
bool insertReservation(clTestDB &test, int id, int resNr, int guest, const QVariant &arrival,
                       int nights, int status)
{
    return test.insert("treservation", {{"reservation_id", id}, {"res_nr", resNr},
                                        {"id_gast", guest}, {"ankunft", arrival},
                                        {"dauer", nights}, {"status", status}});
}

// A person row ties a guest to a reservation. loadGuest must find reservations through these links
// as well as through the reservation's own guest.
bool insertPerson(clTestDB &test, int id, int reservation, int guest)
{
    return test.insert("tperson", {{"person_id", id}, {"id_reservation", reservation},
                                   {"id_gast", guest}});
}

} // namespace

class tst_GuestReservations : public QObject
{
    Q_OBJECT

private slots:
    void modelPassesTester();
    void dataAndHeaders();
    void sortByColumn_data();
    void sortByColumn();
    void sortKeepsSelection();
    void sortIgnoresUnknownColumns();
    void resNrBounds();
    void loadFromReplica();
    void loadWithFailingStatement();
    void viewRefusesOtherModels();
    void viewShowsLatestArrivalFirst();
};

void tst_GuestReservations::modelPassesTester()
{
    EditGuestReservationsModel model;
    // Every column is sorted both ways, then the rows are emptied and refilled, all under the
    // tester, so every one of these changes must keep Qt's model rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(sampleRows());
    for (int column = 0; column < 4; ++column) {
        model.sort(column, Qt::AscendingOrder);
        model.sort(column, Qt::DescendingOrder);
    }
    model.setRows({});
    model.setRows(sampleRows());
}

void tst_GuestReservations::dataAndHeaders()
{
    EditGuestReservationsModel model;
    model.setRows(sampleRows());
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.index(1, 0).data().toString(), QString("!"));
    QCOMPARE(model.index(1, 1).data(), QVariant(7));
    // Dates show as day/month/year with leading zeros, and the row with an invalid date shows an
    // empty string.
    QCOMPARE(model.index(1, 2).data().toString(), QString("10/01/2026"));
    QCOMPARE(model.index(1, 3).data(), QVariant(5));
    QCOMPARE(model.index(3, 2).data().toString(), QString());
    // Only the display role carries data. Edit and tooltip roles are empty, matching flags that
    // allow selection but no editing.
    QVERIFY(!model.index(1, 1).data(Qt::EditRole).isValid());
    QVERIFY(!model.index(1, 1).data(Qt::ToolTipRole).isValid());
    QCOMPARE(model.flags(model.index(0, 0)),
             Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);

    const QStringList headers{"S", "Res. no.", "Arrival", "D"};
    for (int section = 0; section < 4; ++section)
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), headers.at(section));
    // Section 4, the vertical header and the tooltip role of the header all give nothing.
    QVERIFY(!model.headerData(4, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

void tst_GuestReservations::sortByColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("numbers");
    // Status sorts by its character code: ! < F < N < x.
    QTest::newRow("state ascending") << 0 << int(Qt::AscendingOrder) << QList<int>{7, 9, 12, 30};
    QTest::newRow("state descending") << 0 << int(Qt::DescendingOrder) << QList<int>{30, 12, 9, 7};
    QTest::newRow("number ascending") << 1 << int(Qt::AscendingOrder) << QList<int>{7, 9, 12, 30};
    QTest::newRow("number descending") << 1 << int(Qt::DescendingOrder) << QList<int>{30, 12, 9, 7};
    // An unreadable arrival sorts before every date.
    QTest::newRow("arrival ascending") << 2 << int(Qt::AscendingOrder) << QList<int>{9, 30, 12, 7};
    QTest::newRow("arrival descending") << 2 << int(Qt::DescendingOrder) << QList<int>{7, 12, 30, 9};
    QTest::newRow("nights ascending") << 3 << int(Qt::AscendingOrder) << QList<int>{30, 12, 9, 7};
    QTest::newRow("nights descending") << 3 << int(Qt::DescendingOrder) << QList<int>{7, 9, 12, 30};
}

void tst_GuestReservations::sortByColumn()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QList<int>, numbers);
    EditGuestReservationsModel model;
    model.setRows(sampleRows());
    model.sort(column, Qt::SortOrder(order));
    QCOMPARE(column1(model), numbers);
}

void tst_GuestReservations::sortKeepsSelection()
{
    EditGuestReservationsModel model;
    model.setRows(sampleRows());
    // Row 0 holds number 12. After an ascending sort by number, 12 is third (7, 9, 12, 30), and
    // the persistent index must have moved with it.
    QPersistentModelIndex selected = model.index(0, 1);
    QCOMPARE(selected.data(), QVariant(12));
    model.sort(1, Qt::AscendingOrder);
    QCOMPARE(selected.row(), 2);
    QCOMPARE(selected.data(), QVariant(12));
    // resNr takes the row as it is after the sort.
    QCOMPARE(model.resNr(selected.row()), 12);
}

void tst_GuestReservations::sortIgnoresUnknownColumns()
{
    EditGuestReservationsModel model;
    model.setRows(sampleRows());
    QSignalSpy changes(&model, &QAbstractItemModel::layoutChanged);
    // Columns 4 and -1 are outside the four columns. The model sends no layoutChanged, and the
    // rows keep the order of sampleRows.
    model.sort(4);
    model.sort(-1);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(column1(model), (QList<int>{12, 7, 30, 9}));
}

void tst_GuestReservations::resNrBounds()
{
    EditGuestReservationsModel model;
    model.setRows(sampleRows());
    // resNr gives 0 for a row below 0 or at rowCount; otherwise it gives that row's number.
    QCOMPARE(model.resNr(-1), 0);
    QCOMPARE(model.resNr(4), 0);
    QCOMPARE(model.resNr(0), 12);
    QCOMPARE(model.resNr(3), 9);
}

void tst_GuestReservations::loadFromReplica()
{
    clTestDB test(clTestDB::WithReplica);
    QVERIFY(test.isOpen());
    const int guest = 501;
    // Main guest of 1 and also the guest of two of its persons: listed once.
    QVERIFY(insertReservation(test, 1, 1001, guest, 20250301, 2, 0));
    QVERIFY(insertPerson(test, 11, 1, guest));
    QVERIFY(insertPerson(test, 12, 1, guest));
    // Guest of a person only, checked in.
    QVERIFY(insertReservation(test, 2, 1002, 77, 20260110, 5, 3));
    QVERIFY(insertPerson(test, 21, 2, guest));
    // Same arrival as 1: the smaller number comes first.
    QVERIFY(insertReservation(test, 3, 999, guest, 20250301, 1, 5));
    // Someone else's.
    QVERIFY(insertReservation(test, 4, 1004, 78, 20270101, 1, 0));
    // A person row with guest 0 exists, yet loadGuest(0) below still yields no rows.
    QVERIFY(insertPerson(test, 41, 4, 0));

    EditGuestReservationsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.loadGuest(guest);
    // The latest arrival comes first, so 1002 leads. 1001 appears only once, although guest 501 is
    // linked to it three times.
    QCOMPARE(column1(model), (QList<int>{1002, 999, 1001}));
    // Status codes 3 and 5 show as '!' and 'x'. The cell for status 0 is compared with the first
    // character of moCommon::statusName(0, false, false).
    QCOMPARE(model.index(0, 0).data().toString(), QString("!"));
    QCOMPARE(model.index(1, 0).data().toString(), QString("x"));
    QCOMPARE(model.index(2, 0).data().toString(), moCommon::statusName(0, false, false).left(1));
    QCOMPARE(model.index(0, 2).data().toString(), QString("10/01/2026"));
    QCOMPARE(model.index(0, 3).data(), QVariant(5));

    model.loadGuest(0);
    QCOMPARE(model.rowCount(), 0);
}

void tst_GuestReservations::loadWithFailingStatement()
{
    clTestDB test(clTestDB::WithReplica);
    EditGuestReservationsModel model;
    model.setRows(sampleRows());
    // A failing statement drops the rows set earlier instead of keeping them.
    model.load("SELECT status FROM no_such_table");
    QCOMPARE(model.rowCount(), 0);
}

void tst_GuestReservations::viewRefusesOtherModels()
{
    EditGuestReservationsView view;
    QStandardItemModel five(3, 5);
    // The five-column model is refused and the view keeps no model. Passing null afterwards leaves
    // it without one too.
    view.setReservationsModel(&five);
    QVERIFY(!view.model());
    view.setReservationsModel(nullptr);
    QVERIFY(!view.model());
}

void tst_GuestReservations::viewShowsLatestArrivalFirst()
{
    EditGuestReservationsView view;
    // Whole-row selection, sorting and the dialog font's family and size are all set before any
    // model is given.
    QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(view.isSortingEnabled());
    QCOMPARE(view.font().family(), moCommon::instance()->dialogFont().family());
    QCOMPARE(view.font().pointSize(), moCommon::instance()->dialogFont().pointSize());

    EditGuestReservationsModel model;
    model.setRows(sampleRows());
    // Setting the model sorts it at once by arrival, descending: 7 (2026), 12 (2025), 30 (2024),
    // then 9 with no date. The header's indicator shows column 2, descending.
    view.setReservationsModel(&model);
    QCOMPARE(view.model(), &model);
    QCOMPARE(model.resNr(0), 7);
    QCOMPARE(column1(model), (QList<int>{7, 12, 30, 9}));
    QCOMPARE(view.horizontalHeader()->sortIndicatorSection(), 2);
    QCOMPARE(view.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The vertical header is hidden and rows take moCommon's table row height. Only the number
    // column stretches; the others fit their contents.
    QVERIFY(view.verticalHeader()->isHidden());
    QCOMPARE(view.verticalHeader()->defaultSectionSize(), moCommon::instance()->dialogTableRowHeight());
    QCOMPARE(view.horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QCOMPARE(view.horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    QCOMPARE(view.horizontalHeader()->sectionResizeMode(2), QHeaderView::ResizeToContents);
    QCOMPARE(view.horizontalHeader()->sectionResizeMode(3), QHeaderView::ResizeToContents);

    // A click on the number header sorts by it.
    view.horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    // Changing the indicator alone sorts the model again, here by number, ascending.
    QCOMPARE(column1(model), (QList<int>{7, 9, 12, 30}));
}

QTEST_MAIN(tst_GuestReservations)
#include "tst_guestreservations.moc"
