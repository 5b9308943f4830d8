/*
 * Tests clDecimalString, the text-based decimal arithmetic, together with typedAmount, which reads
 * an amount typed in a locale's forms. Table-driven slots pin down rounding, parsing, range limits
 * and the scale each operation gives its result. init resets the money format to two decimals
 * before each test, because moCommon's money decimals set both the default rounding and the
 * minimum result scale, and several tests change them. Two generated tests run tens of thousands
 * of random operations and compare them with an independent reference built from digit vectors.
 * Their results, rounded to the money decimals, must equal the exact rational value rounded half
 * away from zero.
 */
#include "clDecimalString.h"
#include "moCommon.h"
#include "typedAmount.h"

#include <QtTest>

#include <random>
#include <vector>

class tst_DecimalString : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTo_data();
    void roundTo();
    void isAmount_data();
    void isAmount();
    void isZero_data();
    void isZero();
    void fromScaledInt_data();
    void fromScaledInt();
    void arithmetic_data();
    void arithmetic();
    void largeAmounts_data();
    void largeAmounts();
    void isMoneyAmount_data();
    void isMoneyAmount();
    void typedAmountInTheUsersForm_data();
    void typedAmountInTheUsersForm();
    void divideTo_data();
    void divideTo();
    void followsMoneyDecimals();
    void generatedMoneyCases();
    void generatedChains_data();
    void generatedChains();
};

void tst_DecimalString::init()
{
    // The second argument is the money decimals, the only setting these tests vary; 2 is the
    // baseline that isMoneyAmount, followsMoneyDecimals and generatedChains overwrite.
    moCommon::instance()->setMoneyFormat('f', 2, QStringLiteral("0"), 1);
}

void tst_DecimalString::roundTo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // Halves round away from zero on both sides: 2.345 becomes 2.35 and -2.345 becomes -2.35.
    QTest::newRow("half up") << "2.345" << 2 << "2.35";
    QTest::newRow("negative half away from zero") << "-2.345" << 2 << "-2.35";
    // A carry runs through every 9 and can add an integer digit: 99.995 becomes 100.00.
    QTest::newRow("carry through all digits") << "99.995" << 2 << "100.00";
    QTest::newRow("smallest unit") << "0.005" << 2 << "0.01";
    QTest::newRow("leading zeros kept") << "0.0449" << 3 << "0.045";
    // Surrounding blanks are trimmed, and the result is padded to the requested decimals.
    QTest::newRow("surrounding blanks") << " 7 " << 2 << "7.00";
    // A comma is read as the decimal point here.
    QTest::newRow("comma as point") << "1,5" << 2 << "1.50";
    QTest::newRow("to whole, positive") << "2.5" << 0 << "3";
    QTest::newRow("to whole, negative") << "-2.5" << 0 << "-3";
    QTest::newRow("to whole from zero") << "0.5" << 0 << "1";
    // A text with no integer digit keeps that form: ".125" gives ".13", not "0.13".
    QTest::newRow("no integer digit") << ".125" << 2 << ".13";
    // These rows fix that 1.2449 rounds down and 1.245 rounds up; the 4 of 1.2449 is below the
    // half even though more digits follow.
    QTest::newRow("one digit decides, down") << "1.2449" << 2 << "1.24";
    QTest::newRow("one digit decides, up") << "1.245" << 2 << "1.25";
    QTest::newRow("carry 9.995") << "9.995" << 2 << "10.00";
    QTest::newRow("carry 0.995") << "0.995" << 2 << "1.00";
    QTest::newRow("carry negative") << "-99.999" << 2 << "-100.00";
    QTest::newRow("carry into zeros") << "0.0951" << 2 << "0.10";
    QTest::newRow("padded") << "12.3" << 2 << "12.30";
    QTest::newRow("padded integer") << "12" << 2 << "12.00";
    QTest::newRow("whole stays whole") << "12" << 0 << "12";
    QTest::newRow("2.4 to whole") << "2.4" << 0 << "2";
    QTest::newRow("0.7 to whole") << "0.7" << 0 << "1";
    QTest::newRow("-0.7 to whole") << "-0.7" << 0 << "-1";
    // A result that rounds to zero loses its sign: -0.004 gives "0.00".
    QTest::newRow("no negative zero") << "-0.004" << 2 << "0.00";
    QTest::newRow("no negative zero to whole") << "-0.4" << 0 << "0";
    // The empty text gives ".00", padded decimals with no integer digit, just as ".125" keeps
    // none.
    QTest::newRow("empty text") << "" << 2 << ".00";
    QTest::newRow("many decimals asked") << "1.5" << 9 << "1.500000000";
    // A text that is not an amount rounds as zero.
    QTest::newRow("not an amount") << "12abc" << 2 << "0.00";
    // Rounding is not bound to 64 bits: the largest qint64 plus a half rounds up to one past it.
    QTest::newRow("past 64 bits") << "9223372036854775807.5" << 0 << "9223372036854775808";
    // Results have at most 24 integer digits. A carry into a 25th digit, or a 25-digit input,
    // gives "0".
    QTest::newRow("carry beyond the range") << "999999999999999999999999.5" << 0 << "0";
    QTest::newRow("25 integer digits") << "1000000000000000000000000" << 0 << "0";
    QTest::newRow("24 integer digits") << "999999999999999999999998.5" << 0
                                       << "999999999999999999999999";
}

