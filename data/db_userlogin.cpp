/*
 * Decides who may log in and what they may do, using either the server's answer or the local
 * tdb_benutzer and tdb_loginlevel rows. CheckUserLogin tries checkUserLoginRemote first, which
 * stores the row the server returns through storeServerUserRow, and falls back to
 * checkUserLoginLocal when the station went offline during the request. A stored password is
 * either a plain hash of the password or a prefixed form that PasswordHash builds from id, login
 * name and passwordHashText. The row and level check values are md5 over fixed column lists
 * interleaved with passwordHashText, so those lists and their order must match whatever wrote the
 * stored hashes.
 */
#include "clDB.h"

#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "moCommon.h"

#include <QSettings>

// User logins are checked by the server when online and against the local
// replica of tdb_benutzer when offline. The local rows carry integrity
// hashes so that a row edited outside the program cannot log in offline.

namespace {

// A row is refused once inactive exceeds this. Failures raise inactive only while it is below 6,
// so five wrong passwords leave the user able to try, and the sixth locks the row at 6.
const int lockedAfterFailures = 5;
// The first 12 characters of the typed user name are compared with the yubico column.
const int keyIdLength = 12;

// The user row as the server sends it, in the order of the local columns.
const char *const serverUserFields[] = {"db_benutzer_id", "id_hostel", "id_db_loginlevel", "id_fw_gruppe",
                                        "inactive", "loginname", "pwd", "yubico", "name", "email",
                                        "sprache", "last_change", "last_connect", "pwdhistory", "hash"};

// A nullptr entry inserts passwordHashText at that place (see rowText). Reordering or changing the
// list invalidates every stored row hash.
const char *const userRowHashColumns[] = {"db_benutzer_id", "id_hostel", "id_db_loginlevel", nullptr,
                                           "loginname", "inactive", "pwd", "yubico", "pwdhistory"};
// The level id is put in front of these columns, and the fixed text takes the third place.
const char *const levelRowHashColumns[] = {"id_hostel", "pos", nullptr, "bezeichnung_de",
                                            "bezeichnung_en", "bezeichnung_fr"};

QString rowText(const clDict &row, const char *column)
{
    return column ? row.value(QString::fromLatin1(column)).toString() : clDB::passwordHashText();
}

bool isNewerForm(const QString &storedPwd)
{
    return storedPwd.startsWith(clDB::passwordHashPrefix());
}

} // namespace

// The fixed text inside the newer password form and the rows' check values.
// A server that uses another one is matched by the setting of that name.
QString clDB::passwordHashText()
{
    // The built-in text applies unless the settings hold a non-empty Parameter/PasswordHashText.
    // Without an instance or a settings object, the built-in text is used.
    const QString builtIn = QStringLiteral("kq4vmzt.r8wxnpe.h3jd");
    const clDB *db = instance();
    const QString configured = db && db->m_pSettings
        ? db->m_pSettings->value(QStringLiteral("Parameter/PasswordHashText")).toString()
        : QString();
    return configured.isEmpty() ? builtIn : configured;
}

// The older password form: a hash of the password alone, sent as pwd5 and compared for rows not in
// the newer form.
QString clDB::HashText(const QString &text)
{
    return md5Hex(text);
}

QString clDB::PasswordHash(const QString &userId, const QString &loginName, const QString &password)
{
    // The user id and the login name enter the hash exactly as given, so the same password gives a
    // different value for each user.
    return passwordHashPrefix() + md5Hex(md5Hex(loginName + passwordHashText()) + password + userId);
}

// The column is one of db_benutzer_id and loginname, never user input.
QString clDB::calcLineTdbBenutzerHash(const QString &column, const QVariant &value)
{
    // The column name is concatenated into the SQL, which is why callers pass only the two fixed
    // names.
    const clDict row = QueryRecord(QStringLiteral("SELECT * FROM tdb_benutzer WHERE ") + column
                                       + QStringLiteral("=?"),
                                   {value});
    QString text;
    for (const char *name : userRowHashColumns)
        text += rowText(row, name);
    return md5Hex(text);
}

