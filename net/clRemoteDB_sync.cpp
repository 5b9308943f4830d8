/*
 * Asks the server for its database hash and fetches the chunks of a database dump, both through
 * SendRequest.
 */
#include "clRemoteDB.h"

bool clRemoteDB::GetDbHash(QString &hash)
{
    const clDict reply = SendRequest(QStringLiteral("dbhash.php"), clDict(), false, false,
                                     QString(), true);
    // hash is written only when the reply is "ok" and keeps its old value otherwise.
    const bool ok = reply.value(QStringLiteral("res")).toString() == QLatin1String("ok");
    if (ok)
        hash = reply.value(QStringLiteral("hash")).toString();
    return ok;
}

clDict clRemoteDB::DownloadDump(int index, const QString &hashStructureTable)
{
    // This form takes the default RequestOptions().
    return DownloadDump(index, hashStructureTable, RequestOptions());
}

clDict clRemoteDB::DownloadDump(int index, const QString &hashStructureTable,
                                const moreNetworkParameter &options)
{
    return SendRequest(QStringLiteral("dump.php"),
                       clDict{{QStringLiteral("index"), index},
                              {QStringLiteral("HashStructureTable"), hashStructureTable}},
                       options);
}
