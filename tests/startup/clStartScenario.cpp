/*
 * Runs the application under a scripted start: a timer checks every 50 ms, answers the hostel
 * login, user login and local database dialogs with values from the command line, and prints one
 * tagged line per observation to stdout for a driving test to read. poll handles the splash
 * screen's wait first, then either the dialog in front or, once the main window is visible,
 * watchAfterStart. That step reports the window, then quits through the File menu or double-clicks
 * the first visible reservation bar and reports the editor it opens. run builds the application,
 * reads the arguments, answers every message box, and sets a two-minute watchdog that exits with
 * code 3.
 */
#include "clStartScenario.h"

#include "DlgEditResPtr.h"
#include "DlgEditReservation.h"
#include "DlgUserLogin.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "SelvarinApplication.h"
#include "SelvarinMainWindow.h"
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clPrint.h"
#include "clReservationEditor.h"
#include "DlgDebug.h"
#include "dlgSplash.h"
#include "moCommon.h"

#include <QAction>
#include <QLabel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QLocalServer>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

#include <cstdlib>

namespace {

const int pollMs = 50;
const int watchdogMs = 120000;
// A third user login prompt is cancelled instead of being answered.
const int maxUserAttempts = 2;

} // namespace

clStartScenario::clStartScenario(SelvarinApplication *app, const QString &hostelLogin,
                                 const QString &hostelPassword, const QString &userName,
                                 const QString &userPassword)
    : m_app(app)
    , m_hostelLogin(hostelLogin)
    , m_hostelPassword(hostelPassword)
    , m_userName(userName)
    , m_userPassword(userPassword)
{
    connect(&m_poll, &QTimer::timeout, this, &clStartScenario::poll);
    m_poll.start(pollMs);
}

void clStartScenario::report(const QString &line)
{
    // Each line is flushed at once, so the reader has it even when the watchdog ends the process
    // with _Exit.
    QTextStream out(stdout);
    out << line << '\n';
    out.flush();
}

void clStartScenario::poll()
{
    // The start wait has begun once the button carries its translated text
    // instead of "Select DB".
    QPushButton *selectDb =
        m_app->splash() ? m_app->splash()->findChild<QPushButton *>(QStringLiteral("selectDbButton")) : nullptr;
    const bool waiting = selectDb && selectDb->isVisible() && selectDb->text() != QLatin1String("Select DB");
    // The wait action is used once: the first check that sees the wait clicks select or sends
    // Ctrl+Shift+R, and the action is then cleared. Any other value, such as
    // wrong-hostel-password, does nothing here; run has already copied its effect into
    // m_wrongHostelPasswordFirst.
    if (waiting && m_waitAction == QLatin1String("select"))
        selectDb->click();
    if (waiting && m_waitAction == QLatin1String("reload"))
        QCoreApplication::postEvent(m_app->splash(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_R, Qt::ShiftModifier | Qt::ControlModifier));
    if (waiting && !m_splashReported) {
        m_splashReported = true;
        report(QStringLiteral("SPLASH-TEXTS %1|%2|%3")
                   .arg(m_app->splash()->findChild<QLabel *>(QStringLiteral("statusLabel"))->text(),
                        m_app->splash()->findChild<QPushButton *>(QStringLiteral("newDbButton"))->text(),
                        selectDb->text()));
    }
    if (waiting)
        m_waitAction.clear();
    QWidget *modal = QApplication::activeModalWidget();
    // Once the main window is visible, dialogs go to watchAfterStart and never to handle.
    if (m_app->mainWindow() && m_app->mainWindow()->isVisible()) {
        watchAfterStart(modal && modal->isVisible() ? modal : nullptr);
        return;
    }
    if (modal && modal->isVisible())
        handle(modal);
}

void clStartScenario::handle(QWidget *modal)
{
    // fresh marks a dialog not seen on the previous check; the hostel login and database selection
    // are answered once per appearance.
    const bool fresh = modal != m_lastModal;
    m_lastModal = modal;
    if (modal->inherits("dlgLogin") && fresh) {
        report(QStringLiteral("DIALOG dlgLogin"));
        answerHostelLogin(modal);
    } else if (modal->inherits("DlgUserLogin")) {
        // A refused login leaves the dialog open with an empty password.
        if (fresh || modal->findChild<QLineEdit *>(QStringLiteral("lineEditPassword"))->text().isEmpty())
            answerUserLogin(modal);
    } else if (modal->inherits("DlgSelectLocalDB") && fresh) {
        report(QStringLiteral("DIALOG DlgSelectLocalDB"));
        modal->findChild<QPushButton *>(QStringLiteral("startButton"))->click();
    }
}

