#pragma once

#include "clDict.h"
#include "clSpecialCommand.h"

#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>

class clDB;
class moCommon;

// The update pass: every 15 seconds, and whenever a part of the program asks
// for it, one pass sends the station's lastsync to "getupdate.php", runs the
// reply's script on the replica, prints confirmations of online bookings
// where the station prints locally, and tells the main window by signals what
// to redraw. A failed pass is repeated at once up to three times; then the
// station logs in again and, when that fails too, goes offline.
class thUpdate : public QThread
{
    Q_OBJECT

public:
    // What a pass needs of the server link; the constructor fills it from
    // the data layer, tests put a scripted server in its place.
    struct ServerLink
    {
        std::function<bool()> isOnline;
        std::function<clDict(const clDict &params)> sendUpdateRequest;
        std::function<void()> reconnect;
        std::function<bool()> stationLogin;
        std::function<void(const QString &reason)> goOffline;
        std::function<void(int resNr, int blockId, const QString &actionText, bool withRecord,
                           const QString &formerArrival)>
            printConfirmation;
    };

    // What the pass needs to print online bookings' confirmations. Printing
    // lives above the data layer, so the program installs it at start;
    // without it online bookings are announced but not printed.
    struct ConfirmationPrinter
    {
        std::function<void(const QString &folder)> pruneOutputFiles;
        std::function<void(int resNr, int blockId, const QString &actionText, bool withRecord,
                           const QString &formerArrival)>
            print;
    };
    static void setConfirmationPrinter(const ConfirmationPrinter &printer);

    explicit thUpdate(clDB *db);
    ~thUpdate() override;

    void setServerLink(const ServerLink &link) { m_Link = link; }

    // Asks for a pass and returns after a pass that started after the call
    // has ended. The GUI thread waits in an event loop; without a running
    // thread it returns at once.
    void UpdateAndWait();
    void Stop();
    // Stop plus the wait for the thread's end (the GUI thread in an event
    // loop, so that a pass that needs it can finish).
    void StopAndWait();
    // One pass; true when it read the server's feed into the replica.
    bool processSync();
    // Whether the last pass that ended read the feed: after a pass that
    // could not, the replica may miss a change another station made.
    bool lastPassRead();
    // The server hands its commands for the station to whichever read of
    // the feed comes first: they run as a pass's do, from the event loop.
    void passOnCommands(const clDict &reply);

    static QString actionText(const QString &letter);

public slots:
    void StartUpdate();

signals:
    void signalRefreshBedlist();
    void signalRefreshCCActions();
    // The pass removed guests: an open editor that names one tells the user.
    void signalGuestsRemoved();
    void signalRefreshData(bool bFromUpdateThread);
    void signalSpecialCommandRecieved(clSpecialCommand *spezialCommand);
    // After every pass; wakes waiters in the GUI thread.
    void signalPassFinished();

protected:
    void run() override;

private:
    ServerLink defaultLink();
    bool applyReply(clDict &reply);
    static clSpecialCommand *commandOf(const clDict &reply);
    void handleFailure(const clDict &reply);
    void loginAgain();
    void processOnlineBookings(const clDict &reply, const QString &filter);
    QList<int> deletedReservations(const clDict &reply) const;
    static bool containsAfterStart(const QString &script, const QString &text);
    static bool namesCardTable(const QString &script);
    // The script stores a guest's own row (her name, her remark).
    static bool writesGuests(const QString &script);
    quint64 passesFinished();

    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_RetryCount{3};
    QSemaphore m_PassSemaphore;
    // Guards the pass counters; waiters of other threads sleep on the
    // condition.
    QMutex m_PassMutex;
    QWaitCondition m_PassFinished;
    quint64 m_PassesStarted = 0;
    quint64 m_PassesFinished = 0;
    bool m_LastPassRead = false;
    QMutex m_PermitMutex;
    clDB *m_pDB;
    moCommon *m_pCommon;
    ServerLink m_Link;
};
