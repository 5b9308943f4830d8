#include "DlgEditGuest.h"
#include "DlgEditGuestDetails.h"
#include "DlgEditReservation.h"
#include "DlgFindGuest.h"
#include "DlgFindReservation.h"
#include "DlgSetZusatzStandard.h"
#include "DlgSplitReservation.h"
#include "DlgZahlungen.h"
#include "FaultInjector.h"
#include "FindGuestResultateModel.h"
#include "ReservationPersonenModel.h"
#include "FindReservationResultateModel.h"
#include "DlgGroupingReservationBase.h"
#include "OnlineGruppenInfosView.h"
#include "ReservationModel.h"
#include "ReservationSelectionModel.h"
#include "ReservationPersonenView.h"
#include "ReservationView.h"
#include "SelvarinMainWindow.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDateTyping.h"
#include "clDrawnGrid.h"
#include "clCellFrame.h"
#include "clEditorDriver.h"
#include "clLanguageTexts.h"
#include "clReplayStation.h"
#include "clMessageQuestion.h"
#include "clTestSeeds.h"
#include "clWaitGuard.h"
#include "DlgEditGstPtr.h"
#include "DlgEditResPtr.h"
#include "moCommon.h"
#include "shownDate.h"
#include "sqlText.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>

#include <algorithm>

// A booking made with the keyboard alone, as a receptionist without a mouse
// makes it: the grid's arrow keys and Enter, Tab through the editor and the
// guest's windows (its required e-mail included), Space on the buttons; the
// server stores what was typed.
class tst_KeyboardBooking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void bookingFromTheGridWithTheKeyboard();
    void guestEditorOfTheReservationEditor();
    void nightsRightOfABar_data();
    void nightsRightOfABar();
    void walk_data();
    void walk();
    void languageSwitchReachesOpenEditors();
    void editorTabOrderFollowsReadingOrder();
    void gridShowsItsCursorOnTab();
    void headerRowsLeadIntoTheGrid();

private:
    // Presses Tab, as often as needed, until the widget has the focus.
    static bool tabTo(QWidget *target, int most = 80);
    static QWidget *focused() { return QApplication::focusWidget(); }
    // Types text as a keyboard does, umlauts with their own keys.
    static void typeText(QWidget *target, const QString &text);
    QModelIndex freeTwoNights() const;
    // The reservation number of the editor that act opened (0 for none),
    // closed again.
    int openedBy(const std::function<void()> &act);
    // The guest editor that the reservation editor's "Bearbeiten" opened,
    // active; null when none opened.
    DlgEditGuest *editGuestOf(DlgEditReservation *editor);

    // The seeded walk: one random key or click into the window that has the
    // keys (grid, reservation editor, guest editor), or one of the desk's
    // openings; then the invariants, read from the server's rows.
    enum Step {
        GridKey,
        GridDoubleClick,
        EditorKey,
        TypeText,
        OpenGuestOfStay,
        OpenBar,
        TypeNoDate,
        TakenMeanwhile,
        // The steps below press real keys on real questions and dialogs and
        // check what they confirmed against the walk's own model.
        BookByKeys,
        SearchReopens,
        DeleteKept,
        DeleteConfirmed,
        SplitKept,
        SplitConfirmed,
        PanelDuringRemoval,
        PayKept,
        PayConfirmed,
        CancelKept,
        CancelConfirmed,
        SameNameGuests,
        TypedDuringWait,
        WindowInADate,
        ExpiryTyped,
        StepCount
    };
    // A booking the walk made and confirmed: what the server must hold for
    // it until a random step may have changed it.
    struct Booking
    {
        int guest = 0;
        int bed = 0;
        QDate arrival;
        int nights = 0;
    };
    // What the step's own check saw wrong; empty when nothing.
    QString walkStep(Step step, QRandomGenerator &random);
    QString openBarByEnter(QRandomGenerator &random);
    QString typeNoDate(QRandomGenerator &random);
    void bookSelectionTakenMeanwhile(QRandomGenerator &random);
    QString bookByKeys(QRandomGenerator &random);
    QString searchReopens(QRandomGenerator &random);
    QString deleteFromSearch(bool confirm, QRandomGenerator &random);
    QString splitByKeys(bool confirm, QRandomGenerator &random);
    QString panelDuringRemoval(QRandomGenerator &random);
    QString payByKeys(bool confirm, QRandomGenerator &random);
    QString cancelByKeys(bool confirm, QRandomGenerator &random);
    QString sameNameGuests(QRandomGenerator &random);
    QString typedDuringWait(QRandomGenerator &random);
    QString windowInADate(QRandomGenerator &random);
    QString expiryTyped(QRandomGenerator &random);
    // The grid as it is drawn now.
    clDrawnGrid drawn() const;
    // What the grid draws on the booking's bed and nights, against it;
    // empty when it draws the booking's bar there.
    QString drawnBooking(int resNr, const Booking &booking) const;
    // A reservation of the walk's own with a person for each guest, the
    // first its main guest, in its editor in front; null when none opened.
    DlgEditReservation *openOwnReservation(const QList<int> &guests, int &resNr, Booking &booking);
    // The person row of the editor whose guest is the one given; -1 when none.
    static int rowOfGuest(DlgEditReservation *editor, int guest);
    static void clickPerson(DlgEditReservation *editor, int row);
    QString serverGuest(int guest, const QString &column) const;
    // The guests of the reservation's persons, in the persons' order.
    QString personsGuests(int resNr) const;
    // Ok with Tab and Space, the question of the extras' defaults answered
    // with its Save: saved and closed.
    bool saveByKeys(DlgEditReservation *editor);
    // The editor of a new reservation of the walk's own (a new guest of the
    // name, one bed, two nights), in front; null when none opened.
    DlgEditReservation *openOwnBooking(const QString &name, int &resNr, Booking &booking);
    // The program's language for the steps that follow: German or English.
    void speak(bool german);
    // The way of pressing keys this step of the kind takes, out of count:
    // they take turns, the seed's own first, and are counted for the seeds.
    int nextWay(Step step, int count);
    // Types a new main guest into the editor through its "New" button and
    // the guest's windows, with the keyboard alone.
    bool typeNewGuest(DlgEditReservation *editor, const QString &first, const QString &last);
    // Back in the editor, as Alt+Tab brings it, Tab to Ok and Space: saved
    // and closed.
    bool okByKeys(DlgEditReservation *editor);
    // A guest no reservation names, in the server and the replica; a main
    // guest has the e-mail the hostel asks of every main guest.
    int storeGuest(const QString &name, const QString &firstName, int birthDate = 0, bool mainGuest = false);
    // The guest search of the main window showing the guests of the name.
    DlgFindGuest *searchGuests(const QString &name);
    // The guest editor that act opened, or null.
    DlgEditGuest *guestOpenedBy(const std::function<void()> &act);
    // A reservation of the walk's own on free beds ahead, stored by the
    // program, where it lies given back in placed; 0 when none could be
    // stored.
    int storeOwnReservation(int persons, int nights, const QList<int> &guests, Booking *placed = nullptr);
    // The server's last change; a step that confirmed nothing leaves it.
    int lastServerChange() const;
    // What the server holds of the reservation, in the model's terms.
    QString serverBooking(int resNr) const;
    static QString modelBooking(const Booking &booking);
    // The walk's bookings against the server's rows.
    QString checkModel() const;
    void forgetTouchedBookings();
    // Cancels what the earlier seeds of this run stored, through the
    // program's own cancellation, so that every seed starts on the free
    // beds and days the first one had.
    bool cancelEarlierSeeds();
    void closeGuestWindows();
    // The live reservations the server places on the bed that night.
    QSet<int> serverReservationsOn(int bedId, const QDate &night) const;
    // The reservations with all members of their groups.
    QSet<int> withTheirGroups(const QSet<int> &numbers) const;
    static QSet<int> openReservations();
    QWidget *keyTarget() const;
    void pressRandomKey(QWidget *target, QRandomGenerator &random);
    QString checkInvariants(const QSet<int> &paymentsBefore) const;
    QSet<int> serverPayments() const;
    // Ends every dialog the walk cannot answer (the reader's input, a
    // popup), so that no step waits for a person.
    void dismissUnanswerable();

    std::unique_ptr<clReplayStation> m_station;
    std::unique_ptr<clEditorDriver> m_editors;
    SelvarinMainWindow *m_window = nullptr;
    // The server's beds by the names the grid draws for them.
    QHash<QString, clDrawnGrid::Bed> m_bedsByName;
    QMap<int, Booking> m_booked;
    // A question with this text goes to the real box, for the keys the
    // step presses.
    QString m_realBox;
    // In a random step, part of the questions go to the real box, which
    // then gets the key the answer provider chose.
    bool m_keysOnRealBoxes = false;
    // The steps that check what a save stored answer every question with
    // its default, which keeps what the user typed.
    bool m_defaultAnswers = false;
    int m_pendingKey = 0;
    // The days ahead that the walk's own reservations have taken so far,
    // on the beds from this index on.
    int m_dayOffset = 0;
    int m_bedOffset = 0;
    // The server's last reservation number before the run's first seed.
    int m_beforeTheWalk = -1;
    int m_names = 0;
    // The reservations the walk cancelled, with the reason it typed.
    QMap<int, QString> m_cancelled;
    bool m_german = false;
    // Set by a step that found nothing to act on (no free nights, no bar, no
    // field): it does not count as reached.
    bool m_stepSkipped = false;
    quint32 m_seed = 0;
    // The next way of each kind of step in this seed.
    QMap<Step, int> m_turns;
    // The ways the CI seeds together took: step kind, way.
    QSet<QPair<int, int>> m_waysTaken;
};

void tst_KeyboardBooking::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    moCommon::instance()->setLanguage(QStringLiteral("en"));
    m_station->db()->ReadDateRange();
    m_editors.reset(new clEditorDriver(*m_station));
    m_window = new SelvarinMainWindow;
    m_window->InitLanguage(true);
    m_window->InitSelvarin();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // A name two beds share names neither.
    const QStringList beds = m_station
                                 ->serverValue("SELECT group_concat(z.bezeichnung || ' ' || b.buchstabe || '|'"
                                               " || b.bett_id || '|' || IFNULL(b.matratze, 0), char(10))"
                                               " FROM tbett b JOIN tzimmer z ON b.id_zimmer=z.zimmer_id")
                                 .toString()
                                 .split('\n', Qt::SkipEmptyParts);
    for (const QString &bed : beds) {
        const QStringList parts = bed.split('|');
        const QString name = parts.value(0);
        m_bedsByName.insert(name, {m_bedsByName.contains(name) ? -1 : parts.value(1).toInt(), parts.value(2) != "0"});
    }
    QVERIFY(!m_bedsByName.isEmpty());
}

void tst_KeyboardBooking::cleanupTestCase()
{
    m_editors->closeAll();
    delete m_window;
    m_editors.reset();
    m_station.reset();
}

bool tst_KeyboardBooking::tabTo(QWidget *target, int most)
{
    for (int step = 0; step < most && focused() != target; ++step) {
        QWidget *from = focused();
        if (!from)
            return false;
        QTest::keyClick(from, Qt::Key_Tab);
        // A step into another window waits for that window to become
        // active; a field with parts (the time) keeps the focus for a step.
        if (focused() == from)
            (void)QTest::qWaitFor([from] { return focused() != from; }, 300);
    }
    return focused() == target;
}

void tst_KeyboardBooking::typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(target, c.toLatin1());
            continue;
        }
        // The Latin-1 letters are their upper case's key codes.
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, target, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, key, QString(c), Qt::NoModifier);
    }
}

// The first cell of three free nights of a bed, some weeks ahead: two are
// booked, and moved by the third.
QModelIndex tst_KeyboardBooking::freeTwoNights() const
{
    ReservationModel *grid = m_window->gridModel();
    for (int column = grid->columnCount() / 2; column + 2 < grid->columnCount(); ++column) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (grid->bedIdOfRow(row) < 0 || grid->isMattressRow(row))
                continue;
            const QModelIndex first = grid->index(row, column);
            if (grid->allCellsFree({first, grid->index(row, column + 1), grid->index(row, column + 2)}))
                return first;
        }
    }
    return QModelIndex();
}

