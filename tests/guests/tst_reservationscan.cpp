#include "DlgEditGstPtr.h"
#include "DlgEditGuest.h"
#include "DlgEditGuestDetails.h"
#include "DlgEditResPtr.h"
#include "DlgEditReservation.h"
#include "DlgFindGuest.h"
#include "FaultInjector.h"
#include "FindGuestResultateModel.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clOfflineBase.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "clScanTyping.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QScopeGuard>
#include <QtTest>

// The reader button of the reservation editor's person box, against the
// local booking server: the scan goes into the person's guest, or a new one.
class tst_ReservationScan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void sameGuestTakesTheDocument();
    void numberWithoutItsStateIsTheSameDocument();
    void otherDocumentMakesANewGuest();
    void cancelledEditorLeavesNothing();
    void guestCompletedInItsEditorGoesToItsPerson();
    void wildcardsInTypedNamesMatchNoGuest();
    void damagedScanIsRefused();
    void guestWritesMeetAnotherStationsChange_data();
    void guestWritesMeetAnotherStationsChange();
    void choiceIsFoundAgainAfterARemoval_data();
    void choiceIsFoundAgainAfterARemoval();
    void chosenPersonGoneMeanwhileIsSaid();
    void guestDeletedElsewhereKeepsTheEditorOpen();
    void scanOfAGuestDeletedElsewhere_data();
    void scanOfAGuestDeletedElsewhere();

private:
    clDB *db() const { return m_station->db(); }
    DlgEditReservation *openWithPersonGuest(int &guestId);
    void scanForFirstPerson(DlgEditReservation *editor, const QString &typed = clScanTyping::passport());
    QString documentDetails(int guestId);
    void save(DlgEditReservation *editor);
    // A stay of three persons, each with a guest of its own, open in the
    // editor; the persons' numbers and guests.
    DlgEditReservation *openThreeGuests(QList<int> &persons, QList<int> &guests);
    void removeFirstPersonSlowly(DlgEditReservation *editor);
    int guestOfPerson(int personId);

    std::unique_ptr<clReplayStation> m_station;
    int m_resNr = 0;
    int m_dayOffset = 0;
};

void tst_ReservationScan::initTestCase()
{
    m_station = clScanTyping::station();
    QVERIFY(m_station);
    // The demo hostel asks before a save that leaves extras off their
    // default: the station's answers give "Speichern" as offered.
    // A stay ahead with one person, who has a guest of his own.
    m_resNr = m_station
                  ->serverValue("SELECT res_nr FROM treservation r WHERE status NOT IN (3,5,6) "
                                "AND abreise>? AND (SELECT COUNT(*) FROM tperson p WHERE "
                                "p.id_reservation=r.reservation_id) = 1 AND EXISTS (SELECT 1 FROM "
                                "tperson p WHERE p.id_reservation=r.reservation_id AND p.id_gast>0) "
                                "ORDER BY res_nr LIMIT 1",
                                {dateKeyText(QDate::currentDate()).toInt()})
                  .toInt();
    QVERIFY(m_resNr > 0);
}

void tst_ReservationScan::cleanupTestCase()
{
    m_station.reset();
}

void tst_ReservationScan::cleanup()
{
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (!holder->isClosed())
            holder->editor()->close();
    }
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
}

DlgEditReservation *tst_ReservationScan::openWithPersonGuest(int &guestId)
{
    moCommon::instance()->EditReservation(m_resNr);
    const QList<DlgEditResPtr *> holders = moCommon::instance()->resHolders();
    auto *editor = holders.isEmpty() ? nullptr
                                     : dynamic_cast<DlgEditReservation *>(holders.last()->editor());
    guestId = editor ? editor->reservationRecord().value("id_gast0").toInt() : 0;
    return editor;
}

void tst_ReservationScan::scanForFirstPerson(DlgEditReservation *editor, const QString &typed)
{
    QTableView *table = editor->personsTable();
    const QModelIndex first = table->model()->index(0, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(first).center());
    clScanTyping::type(typed);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPassReader"), Qt::LeftButton);
}

