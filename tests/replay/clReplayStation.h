#pragma once

#include "clDict.h"

#include "FaultInjector.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class QProcess;
class clAnswerScript;
class clDB;
class clNetLink;
class clRemoteDB;
class clServerView;
class clTestServer;
class clTestUser;

namespace server {
class BookingServer;
class RequestJournal;
} // namespace server

// A station of the demo hostel against the real local booking server, for
// the replay, service and page tests. The server can be stopped and started
// again on the same port and data, as a server that goes away and comes back.
// The update pass is stood in for by running the server's change log on the
// station's replica (what the update feed sends); a save's wait for the pass
// runs it while the station is online, as the program's pass does.
class clReplayStation
{
public:
    clReplayStation();
    ~clReplayStation();

    bool isReady() const { return m_ready; }

    clDB *db() const;
    clRemoteDB *remote() const;
    server::BookingServer &server();
    server::RequestJournal &journal();
    server::FaultInjector &faults();
    clAnswerScript &answers() { return *m_answers; }
    QString hostPort() const;
    QString caFile() const;

    // The station's user (1, "admin", all rights) is the logged-in one again.
    void useStationUser();
    // A user of the demo hostel as the server knows it, with its stored
    // password form, for requests the server grants by the user's rights
    // ("admin" holds all, "frontdesk" lacks "ShowCC"); with mayChange false
    // the station refuses every right it is asked for.
    void useUser(const QString &loginName, bool mayChange);
    // Before each test: the station's user, no answers and no server fault
    // left over from the last test, and online again. False when the station cannot reconnect.
    bool prepareTest();

    void stopServer();
    bool startServer();

    // Station login and replay through the reconnection, as after a break.
    bool reconnect();
    void goOffline(const QString &reason);
    // The nth request to endpoint commits and its answer is lost, also to
    // the network layer's repeats: the station goes offline.
    void loseAnswer(const QString &endpoint, int nth = 1);
    void applyServerChanges();
    // A guest of this name stored online whose note this station changes
    // offline while desk2 deletes her; back online, the replay lists the
    // change. Her number; 0 when a step failed.
    int guestChangedHereDeletedThere(const QString &name);
    // Runs once, right after the next update pass a save or an action of
    // this station waits for (in the GUI thread): another station's change
    // that lands between the pass and the write that follows it.
    void afterNextPass(const std::function<void()> &change) { m_afterPass = change; }

    QVariant serverValue(const QString &sql, const QVariantList &values = {});
    // What the server's price tables ask for a night of a person of the age
    // group (0: the first) on a bed of a dormitory; empty when they hold no
    // such price.
    QString serverTablePrice(int bed, const QDate &night, int ageGroup = 0);
    bool serverExec(const QString &sql, const QVariantList &values = {});
    // An online interface booked the reservation as it stands and paid
    // (payment: its record's text): the record, and each person the
    // reservation holds marked as one of those it paid for, on the server
    // and in the replica alike, as the server's interface writes them.
    bool bookedByInterface(int resNr, const QString &payment);
    // Two persons from the bed index on for two nights at 21.30 a night
    // each, stored and booked by the interface, which paid 85.20 (15
    // percent commission, 12.78); the reservation's number, 0 on failure.
    int interfacePaidPair(int bedIndex, int dayOffset);
    // The server's calendar without the night (a stay over it is refused),
    // and with it again; false when a step failed.
    bool dropCalendarNight(const QDate &night);
    bool restoreCalendarNight();
    // The rows of the server's payments list of a day (from its 00:00 to the
    // next day's), as the list prints them.
    QVector<QStringList> serverPaymentsList(const QDate &day);
    // The station holding the server's lock of a record; empty when none does.
    QString lockHolder(const QString &table, int id);
    // Another station ("desk2") holds the server's lock of a reservation.
    bool lockElsewhere(int resNr);

    // Another station of the hostel, logged in under its own name, sends
    // the request; this station's replica does not learn of it. The
    // server's answer; empty when the other station could not log in.
    clDict sendAsOtherStation(const QString &stationName, const QString &endpoint, const clDict &params);
    // The same from a station whose whole stored name (base name, "_" and
    // its hash) is fullName: another machine may bear this one's base name.
    clDict sendAsStationNamed(const QString &fullName, const QString &endpoint, const clDict &params);
    // How the question about a held answer names the other station's change
    // (its station and the server's stamp of it), and the questions shown
    // so far that name such a change.
    static QString changeNamed(const QString &stationName, const QString &stamp);
    QStringList questionsAboutChangeAt(const QString &stationName, const QString &stamp) const;

