/*
 * Tests the guest side of the data layer on a fixture replica that holds the house, reservation
 * 100 and the fixture's guests. The areas covered are reading a guest by id, building its short
 * summary, the guest-data, save and check-in tests, and saving and deleting guests offline. The
 * guest-data tests report through the answer script. init() sets German before the replica is
 * opened, then adds the guests and creates the test user and the answer script. cleanup() destroys
 * them in reverse order and restores English. Offline writes are checked both in the tables and in
 * the queue rows that the fixture reads back.
 */
#include "clAnswerScript.h"
#include "clDB.h"
#include "clResFixture.h"
#include "clTestDB.h"
#include "clTestUser.h"
#include "moCommon.h"

#include <QtTest>

// Reading guests, their summary, the guest-data and check-in tests, and
// saving and deleting guests while offline.
class tst_guestrecord : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void detailFieldsUnderBothKeys();
    void languageDecidesUsedFields();
    void unknownGuestHasDetailKeys();
    void enciphered();
    void shortInfo_data();
    void shortInfo();
    void guestDataMessage();
    void scannerFieldsNameTheirField();
    void saveTestWithoutMainGuest();
    void saveTestListsBothMainGuestFields();
    void checkInTestsEachGuestOnce();
    void paidTest();
    void replyOk_data();
    void replyOk();
    void offlineNewGuestNumbers_data();
    void offlineNewGuestNumbers();
    void offlineSaveUpdatesInPlace();
    void offlineSaveRemovesEmptyDetailRow();
    void offlineDelete();

private:
    clDB *db() const { return m_test->db(); }
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        return db()->QueryValue(sql, values);
    }
    void setting(const QString &key, const QString &value)
    {
        m_test->insert("thostelsetting", {{"key", key}, {"value", value}});
    }

    std::unique_ptr<clTestDB> m_test;
    std::unique_ptr<clTestUser> m_user;
    std::unique_ptr<clAnswerScript> m_answers;
};

void tst_guestrecord::init()
{
    // German is set before any read because the language decides which detail fields count as
    // used; languageDecidesUsedFields switches to English partway through.
    moCommon::instance()->setLanguage("de");
    m_test = clResFixture::openHouse();
    // QVERIFY returns from init on failure, so guests are added only to a replica that opened.
    QVERIFY(m_test->isOpen());
    clResFixture fixture(*m_test);
    fixture.guests();
    // The default test user has id 7 and the name anna, and may change. Created here, it is the
    // current user for every test in this file.
    m_user.reset(new clTestUser);
    m_answers.reset(new clAnswerScript);
}

void tst_guestrecord::cleanup()
{
    // The answers and the user go before the replica, the reverse of their creation, and English
    // is restored after each test.
    m_answers.reset();
    m_user.reset();
    m_test.reset();
    moCommon::instance()->setLanguage("en");
}

void tst_guestrecord::detailFieldsUnderBothKeys()
{
    // Each detail value is returned under its detail<type>-<field> key and, where mapped, under a
    // numbered feld key as well. Fields that are unused in the current language read as %%%---%%%,
    // missing values read as empty, and feld18 is not a key at all.
    const clDict guest = db()->GetGast(500);
    QCOMPARE(guest.value("name").toString(), QString("Muster"));
    // Global type 1 first, the hostel's type 5, the card type 2 last.
    QCOMPARE(guest.value("detail1-6").toString(), QString("anna@example.org"));
    QCOMPARE(guest.value("feld5").toString(), QString("anna@example.org"));
    QCOMPARE(guest.value("detail1-1").toString(), QString("%%%---%%%"));
    QCOMPARE(guest.value("detail5-1").toString(), QString("w"));
    QCOMPARE(guest.value("feld6").toString(), QString("w"));
    QCOMPARE(guest.value("detail2-1").toString(), QString());
    QCOMPARE(guest.value("feld12").toString(), QString());
    QVERIFY(!guest.contains("feld18"));
}

void tst_guestrecord::languageDecidesUsedFields()
{
    // In German, field 5-3 is unused and reads as the marker. After the switch to English the
    // stored value vegan comes back, so GetGast follows the language current at each call.
    QCOMPARE(db()->GetGast(500).value("detail5-3").toString(), QString("%%%---%%%"));
    moCommon::instance()->setLanguage("en");
    QCOMPARE(db()->GetGast(500).value("detail5-3").toString(), QString("vegan"));
}

