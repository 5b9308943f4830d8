#include "DlgResolveConflicts.h"
#include "FaultInjector.h"
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"

#include <QApplication>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

// A choice in the conflict list the server refuses tells which version the
// server keeps: the one it holds when the user chose, not the one the entry
// was listed against.
class tst_refusedchoicenames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void namesTheVersionHeldNow_data();
    void namesTheVersionHeldNow();
    void refusedDeletionStaysListed_data();
    void refusedDeletionStaysListed();
    void refusedChoiceAsTheStateHeldNow_data();
    void refusedChoiceAsTheStateHeldNow();
    void refusedAfterOwnLostAnswerStaysTheChoice_data();
    void refusedAfterOwnLostAnswerStaysTheChoice();
    void listedAgainNamingNobodyInWords_data();
    void listedAgainNamingNobodyInWords();

private:
    // Opens the entry in the conflict list and answers its choice with
    // button (a question whether to open again with Yes, others Escape).
    // The texts of the message boxes shown meanwhile, questions too.
    QStringList choose(const clOfflineConflict &conflict, const QString &button);
    // The entry listed for the change made offline here (a remark, a
    // cancellation, a deletion) that met desk2's change (or cancellation).
    clOfflineConflict listed(const QString &made, bool guest);
    clDB *db() const { return m_station->db(); }

    std::unique_ptr<clReplayStation> m_station;
    int m_round = 0;
};

void tst_refusedchoicenames::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_refusedchoicenames::init()
{
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");
}

clOfflineConflict tst_refusedchoicenames::listed(const QString &made, bool guest)
{
    const QString remark = guest ? "bemerkungen" : "bemerkung";
    clDict booked = m_station->newRecord(0, 2, 6 * ++m_round, 3);
    clDict guestMade = {{"gast_id", 0}, {"name", QString("Wahlgast%1").arg(m_round)}, {"vorname", "Ida"},
                        {"geburtsdatum", "19800808"}, {"pass_nummer", "P100"}, {"bemerkungen", "online"}};
    const int number = guest ? db()->UpdateGast(guestMade) : db()->UpdateReservation(booked, 0);
    m_station->applyServerChanges();
    clDict record = guest ? db()->GetGast(number) : db()->GetReservation(number);
    record.insert(remark, "desk2: wants the lower bed");
    const bool stored = made == "reopened"
        ? clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "stornoreservation.php",
                                                     {{"res_nr", number}, {"comment", "guest called"}}))
        : clDB::ReplyOk(m_station->sendAsOtherStation("desk2", guest ? "updategast.php" : "updatereservation.php",
                                                     record));
    m_station->goOffline("internet down");
    record.insert(remark, "here: pays by card");
    bool madeHere = false;
    if (made == "cancelled")
        madeHere = db()->StornoReservation(number, "guest called", record.value("last_update").toString());
    else if (made == "deleted")
        madeHere = db()->ExecSQL("INSERT INTO ltqueue (id_element, action) VALUES (?, 'RD')", {number});
    else if (guest)
        madeHere = db()->UpdateGast(record) != 0;
    else
        madeHere = db()->UpdateReservation(record, 0) != 0;
    if (!stored || !madeHere || !m_station->reconnect())
        return clOfflineConflict();
    m_station->applyServerChanges();
    const QList<clOfflineConflict> all = clOfflineConflict::all(*db());
    return all.size() == 1 ? all.first() : clOfflineConflict();
}

QStringList tst_refusedchoicenames::choose(const clOfflineConflict &conflict, const QString &button)
{
    QStringList shown;
    setMessageAnswerProvider([](const clMessageQuestion &) { return kShowTheRealBox; });
    DlgResolveConflicts dialog;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) {
        QTest::qFail("the conflict list is not shown", __FILE__, __LINE__);
        return shown;
    }
    auto *list = dialog.findChild<QListView *>("listViewConflicts");
    list->setCurrentIndex(list->model()->index(dialog.entries().indexOf(conflict.title()), 0));
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (modal && modal != &dialog && modal->inherits("DlgRecordChanges"))
            QTest::mouseClick(modal->findChild<QPushButton *>(button), Qt::LeftButton);
        else if (box && box->button(QMessageBox::Yes)) {
            shown << box->text();
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        }
        else if (box) {
            shown << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    poll.start(10);
    dialog.findChild<QPushButton *>("pushButtonOpen")->click();
    poll.stop();
    return shown;
}

