#include "BookingServer.h"
#include "clRecordNames.h"
#include "DlgEditReservation.h"
#include "DlgFindReservation.h"
#include "DlgRecordChanges.h"
#include "FindReservationResultateModel.h"
#include "ReservationModel.h"
#include "ReservationView.h"
#include "ServerTestClient.h"
#include "SelvarinMainWindow.h"
#include "StatusBarRectangle.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clResMarkBase.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "clSidebarElement.h"
#include "thUpdate.h"
#include "DlgResolveConflicts.h"
#include "modalDialogs.h"
#include "clDateEditWithPopup.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

// The main window of a station of the demo hostel against the real local
// booking server, as the front desk sees it after the start.
class tst_MainWindowServer : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void initTestCase();
    void cleanupTestCase();
    void windowShowsTheHouse();
    void storedViewComesBackAsFunctionKey();
    void conflictIsMarkedAndListed();
    void searchBoxFindsAGuestsStays();
    void tabFromTheSearchBoxShowsTheGridCursor_data();
    void tabFromTheSearchBoxShowsTheGridCursor();
    void searchBoxNumberOpensOneEditor_data();
    void searchBoxNumberOpensOneEditor();
    void connectionStateFollowsTheServer();
    void keptAsideChangeIsToldAndMarked();
    void refusedSecondSendIsToldAtOnce();
    void correctedStaySavedOnlineTellsNoRefusal();
    // Last: closing all editors is what the window does when it quits.
    void closingAllEditorsEmptiesTheOpenList();
    void openListFollowsWhatIsStored();

private:
    QAction *fileEntry(int command) const;
    // Offline and online again through the file menu; what the window
    // tells on coming online is shown by then.
    void connectAgain();
    int arrivingToday() const;
    QStringList barsOf(int reservationNumber) const;
    QStringList statusTextsOf(int reservationNumber) const;
    int offlineBars() const;
    // Offline, this desk books a stay with remark in the bed index another
    // desk books meanwhile, offset days on; connecting again, the server
    // refuses the replay's second send for reason. The stay's number.
    int refuseSecondSend(const QString &remark, int bedIndex, int offset, const QString &reason);

    std::unique_ptr<clReplayStation> m_station;
    SelvarinMainWindow *m_window = nullptr;
};

void tst_MainWindowServer::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    moCommon::instance()->setLanguage(QStringLiteral("en"));
    moCommon::instance()->setHostelName(QStringLiteral("Demo Hostel"));
    // As the start does after the download.
    m_station->db()->ReadDateRange();
    // A guest arrives today: when the demo data has none, one is booked
    // through the server as any station does.
    if (arrivingToday() == 0) {
        clDict record = m_station->newRecord(0, 1, 0, 2);
        const QDate today = moCommon::instance()->businessDate();
        record.insert(QStringLiteral("ankunft"), today.toString(QStringLiteral("yyyyMMdd")));
        record.insert(QStringLiteral("abreise"), today.addDays(2).toString(QStringLiteral("yyyyMMdd")));
        QVERIFY(m_station->db()->UpdateReservation(record, 0) > 0);
    }
    m_window = new SelvarinMainWindow;
    m_window->InitLanguage(true);
    m_window->InitSelvarin();
    m_window->show();
}

void tst_MainWindowServer::cleanupTestCase()
{
    delete m_window;
    m_station.reset();
}

void tst_MainWindowServer::connectAgain()
{
    fileEntry(SelvarinMainWindow::CommandDisconnect)->trigger();
    QTRY_VERIFY(m_window->windowTitle().endsWith(QStringLiteral(" - Offline")));
    fileEntry(SelvarinMainWindow::CommandConnect)->trigger();
    QTRY_VERIFY(m_window->windowTitle().endsWith(QStringLiteral(" - Online")));
    QCoreApplication::processEvents();
}

QAction *tst_MainWindowServer::fileEntry(int command) const
{
    for (QAction *entry : m_window->menuBar()->actions().first()->menu()->actions()) {
        if (entry->data().toInt() == command)
            return entry;
    }
    return nullptr;
}