void tst_guestrecord::unknownGuestHasDetailKeys()
{
    // An id with no guest row still yields the detail keys, each empty or marked unused, and the
    // feld keys, but no gast_id and no name.
    const clDict guest = db()->GetGast(4711);
    QVERIFY(!guest.contains("gast_id"));
    QVERIFY(!guest.contains("name"));
    QCOMPARE(guest.value("detail1-6").toString(), QString());
    QCOMPARE(guest.value("detail1-2").toString(), QString("%%%---%%%"));
    QVERIFY(guest.contains("feld17"));
}

void tst_guestrecord::enciphered()
{
    // The field is written through Encrypt, and GetGast is expected to return the plain text.
    db()->ExecSQL("UPDATE tgastdetail SET feld2=? WHERE id_gast=500 AND id_detailtyp=5",
                  {db()->Encrypt("P-0815")});
    QCOMPARE(db()->GetGast(500).value("detail5-2").toString(), QString("P-0815"));
}

void tst_guestrecord::shortInfo_data()
{
    QTest::addColumn<int>("guest");
    QTest::addColumn<bool>("shortForm");
    QTest::addColumn<QString>("summary");

    // The long form spells out the countries and the short form uses codes. Guest 501's blank
    // passport and missing country leave a double space before the separator. An unknown guest
    // gives an empty string.
    QTest::newRow("long with passport") << 500 << false << "Muster, Anna, Deutschland # Schweiz";
    QTest::newRow("short with passport") << 500 << true << "Muster, Anna, D # CH";
    QTest::newRow("blank passport, no country") << 501 << true << "Leer, Lea,  - D";
    QTest::newRow("unknown guest") << 4711 << false << "";
}

void tst_guestrecord::shortInfo()
{
    QFETCH(int, guest);
    QFETCH(bool, shortForm);
    QFETCH(QString, summary);
    QCOMPARE(db()->GetGastShortInfo(guest, shortForm), summary);
}

void tst_guestrecord::guestDataMessage()
{
    // All four Force settings are on. Guest 501 lacks three of the checked fields, so
    // TestGuestData returns false. Its message starts with the guest's name followed by the
    // translated labels, and missing lists the column names in the same order.
    for (const char *key : {"ForceCountry", "ForcePassport", "ForceBirthday", "ForceNationality"})
        setting(key, "1");
    QString message;
    QStringList missing;
    QVERIFY(!db()->TestGuestData(db()->GetGast(501), message, missing));
    QCOMPARE(message, QString("\n\nLeer, Lea: \n") + db()->tr("Wohnsitz") + ", "
                          + db()->tr("Passnummer") + ", " + db()->tr("Geburtsdatum"));
    QCOMPARE(missing, (QStringList{"id_land", "pass_nummer", "geburtsdatum"}));
    QVERIFY(db()->TestGuestData(db()->GetGast(500), message, missing));
    // A record without the keys is not tested.
    QVERIFY(db()->TestGuestData(clDict{{"name", "X"}}, message, missing));
}

void tst_guestrecord::scannerFieldsNameTheirField()
{
    // The value 54 maps the scanner's gender to a guest field. The test reads that field's column
    // and label back through moCommon instead of spelling them out.
    setting("ForceScannerFields", "1");
    setting("ScannerFieldGender", "54");
    QString message;
    QStringList missing;
    QVERIFY(!db()->TestGuestData(db()->GetGast(501), message, missing));
    const QString field = moCommon::instance()->guestFieldColumn("ScannerFieldGender");
    QCOMPARE(missing, QStringList{field});
    // The message names the translated field and, in brackets, the label of the guest field it is
    // mapped to.
    QVERIFY(message.endsWith(db()->tr("Geschlecht") + " (" + db()->tr("zugeordnetesGastFeld") + ": '"
                             + moCommon::instance()->guestFieldLabel("ScannerFieldGender") + "')"));
}

void tst_guestrecord::saveTestWithoutMainGuest()
{
    // A new record without id_gast fails both save tests. Each shows one message naming Gast, and
    // the first uses the critical icon.
    clDict record = clResFixture::newRecord(0, 1, 1);
    QVERIFY(!db()->TestAlwaysMsg(record));
    QVERIFY(!db()->TestCheckInMsg(record));
    const QList<clMessageQuestion> shown = m_answers->shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, db()->tr("TestAlwaysMsg:") + " " + db()->tr("Gast"));
    QCOMPARE(shown[0].icon, int(QMessageBox::Critical));
    QCOMPARE(shown[1].text, db()->tr("TestCheckInMsg:") + " " + db()->tr("Gast"));
}

