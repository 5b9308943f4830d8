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

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// A person clicked in the persons table while the panel's input for the
// person before is saved: the save waits for the server, and a removal
// stored in the background ends meanwhile and renumbers the persons. The
// panel then shows the person that was clicked, found by what she is, and
// a passport number typed there lands on her guest.
class tst_selectduringwait : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void clickedPersonIsShownAfterTheWait_data();
    void clickedPersonIsShownAfterTheWait();

private:
    int storeGuest(const QString &name);
    QString serverGuest(int guest, const QString &column) const;
    static void clickRow(ReservationPersonenView *view, int row);
    static int rowOfGuest(DlgEditReservation *editor, int guest);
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

void tst_selectduringwait::clickedPersonIsShownAfterTheWait_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de") << "de" << 420;
    QTest::newRow("en") << "en" << 426;
}

// Four persons A, B, C, D, each with a guest of her own. "-" on A while the
// server answers slowly; B's passport number typed; C clicked, which saves
// B's number first, slower still, so that A's removal ends in that wait. The
// panel shows C; her number typed and OK: B and C hold their numbers, D
// none.
void tst_selectduringwait::clickedPersonIsShownAfterTheWait()
{
    QFETCH(QString, language);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    QList<int> guests;
    for (const char *name : {"Anfang", "Bleibt", "Geklickt", "Danach"})
        guests << storeGuest(name + language);
    QVERIFY(!guests.contains(0));
    const int mainGuest = m_station
                              ->serverValue("SELECT MIN(id_gast) FROM tgastdetail WHERE id_detailtyp=1 AND "
                                            "feld6 LIKE '%@%'")
                              .toInt();
    clDict record = m_station->newRecord(4, 4, dayOffset, 2, mainGuest);
    for (int i = 0; i < guests.size(); ++i)
        record.insert(QStringLiteral("id_gast%1").arg(i), guests.at(i));
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    ReservationPersonenView *table = editor->personsTable();
    auto *name = editor->findChild<QLineEdit *>("lineEditPersonName");
    auto *passport = editor->findChild<QLineEdit *>("lineEditPersonPassnummer");

    clickRow(table, rowOfGuest(editor, guests.at(0)));
    m_station->faults().delayAnswer(1500, 1, "updatereservation.php");
    QTest::keyClicks(table, "-");
    clickRow(table, rowOfGuest(editor, guests.at(1)));
    QCOMPARE(name->text(), "Bleibt" + language);
    QTest::mouseClick(passport, Qt::LeftButton);
    QTest::keyClicks(passport, "PB" + language);
    m_station->faults().delayAnswer(3000, 1, "updategast.php");
    const int clicked = rowOfGuest(editor, guests.at(2));
    QVERIFY2(table->model()->rowCount() == 4, "the removal ended before the click: the test saw nothing");
    clickRow(table, clicked);
    QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 3, 10000);

    const QString shown = name->text();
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

QTEST_MAIN(tst_selectduringwait)
#include "tst_selectduringwait.moc"
