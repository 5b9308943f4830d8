/*
 * Tests clViewInfo: its defaults, the bounds its setters keep, how it reads and writes its
 * serialized map text, copying, and passing it through a QVariant. Every test function gets a
 * fresh test database with a replica and the fixture calendar, which init builds and cleanup
 * deletes, so settings written by one test never reach the next. "Today" here is always the
 * business date from moCommon, which setTimeShift can move away from the system date. The calendar
 * spans offsets -5 to +14 from today, and the boundary rows below sit exactly on those ends.
 */
#include "clDB.h"
#include "clGridFixture.h"
#include "clTestDB.h"
#include "clViewInfo.h"
#include "moCommon.h"

#include <QtTest>

// Views are read against the business date and the local calendar. The
// calendar of the fixture runs from five days before today for 20 days.
class tst_ViewInfo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaults();
    void setNights_data();
    void setNights();
    void setStartDate_data();
    void setStartDate();
    void emptyCalendarTakesNoDate();
    void fromEmptyText();
    void fromMapOffsetOutsideCalendar_data();
    void fromMapOffsetOutsideCalendar();
    void fromMapNightsBoundedBelowOnly_data();
    void fromMapNightsBoundedBelowOnly();
    void roundTrip();
    void storedViewKeepsItsDistanceFromToday();
    void storedFormCarriesLegacyKeys();
    void legacyKeysAreNotRead();
    void zimmerlistOnlyWhenPresent();
    void copiesEveryField();
    void passesThroughQueuedSignals();

private:
    void setTimeShift(int seconds);
    QDate today() const { return moCommon::instance()->businessDate(); }

    clTestDB *m_test = nullptr;
};

void tst_ViewInfo::init()
{
    // A new database for each test keeps the time shift and any deleted calendar rows from leaking
    // into later tests.
    m_test = new clTestDB(clTestDB::WithReplica);
    QVERIFY(m_test->isOpen());
    QVERIFY(clGridFixture::fillCalendar(*m_test));
    // Must run after the calendar is filled: setStartDate and fromMap check dates against the
    // range read here, not against tdatum directly.
    m_test->db()->ReadDateRange();
}

void tst_ViewInfo::cleanup()
{
    delete m_test;
    m_test = nullptr;
}

void tst_ViewInfo::setTimeShift(int seconds)
{
    // REPLACE overwrites any earlier shift, so calls do not add up. The value is in seconds, and a
    // negative value moves the business date forward: storedViewKeepsItsDistanceFromToday shifts
    // by minus three days and then finds today() three days after QDate::currentDate().
    m_test->db()->ExecSQL(QStringLiteral("REPLACE INTO thostelsetting (key, value) VALUES (?, ?)"),
                          {QStringLiteral("FindResColorTimeshift"), QString::number(seconds)});
}

void tst_ViewInfo::defaults()
{
    // A default view starts yesterday and shows 8 nights. Its last night is start + 7 = today + 6,
    // which the final check computes through addDays(nights - 1).
    const clViewInfo view;
    QCOMPARE(view.startDate(), today().addDays(-1));
    QCOMPARE(view.nights(), 8);
    QVERIFY(view.showInfos);
    QVERIFY(!view.roomView);
    QVERIFY(!view.showMatratzen);
    QVERIFY(!view.useRoomColor);
    QVERIFY(!view.showBedInfo);
    QVERIFY(!view.zimmerlist);
    QVERIFY(view.showKat.isEmpty());
    QVERIFY(view.viewName.isEmpty());
    QCOMPARE(view.viewNumber, 0);
    QCOMPARE(view.addDays(view.nights() - 1), today().addDays(6));
}

void tst_ViewInfo::setNights_data()
{
    QTest::addColumn<int>("nights");
    QTest::addColumn<int>("expected");

    // Only 1 to 379 nights are accepted. Any other value leaves the previous count in place, which
    // is the default 8 here, so the setter never clamps.
    QTest::newRow("0 refused") << 0 << 8;
    QTest::newRow("negative refused") << -3 << 8;
    QTest::newRow("1 taken") << 1 << 1;
    QTest::newRow("379 taken") << 379 << 379;
    QTest::newRow("380 refused") << 380 << 8;
}

void tst_ViewInfo::setNights()
{
    QFETCH(int, nights);
    clViewInfo view;
    view.setNights(nights);
    QTEST(view.nights(), "expected");
}

