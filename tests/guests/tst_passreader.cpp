/*
 * Tests the static helpers of clPassReader. cleanMrzText tidies scanned machine-readable zone text
 * and reports its repairs in a log, and isScanText decides whether input is a complete scan.
 * mappingFromScan learns a character mapping from a typed test card, and mapText and
 * inverseMapText apply it. calibrate and applyMapping store that mapping in the database and read
 * it back. Rows that share one check are data-driven, the database tests open a clTestDB fixture,
 * and the last test runs with no clDB instance.
 */
#include "clDB.h"
#include "clPassReader.h"
#include "clTestDB.h"

#include <QtTest>

namespace {

// Sample zones in the three layouts the rows use: two lines of 44 characters, three of 30 and two
// of 36. The "45 characters fit nothing" row depends on these lengths.
const QString passLine1 = QStringLiteral("P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<");
const QString passLine2 = QStringLiteral("L898902C36UTO7408122F1204159ZE184226B<<<<<10");
const QString cardLine1 = QStringLiteral("I<UTOD231458907<<<<<<<<<<<<<<<");
const QString cardLine2 = QStringLiteral("7408122F1204159UTO<<<<<<<<<<<6");
const QString cardLine3 = QStringLiteral("ERIKSSON<<ANNA<MARIA<<<<<<<<<<");
const QString idLine1 = QStringLiteral("I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<");
const QString idLine2 = QStringLiteral("D231458907UTO7408122F1204159<<<<<<<6");

// Every line, the last included, ends in '\n'. This is the form cleanMrzText returns, and
// isScanText refuses text without that final break.
QString zone(const QStringList &lines)
{
    return lines.join('\n') + '\n';
}

// The test card as typed through a layout that swaps two keys.
QString typedWithSwap(const QString &text, QChar a, QChar b)
{
    QString typed = text;
    // Each character is swapped on its own, so applying the same swap twice gives back the
    // original text.
    for (QChar &c : typed) {
        if (c == a)
            c = b;
        else if (c == b)
            c = a;
    }
    return typed;
}

} // namespace

class tst_PassReader : public QObject
{
    Q_OBJECT

private slots:
    void cleanUp_data();
    void cleanUp();
    void isScanText_data();
    void isScanText();
    void calibrationRefusals_data();
    void calibrationRefusals();
    void swappedKeysAreLearned();
    void laterPositionWins();
    void mappingDropsUnknownCharacters();
    void emptyMappingPassesTextThrough();
    void roundTrip();
    void inverseTakesLastPair();
    void oddStoredMappingIgnoresLastCharacter();
    void calibrateStoresAndRefusalKeepsMapping();
    void applyMappingWithoutDatabase();
};

void tst_PassReader::cleanUp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    // The expected log is empty when nothing was repaired, "drop1" when one leading line was
    // removed, "pad" when a short line was filled with '<', and both joined by a comma when both
    // happened.
    QTest::addColumn<QString>("log");
    QTest::newRow("clean passport") << zone({passLine1, passLine2}) << zone({passLine1, passLine2}) << "";
    QTest::newRow("carriage returns and blanks")
        << QString(" " + passLine1 + "\r\n" + passLine2 + " \r\n") << zone({passLine1, passLine2}) << "";
    QTest::newRow("extra leading line") << zone({"xyz", passLine1, passLine2})
                                        << zone({passLine1, passLine2}) << "drop1";
    // 43 characters get one '<' to reach the 44-character passport width.
    QTest::newRow("short second line")
        << zone({passLine1, passLine2.left(43)}) << zone({passLine1, passLine2.left(43) + "<"})
        << "pad";
    QTest::newRow("drop and pad") << zone({"x", passLine1, passLine2.left(40)})
                                  << zone({passLine1, passLine2.left(40) + "<<<<"}) << "drop1,pad";
    QTest::newRow("card of three lines") << zone({cardLine1, cardLine2, cardLine3})
                                         << zone({cardLine1, cardLine2, cardLine3}) << "";
    QTest::newRow("identity card 2 x 36") << zone({idLine1, idLine2}) << zone({idLine1, idLine2}) << "";
    // A 45-character line matches no layout, so the whole text is rejected with an empty result
    // and an empty log.
    QTest::newRow("45 characters fit nothing") << zone({passLine1 + "<", passLine2}) << "" << "";
    QTest::newRow("one line") << zone({passLine1}) << "" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void tst_PassReader::cleanUp()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QFETCH(QString, log);
    // Starting the log at "stale" shows that cleanMrzText always overwrites it, even when it
    // repairs nothing or rejects the text.
    QString actualLog = "stale";
    QCOMPARE(clPassReader::cleanMrzText(text, actualLog), cleaned);
    QCOMPARE(actualLog, log);
}

