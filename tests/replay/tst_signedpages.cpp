/*
 * Tests how the station signs page parameters and downloads files, against a replay station. A
 * hand-built copy of Qt's binary map stream checks the MD5 checksum that SignParameters adds. The
 * local server's card pages are reached in several ways: through the posting file that
 * SignedPagePost writes, by direct posts with tampered fields, and by plain addresses that carry
 * the fields in a query. Every test shares one clReplayStation and one demo reservation made in
 * initTestCase. Before each test, init restores the station name, clears injected faults and
 * switches back to the station user, so a test that changes these does not affect the next. Stored
 * results are read from the replica after applyServerChanges.
 */
#include "FaultInjector.h"
#include "clDB.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "RequestJournal.h"
#include "moCommon.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Signed page addresses (the signature over Qt's binary form of the map, its
// check in the local server, the card pages that store a test card) and
// file downloads into the local folder.
class tst_signedpages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void signatureCoversKeysInOrderWithTheirTypes();
    void signingAgainGivesTheSameChecksum();
    void userNumberIsSignedAsInteger();
    void serverChecksTheSignature_data();
    void serverChecksTheSignature();
    void userSignedAsTextIsRefused();
    void addressStaysOutOfTheLog();
    void cardAndTokenReachTheReplica_data();
    void cardAndTokenReachTheReplica();
    void cardNumberNeverTravelsInTheAddress_data();
    void cardNumberNeverTravelsInTheAddress();
    void sessionNeverTravelsInTheAddress_data();
    void sessionNeverTravelsInTheAddress();
    void postingPageLeavesNoSessionBehind();
    void downloadFileName_data();
    void downloadFileName();
    void downloadWritesTheFile();
    void failedDownloadLeavesNoFile_data();
    void failedDownloadLeavesNoFile();

private:
    clDB *db() const { return m_station->db(); }
    clDict signedFields();
    QByteArray openedPage(const QString &page);
    QString addressWith(const QString &page, const clDict &fields);
    QString fieldValues(int fieldType);

    // Owns the replay station for the whole run; cleanupTestCase releases it.
    std::unique_ptr<clReplayStation> m_station;
    // Number of the one demo reservation all card, token and signature tests work on.
    int m_resNr = 0;
    // Station name as read at start; init writes it back because the name is one of the signed
    // fields.
    QString m_stationName;
};

namespace {

// Qt's documented stream form, written out by hand: big-endian 32-bit
// lengths, UTF-16 text, a variant as type id, null flag and value.
void putInt(QByteArray &bytes, qint32 value)
{
    // Writes the most significant byte first: 0x01020304 gives 01 02 03 04. Casting to quint32
    // before shifting means -1 is written as ff ff ff ff.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((quint32(value) >> shift) & 0xff));
}

void putText(QByteArray &bytes, const QString &text)
{
    // The length counts bytes, two per UTF-16 unit: "abc" gives 6 followed by 00 61 00 62 00 63.
    // An empty text writes length 0 and nothing else.
    putInt(bytes, text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xff));
    }
}

void putEntry(QByteArray &bytes, const QString &key, const QVariant &value)
{
    putText(bytes, key);
    // Only a QVariant that holds an int is written as an int: type id 2, then four bytes. Every
    // other value, such as the text "1", goes out as its toString() under the QString type id 10.
    // That is why the user number must be signed with its type.
    if (value.type() == QVariant::Int) {
        putInt(bytes, 2);
        // The null flag is always written as 0, in both branches.
        bytes.append(char(0));
        putInt(bytes, value.toInt());
    } else {
        putInt(bytes, 10);
        bytes.append(char(0));
        putText(bytes, value.toString());
    }
}

} // namespace

void tst_signedpages::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    // value(0) yields 0 when the list is empty, and the next check turns that into a failure
    // instead of a crash later on.
    m_resNr = m_station->demoReservations(1).value(0);
    QVERIFY(m_resNr > 0);
    m_stationName = db()->GetValue("station_name");
}

void tst_signedpages::cleanupTestCase()
{
    m_station.reset();
}