// The scanned details of the demo hostel's document type, as stored.
QString tst_ReservationScan::documentDetails(int guestId)
{
    return m_station
        ->serverValue("SELECT feld1 || '/' || feld2 || '/' || feld3 FROM tgastdetail WHERE id_gast=? AND "
                      "id_detailtyp=(SELECT detailtyp_id FROM tdetailtyp WHERE titel_en='Document')",
                      {guestId})
        .toString();
}

void tst_ReservationScan::save(DlgEditReservation *editor)
{
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
}

// No stored document, the same birth date and the names in other letters:
// the person's own guest takes the document and its letters, with the saved
// reservation and not before.
void tst_ReservationScan::sameGuestTakesTheDocument()
{
    int guestId = 0;
    DlgEditReservation *editor = openWithPersonGuest(guestId);
    QVERIFY(editor);
    QVERIFY(guestId > 0);
    QVERIFY(db()->ExecSQL("UPDATE tgast SET name='VAN DER BERG', vorname='johanna maria', "
                          "pass_nummer='', id_land=7, geburtsdatum='20000229' WHERE gast_id=?",
                          {guestId}));
    scanForFirstPerson(editor);
    QCOMPARE(editor->reservationRecord().value("id_gast0").toInt(), guestId);
    QVERIFY(editor->isModified());
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPersonPassnummer")->text(), QString("NLD:XR4711"));
    QCOMPARE(db()->GetGast(guestId).value("name").toString(), QString("VAN DER BERG"));
    save(editor);
    const clGuestDict guest = db()->GetGast(guestId);
    QCOMPARE(guest.value("name").toString(), QString("Van Der Berg"));
    QCOMPARE(guest.value("vorname").toString(), QString("Johanna Maria"));
    QCOMPARE(guest.value("pass_nummer").toString(), QString("NLD:XR4711"));
    QCOMPARE(guest.value("geburtsdatum").toString(), QString("20000229"));
    QCOMPARE(documentDetails(guestId), QString("F/Passport/310115"));
}

// A stored number typed without the issuing state is the same document: the
// guest takes the scan, no second guest is made.
void tst_ReservationScan::numberWithoutItsStateIsTheSameDocument()
{
    int guestId = 0;
    DlgEditReservation *editor = openWithPersonGuest(guestId);
    QVERIFY(editor);
    QVERIFY(db()->ExecSQL("UPDATE tgast SET pass_nummer='XR4711', id_land=7 WHERE gast_id=?", {guestId}));
    const int guests = m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt();
    scanForFirstPerson(editor);
    save(editor);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt(), guests);
    QCOMPARE(m_station->serverValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {guestId}).toString(),
             QString("NLD:XR4711"));
}

// A stored document that differs only in letter case is another document:
// a new guest is made for the person when the reservation is saved, and the
// old one stays as it was.
void tst_ReservationScan::otherDocumentMakesANewGuest()
{
    int guestId = 0;
    DlgEditReservation *editor = openWithPersonGuest(guestId);
    QVERIFY(editor);
    QVERIFY(db()->ExecSQL("UPDATE tgast SET pass_nummer='nld:xr4711', id_land=7 WHERE gast_id=?",
                          {guestId}));
    const int guests = m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt();
    scanForFirstPerson(editor);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt(), guests);
    QVERIFY(moCommon::instance()->guestHolders().isEmpty());
    const int resNr = editor->reservationNumber();
    save(editor);
    const int newGuest = m_station->serverValue("SELECT MAX(gast_id) FROM tgast WHERE pass_nummer='NLD:XR4711'").toInt();
    QVERIFY(newGuest > 0 && newGuest != guestId);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt(), guests + 1);
    QCOMPARE(documentDetails(newGuest), QString("F/Passport/310115"));
    QCOMPARE(m_station->serverValue("SELECT p.id_gast FROM tperson p JOIN treservation r ON "
                                    "p.id_reservation=r.reservation_id WHERE r.res_nr=?",
                                    {resNr}).toInt(),
             newGuest);
    QCOMPARE(db()->GetGast(guestId).value("pass_nummer").toString(), QString("nld:xr4711"));
}

