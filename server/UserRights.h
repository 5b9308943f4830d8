#pragma once

#include <QString>

class QSqlRecord;

namespace server {

class CheckedSql;

// Who a request speaks for, and what that user may do. A station names its
// logged-in user in the session fields ("id_db_benutzer") and carries the
// stored form of that user's password ("id_pwd_crypt"); both must match an
// active user of the hostel. Rights follow the stations' rule: the hostel
// setting "DbLLevel" + right names the lowest login level that holds it
// (the highest level when the setting names none).
class UserRights
{
public:
    static bool callerIsUser(const QSqlRecord &user, const QString &userId, const QString &pwdCrypt);
    static bool callerHolds(CheckedSql &sql, const QString &userId, const QString &pwdCrypt,
                            const QString &right);
};

} // namespace server
