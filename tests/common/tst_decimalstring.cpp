#include "clDecimalString.h"
#include "moCommon.h"

#include <QtTest>

class tst_DecimalString : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTo_data();
    void roundTo();
    void isZero_data();
    void isZero();
    void fromScaledInt_data();
    void fromScaledInt();
    void arithmetic_data();
    void arithmetic();
    void largeAmounts_data();
    void largeAmounts();
    void followsMoneyDecimals();
};

void tst_DecimalString::init()
{
    moCommon::instance()->setMoneyFormat('f', 2, QStringLiteral("0"), 1);
}

void tst_DecimalString::roundTo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    QTest::newRow("half up") << "2.345" << 2 << "2.35";
    QTest::newRow("negative half away from zero") << "-2.345" << 2 << "-2.35";
    QTest::newRow("carry through all digits") << "99.995" << 2 << "100.00";
    QTest::newRow("smallest unit") << "0.005" << 2 << "0.01";
    QTest::newRow("leading zeros kept") << "0.0449" << 3 << "0.045";
    QTest::newRow("surrounding blanks") << " 7 " << 2 << "7.00";
    QTest::newRow("comma as point") << "1,5" << 2 << "1.50";
    QTest::newRow("to whole, positive") << "2.5" << 0 << "3";
    QTest::newRow("to whole, negative") << "-2.5" << 0 << "-3";
    QTest::newRow("to whole from zero") << "0.5" << 0 << "1";
    QTest::newRow("no integer digit") << ".125" << 2 << ".13";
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
    QTest::newRow("negative zero keeps sign") << "-0.004" << 2 << "-0.00";
    QTest::newRow("empty text") << "" << 2 << ".00";
    QTest::newRow("many decimals asked") << "1.5" << 9 << "1.500000000";
}

void tst_DecimalString::roundTo()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(clDecimalString::roundTo(text, decimals), expected);
}

void tst_DecimalString::isZero_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("roundFirst");
    QTest::addColumn<bool>("expected");

    QTest::newRow("0.004 as it stands") << "0.004" << false << false;
    QTest::newRow("0.004 rounded first") << "0.004" << true << true;
    QTest::newRow("negative zero") << "-0.00" << false << true;
    QTest::newRow("empty") << "" << false << true;
    QTest::newRow("plain zero") << "0" << false << true;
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

    QTest::newRow("cents") << qint64(5) << 2 << "0.05";
    QTest::newRow("point inside") << qint64(123) << 2 << "1.23";
    QTest::newRow("zero") << qint64(0) << 2 << "0.00";
    QTest::newRow("negative") << qint64(-1234) << 3 << "-1.234";
    QTest::newRow("no decimals leaves point") << qint64(7) << 0 << "7.";
    QTest::newRow("beyond 32 bits") << qint64(300000000000LL) << 2 << "3000000000.00";
}

void tst_DecimalString::fromScaledInt()
{
    QFETCH(qint64, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(clDecimalString::fromScaledInt(value, decimals), expected);
}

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

    QTest::newRow("finer scale kept") << "add" << "10" << "3.333" << "13.333";
    QTest::newRow("money") << "add" << "1.10" << "2.20" << "3.30";
    QTest::newRow("carry") << "add" << "19.999" << "0.001" << "20.000";
    QTest::newRow("scale cut to 5") << "add" << "123.123456" << "0.5" << "123.62346";
    QTest::newRow("empty texts") << "add" << "" << "" << "0.00";
    QTest::newRow("comma operands") << "add" << "1,25" << "0,5" << "1.75";
    QTest::newRow("eight integer digits lose decimals")
        << "add" << "12345678.90" << "1.1" << "12345680";
    QTest::newRow("negative result") << "subtract" << "1.10" << "2.20" << "-1.10";
    QTest::newRow("minus negative") << "subtract" << "100" << "-100.00" << "200.00";
    QTest::newRow("product") << "multiply" << "1234.56" << "7.89" << "9740.6784";
    QTest::newRow("integer factor") << "multiply" << "12.50" << "3" << "37.50";
    QTest::newRow("fractions") << "multiply" << "19.90" << "0.15" << "2.985";
    QTest::newRow("sign") << "multiply" << "-2.5" << "4" << "-10.00";
    QTest::newRow("tiny partial vanishes") << "multiply" << "0.001" << "0.01" << "0.00";
    QTest::newRow("zero of mixed signs") << "multiply" << "-0.00" << "5" << "-0.00";
    QTest::newRow("empty factor") << "multiply" << "" << "5" << "0.00";
    QTest::newRow("thirds") << "divide" << "100" << "3" << "33.3333";
    QTest::newRow("sevenths") << "divide" << "100.00" << "7" << "14.2857";
    QTest::newRow("six significant digits") << "divide" << "1000000" << "3" << "333333.00";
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
    QTest::newRow("partial of a million") << "multiply" << "2000000" << "1.5" << "3000000.0";
    QTest::newRow("quotient of a million") << "divide" << "3000000" << "3" << "1000000.0";
    QTest::newRow("product of two integers") << "multiply" << "300000" << "30000"
                                             << "9000000000.00";
    QTest::newRow("nine integer digits with point")
        << "add" << "123456789.5" << "0.5" << "123456791";
}

void tst_DecimalString::largeAmounts()
{
    QFETCH(QString, operation);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    QCOMPARE(calculate(operation, a, b), expected);
}

void tst_DecimalString::followsMoneyDecimals()
{
    moCommon::instance()->setMoneyFormat('f', 3, QStringLiteral("0"), 1);
    QCOMPARE(clDecimalString::roundDefault(QStringLiteral("1.23456")), QStringLiteral("1.235"));
    QCOMPARE(clDecimalString::add(QStringLiteral("1"), QStringLiteral("2")),
             QStringLiteral("3.000"));
    moCommon::instance()->setMoneyFormat('f', 0, QStringLiteral("0"), 1);
    QCOMPARE(clDecimalString::roundDefault(QStringLiteral("2.5")), QStringLiteral("3"));
}

QTEST_MAIN(tst_DecimalString)
#include "tst_decimalstring.moc"