// "%" and "_" typed as names are letters, not wildcards: they name no
// guest of the reservation, so "Set" would not overwrite one.
void tst_ReservationScan::wildcardsInTypedNamesMatchNoGuest()
{
    int guestId = 0;
    DlgEditReservation *editor = openWithPersonGuest(guestId);
    QVERIFY(editor);
    QTableView *table = editor->personsTable();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(0, 0)).center());
    editor->findChild<QLineEdit *>("lineEditPersonVorname")->setText("%");
    editor->findChild<QLineEdit *>("lineEditPersonName")->setText("%");
    QCOMPARE(editor->findChild<QPushButton *>("pushButtonPersonSet")->text(), DlgEditReservation::tr("Add/Set"));
}

// An editor closed without saving leaves no scanned guest behind.
void tst_ReservationScan::cancelledEditorLeavesNothing()
{
    int guestId = 0;
    DlgEditReservation *editor = openWithPersonGuest(guestId);
    QVERIFY(editor);
    QVERIFY(db()->ExecSQL("UPDATE tgast SET pass_nummer='OTHER2', id_land=7 WHERE gast_id=?", {guestId}));
    const int guests = m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt();
    scanForFirstPerson(editor);
    m_station->answers().answers.insert("MessageCheckSave", QMessageBox::No);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonClose"), Qt::LeftButton);
    m_station->answers().answers.clear();
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt(), guests);
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE pass_nummer='NLD:XR4711'").toInt(), 0);
}

// A scanned document that is no stored guest and lacks what the hostel asks
// for opens the guest editor; the guest saved there becomes the scanned
// person's, the main guest stays.
void tst_ReservationScan::guestCompletedInItsEditorGoesToItsPerson()
{
    int guestId = 0;
    DlgEditReservation *editor = openWithPersonGuest(guestId);
    QVERIFY(editor);
    const int mainGuest = editor->reservationRecord().value("id_gast").toInt();
    QVERIFY(db()->ExecSQL("UPDATE tgast SET pass_nummer='OTHER3', id_land=7 WHERE gast_id=?", {guestId}));
    // The contact's e-mail is required.
    QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('ForceAdditionaGuestField', '16')"));
    scanForFirstPerson(editor);
    db()->ExecSQL("DELETE FROM thostelsetting WHERE key='ForceAdditionaGuestField'");
    const QList<DlgEditGstPtr *> holders = moCommon::instance()->guestHolders();
    QVERIFY(!holders.isEmpty());
    DlgEditGuest *guestEditor = holders.last()->editor();
    QVERIFY(guestEditor);
    auto *email = qobject_cast<QLineEdit *>(guestEditor->details()->fieldInput(5));
    QVERIFY(email);
    QTest::keyClicks(email, "johanna@example.org");
    QTest::mouseClick(guestEditor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    const int newGuest = guestEditor->gastId();
    QVERIFY(newGuest > 0 && newGuest != guestId);
    QCOMPARE(editor->reservationRecord().value("id_gast0").toInt(), newGuest);
    QCOMPARE(editor->reservationRecord().value("id_gast").toInt(), mainGuest);
    QCOMPARE(m_station->serverValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {newGuest}).toString(),
             QString("NLD:XR4711"));
}

// The number's K typed as a lower-case k, which weighs what a filler
// weighs: the scan is refused, no guest is made with the number short of a
// letter, and the person's guest keeps its document.
void tst_ReservationScan::damagedScanIsRefused()
{
    const QString damaged = QStringLiteral("P<NLDVAN<DER<BERG<<JOHANNA<MARIA<<<<<<<<<<<<\n"
                                           "XA4711k0<8NLD0002299F3101159<<<<<<<<<<<<<<<4\n");
    int guestId = 0;
    DlgEditReservation *editor = openWithPersonGuest(guestId);
    QVERIFY(editor);
    QVERIFY(db()->ExecSQL("UPDATE tgast SET pass_nummer='OTHER4', id_land=7 WHERE gast_id=?", {guestId}));
    const int guests = m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt();
    m_station->answers().questions.clear();
    scanForFirstPerson(editor, damaged);
    QCOMPARE(m_station->answers().shown().size(), 1);
    QVERIFY(m_station->answers().shown().first().text.contains("PassReaderFehlerFrage"));
    QVERIFY(!editor->findChild<QLineEdit *>("lineEditPersonPassnummer")->text().contains("XA4711"));
    for (DlgEditGstPtr *holder : moCommon::instance()->guestHolders()) {
        if (!holder->isClosed())
            holder->editor()->close();
    }
    save(editor);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt(), guests);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE pass_nummer LIKE '%XA4711%'").toInt(), 0);
}