void tst_guestrecord::saveTestListsBothMainGuestFields()
{
    // With both main-guest fields forced, the one message lists guest 500's name and then the two
    // field labels, first before second.
    setting("ForceMainGuestField1", "52");
    setting("ForceMainGuestField2", "54");
    clDict record = clResFixture::newRecord(0, 1, 1);
    record.insert("id_gast", 500);
    QVERIFY(!db()->TestAlwaysMsg(record));
    const QString first = moCommon::instance()->guestFieldLabel("ForceMainGuestField1");
    const QString second = moCommon::instance()->guestFieldLabel("ForceMainGuestField2");
    QCOMPARE(m_answers->shown().value(0).text,
             db()->tr("TestAlwaysMsg:") + " \n\nMuster, Anna: \n" + first + ", " + second);
}

void tst_guestrecord::checkInTestsEachGuestOnce()
{
    setting("ForceCountry", "1");
    setting("ForcePassport", "1");
    // Guest 501 is put on persons 0 and 3 of reservation 100, yet the check-in message names her
    // only once.
    clDict record = db()->GetReservation(100);
    record.insert("id_gast0", 501);
    record.insert("id_gast3", 501);
    QVERIFY(!db()->TestCheckInMsg(record));
    const QString text = m_answers->shown().value(0).text;
    QCOMPARE(text.count("Leer, Lea"), 1);
    QVERIFY(text.contains(db()->tr("Wohnsitz") + ", " + db()->tr("Passnummer")));
}

void tst_guestrecord::paidTest()
{
    // An unpaid record passes when the flag is true and fails when it is false, and the two calls
    // together leave two messages shown. A paid record, or one without bezahlt, passes without
    // adding a message.
    const clDict unpaid = {{"bezahlt", 0}};
    QVERIFY(db()->TestPaidMsg(unpaid, true));
    QVERIFY(!db()->TestPaidMsg(unpaid, false));
    QCOMPARE(m_answers->shown().size(), 2);
    QVERIFY(db()->TestPaidMsg({{"bezahlt", 1}}, false));
    QVERIFY(db()->TestPaidMsg({}, false));
    QCOMPARE(m_answers->shown().size(), 2);
}

void tst_guestrecord::replyOk_data()
{
    QTest::addColumn<clDict>("reply");
    QTest::addColumn<bool>("ok");

    // Only res equal to exactly ok is accepted: the case matters, and a missing res or an empty
    // reply fails.
    QTest::newRow("ok") << clDict{{"res", "ok"}} << true;
    QTest::newRow("upper case") << clDict{{"res", "OK"}} << false;
    QTest::newRow("missing") << clDict{{"error", ""}} << false;
    QTest::newRow("empty") << clDict() << false;
}

void tst_guestrecord::replyOk()
{
    QFETCH(clDict, reply);
    QFETCH(bool, ok);
    QCOMPARE(clDB::ReplyOk(reply), ok);
}

void tst_guestrecord::offlineNewGuestNumbers_data()
{
    QTest::addColumn<int>("smallest");
    QTest::addColumn<int>("expected");

    QTest::newRow("only positive") << 7 << -2;
    QTest::newRow("below -2") << -4 << -5;
}

void tst_guestrecord::offlineNewGuestNumbers()
{
    QFETCH(int, smallest);
    QFETCH(int, expected);

    // Only one guest row remains, so the local number derives from it alone. With 7 as the
    // smallest id the new guest gets -2; with -4 it gets one below, -5.
    db()->ExecSQL("DELETE FROM tgast");
    m_test->insert("tgast", {{"gast_id", smallest}, {"name", "A"}});
    // gast_id 0 marks a new guest. The apostrophe in the name, a type-1 detail and a type-5 field
    // all go through the offline save.
    clDict guest = {{"gast_id", 0}, {"name", "O'Neill"}, {"vorname", "Sean"}, {"detail1-6", "s@x.ie"},
                    {"detail5-2", "P-1"}};
    QCOMPARE(db()->UpdateGast(guest), expected);
    // UpdateGast writes the current user's id, 7, back into the caller's dict.
    QCOMPARE(guest.value("id_db_benutzer").toInt(), 7);
    QCOMPARE(value("SELECT name FROM tgast WHERE gast_id=?", {expected}).toString(), QString("O'Neill"));
    // The stored text starts with $@2$ rather than the plain value, and GetGast turns it back into
    // P-1.
    QVERIFY(value("SELECT feld2 FROM tgastdetail WHERE id_gast=? AND id_detailtyp=5", {expected})
                .toString().startsWith("$@2$"));
    QCOMPARE(db()->GetGast(expected).value("detail5-2").toString(), QString("P-1"));
    // Exactly one queue row, GU followed by the new number, is added.
    QCOMPARE(clResFixture::queueRows(db()), QStringList{"GU" + QString::number(expected)});
}

