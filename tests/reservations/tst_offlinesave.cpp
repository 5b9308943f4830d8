/*
 * Tests UpdateReservation and the check-in and check-out calls while offline, on the fixture
 * replica holding the house and reservation 100. A new record gets the next free negative number,
 * reads back through GetReservation, and leaves one RU row in the queue; an existing number keeps
 * its row. Further tests cover a taken bed under the allowPart and allowKonflikt flags, and
 * triggers that make one write fail so the whole save is undone, even inside a caller's
 * transaction. Others cover payments numbered once, quoted text, a missing right or number, a save
 * from a worker thread, and the paid test around check-in and check-out.
 */
#include "clAnswerScript.h"
#include "clDB.h"
#include "clResFixture.h"
#include "clTestDB.h"
#include "clTestUser.h"
#include "moCommon.h"

#include <QtTest>

// Saving reservations while offline: temporary numbers, everything the reader
// reads back, queue rows, bed conflicts and all-or-nothing writes.
class tst_offlinesave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newNumbers_data();
    void newNumbers();
    void roundTripThroughTheReader();
    void existingNumberKeepsItsRow();
    void missingHeadEntriesKeepTheirValues();
    void takenBed_data();
    void takenBed();
    void failingStatementRollsBack();
    void failureInsideTheCallersTransaction();
    void paymentsNumberedOnceEach();
    void quotesStoredIntact();
    void withoutRightNothingHappens();
    void withoutNumber();
    void savedFromAWorkerThread();
    void checkInAndOut_data();
    void checkInAndOut();

private:
    clDB *db() const { return m_test->db(); }
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        return db()->QueryValue(sql, values);
    }

    std::unique_ptr<clTestDB> m_test;
    std::unique_ptr<clTestUser> m_user;
    std::unique_ptr<clAnswerScript> m_answers;
};

void tst_offlinesave::init()
{
    m_test = clResFixture::openHouse();
    QVERIFY(m_test->isOpen());
    // The default user may change and has id 7; tests that need a refusal clear mayChange.
    m_user.reset(new clTestUser);
    m_answers.reset(new clAnswerScript);
}

void tst_offlinesave::cleanup()
{
    m_answers.reset();
    m_user.reset();
    m_test.reset();
}

void tst_offlinesave::newNumbers_data()
{
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<int>("expected");

    // With no negative number the first is -2; otherwise the new number is one below the smallest,
    // so -7 gives -8.
    QTest::newRow("empty table") << QList<int>{} << -2;
    QTest::newRow("only positive") << QList<int>{5} << -2;
    QTest::newRow("below -2") << QList<int>{5, -7} << -8;
}

void tst_offlinesave::newNumbers()
{
    QFETCH(QList<int>, existing);
    QFETCH(int, expected);

    db()->ExecSQL("DELETE FROM treservation");
    db()->ExecSQL("DELETE FROM tzahlung");
    for (int resNr : existing)
        m_test->insert("treservation", {{"res_nr", resNr}});
    clDict record = clResFixture::newRecord(0, 20, 2);
    clResFixture::addPerson(record, 0, 201, 20);
    record.insert("p_art0", 1);
    record.insert("p_datum0", 1700000000);
    record.insert("p_betrag0", "12.50");
    record.insert("p_text0", "bar");
    QCOMPARE(db()->UpdateReservation(record, 1), expected);
    QCOMPARE(clResFixture::queueRows(db()), QStringList{"RU" + QString::number(expected)});
    // Payments are numbered separately: with the payment table emptied, this payment gets -1.
    QCOMPARE(value("SELECT zahlung_id FROM tzahlung").toInt(), -1);
    // The caller's dict keeps res_nr 0, and only the returned value carries the new number. The
    // save does set id_db_benutzer and check_crosschange in the dict.
    QCOMPARE(record.value("res_nr").toInt(), 0);
    QCOMPARE(record.value("id_db_benutzer").toInt(), 7);
    QVERIFY(record.value("check_crosschange").toBool());
}

