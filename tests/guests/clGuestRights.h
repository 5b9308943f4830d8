#pragma once

#include "clUserIdentity.h"

#include <QSet>
#include <QStringList>

// A logged-in user holding exactly the rights given, for the guest dialogs'
// tests; records every right asked for.
class clGuestRights : public clUserIdentity
{
public:
    explicit clGuestRights(const QStringList &rights)
        : granted(rights.begin(), rights.end())
    {
        setCurrent(this);
    }

    int GetUserId() const override { return 1; }
    QString GetPwdCrypt() const override { return QString(); }
    QString GetUserName() const override { return QStringLiteral("admin"); }
    bool CheckPrivilege(const QString &right) override
    {
        asked << right;
        return granted.contains(right);
    }

    QSet<QString> granted;
    QStringList asked;
};
