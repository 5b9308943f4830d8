/*
 * Checks PaymentTypesModel, a one-column checkable list model over the stored payment types. Each
 * test gets a fresh database holding ids 3, 1 and 12, stored out of position order. load takes a
 * comma-separated id string and checks the matching rows, setData with CheckStateRole changes one
 * row, and checkedIds gives the checked ids back in row order. An empty string means every type is
 * checked, on loading as well as after unchecking all.
 */
#include "PaymentTypesModel.h"
#include "clDB.h"
#include "clTestDB.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// The station's choice of payment types: loaded from the stored id list,
// edited by check boxes, handed back as an id list.
class tst_PaymentTypes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelContract();
    void load_data();
    void load();
    void roundTrip();
    void partialCheckUnchecks();
    void outOfRangeGivesNothing();

private:
    static QStringList checkedNames(const PaymentTypesModel &model);

    // Created in init and dropped in cleanup, so each test starts from the same three rows.
    std::unique_ptr<clTestDB> m_test;
};

void tst_PaymentTypes::init()
{
    m_test.reset(new clTestDB(clTestDB::WithReplica));
    QVERIFY(m_test->isOpen());
    // Stored out of position order, with a gap in the ids.
    QVERIFY(m_test->insert("tzahlungsart", {{"zahlungsart_id", 3}, {"bezeichnung", "Card"}, {"pos", 2}}));
    QVERIFY(m_test->insert("tzahlungsart", {{"zahlungsart_id", 1}, {"bezeichnung", "Cash"}, {"pos", 1}}));
    QVERIFY(m_test->insert("tzahlungsart", {{"zahlungsart_id", 12}, {"bezeichnung", "(Voucher)"}, {"pos", 3}}));
}

void tst_PaymentTypes::cleanup()
{
    m_test.reset();
}

// Only rows whose state is exactly Checked count; partially checked rows would be left out.
QStringList tst_PaymentTypes::checkedNames(const PaymentTypesModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        if (model.data(index, Qt::CheckStateRole).toInt() == Qt::Checked)
            names << model.data(index).toString();
    }
    return names;
}

void tst_PaymentTypes::modelContract()
{
    PaymentTypesModel model;
    // The tester checks model invariants on every signal the loads and edits below emit, and
    // reports violations as QtTest failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Reloads after a load and an edit, so resets happen from a state that has changed.
    model.load(QStringLiteral("3"));
    model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole);
    model.load(QString());
    QCOMPARE(model.columnCount(), 1);
    QCOMPARE(model.rowCount(), 3);
    QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
}

void tst_PaymentTypes::load_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("checked");
    // An empty stored string checks all rows. Names are listed in row order here and in every
    // other row.
    QTest::newRow("no choice checks every type") << "" << QStringList({"Cash", "Card", "(Voucher)"});
    QTest::newRow("one type") << "12" << QStringList({"(Voucher)"});
    QTest::newRow("list order does not matter") << "3,1" << QStringList({"Cash", "Card"});
    QTest::newRow("unknown ids are ignored") << "99,3" << QStringList({"Card"});
    // Items with blanks around them, " 3" and "1 ", match no id. Because something was given, the
    // all-checked default does not apply.
    QTest::newRow("blanks match nothing") << " 3,1 " << QStringList();
    // Unlike an empty string, a list of only unknown ids leaves every row unchecked.
    QTest::newRow("only unknown ids") << "5" << QStringList();
}

void tst_PaymentTypes::load()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, checked);
    PaymentTypesModel model;
    model.load(stored);
    QCOMPARE(model.rowCount(), 3);
    // Row 0 is Cash although it was inserted second, which confirms pos ordering.
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Cash"));
    QCOMPARE(checkedNames(model), checked);
}

void tst_PaymentTypes::roundTrip()
{
    PaymentTypesModel model;
    model.load(QStringLiteral("12,1"));
    // The output follows row order, not the input order: "12,1" comes back as "1,12".
    QCOMPARE(model.checkedIds(), QStringLiteral("1,12"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Row 1 is Card, id 3. Checking it emits exactly one dataChanged for that index, and the list
    // grows to "1,3,12".
    QVERIFY(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), model.index(1, 0));
    QCOMPARE(model.checkedIds(), QStringLiteral("1,3,12"));

    for (int row = 0; row < model.rowCount(); ++row)
        model.setData(model.index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
    // With every row unchecked, checkedIds returns an empty string.
    QCOMPARE(model.checkedIds(), QString());
    // Nothing chosen is no choice of the station: every type again.
    PaymentTypesModel next;
    // That empty string loads as every type, so a choice of nothing cannot survive a save and
    // reload.
    next.load(model.checkedIds());
    QCOMPARE(next.checkedIds(), QStringLiteral("1,3,12"));
}

void tst_PaymentTypes::partialCheckUnchecks()
{
    PaymentTypesModel model;
    model.load(QString());
    // PartiallyChecked is accepted but stored as Unchecked. Row 0 is Cash, id 1, so it drops out
    // of the list.
    QVERIFY(model.setData(model.index(0, 0), Qt::PartiallyChecked, Qt::CheckStateRole));
    QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model.checkedIds(), QStringLiteral("3,12"));
}

void tst_PaymentTypes::outOfRangeGivesNothing()
{
    PaymentTypesModel model;
    model.load(QString());
    // An invalid index and an unsupported role both give an invalid variant.
    QVERIFY(!model.data(QModelIndex()).isValid());
    QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
    // setData on an invalid index returns true yet changes nothing; all three ids stay checked.
    QVERIFY(model.setData(QModelIndex(), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.checkedIds(), QStringLiteral("1,3,12"));
}

QTEST_MAIN(tst_PaymentTypes)
#include "tst_paymenttypes.moc"
