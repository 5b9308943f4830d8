/*
 * Holds one process-wide dialog function, which each setRunner call replaces, and run calls it.
 * With none set, run logs the gap, tells the program to quit and returns the data unchanged.
 */
#include "clHostelLoginPrompt.h"

#include "moCommon.h"

namespace {
clHostelLoginPrompt::Runner &installedRunner()
{
    // Empty until setRunner is first called.
    static clHostelLoginPrompt::Runner runner;
    return runner;
}
}

void clHostelLoginPrompt::setRunner(const Runner &runner)
{
    installedRunner() = runner;
}

clDict clHostelLoginPrompt::run(clDict &data)
{
    const Runner &runner = installedRunner();
    if (runner)
        return runner(data);
    moCommon::instance()->writeLog(QStringLiteral("no hostel login dialog registered"));
    moCommon::instance()->setQuitting(true);
    return data;
}
