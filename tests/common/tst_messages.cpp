/*
 * Tests the message layer: showMessage, askGroupOrSplit, askKeeping and confirmChange, and the
 * clMsgBox and clGroupSplitMsgBox wrappers that build the boxes. Some tests install a
 * RecordingProvider, whose callback answers in place of a box and records each clMessageQuestion
 * it gets. Other tests let the real modal box appear and act on it through whenModalShown, a
 * polling timer that has to be armed before the blocking call. askFromWorker asks from a second
 * thread while the GUI thread's event loop runs, and the provider records whether each question
 * reached it in the GUI thread. The key tests check that Enter, keypad Enter, Space and Escape all
 * give the answer that changes nothing.
 */
#include "clGroupSplitMsgBox.h"
#include "clMessageQuestion.h"
#include "clMsgBox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QScreen>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Records every question and answers with a fixed value, noting whether it
// was asked in the GUI thread.
struct RecordingProvider
{
    // Every question passed to the provider, in the order asked.
    QList<clMessageQuestion> questions;
    // Stays true only while every call has run in the GUI thread.
    bool askedInGuiThread = true;
    // Returned as the result of every question the provider answers.
    int answer = 0;

    void install()
    {
        setMessageAnswerProvider([this](const clMessageQuestion &question) {
            questions.append(question);
            askedInGuiThread = askedInGuiThread && QThread::currentThread() == qApp->thread();
            return answer;
        });
    }
    // Removes the callback when the provider goes out of scope, since the callback captures this.
    ~RecordingProvider() { setMessageAnswerProvider({}); }
};

// Runs call in a worker thread and keeps the GUI thread's event loop going
// until it has finished, as the program does while a worker may ask.
int askFromWorker(const std::function<int()> &call)
{
    // -2 marks that call never stored a result.
    int result = -2;
    std::unique_ptr<QThread> worker(QThread::create([&] { result = call(); }));
    // The GUI thread runs this loop instead of blocking in wait, so a question the worker hands
    // over can be answered there, which askedInGuiThread checks.
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // The loop has already quit on finished; wait then joins the thread before result, which the
    // lambda captures by reference, is read.
    worker->wait();
    return result;
}

// Acts on the modal box as soon as it is shown.
void whenModalShown(const std::function<void(QMessageBox *)> &act)
{
    // The timer has no parent; it deletes itself once it has found a box.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // Polls every 10 ms because the caller is about to block in the box's own event loop,
        // where this timer keeps firing.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(box);
        }
    });
    timer->start(10);
}

QStringList buttonTexts(QMessageBox &box)
{
    QStringList texts;
    for (QAbstractButton *button : box.buttons())
        texts << button->text();
    return texts;
}

QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    // Returns nullptr when no button has the given text.
    return nullptr;
}

} // namespace

class tst_Messages : public QObject
{
    Q_OBJECT

private slots:
    void providerSeesQuestion_data();
    void providerSeesQuestion();
    void workerGetsChosenButton();
    void workerGetsGroupOrSplit();
    void boxIsBuiltAsAsked();
    void longTextWraps();
    void markupShowsAsTyped();
    void groupSplitButtons_data();
    void groupSplitButtons();
    void realBoxReturnsClickedButton();
    void realBoxStaysOnTop();
    void narrowBoxShowsItsTitleWhole();
    void boxStandsOverTheActiveWindow();
    void realGroupSplitBox_data();
    void realGroupSplitBox();
    void keysOnAQuestionKeep_data();
    void keysOnAQuestionKeep();
    void keysOnAQuestionWithoutDefaultKeep_data();
    void keysOnAQuestionWithoutDefaultKeep();
    void keysOnGroupOrSplitKeep_data();
    void keysOnGroupOrSplitKeep();
    void providerMayHandTheQuestionToTheBox();
};

