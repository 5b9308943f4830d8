/*
 * Tests how the client handles commands that the server sends. It covers mapping command words to
 * codes, splitting a clSpecialCommand's lists, compacting the online-action lists of a reply, and
 * the answers and countdown of DlgServerMeldung. It also covers clServerCommandRunner's rules for
 * postponing, dropping and waiting until the program is idle. The dialog tests call whenShown
 * before the blocking execServerMessage, so a polling timer acts on the modal dialog from inside
 * its own event loop. The runner tests replace the dialog with an asker lambda that returns the
 * answer codes (1 now, 2 later, 0 escape) and record what the Actions callbacks receive.
 */
#include "DlgServerMeldung.h"
#include "clServerCommandRunner.h"
#include "clSpecialCommand.h"
#include "clWaitGuard.h"
#include "moCommon.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>

// Server commands: the command record, the announcing dialog with its
// countdown, and the runner's postpone rule.
class tst_ServerCommands : public QObject
{
    Q_OBJECT

private slots:
    void commandCodes_data();
    void commandCodes();
    void listsOfTheCommandRecord();
    void onlineActionsCompaction_data();
    void onlineActionsCompaction();
    void messageHasOneOkButton();
    void otherCommandAnswers_data();
    void otherCommandAnswers();
    void restartCountsDown();
    void restartWithoutNumberRunsAfterOneTick();
    void downloadAndUpdateWaitForTheUser_data();
    void downloadAndUpdateWaitForTheUser();
    void runnerPostponesAndRuns();
    void runnerDownloadKeepsHashesUnlessNumberIsTwo();
    void downloadQuestionStaysSingleBehindAnUpdateQuestion();
    void commandsWaitUntilTheProgramIsIdle_data();
    void commandsWaitUntilTheProgramIsIdle();
    void restartWaitsForTheUserOverUnsavedChanges();
};