void tst_signedpages::init()
{
    // Undoes any station name a data row of serverChecksTheSignature set; otherwise later
    // signatures would carry that name.
    db()->SetValue("station_name", m_stationName);
    // Drops faults left by a test that returned early, so each test starts with a server that
    // answers normally.
    m_station->faults().clear();
    // The card tests switch to the admin user; this returns to the station user.
    m_station->useStationUser();
}

clDict tst_signedpages::signedFields()
{
    clDict fields = {{"res_nr", QString::number(m_resNr)}};
    // With false, the current user's number is signed; userNumberIsSignedAsInteger shows that true
    // gives -1 instead.
    m_station->remote()->SignParameters(fields, false);
    return fields;
}

// The page as the station opens it: its own page posts the signed fields.
QByteArray tst_signedpages::openedPage(const QString &page)
{
    // SignedPagePost returns a file URL to a local page whose form posts the signed fields.
    // openPostingPage loads that file and submits it, returning the server's answer; the address
    // it reports is not needed here.
    const QString opened = m_station->remote()->SignedPagePost(page, {{"res_nr", QString::number(m_resNr)}});
    QString address;
    return m_station->openPostingPage(QUrl(opened).toLocalFile(), address);
}

// The page's address with the fields in its query, as an earlier version
// opened it.
QString tst_signedpages::addressWith(const QString &page, const clDict &fields)
{
    QStringList pairs;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        pairs << it.key() + "=" + QString::fromLatin1(QUrl::toPercentEncoding(it.value().toString()));
    return "https://" + m_station->hostPort() + "/v2019/" + page + "?" + pairs.join('&');
}

QString tst_signedpages::fieldValues(int fieldType)
{
    // group_concat joins every value of that field type for the reservation with '|', so a whole
    // before/after state compares as one string.
    return db()->QueryValue("SELECT group_concat(wert, '|') FROM tresfeldwert JOIN treservation"
                            " ON id_reservation=reservation_id WHERE res_nr=? AND id_resfeldtyp=?",
                            {m_resNr, fieldType}).toString();
}

void tst_signedpages::signatureCoversKeysInOrderWithTheirTypes()
{
    clDict params = {{"res_nr", "4711"}};
    m_station->remote()->SignParameters(params, false);
    // The expected keys are in alphabetical order: five added fields, the checksum, and res_nr as
    // given.
    QCOMPARE(params.keys(), QStringList({"checksum", "db_station_name", "db_version", "id_db_benutzer",
                                         "id_pwd_crypt", "res_nr", "session"}));
    QCOMPARE(params.value("id_db_benutzer").type(), QVariant::Int);
    QCOMPARE(params.value("id_db_benutzer").toInt(), 1);
    QCOMPARE(params.value("db_version").toString(), QString("0-1"));
    QCOMPARE(params.value("session").toString(), m_station->remote()->session());
    QCOMPARE(params.value("db_station_name").toString(), m_stationName);
    QCOMPARE(params.value("checksum").type(), QVariant::ByteArray);

    QByteArray bytes;
    // The stream starts with the entry count, 6: every field except the checksum. It then lists
    // the entries from the last sorted key back to the first, each with its own type.
    putInt(bytes, 6);
    for (const char *key : {"session", "res_nr", "id_pwd_crypt", "id_db_benutzer", "db_version", "db_station_name"})
        putEntry(bytes, key, params.value(key));
    // The checksum must be the lowercase hex MD5 of exactly that stream, which is 32 characters.
    const QByteArray expected = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    QCOMPARE(params.value("checksum").toByteArray(), expected);
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(expected).hasMatch());
}

void tst_signedpages::signingAgainGivesTheSameChecksum()
{
    clDict once = {{"res_nr", "12"}};
    m_station->remote()->SignParameters(once, false);
    // Signing a copy that already holds a checksum, or one with a stale "0123", must give the same
    // result. An existing checksum is therefore left out of the signed stream and replaced.
    clDict twice = once;
    m_station->remote()->SignParameters(twice, false);
    clDict stale = {{"res_nr", "12"}, {"checksum", "0123"}};
    m_station->remote()->SignParameters(stale, false);
    QCOMPARE(twice.value("checksum"), once.value("checksum"));
    QCOMPARE(stale.value("checksum"), once.value("checksum"));
}