void tst_Messages::providerSeesQuestion_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");

    // An empty title is replaced by the program's default title before the provider sees the
    // question.
    QTest::newRow("default title") << "" << "Veyo.Larch-Duvuvud Message";
    QTest::newRow("own title") << "Offline Mode" << "Offline Mode";
}

void tst_Messages::providerSeesQuestion()
{
    QFETCH(QString, title);
    RecordingProvider provider;
    provider.answer = QMessageBox::No;
    provider.install();

    // The provider's answer becomes the result, and no real box is shown.
    const int result = showMessage(QStringLiteral("Save changes?"), QMessageBox::Question,
                                   QMessageBox::Yes | QMessageBox::No, title, QMessageBox::Yes);
    QCOMPARE(result, int(QMessageBox::No));
    QCOMPARE(provider.questions.size(), 1);
    const clMessageQuestion &question = provider.questions.first();
    QCOMPARE(question.text, QStringLiteral("Save changes?"));
    QCOMPARE(question.icon, int(QMessageBox::Question));
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    QTEST(question.title, "shownTitle");
    QCOMPARE(question.defaultButton, int(QMessageBox::Yes));
}

void tst_Messages::workerGetsChosenButton()
{
    RecordingProvider provider;
    provider.answer = QMessageBox::Cancel;
    provider.install();

    // The worker's question reaches the provider once, in the GUI thread, and the provider's
    // answer goes back to the worker.
    const int result = askFromWorker([] {
        return showMessage(QStringLiteral("from the update thread"), QMessageBox::Warning,
                           QMessageBox::Ok | QMessageBox::Cancel);
    });
    QCOMPARE(result, int(QMessageBox::Cancel));
    QCOMPARE(provider.questions.size(), 1);
    QVERIFY(provider.askedInGuiThread);
    QCOMPARE(provider.questions.first().title, QStringLiteral("Veyo.Larch-Duvuvud Message"));
}

void tst_Messages::workerGetsGroupOrSplit()
{
    RecordingProvider provider;
    provider.answer = 2;
    provider.install();

    const int result = askFromWorker([] {
        // Flags 3 ask for both Group and Split; the test expects them to reach the provider
        // unchanged.
        return askGroupOrSplit(QStringLiteral("other group"), QMessageBox::Question, QString(), 3);
    });
    QCOMPARE(result, 2);
    QVERIFY(provider.askedInGuiThread);
    QCOMPARE(provider.questions.first().groupSplitFlags, 3);
    QCOMPARE(provider.questions.first().title, QStringLiteral("Veyo.Larch-Duvuvud Message"));
}

