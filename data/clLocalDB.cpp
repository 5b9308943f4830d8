#include "clLocalDB.h"

#include "clChangedReservations.h"
#include "clLocalReader.h"
#include "clMutexGuard.h"
#include "moCommon.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace {

QString threadIdText()
{
    return QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

const char *const guestFieldSettings[] = {
    "SearchableGuestField", "ForceMainGuestField1", "ForceMainGuestField2",
    "ForceMainGuestFieldCheckin1", "ForceMainGuestFieldCheckin2",
};

// The placeholder has as many characters as the "_" + hash ending that the
// station login cuts off a stored station name before offering it.
const char stationNameFiller[] = "123456789 123456879 123456789 123";

// Page cache of each connection, in KiB: a large hostel's replica (about
// 30 MB for 60 000 reservations) fits, memory is only taken as pages are read.
const int pageCacheKiB = 64 * 1024;

// The replica is read through a memory map of up to this many bytes: a
// connection's first statements over a large hostel (the main window's first
// grid load) otherwise copied every page from the file into pages allocated
// one by one, which took most of the window's set-up.
const qint64 mappedBytes = qint64(1) << 30;

} // namespace

clLocalDB::clLocalDB(const QString &dbName, const QString &folder, const QString &previousFolder,
                     const QString &loginName, const QString &password)
    : m_ConnectionBase(QStringLiteral("SelvarinSQLDataBase"))
    , m_pCommon(moCommon::instance())
{
    QSqlDatabase construction = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_ConnectionBase);
    const QString fileName = dbName + QLatin1String(".db");
    if (osId() == 3)
        copyFromPreviousFolder(fileName, folder, previousFolder);

    const QString path = QFileInfo(QDir(folder), fileName).absoluteFilePath();
    construction.setDatabaseName(path);
    if (!construction.open()) {
        m_pCommon->Quit();
        return;
    }
    m_DBFile = path;
    createOwnTables(loginName, password);
    // A replica of an earlier version has no indexes of its own yet, nor a
    // list of changed reservations.
    if (TableExists(QStringLiteral("treservation"))) {
        SQLMultiQuery(replicaIndexScript());
        clChangedReservations::create(*this);
    }
    for (const char *setting : guestFieldSettings)
        registerGuestFieldSQL(QLatin1String(setting));
    // A file without replica tables yet has no hostel settings; that is no
    // error of the caller's next statement.
    takeLastError();
}

