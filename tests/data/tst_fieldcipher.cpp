/*
 * Tests clFieldCipher, which turns field text into marked, Base64-encoded ciphertext and back.
 * encrypt writes "$@2$", then the Base64 of the UTF-8 text padded to whole 8-byte blocks, then a
 * line end. decryptAny returns unmarked text unchanged and deciphers both the current form and the
 * older "$@$" form. When the body does not decode to whole blocks, it returns the text after the
 * marker. The key material is static and shared by every instance, so init() restores the default
 * before each test.
 */
#include "clFieldCipher.h"

#include <QtTest>

class tst_fieldcipher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void emptyTextStaysEmpty();
    void outputForm_data();
    void outputForm();
    void longCiphertextBreaksLines();
    void sameTextSameForm();
    void roundTrip_data();
    void roundTrip();
    void ownTrailingZerosAreLost();
    void unmarkedTextPassesThrough_data();
    void unmarkedTextPassesThrough();
    void damagedValueGivesTextAfterMarker_data();
    void damagedValueGivesTextAfterMarker();
    void olderFormIsDeciphered();
    void keyMaterialFromSettings_data();
    void keyMaterialFromSettings();
    void otherKeyMaterialGivesOtherForm();
};

void tst_fieldcipher::init()
{
    clFieldCipher::setKeyMaterial(clFieldCipher::defaultKeyMaterial());
}

void tst_fieldcipher::emptyTextStaysEmpty()
{
    clFieldCipher cipher;
    QCOMPARE(cipher.encrypt(QString()), QString());
    QCOMPARE(cipher.decryptAny(QString()), QString());
}

// The length follows from padding the UTF-8 bytes to a multiple of 8 and Base64-encoding the
// result. 1 to 8 bytes give one 8-byte block and 12 characters. 9 bytes give 16 bytes and 24
// characters. 48 bytes stay 48 and give 64 characters, so an exact multiple adds no extra block.
void tst_fieldcipher::outputForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("base64Length");

    QTest::newRow("1 byte") << "a" << 12;
    QTest::newRow("7 bytes") << "abcdefg" << 12;
    QTest::newRow("8 bytes") << "abcdefgh" << 12;
    QTest::newRow("9 bytes") << "abcdefghi" << 24;
    // Four letters but eight UTF-8 bytes: the size that counts is bytes, not characters.
    QTest::newRow("4 chars, 8 UTF-8 bytes") << QString::fromUtf8("äöüß") << 12;
    QTest::newRow("5 chars, 10 UTF-8 bytes") << QString::fromUtf8("äöüßé") << 24;
    QTest::newRow("48 bytes") << QString(48, QLatin1Char('x')) << 64;
}

void tst_fieldcipher::outputForm()
{
    QFETCH(QString, text);
    QFETCH(int, base64Length);

    const QString enciphered = clFieldCipher().encrypt(text);
    QVERIFY(enciphered.startsWith(QLatin1String("$@2$")));
    QVERIFY(enciphered.endsWith(QLatin1Char('\n')));
    // Drops the four marker characters, leaving the Base64 body and its single line end.
    const QString body = enciphered.mid(4);
    QCOMPARE(body.count(QLatin1Char('\n')), 1);
    QCOMPARE(body.size() - 1, base64Length);
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]+=*\n$")).match(body).hasMatch());
    // Eight bytes of ciphertext encode to 11 characters plus one '=' of padding.
    if (text.toUtf8().size() <= 8)
        QVERIFY(body.endsWith(QLatin1String("=\n")));
}

// 56 bytes of ciphertext need 76 Base64 characters: 72 on the first line.
void tst_fieldcipher::longCiphertextBreaksLines()
{
    const QString enciphered = clFieldCipher().encrypt(QString(55, QLatin1Char('y')));
    const QStringList lines = enciphered.mid(4).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0).size(), 72);
    QCOMPARE(lines.at(1).size(), 4);
    QCOMPARE(lines.at(2), QString());
}

// The same text gives the same form under the same key material, and a one-character change gives
// a different form.
void tst_fieldcipher::sameTextSameForm()
{
    clFieldCipher cipher;
    QCOMPARE(cipher.encrypt(QStringLiteral("geheim")), cipher.encrypt(QStringLiteral("geheim")));
    QVERIFY(cipher.encrypt(QStringLiteral("geheim")) != cipher.encrypt(QStringLiteral("geheim!")));
}

void tst_fieldcipher::roundTrip_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii") << "Passwort123";
    QTest::newRow("exact block") << "12345678";
    QTest::newRow("umlauts") << QString::fromUtf8("Zürich Straße");
    QTest::newRow("cyrillic and cjk") << QString::fromUtf8("Москва 東京");
    QTest::newRow("outside BMP") << QString::fromUtf8("Gast \xF0\x9F\x98\x80");
    QTest::newRow("quotes and markers") << "it's \"$@2$\" ; §";
    QTest::newRow("multi line") << QString(200, QLatin1Char('z')) + QLatin1String("\nend");
}

void tst_fieldcipher::roundTrip()
{
    QFETCH(QString, text);
    clFieldCipher cipher;
    QCOMPARE(cipher.decryptAny(cipher.encrypt(text)), text);
}

