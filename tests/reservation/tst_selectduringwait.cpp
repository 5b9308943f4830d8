#include "DlgEditReservation.h"
#include "FaultInjector.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// A person clicked in the persons table while the panel's input for the
// person before is saved: the save waits for the server, and a removal
// stored in the background ends meanwhile and renumbers the persons. The
// panel then shows the person that was clicked, found by what she is, a
// passport number typed there lands on her guest, and a command chosen from
// the menu of her row acts on her.
class tst_selectduringwait : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void clickedPersonIsShownAfterTheWait_data();
    void clickedPersonIsShownAfterTheWait();
    void removalChosenDuringTheWaitRemovesThePersonClicked_data();
    void removalChosenDuringTheWaitRemovesThePersonClicked();

private:
    int storeGuest(const QString &name);
    QString serverGuest(int guest, const QString &column) const;
    static void clickRow(ReservationPersonenView *view, int row);
    static int rowOfGuest(DlgEditReservation *editor, int guest);
    // Four persons A, B, C, D, each with a guest of her own named as given,
    // in an editor; "-" on A while the server answers slowly, then B's
    // passport number typed ("PB" and the language), and the next save of a
    // guest slower still. The editor, or none when that failed.
    DlgEditReservation *removingAWhileBIsTyped(const QString &language, int dayOffset, const QStringList &names);
    int personsOfGuest(int resNr, int guest) const;

    QList<int> m_guests;
    int m_resNr = 0;
};

int tst_selectduringwait::storeGuest(const QString &name)
{
    const int guest = m_station->serverValue("SELECT MAX(gast_id) + 1 FROM tgast").toInt();
    const QVariantList row = {guest, moCommon::instance()->hostelId(), name, "Jan", 19800101};
    const QString insert = "INSERT INTO tgast (gast_id, id_hostel, name, vorname, geburtsdatum, id_land, id_passland)"
                           " VALUES (?, ?, ?, ?, ?, 1, 1)";
    return m_station->serverExec(insert, row) && db()->ExecSQL(insert, row) ? guest : 0;
}

QString tst_selectduringwait::serverGuest(int guest, const QString &column) const
{
    return m_station->serverValue("SELECT IFNULL(" + column + ", '') FROM tgast WHERE gast_id=?", {guest}).toString();
}

void tst_selectduringwait::clickRow(ReservationPersonenView *view, int row)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(row, 0)).center());
}

int tst_selectduringwait::rowOfGuest(DlgEditReservation *editor, int guest)
{
    auto *persons = qobject_cast<ReservationPersonenModel *>(editor->personsTable()->model());
    for (int row = 0; persons && row < persons->rowCount(); ++row) {
        if (persons->guestId(row) == guest)
            return row;
    }
    return -1;
}

DlgEditReservation *tst_selectduringwait::removingAWhileBIsTyped(const QString &language, int dayOffset,
                                                               const QStringList &names)
{
    m_guests.clear();
    for (const QString &name : names)
        m_guests << storeGuest(name + language);
    const int mainGuest = m_station
                              ->serverValue("SELECT MIN(id_gast) FROM tgastdetail WHERE id_detailtyp=1 AND "
                                            "feld6 LIKE '%@%'")
                              .toInt();
    clDict record = m_station->newRecord(4, m_guests.size(), dayOffset, 2, mainGuest);
    for (int i = 0; i < m_guests.size(); ++i)
        record.insert(QStringLiteral("id_gast%1").arg(i), m_guests.at(i));
    m_resNr = m_guests.contains(0) ? 0 : db()->UpdateReservation(record, 0);
    DlgEditReservation *editor = m_resNr > 0 ? m_editors->open(m_resNr) : nullptr;
    if (!editor)
        return nullptr;
    editor->activateWindow();
    if (!QTest::qWaitForWindowActive(editor))
        return nullptr;
    ReservationPersonenView *table = editor->personsTable();
    auto *passport = editor->findChild<QLineEdit *>("lineEditPersonPassnummer");
    clickRow(table, rowOfGuest(editor, m_guests.at(0)));
    m_station->faults().delayAnswer(1500, 1, "updatereservation.php");
    QTest::keyClicks(table, "-");
    clickRow(table, rowOfGuest(editor, m_guests.at(1)));
    if (editor->findChild<QLineEdit *>("lineEditPersonName")->text() != names.at(1) + language)
        return nullptr;
    QTest::mouseClick(passport, Qt::LeftButton);
    QTest::keyClicks(passport, "PB" + language);
    m_station->faults().delayAnswer(3000, 1, "updategast.php");
    return editor;
}