void tst_refusedchoicenames::namesTheVersionHeldNow_data()
{
    QTest::addColumn<QString>("made");
    QTest::addColumn<bool>("guest");
    QTest::addColumn<bool>("earlierForm");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("endpoint");
    // Said of a refused "keep mine" in English.
    QTest::addColumn<QString>("told");
    const QString keeps = "The server keeps the version of station desk3, saved %1.";
    // An entry of an earlier form keeps neither the other station nor when
    // it saved (nor does one of a server that named neither).
    for (const QString &form : QStringList{"", ", earlier form"}) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s%s", name, qPrintable(form));
        };
        const bool earlier = !form.isEmpty();
        row("reservation, keep mine") << "changed" << false << earlier << int(clOfflineConflict::Change)
                                      << "pushButtonOverwrite" << "updatereservation.php" << keeps;
        row("guest, keep mine") << "changed" << true << earlier << int(clOfflineConflict::GuestChange)
                                << "pushButtonOverwrite" << "updategast.php" << keeps;
        row("guest, take the other") << "changed" << true << earlier << int(clOfflineConflict::GuestChange)
                                     << "pushButtonTakeTheirs" << "updategast.php" << "";
    }
    QTest::newRow("reservation, take the other") << "changed" << false << false << int(clOfflineConflict::Change)
                                                 << "pushButtonTakeTheirs" << "updatereservation.php" << "";
    QTest::newRow("open it again") << "reopened" << false << false << int(clOfflineConflict::CancelledThere)
                                   << "pushButtonOverwrite" << "updatereservation.php" << keeps;
    QTest::newRow("cancel it anyway") << "cancelled" << false << false << int(clOfflineConflict::Cancellation)
                                      << "pushButtonOverwrite" << "stornoreservation.php" << keeps;
    QTest::newRow("delete it anyway") << "deleted" << false << false << int(clOfflineConflict::Deletion)
                                      << "pushButtonOverwrite" << "deletereservation.php" << keeps;
}

// After the listing desk3 changed the remark once more. The user answers
// (a question whether to open the reservation again with Yes) and the
// server refuses that answer: the entry names desk3, when it stored its
// version, and shows that version as the other one.
void tst_refusedchoicenames::namesTheVersionHeldNow()
{
    QFETCH(QString, made);
    QFETCH(bool, guest);
    QFETCH(bool, earlierForm);
    QFETCH(int, kind);
    QFETCH(QString, button);
    QFETCH(QString, endpoint);
    QFETCH(QString, told);
    const clProgramLanguage speaking("en");
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    clOfflineConflict conflict = listed(made, guest);
    QCOMPARE(int(conflict.kind), kind);
    if (earlierForm) {
        QVERIFY(db()->ExecSQL("UPDATE ltconflict SET their_station=NULL, their_time=NULL"));
        conflict = clOfflineConflict::all(*db()).value(0);
        QVERIFY(conflict.theirTime.isEmpty());
    }
    const QString remark = guest ? "bemerkungen" : "bemerkung";
    const QString table = guest ? "tgast WHERE gast_id=?" : "treservation WHERE res_nr=?";
    const auto stored = [&](const QString &column) {
        return m_station->serverValue(QString("SELECT %1 FROM %2").arg(column, table), {conflict.number}).toString();
    };

    clDict record = guest ? db()->GetGast(conflict.number) : db()->GetReservation(conflict.number);
    record.insert(remark, "desk3: arrives late");
    QVERIFY(clDB::ReplyOk(
        m_station->sendAsOtherStation("desk3", guest ? "updategast.php" : "updatereservation.php", record)));
    const QString storedByDesk3 = stored(guest ? "last_change" : "last_update");
    m_station->applyServerChanges();

    m_station->faults().refuse("record locked by the owner", 1, endpoint);
    choose(conflict, button);
    m_station->faults().clear();

    QCOMPARE(stored(remark), QString("desk3: arrives late"));
    const QList<clOfflineConflict> now = clOfflineConflict::all(*db());
    QCOMPARE(now.size(), 1);
    const clOfflineConflict refused = now.first();
    QVERIFY(refused.refusedChoice());
    QCOMPARE(refused.theirStation, QString("desk3"));
    QCOMPARE(refused.theirTime, storedByDesk3);
    QCOMPARE(refused.theirs.value(remark).toString(), QString("desk3: arrives late"));
    const QString explanation = refused.explanation();
    QVERIFY2(explanation.contains("desk3") && explanation.contains(clOfflineConflict::timeText(storedByDesk3))
                 && !explanation.contains("desk2"),
             qPrintable(explanation));
    if (!told.isEmpty())
        QVERIFY2(explanation.contains(told.arg(clOfflineConflict::timeText(storedByDesk3))), qPrintable(explanation));
}