bool clDB::lineTdbBenutzerOk(const QString &userId)
{
    const QString stored =
        QueryValue(QStringLiteral("SELECT hash FROM tdb_benutzer WHERE db_benutzer_id=?"), {userId}).toString();
    // An empty stored hash never passes, even if the computed value were empty.
    return !stored.isEmpty() && stored == calcLineTdbBenutzerHash(QStringLiteral("db_benutzer_id"), userId);
}

void clDB::setLineTdbBenutzerHash(const QString &loginName)
{
    const QString hash = calcLineTdbBenutzerHash(QStringLiteral("loginname"), loginName);
    // Matches loginname exactly, whereas the login lookups ignore case. Callers therefore pass the
    // name as stored.
    ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET hash=? WHERE loginname=?"), {hash, loginName});
}

bool clDB::lineTdbLoginlevelOk(const QString &userId)
{
    const QVariant levelId = QueryValue(
        QStringLiteral("SELECT id_db_loginlevel FROM tdb_benutzer WHERE db_benutzer_id=?"), {userId});
    const clDict level = QueryRecord(
        QStringLiteral("SELECT * FROM tdb_loginlevel WHERE db_loginlevel_id=?"), {levelId});
    // A user without a matching level row fails this check, and checkUserLoginLocal then returns
    // -3.
    if (level.isEmpty())
        return false;
    QString text = levelId.toString();
    for (const char *name : levelRowHashColumns)
        text += rowText(level, name);
    const QString stored = level.value(QStringLiteral("levelhash")).toString();
    return !stored.isEmpty() && stored == md5Hex(text);
}

int clDB::CheckUserLogin(const QString &user, const QString &password)
{
    // If the remote check set the station offline (no answer), its result is discarded and the
    // replica decides instead.
    if (m_pRemoteDB && m_pRemoteDB->IsOnline(0)) {
        const int result = checkUserLoginRemote(user, password);
        if (m_pRemoteDB->IsOnline(0))
            return result;
    }
    return checkUserLoginLocal(user, password);
}

// A one-time password typed as the user names the user by its key id; the
// newer password form needs that user's id and login name.
int clDB::checkUserLoginRemote(const QString &user, const QString &password)
{
    clDict row = QueryRecord(
        QStringLiteral("SELECT db_benutzer_id, inactive, loginname, pwd FROM tdb_benutzer "
                       "WHERE loginname=? COLLATE NOCASE"),
        {user});
    // Falls back to finding the user by key id. If neither lookup finds a row, userId stays empty
    // and the typed name is used in the newer form.
    if (row.isEmpty())
        row = QueryRecord(QStringLiteral("SELECT db_benutzer_id, inactive, loginname, pwd FROM tdb_benutzer "
                                         "WHERE yubico<>'' AND yubico=?"),
                          {user.left(keyIdLength)});
    const QString userId = row.value(QStringLiteral("db_benutzer_id")).toString();
    const QString loginName = row.isEmpty() ? user : row.value(QStringLiteral("loginname")).toString();
    clDict request;
    request.insert(QStringLiteral("benutzer"), user);
    request.insert(QStringLiteral("pwd5"), HashText(password));
    request.insert(QStringLiteral("pwd"), PasswordHash(userId, loginName, password));
    // When the local row still holds the older form, the request also carries the id and login
    // name that the newer form was built from, together with pwd6_migrate.
    if (!row.isEmpty() && !isNewerForm(row.value(QStringLiteral("pwd")).toString())) {
        request.insert(QStringLiteral("pwd6_migrate"), 1);
        request.insert(QStringLiteral("pwd6_id"), userId);
        request.insert(QStringLiteral("pwd6_loginname"), loginName);
    }
    const clDict reply = m_pRemoteDB->SendRequest(QStringLiteral("userlogin.php"), request);
    if (!reply.contains(QStringLiteral("res"))) {
        // No answer at all: the server is out of reach, the replica decides.
        m_pRemoteDB->SetOffline(QStringLiteral("userlogin.php"), QString(), QStringLiteral("ConnectionProblem"));
        return 0;
    }
    // The server's row is stored only on an "ok" answer with a positive login level.
    if (reply.value(QStringLiteral("res")).toString() == QLatin1String("ok")
        && reply.value(QStringLiteral("id_db_loginlevel")).toInt() > 0)
        storeServerUserRow(reply);

    int result = 0;
    const QString otpResult = reply.value(QStringLiteral("otp_result")).toString();
    // login_result decides the outcome. Without it, a non-empty otp_result is shown to the user
    // and the result stays 0.
    if (reply.contains(QStringLiteral("login_result")))
        result = reply.value(QStringLiteral("login_result")).toInt();
    else if (!otpResult.isEmpty())
        showMessage(tr("CheckUserLoginOtpError %1").arg(otpResult), QMessageBox::Information, QMessageBox::Ok);
    m_pCommon->writeLogTimed(QStringLiteral("CheckUserLogin(remote) return:") + QString::number(result));
    return result;
}