void tst_DecimalString::roundTo()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(clDecimalString::roundTo(text, decimals), expected);
}

void tst_DecimalString::typedAmountInTheUsersForm_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("amount");

    QTest::newRow("de comma") << "de" << "243,30" << "243.30";
    QTest::newRow("de point") << "de" << "243.30" << "243.30";
    // In German, a point followed only by three-digit groups is a thousands separator, so "1.250"
    // is 1250 while "1,250" is one and a quarter.
    QTest::newRow("de thousands and comma") << "de" << "1.250,00" << "1250.00";
    QTest::newRow("de thousands alone") << "de" << "1.250" << "1250";
    QTest::newRow("de millions") << "de" << "1.250.000" << "1250000";
    // The other language's full form is still read: when both separators appear, the later one is
    // the decimal point.
    QTest::newRow("de English form") << "de" << "1,250.00" << "1250.00";
    QTest::newRow("de comma, three decimals") << "de" << "1,250" << "1.250";
    QTest::newRow("de sign and spaces") << "de" << " -12,5 " << "-12.5";
    // A group that is not three digits long after a thousands separator, a first group longer than
    // three digits, or a second decimal separator all give an empty result.
    QTest::newRow("de groups by two") << "de" << "12.50.00" << "";
    QTest::newRow("de long first group") << "de" << "1250.000,00" << "";
    QTest::newRow("de two commas after a point") << "de" << "1.250,00,5" << "";
    QTest::newRow("en point") << "en" << "243.30" << "243.30";
    QTest::newRow("en comma") << "en" << "243,30" << "243.30";
    QTest::newRow("en thousands and point") << "en" << "1,250.00" << "1250.00";
    QTest::newRow("en thousands alone") << "en" << "1,250" << "1250";
    // The English rows mirror the German ones with the separators swapped.
    QTest::newRow("en point, three decimals") << "en" << "1.250" << "1.250";
    QTest::newRow("en German form") << "en" << "1.250,00" << "1250.00";
    QTest::newRow("en leading point") << "en" << ".5" << ".5";
    // An exponent, letters, a separator alone, empty text and inner spaces are all refused with an
    // empty result.
    QTest::newRow("en exponent") << "en" << "1e3" << "";
    QTest::newRow("en letters") << "en" << "12.5x" << "";
    QTest::newRow("en mark alone") << "en" << "," << "";
    QTest::newRow("en empty") << "en" << "" << "";
    QTest::newRow("en space inside") << "en" << "1 250" << "";
}

// Amounts are read in the forms of the program's language, and what is
// taken is the typed amount, digit by digit.
void tst_DecimalString::typedAmountInTheUsersForm()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(QString, amount);
    // Any language other than "de" is read as British English.
    const QLocale locale = language == "de" ? QLocale(QLocale::German, QLocale::Germany)
                                            : QLocale(QLocale::English, QLocale::UnitedKingdom);
    QCOMPARE(typedAmount(typed, locale), amount);
    // typedAmountExamples gives the forms shown to the user, with and without thousands grouping,
    // in the locale's separators.
    QCOMPARE(typedAmountExamples(locale).join('|'),
             QString(language == "de" ? "1.250,00|1250,00" : "1,250.00|1250.00"));
}

void tst_DecimalString::isAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("point") << "12.50" << true;
    // isAmount is stricter than the arithmetic: it refuses a comma that roundTo and add read as a
    // point.
    QTest::newRow("comma") << "12,50" << false;
    QTest::newRow("sign and spaces") << " -3.5 " << true;
    QTest::newRow("no integer digit") << ".5" << true;
    // A point with no digits after it is accepted, matching fromScaledInt's "7." form.
    QTest::newRow("trailing point") << "7." << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("sign alone") << "-" << false;
    QTest::newRow("two points") << "1.000.5" << false;
    QTest::newRow("exponent") << "1e3" << false;
    QTest::newRow("not a number") << "nan" << false;
    QTest::newRow("infinity") << "inf" << false;
    // Only ASCII digits count; Arabic-Indic digits, which Unicode also classes as digits, are
    // refused.
    QTest::newRow("other digits") << QString::fromUtf8("\u0661\u0662") << false;
    // Twenty-five nines lie beyond the 24 integer digits of the range.
    QTest::newRow("beyond the range") << QString(25, QLatin1Char('9')) << false;
}

