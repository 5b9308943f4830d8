#include "clDB.h"
#include "clReplayStation.h"
#include "clReservationCombine.h"
#include "clReservationSplitter.h"

#include <QtTest>

// Two stays of one bed combined into one, and a stay split into parts, against
// the local booking server: every night keeps the price agreed for it.
class tst_combineprices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void agreedPriceWithoutNightlyListStays();
    void stayPaidThroughTheInterfaceKeepsItsPrices_data();
    void stayPaidThroughTheInterfaceKeepsItsPrices();
    void splitKeepsAnAgreedPriceWithoutNightlyList_data();
    void splitKeepsAnAgreedPriceWithoutNightlyList();

private:
    clDB *db() const { return m_station->db(); }

    std::unique_ptr<clReplayStation> m_station;
    int m_day = 360;
};

void tst_combineprices::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
}

void tst_combineprices::cleanupTestCase()
{
    m_station.reset();
}

// A person agreed at 13.70 a night for the whole stay (a price without
// nightly prices, as the stay's own price counts for each of its nights),
// below what the server's price tables ask. Combined with the same bed's
// later stay, whose nights were agreed at 31.00 and 32.00, the combined
// stay costs 3 x 13.70 + 31.00 + 32.00: no agreed night is priced anew.
void tst_combineprices::agreedPriceWithoutNightlyListStays()
{
    const QString agreed = QStringLiteral("13.70");
    const int nights = 3;
    clDict record = m_station->newRecord(2, 1, m_day, nights);
    record.insert("preis0", agreed);
    const QDate arrival = m_station->firstDay().addDays(m_day);
    for (int night = 0; night < nights; ++night) {
        const QString table = m_station->serverTablePrice(record.value("id_bett0").toInt(), arrival.addDays(night));
        QVERIFY2(!table.isEmpty() && table.toDouble() != agreed.toDouble(), qPrintable(table));
    }
    const int first = db()->UpdateReservation(record, 0);
    QVERIFY(first > 0);
    QCOMPARE(db()->GetReservation(first).value("preis0").toString().toDouble(), agreed.toDouble());
    clDict later = m_station->newRecord(2, 1, m_day + nights, 2);
    later.insert("pricePerNight0", "[31.00,32.00]");
    later.insert("preis0", "31.50");
    const int second = db()->UpdateReservation(later, 0);
    QVERIFY(second > 0);

    clReservationCombine combine(*db());
    QCOMPARE(combine.combine(db()->GetReservation(second), db()->GetReservation(first)),
             clReservationCombine::Combined);
    QCOMPARE(combine.keptNumber(), first);
    QCOMPARE(m_station->serverValue("SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?", {first})
                 .toString(),
             QString("104.10"));
}

void tst_combineprices::stayPaidThroughTheInterfaceKeepsItsPrices_data()
{
    QTest::addColumn<bool>("interfaceFirst");
    QTest::addColumn<int>("day");
    QTest::newRow("the interface's stay first") << true << 40;
    QTest::newRow("the interface's stay later") << false << 50;
}

