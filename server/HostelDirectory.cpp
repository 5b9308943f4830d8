/*
 * Keeps the main database's hostel accounts, administrators and administrator-to-hostel grants,
 * and decides station logins from them. Each method opens its own DbConnection on the main path,
 * so calls share nothing but the database. A hostel's password is stored as a salted SHA-256 hash.
 * stationLogin first tries the name as a hostel's own login. It then tries the "admin.<hostel
 * login>" form, which needs the administrator's station password and a grant from grantHostel for
 * that hostel.
 */
#include "HostelDirectory.h"

#include "DbConnection.h"
#include "ServerDatabase.h"
#include "SqlHelper.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace server {

HostelDirectory::HostelDirectory(const ServerDatabase &database)
    : m_database(database)
{
}

bool HostelDirectory::addHostel(int hostelId, const QString &loginName, const QString &name,
                                const QString &password) const
{
    // A fresh salt on each call (64 random bits written in hex), so re-adding a hostel with the
    // same password stores a different hash.
    const QString salt = QString::number(QRandomGenerator::system()->generate64(), 16);
    DbConnection connection(m_database.mainPath());
    // Removing the old row first lets addHostel overwrite a hostel with the same id; the returned
    // result reflects only the insert.
    SqlHelper::run(connection.db(), QStringLiteral("DELETE FROM shostel WHERE hostel_id=?"), {hostelId});
    return SqlHelper::insert(connection.db(), QStringLiteral("shostel"),
                             {{QStringLiteral("hostel_id"), hostelId},
                              {QStringLiteral("login_name"), loginName},
                              {QStringLiteral("name"), name},
                              {QStringLiteral("password_salt"), salt},
                              {QStringLiteral("password_hash"), passwordHash(salt, password)}});
}

bool HostelDirectory::addAdministrator(int adminId, const QString &loginName, const QString &keyId,
                                       int level, const QString &stationPassword) const
{
    DbConnection connection(m_database.mainPath());
    // Same replace-by-id as addHostel: an administrator row with this id is removed before the new
    // one is inserted.
    SqlHelper::run(connection.db(), QStringLiteral("DELETE FROM sadmin WHERE admin_id=?"), {adminId});
    return SqlHelper::insert(connection.db(), QStringLiteral("sadmin"),
                             {{QStringLiteral("admin_id"), adminId},
                              {QStringLiteral("loginname"), loginName},
                              {QStringLiteral("key_id"), keyId},
                              {QStringLiteral("level"), level},
                              {QStringLiteral("station_password"), stationPassword}});
}

bool HostelDirectory::grantHostel(int adminId, int hostelId, const QString &remark) const
{
    DbConnection connection(m_database.mainPath());
    // Success is judged only by whether the statement is active after running, not by how many
    // rows it changed.
    return SqlHelper::run(connection.db(),
                          QStringLiteral("REPLACE INTO sadmin_hostel (id_admin, id_hostel, remark) "
                                         "VALUES (?, ?, ?)"),
                          {adminId, hostelId, remark})
        .isActive();
}

std::optional<HostelDirectory::StationAccount>
HostelDirectory::stationLogin(const QString &loginName, const QString &password) const
{
    // An empty name or password never logs in, and no query is run for it.
    if (loginName.isEmpty() || password.isEmpty())
        return std::nullopt;
    // The hostel login wins; a name is tried as an administrator login only when the hostel login
    // fails.
    if (auto account = hostelLogin(loginName, password))
        return account;
    return adminLogin(loginName, password);
}

std::optional<HostelDirectory::StationAccount>
HostelDirectory::hostelLogin(const QString &loginName, const QString &password) const
{
    DbConnection connection(m_database.mainPath());
    QSqlQuery query = SqlHelper::run(
        connection.db(),
        QStringLiteral("SELECT hostel_id, password_salt, password_hash FROM shostel WHERE login_name=?"),
        {loginName});
    // No row and a wrong password both give nullopt, so the caller cannot tell an unknown name
    // from a bad password. The hash is recomputed with the stored salt.
    if (!query.next() || passwordHash(query.value(1).toString(), password) != query.value(2).toString())
        return std::nullopt;
    // admin = false marks a hostel's own login.
    return StationAccount{query.value(0).toInt(), false};
}

std::optional<HostelDirectory::StationAccount>
HostelDirectory::adminLogin(const QString &loginName, const QString &password) const
{
    // Splits at the first dot: "chief.lake" gives administrator "chief" and hostel login "lake". A
    // name without a dot is never an administrator login.
    const int dot = loginName.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    const auto admin = administrator(loginName.left(dot));
    // The administrator's stored station password is compared directly with the password sent.
    if (!admin || admin->stationPassword != password)
        return std::nullopt;
    const QString hostelLogin = loginName.mid(dot + 1);
    // The hostel must be among the administrator's grants; further dots stay in the hostel part,
    // because only the first dot splits.
    for (const AdminHostel &hostel : hostelsOf(admin->adminId)) {
        if (hostel.loginName == hostelLogin)
            return StationAccount{hostel.hostelId, true};
    }
    return std::nullopt;
}

std::optional<HostelDirectory::Administrator>
HostelDirectory::administrator(const QString &loginName) const
{
    DbConnection connection(m_database.mainPath());
    QSqlQuery query = SqlHelper::run(
        connection.db(),
        QStringLiteral("SELECT admin_id, key_id, level, station_password FROM sadmin WHERE loginname=?"),
        {loginName});
    // An unknown login name gives nullopt; only the first matching row is read.
    if (!query.next())
        return std::nullopt;
    return Administrator{query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt(),
                         query.value(3).toString()};
}

QVector<HostelDirectory::AdminHostel> HostelDirectory::hostelsOf(int adminId) const
{
    DbConnection connection(m_database.mainPath());
    // The inner join lists only granted hostels that still have a shostel row, ordered by hostel
    // id.
    QSqlQuery query = SqlHelper::run(
        connection.db(),
        QStringLiteral("SELECT hostel_id, name, login_name, remark FROM sadmin_hostel "
                       "JOIN shostel ON hostel_id=id_hostel WHERE id_admin=? ORDER BY hostel_id"),
        {adminId});
    QVector<AdminHostel> hostels;
    while (query.next()) {
        hostels.append({query.value(0).toInt(), query.value(1).toString(),
                        query.value(2).toString(), query.value(3).toString()});
    }
    return hostels;
}

QString HostelDirectory::passwordHash(const QString &salt, const QString &password)
{
    // Hex SHA-256 of the salt followed by the password, both as UTF-8; the result is 64 lowercase
    // hex characters.
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace server
