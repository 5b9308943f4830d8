/*
 * Serves user login and password change at a station that is already logged in. Each call runs in
 * one write transaction on the session hostel's database. userLogin finds the user by name or key
 * id, then checks the failure count, one-time password replay and password, and records either the
 * failure or the success. Every row change ends in finishUserChange, which stamps the row hash
 * again and copies the row to the change log. updateUserPwd changes only the caller's own row and
 * moves the old form into pwdhistory. Used one-time passwords stay in a mutex-guarded set for the
 * life of the object.
 */
#include "UserLoginEndpoints.h"

#include "CheckedSql.h"
#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "ReplicaChange.h"
#include "ServerContext.h"
#include "UserHashes.h"
#include "UserRights.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>

namespace server {

namespace {

// The first 12 characters of a one-time password are matched against the yubico column.
const int keyIdLength = 12;
// inactive counts failed logins. At 6 the login is refused with -1, and setFailures no longer
// raises the count.
const int lockedAfterFailures = 6;
// Number of earlier password forms that storePassword keeps.
const int historyLength = 10;

const char *const userRowFields[] = {"db_benutzer_id", "id_hostel", "id_db_loginlevel", "id_fw_gruppe",
                                     "inactive", "loginname", "pwd", "yubico", "name", "email",
                                     "sprache", "last_change", "last_connect", "pwdhistory", "hash"};

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool isNewerForm(const QString &text)
{
    // "G" plus 32 lowercase hex characters, as made by UserHashes::passwordForm; isPlainForm
    // accepts the same hex without the prefix.
    static const QRegularExpression pattern(QStringLiteral("^G[0-9a-f]{32}$"));
    return pattern.match(text).hasMatch();
}

bool isPlainForm(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    return pattern.match(text).hasMatch();
}

RecordReply refused(int loginResult)
{
    // 0 means unknown user or wrong password and -1 means locked; a successful login carries the
    // user id instead.
    return RecordReply::ok().set(QStringLiteral("login_result"), QString::number(loginResult));
}

} // namespace

UserLoginEndpoints::UserLoginEndpoints(const ServerContext &context)
    : m_context(context)
{
}

void UserLoginEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    registry.add(QStringLiteral("userlogin.php"), EndpointRegistry::SessionRule::Required,
                 [this](const EndpointCall &call) { return userLogin(call); });
    registry.add(QStringLiteral("updateuserpwd.php"), EndpointRegistry::SessionRule::Required,
                 [this](const EndpointCall &call) { return updateUserPwd(call); });
}

bool UserLoginEndpoints::looksLikeOneTimePassword(const QString &text)
{
    // 44 characters from the 16-letter modhex alphabet, which is 12 for the key id plus 32.
    static const QRegularExpression pattern(QStringLiteral("^[cbdefghijklnrtuv]{44}$"));
    return pattern.match(text).hasMatch();
}

// A user logs in with name and password, or with the key's one-time password
// in place of the name and the user's password; both factors are checked.
// Every change of a user row goes to the change log, so that the other
// stations' replicas check offline logins against the same row.
RecordReply UserLoginEndpoints::userLogin(const EndpointCall &call) const
{
    const FormBody &form = call.form;
    const QString typed = form.value(QStringLiteral("benutzer"));
    const bool oneTime = looksLikeOneTimePassword(typed);
    // call.session is dereferenced directly; both endpoints are registered with
    // SessionRule::Required.
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    RecordReply reply = refused(0);
    const bool stored = sql.writeTransaction([&] {
        const QSqlRecord user = findUser(sql, typed, oneTime);
        if (user.isEmpty()) {
            reply = oneTime ? RecordReply::ok().set(QStringLiteral("otp_result"), QStringLiteral("UNKNOWN_KEY"))
                            : refused(0);
            return true;
        }
        const int userId = user.value(QStringLiteral("db_benutzer_id")).toInt();
        // The lock is checked before the one-time password is taken, so a locked account does not
        // use up a key's password.
        if (user.value(QStringLiteral("inactive")).toInt() >= lockedAfterFailures) {
            reply = refused(-1);
            return true;
        }
        // The password is taken before the password check, so a wrong password still uses it up.
        if (oneTime && !takeOneTimePassword(typed)) {
            reply = RecordReply::ok().set(QStringLiteral("otp_result"), QStringLiteral("REPLAYED_OTP"));
            return true;
        }
        // A wrong password still passes through finishUserChange, so the raised failure count
        // reaches the other stations' replicas.
        if (!passwordMatches(user, form)) {
            setFailures(sql, userId, QStringLiteral("inactive+1"));
            reply = refused(0);
            return finishUserChange(sql, userId);
        }
        acceptLogin(sql, user, form);
        // The row is read again after acceptLogin, so the reply shows the new last_connect, the
        // reset count and any migrated password.
        reply = userRowReply(readUser(sql, userId))
                    .set(QStringLiteral("login_result"), QString::number(userId))
                    .set(QStringLiteral("otp_result"), oneTime ? QStringLiteral("OK") : QString());
        return finishUserChange(sql, userId);
    });
    return stored ? reply : RecordReply::failure(QStringLiteral("login not stored"));
}