void clDB::storeServerUserRow(const clDict &reply)
{
    QStringList columns;
    QVariantList values;
    for (const char *field : serverUserFields) {
        columns.append(QString::fromLatin1(field));
        // All values are stored as text, in the column order of serverUserFields.
        values.append(reply.value(QString::fromLatin1(field)).toString());
    }
    // One placeholder per column with the last comma removed, so 15 columns give "?,?,…,?" with 15
    // marks.
    const QString marks = QStringLiteral("?,").repeated(columns.size()).chopped(1);
    ExecSQL(QStringLiteral("INSERT OR REPLACE INTO tdb_benutzer (") + columns.join(QLatin1Char(','))
                + QStringLiteral(") VALUES (") + marks + QStringLiteral(")"),
            values);
    // Only newer-form rows get a locally computed hash; an older-form row keeps the hash column
    // the server sent.
    if (isNewerForm(reply.value(QStringLiteral("pwd")).toString()))
        setLineTdbBenutzerHash(reply.value(QStringLiteral("loginname")).toString());
}

int clDB::checkUserLoginLocal(const QString &user, const QString &password)
{
    const clDict byKey = QueryRecord(
        QStringLiteral("SELECT db_benutzer_id FROM tdb_benutzer WHERE yubico<>'' AND yubico=?"),
        {user.left(keyIdLength)});
    const clDict row = QueryRecord(
        QStringLiteral("SELECT db_benutzer_id, loginname, pwd, inactive FROM tdb_benutzer "
                       "WHERE loginname=? COLLATE NOCASE"),
        {user});
    int result = 0;
    // A name that starts with a known key id returns -2 before any row or password check.
    if (!byKey.isEmpty()) {
        result = -2;
    } else if (row.isEmpty()) {
        result = 0;
    } else if (row.value(QStringLiteral("inactive")).toInt() > lockedAfterFailures) {
        result = -1;
    } else {
        const QString userId = row.value(QStringLiteral("db_benutzer_id")).toString();
        const QString loginName = row.value(QStringLiteral("loginname")).toString();
        const QString storedPwd = row.value(QStringLiteral("pwd")).toString();
        const bool rowOk = lineTdbBenutzerOk(userId) && lineTdbLoginlevelOk(userId);
        // The typed password is hashed in whichever form the stored value uses.
        const QString typedForm = isNewerForm(storedPwd) ? PasswordHash(userId, loginName, password)
                                                          : HashText(password);
        const bool match = rowOk && typedForm == storedPwd;
        // Both updates skip rows already at 6, so a locked row stays locked and its counter stops
        // at 6.
        if (match)
            ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET inactive=0 WHERE loginname=? AND inactive<6"),
                    {loginName});
        else
            ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET inactive=inactive+1 WHERE loginname=? AND inactive<6"),
                    {loginName});
        // A row that failed its check keeps its stale hash, so it stays
        // refused until the server sends it again.
        if (rowOk)
            setLineTdbBenutzerHash(loginName);
        // The results are the user id on a match, 0 for a wrong password on a sound row, and -3
        // when the row or level check failed.
        result = match ? userId.toInt() : (rowOk ? 0 : -3);
    }
    m_pCommon->writeLogTimed(QStringLiteral("CheckUserLogin(local) return:") + QString::number(result));
    return result;
}