void tst_PassReader::isScanText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("complete");
    QTest::newRow("passport") << zone({passLine1, passLine2}) << true;
    QTest::newRow("without final line break") << zone({passLine1, passLine2}).chopped(1) << false;
    // A scan that needed padding is not complete, yet one that only lost a leading line still
    // counts as complete.
    QTest::newRow("needed padding") << zone({passLine1, passLine2.left(43)}) << false;
    QTest::newRow("leading line dropped") << zone({"noise", passLine1, passLine2}) << true;
    QTest::newRow("typed with carriage returns")
        << QString(passLine1 + "\r\n" + passLine2 + "\r\n") << true;
    QTest::newRow("card") << zone({cardLine1, cardLine2, cardLine3}) << true;
    QTest::newRow("identity card") << zone({idLine1, idLine2}) << true;
    // Among these rows, only text starting with upper-case 'P' or 'I' is accepted.
    QTest::newRow("visa") << zone({"V" + passLine1.mid(1), passLine2}) << false;
    QTest::newRow("lower-case start") << zone({"p" + passLine1.mid(1), passLine2}) << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("line break only") << "\n" << false;
}

void tst_PassReader::isScanText()
{
    QFETCH(QString, text);
    QFETCH(bool, complete);
    QCOMPARE(clPassReader::isScanText(text), complete);
}

void tst_PassReader::calibrationRefusals_data()
{
    // Every row must be refused: 89 and 91 characters show that exactly 90 are expected. The group
    // rows replace one card character with 'X' at index 41, 48 or 0.
    const QString card = clPassReader::testCardText();
    QTest::addColumn<QString>("scan");
    QTest::newRow("89 characters") << card.left(89);
    QTest::newRow("91 characters") << QString(card + "<");
    QString groupAt40 = card;
    groupAt40[41] = 'X';
    QTest::newRow("group at 40 differs") << groupAt40;
    QString groupAt45 = card;
    groupAt45[48] = 'X';
    QTest::newRow("group at 45 differs") << groupAt45;
    QString groupAt0 = card;
    groupAt0[0] = 'X';
    QTest::newRow("group at 0 differs") << groupAt0;
    QTest::newRow("empty") << QString();
}

void tst_PassReader::calibrationRefusals()
{
    QFETCH(QString, scan);
    // Presetting the output shows that a refused scan leaves the caller's mapping untouched.
    QString mapping = "kept";
    QVERIFY(!clPassReader::mappingFromScan(scan, mapping));
    QCOMPARE(mapping, QString("kept"));
}

void tst_PassReader::swappedKeysAreLearned()
{
    const QString card = clPassReader::testCardText();
    const QString typed = typedWithSwap(card, 'Y', 'Z');
    QString mapping;
    QVERIFY(clPassReader::mappingFromScan(typed, mapping));
    // The mapping is a flat string of pairs, received character first and meant character second.
    // "YZ" means a typed Y stands for Z.
    QCOMPARE(mapping.size() % 2, 0);
    QVERIFY(mapping.contains("YZ"));
    QVERIFY(mapping.contains("ZY"));
    QVERIFY(mapping.contains("AA"));
    QVERIFY(mapping.contains("<<"));
    // Line breaks get no pair; mapText passes '\n' through on its own.
    QVERIFY(!mapping.contains('\n'));
    // Each pair's received character must be greater than the one before it, so pairs are sorted
    // and hold no duplicates.
    for (int i = 2; i < mapping.size(); i += 2)
        QVERIFY2(mapping.at(i - 2) < mapping.at(i), "pairs ascend by received character");

    const QString passport = zone({passLine1, passLine2});
    const QString typedPassport = typedWithSwap(passport, 'Y', 'Z');
    // The mapping learned from the swapped card undoes the same swap on a passport.
    QCOMPARE(clPassReader::mapText(typedPassport, mapping), passport);
}

void tst_PassReader::laterPositionWins()
{
    // The reader types both "S" and "T" as "S": the later card position
    // (T comes after S on the card) decides what "S" stands for.
    QString typed = clPassReader::testCardText();
    typed.replace('T', 'S');
    QString mapping;
    QVERIFY(clPassReader::mappingFromScan(typed, mapping));
    QVERIFY(mapping.contains("ST"));
    // The earlier S position is overruled, so no identity pair survives for S.
    QVERIFY(!mapping.contains("SS"));
}