void tst_signedpages::userNumberIsSignedAsInteger()
{
    clDict withUser = {{"res_nr", "12"}};
    m_station->remote()->SignParameters(withUser, false);
    clDict asText = withUser;
    // The same values with the user number as text "1" hash differently, because the type id
    // written changes from 2 to 10.
    asText.insert("id_db_benutzer", "1");
    asText.remove("checksum");
    QVERIFY(clRemoteDB::signatureOf(asText) != withUser.value("checksum").toByteArray());

    clDict withoutUser = {{"res_nr", "12"}};
    // Signing with true puts -1 as the user number, which changes the checksum as well.
    m_station->remote()->SignParameters(withoutUser, true);
    QCOMPARE(withoutUser.value("id_db_benutzer").toInt(), -1);
    QVERIFY(withoutUser.value("checksum") != withUser.value("checksum"));
}

void tst_signedpages::serverChecksTheSignature_data()
{
    QTest::addColumn<QString>("stationName");
    QTest::addColumn<QString>("tamper");
    QTest::addColumn<QString>("expected");
    // An empty tamper opens the page as the station does; each other row changes one signed field
    // after signing, or drops the checksum.
    QTest::newRow("as signed") << "" << "" << "New card for reservation";
    QTest::newRow("station name with & # + and blanks") << "Empfang & Co #2 +x_abc" << "" << "New card for reservation";
    QTest::newRow("reservation changed") << "" << "res_nr" << "Invalid link";
    QTest::newRow("user changed") << "" << "id_db_benutzer" << "Invalid link";
    QTest::newRow("checksum missing") << "" << "checksum" << "Invalid link";
}

void tst_signedpages::serverChecksTheSignature()
{
    QFETCH(QString, stationName);
    QFETCH(QString, tamper);
    QFETCH(QString, expected);
    // An empty name keeps the name that init restored.
    if (!stationName.isEmpty())
        db()->SetValue("station_name", stationName);
    clDict fields = signedFields();
    if (tamper == "res_nr")
        fields.insert("res_nr", QString::number(m_resNr + 1));
    else if (tamper == "id_db_benutzer")
        fields.insert("id_db_benutzer", 2);
    else if (tamper == "checksum")
        fields.remove("checksum");
    // Untampered, the page is opened as the station opens it.
    const QByteArray page =
        tamper.isEmpty() ? openedPage("addstripecustomer.php") : m_station->postPage("addstripecustomer.php", fields);
    QVERIFY2(page.contains(expected.toUtf8()), page.constData());
}

// A page checks the types too: the same fields with the user number signed
// as text are not the station's signature.
void tst_signedpages::userSignedAsTextIsRefused()
{
    clDict params = {{"res_nr", QString::number(m_resNr)}};
    m_station->remote()->SignParameters(params, false);
    params.remove("checksum");
    params.insert("id_db_benutzer", "1");
    params.insert("checksum", clRemoteDB::signatureOf(params));
    // The checksum matches the fields as sent, but the page must still refuse them, since the
    // station signs the user number as an int.
    const QByteArray page = m_station->postPage("addtoken.php", params);
    QVERIFY2(page.contains("Invalid link"), page.constData());
}

void tst_signedpages::addressStaysOutOfTheLog()
{
    // Signing is repeatable (see signingAgainGivesTheSameChecksum), so this equals the checksum
    // the opened page posts with the same session.
    const QString checksum = signedFields().value("checksum").toString();
    QVERIFY(!checksum.isEmpty());
    QVERIFY(openedPage("addtoken.php").contains("New token for reservation"));
    QDir folder(db()->m_LocalFolder);
    QString log;
    for (const QString &name : folder.entryList({"*.log"})) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        log += QString::fromUtf8(file.readAll());
    }
    // At least some log must exist, or the checks below for what it lacks would prove nothing.
    QVERIFY(!log.isEmpty());
    QVERIFY(!log.contains(checksum));
    QVERIFY(!log.contains(m_station->remote()->session()));
    // The page name followed by '?' would be the start of an address with a query.
    QVERIFY(!log.contains("addtoken.php?"));
}

