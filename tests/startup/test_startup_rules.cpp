/*
 * Checks the startup rules that need no GUI: how much of the ten-step progress bar a startup wait
 * still has to add, how key presses end that wait, which local database is picked and whether the
 * chooser opens, and how a program folder becomes a lock key. Each rule is a static function or
 * small struct of clStartWait, clLocalDbChoice or clLocalFolders. Each case is a named row of a
 * data-driven Qt Test slot, so a failure names the case that broke.
 */
#include "clLocalDbChoice.h"
#include "clLocalFolders.h"
#include "clStartWait.h"

#include <QtTest>

class TestStartupRules : public QObject
{
    Q_OBJECT

private slots:
    void remainingIncrement_data();
    void remainingIncrement();
    void waitEndsAfter_data();
    void waitEndsAfter();
    void keyRules_data();
    void keyRules();
    void laterKeysOnlyRepeatTheRelease();
    void databaseChoice_data();
    void databaseChoice();
    void folderKey_data();
    void folderKey();
};

// The rows fit a 3000 ms wait split into 300 ms steps. At 1500 ms, 1500 / 300 = 5 steps are gone,
// so 5 of the 10 remain. At 3000 ms nothing is left.
void TestStartupRules::remainingIncrement_data()
{
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<int>("increment");
    QTest::newRow("first step") << 300 << 9;
    QTest::newRow("half") << 1500 << 5;
    QTest::newRow("last step") << 2700 << 1;
    QTest::newRow("full") << 3000 << 0;
}

void TestStartupRules::remainingIncrement()
{
    QFETCH(int, elapsed);
    QFETCH(int, increment);
    QCOMPARE(clStartWait::remainingIncrement(elapsed), increment);
}

// flagAtStep is the number of finished steps at which the stop check turns true. With 3, the flag
// is seen after the third step, so 3 steps run and 10 - 3 = 7 are returned.
void TestStartupRules::waitEndsAfter_data()
{
    QTest::addColumn<int>("flagAtStep");   // -1 never, 0 before the wait
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("remaining");
    QTest::newRow("no input") << -1 << 10 << 0;
    QTest::newRow("flag before") << 0 << 0 << 10;
    QTest::newRow("flag in third step") << 3 << 3 << 7;
    QTest::newRow("flag in last step") << 10 << 10 << 0;
}

void TestStartupRules::waitEndsAfter()
{
    QFETCH(int, flagAtStep);
    QFETCH(int, steps);
    QFETCH(int, remaining);
    int done = 0;
    // The first lambda is the stop check and reads the count of steps done so far. The second
    // lambda is one step of the wait and only counts itself.
    const int result = clStartWait::run([&] { return flagAtStep >= 0 && done >= flagAtStep; },
                                        [&] { ++done; });
    QCOMPARE(done, steps);
    QCOMPARE(result, remaining);
    // The bar always advances by ten over the whole wait.
    QCOMPARE(done + result, clStartWait::totalIncrement);
}

// Only Escape asks to skip the wait. Shift and Control together with any key ask for a new
// database. Control alone or no modifier does neither and does not end the wait.
void TestStartupRules::keyRules_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("skipWait");
    QTest::addColumn<bool>("newDb");
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << true << true << false;
    QTest::newRow("shift ctrl any key") << int(Qt::Key_A) << int(Qt::ShiftModifier | Qt::ControlModifier)
                                        << true << false << true;
    QTest::newRow("ctrl only") << int(Qt::Key_A) << int(Qt::ControlModifier) << false << false << false;
    QTest::newRow("plain key") << int(Qt::Key_Return) << 0 << false << false << false;
}

void TestStartupRules::keyRules()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, ends);
    QFETCH(bool, skipWait);
    QFETCH(bool, newDb);
    clStartWait::KeyFlags flags;
    flags.newDb = true; // a plain key overwrites an earlier request
    QCOMPARE(clStartWait::applyKey(flags, key, Qt::KeyboardModifiers(modifiers)), ends);
    QCOMPARE(flags.skipWait, skipWait);
    QCOMPARE(flags.newDb, newDb);
    // In every row keyEndedWait matches the return value of applyKey.
    QCOMPARE(flags.keyEndedWait, ends);
}

