/*
 * Runs the whole program against the local booking server with three editors open: a guest editor
 * with a typed first name, a reservation editor with an unsaved remark, and a second reservation
 * editor whose Ok starts a save on a delayed server. A timer waits until the save is waiting,
 * queues a restart command on the server and starts an update pass. A modal handler records the
 * state when the server message dialog appears and presses its "Now" button. The answer script
 * says Yes to every save question, and the test checks the questions asked, the stored values, the
 * released locks and the closed editors.
 */
#include "DlgEditGstPtr.h"
#include "DlgEditGuest.h"
#include "DlgEditReservation.h"
#include "DlgServerMeldung.h"
#include "SelvarinMainWindow.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clReplayStation.h"
#include "clWaitGuard.h"
#include "FaultInjector.h"
#include "moCommon.h"
#include "thUpdate.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// A restart the server pushes while the front desk saves one reservation on
// a slow server and keeps unsaved changes in another and in a guest: the
// whole program (main window, update pass, editors) against the local
// booking server.
class tst_CommandDuringSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void restartWaitsForTheSaveAndAsksForUnsavedChanges();

private:
    std::unique_ptr<clReplayStation> m_station;
    std::unique_ptr<clEditorDriver> m_editors;
    // The window is owned by raw pointer and deleted in cleanupTestCase.
    SelvarinMainWindow *m_window = nullptr;
};

void tst_CommandDuringSave::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    m_station->useUser(QStringLiteral("admin"), true);
    m_editors.reset(new clEditorDriver(*m_station));
    m_station->db()->ReadDateRange();
    m_station->startUpdatePass();
    m_window = new SelvarinMainWindow;
    m_window->InitSelvarin();
    // Any process the window starts is replaced by a lambda that runs nothing and reports success.
    m_window->setProcessStarter([](const QString &, const QStringList &) { return true; });
    m_window->show();
}

void tst_CommandDuringSave::cleanupTestCase()
{
    // Editors close before the window is deleted, and the update thread stops before the station
    // is released.
    m_editors->closeAll();
    delete m_window;
    if (m_station)
        m_station->db()->StopUpdateThread();
    m_editors.reset();
    m_station.reset();
}

