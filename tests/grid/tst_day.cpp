/*
 * Tests clDay's defaults, colour, header text and tooltip, and how GetDayInfo fills persons, free
 * beds, extra beds, note and price group from a replica. initTestCase writes the house and
 * calendar plus two one-night reservations, and installs the English translator that the tooltip
 * strings depend on. The day info tests read those nights, add and delete a third reservation, and
 * ask for a day outside the calendar.
 */
#include "clDB.h"
#include "clDay.h"
#include "clGridFixture.h"
#include "clTestDB.h"
#include "clTestTranslator.h"
#include "moCommon.h"

#include <QtTest>

namespace {

// The next date on that weekday that is not today.
QDate nextWeekday(int dayOfWeek)
{
    // Starting tomorrow means today is never returned; at most seven days are stepped.
    QDate date = QDate::currentDate().addDays(1);
    while (date.dayOfWeek() != dayOfWeek)
        date = date.addDays(1);
    return date;
}

QDate nextWorkday()
{
    // In Qt's numbering Saturday is 6 and Sunday 7, so the loop skips weekends.
    QDate date = QDate::currentDate().addDays(1);
    while (date.dayOfWeek() >= Qt::Saturday)
        date = date.addDays(1);
    return date;
}

} // namespace

class tst_Day : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newDayIsEmpty();
    void color_data();
    void color();
    void headerText_data();
    void headerText();
    void toolTip_data();
    void toolTip();
    void dayInfo_data();
    void dayInfo();
    void dayInfoRefreshForgetsOldCounts();
    void dayInfoOutsideCalendar();

private:
    clTestDB *m_test = nullptr;
    clTestTranslator m_translator;
};

void tst_Day::initTestCase()
{
    m_test = new clTestDB(clTestDB::WithReplica);
    QVERIFY(m_test->isOpen());
    QVERIFY(clGridFixture::fillHouse(*m_test));
    QVERIFY(clGridFixture::fillCalendar(*m_test));
    const QDate first = clGridFixture::firstDay();
    // Night firstDay() + 4: persons 6001 and 6002 sleep in beds 101 and 102, 6003 with gender 3
    // holds bed 201, and 6004 has conflict 202 and no nights.
    QVERIFY(clGridFixture::addReservation(*m_test, 5001, 24001, first.addDays(4), 1));
    QVERIFY(clGridFixture::addPerson(*m_test, 6001, 5001, 0));
    QVERIFY(clGridFixture::addPerson(*m_test, 6002, 5001, 1));
    QVERIFY(clGridFixture::addPerson(*m_test, 6003, 5001, 3));
    QVERIFY(clGridFixture::addPerson(*m_test, 6004, 5001, 1, 202));
    QVERIFY(clGridFixture::addNights(*m_test, 6001, 101, first.addDays(4), 1));
    QVERIFY(clGridFixture::addNights(*m_test, 6002, 102, first.addDays(4), 1));
    QVERIFY(clGridFixture::addNights(*m_test, 6003, 201, first.addDays(4), 1));
    // Night firstDay() + 5: person 6005 sleeps on mattress 103, the house's only extra bed.
    QVERIFY(clGridFixture::addReservation(*m_test, 5002, 24002, first.addDays(5), 1));
    QVERIFY(clGridFixture::addPerson(*m_test, 6005, 5002, 2));
    QVERIFY(clGridFixture::addNights(*m_test, 6005, 103, first.addDays(5), 1));
    QVERIFY(m_translator.load(QStringLiteral("en")));
    m_translator.install();
}

void tst_Day::cleanupTestCase()
{
    m_translator.remove();
    delete m_test;
}

void tst_Day::newDayIsEmpty()
{
    const clDay day(QDate(2025, 3, 5));
    QCOMPARE(day.date, QDate(2025, 3, 5));
    QCOMPARE(day.persons, 0);
    QCOMPARE(day.freeBeds, 0);
    QCOMPARE(day.freeExtraBeds, 0);
    QCOMPARE(day.priceGroup, 0);
    QVERIFY(day.note.isEmpty());
}

void tst_Day::color_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QColor>("color");

    const QColor plain(240, 240, 240);
    const QColor noted(160, 210, 160);
    // Today wins over the note; a note turns a day green, and a weekend is the same colour
    // darkened by 120.
    QTest::newRow("today") << QDate::currentDate() << "" << QColor(232, 108, 108);
    QTest::newRow("today with a note") << QDate::currentDate() << "Fair" << QColor(232, 108, 108);
    QTest::newRow("workday") << nextWorkday() << "" << plain;
    QTest::newRow("workday with a note") << nextWorkday() << "Fair" << noted;
    QTest::newRow("Saturday with a note")
        << nextWeekday(Qt::Saturday) << "Fair" << noted.darker(120);
    QTest::newRow("Sunday") << nextWeekday(Qt::Sunday) << "" << plain.darker(120);
}

void tst_Day::color()
{
    QFETCH(QDate, date);
    QFETCH(QString, note);
    clDay day(date);
    day.note = note;
    QTEST(day.color(QDate::currentDate()), "color");
}

void tst_Day::headerText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("newYear");
    QTest::addColumn<QString>("monday");

    // The day and month written as the language's date fields write them.
    QTest::newRow("German") << "de" << "1.1. " << "3.3. ";
    QTest::newRow("English") << "en" << "1/1 " << "3/3 ";
}