void tst_DecimalString::isAmount()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(clDecimalString::isAmount(text), expected);
}

void tst_DecimalString::isZero_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("roundFirst");
    QTest::addColumn<bool>("expected");

    // 0.004 is not zero as it stands, but it counts as zero once rounded first.
    QTest::newRow("0.004 as it stands") << "0.004" << false << false;
    QTest::newRow("0.004 rounded first") << "0.004" << true << true;
    QTest::newRow("negative zero") << "-0.00" << false << true;
    // The empty text and plain "0" both count as zero, as does a negative zero.
    QTest::newRow("empty") << "" << false << true;
    QTest::newRow("plain zero") << "0" << false << true;
    // An unrounded value below half a millionth still counts as zero.
    QTest::newRow("below half a millionth") << "0.0000004" << false << true;
    QTest::newRow("comma") << "0,01" << false << false;
    QTest::newRow("integer part") << "1.00" << true << false;
    QTest::newRow("plain number") << "5" << false << false;
}

void tst_DecimalString::isZero()
{
    QFETCH(QString, text);
    QFETCH(bool, roundFirst);
    QFETCH(bool, expected);
    QCOMPARE(clDecimalString::isZero(text, roundFirst), expected);
}

void tst_DecimalString::fromScaledInt_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // The integer counts units of the last decimal: 5 at 2 decimals is 0.05 and 123 is 1.23.
    QTest::newRow("cents") << qint64(5) << 2 << "0.05";
    QTest::newRow("point inside") << qint64(123) << 2 << "1.23";
    QTest::newRow("zero") << qint64(0) << 2 << "0.00";
    QTest::newRow("negative") << qint64(-1234) << 3 << "-1.234";
    // With 0 decimals the point stays, so 7 gives "7.", a form isAmount accepts.
    QTest::newRow("no decimals leaves point") << qint64(7) << 0 << "7.";
    // 300000000000 needs more than 32 bits, so the value must be handled as qint64 throughout.
    QTest::newRow("beyond 32 bits") << qint64(300000000000LL) << 2 << "3000000000.00";
}

void tst_DecimalString::fromScaledInt()
{
    QFETCH(qint64, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(clDecimalString::fromScaledInt(value, decimals), expected);
}

// Maps an operation name onto the library call. Any name other than the first three divides.
static QString calculate(const QString &operation, const QString &a, const QString &b)
{
    if (operation == QLatin1String("add"))
        return clDecimalString::add(a, b);
    if (operation == QLatin1String("subtract"))
        return clDecimalString::subtract(a, b);
    if (operation == QLatin1String("multiply"))
        return clDecimalString::multiply(a, b);
    return clDecimalString::divide(a, b);
}

void tst_DecimalString::arithmetic_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");

    // Sums keep the larger of the operands' scales, and at least the money decimals: 10 + 3.333
    // gives 13.333, and 19.999 + 0.001 keeps "20.000".
    QTest::newRow("finer scale kept") << "add" << "10" << "3.333" << "13.333";
    QTest::newRow("money") << "add" << "1.10" << "2.20" << "3.30";
    QTest::newRow("carry") << "add" << "19.999" << "0.001" << "20.000";
    QTest::newRow("finer scale kept in full") << "add" << "123.123456" << "0.5" << "123.623456";
    QTest::newRow("empty texts") << "add" << "" << "" << "0.00";
    QTest::newRow("comma operands") << "add" << "1,25" << "0,5" << "1.75";
    // Eight integer digits still keep their cents exactly: 12345678.90 + 1.1 gives 12345680.00.
    QTest::newRow("eight integer digits keep decimals")
        << "add" << "12345678.90" << "1.1" << "12345680.00";
    QTest::newRow("one cent on eight integer digits")
        << "add" << "12345678.91" << "0.01" << "12345678.92";
    QTest::newRow("negative result") << "subtract" << "1.10" << "2.20" << "-1.10";
    QTest::newRow("minus negative") << "subtract" << "100" << "-100.00" << "200.00";
    // Products are exact with trailing zeros dropped, yet padded to the money decimals: 19.90 ×
    // 0.15 gives 2.985 rather than 2.9850, and -2.5 × 4 gives -10.00.
    QTest::newRow("product") << "multiply" << "1234.56" << "7.89" << "9740.6784";
    QTest::newRow("integer factor") << "multiply" << "12.50" << "3" << "37.50";
    QTest::newRow("fractions") << "multiply" << "19.90" << "0.15" << "2.985";
    QTest::newRow("sign") << "multiply" << "-2.5" << "4" << "-10.00";
    QTest::newRow("tiny product kept") << "multiply" << "0.001" << "0.01" << "0.00001";
    QTest::newRow("rate on a large price") << "multiply" << "67891.12" << "0.19" << "12899.3128";
    // A zero product of mixed signs carries no sign.
    QTest::newRow("zero of mixed signs") << "multiply" << "-0.00" << "5" << "0.00";
    // A quotient too small to show gives eighteen zero decimals, without a sign.
    QTest::newRow("tiny negative quotient") << "divide" << "-1" << "1000000000000000000000"
                                            << "0.000000000000000000";
    QTest::newRow("empty factor") << "multiply" << "" << "5" << "0.00";
    // A quotient that never ends is rounded, not cut, to a limited number of digits: 100 / 3 gives
    // 33.3333 and 2 / 3 gives 0.666667. A quotient that ends shows all its decimals, as 4.02 / 12
    // gives 0.335.
    QTest::newRow("thirds") << "divide" << "100" << "3" << "33.3333";
    QTest::newRow("sevenths") << "divide" << "100.00" << "7" << "14.2857";
    QTest::newRow("endless quotient to money decimals")
        << "divide" << "1000000" << "3" << "333333.33";
    QTest::newRow("endless quotient rounded, not cut") << "divide" << "2" << "3" << "0.666667";
    QTest::newRow("small quotient, six significant digits")
        << "divide" << "1" << "30" << "0.0333333";
    QTest::newRow("half cent kept") << "divide" << "4.02" << "12" << "0.335";
    QTest::newRow("quotient ends after four decimals")
        << "divide" << "42715.53" << "4" << "10678.8825";
    // Six significant digits would give 124.755, which rounds to 124.76
    // although the exact 124.75459... rounds to 124.75.
    QTest::newRow("no false half cent") << "divide" << "37547.39" << "300.97" << "124.7546";
    // A negative divisor gives a negative quotient, padded to the money decimals.
    QTest::newRow("negative divisor") << "divide" << "10" << "-4" << "-2.50";
}