QSqlRecord UserLoginEndpoints::findUser(CheckedSql &sql, const QString &typed, bool oneTime)
{
    // The key branch requires a non-empty yubico, so an empty column never matches. The name
    // branch ignores case. Only the first row found is used.
    QSqlQuery query = oneTime
        ? sql.query(QStringLiteral("SELECT * FROM tdb_benutzer WHERE yubico<>'' AND yubico=?"),
                    {typed.left(keyIdLength)})
        : sql.query(QStringLiteral("SELECT * FROM tdb_benutzer WHERE loginname=? COLLATE NOCASE"), {typed});
    return query.next() ? query.record() : QSqlRecord();
}

bool UserLoginEndpoints::passwordMatches(const QSqlRecord &user, const FormBody &form)
{
    const QString stored = user.value(QStringLiteral("pwd")).toString();
    // A user with no stored password can never log in.
    if (stored.isEmpty())
        return false;
    // A newer stored form is compared with "pwd" and a plain one with "pwd5".
    if (isNewerForm(stored))
        return form.value(QStringLiteral("pwd")) == stored;
    return form.value(QStringLiteral("pwd5")) == stored;
}

void UserLoginEndpoints::acceptLogin(CheckedSql &sql, const QSqlRecord &user, const FormBody &form)
{
    const int userId = user.value(QStringLiteral("db_benutzer_id")).toInt();
    migratePassword(sql, user, form);
    setFailures(sql, userId, QStringLiteral("0"));
    sql.exec(QStringLiteral("UPDATE tdb_benutzer SET last_connect=? WHERE db_benutzer_id=?"), {now(), userId});
}

// A station that still holds the plain form sends the newer form computed
// from the same password; the server keeps that one from now on.
void UserLoginEndpoints::migratePassword(CheckedSql &sql, const QSqlRecord &user, const FormBody &form)
{
    const QString stored = user.value(QStringLiteral("pwd")).toString();
    const QString newer = form.value(QStringLiteral("pwd"));
    const QString userId = user.value(QStringLiteral("db_benutzer_id")).toString();
    // Migration needs all of these: the stored form is not already newer, the flag is "1", the id
    // and login name (ignoring case) match the row, and the sent form is well formed.
    if (isNewerForm(stored) || form.value(QStringLiteral("pwd6_migrate")) != QLatin1String("1")
        || form.value(QStringLiteral("pwd6_id")) != userId
        || form.value(QStringLiteral("pwd6_loginname")).compare(user.value(QStringLiteral("loginname")).toString(),
                                                                Qt::CaseInsensitive) != 0
        || !isNewerForm(newer))
        return;
    sql.exec(QStringLiteral("UPDATE tdb_benutzer SET pwd=? WHERE db_benutzer_id=?"), {newer, userId});
}

// The expression is one of the server's own ("0", "inactive+1").
void UserLoginEndpoints::setFailures(CheckedSql &sql, int userId, const QString &expression)
{
    // "inactive<6" holds the count at lockedAfterFailures once it is reached.
    sql.exec(QStringLiteral("UPDATE tdb_benutzer SET inactive=") + expression
                 + QStringLiteral(" WHERE db_benutzer_id=? AND inactive<6"),
             {userId});
}