namespace {
// Null both when no modal widget is active and when the active one is some other class, because
// qobject_cast gives null on a mismatch.
DlgServerMeldung *openDialog()
{
    return qobject_cast<DlgServerMeldung *>(QApplication::activeModalWidget());
}

// Acts on the dialog as soon as it is shown.
void whenShown(const std::function<void(DlgServerMeldung *)> &act)
{
    // The timer has no parent and is created on the heap, so it outlives the caller's frame. This
    // matters because the caller then blocks in the dialog's exec. The timer's ticks come from
    // that nested event loop, and it deletes itself once the dialog has been found.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (DlgServerMeldung *dialog = openDialog()) {
            // Stopping before act runs keeps a later tick from acting on the same dialog a second
            // time. This can happen if act opens a nested event loop, as a click that leads to
            // another modal question does.
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

// Looks the button up by object name, so the names passed here must match those the dialog gives
// its buttons; an unknown name yields null.
QPushButton *button(DlgServerMeldung *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}
}

void tst_ServerCommands::commandCodes_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("code");
    // codeOf maps only these four exact words to 1 to 4; anything else is 0.
    QTest::newRow("message") << "command_message" << 1;
    QTest::newRow("database") << "command_db" << 2;
    QTest::newRow("update") << "command_updateSelvarin" << 3;
    QTest::newRow("restart") << "command_restartSelvarin" << 4;
    // The match is case-sensitive: "command_DB" differs from "command_db" only in letter case and
    // still gives 0.
    QTest::newRow("letter case differs") << "command_DB" << 0;
    QTest::newRow("unknown") << "command_dance" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_ServerCommands::commandCodes()
{
    QFETCH(QString, word);
    QTEST(DlgServerMeldung::codeOf(word), "code");
}

void tst_ServerCommands::listsOfTheCommandRecord()
{
    // A quoted comma still splits: the entries after it shift.
    clSpecialCommand command(QStringLiteral("command_message,command_db,command_restartSelvarin"),
                             QStringLiteral("\"Hello, world\",2"),
                             QStringLiteral("01.02.2026|02.02.2026"), QStringLiteral("5"));
    // count follows the command list, which holds three words, no matter how the other lists
    // split.
    QCOMPARE(command.count(), 3);
    // The quotes are dropped but their comma still splits. "\"Hello, world\",2" becomes "Hello", "
    // world" (leading space kept) and "2", so entry 2 holds what was meant as entry 1.
    QCOMPARE(command.data(0), QStringLiteral("Hello"));
    QCOMPARE(command.data(1), QStringLiteral(" world"));
    QCOMPARE(command.data(2), QStringLiteral("2"));
    // Dates are split on '|', not on commas.
    QCOMPARE(command.datum(1), QStringLiteral("02.02.2026"));
    // Index 2 lies past the two dates given, and it yields an empty string rather than failing.
    QCOMPARE(command.datum(2), QString());
    QCOMPARE(command.num(0), QStringLiteral("5"));
    QCOMPARE(command.num(1), QString());
    // The same holds for the command list: index 3 of three commands is empty.
    QCOMPARE(command.command(3), QString());
}

void tst_ServerCommands::onlineActionsCompaction_data()
{
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<QStringList>("expected");
    // Only the last entry per reservation id survives in every list. Ids "7,9,7" lose index 0, so
    // actions "new,new,storno" become "new,storno", and ",," (three empty entries) becomes ",".
    QTest::newRow("last action per reservation")
        << QStringList{"7,9,7", "new,new,storno", "a,b,c", ",,"}
        << QStringList{"9,7", "new,storno", "b,c", ","};
    // Ids are compared as numbers, so "007" and "7" are one reservation; index 0 goes and only
    // "7", "E", "2", "y" remain.
    QTest::newRow("ids read as numbers")
        << QStringList{"007,7", "A,E", "1,2", "x,y"} << QStringList{"7", "E", "2", "y"};
    // Index 0 is removed wherever a list has it. "A,E" becomes "E", the single entry "3" becomes
    // "", and the empty list stays empty.
    QTest::newRow("shorter lists lose only what they have")
        << QStringList{"1,1,2", "A,E", "3", ""} << QStringList{"1,2", "E", "", ""};
    // Duplicates in other lists, such as "1,1" in res_portale, do not count; only repeated ids do.
    QTest::newRow("nothing to compact")
        << QStringList{"1,2", "A,D", "1,1", ","} << QStringList{"1,2", "A,D", "1,1", ","};
}

void tst_ServerCommands::onlineActionsCompaction()
{
    QFETCH(QStringList, lists);
    QFETCH(QStringList, expected);
    // These are the four keys the compaction reads; each holds a comma-joined list.
    const QStringList keys{"res_ids", "res_actions", "res_portale", "res_alteankunft"};
    clDict reply;
    for (int i = 0; i < keys.size(); ++i)
        reply.insert(keys.at(i), lists.at(i));
    moCommon::CompactOnlineActions(reply);
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(reply.value(keys.at(i)).toString(), expected.at(i));

    // With one of the four lists removed, the call must leave the reply exactly as it was. It must
    // not add the key back or change the other three.
    reply.remove(QStringLiteral("res_portale"));
    const clDict partial = reply;
    moCommon::CompactOnlineActions(reply);
    QCOMPARE(reply, partial);
}

// A plain message shows its text, a single button labelled "Ok" and no Later button, and answers
// 1.
void tst_ServerCommands::messageHasOneOkButton()
{
    QString messageText;
    bool laterVisible = true;
    whenShown([&](DlgServerMeldung *dialog) {
        messageText = dialog->findChild<QLabel *>(QStringLiteral("labelMessage"))->text();
        // Visibility is read while the dialog is shown; after it closes, every child would report
        // hidden.
        laterVisible = button(dialog, "pushButtonLater")->isVisible();
        QCOMPARE(button(dialog, "pushButtonNow")->text(), QStringLiteral("Ok"));
        button(dialog, "pushButtonNow")->click();
    });
    // Blocks until the whenShown callback clicks the button; the arguments are the command word,
    // the data, the date and the number.
    const int result = DlgServerMeldung::execServerMessage(
        QStringLiteral("command_message"), QStringLiteral("Please call the office"),
        QStringLiteral("03.03.2026"), QString());
    QCOMPARE(result, 1);
    QCOMPARE(messageText, QStringLiteral("Please call the office"));
    QVERIFY(!laterVisible);
}

void tst_ServerCommands::otherCommandAnswers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("now") << "now" << 1;
    QTest::newRow("later") << "later" << 2;
    QTest::newRow("escape") << "escape" << 0;
}

