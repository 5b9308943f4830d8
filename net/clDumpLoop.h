#pragma once

#include "clDict.h"

#include <QString>

#include <functional>

// The chunk loop of a database download, apart from the dialog and the
// server link so that its steps can be followed on their own: chunk 0 first,
// then chunk n + 1 after chunk n until a chunk carries "done"; the script of
// every chunk whose "res" is "ok" is run; the progress value goes from the
// start value to 100 in equal steps of the announced chunk count. Chunk
// n + 1 is asked for before chunk n runs, so that its transfer overlaps the
// run; a chunk that arrives after a cancel or a failure is not run.
class clDumpLoop
{
public:
    enum Outcome {
        // The last chunk ("done") was run.
        Complete,
        // The user stopped it; the chunks run so far stay.
        Cancelled,
        // A chunk failed (the first one, or a later one); the replica holds
        // what was run before it.
        Failed,
    };

    // The reply of a chunk asked for; calling it waits for the reply.
    using PendingReply = std::function<clDict()>;

    struct Steps
    {
        std::function<PendingReply(int index)> request;
        std::function<void(const QString &script)> run;
        // When set, a script that came as UTF-8 bytes is run from them.
        std::function<void(const QByteArray &script)> runUtf8;
        std::function<void(int value)> setProgress;
        std::function<bool()> cancelled;
        // Between two chunk requests.
        std::function<void()> pause;
        std::function<void(const QString &line)> log;
        std::function<void(const QString &line)> logPlain;
    };

    clDumpLoop(const Steps &steps, int progressStart);

    Outcome run();
    // The progress step of the first chunk's "max"/"max2" (0 when both are 0
    // or missing).
    static double stepWidth(const clDict &firstReply, int progressStart);

private:
    Outcome chunks(clDict &reply);
    static bool isOk(const clDict &reply);
    // The chunk is good and not the last one.
    static bool hasNext(const clDict &reply);
    void logServerTime(const clDict &reply);
    void runScript(clDict &reply);

    Steps m_steps;
    int m_progressStart;
};