void tst_refusedchoicenames::refusedDeletionStaysListed_data()
{
    QTest::addColumn<bool>("answerFails");
    QTest::newRow("the reading refused too") << false;
    QTest::newRow("the reading unanswered") << true;
}

// The server refuses "Delete it anyway", and the reading of what it holds
// after that is refused too, or fails: nothing is deleted, so the entry
// stays listed as a refused deletion, to be chosen again.
void tst_refusedchoicenames::refusedDeletionStaysListed()
{
    QFETCH(bool, answerFails);
    const clProgramLanguage speaking("en");
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const clOfflineConflict conflict = listed("deleted", false);
    QCOMPARE(int(conflict.kind), int(clOfflineConflict::Deletion));

    m_station->faults().refuse("record locked by the owner", 1, "deletereservation.php");
    if (answerFails)
        m_station->faults().answerFailure(1, "updatereservation.php");
    else
        m_station->faults().refuse("record locked by the owner", 1, "updatereservation.php");
    choose(conflict, "pushButtonOverwrite");
    m_station->faults().clear();

    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr=?", {conflict.number}).toInt(),
             1);
    const QList<clOfflineConflict> now = clOfflineConflict::all(*db());
    QCOMPARE(now.size(), 1);
    QCOMPARE(int(now.first().kind), int(clOfflineConflict::Deletion));
    QVERIFY(now.first().refusedChoice());
    QVERIFY2(now.first().explanation().contains("record locked by the owner"), qPrintable(now.first().explanation()));

    // "Keep the reservation" then, its reading refused too: the reservation
    // the server holds is not said to be deleted.
    if (!m_station->remote()->IsOnline(0))
        QVERIFY(m_station->reconnect());
    m_station->faults().refuse("record locked by the owner", 1, "updatereservation.php");
    const QStringList told = choose(now.first(), "pushButtonTakeTheirs");
    m_station->faults().clear();
    QVERIFY2(!told.join('\n').contains("no longer on the server"), qPrintable(told.join('\n')));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr=?", {conflict.number}).toInt(),
             1);
}

void tst_refusedchoicenames::refusedChoiceAsTheStateHeldNow_data()
{
    QTest::addColumn<QString>("made");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("kindNow");
    QTest::newRow("cancelled there, opened since") << "reopened" << int(clOfflineConflict::CancelledThere)
                                                   << int(clOfflineConflict::Change);
    QTest::newRow("changed there, cancelled since") << "changed" << int(clOfflineConflict::Change)
                                                    << int(clOfflineConflict::CancelledThere);
}