void tst_ViewInfo::setStartDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("taken");

    // Both calendar ends are inclusive. A day outside the calendar or an invalid QDate leaves the
    // start date unchanged rather than moving it to the nearest end.
    QTest::newRow("first calendar day") << clGridFixture::firstDay() << true;
    QTest::newRow("last calendar day") << clGridFixture::lastDay() << true;
    QTest::newRow("inside") << clGridFixture::firstDay().addDays(7) << true;
    QTest::newRow("day before the calendar") << clGridFixture::firstDay().addDays(-1) << false;
    QTest::newRow("day after the calendar") << clGridFixture::lastDay().addDays(1) << false;
    QTest::newRow("invalid date") << QDate() << false;
}

void tst_ViewInfo::setStartDate()
{
    QFETCH(QDate, date);
    QFETCH(bool, taken);
    clViewInfo view;
    const QDate before = view.startDate();
    view.setStartDate(date);
    QCOMPARE(view.startDate(), taken ? date : before);
}

void tst_ViewInfo::emptyCalendarTakesNoDate()
{
    // With no calendar rows every date lies outside the range, so even today is refused and the
    // default start stays.
    m_test->db()->ExecSQL(QStringLiteral("DELETE FROM tdatum"));
    m_test->db()->ReadDateRange();
    clViewInfo view;
    const QDate before = view.startDate();
    view.setStartDate(today());
    QCOMPARE(view.startDate(), before);
}

void tst_ViewInfo::fromEmptyText()
{
    clViewInfo view;
    // These fields are set first so the test can show which ones empty text resets and which it
    // leaves alone.
    view.roomView = true;
    view.zimmerlist = true;
    view.viewName = QStringLiteral("old");
    view.showKat = QStringLiteral("3");
    view.viewNumber = 4;
    // Empty text gives the fallbacks, not the constructor defaults: start today, 1 night, and
    // showInfos false although a new view has it true. zimmerlist and viewNumber are kept, because
    // they are only written when present in the text.
    view.fromMap(QString());
    QCOMPARE(view.startDate(), today());
    QCOMPARE(view.nights(), 1);
    QVERIFY(view.showKat.isEmpty());
    QVERIFY(view.viewName.isEmpty());
    QVERIFY(!view.showInfos);
    QVERIFY(!view.roomView);
    QVERIFY(!view.showMatratzen);
    QVERIFY(!view.useRoomColor);
    QVERIFY(!view.showBedInfo);
    QVERIFY(view.zimmerlist);
    QCOMPARE(view.viewNumber, 4);
}

void tst_ViewInfo::fromMapOffsetOutsideCalendar_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("expectedOffset");

    // Fixture offsets run from -5 to +14. A stored offset outside that range falls back to 0,
    // which is today, rather than being clamped to the nearest calendar day.
    QTest::newRow("first calendar day") << -5 << -5;
    QTest::newRow("before the calendar") << -6 << 0;
    QTest::newRow("last calendar day") << 14 << 14;
    QTest::newRow("after the calendar") << 15 << 0;
}

void tst_ViewInfo::fromMapOffsetOutsideCalendar()
{
    QFETCH(int, offset);
    clViewInfo view;
    view.fromMap(clDB::SerializeSetting(clDict{{QStringLiteral("StartOffset"), offset}}));
    QTEST(int(today().daysTo(view.startDate())), "expectedOffset");
}

void tst_ViewInfo::fromMapNightsBoundedBelowOnly_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("nights");

    // fromMap raises stored counts below 1 to 1 but keeps anything above, so 500 survives here
    // although setNights would refuse it.
    QTest::newRow("negative") << -4 << 1;
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("14") << 14 << 14;
    QTest::newRow("above the setter's bound") << 500 << 500;
}

void tst_ViewInfo::fromMapNightsBoundedBelowOnly()
{
    QFETCH(int, stored);
    clViewInfo view;
    view.fromMap(clDB::SerializeSetting(clDict{{QStringLiteral("AnzahlNaechte"), stored}}));
    QTEST(view.nights(), "nights");
}

void tst_ViewInfo::roundTrip()
{
    clViewInfo view;
    view.setStartDate(today().addDays(3));
    view.setNights(21);
    view.showKat = QStringLiteral("3,7,12");
    // The quotes, the umlauts and § check that the serialized form escapes and restores text
    // rather than splitting on it.
    view.viewName = QStringLiteral("Zürich \"Süd\" § 1");
    view.roomView = true;
    view.showMatratzen = true;
    view.showInfos = false;
    view.useRoomColor = true;
    view.showBedInfo = true;
    view.zimmerlist = true;
    view.viewNumber = 5;

    clViewInfo read;
    // viewNumber is not part of the map, so the reader keeps its own 2 instead of taking the
    // source's 5.
    read.viewNumber = 2;
    read.fromMap(view.toMap());
    QCOMPARE(read.startDate(), view.startDate());
    QCOMPARE(read.nights(), 21);
    QCOMPARE(read.showKat, view.showKat);
    QCOMPARE(read.viewName, view.viewName);
    QCOMPARE(read.roomView, true);
    QCOMPARE(read.showMatratzen, true);
    QCOMPARE(read.showInfos, false);
    QCOMPARE(read.useRoomColor, true);
    QCOMPARE(read.showBedInfo, true);
    QCOMPARE(read.zimmerlist, true);
    QCOMPARE(read.viewNumber, 2);
}

