#pragma once

#include <QString>

class QWidget;

// Marks a wait of the GUI thread (a server request, the update pass) for its
// scope. While at least one guard lives, the user's input to every window
// that was open when a guard began is dropped and closing such a window is
// refused; windows opened during the wait (a question, the login prompt)
// work as usual. The waiting windows show a busy cursor, and after about a
// second a small notice tells what the program waits for. Guards nest; made
// outside the GUI thread or without a widget application they do nothing.
class clWaitGuard
{
public:
    // what: shown to the user; timeoutMs: the wait's time-out, 0 for none.
    explicit clWaitGuard(const QString &what, int timeoutMs = 0);
    // A loop the user drives (a drag and its drop): the user's input goes
    // where the loop takes it and no busy cursor or notice shows, but the
    // program is not idle while it runs.
    struct UserLoop
    {
    };
    explicit clWaitGuard(UserLoop);
    ~clWaitGuard();

    clWaitGuard(const clWaitGuard &) = delete;
    clWaitGuard &operator=(const clWaitGuard &) = delete;

    // The window's own buttons stay usable during waits, for a progress
    // window whose Cancel ends the work that waits.
    static void keepInput(QWidget *window);

    // Lets the windows paint what changed before a long step, as a wait
    // does: no input reaches them and no holder deletes an editor meanwhile.
    static void showNow();

    // A wait runs on the GUI thread's stack.
    static bool waiting();
    // Nothing runs a nested event loop that an object's deletion could pull
    // the ground from under: no wait, no modal dialog, no open popup menu.
    static bool idle();

private:
    bool m_active = false;
};
