/*
 * Tests how moCommon::openUrlInBrowser opens an address. With a configured browser it runs that
 * program and keeps the query out of the log. An empty address changes no stored setting. When no
 * browser can be found, the user is told once, with the address but not its query. Each test opens
 * its own clTestDB, so settings are written to a fresh database. As the tests compare it, the call
 * returns false when a browser was started and true when none was.
 */
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clTestDB.h"
#include "fakePrograms.h"
#include "moCommon.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_OpenUrl : public QObject
{
    Q_OBJECT

private slots:
    void configuredBrowserFromLocalSettings();
    void emptyAddressChangesNothing();
    void missingBrowserIsTold();
};

void tst_OpenUrl::configuredBrowserFromLocalSettings()
{
    clTestDB test;
    QVERIFY(test.isOpen());
    QTemporaryDir dir;
    const QString record = dir.filePath("arguments.txt");
    const QString browser = makeProgram(dir.path(), "firefox", recordArguments(record));
    moCommon *common = moCommon::instance();
    common->SetBrowserPath(browser);
    common->SetBrowserPathEnabled(true);
    // Turning the configured browser on is stored in the database as the value "1".
    QCOMPARE(test.db()->get_Value("browser_path_enabled"), QString("1"));

    const QString url = "https://127.0.0.1:8443/v2019/card.php?token=abc&lang=de";
    // The browser runs as its own process, so the next line waits with QTRY until the record file
    // holds its arguments: "-url", then the address, one per line.
    QCOMPARE(common->openUrlInBrowser(url), false);
    QTRY_COMPARE(textOf(record), "-url\n" + url + "\n");
    // The address carries a token in its query, and no logged line may contain it.
    for (const QString &line : test.logLines())
        QVERIFY2(!line.contains("token=abc"), qPrintable(line));
}

void tst_OpenUrl::emptyAddressChangesNothing()
{
    clTestDB test;
    test.db()->SetValue("chromepath", "/opt/chrome");
    QCOMPARE(moCommon::instance()->openUrlInBrowser(QString()), true);
    // The stored value must survive a call with an empty address.
    QCOMPARE(test.db()->get_Value("chromepath"), QString("/opt/chrome"));
}

void tst_OpenUrl::missingBrowserIsTold()
{
    clTestDB test;
    // The configured browser is off, PATH names only an empty directory and BROWSER is unset, so
    // no browser can be found.
    moCommon::instance()->SetBrowserPathEnabled(false);
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(empty.path()));
    qunsetenv("BROWSER");
    QStringList told;
    // Stands in for the message box: each question's text is recorded and answered with Ok, so no
    // dialog blocks the test.
    setMessageAnswerProvider([&told](const clMessageQuestion &question) {
        told << question.text;
        return int(QMessageBox::Ok);
    });
    const bool failed
        = moCommon::instance()->openUrlInBrowser("https://127.0.0.1:1/v2019/admin.php?session=s3cret");
    // Restored before the checks, since a failing QVERIFY returns at once and would leave PATH and
    // the provider changed for later tests.
    setMessageAnswerProvider(clMessageAnswerProvider());
    qputenv("PATH", path);
    QVERIFY(failed);
    QCOMPARE(told.size(), 1);
    // The message names the address up to its path but leaves the query out.
    QVERIFY2(told.first().contains("https://127.0.0.1:1/v2019/admin.php"), qPrintable(told.first()));
    QVERIFY(!told.first().contains("s3cret"));
}

QTEST_MAIN(tst_OpenUrl)
#include "tst_openurl.moc"
