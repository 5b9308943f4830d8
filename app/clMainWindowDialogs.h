#pragma once

class SelvarinMainWindow;

// Answers the main window's Tools and Help menu requests with the start-up
// dialogs (update check, local settings, language, about), which the main
// window's library cannot reach itself.
class clMainWindowDialogs
{
public:
    static void connectTo(SelvarinMainWindow *window);

private:
    static void showAbout();
};
