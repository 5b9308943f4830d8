/*
 * Checks two models against a replica test database: the guest's category list, whose check boxes
 * mirror the guest-to-category link table, and the guest search result list with its tooltips,
 * headers and text sort. QtTest runs init before each test function and cleanup after it. init
 * builds a fresh replica and seeds three categories and the links for guests 40 and 41, so every
 * function starts from the same rows. Each model is wrapped in QAbstractItemModelTester, so any
 * breach of Qt's model rules during a test fails that test too.
 */
#include "EditGuestKategorienModel.h"
#include "FindGuestResultateModel.h"
#include "clTestDB.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// The guest categories with their check boxes and the guest search's result
// list, read from a fixture replica.
class tst_guestmodels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void categoriesTickedFromLinks();
    void categoriesCheckBoxes();
    void resultsLoadAndShow();
    void resultsSortAsText_data();
    void resultsSortAsText();

private:
    void loadResults(FindGuestResultateModel &model);

    // Owns the database for the running test function. init creates it and cleanup resets it, so
    // no rows carry over from one function to the next.
    std::unique_ptr<clTestDB> m_test;
};

void tst_guestmodels::init()
{
    m_test.reset(new clTestDB(clTestDB::WithReplica));
    QVERIFY(m_test->isOpen());
    // Ids are inserted out of numeric order with rising pos (7 gets 1, 2 gets 2, 9 gets 3). That
    // lets the tests tell an order by pos from an order by id: row 0 must be Kat 7.
    int pos = 0;
    for (int id : {7, 2, 9})
        QVERIFY(m_test->insert("tkat_gast", {{"kat_gast_id", id}, {"id_hostel", 1},
                                             {"bezeichnung", QString("Kat %1").arg(id)}, {"pos", ++pos}}));
    // Guest 40 is linked to 9 and 7, in that order. Guest 41 is linked only to 2, which must not
    // show as ticked in guest 40's list.
    QVERIFY(m_test->insert("tgast_x_kat", {{"id_gast", 40}, {"id_kategorie", 9}}));
    QVERIFY(m_test->insert("tgast_x_kat", {{"id_gast", 40}, {"id_kategorie", 7}}));
    QVERIFY(m_test->insert("tgast_x_kat", {{"id_gast", 41}, {"id_kategorie", 2}}));
}

void tst_guestmodels::cleanup()
{
    m_test.reset();
}

void tst_guestmodels::categoriesTickedFromLinks()
{
    EditGuestKategorienModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.loadGuest(40);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 1);
    // Row 0 is the category with pos 1, although 2 is the smallest id.
    QCOMPARE(model.index(0, 0).data().toString(), QString("Kat 7"));
    // The expected ids follow the row order (7, 2, 9) with 2 left out; here that is also ascending
    // order.
    QCOMPARE(model.checkedIds(), (QList<int>{7, 9}));
    // Guest 0 has no links: all three categories still appear, and none is ticked.
    model.loadGuest(0);
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(model.checkedIds().isEmpty());
    // A failing statement leaves the model empty instead of keeping the earlier rows.
    model.load("SELECT * FROM no_such_table");
    QCOMPARE(model.rowCount(), 0);
}

