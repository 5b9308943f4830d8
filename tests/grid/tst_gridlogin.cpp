#include "DemoAccounts.h"
#include "DlgEditReservation.h"
#include "DlgUserLogin.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clGridWindow.h"
#include "clReplayStation.h"
#include "clWaitGuard.h"
#include "moCommon.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

using server::DemoAccounts;

// Nobody is logged in at the front desk: a double click on a bar asks for
// the user login, which says what it is for, and the editor opens once the
// user has logged in; a cancelled login says that the reservation was not
// opened. The real login against the local booking server.
class tst_GridLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void doubleClickGoesOnAfterTheLogin_data();
    void doubleClickGoesOnAfterTheLogin();

private:
    std::unique_ptr<clReplayStation> m_station;
    std::unique_ptr<clGridWindow> m_window;
    std::unique_ptr<DlgUserLogin> m_login;
    // One reservation for each case, booked while the station's user was
    // still logged in: every save asks for the login.
    QList<int> m_bookings;
};

void tst_GridLogin::initTestCase()
{
    m_station = std::make_unique<clReplayStation>();
    QVERIFY(m_station->isReady());
    DlgEditReservation::installEditorServices();
    m_station->db()->ReadDateRange();
    moCommon::instance()->loadLookupLists();
    m_station->copyLogins();
    for (int bedIndex : {0, 1}) {
        clDict record = m_station->newRecord(bedIndex, 1, 30, 2);
        m_bookings << m_station->db()->UpdateReservation(record, 0);
        QVERIFY(m_bookings.last() > 0);
    }
    // The login of the run stands for the user from here on; nobody is
    // logged in yet.
    m_login = std::make_unique<DlgUserLogin>();
    m_window = std::make_unique<clGridWindow>(QSize(1400, 900));
    QVERIFY(m_window->showExposed());
}

void tst_GridLogin::cleanupTestCase()
{
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
    m_window.reset();
    m_login.reset();
    m_station.reset();
}

void tst_GridLogin::doubleClickGoesOnAfterTheLogin_data()
{
    QTest::addColumn<bool>("logIn");
    QTest::newRow("logged in") << true;
    QTest::newRow("login cancelled") << false;
}

void tst_GridLogin::doubleClickGoesOnAfterTheLogin()
{
    QFETCH(bool, logIn);
    m_login->Logout();
    clAnswerScript &answers = m_station->answers();
    answers.questions.clear();
    const int resNr = m_bookings.at(logIn ? 0 : 1);
    m_window->showDay(m_station->firstDay().addDays(30));
    const QModelIndex bar = m_window->barOf(resNr);
    QVERIFY(bar.isValid());

    QString loginSays;
    int loginsShown = 0;
    QTimer driver;
    connect(&driver, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<DlgUserLogin *>(QApplication::activeModalWidget());
        QLineEdit *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("lineEditUserName")) : nullptr;
        // The user answers the prompt once; the login then waits for the server.
        if (!name || !name->text().isEmpty() || clWaitGuard::waiting())
            return;
        ++loginsShown;
        loginSays = dialog->findChild<QLabel *>(QStringLiteral("labelErrorLevel"))->text();
        if (!logIn) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("pushButtonCancel")), Qt::LeftButton);
            return;
        }
        QTest::keyClicks(name, DemoAccounts::managerLogin());
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("lineEditPassword")),
                         DemoAccounts::managerPassword());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
    });
    driver.start(20);
    ReservationView *view = m_window->view();
    view->scrollTo(bar);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(bar).center());
    driver.stop();

    const QString action = moCommon::tr("open reservation %1").arg(resNr);
    QCOMPARE(loginsShown, 1);
    QCOMPARE(loginSays, DlgUserLogin::tr("LoginFor %1").arg(action));
    const QList<DlgEditResPtr *> holders = moCommon::instance()->resHolders();
    QStringList told;
    for (const clMessageQuestion &question : answers.shown())
        told << question.text;
    if (logIn) {
        QVERIFY(m_login->GetUserId() > 0);
        QCOMPARE(holders.size(), 1);
        QCOMPARE(holders.first()->editor()->reservationNumber(), resNr);
        QVERIFY(holders.first()->editor()->dialog()->isVisible());
        QVERIFY(told.isEmpty());
        holders.first()->destroyNow();
    } else {
        QVERIFY(holders.isEmpty());
        QCOMPARE(told, QStringList{DlgUserLogin::tr("ActionNotDone %1").arg(action)});
        QVERIFY(m_station->lockHolder(QStringLiteral("treservation"), resNr).isEmpty());
    }
}

QTEST_MAIN(tst_GridLogin)
#include "tst_gridlogin.moc"