// Padding is zero bytes and decryption strips trailing zeros, so two NUL characters at the end of
// the text do not survive the round trip.
void tst_fieldcipher::ownTrailingZerosAreLost()
{
    clFieldCipher cipher;
    const QString text = QStringLiteral("ab") + QChar(0) + QChar(0);
    QCOMPARE(cipher.decryptAny(cipher.encrypt(text)), QStringLiteral("ab"));
}

// Only text starting with the whole marker "$@2$" is deciphered. A different character, a marker
// later in the text, or a marker without its last dollar sign passes through unchanged.
void tst_fieldcipher::unmarkedTextPassesThrough_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << "plain value";
    QTest::newRow("dollar at") << "$@x$abc";
    QTest::newRow("marker later") << "x$@2$abc";
    QTest::newRow("two only") << "$@2";
}

void tst_fieldcipher::unmarkedTextPassesThrough()
{
    QFETCH(QString, text);
    QCOMPARE(clFieldCipher().decryptAny(text), text);
}

void tst_fieldcipher::damagedValueGivesTextAfterMarker_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // "aGVsbG8=" is the Base64 text of 5 bytes: no whole cipher block.
    QTest::newRow("5 bytes") << "$@2$aGVsbG8=" << "aGVsbG8=";
    // The older marker is recognised too, and its failing body comes back with its line end.
    QTest::newRow("older form, 5 bytes") << "$@$aGVsbG8=\n" << "aGVsbG8=\n";
    // Twelve bytes are one whole block plus four bytes, which is still not a body that can be
    // deciphered.
    QTest::newRow("12 bytes") << "$@2$MTIzNDU2Nzg5MDEy" << "MTIzNDU2Nzg5MDEy";
}

void tst_fieldcipher::damagedValueGivesTextAfterMarker()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(clFieldCipher().decryptAny(text), expected);
}

// The older form is only ever read: build one with the older key by hand.
void tst_fieldcipher::olderFormIsDeciphered()
{
    // Twelve characters plus four zero bytes make two 8-byte blocks, the same padding encrypt
    // would add.
    QByteArray padded = QByteArrayLiteral("alt-passwort");
    padded.append(QByteArray(4, '\0'));
    QByteArray enciphered;
    // Passing the older marker to blowfish enciphers with the older form's key.
    QVERIFY(clFieldCipher::blowfish(padded, true, enciphered, QStringLiteral("$@$")));
    const QString older = QLatin1String("$@$") + QString::fromLatin1(clFieldCipher::base64(enciphered, true));

    QCOMPARE(clFieldCipher().decryptAny(older), QStringLiteral("alt-passwort"));
    // The same ciphertext behind the current marker does not decipher to the text, so the two
    // forms use different keys.
    QVERIFY(clFieldCipher().decryptAny(QLatin1String("$@2$") + older.mid(3)) != QStringLiteral("alt-passwort"));
}

// The rows show the checks setKeyMaterial makes. The valid value has 46 ASCII characters and no
// blanks, with digits in its first eight places and in places 24 to 31; 45 characters are
// rejected. A rejected value returns false and leaves the default key material in place.
void tst_fieldcipher::keyMaterialFromSettings_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("valid") << "11112222Abcdefghijklmnop33334444Qrstuvwxyzabcd" << true;
    QTest::newRow("too short") << "11112222Abcdefghijklmnop33334444Qrstuvwxyzabc" << false;
    QTest::newRow("vector not digits") << "1111222xAbcdefghijklmnop33334444Qrstuvwxyzabcd" << false;
    QTest::newRow("older vector not digits") << "11112222Abcdefghijklmnop3333444xQrstuvwxyzabcd" << false;
    QTest::newRow("non ascii") << QString::fromUtf8("11112222Abcdefghijklmnöp33334444Qrstuvwxyzabcd") << false;
    QTest::newRow("blank inside") << "11112222Abcdefgh jklmnop33334444Qrstuvwxyzabcd" << false;
}

void tst_fieldcipher::keyMaterialFromSettings()
{
    QFETCH(QString, material);
    QFETCH(bool, accepted);

    QCOMPARE(clFieldCipher::setKeyMaterial(material), accepted);
    QCOMPARE(clFieldCipher::keyMaterial(),
             accepted ? material : clFieldCipher::defaultKeyMaterial());
}

// setKeyMaterial also affects an instance made before the call, and that instance deciphers what
// it enciphered under the new material.
void tst_fieldcipher::otherKeyMaterialGivesOtherForm()
{
    clFieldCipher cipher;
    const QString withDefault = cipher.encrypt(QStringLiteral("secret"));
    QVERIFY(clFieldCipher::setKeyMaterial(QStringLiteral("11112222Abcdefghijklmnop33334444Qrstuvwxyzabcd")));
    const QString withOther = cipher.encrypt(QStringLiteral("secret"));
    QVERIFY(withOther != withDefault);
    QCOMPARE(cipher.decryptAny(withOther), QStringLiteral("secret"));
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(tst_fieldcipher)
#include "tst_fieldcipher.moc"