void tst_KeyboardBooking::bookingFromTheGridWithTheKeyboard()
{
    ReservationView *view = m_window->gridView();
    const QModelIndex first = freeTwoNights();
    QVERIFY(first.isValid());
    const QDate arrival = m_window->gridModel()->viewInfo().startDate().addDays(first.column() - 1);
    const int bedId = m_window->gridModel()->bedIdOfRow(first.row());

    // Tab from the search box goes to the grid, past the colour scheme.
    auto *searchBox = m_window->findChild<QComboBox *>(QStringLiteral("searchBox"));
    QVERIFY(searchBox);
    searchBox->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(searchBox->isAncestorOf(focused()) || focused() == searchBox);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<QWidget *>(view));
    // The cursor stands right of the nights; Left, then Shift+Right marks
    // them. The current cell is drawn at each step.
    const QModelIndex second = first.sibling(first.row(), first.column() + 1);
    view->setCurrentIndex(second);
    QVERIFY(hasCurrentCellFrame(gridPicture(view->viewport()), view->visualRect(second)));
    QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(view->currentIndex(), first);
    QVERIFY(hasCurrentCellFrame(gridPicture(view->viewport()), view->visualRect(first)));
    QVERIFY(!hasCurrentCellFrame(gridPicture(view->viewport()), view->visualRect(second)));
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(view->selectionModel()->selectedIndexes().size(), 2);
    QVERIFY(hasCurrentCellFrame(gridPicture(view->viewport()), view->visualRect(second)));
    const int editorsBefore = moCommon::instance()->resHolders().size();
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE(moCommon::instance()->resHolders().size(), editorsBefore + 1);
    auto *editor = dynamic_cast<DlgEditReservation *>(moCommon::instance()->resHolders().last()->editor());
    QVERIFY(editor);
    const int resNr = editor->reservationNumber();
    QVERIFY(resNr > 0);
    // The editor stays in front of the main window and opens on the screen.
    QVERIFY(editor->windowHandle());
    QCOMPARE(editor->windowHandle()->transientParent(), m_window->windowHandle());
    QVERIFY(editor->screen()->availableGeometry().contains(editor->frameGeometry().topLeft()));
    // The new editor is the window the keys go to.
    QTRY_VERIFY(editor->isActiveWindow());
    QTRY_COMPARE(focused() ? focused()->window() : nullptr, static_cast<QWidget *>(editor));

    // A new main guest, typed with the keyboard.
    QVERIFY(typeNewGuest(editor, QStringLiteral("Kira"), QStringLiteral("Tastatur")));

    QVERIFY(okByKeys(editor));
    QVERIFY2(m_station->answers().shown().isEmpty(), qPrintable(m_station->answers().shown().value(0).text));

    const int guestId = m_station->serverValue("SELECT id_gast FROM treservation WHERE res_nr=?", {resNr}).toInt();
    QVERIFY(guestId > 0);
    QCOMPARE(m_station->serverValue("SELECT vorname || ' ' || name FROM tgast WHERE gast_id=?", {guestId}).toString(),
             QString("Kira Tastatur"));
    QCOMPARE(m_station->serverValue("SELECT feld6 FROM tgastdetail WHERE id_gast=? AND id_detailtyp=1", {guestId})
                 .toString(),
             QString("kira@example.org"));
    QCOMPARE(m_station->serverValue("SELECT ankunft FROM treservation WHERE res_nr=?", {resNr}).toString(),
             dateKeyText(arrival));
    QCOMPARE(m_station->serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {resNr}).toInt(), 2);
    QCOMPARE(m_station->serverValue("SELECT COUNT(DISTINCT b.id_bett) FROM tbelegung b JOIN tperson p ON "
                                    "b.id_person=p.person_id JOIN treservation r ON p.id_reservation="
                                    "r.reservation_id WHERE r.res_nr=? AND b.id_bett=?",
                                    {resNr, bedId})
                 .toInt(),
             1);

    // The new bar is the current cell, drawn as such, with the keyboard
    // where it was.
    QTRY_COMPARE(view->columnSpan(first.row(), first.column()), 2);
    QCOMPARE(view->currentIndex(), first);
    QCOMPARE(view->cursorNight(), second.column());
    QVERIFY(hasCurrentCellFrame(gridPicture(view->viewport()), view->visualRect(first)));
    // Enter opens it; the editor opens in its first field, the arrival.
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    view->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE(moCommon::instance()->resHolders().size(), editorsBefore + 1);
    editor = dynamic_cast<DlgEditReservation *>(moCommon::instance()->resHolders().last()->editor());
    QVERIFY(editor);
    QCOMPARE(editor->reservationNumber(), resNr);
    QTRY_VERIFY(editor->isActiveWindow());
    QWidget *arrivalField = editor->findChild<QWidget *>(QStringLiteral("dateEditArrival"));
    QTRY_VERIFY(arrivalField->isAncestorOf(focused()));
    // Moved a night later by typing the arrival, saved with Space on Ok.
    auto *arrivalText = qobject_cast<QLineEdit *>(focused());
    QVERIFY(arrivalText);
    arrivalText->selectAll();
    QTest::keyClicks(arrivalText, arrival.addDays(1).toString(dateFieldFormat()));
    QTest::keyClick(arrivalText, Qt::Key_Tab);
    QVERIFY(okByKeys(editor));
    QCOMPARE(m_station->serverValue("SELECT ankunft FROM treservation WHERE res_nr=?", {resNr}).toString(),
             dateKeyText(arrival.addDays(1)));
    // Back in the grid the moved bar starts a night later; the arrow keys
    // reach it and it is drawn as the current cell.
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    view->setFocus(Qt::OtherFocusReason);
    const QModelIndex moved = first.sibling(first.row(), first.column() + 1);
    QTRY_COMPARE(view->columnSpan(moved.row(), moved.column()), 2);
    view->setCurrentIndex(first);
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(view->currentIndex(), moved);
    const QImage picture = gridPicture(view->viewport());
    QVERIFY(hasCurrentCellFrame(picture, view->visualRect(moved)));
    QVERIFY(!hasCurrentCellFrame(picture, view->visualRect(first)));

    // Enter and a double click on each night of the moved bar open
    // that reservation again; nothing new is booked on the bed.
    const QString reservations = "SELECT COUNT(*) FROM treservation";
    const int stored = m_station->serverValue(reservations).toInt();
    QTRY_VERIFY(m_window->gridModel()->index(moved.row(), moved.column()).data(ReservationModel::TakenRole).toBool());
    for (int night = 0; night < 2; ++night) {
        const QModelIndex cell = m_window->gridModel()->index(moved.row(), moved.column() + night);
        QCOMPARE(openedBy([&] {
                     view->setCurrentIndex(cell);
                     QTest::keyClick(view, Qt::Key_Return);
                 }),
                 resNr);
        QCOMPARE(openedBy([&] {
                     QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                                        view->visualRect(cell).center());
                 }),
                 resNr);
    }
    QCOMPARE(m_station->serverValue(reservations).toInt(), stored);
}

// Tab to the editor's "New" guest button, Space; the guest's window opens
// in its first field, in front of the main window; Tab on through the
// remarks into the hostel's fields (the e-mail is required), back to Ok,
// Space.
bool tst_KeyboardBooking::typeNewGuest(DlgEditReservation *editor, const QString &first, const QString &last)
{
    auto *newGuest = editor->findChild<QPushButton *>(QStringLiteral("pushButtonGuestNew"));
    if (!tabTo(newGuest))
        return false;
    const int guestsBefore = moCommon::instance()->guestHolders().size();
    QTest::keyClick(newGuest, Qt::Key_Space);
    if (!QTest::qWaitFor([&] { return moCommon::instance()->guestHolders().size() == guestsBefore + 1; }))
        return false;
    DlgEditGuest *guest = moCommon::instance()->guestHolders().last()->editor();
    if (!guest || !QTest::qWaitFor([guest] { return guest->isActiveWindow(); })
        || guest->windowHandle()->transientParent() != m_window->windowHandle())
        return false;
    auto *firstName = guest->findChild<QLineEdit *>(QStringLiteral("lineEditVorname"));
    if (!QTest::qWaitFor([firstName] { return focused() == firstName; }))
        return false;
    QTest::keyClicks(firstName, first);
    QTest::keyClick(firstName, Qt::Key_Tab);
    QTest::keyClicks(focused(), last);
    QWidget *email = guest->details()->fieldInput(5);
    if (!email || !tabTo(email) || !guest->details()->isActiveWindow())
        return false;
    QTest::keyClicks(email, first.toLower() + QStringLiteral("@example.org"));
    auto *guestOk = guest->findChild<QPushButton *>(QStringLiteral("pushButtonOk"));
    if (!tabTo(guestOk))
        return false;
    QTest::keyClick(guestOk, Qt::Key_Space);
    return QTest::qWaitFor([guest] { return !guest->isVisible(); });
}

bool tst_KeyboardBooking::okByKeys(DlgEditReservation *editor)
{
    editor->activateWindow();
    if (!QTest::qWaitFor([editor] { return editor->isActiveWindow(); }))
        return false;
    auto *ok = editor->findChild<QPushButton *>(QStringLiteral("pushButtonOk"));
    if (!tabTo(ok))
        return false;
    QTest::keyClick(ok, Qt::Key_Space);
    return QTest::qWaitFor([editor] { return !editor->isVisible(); });
}

int tst_KeyboardBooking::openedBy(const std::function<void()> &act)
{
    const auto openEditors = [] {
        QList<DlgEditReservation *> editors;
        for (DlgEditResPtr *holder : moCommon::instance()->resHolders()) {
            if (!holder->isClosed())
                editors << dynamic_cast<DlgEditReservation *>(holder->editor());
        }
        return editors;
    };
    const int before = openEditors().size();
    act();
    if (!QTest::qWaitFor([&] { return openEditors().size() > before; }, 2000))
        return 0;
    DlgEditReservation *editor = openEditors().last();
    const int number = editor->reservationNumber();
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("pushButtonClose")), Qt::LeftButton);
    (void)QTest::qWaitFor([&] { return openEditors().size() == before; }, 2000);
    m_window->activateWindow();
    return number;
}

DlgEditGuest *tst_KeyboardBooking::editGuestOf(DlgEditReservation *editor)
{
    const int guestsBefore = moCommon::instance()->guestHolders().size();
    editor->activateWindow();
    if (!QTest::qWaitFor([editor] { return editor->isActiveWindow(); }))
        return nullptr;
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("pushButtonGuestEdit")), Qt::LeftButton);
    if (!QTest::qWaitFor([guestsBefore] { return moCommon::instance()->guestHolders().size() > guestsBefore; }))
        return nullptr;
    DlgEditGuest *guest = moCommon::instance()->guestHolders().last()->editor();
    return guest && QTest::qWaitFor([guest] { return guest->isActiveWindow(); }) ? guest : nullptr;
}

// The guest editor opened with the reservation editor's "Bearbeiten" for a
// guest the reservation names: it opens in the first name, Delete is
// nobody's default, Enter twice deletes nothing, and Escape after typing
// asks before the typed text is dropped.
void tst_KeyboardBooking::guestEditorOfTheReservationEditor()
{
    const int resNr = m_editors->demoReservation();
    QVERIFY(resNr > 0);
    const int guestId = m_station->serverValue("SELECT id_gast FROM treservation WHERE res_nr=?", {resNr}).toInt();
    QVERIFY(guestId > 0);
    const QString guestRow = "SELECT vorname || '|' || name || '|' || IFNULL(pass_nummer, '') FROM tgast WHERE gast_id=?";
    const QString stored = m_station->serverValue(guestRow, {guestId}).toString();
    // The program speaks its language here: the questions by their texts.
    const QString deleteQuestion = DlgEditGuest::tr("ConfirmGastDelete");
    const QString saveQuestion = DlgEditGuest::tr("GuestCheckSave");
    clAnswerScript &answers = m_station->answers();
    answers.questions.clear();
    answers.answers.insert(deleteQuestion, QMessageBox::Ok);

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    DlgEditGuest *guest = editGuestOf(editor);
    QVERIFY(guest);
    QCOMPARE(guest->gastId(), guestId);
    auto *firstName = guest->findChild<QLineEdit *>(QStringLiteral("lineEditVorname"));
    QTRY_COMPARE(focused(), static_cast<QWidget *>(firstName));
    auto *remove = guest->findChild<QPushButton *>(QStringLiteral("pushButtonDelete"));
    QVERIFY(!remove->isDefault());
    QVERIFY(!remove->autoDefault());
    // Enter twice, where the keyboard is.
    QTest::keyClick(focused(), Qt::Key_Return);
    if (focused())
        QTest::keyClick(focused(), Qt::Key_Return);
    for (const clMessageQuestion &question : answers.shown())
        QVERIFY2(!question.text.contains(deleteQuestion), qPrintable(question.text));
    QCOMPARE(m_station->serverValue(guestRow, {guestId}).toString(), stored);
    QCOMPARE(m_station->serverValue("SELECT id_gast FROM treservation WHERE res_nr=?", {resNr}).toInt(), guestId);
    m_editors->closeAll();
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (!holder->isClosed())
            holder->editor()->close();
    }

    // Typed into the first name, then Escape: asked once; "No" drops it.
    editor = m_editors->open(resNr);
    QVERIFY(editor);
    guest = editGuestOf(editor);
    QVERIFY(guest);
    firstName = guest->findChild<QLineEdit *>(QStringLiteral("lineEditVorname"));
    QTRY_COMPARE(focused(), static_cast<QWidget *>(firstName));
    QTest::keyClicks(firstName, QStringLiteral("x"));
    answers.questions.clear();
    answers.answers.insert(saveQuestion, QMessageBox::Cancel);
    QTest::keyClick(firstName, Qt::Key_Escape);
    QCOMPARE(answers.shown().size(), 1);
    QVERIFY2(answers.shown().first().text.contains(saveQuestion), qPrintable(answers.shown().first().text));
    QVERIFY(guest->isVisible());
    QVERIFY(firstName->text().endsWith(QLatin1Char('x')));
    answers.answers.insert(saveQuestion, QMessageBox::No);
    QTest::keyClick(firstName, Qt::Key_Escape);
    QTRY_VERIFY(!guest->isVisible());
    QCOMPARE(m_station->serverValue(guestRow, {guestId}).toString(), stored);
    m_editors->closeAll();
    answers.answers.remove(deleteQuestion);
    answers.answers.remove(saveQuestion);
}

void tst_KeyboardBooking::nightsRightOfABar_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::newRow("last night clicked") << true;
    QTest::newRow("last night made current") << false;
}

// The keys stood on a bar's first night; then its last night is clicked, or
// made current by the program. Right, Shift+Right and Enter book the two
// nights after the bar, not one night of them, nor the bar.
void tst_KeyboardBooking::nightsRightOfABar()
{
    QFETCH(bool, byClick);
    ReservationView *view = m_window->gridView();
    ReservationModel *grid = m_window->gridModel();
    QModelIndex bar;
    for (int column = 1; column + 5 < grid->columnCount() && !bar.isValid(); ++column) {
        for (int row = 0; row < grid->rowCount() && !bar.isValid(); ++row) {
            QModelIndexList cells;
            for (int night = 0; night < 5; ++night)
                cells << grid->index(row, column + night);
            const int bed = grid->bedIdOfRow(row);
            const QDate first = grid->viewInfo().startDate().addDays(column - 1);
            if (bed > 0 && !grid->isMattressRow(row) && grid->allCellsFree(cells)
                && serverReservationsOn(bed, first).isEmpty() && serverReservationsOn(bed, first.addDays(4)).isEmpty())
                bar = cells.first();
        }
    }
    QVERIFY(bar.isValid());
    const int row = bar.row();
    const int bed = grid->bedIdOfRow(row);
    const QDate barArrival = grid->viewInfo().startDate().addDays(bar.column() - 1);
    clDict record = m_station->newRecord(0, 1, 0, 3);
    record.insert("ankunft", dateKeyText(barArrival));
    record.insert("abreise", dateKeyText(barArrival.addDays(3)));
    m_station->db()->SetPersonBed(record, 0, bed, 0, -1, 1, 0);
    QVERIFY(m_station->db()->UpdateReservation(record, 0) > 0);
    m_station->applyServerChanges();
    m_window->RefreshData();
    QTRY_COMPARE(view->columnSpan(row, bar.column()), 3);

    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(grid->index(row, bar.column() + 3));
    for (int night = 0; night < 3; ++night)
        QTest::keyClick(view, Qt::Key_Left);
    QCOMPARE(view->cursorNight(), bar.column());
    const int last = bar.column() + 2;
    if (byClick)
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(view->columnViewportPosition(last) + view->columnWidth(last) / 2,
                                 view->rowViewportPosition(row) + view->rowHeight(row) / 2));
    else
        view->setCurrentIndex(grid->index(row, last));
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    const int editorsBefore = moCommon::instance()->resHolders().size();
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_COMPARE(moCommon::instance()->resHolders().size(), editorsBefore + 1);
    auto *editor = dynamic_cast<DlgEditReservation *>(moCommon::instance()->resHolders().last()->editor());
    QVERIFY(editor);
    QTRY_VERIFY(editor->isActiveWindow());
    const int resNr = editor->reservationNumber();
    const QString name = byClick ? QStringLiteral("Rechtsklick") : QStringLiteral("Rechtsgesetzt");
    QVERIFY(typeNewGuest(editor, QStringLiteral("Kim"), name));
    QVERIFY(okByKeys(editor));
    const int guest = m_station->serverValue("SELECT gast_id FROM tgast WHERE name=?", {name}).toInt();
    QCOMPARE(serverBooking(resNr), modelBooking({guest, bed, barArrival.addDays(3), 2}));
}

