#pragma once

#include <QString>

// Who sends the requests: the user logged in at this station. The server
// link asks through this interface, so that it needs nothing of the login
// dialog that implements it. Without a registered identity requests go out
// with user 0 and no password hash.
class clUserIdentity
{
public:
    virtual ~clUserIdentity();

    virtual int GetUserId() const = 0;
    virtual QString GetPwdCrypt() const = 0;
    // The user and password form a request carries, read together, so that a
    // login or logout in between cannot pair one user's id with another's form.
    struct Sender
    {
        int userId = 0;
        QString pwdCrypt;
    };
    virtual Sender requestSender() const { return Sender{GetUserId(), GetPwdCrypt()}; }
    // The logged-in user's login name; empty while nobody is logged in.
    virtual QString GetUserName() const { return QString(); }
    // Whether the logged-in user holds the right (the login dialog may let
    // another user log in first). Without an implementation nobody does.
    virtual bool CheckPrivilege(const QString &right) { Q_UNUSED(right) return false; }

    // The identity of the run, or null while none is registered.
    static clUserIdentity *current();
    static void setCurrent(clUserIdentity *identity);
};