// Stamps the row's check value anew and logs the row for the stations.
bool UserLoginEndpoints::finishUserChange(CheckedSql &sql, int userId)
{
    // The hash comes from the row read back after this call's updates, the same text a station
    // reads from SQLite.
    const QString hash = UserHashes::userRowHash(readUser(sql, userId));
    sql.exec(QStringLiteral("UPDATE tdb_benutzer SET hash=? WHERE db_benutzer_id=?"), {hash, userId});
    ReplicaChange change(sql);
    change.copyRows(QStringLiteral("tdb_benutzer"), QStringLiteral("db_benutzer_id=?"), {userId});
    change.append();
    // Reports any failed statement in the transaction so far, not only those of this step.
    return !sql.failed();
}

QSqlRecord UserLoginEndpoints::readUser(CheckedSql &sql, int userId)
{
    QSqlQuery query = sql.query(QStringLiteral("SELECT * FROM tdb_benutzer WHERE db_benutzer_id=?"), {userId});
    return query.next() ? query.record() : QSqlRecord();
}

RecordReply UserLoginEndpoints::userRowReply(const QSqlRecord &user)
{
    RecordReply reply = RecordReply::ok();
    // Each field follows userRowFields order; a field missing from the row gives an empty string.
    for (const char *field : userRowFields)
        reply.set(QLatin1String(field), user.value(QLatin1String(field)).toString());
    return reply;
}

bool UserLoginEndpoints::takeOneTimePassword(const QString &otp) const
{
    // The set is shared by every call on this object, and the mutex serialises check and insert.
    QMutexLocker lock(&m_usedMutex);
    if (m_usedOneTimePasswords.contains(otp))
        return false;
    m_usedOneTimePasswords.insert(otp);
    return true;
}

RecordReply UserLoginEndpoints::updateUserPwd(const EndpointCall &call) const
{
    const FormBody &form = call.form;
    // A missing or non-numeric id becomes 0, and the rights check then rejects it.
    const int userId = form.value(QStringLiteral("db_benutzer_id")).toInt();
    const QString newer = form.value(QStringLiteral("pwd"));
    // Both forms are validated before the database is opened.
    if (!isNewerForm(newer) || !isPlainForm(form.value(QStringLiteral("pwd5"))))
        return RecordReply::failure(QStringLiteral("password form invalid"));
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    CheckedSql sql(connection.db());
    bool allowed = false;
    const bool stored = sql.writeTransaction([&] {
        const QSqlRecord user = readUser(sql, userId);
        // Only the logged-in user changes the own password.
        allowed = UserRights::callerIsUser(user, form.value(QStringLiteral("id_db_benutzer")),
                                           form.value(QStringLiteral("id_pwd_crypt")));
        // Refusing here also gives stored false, but allowed is tested first, so the caller gets
        // "not allowed".
        if (!allowed)
            return false;
        storePassword(sql, user, newer);
        return finishUserChange(sql, userId);
    });
    if (!allowed)
        return RecordReply::failure(QStringLiteral("not allowed"));
    return stored ? RecordReply::ok() : RecordReply::failure(QStringLiteral("password not stored"));
}

// The form in use goes to the history, which keeps the latest ones.
void UserLoginEndpoints::storePassword(CheckedSql &sql, const QSqlRecord &user, const QString &newer)
{
    QStringList history =
        user.value(QStringLiteral("pwdhistory")).toString().split(QLatin1Char('-'), Qt::SkipEmptyParts);
    history.append(user.value(QStringLiteral("pwd")).toString());
    while (history.size() > historyLength)
        history.removeFirst();
    sql.exec(QStringLiteral("UPDATE tdb_benutzer SET pwd=?, pwdhistory=?, last_change=? WHERE db_benutzer_id=?"),
             {newer, history.join(QLatin1Char('-')), now(), user.value(QStringLiteral("db_benutzer_id"))});
}

} // namespace server
