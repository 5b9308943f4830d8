/*
 * Tests clSettingsText, which turns QVariant values into a tagged text form and reads them back.
 * Each item is a type letter, a colon and its data, ended by the separator '§'. The letters are b
 * for booleans, i for integers, d for decimals, n for null, s with a length and quoted text, and a
 * with a count and braced key/value items for maps. unserialize takes the text by reference and
 * removes what it reads from the front, so successive calls return successive items; the tests
 * check both the value and what is left. Older texts without separators, malformed input and deep
 * nesting are covered as well.
 */
#include "clSettingsText.h"

#include <QtTest>

namespace {

// The separator as a one-character string, for texts built in code rather than through sep.
const QString S = QString(QChar(0x00a7));

// Lets table rows write '|' for the separator, so a row cannot contain a literal '|'.
QString sep(QString text)
{
    return text.replace(QLatin1Char('|'), QChar(0x00a7));
}

} // namespace

class tst_SettingsText : public QObject
{
    Q_OBJECT

private slots:
    void write_data();
    void write();
    void roundTrip_data();
    void roundTrip();
    void readsItemAfterItem();
    void olderForm_data();
    void olderForm();
    void malformed_data();
    void malformed();
    void nesting_data();
    void nesting();
    void largeMap();
};

// Items are written with "|" standing for the separator "§" in this table.
void tst_SettingsText::write_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    QVariantMap example;
    example.insert(QStringLiteral("t"), QStringLiteral("Storno"));
    example.insert(QStringLiteral("a"), true);
    example.insert(QStringLiteral("n"), 5);

    QTest::newRow("true") << QVariant(true) << "b:1|";
    QTest::newRow("false") << QVariant(false) << "b:0|";
    QTest::newRow("negative integer") << QVariant(-7) << "i:-7|";
    QTest::newRow("64-bit integer") << QVariant(qlonglong(1) << 40) << "i:1099511627776|";
    // An unsigned value above the int range is written as its unsigned number, not wrapped to a
    // negative one.
    QTest::newRow("unsigned") << QVariant(4000000000u) << "i:4000000000|";
    // Decimals use the shortest text that reads back as the same double: 0.1 rather than its full
    // binary expansion, and 1e20 in exponent form.
    QTest::newRow("decimal") << QVariant(0.1) << "d:0.1|";
    QTest::newRow("large decimal") << QVariant(1e20) << "d:1e+20|";
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "s:0:\"\"|";
    // The length counts UTF-16 code units. 'ü' is one unit, so Zürich is 6, and a character
    // outside the Basic Multilingual Plane is a surrogate pair counting 2.
    QTest::newRow("length in UTF-16 units") << QVariant(QStringLiteral("Z\u00fcrich"))
                                            << QStringLiteral("s:6:\"Z\u00fcrich\"|");
    QTest::newRow("outside the BMP") << QVariant(QStringLiteral("\U0001F600"))
                                     << QStringLiteral("s:2:\"\U0001F600\"|");
    // Null is written with a placeholder 0.
    QTest::newRow("null") << QVariant() << "n:0|";
    // QVariantMap keeps its keys sorted, so a, n and t come out in that order whatever the
    // insertion order. The count is the number of pairs, and the closing brace takes its own
    // separator.
    QTest::newRow("map in key order") << QVariant(example)
                                      << "a:3:{s:1:\"a\"|b:1|s:1:\"n\"|i:5|s:1:\"t\"|s:6:\"Storno\"|}|";
    QTest::newRow("empty map") << QVariant(QVariantMap()) << "a:0:{}|";
}

void tst_SettingsText::write()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(clSettingsText::serialize(value), sep(expected));
}

