/*
 * Tests offline cancellation of single and group reservations, and the questions asked about
 * record locks while offline, on the fixture replica holding reservation 100. Tests that cancel
 * create their own clTestUser, because the user's id and name decide the line written into the
 * remark. The answer script stands in for the message boxes and records each question shown.
 * Cancellations are checked through status, removed persons and nights, the rewritten remark and
 * the queue rows. The lock tests vary the LockResGuests setting together with the answer given or
 * the key pressed.
 */
#include "clAnswerScript.h"
#include "clDB.h"
#include "clResFixture.h"
#include "clTestDB.h"
#include "clTestUser.h"
#include "moCommon.h"

#include <QtTest>

// Cancelling reservations and taking record locks while offline.
class tst_offlinecancel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void singleCancellation_data();
    void singleCancellation();
    void defaultComment();
    void groupOfOne();
    void groupKeepsEachRemark();
    void withoutRight();
    void offlineLocks_data();
    void offlineLocks();
    void lockOverride_data();
    void lockOverride();

private:
    clDB *db() const { return m_test->db(); }
    QVariant value(const QString &sql, const QVariantList &values = {})
    {
        return db()->QueryValue(sql, values);
    }
    void addGroupMember(int reservationId, int resNr, int parent, const QString &remark);

    std::unique_ptr<clTestDB> m_test;
    std::unique_ptr<clTestUser> m_user;
    std::unique_ptr<clAnswerScript> m_answers;
};

void tst_offlinecancel::init()
{
    // No user is made here; each test that cancels creates one with the id and name it needs.
    m_test = clResFixture::openHouse();
    QVERIFY(m_test->isOpen());
    m_answers.reset(new clAnswerScript);
}

void tst_offlinecancel::cleanup()
{
    m_answers.reset();
    m_user.reset();
    m_test.reset();
}

// Adds a reservation with status 2 and one person under the given parent. Parent 0 leaves it
// standing alone, and members that share a parent form a group.
void tst_offlinecancel::addGroupMember(int reservationId, int resNr, int parent, const QString &remark)
{
    m_test->insert("treservation", {{"reservation_id", reservationId}, {"res_nr", resNr},
                                    {"id_parent", parent}, {"bemerkung", remark}, {"status", 2}});
    m_test->insert("tperson", {{"id_reservation", reservationId}, {"konflikt", 0}});
}

void tst_offlinecancel::singleCancellation_data()
{
    QTest::addColumn<int>("userId");
    QTest::addColumn<QString>("byLine");

    // A logged-in user adds a "cancelled by" line with the name. With user id 0 that line is left
    // out.
    QTest::newRow("user logged in") << 7 << "\ncancelled by: anna |";
    QTest::newRow("nobody logged in") << 0 << "";
}

void tst_offlinecancel::singleCancellation()
{
    QFETCH(int, userId);
    QFETCH(QString, byLine);

    // A user is created for each row, id 0 with an empty name standing for nobody logged in.
    m_user.reset(new clTestUser(userId, userId > 0 ? "anna" : ""));
    // Cancelling 100 sets status 5, removes its persons and every night, and queues RS100.
    QVERIFY(db()->StornoReservation(100, "Gast krank", "2025-01-02 10:00:00"));
    QCOMPARE(value("SELECT status FROM treservation WHERE res_nr=100").toInt(), 5);
    QCOMPARE(value("SELECT COUNT(*) FROM tperson WHERE id_reservation=1").toInt(), 0);
    QCOMPARE(value("SELECT COUNT(*) FROM tbelegung").toInt(), 0);
    const QString remark = value("SELECT bemerkung FROM treservation WHERE res_nr=100").toString();
    // The remark is the reason, the optional by-line, then a local timestamp line ending in " |";
    // the timestamp is matched only by its form.
    const QRegularExpression form("^Gast krank" + QRegularExpression::escape(byLine)
                                  + "\ncancelled local: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\|$");
    // The earlier remark ("Fensterplatz") is replaced, not kept behind the note.
    QVERIFY2(form.match(remark).hasMatch(), qPrintable(remark));
    QCOMPARE(clResFixture::queueRows(db()), QStringList{"RS100"});
}

