#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <limits>

// The seeds a seeded random test walks (the same seed gives the same walk),
// one row each:
//
//     void tst_example::walk_data()
//     {
//         QTest::addColumn<quint32>("seed");
//         for (quint32 seed : clTestSeeds::seeds(3))
//             QTest::newRow(qPrintable(clTestSeeds::rowName(seed))) << seed;
//     }
//
// CTest runs the test's own few seeds, 1 to <defaultCount>, so the suite stays
// quick on a small machine. By hand, SELVARIN_SEEDS=<n> walks seeds 1 to n and
// SELVARIN_SEED=<s> walks seed s alone, to see a failing walk again.
class clTestSeeds
{
public:
    static QList<quint32> seeds(int defaultCount)
    {
        bool given = false;
        const quint32 single = qEnvironmentVariable("SELVARIN_SEED").toUInt(&given);
        if (given)
            return {single};
        const int count = qEnvironmentVariableIsSet("SELVARIN_SEEDS")
                              ? qEnvironmentVariableIntValue("SELVARIN_SEEDS")
                              : defaultCount;
        QList<quint32> list;
        for (int seed = 1; seed <= count; ++seed)
            list << quint32(seed);
        return list;
    }

    static QString rowName(quint32 seed) { return QStringLiteral("seed %1").arg(seed); }

    // QtTest stops a test function after five minutes, but its watchdog
    // (Qt 5.15) mostly misses the moment between two rows, and on a busy
    // machine nearly always: the five minutes then run on over the rows, and
    // a walk of many seeds in one process is stopped in a seed that has run
    // for seconds. Called before QTest::qExec, this gives a walk five minutes
    // per seed it walks, unless QTEST_FUNCTION_TIMEOUT names a limit.
    static void allowFiveMinutesPerSeed(int defaultCount)
    {
        if (qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            return;
        const qint64 limit = qint64(seeds(defaultCount).size()) * 5 * 60 * 1000;
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(qMin<qint64>(limit, std::numeric_limits<int>::max())));
    }
};
