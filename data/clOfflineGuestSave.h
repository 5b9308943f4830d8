#pragma once

#include "clDict.h"
#include "clLocalTransaction.h"

#include <QString>
#include <QStringList>

class QSqlQuery;
class clDB;

// Stores a guest record in the local replica while the server cannot take
// it, and queues a "GU" row. A new guest gets the next temporary negative
// number. An existing guest row is updated, not replaced, so columns the
// record does not carry keep their values. Detail fields are written from
// their "detail<type>-<n>" keys; a field the record does not carry, or
// carries as unused in the current language, keeps its stored value.
// A guest the server knows keeps the version it started from
// (clOfflineBase). Everything happens in one transaction.
class clOfflineGuestSave
{
public:
    // key: the request key the change was sent with, if it was; base: the
    // guest as the caller read it (deciphered), when it did.
    clOfflineGuestSave(clDB &db, const clGuestDict &record, const QString &key,
                       const clGuestDict &base = clGuestDict());

    // The guest's number; 0 when nothing was saved.
    int save();

private:
    void writeGuestRow();
    void writeDetails();
    void writeDetailType(const QSqlQuery &type);
    QStringList storedFields(const QString &type);

    clDB &m_db;
    const clGuestDict &m_record;
    QString m_key;
    const clGuestDict m_base;
    clLocalTransaction m_tx;
    int m_gastId = 0;
};
