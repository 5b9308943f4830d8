/*
 * Data-driven Qt tests that pin down moCommon's lookups: status names and markers, colours packed
 * in integers, gender names and colours, day abbreviations, card brand names, brands recognised
 * from card numbers, and update channel names. Each _data slot adds columns and named rows of
 * inputs and expected results; its partner slot fetches one row and compares. Codes outside each
 * known range are expected to give an empty text, an invalid colour or a default name rather than
 * fail. Several rows pin down which of two options wins when both could apply.
 */
#include "moCommon.h"

#include <QtTest>

// QTest runs each private slot as a test, and a slot named X_data supplies the rows that X runs
// once each.
class tst_Codes : public QObject
{
    Q_OBJECT

private slots:
    void statusName_data();
    void statusName();
    void colorFromInt_data();
    void colorFromInt();
    void genders_data();
    void genders();
    void dayName_data();
    void dayName();
    void cardBrandName_data();
    void cardBrandName();
    void cardBrand_data();
    void cardBrand();
    void updateChannelName_data();
    void updateChannelName();
};

// Without a translator loaded, the translated names are their keys.
void tst_Codes::statusName_data()
{
    // shortForm chooses a one-character marker over the full name, and letterFallback allows a
    // first letter when a status has no marker.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("shortForm");
    QTest::addColumn<bool>("letterFallback");
    QTest::addColumn<QString>("expected");

    QTest::newRow("full name") << 1 << false << false << "Provisorisch";
    // Without shortForm the full name is given, whatever letterFallback says.
    QTest::newRow("full name ignores fallback") << 6 << false << true << "CheckedOut";
    QTest::newRow("marker of Storno") << 5 << true << false << "x";
    // Status 5 has a marker, so the marker "x" is taken even when a letter would be allowed.
    QTest::newRow("marker wins over letter") << 5 << true << true << "x";
    QTest::newRow("marker of CheckIn") << 3 << true << false << "!";
    QTest::newRow("marker of NoShow") << 4 << true << false << "X";
    QTest::newRow("marker of CheckedOut") << 6 << true << false << "^";
    // Status 1 has no marker: the short form is empty, unless the fallback allows its letter "P"
    // as in the next row.
    QTest::newRow("no marker") << 1 << true << false << "";
    QTest::newRow("letter fallback") << 1 << true << true << "P";
    QTest::newRow("letter of Normal") << 0 << true << true << "N";
    // Code 7 lies outside the known statuses, so both forms are empty, and so is -1.
    QTest::newRow("unknown full") << 7 << false << true << "";
    QTest::newRow("unknown short") << 7 << true << true << "";
    QTest::newRow("negative") << -1 << false << false << "";
}

void tst_Codes::statusName()
{
    QFETCH(int, status);
    QFETCH(bool, shortForm);
    QFETCH(bool, letterFallback);
    // QTEST compares the result with the current row's "expected" column.
    QTEST(moCommon::statusName(status, shortForm, letterFallback), "expected");
}

void tst_Codes::colorFromInt_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("expected");

    // Red is held in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 18·65536 + 52·256 + 86
    // gives (18, 52, 86).
    QTest::newRow("red") << 255 * 65536 << QColor(255, 0, 0);
    QTest::newRow("blue") << 255 << QColor(0, 0, 255);
    QTest::newRow("mixed") << (18 * 65536 + 52 * 256 + 86) << QColor(18, 52, 86);
    // 256·65536 sets only bit 24, which lies outside the three colour bytes, so only the blue 7
    // remains.
    QTest::newRow("above 24 bits wraps red") << (256 * 65536 + 7) << QColor(0, 0, 7);
    QTest::newRow("negative is invalid") << -1 << QColor();
}

void tst_Codes::colorFromInt()
{
    QFETCH(int, value);
    QFETCH(QColor, expected);
    const QColor color = moCommon::colorFromInt(value);
    // Validity is compared first. Only a valid expectation also checks the channels, and that
    // alpha is fully opaque.
    QCOMPARE(color.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(color, expected);
        QCOMPARE(color.alpha(), 255);
    }
}

void tst_Codes::genders_data()
{
    QTest::addColumn<int>("gender");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("color");

    QTest::newRow("female") << 0 << "feminin" << QColor(255, 0, 255);
    QTest::newRow("male") << 1 << "maskulin" << QColor(0, 255, 255);
    QTest::newRow("mixed") << 2 << "mixed" << QColor(255, 255, 0);
    QTest::newRow("empty bed") << 3 << "emptySex" << QColor(0, 0, 255);
    // Gender 4 is beyond the known codes, so it must give both an empty name and an invalid
    // colour.
    QTest::newRow("unknown") << 4 << "" << QColor();
}

