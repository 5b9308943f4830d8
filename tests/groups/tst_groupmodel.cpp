/*
 * Checks ReservationGroupModel's rows, columns, roles and totals against a replica database that
 * initTestCase fills once for all tests. init builds a new model for each test and attaches a
 * QAbstractItemModelTester, which fails the test on any break of the item-model contract.
 * loadGroup loads group 10 with a where clause and bound values, leaving out status 5 unless
 * showAll is set. The compact flag decides how the state column looks.
 */
#include "ReservationGroupModel.h"
#include "clDB.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// The group table over a fixture replica: three members of group 10 (one
// cancelled) and a reservation of no group. Member 110 has two persons, an
// empty bed and two payments; member 111 has only an empty bed, booked on
// the last two of its three nights, and an extra whose price changes in its
// stay.
class tst_groupmodel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void rowsAndTotals_data();
    void rowsAndTotals();
    void stateColumn_data();
    void stateColumn();
    void rowsThatDoNotExist();
    void editorFiguresChangeTheirRowAndTotals();

private:
    void loadGroup(bool showAll, bool compact = true);
    QString text(int row, int column, int role = Qt::DisplayRole) const;

    // The replica and its fixture rows are shared by every test; no test writes to them.
    std::unique_ptr<clTestDB> m_test;
    std::unique_ptr<ReservationGroupModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void tst_groupmodel::initTestCase()
{
    m_test.reset(new clTestDB(clTestDB::WithReplica));
    QVERIFY(m_test->isOpen());
    // Dates are yyyyMMdd integers. 113 has an unknown status 9 and a price with three decimals.
    const QList<clDict> reservations = {
        {{"reservation_id", 10}, {"res_nr", 110}, {"id_parent", 10}, {"status", 0},
         {"ankunft", 20270105}, {"abreise", 20270107}, {"dauer", 2}, {"netto", "100.00"}},
        {{"reservation_id", 11}, {"res_nr", 111}, {"id_parent", 10}, {"status", 3},
         {"ankunft", 20270103}, {"abreise", 20270106}, {"dauer", 3}, {"netto", "90.00"}},
        {{"reservation_id", 12}, {"res_nr", 112}, {"id_parent", 10}, {"status", 5},
         {"ankunft", 20270101}, {"abreise", 20270102}, {"dauer", 1}, {"netto", "40.00"}},
        {{"reservation_id", 13}, {"res_nr", 113}, {"id_parent", 0}, {"status", 9},
         {"ankunft", 20270101}, {"abreise", 20270102}, {"dauer", 1}, {"netto", "12.345"}},
    };
    for (const clDict &row : reservations)
        QVERIFY(m_test->insert("treservation", row));
    const QList<clDict> persons = {{{"person_id", 1}, {"id_reservation", 10}, {"geschlecht", 0}},
                                   {{"person_id", 2}, {"id_reservation", 10}, {"geschlecht", 1}},
                                   {{"person_id", 3}, {"id_reservation", 10}, {"geschlecht", 3}},
                                   {{"person_id", 4}, {"id_reservation", 11}, {"geschlecht", 3}}};
    for (const clDict &row : persons)
        QVERIFY(m_test->insert("tperson", row));
    // Payments of 110 total 30.00 + 20.50 = 50.50, so it owes 100.00 - 50.50 = 49.50.
    QVERIFY(m_test->insert("tzahlung", {{"id_reservation", 10}, {"betrag", "30.00"}}));
    QVERIFY(m_test->insert("tzahlung", {{"id_reservation", 10}, {"betrag", "20.50"}}));
    QVERIFY(m_test->insert("tzusatz_x_reservation",
                           {{"id_reservation", 11}, {"id_zusatzleistung", 4}, {"anzahl", 2}}));
    QVERIFY(m_test->insert("tzusatzleistung", {{"zusatzleistung_id", 4}, {"bezeichnung", "Breakfast"}, {"pos", 1}}));
    // The breakfast costs 5.00 in price group 1 and 8.00 in group 2.
    QVERIFY(m_test->insert("tzusatz_preis", {{"id_zusatz_gr", 1}, {"id_zusatzleistung", 4}, {"preis", "5.00"}}));
    QVERIFY(m_test->insert("tzusatz_preis", {{"id_zusatz_gr", 2}, {"id_zusatzleistung", 4}, {"preis", "8.00"}}));
    // Nights 3, 4 and 5 January fall in price groups 1, 1 and 2. The bed is booked only for nights
    // 1 and 2, yet the extra costs 2 × (5 + 5 + 8) / 3 = 12.00, so 111 comes to 90.00 + 12.00 =
    // 102.00.
    for (int night = 0; night < 3; ++night) {
        QVERIFY(m_test->insert("tdatum", {{"datum_id", 100 + night}, {"datum", 20270103 + night},
                                          {"id_zusatz_gr", night < 2 ? 1 : 2}}));
        if (night > 0)
            QVERIFY(m_test->insert("tbelegung", {{"id_datum", 100 + night}, {"id_bett", 1}, {"id_person", 4}}));
    }
}

void tst_groupmodel::init()
{
    // The tester is dropped first so it is never left attached to a model that is being destroyed.
    m_tester.reset();
    m_model.reset(new ReservationGroupModel);
    m_tester.reset(new QAbstractItemModelTester(m_model.get(),
                                                QAbstractItemModelTester::FailureReportingMode::QtTest));
}

void tst_groupmodel::loadGroup(bool showAll, bool compact)
{
    // Status 5, the cancelled member, is filtered out in the query unless all are shown.
    m_model->load(showAll ? QStringLiteral("id_parent=?") : QStringLiteral("id_parent=? AND status!=5"),
                  {10}, compact);
}

