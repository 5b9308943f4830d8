#include "clDB.h"
#include "clTestDB.h"
#include "moCommon.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString textOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A stand-in browser that writes the arguments it was given, one a line.
QString recordingBrowser(const QString &folder, const QString &name, const QString &record)
{
    const QString path = folder + '/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + record + "\"\n").toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

class tst_OpenUrl : public QObject
{
    Q_OBJECT

private slots:
    void configuredBrowserFromLocalSettings();
    void emptyAddressChangesNothing();
};

void tst_OpenUrl::configuredBrowserFromLocalSettings()
{
    clTestDB test;
    QVERIFY(test.isOpen());
    QTemporaryDir dir;
    const QString record = dir.filePath("arguments.txt");
    const QString browser = recordingBrowser(dir.path(), "firefox", record);
    moCommon *common = moCommon::instance();
    common->SetBrowserPath(browser);
    common->SetBrowserPathEnabled(true);
    QCOMPARE(test.db()->get_Value("browser_path_enabled"), QString("1"));

    const QString url = "https://127.0.0.1:8443/v2019/card.php?token=abc&lang=de";
    QCOMPARE(common->openUrlInBrowser(url), false);
    QTRY_COMPARE(textOf(record), "-url\n" + url + "\n");
    for (const QString &line : test.logLines())
        QVERIFY2(!line.contains("token=abc"), qPrintable(line));
}

void tst_OpenUrl::emptyAddressChangesNothing()
{
    clTestDB test;
    test.db()->SetValue("chromepath", "/opt/chrome");
    QCOMPARE(moCommon::instance()->openUrlInBrowser(QString()), true);
    QCOMPARE(test.db()->get_Value("chromepath"), QString("/opt/chrome"));
}

QTEST_MAIN(tst_OpenUrl)
#include "tst_openurl.moc"