    // "<action><id_element>" of the offline queue, in queue order.
    QStringList queueRows() const;
    // The endpoints of the POST requests since the journal was last cleared,
    // each with the field named, e.g. "updatereservation.php res_nr=0".
    QStringList sent(const QString &field = QString()) const;
    // The request keys that went to endpoint with requests that differ in
    // more than the transport's fields (a key sent again after a lost answer
    // carries the same request), and the sends without a key, as "".
    QStringList keysOfDifferentRequests(const QString &endpoint) const;

    // A page of the server as a browser gets it (GET, the server's CA trusted).
    QByteArray fetchPage(const QString &url);
    // Fields posted to a page of the server as a browser posts a form.
    QByteArray postPage(const QString &page, const clDict &fields);
    // The station's signed page of params opened as the browser opens it
    // (the station's own page that posts the signed fields), its form filled
    // in and sent as a browser sends it: its fields (hidden ones as the page
    // wrote them) with the typed values put in, posted to the form's action.
    // The answer; empty when the page has no form that posts.
    QByteArray submitForm(const QString &page, const clDict &params, const QMap<QString, QString> &typed);
    // The same for a page already fetched from address.
    QByteArray submitPage(const QString &address, const QByteArray &page, const QMap<QString, QString> &typed);
    // A page the station wrote into a file for the browser, whose form posts
    // itself at once, opened as a browser opens it: the answer of the page
    // it posts to, whose address goes to address.
    QByteArray openPostingPage(const QString &fileName, QString &address);

    // Another station of the same hostel in the same process: the replica as
    // a file (with where the server's change log stands for it), and back.
    void saveReplica(const QString &file, int *changeCursor = nullptr);
    void loadReplica(const QString &file, int changeCursor);
    int changeCursor() const;

    // Replays the replica file "velmarquist.db" in folder in a process of its
    // own (the test program started with childArgument); with killAt > 0 the
    // process is killed while the server holds the answer to its killAt-th
    // request, which the server has committed; with endpoints ("a.php|b.php")
    // only the requests to those count. False when the process did not end
    // with its queue replayed (or, with killAt, was not held).
    bool replayInChild(const QString &folder, int killAt, const QString &endpoints = QString());
    // The same, killed while the server holds the answer of the request the
    // fault (a commit then a delay) names: one record's send, say.
    bool replayInChildKilledAt(const QString &folder, const server::FaultInjector::Fault &hold);
    // The same until the queue is empty, at most three runs.
    bool replayInChildUntilEmpty(const QString &folder);
    // This station's replica replayed in a program of its own killed as
    // replayInChild kills it, then in programs started again until its
    // queue is empty, and taken back. False when a step failed.
    bool replayKilledThenResumed(int killAt, const QString &endpoints);
    static QString childArgument() { return QStringLiteral("--replay-station"); }
    // The child's side: reconnects the station of the folder, which replays
    // its queue. The exit code is 0 when the station ended online.
    static int runChild(const QStringList &arguments);

    // The real update pass from the server's last change on, in place of
    // the stand-in above; the caller stops it (clDB::StopUpdateThread).
    void startUpdatePass();
    // The server's users and login levels in the replica, so that a user
    // logs in and is granted rights as on a station after its download.
    void copyLogins();

    // Free regular beds and a first day far enough ahead of the demo data.
    QList<int> beds() const { return m_beds; }
    QDate firstDay() const { return m_firstDay; }
    clDict newRecord(int bedIndex, int persons, int dayOffset, int nights, int guestId = 0);
    // The record with one more new payment of the hostel's first payment type.
    clDict withPayment(clDict record, const QString &amount, const QString &text);
    // This station cancels the reservation online, the update pass brings
    // that (its own cancellation lists nothing), and desk2 opens it again as
    // it was booked, with remark when given: the version desk2 sent; empty
    // when a step failed.
    clDict cancelHereReopenAtDesk2(int resNr, const QString &remark = QString());
    // Reservation numbers the demo data holds, ascending.
    QList<int> demoReservations(int count);

private:
    bool startChild(QProcess &child, const QString &folder);
    void updatePass();
    void copyServerTables();
    QByteArray fetch(const QString &url, const QByteArray &body, bool post);

    std::unique_ptr<clTestServer> m_server;
    std::unique_ptr<clNetLink> m_link;
    std::unique_ptr<clTestUser> m_user;
    std::unique_ptr<clAnswerScript> m_answers;
    std::unique_ptr<clServerView> m_view;
    bool m_ready = false;
    QList<int> m_beds;
    QDate m_firstDay;
    std::function<void()> m_afterPass;
    clDict m_droppedNight;
};
