/*
 * Qt Test cases for four small record types. Legend entries get optional dark and light shades of
 * their colour, and a process-wide text suffix is added when each entry is built. Extra service
 * items work out a selected flag and a total from their quantity and price strings. Bed-list and
 * person rows must hand back every constructor value unchanged. The suffix is static, so cleanup
 * clears it after each test function.
 */
#include "clBedListRow.h"
#include "clDecimalString.h"
#include "clExtraServiceItem.h"
#include "clLegendEntry.h"
#include "clPersonRow.h"

#include <QtTest>

class tst_Records : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void legendDefault();
    void legendShades_data();
    void legendShades();
    void legendSuffixAppliesToLaterEntries();
    void extraSelected_data();
    void extraSelected();
    void extraTotal_data();
    void extraTotal();
    void bedListRowKeepsItsValues();
    void personRowKeepsItsValues();
};

// Qt Test calls this after every test function; without it the " *" suffix set in
// legendSuffixAppliesToLaterEntries would reach every entry built in later tests.
void tst_Records::cleanup()
{
    clLegendEntry::setTextSuffix(QString());
}

void tst_Records::legendDefault()
{
    // A default-constructed entry has empty text, all three colours black and neither shade flag
    // set.
    const clLegendEntry entry;
    QVERIFY(entry.text.isEmpty());
    QCOMPARE(entry.color, QColor(Qt::black));
    QCOMPARE(entry.darkColor, QColor(Qt::black));
    QCOMPARE(entry.lightColor, QColor(Qt::black));
    QVERIFY(!entry.hasDark);
    QVERIFY(!entry.hasLight);
}

void tst_Records::legendShades_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("withDark");
    QTest::addColumn<bool>("withLight");
    QTest::addColumn<QColor>("dark");
    QTest::addColumn<QColor>("light");

    const QColor magenta(255, 0, 255);
    const QColor teal(0, 128, 128);
    // A shade that is not asked for keeps the default black rather than a computed colour.
    QTest::newRow("no shades") << magenta << false << false << QColor(Qt::black)
                               << QColor(Qt::black);
    // The dark shade is the base colour through darker(150).
    QTest::newRow("dark only") << magenta << true << false << magenta.darker(150)
                               << QColor(Qt::black);
    // When the result can still be told apart from the base, the light shade is lighter(180).
    QTest::newRow("both") << teal << true << true << teal.darker(150) << teal.lighter(180);
    // lighter(180) of white is white again, too light to tell apart.
    QTest::newRow("white falls back to the soft shade")
        << QColor(Qt::white) << false << true << QColor(Qt::black)
        << QColor(Qt::white).lighter(130);
    // lighter(180) of this pale blue exceeds lightness 245.
    QTest::newRow("pale colour falls back")
        << QColor(200, 200, 255) << false << true << QColor(Qt::black)
        << QColor(200, 200, 255).lighter(130);
}

void tst_Records::legendShades()
{
    QFETCH(QColor, color);
    QFETCH(bool, withDark);
    QFETCH(bool, withLight);
    // Constructor order: base colour, want dark shade, want light shade, text.
    const clLegendEntry entry(color, withDark, withLight, QStringLiteral("Fix"));
    QCOMPARE(entry.text, QStringLiteral("Fix"));
    QCOMPARE(entry.color, color);
    QCOMPARE(entry.hasDark, withDark);
    QCOMPARE(entry.hasLight, withLight);
    // QTEST compares the value with the current row's data column of that name.
    QTEST(entry.darkColor, "dark");
    QTEST(entry.lightColor, "light");
}

void tst_Records::legendSuffixAppliesToLaterEntries()
{
    // The suffix is read when an entry is constructed: the entry made before setTextSuffix keeps
    // "HRS", the one after gets "HRS *".
    const clLegendEntry before(Qt::red, false, false, QStringLiteral("HRS"));
    clLegendEntry::setTextSuffix(QStringLiteral(" *"));
    const clLegendEntry after(Qt::red, false, false, QStringLiteral("HRS"));
    QCOMPARE(before.text, QStringLiteral("HRS"));
    QCOMPARE(after.text, QStringLiteral("HRS *"));
}

void tst_Records::extraSelected_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("selected");

    // Zero in any written form, a negative amount, an empty string and an unreadable one all leave
    // the item unselected; any positive amount selects it, a fraction such as 0.5 included.
    QTest::newRow("0") << "0" << false;
    QTest::newRow("0.00") << "0.00" << false;
    QTest::newRow("-1") << "-1" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("unreadable") << "abc" << false;
    QTest::newRow("0.5") << "0.5" << true;
    QTest::newRow("3") << "3" << true;
}

