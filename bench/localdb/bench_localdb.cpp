#include "clDB.h"
#include "clLocalDB.h"
#include "clTestDB.h"

#include <QtTest>

// Goal: a download script of 20000 rows (about 2 MB) splits in well under
// 100 ms and runs, inside one transaction, in well under a second; the
// statements of an update pass never wait on the connection lookup.
class bench_localdb : public QObject
{
    Q_OBJECT

private slots:
    void splitDownloadScript();
    void runDownloadScript();
    void connectionLookup();

private:
    static QString downloadScript(int rows);
};

QString bench_localdb::downloadScript(int rows)
{
    QString script = QStringLiteral("BEGIN;CREATE TABLE IF NOT EXISTS tnote(id INTEGER, txt TEXT);");
    for (int i = 0; i < rows; ++i)
        script += QStringLiteral("INSERT INTO tnote VALUES(%1, 'Gast %1 aus Zürich, \"Zimmer\" 12 -- Notiz');").arg(i);
    return script + QStringLiteral("COMMIT;");
}

void bench_localdb::splitDownloadScript()
{
    const QString script = downloadScript(20000);
    QStringList parts;
    QBENCHMARK {
        parts = clLocalDB::splitScript(script);
    }
    QCOMPARE(parts.size(), 20004);
}

void bench_localdb::runDownloadScript()
{
    clTestDB test;
    const QString script = downloadScript(20000);
    QBENCHMARK_ONCE {
        QVERIFY(test.db()->LokalSQLMultiQuery(script));
    }
    QCOMPARE(test.db()->QueryValue(QStringLiteral("SELECT COUNT(*) FROM tnote")).toInt(), 20000);
}

void bench_localdb::connectionLookup()
{
    clTestDB test;
    QBENCHMARK {
        test.db()->QueryValue(QStringLiteral("SELECT 1"));
    }
}

QTEST_MAIN(bench_localdb)
#include "bench_localdb.moc"