int tst_MainWindowServer::arrivingToday() const
{
    const QString today = moCommon::instance()->businessDate().toString(QStringLiteral("yyyyMMdd"));
    return m_station->db()
        ->QueryValue(QStringLiteral("SELECT res_nr FROM treservation WHERE ankunft=? AND status NOT IN (3, 5)"
                                    " ORDER BY res_nr LIMIT 1"),
                     {today})
        .toInt();
}

QStringList tst_MainWindowServer::barsOf(int reservationNumber) const
{
    QStringList labels;
    ReservationModel *model = m_window->gridModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 1; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (cell.data(ReservationModel::ResNrRole).toInt() == reservationNumber)
                labels << cell.data().toString();
        }
    }
    return labels;
}

QStringList tst_MainWindowServer::statusTextsOf(int reservationNumber) const
{
    QStringList texts;
    ReservationModel *model = m_window->gridModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 1; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (cell.data(ReservationModel::ResNrRole).toInt() == reservationNumber && !cell.data().isNull())
                texts << model->cellStatusText(cell);
        }
    }
    return texts;
}

int tst_MainWindowServer::offlineBars() const
{
    // The red bands; conflicts have orange ones of their own.
    int bars = 0;
    for (StatusBarRectangle *bar : m_window->legendToolBar()->findChildren<StatusBarRectangle *>())
        bars += bar->color() == QColor(255, 0, 0);
    return bars;
}

void tst_MainWindowServer::windowShowsTheHouse()
{
    const int reservation = arrivingToday();
    QVERIFY(reservation > 0);
    const QString host = m_station->remote()->host();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Demo Hostel (%1) - Online").arg(host));
    QVERIFY(m_window->gridModel()->rowCount() > 8);
    // The grid opens on yesterday, so today's arrival stands in it.
    QVERIFY(!barsOf(reservation).isEmpty());
    // The four genders, a marked bed and an additional bed.
    QCOMPARE(int(m_window->legendEntries().size()), 6);
    QCOMPARE(offlineBars(), 0);
    clSidebarElement *arrivals = m_window->docks().at(clSidebarElement::Arrivals);
    QStringList keys;
    for (int row = 0; row < arrivals->listWidget()->count(); ++row)
        keys << arrivals->listWidget()->item(row)->data(Qt::UserRole).toString();
    QVERIFY(keys.contains(QString::number(reservation)));
}

QAction *viewEntry(QMenuBar *bar, const QString &text)
{
    for (QAction *entry : bar->actions().at(1)->menu()->actions()) {
        if (entry->text() == text)
            return entry;
    }
    return nullptr;
}

void tst_MainWindowServer::storedViewComesBackAsFunctionKey()
{
    clViewInfo view;
    view.viewName = QStringLiteral("Lobby");
    view.setNights(10);
    m_window->SetViewInfo(view, 4);
    QVERIFY(m_station->serverValue(QStringLiteral("SELECT value FROM thostelsetting WHERE key='view4'"))
                .toString()
                .contains(QStringLiteral("Lobby")));
    QAction *entry = viewEntry(m_window->menuBar(), QStringLiteral("Lobby"));
    QVERIFY(entry);
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F4));
    QVERIFY(entry->isChecked());
    QCOMPARE(m_window->currentViewInfo().nights(), 10);

    // Deleting it on the server takes the entry away.
    m_window->ResetViewInfo(4);
    QVERIFY(!viewEntry(m_window->menuBar(), QStringLiteral("Lobby")));
}