void tst_DecimalString::arithmetic()
{
    QFETCH(QString, operation);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    QCOMPARE(calculate(operation, a, b), expected);
}

// Amounts whose scaled digits pass 32 bits, and partial results of a million
// or more, must still come out as the right amount.
void tst_DecimalString::largeAmounts_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");

    QTest::newRow("sum past 32 bits") << "add" << "30000000" << "1" << "30000001.00";
    QTest::newRow("difference past 32 bits")
        << "subtract" << "-30000000" << "5000000" << "-35000000.00";
    QTest::newRow("product of a million") << "multiply" << "2000000" << "1.5" << "3000000.00";
    QTest::newRow("quotient of a million") << "divide" << "3000000" << "3" << "1000000.00";
    QTest::newRow("product of two integers") << "multiply" << "300000" << "30000"
                                             << "9000000000.00";
    QTest::newRow("nine integer digits with point")
        << "add" << "123456789.5" << "0.5" << "123456790.00";
    // Sums pass the largest qint64 without wrapping.
    QTest::newRow("past 64 bits") << "add" << "9223372036854775807." << "1"
                                  << "9223372036854775808.00";
    QTest::newRow("product past 64 bits")
        << "multiply" << "9900000000" << "990000000" << "9801000000000000000.00";
    // The largest amount is twenty-four nines; a half added to a half reaches it exactly.
    QTest::newRow("largest amount") << "add" << "999999999999999999999998.5" << "0.5"
                                    << "999999999999999999999999.00";
    // A result or an operand outside 24 integer digits gives "0.00" rather than a wrapped value.
    QTest::newRow("sum beyond the range")
        << "add" << "999999999999999999999999" << "1" << "0.00";
    QTest::newRow("operand beyond the range")
        << "add" << "1000000000000000000000000" << "-1" << "0.00";
    QTest::newRow("product beyond the range")
        << "multiply" << "999999999999" << "1000000000000000" << "0.00";
    // Two factors with nine decimals each keep all eighteen decimals of their exact product.
    QTest::newRow("product of long operands")
        << "multiply" << "123456789.123456789" << "987654321.987654321"
        << "121932631356500531.347203169112635269";
    // Decimals stop at eighteen: a product whose first significant digit lies beyond them gives
    // eighteen zeros.
    QTest::newRow("product with more than eighteen decimals")
        << "multiply" << "0.0000000001" << "0.0000000003" << "0.000000000000000000";
    QTest::newRow("quotient beyond the range")
        << "divide" << "999999999999999999999999" << "0.1" << "0.00";
    // Division by zero gives "0.00" rather than failing.
    QTest::newRow("division by zero") << "divide" << "5" << "0.00" << "0.00";
    // An operand with 19 significant decimals is out of range. Trailing zeros past the eighteenth
    // are dropped first, so the 23-decimal 0.1 in the next row still adds.
    QTest::newRow("too many decimals") << "add" << "0.0000000000000000001" << "1" << "0.00";
    QTest::newRow("trailing zeros past the range")
        << "add" << "0.10000000000000000000000" << "1" << "1.100000000000000000";
}

