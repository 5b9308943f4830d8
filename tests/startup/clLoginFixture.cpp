/*
 * Builds a data layer on a fresh local replica in a temporary folder and fills it with login
 * levels, users and right settings, each carrying the hash the data layer checks. The constructor
 * opens the database and runs the replica schema read from the source tree; isReady stays false
 * when the script cannot be read or the database does not open, so tests check it before adding
 * rows. addLevel, addUser and setRightLevel write rows through ExecSQL, each taking an MD5 hex
 * hash of the row's values and the data layer's fixed hash text.
 */
#include "clLoginFixture.h"

#include "clDB.h"
#include "moCommon.h"

#include <QFile>

namespace {

// clDB takes program arguments; these statics give it argc 1 and a null-terminated argv that stays
// valid for the whole run.
int s_argc = 1;
char s_program[] = "tests";
char *s_argv[] = {s_program, nullptr};

QString schemaScript()
{
    // SELVARIN_SOURCE_DIR must point at the source tree; if it is unset or the file is missing,
    // the script is empty and the fixture is not ready.
    QFile file(qEnvironmentVariable("SELVARIN_SOURCE_DIR") + QStringLiteral("/server/replica-schema.sql"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

clLoginFixture::clLoginFixture()
{
    m_db = new clDB(s_argc, s_argv);
    m_db->m_LocalFolder = m_dir.path();
    const QString schema = schemaScript();
    // The database is not opened at all when no schema was read.
    m_ready = !schema.isEmpty() && m_db->OpenLocalDB(QStringLiteral("logintest"), false, QString(), QString());
    if (m_ready)
        m_db->LokalSQLMultiQuery(schema);
}

clLoginFixture::~clLoginFixture()
{
    // m_db is deleted here, before the members are destroyed, so the database is closed before the
    // temporary folder is removed.
    delete m_db;
}

QString clLoginFixture::levelHash(int id, int pos)
{
    // Joins id, hostel 1, position, the hash text and "L<pos>" three times; for id 10 at position
    // 1 the text is "1011", the hash text, then "L1L1L1".
    return md5Hex(QString::number(id) + QStringLiteral("1") + QString::number(pos) + clDB::passwordHashText()
                  + QStringLiteral("L") + QString::number(pos) + QStringLiteral("L") + QString::number(pos)
                  + QStringLiteral("L") + QString::number(pos));
}

void clLoginFixture::addLevel(int id, int pos)
{
    const QString name = QStringLiteral("L") + QString::number(pos);
    // Every level belongs to hostel 1, and its three language names are all L<pos>.
    m_db->ExecSQL(QStringLiteral("INSERT INTO tdb_loginlevel (db_loginlevel_id, id_hostel, pos, bezeichnung_de, "
                                 "bezeichnung_en, bezeichnung_fr, levelhash) VALUES (?,1,?,?,?,?,?)"),
                  {id, pos, name, name, name, levelHash(id, pos)});
}

void clLoginFixture::addUser(int id, const QString &loginName, const QString &password, int levelId,
                             const QString &pwdForm, const QString &yubico)
{
    // "newer" stores clDB's PasswordHash of id, login name and password; any other form stores the
    // MD5 of the password alone.
    const QString pwd = pwdForm == QLatin1String("newer")
        ? clDB::PasswordHash(QString::number(id), loginName, password)
        : md5Hex(password);
    m_db->ExecSQL(QStringLiteral("INSERT INTO tdb_benutzer (db_benutzer_id, id_hostel, id_db_loginlevel, inactive, "
                                 "loginname, pwd, yubico, name, pwdhistory, last_change) "
                                 "VALUES (?,1,?,0,?,?,?,?,'',datetime('now'))"),
                  {id, levelId, loginName, pwd, yubico, loginName + QStringLiteral(" Name")});
    // The server's row hash: id, hostel, level, fixed text, login name,
    // failures, stored password, key id and history.
    const QString hash = md5Hex(QString::number(id) + QStringLiteral("1") + QString::number(levelId)
                                + clDB::passwordHashText() + loginName + QStringLiteral("0") + pwd + yubico);
    m_db->ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET hash=? WHERE db_benutzer_id=?"), {hash, id});
}

void clLoginFixture::addStaff()
{
    // Level ids are ten times their positions; anna gets the highest level and bert the lowest.
    addLevel(10, 1);
    addLevel(20, 2);
    addLevel(30, 3);
    addUser(1, QStringLiteral("anna"), QStringLiteral("Secret 1"), 30, QStringLiteral("newer"));
    addUser(2, QStringLiteral("bert"), QStringLiteral("plainpw"), 10, QStringLiteral("plain"),
            QStringLiteral("ccccccbert01"));
}

void clLoginFixture::setRightLevel(const QString &right, int levelId)
{
    const QString id = QString::number(levelId);
    // The key DbLLevel<right> holds the MD5 of id, key and id again; right X at level 20 stores
    // the hash of "20DbLLevelX20".
    m_db->ExecSQL(QStringLiteral("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES (?,?)"),
                  {QStringLiteral("DbLLevel") + right, md5Hex(id + QStringLiteral("DbLLevel") + right + id)});
}