void tst_Records::extraSelected()
{
    QFETCH(QString, quantity);
    // Argument order: quantity, name, default quantity, default type, price, extra id, rule
    // quantity.
    const clExtraServiceItem item(quantity, QStringLiteral("Breakfast"), QStringLiteral("1"), 3,
                                  QStringLiteral("7.50"), 4, QStringLiteral("0.00"));
    QTEST(item.selected, "selected");
    // A newly built item never counts as changed, whatever its quantity.
    QVERIFY(!item.changed);
    QCOMPARE(item.quantity, quantity);
    QCOMPARE(item.name, QStringLiteral("Breakfast"));
    QCOMPARE(item.defaultQuantity, QStringLiteral("1"));
    QCOMPARE(item.defaultType, 3);
    QCOMPARE(item.price, QStringLiteral("7.50"));
    QCOMPARE(item.extraId, 4);
    QCOMPARE(item.ruleQuantity, QStringLiteral("0.00"));
}

void tst_Records::extraTotal_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("total");

    // 3 × 7.50 = 22.50.
    QTest::newRow("whole quantity") << "3"
                                    << "7.50"
                                    << "22.50";
    // A fractional quantity multiplies as well: 0.5 × 12.00 = 6.00.
    QTest::newRow("half quantity") << "0.5"
                                   << "12.00"
                                   << "6.00";
    // A comma is read as the decimal separator: 2 × 1,25 = 2.50.
    QTest::newRow("comma price") << "2"
                                 << "1,25"
                                 << "2.50";
    // A zero quantity gives a zero total, rounded here to 0.00.
    QTest::newRow("nothing booked") << "0"
                                    << "7.50"
                                    << "0.00";
}

void tst_Records::extraTotal()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, total);
    const clExtraServiceItem item(quantity, QStringLiteral("Linen"), QString(), 2, price, 7,
                                  QStringLiteral("0.00"));
    // The result keeps whatever decimals the multiplication produced; the
    // amount is what counts.
    QCOMPARE(clDecimalString::roundTo(item.total(), 2), total);
}

void tst_Records::bedListRowKeepsItsValues()
{
    // Argument order: bed id, text, gender, ticked, room id, position, bed letter.
    const clBedListRow row(101, QStringLiteral("Dorm 7 A window"), 1, true, 7, 3,
                           QStringLiteral("A"));
    QCOMPARE(row.bedId, 101);
    QCOMPARE(row.text, QStringLiteral("Dorm 7 A window"));
    QCOMPARE(row.gender, 1);
    QVERIFY(row.ticked);
    QCOMPARE(row.roomId, 7);
    QCOMPARE(row.position, 3);
    QCOMPARE(row.bedLetter, QStringLiteral("A"));
}

void tst_Records::personRowKeepsItsValues()
{
    // Argument order: index, guest id, bed name, bed id, gender name, age category, price
    // category, price, guest info, then the gender, price-category and background colours.
    const clPersonRow row(
        QStringLiteral("2"), 77, QStringLiteral("Dorm 7 B"), 102, QStringLiteral("maskulin"),
        QStringLiteral("Adult"), QStringLiteral("Dorm"), QStringLiteral("28.50"),
        QStringLiteral("Meier, Anna"), QColor(0, 255, 255), QColor(0, 255, 0), QColor(255, 128, 0));
    QCOMPARE(row.index, QStringLiteral("2"));
    QCOMPARE(row.guestId, 77);
    QCOMPARE(row.bedName, QStringLiteral("Dorm 7 B"));
    QCOMPARE(row.bedId, 102);
    QCOMPARE(row.genderName, QStringLiteral("maskulin"));
    QCOMPARE(row.ageCategoryName, QStringLiteral("Adult"));
    QCOMPARE(row.priceCategoryName, QStringLiteral("Dorm"));
    QCOMPARE(row.price, QStringLiteral("28.50"));
    QCOMPARE(row.guestInfo, QStringLiteral("Meier, Anna"));
    QCOMPARE(row.genderColor, QColor(0, 255, 255));
    QCOMPARE(row.priceCategoryColor, QColor(0, 255, 0));
    QCOMPARE(row.backgroundColor, QColor(255, 128, 0));
}

QTEST_MAIN(tst_Records)
#include "tst_records.moc"
