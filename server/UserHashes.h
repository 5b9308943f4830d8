#pragma once

#include <QString>

class QSqlRecord;

namespace server {

// The hashes a station checks on the rows of its users and login levels, and
// the values of the rights settings. A station recomputes them from the row
// texts exactly as SQLite returns them, so they are computed from read-back
// records here too.
class UserHashes
{
public:
    // Fixed text mixed into passwords and row hashes, shared with stations.
    static const QString &pepper();
    // Replaces the fixed text for the run; empty restores the built-in one.
    // Called before the server serves.
    static void setPepper(const QString &text);

    static QString md5Hex(const QString &text);

    // The newer stored password form: "G" + MD5(MD5(login + pepper) + password + id).
    static QString passwordForm(int userId, const QString &loginName, const QString &password);

    // Hash over a tdb_benutzer row (read with SELECT *).
    static QString userRowHash(const QSqlRecord &userRow);

    // Hash over a tdb_loginlevel row (read with SELECT *); levelId is the text
    // of the user's id_db_loginlevel.
    static QString levelRowHash(const QString &levelId, const QSqlRecord &levelRow);

    // Value of the hostel setting "DbLLevel" + right naming levelId as the
    // lowest level that holds the right.
    static QString rightSetting(int levelId, const QString &right);
};

} // namespace server
