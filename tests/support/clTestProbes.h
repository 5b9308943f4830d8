#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// A probe: the cases of a test program that only the CTest test naming it
// runs (selvarin_add_test's PROBES), as the rows of one fault more:
//
//     void tst_example::split_data()
//     {
//         QTest::newRow("by date") << ...;
//         if (clTestProbes::on("SCALED"))
//             QTest::newRow("scaled, by date") << ...;
//     }
//
// The program is compiled and linked once for all of its tests. By hand,
// SELVARIN_PROBES=<name>[,<name>...] runs it as the test of those probes.
class clTestProbes
{
public:
    static bool on(const char *name)
    {
        return qEnvironmentVariable("SELVARIN_PROBES").split(QLatin1Char(',')).contains(QLatin1String(name));
    }
};
