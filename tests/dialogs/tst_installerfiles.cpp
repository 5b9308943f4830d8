/*
 * Tests the static helpers of clInstallerFiles, which turn an update link into a full address,
 * remove old installers from a folder, judge whether a download is complete and choose the step
 * after it. Files are made in a QTemporaryDir with makeFile, which moves their modification time
 * back by a given number of seconds, so the age order that pruning uses is known. Each case works
 * in its own folder, which is removed when the case ends.
 */
#include "clInstallerFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Where an update link points and which downloaded installers are kept.
class tst_InstallerFiles : public QObject
{
    Q_OBJECT

private slots:
    void completeLink_data();
    void completeLink();
    void pruneKeepsFiveOfTheSuffix_data();
    void pruneKeepsFiveOfTheSuffix();
    void pruneNeverTouchesOtherFiles_data();
    void pruneNeverTouchesOtherFiles();
    void completeDownload_data();
    void completeDownload();
    void stepAfterDownload_data();
    void stepAfterDownload();

private:
    // Writes content to the named file in dir and moves its modification time back by ageSeconds.
    static void makeFile(const QDir &dir, const QString &name, int ageSeconds,
                         const QByteArray &content = "x");
};

void tst_InstallerFiles::makeFile(const QDir &dir, const QString &name, int ageSeconds,
                                  const QByteArray &content)
{
    QFile file(dir.filePath(name));
    // QVERIFY here returns only from makeFile. The failure is still recorded, but the calling test
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Written out first: a flush at close would set the time to now.
    QVERIFY(file.flush());
    // The time is set while the file is still open, since setFileTime works on an open file.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                             QFileDevice::FileModificationTime));
    file.close();
}

void tst_InstallerFiles::completeLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full address stays")
        << "https://downloads.example.org/Setup.exe" << "https://downloads.example.org/Setup.exe";
    QTest::newRow("absolute path on the host")
        << "/files/Setup.exe" << "https://srv.example.org:8443/files/Setup.exe";
    QTest::newRow("relative to the base path")
        << "getinstaller.php" << "https://srv.example.org:8443/v2019/getinstaller.php";
    QTest::newRow("plain http is not a full address")
        << "http://other/Setup.exe" << "https://srv.example.org:8443/v2019/http://other/Setup.exe";
    QTest::newRow("scheme in other case is not a full address")
        << "HTTPS://x/Setup.exe" << "https://srv.example.org:8443/v2019/HTTPS://x/Setup.exe";
}

void tst_InstallerFiles::completeLink()
{
    QFETCH(QString, link);
    QFETCH(QString, expected);
    QCOMPARE(clInstallerFiles::completeLink(link, QStringLiteral("srv.example.org:8443"),
                                            QStringLiteral("srv.example.org:8443/v2019/")),
             expected);
}

void tst_InstallerFiles::pruneKeepsFiveOfTheSuffix_data()
{
    QTest::addColumn<int>("installers");
    QTest::addColumn<int>("deleted");
    // At most the five newest files are kept, and at most ten are deleted per call. So 15 files
    // lose their ten oldest, and 20 files also lose only ten, leaving 10.
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("five stay") << 5 << 0;
    QTest::newRow("six lose the oldest") << 6 << 1;
    QTest::newRow("fifteen lose ten") << 15 << 10;
    QTest::newRow("twenty lose at most ten") << 20 << 10;
}

void tst_InstallerFiles::pruneKeepsFiveOfTheSuffix()
{
    QFETCH(int, installers);
    QFETCH(int, deleted);
    QTemporaryDir folder;
    QDir dir(folder.path());
    // Setup-<age>.exe: the higher the number, the older the file.
    for (int age = 0; age < installers; ++age)
        makeFile(dir, QStringLiteral("Setup-%1.exe").arg(age, 2, 10, QLatin1Char('0')), age * 60);

    const QStringList gone = clInstallerFiles::pruneOldInstallers(folder.path(), QStringLiteral("exe"));

    QCOMPARE(gone.size(), deleted);
    for (int i = 0; i < deleted; ++i) {
        // gone lists names oldest first. With 6 files the only entry is Setup-05.exe.
        const QString oldest = QStringLiteral("Setup-%1.exe").arg(installers - 1 - i, 2, 10, QLatin1Char('0'));
        QCOMPARE(gone.at(i), oldest);
        QVERIFY(!dir.exists(oldest));
    }
    // The newest file, Setup-00.exe, always survives.
    QVERIFY(installers == 0 || dir.exists(QStringLiteral("Setup-00.exe")));
    QCOMPARE(dir.entryList(QDir::Files).size(), installers - deleted);
}