clLocalDB::~clLocalDB()
{
    // Its thread closes its own connection.
    m_reader.reset();
    if (!m_OpenConnections.isEmpty()) {
        qDebug() << "~clLocalDB: number of open connections: " << m_OpenConnections.size();
        for (const QString &name : qAsConst(m_OpenConnections)) {
            qDebug() << "close connection" << name;
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        m_OpenConnections.clear();
    }
    QSqlDatabase::database(m_ConnectionBase, false).close();
    QSqlDatabase::removeDatabase(m_ConnectionBase);
}

// Only on Windows did an earlier installation keep its files elsewhere; an
// existing file is never overwritten.
void clLocalDB::copyFromPreviousFolder(const QString &fileName, const QString &folder,
                                       const QString &previousFolder)
{
    if (previousFolder.isEmpty())
        return;
    const QString target = QDir(folder).filePath(fileName);
    const QFileInfo source(QDir(previousFolder).filePath(fileName));
    if (!QFileInfo::exists(target) && source.exists() && source.isFile())
        QFile::copy(source.filePath(), target);
}

void clLocalDB::createOwnTables(const QString &loginName, const QString &password)
{
    if (!TableExists(QStringLiteral("ltlokal"))) {
        execStatement(QStringLiteral("CREATE TABLE ltlokal(name text PRIMARY KEY, val text);"));
        writeInitialValues(loginName, password);
    }
    if (loginName.contains(QLatin1Char('.')) && !password.isEmpty())
        setValue(QStringLiteral("passwort"), password, true);
    if (!TableExists(QStringLiteral("ltqueue")))
        execStatement(QStringLiteral("CREATE TABLE ltqueue(queue_id INTEGER PRIMARY KEY AUTOINCREMENT, id_element INTEGER, action text, request_key text);"));
    // A file of an earlier version has no key column; it fails quietly
    // where the column exists.
    execStatement(QStringLiteral("ALTER TABLE ltqueue ADD COLUMN request_key text"));
    // The version of each reservation and guest changed offline that the change
    // started from, and the changes the replay kept aside for the user.
    if (!TableExists(QStringLiteral("ltbase")))
        execStatement(QStringLiteral("CREATE TABLE ltbase(res_nr INTEGER PRIMARY KEY, record BLOB, changed text);"));
    if (!TableExists(QStringLiteral("ltgastbase")))
        execStatement(QStringLiteral("CREATE TABLE ltgastbase(gast_id INTEGER PRIMARY KEY, record BLOB, changed text);"));
    if (!TableExists(QStringLiteral("ltconflict")))
        execStatement(QStringLiteral("CREATE TABLE ltconflict(conflict_id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                     " kind INTEGER, element INTEGER, other INTEGER, base BLOB, theirs BLOB,"
                                     " mine BLOB, their_station text, their_time text, my_station text,"
                                     " my_time text, request_key text, refusal BLOB);"));
    // The key of the choice's send, kept from the first send until its
    // answer is read; a file of an earlier version has no such column.
    execStatement(QStringLiteral("ALTER TABLE ltconflict ADD COLUMN request_key text"));
    // The server's refusal of the user's last choice; likewise.
    execStatement(QStringLiteral("ALTER TABLE ltconflict ADD COLUMN refusal BLOB"));
    // The reason the server gave when it refused the replay's second send of
    // a reservation it stored with a bed in conflict, kept with that conflict
    // until a save the server takes; told marks the reasons the desk was
    // told of already; station and refused_at, where and when it was sent.
    if (!TableExists(QStringLiteral("ltbedrefusal")))
        execStatement(QStringLiteral("CREATE TABLE ltbedrefusal(res_nr INTEGER PRIMARY KEY, reason text);"));
    execStatement(QStringLiteral("ALTER TABLE ltbedrefusal ADD COLUMN told INTEGER DEFAULT 0"));
    execStatement(QStringLiteral("ALTER TABLE ltbedrefusal ADD COLUMN station text"));
    execStatement(QStringLiteral("ALTER TABLE ltbedrefusal ADD COLUMN refused_at text"));
    // What each reservation send carried, by its request key, until the
    // queue row or the conflict choice of that key is gone.
    if (!TableExists(QStringLiteral("ltsent")))
        execStatement(QStringLiteral("CREATE TABLE ltsent(request_key text PRIMARY KEY, record BLOB);"));
    // The reservation a payment taken offline was typed on, when a
    // combination moved it to another before it was sent: the replay weighs
    // it against what that reservation was paid at other stations meanwhile.
    if (!TableExists(QStringLiteral("ltmovedpayment")))
        execStatement(QStringLiteral("CREATE TABLE ltmovedpayment(zahlung_id INTEGER PRIMARY KEY, res_nr INTEGER);"));
    // The stays a server of the older kind cancelled over another station's
    // change with the note naming a stay made here by its temporary number:
    // the server holds that note, the replica no longer holds the stay. Kept,
    // with the server's number for that stay once it is known (kept), until
    // the note on the server names it so: a replay stopped on the way names
    // them the next time.
    if (!TableExists(QStringLiteral("ltcombinednote")))
        execStatement(QStringLiteral("CREATE TABLE ltcombinednote(res_nr INTEGER PRIMARY KEY, temporary INTEGER,"
                                     " kept INTEGER);"));
    if (!TableExists(QStringLiteral("tlanguage")))
        SQLQuery(QStringLiteral("CREATE TABLE tlanguage(schluessel text PRIMARY KEY, text_de text, text_en text);"));
}

QString clLocalDB::replicaIndexScript()
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS treservation_ankunft ON treservation (ankunft);"
                          "CREATE INDEX IF NOT EXISTS treservation_abreise ON treservation (abreise);"
                          "CREATE INDEX IF NOT EXISTS treservation_erinnerung ON treservation (erinnerung);"
                          // The grid's day columns read each night's beds and
                          // persons from the index alone.
                          "CREATE INDEX IF NOT EXISTS tbelegung_night ON tbelegung (id_datum, id_bett, id_person);");
}