void tst_offlinecancel::defaultComment()
{
    m_user.reset(new clTestUser(0, ""));
    // With an empty comment, a default text is written first, followed by the local cancellation
    // line.
    QVERIFY(db()->StornoReservationDefault(100, QString()));
    QVERIFY(value("SELECT bemerkung FROM treservation WHERE res_nr=100")
                .toString()
                .startsWith("Cancelled by Veyo.Larch-Duvuvud (not used)\ncancelled local: "));
}

void tst_offlinecancel::groupOfOne()
{
    m_user.reset(new clTestUser);
    // Parent 0 makes a group of one: only 200 gets status 5, 100 keeps status 2, and a single
    // MS200 row is queued.
    addGroupMember(2, 200, 0, "allein");
    QVERIFY(db()->StornoGroupReservation(200, "Gruppe weg"));
    QCOMPARE(value("SELECT status FROM treservation WHERE res_nr=200").toInt(), 5);
    QCOMPARE(value("SELECT status FROM treservation WHERE res_nr=100").toInt(), 2);
    QCOMPARE(clResFixture::queueRows(db()), QStringList{"MS200"});
}

void tst_offlinecancel::groupKeepsEachRemark()
{
    m_user.reset(new clTestUser);
    // Three members share parent 2. Cancelling through the middle one, 201, cancels all three and
    // removes their persons. Each member's own remark follows the reason and the cancellation
    // line, and only MS201 is queued.
    addGroupMember(2, 200, 2, "eins");
    addGroupMember(3, 201, 2, "zwei");
    addGroupMember(4, 202, 2, "drei");
    QVERIFY(db()->StornoGroupReservation(201, "Gruppe weg"));
    const QString note = value("SELECT bemerkung FROM treservation WHERE res_nr=200").toString();
    QVERIFY(note.startsWith("Gruppe weg\ncancelled local: "));
    QVERIFY(note.endsWith(" |eins"));
    QVERIFY(value("SELECT bemerkung FROM treservation WHERE res_nr=202").toString().endsWith(" |drei"));
    QCOMPARE(value("SELECT COUNT(*) FROM treservation WHERE status=5").toInt(), 3);
    QCOMPARE(value("SELECT COUNT(*) FROM tperson WHERE id_reservation IN (2, 3, 4)").toInt(), 0);
    QCOMPARE(clResFixture::queueRows(db()), QStringList{"MS201"});
}

void tst_offlinecancel::withoutRight()
{
    // Without the right, both cancel calls return false, the status stays 2, and nothing is
    // queued.
    m_user.reset(new clTestUser(7, "anna", false));
    QVERIFY(!db()->StornoReservation(100, "x", QString()));
    QVERIFY(!db()->StornoGroupReservation(100, "x"));
    QCOMPARE(value("SELECT status FROM treservation WHERE res_nr=100").toInt(), 2);
    QVERIFY(clResFixture::queueRows(db()).isEmpty());
}

void tst_offlinecancel::offlineLocks_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("get");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("questions");
    // A key, when given, is pressed on the real question instead of the answer.
    QTest::addColumn<int>("key");

    // With -1 both acquiring and releasing return true with no question. Releasing with 0 returns
    // false, also with no question. Acquiring asks once, and only Ok succeeds; a missing setting
    // asks as 0 and 1 do.
    QTest::newRow("no locking") << "-1" << true << int(QMessageBox::Cancel) << true << 0 << 0;
    QTest::newRow("no locking, release") << "-1" << false << int(QMessageBox::Cancel) << true << 0 << 0;
    QTest::newRow("release offline") << "0" << false << int(QMessageBox::Ok) << false << 0 << 0;
    QTest::newRow("acquire, confirmed") << "0" << true << int(QMessageBox::Ok) << true << 1 << 0;
    QTest::newRow("acquire, cancelled") << "1" << true << int(QMessageBox::Cancel) << false << 1 << 0;
    QTest::newRow("setting missing") << "" << true << int(QMessageBox::Ok) << true << 1 << 0;
    // Pressing Enter, Space or Escape on the real question each ends in false.
    QTest::newRow("acquire, Enter") << "0" << true << 0 << false << 1 << int(Qt::Key_Return);
    QTest::newRow("acquire, Space") << "0" << true << 0 << false << 1 << int(Qt::Key_Space);
    QTest::newRow("acquire, Escape") << "0" << true << 0 << false << 1 << int(Qt::Key_Escape);
}