// Another booking goes into a bed that is taken: the window turns to the
// conflict colour and lists the reservation; opening it moves the grid.
void tst_MainWindowServer::conflictIsMarkedAndListed()
{
    clDB *db = m_station->db();
    // Near the end of the hostel calendar, where the grid can go.
    const int offset = int(m_station->firstDay().daysTo(db->lastDay())) - 5;
    const QDate arrival = m_station->firstDay().addDays(offset);
    clDict first = m_station->newRecord(0, 1, offset, 2);
    first.insert(QStringLiteral("allowKonflikt"), 1);
    const int firstNumber = db->UpdateReservation(first, 0);
    QVERIFY(firstNumber > 0);
    clDict second = m_station->newRecord(0, 1, offset, 2);
    second.insert(QStringLiteral("allowKonflikt"), 1);
    const int conflicting = db->UpdateReservation(second, 0);
    QVERIFY(conflicting > 0);
    // As the update pass does after applying the server's changes.
    db->CountConflicts();
    m_window->RefreshData(true);
    QVERIFY(m_window->conflictShown());
    QVERIFY(m_window->resolveConflictAction()->isVisible());

    QStringList listed;
    whenShown<DlgResolveConflicts>([&listed, conflicting, db](DlgResolveConflicts *dialog) {
        listed = dialog->entries();
        auto *list = dialog->findChild<QListView *>(QStringLiteral("listViewConflicts"));
        list->setCurrentIndex(
            list->model()->index(listed.indexOf(DlgResolveConflicts::tr("BedConflictEntry %1")
                                                    .arg(clRecordNames::reservation(*db, conflicting))),
                                 0));
        dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOpen"))->click();
    });
    DlgEditReservation::installEditorServices();
    m_window->resolveConflictAction()->trigger();
    QVERIFY(listed.contains(
        DlgResolveConflicts::tr("BedConflictEntry %1").arg(clRecordNames::reservation(*db, conflicting))));
    QCOMPARE(m_window->currentViewInfo().startDate(), arrival.addDays(-1));

    // The editor prices the person waiting in conflict by the bed it asked
    // for, as the reservation holding that bed is priced.
    const QList<DlgEditResPtr *> editors = moCommon::instance()->resHolders();
    QCOMPARE(editors.size(), 1);
    const QWidget *editor = editors.first()->editor()->dialog();
    clReservationDict holding = db->GetReservation(firstNumber);
    const QString listPrice = db->CalcGrossPrice(holding);
    QVERIFY(listPrice != QStringLiteral("0.00"));
    QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("lineEditPreiseBrutto"))->text(), listPrice);
    QVERIFY(editor->findChild<QLineEdit *>(QStringLiteral("lineEditPreiseProzent"))->text() != QStringLiteral("0%"));
    editors.first()->destroyNow();
}

void tst_MainWindowServer::tabFromTheSearchBoxShowsTheGridCursor_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("de") << 2;
    QTest::newRow("en") << 1;
}

// Tab from the search box goes on to the grid, which has its current cell
// at once, in either language the program speaks (switched as under Tools).
void tst_MainWindowServer::tabFromTheSearchBoxShowsTheGridCursor()
{
    QFETCH(int, language);
    const QString before = moCommon::instance()->language();
    m_window->loadLanguage(language, false);
    const auto back = qScopeGuard([this, &before] { m_window->loadLanguage(before == "de" ? 2 : 1, false); });
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    ReservationView *grid = m_window->gridView();
    QVERIFY(grid->model()->rowCount() > 0);
    grid->selectionModel()->clear();
    grid->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QComboBox *box = m_window->searchBox();
    box->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(grid));
    QVERIFY(grid->currentIndex().isValid() && grid->currentIndex().column() >= 1);
}

