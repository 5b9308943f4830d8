#pragma once

#include <QMainWindow>

#include <functional>

class QAction;
class clDB;
class QTranslator;

// The program's main window. The start sequence builds it (InitSelvarin)
// once the local database and the update thread exist, and shows it at the
// very end (StartSelvarin).
class SelvarinMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit SelvarinMainWindow(QWidget *parent = nullptr);

    // The user shown in the title, with the seconds before the automatic
    // logout; empty while nobody is logged in.
    void setStatusTextSource(std::function<QString()> source);
    void updateTitle();
    void loadLanguage(int language, bool noRetranslate);

    // The server's restart command: the window closes with its whole close
    // sequence (settings, logout), and after a pause a new instance starts.
    void restartApplication();
    using ProcessStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
    // Tests record the new start instead of starting a process.
    void setProcessStarter(ProcessStarter starter);

    enum FileCommand { CommandLogin = 0, CommandLogout, CommandDisconnect, CommandConnect, CommandQuit };
    enum ToolsCommand { ToolsLanguages = 0, ToolsCheckUpdate = 2, ToolsLocalSettings = 3 };
    enum HelpCommand { HelpAbout = 2, HelpAboutQt = 3 };

public slots:
    void StartSelvarin();
    void InitSelvarin();
    void InitLanguage(bool noRetranslate);
    void UpdateFromUserLogin(bool loggedIn);
    void SetConnection(bool online);

signals:
    void signalLoginRequested();
    void signalLogoutRequested();
    // The dialogs of the Tools and Help menus belong to the start-up code,
    // which answers these.
    // detail: 2 from the menu, 3 or 4 from the server's update command.
    void signalCheckUpdateRequested(int detail);
    void signalLocalSettingsRequested();
    void signalLanguageRequested();
    void signalAboutRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void fileMenuAction(QAction *action);
    void toolsMenuAction(QAction *action);
    void helpMenuAction(QAction *action);

private:
    void createActions();
    void retranslateUi();
    QAction *addFileAction(int command);
    static QAction *addMenuAction(QMenu *menu, int command);
    void createToolsAndHelpMenus();
    void setLoginActions(bool loggedIn);
    void connectServerCommands(clDB *db);
    QSize defaultSize() const;

    static constexpr int restartDelayMs = 5500;

    QTranslator *m_englishTranslator;
    QTranslator *m_germanTranslator;
    QAction *m_connectAction = nullptr;
    QAction *m_disconnectAction = nullptr;
    QAction *m_loginAction = nullptr;
    QAction *m_logoutAction = nullptr;
    QAction *m_quitAction = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_toolsMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QAction *m_checkUpdateAction = nullptr;
    QAction *m_localSettingsAction = nullptr;
    QAction *m_languagesAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_aboutQtAction = nullptr;
    std::function<QString()> m_statusText;
    ProcessStarter m_startProcess;
};
