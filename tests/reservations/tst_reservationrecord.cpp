/*
 * Reads reservations from a fixture house through clDB::GetReservation and checks the flat clDict
 * it returns: head fields, persons by index, agreed nightly prices, extras, payments, and what a
 * missing reservation or missing related rows produce. initTestCase builds the database once and
 * reads reservation 100 into m_record, which the read-only tests share. A second reservation, 101,
 * is inserted with only a head row for the null cases. The RemovePerson tests build their own
 * records and check that later indexes shift down by one.
 */
#include "clBed.h"
#include "clDB.h"
#include "clResFixture.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QColor>
#include <QtTest>

// Reading a reservation record from the replica and removing a person.
class tst_reservationrecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void head();
    void personOnTwoBedsAndConflictPerson();
    void agreedPricesFollowTheBed();
    void extrasAveragedOverTheNights();
    void paymentsInTimeThenNumberOrder();
    void fieldsWithoutRowsReadNull();
    void unknownNumber();
    void removePerson_data();
    void removePerson();
    void removePersonMovesPrices();

private:
    clDB *db() const { return m_test->db(); }
    std::unique_ptr<clTestDB> m_test;
    // Read once in initTestCase; every test compares against this same copy, so none may change
    // it.
    clDict m_record;
};

void tst_reservationrecord::initTestCase()
{
    // German, so the localized texts match the expected values below; cleanupTestCase restores
    // English for whatever runs afterwards.
    moCommon::instance()->setLanguage("de");
    m_test = clResFixture::openHouse();
    QVERIFY(m_test->isOpen());
    clResFixture fixture(*m_test);
    fixture.guests();
    fixture.insert("treservation", {{"reservation_id", 2}, {"res_nr", 101}, {"ankunft", 20250101},
                                    {"dauer", 1}, {"abreise", 20250102}});
    m_record = db()->GetReservation(100);
}

void tst_reservationrecord::cleanupTestCase()
{
    m_test.reset();
    moCommon::instance()->setLanguage("en");
}

void tst_reservationrecord::head()
{
    QCOMPARE(m_record.value("reservation_id").toInt(), 1);
    QCOMPARE(m_record.value("ankunft").toString(), QString("20250110"));
    QCOMPARE(m_record.value("bemerkung").toString(), QString("Fensterplatz"));
    QCOMPARE(m_record.value("last_update").toString(), QString("2025-01-02 10:00:00"));
    QCOMPARE(m_record.value("buchungskanal").toString(), QString("Telefon"));
    QCOMPARE(m_record.value("rate_id").toString(), QString("RATE7"));
    // Absent optional values come back as the text NULL, not as a null variant.
    QCOMPARE(m_record.value("qexDiscount").toString(), QString("NULL"));
}

void tst_reservationrecord::personOnTwoBedsAndConflictPerson()
{
    // The conflict person has no bed nights, so no room position: first.
    QCOMPARE(m_record.value("person_id0").toInt(), 12);
    // The bed is null, but konflikt0 holds the wanted bed 103, whose name and price category fill
    // the display keys.
    QVERIFY(m_record.value("id_bett0").isNull());
    QCOMPARE(m_record.value("konflikt0").toInt(), 103);
    QCOMPARE(m_record.value("bett-N0").toString(), clBed(103).displayName(false, false));
    QCOMPARE(m_record.value("Preiskat-N0").toString(), QString("Dorm"));
    QCOMPARE(m_record.value("Preiskat-Farbe0").value<QColor>(), clBed(103).rowColor(false));

    // One person on two beds appears at two indexes with the same person_id, one per bed.
    QCOMPARE(m_record.value("person_id1").toInt(), 11);
    QCOMPARE(m_record.value("id_bett1").toInt(), 101);
    QCOMPARE(m_record.value("person_id2").toInt(), 11);
    QCOMPARE(m_record.value("id_bett2").toInt(), 102);
    QCOMPARE(m_record.value("gast1").toString(), QString("Muster, Anna"));
    QCOMPARE(m_record.value("bett1").toString(), QString("D1 A"));
    QCOMPARE(m_record.value("person_id3").toInt(), 13);
    QCOMPARE(m_record.value("alterskat3").toString(), QString("Alter2"));
    QVERIFY(!m_record.contains("person_id4"));
}

void tst_reservationrecord::agreedPricesFollowTheBed()
{
    // The agreed list sits at index 3, the entry of person 13; index 1 has no list and gets no
    // key.
    QCOMPARE(m_record.value("pricePerNight3").toString(), QString("[14.00,15.00,16.00]"));
    QVERIFY(!m_record.contains("pricePerNight1"));
}