void tst_DecimalString::largeAmounts()
{
    QFETCH(QString, operation);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    QCOMPARE(calculate(operation, a, b), expected);
}

void tst_DecimalString::isMoneyAmount_data()
{
    QTest::addColumn<int>("moneyDecimals");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("cents") << 2 << "236.94" << true;
    QTest::newRow("whole") << 2 << "100" << true;
    QTest::newRow("one decimal") << 2 << "12.5" << true;
    // More decimals than the money format allows are refused, which catches one amount typed onto
    // another, such as 236.94 followed by 100.
    QTest::newRow("an amount appended to another") << 2 << "236.94100" << false;
    QTest::newRow("three decimals") << 2 << "40.005" << false;
    // A trailing zero counts as a decimal, so "10.000" is refused at two money decimals.
    QTest::newRow("trailing zero counts") << 2 << "10.000" << false;
    QTest::newRow("three money decimals") << 3 << "40.005" << true;
    QTest::newRow("no decimals at all") << 0 << "12.5" << false;
    QTest::newRow("no amount") << 2 << "12,5" << false;
}

void tst_DecimalString::isMoneyAmount()
{
    QFETCH(int, moneyDecimals);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    // Each row sets its own money decimals; init restores two before the next test.
    moCommon::instance()->setMoneyFormat('f', moneyDecimals, QStringLiteral("0"), 1);
    QCOMPARE(clDecimalString::isMoneyAmount(text), expected);
}

void tst_DecimalString::divideTo_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // Divides exactly and rounds once to the given decimals: 3433.31 / 24 = 143.0545... gives
    // 143.05.
    QTest::newRow("persons and nights at once") << "3433.31" << "24" << 2 << "143.05";
    // 0.05 / 2 = 0.025 rounds away from zero to 0.03, and to -0.03 when negative.
    QTest::newRow("exact half away from zero") << "0.05" << "2" << 2 << "0.03";
    QTest::newRow("negative half away from zero") << "-0.05" << "2" << 2 << "-0.03";
    // The exact quotient lies just below 0.0015, so it must round down to 0.001 and not up.
    QTest::newRow("just below the half") << "397683492.4910" << "265122328327.3334" << 3 << "0.001";
    // 45000 / 540 = 83.33..., which gives 83 at 0 decimals.
    QTest::newRow("percent") << "45000.00" << "540.00" << 0 << "83";
    QTest::newRow("no negative zero") << "-1" << "3000" << 2 << "0.00";
    QTest::newRow("comma operands") << "1,5" << "0,5" << 1 << "3.0";
    QTest::newRow("by zero") << "5" << "0" << 2 << "0.00";
    QTest::newRow("beyond the range") << "999999999999999999999999" << "0.1" << 2 << "0.00";
}

void tst_DecimalString::divideTo()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(clDecimalString::divideTo(a, b, decimals), expected);
}

void tst_DecimalString::followsMoneyDecimals()
{
    // At three money decimals, roundDefault rounds to three and add pads to three.
    moCommon::instance()->setMoneyFormat('f', 3, QStringLiteral("0"), 1);
    QCOMPARE(clDecimalString::roundDefault(QStringLiteral("1.23456")), QStringLiteral("1.235"));
    // The half is decided beyond the eighteenth decimal: 0.00149999999999999962...
    QCOMPARE(clDecimalString::roundDefault(clDecimalString::divide(QStringLiteral("397683492.4910"),
                                                                   QStringLiteral("265122328327.3334"))),
             QStringLiteral("0.001"));
    QCOMPARE(clDecimalString::add(QStringLiteral("1"), QStringLiteral("2")),
             QStringLiteral("3.000"));
    // With 0 money decimals, roundDefault rounds half away from zero to a whole number.
    moCommon::instance()->setMoneyFormat('f', 0, QStringLiteral("0"), 1);
    QCOMPARE(clDecimalString::roundDefault(QStringLiteral("2.5")), QStringLiteral("3"));
}

