#include "clSettingsText.h"

#include <QtTest>

// Goal: reading grows with the length of the text alone; a map of 80 000
// entries reads in well under 100 ms, and twice as many take about twice as
// long.
class bench_settingstext : public QObject
{
    Q_OBJECT

private slots:
    void readLargeMap_data();
    void readLargeMap();
};

void bench_settingstext::readLargeMap_data()
{
    QTest::addColumn<int>("entries");
    QTest::newRow("80000") << 80000;
    QTest::newRow("160000") << 160000;
}

void bench_settingstext::readLargeMap()
{
    QFETCH(int, entries);
    QVariantMap map;
    for (int i = 0; i < entries; ++i)
        map.insert(QStringLiteral("key%1").arg(i), QStringLiteral("value %1").arg(i));
    const QString text = clSettingsText::serialize(map);
    QVariant read;
    QBENCHMARK {
        QString rest = text;
        read = clSettingsText::unserialize(rest);
    }
    QCOMPARE(read.toMap().size(), entries);
}

QTEST_GUILESS_MAIN(bench_settingstext)
#include "bench_settingstext.moc"