void tst_PassReader::mappingDropsUnknownCharacters()
{
    QString mapping;
    QVERIFY(clPassReader::mappingFromScan(clPassReader::testCardText(), mapping));
    // The mapping comes from the untouched card, so it is an identity map over the card's
    // characters. Characters without a pair ('b', '\r', '\xe9') are dropped, while '\n' and card
    // characters stay.
    QCOMPARE(clPassReader::mapText("Ab\rC\n1\xe9<\n", mapping), QString("AC\n1<\n"));
    QCOMPARE(clPassReader::mapText("\n\n", mapping), QString("\n\n"));
}

void tst_PassReader::emptyMappingPassesTextThrough()
{
    const QString text = "ab\r\nP<X\n";
    // An empty mapping means no translation at all: '\r' and lower case survive here, unlike under
    // a learned mapping.
    QCOMPARE(clPassReader::mapText(text, QString()), text);
    QCOMPARE(clPassReader::inverseMapText(text, QString()), text);
}

void tst_PassReader::roundTrip()
{
    // A German keyboard layout typing for the reader: Y and Z swapped, the
    // filler arriving as ";".
    QString typedCard = typedWithSwap(clPassReader::testCardText(), 'Y', 'Z');
    typedCard.replace('<', ';');
    QString mapping;
    QVERIFY(clPassReader::mappingFromScan(typedCard, mapping));

    QString typedPassport = typedWithSwap(zone({passLine1, passLine2}), 'Y', 'Z');
    typedPassport.replace('<', ';');
    const QString expected = clPassReader::mapText(typedPassport, mapping);
    QCOMPARE(expected, zone({passLine1, passLine2}));
    // The inverse turns the mapped text back into exactly what was typed, ';' fillers and swapped
    // letters included.
    QCOMPARE(clPassReader::inverseMapText(expected, mapping), typedPassport);
}

void tst_PassReader::inverseTakesLastPair()
{
    // The inverse maps a meant character back to a received one. 'A' appears in "xA" and "yA", the
    // later pair wins, so A becomes y and B becomes z.
    QCOMPARE(clPassReader::inverseMapText("A\nB", "xAyAzB"), QString("y\nz"));
}

void tst_PassReader::oddStoredMappingIgnoresLastCharacter()
{
    // The unpaired trailing 'c' is ignored, so 'c' has no pair and is dropped, like any unknown
    // character.
    QCOMPARE(clPassReader::mapText("abc", "aAbBc"), QString("AB"));
}

void tst_PassReader::calibrateStoresAndRefusalKeepsMapping()
{
    clTestDB test;
    QVERIFY(test.isOpen());
    // Before any calibration, applyMapping returns the text unchanged.
    QVERIFY(clPassReader::applyMapping("ab\n").endsWith('\n'));
    QCOMPARE(clPassReader::applyMapping("ab\n"), QString("ab\n"));

    const QString typed = typedWithSwap(clPassReader::testCardText(), 'Y', 'Z');
    // calibrate returns 0 on success and stores under "passreaderMapping" the same string that
    // mappingFromScan produces.
    QCOMPARE(clPassReader::calibrate(typed), 0);
    QString expected;
    QVERIFY(clPassReader::mappingFromScan(typed, expected));
    QCOMPARE(test.db()->GetValue("passreaderMapping"), expected);
    // From now on, applyMapping and applyInverseMapping use the stored mapping.
    QCOMPARE(clPassReader::applyMapping("YZ\n"), QString("ZY\n"));
    QCOMPARE(clPassReader::applyInverseMapping("ZY\n"), QString("YZ\n"));

    // Both refused calls return 10, and the check below shows that the stored mapping is still the
    // earlier one.
    QCOMPARE(clPassReader::calibrate(typed.left(89)), 10);
    QCOMPARE(clPassReader::buildMapping(typed + "<"), 10);
    QCOMPARE(test.db()->GetValue("passreaderMapping"), expected);
}

void tst_PassReader::applyMappingWithoutDatabase()
{
    // With no clDB instance, applyMapping passes text through. calibrate still reports 0, but the
    // next call shows that nothing was stored.
    QVERIFY(!clDB::instance());
    QCOMPARE(clPassReader::applyMapping("xY\n"), QString("xY\n"));
    QCOMPARE(clPassReader::calibrate(clPassReader::testCardText()), 0);
    QCOMPARE(clPassReader::applyMapping("xY\n"), QString("xY\n"));
}

QTEST_MAIN(tst_PassReader)
#include "tst_passreader.moc"
