#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace server {

class ServerDatabase;

// The hostels the server hosts and who may log a station into them: the
// hostel's own login name and password, or an administrator's
// "admin.<hostel login>" with the station password the hostel list hands out.
class HostelDirectory
{
public:
    struct StationAccount
    {
        int hostelId = 0;
        bool admin = false;
    };
    struct Administrator
    {
        int adminId = 0;
        QString keyId;
        int level = 0;
        QString stationPassword;
    };
    struct AdminHostel
    {
        int hostelId = 0;
        QString name;
        QString loginName;
        QString remark;
    };

    explicit HostelDirectory(const ServerDatabase &database);

    bool addHostel(int hostelId, const QString &loginName, const QString &name,
                   const QString &password) const;
    bool addAdministrator(int adminId, const QString &loginName, const QString &keyId,
                          int level, const QString &stationPassword) const;
    bool grantHostel(int adminId, int hostelId, const QString &remark) const;

    std::optional<StationAccount> stationLogin(const QString &loginName,
                                               const QString &password) const;
    std::optional<Administrator> administrator(const QString &loginName) const;
    QVector<AdminHostel> hostelsOf(int adminId) const;

private:
    static QString passwordHash(const QString &salt, const QString &password);
    std::optional<StationAccount> hostelLogin(const QString &loginName,
                                              const QString &password) const;
    std::optional<StationAccount> adminLogin(const QString &loginName,
                                             const QString &password) const;

    const ServerDatabase &m_database;
};

} // namespace server