void tst_Codes::genders()
{
    QFETCH(int, gender);
    QFETCH(QColor, color);
    QTEST(moCommon::genderName(gender), "name");
    // As in colorFromInt, colours are compared only when the expected one is valid.
    QCOMPARE(moCommon::genderColor(gender).isValid(), color.isValid());
    if (color.isValid())
        QCOMPARE(moCommon::genderColor(gender), color);
}

void tst_Codes::dayName_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected");

    // Days count from 1 for Monday to 7 for Sunday, and 0 and 8 lie outside that range.
    QTest::newRow("Monday") << 1 << "Mo";
    QTest::newRow("Thursday") << 4 << "Th";
    QTest::newRow("Sunday") << 7 << "Su";
    QTest::newRow("zero") << 0 << "";
    QTest::newRow("eight") << 8 << "";
}

void tst_Codes::dayName()
{
    QFETCH(int, day);
    QTEST(moCommon::dayName(day), "expected");
}

void tst_Codes::cardBrandName_data()
{
    QTest::addColumn<int>("brand");
    QTest::addColumn<QString>("expected");

    // Brand 0 means no brand and gives the same empty name as the unknown code 5.
    QTest::newRow("none") << 0 << "";
    QTest::newRow("Visa") << 1 << "Visa";
    QTest::newRow("MasterCard") << 2 << "MasterCard";
    QTest::newRow("Amex") << 3 << "American Express";
    QTest::newRow("Diners") << 4 << "Diners Club";
    QTest::newRow("unknown") << 5 << "";
}

void tst_Codes::cardBrandName()
{
    QFETCH(int, brand);
    QTEST(moCommon::cardBrandName(brand), "expected");
}

void tst_Codes::cardBrand_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("expected");

    // cardBrand works from the digits only: separators are skipped, the Luhn check digit must
    // hold, and both the prefix and the length must match a brand.
    QTest::newRow("Visa 16") << "4111 1111 1111 1111" << "Visa";
    QTest::newRow("Visa 13") << "4222222222222" << "Visa";
    QTest::newRow("MasterCard") << "5500 0000 0000 0004" << "MasterCard";
    QTest::newRow("American Express 34") << "3400 0000 0000 009" << "American Express";
    QTest::newRow("American Express 37") << "378282246310005" << "American Express";
    QTest::newRow("Diners 30x") << "3000 0000 0000 04" << "Diners Club";
    QTest::newRow("Diners 36") << "36700102000000" << "Diners Club";
    QTest::newRow("Diners 38") << "38520000023237" << "Diners Club";
    QTest::newRow("separators ignored") << "4111-1111-1111-1111" << "Visa";
    // The digits are those of the valid Visa number above with the last one changed, so only the
    // check digit rejects it.
    QTest::newRow("check digit wrong") << "4111 1111 1111 1112" << "";
    // A Visa prefix with a valid check digit but 15 digits is refused, so the length counts as
    // well as the prefix.
    QTest::newRow("Visa with 15 digits") << "411111111111116" << "";
    QTest::newRow("MasterCard 56") << "5600000000000003" << "";
    // Among the 30x prefixes, only 300 to 305 are Diners: 305 is accepted and 306 is refused.
    QTest::newRow("Diners 305") << "30500000000003" << "Diners Club";
    QTest::newRow("Diners 306 is no brand") << "30600000000001" << "";
    // The Luhn check passes, but the prefix belongs to none of the four brands, so the result is
    // empty.
    QTest::newRow("unknown prefix passing Luhn") << "6011111111111117" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("letters only") << "abc" << "";
}

void tst_Codes::cardBrand()
{
    QFETCH(QString, number);
    QTEST(moCommon::cardBrand(number), "expected");
}

void tst_Codes::updateChannelName_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("expected");

    QTest::newRow("progressive") << 0 << "progressiv";
    QTest::newRow("standard") << 1 << "standard";
    QTest::newRow("conservative") << 2 << "konservativ";
    QTest::newRow("other") << 7 << "standard";
    QTest::newRow("negative") << -1 << "standard";
}

void tst_Codes::updateChannelName()
{
    QFETCH(int, channel);
    QFETCH(QString, expected);
    // Both values of the second argument must give the same name. Any code other than 0 and 2,
    // negatives included, falls back to "standard".
    QCOMPARE(moCommon::updateChannelName(channel, true), expected);
    QCOMPARE(moCommon::updateChannelName(channel, false), expected);
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_Codes)
#include "tst_codes.moc"
