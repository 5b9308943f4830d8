#pragma once

#include "clDict.h"
#include "clFieldCipher.h"
#include "sqlQueryReaders.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <memory>

class clLocalReader;
class clViewInfo;
class moCommon;
struct sqlite3;

// The local SQLite file of one hostel: the replica of the server's tables and
// the station's own tables ltlokal, ltqueue and tlanguage.
//
// Every thread runs its statements on a connection of its own, named
// "SelvarinSQLDataBase_" + the thread id and created by its first statement.
// A worker thread closes it with closeThreadConnection() before it ends.
//
// Statements take their values as bound parameters: "?" placeholders in the
// text and the values, in order, in a QVariantList. The last error is kept
// per thread, so a report always carries the error of its own statement.
class clLocalDB : public QObject
{
    Q_OBJECT

public:
    clLocalDB(const QString &dbName, const QString &folder, const QString &previousFolder,
              const QString &loginName, const QString &password);
    ~clLocalDB() override;

    // True once the file has been opened (false when opening failed).
    bool isOpen() const { return !m_DBFile.isEmpty(); }
    QString dbFile() const { return m_DBFile; }

    // Connections
    QSqlDatabase getDatabaseObj();
    QString connectionName() const;
    void closeThreadConnection();
    QStringList openConnections() const;
    // The thread that reads beside the GUI thread on a connection of its
    // own, started at the first call.
    clLocalReader *reader();
    // The calling thread's connection is inside a transaction: changes it
    // made are not committed yet, and other connections do not see them.
    bool hasOpenTransaction();

    // Statements
    bool SQLQuery(const QString &statement, const QVariantList &values = QVariantList());
    void execStatement(const QString &statement);
    // Runs every statement of the script; false when any of them failed.
    bool SQLMultiQuery(const QString &script);
    // The same for a script in UTF-8, run through SQLite's own interface
    // from the bytes, without a text of the script or of its statements;
    // the same statements, results, errors and log lines.
    bool SQLMultiQueryUtf8(const QByteArray &script);
    // forwardOnly: rows are read once, in order, and not kept.
    QSqlQuery Query(const QString &statement, const QVariantList &values = QVariantList(),
                    bool forwardOnly = false);
    QVariant QueryValue(const QString &statement, const QVariantList &values = QVariantList());
    clDict QueryRecord(const QString &statement, const QVariantList &values = QVariantList());
    void QueryKeyValueMap(const QString &statement, clDict &map,
                          const QVariantList &values = QVariantList());
    void QueryRowsMap(const QString &statement, clDict &map,
                      const QVariantList &values = QVariantList());
    bool TableExists(const QString &table);
    // The indexes of the station's own statements on the replica's tables
    // (the side lists' days, the grid's day columns), which the server's
    // tables come without; a download makes the tables anew and must run it
    // again.
    static QString replicaIndexScript();

    // Error text of the calling thread's last statement; empty after success.
    QString lastError() const;
    // Returns the calling thread's last error and forgets it.
    QString takeLastError();

    // Splits a script at ";" outside quoted texts, quoted names and comments.
    static QStringList splitScript(const QString &script);
    // The same parts as references into the script.
    static QVector<QStringRef> scriptStatements(const QString &script);

    // Field cipher
    QString Encrypt(const QString &text) const { return m_Cipher.encrypt(text); }
    QString Decrypt(const QString &text) const { return m_Cipher.decryptAny(text); }

    // Local values and hostel settings
    QString getValue(const QString &name);
    int getValueInt(const QString &name);
    bool setValue(const QString &name, const QString &value, bool encrypt);
    QString getHostelSetting(const QString &key);
    clViewInfo GetViewInfo(int number);
    void registerGuestFieldSQL(const QString &settingKey);
    QStringList guestFieldSQL() const { return m_GuestFieldSQL; }

private:
    QSqlDatabase openNewConnection(const QString &name, const QString &logPrefix);
    QSqlDatabase connectionStandard(const QString &name);
    QSqlDatabase connectionReopening(const QString &name);
    void setLastError(const QString &text);
    bool runStatement(QSqlQuery &query, const QString &statement, const QVariantList &values);
    bool runUtf8Statement(sqlite3 *handle, const char *statement, int length);
    void createOwnTables(const QString &loginName, const QString &password);
    void writeInitialValues(const QString &loginName, const QString &password);
    static void copyFromPreviousFolder(const QString &fileName, const QString &folder,
                                       const QString &previousFolder);

    QString m_ConnectionBase;
    mutable QMutex m_ConnMutex;
    moCommon *m_pCommon;
    clFieldCipher m_Cipher;
    mutable QMutex m_ErrorMutex;
    QHash<Qt::HANDLE, QString> m_LastError;
    QString m_DBFile;
    QStringList m_GuestFieldSQL;
    QStringList m_OpenConnections;
    std::unique_ptr<clLocalReader> m_reader;
};