void tst_ReservationScan::guestWritesMeetAnotherStationsChange_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("answer");
    for (const char *path : {"persons panel", "passport scan"}) {
        QTest::newRow(qPrintable(QString(path) + ", store mine")) << QString(path) << int(QMessageBox::Save);
        QTest::newRow(qPrintable(QString(path) + ", take theirs")) << QString(path) << int(QMessageBox::Discard);
    }
}

// Another station ("Desk B") changed the remark of a person's guest after
// this station read it; this station gives the guest a document, typed in
// the person panel or scanned and stored with the reservation. Nothing is
// stored before the user is asked once, with the other station and the time
// of its change. Storing keeps the other station's remark beside the
// document; taking the other version stores nothing of the document. No
// guest is made twice, and the replica shows what the server holds.
void tst_ReservationScan::guestWritesMeetAnotherStationsChange()
{
    QFETCH(QString, path);
    QFETCH(int, answer);
    const bool mine = answer == QMessageBox::Save;
    const bool scanned = path == "passport scan";
    int guestId = 0;
    DlgEditReservation *editor = openWithPersonGuest(guestId);
    QVERIFY(editor);
    QVERIFY(guestId > 0);
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
    // The guest as both sides hold it: the scan is plainly this guest's.
    clGuestDict guest = db()->GetGast(guestId);
    for (const auto &field : QList<QPair<QString, QVariant>>{{"name", "Van Der Berg"},
                                                             {"vorname", "Johanna Maria"},
                                                             {"pass_nummer", ""},
                                                             {"id_land", 7},
                                                             {"geburtsdatum", "20000229"}})
        guest.insert(field.first, field.second);
    QCOMPARE(db()->UpdateGast(guest), guestId);
    const QString before = m_station->serverValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {guestId}).toString();
    clGuestDict theirs = db()->withEncipheredFields(clOfflineBase::guestWithCategories(*db(), guestId));
    const QString remark = "changed at desk B " + path;
    theirs.insert("bemerkungen", remark);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("Desk B", "updategast.php", theirs)));
    const QString stamp = m_station->serverValue("SELECT last_change FROM tgast WHERE gast_id=?", {guestId}).toString();
    const int guests = m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt();
    m_station->answers().questions.clear();
    m_station->answers().answers.insert("ChangedAtStation", answer);

    editor = openWithPersonGuest(guestId);
    QVERIFY(editor);
    QString document = "NLD:XR4711";
    if (scanned) {
        scanForFirstPerson(editor);
        save(editor);
    } else {
        document = "NLD:XR0042";
        QTableView *table = editor->personsTable();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(table->model()->index(0, 0)).center());
        auto *number = editor->findChild<QLineEdit *>("lineEditPersonPassnummer");
        number->selectAll();
        QTest::keyClicks(number, document);
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPersonSet"), Qt::LeftButton);
    }
    m_station->answers().answers.remove("ChangedAtStation");

    const QStringList asked = m_station->questionsAboutChangeAt("Desk B", stamp);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(clReplayStation::changeNamed("Desk B", stamp)), qPrintable(asked.first()));
    // Asked from the reservation: going back returns to it, not to a guest window.
    QVERIFY2(asked.first().startsWith(clCrossChange::reservationGuestExplanation(guest).there), qPrintable(asked.first()));
    const QString stored = m_station->serverValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {guestId}).toString();
    QCOMPARE(stored, mine ? document : before);
    QCOMPARE(m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestId}).toString(), remark);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt(), guests);
    QCOMPARE(m_station->serverValue("SELECT p.id_gast FROM tperson p JOIN treservation r ON "
                                    "p.id_reservation=r.reservation_id WHERE r.res_nr=?",
                                    {m_resNr})
                 .toInt(),
             guestId);
    const clGuestDict replica = db()->GetGast(guestId);
    QCOMPARE(replica.value("pass_nummer").toString(), stored);
    QCOMPARE(replica.value("bemerkungen").toString(), remark);
    // Taken, the other version is what the panel shows, and the reservation
    // is unchanged.
    if (!scanned) {
        QCOMPARE(editor->findChild<QLineEdit *>("lineEditPersonPassnummer")->text(), stored);
        QCOMPARE(editor->isModified(), mine);
    }
}