// The password is always stored enciphered, also in a new file.
void clLocalDB::writeInitialValues(const QString &loginName, const QString &password)
{
    QString station = QHostInfo::localHostName() + QLatin1Char('.') + loginName
        + QLatin1String(stationNameFiller);
    if (loginName.contains(QLatin1Char('.')))
        station.prepend(QLatin1String("Support "));
    setValue(QStringLiteral("station_name"), station, false);
    if (getValue(QStringLiteral("login_name")).isEmpty() && !loginName.isEmpty()) {
        setValue(QStringLiteral("login_name"), loginName, false);
        setValue(QStringLiteral("passwort"), password, true);
    }
}

QString clLocalDB::connectionName() const
{
    return m_ConnectionBase + QLatin1Char('_') + threadIdText();
}

QSqlDatabase clLocalDB::getDatabaseObj()
{
    clMutexGuard guard(&m_ConnMutex);
    const QString name = connectionName();
    if (m_pCommon->debugValue() == 0)
        return connectionStandard(name);
    return connectionReopening(name);
}

QSqlDatabase clLocalDB::connectionStandard(const QString &name)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, true);
        if (!db.isOpen()) {
            db.open();
            qDebug() << "db connection dead:" << name;
        }
        return db;
    }
    return openNewConnection(name, QString());
}

// The older way of the debug switch: a dead connection is dropped and made
// anew instead of reopened.
QSqlDatabase clLocalDB::connectionReopening(const QString &name)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return db;
        if (m_OpenConnections.contains(name)) {
            m_OpenConnections.removeAll(name);
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            qDebug() << "oldversion: db connection dead:" << name;
        }
    }
    if (!m_OpenConnections.contains(name))
        return openNewConnection(name, QStringLiteral("oldversion:"));
    return QSqlDatabase::database(name, false);
}

QSqlDatabase clLocalDB::openNewConnection(const QString &name, const QString &logPrefix)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_DBFile);
    if (db.open()) {
        // The grid and the side lists read the same pages of the replica in
        // every load; SQLite's default cache (2 MB) holds a few of them, and
        // the others were read from the file again each time, a cost that
        // swung with the system's file cache. The pages are kept as they are
        // first read, up to this size.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size=-%1").arg(pageCacheKiB));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size=%1").arg(mappedBytes));
        qDebug() << logPrefix + QLatin1String("localDB:getDatabaseObj: new connection") << name
                 << threadIdText();
        m_OpenConnections.append(name);
    } else {
        qWarning() << logPrefix + QLatin1String("Could not open DB:") << db.lastError().text();
    }
    return db;
}

void clLocalDB::closeThreadConnection()
{
    clMutexGuard guard(&m_ConnMutex);
    const QString name = connectionName();
    if (!QSqlDatabase::contains(name)) {
        qDebug() << "localDB: connection not found: " << name << threadIdText();
        return;
    }
    QSqlDatabase::database(name, false).close();
    m_OpenConnections.removeAll(name);
    QSqlDatabase::removeDatabase(name);
    qDebug() << "localDB: connection closed: " << name << threadIdText();
    QMutexLocker locker(&m_ErrorMutex);
    m_LastError.remove(QThread::currentThreadId());
}

clLocalReader *clLocalDB::reader()
{
    clMutexGuard guard(&m_ConnMutex);
    if (!m_reader)
        m_reader = std::make_unique<clLocalReader>(this);
    return m_reader.get();
}

QStringList clLocalDB::openConnections() const
{
    clMutexGuard guard(&m_ConnMutex);
    return m_OpenConnections;
}

QString clLocalDB::lastError() const
{
    QMutexLocker locker(&m_ErrorMutex);
    return m_LastError.value(QThread::currentThreadId());
}

QString clLocalDB::takeLastError()
{
    QMutexLocker locker(&m_ErrorMutex);
    return m_LastError.take(QThread::currentThreadId());
}

void clLocalDB::setLastError(const QString &text)
{
    QMutexLocker locker(&m_ErrorMutex);
    if (text.isEmpty())
        m_LastError.remove(QThread::currentThreadId());
    else
        m_LastError.insert(QThread::currentThreadId(), text);
}