void tst_Day::headerText()
{
    QFETCH(QString, language);
    QFETCH(QString, newYear);
    QFETCH(QString, monday);
    moCommon *common = moCommon::instance();
    const QString before = common->language();
    // The language is put back before the comparisons, since a failing QCOMPARE returns from the
    // function and would skip it.
    common->setLanguage(language);

    // 1 January 2027 is a Friday, Qt day 5, and 3 March 2025 a Monday, day 1; the header ends with
    // persons/free beds, 0/30 and 12/4.
    clDay day(QDate(2027, 1, 1));
    day.freeBeds = 30;
    const QString newYearText = day.headerText();
    clDay mondayDay(QDate(2025, 3, 3));
    mondayDay.persons = 12;
    mondayDay.freeBeds = 4;
    const QString mondayText = mondayDay.headerText();
    common->setLanguage(before);

    QCOMPARE(newYearText, newYear + moCommon::dayName(5) + QStringLiteral(" 0/30"));
    QCOMPARE(mondayText, monday + moCommon::dayName(1) + QStringLiteral(" 12/4"));
}

void tst_Day::toolTip_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("tip");

    // The program runs in English here: the date as its date fields show it.
    const QString day = moCommon::dayName(1) + QStringLiteral(" 03/03/2025: ");
    // A note follows " --> " as it is, markup included.
    QTest::newRow("without note")
        << "" << day + "Persons this night: 12, free beds: 4, free additional beds: 2";
    QTest::newRow("with note")
        << "Fair" << day + "Persons this night: 12, free beds: 4, free additional beds: 2 --> Fair";
    QTest::newRow("note with markup")
        << "<b>Fair</b>"
        << day + "Persons this night: 12, free beds: 4, free additional beds: 2 --> <b>Fair</b>";
}

void tst_Day::toolTip()
{
    QFETCH(QString, note);
    clDay day(QDate(2025, 3, 3));
    day.persons = 12;
    day.freeBeds = 4;
    day.freeExtraBeds = 2;
    day.note = note;
    QTEST(day.toolTip(), "tip");
}

// Six regular beds (the annex bed and the one without a room count too) and
// one mattress are in the house; on day 4 two persons and one held bed stay
// and a person in conflict holds no bed night; on day 5 a guest sleeps on
// the mattress.
void tst_Day::dayInfo_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("persons");
    QTest::addColumn<int>("freeBeds");
    QTest::addColumn<int>("freeExtraBeds");
    QTest::addColumn<QString>("note");

    // Offset 0 has no stays: all six beds and the mattress are free.
    QTest::newRow("nobody stays") << 0 << 0 << 6 << 1 << "";
    QTest::newRow("note of the day") << 2 << 0 << 6 << 1 << "Fair";
    // Three of six beds are taken, leaving 3, but only two persons count.
    QTest::newRow("guests and a held bed") << 4 << 2 << 3 << 1 << "";
    // Only the mattress is taken, so no extra bed is free and all six beds are.
    QTest::newRow("guest on the mattress") << 5 << 1 << 6 << 0 << "";
}

void tst_Day::dayInfo()
{
    QFETCH(int, dayOffset);
    clDay day(clGridFixture::firstDay().addDays(dayOffset));
    m_test->db()->GetDayInfo(day);
    QTEST(day.persons, "persons");
    QTEST(day.freeBeds, "freeBeds");
    QTEST(day.freeExtraBeds, "freeExtraBeds");
    QTEST(day.note, "note");
    // Each calendar day was written with price group 3.
    QCOMPARE(day.priceGroup, 3);
}

void tst_Day::dayInfoRefreshForgetsOldCounts()
{
    // Day 8 has no other stays, so the counts come from this reservation alone.
    const QDate night = clGridFixture::firstDay().addDays(8);
    QVERIFY(clGridFixture::addReservation(*m_test, 5003, 24003, night, 1));
    QVERIFY(clGridFixture::addPerson(*m_test, 6006, 5003, 1));
    QVERIFY(clGridFixture::addNights(*m_test, 6006, 202, night, 1));
    clDay day(night);
    m_test->db()->GetDayInfo(day);
    QCOMPARE(day.persons, 1);

    // The same clDay is read again after the delete, so it must come back with 0 persons, not the
    // 1 read before.
    m_test->db()->DeleteReservationLocal(24003);
    m_test->db()->CleanOccupancy();
    m_test->db()->GetDayInfo(day);
    QCOMPARE(day.persons, 0);
    QCOMPARE(day.freeBeds, 6);
}

void tst_Day::dayInfoOutsideCalendar()
{
    // Thirty days past the calendar there is no tdatum row; the stale note and price group check
    // that GetDayInfo clears them while still counting free beds.
    clDay day(clGridFixture::lastDay().addDays(30));
    day.note = QStringLiteral("stale");
    day.priceGroup = 9;
    m_test->db()->GetDayInfo(day);
    QCOMPARE(day.persons, 0);
    QVERIFY(day.note.isEmpty());
    QCOMPARE(day.priceGroup, 0);
    QCOMPARE(day.freeBeds, 6);
    QCOMPARE(day.freeExtraBeds, 1);
}

QTEST_MAIN(tst_Day)
#include "tst_day.moc"
