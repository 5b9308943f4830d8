#pragma once

#include "EndpointCall.h"
#include "EndpointGroup.h"
#include "RecordReply.h"

#include <QMutex>
#include <QSet>
#include <QSqlRecord>
#include <QString>


namespace server {

class CheckedSql;
class ServerContext;

// "userlogin.php" and "updateuserpwd.php": the hostel's users log in at a
// station that is already logged in, and change their passwords.
class UserLoginEndpoints : public EndpointGroup
{
public:
    explicit UserLoginEndpoints(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

    // A one-time password: the 12-character key id and 32 modhex characters.
    static bool looksLikeOneTimePassword(const QString &text);

private:
    RecordReply userLogin(const EndpointCall &call) const;
    RecordReply updateUserPwd(const EndpointCall &call) const;

    static QSqlRecord findUser(CheckedSql &sql, const QString &typed, bool oneTime);
    static bool passwordMatches(const QSqlRecord &user, const FormBody &form);
    static void migratePassword(CheckedSql &sql, const QSqlRecord &user, const FormBody &form);
    static void setFailures(CheckedSql &sql, int userId, const QString &expression);
    static void acceptLogin(CheckedSql &sql, const QSqlRecord &user, const FormBody &form);
    static void storePassword(CheckedSql &sql, const QSqlRecord &user, const QString &newer);
    static bool finishUserChange(CheckedSql &sql, int userId);
    static QSqlRecord readUser(CheckedSql &sql, int userId);
    static RecordReply userRowReply(const QSqlRecord &user);
    bool takeOneTimePassword(const QString &otp) const;

    const ServerContext &m_context;
    mutable QMutex m_usedMutex;
    mutable QSet<QString> m_usedOneTimePasswords;
};

} // namespace server