void tst_guestrecord::offlineSaveUpdatesInPlace()
{
    // In German field 5-3 has no label: it reads as unused and must not empty
    // the value stored for the English label.
    clDict guest = db()->GetGast(500);
    // Removing bemerkungen keeps the stored remark, while given keys overwrite: a missing entry is
    // not taken as empty.
    guest.remove("bemerkungen");
    guest.insert("vorname", "Annette");
    guest.insert("detail5-1", "x");
    QCOMPARE(db()->UpdateGast(guest), 500);
    const clDict back = db()->GetGast(500);
    QCOMPARE(back.value("vorname").toString(), QString("Annette"));
    QCOMPARE(back.value("bemerkungen").toString(), QString("Stammgast"));
    QCOMPARE(back.value("detail5-1").toString(), QString("x"));
    QCOMPARE(value("SELECT feld3 FROM tgastdetail WHERE id_gast=500 AND id_detailtyp=5").toString(),
             QString("vegan"));
    QCOMPARE(back.value("detail1-6").toString(), QString("anna@example.org"));
}

void tst_guestrecord::offlineSaveRemovesEmptyDetailRow()
{
    clDict guest = db()->GetGast(500);
    // Emptying the only type-1 value deletes that detail row, while the guest's type-5 row stays.
    guest.insert("detail1-6", "");
    QCOMPARE(db()->UpdateGast(guest), 500);
    QCOMPARE(value("SELECT COUNT(*) FROM tgastdetail WHERE id_gast=500 AND id_detailtyp=1").toInt(), 0);
    QCOMPARE(value("SELECT COUNT(*) FROM tgastdetail WHERE id_gast=500 AND id_detailtyp=5").toInt(), 1);
}

void tst_guestrecord::offlineDelete()
{
    // A new offline guest gets -2 and can be deleted at once. Saving and then deleting it leaves
    // no queue row, as the empty queue checked below shows.
    clDict guest = {{"gast_id", 0}, {"name", "Neu"}};
    const int local = db()->UpdateGast(guest);
    QCOMPARE(local, -2);
    QVERIFY(db()->DeleteGast(local));
    // Reservation 1 names the guest: kept and nothing queued until it no
    // longer does.
    QVERIFY(!db()->DeleteGast(500));
    QVERIFY(clResFixture::queueRows(db()).isEmpty());
    QCOMPARE(value("SELECT COUNT(*) FROM tgast WHERE gast_id=500").toInt(), 1);
    // Both the reservation and its persons must stop naming guest 500 before the delete goes
    // through. Then GD500 is queued, and the guest and its detail rows are gone.
    QVERIFY(db()->ExecSQL("UPDATE treservation SET id_gast=0 WHERE id_gast=500"));
    QVERIFY(db()->ExecSQL("UPDATE tperson SET id_gast=0 WHERE id_gast=500"));
    QVERIFY(db()->DeleteGast(500));
    QCOMPARE(clResFixture::queueRows(db()), QStringList{"GD500"});
    QCOMPARE(value("SELECT COUNT(*) FROM tgast WHERE gast_id IN (-2, 500)").toInt(), 0);
    QCOMPARE(value("SELECT COUNT(*) FROM tgastdetail WHERE id_gast=500").toInt(), 0);

    // Without the right to change, DeleteGast returns false, UpdateGast returns 0, and guest 501's
    // row stays.
    m_user->mayChange = false;
    QVERIFY(!db()->DeleteGast(501));
    clDict other = db()->GetGast(501);
    QCOMPARE(db()->UpdateGast(other), 0);
    QCOMPARE(value("SELECT COUNT(*) FROM tgast WHERE gast_id=501").toInt(), 1);
}

QTEST_MAIN(tst_guestrecord)
#include "tst_guestrecord.moc"