// After the listing desk3 opened the reservation desk2 cancelled again, or
// cancelled the one desk2 changed. The server refuses "keep mine" (after
// Yes to opening it again): the entry now names desk3's version, and its
// choice is the one against that version's state, as an entry listed
// again against it is: no "Keep it cancelled" for an open reservation (it
// would leave it open), no plain "keep mine" over a cancellation.
void tst_refusedchoicenames::refusedChoiceAsTheStateHeldNow()
{
    QFETCH(QString, made);
    QFETCH(int, kind);
    QFETCH(int, kindNow);
    const clOfflineConflict conflict = listed(made, false);
    QCOMPARE(int(conflict.kind), kind);
    const bool reopen = made == "reopened";
    clDict record = db()->GetReservation(conflict.number);
    record.insert("status", conflict.base.value("status"));
    QVERIFY(clDB::ReplyOk(
        reopen ? m_station->sendAsOtherStation("desk3", "updatereservation.php", record)
               : m_station->sendAsOtherStation("desk3", "stornoreservation.php",
                                               {{"res_nr", conflict.number}, {"comment", "desk3: no show"}})));
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {conflict.number}).toInt() == 5,
             !reopen);
    m_station->applyServerChanges();

    m_station->faults().refuse("record locked by the owner", 1, "updatereservation.php");
    choose(conflict, "pushButtonOverwrite");
    m_station->faults().clear();

    const QList<clOfflineConflict> now = clOfflineConflict::all(*db());
    QCOMPARE(now.size(), 1);
    QVERIFY(now.first().refusedChoice());
    QCOMPARE(now.first().theirStation, QString("desk3"));
    QCOMPARE(int(now.first().kind), kindNow);
}

void tst_refusedchoicenames::refusedAfterOwnLostAnswerStaysTheChoice_data()
{
    QTest::addColumn<QString>("made");
    QTest::addColumn<bool>("listedAgain");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("endpoint");
    // The sends of the endpoint let through before the refused one.
    QTest::addColumn<int>("skip");
    // desk4 changes the stay after the refusal, before the answer is given
    // again (the other version taken: it would put a state back over it).
    QTest::addColumn<bool>("desk4");
    for (const bool desk4 : {false, true}) {
        const char *then = desk4 ? ", then desk4's change" : "";
        const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s%s", name, then); };
        row("keep it cancelled") << "reopened" << true << "pushButtonTakeTheirs" << "stornoreservation.php" << 0
                                 << desk4;
        // The lost opening goes again first; the reading after it is refused.
        row("keep it cancelled, its reading refused")
            << "reopened" << false << "pushButtonTakeTheirs" << "updatereservation.php" << 1 << desk4;
        row("take desk2's open version")
            << "cancelled" << true << "pushButtonTakeTheirs" << "updatereservation.php" << 0 << desk4;
        // The lost cancellation goes again first; the reading after it is refused.
        row("take desk2's open version, its reading refused")
            << "cancelled" << false << "pushButtonTakeTheirs" << "updatereservation.php" << 0 << desk4;
    }
    QTest::newRow("open it again") << "reopened" << true << "pushButtonOverwrite" << "updatereservation.php" << 0
                                   << false;
    QTest::newRow("cancel it anyway") << "cancelled" << true << "pushButtonOverwrite" << "stornoreservation.php" << 0
                                      << false;
}

