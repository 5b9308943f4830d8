/*
 * Tests log writing through the moCommon singleton: pruning of old log files, starting a new file
 * on the first line, the line format and timing prefixes, writers on several threads, the debug
 * window that mirrors lines, and the stall watch that logs GUI freezes. QTest runs init before
 * each test function. init points the singleton at a fresh temporary directory and routes its
 * local-value storage into m_localValues. cleanup turns debug off and removes those accessors, so
 * each test starts with an empty folder and a hidden window. The helpers create files of a chosen
 * age, list matching names and read log lines back for the checks.
 */
#include "DlgDebug.h"
#include "clStallWatch.h"
#include "moCommon.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Creates count files named from the pattern (with %1 the number), each a
// minute older than the next, so that the numbering follows their age.
void createFiles(const QString &folder, const QString &pattern, int count, int firstMinute)
{
    // Times start a day back, so every created file is older than any log the test itself starts.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < count; ++i) {
        // Numbers are zero-padded to three digits, so 7 becomes 007 and name order matches
        // creation order.
        QFile file(QDir(folder).filePath(pattern.arg(i, 3, 10, QLatin1Char('0'))));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Higher numbers get later times, so the lowest-numbered files are the oldest and are
        // pruned first; with firstMinute 100 and i 3 the time is base plus 6180 s.
        QVERIFY(file.setFileTime(base.addSecs(60 * (firstMinute + i)),
                                 QFileDevice::FileModificationTime));
    }
}

QStringList filesMatching(const QString &folder, const QString &wildcard)
{
    // Only files are listed, sorted by name; with the padded numbers this is also age order.
    return QDir(folder).entryList({wildcard}, QDir::Files, QDir::Name);
}

QStringList logLines(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty list, which then fails the callers' size checks.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Empty parts are dropped, so the trailing newline does not count as a line.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString textOfLine(const QString &line)
{
    // Drops the fixed 14-character timestamp prefix, so "12:00:01.250: step" becomes "step".
    return line.mid(QStringLiteral("hh:mm:ss.zzz: ").size());
}

} // namespace

class tst_LogFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pruning_data();
    void pruning();
    void pruningDeletesOldestOwnFiles();
    void firstLineStartsFileAndPrunes();
    void lineFormat();
    void timedLines();
    void linesFromManyThreads();
    void guiStallsAreLoggedWithWhatRan();
    void debugWindowMirrorsLines();
    void debugWindowStopAndClear();
    void debugWindowStoresGeometry();

private:
    // Held by pointer so that init can replace it; the previous directory and its files go when
    // the old QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds the singleton's local values during a test; the debug window's stored geometry is read
    // back from here.
    QMap<QString, QString> m_localValues;
};

void tst_LogFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Every log file a test writes or prunes lands in this fresh directory.
    moCommon::instance()->setLogDirectory(m_dir->path());
    m_localValues.clear();
    // Both lambdas capture this, so cleanup has to remove them before the test object goes away.
    moCommon::instance()->setLocalValueAccess(
        [this](const QString &name) { return m_localValues.value(name); },
        [this](const QString &name, const QString &value) { m_localValues.insert(name, value); });
}

void tst_LogFile::cleanup()
{
    // Hides the debug window so that the next test begins without mirroring.
    moCommon::instance()->SetDebug(false);
    moCommon::instance()->setLocalValueAccess({}, {});
}

void tst_LogFile::pruning_data()
{
    QTest::addColumn<int>("ownLogs");
    QTest::addColumn<int>("otherFiles");
    QTest::addColumn<int>("deleted");

    // The rows expect more than 20 own logs to be cut to 19: 21 − 2, 25 − 6 and 30 − 11 all leave
    // 19. With 40 logs only 11 go, leaving 29, so one call removes at most 11.
    QTest::newRow("20 logs") << 20 << 0 << 0;
    QTest::newRow("21 logs") << 21 << 0 << 2;
    QTest::newRow("25 logs") << 25 << 0 << 6;
    QTest::newRow("30 logs") << 30 << 0 << 11;
    QTest::newRow("40 logs, at most 11 per start") << 40 << 0 << 11;
    // Files with other names never count toward the limit, whatever their number.
    QTest::newRow("many files, few logs") << 15 << 10 << 0;
    QTest::newRow("others do not count") << 20 << 5 << 0;
}

void tst_LogFile::pruning()
{
    QFETCH(int, ownLogs);
    QFETCH(int, otherFiles);
    // Own logs start at minute 100, so they are newer than the other files, which start at minute
    // 0.
    createFiles(m_dir->path(), QStringLiteral("Selvarin6_%1.log"), ownLogs, 100);
    createFiles(m_dir->path(), QStringLiteral("other_%1.log"), otherFiles, 0);

    // The return value of pruneLogFiles is the number of removed files, compared with the row's
    // deleted.
    QTEST(moCommon::pruneLogFiles(m_dir->path()), "deleted");
    QFETCH(int, deleted);
    QCOMPARE(filesMatching(m_dir->path(), QStringLiteral("Selvarin6_*.log")).size(),
             ownLogs - deleted);
    QCOMPARE(filesMatching(m_dir->path(), QStringLiteral("other_*.log")).size(), otherFiles);
}

