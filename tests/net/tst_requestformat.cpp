/*
 * Checks, without a network, how clServerFormat builds a request body and reads the server's
 * replies. buildPostData merges the caller's pairs with the session fields of sessionOptions,
 * escapes them and appends an MD5 checksum. The record readers split replies on two control
 * characters: parseRecordReply works on text, parseRecordBytes on bytes, and takeRecordBytes on
 * bytes it is allowed to take over. Each reader is checked against another: the byte readers
 * against decodeBody plus parseRecordReply, and takeRecordBytes against parseRecordBytes. Document
 * replies are checked through parseDocumentReply.
 */
#include "clServerFormat.h"
#include "moCommon.h"

#include <QtTest>

// The request body and the reply forms, byte for byte, without a network.
class tst_RequestFormat : public QObject
{
    Q_OBJECT

private slots:
    void bodyMatchesFixedVector();
    void callerKeysAreReplacedBySessionFields();
    void sameMapTwiceGivesSameBody();
    void valueEscaping_data();
    void valueEscaping();
    void recordReply_data();
    void recordReply();
    void recordBytesReadAsTheirText_data();
    void recordBytesReadAsTheirText();
    void takenRecordBytes_data();
    void takenRecordBytes();
    void takenScriptStaysInTheReplyBytes();
    void bodyDecodingStopsAtNul();
    void documentReply_data();
    void documentReply();

private:
    // Session fields that every built body carries in place of any the caller passes under the
    // same keys.
    static moreNetworkParameter sessionOptions();
};

namespace {
const QString version = QStringLiteral("7.26.02.r11187-W");
const QString systemInfo = QStringLiteral("x86_64/debian/12");
// Starts each record of a reply.
const QChar rs(0x0002);
// Separates a record's key from its value.
const QChar us(0x0003);
}

moreNetworkParameter tst_RequestFormat::sessionOptions()
{
    moreNetworkParameter more;
    more.session = QStringLiteral("S-42");
    more.userId = -1;
    more.pwdCrypt = QStringLiteral("Gf00");
    more.stationName = QStringLiteral("Empfang_0123456789abcdef0123456789abcdef");
    return more;
}

// The pairs of a dump request in their fixed order, "+" as "%2B", and the
// checksum over exactly the text before it.
void tst_RequestFormat::bodyMatchesFixedVector()
{
    clDict params{{QStringLiteral("index"), QStringLiteral("1+2")},
                  {QStringLiteral("HashStructureTable"), QStringLiteral("a b&c")}};
    const QByteArray body =
        clServerFormat::buildPostData(params, sessionOptions(), version, systemInfo);

    // The pairs come in byte order of their keys, so HashStructureTable, with its capital, comes
    // first. The space stays, "&" becomes %26, and "+" becomes %2B.
    const QByteArray covered =
        "HashStructureTable=a b%26c"
        "&db_station_name=Empfang_0123456789abcdef0123456789abcdef"
        "&db_version=7.26.02.r11187-W&id_db_benutzer=-1&id_pwd_crypt=Gf00&index=1%2B2"
        "&osver=x86_64/debian/12&session=S-42";
    const QByteArray checksum =
        QCryptographicHash::hash(covered, QCryptographicHash::Md5).toHex();
    QCOMPARE(body, covered + "&checksum=" + checksum);
    // buildPostData also writes the checksum into the caller's map, and checksumText rebuilds the
    // covered text from that map.
    QCOMPARE(params.value(QStringLiteral("checksum")).toString(), QString::fromLatin1(checksum));
    QCOMPARE(md5Hex(clServerFormat::checksumText(params)), QString::fromLatin1(checksum));
}

void tst_RequestFormat::callerKeysAreReplacedBySessionFields()
{
    clDict params{{QStringLiteral("session"), QStringLiteral("forged")},
                  {QStringLiteral("checksum"), QStringLiteral("stale")},
                  {QStringLiteral("id_db_benutzer"), QStringLiteral("99")},
                  {QStringLiteral("osver"), QStringLiteral("other")}};
    const QString body = QString::fromUtf8(
        clServerFormat::buildPostData(params, sessionOptions(), version, systemInfo));
    QVERIFY(!body.contains(QLatin1String("forged")));
    QVERIFY(!body.contains(QLatin1String("stale")));
    QVERIFY(!body.contains(QLatin1String("=99")));
    QVERIFY(body.contains(QLatin1String("session=S-42")));
    QCOMPARE(body.count(QLatin1String("checksum=")), 1);
    // "&checksum=" has 10 characters and an MD5 in hex has 32, so the pair must be the last 42
    // characters of the body.
    QVERIFY(body.indexOf(QLatin1String("&checksum=")) == body.size() - 42);
}