// Once a Shift+Control key has ended the wait, a later plain key still returns true but leaves
// newDb set and skipWait clear. In keyRules, by contrast, a plain key that ends nothing clears
// newDb.
void TestStartupRules::laterKeysOnlyRepeatTheRelease()
{
    clStartWait::KeyFlags flags;
    QVERIFY(clStartWait::applyKey(flags, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier));
    QVERIFY(clStartWait::applyKey(flags, Qt::Key_B, Qt::NoModifier));
    QVERIFY(flags.newDb);
    QVERIFY(!flags.skipWait);
}

// selectTimeout is 8 in every row. countdown takes that value only in rows where the chooser opens
// without an explicit select. Every other row expects 0.
void TestStartupRules::databaseChoice_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("iniLocalDB");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("fromCommandLine");
    QTest::addColumn<bool>("selectDb");
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("countdown");
    QTest::addColumn<QString>("current");

    const QStringList one{"velmarquist"};
    const QStringList three{"velmarquist", "alpha", "beta"};
    // A command-line name wins over the remembered one. The chooser then opens only when selection
    // is asked for, and it never counts down.
    QTest::newRow("-d, no select") << three << "alpha" << true << true << false << false << 0 << "cmd";
    QTest::newRow("-d, select") << three << "alpha" << true << true << true << true << 0 << "cmd";
    QTest::newRow("select, one db") << one << "" << false << false << true << true << 0 << "velmarquist";
    // With a single database the chooser stays closed and that database is used, whatever name the
    // ini holds.
    QTest::newRow("one db, ini elsewhere") << one << "alpha" << false << false << false << false << 0 << "velmarquist";
    QTest::newRow("one db, ini is it") << one << "velmarquist" << false << false << false << false << 0 << "velmarquist";
    // With several databases and no remember, the chooser opens on the ini name and counts down
    // from 8.
    QTest::newRow("several, not remembered") << three << "beta" << false << false << false << true << 8 << "beta";
    QTest::newRow("several, remembered") << three << "beta" << true << false << false << false << 0 << "beta";
    // A remembered name that is not in the list falls back to dbName and the chooser opens. The
    // "ini case differs" row shows that the name match is case-sensitive.
    QTest::newRow("remembered but missing") << three << "gone" << true << false << false << true << 8 << "velmarquist";
    QTest::newRow("remembered, select") << three << "beta" << true << false << true << true << 0 << "beta";
    QTest::newRow("ini case differs") << three << "Beta" << true << false << false << true << 8 << "velmarquist";
}

void TestStartupRules::databaseChoice()
{
    QFETCH(QStringList, names);
    QFETCH(QString, iniLocalDB);
    QFETCH(bool, remember);
    QFETCH(bool, fromCommandLine);
    QFETCH(bool, selectDb);
    QFETCH(bool, show);
    QFETCH(int, countdown);
    QFETCH(QString, current);

    clLocalDbChoice::Input in;
    in.names = names;
    // dbName is the name already chosen: "cmd" when it came from the command line, otherwise the
    // first name in the list.
    in.dbName = fromCommandLine ? QStringLiteral("cmd") : QStringLiteral("velmarquist");
    in.iniLocalDB = iniLocalDB;
    in.remember = remember;
    in.fromCommandLine = fromCommandLine;
    in.selectDb = selectDb;
    in.selectTimeout = 8;
    const clLocalDbChoice choice = clLocalDbChoice::decide(in);
    QCOMPARE(choice.showChooser, show);
    QCOMPARE(choice.countdown, countdown);
    QCOMPARE(choice.current, current);
}

// Colons and spaces are dropped, each path separator becomes '-', and "-lock" is appended. A
// 300-character folder is cut to 250 characters, so with the five-character suffix the key is
// exactly 255 long.
void TestStartupRules::folderKey_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("key");
    QTest::newRow("windows") << "C:\\Program Files\\Selvarin" << "C-ProgramFiles-Selvarin-lock";
    QTest::newRow("unix") << "/opt/selvarin 6/bin" << "-opt-selvarin6-bin-lock";
    QTest::newRow("long") << QString(300, QLatin1Char('a')) << (QString(250, QLatin1Char('a')) + "-lock");
}

void TestStartupRules::folderKey()
{
    QFETCH(QString, folder);
    QFETCH(QString, key);
    QCOMPARE(clLocalFolders::folderKey(folder), key);
    QVERIFY(clLocalFolders::folderKey(folder).size() <= 255);
}

QTEST_GUILESS_MAIN(TestStartupRules)
#include "test_startup_rules.moc"