// Other programs' log files are older still and must all survive.
void tst_LogFile::pruningDeletesOldestOwnFiles()
{
    createFiles(m_dir->path(), QStringLiteral("other_%1.log"), 5, 0);
    createFiles(m_dir->path(), QStringLiteral("Selvarin6_%1.log"), 25, 100);
    // A directory with a log-like name is neither removed nor counted: with it present, the 25
    // files still lose only 6.
    QDir(m_dir->path()).mkdir(QStringLiteral("Selvarin6_dir.log"));

    QCOMPARE(moCommon::pruneLogFiles(m_dir->path()), 6);
    const QStringList own = filesMatching(m_dir->path(), QStringLiteral("Selvarin6_*.log"));
    // The six oldest, 000 to 005, are gone, and the five older files with other names are
    // untouched.
    QCOMPARE(own.first(), QStringLiteral("Selvarin6_006.log"));
    QCOMPARE(own.last(), QStringLiteral("Selvarin6_024.log"));
    QCOMPARE(filesMatching(m_dir->path(), QStringLiteral("other_*.log")).size(), 5);
    QVERIFY(QFileInfo(QDir(m_dir->path()).filePath(QStringLiteral("Selvarin6_dir.log"))).isDir());
}

void tst_LogFile::firstLineStartsFileAndPrunes()
{
    createFiles(m_dir->path(), QStringLiteral("Selvarin6_%1.log"), 25, 100);
    moCommon *common = moCommon::instance();
    common->writeLog(QStringLiteral("first"));
    common->writeLog(QStringLiteral("second"));

    // The first line prunes the 25 old logs to 19 and then creates the new file, which gives 20.
    QCOMPARE(filesMatching(m_dir->path(), QStringLiteral("Selvarin6_*.log")).size(), 20);
    const QString path = common->logFilePath();
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_dir->path()).absoluteFilePath());
    // A new file's name carries its start time as groups of 8, 6 and 3 digits.
    const QRegularExpression name(QStringLiteral("^Selvarin6_\\d{8}-\\d{6}-\\d{3}\\.log$"));
    QVERIFY2(name.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
    // The second line goes into the same file and does not start another.
    QCOMPARE(logLines(path).size(), 2);
}

void tst_LogFile::lineFormat()
{
    moCommon *common = moCommon::instance();
    // The non-ASCII letter checks that lines are written as UTF-8, which is how logLines decodes
    // them.
    common->writeLog(QStringLiteral("Closing application \u00e4"));
    const QStringList lines = logLines(common->logFilePath());
    QCOMPARE(lines.size(), 1);
    // Each line is a timestamp with milliseconds, a colon and a space, then the text unchanged.
    const QRegularExpression format(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}\\.\\d{3}: (.*)$"));
    const QRegularExpressionMatch match = format.match(lines.first());
    QVERIFY2(match.hasMatch(), qPrintable(lines.first()));
    QCOMPARE(match.captured(1), QStringLiteral("Closing application \u00e4"));
}

void tst_LogFile::timedLines()
{
    moCommon *common = moCommon::instance();
    // ResetLogTimer writes a line of its own, which is why two lines are expected.
    common->ResetLogTimer(QStringLiteral("Start"));
    common->writeLogTimed(QStringLiteral("step"));
    const QStringList lines = logLines(common->logFilePath());
    QCOMPARE(lines.size(), 2);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\(\\d+ms\\) Reset:Start$"))
                 .match(textOfLine(lines.at(0)))
                 .hasMatch(),
             qPrintable(lines.at(0)));
    const QRegularExpressionMatch step =
        QRegularExpression(QStringLiteral("^\\((\\d+)ms\\) step$")).match(textOfLine(lines.at(1)));
    QVERIFY2(step.hasMatch(), qPrintable(lines.at(1)));
    // The step follows the reset at once, so its elapsed milliseconds stay under a second.
    QVERIFY(step.captured(1).toInt() < 1000);
}

void tst_LogFile::linesFromManyThreads()
{
    const int threads = 4;
    const int linesPerThread = 50;
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < threads; ++t) {
        // Each of the 4 threads writes 50 numbered lines, so 200 lines are expected in one file.
        workers.emplace_back(QThread::create([t] {
            for (int i = 0; i < linesPerThread; ++i)
                moCommon::instance()->writeLog(QStringLiteral("thread %1 line %2").arg(t).arg(i));
        }));
        workers.back()->start();
    }
    for (auto &worker : workers)
        QVERIFY(worker->wait(30000));

    const QStringList lines = logLines(moCommon::instance()->logFilePath());
    QCOMPARE(lines.size(), threads * linesPerThread);
    // Matching every line whole shows that lines from different threads are never split or
    // interleaved.
    const QRegularExpression whole(QStringLiteral("^[0-9:.]{12}: thread \\d line \\d+$"));
    for (const QString &line : lines)
        QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
}