// Two stays of one guest: the last name typed into the search box opens the
// reservation search, which lists both once their dates are chosen; a double
// click opens one in the editor and shows it in the grid.
void tst_MainWindowServer::searchBoxFindsAGuestsStays()
{
    // As the program's entry does.
    DlgEditReservation::installEditorServices();
    clDB *db = m_station->db();
    clDict guest = {{"gast_id", 0}, {"name", "Quendrith"}, {"vorname", "Ilse"}};
    const int guestId = db->UpdateGast(guest);
    QVERIFY(guestId > 0);
    QList<int> stays;
    for (int offset : {40, 44}) {
        clDict record = m_station->newRecord(3, 1, offset, 2, guestId);
        stays << db->UpdateReservation(record, 0);
        QVERIFY(stays.last() > 0);
    }
    m_window->RefreshData(true);

    QComboBox *box = m_window->searchBox();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("Quendr"));
    QTRY_COMPARE(m_window->searchHitLabel()->text(), QStringLiteral("(2)"));
    QTest::keyClick(box, Qt::Key_Return);
    DlgFindReservation *search = moCommon::instance()->findReservationDialog();
    QVERIFY(search && search->isVisible());
    QCOMPARE(search->findChild<QLineEdit *>(QStringLiteral("lineEditName"))->text(),
             QStringLiteral("Quendr"));
    const QDate first = m_station->firstDay();
    search->findChild<clDateEditWithPopup *>(QStringLiteral("dateEditTo"))->setDate(first.addDays(60));
    search->findChild<clDateEditWithPopup *>(QStringLiteral("dateEditFrom"))->setDate(first);
    FindReservationResultateModel *hits = search->resultModel();
    QCOMPARE(hits->rowCount(), 2);
    QCOMPARE(hits->index(0, FindReservationResultateModel::NameColumn).data().toString(),
             QStringLiteral("Quendrith Ilse"));

    auto *table = search->findChild<QTableView *>(QStringLiteral("tableViewResultate"));
    QModelIndex hit;
    for (int row = 0; row < hits->rowCount(); ++row)
        if (hits->resNr(hits->index(row, 0)) == stays.last())
            hit = hits->index(row, FindReservationResultateModel::NameColumn);
    QVERIFY(hit.isValid());
    const QPoint cell = table->visualRect(hit).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    const QList<DlgEditResPtr *> editors = moCommon::instance()->resHolders();
    QCOMPARE(editors.size(), 1);
    QCOMPARE(editors.first()->editor()->reservationNumber(), stays.last());
    QVERIFY(editors.first()->editor()->dialog()->isVisible());
    QCOMPARE(m_window->currentViewInfo().startDate(), first.addDays(43));
    QVERIFY(!barsOf(stays.last()).isEmpty());
    editors.first()->destroyNow();
    search->close();
}

void tst_MainWindowServer::searchBoxNumberOpensOneEditor_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("editors");
    QTest::newRow("lock taken over") << int(QMessageBox::Ok) << 1;
    QTest::newRow("lock left to the other desk") << int(QMessageBox::Cancel) << 0;
}

// A reservation number confirmed in the search box opens its editor once:
// the lock another desk holds is asked about once, whatever the answer.
void tst_MainWindowServer::searchBoxNumberOpensOneEditor()
{
    QFETCH(int, answer);
    QFETCH(int, editors);
    DlgEditReservation::installEditorServices();
    clDict record = m_station->newRecord(4, 1, 50 + editors * 4, 2);
    const int resNr = m_station->db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    QVERIFY(m_station->lockElsewhere(resNr));
    clAnswerScript &answers = m_station->answers();
    answers.questions.clear();
    answers.answers.insert(QStringLiteral("desk2"), answer);

    QComboBox *box = m_window->searchBox();
    box->setFocus();
    box->clearEditText();
    QTest::keyClicks(box, QString::number(resNr));
    QTest::keyClick(box, Qt::Key_Return);

    int lockQuestions = 0;
    for (const clMessageQuestion &question : answers.shown())
        lockQuestions += question.text.contains(QStringLiteral("desk2")) ? 1 : 0;
    QCOMPARE(lockQuestions, 1);
    const QList<DlgEditResPtr *> holders = moCommon::instance()->resHolders();
    QCOMPARE(holders.size(), editors);
    for (DlgEditResPtr *holder : holders) {
        QCOMPARE(holder->editor()->reservationNumber(), resNr);
        holder->destroyNow();
    }
    answers.answers.remove(QStringLiteral("desk2"));
    QVERIFY(m_station->serverExec(QStringLiteral("DELETE FROM slock WHERE record_id=?"), {resNr}));
}