void tst_offlinesave::roundTripThroughTheReader()
{
    clDict record = clResFixture::newRecord(0, 20, 3);
    record.insert("id_gast", 500);
    record.insert("bemerkung", "spaet");
    record.insert("bezahlt", "1");
    record.insert("wichtig", 2);
    record.insert("erinnerung", 20250119);
    record.insert("rate_id", "FLEX");
    record.insert("qexDiscount", "D10");
    // One person on two beds (as the reader lists it), one without a bed
    // that waits in conflict for one (a person with neither is refused).
    clResFixture::addPerson(record, 0, 201, 20, 500);
    // Both entries carry person_id 77, so they are one person on two beds, and the price list sits
    // on the first entry.
    record.insert("person_id0", 77);
    record.insert("pricePerNight0", "[20.00,21.00,22.00]");
    clResFixture::addPerson(record, 1, 202, 20, 500);
    record.insert("person_id1", 77);
    clResFixture::addPerson(record, 2, 0, 0);
    // A null bed together with konflikt 203 is the person waiting in conflict.
    record.insert("id_bett2", QVariant());
    record.insert("konflikt2", 203);
    record.insert("z_anzahl0", 2);
    record.insert("zusatzleistung_id0", 1);

    const int resNr = db()->UpdateReservation(record, 0);
    // -2 is the first local number while the replica holds only reservation 100.
    QCOMPARE(resNr, -2);
    const clDict back = db()->GetReservation(resNr);
    QCOMPARE(back.value("id_gast").toInt(), 500);
    QCOMPARE(back.value("bemerkung").toString(), QString("spaet"));
    // The mark as the data layer set it from the money.
    QCOMPARE(back.value("bezahlt").toInt(), record.value("bezahlt").toInt());
    QCOMPARE(back.value("wichtig").toInt(), 2);
    QCOMPARE(back.value("erinnerung").toInt(), 20250119);
    QCOMPARE(back.value("rate_id").toString(), QString("FLEX"));
    QCOMPARE(back.value("qexDiscount").toString(), QString("D10"));
    // Two person rows are stored: the one on two beds and the one in conflict.
    QCOMPARE(value("SELECT COUNT(*) FROM tperson WHERE id_reservation=?", {back.value("reservation_id")}).toInt(), 2);
    // The person in conflict stays, without nights; the other holds its
    // first bed every night.
    QVERIFY(back.value("id_bett0").isNull());
    QCOMPARE(back.value("konflikt0").toInt(), 203);
    // The bed person is listed second. It holds its first bed, 201, for all 3 nights and keeps its
    // price list, while bed 202 gets no night.
    QCOMPARE(back.value("id_bett1").toInt(), 201);
    QCOMPARE(back.value("pricePerNight1").toString(), QString("[20.00,21.00,22.00]"));
    QCOMPARE(value("SELECT COUNT(*) FROM tbelegung WHERE id_bett=201").toInt(), 3);
    QCOMPARE(value("SELECT COUNT(*) FROM tbelegung WHERE id_bett=202").toInt(), 0);
    QCOMPARE(back.value("z_anzahl0").toInt(), 2);
}

void tst_offlinesave::existingNumberKeepsItsRow()
{
    clDict record = db()->GetReservation(100);
    // Reservation 100 is shortened to 2 nights from the 10th and given status 3.
    record.insert("dauer", 2);
    record.insert("abreise", 20250112);
    record.insert("status", 3);
    QCOMPARE(db()->UpdateReservation(record, 0), 100);
    // res_nr 100 keeps reservation_id 1 rather than getting a new row.
    QCOMPARE(value("SELECT reservation_id FROM treservation WHERE res_nr=100").toInt(), 1);
    QCOMPARE(value("SELECT status FROM treservation WHERE res_nr=100").toInt(), 3);
    // Person 11 keeps the 10th on bed 101 and the 11th on bed 101, the
    // conflict person keeps its conflict and no nights.
    const clDict back = db()->GetReservation(100);
    QCOMPARE(back.value("konflikt0").toInt(), 103);
    // Four nights remain: two for person 11 on 101 and two for person 13 on 104. The night on 102
    // on the 12th is dropped.
    QCOMPARE(value("SELECT COUNT(*) FROM tbelegung").toInt(), 4);
    QCOMPARE(value("SELECT COUNT(*) FROM tbelegung WHERE id_bett=102").toInt(), 0);
    // The three payments of the fixture stay as they were.
    QCOMPARE(value("SELECT COUNT(*) FROM tzahlung").toInt(), 3);
    // Person 11 now holds one bed only and is listed once.
    QCOMPARE(back.value("id_bett1").toInt(), 101);
    QCOMPARE(back.value("id_bett2").toInt(), 104);
    QVERIFY(!back.contains("person_id3"));
    // The entry on bed 104 keeps its three prices although the stay now has two nights.
    QCOMPARE(back.value("pricePerNight2").toString(), QString("[14.00,15.00,16.00]"));
    QCOMPARE(clResFixture::queueRows(db()), QStringList{"RU100"});
}