void tst_Messages::boxIsBuiltAsAsked()
{
    // clMsgBox builds the box without running it, so its parts can be inspected directly.
    clMsgBox message(QStringLiteral("text"), QMessageBox::Warning,
                     QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No,
                     QStringLiteral("Title"), QMessageBox::No);
    QMessageBox &box = message.box();
    QCOMPARE(box.text(), QStringLiteral("text"));
    QCOMPARE(box.windowTitle(), QStringLiteral("Title"));
    QCOMPARE(box.icon(), QMessageBox::Warning);
    // The given default, No, becomes the box's default button.
    QCOMPARE(box.defaultButton(), box.button(QMessageBox::No));
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("Ok"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("Yes"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("No"));
}

void tst_Messages::longTextWraps()
{
    // 2000 characters with no space to break at.
    clMsgBox message(QString(2000, QLatin1Char('x')), QMessageBox::Information, QMessageBox::Ok,
                     QStringLiteral("Title"), 0);
    // qt_msgbox_label is the object name QMessageBox gives its text label.
    auto *label = message.box().findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QVERIFY(label->wordWrap());
    // The label is expected to wrap and to expand horizontally.
    QCOMPARE(label->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

void tst_Messages::markupShowsAsTyped()
{
    // The text holds markup that has to appear as typed and not be rendered.
    const QString text = QStringLiteral("Error: <img src=\"http://127.0.0.1/x.png\"><b>declined</b>");
    clMsgBox message(text, QMessageBox::Warning, QMessageBox::Ok, QStringLiteral("Title"), 0);
    auto *label = message.box().findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    // Plain text keeps the tags as characters, so the label's text equals the input.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), text);
}

void tst_Messages::groupSplitButtons_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("buttons");

    // Bit 1 adds Group and bit 2 adds Split; Cancel is there in every row.
    QTest::newRow("both") << 3 << QStringList{"Group", "Split", "Cancel"};
    QTest::newRow("group only") << 1 << QStringList{"Group", "Cancel"};
    QTest::newRow("split only") << 2 << QStringList{"Split", "Cancel"};
}

void tst_Messages::groupSplitButtons()
{
    QFETCH(int, flags);
    QFETCH(QStringList, buttons);
    clGroupSplitMsgBox message(QStringLiteral("text"), QMessageBox::Question,
                               QStringLiteral("Title"), flags);
    QMessageBox &box = message.box();
    QCOMPARE(box.buttons().size(), buttons.size());
    // The role each button is expected to carry in the box.
    const QMap<QString, QMessageBox::ButtonRole> roles{
        {QStringLiteral("Group"), QMessageBox::AcceptRole},
        {QStringLiteral("Split"), QMessageBox::ActionRole},
        {QStringLiteral("Cancel"), QMessageBox::RejectRole}};
    for (const QString &text : buttons) {
        QAbstractButton *button = buttonWithText(&box, text);
        QVERIFY2(button, qPrintable(text));
        QCOMPARE(box.buttonRole(button), roles.value(text));
    }
    // Before any click the answer is 0, the same value Cancel gives.
    QCOMPARE(message.answer(), 0);
}

void tst_Messages::realBoxReturnsClickedButton()
{
    // Armed before showMessage, because that call blocks until the box closes.
    whenModalShown([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    const int result = showMessage(QStringLiteral("Really?"), QMessageBox::Question,
                                   QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(result, int(QMessageBox::Yes));
}

void tst_Messages::realBoxStaysOnTop()
{
    bool onTop = false;
    QString title;
    QStringList texts;
    whenModalShown([&](QMessageBox *box) {
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        title = box->windowTitle();
        texts = buttonTexts(*box);
        box->button(QMessageBox::Ok)->click();
    });
    // With only text given, the box gets a single Ok button and the default title.
    QCOMPARE(showMessage(QStringLiteral("Note")), int(QMessageBox::Ok));
    QVERIFY(onTop);
    QCOMPARE(title, QStringLiteral("Veyo.Larch-Duvuvud Message"));
    QCOMPARE(texts, QStringList{QStringLiteral("Ok")});
}

// A short note under the program's title: the box is wide enough for its
// title in a title bar's bold type, beside the bar's icon and buttons (about
// a hundred pixels), so that no window manager cuts the title.
void tst_Messages::narrowBoxShowsItsTitleWhole()
{
    int width = 0;
    int titleWidth = 0;
    whenModalShown([&](QMessageBox *box) {
        QFont bold = box->font();
        bold.setBold(true);
        // Measured in bold, the type the comment above assumes for title bars.
        titleWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
        // frameGeometry includes the window frame, so the width covers the whole title bar.
        width = box->frameGeometry().width();
        box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(showMessage(QStringLiteral("Ok.")), int(QMessageBox::Ok));
    QVERIFY(titleWidth > 0);
    QVERIFY2(width >= titleWidth + 100, qPrintable(QStringLiteral("%1 < %2 + 100").arg(width).arg(titleWidth)));
}

// A question asked from a window in a corner of the screen (a date refused
// in the guest editor, "Delete view"): the box stands centred over that
// window, not in the middle of the screen beside it, also when its final
// size is set only as it is shown. So does the group or split question.
void tst_Messages::boxStandsOverTheActiveWindow()
{
    QWidget editor;
    editor.setWindowTitle(QStringLiteral("Guest"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The editor sits 80 and 40 pixels in from the top-left of the available area, 300 by 220,
    // small enough that the next check can confirm it does not cover the screen's centre.
    editor.setGeometry(area.left() + 80, area.top() + 40, 300, 220);
    editor.show();
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QVERIFY(!editor.frameGeometry().contains(area.center()));
    // Each box's frame centre has to come within 4 px of this point, measured as Manhattan
    // distance.
    const QPoint middle = editor.frameGeometry().center();
    QStringList placed;
    const auto centredOverEditor = [&placed, middle](QWidget *box) {
        const auto distance = [box, middle] { return (box->frameGeometry().center() - middle).manhattanLength(); };
        // QTRY retries until the box settles, since its final size and position may be set only as
        // it is shown.
        QTRY_VERIFY2(distance() <= 4, qPrintable(QStringLiteral("%1 px off").arg(distance())));
        placed << box->windowTitle();
    };
    whenModalShown([&centredOverEditor](QMessageBox *box) {
        centredOverEditor(box);
        box->button(QMessageBox::Ok)->click();
    });
    showMessage(QStringLiteral("Delete the stored view F1 (Dorms)? The grid keeps what it shows now."),
                QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QStringLiteral("Delete view"));
    // The first box took activation, so the editor is made active again before the second question
    // is asked over it.
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    whenModalShown([&centredOverEditor](QMessageBox *box) {
        centredOverEditor(box);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // Escape closes the group or split box; placed then holds two titles, showing that both
    // position checks ran.
    askGroupOrSplit(QStringLiteral("other group"), QMessageBox::Question, QString(), 3);
    QCOMPARE(placed.size(), 2);
}

void tst_Messages::realGroupSplitBox_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("expected");

    // Group gives 1 and Split 2; Cancel and Escape both give 0.
    QTest::newRow("group") << "Group" << 1;
    QTest::newRow("split") << "Split" << 2;
    QTest::newRow("cancel") << "Cancel" << 0;
    QTest::newRow("escape") << "" << 0;
}

void tst_Messages::realGroupSplitBox()
{
    QFETCH(QString, press);
    whenModalShown([press](QMessageBox *box) {
        if (press.isEmpty())
            QTest::keyClick(box, Qt::Key_Escape);
        else
            buttonWithText(box, press)->click();
    });
    QTEST(askGroupOrSplit(QStringLiteral("other group"), QMessageBox::Question, QString(), 3),
          "expected");
}

namespace {

// Presses key into the box's focused button, as a person would.
void pressWhenShown(int key)
{
    whenModalShown([key](QMessageBox *box) {
        // The key goes to the focused button, since Space acts on focus and not on the default;
        // the box itself gets it only when nothing has focus.
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    });
}

void addKeyRows(const std::function<void(const char *, int)> &add)
{
    // Return and keypad Enter are different Qt keys, so both are covered.
    const QList<QPair<const char *, int>> keys = {
        {"Enter", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}, {"Escape", Qt::Key_Escape}};
    for (const auto &key : keys)
        add(key.first, key.second);
}

} // namespace

void tst_Messages::keysOnAQuestionKeep_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("key");
    // Each pair is the question's other buttons and the answer that keeps things as they are.
    const QList<QPair<QMessageBox::StandardButtons, QMessageBox::StandardButton>> questions = {
        {QMessageBox::Ok, QMessageBox::Cancel},
        {QMessageBox::Yes, QMessageBox::No},
        {QMessageBox::Yes | QMessageBox::No, QMessageBox::Cancel},
        // Questions whose Yes keeps: stores a guest again, reads a document again.
        {QMessageBox::No, QMessageBox::Yes},
        {QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes},
    };
    for (const auto &question : questions) {
        addKeyRows([&](const char *name, int key) {
            // Four keys for each of the five questions give 20 rows.
            QTest::addRow("%s on %x keeping %x", name, int(question.first), int(question.second))
                << int(question.first) << int(question.second) << key;
        });
    }
}

// The answer that changes nothing is what Enter, Space and Escape give on the
// real box: its focus and its default stand on it.
void tst_Messages::keysOnAQuestionKeep()
{
    QFETCH(int, buttons);
    QFETCH(int, keep);
    QFETCH(int, key);
    pressWhenShown(key);
    // askKeeping gets the keep answer separately; the showMessage call below gets it added to the
    // buttons and as the default, and both calls have to return it.
    QCOMPARE(askKeeping(QStringLiteral("Delete?"), QMessageBox::StandardButtons(buttons),
                        static_cast<QMessageBox::StandardButton>(keep)),
             keep);
    pressWhenShown(key);
    QCOMPARE(showMessage(QStringLiteral("Delete?"), QMessageBox::Question,
                         QMessageBox::StandardButtons(buttons) | static_cast<QMessageBox::StandardButton>(keep),
                         QString(), keep),
             keep);
}

void tst_Messages::keysOnAQuestionWithoutDefaultKeep_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("key");
    // Here the keep answer is among the buttons, and the call marks no default.
    const QList<QPair<QMessageBox::StandardButtons, QMessageBox::StandardButton>> questions = {
        {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
        {QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
        {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel},
    };
    for (const auto &question : questions) {
        addKeyRows([&](const char *name, int key) {
            // Four keys for each of the three questions give 12 rows.
            QTest::addRow("%s on %x", name, int(question.first)) << int(question.first) << int(question.second) << key;
        });
    }
}

// A question asked without a default has the answer that changes nothing as
// its default and as Escape's, and tells an answer provider so.
void tst_Messages::keysOnAQuestionWithoutDefaultKeep()
{
    QFETCH(int, buttons);
    QFETCH(int, keep);
    QFETCH(int, key);
    RecordingProvider provider;
    // kShowTheRealBox makes the real box appear after the provider has recorded the question.
    provider.answer = kShowTheRealBox;
    provider.install();
    pressWhenShown(key);
    QCOMPARE(showMessage(QStringLiteral("Go on?"), QMessageBox::Question, QMessageBox::StandardButtons(buttons)), keep);
    QCOMPARE(provider.questions.size(), 1);
    // The default and escape buttons chosen for the question reach the provider inside it.
    QCOMPARE(provider.questions.first().defaultButton, keep);
    QCOMPARE(provider.questions.first().escapeButton, keep);
}

void tst_Messages::keysOnGroupOrSplitKeep_data()
{
    QTest::addColumn<int>("key");
    addKeyRows([](const char *name, int key) { QTest::newRow(name) << key; });
}

void tst_Messages::keysOnGroupOrSplitKeep()
{
    QFETCH(int, key);
    pressWhenShown(key);
    // Every key gives 0, the same value as Cancel.
    QCOMPARE(askGroupOrSplit(QStringLiteral("other group"), QMessageBox::Question, QString(), 3), 0);
}

// A test that presses real keys lets the real box put a question its answer
// provider is asked about.
void tst_Messages::providerMayHandTheQuestionToTheBox()
{
    RecordingProvider provider;
    provider.answer = kShowTheRealBox;
    provider.install();
    pressWhenShown(Qt::Key_Escape);
    // Escape gives the answer that changes nothing, so confirmChange returns false.
    QVERIFY(!confirmChange(QStringLiteral("Delete?")));
    QCOMPARE(provider.questions.size(), 1);
    // The question is expected to carry Cancel as both its default and its escape button.
    QCOMPARE(provider.questions.first().defaultButton, int(QMessageBox::Cancel));
    QCOMPARE(provider.questions.first().escapeButton, int(QMessageBox::Cancel));
}

QTEST_MAIN(tst_Messages)
#include "tst_messages.moc"