void tst_RequestFormat::sameMapTwiceGivesSameBody()
{
    // Building twice from the same map must give the same bytes, even though the first call adds a
    // checksum entry to the map.
    clDict params{{QStringLiteral("res_nr"), 17}};
    const QByteArray first =
        clServerFormat::buildPostData(params, sessionOptions(), version, systemInfo);
    const QByteArray second =
        clServerFormat::buildPostData(params, sessionOptions(), version, systemInfo);
    QCOMPARE(second, first);
}

void tst_RequestFormat::valueEscaping_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("sent");
    QTest::newRow("plus between digits") << "1+2" << "1%2B2";
    QTest::newRow("plus and stray percent") << "50% + 10" << "50%25 %2B 10";
    QTest::newRow("percent that looks like an escape") << "%41" << "%2541";
    // An escape that is already in the value is escaped again, so the server decodes it to the
    // same text and not to "+".
    QTest::newRow("literal %2B") << "%2B" << "%252B";
    QTest::newRow("ampersand and equals") << "a&b=c" << "a%26b%3Dc";
    QTest::newRow("line break") << "a\nb" << "a%0Ab";
    // Characters beyond ASCII are sent as they are and are not percent-encoded.
    QTest::newRow("umlauts stay") << QString::fromUtf8("Zürich") << QString::fromUtf8("Zürich");
    QTest::newRow("integer") << "-1000" << "-1000";
    QTest::newRow("empty") << "" << "";
}

// Every value must reach a PHP decoder unchanged: decoding what is sent
// gives back the value.
void tst_RequestFormat::valueEscaping()
{
    QFETCH(QString, value);
    QFETCH(QString, sent);
    clDict params{{QStringLiteral("a"), value}};
    const QString body = QString::fromUtf8(
        clServerFormat::buildPostData(params, sessionOptions(), version, systemInfo));
    // "a" sorts before every session key, so its pair is the first of the body.
    const QString pair = body.section(QLatin1Char('&'), 0, 0);
    QCOMPARE(pair, QStringLiteral("a=") + sent);
    QCOMPARE(QUrl::fromPercentEncoding(sent.toUtf8()), value);
}

void tst_RequestFormat::recordReply_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<clDict>("expected");
    const QString ok = rs + QStringLiteral("res") + us + QStringLiteral("ok");

    // Each row gives a reply text and the records expected from it. A segment without a value
    // separator is dropped. A value ends at a second separator. The text is trimmed, a later key
    // overwrites an earlier one, and text without any record gives an empty result.
    QTest::newRow("normal reply")
        << ok + rs + QStringLiteral("session_id") + us + QStringLiteral("abc")
        << clDict{{"res", "ok"}, {"session_id", "abc"}};
    QTest::newRow("empty value and segment without separator")
        << ok + rs + QStringLiteral("error") + us + rs + QStringLiteral("loose")
        << clDict{{"res", "ok"}, {"error", ""}};
    QTest::newRow("two value separators keep the middle part")
        << rs + QStringLiteral("k") + us + QStringLiteral("v") + us + QStringLiteral("w")
        << clDict{{"k", "v"}};
    QTest::newRow("white space around the reply is trimmed")
        << QStringLiteral(" \n") + ok + QStringLiteral("  \r\n")
        << clDict{{"res", "ok"}};
    QTest::newRow("later record wins")
        << ok + rs + QStringLiteral("res") + us + QStringLiteral("error")
        << clDict{{"res", "error"}};
    QTest::newRow("empty body") << QString() << clDict();
    QTest::newRow("text without records") << QStringLiteral("Fatal error") << clDict();
    QTest::newRow("empty key") << QString(rs) + us + QStringLiteral("x") << clDict{{"", "x"}};
}