void tst_offlinesave::missingHeadEntriesKeepTheirValues()
{
    // A removed key keeps the stored column, and so does an empty netto.
    db()->ExecSQL("UPDATE treservation SET id_agent=3, netto='12.00' WHERE res_nr=100");
    clDict record = db()->GetReservation(100);
    record.remove("id_agent");
    record.insert("netto", "");
    QCOMPARE(db()->UpdateReservation(record, 0), 100);
    QCOMPARE(value("SELECT id_agent FROM treservation WHERE res_nr=100").toInt(), 3);
    QCOMPARE(value("SELECT netto FROM treservation WHERE res_nr=100").toString(), QString("12.00"));

    // A new record without id_parent stores it as the integer 0; typeof tells this apart from NULL
    // or text.
    clDict fresh = clResFixture::newRecord(0, 20, 1);
    fresh.remove("id_parent");
    QCOMPARE(db()->UpdateReservation(fresh, 0), -2);
    QCOMPARE(value("SELECT typeof(id_parent) || id_parent FROM treservation WHERE res_nr=-2").toString(),
             QString("integer0"));
}

void tst_offlinesave::takenBed_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("persons");
    QTest::addColumn<int>("conflict");

    // Bed 104 is held by person 13 on the 11th and 12th, the two nights asked for.
    QTest::newRow("refused") << "" << 0 << 0 << 0;
    // A person whose only bed is taken would have no night: nothing is kept.
    QTest::newRow("allowPart leaves no person without nights") << "allowPart" << 0 << 0 << 0;
    // allowKonflikt keeps the person with konflikt 104 and no night, and the reservation is saved
    // as -2.
    QTest::newRow("allowKonflikt keeps the asked bed") << "allowKonflikt" << -2 << 1 << 104;
}

void tst_offlinesave::takenBed()
{
    QFETCH(QString, flag);
    QFETCH(int, result);
    QFETCH(int, persons);
    QFETCH(int, conflict);

    clDict record = clResFixture::newRecord(0, 11, 2);
    clResFixture::addPerson(record, 0, 104, 10);
    if (!flag.isEmpty())
        record.insert(flag, 1);
    QCOMPARE(db()->UpdateReservation(record, 0), result);
    // Reservation 100's id 1 is left out. MAX over no rows is NULL and reads as 0.
    QCOMPARE(value("SELECT COUNT(*) FROM tperson WHERE id_reservation<>1").toInt(), persons);
    QCOMPARE(value("SELECT MAX(konflikt) FROM tperson WHERE id_reservation<>1").toInt(), conflict);
    // Reservation 100 keeps its nights on the bed.
    QCOMPARE(value("SELECT COUNT(*) FROM tbelegung WHERE id_bett=104 AND id_person=13").toInt(), 3);
    // A refused save leaves neither a reservation row nor a queue row.
    QCOMPARE(value("SELECT COUNT(*) FROM treservation").toInt(), result == 0 ? 1 : 2);
    QCOMPARE(clResFixture::queueRows(db()).size(), result == 0 ? 0 : 1);
}

