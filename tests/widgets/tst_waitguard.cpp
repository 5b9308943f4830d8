#include "clBusyNotice.h"
#include "clUserAction.h"
#include "clWaitGuard.h"
#include "clWaitNotice.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

// The door of every wait of the GUI thread: what the user does to a window
// that was open when the wait began is dropped, a window the wait opens
// works, and the waiting windows show that they are busy.
class tst_waitguard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void inputToAnOpenWindowIsDropped_data();
    void inputToAnOpenWindowIsDropped();
    void aWindowOpenedDuringTheWaitTakesInput();
    void nestedWaitsBlockTheWindowsOfEachLevel();
    void busyCursorAtOnceAndNoticeAfterASecond();
    void noticeNamesTheUsersAction_data();
    void noticeNamesTheUsersAction();
    void idleOnlyWithoutWaitOrModalDialog();
    void showNowIsAWait();
    void theUsersOwnLoopKeepsItsInputButIsNoIdleTime();
    void workInOnePieceSaysItIsBusy_data();
    void workInOnePieceSaysItIsBusy();

private:
    struct Window
    {
        QWidget widget;
        QPushButton *button = nullptr;
        QLineEdit *edit = nullptr;
        QAction *save = nullptr;
        int clicks = 0;
        int saves = 0;
    };
    std::unique_ptr<Window> openWindow();
    // Runs the action inside a wait, as a timer or a queued signal would.
    static void duringWait(const std::function<void()> &action, const QString &what = "test");
    static clWaitNotice *visibleNotice();
    static QString visibleNoticeText();

    std::unique_ptr<Window> m_window;
};

void tst_waitguard::init()
{
    m_window = openWindow();
}

void tst_waitguard::cleanup()
{
    m_window.reset();
}

std::unique_ptr<tst_waitguard::Window> tst_waitguard::openWindow()
{
    auto window = std::make_unique<Window>();
    auto *layout = new QVBoxLayout(&window->widget);
    window->button = new QPushButton("Book", &window->widget);
    window->edit = new QLineEdit(&window->widget);
    layout->addWidget(window->button);
    layout->addWidget(window->edit);
    window->save = new QAction("Save", &window->widget);
    window->save->setShortcut(QKeySequence("Ctrl+S"));
    window->widget.addAction(window->save);
    Window *raw = window.get();
    connect(window->button, &QPushButton::clicked, [raw] { ++raw->clicks; });
    connect(window->save, &QAction::triggered, [raw] { ++raw->saves; });
    window->widget.show();
    window->widget.activateWindow();
    if (!QTest::qWaitForWindowActive(&window->widget))
        return nullptr;
    return window;
}

void tst_waitguard::duringWait(const std::function<void()> &action, const QString &what)
{
    const clWaitGuard guard(what);
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        action();
        loop.quit();
    });
    loop.exec();
}

clWaitNotice *tst_waitguard::visibleNotice()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *notice = qobject_cast<clWaitNotice *>(window);
        if (notice && notice->isVisible())
            return notice;
    }
    return nullptr;
}

QString tst_waitguard::visibleNoticeText()
{
    const clWaitNotice *notice = visibleNotice();
    return notice ? notice->text() : QString();
}

void tst_waitguard::inputToAnOpenWindowIsDropped_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("click") << "click";
    QTest::newRow("double click") << "double click";
    QTest::newRow("space on the button") << "space";
    QTest::newRow("typing") << "typing";
    QTest::newRow("shortcut") << "shortcut";
    QTest::newRow("wheel") << "wheel";
    QTest::newRow("close") << "close";
}

void tst_waitguard::inputToAnOpenWindowIsDropped()
{
    QFETCH(QString, input);
    QVERIFY(m_window);
    Window &w = *m_window;
    const auto act = [&w, input] {
        if (input == "click") {
            QTest::mouseClick(w.button, Qt::LeftButton);
        } else if (input == "double click") {
            QTest::mouseDClick(w.button, Qt::LeftButton);
        } else if (input == "space") {
            w.button->setFocus();
            QTest::keyClick(w.button, Qt::Key_Space);
        } else if (input == "typing") {
            w.edit->setFocus();
            QTest::keyClicks(w.edit, "12");
        } else if (input == "shortcut") {
            QTest::keyClick(&w.widget, Qt::Key_S, Qt::ControlModifier);
        } else if (input == "wheel") {
            QWheelEvent wheel(QPointF(5, 5), w.edit->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.edit, &wheel);
        } else if (input == "close") {
            w.widget.close();
        }
    };
    duringWait(act);
    QCOMPARE(w.clicks, 0);
    QCOMPARE(w.edit->text(), QString());
    QCOMPARE(w.saves, 0);
    QVERIFY(w.widget.isVisible());

    // Once the wait is over the same input acts again.
    act();
    if (input == "click" || input == "space")
        QCOMPARE(w.clicks, 1);
    if (input == "typing")
        QCOMPARE(w.edit->text(), QString("12"));
    if (input == "shortcut")
        QCOMPARE(w.saves, 1);
    if (input == "close")
        QVERIFY(!w.widget.isVisible());
}