void tst_guestmodels::categoriesCheckBoxes()
{
    EditGuestKategorienModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.loadGuest(40);
    const QModelIndex first = model.index(0, 0);
    QVERIFY(model.flags(first) & Qt::ItemIsUserCheckable);
    QCOMPARE(first.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!first.data(Qt::ToolTipRole).isValid());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Ticking row 1 (id 2) must send exactly one dataChanged.
    QVERIFY(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(changed.count(), 1);
    // Partly checked counts as not ticked.
    QVERIFY(model.setData(first, Qt::PartiallyChecked, Qt::CheckStateRole));
    // Only the check state can be set; a plain edit is refused.
    QVERIFY(!model.setData(first, "x", Qt::EditRole));
    // Row 0 was set to partial and drops out, row 1 was ticked, and row 2 stays ticked from its
    // link: the result is 2 and 9.
    QCOMPARE(model.checkedIds(), (QList<int>{2, 9}));
}

void tst_guestmodels::loadResults(FindGuestResultateModel &model)
{
    // A literal SELECT takes the place of a search, so the rows are fixed. Two surnames differ
    // only in case, one remark spans two lines, and the reservation numbers '9' and '10,12' order
    // differently as text than as numbers.
    model.load("SELECT 1 as gast_id, 'Berg' as name, 'Ida' as vorname, 'DE' as land,"
               " 'line one\nline two' as bemerkungen, 'Kat 7' as kats, '9' as resno"
               " UNION ALL SELECT 2, 'Adler', 'Bo', 'CH', '', '', '10,12'"
               " UNION ALL SELECT 3, 'adler', 'Cy', '', '', '', ''");
}

void tst_guestmodels::resultsLoadAndShow()
{
    FindGuestResultateModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    loadResults(model);
    QCOMPARE(model.rowCount(), 3);
    // Seven columns are selected but six are shown. gast_id is kept for gastId but not displayed,
    // so name lands in column 0, the remark in column 3 and kats in column 4.
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(model.index(0, 0).data().toString(), QString("Berg"));
    QCOMPARE(model.index(0, 4).data().toString(), QString("Kat 7"));
    // The remark column gives its full multi-line text as a tooltip; the country column gives
    // none.
    QCOMPARE(model.index(0, 3).data(Qt::ToolTipRole).toString(), QString("line one\nline two"));
    QVERIFY(!model.index(0, 2).data(Qt::ToolTipRole).isValid());
    QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QString("headerResno"));
    QVERIFY(!model.headerData(6, Qt::Horizontal).isValid());
    // gastId returns the hidden id of the index's row. An invalid index and row 3, one past the
    // end, both give 0.
    QCOMPARE(model.gastId(model.index(1, 0)), 2);
    QCOMPARE(model.gastId(QModelIndex()), 0);
    QCOMPARE(model.gastId(model.index(3, 0)), 0);
    model.load("SELECT gast_id FROM no_such_table");
    QCOMPARE(model.rowCount(), 0);
}

void tst_guestmodels::resultsSortAsText_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("guests");
    // Plain character order: upper case first, "10,12" before "9".
    QTest::newRow("name") << 0 << int(Qt::AscendingOrder) << QList<int>{2, 1, 3};
    QTest::newRow("name descending") << 0 << int(Qt::DescendingOrder) << QList<int>{3, 1, 2};
    // As text '' < '10,12' < '9', which gives 3, 2, 1; as numbers 9 would come before 10.
    QTest::newRow("reservations") << 5 << int(Qt::AscendingOrder) << QList<int>{3, 2, 1};
}

void tst_guestmodels::resultsSortAsText()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QList<int>, guests);
    FindGuestResultateModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    loadResults(model);
    // The persistent index on Berg must follow its row through the sort. A model reset would
    // invalidate it, so this shows the sort moves rows by layout change.
    QPersistentModelIndex berg = model.index(0, 0);
    model.sort(column, Qt::SortOrder(order));
    QList<int> sorted;
    for (int row = 0; row < model.rowCount(); ++row)
        sorted << model.gastId(model.index(row, 0));
    QCOMPARE(sorted, guests);
    QCOMPARE(berg.data().toString(), QString("Berg"));

    // A new load keeps the chosen order.
    loadResults(model);
    // After a fresh load, resort applies the column and order of the last sort again.
    model.resort();
    QCOMPARE(model.gastId(model.index(0, 0)), guests.first());
    // Column 6 is past the shown columns: this sort is ignored and the order stays.
    model.sort(6);
    QCOMPARE(model.gastId(model.index(0, 0)), guests.first());
}

QTEST_MAIN(tst_guestmodels)
#include "tst_guestmodels.moc"