void tst_MainWindowServer::connectionStateFollowsTheServer()
{
    clAnswerScript &answers = m_station->answers();
    answers.questions.clear();
    m_station->stopServer();
    // The update passes find the server gone; after their retries and a
    // failed login the station works offline.
    thUpdate pass(m_station->db());
    for (int tries = 0; tries < 6 && m_station->remote()->IsOnline(0); ++tries)
        pass.processSync();
    QTRY_VERIFY(m_window->windowTitle().endsWith(QStringLiteral(" - Offline")));
    QCOMPARE(offlineBars(), 2);
    QVERIFY(fileEntry(SelvarinMainWindow::CommandConnect)->isEnabled());
    // The line that was there is said to be lost.
    QStringList lost;
    for (const clMessageQuestion &question : answers.shown())
        lost << question.text;
    QVERIFY2(lost.contains(SelvarinMainWindow::tr("SetOffline.")), qPrintable(lost.join(" | ")));

    QVERIFY(m_station->startServer());
    fileEntry(SelvarinMainWindow::CommandConnect)->trigger();
    QTRY_VERIFY(m_window->windowTitle().endsWith(QStringLiteral(" - Online")));
    QCOMPARE(offlineBars(), 0);
    QVERIFY(fileEntry(SelvarinMainWindow::CommandDisconnect)->isEnabled());

    // A disconnect the user asks for is told as such, not as a lost line.
    answers.questions.clear();
    fileEntry(SelvarinMainWindow::CommandDisconnect)->trigger();
    QTRY_VERIFY(m_window->windowTitle().endsWith(QStringLiteral(" - Offline")));
    QStringList told;
    for (const clMessageQuestion &question : answers.shown())
        told << question.text;
    QCOMPARE(told, QStringList{SelvarinMainWindow::tr("SetOfflineAsked.")});
    fileEntry(SelvarinMainWindow::CommandConnect)->trigger();
    QTRY_VERIFY(m_window->windowTitle().endsWith(QStringLiteral(" - Online")));
}

