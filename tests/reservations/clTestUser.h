#pragma once

#include "clUserIdentity.h"

#include <QString>
#include <QList>
#include <QSet>
#include <QStringList>

class QThread;

// A logged-in user for tests: registers itself as the station's user while
// it lives (the base class forgets it when it ends), holds the rights it is given and records every right asked for.
class clTestUser : public clUserIdentity
{
public:
    explicit clTestUser(int id = 7, const QString &name = QStringLiteral("anna"),
                        bool mayChange = true);

    int GetUserId() const override { return m_id; }
    QString GetPwdCrypt() const override { return pwdCrypt; }
    QString GetUserName() const override { return m_name; }
    bool CheckPrivilege(const QString &right) override;

    QStringList rightsAsked;
    // Checks (counted from 1 in rightsAsked) that are refused although the
    // user may change: a right lost in the middle of a chain of saves.
    QSet<int> refusedChecks;
    QList<QThread *> askedInThreads;
    bool mayChange;
    // The stored password form the requests carry; a server checks it for
    // the requests that need the user's rights.
    QString pwdCrypt = QStringLiteral("G0123456789abcdef0123456789abcdef");

private:
    int m_id;
    QString m_name;
};