DlgEditReservation *tst_ReservationScan::openThreeGuests(QList<int> &persons, QList<int> &guests)
{
    guests.clear();
    persons.clear();
    for (const char *name : {"Erst", "Zweit", "Dritt"}) {
        clGuestDict guest{{"gast_id", 0}, {"name", name}, {"vorname", "Anna"}, {"bemerkungen", QString()}};
        // The first is the main guest: the details the hostel asks of one
        // (type and field, as the setting names them) are filled.
        for (const char *required : {"ForceMainGuestField1", "ForceMainGuestField2"}) {
            const int setting = db()->get_GlobalValue(required).trimmed().toInt();
            if (setting > 10)
                guest.insert(QString("detail%1-%2").arg(setting / 10).arg(setting % 10), "anna@example.org");
        }
        guests << db()->UpdateGast(guest);
    }
    if (guests.contains(0)) {
        qWarning("the three guests were not stored");
        return nullptr;
    }
    clDict record = m_station->newRecord(2, 3, 150 + 3 * m_dayOffset++, 2, guests.first());
    for (int i = 0; i < 3; ++i)
        record.insert("id_gast" + QString::number(i), guests.at(i));
    const int resNr = db()->UpdateReservation(record, 0);
    if (resNr <= 0) {
        qWarning("the stay of three was not stored");
        return nullptr;
    }
    moCommon::instance()->EditReservation(resNr);
    auto *editor = dynamic_cast<DlgEditReservation *>(moCommon::instance()->resHolders().last()->editor());
    for (int i = 0; editor && i < 3; ++i)
        persons << editor->reservationRecord().value("person_id" + QString::number(i)).toInt();
    return editor;
}

// "-" on the first person while the server answers slowly; the removal ends
// during what the test does next.
void tst_ReservationScan::removeFirstPersonSlowly(DlgEditReservation *editor)
{
    QTableView *table = editor->personsTable();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(0, 0)).center());
    m_station->faults().delayAnswer(400, 1, "updatereservation.php");
    QTest::keyClicks(table, "-");
    // The second person, chosen while the removal waits for the server.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(1, 0)).center());
}

int tst_ReservationScan::guestOfPerson(int personId)
{
    return m_station->serverValue("SELECT id_gast FROM tperson WHERE person_id=?", {personId}).toInt();
}

void tst_ReservationScan::choiceIsFoundAgainAfterARemoval_data()
{
    QTest::addColumn<bool>("scan"); // else the person's guest search
    QTest::newRow("scan") << true;
    QTest::newRow("guest search") << false;
}

// Three persons with guests of their own; "-" on the first (a slow save),
// then the second chosen and a scan, or a guest searched for it: the removal
// ends meanwhile and renumbers the persons. The document or the guest goes
// to the second person, the third keeps its own guest.
void tst_ReservationScan::choiceIsFoundAgainAfterARemoval()
{
    QFETCH(bool, scan);
    QList<int> persons;
    QList<int> guests;
    DlgEditReservation *editor = openThreeGuests(persons, guests);
    QVERIFY(editor);
    removeFirstPersonSlowly(editor);
    QCOMPARE(editor->selectedPersonRow(), 1);
    const auto removed = [editor] { return editor->personsTable()->model()->rowCount() == 2; };
    QVERIFY(!removed());
    int chosenGuest = 0;
    if (scan) {
        clScanTyping::type(clScanTyping::passport(), removed);
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPassReader"), Qt::LeftButton);
    } else {
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPersonLookUp"), Qt::LeftButton);
        DlgFindGuest *search = moCommon::instance()->findGuestDialog();
        QVERIFY(search && search->isVisible());
        QTRY_VERIFY(removed());
        const QString name = m_station->serverValue("SELECT name FROM tgast WHERE gast_id=?", {guests.at(2)}).toString();
        QTest::keyClicks(search->findChild<QLineEdit *>("lineEditName"), name);
        auto *table = search->findChild<QTableView *>("tableViewResultate");
        QVERIFY(table->model()->rowCount() > 0);
        chosenGuest = search->resultModel()->gastId(table->model()->index(0, 0));
        table->setCurrentIndex(table->model()->index(0, 0));
        QTest::mouseClick(search->findChild<QPushButton *>("pushButtonSelect"), Qt::LeftButton);
    }
    QVERIFY(removed());
    save(editor);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson WHERE person_id=?", {persons.at(0)}).toInt(), 0);
    QCOMPARE(guestOfPerson(persons.at(2)), guests.at(2));
    if (scan)
        QCOMPARE(m_station->serverValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {guestOfPerson(persons.at(1))})
                     .toString(),
                 QString("NLD:XR4711"));
    else
        QCOMPARE(guestOfPerson(persons.at(1)), chosenGuest);
}

