#include "clDB.h"

#include "clBackgroundRequest.h"
#include "clChangedReservations.h"
#include "clDumpLoop.h"
#include "clKeptMemory.h"
#include "clLocalDB.h"
#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "clScriptRunner.h"
#include "clWaitGuard.h"
#include "moCommon.h"
#include "thUpdate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <memory>

namespace {
// Downloads in one structure check before it gives up: a server whose dump
// never brings the replica to its hash must not make the start loop forever.
const int maxDownloadsPerCheck = 3;
// Age of the demonstration data (hours of use) that makes the next start
// download it anew.
const quint64 demoDataMaxAgeSeconds = 96 * 3600;
const int pauseBetweenChunksMs = 100;
const QString hashStructureKey = QStringLiteral("HashStructure");
}

bool clDB::UpSync()
{
    if (m_pCommon->quitting()) {
        m_pCommon->Quit();
        return false;
    }
    if (!m_pRemoteDB)
        return false;
    if (m_stationLoginState == 1)
        m_pRemoteDB->SetOnline();
    set_Value(QStringLiteral("passwort"), get_Value(QStringLiteral("passwort")), true);

    if (!m_pRemoteDB->IsOnline(0) && get_Value(hashStructureKey).isEmpty()) {
        showMessage(tr("Veyo.Larch-Duvuvud could not connect ot the server and did not find a local database.")
                        + QLatin1Char('\n') + tr("The Programm will be closed.") + QLatin1Char('\n'),
                    QMessageBox::Information, QMessageBox::Ok);
        m_pCommon->Quit();
        return false;
    }
    // Before the first download the replica has no tables to tidy after a
    // replay; queued changes always go before a download replaces them.
    const bool replayDue = !get_Value(hashStructureKey).isEmpty()
                           || QueryValue(QStringLiteral("SELECT COUNT(*) FROM ltqueue")).toInt() > 0;
    if (m_pRemoteDB->IsOnline(0) && replayDue && !ReplayOfflineQueue())
        m_pRemoteDB->SetOffline(QStringLiteral("UpSync"), QString(), QString());
    if (!m_pRemoteDB->IsOnline(0))
        return true;

    QString serverHash;
    QString localHash = get_Value(hashStructureKey);
    bool first = true;
    for (int downloads = 0;;) {
        if (!m_pRemoteDB->IsOnline(0))
            return true;
        if (!first && localHash == serverHash)
            return true;
        if (!m_pRemoteDB->GetDbHash(serverHash))
            return AskOfflineOrQuit();
        first = false;
        if (localHash == serverHash)
            continue;
        if (downloads == maxDownloadsPerCheck) {
            showMessage(tr("DownloadDoesNotMatchServer"), QMessageBox::Warning, QMessageBox::Ok);
            return AskOfflineOrQuit();
        }
        Get_Dump(true);
        ++downloads;
        localHash = get_Value(hashStructureKey);
    }
}

void clDB::Get_Dump(bool keepHashes)
{
    if (!m_pRemoteDB || !m_pRemoteDB->IsOnline(1) || !isLocalDBOpen())
        return;
    if (!keepHashes)
        ResetStructureHash();

    QProgressDialog progress(tr("Download Database"), tr("Abort Download"), 0, 100);
    progress.setWindowFlags(progress.windowFlags() | Qt::CustomizeWindowHint);
    progress.setLabelText(tr("WarnLongExec."));
    progress.setWindowTitle(tr("Download"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // The value reaches the maximum before the last chunk runs when the
    // server counts one chunk less; a reset there would forget a Cancel.
    progress.setAutoReset(false);
    // Its Cancel must reach it while a chunk is waited for.
    clWaitGuard::keepInput(&progress);
    progress.setValue(0);

    if (m_pUpdateThread)
        m_pUpdateThread->StopAndWait();
    m_pCommon->ResetLogTimer(QStringLiteral("clDB.Get_Dump"));
    const clKeptMemory keptMemory;
    const QString tableHash = m_pLocalDB->getValue(QStringLiteral("HashStructureTable"));

    // Read here, before any chunk runs: a chunk is fetched in a thread of
    // its own while the one before it holds the replica's write lock.
    moreNetworkParameter options = m_pRemoteDB->RequestOptions();
    // A chunk runs from the bytes it came in: a text of tens of megabytes
    // and its copies would be memory touched for the first time.
    options.utf8Values = true;
    clRemoteDB *remote = m_pRemoteDB;
    clDumpLoop::Steps steps;
    // Two chunk requests lie at least the pause apart, with events running.
    // The chunk waited for was asked for before the previous chunk ran, so
    // mostly that run has used the pause up already.
    QElapsedTimer sinceRequest;
    steps.request = [remote, tableHash, options, &sinceRequest](int index) {
        sinceRequest.start();
        auto request = std::make_shared<clBackgroundRequest>(
            [=] { return remote->DownloadDump(index, tableHash, options); });
        return clDumpLoop::PendingReply([request] { return request->reply(); });
    };
    // The chunks run beside the GUI thread, which keeps the progress
    // window painting and its Cancel working.
    clScriptRunner runner(m_pLocalDB);
    steps.run = [this, &runner](const QString &script) {
        ReportSqlError(QStringLiteral("Get_Dump"), runner.run(script));
    };
    steps.runUtf8 = [this, &runner](const QByteArray &script) {
        ReportSqlError(QStringLiteral("Get_Dump"), runner.runUtf8(script));
    };
    steps.setProgress = [&progress](int value) { progress.setValue(value); };
    steps.cancelled = [&progress] { return progress.wasCanceled(); };
    steps.pause = [&sinceRequest] {
        QCoreApplication::processEvents();
        const qint64 left = pauseBetweenChunksMs - sinceRequest.elapsed();
        if (left > 0)
            waitWithEvents(int(left));
    };
    steps.log = [this](const QString &line) { m_pCommon->writeLogTimed(line); };
    steps.logPlain = [this](const QString &line) { m_pCommon->writeLog(line); };
    const clDumpLoop::Outcome outcome = clDumpLoop(steps, m_DownloadProgressStart).run();
    // The tables came anew, without the station's indexes; beside the GUI
    // thread, like the chunks.
    if (outcome != clDumpLoop::Failed)
        runner.run(clLocalDB::replicaIndexScript());
    runner.finish();
    // Nor their triggers, which list the reservations a write changes for
    // the grid's refresh: made after the rows, they cost the download nothing.
    if (outcome != clDumpLoop::Failed)
        clChangedReservations::create(*m_pLocalDB);

    if (outcome == clDumpLoop::Failed) {
        // Half a replica must not count as current: the next start downloads.
        ResetStructureHash();
        showMessage(tr("DownloadFailed"), QMessageBox::Warning, QMessageBox::Ok);
    }
    m_pCommon->GetHostelId();
    m_pCommon->loadLookupLists();
    if (m_pUpdateThread)
        m_pUpdateThread->start(QThread::InheritPriority);
    progress.close();
}

void clDB::CheckDemoStart()
{
    const QString key = QStringLiteral("DemoStart");
    const double start = get_Value(key).toDouble();
    const quint64 now = quint64(QDateTime::currentSecsSinceEpoch());
    if (start <= 0) {
        SetValue(key, QString::number(now));
        return;
    }
    const quint64 started = quint64(start);
    if (started >= now || now - started <= demoDataMaxAgeSeconds)
        return;
    showMessage(tr("DemoDataIsReset"), QMessageBox::Information, QMessageBox::Ok);
    SetValue(key, QString::number(now));
    ResetStructureHash();
}
