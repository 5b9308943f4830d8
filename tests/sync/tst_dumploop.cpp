/*
 * Drives clDumpLoop through a Steps set of lambdas that record each request, each reply waited
 * for, each script run, each progress value and each log line into a Run. The tests then compare
 * those records. Replies come from a scripted list indexed by chunk number. The helpers chunk,
 * withMax and done build a reply with "res" and "sql" and add "max", "max2" or "done" to it.
 */
#include "clDumpLoop.h"

#include <QtTest>

// The chunk loop of the database download, driven by scripted chunk replies.
class tst_DumpLoop : public QObject
{
    Q_OBJECT

private slots:
    void progressSteps_data();
    void progressSteps();
    void largerSecondEstimateIsLogged();
    void cancelStopsAfterTheChunkJustRun();
    void nextChunkIsAskedForBeforeTheRun();
    void zeroChunkCountGivesNoStep();

private:
    // The records of one loop run, read after run() returns; fetched holds the chunk indexes asked
    // for, in order.
    struct Run
    {
        QList<int> fetched;
        // Scripts of the replies waited for, in the order of the waits.
        QStringList collected;
        // Requests ("ask n") and runs ("run script") in their order.
        QStringList events;
        QStringList scripts;
        QList<int> progress;
        QStringList log;
        clDumpLoop::Outcome outcome = clDumpLoop::Complete;
    };
    // With the default of -1 the run is never cancelled; with n ≥ 0 it counts as cancelled once n
    // progress values have been shown.
    static Run runWith(const QList<clDict> &replies, int cancelAfterProgressValues = -1);
};

namespace {
clDict chunk(const QString &sql, const QString &res = QStringLiteral("ok"))
{
    return clDict{{QStringLiteral("res"), res}, {QStringLiteral("sql"), sql}};
}

clDict withMax(clDict reply, const QString &max, const QString &max2 = QString())
{
    reply.insert(QStringLiteral("max"), max);
    if (!max2.isEmpty())
        reply.insert(QStringLiteral("max2"), max2);
    return reply;
}

clDict done(clDict reply)
{
    reply.insert(QStringLiteral("done"), QStringLiteral("1"));
    return reply;
}
}

tst_DumpLoop::Run tst_DumpLoop::runWith(const QList<clDict> &replies, int cancelAfterProgressValues)
{
    Run run;
    clDumpLoop::Steps steps;
    steps.request = [&run, &replies](int index) {
        run.fetched << index;
        run.events << QStringLiteral("ask %1").arg(index);
        // An index past the scripted list gets an empty clDict, which the loop treats as no reply,
        // as in the row "no reply at all".
        const clDict reply = index < replies.size() ? replies.at(index) : clDict();
        // The reply is captured by value and recorded only when the loop collects it, so collected
        // shows which replies the loop actually waited for, apart from which ones it asked for.
        return clDumpLoop::PendingReply([&run, reply] {
            run.collected << reply.value(QStringLiteral("sql")).toString();
            return reply;
        });
    };
    steps.run = [&run](const QString &script) {
        run.scripts << script;
        run.events << QStringLiteral("run ") + script;
    };
    steps.setProgress = [&run](int value) { run.progress << value; };
    steps.cancelled = [&run, cancelAfterProgressValues] {
        return cancelAfterProgressValues >= 0 && run.progress.size() >= cancelAfterProgressValues;
    };
    steps.pause = [] {};
    steps.log = [&run](const QString &line) { run.log << line; };
    steps.logPlain = [&run](const QString &line) { run.log << line; };
    // The 5 is the starting progress value. stepWidth spreads the remaining 95 over the chunk
    // count, so "max" 4 gives 95 / 4 = 23.75.
    run.outcome = clDumpLoop(steps, 5).run();
    return run;
}