void tst_offlinesave::failingStatementRollsBack()
{
    // The trigger makes any payment insert abort. The save returns 0, and the counts match the
    // fixture (1 reservation, 3 persons, 6 nights), so whatever was written before it is undone.
    db()->ExecSQL("CREATE TRIGGER no_payments BEFORE INSERT ON tzahlung"
                  " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    clDict record = clResFixture::newRecord(0, 20, 2);
    clResFixture::addPerson(record, 0, 201, 20);
    record.insert("p_art0", 1);
    record.insert("p_betrag0", "5.00");
    QCOMPARE(db()->UpdateReservation(record, 0), 0);
    QCOMPARE(value("SELECT COUNT(*) FROM treservation").toInt(), 1);
    QCOMPARE(value("SELECT COUNT(*) FROM tperson").toInt(), 3);
    QCOMPARE(value("SELECT COUNT(*) FROM tbelegung").toInt(), 6);
    QVERIFY(clResFixture::queueRows(db()).isEmpty());
    // The failed save writes no payment id back into the caller's dict.
    QVERIFY(!record.contains("zahlung_id0"));
}

void tst_offlinesave::failureInsideTheCallersTransaction()
{
    // The caller's open transaction and its own row must survive the failing save, and the final
    // COMMIT keeps the caller's value.
    db()->ExecSQL("BEGIN");
    db()->ExecSQL("INSERT INTO ltlokal (name, val) VALUES ('caller', 'kept')");
    db()->ExecSQL("CREATE TRIGGER no_nights BEFORE INSERT ON tbelegung"
                  " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    clDict record = clResFixture::newRecord(0, 20, 2);
    clResFixture::addPerson(record, 0, 201, 20);
    QCOMPARE(db()->UpdateReservation(record, 0), 0);
    db()->ExecSQL("DROP TRIGGER no_nights");
    // After the trigger is dropped, the same dict saves as -2 and the queue holds only RU-2. The
    // failed attempt therefore used no number and queued nothing.
    QCOMPARE(db()->UpdateReservation(record, 0), -2);
    QVERIFY(db()->ExecSQL("COMMIT"));
    QCOMPARE(db()->get_Value("caller"), QString("kept"));
    QCOMPARE(clResFixture::queueRows(db()), QStringList{"RU-2"});
}

void tst_offlinesave::paymentsNumberedOnceEach()
{
    clDict record = db()->GetReservation(100);
    // Two new payments are added at indexes 3 and 4. After two saves there are 5 payment rows,
    // numbered -1 and -2 in the order given, so the second save does not add them again.
    record.insert("p_art3", 1);
    record.insert("p_datum3", 3000);
    record.insert("p_betrag3", "1.00");
    record.insert("p_art4", 2);
    record.insert("p_datum4", 3000);
    record.insert("p_betrag4", "2.00");
    QCOMPARE(db()->UpdateReservation(record, 0), 100);
    QCOMPARE(db()->UpdateReservation(record, 0), 100);
    QCOMPARE(value("SELECT COUNT(*) FROM tzahlung").toInt(), 5);
    QCOMPARE(value("SELECT betrag FROM tzahlung WHERE zahlung_id=-1").toString(), QString("1.00"));
    QCOMPARE(value("SELECT betrag FROM tzahlung WHERE zahlung_id=-2").toString(), QString("2.00"));
}

void tst_offlinesave::quotesStoredIntact()
{
    clDict record = db()->GetReservation(100);
    // Quotes, a semicolon and a comment marker in the remark, and an apostrophe in a payment text,
    // must all come back unchanged.
    record.insert("bemerkung", "O'Brien's \"Zimmer\"; DROP TABLE tperson; --");
    record.insert("p_art3", 1);
    record.insert("p_text3", "it's paid");
    QCOMPARE(db()->UpdateReservation(record, 0), 100);
    const clDict back = db()->GetReservation(100);
    QCOMPARE(back.value("bemerkung").toString(), record.value("bemerkung").toString());
    QCOMPARE(value("SELECT text FROM tzahlung WHERE zahlung_id=-1").toString(), QString("it's paid"));
}

void tst_offlinesave::withoutRightNothingHappens()
{
    // Without the right, exactly one check, SaveResGuest, is made. The save returns 0, nothing is
    // queued, and the dict gets no user id.
    m_user->mayChange = false;
    clDict record = clResFixture::newRecord(0, 20, 2);
    QCOMPARE(db()->UpdateReservation(record, 0), 0);
    QCOMPARE(m_user->rightsAsked, QStringList{"SaveResGuest"});
    QVERIFY(clResFixture::queueRows(db()).isEmpty());
    QVERIFY(!record.contains("id_db_benutzer"));
}

void tst_offlinesave::withoutNumber()
{
    clDict record = clResFixture::newRecord(0, 20, 2);
    // Without res_nr the save returns -1 before any right is asked.
    record.remove("res_nr");
    QCOMPARE(db()->UpdateReservation(record, 0), -1);
    QVERIFY(m_user->rightsAsked.isEmpty());
}

// The editor's person worker saves too: the rights are asked in the GUI
// thread, the worker writes on a connection of its own.
void tst_offlinesave::savedFromAWorkerThread()
{
    clDict record = clResFixture::newRecord(0, 20, 2);
    clResFixture::addPerson(record, 0, 201, 20);
    int result = 0;
    // The lambda captures record and result by reference, and the worker closes its own thread
    // connection before it ends.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        result = db()->UpdateReservation(record, 0);
        db()->CloseThreadConnection();
    }));
    worker->start();
    // QTRY processes events in this thread while it waits up to 20 seconds, and the rights check
    // runs in this thread.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 20000);
    QCOMPARE(result, -2);
    // The right is asked exactly once, and in this test's thread, not the worker's.
    QCOMPARE(m_user->askedInThreads, QList<QThread *>{QThread::currentThread()});
    QCOMPARE(clResFixture::queueRows(db()), QStringList{"RU-2"});
    // Two nights from the 20th on bed 201, as asked.
    QCOMPARE(value("SELECT COUNT(*) FROM tbelegung WHERE id_bett=201").toInt(), 2);
}