void tst_KeyboardBooking::walk_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : clTestSeeds::seeds(3))
        QTest::newRow(qPrintable(clTestSeeds::rowName(seed))) << seed;
}

// Random keys (Enter, Escape, Tab, Shift+Tab, arrows, Shift+arrows, Delete,
// Space, typed text and dates) and clicks into the grid, the reservation
// editor and the guest editor, against the local booking server; a question
// is answered at random, or with Enter, Escape or Space on the real box.
// Between them, steps of the walk's own keys: nights booked from the grid
// for a typed guest, the guest search opened again after a save, a guest no
// reservation names deleted or kept from the real question, the split dialog
// typed into and left or used, the person panel typed into during a slow
// removal, a payment typed into the payments dialog and left or taken, a
// cancellation's reason typed and the booking kept or cancelled, passport
// numbers typed for two guests of one name, keys typed while a save waits on
// a slow server, another window coming up over a half-typed arrival, a
// document's expiry typed wrong and right. What they confirmed goes into the
// walk's own model (guest, bed, nights; the reason of a cancellation), which
// reads the grid as it is drawn: beds by the names in the rows, nights by
// the headers' texts, bars by the cells drawn with their labels. The rounds
// of steps alternate between German and English.
// After every step the server holds: every guest a reservation names, no
// live person without nights or missing some of its stay's nights, no bed with two live bookings on one night
// without a conflict mark, every payment that was there and none twice, each
// booking of the model as booked, alone on its nights and drawn there, each
// cancellation with its reason; and the program still answers. The CI seeds
// together act out every kind of step in both languages.
void tst_KeyboardBooking::walk()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    clAnswerScript &answers = m_station->answers();
    const int buttons[] = {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Save};
    static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space};
    // What the CI seeds together answered with keys on the real box.
    static QVector<int> keyAnswers(3);
    int keyTurn = int(seed % 3);
    setMessageAnswerProvider([&](const clMessageQuestion &question) {
        answers.questions.append(question);
        if (question.title == clDB::tr("Offline Mode"))
            return int(QMessageBox::No);
        if (!m_realBox.isEmpty() && question.text.contains(m_realBox))
            return kShowTheRealBox;
        if (m_defaultAnswers) {
            if (question.defaultButton != 0)
                return question.defaultButton;
            for (int button : buttons)
                if (question.buttons & QMessageBox::StandardButton(button))
                    return button;
            return int(QMessageBox::Ok);
        }
        // Part of the questions get a key a person presses on the real box.
        // The keys take turns, so that few such questions see all three.
        if (m_keysOnRealBoxes && random.bounded(3) == 0) {
            const int key = keyTurn++ % 3;
            ++keyAnswers[key];
            m_pendingKey = keys[key];
            return kShowTheRealBox;
        }
        QList<int> offered;
        for (int button : buttons)
            if (question.buttons & QMessageBox::StandardButton(button))
                offered << button;
        return offered.isEmpty() ? int(QMessageBox::Ok) : offered.at(int(random.bounded(offered.size())));
    });
    QTimer unanswerable;
    connect(&unanswerable, &QTimer::timeout, this, &tst_KeyboardBooking::dismissUnanswerable);
    // The steps of the walk's own keys answer what they expect at once; a
    // modal window still open a second later waits for an answer that no
    // one gives: it is ended, and the step fails instead of hanging. While
    // the program waits (on a slow server, or slowed by the sanitizers) the
    // window waits for that, not for a person: the second starts again.
    QTimer stuck;
    QPointer<QWidget> seenModal;
    QString leftOpen;
    connect(&stuck, &QTimer::timeout, this, [&] {
        if (clWaitGuard::waiting()) {
            seenModal = nullptr;
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal == seenModal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            leftOpen = box ? box->text() : QString::fromLatin1(modal->metaObject()->className());
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            modal = nullptr;
        }
        seenModal = modal;
    });
    // Also after a failed step: the tests after the walk start without its windows.
    const auto cleanUp = qScopeGuard([&] {
        unanswerable.stop();
        stuck.stop();
        m_realBox.clear();
        m_keysOnRealBoxes = false;
        m_defaultAnswers = false;
        speak(false);
        m_station->faults().clear();
        m_editors->closeAll();
        closeGuestWindows();
        setMessageAnswerProvider([&answers](const clMessageQuestion &question) {
            answers.questions.append(question);
            return answers.defaultAnswer;
        });
    });
    QVERIFY2(cancelEarlierSeeds(), "what an earlier seed stored is still there");
    m_booked.clear();
    m_cancelled.clear();
    m_seed = seed;
    m_turns.clear();
    const QSet<int> paymentsBefore = serverPayments();
    const int steps = 60;
    QVector<int> reached(StepCount);
    // What the CI seeds together acted out in each language: a step that
    // found nothing to act on does not count.
    static QVector<int> reachedInGerman(StepCount);
    static QVector<int> reachedInEnglish(StepCount);
    for (int i = 0; i < steps; ++i) {
        // Every kind of step comes once in the first round, in the seed's order.
        const Step step = i < StepCount ? Step((i * 7 + int(seed)) % StepCount) : Step(random.bounded(int(StepCount)));
        // Each round in one language, the next in the other; the first round
        // is German for odd seeds, English for even ones.
        speak((i / StepCount + seed) % 2 == 1);
        ++reached[step];
        // The steps of the walk's own keys answer their dialogs themselves;
        // the others have whatever waits for a person ended.
        m_keysOnRealBoxes = step < BookByKeys;
        m_defaultAnswers = step >= SameNameGuests;
        if (m_keysOnRealBoxes)
            unanswerable.start(50);
        else
            stuck.start(1000);
        leftOpen.clear();
        const int asked = answers.questions.size();
        m_pendingKey = 0;
        m_stepSkipped = false;
        QString broken = walkStep(step, random);
        if (!m_stepSkipped)
            ++(m_german ? reachedInGerman : reachedInEnglish)[step];
        // What the step left queued (a field losing the focus to a window
        // brought to the front) asks with the step's answers; a question
        // after that gets the answer provider's.
        QCoreApplication::processEvents();
        unanswerable.stop();
        stuck.stop();
        m_keysOnRealBoxes = false;
        if (broken.isEmpty() && !leftOpen.isEmpty())
            broken = QStringLiteral("\"%1\" was left open with no answer").arg(leftOpen);
        if (step < BookByKeys)
            forgetTouchedBookings();
        if (broken.isEmpty())
            broken = checkInvariants(paymentsBefore);
        if (broken.isEmpty())
            broken = checkModel();
        QStringList questions;
        for (const clMessageQuestion &question : answers.questions.mid(asked))
            questions << question.text;
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("seed %1 step %2 (%3, %4): %5; asked: %6")
                                                  .arg(seed)
                                                  .arg(i)
                                                  .arg(int(step))
                                                  .arg(m_german ? QStringLiteral("de") : QStringLiteral("en"))
                                                  .arg(broken, questions.join(QStringLiteral(" | ")))));
    }
    QVERIFY(!reached.contains(0));
    const QList<quint32> seeds = clTestSeeds::seeds(3);
    if (seeds.size() > 1 && seed == seeds.constLast()) {
        QVERIFY2(!keyAnswers.contains(0), "the seeds answered no question with one of Enter, Escape and Space");
        const auto missed = [](const QVector<int> &counts) {
            QStringList kinds;
            for (int kind = 0; kind < counts.size(); ++kind) {
                if (counts.at(kind) == 0)
                    kinds << QString::number(kind);
            }
            return kinds.join(QStringLiteral(", "));
        };
        QVERIFY2(!reachedInGerman.contains(0),
                 qPrintable("the seeds acted out no step of kind " + missed(reachedInGerman) + " in German"));
        QVERIFY2(!reachedInEnglish.contains(0),
                 qPrintable("the seeds acted out no step of kind " + missed(reachedInEnglish) + " in English"));
        // Every way of the payments (4 each), the cancellation (3 each), the
        // keys typed during a wait, the window over a date and the expiry
        // (2 each).
        QCOMPARE(m_waysTaken.size(), 2 * 4 + 2 * 3 + 3 * 2);
    }
}

int tst_KeyboardBooking::nextWay(Step step, int count)
{
    const int way = int((m_turns[step]++ + m_seed) % quint32(count));
    m_waysTaken.insert({int(step), way});
    return way;
}

void tst_KeyboardBooking::speak(bool german)
{
    if (german == m_german)
        return;
    m_german = german;
    m_window->loadLanguage(german ? 2 : 1, false);
    // The switch reaches the open windows as a posted event.
    QCoreApplication::processEvents();
}

// A random step may change a booking of the walk through its editor, or
// with a key on its bar: from then on the invariants alone watch it.
void tst_KeyboardBooking::forgetTouchedBookings()
{
    for (int resNr : openReservations())
        m_booked.remove(resNr);
    const clDrawnGrid grid = drawn();
    QModelIndexList cells = m_window->gridView()->selectionModel()->selectedIndexes();
    cells << m_window->gridView()->currentIndex();
    for (const QModelIndex &cell : cells) {
        const int bed = cell.isValid() ? grid.bed(cell.row()).id : 0;
        const QDate night = grid.night(cell.column());
        if (bed <= 0 || !night.isValid())
            continue;
        for (int resNr : withTheirGroups(serverReservationsOn(bed, night)))
            m_booked.remove(resNr);
    }
}

bool tst_KeyboardBooking::cancelEarlierSeeds()
{
    m_dayOffset = 0;
    m_bedOffset = 0;
    const QString lastNumber = "SELECT IFNULL(MAX(res_nr), 0) FROM treservation";
    if (m_beforeTheWalk < 0) {
        m_beforeTheWalk = m_station->serverValue(lastNumber).toInt();
        return true;
    }
    const QString live = "SELECT IFNULL(MIN(res_nr), 0) FROM treservation WHERE res_nr>? AND status<>5";
    for (int resNr = m_station->serverValue(live, {m_beforeTheWalk}).toInt(); resNr > 0;
         resNr = m_station->serverValue(live, {resNr}).toInt()) {
        const QString lastUpdate =
            m_station->db()->QueryValue("SELECT last_update FROM treservation WHERE res_nr=?", {resNr}).toString();
        m_station->db()->StornoReservation(resNr, QStringLiteral("earlier seed"), lastUpdate);
    }
    return m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr>? AND status<>5", {m_beforeTheWalk})
               .toInt()
        == 0;
}

void tst_KeyboardBooking::dismissUnanswerable()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QWidget *modal = QApplication::activeModalWidget();
    if (m_pendingKey != 0 && qobject_cast<QMessageBox *>(modal)) {
        const auto key = Qt::Key(m_pendingKey);
        m_pendingKey = 0;
        QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, key);
    } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        dialog->reject();
    }
}

QWidget *tst_KeyboardBooking::keyTarget() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus : static_cast<QWidget *>(m_window->gridView());
}

void tst_KeyboardBooking::pressRandomKey(QWidget *target, QRandomGenerator &random)
{
    static const QList<QPair<int, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_Tab, Qt::NoModifier},
        {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Up, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Right, Qt::ShiftModifier},
        {Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}};
    const auto &key = keys.at(int(random.bounded(keys.size())));
    QTest::keyClick(target, Qt::Key(key.first), key.second);
}

QString tst_KeyboardBooking::walkStep(Step step, QRandomGenerator &random)
{
    ReservationView *view = m_window->gridView();
    QAbstractItemModel *grid = view->model();
    switch (step) {
    case GridKey:
        m_window->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
        if (!view->currentIndex().isValid())
            view->setCurrentIndex(grid->index(int(random.bounded(grid->rowCount())), 1));
        pressRandomKey(view, random);
        break;
    case GridDoubleClick: {
        const QModelIndex cell = grid->index(int(random.bounded(grid->rowCount())),
                                             1 + int(random.bounded(grid->columnCount() - 1)));
        view->scrollTo(cell);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
        break;
    }
    case EditorKey:
        pressRandomKey(keyTarget(), random);
        break;
    case TypeText: {
        static const QStringList texts = {"12", "Zoe", "31.02.2026", "29.02.2023", "01/02/45", "2012", "-", "x"};
        QTest::keyClicks(keyTarget(), texts.at(int(random.bounded(texts.size()))));
        break;
    }
    case OpenGuestOfStay: {
        // A guest a reservation names, in its editor, with Enter or a click
        // on Delete.
        const int guest = m_station->serverValue("SELECT id_gast FROM treservation WHERE id_gast>0 AND status<>5"
                                                 " ORDER BY res_nr LIMIT 1 OFFSET ?",
                                                 {int(random.bounded(20))})
                              .toInt();
        if (guest <= 0) {
            m_stepSkipped = true;
            break;
        }
        moCommon::instance()->EditGuest(nullptr, nullptr, guest, QString(), QString(), 0);
        DlgEditGuest *editor = moCommon::instance()->guestHolders().last()->editor();
        if (!editor || !editor->isVisible()) {
            m_stepSkipped = true;
            break;
        }
        if (random.bounded(2) == 0)
            QTest::keyClick(editor->focusWidget() ? editor->focusWidget() : editor, Qt::Key_Return);
        else
            QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("pushButtonDelete")), Qt::LeftButton);
        break;
    }
    case OpenBar:
        return openBarByEnter(random);
    case TypeNoDate:
        return typeNoDate(random);
    case TakenMeanwhile:
        bookSelectionTakenMeanwhile(random);
        break;
    case BookByKeys:
        return bookByKeys(random);
    case SearchReopens:
        return searchReopens(random);
    case DeleteKept:
    case DeleteConfirmed:
        return deleteFromSearch(step == DeleteConfirmed, random);
    case SplitKept:
    case SplitConfirmed:
        return splitByKeys(step == SplitConfirmed, random);
    case PanelDuringRemoval:
        return panelDuringRemoval(random);
    case PayKept:
    case PayConfirmed:
        return payByKeys(step == PayConfirmed, random);
    case CancelKept:
    case CancelConfirmed:
        return cancelByKeys(step == CancelConfirmed, random);
    case SameNameGuests:
        return sameNameGuests(random);
    case TypedDuringWait:
        return typedDuringWait(random);
    case WindowInADate:
        return windowInADate(random);
    case ExpiryTyped:
        return expiryTyped(random);
    case StepCount:
        break;
    }
    return QString();
}