void tst_signedpages::cardAndTokenReachTheReplica_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<QString>("stored");
    // The stored column is the masked form expected in the replica. An empty value means nothing
    // may be stored, which is compared against the state before.
    QTest::newRow("card") << "addstripecustomer.php" << "4111111111111111" << "Card added" << 3 << "Visa **** 1111";
    QTest::newRow("token") << "addtoken.php" << "5555555555554444" << "Token added" << 9 << "555555xxxxxx4444";
    QTest::newRow("not a card number") << "addstripecustomer.php" << "4111-1111" << "Not stored" << 3 << "";
}

void tst_signedpages::cardAndTokenReachTheReplica()
{
    QFETCH(QString, page);
    QFETCH(QString, number);
    QFETCH(QString, answer);
    QFETCH(int, fieldType);
    QFETCH(QString, stored);
    // Cards are added by users with the right "ShowCC", known to the server.
    m_station->useUser("admin", true);
    const QString before = fieldValues(fieldType);
    const QByteArray reply = m_station->submitForm(page, {{"res_nr", QString::number(m_resNr)}},
                                                   {{"cardholder", "Tess Tester"}, {"cardnumber", number}, {"expiry", "11/29"}});
    QVERIFY2(reply.contains(answer.toUtf8()), reply.constData());
    // The answer must not echo the full number that was typed.
    QVERIFY(!reply.contains(number.toUtf8()));
    // Pulls the server's changes into the replica before it is read.
    m_station->applyServerChanges();
    const QString local = fieldValues(fieldType);
    if (stored.isEmpty()) {
        QCOMPARE(local, before);
        return;
    }
    QVERIFY2(local.contains(stored), qPrintable(local));
    QVERIFY(!local.contains(number));
    if (page == "addtoken.php") {
        QVERIFY(local.contains("\"Cardholder\":\"Tess Tester\""));
        // For a token, the reservation must hold as many values of field type 7 as of type 9.
        QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tresfeldwert JOIN treservation ON id_reservation=reservation_id"
                                  " WHERE res_nr=? AND id_resfeldtyp=7", {m_resNr}).toInt(),
                 db()->QueryValue("SELECT COUNT(*) FROM tresfeldwert JOIN treservation ON id_reservation=reservation_id"
                                  " WHERE res_nr=? AND id_resfeldtyp=9", {m_resNr}).toInt());
    }
    // What the page stored is what the station then offers for charging.
    QComboBox offered;
    const QString resNr = QString::number(m_resNr);
    // The combo is filled from the replica; count is its item count. The last item must end with
    // the last four digits, plus " 11/29" for a token.
    const int count = page == "addtoken.php" ? moCommon::instance()->FillTokenCombo(&offered, resNr)
                                             : moCommon::instance()->FillCardCombo(&offered, resNr);
    QVERIFY(count > 0);
    QVERIFY2(offered.itemText(count - 1).endsWith(number.right(4) + (page == "addtoken.php" ? " 11/29" : "")),
             qPrintable(offered.itemText(count - 1)));
}

void tst_signedpages::cardNumberNeverTravelsInTheAddress_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("card") << "addstripecustomer.php";
    QTest::newRow("token") << "addtoken.php";
}

