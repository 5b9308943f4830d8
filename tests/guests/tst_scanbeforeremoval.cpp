#include "DlgEditResPtr.h"
#include "DlgEditReservation.h"
#include "FaultInjector.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clReplayStation.h"
#include "clScanTyping.h"
#include "moCommon.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// A document scanned for a person while the removal of a person before it
// still waits for the server: the removal renumbers the persons when it
// ends, and the document must still go to the person it was scanned for.
class tst_ScanBeforeRemoval : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void scanKeepsItsPersonThroughARemoval_data();
    void scanKeepsItsPersonThroughARemoval();

private:
    clDB *db() const { return m_station->db(); }
    int storedGuest(const char *name);
    int guestOfPerson(int personId);

    std::unique_ptr<clReplayStation> m_station;
};

void tst_ScanBeforeRemoval::initTestCase()
{
    m_station = clScanTyping::station();
    QVERIFY(m_station);
}

void tst_ScanBeforeRemoval::cleanupTestCase()
{
    m_station.reset();
}

void tst_ScanBeforeRemoval::cleanup()
{
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
}

// A guest with what the hostel asks of a main guest.
int tst_ScanBeforeRemoval::storedGuest(const char *name)
{
    clGuestDict guest{{"gast_id", 0}, {"name", name}, {"vorname", "Anna"}, {"bemerkungen", QString()}};
    for (const char *required : {"ForceMainGuestField1", "ForceMainGuestField2"}) {
        const int setting = db()->get_GlobalValue(required).trimmed().toInt();
        if (setting > 10)
            guest.insert(QString("detail%1-%2").arg(setting / 10).arg(setting % 10), "anna@example.org");
    }
    return db()->UpdateGast(guest);
}

int tst_ScanBeforeRemoval::guestOfPerson(int personId)
{
    return m_station->serverValue("SELECT id_gast FROM tperson WHERE person_id=?", {personId}).toInt();
}

void tst_ScanBeforeRemoval::scanKeepsItsPersonThroughARemoval_data()
{
    QTest::addColumn<bool>("sharedGuest"); // the second and third person have one guest
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("a guest for each person") << false << 310;
    QTest::newRow("second and third under one guest") << true << 320;
}

// Three persons; "-" on the first while the server answers slowly, then the
// second chosen and her passport scanned before the removal has ended. Once
// it ends and the reservation is saved, the second person's guest holds the
// document and the third keeps her guest as it was.
void tst_ScanBeforeRemoval::scanKeepsItsPersonThroughARemoval()
{
    QFETCH(bool, sharedGuest);
    QFETCH(int, dayOffset);
    // No stored guest holds the document yet: the scan makes a new one.
    const QString forget = "UPDATE tgast SET pass_nummer='' WHERE pass_nummer LIKE '%XR4711'";
    QVERIFY(m_station->serverExec(forget) && db()->ExecSQL(forget));
    const int first = storedGuest("Erst");
    const int second = storedGuest("Zweit");
    const int third = sharedGuest ? second : storedGuest("Dritt");
    QVERIFY(first > 0 && second > 0 && third > 0);
    clDict record = m_station->newRecord(2, 3, dayOffset, 2, first);
    const QList<int> guests{first, second, third};
    for (int i = 0; i < 3; ++i)
        record.insert("id_gast" + QString::number(i), guests.at(i));
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    moCommon::instance()->EditReservation(resNr);
    auto *editor = dynamic_cast<DlgEditReservation *>(moCommon::instance()->resHolders().last()->editor());
    QVERIFY(editor);
    QList<int> persons;
    for (int i = 0; i < 3; ++i)
        persons << editor->reservationRecord().value("person_id" + QString::number(i)).toInt();

    QTableView *table = editor->personsTable();
    const auto clickRow = [table](int row) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(table->model()->index(row, 0)).center());
    };
    clickRow(0);
    m_station->faults().delayAnswer(1500, 1, "updatereservation.php");
    QTest::keyClicks(table, "-");
    clickRow(1);
    QCOMPARE(editor->selectedPersonRow(), 1);
    clScanTyping::type(clScanTyping::passport());
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPassReader"), Qt::LeftButton);
    const auto removed = [table] { return table->model()->rowCount() == 2; };
    QVERIFY2(!removed(), "the removal ended before the scan: the test saw nothing");
    QTRY_VERIFY_WITH_TIMEOUT(removed(), 10000);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());

    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson WHERE person_id=?", {persons.at(0)}).toInt(), 0);
    QCOMPARE(m_station->serverValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {guestOfPerson(persons.at(1))})
                 .toString(),
             QString("NLD:XR4711"));
    QCOMPARE(guestOfPerson(persons.at(2)), third);
    QCOMPARE(m_station->serverValue("SELECT IFNULL(pass_nummer, '') FROM tgast WHERE gast_id=?", {third}).toString(),
             QString());
}

QTEST_MAIN(tst_ScanBeforeRemoval)
#include "tst_scanbeforeremoval.moc"