// Rights fail closed: nobody logged in, an unknown user or a replica
// without login levels holds no right.
bool clDB::UserHasRight(int userId, const QString &right)
{
    const QVariant highest = QueryValue(QStringLiteral("SELECT max(pos) FROM tdb_loginlevel"));
    // An empty level table makes max(pos) NULL, and no right is granted.
    if (userId <= 0 || highest.isNull() || !highest.isValid())
        return false;
    const clDict user = QueryRecord(
        QStringLiteral("SELECT pos FROM tdb_benutzer LEFT JOIN tdb_loginlevel "
                       "ON id_db_loginlevel=db_loginlevel_id WHERE db_benutzer_id=?"),
        {userId});
    if (user.isEmpty())
        return false;
    // A user whose level is missing from the join reads pos as 0 and is treated as 1.
    const int userPos = qMax(1, user.value(QStringLiteral("pos")).toInt());

    int required = highest.toInt();
    // The global setting holds the uppercase hash of id+"DbLLevel"+right+id for the level that the
    // right needs. Levels are tried from the highest pos down, and the first match sets the
    // requirement. Without a match only the highest level qualifies: with pos 1–3, a user at pos 2
    // is refused.
    const QString setting = get_GlobalValue(QStringLiteral("DbLLevel") + right).toUpper();
    QSqlQuery levels = OpenQuery(QStringLiteral("SELECT db_loginlevel_id, pos FROM tdb_loginlevel ORDER BY pos DESC"));
    while (levels.next()) {
        const QString id = levels.value(0).toString();
        if (md5Hex(id + QStringLiteral("DbLLevel") + right + id).toUpper() == setting) {
            required = levels.value(1).toInt();
            break;
        }
    }
    return required <= userPos;
}

// A user without a row in the local user table is none, even though a
// missing id_hostel would read as 0.
bool clDB::IsServiceAdministrator(int userId)
{
    if (userId <= 0)
        return false;
    const QVariant hostel = QueryValue(
        QStringLiteral("SELECT id_hostel FROM tdb_benutzer WHERE db_benutzer_id=?"), {userId});
    // Only a row whose id_hostel is present and exactly 0 can qualify.
    if (!hostel.isValid() || hostel.isNull() || hostel.toInt() != 0)
        return false;
    return UserHasRight(userId, QStringLiteral("ShowCC"));
}

bool clDB::UpdateUserPwd(int userId, const QString &newPassword)
{
    // Password changes need the server; offline the call returns false and changes nothing.
    if (!m_pRemoteDB || !m_pRemoteDB->IsOnline(0))
        return false;
    const QString id = QString::number(userId);
    const QString loginName =
        QueryValue(QStringLiteral("SELECT loginname FROM tdb_benutzer WHERE db_benutzer_id=?"), {userId}).toString();
    clDict request;
    request.insert(QStringLiteral("db_benutzer_id"), userId);
    request.insert(QStringLiteral("pwd5"), HashText(newPassword));
    request.insert(QStringLiteral("pwd"), PasswordHash(id, loginName, newPassword));
    const clDict reply = m_pRemoteDB->SendRequest(QStringLiteral("updateuserpwd.php"), request);
    if (reply.value(QStringLiteral("res")).toString() != QLatin1String("ok"))
        return false;
    // A fresh login fetches and stores the server's row, which now carries the new password.
    const int relogin = CheckUserLogin(loginName, newPassword);
    m_pCommon->writeLog(QStringLiteral("UpdateUserPwd sync login return:") + QString::number(relogin));
    // If that login does not return this user, the local row gets the older form of the new
    // password and a new hash, so an offline login with the new password can still succeed.
    if (relogin != userId) {
        ExecSQL(QStringLiteral("UPDATE tdb_benutzer SET pwd=? WHERE db_benutzer_id=?"), {HashText(newPassword), userId});
        setLineTdbBenutzerHash(loginName);
        m_pCommon->writeLog(QStringLiteral("UpdateUserPwd local fallback pwd5"));
    }
    return true;
}
