#pragma once

#include "clUserIdentity.h"

// A logged-in user for the requests of a test.
class clTestIdentity : public clUserIdentity
{
public:
    clTestIdentity(int userId, const QString &pwdCrypt)
        : m_userId(userId), m_pwdCrypt(pwdCrypt)
    {
        setCurrent(this);
    }

    int GetUserId() const override { return m_userId; }
    QString GetPwdCrypt() const override { return m_pwdCrypt; }

private:
    int m_userId;
    QString m_pwdCrypt;
};
