#pragma once

#include <QString>

class QObject;

// The options of one server request. A plain value, copied wherever it goes.
struct moreNetworkParameter
{
    // The reply is a document, not a record list.
    bool download = false;
    // Write the document into a file (read only together with download).
    bool toFile = false;
    // Sent as "id_db_benutzer"; -1 sends the request without a user.
    qint32 userId = 0;
    // Time-out of one attempt; 0 waits until the transfer ends.
    qint32 timeoutMs = 1000;
    QString pwdCrypt;
    QString stationName;
    QString session;
    // Target file of a download; empty takes the last segment of the URL.
    QString fileName;
    // Not owned; gets downloadProgress(qint64,qint64) while the transfer runs.
    QObject *progressReceiver = nullptr;
    // A change that must not reach the server twice (a card charge): one
    // attempt, not repeated after a cut connection nor after a re-login.
    bool sendOnce = false;
    // The reply's values stay the UTF-8 bytes they came in (QByteArray)
    // instead of texts: a dump chunk is run from them as it came.
    bool utf8Values = false;
};
