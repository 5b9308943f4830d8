/*
 * Implements the password and session rules: strength, auto-logout minutes, session validity,
 * password age and reuse. The static helpers work only on the values passed in. The member
 * functions read the logout setting, the last change and the history from the data layer, and ask
 * the stored holdsShowCc callback whether the stricter rules apply.
 */
#include "clPasswordRules.h"

#include "clDB.h"

#include <QRegularExpression>
#include <QtMath>

namespace {

const int neverAgingDays = 100;

} // namespace

clPasswordRules::clPasswordRules(std::function<bool()> holdsShowCc)
    : m_holdsShowCc(std::move(holdsShowCc))
{
}

bool clPasswordRules::isStrongPassword(const QString &password)
{
    // A match needs a digit, a lowercase and an uppercase letter, one of the listed signs, and at
    // least 12 characters.
    static const QRegularExpression pattern(QStringLiteral(
        "(?=.*\\d)(?=.*[a-z])(?=.*[A-Z])(?=.*[-+*%&/()='?!\\[\\]{}.,_<>@#$|;]).{12,99}"));
    return pattern.match(password).hasMatch();
}

int clPasswordRules::logoutMinutesFor(const QString &setting, bool showCcHolder)
{
    bool isNumber = false;
    const int minutes = setting.toInt(&isNumber);
    if (isNumber)
        return qMin(minutes, maxLogoutMinutes);
    // A numeric setting is capped at maxLogoutMinutes, so "-1" stays -1. An unset or non-numeric
    // setting gives maxLogoutMinutes for a holder and -1, no auto-logout, for anyone else.
    return showCcHolder ? maxLogoutMinutes : -1;
}

bool clPasswordRules::sessionValidAt(int minutes, const QDateTime &lastActivity, const QDateTime &loginTime,
                                     const QDateTime &now)
{
    if (minutes < 0)
        return true;
    const qint64 nowSecs = now.toSecsSinceEpoch();
    // Both limits must hold. With minutes 30 and now at 12:00, the last activity must be at 11:30
    // or later, and the login may be no older than sessionLimitSeconds.
    return lastActivity.toSecsSinceEpoch() >= nowSecs - qint64(minutes) * 60
        && loginTime.toSecsSinceEpoch() >= nowSecs - sessionLimitSeconds;
}

bool clPasswordRules::holdsShowCc() const
{
    // An empty callback counts as not holding.
    return m_holdsShowCc && m_holdsShowCc();
}

int clPasswordRules::autoLogoutMinutes() const
{
    clDB *db = clDB::instance();
    const QString setting = db ? db->get_GlobalValue(QStringLiteral("DbLLevelLogout")) : QString();
    return logoutMinutesFor(setting, holdsShowCc());
}

int clPasswordRules::passwordDaysLeft(int userId) const
{
    if (!holdsShowCc())
        return neverAgingDays;
    // Counts the days from the start of the life window to the last change: a change 10 days ago
    // leaves passwordLifeDays minus 10. A last change never set counts as julian day 0, which
    // gives a large negative result.
    const QVariant days = clDB::instance()->QueryValue(
        QStringLiteral("SELECT IFNULL(julianday(last_change), '0') - julianday(date('now','-%1 days')) "
                       "FROM tdb_benutzer WHERE db_benutzer_id=?")
            .arg(passwordLifeDays),
        {userId});
    return qRound(days.toDouble());
}

bool clPasswordRules::isSessionValid(const QDateTime &lastActivity, const QDateTime &loginTime) const
{
    return sessionValidAt(autoLogoutMinutes(), lastActivity, loginTime, QDateTime::currentDateTime());
}

// A history that was never set counts as empty; each stored form matches
// only as a whole entry between the "-" separators.
bool clPasswordRules::isPasswordReused(int userId, const QString &password) const
{
    clDB *db = clDB::instance();
    const QString loginName =
        db->QueryRecord(QStringLiteral("SELECT loginname FROM tdb_benutzer WHERE db_benutzer_id=?"), {userId})
            .value(QStringLiteral("loginname"))
            .toString();
    const QString older = clDB::HashText(password);
    const QString newer = clDB::PasswordHash(QString::number(userId), loginName, password);
    const QVariant fresh = db->QueryValue(
        QStringLiteral("SELECT ('-' || IFNULL(pwdhistory, '') || '-') NOT LIKE ? "
                       "AND ('-' || IFNULL(pwdhistory, '') || '-') NOT LIKE ? "
                       "FROM tdb_benutzer WHERE db_benutzer_id=?"),
        {QStringLiteral("%-") + older + QStringLiteral("-%"), QStringLiteral("%-") + newer + QStringLiteral("-%"), userId});
    return !fresh.toBool();
}
