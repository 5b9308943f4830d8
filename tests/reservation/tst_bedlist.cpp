#include "DlgEditBedList.h"
#include "EditBedListModel.h"
#include "clResFixture.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

// The bed list over a stay of the fixture house: which beds it offers, how
// it ticks and orders them, and what the dialog hands back.
class tst_bedlist : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bedsOverTheStay_data();
    void bedsOverTheStay();
    void dialogHandsBackTheTickedBeds();
    void cancelLeavesTheResultAlone();

private:
    // "bed:t|-:gender" per row, so that a table row reads as the list looks.
    static QStringList rowsOf(const EditBedListModel &model);
    void runDialog(DlgEditBedList &dialog, const std::function<void(QTableView *)> &act,
                   const char *button);

    std::unique_ptr<clTestDB> m_test;
};

// Reservation 100 stays from the 10th to the 13th. Bed 102 is also used on
// the 10th by reservation 50, 301 by reservation 200; person 14 of 100 sleeps
// on 203 without a stored gender. Room Z4 shares P2's position and has no
// gender.
void tst_bedlist::init()
{
    m_test = clResFixture::openHouse();
    QVERIFY(m_test->isOpen());
    clResFixture house(*m_test);
    house.insert("tzimmer", {{"zimmer_id", 40}, {"bezeichnung", "Z4"}, {"id_preiskat", 1}, {"pos", 2},
                             {"geschlecht", QVariant()}, {"id_zimmer_gr", 1}});
    house.insert("tbett", {{"bett_id", 401}, {"id_zimmer", 40}, {"buchstabe", "a"}});
    house.insert("tbett", {{"bett_id", 402}, {"id_zimmer", 40}, {"buchstabe", "AA"}, {"bemerkung", "Fenster"}});
    for (const QVariantList &other : {QVariantList{2, 50, 21, 102}, QVariantList{3, 200, 31, 301}}) {
        house.insert("treservation", {{"reservation_id", other[0]}, {"res_nr", other[1]}, {"id_hostel", 1},
                                      {"ankunft", 20250110}, {"dauer", 2}, {"abreise", 20250112}});
        house.insert("tperson", {{"person_id", other[2]}, {"id_reservation", other[0]}, {"geschlecht", 0}});
        house.stay(other[2].toInt(), other[3].toInt(), other[1].toInt() == 50 ? 10 : 11, 11);
    }
    house.insert("tperson", {{"person_id", 14}, {"id_reservation", 1}, {"geschlecht", QVariant()}});
    house.stay(14, 203, 10, 10);
}

void tst_bedlist::cleanup()
{
    m_test.reset();
}

QStringList tst_bedlist::rowsOf(const EditBedListModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const bool ticked = model.data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
        rows << model.data(index).toString() + (ticked ? ":t" : ":-");
    }
    return rows;
}

void tst_bedlist::bedsOverTheStay_data()
{
    QTest::addColumn<QString>("resNr");
    QTest::addColumn<bool>("free");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("add beds: free only")
        << "" << true
        << QStringList{"D1 C :-", "P2 A :-", "Z4 AA Fenster:-", "P2 B :-", "P2 D :-", "P2 E :-", "Z4 a :-"};
    QTest::newRow("edit bed list: free and own")
        << "100" << true
        << QStringList{"D1 A :t", "D1 C :-", "D1 D :t", "P2 A :-", "Z4 AA Fenster:-", "P2 B :-",
                       "P2 C :-", "P2 D :-", "P2 E :-", "Z4 a :-"};
    QTest::newRow("delete beds: own only") << "100" << false
                                           << QStringList{"D1 A :t", "D1 D :t", "P2 C :-"};
    QTest::newRow("no number, no free beds") << "" << false << QStringList();
}

void tst_bedlist::bedsOverTheStay()
{
    QFETCH(QString, resNr);
    QFETCH(bool, free);
    QFETCH(QStringList, rows);
    EditBedListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.loadBeds("20250110", "20250113", resNr, free);
    QCOMPARE(rowsOf(model), rows);
}

void tst_bedlist::runDialog(DlgEditBedList &dialog, const std::function<void(QTableView *)> &act,
                            const char *button)
{
    QTimer::singleShot(0, &dialog, [&dialog, act, button] {
        QVERIFY(QApplication::activeModalWidget() == &dialog);
        act(dialog.findChild<QTableView *>("tableViewBedList"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    });
    dialog.exec();
}

// The user ticks the free bed of the genderless room and unticks D1 D; the
// result lists the ticked beds in list order, the genderless one as mixed.
void tst_bedlist::dialogHandsBackTheTickedBeds()
{
    DlgEditBedList dialog;
    dialog.setUp("20250110", "20250113", "100", true);
    QCOMPARE(dialog.size(), QSize(258, 528));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    runDialog(dialog, [](QTableView *view) {
        for (int row : {2, 9}) {
            view->setCurrentIndex(view->model()->index(row, 0));
            QTest::keyClick(view, Qt::Key_Space);
        }
    }, "pushButtonOk");
    clDict beds{{"stale9", 1}};
    QVERIFY(dialog.chosenBeds(beds));
    QCOMPARE(beds, clDict({{"bett_id0", 101}, {"geschlecht0", 0}, {"id_zimmer0", 10},
                           {"bett_id1", 401}, {"geschlecht1", 2}, {"id_zimmer1", 40}}));
}

void tst_bedlist::cancelLeavesTheResultAlone()
{
    for (const char *button : {"pushButtonCancel", "pushButtonOk"}) {
        DlgEditBedList dialog;
        dialog.setUp("20250110", "20250113", "100", false);
        runDialog(dialog, [](QTableView *view) {
            for (int row = 0; row < view->model()->rowCount(); ++row)
                view->model()->setData(view->model()->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
        }, button);
        clDict beds{{"bett_id0", 5}};
        const bool confirmed = dialog.chosenBeds(beds);
        QCOMPARE(confirmed, QByteArray(button) == "pushButtonOk");
        // Ok with nothing ticked is an empty choice, not a cancelled one.
        QCOMPARE(beds.isEmpty(), confirmed);
    }
}

QTEST_MAIN(tst_bedlist)
#include "tst_bedlist.moc"