void tst_RequestFormat::recordReply()
{
    QFETCH(QString, text);
    QFETCH(clDict, expected);
    clDict reply = clServerFormat::parseRecordReply(text);
    // Every parse also gives the whole text under rawData, which is taken out here so that only
    // the records are compared.
    QCOMPARE(reply.take(QStringLiteral("rawData")).toString(), text);
    QCOMPARE(reply, expected);
}

// A reply read from its bytes holds what its text holds, its values and
// "rawData" as UTF-8, also where it is white space at either end, spaces
// other than ASCII, a NUL or bytes that are no UTF-8.
void tst_RequestFormat::recordBytesReadAsTheirText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Bytes that are not plain UTF-8 are read as their text.
    QTest::addColumn<bool>("keptAsBytes");
    const QByteArray ok = "\x02res\x03ok";
    QTest::newRow("normal reply") << ok + "\x02sql\x03INSERT INTO t VALUES('Z\xc3\xbcrich');" << true;
    QTest::newRow("empty value, segment without separator") << ok + "\x02error\x03\x02loose" << true;
    QTest::newRow("two value separators") << QByteArray("\x02k\x03v\x03w") << true;
    QTest::newRow("white space around") << " \n" + ok + "  \r\n" << true;
    // Spaces beyond ASCII at either end are trimmed too, which the text reader's trimming must
    // match.
    QTest::newRow("spaces beyond ASCII around") << "\xc2\xa0\xe3\x80\x80" + ok + "x\xe2\x80\xa8\xc2\x85" << true;
    QTest::newRow("no break space kept inside") << ok + "\x02k\x03\xc2\xa0v\xc2\xa0\x02z\x03y" << true;
    QTest::newRow("later record wins") << ok + "\x02res\x03error" << true;
    QTest::newRow("record named rawData") << ok + "\x02rawData\x03mine" << true;
    QTest::newRow("empty body") << QByteArray() << true;
    QTest::newRow("text without records") << QByteArray("Fatal error") << true;
    QTest::newRow("empty key") << QByteArray("\x02\x03x") << true;
    QTest::newRow("stops at NUL") << QByteArray("\x02res\x03ok\0\x02tail\x03x", 16) << true;
    // The three rows marked false are invalid UTF-8, a sequence cut off at the end, and a byte
    // order mark. Their values come back as QString.
    QTest::newRow("no UTF-8") << ok + "\x02k\x03\xff\xc3(\xe2\x82" << false;
    QTest::newRow("cut sequence at the end") << ok + "\x02k\x03v\xe2\x82" << false;
    QTest::newRow("byte order mark") << "\xef\xbb\xbf" + ok + "\x02k\x03\xef\xbb\xbfv" << false;
}

void tst_RequestFormat::recordBytesReadAsTheirText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, keptAsBytes);
    const clDict fromText = clServerFormat::parseRecordReply(clServerFormat::decodeBody(bytes));
    const clDict fromBytes = clServerFormat::parseRecordBytes(bytes);
    // Both readers must give the same keys and the same value texts. Only the value type may
    // differ, and it must match keptAsBytes.
    QCOMPARE(fromBytes.keys(), fromText.keys());
    for (auto it = fromText.constBegin(); it != fromText.constEnd(); ++it) {
        const QVariant value = fromBytes.value(it.key());
        QCOMPARE(value.toString(), it.value().toString());
        QCOMPARE(value.userType(), int(keptAsBytes ? QMetaType::QByteArray : QMetaType::QString));
    }
}

// Bytes handed over hold what the same bytes read in place hold, without
// the whole body as "rawData" when they are taken (plain UTF-8 with a
// "res"); other bytes are read as before and stay with the caller.
void tst_RequestFormat::takenRecordBytes_data()
{
    // Reuses every byte row above and adds rows in which the largest value sits at different
    // places in the reply.
    recordBytesReadAsTheirText_data();
    const QByteArray ok = "\x02res\x03ok";
    const QByteArray sql = "\x02sql\x03INSERT INTO t VALUES(1);";
    QTest::newRow("largest value first") << sql + ok << true;
    QTest::newRow("largest value between others") << ok + sql + "\x02max\x03" "3" << true;
    QTest::newRow("largest value overwritten later") << ok + sql + "\x02sql\x03x" << true;
    // The largest value is the one cut short by the NUL.
    QTest::newRow("largest value cut at NUL") << ok + sql + QByteArray("\0tail", 5) << true;
    QTest::newRow("no res record") << sql << true;
}

