#pragma once

#include <QString>

// What the user asked the program to do, for as long as the code that does
// it runs: a login the action needs names it, and a login the user cancels
// says that it was not done. Actions nest; the innermost names the login.
// GUI thread only.
class clUserAction
{
public:
    // text: the action in the user's words ("open reservation 1043").
    explicit clUserAction(const QString &text);
    ~clUserAction();

    clUserAction(const clUserAction &) = delete;
    clUserAction &operator=(const clUserAction &) = delete;

    // Empty when no action names itself.
    static QString current();

private:
    QString m_outer;
};
