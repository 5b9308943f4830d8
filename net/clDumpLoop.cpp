/*
 * Downloads a database dump chunk by chunk through the callbacks in Steps. run() fetches chunk 0,
 * and chunks() takes the progress step from its "max"/"max2" and then loops: it waits for chunk n,
 * asks for chunk n + 1 at once, and only then runs chunk n's script, so each transfer overlaps the
 * previous run. The loop ends on a reply carrying "done", a reply that is not "ok", or a cancel.
 * The reply variable is shared by reference, so run() logs the server time of the last reply
 * chunks() saw.
 */
#include "clDumpLoop.h"

namespace {
const int progressEnd = 100;
const QString resKey = QStringLiteral("res");
const QString maxKey = QStringLiteral("max");
const QString max2Key = QStringLiteral("max2");
const QString sqlKey = QStringLiteral("sql");
const QString doneKey = QStringLiteral("done");
const QString serverTimeKey = QStringLiteral("serverzeit");
}

clDumpLoop::clDumpLoop(const Steps &steps, int progressStart)
    : m_steps(steps)
    , m_progressStart(progressStart)
{
}

bool clDumpLoop::isOk(const clDict &reply)
{
    return reply.value(resKey).toString() == QLatin1String("ok");
}

double clDumpLoop::stepWidth(const clDict &firstReply, int progressStart)
{
    // Both counts come as text. The larger one sets the step: with progressStart 20 and max "40",
    // max2 "0", the step is (100 - 20) / 40 = 2.0.
    const double max = firstReply.value(maxKey).toString().toDouble();
    const double max2 = firstReply.value(max2Key).toString().toDouble();
    const double chunks = max2 > max ? max2 : max;
    return chunks > 0 ? (progressEnd - progressStart) / chunks : 0.0;
}

void clDumpLoop::logServerTime(const clDict &reply)
{
    if (reply.contains(serverTimeKey))
        m_steps.logPlain(QStringLiteral("Serverzeit: ") + reply.value(serverTimeKey).toString());
}

// The script leaves the reply: it is megabytes, and the reply stays until
// the next chunk has come.
void clDumpLoop::runScript(clDict &reply)
{
    const QVariant script = reply.take(sqlKey);
    // The byte path is taken only when runUtf8 is set and the value really holds bytes. A reply
    // without "sql" yields an empty variant, which reaches run() as an empty string.
    if (m_steps.runUtf8 && script.userType() == QMetaType::QByteArray)
        m_steps.runUtf8(script.toByteArray());
    else
        m_steps.run(script.toString());
}

clDumpLoop::Outcome clDumpLoop::run()
{
    clDict reply = m_steps.request(0)();
    const Outcome outcome = chunks(reply);
    m_steps.log(QStringLiteral(" DumpEnde: "));
    logServerTime(reply);
    return outcome;
}

bool clDumpLoop::hasNext(const clDict &reply)
{
    return isOk(reply) && !reply.contains(doneKey);
}

clDumpLoop::Outcome clDumpLoop::chunks(clDict &reply)
{
    // Progress is set before any check, so a cancelled or failed first chunk still shows the start
    // value.
    m_steps.setProgress(m_progressStart);
    if (m_steps.cancelled())
        return Cancelled;
    if (!isOk(reply) || !reply.contains(maxKey))
        return Failed;

    const double max = reply.value(maxKey).toString().toDouble();
    const double max2 = reply.value(max2Key).toString().toDouble();
    if (max2 > max)
        m_steps.log(QStringLiteral(" max2: ") + reply.value(max2Key).toString());
    const double step = stepWidth(reply, m_progressStart);
    m_steps.log(QStringLiteral(" StepWidth: ") + QString::number(step, 'g'));
    // A reply that is done or not ok asks for nothing, and next stays empty.
    PendingReply next = hasNext(reply) ? m_steps.request(1) : PendingReply();
    runScript(reply);

    Outcome outcome = Complete;
    for (int n = 0;;) {
        if (!isOk(reply)) {
            outcome = Failed;
            break;
        }
        // The loop breaks on exactly the replies for which no request was made, so an empty next
        // is never called.
        if (reply.contains(doneKey))
            break;
        m_steps.log(QStringLiteral(" Dump") + QString::number(n) + QStringLiteral(": "));
        logServerTime(reply);
        ++n;
        // The value is truncated. With step 1.5 and start 20, chunk 3 gives int(4.5) + 20 = 24.
        m_steps.setProgress(int(n * step) + m_progressStart);
        if (m_steps.cancelled()) {
            outcome = Cancelled;
            break;
        }
        m_steps.pause();
        reply = next();
        next = hasNext(reply) ? m_steps.request(n + 1) : PendingReply();
        // A "done" chunk is run here before the loop top breaks on it. A failed chunk is skipped
        // and becomes Failed at the loop top.
        if (isOk(reply))
            runScript(reply);
    }
    // A cancel leaves the bar where it stopped. Complete and Failed both fill it.
    if (outcome != Cancelled)
        m_steps.setProgress(progressEnd);
    return outcome;
}