// A question the program asks during the wait must be answerable.
void tst_waitguard::aWindowOpenedDuringTheWaitTakesInput()
{
    std::unique_ptr<Window> question;
    duringWait([&] {
        question = openWindow();
        QVERIFY(question);
        QTest::mouseClick(question->button, Qt::LeftButton);
        QTest::keyClicks(question->edit, "ok");
        QTest::mouseClick(m_window->button, Qt::LeftButton);
    });
    QVERIFY(question);
    QCOMPARE(question->clicks, 1);
    QCOMPARE(question->edit->text(), QString("ok"));
    QCOMPARE(m_window->clicks, 0);
}

// The login prompt opened in one wait may itself wait for the server: then
// the prompt is closed to input too, until its own wait ends.
void tst_waitguard::nestedWaitsBlockTheWindowsOfEachLevel()
{
    std::unique_ptr<Window> prompt;
    int promptClicksInside = -1;
    duringWait([&] {
        prompt = openWindow();
        QVERIFY(prompt);
        duringWait([&] {
            QTest::mouseClick(prompt->button, Qt::LeftButton);
            promptClicksInside = prompt->clicks;
        });
        QVERIFY(clWaitGuard::waiting());
        QTest::mouseClick(prompt->button, Qt::LeftButton);
        QTest::mouseClick(m_window->button, Qt::LeftButton);
    });
    QCOMPARE(promptClicksInside, 0);
    QCOMPARE(prompt->clicks, 1);
    QCOMPARE(m_window->clicks, 0);
    QVERIFY(!clWaitGuard::waiting());
}

void tst_waitguard::busyCursorAtOnceAndNoticeAfterASecond()
{
    m_window->widget.setCursor(Qt::PointingHandCursor);
    m_window->widget.setGeometry(20, 20, 300, 200);
    std::unique_ptr<Window> plain = openWindow();
    QVERIFY(plain);
    plain->widget.setGeometry(420, 330, 300, 200);
    Qt::CursorShape shown = Qt::ArrowCursor;
    Qt::CursorShape plainShown = Qt::ArrowCursor;
    QString noticeText;
    QPoint noticeMiddle;
    {
        const clWaitGuard guard("Saving the reservation", 30000);
        shown = m_window->widget.cursor().shape();
        plainShown = plain->widget.cursor().shape();
        QVERIFY(visibleNoticeText().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!visibleNoticeText().isEmpty(), 5000);
        noticeText = visibleNoticeText();
        noticeMiddle = visibleNotice()->frameGeometry().center();
    }
    QCOMPARE(shown, Qt::BusyCursor);
    QCOMPARE(plainShown, Qt::BusyCursor);
    QVERIFY2(noticeText.startsWith("Saving the reservation\n"), qPrintable(noticeText));
    QVERIFY2(noticeText.contains("30"), qPrintable(noticeText));
    // Over the window the user worked in when the wait began.
    QVERIFY(plain->widget.frameGeometry().contains(noticeMiddle));
    QVERIFY(!m_window->widget.frameGeometry().contains(noticeMiddle));
    QCOMPARE(m_window->widget.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(plain->widget.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(visibleNoticeText().isEmpty());
}

// The step the program waits for can be one the user never asked for by
// name (a lock, an update pass); the action the user asked for heads it.
void tst_waitguard::noticeNamesTheUsersAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    QTest::newRow("asked for by an action") << "open reservation 7"
                                            << "WaitFor open reservation 7\nTelling the server\n";
    QTest::newRow("no action") << "" << "Telling the server\n";
}

void tst_waitguard::noticeNamesTheUsersAction()
{
    QFETCH(QString, action);
    QFETCH(QString, expected);
    std::optional<clUserAction> asked;
    if (!action.isEmpty())
        asked.emplace(action);
    QString noticeText;
    {
        const clWaitGuard guard("Telling the server", 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!visibleNoticeText().isEmpty(), 5000);
        noticeText = visibleNoticeText();
    }
    QVERIFY2(noticeText.startsWith(expected), qPrintable(noticeText));
}

void tst_waitguard::idleOnlyWithoutWaitOrModalDialog()
{
    QVERIFY(clWaitGuard::idle());
    bool idleInWait = true;
    duringWait([&] { idleInWait = clWaitGuard::idle(); });
    QVERIFY(!idleInWait);

    bool idleInDialog = true;
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        idleInDialog = clWaitGuard::idle();
        dialog.accept();
    });
    dialog.exec();
    QVERIFY(!idleInDialog);
    QVERIFY(clWaitGuard::idle());
}

