#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The password and session rules of the user login. Holds no state: each
// rule reads what it needs (hostel setting, user table) when called. Users
// with the right "ShowCC" get the strict rules.
class clPasswordRules
{
public:
    static constexpr int maxLogoutMinutes = 15;
    static constexpr qint64 sessionLimitSeconds = 12000;
    static constexpr int passwordLifeDays = 90;

    // holdsShowCc answers whether the logged-in user holds "ShowCC" without
    // counting the test as activity.
    explicit clPasswordRules(std::function<bool()> holdsShowCc = {});

    static bool isStrongPassword(const QString &password);
    // Minutes from the hostel setting's text; negative = no automatic logout.
    static int logoutMinutesFor(const QString &setting, bool showCcHolder);
    static bool sessionValidAt(int minutes, const QDateTime &lastActivity, const QDateTime &loginTime,
                               const QDateTime &now);

    int autoLogoutMinutes() const;
    int passwordDaysLeft(int userId) const;
    bool isSessionValid(const QDateTime &lastActivity, const QDateTime &loginTime) const;
    bool isPasswordReused(int userId, const QString &password) const;

private:
    bool holdsShowCc() const;

    std::function<bool()> m_holdsShowCc;
};