void tst_ViewInfo::storedViewKeepsItsDistanceFromToday()
{
    clViewInfo view;
    view.setStartDate(today().addDays(2));
    // The start is stored as an offset from the business date, not as a date, so the stored view
    // moves along with today.
    const QString stored = view.toMap();

    // Three days later, the same view opens two days after the new today.
    setTimeShift(-3 * 24 * 3600);
    clViewInfo later;
    later.fromMap(stored);
    QCOMPARE(later.startDate(), today().addDays(2));
    QCOMPARE(later.startDate(), QDate::currentDate().addDays(5));
}

void tst_ViewInfo::storedFormCarriesLegacyKeys()
{
    clViewInfo view;
    view.setNights(12);
    QString stored = view.toMap();
    const clDict map = clDB::UnserializeSetting(stored).toMap();
    // 13 keys, including the legacy AnzBetten, ColorSet and VisibDays. VisibDays mirrors the night
    // count, and StartOffset is -1 because the default start is yesterday.
    QCOMPARE(map.size(), 13);
    QCOMPARE(map.value(QStringLiteral("AnzBetten")).toInt(), 20);
    QCOMPARE(map.value(QStringLiteral("ColorSet")).toInt(), 0);
    QCOMPARE(map.value(QStringLiteral("VisibDays")).toInt(), 12);
    QCOMPARE(map.value(QStringLiteral("AnzahlNaechte")).toInt(), 12);
    QCOMPARE(map.value(QStringLiteral("StartOffset")).toInt(), -1);
}

void tst_ViewInfo::legacyKeysAreNotRead()
{
    // None of these keys is read back. VisibDays 30 does not set the nights, so the view gets the
    // fallbacks of 1 night starting today, just as it would from empty text.
    const clDict map{{QStringLiteral("AnzBetten"), 99},
                     {QStringLiteral("ColorSet"), 3},
                     {QStringLiteral("VisibDays"), 30}};
    clViewInfo view;
    view.fromMap(clDB::SerializeSetting(map));
    QCOMPARE(view.nights(), 1);
    QCOMPARE(view.startDate(), today());
}

void tst_ViewInfo::zimmerlistOnlyWhenPresent()
{
    clViewInfo view;
    view.zimmerlist = true;
    // A map without the Zimmerlist key leaves the flag alone; only an explicit value changes it.
    view.fromMap(clDB::SerializeSetting(clDict{{QStringLiteral("RoomView"), true}}));
    QVERIFY(view.zimmerlist);
    view.fromMap(clDB::SerializeSetting(clDict{{QStringLiteral("Zimmerlist"), false}}));
    QVERIFY(!view.zimmerlist);
}

void tst_ViewInfo::copiesEveryField()
{
    clViewInfo view;
    view.setNights(30);
    view.setStartDate(today().addDays(4));
    view.viewName = QStringLiteral("Dorms");
    view.viewNumber = 7;
    view.showKat = QStringLiteral("10");
    view.roomView = true;

    clViewInfo copy(view);
    clViewInfo assigned;
    assigned = view;
    // Both the copy constructor and assignment must carry the bounded fields nights and start date
    // as well as the public ones.
    for (const clViewInfo &other : {copy, assigned}) {
        QCOMPARE(other.nights(), 30);
        QCOMPARE(other.startDate(), today().addDays(4));
        QCOMPARE(other.viewName, QStringLiteral("Dorms"));
        QCOMPARE(other.viewNumber, 7);
        QCOMPARE(other.showKat, QStringLiteral("10"));
        QVERIFY(other.roomView);
    }
}

// The grid hands views over in queued signals, so the type must survive a
// QVariant.
void tst_ViewInfo::passesThroughQueuedSignals()
{
    clViewInfo view;
    view.viewName = QStringLiteral("Next 14 days");
    view.setNights(14);
    const QVariant value = QVariant::fromValue(view);
    // This only holds if clViewInfo is registered as a Qt metatype, which queued connections also
    // require.
    QVERIFY(value.canConvert<clViewInfo>());
    QCOMPARE(value.value<clViewInfo>().viewName, view.viewName);
    QCOMPARE(value.value<clViewInfo>().nights(), 14);
}

QTEST_MAIN(tst_ViewInfo)
#include "tst_viewinfo.moc"
