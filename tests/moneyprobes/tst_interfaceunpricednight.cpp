#include "DlgEditReservation.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReplayStation.h"
#include "sqlText.h"

#include <QLineEdit>
#include <QtTest>

// Guests booked through the booking interface for two nights, the interface
// paying 68.39 for them, its commission of 15 percent (10.26) in it.
// Shortened to the first night and saved, the guests it paid for hold what
// its payment gives that night, (68.39 - 10.26 + 2 * 10.26) / 2 = 39.325,
// 39.33: an adult on a night without prices is not a child who stays free,
// and shares the payment; an infant the interface booked free stays free,
// whatever the tables hold for the night and whichever age group is the
// hostel's default.
class tst_interfaceunpricednight : public clEditorTestCase
{
    Q_OBJECT

protected slots:
    void cleanup() override;

private slots:
    void shortenedOntoAnUnpricedNight_data();
    void shortenedOntoAnUnpricedNight();

private:
    bool execBoth(const QString &sql, const QVariantList &values = {});
    bool m_renumbered = false;
};

bool tst_interfaceunpricednight::execBoth(const QString &sql, const QVariantList &values)
{
    return m_station->serverExec(sql, values) && db()->ExecSQL(sql, values);
}

// The age groups numbered as the demo hostel numbers them, its adults first.
void tst_interfaceunpricednight::cleanup()
{
    if (m_renumbered)
        QVERIFY(execBoth("UPDATE talterskat SET pos=pos-10"));
    m_renumbered = false;
    clEditorTestCase::cleanup();
}

void tst_interfaceunpricednight::shortenedOntoAnUnpricedNight_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QStringList>("booked");
    QTest::addColumn<QStringList>("ageGroups");
    QTest::addColumn<int>("unpricedNights");
    QTest::addColumn<bool>("noDefaultAgeGroup");
    QTest::addColumn<QString>("prices");

    // Her agreed prices are 0.00 for the night without prices and 68.39.
    QTest::newRow("adult, the night without prices") << 40 << QStringList{"[0.00,68.39]"} << QStringList() << 1
                                                     << false << "39.33";
    const QStringList family = {"[34.20,34.19]", "[0.00,0.00]"};
    const QStringList ages = {"ADU", "INF"};
    QTest::newRow("infant beside an adult, the night without prices")
        << 43 << family << ages << 1 << false << "39.33,0.00";
    QTest::newRow("infant beside an adult, no night priced") << 46 << family << ages << 2 << false << "39.33,0.00";
    QTest::newRow("infant beside an adult, no default age group")
        << 49 << family << ages << 0 << true << "39.33,0.00";
}

void tst_interfaceunpricednight::shortenedOntoAnUnpricedNight()
{
    QFETCH(int, day);
    QFETCH(QStringList, booked);
    QFETCH(QStringList, ageGroups);
    QFETCH(int, unpricedNights);
    QFETCH(bool, noDefaultAgeGroup);
    QFETCH(QString, prices);

    QList<int> groups;
    for (const QString &abbreviation : ageGroups)
        groups << m_station->serverValue("SELECT alterskat_id FROM talterskat WHERE abk=?", {abbreviation}).toInt();
    const int resNr = clEditorDriver::interfacePaidStay(*m_station, day, booked, "68.39", groups);
    QVERIFY(resNr > 0);
    // The first nights go to a price group without prices.
    const int bed = db()->GetReservation(resNr).value("id_bett0").toInt();
    for (int night = 0; night < unpricedNights; ++night) {
        const QDate date = m_station->firstDay().addDays(day + night);
        QVERIFY(execBoth("UPDATE tdatum SET id_preis_gr=9990 WHERE datum=?", {dateKeyText(date).toInt()}));
        QVERIFY(m_station->serverTablePrice(bed, date).isEmpty());
    }
    // No age group is the first: the hostel has no default one.
    if (noDefaultAgeGroup) {
        QVERIFY(execBoth("UPDATE talterskat SET pos=pos+10"));
        m_renumbered = true;
    }

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    clEditorDriver::setNights(editor, 1);
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text(), QString("39.33"));
    QCOMPARE(netSavedByOk(editor, resNr), QString("39.33"));
    QCOMPARE(m_station
                 ->serverValue("SELECT group_concat(price) FROM (SELECT printf('%.2f', preis) AS price"
                               " FROM tperson JOIN treservation ON id_reservation=reservation_id"
                               " WHERE res_nr=? ORDER BY person_id)",
                               {resNr})
                 .toString(),
             prices);
}

QTEST_MAIN(tst_interfaceunpricednight)
#include "tst_interfaceunpricednight.moc"
