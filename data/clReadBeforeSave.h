#pragma once

#include "clDict.h"

#include <QSet>
#include <QString>
#include <QStringList>

class clDB;
class clRemoteDB;

// A server of an older kind does not read the hold: it stores a save over
// another station's change and says so only afterwards, when no save can
// take the money back. With such a server a save that books money first
// reads the stay as the server holds it now and, changed since the version
// the change was made on, is answered here as the hold answers it: the
// stamp the stay has now and that version behind "server_". The replica
// does not know the station that changed it, unless the stamp is one this
// station's own save received. A change between the read and the save is
// still stored over and told afterwards.
class clReadBeforeSave
{
public:
    // The editor's and the group dialog's saves: the replica after one
    // update pass holds the server's stay. After a pass that could not read
    // the feed it may not: held is then empty, nothing being known of the
    // stay as the server holds it.
    static bool heldInReplica(clDB &db, const clReservationDict &record, clDict &held);
    // The replay's and the conflict list's sends, whose replica may hold
    // this station's own change of the stay still: the update feed is run
    // onto the replica, the stay read, and all of it taken back. When the
    // feed cannot be read, held is its failed answer.
    static bool heldOnServer(clDB &db, clRemoteDB &remote, const clReservationDict &record, clDict &held);
    // The stay as the server holds it now, when it changed there since the
    // replica's last update pass: otherwise the replica's is the server's
    // but for this station's own changes not sent yet. feedFailed tells
    // the one from the other when the feed could not be read.
    static bool serverStay(clDB &db, clRemoteDB &remote, int resNr, clReservationDict &stay,
                           bool *feedFailed = nullptr);
    // The answer of a save held by the server's version stored.
    static clDict heldBy(clDB &db, const clReservationDict &stored);
    // The stamp the server gave a save of this station's, from its answer.
    static void noteOwnSave(const clDict &reply);

private:
    static bool readsFirst(const clReservationDict &record);
    static bool changedSince(const clReservationDict &record, const clReservationDict &stored);
    static bool readStay(clDB &db, clRemoteDB &remote, int resNr, clReservationDict &stay, clDict &reply);
    static bool readFeed(clDB &db, clRemoteDB &remote, QSet<QString> &changed, QStringList &scripts,
                         clDict &reply);
    static void runScripts(clDB &db, const QStringList &scripts);

    static QSet<QString> s_ownSaves;
};