void tst_SettingsText::roundTrip_data()
{
    QTest::addColumn<QVariant>("value");

    QVariantMap inner;
    // Texts holding the separator, quotes or colons survive because strings are read by their
    // length, not by scanning for a delimiter.
    inner.insert(QStringLiteral("Viewname"), QStringLiteral("Haus \"Nord\" \u00a7 1"));
    inner.insert(QStringLiteral("StartOffset"), -1);
    inner.insert(QStringLiteral("RoomView"), false);
    inner.insert(QStringLiteral("Nothing"), QVariant());
    inner.insert(QStringLiteral("Zimmerlist"), QStringLiteral("1:2:3"));
    QVariantMap outer;
    outer.insert(QStringLiteral("view"), inner);
    outer.insert(QStringLiteral("empty"), QVariantMap());
    outer.insert(QStringLiteral("\u00fcber"), 2.5);
    // A key holding the separator tests the same for map keys.
    outer.insert(QStringLiteral("a\u00a7b"), QStringLiteral("\u00a7"));

    QTest::newRow("text with separator and quotes")
        << QVariant(QStringLiteral("a\u00a7\"b\":c}"));
    QTest::newRow("non-ASCII text") << QVariant(QStringLiteral("Gr\u00fc\u00dfe \u65e5\u672c \U0001F600"));
    QTest::newRow("decimal") << QVariant(0.1);
    QTest::newRow("negative decimal") << QVariant(-1234.5625);
    QTest::newRow("tiny decimal") << QVariant(1e-20);
    QTest::newRow("integer") << QVariant(-7);
    QTest::newRow("64-bit integer") << QVariant(-(qlonglong(1) << 40));
    QTest::newRow("boolean") << QVariant(true);
    QTest::newRow("map with null between entries") << QVariant(inner);
    QTest::newRow("nested maps") << QVariant(outer);
}

void tst_SettingsText::roundTrip()
{
    QFETCH(QVariant, value);
    QString text = clSettingsText::serialize(value);
    // unserialize consumes from text, which the empty check below relies on.
    const QVariant read = clSettingsText::unserialize(text);
    QCOMPARE(read, value);
    // Empty text shows that serialize wrote exactly one item and unserialize read all of it; on
    // failure the leftover text is printed.
    QVERIFY2(text.isEmpty(), qPrintable(text));
}

void tst_SettingsText::readsItemAfterItem()
{
    QString text = sep(QStringLiteral("b:1|i:42|n:0|s:3:\"abc\"|"));
    QCOMPARE(clSettingsText::unserialize(text), QVariant(true));
    // After one read, only the first item and its separator are gone.
    QCOMPARE(text, sep(QStringLiteral("i:42|n:0|s:3:\"abc\"|")));
    QCOMPARE(clSettingsText::unserialize(text), QVariant(42));
    QVERIFY(clSettingsText::unserialize(text).isNull());
    QCOMPARE(clSettingsText::unserialize(text), QVariant(QStringLiteral("abc")));
    QVERIFY(text.isEmpty());
}

// The older form has no separators at all.
void tst_SettingsText::olderForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("rest");

    QVariantMap map;
    map.insert(QStringLiteral("k"), true);
    map.insert(QStringLiteral("n"), 12);

    // Without separators a number ends where its digits end, and strings have no quotes, as in
    // s:3:abc.
    QTest::newRow("integer") << "i:42" << QVariant(42) << "";
    QTest::newRow("negative integer") << "i:-42" << QVariant(-42) << "";
    QTest::newRow("decimal") << "d:2.5" << QVariant(2.5) << "";
    QTest::newRow("boolean") << "b:1" << QVariant(true) << "";
    QTest::newRow("null") << "n:0" << QVariant() << "";
    QTest::newRow("text") << "s:3:abc" << QVariant(QStringLiteral("abc")) << "";
    // In the older map form, key and value follow each other directly: s:1:k then b:1.
    QTest::newRow("map") << "a:2:{s:1:kb:1s:1:ni:12}" << QVariant(map) << "";
    // With no number to read, the type prefix is dropped and the rest is left untouched.
    QTest::newRow("no number") << "i:x" << QVariant() << "x";
    // The first number anywhere ahead counts; as many characters as its
    // own text are dropped from the front.
    QTest::newRow("number further ahead") << "i:ab12" << QVariant(12) << "12";
    // Here -1.5 is found after x. Its four characters are dropped from the front of x-1.5, leaving
    // 5.
    QTest::newRow("decimal further ahead") << "d:x-1.5" << QVariant(-1.5) << "5";
}