// desk2 cancelled what this desk changed offline, or changed what this desk
// cancelled offline. The desk opens it again (or cancels it anyway), the
// server stores that and the answer is lost; desk3 then changes the stay;
// the other version taken meets that change and is listed again naming
// desk3 (or, not answered yet, the entry still names desk2). The server
// refuses the next answer: the entry stays the choice between desk2's
// version and this desk's, naming desk3's version, with the reason, so that
// desk2's state can still be put back. Chosen again, the answer is stored;
// when desk4 changed the stay meanwhile, the answer is first listed again
// naming desk4, nothing sent, and chosen once more keeps desk4's change.
void tst_refusedchoicenames::refusedAfterOwnLostAnswerStaysTheChoice()
{
    QFETCH(QString, made);
    QFETCH(bool, listedAgain);
    QFETCH(QString, button);
    QFETCH(QString, endpoint);
    QFETCH(int, skip);
    QFETCH(bool, desk4);
    const clProgramLanguage speaking("en");
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const bool cancelledHere = made == "cancelled";
    const clOfflineConflict conflict = listed(made, false);
    QCOMPARE(int(conflict.kind),
             int(cancelledHere ? clOfflineConflict::Cancellation : clOfflineConflict::CancelledThere));
    const auto status = [&] {
        return m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {conflict.number}).toInt();
    };

    m_station->loseAnswer(cancelledHere ? "stornoreservation.php" : "updatereservation.php", 2);
    choose(conflict, "pushButtonOverwrite");
    m_station->faults().clear();
    QCOMPARE(status() == 5, cancelledHere);
    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();
    clDict record = db()->GetReservation(conflict.number);
    record.insert("bemerkung", "desk3: arrives late");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk3", "updatereservation.php", record)));
    const QString storedByDesk3 =
        m_station->serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {conflict.number}).toString();
    QCOMPARE(status() == 5, cancelledHere);
    m_station->applyServerChanges();
    if (listedAgain) {
        choose(clOfflineConflict::all(*db()).value(0), "pushButtonTakeTheirs");
        const QList<clOfflineConflict> again = clOfflineConflict::all(*db());
        QCOMPARE(again.size(), 1);
        QCOMPARE(int(again.first().kind), int(conflict.kind));
        QCOMPARE(again.first().theirStation, QString("desk3"));
        QCOMPARE(status() == 5, cancelledHere);
    }

    server::FaultInjector::Fault refusal;
    refusal.kind = server::FaultInjector::Kind::Refusal;
    refusal.reason = "record locked by the owner";
    refusal.endpoint = endpoint;
    refusal.skip = skip;
    m_station->faults().add(refusal);
    const clOfflineConflict chosen = clOfflineConflict::all(*db()).value(0);
    choose(chosen, button);
    m_station->faults().clear();

    QCOMPARE(status() == 5, cancelledHere);
    const QList<clOfflineConflict> now = clOfflineConflict::all(*db());
    QCOMPARE(now.size(), 1);
    const clOfflineConflict refused = now.first();
    QVERIFY(refused.refusedChoice());
    QCOMPARE(int(refused.kind), int(conflict.kind));
    QCOMPARE(refused.theirs, conflict.theirs);
    // The lost answer read back names what it booked by the server's
    // numbers; this desk's change is the same.
    QCOMPARE(refused.mine.value("bemerkung"), chosen.mine.value("bemerkung"));
    QCOMPARE(refused.mine.value("status"), chosen.mine.value("status"));
    QCOMPARE(refused.theirStation, QString("desk3"));
    QCOMPARE(refused.theirTime, storedByDesk3);
    QVERIFY2(refused.explanation().contains("record locked by the owner"), qPrintable(refused.explanation()));

    if (!m_station->remote()->IsOnline(0))
        QVERIFY(m_station->reconnect());
    const QString storedLast = desk4 ? "desk4: two towels" : "desk3: arrives late";
    clOfflineConflict answered = refused;
    if (desk4) {
        clDict changed = db()->GetReservation(conflict.number);
        changed.insert("bemerkung", storedLast);
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk4", "updatereservation.php", changed)));
        m_station->applyServerChanges();
        const QStringList told = choose(refused, button);
        QCOMPARE(status() == 5, cancelledHere);
        QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {conflict.number})
                     .toString(),
                 storedLast);
        const QList<clOfflineConflict> again = clOfflineConflict::all(*db());
        QCOMPARE(again.size(), 1);
        answered = again.first();
        QCOMPARE(answered.theirStation, QString("desk4"));
        QVERIFY2(told.join('\n').contains("desk4") || answered.explanation().contains("desk4"),
                 qPrintable(told.join('\n') + answered.explanation()));
    }
    choose(answered, button);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(status() == 5, (button == "pushButtonTakeTheirs") != cancelledHere);
    // desk3 (then desk4) replaced the remark the lost answer stored, and
    // either answer keeps it (a cancellation adds its line before it).
    const QString remark =
        m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {conflict.number}).toString();
    QVERIFY2(remark.endsWith(storedLast) && !remark.contains("here: pays by card"), qPrintable(remark));
}