void tst_offlinesave::checkInAndOut_data()
{
    QTest::addColumn<bool>("checkIn");
    QTest::addColumn<QString>("testPaid");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("mayChange");

    // With TestPaid empty, check-in goes ahead whatever the answer; with 1, an unpaid check-in
    // asks, and Cancel stops it. Check-out needs the payment. Success sets status 3 or 6, and any
    // refusal leaves 2.
    QTest::newRow("check-in, paid test off") << true << "" << int(QMessageBox::Cancel) << true << 3 << true;
    QTest::newRow("check-in, unpaid, OK") << true << "1" << int(QMessageBox::Ok) << true << 3 << true;
    QTest::newRow("check-in, unpaid, Cancel") << true << "1" << int(QMessageBox::Cancel) << false << 2 << true;
    QTest::newRow("check-in, save refused") << true << "" << int(QMessageBox::Ok) << false << 2 << false;
    QTest::newRow("check-out unpaid") << false << "" << int(QMessageBox::Ok) << false << 2 << true;
    QTest::newRow("check-out paid") << false << "paid" << int(QMessageBox::Ok) << true << 6 << true;
    QTest::newRow("check-out, save refused") << false << "paid" << int(QMessageBox::Ok) << false << 2 << false;
}

void tst_offlinesave::checkInAndOut()
{
    QFETCH(bool, checkIn);
    QFETCH(QString, testPaid);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(int, status);
    QFETCH(bool, mayChange);

    clResFixture(*m_test).guests();
    // For "paid", a payment of 1000.00 for reservation 1 replaces the setting; any other value is
    // stored as TestPaid.
    if (testPaid == "paid")
        m_test->insert("tzahlung", {{"zahlung_id", 20}, {"id_reservation", 1}, {"id_zahlungsart", 1},
                                    {"datum", 3000}, {"betrag", "1000.00"}, {"text", "Rest"}});
    else
        m_test->insert("thostelsetting", {{"key", "TestPaid"}, {"value", testPaid}});
    // mayChange false makes the save behind each call fail, even after a confirmed or paid case.
    m_user->mayChange = mayChange;
    m_answers->defaultAnswer = answer;
    QCOMPARE(checkIn ? db()->CheckInReservation(100) : db()->CheckOutReservation(100), result);
    QCOMPARE(value("SELECT status FROM treservation WHERE res_nr=100").toInt(), status);
    // A refused check-out says that none took place, and why.
    if (!checkIn && testPaid.isEmpty()) {
        const QList<clMessageQuestion> shown = m_answers->shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, clDB::tr("CheckOutRefusedUnpaid. %1").arg(100));
    }
}

QTEST_MAIN(tst_offlinesave)
#include "tst_offlinesave.moc"