void tst_SettingsText::olderForm()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    QFETCH(QString, rest);
    QCOMPARE(clSettingsText::unserialize(text), expected);
    QCOMPARE(text, rest);
}

void tst_SettingsText::malformed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("rest");

    QVariantMap shortMap;
    shortMap.insert(QStringLiteral("a"), 1);
    shortMap.insert(QString(), QVariant());

    // An unknown type letter yields null and consumes only the letter and colon.
    QTest::newRow("unknown type") << "x:abc" << QVariant() << "abc";
    QTest::newRow("empty text") << "" << QVariant() << "";
    // A number that cannot be parsed reads as 0, and the item is still consumed up to its
    // separator.
    QTest::newRow("unreadable number") << "i:zz|" << QVariant(0) << "";
    // Reading stops at the closing brace rather than at the count. The map holds the item read
    // plus one entry with an empty key and a null value.
    QTest::newRow("count beyond the items") << "a:999999:{s:1:\"a\"|i:1|}|" << QVariant(shortMap)
                                            << "";
    // The length is added to the reading position only as far as text is left.
    QTest::newRow("length of the largest integer") << "s:2147483647:\"abc\"|"
                                                   << QVariant(QStringLiteral("abc\"\u00a7")) << "";
}

void tst_SettingsText::malformed()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    QFETCH(QString, rest);
    text = sep(text);
    QCOMPARE(clSettingsText::unserialize(text), expected);
    QCOMPARE(text, sep(rest));
}

namespace {

// Builds depth maps nested one inside the next, each under key k, with the integer 1 innermost and
// one closing brace per level.
QString nestedMaps(int depth)
{
    QString text;
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("a:1:{s:1:\"k\"") + S;
    text += QStringLiteral("i:1") + S;
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("}") + S;
    return text;
}

} // namespace

// Deeper texts are refused whole instead of running the stack out.
void tst_SettingsText::nesting_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("read");

    // 64 levels is the deepest accepted.
    QTest::newRow("64 levels") << 64 << true;
    QTest::newRow("65 levels") << 65 << false;
    QTest::newRow("100000 levels") << 100000 << false;
}

void tst_SettingsText::nesting()
{
    QFETCH(int, depth);
    QFETCH(bool, read);
    // A boolean is appended after the maps to show what is left unread.
    QString text = nestedMaps(depth) + QStringLiteral("b:1") + S;
    const QVariant value = clSettingsText::unserialize(text);
    if (!read) {
        QVERIFY(value.isNull());
        // A refused text is consumed entirely, trailing item included, and yields null.
        QVERIFY(text.isEmpty());
        return;
    }
    QVariant inner = value;
    for (int i = 0; i < depth; ++i)
        inner = inner.toMap().value(QStringLiteral("k"));
    QCOMPARE(inner, QVariant(1));
    // An accepted text leaves the trailing boolean for the next read.
    QCOMPARE(text, QStringLiteral("b:1") + S);
}

void tst_SettingsText::largeMap()
{
    QVariantMap map;
    for (int i = 0; i < 80000; ++i)
        map.insert(QStringLiteral("key%1").arg(i), i % 3 ? QVariant(i) : QVariant(QStringLiteral("v%1").arg(i)));
    QString text = clSettingsText::serialize(map);
    QCOMPARE(clSettingsText::unserialize(text), QVariant(map));
    QVERIFY(text.isEmpty());
}

QTEST_GUILESS_MAIN(tst_SettingsText)
#include "tst_settingstext.moc"