// Enter on a random night of a bar opens a reservation the server has on
// that bed and night, or brings the editor of its group to the front. The
// bar is found as drawn: on the row that names the bed, in the column whose
// header names the night; it is drawn where the server holds a booking, and
// its label names one of the reservations there.
QString tst_KeyboardBooking::openBarByEnter(QRandomGenerator &random)
{
    ReservationView *view = m_window->gridView();
    for (int tries = 0; tries < 50; ++tries) {
        const clDrawnGrid grid = drawn();
        int row = int(random.bounded(grid.rowCount()));
        int column = 1 + int(random.bounded(grid.nightColumns()));
        // Half the time a night the walk booked itself.
        if (!m_booked.isEmpty() && random.bounded(2) == 0) {
            const auto booking = std::next(m_booked.cbegin(), int(random.bounded(m_booked.size())));
            row = grid.row(booking->bed);
            column = grid.column(booking->arrival.addDays(int(random.bounded(booking->nights))));
        }
        const clDrawnGrid::Bed bed = grid.bed(qMax(0, row));
        const QDate night = grid.night(column);
        if (row < 0 || bed.id <= 0 || bed.extra || !night.isValid())
            continue;
        const QSet<int> there = withTheirGroups(serverReservationsOn(bed.id, night));
        // A grid that has not yet read a change of the server is drawn anew
        // soon after.
        (void)QTest::qWaitFor([&] { return drawn().isFree(row, column) == there.isEmpty(); }, 2000);
        const clDrawnGrid::Bar bar = drawn().barOn(row, column);
        if (bar.isValid() == there.isEmpty() || (bar.resNr > 0 && !there.contains(bar.resNr)))
            return QStringLiteral("bed %1 on %2 is drawn %3, the server holds %4 reservations there")
                .arg(bed.id)
                .arg(night.toString(Qt::ISODate))
                .arg(bar.isValid() ? QStringLiteral("with a bar of %1").arg(bar.resNr) : QStringLiteral("free"))
                .arg(there.size());
        if (there.isEmpty())
            continue;
        const QModelIndex cell = view->model()->index(row, column);
        view->scrollTo(cell);
        m_window->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(cell);
        const int asked = m_station->answers().questions.size();
        QTest::keyClick(view, Qt::Key_Return);
        if (!openReservations().intersects(there)) {
            QStringList questions;
            for (const clMessageQuestion &question : m_station->answers().questions.mid(asked))
                questions << question.text;
            return QStringLiteral("Enter on bed %1, night %2 (column %3, current %4) opened none of %5; asked: %6")
                .arg(bed.id)
                .arg(night.toString(Qt::ISODate))
                .arg(column)
                .arg(view->currentIndex().column())
                .arg(*there.cbegin())
                .arg(questions.join(QStringLiteral(" | ")));
        }
        return QString();
    }
    m_stepSkipped = true;
    return QString();
}

// A text that is no date typed over the arrival of the editor in front (one
// is opened when none is), left with Tab or Enter: refused with a message
// that names it, and kept for correcting; never put back to a date unsaid.
QString tst_KeyboardBooking::typeNoDate(QRandomGenerator &random)
{
    static const QStringList noDates = {"31.02.2026", "29.02.2023", "31.06.1990", "00.13.2026", "3x.01.2026"};
    DlgEditReservation *editor = nullptr;
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders()) {
        if (!holder->isClosed())
            editor = dynamic_cast<DlgEditReservation *>(holder->editor());
    }
    if (!editor)
        editor = m_editors->open(m_editors->demoReservation());
    if (!editor)
        return QStringLiteral("no reservation editor opened");
    auto *field = editor->findChild<QWidget *>(QStringLiteral("dateEditArrival"));
    auto *text = field ? field->findChild<QLineEdit *>(QStringLiteral("dateEdit")) : nullptr;
    if (!text || !text->isEnabled()) {
        m_stepSkipped = true;
        return QString();
    }
    const QString typed = noDates.at(int(random.bounded(noDates.size())));
    const bool byTab = random.bounded(2) == 0;
    editor->activateWindow();
    text->setFocus(Qt::OtherFocusReason);
    // Only a field that has the keyboard is left by Tab.
    if (!QTest::qWaitFor([text] { return text->hasFocus(); }, 1000)) {
        m_stepSkipped = true;
        return QString();
    }
    text->selectAll();
    const int asked = m_station->answers().questions.size();
    QTest::keyClicks(text, typed);
    QTest::keyClick(text, byTab ? Qt::Key_Tab : Qt::Key_Return);
    bool said = false;
    for (const clMessageQuestion &question : m_station->answers().questions.mid(asked))
        said = said || question.text.contains(typed);
    if (!said || text->text() != typed)
        return QStringLiteral("the arrival typed as %1 and left by %2 shows %3, %4")
            .arg(typed, byTab ? QStringLiteral("Tab") : QStringLiteral("Enter"), text->text(),
                 said ? QStringLiteral("refused") : QStringLiteral("without a word"));
    return QString();
}

// Two free nights of a bed selected in the grid, which another station books
// before Enter: the grid still shows them free. What follows may store no
// person without nights (the invariants look).
void tst_KeyboardBooking::bookSelectionTakenMeanwhile(QRandomGenerator &random)
{
    ReservationView *view = m_window->gridView();
    for (int tries = 0; tries < 50; ++tries) {
        const clDrawnGrid grid = drawn();
        const int row = int(random.bounded(grid.rowCount()));
        const int column = 1 + int(random.bounded(grid.nightColumns() - 1));
        const int bedId = grid.bed(row).id;
        const QDate night = grid.night(column);
        if (!grid.nightsFree(row, column, 2) || !serverReservationsOn(bedId, night).isEmpty()
            || !serverReservationsOn(bedId, night.addDays(1)).isEmpty())
            continue;
        const QModelIndex first = view->model()->index(row, column);
        m_window->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(first);
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        clDict record = {{"res_nr", 0},
                         {"id_parent", 0},
                         {"id_gast", 0},
                         {"ankunft", dateKeyText(night)},
                         {"dauer", 2},
                         {"abreise", dateKeyText(night.addDays(2))},
                         {"status", 0},
                         {"id_buchungskanal", 0},
                         {"bezahlt", 0},
                         {"bemerkung", "Desk B"}};
        m_station->db()->SetPersonBed(record, 0, bedId, 0, -1, 1, 0);
        (void)m_station->sendAsOtherStation("Desk B", "updatereservation.php", record);
        m_window->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(view, Qt::Key_Return);
        // The update pass brings the other station's booking soon after and
        // has the grid read again; from then on the grid shows it as the
        // server holds it.
        m_station->applyServerChanges();
        m_window->RefreshData(true);
        return;
    }
    m_stepSkipped = true;
}

clDrawnGrid tst_KeyboardBooking::drawn() const
{
    return clDrawnGrid(m_window->gridView(), m_bedsByName);
}

// The bar drawn on the row that names the booking's bed, from the column
// whose header names its arrival over its nights, labelled with its number;
// where the grid shows only part of the stay, the nights shown carry it.
// A grid that has not yet read the save is drawn anew soon after.
QString tst_KeyboardBooking::drawnBooking(int resNr, const Booking &booking) const
{
    QString wrong;
    const auto check = [&] {
        const clDrawnGrid grid = drawn();
        const int row = grid.row(booking.bed);
        const int first = grid.column(booking.arrival);
        const int last = grid.column(booking.arrival.addDays(booking.nights - 1));
        wrong.clear();
        if (row < 0) {
            wrong = QStringLiteral("no row of the grid names bed %1").arg(booking.bed);
            return false;
        }
        for (int night = 0; night < booking.nights && wrong.isEmpty(); ++night) {
            const int column = grid.column(booking.arrival.addDays(night));
            if (column < 0)
                continue;
            const clDrawnGrid::Bar bar = grid.barOn(row, column);
            const bool whole = first < 0 || last < 0 || (bar.column == first && bar.nights == booking.nights);
            if (!bar.isValid() || (bar.resNr != 0 && bar.resNr != resNr) || !whole)
                wrong = QStringLiteral("reservation %1 (bed %2, %3 for %4 nights) is drawn in row %5, column %6 %7")
                            .arg(resNr)
                            .arg(booking.bed)
                            .arg(booking.arrival.toString(Qt::ISODate))
                            .arg(booking.nights)
                            .arg(row)
                            .arg(column)
                            .arg(bar.isValid() ? QStringLiteral("as a bar of %1 from column %2 over %3 nights")
                                                     .arg(bar.resNr)
                                                     .arg(bar.column)
                                                     .arg(bar.nights)
                                               : QStringLiteral("free"));
        }
        return wrong.isEmpty();
    };
    (void)QTest::qWaitFor(check, 2000);
    return wrong;
}

int tst_KeyboardBooking::lastServerChange() const
{
    return m_station->serverValue("SELECT IFNULL(MAX(change_id), 0) FROM schange").toInt();
}

QString tst_KeyboardBooking::serverBooking(int resNr) const
{
    return m_station
        ->serverValue("SELECT r.id_gast || ' bed ' || group_concat(DISTINCT b.id_bett) || ' ' || MIN(d.datum) || ' x'"
                      " || COUNT(DISTINCT d.datum) FROM treservation r JOIN tperson p ON p.id_reservation="
                      "r.reservation_id JOIN tbelegung b ON b.id_person=p.person_id JOIN tdatum d ON"
                      " b.id_datum=d.datum_id WHERE r.res_nr=? AND r.status<>5",
                      {resNr})
        .toString();
}

QString tst_KeyboardBooking::modelBooking(const Booking &booking)
{
    return QStringLiteral("%1 bed %2 %3 x%4")
        .arg(booking.guest)
        .arg(booking.bed)
        .arg(dateKeyText(booking.arrival))
        .arg(booking.nights);
}

// Every booking the walk confirmed is on its guest, bed and nights, and no
// other live reservation holds one of its nights on its bed.
QString tst_KeyboardBooking::checkModel() const
{
    for (auto it = m_booked.cbegin(); it != m_booked.cend(); ++it) {
        const QString held = serverBooking(it.key());
        if (held != modelBooking(it.value()))
            return QStringLiteral("reservation %1 is stored as %2, booked as %3")
                .arg(it.key())
                .arg(held, modelBooking(it.value()));
        const QString shown = drawnBooking(it.key(), it.value());
        if (!shown.isEmpty())
            return shown;
        for (int night = 0; night < it->nights; ++night) {
            const QSet<int> there = serverReservationsOn(it->bed, it->arrival.addDays(night));
            if (there != QSet<int>{it.key()})
                return QStringLiteral("bed %1 on %2 holds %3 besides the walk's %4")
                    .arg(it->bed)
                    .arg(it->arrival.addDays(night).toString(Qt::ISODate))
                    .arg(there.size())
                    .arg(it.key());
        }
    }
    for (auto it = m_cancelled.cbegin(); it != m_cancelled.cend(); ++it) {
        const QString stored = m_station
                                   ->serverValue("SELECT status || ' ' || IFNULL(bemerkung, '') FROM treservation"
                                                 " WHERE res_nr=?",
                                                 {it.key()})
                                   .toString();
        if (!stored.startsWith(QStringLiteral("5 ") + it.value()))
            return QStringLiteral("reservation %1, cancelled for \"%2\", is stored as \"%3\"")
                .arg(it.key())
                .arg(it.value(), stored);
    }
    return QString();
}

// Nights of a bed that the server holds free, chosen in the grid with Shift
// and the arrows, Enter; a new guest typed; Space on Ok. The server holds
// the reservation on that guest, that bed and exactly those nights.
QString tst_KeyboardBooking::bookByKeys(QRandomGenerator &random)
{
    ReservationView *view = m_window->gridView();
    const QAbstractItemModel *cellsOf = view->model();
    const int nights = 1 + int(random.bounded(3));
    for (int tries = 0; tries < 80; ++tries) {
        const clDrawnGrid grid = drawn();
        const int row = int(random.bounded(grid.rowCount()));
        const int column = 1 + int(random.bounded(grid.nightColumns() - nights + 1));
        const int bed = grid.bed(row).id;
        const QDate arrival = grid.night(column);
        if (!grid.nightsFree(row, column, nights))
            continue;
        QModelIndexList cells;
        bool free = true;
        for (int night = 0; night < nights && free; ++night) {
            cells << cellsOf->index(row, column + night);
            free = serverReservationsOn(bed, arrival.addDays(night)).isEmpty();
        }
        if (!free)
            continue;
        m_window->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
        view->scrollTo(cells.first());
        // An arrow key without Shift starts the selection on the first night.
        const bool fromLeft = column > 1;
        view->setCurrentIndex(cellsOf->index(row, fromLeft ? column - 1 : column + 1));
        QTest::keyClick(view, fromLeft ? Qt::Key_Right : Qt::Key_Left);
        for (int night = 1; night < nights; ++night)
            QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        const QSet<int> before = openReservations();
        QTest::keyClick(view, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return openReservations().size() > before.size(); }))
            return QStringLiteral("Enter on %1 free nights of bed %2 opened no editor").arg(nights).arg(bed);
        auto *editor = dynamic_cast<DlgEditReservation *>(moCommon::instance()->resHolders().last()->editor());
        if (!editor || !QTest::qWaitFor([editor] { return editor->isActiveWindow(); }))
            return QStringLiteral("the new editor did not come to the front");
        const int resNr = editor->reservationNumber();
        const QString last = QStringLiteral("Walkbook%1").arg(++m_names);
        if (!typeNewGuest(editor, QStringLiteral("Kim"), last))
            return QStringLiteral("no new guest typed into reservation %1").arg(resNr);
        editor->activateWindow();
        (void)QTest::qWaitFor([editor] { return editor->isActiveWindow(); });
        auto *ok = editor->findChild<QPushButton *>(QStringLiteral("pushButtonOk"));
        if (!tabTo(ok))
            return QStringLiteral("Tab does not reach Ok in reservation %1").arg(resNr);
        QTest::keyClick(ok, Qt::Key_Space);
        if (!QTest::qWaitFor([editor] { return !editor->isVisible(); }))
            return QStringLiteral("reservation %1 stayed open after Ok").arg(resNr);
        const int guest =
            m_station->serverValue("SELECT gast_id FROM tgast WHERE name=? AND vorname='Kim'", {last}).toInt();
        if (guest <= 0)
            return QStringLiteral("the guest %1 typed for reservation %2 is not stored").arg(last).arg(resNr);
        m_booked.insert(resNr, {guest, bed, arrival, nights});
        return drawnBooking(resNr, m_booked.value(resNr));
    }
    m_stepSkipped = true;
    return QString();
}

