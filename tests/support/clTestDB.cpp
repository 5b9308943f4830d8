/*
 * Builds a clDB over a temporary folder for one test. The log directory is pointed at the folder
 * first, the replica file is created there if asked for, and then clDB is built with a fixed
 * program argument list, given the folder and opened. Rows are inserted through clTestReplica on
 * clDB's own local connection, and logLines reads back the log files in the folder.
 */
#include "clTestDB.h"

#include "clDB.h"
#include "clTestReplica.h"
#include "moCommon.h"

#include <QDir>
#include <QFile>

clTestDB::clTestDB(Content content, const QString &loginName, const QString &password,
                   const QString &dbName)
{
    // Set before the data layer is built, so that its log goes into the temporary folder.
    moCommon::instance()->setLogDirectory(m_folder.path());
    // The file is named as dbFile() names it, so the open below meets this fixture. Failure only
    // warns.
    if (content == WithReplica
        && !clTestReplica::create(QDir(m_folder.path()).filePath(dbName + QLatin1String(".db"))))
        qWarning("fixture replica not created: %s", qPrintable(clTestReplica::lastError()));
    // m_argv points into m_program. Both are declared before m_db, so they outlive it.
    m_db.reset(new clDB(m_argc, m_argv));
    m_db->m_LocalFolder = m_folder.path();
    m_db->OpenLocalDB(dbName, false, loginName, password);
}

clTestDB::~clTestDB() = default;

bool clTestDB::isOpen() const
{
    return m_db && m_db->isLocalDBOpen();
}

QString clTestDB::dbFile() const
{
    return QDir(m_folder.path()).filePath(m_db->m_DBName + QLatin1String(".db"));
}

bool clTestDB::insert(const QString &table, const clDict &row)
{
    if (clTestReplica::insert(m_db.get(), table, row))
        return true;
    qWarning("fixture row for %s not inserted: %s", qPrintable(table),
             qPrintable(clTestReplica::lastError()));
    return false;
}

QStringList clTestDB::logLines() const
{
    QStringList lines;
    // Name order gives the files in sequence. Empty lines are dropped, and unreadable files are
    // skipped.
    const QStringList files = QDir(m_folder.path())
                                  .entryList({QStringLiteral("Selvarin6_*.log")}, QDir::Files,
                                             QDir::Name);
    for (const QString &name : files) {
        QFile file(QDir(m_folder.path()).filePath(name));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            lines += QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return lines;
}