namespace {

// The reference for the generated cases: natural numbers as decimal digits,
// least significant first, with schoolbook arithmetic. Deliberately simple
// and unrelated to the code under test.
using Natural = std::vector<int>;

// Drops high zeros, which are stored at the back, but keeps one digit, so zero is {0} and never
// empty. Every helper ends with this, so == on two vectors compares values.
Natural trimmed(Natural n)
{
    while (n.size() > 1 && n.back() == 0)
        n.pop_back();
    return n;
}

// Reverses the text into least-significant-first digits. An empty text becomes {0}.
Natural naturalOf(const QString &digits)
{
    Natural n;
    for (int i = digits.size() - 1; i >= 0; --i)
        n.push_back(digits.at(i).digitValue());
    return trimmed(n.empty() ? Natural{0} : n);
}

QString textOf(const Natural &n)
{
    QString text;
    for (auto it = n.rbegin(); it != n.rend(); ++it)
        text += QChar('0' + *it);
    return text;
}

// Relies on trimmed inputs: a longer vector is the larger number, and equal lengths compare from
// the top digit down.
int compare(const Natural &a, const Natural &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

Natural plus(const Natural &a, const Natural &b)
{
    Natural sum;
    int carry = 0;
    // The loop goes on while a carry remains: 95 + 7 gives 2 carry 1, then 0 carry 1, then 1,
    // which is 102.
    for (size_t i = 0; i < qMax(a.size(), b.size()) || carry; ++i) {
        const int digit = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0) + carry;
        sum.push_back(digit % 10);
        carry = digit / 10;
    }
    return trimmed(sum);
}

// a - b for a >= b.
Natural minus(const Natural &a, const Natural &b)
{
    Natural difference;
    int borrow = 0;
    // Requires a >= b, so no borrow is left after the top digit; a digit of -3 becomes 7 with a
    // borrow of 1.
    for (size_t i = 0; i < a.size(); ++i) {
        int digit = a[i] - (i < b.size() ? b[i] : 0) - borrow;
        borrow = digit < 0;
        difference.push_back(digit + 10 * borrow);
    }
    return trimmed(difference);
}

Natural times(const Natural &a, const Natural &b)
{
    // Partial products are summed per position without carrying first, then carried in one pass.
    // a.size() + b.size() digits always hold the product.
    std::vector<int> product(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < b.size(); ++j)
            product[i + j] += a[i] * b[j];
    }
    for (size_t i = 0; i + 1 < product.size(); ++i) {
        product[i + 1] += product[i] / 10;
        product[i] %= 10;
    }
    return trimmed(product);
}

Natural shifted(Natural n, int places)
{
    // Multiplies by 10^places by inserting zeros at the low end.
    n.insert(n.begin(), places, 0);
    return trimmed(n);
}

// Long division: each step brings down one digit of a into rest and subtracts b as often as it
// fits, at most nine times. That count is the quotient digit. b must not be zero, or the
// subtraction loop never ends.
Natural quotient(const Natural &a, const Natural &b)
{
    Natural result(a.size(), 0);
    Natural rest{0};
    for (size_t i = a.size(); i-- > 0;) {
        rest = shifted(rest, 1);
        rest[0] = a[i];
        while (compare(rest, b) >= 0) {
            rest = minus(rest, b);
            ++result[i];
        }
    }
    return trimmed(result);
}

// numerator / denominator rounded half up, as a text with `decimals` decimals.
QString roundedText(const Natural &numerator, const Natural &denominator, int decimals)
{
    // Rounds half up as floor((2·n·10^d + m) / (2·m)): 2/3 at 2 decimals gives (400 + 3) / 6 = 67,
    // shown as "0.67".
    const Natural twice = times(shifted(numerator, decimals), Natural{2});
    QString digits = textOf(quotient(plus(twice, denominator), times(denominator, Natural{2})));
    // Pads so at least one integer digit stands before the point: 5 at 2 decimals becomes "005"
    // and then "0.05".
    digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
    if (decimals == 0)
        return digits;
    return digits.left(digits.size() - decimals) + QLatin1Char('.') + digits.right(decimals);
}

// The value is digits / 10^scale, with the sign kept apart.
struct Exact
{
    bool negative = false;
    Natural digits{0};
    int scale = 0;
};

// "-12.340" gives negative, digits 12340 and scale 3; ".5" gives digits 5 and scale 1. Trailing
// zeros stay in both and do not change the value.
Exact exactOf(const QString &text)
{
    Exact exact;
    exact.negative = text.startsWith(QLatin1Char('-'));
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    const int point = digits.indexOf(QLatin1Char('.'));
    exact.scale = point < 0 ? 0 : digits.size() - point - 1;
    exact.digits = naturalOf(digits.remove(QLatin1Char('.')));
    return exact;
}

// No negative zero.
QString withSign(bool negative, const QString &magnitude)
{
    // The magnitude is zero when nothing but zeros and the point remain.
    const bool zero = QString(magnitude).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty();
    return negative && !zero ? QLatin1Char('-') + magnitude : magnitude;
}