int tst_KeyboardBooking::storeGuest(const QString &name, const QString &firstName, int birthDate, bool mainGuest)
{
    const int guest = m_station->serverValue("SELECT MAX(gast_id) + 1 FROM tgast").toInt();
    const QVariantList row = {guest, moCommon::instance()->hostelId(), name, firstName,
                              birthDate > 0 ? QVariant(birthDate) : QVariant()};
    const QString insert =
        "INSERT INTO tgast (gast_id, id_hostel, name, vorname, geburtsdatum) VALUES (?, ?, ?, ?, ?)";
    if (!m_station->serverExec(insert, row) || !m_station->db()->ExecSQL(insert, row))
        return 0;
    if (!mainGuest)
        return guest;
    const QString email = "INSERT INTO tgastdetail (gastdetail_id, id_gast, id_detailtyp, feld6) VALUES (?, ?, 1, ?)";
    const QVariantList detail = {m_station->serverValue("SELECT MAX(gastdetail_id) + 1 FROM tgastdetail").toInt(),
                                 guest, QStringLiteral("%1.%2@example.org").arg(firstName, name).toLower()};
    return m_station->serverExec(email, detail) && m_station->db()->ExecSQL(email, detail) ? guest : 0;
}

DlgFindGuest *tst_KeyboardBooking::searchGuests(const QString &name)
{
    moCommon::instance()->ShowFindGuest(false, 0, nullptr);
    DlgFindGuest *search = moCommon::instance()->findGuestDialog();
    if (!search || !QTest::qWaitFor([search] { return search->isActiveWindow(); }))
        return nullptr;
    auto *nameField = search->findChild<QLineEdit *>(QStringLiteral("lineEditName"));
    nameField->setFocus(Qt::OtherFocusReason);
    nameField->selectAll();
    QTest::keyClicks(nameField, name);
    return search;
}

DlgEditGuest *tst_KeyboardBooking::guestOpenedBy(const std::function<void()> &act)
{
    const int before = moCommon::instance()->guestHolders().size();
    act();
    if (!QTest::qWaitFor([before] { return moCommon::instance()->guestHolders().size() > before; }, 2000))
        return nullptr;
    DlgEditGuest *guest = moCommon::instance()->guestHolders().last()->editor();
    return guest && QTest::qWaitFor([guest] { return guest->isActiveWindow(); }) ? guest : nullptr;
}

void tst_KeyboardBooking::closeGuestWindows()
{
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (!holder->isClosed())
            holder->editor()->abandonUnsaved();
        if (!holder->isClosed())
            holder->editor()->close();
    }
    if (DlgFindGuest *search = moCommon::instance()->findGuestDialog())
        search->close();
}

// Two guests of one name, whom no reservation names, in the guest search;
// one clicked, Enter opens her; Enter is Ok and stores nothing; a third guest
// of the name comes first in the list; Enter opens the same guest again.
QString tst_KeyboardBooking::searchReopens(QRandomGenerator &random)
{
    const QString name = QStringLiteral("Walksearch%1").arg(++m_names);
    const QList<int> guests = {storeGuest(name, QStringLiteral("Mia")), storeGuest(name, QStringLiteral("Zoe"))};
    const int chosen = guests.at(int(random.bounded(2)));
    DlgFindGuest *search = searchGuests(name);
    if (!search || search->resultModel()->rowCount() != 2)
        return QStringLiteral("the guest search does not list the two guests %1").arg(name);
    auto *table = search->findChild<QTableView *>(QStringLiteral("tableViewResultate"));
    const auto rowOf = [search](int guest) {
        for (int row = 0; row < search->resultModel()->rowCount(); ++row) {
            if (search->resultModel()->gastId(search->resultModel()->index(row, 0)) == guest)
                return row;
        }
        return -1;
    };
    const QModelIndex cell = search->resultModel()->index(rowOf(chosen), 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
    DlgEditGuest *guest = guestOpenedBy([table] { QTest::keyClick(table, Qt::Key_Return); });
    if (!guest || guest->gastId() != chosen)
        return QStringLiteral("Enter in the guest search opened %1, not the guest %2 clicked")
            .arg(guest ? guest->gastId() : 0)
            .arg(chosen);
    const int changed = lastServerChange();
    QTest::keyClick(focused(), Qt::Key_Return);
    if (!QTest::qWaitFor([guest] { return !guest->isVisible(); }))
        return QStringLiteral("Enter in the unchanged guest %1 did not close it").arg(chosen);
    if (lastServerChange() != changed)
        return QStringLiteral("Ok on the unchanged guest %1 stored a change").arg(chosen);
    (void)storeGuest(name, QStringLiteral("Ada"));
    // The list is read again, as a name typed anew reads it.
    auto *nameField = search->findChild<QLineEdit *>(QStringLiteral("lineEditName"));
    QTest::keyClick(nameField, Qt::Key_Backspace);
    QTest::keyClicks(nameField, name.right(1));
    search->activateWindow();
    (void)QTest::qWaitFor([search] { return search->isActiveWindow(); });
    table->setFocus(Qt::OtherFocusReason);
    guest = guestOpenedBy([table] { QTest::keyClick(table, Qt::Key_Return); });
    const int again = guest ? guest->gastId() : 0;
    closeGuestWindows();
    if (again != chosen)
        return QStringLiteral("after a save and a new search Enter opened %1, not the chosen %2").arg(again).arg(chosen);
    return QString();
}

// A guest no reservation names, opened from the search list, Delete: the
// real question answered with Enter, Escape or Space deletes nothing; with
// Tab to its Ok and Space the guest is gone, and only she.
QString tst_KeyboardBooking::deleteFromSearch(bool confirm, QRandomGenerator &random)
{
    const QString name = QStringLiteral("Walkdelete%1").arg(++m_names);
    const int target = storeGuest(name, QStringLiteral("Ida"));
    const int other = storeGuest(name, QStringLiteral("Eva"));
    DlgFindGuest *search = searchGuests(name);
    if (!search || search->resultModel()->rowCount() != 2)
        return QStringLiteral("the guest search does not list the two guests %1").arg(name);
    auto *table = search->findChild<QTableView *>(QStringLiteral("tableViewResultate"));
    int row = 0;
    while (row < 2 && search->resultModel()->gastId(search->resultModel()->index(row, 0)) != target)
        ++row;
    const QModelIndex cell = search->resultModel()->index(row, 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
    DlgEditGuest *guest = guestOpenedBy([table] { QTest::keyClick(table, Qt::Key_Return); });
    if (!guest || guest->gastId() != target)
        return QStringLiteral("Enter in the guest search did not open the guest %1").arg(target);
    static const Qt::Key keepKeys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space};
    const Qt::Key key = keepKeys[random.bounded(3)];
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "QMessageBox", [confirm, key](QWidget *box) {
        if (!confirm) {
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
            return;
        }
        QWidget *yes = static_cast<QMessageBox *>(box)->button(QMessageBox::Ok);
        for (int step = 0; step < 6 && box->focusWidget() != yes; ++step)
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Tab);
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Space);
    });
    const int changed = lastServerChange();
    m_realBox = DlgEditGuest::tr("ConfirmGastDelete");
    QTest::mouseClick(guest->findChild<QPushButton *>(QStringLiteral("pushButtonDelete")), Qt::LeftButton);
    m_realBox.clear();
    const QString guests = "SELECT group_concat(gast_id) FROM tgast WHERE name=?";
    const QString stored = m_station->serverValue(guests, {name}).toString();
    closeGuestWindows();
    if (!confirm && (lastServerChange() != changed || stored.split(',').size() != 2))
        return QStringLiteral("key %1 on the delete question of guest %2 left %3 of %2 and %4")
            .arg(QKeySequence(key).toString())
            .arg(target)
            .arg(stored)
            .arg(other);
    if (confirm && stored != QString::number(other))
        return QStringLiteral("Ok chosen with Tab and Space to delete guest %1 left %2").arg(target).arg(stored);
    return QString();
}

// The program's own reservation of the walk, on free beds ahead. The days
// run to the hostel's last calendar night, which several seeds in one run
// reach; then the next beds take their turn from the first day.
int tst_KeyboardBooking::storeOwnReservation(int persons, int nights, const QList<int> &guests, Booking *placed)
{
    // As many beds as the widest reservation of the walk's own has persons.
    const int bedsEach = 3;
    const QDate lastNight =
        QDate::fromString(m_station->serverValue("SELECT MAX(datum) FROM tdatum").toString(), QStringLiteral("yyyyMMdd"));
    if (m_station->firstDay().addDays(m_dayOffset + nights - 1) > lastNight) {
        m_bedOffset += bedsEach;
        m_dayOffset = 0;
    }
    if (m_bedOffset + bedsEach > m_station->beds().size())
        return 0;
    clDict record = m_station->newRecord(m_bedOffset, persons, m_dayOffset, nights, guests.value(0));
    for (int i = 0; i < guests.size() && i < persons; ++i)
        record.insert(QStringLiteral("id_gast%1").arg(i), guests.at(i));
    if (placed)
        *placed = {guests.value(0), m_station->beds().at(m_bedOffset), m_station->firstDay().addDays(m_dayOffset), nights};
    m_dayOffset += nights + 1;
    return m_station->db()->UpdateReservation(record, 0);
}

// The split dialog of a reservation of four nights: Space on the first
// choice, Tab into the date, a night typed; Enter or Escape splits nothing.
// Tab on to "Split" and Space splits at the night typed.
QString tst_KeyboardBooking::splitByKeys(bool confirm, QRandomGenerator &random)
{
    const int guest = storeGuest(QStringLiteral("Walksplit%1").arg(++m_names), QStringLiteral("Ole"));
    Booking placed;
    const int resNr = storeOwnReservation(1, 4, {guest}, &placed);
    if (resNr <= 0)
        return QStringLiteral("no reservation of the walk's own stored");
    const QDate arrival = placed.arrival;
    const int bed = placed.bed;
    const int at = 1 + int(random.bounded(3));
    const bool byEscape = random.bounded(2) == 0;
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "DlgSplitReservation", [=](QWidget *dialog) {
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Space);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        auto *text = qobject_cast<QLineEdit *>(dialog->focusWidget());
        if (text)
            text->selectAll();
        QTest::keyClicks(dialog->focusWidget(), arrival.addDays(at).toString(dateFieldFormat()));
        if (!confirm) {
            QTest::keyClick(dialog->focusWidget(), byEscape ? Qt::Key_Escape : Qt::Key_Return);
            return;
        }
        QWidget *split = dialog->findChild<QWidget *>(QStringLiteral("pushButtonSplit"));
        for (int step = 0; step < 12 && dialog->focusWidget() != split; ++step)
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Space);
    });
    const int changed = lastServerChange();
    DlgSplitReservation::execSplit(resNr, arrival, 4);
    const QString held = serverBooking(resNr);
    if (!confirm) {
        if (lastServerChange() != changed || held != modelBooking({guest, bed, arrival, 4}))
            return QStringLiteral("%1 in the split dialog of reservation %2 stored %3")
                .arg(byEscape ? QStringLiteral("Escape") : QStringLiteral("Enter"))
                .arg(resNr)
                .arg(held);
        m_booked.insert(resNr, {guest, bed, arrival, 4});
        return QString();
    }
    const int part = m_station->serverValue("SELECT MAX(res_nr) FROM treservation WHERE id_gast=?", {guest}).toInt();
    if (part == resNr)
        return QStringLiteral("Space on Split split reservation %1 not").arg(resNr);
    m_booked.insert(resNr, {guest, bed, arrival, at});
    m_booked.insert(part, {guest, bed, arrival.addDays(at), 4 - at});
    return QString();
}

// Three persons with a guest each. "-" on the first while the server is
// slow; the second clicked and a passport number typed; the removal ends;
// more typed, Space on Ok: the number is on the second person's guest alone,
// and the two persons left keep their beds and nights.
QString tst_KeyboardBooking::panelDuringRemoval(QRandomGenerator &random)
{
    const QString name = QStringLiteral("Walkpanel%1").arg(++m_names);
    const QList<int> guests = {storeGuest(name, "A"), storeGuest(name, "B"), storeGuest(name, "C")};
    Booking placed;
    const int resNr = storeOwnReservation(3, 2, guests, &placed);
    if (resNr <= 0)
        return QStringLiteral("no reservation of the walk's own stored");
    DlgEditReservation *editor = m_editors->open(resNr);
    if (!editor)
        return QStringLiteral("reservation %1 did not open").arg(resNr);
    const QList<int> beds = m_station->beds().mid(m_station->beds().indexOf(placed.bed), 3);
    auto *persons = qobject_cast<ReservationPersonenModel *>(editor->personsTable()->model());
    const auto rowOfBed = [persons](int bed) {
        for (int row = 0; row < persons->rowCount(); ++row) {
            if (persons->bedId(row) == bed)
                return row;
        }
        return -1;
    };
    const int removed = int(random.bounded(3));
    const int typedOn = (removed + 1 + int(random.bounded(2))) % 3;
    m_station->faults().delayAnswer(300, 1, "updatereservation.php");
    ReservationPersonenView *view = editor->personsTable();
    view->setFocus();
    view->setCurrentIndex(persons->index(rowOfBed(beds.at(removed)), 0));
    QTest::keyClicks(view, "-");
    const QModelIndex person = persons->index(rowOfBed(beds.at(typedOn)), 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(person).center());
    auto *passport = editor->findChild<QLineEdit *>(QStringLiteral("lineEditPersonPassnummer"));
    const QString number = QStringLiteral("W%1").arg(m_names);
    QTest::keyClicks(passport, number);
    if (!QTest::qWaitFor([persons] { return persons->rowCount() == 2; }, 3000))
        return QStringLiteral("the slow removal in reservation %1 did not end").arg(resNr);
    QTest::keyClicks(passport, "0");
    auto *ok = editor->findChild<QPushButton *>(QStringLiteral("pushButtonOk"));
    ok->setFocus(Qt::TabFocusReason);
    // The save is done when the key returns.
    QTest::keyClick(ok, Qt::Key_Space);
    m_editors->closeAll();
    const QString expected = QStringLiteral("%1:%2").arg(guests.at(typedOn)).arg(number + QLatin1Char('0'));
    const QString held = m_station
                             ->serverValue("SELECT group_concat(gast_id || ':' || pass_nummer) FROM tgast"
                                           " WHERE name=? AND IFNULL(pass_nummer, '')<>''",
                                           {name})
                             .toString();
    if (held != expected)
        return QStringLiteral("the passport typed for person %1 during the removal of person %2 is stored as %3, "
                              "meant %4")
            .arg(typedOn + 1)
            .arg(removed + 1)
            .arg(held, expected);
    const QString heldBeds =
        m_station
            ->serverValue("SELECT group_concat(id_bett || 'x' || nights) FROM (SELECT b.id_bett, COUNT(*) AS nights"
                          " FROM tbelegung b JOIN tperson p ON b.id_person=p.person_id JOIN treservation r ON"
                          " p.id_reservation=r.reservation_id WHERE r.res_nr=? GROUP BY b.id_bett ORDER BY b.id_bett)",
                          {resNr})
            .toString();
    QList<int> keptBeds;
    for (int i = 0; i < 3; ++i) {
        if (i != removed)
            keptBeds << beds.at(i);
    }
    std::sort(keptBeds.begin(), keptBeds.end());
    QStringList kept;
    for (int bed : keptBeds)
        kept << QStringLiteral("%1x2").arg(bed);
    if (heldBeds != kept.join(','))
        return QStringLiteral("after the removal of person %1 reservation %2 holds beds %3, meant %4")
            .arg(removed + 1)
            .arg(resNr)
            .arg(heldBeds, kept.join(','));
    return QString();
}

