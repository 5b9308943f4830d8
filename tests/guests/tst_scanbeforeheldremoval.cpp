#include "DlgEditResPtr.h"
#include "DlgEditReservation.h"
#include "FaultInjector.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clReplayStation.h"
#include "clScanTyping.h"
#include "moCommon.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// A document scanned for a person while the removal of a person before it
// waits for the server, and another desk changed the reservation since the
// editor read it: the removal is asked about, and either kept over the other
// desk's change, which renumbers the persons only then, or dropped for the
// other desk's version. The document must still go to the person it was
// scanned for, and to no other.
class tst_ScanBeforeHeldRemoval : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void scanKeepsItsPersonThroughAHeldRemoval_data();
    void scanKeepsItsPersonThroughAHeldRemoval();

private:
    clDB *db() const { return m_station->db(); }
    int storedGuest(const char *name);
    int guestOfPerson(int personId);

    std::unique_ptr<clReplayStation> m_station;
};

void tst_ScanBeforeHeldRemoval::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    DlgEditReservation::installEditorServices();
    moCommon::instance()->loadLookupLists();
    moCommon::instance()->setLanguage("en");
    moCommon::instance()->setPassReaderEnabled(true);
}

void tst_ScanBeforeHeldRemoval::cleanupTestCase()
{
    m_station.reset();
}

void tst_ScanBeforeHeldRemoval::cleanup()
{
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
}

// A guest with what the hostel asks of a main guest.
int tst_ScanBeforeHeldRemoval::storedGuest(const char *name)
{
    clGuestDict guest{{"gast_id", 0}, {"name", name}, {"vorname", "Anna"}, {"bemerkungen", QString()}};
    for (const char *required : {"ForceMainGuestField1", "ForceMainGuestField2"}) {
        const int setting = db()->get_GlobalValue(required).trimmed().toInt();
        if (setting > 10)
            guest.insert(QString("detail%1-%2").arg(setting / 10).arg(setting % 10), "anna@example.org");
    }
    return db()->UpdateGast(guest);
}

int tst_ScanBeforeHeldRemoval::guestOfPerson(int personId)
{
    return m_station->serverValue("SELECT id_gast FROM tperson WHERE person_id=?", {personId}).toInt();
}

void tst_ScanBeforeHeldRemoval::scanKeepsItsPersonThroughAHeldRemoval_data()
{
    QTest::addColumn<bool>("sharedGuest"); // the second and third person have one guest
    QTest::addColumn<int>("answer");       // Save keeps the removal, Discard takes desk2's version
    QTest::addColumn<int>("dayOffset");
    const int keep = QMessageBox::Save;
    QTest::newRow("a guest for each person, removal kept") << false << keep << 330;
    QTest::newRow("second and third under one guest, removal kept") << true << keep << 340;
    QTest::newRow("a guest for each person, desk2's version taken")
        << false << int(QMessageBox::Discard) << 350;
}

// Three persons; desk2 changes the remark; "-" on the first while the server
// answers slowly, then the second chosen and her passport scanned. The
// removal meets desk2's change and is kept over it ("Save"), or desk2's
// version is taken, which keeps the first person. Once the reservation is
// saved, the second person's guest holds the document and the third keeps
// her guest as it was.
void tst_ScanBeforeHeldRemoval::scanKeepsItsPersonThroughAHeldRemoval()
{
    QFETCH(bool, sharedGuest);
    QFETCH(int, answer);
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

    clDict changed = db()->GetReservation(resNr);
    changed.insert("bemerkung", "Late arrival, says desk2");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", changed)));
    // The questions about desk2's change name the station; the save keeps
    // what this desk typed.
    m_station->answers().questions.clear();
    m_station->answers().answers.insert("desk2", answer);
    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
    const auto askedAboutDesk2 = [this] {
        for (const clMessageQuestion &question : m_station->answers().shown()) {
            if (question.text.contains("desk2"))
                return true;
        }
        return false;
    };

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
    QVERIFY2(!askedAboutDesk2(), "the removal ended before the scan: the test saw nothing");
    QTRY_VERIFY_WITH_TIMEOUT(askedAboutDesk2(), 10000);
    const bool kept = answer == QMessageBox::Save;
    QCOMPARE(table->model()->rowCount(), kept ? 2 : 3);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());

    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson WHERE person_id=?", {persons.at(0)}).toInt(),
             kept ? 0 : 1);
    // No other person gets the document, and the second one has it.
    QCOMPARE(guestOfPerson(persons.at(2)), third);
    QCOMPARE(m_station->serverValue("SELECT IFNULL(pass_nummer, '') FROM tgast WHERE gast_id=?", {third}).toString(),
             QString());
    QCOMPARE(m_station->serverValue("SELECT IFNULL(pass_nummer, '') FROM tgast WHERE gast_id=?",
                                    {guestOfPerson(persons.at(1))})
                 .toString(),
             QString("NLD:XR4711"));
}

QTEST_MAIN(tst_ScanBeforeHeldRemoval)
#include "tst_scanbeforeheldremoval.moc"