int tst_selectduringwait::personsOfGuest(int resNr, int guest) const
{
    return m_station
        ->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation=reservation_id"
                      " WHERE res_nr=? AND tperson.id_gast=?",
                      {resNr, guest})
        .toInt();
}

void tst_selectduringwait::clickedPersonIsShownAfterTheWait_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("byKey"); // Down from B's row in the table, else a click on C's
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de, click") << "de" << false << 420;
    QTest::newRow("en, click") << "en" << false << 426;
    QTest::newRow("de, Down") << "de" << true << 444;
    QTest::newRow("en, Down") << "en" << true << 450;
}

// Four persons A, B, C, D, each with a guest of her own. "-" on A while the
// server answers slowly; B's passport number typed; C clicked, which saves
// B's number first, slower still, so that A's removal ends in that wait (or
// B's row clicked again and Down pressed to C). The panel shows C; her
// number typed and OK: B and C hold their numbers, D none.
void tst_selectduringwait::clickedPersonIsShownAfterTheWait()
{
    QFETCH(QString, language);
    QFETCH(bool, byKey);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    DlgEditReservation *editor = removingAWhileBIsTyped(language, dayOffset, {"Anfang", "Bleibt", "Geklickt", "Danach"});
    QVERIFY(editor);
    const QList<int> guests = m_guests;
    ReservationPersonenView *table = editor->personsTable();
    auto *name = editor->findChild<QLineEdit *>("lineEditPersonName");
    auto *passport = editor->findChild<QLineEdit *>("lineEditPersonPassnummer");
    const int clicked = rowOfGuest(editor, guests.at(2));
    QVERIFY2(table->model()->rowCount() == 4, "the removal ended before the click: the test saw nothing");
    if (byKey) {
        clickRow(table, rowOfGuest(editor, guests.at(1)));
        QCOMPARE(clicked, table->currentIndex().row() + 1);
        QTest::keyClick(table, Qt::Key_Down);
    } else {
        clickRow(table, clicked);
    }
    QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 3, 10000);

    const QString shown = name->text();
    // The table marks the person the panel shows: the next key acts on her.
    QCOMPARE(table->currentIndex().row(), rowOfGuest(editor, guests.at(2)));
    QTest::mouseClick(passport, Qt::LeftButton);
    QTest::keyClick(passport, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(passport, "PC" + language);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverGuest(guests.at(1), "pass_nummer"), "PB" + language);
    // No other guest gets the number typed for the person clicked.
    QCOMPARE(serverGuest(guests.at(3), "pass_nummer"), QString());
    QCOMPARE(serverGuest(guests.at(2), "pass_nummer"), "PC" + language);
    QCOMPARE(shown, "Geklickt" + language);
}

void tst_selectduringwait::removalChosenDuringTheWaitRemovesThePersonClicked_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de") << "de" << 432;
    QTest::newRow("en") << "en" << 438;
}

// As above, but C is clicked with the right button and "Remove bed" chosen
// from the menu, which opens once B's number is saved, then OK: C goes, D
// stays.
void tst_selectduringwait::removalChosenDuringTheWaitRemovesThePersonClicked()
{
    QFETCH(QString, language);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    DlgEditReservation *editor = removingAWhileBIsTyped(language, dayOffset, {"Vorn", "Bleibt", "Entfernt", "Hinten"});
    QVERIFY(editor);
    const QList<int> guests = m_guests;
    const int resNr = m_resNr;
    ReservationPersonenView *table = editor->personsTable();
    QVERIFY2(table->model()->rowCount() == 4, "the removal ended before the click: the test saw nothing");
    // The menu opens after the wait: Return on "Remove bed" once it is up.
    QTimer menuWatch;
    menuWatch.setInterval(20);
    connect(&menuWatch, &QTimer::timeout, &menuWatch, [&menuWatch] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        menuWatch.stop();
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->data().toInt() == ReservationPersonenView::RemoveBed) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
    menuWatch.start();
    const QPoint position = table->visualRect(table->model()->index(rowOfGuest(editor, guests.at(2)), 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, table->viewport()->mapToGlobal(position));
    QApplication::sendEvent(table->viewport(), &event);
    QVERIFY2(!menuWatch.isActive(), "no menu came up");
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), 10000);

    QCOMPARE(personsOfGuest(resNr, guests.at(0)), 0);
    // No other person goes than the one the command was chosen for.
    QCOMPARE(personsOfGuest(resNr, guests.at(3)), 1);
    QCOMPARE(personsOfGuest(resNr, guests.at(2)), 0);
    QCOMPARE(serverGuest(guests.at(1), "pass_nummer"), "PB" + language);
}

QTEST_MAIN(tst_selectduringwait)
#include "tst_selectduringwait.moc"