// A word with no known code shows a title ending in the date and an empty message text. Now gives
// 1, Later gives 2 and Escape gives 0.
void tst_ServerCommands::otherCommandAnswers()
{
    QFETCH(QString, action);
    QString title;
    whenShown([&](DlgServerMeldung *dialog) {
        title = dialog->findChild<QLabel *>(QStringLiteral("labelTitle"))->text();
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("labelMessage"))->text().isEmpty());
        if (action == QLatin1String("now"))
            button(dialog, "pushButtonNow")->click();
        else if (action == QLatin1String("later"))
            button(dialog, "pushButtonLater")->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTEST(DlgServerMeldung::execServerMessage(QStringLiteral("command_other"), QString(),
                                              QStringLiteral("04.04.2026"), QString()),
          "result");
    // The date passed as the third argument is appended to the title.
    QVERIFY(title.endsWith(QStringLiteral("04.04.2026")));
}

// The data "2" sets a countdown of two seconds, after which the dialog answers 1 without any
// click.
void tst_ServerCommands::restartCountsDown()
{
    QStringList nowTexts;
    QElapsedTimer clock;
    whenShown([&](DlgServerMeldung *dialog) {
        QPushButton *now = button(dialog, "pushButtonNow");
        // Parented to the dialog so that it is deleted with it. It samples the label every 5 ms
        // and records each change once, so that the list shows the countdown steps.
        auto *watch = new QTimer(dialog);
        QObject::connect(watch, &QTimer::timeout, [&nowTexts, now] {
            if (nowTexts.isEmpty() || nowTexts.last() != now->text())
                nowTexts << now->text();
        });
        watch->start(5);
    });
    clock.start();
    const int result = DlgServerMeldung::execServerMessage(
        QStringLiteral("command_restartSelvarin"), QStringLiteral("2"), QString(), QString());
    QCOMPARE(result, 1);
    // At least two one-second ticks must pass before the dialog answers by itself.
    QVERIFY2(clock.elapsed() >= 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(nowTexts.contains(QStringLiteral("Now (1s)")));
    QVERIFY(nowTexts.contains(QStringLiteral("Now (0s)")));
}

// No whenShown is armed, so the dialog must close on its own. Data that is not a number, here
// "soon", runs the restart after one tick, well under two seconds.
void tst_ServerCommands::restartWithoutNumberRunsAfterOneTick()
{
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(DlgServerMeldung::execServerMessage(QStringLiteral("command_restartSelvarin"),
                                                 QStringLiteral("soon"), QString(), QString()),
             1);
    QVERIFY(clock.elapsed() < 2000);
}

void tst_ServerCommands::downloadAndUpdateWaitForTheUser_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("download") << "command_db";
    QTest::newRow("update") << "command_updateSelvarin";
}

// Downloads and updates do not count down: 600 ms in, the label is still a plain "Now", and only
// the Later click (result 2) ends the dialog.
void tst_ServerCommands::downloadAndUpdateWaitForTheUser()
{
    QFETCH(QString, word);
    whenShown([](DlgServerMeldung *dialog) {
        QTimer::singleShot(600, dialog, [dialog] {
            QCOMPARE(button(dialog, "pushButtonNow")->text(), QStringLiteral("Now"));
            button(dialog, "pushButtonLater")->click();
        });
    });
    QCOMPARE(DlgServerMeldung::execServerMessage(word, QStringLiteral("1"), QString(), QString()), 2);
}

// The asker answers Later to the download, Escape to the restart, and Now when the download is
// asked again.
void tst_ServerCommands::runnerPostponesAndRuns()
{
    QList<bool> downloads;
    int restarts = 0;
    clServerCommandRunner::Actions actions;
    actions.download = [&downloads](bool keep) { downloads << keep; };
    actions.restart = [&restarts] { ++restarts; };
    clServerCommandRunner runner(actions);
    QStringList asked;
    QList<int> answers{2, 0, 1};
    runner.setAsker([&](const QString &command, const QString &, const QString &, const QString &, bool) {
        asked << command;
        // Once the three answers are used up, every further question gets 0.
        return answers.isEmpty() ? 0 : answers.takeFirst();
    });
    // A 50 ms postpone delay brings the postponed download back within the QTRY wait.
    runner.setPostponeDelay(50);
    runner.RunCommands(new clSpecialCommand(QStringLiteral("command_db,command_restartSelvarin"),
                                            QStringLiteral("1,10"), QString(), QString()));
    // The download is postponed, the restart dropped; the download comes back.
    QCOMPARE(asked, (QStringList{"command_db", "command_restartSelvarin"}));
    QVERIFY(downloads.isEmpty());
    // The postponed download returns on a timer, so the test polls for it; its keep flag is true
    // because the number list is empty.
    QTRY_COMPARE(downloads, QList<bool>{true});
    // The third question is the download asked again; the restart answered 0 is dropped and never
    // asked again.
    QCOMPARE(asked.size(), 3);
    QCOMPARE(restarts, 0);
}