void tst_DumpLoop::progressSteps_data()
{
    QTest::addColumn<QList<clDict>>("replies");
    QTest::addColumn<QList<int>>("fetched");
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<int>("outcome");

    // Progress starts at 5 and adds 23.75 per chunk: 28.75, 52.5, 76.25 and 100 show as 28, 52, 76
    // and 100. A final 100 follows at the end.
    QTest::newRow("five chunks, done in the last")
        << QList<clDict>{withMax(chunk("s0"), "4"), chunk("s1"), chunk("s2"), chunk("s3"),
                         done(chunk("s4"))}
        << QList<int>{0, 1, 2, 3, 4} << QStringList{"s0", "s1", "s2", "s3", "s4"}
        << QList<int>{5, 28, 52, 76, 100, 100} << int(clDumpLoop::Complete);
    QTest::newRow("done in chunk 0")
        << QList<clDict>{done(withMax(chunk("only"), "3"))} << QList<int>{0}
        << QStringList{"only"} << QList<int>{5, 100} << int(clDumpLoop::Complete);
    // A refused first chunk runs no script and stops at the starting 5, with no closing 100.
    QTest::newRow("first chunk refused")
        << QList<clDict>{withMax(chunk("never", "error"), "4")} << QList<int>{0} << QStringList()
        << QList<int>{5} << int(clDumpLoop::Failed);
    QTest::newRow("first chunk without max")
        << QList<clDict>{chunk("never")} << QList<int>{0} << QStringList() << QList<int>{5}
        << int(clDumpLoop::Failed);
    // s1 is run, the failing chunk 2 is not run and chunk 3 is never asked for. Progress still
    // ends at 100 after the failure.
    QTest::newRow("failed later chunk ends the download")
        << QList<clDict>{withMax(chunk("s0"), "4"), chunk("s1"), chunk("bad", "error"),
                         chunk("s3")}
        << QList<int>{0, 1, 2} << QStringList{"s0", "s1"} << QList<int>{5, 28, 52, 100}
        << int(clDumpLoop::Failed);
    // With "max" 2 the step is 95 / 2 = 47.5, so chunk 0 shows 52. The empty reply for chunk 1
    // then fails the download, which closes with 100.
    QTest::newRow("no reply at all")
        << QList<clDict>{withMax(chunk("s0"), "2"), clDict()} << QList<int>{0, 1}
        << QStringList{"s0"} << QList<int>{5, 52, 100} << int(clDumpLoop::Failed);
}

void tst_DumpLoop::progressSteps()
{
    QFETCH(QList<clDict>, replies);
    const Run run = runWith(replies);
    QTEST(run.fetched, "fetched");
    QTEST(run.scripts, "scripts");
    QTEST(run.progress, "progress");
    QTEST(int(run.outcome), "outcome");
    // Every row, failed ones included, logs the end line.
    QVERIFY(run.log.contains(QStringLiteral(" DumpEnde: ")));
}

void tst_DumpLoop::largerSecondEstimateIsLogged()
{
    // When "max2" is larger than "max" it sets the width: 95 / 10 = 9.5 against 95 / 4 = 23.75.
    QCOMPARE(clDumpLoop::stepWidth(withMax(chunk("s"), "4", "10"), 5), 9.5);
    QCOMPARE(clDumpLoop::stepWidth(withMax(chunk("s"), "4"), 5), 23.75);
    const Run run = runWith({done(withMax(chunk("s0"), "4", "10"))});
    QVERIFY(run.log.contains(QStringLiteral(" max2: 10")));
    QVERIFY(run.log.contains(QStringLiteral(" StepWidth: 9.5")));
}

void tst_DumpLoop::cancelStopsAfterTheChunkJustRun()
{
    // Cancelled once the second progress value (after chunk 0) is shown.
    // Chunk 1 was asked for while chunk 0 ran; it is not run.
    const Run run = runWith({withMax(chunk("s0"), "4"), chunk("s1"), done(chunk("s2"))}, 2);
    QCOMPARE(run.outcome, clDumpLoop::Cancelled);
    QCOMPARE(run.fetched, (QList<int>{0, 1}));
    QCOMPARE(run.scripts, QStringList{"s0"});
    QCOMPARE(run.progress, (QList<int>{5, 28}));
}

// The transfer of chunk n + 1 overlaps the run of chunk n; nothing is asked
// for after the chunk that carries "done" or fails.
void tst_DumpLoop::nextChunkIsAskedForBeforeTheRun()
{
    Run run = runWith({withMax(chunk("s0"), "2"), chunk("s1"), done(chunk("s2"))});
    // Chunk n + 1 is asked for before chunk n runs. After the reply carrying "done" arrives,
    // nothing more is asked for.
    QCOMPARE(run.events, (QStringList{"ask 0", "ask 1", "run s0", "ask 2", "run s1", "run s2"}));
    QCOMPARE(run.collected, (QStringList{"s0", "s1", "s2"}));

    run = runWith({withMax(chunk("s0"), "2"), chunk("bad", "error"), chunk("s2")});
    // The error reply in chunk 1 is collected after s0 has run; it is not run and chunk 2 is never
    // asked for.
    QCOMPARE(run.events, (QStringList{"ask 0", "ask 1", "run s0"}));
    QCOMPARE(run.outcome, clDumpLoop::Failed);
}

void tst_DumpLoop::zeroChunkCountGivesNoStep()
{
    // A chunk count of 0 gives a width of 0, so no division by zero occurs.
    QCOMPARE(clDumpLoop::stepWidth(withMax(chunk("s"), "0"), 5), 0.0);
    const Run run = runWith({withMax(chunk("s0"), "0"), done(chunk("s1"))});
    QCOMPARE(run.outcome, clDumpLoop::Complete);
    // With zero width, chunk 0 leaves progress at 5 and only the final 100 moves it.
    QCOMPARE(run.progress, (QList<int>{5, 5, 100}));
}

QTEST_GUILESS_MAIN(tst_DumpLoop)
#include "tst_dumploop.moc"