void tst_offlinecancel::offlineLocks()
{
    QFETCH(QString, setting);
    QFETCH(bool, get);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(int, questions);
    QFETCH(int, key);

    // An empty setting leaves the row out, so the hostel has no LockResGuests at all.
    if (!setting.isEmpty())
        m_test->insert("thostelsetting", {{"key", "LockResGuests"}, {"value", setting}});
    m_answers->defaultAnswer = answer;
    // The key is bound to the question text, so only the GetLockOffline question receives it.
    if (key)
        m_answers->keys.insert(db()->tr("GetLockOffline."), key);
    QCOMPARE(db()->ManageLock(get, "treservation", 100), result);
    QCOMPARE(m_answers->questions.size(), questions);
    if (questions > 0) {
        const clMessageQuestion &question = m_answers->questions.first();
        QCOMPARE(question.text, db()->tr("GetLockOffline."));
        QCOMPARE(question.title, db()->tr("User Confirmation"));
        // Cancel is the default button of the offline question.
        QCOMPARE(question.defaultButton, int(QMessageBox::Cancel));
    }
}

void tst_offlinecancel::lockOverride_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("icon");
    // A key, when given, is pressed on the real question instead of the answer.
    QTest::addColumn<int>("key");

    QTest::newRow("override confirmed") << "0" << int(QMessageBox::Ok) << true << int(QMessageBox::Question) << 0;
    QTest::newRow("override cancelled") << "0" << int(QMessageBox::Cancel) << false << int(QMessageBox::Question) << 0;
    QTest::newRow("override, Enter") << "0" << 0 << false << int(QMessageBox::Question) << int(Qt::Key_Return);
    QTest::newRow("override, Space") << "0" << 0 << false << int(QMessageBox::Question) << int(Qt::Key_Space);
    QTest::newRow("override, Escape") << "0" << 0 << false << int(QMessageBox::Question) << int(Qt::Key_Escape);
    QTest::newRow("refused with message") << "1" << int(QMessageBox::Ok) << false << int(QMessageBox::Critical) << 0;
    QTest::newRow("refused silently") << "2" << int(QMessageBox::Ok) << false << -1 << 0;
}

void tst_offlinecancel::lockOverride()
{
    QFETCH(QString, setting);
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(int, icon);
    QFETCH(int, key);

    // Setting 0 asks whether to override, 1 refuses with a critical message, and 2 refuses without
    // any message.
    m_test->insert("thostelsetting", {{"key", "LockResGuests"}, {"value", setting}});
    m_answers->defaultAnswer = answer;
    // Keys are matched by the text before %1, since the question shown has the station name filled
    // in.
    if (key)
        m_answers->keys.insert(db()->tr("GetLockLocked %1.").section('%', 0, 0), key);
    QCOMPARE(db()->AskLockOverride("Empfang_2", "?"), result);
    if (icon < 0) {
        QVERIFY(m_answers->questions.isEmpty());
        return;
    }
    QCOMPARE(m_answers->questions.size(), 1);
    QString locked = db()->tr("GetLockLocked %1.");
    locked.replace("%1", "Empfang_2");
    // Only the override question carries the "?" passed as the second argument; the refusal is the
    // locked text alone.
    QCOMPARE(m_answers->questions.first().text, icon == QMessageBox::Question ? locked + "?" : locked);
    QCOMPARE(m_answers->questions.first().icon, icon);
    QCOMPARE(m_answers->questions.first().title, db()->tr("GetLockTitle"));
}

QTEST_MAIN(tst_offlinecancel)
#include "tst_offlinecancel.moc"