// The repaint before a long step delivers what is queued: the user's clicks,
// keys and a close queued for a waiting window are dropped there as in any
// other wait, and the window shows that it is busy meanwhile.
void tst_waitguard::showNowIsAWait()
{
    Window &w = *m_window;
    w.widget.setCursor(Qt::PointingHandCursor);
    const QPoint centre = w.button->rect().center();
    QCoreApplication::postEvent(w.button, new QMouseEvent(QEvent::MouseButtonPress, centre, Qt::LeftButton,
                                                          Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w.button, new QMouseEvent(QEvent::MouseButtonRelease, centre, Qt::LeftButton,
                                                          Qt::NoButton, Qt::NoModifier));
    w.edit->setFocus();
    QCoreApplication::postEvent(w.edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7"));
    QCoreApplication::postEvent(&w.widget, new QCloseEvent);
    bool waitingInside = false;
    Qt::CursorShape shownInside = Qt::ArrowCursor;
    QMetaObject::invokeMethod(
        &w.widget,
        [&] {
            waitingInside = clWaitGuard::waiting();
            shownInside = w.widget.cursor().shape();
        },
        Qt::QueuedConnection);

    clWaitGuard::showNow();

    QVERIFY(waitingInside);
    QCOMPARE(shownInside, Qt::BusyCursor);
    QCOMPARE(w.clicks, 0);
    QCOMPARE(w.edit->text(), QString());
    QVERIFY(w.widget.isVisible());
    QVERIFY(!clWaitGuard::waiting());
    QCOMPARE(w.widget.cursor().shape(), Qt::PointingHandCursor);
}

// A drag runs a loop of its own: the user's input goes on (the drop lands)
// and nothing shows busy, but nothing that wants the program idle runs
// under it; a wait inside it (the drop's save) is a wait as any other.
void tst_waitguard::theUsersOwnLoopKeepsItsInputButIsNoIdleTime()
{
    Window &w = *m_window;
    bool idleInLoop = true;
    Qt::CursorShape shownInLoop = Qt::BusyCursor;
    int clicksInNestedWait = -1;
    {
        const clWaitGuard dragging{clWaitGuard::UserLoop()};
        idleInLoop = clWaitGuard::idle();
        shownInLoop = w.widget.cursor().shape();
        QTest::mouseClick(w.button, Qt::LeftButton);
        duringWait([&] {
            QTest::mouseClick(w.button, Qt::LeftButton);
            clicksInNestedWait = w.clicks;
        });
    }
    QVERIFY(!idleInLoop);
    QCOMPARE(shownInLoop, Qt::ArrowCursor);
    QCOMPARE(clicksInNestedWait, 1);
    QCOMPARE(w.clicks, 1);
    QVERIFY(clWaitGuard::idle());
}

void tst_waitguard::workInOnePieceSaysItIsBusy_data()
{
    QTest::addColumn<qint64>("lastMs");
    QTest::addColumn<int>("workMs");
    QTest::addColumn<bool>("told");
    QTest::newRow("first time") << qint64(-1) << 0 << true;
    QTest::newRow("slow the last time") << qint64(clBusyNotice::noticeFromMs) << 0 << true;
    QTest::newRow("quick the last time") << qint64(clBusyNotice::noticeFromMs - 1) << 0 << false;
    QTest::newRow("quick, now slow") << qint64(0) << clBusyNotice::noticeFromMs + 20 << false;
}

// While the work runs, the wait cursor and the status text are there,
// painted before it; afterwards both are gone and the work's time is kept
// for the next time: a slow one is told then.
void tst_waitguard::workInOnePieceSaysItIsBusy()
{
    QFETCH(qint64, lastMs);
    QFETCH(int, workMs);
    QFETCH(bool, told);
    QMainWindow main;
    main.statusBar()->showMessage(QString());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QString text = "Updating the occupancy plan ...";
    qint64 kept = lastMs;
    {
        const clBusyNotice busy(main.statusBar(), text, kept);
        QCOMPARE(busy.isShown(), told);
        QCOMPARE(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor, told);
        QCOMPARE(main.statusBar()->currentMessage(), told ? text : QString());
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < workMs) {
        }
    }
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(main.statusBar()->currentMessage().isEmpty());
    QVERIFY(kept >= workMs);
    if (workMs > 0) {
        const clBusyNotice again(main.statusBar(), text, kept);
        QVERIFY(again.isShown());
    }
}

QTEST_MAIN(tst_waitguard)
#include "tst_waitguard.moc"