void tst_refusedchoicenames::listedAgainNamingNobodyInWords_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("made");
    QTest::addColumn<bool>("guest");
    // What desk3 did after the listing: "changed" the remark, or "deleted";
    // nothing for an entry of an earlier form, which kept neither station
    // nor when either side saved.
    QTest::addColumn<QString>("since");
    QTest::addColumn<QString>("button");
    for (const QString &language : QStringList{"en", "de"}) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", name, qPrintable(language));
        };
        row("reservation, keep mine") << language << "changed" << false << "changed" << "pushButtonOverwrite";
        row("reservation, take the other") << language << "changed" << false << "changed" << "pushButtonTakeTheirs";
        row("open it again") << language << "reopened" << false << "changed" << "pushButtonOverwrite";
        row("cancel it anyway") << language << "cancelled" << false << "changed" << "pushButtonOverwrite";
        row("guest, keep mine") << language << "changed" << true << "changed" << "pushButtonOverwrite";
        row("guest, take the other") << language << "changed" << true << "changed" << "pushButtonTakeTheirs";
        row("guest deleted, keep mine") << language << "changed" << true << "deleted" << "pushButtonOverwrite";
        row("guest deleted, take the other") << language << "changed" << true << "deleted" << "pushButtonTakeTheirs";
        row("open it again, earlier form") << language << "reopened" << false << "" << "pushButtonOverwrite";
        row("cancel it anyway, earlier form") << language << "cancelled" << false << "" << "pushButtonOverwrite";
        row("guest, earlier form") << language << "changed" << true << "" << "pushButtonOverwrite";
    }
}

// After the listing desk3 changed the remark once more (or deleted the
// guest), and the server no longer names who stored what it holds, nor
// when the guest was deleted (kept before it kept them). The answer is
// listed again: what the desk reads then, told at once and in the list,
// says so in words, never an empty station name or time.
void tst_refusedchoicenames::listedAgainNamingNobodyInWords()
{
    QFETCH(QString, language);
    QFETCH(QString, made);
    QFETCH(bool, guest);
    QFETCH(QString, since);
    QFETCH(QString, button);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const clOfflineConflict conflict = listed(made, guest);
    QVERIFY(conflict.number != 0);
    clDict record = guest ? db()->GetGast(conflict.number) : db()->GetReservation(conflict.number);
    record.insert(guest ? "bemerkungen" : "bemerkung", "desk3: arrives late");
    if (since.isEmpty())
        QVERIFY(db()->ExecSQL(
            "UPDATE ltconflict SET their_station=NULL, their_time=NULL, my_station=NULL, my_time=NULL"));
    else
        QVERIFY(clDB::ReplyOk(
            since == "deleted"
                ? m_station->sendAsOtherStation("desk3", "deletegast.php", {{"gast_id", conflict.number}})
                : m_station->sendAsOtherStation("desk3", guest ? "updategast.php" : "updatereservation.php", record)));
    // The server makes these tables with their first row.
    for (const char *kept : {"sreschange", "sgastchange", "sgastdeleted"})
        m_station->serverExec(QString("DELETE FROM %1").arg(kept));
    m_station->applyServerChanges();

    QStringList read{clOfflineConflict::all(*db()).value(0).explanation()};
    read << choose(clOfflineConflict::all(*db()).value(0), button);
    const QList<clOfflineConflict> now = clOfflineConflict::all(*db());
    if (!since.isEmpty()) {
        QCOMPARE(now.size(), 1);
        read << now.first().title() << now.first().explanation();
    }
    for (const QString &text : read) {
        for (const char *gap : {"  ", " .", " ,", " ;", "()", "( ", "(unknown)", "(unbekannt)"})
            QVERIFY2(!text.contains(gap), qPrintable(text));
        QVERIFY2(!text.endsWith(' '), qPrintable(text));
    }
}

QTEST_MAIN(tst_refusedchoicenames)
#include "tst_refusedchoicenames.moc"