// The keep flag passed to the download is false only when the command's number is 2. Here "2"
// gives false, "30" gives true, and the message with number "0" is not a download at all.
void tst_ServerCommands::runnerDownloadKeepsHashesUnlessNumberIsTwo()
{
    QList<bool> downloads;
    clServerCommandRunner::Actions actions;
    actions.download = [&downloads](bool keep) { downloads << keep; };
    clServerCommandRunner runner(actions);
    runner.setAsker([](const QString &, const QString &, const QString &, const QString &, bool) { return 1; });
    runner.RunCommands(new clSpecialCommand(QStringLiteral("command_db,command_db,command_message"),
                                            QStringLiteral("a,b,hi"), QString(), QStringLiteral("2,30,0")));
    QCOMPARE(downloads, (QList<bool>{false, true}));
}

// The update passes go on while the download question waits: an update
// command that arrives meanwhile waits until the question is answered and
// the download is done, and a second download command is dropped, so the
// database is loaded once.
void tst_ServerCommands::downloadQuestionStaysSingleBehindAnUpdateQuestion()
{
    int downloads = 0;
    clServerCommandRunner::Actions actions;
    actions.download = [&downloads](bool) { ++downloads; };
    clServerCommandRunner runner(actions);
    QStringList asked;
    // Records every question and forwards the first of each kind to the real dialog, passing
    // mayAnswerItself through.
    runner.setAsker([&asked](const QString &command, const QString &data, const QString &date,
                             const QString &number, bool mayAnswerItself) {
        asked << command;
        // A second download question would be answered at once.
        if (asked.count(command) > 1)
            return int(DlgServerMeldung::ResultNow);
        return DlgServerMeldung::execServerMessage(command, data, date, number, mayAnswerItself);
    });
    const auto arrives = [&runner](const QString &command) {
        // Each arrival carries empty data and date and the number "1", as a command from the
        // update pass would.
        runner.runServerCommand(command, QString(), QString(), QStringLiteral("1"));
    };
    QStringList askedWhileDownloadOpen;
    // Runs inside the download question's exec, so these two arrivals come while that question is
    // still open.
    whenShown([&](DlgServerMeldung *download) {
        arrives(QStringLiteral("command_updateSelvarin"));
        arrives(QStringLiteral("command_db"));
        // Snapshot taken before the download question closes: only the download has been asked, so
        // the update waits and the second download has not yet been asked.
        askedWhileDownloadOpen = asked;
        // The update question comes after the download question has closed.
        whenShown([&asked](DlgServerMeldung *update) {
            button(update, "pushButtonLater")->click();
            QCOMPARE(asked.last(), QStringLiteral("command_updateSelvarin"));
        });
        // Answering Now closes the download question. The runner then downloads once, drops the
        // second download command, and only then asks the update.
        button(download, "pushButtonNow")->click();
    });
    // Blocks in the download question's exec until the callback above clicks Now.
    arrives(QStringLiteral("command_db"));
    QCOMPARE(askedWhileDownloadOpen, QStringList{"command_db"});
    // The update question comes after this call has returned, so the test polls for it.
    QTRY_COMPARE(asked, (QStringList{"command_db", "command_updateSelvarin"}));
    QCOMPARE(downloads, 1);
}

void tst_ServerCommands::commandsWaitUntilTheProgramIsIdle_data()
{
    QTest::addColumn<QString>("busy");
    QTest::newRow("a wait for the server") << "wait";
    QTest::newRow("a modal dialog") << "dialog";
}