DlgEditReservation *tst_KeyboardBooking::openOwnBooking(const QString &name, int &resNr, Booking &booking)
{
    const int guest = storeGuest(name, QStringLiteral("Una"), 0, true);
    return guest > 0 ? openOwnReservation({guest}, resNr, booking) : nullptr;
}

DlgEditReservation *tst_KeyboardBooking::openOwnReservation(const QList<int> &guests, int &resNr, Booking &booking)
{
    resNr = storeOwnReservation(guests.size(), 2, guests, &booking);
    DlgEditReservation *editor = resNr > 0 ? m_editors->open(resNr) : nullptr;
    if (!editor)
        return nullptr;
    editor->activateWindow();
    return QTest::qWaitFor([editor] { return editor->isActiveWindow(); }) ? editor : nullptr;
}

// The payments dialog of a reservation of the walk's own, reached with Tab
// and Space: Tab to the amount, a sum typed over the open amount it offers
// (with the decimal comma in German), Tab, a remark. Confirmed with Tab to Ok
// and Space, also after an Enter, which books nothing; or with Store, Escape
// and the question that follows answered with Enter or Space (take them
// in), or with Escape and then Ok. Left with Escape, Enter and Escape,
// Cancel, or Store, Escape and "No". The editor saved with Space on its Ok,
// or left with Escape. The server holds the typed amount once, on that
// reservation, and no other new payment.
QString tst_KeyboardBooking::payByKeys(bool confirm, QRandomGenerator &random)
{
    int resNr = 0;
    Booking booking;
    DlgEditReservation *editor = openOwnBooking(QStringLiteral("Walkpay%1").arg(++m_names), resNr, booking);
    if (!editor)
        return QStringLiteral("no reservation of the walk's own opened");
    const QString amount =
        QStringLiteral("%1.%2").arg(1 + random.bounded(90)).arg(random.bounded(100), 2, 10, QLatin1Char('0'));
    const QString typed = m_german ? QString(amount).replace(QLatin1Char('.'), QLatin1Char(',')) : amount;
    const QString remark = (m_german ? QStringLiteral("Anzahlung Bär %1") : QStringLiteral("Deposit %1")).arg(m_names);
    // 0: Ok; 1: Enter, then Ok; 2: Store and the question (3: Escape on it,
    // then Ok). Left: 0 Escape; 1 Enter, Escape; 2 Cancel; 3 Store, "No".
    const int way = nextWay(confirm ? PayConfirmed : PayKept, 4);
    const Qt::Key takeKey = random.bounded(2) == 0 ? Qt::Key_Return : Qt::Key_Space;
    const bool listed = way == 3 || (confirm && way == 2);
    const auto press = [](Qt::Key key) { QTest::keyClick(focused(), key); };
    const auto tabToButton = [](QWidget *dialog, const char *name) {
        return tabTo(dialog->findChild<QPushButton *>(QLatin1String(name)), 20);
    };
    QString fault;
    bool asked = false;
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "DlgZahlungen", [&](QWidget *dialog) {
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditBetrag"));
        if (!QTest::qWaitForWindowActive(dialog) || !tabTo(field, 20)) {
            fault = QStringLiteral("Tab does not reach the amount");
            dialog->close();
            return;
        }
        // Tab into the amount selects the offered sum; the typed one replaces it.
        QTest::keyClicks(field, typed);
        if (!tabTo(dialog->findChild<QLineEdit *>(QStringLiteral("lineEditBemerkung")), 20)) {
            fault = QStringLiteral("Tab does not reach the payment's remark");
            dialog->close();
            return;
        }
        typeText(focused(), remark);
        if (way == 1)
            press(Qt::Key_Return);
        if (listed) {
            // The question after Escape: what to do with the listed payment.
            clEditorDriver::whenModal(&handlers, "QMessageBox", [&, confirm](QWidget *box) {
                asked = true;
                const auto boxKey = [box](Qt::Key key) {
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
                };
                if (confirm) {
                    boxKey(way == 2 ? takeKey : Qt::Key_Escape);
                    return;
                }
                QWidget *no = static_cast<QMessageBox *>(box)->button(QMessageBox::No);
                for (int step = 0; step < 6 && box->focusWidget() != no; ++step)
                    boxKey(Qt::Key_Tab);
                boxKey(Qt::Key_Space);
            });
            m_realBox = DlgZahlungen::tr("The payments listed here are not yet taken into the reservation.\n\n"
                                         "Take them into the reservation?");
            if (tabToButton(dialog, "pushButtonStore"))
                press(Qt::Key_Space);
            press(Qt::Key_Escape);
            m_realBox.clear();
            if (!dialog->isVisible())
                return;
            // Back from the question, as Alt+Tab brings it.
            dialog->activateWindow();
            (void)QTest::qWaitForWindowActive(dialog);
        }
        if (confirm) {
            // Store moved the keys to Cancel; Ok is the button before it.
            if (way == 3)
                press(Qt::Key_Backtab);
            if (tabToButton(dialog, "pushButtonOk"))
                press(Qt::Key_Space);
        } else if (way != 2) {
            press(Qt::Key_Escape);
        } else if (tabToButton(dialog, "pushButtonCancel")) {
            press(Qt::Key_Space);
        }
        if (dialog->isVisible()) {
            fault = QStringLiteral("the payments dialog stayed open");
            dialog->close();
        }
    });
    auto *payments = editor->findChild<QPushButton *>(QStringLiteral("pushButtonPreiseZahlungen"));
    if (!tabTo(payments))
        return QStringLiteral("Tab does not reach Payments in reservation %1").arg(resNr);
    const QSet<int> paymentsBefore = serverPayments();
    const int changed = lastServerChange();
    QTest::keyClick(payments, Qt::Key_Space);
    if (!fault.isEmpty())
        return fault + QStringLiteral(" in reservation %1, way %2").arg(resNr).arg(way);
    editor->activateWindow();
    (void)QTest::qWaitFor([editor] { return editor->isActiveWindow(); });
    // Keys without a field go to the window, where Tab finds the first.
    if (!focused())
        QTest::keyClick(editor, Qt::Key_Tab);
    // The save asks which extras take their default quantities: Tab to its
    // Save, Space, with none ticked.
    clEditorDriver::whenModal(&handlers, "DlgSetZusatzStandard", [&fault](QWidget *dialog) {
        if (QTest::qWaitForWindowActive(dialog) && tabTo(dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk")), 10))
            QTest::keyClick(focused(), Qt::Key_Space);
        if (dialog->isVisible()) {
            fault = QStringLiteral("the extras' question stayed open");
            static_cast<QDialog *>(dialog)->reject();
        }
    });
    m_realBox = DlgSetZusatzStandard::tr("ZusatzStandardText");
    if (confirm && tabTo(editor->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))))
        QTest::keyClick(focused(), Qt::Key_Space);
    m_realBox.clear();
    if (!confirm)
        QTest::keyClick(focused(), Qt::Key_Escape);
    const QString how = QStringLiteral("%1 typed, way %2%3")
                            .arg(typed)
                            .arg(way)
                            .arg(asked ? QStringLiteral(", asked") : QString());
    if (!QTest::qWaitFor([editor] { return !editor->isVisible(); }))
        return QStringLiteral("reservation %1 stayed open after the payment (%2) %3").arg(resNr).arg(how, fault);
    if (asked != listed)
        return QStringLiteral("the listed payment of reservation %1 was not asked for (%2)").arg(resNr).arg(how);
    const QString held = m_station
                             ->serverValue("SELECT group_concat(z.betrag || ' ' || z.text, ' + ') FROM tzahlung z"
                                           " JOIN treservation r ON z.id_reservation=r.reservation_id"
                                           " WHERE r.res_nr=?",
                                           {resNr})
                             .toString();
    const QString meant = confirm ? amount + QLatin1Char(' ') + remark : QString();
    if (held != meant)
        return QStringLiteral("reservation %1 holds the payments \"%2\", meant \"%3\" (%4)")
            .arg(resNr)
            .arg(held, meant, how);
    const int added = serverPayments().subtract(paymentsBefore).size();
    if (added != (confirm ? 1 : 0) || (!confirm && lastServerChange() != changed))
        return QStringLiteral("the payment of reservation %1 left %2 new payments and %3 changes on the server (%4)")
            .arg(resNr)
            .arg(added)
            .arg(lastServerChange() - changed)
            .arg(how);
    m_booked.insert(resNr, booking);
    return QString();
}

// "Cancel booking" of a reservation of the walk's own, reached with Tab and
// Space: a reason typed, in German with its umlauts, and Enter in it starts
// a new line. Kept with Escape, or with Tab to "Keep booking" and Space or
// Enter; cancelled with Tab to "Cancel booking" and Space. The server holds
// the reservation cancelled with the reason as typed only when confirmed,
// and otherwise nothing new.
QString tst_KeyboardBooking::cancelByKeys(bool confirm, QRandomGenerator &random)
{
    int resNr = 0;
    Booking booking;
    DlgEditReservation *editor = openOwnBooking(QStringLiteral("Walkcancel%1").arg(++m_names), resNr, booking);
    if (!editor)
        return QStringLiteral("no reservation of the walk's own opened");
    const QString reason = (m_german ? QStringLiteral("Grippe, Rückreise %1") : QStringLiteral("Flu, going home %1"))
                               .arg(m_names);
    const bool newLine = random.bounded(2) == 0;
    const int way = nextWay(confirm ? CancelConfirmed : CancelKept, 3);
    QString typed;
    QString fault;
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "DlgInput", [&](QWidget *dialog) {
        auto *text = dialog->findChild<QTextEdit *>();
        if (!QTest::qWaitForWindowActive(dialog) || focused() != text) {
            fault = QStringLiteral("the reason dialog does not open in its text");
            dialog->close();
            return;
        }
        typeText(text, reason);
        typed = reason;
        if (newLine) {
            QTest::keyClick(text, Qt::Key_Return);
            QTest::keyClicks(text, QStringLiteral("2"));
            typed += QStringLiteral("\n2");
        }
        if (!dialog->isVisible()) {
            fault = QStringLiteral("Enter in the reason closed its dialog");
            return;
        }
        if (!confirm && way == 0) {
            QTest::keyClick(text, Qt::Key_Escape);
            return;
        }
        QWidget *button =
            dialog->findChild<QPushButton *>(confirm ? QStringLiteral("pushButtonOk") : QStringLiteral("pushButtonCancel"));
        if (!tabTo(button, 10)) {
            fault = QStringLiteral("Tab does not reach %1").arg(static_cast<QPushButton *>(button)->text());
            dialog->close();
            return;
        }
        QTest::keyClick(button, !confirm && way == 2 ? Qt::Key_Return : Qt::Key_Space);
    });
    auto *cancel = editor->findChild<QPushButton *>(QStringLiteral("pushButtonStorno"));
    if (!tabTo(cancel))
        return QStringLiteral("Tab does not reach Cancel booking in reservation %1").arg(resNr);
    const int changed = lastServerChange();
    QTest::keyClick(cancel, Qt::Key_Space);
    if (!fault.isEmpty())
        return fault + QStringLiteral(" in reservation %1").arg(resNr);
    if (typed.isEmpty())
        return QStringLiteral("Cancel booking in reservation %1 asked no reason").arg(resNr);
    if (!confirm) {
        if (!editor->isVisible())
            return QStringLiteral("keeping reservation %1 closed its editor").arg(resNr);
        editor->activateWindow();
        (void)QTest::qWaitFor([editor] { return editor->isActiveWindow(); });
        QTest::keyClick(focused(), Qt::Key_Escape);
    }
    if (!QTest::qWaitFor([editor] { return !editor->isVisible(); }))
        return QStringLiteral("the editor of reservation %1 stayed open").arg(resNr);
    const QString stored = m_station
                               ->serverValue("SELECT status || ' ' || IFNULL(bemerkung, '') FROM treservation"
                                             " WHERE res_nr=?",
                                             {resNr})
                               .toString();
    const int mentions =
        m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE instr(bemerkung, ?)>0", {reason}).toInt();
    if (confirm ? !stored.startsWith(QStringLiteral("5 ") + typed) || mentions != 1
                : lastServerChange() != changed || mentions != 0 || stored.startsWith(QStringLiteral("5 ")))
        return QStringLiteral("%1 with the reason \"%2\" (way %3) left reservation %4 stored as \"%5\", the reason"
                              " in %6 reservations")
            .arg(confirm ? QStringLiteral("cancelled") : QStringLiteral("kept"))
            .arg(typed)
            .arg(way)
            .arg(resNr)
            .arg(stored)
            .arg(mentions);
    if (confirm)
        m_cancelled.insert(resNr, typed);
    else
        m_booked.insert(resNr, booking);
    return QString();
}