// The page's form posts the card number and the session in the body, and
// the journal keeps neither. An address that carries them, as an earlier
// version opened the page and as its form sent a card, is refused: the
// answer shows no form and gives the session back nowhere, and nothing is
// stored.
void tst_signedpages::cardNumberNeverTravelsInTheAddress()
{
    QFETCH(QString, page);
    m_station->useUser("admin", true);
    // 9 for the token page and 3 for the card page, as in the data rows of
    // cardAndTokenReachTheReplica.
    const int fieldType = page == "addtoken.php" ? 9 : 3;
    const QString before = fieldValues(fieldType);
    const QByteArray form = openedPage(page);
    QVERIFY2(form.contains("<form method=\"post\" action=\"" + page.toUtf8() + "\">"), form.constData());

    const QByteArray session = m_station->remote()->session().toUtf8();
    // Two addresses are tried: the signed fields alone, and the same fields with a filled form
    // added. Neither may return a form or the session.
    for (const QString &typed : {QString(), QString("&add=1&cardholder=Tess%20Tester&cardnumber=4000056655665556"
                                                    "&expiry=11%2F29")}) {
        const QByteArray inAddress = m_station->fetchPage(addressWith(page, signedFields()) + typed);
        QVERIFY2(!inAddress.contains("<form") && !inAddress.contains(session), inAddress.constData());
    }
    m_station->applyServerChanges();
    QCOMPARE(fieldValues(fieldType), before);

    // Clearing the journal first leaves only the two requests made by submitForm, the last of them
    // the POST.
    m_station->journal().clear();
    const QByteArray posted =
        m_station->submitForm(page, {{"res_nr", QString::number(m_resNr)}},
                              {{"cardholder", "Tess Tester"}, {"cardnumber", "4000056655665556"}, {"expiry", "11/29"}});
    QVERIFY2(posted.contains("added"), posted.constData());
    const auto entries = m_station->journal().entries(page);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.last().method, QString("POST"));
    for (const auto &entry : entries) {
        QVERIFY(!entry.body.contains("4000056655665556"));
        QVERIFY(entry.fields.isEmpty());
    }
    m_station->applyServerChanges();
    QVERIFY(fieldValues(fieldType).contains("5556"));
}

void tst_signedpages::sessionNeverTravelsInTheAddress_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("fieldType");
    QTest::newRow("card") << "addstripecustomer.php" << "New card for reservation " << 3;
    QTest::newRow("token") << "addtoken.php" << "New token for reservation " << 9;
}

// The station opens a card page through a file of its own whose form posts
// the signed fields: the address the browser gets names that file only,
// the server is reached by posts only, and the card typed there is stored.
void tst_signedpages::sessionNeverTravelsInTheAddress()
{
    QFETCH(QString, page);
    QFETCH(QString, answer);
    QFETCH(int, fieldType);
    m_station->useUser("admin", true);
    m_station->journal().clear();
    const QString opened = m_station->remote()->SignedPagePost(page, {{"res_nr", QString::number(m_resNr)}});
    // The browser gets only a file URL, with no query and no session in it.
    QVERIFY2(opened.startsWith("file://") && !opened.contains('?') && !opened.contains("session"), qPrintable(opened));
    QFile file(QUrl(opened).toLocalFile());
    // Neither group nor others may read the file that holds the session.
    QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    QString address;
    const QByteArray form = m_station->openPostingPage(QUrl(opened).toLocalFile(), address);
    // openPostingPage reports where the form posted: the page's address with no query.
    QCOMPARE(address, "https://" + m_station->hostPort() + "/v2019/" + page);
    QVERIFY2(form.contains((answer + QString::number(m_resNr)).toUtf8()), form.constData());
    const QByteArray posted = m_station->submitPage(
        address, form, {{"cardholder", "Tess Tester"}, {"cardnumber", "4000056655665556"}, {"expiry", "11/29"}});
    QVERIFY2(posted.contains("added"), posted.constData());
    const auto entries = m_station->journal().entries(page);
    // Both the opening and the submit were posts.
    QCOMPARE(entries.size(), 2);
    for (const auto &entry : entries)
        QCOMPARE(entry.method, QString("POST"));
    m_station->applyServerChanges();
    QVERIFY(fieldValues(fieldType).contains("5556"));
}

