#pragma once

#include <QSqlDatabase>
#include <QString>

namespace server {

// Commands an administrator queues for one station of a hostel (show a
// message, download anew, check the version, restart). The update feed sends
// each command once, with the station's next pass; the table lives in the
// hostel file next to the change log.
class ServerCommandQueue
{
public:
    struct Command
    {
        QString stationName;
        QString cmd;
        QString data;
        QString num;
    };
    // The four texts of a feed reply, lists in the stations' format.
    struct Batch
    {
        QString cmd;
        QString data;
        QString datum;
        QString num;
        bool isEmpty() const { return cmd.isEmpty(); }
    };

    static bool ensureTable(const QSqlDatabase &db);
    // Refuses a command whose texts hold a ",", the stations' list separator.
    static bool isSendable(const Command &command);
    static bool queue(const QSqlDatabase &db, const Command &command);
    // The station's unsent commands, marked as sent.
    static Batch take(QSqlDatabase &db, const QString &stationName);
};

} // namespace server