// The receptionist changes two reservations' remarks offline in the
// editor; meanwhile another station changes the first one's remark and
// cancels the second. Connecting again replays the changes: the station
// says at once that both wait for a choice, and the grid marks the first
// (the cancelled one has left the grid) until the receptionist keeps the
// other station's version in the comparison dialog.
void tst_MainWindowServer::keptAsideChangeIsToldAndMarked()
{
    DlgEditReservation::installEditorServices();
    clDB *db = m_station->db();
    QList<int> stays;
    const int guest = m_station->serverValue(QStringLiteral("SELECT MIN(gast_id) FROM tgast")).toInt();
    for (int bed : {6, 7}) {
        clDict record = m_station->newRecord(bed, 1, 70, 2, guest);
        stays << db->UpdateReservation(record, 0);
        QVERIFY(stays.last() > 0);
    }
    const int changed = stays.first();
    const int cancelled = stays.last();
    const clDict other = db->GetReservation(changed);
    clAnswerScript &answers = m_station->answers();
    fileEntry(SelvarinMainWindow::CommandDisconnect)->trigger();
    QTRY_VERIFY(m_window->windowTitle().endsWith(QStringLiteral(" - Offline")));
    // The demo hostel asks before a save that leaves extras off their
    // default: the station's answers give "Speichern" as offered.
    for (int resNr : stays) {
        moCommon::instance()->EditReservation(resNr);
        auto *editor = dynamic_cast<DlgEditReservation *>(moCommon::instance()->resHolders().last()->editor());
        QCOMPARE(editor->reservationNumber(), resNr);
        QTextEdit *remark = editor->remarkField();
        remark->moveCursor(QTextCursor::End);
        QTest::keyClicks(remark, QStringLiteral(" late arrival"));
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
        QVERIFY(!editor->isVisible());
    }

    ServerTestClient desk2(m_station->server().baseUrl(), m_station->caFile());
    const QString session = desk2.loginDemo(QStringLiteral("desk2_0123456789abcdef0123456789abcdef"));
    QVERIFY(!session.isEmpty());
    ServerTestClient::Fields fields = {{QStringLiteral("session"), session}};
    for (auto it = other.cbegin(); it != other.cend(); ++it)
        fields.append({it.key(), it.key() == QLatin1String("bemerkung") ? QStringLiteral("early arrival")
                                                                          : it.value().toString()});
    QCOMPARE(desk2.post(QStringLiteral("updatereservation.php"), fields).records.value(QStringLiteral("res")),
             QStringLiteral("ok"));
    QCOMPARE(desk2.post(QStringLiteral("stornoreservation.php"),
                        {{QStringLiteral("comment"), QStringLiteral("ill")},
                         {QStringLiteral("res_nr"), QString::number(cancelled)},
                         {QStringLiteral("session"), session}})
                 .records.value(QStringLiteral("res")),
             QStringLiteral("ok"));

    answers.questions.clear();
    fileEntry(SelvarinMainWindow::CommandConnect)->trigger();
    QTRY_VERIFY(m_window->windowTitle().endsWith(QStringLiteral(" - Online")));
    const QString notice = SelvarinMainWindow::tr("OfflineChoicesWaiting %1").section(QLatin1Char('%'), 0, 0);
    QTRY_VERIFY(!answers.shown().isEmpty() && answers.shown().last().text.startsWith(notice));
    const QString told = answers.shown().last().text;
    QVERIFY2(told.contains(QString::number(changed)) && told.contains(QString::number(cancelled)), qPrintable(told));
    QCOMPARE(m_station->serverValue(QStringLiteral("SELECT bemerkung FROM treservation WHERE res_nr=?"), {changed})
                 .toString(),
             QStringLiteral("early arrival"));

    m_window->gridView()->MoveToRes(changed);
    QVERIFY(!barsOf(changed).isEmpty());
    for (const QString &bar : barsOf(changed))
        QVERIFY2(bar.contains(QStringLiteral("table2_error.png")), qPrintable(bar));
    for (const QString &text : statusTextsOf(changed))
        QVERIFY2(text.contains(clResMarkBase::tr("AwaitingChoice")), qPrintable(text));
    QVERIFY(barsOf(cancelled).isEmpty());
    QVERIFY(m_window->conflictShown());

    // Told once: connecting again says nothing more.
    answers.questions.clear();
    connectAgain();
    if (QTest::currentTestFailed())
        return;
    for (const clMessageQuestion &question : answers.shown())
        QVERIFY2(!question.text.startsWith(notice), qPrintable(question.text));

    // The comparison dialog as the receptionist meets it: the other
    // station's remark is kept, and the mark goes.
    QString title;
    for (const clOfflineConflict &conflict : clOfflineConflict::all(*db))
        title = conflict.number == changed ? conflict.title() : title;
    QVERIFY(!title.isEmpty());
    const clMessageAnswerProvider script = messageAnswerProvider();
    setMessageAnswerProvider(clMessageAnswerProvider());
    whenShown<DlgResolveConflicts>([title](DlgResolveConflicts *dialog) {
        whenShown<DlgRecordChanges>([](DlgRecordChanges *changes) {
            QTest::mouseClick(changes->findChild<QPushButton *>(QStringLiteral("pushButtonTakeTheirs")),
                              Qt::LeftButton);
        });
        const int row = dialog->entries().indexOf(title);
        auto *list = dialog->findChild<QListView *>(QStringLiteral("listViewConflicts"));
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOpen")), Qt::LeftButton);
        QTimer::singleShot(0, dialog, &QDialog::close);
    });
    m_window->resolveConflictAction()->trigger();
    setMessageAnswerProvider(script);
    QVERIFY(!barsOf(changed).isEmpty());
    for (const QString &bar : barsOf(changed))
        QVERIFY2(!bar.contains(QStringLiteral("table2_error.png")), qPrintable(bar));
    QCOMPARE(m_station->serverValue(QStringLiteral("SELECT bemerkung FROM treservation WHERE res_nr=?"), {changed})
                 .toString(),
             QStringLiteral("early arrival"));
    db->ExecSQL(QStringLiteral("DELETE FROM ltconflict"));
    db->CountConflicts();
}