// Two persons booked through the booking interface for two nights, which
// paid 90.00 for them (15 percent commission): 22.50 a person and night,
// below the tables. Combined with the same beds' stay of the two nights
// before or after it, priced from the tables, the combined stay costs the
// interface's 90.00 and the tables' prices of the other nights: the
// interface's record is no price and takes nothing off the stay.
void tst_combineprices::stayPaidThroughTheInterfaceKeepsItsPrices()
{
    QFETCH(bool, interfaceFirst);
    QFETCH(int, day);
    const int persons = 2;
    const QDate arrival = m_station->firstDay().addDays(m_day + day);
    clDict paid = m_station->newRecord(3, persons, m_day + day + (interfaceFirst ? 0 : 2), 2);
    clDict tables = m_station->newRecord(3, persons, m_day + day + (interfaceFirst ? 2 : 0), 2);
    double expected = 90.00;
    for (int i = 0; i < persons; ++i) {
        const QString n = QString::number(i);
        paid.insert("preis" + n, "22.50");
        paid.insert("pricePerNight" + n, "[22.50,22.50]");
        for (int night = 0; night < 2; ++night) {
            const QString table = m_station->serverTablePrice(tables.value("id_bett" + n).toInt(),
                                                              arrival.addDays(night + (interfaceFirst ? 2 : 0)));
            QVERIFY2(!table.isEmpty() && table.toDouble() != 22.50, qPrintable(table));
            expected += table.toDouble();
        }
    }
    db()->CalcReservationPrices(tables, 0);
    const int paidNr = db()->UpdateReservation(paid, 0);
    const int tablesNr = db()->UpdateReservation(tables, 0);
    QVERIFY(paidNr > 0 && tablesNr > 0);
    const QString insert = "INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert)"
                           " VALUES (?, 4, 0, ?)";
    const QVariantList values = {db()->GetReservation(paidNr).value("reservation_id"),
                                 "{\"zahlungsart\":1,\"dauer\":2,\"netto\":\"90.00\",\"kommProzent\":15,"
                                 "\"kommBetrag\":\"13.50\"}"};
    QVERIFY(m_station->serverExec(insert, values));
    QVERIFY(db()->ExecSQL(insert, values));

    clReservationCombine combine(*db());
    QCOMPARE(combine.combine(db()->GetReservation(paidNr), db()->GetReservation(tablesNr)),
             clReservationCombine::Combined);
    QCOMPARE(combine.keptNumber(), interfaceFirst ? paidNr : tablesNr);
    QCOMPARE(m_station->serverValue("SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?",
                                    {combine.keptNumber()})
                 .toString(),
             QString::number(expected, 'f', 2));
}

void tst_combineprices::splitKeepsAnAgreedPriceWithoutNightlyList_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("persons");
    QTest::addColumn<int>("day");
    // Each part's net, in the order of the parts.
    QTest::addColumn<QStringList>("nets");
    QTest::newRow("by date") << int(clSplitParts::ByArrival) << 1 << 10 << QStringList{"27.40", "27.40"};
    QTest::newRow("into single nights") << int(clSplitParts::ByNights) << 1 << 15
                                        << QStringList{"13.70", "13.70", "13.70", "13.70"};
    // The stay stays as it was: nothing is to be priced anew.
    QTest::newRow("by persons") << int(clSplitParts::ByPersons) << 2 << 20 << QStringList{"54.80", "54.80"};
}

// Persons agreed at 13.70 a night for four nights, below the tables' prices,
// split: each part holds its nights at 13.70, not the tables' prices.
void tst_combineprices::splitKeepsAnAgreedPriceWithoutNightlyList()
{
    QFETCH(int, mode);
    QFETCH(int, persons);
    QFETCH(int, day);
    QFETCH(QStringList, nets);
    const QString agreed = QStringLiteral("13.70");
    clDict record = m_station->newRecord(3, persons, m_day + day, 4);
    for (int i = 0; i < persons; ++i)
        record.insert("preis" + QString::number(i), agreed);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    const QDate arrival = m_station->firstDay().addDays(m_day + day);
    for (int night = 0; night < 4; ++night)
        QVERIFY(m_station->serverTablePrice(record.value("id_bett0").toInt(), arrival.addDays(night)).toDouble()
                != agreed.toDouble());

    clReservationSplitter splitter(*db());
    QCOMPARE(splitter.split(resNr, clSplitParts::Mode(mode), arrival.addDays(2)), clReservationSplitter::Done);
    QStringList stored;
    for (int part : QList<int>{resNr} + splitter.newNumbers())
        stored << m_station->serverValue("SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?", {part})
                      .toString();
    QCOMPARE(stored, nets);
}

QTEST_MAIN(tst_combineprices)
#include "tst_combineprices.moc"
