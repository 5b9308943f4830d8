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