void tst_LogFile::debugWindowMirrorsLines()
{
    moCommon *common = moCommon::instance();
    common->writeLog(QStringLiteral("before the switch"));
    // Lines written before debug is on are not mirrored, so the window starts empty.
    common->SetDebug(true);
    DlgDebug *window = common->debugWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());

    common->writeLog(QStringLiteral("gui line"));
    // Handed over queued, also from the GUI thread itself.
    QVERIFY(window->text().isEmpty());
    std::unique_ptr<QThread> worker(QThread::create(
        [] { moCommon::instance()->writeLog(QStringLiteral("worker line")); }));
    worker->start();
    QVERIFY(worker->wait(5000));
    // QTRY_COMPARE runs the event loop until both queued lines arrive, in the order they were
    // written.
    QTRY_COMPARE(window->text(), QStringLiteral("gui line\nworker line"));

    common->SetDebug(false);
    QVERIFY(!window->isVisible());
    // With debug off, a line is not appended and does not reopen the window, even after the event
    // loop has run for 20 ms.
    common->writeLog(QStringLiteral("while off"));
    QTest::qWait(20);
    QCOMPARE(window->text(), QStringLiteral("gui line\nworker line"));
    QVERIFY(!window->isVisible());
}

void tst_LogFile::debugWindowStopAndClear()
{
    moCommon *common = moCommon::instance();
    common->SetDebug(true);
    DlgDebug *window = common->debugWindow();
    common->writeLog(QStringLiteral("one"));
    QTRY_VERIFY(window->text().endsWith(QStringLiteral("one")));

    // Clear empties the text but leaves the window shown.
    window->findChild<QPushButton *>(QStringLiteral("pushButtonClear"))->click();
    QVERIFY(window->text().isEmpty());
    QVERIFY(window->isVisible());
    common->writeLog(QStringLiteral("two"));
    QTRY_COMPARE(window->text(), QStringLiteral("two"));

    // This line is still queued for the window when Stop is clicked.
    common->writeLog(QStringLiteral("queued before stop"));
    // Stop turns debug off, then hides and empties the window; the 20 ms wait lets the queued line
    // be delivered and shows it does not bring the window back.
    window->findChild<QPushButton *>(QStringLiteral("pushButtonStop"))->click();
    QVERIFY(!common->isDebug());
    QVERIFY(!window->isVisible());
    QVERIFY(window->text().isEmpty());
    QTest::qWait(20);
    QVERIFY(!window->isVisible());

    common->SetDebug(true);
    // Turning debug on again reuses the same window, still empty.
    QCOMPARE(common->debugWindow(), window);
    QVERIFY(window->isVisible());
    QVERIFY(window->text().isEmpty());
}

void tst_LogFile::debugWindowStoresGeometry()
{
    moCommon *common = moCommon::instance();
    common->SetDebug(true);
    DlgDebug *window = common->debugWindow();
    window->resize(400, 380);
    // Closing stores the size, the position and the maximized state through the local-value
    // accessors.
    window->close();
    QCOMPARE(m_localValues.value(QStringLiteral("DlgDebug.Width")), QStringLiteral("400"));
    QCOMPARE(m_localValues.value(QStringLiteral("DlgDebug.Height")), QStringLiteral("380"));
    QCOMPARE(m_localValues.value(QStringLiteral("DlgDebug.IsMaximized")), QStringLiteral("0"));
    QVERIFY(m_localValues.contains(QStringLiteral("DlgDebug.Top")));
    QVERIFY(m_localValues.contains(QStringLiteral("DlgDebug.Left")));

    // A new line while debug is still on shows the closed window again, at its stored size.
    common->writeLog(QStringLiteral("shows it again"));
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->size(), QSize(400, 380));
}

// The freezes of a slow site show in the user's log with what was running;
// short ones are only counted.
void tst_LogFile::guiStallsAreLoggedWithWhatRan()
{
    moCommon *common = moCommon::instance();
    // checkAt takes times directly, so the test drives the watch without depending on a real
    // clock.
    clStallWatch watch(250);
    watch.reset(50);
    common->ResetLogTimer(QStringLiteral("Long work"));
    // A freeze of 320 ms, then one of 80 ms, then none, on the watch's clock.
    const qint64 start = watch.lastTickMs();
    // The test expects the checks at 330, 420 and 425 ms to give freezes of 320 and 80 ms and then
    // none.
    watch.checkAt(start + 330);
    watch.checkAt(start + 420);
    watch.checkAt(start + 425);
    QVERIFY(watch.longestMs() >= 300);
    QCOMPARE(watch.count(), 2);
    // Both freezes are counted, 320 + 80 = 400 ms, but only one of them is expected in the log.
    QCOMPARE(watch.countedMs(), qint64(320 + 80));
    const QStringList lines = logLines(common->logFilePath());
    int logged = 0;
    for (const QString &line : lines)
        if (textOfLine(line).startsWith(QLatin1String("GUI thread blocked"))) {
            // The logged line ends with the name given to the last ResetLogTimer call.
            QVERIFY2(line.endsWith(QLatin1String("last started: Long work")), qPrintable(line));
            ++logged;
        }
    QCOMPARE(logged, 1);
}

QTEST_MAIN(tst_LogFile)
#include "tst_logfile.moc"
