#pragma once

#include "clDict.h"

#include <QCoreApplication>
#include <QString>

// What the user waits for while a request to an endpoint runs, in the
// user's words (the wait notice shows it); the endpoint's name never.
class clServerWaitText
{
    Q_DECLARE_TR_FUNCTIONS(clServerWaitText)

public:
    // endpoint: the request's file name ("updatereservation.php") or its
    // whole address.
    static QString forEndpoint(const QString &endpoint);
    // The same, naming the reservation the request is about, when it names one.
    static QString forRequest(const QString &endpoint, const clDict &params);
    // A wait for the server that serves no one request (a free worker, a
    // background request).
    static QString general();
    static QString connectionTest();
    static QString fileDownload();
};