// The station's page that posts the session lies outside the station's
// folder, readable by its user only, and lasts only while it is of use: the
// next page takes its place, and the logout ends it. A page an earlier
// version left in the folder goes as well.
void tst_signedpages::postingPageLeavesNoSessionBehind()
{
    const QDir folder(db()->m_LocalFolder);
    const QByteArray session = m_station->remote()->session().toUtf8();
    // A leftover page in the local folder that holds the session; the folder scan below requires
    // it to be gone.
    QFile earlier(folder.filePath("serverpage.html"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("<input type=\"hidden\" name=\"session\" value=\"" + session + "\">");
    earlier.close();

    const QString resNr = QString::number(m_resNr);
    const QString first = QUrl(m_station->remote()->SignedPagePost("addtoken.php", {{"res_nr", resNr}})).toLocalFile();
    QFile page(first);
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().contains(session));
    page.close();
    // The posting file must lie outside the local folder.
    QVERIFY2(QFileInfo(first).absolutePath() != folder.absolutePath(), qPrintable(first));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // No read, write or execute bits for group or others.
    QCOMPARE(page.permissions() & others, QFileDevice::Permissions());
    for (const QString &name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(session), qPrintable(name));
    }

    // Posting a second page must remove the first file.
    const QString second =
        QUrl(m_station->remote()->SignedPagePost("addstripecustomer.php", {{"res_nr", resNr}})).toLocalFile();
    QVERIFY(QFile::exists(second));
    QVERIFY(!QFile::exists(first));
    // Logout deletes the remaining file. reconnect gives later tests a session again, since the
    // station is shared.
    m_station->remote()->Logout();
    QVERIFY(!QFile::exists(second));
    QVERIFY(m_station->reconnect());
}

void tst_signedpages::downloadFileName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    // Percent-encoded slashes and backslashes are decoded before the name is cut at the last
    // separator, and the query is dropped. No segment, or only "..", gives an empty name.
    QTest::newRow("last segment") << "https://h/v2019/a/b/Setup-7.26.exe" << "Setup-7.26.exe";
    QTest::newRow("encoded folders") << "https://h/v2019/x%2F..%2F..%2Fevil.exe" << "evil.exe";
    QTest::newRow("encoded backslashes") << "https://h/v2019/x%5C..%5Cevil.exe" << "evil.exe";
    QTest::newRow("query not part of it") << "https://h/v2019/file.pdf?name=../x" << "file.pdf";
    QTest::newRow("folder only") << "https://h/v2019/" << "";
    QTest::newRow("dots") << "https://h/v2019/%2E%2E" << "";
}

void tst_signedpages::downloadFileName()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(clRemoteDB::downloadFileName(url), expected);
}

void tst_signedpages::downloadWritesTheFile()
{
    const QString path = m_station->remote()->DownloadFile("https://" + m_station->hostPort() + "/v2019/logout.php",
                                                           nullptr);
    // The file is named after the last path segment, in the local folder, with native separators.
    QCOMPARE(path, QDir::toNativeSeparators(QDir(db()->m_LocalFolder).absoluteFilePath("logout.php")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("ok"));
    // Removing the file matters: failedDownloadLeavesNoFile checks that logout.php does not exist
    // in that folder.
    file.remove();
}

void tst_signedpages::failedDownloadLeavesNoFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("error status") << "status";
    QTest::newRow("cut connection") << "close";
    QTest::newRow("unknown address") << "404";
}

void tst_signedpages::failedDownloadLeavesNoFile()
{
    QFETCH(QString, fault);
    QString endpoint = "logout.php";
    // Each fault hits one request to logout.php; the third row uses a page the server does not
    // have.
    if (fault == "status")
        m_station->faults().answerStatus(500, 1, endpoint);
    else if (fault == "close")
        m_station->faults().closeConnection(1, endpoint);
    else
        endpoint = "nosuchpage.php";
    const QString path = m_station->remote()->DownloadFile("https://" + m_station->hostPort() + "/v2019/" + endpoint,
                                                           nullptr);
    // An empty path reports the failure, and no partial file may remain.
    QVERIFY(path.isEmpty());
    QVERIFY(!QFile::exists(QDir(db()->m_LocalFolder).absoluteFilePath(endpoint)));
}

QTEST_MAIN(tst_signedpages)
#include "tst_signedpages.moc"