void tst_InstallerFiles::pruneNeverTouchesOtherFiles_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("deleted");
    // Six files of every kind exist, so a rule based only on the pattern would delete one of each
    // kind. Only exe gives a deletion, and any other suffix, including an empty one, deletes
    // nothing.
    QTest::newRow("installers") << "exe" << 1;
    QTest::newRow("databases are no installers") << "db" << 0;
    QTest::newRow("logs are no installers") << "log" << 0;
    QTest::newRow("settings are no installers") << "ini" << 0;
    QTest::newRow("documents are no installers") << "pdf" << 0;
    QTest::newRow("no suffix") << "" << 0;
}

void tst_InstallerFiles::pruneNeverTouchesOtherFiles()
{
    QFETCH(QString, suffix);
    QFETCH(int, deleted);
    QTemporaryDir folder;
    QDir dir(folder.path());
    const QStringList kinds{QStringLiteral("exe"), QStringLiteral("db"), QStringLiteral("log"),
                            QStringLiteral("ini"), QStringLiteral("pdf")};
    int age = 0;
    for (const QString &kind : kinds) {
        for (int i = 0; i < 6; ++i)
            makeFile(dir, QStringLiteral("file%1.%2").arg(i).arg(kind), 1000 - ++age);
    }
    // Upper-case suffix and the oldest file, so it would be deleted first if matching ignored
    // case.
    makeFile(dir, QStringLiteral("Setup.EXE"), 5000);
    // A folder carrying the installer suffix, which pruning must leave alone.
    QVERIFY(dir.mkdir(QStringLiteral("old.exe")));

    const QStringList gone = clInstallerFiles::pruneOldInstallers(folder.path(), suffix);

    QCOMPARE(gone.size(), deleted);
    // The pattern is case-sensitive and takes files only.
    QVERIFY(dir.exists(QStringLiteral("Setup.EXE")));
    QVERIFY(dir.exists(QStringLiteral("old.exe")));
    for (const QString &kind : kinds) {
        if (kind != suffix)
            QCOMPARE(dir.entryList({QStringLiteral("*.") + kind}, QDir::Files | QDir::CaseSensitive).size(), 6);
    }
}

void tst_InstallerFiles::completeDownload_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<bool>("complete");
    // A download counts as complete when the file is non-empty, has the announced size when one is
    // given (-1 means none), and is not a refusal reply from the server.
    QTest::newRow("size as announced") << QByteArray("12345") << qint64(5) << true;
    QTest::newRow("no size announced") << QByteArray("12345") << qint64(-1) << true;
    QTest::newRow("cut short") << QByteArray("123") << qint64(5) << false;
    QTest::newRow("empty file") << QByteArray() << qint64(-1) << false;
    QTest::newRow("refusal of the server")
        << QByteArray("\x02res\x03invalid session") << qint64(-1) << false;
}

void tst_InstallerFiles::completeDownload()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, announced);
    QFETCH(bool, complete);
    QTemporaryDir folder;
    makeFile(QDir(folder.path()), QStringLiteral("Setup.exe"), 0, content);
    QCOMPARE(clInstallerFiles::isCompleteDownload(folder.filePath(QStringLiteral("Setup.exe")), announced),
             complete);
    // An empty path or a missing file is never complete.
    QVERIFY(!clInstallerFiles::isCompleteDownload(QString(), -1));
    QVERIFY(!clInstallerFiles::isCompleteDownload(folder.filePath(QStringLiteral("missing.exe")), -1));
}

void tst_InstallerFiles::stepAfterDownload_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<int>("step");
    // In these rows a complete download on platform 3 opens the installer, while on 1 and 2 it is
    // kept. A short download reports failure on each platform.
    QTest::newRow("Windows, whole") << 3 << qint64(5) << int(clInstallerFiles::OpenInstaller);
    QTest::newRow("Windows, cut short") << 3 << qint64(9) << int(clInstallerFiles::ReportFailure);
    QTest::newRow("Linux, whole") << 1 << qint64(5) << int(clInstallerFiles::KeepInstaller);
    QTest::newRow("Linux, cut short") << 1 << qint64(9) << int(clInstallerFiles::ReportFailure);
    QTest::newRow("macOS, whole") << 2 << qint64(-1) << int(clInstallerFiles::KeepInstaller);
}

void tst_InstallerFiles::stepAfterDownload()
{
    QFETCH(int, platform);
    QFETCH(qint64, announced);
    QFETCH(int, step);
    QTemporaryDir folder;
    // The file has five bytes, so an announced 5 matches and 9 counts as cut short.
    makeFile(QDir(folder.path()), QStringLiteral("Setup.exe"), 0, "MZ123");
    QCOMPARE(int(clInstallerFiles::stepAfterDownload(
                 platform, folder.filePath(QStringLiteral("Setup.exe")), announced)),
             step);
    // Without a file the step is failure on every platform tested.
    QCOMPARE(int(clInstallerFiles::stepAfterDownload(platform, QString(), -1)),
             int(clInstallerFiles::ReportFailure));
}

QTEST_GUILESS_MAIN(tst_InstallerFiles)
#include "tst_installerfiles.moc"