int tst_MainWindowServer::refuseSecondSend(const QString &remark, int bedIndex, int offset, const QString &reason)
{
    clDB *db = m_station->db();
    fileEntry(SelvarinMainWindow::CommandDisconnect)->trigger();
    if (!QTest::qWaitFor([this]() { return m_window->windowTitle().endsWith(QStringLiteral(" - Offline")); }))
        return 0;
    // A stay names its guest, so that the editor can save it.
    const int guest = m_station->serverValue(QStringLiteral("SELECT MIN(gast_id) FROM tgast")).toInt();
    clDict mine = m_station->newRecord(bedIndex, 1, offset, 2, guest);
    mine.insert(QStringLiteral("bemerkung"), remark);
    if (db->UpdateReservation(mine, 0) == 0
        || !clDB::ReplyOk(m_station->sendAsOtherStation(QStringLiteral("desk2"), QStringLiteral("updatereservation.php"),
                                                        m_station->newRecord(bedIndex, 1, offset, 2))))
        return 0;
    m_station->faults().add(
        {server::FaultInjector::Kind::Refusal, 1, 0, 0, QStringLiteral("updatereservation.php"), 1, reason});
    fileEntry(SelvarinMainWindow::CommandConnect)->trigger();
    const bool online =
        QTest::qWaitFor([this]() { return m_window->windowTitle().endsWith(QStringLiteral(" - Online")); });
    m_station->faults().clear();
    return online
        ? m_station->serverValue(QStringLiteral("SELECT res_nr FROM treservation WHERE bemerkung=?"), {remark}).toInt()
        : 0;
}

// Offline, this desk books a stay in a bed the second desk books meanwhile.
// Connecting again, the replay stores the stay with its bed in conflict and
// sends it once more; the server refuses that send. The desk is told at
// once, with the stay and the server's reason, as of any refused change;
// once told, connecting again tells it no more.
void tst_MainWindowServer::refusedSecondSendIsToldAtOnce()
{
    clAnswerScript &answers = m_station->answers();
    const QString reason = QStringLiteral("stay not taken now");
    answers.questions.clear();
    const int resNr = refuseSecondSend(QStringLiteral("bed taken twice at the desk"), 7, 110, reason);
    QVERIFY(resNr > 0);
    const auto toldRefusal = [&answers, resNr, reason]() {
        QStringList told;
        for (const clMessageQuestion &question : answers.shown())
            if (question.text.contains(reason) && question.text.contains(QString::number(resNr)))
                told << question.text;
        return told;
    };
    const QStringList listed = DlgResolveConflicts().entries().filter(reason);
    QVERIFY2(listed.size() == 1 && listed.first().contains(QString::number(resNr)), qPrintable(listed.join('\n')));
    QTRY_COMPARE(toldRefusal().size(), 1);

    answers.questions.clear();
    connectAgain();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(toldRefusal(), QStringList());
}

// The same refused second send; the desk opens the stay in the editor,
// corrects its remark and saves it online, and the server takes it. The
// conflict list names the stay's bed conflict alone, no refusal, and
// connecting again tells none.
void tst_MainWindowServer::correctedStaySavedOnlineTellsNoRefusal()
{
    DlgEditReservation::installEditorServices();
    clDB *db = m_station->db();
    clAnswerScript &answers = m_station->answers();
    const QString reason = QStringLiteral("stay not taken at noon");
    const QString remark = QStringLiteral("bed taken twice, corrected");
    const int resNr = refuseSecondSend(remark, 6, 114, reason);
    QVERIFY(resNr > 0);
    QVERIFY(DlgResolveConflicts().entries().filter(reason).size() == 1);

    moCommon::instance()->EditReservation(resNr);
    auto *editor = dynamic_cast<DlgEditReservation *>(moCommon::instance()->resHolders().last()->editor());
    QVERIFY(editor);
    QCOMPARE(editor->reservationNumber(), resNr);
    QTextEdit *remarkField = editor->remarkField();
    remarkField->moveCursor(QTextCursor::End);
    QTest::keyClicks(remarkField, QStringLiteral(" by phone"));
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
    const bool closed = QTest::qWaitFor([editor]() { return !editor->isVisible(); });
    QStringList asked;
    for (const clMessageQuestion &question : answers.shown())
        asked << question.text;
    QVERIFY2(closed, qPrintable(asked.join("\n--\n")));
    QCOMPARE(m_station->serverValue(QStringLiteral("SELECT bemerkung FROM treservation WHERE res_nr=?"), {resNr})
                 .toString(),
             remark + QStringLiteral(" by phone"));

    const QStringList listed = DlgResolveConflicts().entries().filter(QString::number(resNr));
    QCOMPARE(listed, QStringList(DlgResolveConflicts::tr("BedConflictEntry %1")
                                     .arg(clRecordNames::reservation(*db, resNr))));
    answers.questions.clear();
    connectAgain();
    if (QTest::currentTestFailed())
        return;
    for (const clMessageQuestion &question : answers.shown())
        QVERIFY2(!question.text.contains(reason), qPrintable(question.text));
}