void tst_RequestFormat::takenRecordBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, keptAsBytes);
    clDict expected = clServerFormat::parseRecordBytes(bytes);
    // Bytes are taken only when they are plain UTF-8 and hold a res record. rawData is dropped
    // from the expected result only where it is the whole body. The row with its own rawData
    // record keeps "mine".
    const bool taken = keptAsBytes && expected.contains(QStringLiteral("res"));
    if (taken && expected.value(QStringLiteral("rawData")) == QVariant(clServerFormat::bodyBytes(bytes)))
        expected.remove(QStringLiteral("rawData"));
    QByteArray handed = bytes;
    // Gives handed a buffer of its own, so emptying it cannot change the fetched bytes it is
    // compared against.
    handed.detach();
    const clDict reply = clServerFormat::takeRecordBytes(handed);
    QCOMPARE(reply, expected);
    // Taken bytes leave the caller with an empty array. Other bytes are left as they were.
    QCOMPARE(handed, taken ? QByteArray() : bytes);
}

// A dump chunk's script is megabytes: taken, it is not copied.
void tst_RequestFormat::takenScriptStaysInTheReplyBytes()
{
    // 25 bytes per line times 40000 lines, one million bytes in all.
    const QByteArray script = QByteArray("INSERT INTO t VALUES(1);\n").repeated(40000);
    // The string literal is split after \x03 so that "3" is not read as part of the hex escape.
    QByteArray handed = "\x02res\x03ok\x02sql\x03" + script + "\x02max\x03" "3";
    const char *data = handed.constData();
    const clDict reply = clServerFormat::takeRecordBytes(handed);
    const QByteArray sql = reply.value(QStringLiteral("sql")).toByteArray();
    QCOMPARE(sql, script);
    // The value's data starts where the handed buffer started, so the script reuses that
    // allocation instead of being copied.
    QCOMPARE(sql.constData(), data);
    QCOMPARE(reply.value(QStringLiteral("max")).toByteArray(), QByteArray("3"));
}

void tst_RequestFormat::bodyDecodingStopsAtNul()
{
    // The length is passed so that the NUL and the bytes after it stay in the array. decodeBody
    // must stop at the NUL.
    const QByteArray bytes("\x02res\x03ok\0\x02tail\x03x", 16);
    QCOMPARE(clServerFormat::decodeBody(bytes), rs + QStringLiteral("res") + us
                                                    + QStringLiteral("ok"));
    // A record named rawData overwrites the whole-text entry that the parser adds.
    const QString overwritten = rs + QStringLiteral("rawData") + us + QStringLiteral("mine");
    QCOMPARE(clServerFormat::parseRecordReply(overwritten).value(QStringLiteral("rawData")),
             QVariant(QStringLiteral("mine")));
}

void tst_RequestFormat::documentReply_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<clDict>("expected");
    // Each row gives a reply text and what parseDocumentReply must make of it. A document is given
    // as res ok with the text after any leading pre block as rawData. Text with a value separator
    // gives the key and the value up to the next separator, and then no rawData. A transfer's
    // error text is also given back as a document.
    QTest::newRow("document after pre block")
        << QStringLiteral("<pre>debug</pre><html>doc</html>")
        << clDict{{"res", "ok"}, {"rawData", "<html>doc</html>"}};
    QTest::newRow("whole document") << QStringLiteral("%PDF-1.4")
                                    << clDict{{"res", "ok"}, {"rawData", "%PDF-1.4"}};
    QTest::newRow("key and value")
        << QStringLiteral("url") + us + QStringLiteral("https://x") + us + QStringLiteral("rest")
        << clDict{{"res", "ok"}, {"url", "https://x"}};
    QTest::newRow("error text of a failed transfer")
        << QStringLiteral("Error: TimeOut=0")
        << clDict{{"res", "ok"}, {"rawData", "Error: TimeOut=0"}};
}

void tst_RequestFormat::documentReply()
{
    QFETCH(QString, text);
    QFETCH(clDict, expected);
    QCOMPARE(clServerFormat::parseDocumentReply(text), expected);
}

QTEST_GUILESS_MAIN(tst_RequestFormat)
#include "tst_requestformat.moc"
