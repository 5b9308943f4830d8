#pragma once

#include <QMap>
#include <QString>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace server {

// Scripted misbehaviour for tests: the next requests (of one endpoint, or of
// any when the endpoint is empty) are answered badly. Faults are used up in
// the order they were added.
class FaultInjector
{
public:
    enum class Kind {
        // The status line and headers go out, then the connection is closed
        // before the announced body: the client sees the remote host close
        // the connection. (A close before any byte lets Qt resend the
        // request on its own, see Drop.)
        CloseConnection,
        // The answer comes after delayMs.
        Delay,
        // HTTP status `status` with a short text body instead of the answer.
        HttpStatus,
        // "invalid session" instead of the answer of an endpoint that needs
        // a session, even for a live one.
        InvalidSession,
        // The request is handled and its change committed, then the
        // connection is cut as with CloseConnection: a lost confirmation.
        CommitThenClose,
        // The request is handled and committed; the answer goes out after
        // delayMs, or when the held answers are released.
        CommitThenDelay,
        // The request is taken and never answered: the connection stays open
        // until the server stops or the test releases it (then it is closed
        // without an answer).
        NoAnswer,
        // The request is read in full, not handled, and the connection is
        // closed before any byte of the answer. Qt's HTTP layer takes such a
        // close for a connection that went stale and posts the request again
        // unless its body cannot be read a second time.
        Drop,
        // The request is read in full, handled and committed, then the
        // connection is closed before any byte of the answer, as with Drop.
        CommitThenDrop,
        // The request is not handled; the answer is the one a handler that
        // failed gets ("res" "error", "internal error"): nothing is stored.
        ServerFailure,
        // The request is not handled; the answer refuses it for reason
        // ("res" "ok" with the reason under "error"), as a server that will
        // not take the change says so: nothing is stored.
        Refusal,
    };

    struct Fault
    {
        Kind kind = Kind::CloseConnection;
        int times = 1;
        int delayMs = 0;
        int status = 0;
        // One endpoint, several separated by "|", or empty for any.
        QString endpoint;
        // Matching requests let through before the fault applies: the fault
        // hits the (skip + 1)-th.
        int skip = 0;
        QString reason = {};
        // When given, only a request whose form holds value under field
        // (one record's sends among the endpoint's) matches.
        QString field = {};
        QString value = {};
    };

    void add(const Fault &fault);
    void closeConnection(int times, const QString &endpoint = QString());
    void delayAnswer(int delayMs, int times = 1, const QString &endpoint = QString());
    void answerStatus(int status, int times = 1, const QString &endpoint = QString());
    void answerFailure(int times = 1, const QString &endpoint = QString());
    void refuse(const QString &reason, int times = 1, const QString &endpoint = QString());
    // The endpoint's next request for one record (value under field) is refused for reason.
    void refuseRecord(const QString &reason, const QString &endpoint, const QString &field, const QString &value);
    void invalidSessionOnce(const QString &endpoint = QString());
    // The nth request (of the endpoint, or of any) commits and loses its answer.
    void commitThenClose(int nth, const QString &endpoint = QString());
    // The nth request commits and its answer waits delayMs; clear() drops it.
    void commitThenDelay(int nth, int delayMs, const QString &endpoint = QString());
    // Also ends the delays still running: the requests they hold belong to
    // a script that is over and must not take the next script's faults.
    void clear();

    void noAnswer(int times = 1, const QString &endpoint = QString());
    void drop(int times = 1, const QString &endpoint = QString());
    // The nth request commits, and the connection closes before its answer.
    void commitThenDrop(int nth, const QString &endpoint = QString());

    // Parses "close:3@getupdate.php", "delay:25000", "status:500x2@login.php",
    // "invalid-session@getupdate.php", "commit-close:4@updatereservation.php",
    // "no-answerx50@getupdate.php", "drop@chargecardcustomer.php",
    // "commit-drop:1@chargecardcustomer.php", "failurex2@updategast.php": kind, value, "x" + times,
    // "@" + endpoint. The value of commit-close and commit-drop names the
    // request it hits (the 4th of the endpoint in the first example).
    static std::optional<Fault> parse(const QString &spec);

    // The next close, delay or status fault for this endpoint, used up once.
    std::optional<Fault> takeTransportFault(const QString &endpoint);
    // The same, and the faults that act after the handler has committed;
    // fields are the request's form.
    std::optional<Fault> takePostFault(const QString &endpoint, const QMap<QString, QString> &fields);
    bool takeInvalidSession(const QString &endpoint);

    // Waits out a delay; returns early once the server stops. False when
    // the faults were cleared meanwhile: the request is then to be dropped.
    bool sleep(int delayMs);
    void wakeSleepers();
    // Requests waiting out a delay now, and faults not yet used up.
    int delayedRequests();
    int pendingFaults();

    // Holds an unanswered request until the server stops, releaseHeld() or
    // clear(); heldCount() is the number of requests held right now.
    void hold();
    void releaseHeld();
    int heldCount();

    // A server of an older kind: it does not read "crosschange_hold", so a
    // change made elsewhere since the station's stamp is overwritten and only
    // reported ("crosschange"), nor does its login answer name it. Stays
    // until switched off; clear() keeps it. A station learns the kind at its
    // next login.
    void ignoreCrossChangeHold(bool ignore) { m_ignoreHold = ignore; }
    bool ignoresCrossChangeHold() const { return m_ignoreHold; }
    // A server of an older kind: a saved reservation's answer names its
    // res_nr but not its reservation_id. Stays until switched off.
    void omitReservationId(bool omit) { m_omitReservationId = omit; }
    bool omitsReservationId() const { return m_omitReservationId; }

private:
    enum class Stage { Transport, Post, Session };
    std::optional<Fault> take(const QString &endpoint, Stage stage,
                              const QMap<QString, QString> &fields = QMap<QString, QString>());
    static bool belongsTo(Kind kind, Stage stage);
    static bool matches(const Fault &fault, const QString &endpoint, const QMap<QString, QString> &fields);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    quint64 m_generation = 0;
    int m_sleeping = 0;
    int m_held = 0;
    quint64 m_releases = 0;
    QVector<Fault> m_faults;
    std::atomic<bool> m_ignoreHold{false};
    std::atomic<bool> m_omitReservationId{false};
};

} // namespace server
