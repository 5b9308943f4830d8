#pragma once

#include "clDict.h"
#include "moreNetworkParameter.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The byte-exact shape of a request body and of the two reply forms of the
// booking server. Pure functions, so that the format can be checked without
// a network.
class clServerFormat
{
public:
    // Puts the six session fields into params (replacing the caller's values),
    // builds the query text, stores its MD5 under "checksum" and returns the
    // body: the query text, "&checksum=" and the 32 digits, as UTF-8.
    static QByteArray buildPostData(clDict &params, const moreNetworkParameter &more,
                                    const QString &version, const QString &systemInfo);

    // The query text the checksum covers ("checksum" itself left out).
    static QString checksumText(const clDict &params);

    // Reply bytes as text: UTF-8 up to the first NUL byte.
    static QString decodeBody(const QByteArray &bytes);
    // The reply's bytes up to the first NUL byte (shared, not copied, when
    // there is none).
    static QByteArray bodyBytes(const QByteArray &bytes);

    // A record list: U+0002 between records, U+0003 between key and value.
    static clDict parseRecordReply(const QString &text);
    // The same read from the reply's bytes (up to the first NUL byte), its
    // values and "rawData" kept as the UTF-8 they came in (QByteArray):
    // a dump chunk is run from them. Bytes that are not plain UTF-8 are
    // read as their text.
    static clDict parseRecordBytes(const QByteArray &bytes);
    // The same for bytes the caller hands over, read without "rawData" and
    // without a copy of their largest value (a dump chunk's script, many
    // megabytes of memory touched anew): that value is moved to their front
    // in place, and bytes is left empty. Bytes that are not plain UTF-8 or
    // hold no "res" record are read by parseRecordBytes and stay as they
    // were: the caller tells them.
    static clDict takeRecordBytes(QByteArray &bytes);

    // A document without a target file.
    static clDict parseDocumentReply(const QString &text);

    // The text in place of a reply whose attempt ran out of time, and the
    // test for it: the server took the request and never answered.
    static QString timeoutText(int timeoutMs);
    static bool isTimeout(const clDict &reply);

    // The field that carries the request's checksum.
    static const QString checksumKey;

    static const QChar recordSeparator;
    static const QChar valueSeparator;

private:
    // A record's key and where its value lies in the body.
    struct RecordSpan
    {
        QString key;
        int start;
        int length;
    };
    static QVector<RecordSpan> recordSpans(const QByteArray &body);
};