bool tst_KeyboardBooking::saveByKeys(DlgEditReservation *editor)
{
    // The save asks which extras take their default quantities: Tab to its
    // Save, Space, with none ticked.
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "DlgSetZusatzStandard", [](QWidget *dialog) {
        if (QTest::qWaitForWindowActive(dialog)
            && tabTo(dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk")), 10))
            QTest::keyClick(focused(), Qt::Key_Space);
        if (dialog->isVisible())
            static_cast<QDialog *>(dialog)->reject();
    });
    m_realBox = DlgSetZusatzStandard::tr("ZusatzStandardText");
    const bool saved = okByKeys(editor);
    m_realBox.clear();
    return saved;
}

int tst_KeyboardBooking::rowOfGuest(DlgEditReservation *editor, int guest)
{
    auto *persons = qobject_cast<ReservationPersonenModel *>(editor->personsTable()->model());
    for (int row = 0; persons && row < persons->rowCount(); ++row) {
        if (persons->guestId(row) == guest)
            return row;
    }
    return -1;
}

void tst_KeyboardBooking::clickPerson(DlgEditReservation *editor, int row)
{
    ReservationPersonenView *view = editor->personsTable();
    const QModelIndex person = view->model()->index(row, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(person).center());
}

QString tst_KeyboardBooking::serverGuest(int guest, const QString &column) const
{
    return m_station->serverValue("SELECT IFNULL(" + column + ", '') FROM tgast WHERE gast_id=?", {guest}).toString();
}

QString tst_KeyboardBooking::personsGuests(int resNr) const
{
    return m_station
        ->serverValue("SELECT group_concat(p.id_gast) FROM (SELECT tperson.id_gast FROM tperson JOIN treservation"
                      " ON id_reservation=reservation_id WHERE res_nr=? ORDER BY person_id) p",
                      {resNr})
        .toString();
}

// Father and son of one name and first name, born thirty years apart, one on
// each bed of a reservation of the walk's own. Each person in turn, in a
// random order, clicked in the persons table, Tab to the passport number,
// a number typed; Space on Ok. Each number is on that person's own guest,
// each birth date stays, and each bed keeps its guest.
QString tst_KeyboardBooking::sameNameGuests(QRandomGenerator &random)
{
    const QString name = QStringLiteral("Walkberg%1").arg(++m_names);
    const QList<int> guests = {storeGuest(name, QStringLiteral("Jan"), 19600301, true),
                               storeGuest(name, QStringLiteral("Jan"), 19900301)};
    int resNr = 0;
    Booking booking;
    DlgEditReservation *editor = guests.contains(0) ? nullptr : openOwnReservation(guests, resNr, booking);
    if (!editor)
        return QStringLiteral("no reservation of the walk's own opened");
    const QString personsBefore = personsGuests(resNr);
    auto *passport = editor->findChild<QLineEdit *>(QStringLiteral("lineEditPersonPassnummer"));
    const int firstTyped = int(random.bounded(2));
    QStringList numbers = {QString(), QString()};
    for (int turn = 0; turn < 2; ++turn) {
        const int person = (firstTyped + turn) % 2;
        const int row = rowOfGuest(editor, guests.at(person));
        clickPerson(editor, row);
        if (editor->selectedPersonRow() != row || !tabTo(passport))
            return QStringLiteral("the person of guest %1 in reservation %2 cannot be typed for")
                .arg(guests.at(person))
                .arg(resNr);
        numbers[person] = QStringLiteral("B%1X%2").arg(m_names).arg(person);
        QTest::keyClick(passport, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(passport, numbers.at(person));
    }
    if (!saveByKeys(editor))
        return QStringLiteral("reservation %1 of the two guests %2 stayed open after Ok").arg(resNr).arg(name);
    for (int person = 0; person < 2; ++person) {
        const QString held = serverGuest(guests.at(person), "pass_nummer") + QLatin1Char(' ')
                             + serverGuest(guests.at(person), "geburtsdatum");
        const QString meant = numbers.at(person) + (person == 0 ? QStringLiteral(" 19600301") : QStringLiteral(" 19900301"));
        if (held != meant)
            return QStringLiteral("guest %1 (%2 of two of the name %3, typed second: %4) holds \"%5\", meant \"%6\"")
                .arg(guests.at(person))
                .arg(person + 1)
                .arg(name)
                .arg(firstTyped != person ? QStringLiteral("yes") : QStringLiteral("no"))
                .arg(held, meant);
    }
    if (personsGuests(resNr) != personsBefore)
        return QStringLiteral("the persons of reservation %1 name the guests %2, before %3")
            .arg(resNr)
            .arg(personsGuests(resNr), personsBefore);
    return QString();
}

// Two persons of a reservation of the walk's own, guests of one name. A
// passport number typed for one; Space on "Set" while the server answers
// slowly, and while the save waits the receptionist types on: at the end of
// the same field (way 0), or into the other person's, clicked first (way
// 1). What was typed lands on the person it was typed for or nowhere, and
// where it went nowhere the program showed it was busy; the number typed
// before the wait is on the first person's guest alone.
QString tst_KeyboardBooking::typedDuringWait(QRandomGenerator &random)
{
    const QString name = QStringLiteral("Walkwait%1").arg(++m_names);
    const QList<int> guests = {storeGuest(name, QStringLiteral("Ute"), 19700101, true),
                               storeGuest(name, QStringLiteral("Ute"), 20000101)};
    int resNr = 0;
    Booking booking;
    DlgEditReservation *editor = guests.contains(0) ? nullptr : openOwnReservation(guests, resNr, booking);
    if (!editor)
        return QStringLiteral("no reservation of the walk's own opened");
    const int way = nextWay(TypedDuringWait, 2);
    const int first = int(random.bounded(2));
    const int firstGuest = guests.at(first);
    const int secondGuest = guests.at(1 - first);
    auto *passport = editor->findChild<QLineEdit *>(QStringLiteral("lineEditPersonPassnummer"));
    auto *set = editor->findChild<QPushButton *>(QStringLiteral("pushButtonPersonSet"));
    clickPerson(editor, rowOfGuest(editor, firstGuest));
    if (!tabTo(passport))
        return QStringLiteral("Tab does not reach the passport number in reservation %1").arg(resNr);
    const QString before = QStringLiteral("V%1").arg(m_names);
    const QString during = QStringLiteral("7%1").arg(m_names);
    QTest::keyClick(passport, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(passport, before);
    if (!tabTo(set))
        return QStringLiteral("Tab does not reach \"Set\" in reservation %1").arg(resNr);
    bool waited = false;
    bool busy = false;
    QTimer::singleShot(150, editor, [&] {
        waited = clWaitGuard::waiting();
        busy = editor->cursor().shape() == Qt::BusyCursor;
        if (way == 1)
            clickPerson(editor, rowOfGuest(editor, secondGuest));
        QTest::mouseClick(passport, Qt::LeftButton);
        QTest::keyClick(passport, Qt::Key_End);
        QTest::keyClicks(passport, during);
    });
    m_station->faults().delayAnswer(600, 1, "updategast.php");
    QTest::keyClick(set, Qt::Key_Space);
    // The keys come while the save waits, or at once after a quick one.
    (void)QTest::qWaitFor([&] { return waited || busy || passport->text().endsWith(during); }, 2000);
    m_station->faults().clear();
    if (!waited)
        return QStringLiteral("the passport number's save in reservation %1 did not wait").arg(resNr);
    if (!saveByKeys(editor))
        return QStringLiteral("reservation %1 stayed open after Ok").arg(resNr);
    const QString firstHeld = serverGuest(firstGuest, "pass_nummer");
    const QString secondHeld = serverGuest(secondGuest, "pass_nummer");
    const bool landed = way == 0 ? firstHeld == before + during && secondHeld.isEmpty()
                                 : firstHeld == before && secondHeld == during;
    const bool nowhere = firstHeld == before && secondHeld.isEmpty();
    if (!landed && !(nowhere && busy))
        return QStringLiteral("\"%1\" typed for guest %2 and \"%3\" typed for guest %4 during the save (way %5, %6)"
                              " are stored as \"%7\" and \"%8\"")
            .arg(before)
            .arg(firstGuest)
            .arg(during)
            .arg(way == 0 ? firstGuest : secondGuest)
            .arg(way)
            .arg(busy ? QStringLiteral("shown busy") : QStringLiteral("not shown busy"))
            .arg(firstHeld, secondHeld);
    return QString();
}

// Half an arrival typed into an editor of the walk's own ("13/1" in
// English, "2" in German), and another window comes up: another
// reservation's editor (way 0) or the guest search (way 1). The field keeps
// the half date and tells no date change; the stay neither moves nor counts
// as changed. Back in the field, the rest typed and Tab take the whole date a
// night later, and Space on Ok books the stay there.
QString tst_KeyboardBooking::windowInADate(QRandomGenerator &random)
{
    Q_UNUSED(random)
    int resNr = 0;
    Booking booking;
    DlgEditReservation *editor = openOwnBooking(QStringLiteral("Walkdate%1").arg(++m_names), resNr, booking);
    if (!editor)
        return QStringLiteral("no reservation of the walk's own opened");
    const QDate moved = booking.arrival.addDays(1);
    if (!serverReservationsOn(booking.bed, moved.addDays(booking.nights - 1)).isEmpty()) {
        m_stepSkipped = true;
        m_editors->closeAll();
        return QString();
    }
    const int way = nextWay(WindowInADate, 2);
    auto *field = editor->findChild<clDateEditWithPopup *>(QStringLiteral("dateEditArrival"));
    QLineEdit *text = clDateTyping::textOf(field);
    if (!clEditorDriver::enterField(text, false))
        return QStringLiteral("the arrival of reservation %1 takes no keys").arg(resNr);
    QSignalSpy changes(field, &clDateEditWithPopup::dateChanged);
    const QString half = moved.toString(m_german ? QStringLiteral("d") : QStringLiteral("d/M"));
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(text, half);
    QWidget *other = nullptr;
    if (way == 0) {
        // An editor open already comes to the front, but stays where it is
        // in the list of editors: it is found by its number.
        const int otherNr = m_editors->demoReservation();
        moCommon::instance()->EditReservation(otherNr);
        for (DlgEditResPtr *holder : moCommon::instance()->resHolders()) {
            auto *open = dynamic_cast<DlgEditReservation *>(holder->editor());
            if (!holder->isClosed() && open && open != editor && open->reservationNumber() == otherNr)
                other = open;
        }
    } else {
        moCommon::instance()->ShowFindGuest(false, 0, nullptr);
        other = moCommon::instance()->findGuestDialog();
    }
    if (!other)
        return QStringLiteral("no other window came up over reservation %1").arg(resNr);
    other->activateWindow();
    const bool otherInFront = QTest::qWaitForWindowActive(other);
    const QString kept = QStringLiteral("\"%1\" typed into the arrival of reservation %2, then %3 came up:")
                             .arg(half)
                             .arg(resNr)
                             .arg(QString::fromLatin1(other->metaObject()->className()));
    if (!otherInFront)
        return kept + QStringLiteral(" it did not come to the front");
    if (text->text() != half || !changes.isEmpty() || editor->isModified()
        || editor->reservationRecord().value("ankunft").toString() != dateKeyText(booking.arrival))
        return kept + QStringLiteral(" the field shows \"%1\", %2 date changes, the editor %3 and its arrival %4")
                          .arg(text->text())
                          .arg(changes.size())
                          .arg(editor->isModified() ? QStringLiteral("changed") : QStringLiteral("unchanged"))
                          .arg(editor->reservationRecord().value("ankunft").toString());
    if (way == 0)
        QTest::mouseClick(other->findChild<QPushButton *>(QStringLiteral("pushButtonClose")), Qt::LeftButton);
    else
        other->close();
    editor->activateWindow();
    if (!QTest::qWaitForWindowActive(editor) || !QTest::qWaitFor([text] { return text->hasFocus(); }, 1000))
        return kept + QStringLiteral(" back in the editor the keys are not in the arrival");
    QTest::keyClicks(text, moved.toString(m_german ? QStringLiteral(".M.yyyy") : QStringLiteral("/yyyy")));
    QTest::keyClick(text, Qt::Key_Tab);
    if (field->date() != moved || changes.size() != 1)
        return kept + QStringLiteral(" typed on to \"%1\" and Tab, the field holds %2 after %3 date changes")
                          .arg(text->text(), field->date().toString(Qt::ISODate))
                          .arg(changes.size());
    if (!saveByKeys(editor))
        return QStringLiteral("reservation %1 moved by typing stayed open after Ok").arg(resNr);
    m_booked.insert(resNr, {booking.guest, booking.bed, moved, booking.nights});
    return QString();
}

// The document's expiry typed into the person panel of a reservation of
// the walk's own, in the language's form, over the expiry it holds: first
// what is no expiry (a 31st of June, a day and month without a year, the
// 29th of February of a common year); Space on "Set" says so, naming it,
// keeps it typed with the keys in it, and stores nothing. Then a whole date
// (way 0) or one with a two-digit year, which lies ahead (way 1): Space on
// "Set" stores it with its whole year.
QString tst_KeyboardBooking::expiryTyped(QRandomGenerator &random)
{
    const int setting =
        m_station->db()->QueryValue("SELECT value FROM thostelsetting WHERE key='ScannerFieldExpireDate'").toInt();
    if (setting < 10) {
        m_stepSkipped = true;
        return QString();
    }
    const int detailType = setting / 10;
    const QString column = QStringLiteral("feld%1").arg(setting % 10);
    const int guest = storeGuest(QStringLiteral("Walkexpiry%1").arg(++m_names), QStringLiteral("Eva"), 19800101, true);
    const QString storedRow = "SELECT IFNULL(" + column + ", '') FROM tgastdetail WHERE id_gast=? AND id_detailtyp=?";
    const QVariantList where = {guest, detailType};
    const bool hasRow = m_station->serverValue("SELECT COUNT(*) FROM tgastdetail WHERE id_gast=? AND id_detailtyp=?",
                                               where)
                            .toInt()
                        > 0;
    const QString write =
        hasRow ? "UPDATE tgastdetail SET " + column + "='12.04.2028' WHERE id_gast=? AND id_detailtyp=?"
               : "INSERT INTO tgastdetail (gastdetail_id, id_gast, id_detailtyp, " + column
                     + ") VALUES ((SELECT MAX(gastdetail_id) + 1 FROM tgastdetail), ?, ?, '12.04.2028')";
    int resNr = 0;
    Booking booking;
    DlgEditReservation *editor = guest > 0 && m_station->serverExec(write, where) && m_station->db()->ExecSQL(write, where)
                                     ? openOwnReservation({guest}, resNr, booking)
                                     : nullptr;
    if (!editor)
        return QStringLiteral("no reservation of the walk's own opened");
    clickPerson(editor, 0);
    QLineEdit *expiry = nullptr;
    for (const char *name : {"lineEditPersonMore1", "lineEditPersonMore2"}) {
        auto *panelField = editor->findChild<QLineEdit *>(QLatin1String(name));
        if (panelField->text() == QDate(2028, 4, 12).toString(dateFieldFormat()))
            expiry = panelField;
    }
    if (!expiry || !tabTo(expiry))
        return QStringLiteral("the panel of reservation %1 shows no expiry to type into").arg(resNr);
    const auto inLanguage = [this](QString typed) {
        return m_german ? typed : typed.replace(QLatin1Char('.'), QLatin1Char('/'));
    };
    static const char *const noExpiries[] = {"31.06.2030", "1005", "29.02.2031"};
    const QString wrong = inLanguage(QLatin1String(noExpiries[random.bounded(3)]));
    const int way = nextWay(ExpiryTyped, 2);
    const QString right = inLanguage(way == 0 ? QStringLiteral("30.09.2031") : QStringLiteral("01.02.47"));
    const QString meant = way == 0 ? QStringLiteral("30.09.2031") : QStringLiteral("01.02.2047");
    auto *set = editor->findChild<QPushButton *>(QStringLiteral("pushButtonPersonSet"));
    clAnswerScript &answers = m_station->answers();
    const int asked = answers.questions.size();
    QTest::keyClick(expiry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(expiry, wrong);
    if (!tabTo(set))
        return QStringLiteral("Tab does not reach \"Set\" in reservation %1").arg(resNr);
    QTest::keyClick(set, Qt::Key_Space);
    const QString refusal = DlgEditGuestDetails::tr("ExpiryNotADate %1").arg(wrong);
    const auto said = answers.questions.mid(asked);
    if (said.size() != 1 || said.first().text != refusal || expiry->text() != wrong || !expiry->hasFocus()
        || m_station->serverValue(storedRow, where).toString() != "12.04.2028")
        return QStringLiteral("the expiry typed as \"%1\" in reservation %2 was %3; the field shows \"%4\"%5, the"
                              " guest holds \"%6\"")
            .arg(wrong)
            .arg(resNr)
            .arg(said.isEmpty() ? QStringLiteral("not refused") : QStringLiteral("answered \"%1\"").arg(said.first().text))
            .arg(expiry->text())
            .arg(expiry->hasFocus() ? QString() : QStringLiteral(" without the keys"))
            .arg(m_station->serverValue(storedRow, where).toString());
    QTest::keyClick(expiry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(expiry, right);
    if (!tabTo(set))
        return QStringLiteral("Tab does not reach \"Set\" in reservation %1").arg(resNr);
    QTest::keyClick(set, Qt::Key_Space);
    const QString held = m_station->serverValue(storedRow, where).toString();
    if (held != meant || answers.questions.size() != asked + 1)
        return QStringLiteral("the expiry typed as \"%1\" in reservation %2 is stored as \"%3\", meant \"%4\"%5")
            .arg(right)
            .arg(resNr)
            .arg(held, meant)
            .arg(answers.questions.size() != asked + 1 ? QStringLiteral(", asked: ") + answers.questions.last().text
                                                        : QString());
    if (!saveByKeys(editor))
        return QStringLiteral("reservation %1 stayed open after Ok").arg(resNr);
    m_booked.insert(resNr, booking);
    return QString();
}

QSet<int> tst_KeyboardBooking::serverReservationsOn(int bedId, const QDate &night) const
{
    QSet<int> numbers;
    const QStringList found =
        m_station
            ->serverValue("SELECT group_concat(r.res_nr) FROM tbelegung b JOIN tdatum d ON b.id_datum=d.datum_id"
                          " JOIN tperson p ON b.id_person=p.person_id JOIN treservation r"
                          " ON p.id_reservation=r.reservation_id WHERE b.id_bett=? AND d.datum=? AND r.status<>5",
                          {bedId, dateKeyText(night).toInt()})
            .toString()
            .split(',', Qt::SkipEmptyParts);
    for (const QString &number : found)
        numbers.insert(number.toInt());
    return numbers;
}

QSet<int> tst_KeyboardBooking::withTheirGroups(const QSet<int> &numbers) const
{
    QSet<int> all = numbers;
    for (int number : numbers) {
        const QStringList members =
            m_station
                ->serverValue("SELECT group_concat(res_nr) FROM treservation WHERE id_parent>0 AND id_parent="
                              "(SELECT id_parent FROM treservation WHERE res_nr=?)",
                              {number})
                .toString()
                .split(',', Qt::SkipEmptyParts);
        for (const QString &member : members)
            all.insert(member.toInt());
    }
    return all;
}

QSet<int> tst_KeyboardBooking::openReservations()
{
    QSet<int> numbers;
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders()) {
        if (holder->isClosed())
            continue;
        if (auto *editor = dynamic_cast<DlgEditReservation *>(holder->editor()))
            numbers.insert(editor->reservationNumber());
    }
    return numbers;
}

QSet<int> tst_KeyboardBooking::serverPayments() const
{
    QSet<int> ids;
    const QStringList list = m_station->serverValue("SELECT group_concat(zahlung_id) FROM tzahlung").toString().split(',', Qt::SkipEmptyParts);
    for (const QString &id : list)
        ids.insert(id.toInt());
    return ids;
}

// The oracle reads the server's tables only.
QString tst_KeyboardBooking::checkInvariants(const QSet<int> &paymentsBefore) const
{
    const int newestBefore =
        paymentsBefore.isEmpty() ? 0 : *std::max_element(paymentsBefore.cbegin(), paymentsBefore.cend());
    const struct
    {
        const char *fault;
        const char *query; // the first reservation or bed that shows the fault
        QVariantList values;
    } rules[] = {
        {"reservation %1 names a guest that is gone",
         "SELECT res_nr FROM treservation r WHERE (id_gast>0 AND id_gast NOT IN (SELECT gast_id FROM tgast))"
         " OR EXISTS (SELECT 1 FROM tperson p WHERE p.id_reservation=r.reservation_id AND p.id_gast>0"
         " AND p.id_gast NOT IN (SELECT gast_id FROM tgast)) LIMIT 1",
         {}},
        {"reservation %1 has a person without nights",
         "SELECT r.res_nr FROM tperson p JOIN treservation r ON p.id_reservation=r.reservation_id"
         " WHERE r.status<>5 AND IFNULL(p.konflikt, 0)=0"
         " AND NOT EXISTS (SELECT 1 FROM tbelegung b WHERE b.id_person=p.person_id) LIMIT 1",
         {}},
        // Some nights dropped is as wrong as all: the person is billed for
        // the stay and missing from part of its bar. Only the calendar's
        // days count, for a stay that began before it.
        {"reservation %1 has a person missing some of its nights",
         "SELECT r.res_nr FROM tperson p JOIN treservation r ON p.id_reservation=r.reservation_id"
         " WHERE r.status<>5 AND IFNULL(p.konflikt, 0)=0"
         " AND (SELECT COUNT(DISTINCT b.id_datum) FROM tbelegung b JOIN tdatum d ON b.id_datum=d.datum_id"
         " WHERE b.id_person=p.person_id AND d.datum>=r.ankunft AND d.datum<r.abreise)"
         " < (SELECT COUNT(*) FROM tdatum d WHERE d.datum>=r.ankunft AND d.datum<r.abreise) LIMIT 1",
         {}},
        {"bed %1 holds two bookings on one night without a conflict mark",
         "SELECT b.id_bett FROM tbelegung b JOIN tperson p ON b.id_person=p.person_id"
         " JOIN treservation r ON p.id_reservation=r.reservation_id WHERE r.status<>5"
         " GROUP BY b.id_bett, b.id_datum HAVING COUNT(*)>1 AND MAX(IFNULL(p.konflikt, 0))=0 LIMIT 1",
         {}},
        {"a payment of reservation %1 was stored twice",
         "SELECT id_reservation FROM tzahlung GROUP BY id_reservation, betrag, datum, text"
         " HAVING COUNT(*)>1 AND MAX(zahlung_id)>? LIMIT 1",
         {newestBefore}},
    };
    for (const auto &rule : rules) {
        const QVariant found = m_station->serverValue(QLatin1String(rule.query), rule.values);
        if (found.isValid() && !found.isNull())
            return QString::fromLatin1(rule.fault).arg(found.toInt());
    }
    return serverPayments().contains(paymentsBefore) ? QString() : QStringLiteral("a payment was lost");
}

// A language switch with a reservation editor, its group dialog and the
// guest's windows open leaves no word of the language before in any of them:
// titles, labels, buttons, lists and tables follow, there and back.
void tst_KeyboardBooking::languageSwitchReachesOpenEditors()
{
    const clLanguageTexts texts;
    QVERIFY(texts.isLoaded());
    const int resNr = m_editors->demoReservation();
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    auto *groupToggle = editor->findChild<QPushButton *>(QStringLiteral("pushButtonToggleGrouping"));
    groupToggle->click();
    DlgGroupingReservationBase *group = nullptr;
    QTRY_VERIFY((group = editor->findChild<DlgGroupingReservationBase *>()) && group->isVisible());
    const int guestsBefore = moCommon::instance()->guestHolders().size();
    editor->findChild<QPushButton *>(QStringLiteral("pushButtonGuestEdit"))->click();
    QTRY_COMPARE(moCommon::instance()->guestHolders().size(), guestsBefore + 1);
    DlgEditGuest *guest = moCommon::instance()->guestHolders().last()->editor();
    QVERIFY(guest);
    QTRY_VERIFY(guest->isVisible() && guest->details()->isVisible());
    // The reservation search open beside them, with results.
    moCommon::instance()->showFindReservation(m_window->gridView(), QStringLiteral("a"));
    DlgFindReservation *search = moCommon::instance()->findReservationDialog();
    QVERIFY(search && search->isVisible());
    QVERIFY(search->resultModel()->rowCount() > 0);
    const QList<QWidget *> windows{editor, group, guest, guest->details(), search};

    for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
        m_window->loadLanguage(language == QLatin1String("de") ? 2 : 1, false);
        // The switch reaches the windows as a posted event.
        QCoreApplication::processEvents();
        for (QWidget *window : windows) {
            const QStringList foreign = texts.foreignTexts(language, clLanguageTexts::shownTexts(window));
            QVERIFY2(foreign.isEmpty(), qPrintable(language + QStringLiteral(" ") + window->metaObject()->className()
                                                   + QStringLiteral(": ") + foreign.join(QStringLiteral(" | "))));
        }
        // What the editor set itself stays: the group's switch shows it open.
        QCOMPARE(groupToggle->text(), QStringLiteral(">"));
    }
    search->close();
    m_editors->closeAll();
}

// The editor opens in the arrival; Tab goes through the fields in reading
// order (the remark and the persons between the reminder and the state),
// then the command row with Close and Ok; the persons table shows when it
// has the keyboard.
void tst_KeyboardBooking::editorTabOrderFollowsReadingOrder()
{
    DlgEditReservation *editor = m_editors->open(m_editors->demoReservation());
    QVERIFY(editor);
    editor->activateWindow();
    QTRY_VERIFY(editor->isActiveWindow());
    QWidget *arrival = editor->findChild<QWidget *>(QStringLiteral("dateEditArrival"));
    QTRY_VERIFY(arrival->isAncestorOf(focused()));
    auto *persons = editor->findChild<ReservationPersonenView *>();
    QVERIFY(persons);
    // The right column from the stay, the bar, then the left column.
    const QList<QWidget *> expected{editor->findChild<QWidget *>(QStringLiteral("checkBoxReminder")),
                                    editor->findChild<QWidget *>(QStringLiteral("comboBoxState")),
                                    editor->findChild<QWidget *>(QStringLiteral("toolButtonPdf")),
                                    editor->findChild<QWidget *>(QStringLiteral("pushButtonClose")),
                                    editor->findChild<QWidget *>(QStringLiteral("pushButtonOk")),
                                    editor->findChild<QTextEdit *>(),
                                    persons};
    QList<QWidget *> stops;
    QImage personsUnfocused;
    for (int step = 0; step < 200 && !(step > 0 && arrival->isAncestorOf(focused())); ++step) {
        QWidget *now = focused();
        QVERIFY(now && now->window() == editor);
        if (!stops.contains(now))
            stops << now;
        if (now == persons)
            QVERIFY(persons->grab().toImage() != personsUnfocused);
        else if (personsUnfocused.isNull())
            personsUnfocused = persons->grab().toImage();
        QTest::keyClick(now, Qt::Key_Tab);
    }
    QVERIFY(arrival->isAncestorOf(focused()));
    int previous = -1;
    for (QWidget *field : expected) {
        const int at = stops.indexOf(field);
        QVERIFY2(at > previous, qPrintable(field->objectName() + QStringLiteral(" at ") + QString::number(at)));
        previous = at;
    }
    m_editors->closeAll();
}

// Tab from the search box puts the keyboard's place on a night of the grid
// at once: its frame shows before any arrow key, and Enter acts there.
void tst_KeyboardBooking::gridShowsItsCursorOnTab()
{
    ReservationView *view = m_window->gridView();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    view->selectionModel()->clear();
    view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    auto *searchBox = m_window->findChild<QComboBox *>(QStringLiteral("searchBox"));
    searchBox->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(searchBox->isAncestorOf(focused()) || focused() == searchBox);
    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<QWidget *>(view));
    const QModelIndex current = view->currentIndex();
    QVERIFY(current.isValid() && current.column() >= 1);
    QVERIFY(hasCurrentCellFrame(gridPicture(view->viewport()), view->visualRect(current)));
    // It opens the bar's reservation or books the free night, or says why
    // it cannot.
    m_editors->closeAll();
    const int asked = m_station->answers().shown().size();
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!moCommon::instance()->resHolders().isEmpty() || m_station->answers().shown().size() > asked);
    m_editors->closeAll();
}

// The Online, Price and Extras rows stand over the grid's nights: Up from
// the grid's first row goes into their last row at the same night, the
// arrows walk them, Down from the last one goes back into the grid at that
// night, where Enter acts; Tab leaves them for the next widget.
void tst_KeyboardBooking::headerRowsLeadIntoTheGrid()
{
    ReservationView *view = m_window->gridView();
    OnlineGruppenInfosView *rows = m_window->groupRowsView();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTRY_VERIFY(rows->isVisible());
    const int rowCount = rows->rowCount();
    QVERIFY(rowCount >= 2);
    const int night = qMax(1, view->columnAt(view->viewport()->width() / 2));
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(m_window->gridModel()->index(1, night));
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(view->currentIndex().row(), 0);
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(focused(), static_cast<QWidget *>(rows));
    QCOMPARE(rows->currentIndex().row(), rowCount - 1);
    QCOMPARE(rows->currentIndex().column(), view->cursorNight());
    for (int row = rowCount - 2; row >= 0; --row) {
        QTest::keyClick(rows, Qt::Key_Up);
        QCOMPARE(rows->currentIndex().row(), row);
    }
    QTest::keyClick(rows, Qt::Key_Right);
    const int column = rows->currentIndex().column();
    for (int row = 1; row < rowCount; ++row) {
        QTest::keyClick(rows, Qt::Key_Down);
        QCOMPARE(rows->currentIndex().row(), row);
    }
    QTest::keyClick(rows, Qt::Key_Down);
    QCOMPARE(focused(), static_cast<QWidget *>(view));
    QCOMPARE(view->currentIndex().row(), 0);
    QCOMPARE(view->cursorNight(), column);
    QVERIFY(hasCurrentCellFrame(gridPicture(view->viewport()), view->visualRect(view->currentIndex())));
    // Enter acts on the cell come to: it opens its bar or books its night,
    // or says why it cannot.
    m_editors->closeAll();
    const int asked = m_station->answers().shown().size();
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!moCommon::instance()->resHolders().isEmpty() || m_station->answers().shown().size() > asked);
    m_editors->closeAll();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Tab leaves the rows.
    rows->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(focused(), static_cast<QWidget *>(rows));
    const QModelIndex before = rows->currentIndex();
    QTest::keyClick(rows, Qt::Key_Tab);
    QVERIFY(focused() != static_cast<QWidget *>(rows));
    QCOMPARE(rows->currentIndex(), before);
}

QTEST_MAIN(tst_KeyboardBooking)
#include "tst_keyboardbooking.moc"
