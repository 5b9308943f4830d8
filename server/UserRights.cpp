/*
 * Decides whether a caller, named by a user id and that user's stored password form, is that user,
 * and whether the user holds a right. callerHolds compares the user's level position with the
 * level named in the hostel setting for the right. That level is found by matching each level's
 * rightSetting hash against the setting.
 */
#include "UserRights.h"

#include "CheckedSql.h"
#include "UserHashes.h"

#include <QSqlRecord>

namespace server {

bool UserRights::callerIsUser(const QSqlRecord &user, const QString &userId, const QString &pwdCrypt)
{
    // An empty pwdCrypt is always refused, so a user with an empty pwd cannot be matched by empty
    // text.
    return !user.isEmpty() && !pwdCrypt.isEmpty()
        && userId == user.value(QStringLiteral("db_benutzer_id")).toString()
        && pwdCrypt == user.value(QStringLiteral("pwd")).toString();
}

bool UserRights::callerHolds(CheckedSql &sql, const QString &userId, const QString &pwdCrypt,
                             const QString &right)
{
    // Only users with inactive=0 qualify, so any failed login since the last success removes all
    // rights. The LEFT JOIN keeps users whose level is missing.
    QSqlQuery row = sql.query(QStringLiteral("SELECT u.*, l.pos AS level_pos FROM tdb_benutzer u LEFT JOIN"
                                             " tdb_loginlevel l ON u.id_db_loginlevel = l.db_loginlevel_id"
                                             " WHERE u.db_benutzer_id=? AND u.inactive=0"),
                              {userId.toInt()});
    if (!row.next() || !callerIsUser(row.record(), userId, pwdCrypt))
        return false;
    // A missing or lower level position counts as 1.
    const int userPos = qMax(1, row.value(QStringLiteral("level_pos")).toInt());
    const QString setting =
        sql.value(QStringLiteral("SELECT value FROM thostelsetting WHERE key=?"), {QStringLiteral("DbLLevel") + right})
            .toString()
            .toUpper();
    // Higher positions satisfy lower requirements. When no level matches the setting, including
    // when the setting is missing, only the highest position passes. For levels at 3, 2 and 1 with
    // the setting naming level 2, users at 2 or 3 pass. A hostel with no levels denies the right.
    QSqlQuery levels = sql.query(QStringLiteral("SELECT db_loginlevel_id, pos FROM tdb_loginlevel ORDER BY pos DESC"));
    int required = -1;
    while (levels.next()) {
        if (required < 0)
            required = levels.value(1).toInt();
        if (UserHashes::rightSetting(levels.value(0).toInt(), right).toUpper() == setting)
            return levels.value(1).toInt() <= userPos;
    }
    return required >= 0 && required <= userPos;
}

} // namespace server