void clStartScenario::answerHostelLogin(QWidget *dialog)
{
    auto field = [dialog](const char *name) { return dialog->findChild<QLineEdit *>(QLatin1String(name)); };
    report(QStringLiteral("HOSTEL-LOGIN-SHOWS %1|%2|%3")
               .arg(field("lineEditHostelLogin")->text(), field("lineEditHostelPassword")->text(),
                    field("lineEditStationName")->text()));
    auto button = [dialog](const char *name) { return dialog->findChild<QPushButton *>(QLatin1String(name)); };
    report(QStringLiteral("HOSTEL-LOGIN-TEXTS %1|%2|%3")
               .arg(dialog->windowTitle(), button("pushButtonStartDemo")->text(), button("pushButtonCancel")->text()));
    // With the wrong-password scenario only the first hostel login gets "wrong"; later appearances
    // get the real password.
    const bool typo = ++m_hostelAttempts == 1 && m_wrongHostelPasswordFirst;
    // The station name is set before either path, so the demo button also starts with station
    // Desk.
    dialog->findChild<QLineEdit *>(QStringLiteral("lineEditStationName"))->setText(QStringLiteral("Desk"));
    // The demo login without a password is the demo button; with one, the
    // user typed the demo account.
    if (m_hostelLogin == QLatin1String("demo") && m_hostelPassword.isEmpty()) {
        dialog->findChild<QPushButton *>(QStringLiteral("pushButtonStartDemo"))->click();
        return;
    }
    dialog->findChild<QLineEdit *>(QStringLiteral("lineEditHostelLogin"))->setText(m_hostelLogin);
    dialog->findChild<QLineEdit *>(QStringLiteral("lineEditHostelPassword"))
        ->setText(typo ? QStringLiteral("wrong") : m_hostelPassword);
    dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
}

void clStartScenario::answerUserLogin(QWidget *dialog)
{
    // Counts every prompt, including those after the main window is up, so the third one overall
    // is cancelled.
    ++m_userAttempts;
    report(QStringLiteral("DIALOG DlgUserLogin"));
    report(QStringLiteral("USER-LOGIN-TEXTS %1|%2")
               .arg(dialog->windowTitle(),
                    dialog->findChild<QPushButton *>(QStringLiteral("pushButtonCancel"))->text()));
    // Reports how many users the local replica holds when the prompt appears.
    report(QStringLiteral("REPLICA-USERS %1")
               .arg(m_app->db->QueryValue(QStringLiteral("SELECT count(*) FROM tdb_benutzer")).toInt()));
    if (m_userAttempts > maxUserAttempts) {
        dialog->findChild<QPushButton *>(QStringLiteral("pushButtonCancel"))->click();
        return;
    }
    dialog->findChild<QLineEdit *>(QStringLiteral("lineEditUserName"))->setText(m_userName);
    dialog->findChild<QLineEdit *>(QStringLiteral("lineEditPassword"))->setText(m_userPassword);
    dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
}

// Once the main window is up: either the user quits at once, or opens a
// reservation and the run reports what came of the double click.
void clStartScenario::watchAfterStart(QWidget *modal)
{
    // The main window is reported once; open-bar waits for the next event-loop pass, and any other
    // mode quits at once.
    if (!m_mainWindowReported) {
        m_mainWindowReported = true;
        reportMainWindow();
        if (m_afterStart == QLatin1String("open-bar"))
            QTimer::singleShot(0, this, &clStartScenario::openFirstBar);
        else
            quitProgram();
        return;
    }
    // The run has one user login dialog; a prompt waiting for its answer
    // has an empty password.
    if (modal && modal->inherits("DlgUserLogin")
        && modal->findChild<QLineEdit *>(QStringLiteral("lineEditPassword"))->text().isEmpty()) {
        report(QStringLiteral("LOGIN-ASKED ") + modal->findChild<QLabel *>(QStringLiteral("labelErrorLevel"))->text());
        answerUserLogin(modal);
        return;
    }
    const QList<DlgEditResPtr *> editors = moCommon::instance()->resHolders();
    // Nothing is reported until a bar has been opened and the first editor's dialog is visible.
    if (m_barOpened == 0 || editors.isEmpty() || !editors.first()->editor()->dialog()->isVisible())
        return;
    // Polling stops before the editors are destroyed and the program quits, so the editor is
    // reported only once.
    m_poll.stop();
    report(QStringLiteral("EDITOR %1").arg(editors.first()->editor()->reservationNumber()));
    report(QStringLiteral("USER %1").arg(m_app->userLogin->GetUserId()));
    for (DlgEditResPtr *holder : editors)
        holder->destroyNow();
    quitProgram();
}