// a / b rounded half away from zero.
QString referenceQuotient(const QString &a, const QString &b, int decimals)
{
    const Exact x = exactOf(a);
    const Exact y = exactOf(b);
    // (x / 10^sx) ÷ (y / 10^sy) = (x·10^sy) / (y·10^sx). Rounding the magnitude half up and adding
    // the sign afterwards gives rounding half away from zero.
    return withSign(x.negative != y.negative,
                    roundedText(shifted(x.digits, y.scale), shifted(y.digits, x.scale), decimals));
}

// The exact result of a op b rounded half away from zero to two decimals.
QString referenceResult(const QString &operation, const QString &a, const QString &b)
{
    const Exact x = exactOf(a);
    const Exact y = exactOf(b);
    const Natural one{1};
    // The product's value is x·y / 10^(sx + sy), rounded to two decimals.
    if (operation == QLatin1String("multiply")) {
        return withSign(x.negative != y.negative,
                      roundedText(times(x.digits, y.digits), shifted(one, x.scale + y.scale), 2));
    }
    if (operation == QLatin1String("divide"))
        return referenceQuotient(a, b, 2);
    // Both operands are brought to the larger scale. Subtraction is treated as adding the second
    // with its sign flipped.
    const int scale = qMax(x.scale, y.scale);
    const Natural first = shifted(x.digits, scale - x.scale);
    const Natural second = shifted(y.digits, scale - y.scale);
    const bool secondNegative = y.negative != (operation == QLatin1String("subtract"));
    Natural magnitude;
    bool negative = false;
    // For equal signs the magnitudes add. Otherwise the smaller is taken from the larger, and the
    // result takes the larger one's sign.
    if (x.negative == secondNegative) {
        magnitude = plus(first, second);
        negative = x.negative;
    } else if (compare(first, second) >= 0) {
        magnitude = minus(first, second);
        negative = x.negative;
    } else {
        magnitude = minus(second, first);
        negative = secondNegative;
    }
    // An exact zero loses its sign here; withSign also drops it when the rounding alone gives
    // zero.
    if (magnitude == Natural{0})
        negative = false;
    return withSign(negative, roundedText(magnitude, shifted(one, scale), 2));
}

class AmountGenerator
{
public:
    QString amount(int integerDigits, int decimals, bool mayBeNegative)
    {
        QString text;
        // Uses 0 to integerDigits digits with a non-zero first digit, so there are no leading
        // zeros, and no digits becomes "0".
        const int digits = number(0, integerDigits);
        for (int i = 0; i < digits; ++i)
            text += QChar('0' + number(i == 0 ? 1 : 0, 9));
        if (text.isEmpty())
            text = QStringLiteral("0");
        // Uses 0 to decimals places, which may end in zeros, such as "3.10".
        const int places = number(0, decimals);
        if (places > 0) {
            text += QLatin1Char('.');
            for (int i = 0; i < places; ++i)
                text += QChar('0' + number(0, 9));
        }
        // About one amount in four is made negative when negatives are allowed.
        if (mayBeNegative && number(0, 3) == 0)
            text.prepend(QLatin1Char('-'));
        return text;
    }
    QString price() { return amount(5, 2, false); }
    QString count(int highest) { return QString::number(number(1, highest)); }
    // A rate from 0.0000 to 1.9999 with four decimals; for example 0 and 42 give "0.0042".
    QString rate() { return QStringLiteral("%1.%2").arg(number(0, 1)).arg(number(0, 9999), 4, 10, QLatin1Char('0')); }
    // Both bounds are included.
    int number(int lowest, int highest)
    {
        return std::uniform_int_distribution<int>(lowest, highest)(m_engine);
    }

private:
    // A constant seed makes every run draw the same cases, so a failure repeats.
    std::mt19937 m_engine{20240611};
};

} // namespace

// Prices times nights and rates, divided by persons and nights, and sums and
// products of any operands up to twelve integer digits and four decimals:
// rounded to the money decimals, every result is the exact one.
void tst_DecimalString::generatedMoneyCases()
{
    static const QStringList operations{QStringLiteral("add"), QStringLiteral("subtract"),
                                        QStringLiteral("multiply"), QStringLiteral("divide")};
    AmountGenerator generator;
    QStringList failures;
    for (int i = 0; i < 10000; ++i) {
        QString operation;
        QString a;
        QString b;
        // Five kinds of case cycle: a price times 1 to 60 nights, a price times a rate, a price
        // divided by a count, and twice a random operation on signed amounts with up to twelve
        // integer digits and four decimals.
        switch (i % 5) {
        case 0:
            operation = QStringLiteral("multiply");
            a = generator.price();
            b = generator.count(60);
            break;
        case 1:
            operation = QStringLiteral("multiply");
            a = generator.price();
            b = generator.rate();
            break;
        case 2:
            operation = QStringLiteral("divide");
            a = generator.price();
            // i runs 2, 7, 12 and so on here, so the divisor's upper limit alternates between 60
            // and 20.
            b = generator.count(i % 2 ? 20 : 60);
            break;
        default:
            operation = operations.at(generator.number(0, 3));
            a = generator.amount(12, 4, true);
            do {
                // The divisor is drawn again until it is non-zero, since the reference quotient
                // cannot divide by zero.
                b = generator.amount(12, 4, true);
            } while (operation == QLatin1String("divide") && exactOf(b).digits == Natural{0});
        }
        // Both sides are rounded to two decimals: roundDefault follows init's money format, and
        // the reference always uses two.
        const QString result = clDecimalString::roundDefault(calculate(operation, a, b));
        const QString expected = referenceResult(operation, a, b);
        if (result != expected)
            failures << QStringLiteral("%1(%2, %3) = %4, exact %5").arg(operation, a, b, result, expected);
    }
    // Every failure is collected so the message can show the first ten, yet any single failure
    // fails the test.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 10).join(QLatin1Char('\n'))));
}