// A restart that arrives while a save waits for the server would close the
// editor under the save: every command waits until nothing waits and no
// modal dialog is open, then runs in its order.
void tst_ServerCommands::commandsWaitUntilTheProgramIsIdle()
{
    QFETCH(QString, busy);
    QStringList ran;
    clServerCommandRunner::Actions actions;
    actions.restart = [&ran] { ran << QStringLiteral("restart"); };
    actions.download = [&ran](bool) { ran << QStringLiteral("download"); };
    clServerCommandRunner runner(actions);
    runner.setAsker([](const QString &, const QString &, const QString &, const QString &, bool) {
        return int(DlgServerMeldung::ResultNow);
    });
    // Starts non-empty so that, if the single shot never fired, the comparison with an empty list
    // below fails.
    QStringList ranWhileBusy{QStringLiteral("-")};
    const auto arriveAndEnd = [&](const std::function<void()> &end) {
        runner.RunCommands(new clSpecialCommand(QStringLiteral("command_db,command_restartSelvarin"),
                                                QStringLiteral("1,10"), QString(), QString()));
        // Several retries go by while the program stays busy.
        QTimer::singleShot(3 * clServerCommandRunner::idleRetryMs, [&, end] {
            ranWhileBusy = ran;
            end();
        });
    };
    if (busy == QLatin1String("wait")) {
        // While the guard is in scope the program counts as waiting for the server; it is released
        // when this block ends, after the loop returns.
        const clWaitGuard guard(QStringLiteral("test"));
        // A local event loop lets the runner's retry timers fire while the guard is held.
        QEventLoop loop;
        arriveAndEnd([&loop] { loop.quit(); });
        loop.exec();
    } else {
        QDialog dialog;
        // A zero-delay shot with the dialog as context fires once dialog.exec is running, so the
        // dialog is the active modal widget when the commands arrive.
        QTimer::singleShot(0, &dialog, [&] { arriveAndEnd([&dialog] { dialog.accept(); }); });
        dialog.exec();
    }
    QCOMPARE(ranWhileBusy, QStringList());
    // Once the guard is gone or the dialog is accepted, both commands run in their list order.
    QTRY_COMPARE(ran, (QStringList{"download", "restart"}));
}

// An editor with unsaved changes: the restart question waits for the user
// instead of counting down, and says that the editors will ask first.
void tst_ServerCommands::restartWaitsForTheUserOverUnsavedChanges()
{
    bool unsaved = true;
    QList<bool> mayAnswer;
    clServerCommandRunner::Actions actions;
    // The editor state is read when each restart arrives, so changing the flag between the two
    // calls changes what the asker is told.
    actions.unsavedChanges = [&unsaved] { return unsaved; };
    clServerCommandRunner runner(actions);
    runner.setAsker([&mayAnswer](const QString &, const QString &, const QString &, const QString &,
                                 bool mayAnswerItself) {
        mayAnswer << mayAnswerItself;
        return int(DlgServerMeldung::ResultLater);
    });
    // With unsaved changes the asker receives mayAnswerItself false; after the flag is cleared it
    // receives true.
    runner.runServerCommand(QStringLiteral("command_restartSelvarin"), QStringLiteral("0"), QString(), QString());
    unsaved = false;
    runner.runServerCommand(QStringLiteral("command_restartSelvarin"), QStringLiteral("0"), QString(), QString());
    QCOMPARE(mayAnswer, (QList<bool>{false, true}));

    QString message;
    bool counting = true;
    QString nowText;
    whenShown([&](DlgServerMeldung *dialog) {
        message = dialog->findChild<QLabel *>(QStringLiteral("labelMessage"))->text();
        counting = false;
        // The dialog counts down if any of its child timers is active.
        for (const QTimer *timer : dialog->findChildren<QTimer *>())
            counting = counting || timer->isActive();
        // Without a countdown the button shows a plain "Now" with no seconds.
        nowText = button(dialog, "pushButtonNow")->text();
        button(dialog, "pushButtonLater")->click();
    });
    // A countdown of 0 would close the question after its first tick.
    QCOMPARE(DlgServerMeldung::execServerMessage(QStringLiteral("command_restartSelvarin"), QStringLiteral("0"),
                                                 QString(), QString(), false),
             int(DlgServerMeldung::ResultLater));
    QVERIFY(!counting);
    QCOMPARE(nowText, QStringLiteral("Now"));
    // The restart question's message must contain the translated notice that the editors will ask
    // to save first.
    QVERIFY2(message.contains(DlgServerMeldung::tr("RestartAsksToSaveChanges")), qPrintable(message));
}

// QTEST_MAIN supplies the QApplication that the modal dialogs and QApplication::activeModalWidget
// need.
QTEST_MAIN(tst_ServerCommands)
#include "tst_servercommands.moc"