// The person chosen for the scan was removed meanwhile: the user is told,
// and no other person takes the document.
void tst_ReservationScan::chosenPersonGoneMeanwhileIsSaid()
{
    QList<int> persons;
    QList<int> guests;
    DlgEditReservation *editor = openThreeGuests(persons, guests);
    QVERIFY(editor);
    QTableView *table = editor->personsTable();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(0, 0)).center());
    m_station->faults().delayAnswer(400, 1, "updatereservation.php");
    bool removing = false;
    // The removal of the chosen person starts under the reader's dialog; the
    // document comes once it is over.
    clScanTyping::type(clScanTyping::passport(), [editor, &removing] {
        if (!removing) {
            removing = true;
            emit editor->personsTable()->signalDeletePerson(0);
        }
        return !editor->reservationRecord().contains("person_id2");
    });
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPassReader"), Qt::LeftButton);
    bool told = false;
    for (const clMessageQuestion &question : m_station->answers().shown())
        told |= question.text.contains("ChosenPersonGone");
    QVERIFY(told);
    save(editor);
    QCOMPARE(guestOfPerson(persons.at(1)), guests.at(1));
    QCOMPARE(guestOfPerson(persons.at(2)), guests.at(2));
}

// The scan links the person to a stored guest no reservation names; another
// station deletes that guest; on Ok the user is asked whether the input
// becomes a new guest and answers No. No reservation naming the deleted
// guest is stored, the user is told, and the editor stays open with the
// scanned document for the next save.
void tst_ReservationScan::guestDeletedElsewhereKeepsTheEditorOpen()
{
    const clDict made = m_station->sendAsOtherStation(
        "desk2", "updategast.php",
        {{"gast_id", 0}, {"name", "Van Der Berg"}, {"vorname", "Johanna Maria"}, {"pass_nummer", "NLD:XR4711"}, {"id_land", 7}});
    const int guestId = made.value("gast_id").toInt();
    QVERIFY(guestId > 0);
    m_station->applyServerChanges();
    int ownGuest = 0;
    DlgEditReservation *editor = openWithPersonGuest(ownGuest);
    QVERIFY(editor);
    // Earlier tests left guests of these names and document in the replica.
    QVERIFY(db()->ExecSQL("UPDATE tgast SET name='Anders', pass_nummer='X' || gast_id"
                          " WHERE gast_id<>? AND (gast_id=? OR pass_nummer LIKE '%XR4711'"
                          " OR (pass_nummer='' AND lower(name) LIKE '%berg%'))",
                          {guestId, ownGuest}));
    scanForFirstPerson(editor);
    QCOMPARE(editor->reservationRecord().value("id_gast0").toInt(), guestId);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "deletegast.php", {{"gast_id", guestId}})));
    m_station->answers().answers.insert("GuestDeletedElsewhere", QMessageBox::No);
    m_station->answers().questions.clear();
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QVERIFY(editor->isVisible());
    const QString named = "SELECT (SELECT COUNT(*) FROM treservation WHERE id_gast=?)"
                          " + (SELECT COUNT(*) FROM tperson WHERE id_gast=?)";
    QCOMPARE(m_station->serverValue(named, {guestId, guestId}).toInt(), 0);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {guestId}).toInt(), 0);
    QStringList said;
    for (const clMessageQuestion &question : m_station->answers().shown())
        said << question.text;
    QVERIFY2(said.filter("GuestDeletedElsewhere").size() == 1, qPrintable(said.join(" | ")));
    QVERIFY2(said.contains(db()->tr("ReservationNamesDeletedGuest %1").arg(guestId)), qPrintable(said.join(" | ")));
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPersonPassnummer")->text(), QString("NLD:XR4711"));
    QVERIFY(editor->isModified());
    QVERIFY(db()->m_pRemoteDB->IsOnline(0));
    QVERIFY(m_station->queueRows().isEmpty());
}