void tst_DecimalString::generatedChains_data()
{
    QTest::addColumn<QString>("chain");
    QTest::addColumn<int>("moneyDecimals");
    // Two money decimal settings times five chains give ten rows.
    for (int decimals : {2, 3}) {
        for (const char *chain : {"net per night and person", "price scaled by two nets",
                                  "net as percent of the list price", "commission over fewer nights",
                                  "any quotient"})
            QTest::addRow("%s, %d decimals", chain, decimals) << QString::fromLatin1(chain) << decimals;
    }
}

// Chains that end in a stored or shown amount, as the prices panel and the
// repricing of an interface payment compute them: multiplied first, divided
// once, rounded once; every result is the exact value's rounding.
void tst_DecimalString::generatedChains()
{
    QFETCH(QString, chain);
    QFETCH(int, moneyDecimals);
    // The money decimals apply to the whole row, because divideTo's target and roundDefault both
    // follow them.
    moCommon::instance()->setMoneyFormat('f', moneyDecimals, QStringLiteral("0"), 1);
    using D = clDecimalString;
    AmountGenerator generator;
    const auto nonZero = [&](int integerDigits, int decimals) {
        QString amount;
        do {
            amount = generator.amount(integerDigits, decimals, false);
        } while (exactOf(amount).digits == Natural{0});
        return amount;
    };
    QStringList failures;
    for (int i = 0; i < 20000; ++i) {
        QString numerator;
        QString denominator;
        QString result;
        // The same decimals go to divideTo and to the reference; only the percent chain overrides
        // them with 0.
        int decimals = moneyDecimals;
        if (chain == QLatin1String("net per night and person")) {
            numerator = generator.amount(5, 2, false);
            // Nights of 1 to 30 times persons of 1 to 12.
            denominator = D::multiply(generator.count(30), generator.count(12));
            result = D::divideTo(numerator, denominator, decimals);
        } else if (chain == QLatin1String("price scaled by two nets")) {
            numerator = D::multiply(generator.price(), generator.amount(5, 2, false));
            denominator = nonZero(5, 2);
            result = D::divideTo(numerator, denominator, decimals);
        } else if (chain == QLatin1String("net as percent of the list price")) {
            // Multiplying by 100 before dividing means the percentage is rounded once, at a whole
            // number.
            numerator = D::multiply(QStringLiteral("100"), generator.amount(5, 2, false));
            denominator = nonZero(5, 2);
            decimals = 0;
            result = D::divideTo(numerator, denominator, 0);
        } else if (chain == QLatin1String("commission over fewer nights")) {
            const QString net = generator.amount(5, 2, false);
            const QString commission = generator.amount(3, 2, false);
            const QString paid = generator.count(14);
            const QString nights = generator.count(14);
            // The numerator and denominator are built with the library's own add, subtract and
            // multiply. The reference takes these texts as given, so only the final division and
            // its single rounding are checked.
            numerator = D::add(D::multiply(D::subtract(net, commission), nights), D::multiply(commission, paid));
            denominator = D::multiply(D::multiply(paid, nights), generator.count(8));
            result = D::divideTo(numerator, denominator, decimals);
        } else {
            numerator = generator.amount(12, 4, true);
            denominator = nonZero(12, 4);
            // Here the quotient is rounded twice, first inside divide and then by roundDefault,
            // and still must equal the exact value's rounding.
            result = D::roundDefault(D::divide(numerator, denominator));
        }
        // referenceQuotient divides the very same texts exactly and rounds half away from zero to
        // the same decimals.
        const QString expected = referenceQuotient(numerator, denominator, decimals);
        if (result != expected)
            failures << QStringLiteral("%1 / %2 = %3, exact %4").arg(numerator, denominator, result, expected);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 10).join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_DecimalString)
#include "tst_decimalstring.moc"