void clStartScenario::openFirstBar()
{
    // Scans rows, and columns from 1, for the first cell that starts a bar with a reservation
    // number and whose center lies inside the visible viewport.
    auto *view = m_app->mainWindow()->findChild<ReservationView *>();
    QAbstractItemModel *model = view ? view->model() : nullptr;
    QModelIndex bar;
    for (int row = 0; model && row < model->rowCount() && !bar.isValid(); ++row)
        for (int column = 1; column < model->columnCount() && !bar.isValid(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (cell.data(ReservationModel::BarStartRole).toBool()
                && cell.data(ReservationModel::ResNrRole).toInt() > 0
                && view->viewport()->rect().contains(view->visualRect(cell).center()))
                bar = cell;
        }
    if (!bar.isValid()) {
        report(QStringLiteral("NO-BAR"));
        quitProgram();
        return;
    }
    // Setting this makes watchAfterStart look for the editor on later checks.
    m_barOpened = bar.data(ReservationModel::ResNrRole).toInt();
    report(QStringLiteral("OPENS %1").arg(m_barOpened));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(bar).center());
}

void clStartScenario::reportMainWindow()
{
    report(QStringLiteral("MAINWINDOW ") + m_app->mainWindow()->windowTitle());
    report(QStringLiteral("USER %1").arg(m_app->userLogin->GetUserId()));
    report(QStringLiteral("DB ") + m_app->db->m_DBName);
    // The lock must cover the database in use, also after a switch to the
    // demonstration database.
    const QString expected = SelvarinApplication::instanceSocketName(m_app->db->m_LocalFolder + m_app->db->m_DBName);
    // LOCKED is true only if the instance server is listening under the socket name derived from
    // the folder and database name in use.
    report(QStringLiteral("LOCKED %1").arg(m_app->instanceServer && m_app->instanceServer->isListening()
                                           && m_app->instanceServer->serverName() == expected));
    const DlgDebug *debug = moCommon::instance()->debugWindow();
    report(QStringLiteral("DEBUGWINDOW %1").arg(debug && debug->isVisible()));
    // What the File menu offers: log out while someone is logged in.
    for (QAction *action : m_app->mainWindow()->menuBar()->actions().first()->menu()->actions())
        if (action->data().toInt() == SelvarinMainWindow::CommandLogout)
            report(QStringLiteral("LOGOUT-OFFERED %1").arg(action->isEnabled()));
}

// The user quits through the File menu.
void clStartScenario::quitProgram()
{
    m_poll.stop();
    // Every File action whose data is CommandQuit is triggered; if there is none, the program runs
    // on until the watchdog fires.
    const QList<QAction *> fileActions = m_app->mainWindow()->menuBar()->actions().first()->menu()->actions();
    for (QAction *action : fileActions)
        if (action->data().toInt() == SelvarinMainWindow::CommandQuit)
            action->trigger();
}

int clStartScenario::run(int argc, char **argv)
{
    SelvarinApplication app(argc, argv);
    const QStringList args = app.arguments();
    // After --start-scenario come hostel login, hostel password, user name, user password and the
    // wait action; value() gives an empty string for any that is missing.
    const int at = args.indexOf(QStringLiteral("--start-scenario"));
    // A message box is answered Yes if it offers Yes, otherwise Ok, and its text is reported on
    // one line.
    setMessageAnswerProvider([](const clMessageQuestion &question) {
        report(QStringLiteral("MESSAGE ") + QString(question.text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return int(question.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
    });
    clStartScenario scenario(&app, args.value(at + 1), args.value(at + 2), args.value(at + 3), args.value(at + 4));
    scenario.m_waitAction = args.value(at + 5);
    scenario.m_wrongHostelPasswordFirst = scenario.m_waitAction == QLatin1String("wrong-hostel-password");
    const int afterStart = args.indexOf(QStringLiteral("--after-start"));
    // The test is greater than 0 because index 0 holds the program name.
    if (afterStart > 0)
        scenario.m_afterStart = args.value(afterStart + 1);
    QTimer::singleShot(watchdogMs, &app, [] {
        report(QStringLiteral("TIMEOUT"));
        // _Exit ends the process at once, running no exit handlers or destructors.
        std::_Exit(3);
    });
    // As the program's own entry does.
    DlgEditReservation::installEditorServices();
    clPrint::installForUpdatePass();
    app.prepareStart(argc, argv);
    const int code = app.exec();
    // END is printed only after the event loop returns, once the quit has gone through.
    report(QStringLiteral("END"));
    return code;
}