QString tst_groupmodel::text(int row, int column, int role) const
{
    return m_model->data(m_model->index(row, column), role).toString();
}

void tst_groupmodel::rowsAndTotals_data()
{
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("totalPrice");
    QTest::addColumn<QString>("totalDue");

    // Extras of 111: 2 x the mean of 5.00, 5.00 and 8.00 over the three
    // nights of its stay, whatever nights its bed is booked.
    // Arrivals in the English program's date form.
    QTest::newRow("active members") << false
                                    << QStringList{"111|0|03/01/2027|3|102.00|102.00",
                                                   "110|2|05/01/2027|2|100.00|49.50"}
                                    << "202.00" << "151.50";
    // The cancelled member owes nothing: no cancellation charge is booked.
    QTest::newRow("show all") << true
                              << QStringList{"112|0|01/01/2027|1|0.00|0.00",
                                             "111|0|03/01/2027|3|102.00|102.00",
                                             "110|2|05/01/2027|2|100.00|49.50"}
                              << "202.00" << "151.50";
}

void tst_groupmodel::rowsAndTotals()
{
    QFETCH(bool, showAll);
    QFETCH(QStringList, rows);
    loadGroup(showAll);
    QStringList shown;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStringList cells;
        // Reservation number, persons, arrival, nights, price and due; column 4, the state, is
        // checked in stateColumn.
        for (int column : {0, 1, 2, 3, 5, 6})
            cells << text(row, column);
        shown << cells.join('|');
    }
    QCOMPARE(shown, rows);
    QTEST(m_model->totalPrice(), "totalPrice");
    QTEST(m_model->totalDue(), "totalDue");
    QCOMPARE(m_model->columnCount(), 7);
}

void tst_groupmodel::stateColumn_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("tooltip");
    // The name of status 5 appears as the tooltip in both forms; only the wide form also shows it
    // in the cell.
    const QString name = moCommon::statusName(5, false, true);
    QTest::newRow("compact") << true << "S" << "x" << name;
    QTest::newRow("wide") << false << "State" << name << name;
}

void tst_groupmodel::stateColumn()
{
    QFETCH(bool, compact);
    loadGroup(true, compact);
    QTEST(m_model->headerData(4, Qt::Horizontal).toString(), "header");
    QTEST(text(0, 4), "shown");
    QTEST(text(0, 4, Qt::ToolTipRole), "tooltip");
    // The state column is centred and the due column is right aligned, while the arrival column
    // gives no alignment at all.
    QCOMPARE(m_model->data(m_model->index(0, 4), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QCOMPARE(m_model->data(m_model->index(0, 6), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(!m_model->data(m_model->index(0, 2), Qt::TextAlignmentRole).isValid());
    QVERIFY(!m_model->headerData(0, Qt::Vertical).isValid());

    // A state the program does not know shows nothing.
    m_model->load(QStringLiteral("res_nr=?"), {113}, compact);
    QCOMPARE(text(0, 4), QString());
    // 12.345 is shown with two decimals as 12.35.
    QCOMPARE(m_model->price(0), QString("12.35"));
}

void tst_groupmodel::rowsThatDoNotExist()
{
    loadGroup(false);
    // With two rows loaded, rows -1 and 2 give zeros and today's date instead of failing.
    for (int row : {-1, 2}) {
        QCOMPARE(m_model->resNr(row), 0);
        QCOMPARE(m_model->nights(row), 0);
        QCOMPARE(m_model->price(row), QString("0.00"));
        QCOMPARE(m_model->due(row), QString("0.00"));
        QCOMPARE(m_model->arrival(row), QDate::currentDate());
    }
    QCOMPARE(m_model->arrival(1), QDate(2027, 1, 5));
    // 110 sits in row 1 after 111, whose arrival is earlier.
    QCOMPARE(m_model->indexOfResNr(110).row(), 1);
    QVERIFY(!m_model->indexOfResNr(112).isValid());

    // A filter that matches nothing gives no rows and totals of 0.00.
    m_model->load(QStringLiteral("res_nr=?"), {999}, true);
    QCOMPARE(m_model->rowCount(), 0);
    QCOMPARE(m_model->totalPrice(), QString("0.00"));
    QCOMPARE(m_model->totalDue(), QString("0.00"));
}

void tst_groupmodel::editorFiguresChangeTheirRowAndTotals()
{
    loadGroup(false);
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    m_model->setNights(1, 4);
    m_model->setArrival(1, QDate(2027, 1, 6));
    // Nights and arrival leave the price total at 202.00.
    QCOMPARE(m_model->totalPrice(), QString("202.00"));
    m_model->setPrice(1, "120.00");
    m_model->setDue(1, "69.50");
    // Row 7 does not exist, so nothing changes and no signal is emitted.
    m_model->setPrice(7, "1.00");
    QCOMPARE(text(1, 3), QString("4"));
    QCOMPARE(text(1, 2), QString("06/01/2027"));
    // 102.00 + 120.00 = 222.00 and 102.00 + 69.50 = 171.50.
    QCOMPARE(m_model->totalPrice(), QString("222.00"));
    QCOMPARE(m_model->totalDue(), QString("171.50"));
    // One signal for each of the four changes to row 1, each covering a single cell.
    QCOMPARE(changed.size(), 4);
    for (const QList<QVariant> &signal : changed) {
        QCOMPARE(signal.at(0).toModelIndex().row(), 1);
        QCOMPARE(signal.at(0), signal.at(1));
    }
}

QTEST_MAIN(tst_groupmodel)
#include "tst_groupmodel.moc"