void tst_MainWindowServer::closingAllEditorsEmptiesTheOpenList()
{
    DlgEditReservation::installEditorServices();
    QListWidget *list = m_window->docks().at(clSidebarElement::OpenDialogs)->listWidget();
    const int listedBefore = list->count();
    for (int offset : {60, 64}) {
        clDict record = m_station->newRecord(5, 1, offset, 2);
        const int resNr = m_station->db()->UpdateReservation(record, 0);
        QVERIFY(resNr > 0);
        moCommon::instance()->EditReservation(resNr);
    }
    QCOMPARE(moCommon::instance()->resHolders().size(), 2);
    QCOMPARE(list->count(), listedBefore + 2);
    moCommon::instance()->CloseAllEditDialogs();
    QCOMPARE(list->count(), listedBefore);
}

// An open editor's entry says what its reservation holds after a save: the
// nights and the guest; the entry chosen stays chosen.
void tst_MainWindowServer::openListFollowsWhatIsStored()
{
    DlgEditReservation::installEditorServices();
    QListWidget *list = m_window->docks().at(clSidebarElement::OpenDialogs)->listWidget();
    clDict record = m_station->newRecord(6, 1, 90, 1);
    const int resNr = m_station->db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    moCommon::instance()->EditReservation(resNr);
    const QString key = QString::number(resNr);
    QListWidgetItem *entry = nullptr;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole).toString() == key)
            entry = list->item(row);
    QVERIFY(entry);
    QVERIFY2(entry->text().startsWith(key + " (1 "), qPrintable(entry->text()));
    list->setCurrentItem(entry);

    const QVariant guest = m_station->db()->QueryValue(QStringLiteral("SELECT MIN(gast_id) FROM tgast"));
    const QString guestName = m_station->db()
                                  ->QueryValue(QStringLiteral("SELECT vorname || ' ' || name FROM tgast WHERE gast_id=?"),
                                               {guest})
                                  .toString();
    clDict stored = m_station->db()->GetReservation(resNr);
    stored.insert(QStringLiteral("id_gast"), guest);
    stored.insert(QStringLiteral("dauer"), 2);
    stored.insert(QStringLiteral("abreise"), QDate::fromString(stored.value(QStringLiteral("ankunft")).toString(),
                                                               QStringLiteral("yyyyMMdd"))
                                                 .addDays(2)
                                                 .toString(QStringLiteral("yyyyMMdd")));
    QCOMPARE(m_station->db()->UpdateReservation(stored, 0), resNr);
    m_window->RefreshData(true);

    QCOMPARE(list->currentItem(), entry);
    QVERIFY2(entry->text().startsWith(key + " (2 "), qPrintable(entry->text()));
    QVERIFY2(entry->text().contains(guestName), qPrintable(entry->text() + " / " + guestName));
    QCOMPARE(entry->toolTip(), entry->text());
    moCommon::instance()->CloseAllEditDialogs();
}

void tst_MainWindowServer::cleanup()
{
    QCOMPARE(dropUnusedAnswers(), 0);
}

QTEST_MAIN(tst_MainWindowServer)
#include "tst_mainwindowserver.moc"