void tst_CommandDuringSave::restartWaitsForTheSaveAndAsksForUnsavedChanges()
{
    clDB *db = m_station->db();
    // A guest editor with a typed name counts as unsaved input on its own.
    const int guestId = m_station->serverValue(QStringLiteral("SELECT MIN(gast_id) FROM tgast WHERE name<>''")).toInt();
    // Without this clean start, the typed guest could not be shown to be what makes the editors
    // unsaved.
    QVERIFY(!moCommon::instance()->hasUnsavedEditors());
    moCommon::instance()->EditGuest(nullptr, nullptr, guestId, QString(), QString(), 0);
    DlgEditGuest *guest = moCommon::instance()->guestHolders().last()->editor();
    QVERIFY(guest);
    auto *firstName = guest->findChild<QLineEdit *>(QStringLiteral("lineEditVorname"));
    // Selecting all first makes the typed text replace the first name, so the server must end up
    // holding exactly "Restina".
    firstName->selectAll();
    QTest::keyClicks(firstName, QStringLiteral("Restina"));
    QVERIFY(moCommon::instance()->hasUnsavedEditors());
    const int kept = m_editors->demoReservation();
    // The second demo reservation must have a higher number than the first, so the two editors
    // differ.
    const int saved = m_editors->demoReservation(QStringLiteral("AND res_nr>") + QString::number(kept));
    QVERIFY(kept > 0 && saved > 0);
    DlgEditReservation *unsaved = m_editors->open(kept);
    QVERIFY(unsaved);
    // The expected remark is the existing text with the typed words appended.
    const QString remark = unsaved->remarkField()->toPlainText() + QStringLiteral("Key at the bar");
    clEditorDriver::typeRemark(unsaved, QStringLiteral("Key at the bar"));
    QVERIFY(unsaved->hasUnsavedChanges());
    DlgEditReservation *saving = m_editors->open(saved);
    QVERIFY(saving && saving != unsaved);
    clEditorDriver::typeRemark(saving, QStringLiteral(" Late arrival"));

    // The restart is queued while the save waits for the slow server and
    // reaches the station with the update pass that runs meanwhile.
    QVERIFY(m_station->serverExec(QStringLiteral("CREATE TABLE IF NOT EXISTS scommand (command_id INTEGER"
                                                 " PRIMARY KEY AUTOINCREMENT, station_name TEXT, cmd TEXT,"
                                                 " data TEXT, datum TEXT, num TEXT, sent INTEGER DEFAULT 0)")));
    m_station->faults().delayAnswer(3000, 1, QStringLiteral("updatereservation.php"));
    bool passStarted = false;
    QTimer passDuringSave;
    // Every 20 ms the timer checks for the save's wait and does nothing until clWaitGuard reports
    // waiting.
    connect(&passDuringSave, &QTimer::timeout, [&] {
        if (!clWaitGuard::waiting())
            return;
        passDuringSave.stop();
        // The restart command is addressed to this station by its own station_name.
        passStarted = m_station->serverExec(
            QStringLiteral("INSERT INTO scommand (station_name, cmd, data, datum, num)"
                           " VALUES (?, 'command_restartSelvarin', '1', '', '')"),
            {db->GetValue(QStringLiteral("station_name"))});
        // Starting the pass here delivers the command while the save is still waiting.
        db->m_pUpdateThread->StartUpdate();
    });
    passDuringSave.start(20);

    // The question comes once the save is over; it does not count down, as
    // an editor holds unsaved changes, and waits for the user.
    bool savingOpenAtQuestion = true;
    // Both flags start true, so a handler that never runs fails both checks.
    bool countingDown = true;
    // The QPointer turns null if the saving editor is deleted, which also counts as not open.
    QPointer<DlgEditReservation> savingEditor(saving);
    clEditorDriver::whenModal(this, "DlgServerMeldung", [&](QWidget *question) {
        savingOpenAtQuestion = savingEditor && savingEditor->isVisible();
        countingDown = false;
        // Any active QTimer child of the dialog counts as a running countdown.
        for (const QTimer *timer : question->findChildren<QTimer *>())
            countingDown = countingDown || timer->isActive();
        // The click is posted for later, so the handler returns before the dialog reacts to "Now".
        QTimer::singleShot(0, question, [question] {
            QTest::mouseClick(question->findChild<QPushButton *>(QStringLiteral("pushButtonNow")), Qt::LeftButton);
        });
    });
    clAnswerScript &answers = m_station->answers();
    answers.questions.clear();
    answers.answers.insert(DlgEditReservation::tr("Save changes?"), QMessageBox::Yes);
    answers.answers.insert(DlgEditGuest::tr("GuestCheckSave"), QMessageBox::Yes);
    // The spy counts signalRestarting, which shows the restart went through after the questions.
    QSignalSpy restarting(m_window, &SelvarinMainWindow::signalRestarting);
    QTest::mouseClick(saving->findChild<QPushButton *>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
    // This is checked right after the click returns, so the timer must already have fired during
    // the save's wait.
    QVERIFY(passStarted);
    // The restart may take up to 30 seconds, which covers the delayed answer and the questions.
    QTRY_COMPARE_WITH_TIMEOUT(restarting.count(), 1, 30000);

    QVERIFY(!savingOpenAtQuestion);
    QVERIFY(!countingDown);
    int saveQuestions = 0;
    int guestQuestions = 0;
    for (const clMessageQuestion &question : answers.shown()) {
        // Guest questions are matched by their text's start and reservation questions by title, so
        // neither is counted twice.
        const bool aboutGuest = question.text.startsWith(DlgEditGuest::tr("GuestCheckSave"));
        guestQuestions += aboutGuest ? 1 : 0;
        saveQuestions += !aboutGuest && question.title == DlgEditReservation::tr("Save changes?") ? 1 : 0;
    }
    QCOMPARE(saveQuestions, 1);
    // The typed guest was asked about before the restart closed it, and saved.
    QCOMPARE(guestQuestions, 1);
    QCOMPARE(m_station->serverValue(QStringLiteral("SELECT vorname FROM tgast WHERE gast_id=?"), {guestId}).toString(),
             QStringLiteral("Restina"));
    // The kept editor's remark reached the server, as the Yes answer saved it before the restart.
    QCOMPARE(m_station->serverValue(QStringLiteral("SELECT bemerkung FROM treservation WHERE res_nr=?"), {kept})
                 .toString(),
             remark);
    QVERIFY(m_station->serverValue(QStringLiteral("SELECT bemerkung FROM treservation WHERE res_nr=?"), {saved})
                .toString()
                .endsWith(QStringLiteral(" Late arrival")));
    // No lock on either reservation remains, and every reservation editor is closed.
    QVERIFY(m_station->lockHolder(QStringLiteral("treservation"), kept).isEmpty());
    QVERIFY(m_station->lockHolder(QStringLiteral("treservation"), saved).isEmpty());
    QVERIFY(moCommon::instance()->resHolders().isEmpty());
}

QTEST_MAIN(tst_CommandDuringSave)
#include "tst_commandduringsave.moc"
