#pragma once

#include "clDict.h"

#include <QList>
#include <QString>

// The hostel list an administrator's server login returns: entries numbered
// 1, 2, ... ("h_", "i_", "u_", "lc_" followed by the number) up to the first
// number without a name. The login suffix and the hostel id become part of a
// local database file name, so an entry whose parts are not plain (letters,
// digits, "-") is left out.
class clHostelList
{
public:
    struct Entry
    {
        int number = 0;
        int hostelId = 0;
        QString text;
    };

    explicit clHostelList(const clDict &reply);

    static bool isPlainPart(const QString &text);

    bool loginAccepted() const;
    int level() const;
    bool hasFirstEntry() const;
    // The listed entries in reply order; skipped ones are logged.
    QList<Entry> entries() const;
    // The row of the last entry with the hostel id, else the last row.
    static int preselectRow(const QList<Entry> &entries, int hostelId);
    // The entry the demonstration road uses: the first with hostel id 44,
    // else entry 1; 0 when that entry cannot name a database.
    int demoEntry() const;
    bool isUsable(int number) const;
    // "s" or "t", the hostel id, "_" and the login suffix; empty when the
    // entry is missing or not plain.
    QString databaseName(int number, bool testSystem) const;
    QString stationLoginName(const QString &adminLogin, int number) const;
    QString stationPassword() const;

private:
    QString value(const QString &prefix, int number) const;
    bool has(const QString &prefix, int number) const;

    clDict m_reply;
};
