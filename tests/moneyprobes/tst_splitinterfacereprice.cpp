#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "DlgSplitReservation.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clGroupMenu.h"
#include "clReplayStation.h"
#include "modalDialogs.h"
#include "moCommon.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// An interface paid 85.20 for two persons' two nights, the persons in two
// rooms (21.30 a person and night, stored so). Split by rooms or by
// persons in the group dialog, the reservation keeps the interface's record
// and one of the persons it paid for: "Recalculate all prices" leaves her
// the half of what was paid, not the whole.
class tst_splitinterfacereprice : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void partKeepsItsShare_data();
    void partKeepsItsShare();

private:
    // The first of two beds side by side in two rooms.
    int bedsInTwoRooms() const;
    QString storedPrices(int resNr) const;
};

void tst_splitinterfacereprice::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}

void tst_splitinterfacereprice::partKeepsItsShare_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("daysBeforeEnd");
    QTest::newRow("split by rooms") << "radioButtonZimmer" << 40;
    QTest::newRow("split by persons") << "radioButtonPersonen" << 46;
}

void tst_splitinterfacereprice::partKeepsItsShare()
{
    QFETCH(QString, mode);
    QFETCH(int, daysBeforeEnd);
    const int first = bedsInTwoRooms();
    QVERIFY(first >= 0);
    const int offset = int(m_station->firstDay().daysTo(db()->lastDay())) - daysBeforeEnd;
    clDict record = m_station->newRecord(first, 2, offset, 2);
    for (const QString n : {"0", "1"}) {
        record.insert("preis" + n, "21.30");
        record.insert("pricePerNight" + n, "[21.30,21.30]");
    }
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    const QVariantList payment = {db()->GetReservation(resNr).value("reservation_id"),
                                  "{\"zahlungsart\":1,\"dauer\":2,\"netto\":\"85.20\",\"kommProzent\":15,"
                                  "\"kommBetrag\":\"12.78\"}"};
    const QString insert = "INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert)"
                           " VALUES (?, 4, 0, ?)";
    QVERIFY(m_station->serverExec(insert, payment) && db()->ExecSQL(insert, payment));

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    if (!editor->groupingDialog() || !editor->groupingDialog()->isVisible())
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonToggleGrouping"), Qt::LeftButton);
    DlgGroupingReservationBase *dialog = editor->groupingDialog();
    QVERIFY(dialog);
    whenShown<DlgSplitReservation>([mode](DlgSplitReservation *split) {
        split->findChild<QRadioButton *>(mode)->setChecked(true);
        QTest::mouseClick(split->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
    });
    clGroupMenu::choose(dialog, resNr, DlgGroupingReservationBase::tr("Split"));
    QCOMPARE(storedPrices(resNr), QString("21.30"));

    m_station->answers().answers.insert("RepriceGroupQuestion", QMessageBox::Yes);
    clGroupMenu::choose(dialog, resNr, DlgGroupingReservationBase::tr("Recalculate all prices"));
    QCOMPARE(storedPrices(resNr), QString("21.30"));
    QCOMPARE(m_station->serverValue("SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?", {resNr})
                 .toString(),
             QString("42.60"));
}

int tst_splitinterfacereprice::bedsInTwoRooms() const
{
    const QList<int> beds = m_station->beds();
    const auto room = [this](int bed) {
        return m_station->serverValue("SELECT id_zimmer FROM tbett WHERE bett_id=?", {bed}).toInt();
    };
    for (int k = 0; k + 1 < beds.size(); ++k) {
        if (room(beds.at(k)) != room(beds.at(k + 1)))
            return k;
    }
    return -1;
}

QString tst_splitinterfacereprice::storedPrices(int resNr) const
{
    return m_station
        ->serverValue("SELECT group_concat(printf('%.2f', preis), ' ') FROM tperson"
                      " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?",
                      {resNr})
        .toString();
}

QTEST_MAIN(tst_splitinterfacereprice)
#include "tst_splitinterfacereprice.moc"