void tst_reservationrecord::extrasAveragedOverTheNights()
{
    // Towel (pos 1): booked twice, no price. Breakfast (pos 2): 5, 5, 8.
    QCOMPARE(m_record.value("zusatzleistung_id0").toInt(), 2);
    QCOMPARE(m_record.value("z_anzahl0").toInt(), 2);
    QVERIFY(m_record.value("z_preis0").isNull());
    // Breakfast's prices 5, 5 and 8 average to 18 / 3 = 6.00; the towel, booked twice, has a count
    // but no price.
    QCOMPARE(m_record.value("zusatzleistung_id1").toInt(), 1);
    QCOMPARE(m_record.value("z_preis1").toString(), QString("6.00"));
    QCOMPARE(m_record.value("z_anzahl1").toInt(), 0);
    QVERIFY(!m_record.contains("z_anzahl2"));
}

void tst_reservationrecord::paymentsInTimeThenNumberOrder()
{
    // Ordered by payment time first and number second, so 9 comes before 5 and 7.
    QCOMPARE(m_record.value("zahlung_id0").toInt(), 9);
    QCOMPARE(m_record.value("zahlung_id1").toInt(), 5);
    QCOMPARE(m_record.value("zahlung_id2").toInt(), 7);
    QCOMPARE(m_record.value("p_artbez1").toString(), QString("Karte"));
    QCOMPARE(m_record.value("p_betrag2").toString(), QString("10.00"));
    QCOMPARE(m_record.value("p_text0").toString(), QString("Anzahlung"));
    QVERIFY(!m_record.contains("p_art3"));
}

void tst_reservationrecord::fieldsWithoutRowsReadNull()
{
    // Reservation 101 has only a head row, so its rate and discount read NULL and no person keys
    // appear.
    const clDict other = db()->GetReservation(101);
    QCOMPARE(other.value("rate_id").toString(), QString("NULL"));
    QCOMPARE(other.value("qexDiscount").toString(), QString("NULL"));
    QVERIFY(!other.contains("person_id0"));
}

void tst_reservationrecord::unknownNumber()
{
    // An unknown number yields a record with none of the head, person, extra or payment keys.
    const clDict none = db()->GetReservation(4711);
    QVERIFY(!none.contains("reservation_id"));
    QVERIFY(!none.contains("rate_id"));
    QVERIFY(!none.contains("person_id0"));
    QVERIFY(!none.contains("z_anzahl0"));
    QVERIFY(!none.contains("p_art0"));
}

void tst_reservationrecord::removePerson_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<QList<int>>("remaining");

    // Persons 1 to 3 sit on beds 101 to 103 with guests 500 to 502. Removing index k moves each
    // later person down one index, and an index past the end changes nothing.
    QTest::newRow("first of three") << 0 << QList<int>{2, 3};
    QTest::newRow("middle") << 1 << QList<int>{1, 3};
    QTest::newRow("last") << 2 << QList<int>{1, 2};
    QTest::newRow("beyond the last") << 5 << QList<int>{1, 2, 3};
}

void tst_reservationrecord::removePerson()
{
    QFETCH(int, removed);
    QFETCH(QList<int>, remaining);

    clDict record = clResFixture::newRecord(0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        clResFixture::addPerson(record, i, 101 + i, 10, 500 + i);
        record.insert("person_id" + QString::number(i), i + 1);
        record.insert("bett-N" + QString::number(i), QString("Bett %1").arg(i + 1));
    }
    clDB::RemovePerson(record, removed);
    for (int i = 0; i < remaining.size(); ++i) {
        const QString n = QString::number(i);
        QCOMPARE(record.value("person_id" + n).toInt(), remaining[i]);
        QCOMPARE(record.value("id_bett" + n).toInt(), 100 + remaining[i]);
        QCOMPARE(record.value("id_gast" + n).toInt(), 499 + remaining[i]);
        QCOMPARE(record.value("bett-N" + n).toString(), QString("Bett %1").arg(remaining[i]));
    }
    const QString gone = QString::number(remaining.size());
    // The freed last index must lose each of its keys rather than keep stale copies.
    for (const char *key : {"person_id", "id_bett", "id_gast", "konflikt", "preis", "bett-N"})
        QVERIFY(!record.contains(QLatin1String(key) + gone));
}

void tst_reservationrecord::removePersonMovesPrices()
{
    clDict record = clResFixture::newRecord(0, 1, 2);
    for (int i = 0; i < 2; ++i) {
        clResFixture::addPerson(record, i, 101 + i, 10);
        record.insert("person_id" + QString::number(i), i + 1);
    }
    // Only person 0 has a nightly list. After it is removed, person 1's gross price moves to index
    // 0 and no list key remains, since person 1 had none to move.
    record.insert("preisBrutto0", "30.00");
    record.insert("preisBrutto1", "25.00");
    record.insert("pricePerNight0", "[1.00,1.00]");
    clDB::RemovePerson(record, 0);
    QCOMPARE(record.value("preisBrutto0").toString(), QString("25.00"));
    QVERIFY(!record.contains("preisBrutto1"));
    QVERIFY(!record.contains("pricePerNight0"));
}

QTEST_MAIN(tst_reservationrecord)
#include "tst_reservationrecord.moc"