void tst_ReservationScan::scanOfAGuestDeletedElsewhere_data()
{
    QTest::addColumn<int>("key"); // 0: the question answered Yes without a key
    QTest::newRow("Yes") << 0;
    QTest::newRow("Enter on the box") << int(Qt::Key_Return);
    QTest::newRow("Escape on the box") << int(Qt::Key_Escape);
}

// The editor read the person's guest; desk2 deletes her and the update
// pass takes her out of the replica; then her passport is scanned. The
// scan goes into her as the editor knew her, and at Ok the user is told and
// stores her again as a new guest with the document and all the editor knew
// of her, which the person names from then on. Storing her is the default,
// and Escape's answer too: a stray key never drops her.
void tst_ReservationScan::scanOfAGuestDeletedElsewhere()
{
    QFETCH(int, key);
    int guestId = m_station
                      ->serverValue("SELECT p.id_gast FROM tperson p JOIN treservation r"
                                    " ON p.id_reservation=r.reservation_id WHERE r.res_nr=?",
                                    {m_resNr})
                      .toInt();
    clGuestDict known = db()->GetGast(guestId);
    known.insert("pass_nummer", "NLD:XR4711");
    known.insert("id_land", 7);
    known.insert("bemerkungen", "known here");
    known.insert("detail1-6", "known@example.org");
    QCOMPARE(db()->UpdateGast(known), guestId);
    m_station->applyServerChanges();
    DlgEditReservation *editor = openWithPersonGuest(guestId);
    QVERIFY(editor);
    QVERIFY(guestId > 0);
    QVERIFY(m_station->serverExec("UPDATE tperson SET id_gast=0 WHERE id_gast=?", {guestId}));
    QVERIFY(m_station->serverExec("UPDATE treservation SET id_gast=0 WHERE id_gast=?", {guestId}));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "deletegast.php", {{"gast_id", guestId}})));
    m_station->applyServerChanges();
    QCOMPARE(db()->GetGast(guestId).value("gast_id").toInt(), 0);
    scanForFirstPerson(editor);
    QCOMPARE(editor->reservationRecord().value("id_gast0").toInt(), guestId);
    const auto pressNoMore = qScopeGuard([this] { m_station->answers().keys.remove("GuestDeletedWhileBooked"); });
    if (key == 0)
        m_station->answers().answers.insert("GuestDeletedWhileBooked", QMessageBox::Yes);
    else
        m_station->answers().keys.insert("GuestDeletedWhileBooked", key);
    m_station->answers().questions.clear();
    save(editor);

    const int fresh = m_station
                          ->serverValue("SELECT p.id_gast FROM tperson p JOIN treservation r"
                                        " ON p.id_reservation=r.reservation_id WHERE r.res_nr=?",
                                        {m_resNr})
                          .toInt();
    QVERIFY(fresh > 0 && fresh != guestId);
    QCOMPARE(m_station->serverValue("SELECT pass_nummer || '|' || bemerkungen FROM tgast WHERE gast_id=?", {fresh})
                 .toString(),
             QString("NLD:XR4711|known here"));
    QCOMPARE(db()->Decrypt(m_station
                               ->serverValue("SELECT feld6 FROM tgastdetail WHERE id_gast=? AND id_detailtyp=1",
                                             {fresh})
                               .toString()),
             QString("known@example.org"));
    QCOMPARE(documentDetails(fresh), QString("F/Passport/310115"));
    QStringList said;
    for (const clMessageQuestion &question : m_station->answers().shown())
        said << question.text;
    QVERIFY2(said.filter("GuestDeletedWhileBooked").size() == 1, qPrintable(said.join(" | ")));
}

QTEST_MAIN(tst_ReservationScan)
#include "tst_reservationscan.moc"
