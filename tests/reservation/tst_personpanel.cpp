#include "DlgEditGstPtr.h"
#include "DlgEditGuest.h"
#include "DlgEditGuestDetails.h"
#include "DlgEditReservation.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDateTyping.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

// The person panel and the stay's dates of the reservation editor as a
// receptionist types into them, in either language, against the local
// booking server: guests of one name stay two guests, a document's expiry
// is a date, a new booking asks for its main guest before its persons, and a
// date half typed when another window comes up is left as it was typed.
class tst_personpanel : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void sameNameGuestsStayApart_data();
    void sameNameGuestsStayApart();
    void panelExpiryIsADate_data();
    void panelExpiryIsADate();
    void newBookingAsksForItsMainGuestFirst_data();
    void newBookingAsksForItsMainGuestFirst();
    void arrivalHalfTypedWaitsForAnotherWindow_data();
    void arrivalHalfTypedWaitsForAnotherWindow();
    void nightsHalfTypedWaitForAnotherWindow();
    void birthDateHalfTypedStaysWithItsMember_data();
    void birthDateHalfTypedStaysWithItsMember();
    void escapeOverAnArrivalNotYetTakenAsks_data();
    void escapeOverAnArrivalNotYetTakenAsks();

private:
    template <class Widget>
    static Widget *field(QWidget *window, const char *name)
    {
        return window->findChild<Widget *>(QLatin1String(name));
    }
    // A guest stored on the server and in the replica.
    int storeGuest(const QString &name, const QString &firstName, int birthDate);
    // A reservation of two nights on beds of its own from bedIndex on, one
    // person for each guest; its main guest is a guest of the demo hostel
    // with all the hostel asks of a main guest.
    int ownReservation(int bedIndex, int dayOffset, const QList<int> &guests);
    static void clickPerson(DlgEditReservation *editor, int row);
    // Another editor comes up over the one typed into and takes the focus.
    DlgEditReservation *anotherEditorOver(DlgEditReservation *editor, int otherNr);
    // The other editor closed, the receptionist is back in the first one.
    static bool backFrom(DlgEditReservation *other, DlgEditReservation *editor);
    static int rowOfGuest(DlgEditReservation *editor, int guest);
    QString serverGuest(int guest, const QString &column) const;
    void execBoth(const QString &sql, const QVariantList &values = {});
};

int tst_personpanel::storeGuest(const QString &name, const QString &firstName, int birthDate)
{
    const int guest = m_station->serverValue("SELECT MAX(gast_id) + 1 FROM tgast").toInt();
    const QVariantList row = {guest, moCommon::instance()->hostelId(), name, firstName, birthDate};
    const QString insert = "INSERT INTO tgast (gast_id, id_hostel, name, vorname, geburtsdatum) VALUES (?, ?, ?, ?, ?)";
    return m_station->serverExec(insert, row) && db()->ExecSQL(insert, row) ? guest : 0;
}

int tst_personpanel::ownReservation(int bedIndex, int dayOffset, const QList<int> &guests)
{
    const int mainGuest = m_station
                              ->serverValue("SELECT MIN(id_gast) FROM tgastdetail WHERE id_detailtyp=1 AND "
                                            "feld6 LIKE '%@%'")
                              .toInt();
    clDict record = m_station->newRecord(bedIndex, guests.size(), dayOffset, 2, mainGuest);
    for (int i = 0; i < guests.size(); ++i)
        record.insert(QStringLiteral("id_gast%1").arg(i), guests.at(i));
    return db()->UpdateReservation(record, 0);
}

void tst_personpanel::clickPerson(DlgEditReservation *editor, int row)
{
    ReservationPersonenView *view = editor->personsTable();
    const QModelIndex person = view->model()->index(row, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(person).center());
}

DlgEditReservation *tst_personpanel::anotherEditorOver(DlgEditReservation *editor, int otherNr)
{
    DlgEditReservation *other = m_editors->open(otherNr);
    if (!other || other == editor)
        return nullptr;
    other->activateWindow();
    return QTest::qWaitForWindowActive(other) ? other : nullptr;
}

bool tst_personpanel::backFrom(DlgEditReservation *other, DlgEditReservation *editor)
{
    QTest::mouseClick(field<QPushButton>(other, "pushButtonClose"), Qt::LeftButton);
    if (!QTest::qWaitFor([other] { return !other->isVisible(); }))
        return false;
    editor->activateWindow();
    return QTest::qWaitForWindowActive(editor);
}

int tst_personpanel::rowOfGuest(DlgEditReservation *editor, int guest)
{
    auto *persons = qobject_cast<ReservationPersonenModel *>(editor->personsTable()->model());
    for (int row = 0; persons && row < persons->rowCount(); ++row) {
        if (persons->guestId(row) == guest)
            return row;
    }
    return -1;
}

QString tst_personpanel::serverGuest(int guest, const QString &column) const
{
    return m_station->serverValue("SELECT IFNULL(" + column + ", '') FROM tgast WHERE gast_id=?", {guest}).toString();
}

void tst_personpanel::execBoth(const QString &sql, const QVariantList &values)
{
    QVERIFY(m_station->serverExec(sql, values));
    QVERIFY(db()->ExecSQL(sql, values));
}

void tst_personpanel::sameNameGuestsStayApart_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("bySet");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de, Set") << "de" << true << 100;
    QTest::newRow("en, Ok") << "en" << false << 104;
}

// Father and son, both "Berg, Jan", one on each bed: the passport number
// typed for the son's person goes to the son alone, and each bed keeps its
// guest.
void tst_personpanel::sameNameGuestsStayApart()
{
    QFETCH(QString, language);
    QFETCH(bool, bySet);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int father = storeGuest("Berg", "Jan", 19600301);
    const int son = storeGuest("Berg", "Jan", 19900301);
    QVERIFY(father > 0 && son > 0);
    const int resNr = ownReservation(0, dayOffset, {father, son});
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    clickPerson(editor, rowOfGuest(editor, son));
    QCOMPARE(editor->selectedPersonRow(), rowOfGuest(editor, son));
    QCOMPARE(field<QPushButton>(editor, "pushButtonPersonSet")->text(), DlgEditReservation::tr("Update"));
    auto *passport = field<QLineEdit>(editor, "lineEditPersonPassnummer");
    QTest::mouseClick(passport, Qt::LeftButton);
    QTest::keyClicks(passport, "C01X00T47");
    if (bySet)
        QTest::mouseClick(field<QPushButton>(editor, "pushButtonPersonSet"), Qt::LeftButton);
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());

    QCOMPARE(serverGuest(son, "pass_nummer"), QString("C01X00T47"));
    QCOMPARE(serverGuest(son, "geburtsdatum"), QString("19900301"));
    QCOMPARE(serverGuest(father, "pass_nummer"), QString());
    QCOMPARE(serverGuest(father, "geburtsdatum"), QString("19600301"));
    QCOMPARE(m_station->serverValue("SELECT group_concat(p.id_gast) FROM (SELECT tperson.id_gast FROM tperson JOIN "
                                    "treservation ON id_reservation=reservation_id WHERE res_nr=? ORDER BY "
                                    "person_id) p",
                                    {resNr})
                 .toString(),
             QString("%1,%2").arg(father).arg(son));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name='Berg' AND vorname='Jan' AND gast_id>=?",
                                    {father})
                 .toInt(),
             2);
}

void tst_personpanel::panelExpiryIsADate_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused, the stored expiry stays
    QTest::addColumn<int>("dayOffset");
    int offset = 110;
    QTest::newRow("de: 31 June") << "de" << "31.06.2030" << "" << (offset += 4);
    QTest::newRow("de: day and month only") << "de" << "1005" << "" << (offset += 4);
    QTest::newRow("de: two-digit year ahead") << "de" << "01.02.47" << "01.02.2047" << (offset += 4);
    QTest::newRow("de: a date") << "de" << "30.09.2031" << "30.09.2031" << (offset += 4);
    QTest::newRow("en: 31 June") << "en" << "31/06/2030" << "" << (offset += 4);
    QTest::newRow("en: day and month only") << "en" << "1005" << "" << (offset += 4);
    QTest::newRow("en: two-digit year ahead") << "en" << "01/02/47" << "01.02.2047" << (offset += 4);
}

// The document's expiry typed into the person panel is checked as the guest
// details window checks it: a real date with its year, whose two-digit year
// lies ahead. A refused one is said, stays typed and is not stored.
void tst_personpanel::panelExpiryIsADate()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int expirySetting =
        db()->QueryValue("SELECT value FROM thostelsetting WHERE key='ScannerFieldExpireDate'").toInt();
    QVERIFY(expirySetting > 10);
    const QString column = QStringLiteral("feld%1").arg(expirySetting % 10);
    const int guest = storeGuest("Kalt", "Eva", 19800101);
    QVERIFY(guest > 0);
    execBoth("INSERT INTO tgastdetail (id_gast, id_detailtyp, " + column + ") VALUES (?, ?, '12.04.2028')",
             {guest, expirySetting / 10});
    const int resNr = ownReservation(2, dayOffset, {guest});
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    clickPerson(editor, 0);
    QCOMPARE(editor->selectedPersonRow(), 0);
    const QString shown = QDate(2028, 4, 12).toString(language == "de" ? "dd.MM.yyyy" : "dd/MM/yyyy");
    QLineEdit *expiry = nullptr;
    for (const char *name : {"lineEditPersonMore1", "lineEditPersonMore2"}) {
        if (field<QLineEdit>(editor, name)->text() == shown)
            expiry = field<QLineEdit>(editor, name);
    }
    QVERIFY(expiry);
    QTest::mouseClick(expiry, Qt::LeftButton);
    QTest::keyClick(expiry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(expiry, typed);
    m_station->answers().questions.clear();
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonPersonSet"), Qt::LeftButton);
    const QString detail = m_station
                               ->serverValue("SELECT " + column + " FROM tgastdetail WHERE id_gast=? AND id_detailtyp=?",
                                             {guest, expirySetting / 10})
                               .toString();
    if (stored.isEmpty()) {
        QCOMPARE(m_station->answers().shown().size(), 1);
        QCOMPARE(m_station->answers().shown().first().text, DlgEditGuestDetails::tr("ExpiryNotADate %1").arg(typed));
        QCOMPARE(expiry->text(), typed);
        QVERIFY(expiry->hasFocus());
        QCOMPARE(detail, QString("12.04.2028"));
        return;
    }
    QVERIFY(m_station->answers().shown().isEmpty());
    QCOMPARE(detail, stored);
}

void tst_personpanel::newBookingAsksForItsMainGuestFirst_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de") << "de" << 150;
    QTest::newRow("en") << "en" << 156;
}

// A new booking from the grid has no main guest yet: its guest line says
// that Ok and the persons' guests need one. A person's age group is set,
// but no guest is typed for a bed before the main guest and typed again as
// the main guest. Once the main guest is made, the persons are hers and the
// register holds her once.
void tst_personpanel::newBookingAsksForItsMainGuestFirst()
{
    QFETCH(QString, language);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const QString name = "Neubuch" + language;
    QVERIFY(moCommon::instance()->NewReservation(m_station->firstDay().addDays(dayOffset), 2,
                                                 m_station->beds().mid(4, 2)));
    DlgEditReservation *editor = m_editors->last();
    QVERIFY(editor && editor->isVisible());
    const int resNr = editor->reservationNumber();
    QVERIFY(resNr > 0);
    auto *guestLine = field<QLineEdit>(editor, "lineEditGuest");
    QCOMPARE(guestLine->text(), QString());
    QCOMPARE(guestLine->placeholderText(), DlgEditReservation::tr("MainGuestNeeded"));
    QVERIFY(guestLine->placeholderText() != "MainGuestNeeded");
    QVERIFY(!field<QPushButton>(editor, "pushButtonOk")->isEnabled());
    clickPerson(editor, 0);
    QCOMPARE(editor->selectedPersonRow(), 0);
    QVERIFY(field<QGroupBox>(editor, "groupBoxPersonen")->isEnabled());
    QVERIFY(field<QComboBox>(editor, "comboBoxPersonAltersgruppe")->isEnabled());
    for (const char *guestField : {"lineEditPersonName", "lineEditPersonVorname", "lineEditPersonPassnummer",
                                   "pushButtonPersonSet", "pushButtonPersonLookUp", "pushButtonPersonEdit"})
        QVERIFY2(!field<QWidget>(editor, guestField)->isEnabled(), guestField);
    // So it stays when an age group is changed, which refreshes the persons.
    clickPerson(editor, 1);
    auto *ageGroup = field<QComboBox>(editor, "comboBoxPersonAltersgruppe");
    QVERIFY(ageGroup->count() > 1);
    ageGroup->setCurrentIndex(ageGroup->count() - 1);
    QVERIFY(!field<QLineEdit>(editor, "lineEditPersonName")->isEnabled());
    QVERIFY(!field<QPushButton>(editor, "pushButtonOk")->isEnabled());

    QTest::mouseClick(field<QPushButton>(editor, "pushButtonGuestNew"), Qt::LeftButton);
    const QList<DlgEditGstPtr *> holders = moCommon::instance()->guestHolders();
    QVERIFY(!holders.isEmpty() && holders.last()->editor());
    DlgEditGuest *guestEditor = holders.last()->editor();
    QTest::keyClicks(field<QLineEdit>(guestEditor, "lineEditName"), name);
    QTest::keyClicks(field<QLineEdit>(guestEditor, "lineEditVorname"), "Hanna");
    if (auto *email = qobject_cast<QLineEdit *>(guestEditor->details()->fieldInput(5)))
        QTest::keyClicks(email, name.toLower() + "@example.org");
    QTest::mouseClick(field<QPushButton>(guestEditor, "pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!guestEditor->isVisible());
    const int guest = editor->reservationRecord().value("id_gast").toInt();
    QVERIFY(guest > 0);
    QVERIFY(field<QPushButton>(editor, "pushButtonOk")->isEnabled());
    clickPerson(editor, 1);
    QCOMPARE(editor->selectedPersonRow(), 1);
    QVERIFY(field<QLineEdit>(editor, "lineEditPersonName")->isEnabled());
    QCOMPARE(field<QLineEdit>(editor, "lineEditPersonName")->text(), name);

    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name=?", {name}).toInt(), 1);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation=reservation_id"
                                    " WHERE res_nr=? AND tperson.id_gast=?",
                                    {resNr, guest})
                 .toInt(),
             2);
}

void tst_personpanel::arrivalHalfTypedWaitsForAnotherWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typedFormat"); // half the date, typed before the other window comes up
    QTest::addColumn<QString>("restFormat");  // the rest, typed after it
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("en: day and month") << "en" << "d/M" << "/yyyy" << 170;
    QTest::newRow("de: day") << "de" << "d" << ".M.yyyy" << 180;
}

// Half the arrival typed, and another editor comes up: the stay neither
// moves nor is repriced, and the editor has no change. Back in the field the
// receptionist types on, Tab takes the whole date, and the server books it.
void tst_personpanel::arrivalHalfTypedWaitsForAnotherWindow()
{
    QFETCH(QString, language);
    QFETCH(QString, typedFormat);
    QFETCH(QString, restFormat);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    const int resNr = ownReservation(7, dayOffset, {guest});
    const int otherNr = ownReservation(8, dayOffset, {guest});
    QVERIFY(resNr > 0 && otherNr > 0);
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    const QDate moved = arrival.addDays(3);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    const QString title = editor->windowTitle();
    QLineEdit *arrivalText = clDateTyping::textOf(field<QWidget>(editor, "dateEditArrival"));
    QLineEdit *departureText = clDateTyping::textOf(field<QWidget>(editor, "dateEditDeparture"));
    const QString departureBefore = departureText->text();
    const QString total = field<QLineEdit>(editor, "lineEditPreiseTotal")->text();
    QVERIFY(clEditorDriver::enterField(arrivalText, false));
    QTest::keyClick(arrivalText, Qt::Key_A, Qt::ControlModifier);
    const QString typed = moved.toString(typedFormat);
    QTest::keyClicks(arrivalText, typed);

    DlgEditReservation *other = anotherEditorOver(editor, otherNr);
    QVERIFY(other);
    QCOMPARE(arrivalText->text(), typed);
    QCOMPARE(departureText->text(), departureBefore);
    QCOMPARE(editor->windowTitle(), title);
    QVERIFY(!editor->isModified());
    QCOMPARE(editor->reservationRecord().value("ankunft").toString(), dateKeyText(arrival));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseTotal")->text(), total);
    QVERIFY(backFrom(other, editor));
    QVERIFY(arrivalText->hasFocus());
    QTest::keyClicks(arrivalText, moved.toString(restFormat));
    QTest::keyClick(arrivalText, Qt::Key_Tab);
    QCOMPARE(field<clDateEditWithPopup>(editor, "dateEditArrival")->date(), moved);
    QCOMPARE(field<clDateEditWithPopup>(editor, "dateEditDeparture")->date(), moved.addDays(2));
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "ankunft").toString(), dateKeyText(moved));
    QCOMPARE(serverColumn(resNr, "abreise").toString(), dateKeyText(moved.addDays(2)));
}

// The first digit of twelve nights typed, and another editor comes up: the
// stay neither moves nor is repriced, and the editor has no change. Back in
// the field the receptionist types the second digit and presses Escape: the
// nights not yet taken are asked about as a change, and Yes books them.
void tst_personpanel::nightsHalfTypedWaitForAnotherWindow()
{
    const int dayOffset = 240;
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    const int resNr = ownReservation(7, dayOffset, {guest});
    const int otherNr = ownReservation(8, dayOffset, {guest});
    QVERIFY(resNr > 0 && otherNr > 0);
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QLineEdit *departureText = clDateTyping::textOf(field<QWidget>(editor, "dateEditDeparture"));
    const QString departureBefore = departureText->text();
    const QString total = field<QLineEdit>(editor, "lineEditPreiseTotal")->text();
    auto *nights = field<QSpinBox>(editor, "spinBoxDuration");
    nights->setFocus(Qt::TabFocusReason);
    nights->selectAll();
    QTest::keyClicks(nights, "1");

    DlgEditReservation *other = anotherEditorOver(editor, otherNr);
    QVERIFY(other);
    QCOMPARE(nights->text(), QString("1"));
    QCOMPARE(departureText->text(), departureBefore);
    QVERIFY(!editor->isModified());
    QCOMPARE(editor->reservationRecord().value("dauer").toInt(), 2);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseTotal")->text(), total);
    QVERIFY(backFrom(other, editor));
    QVERIFY(nights->hasFocus());
    QTest::keyClicks(nights, "2");
    const QString question = DlgEditReservation::tr("MessageCheckSave");
    m_station->answers().answers.insert(question, QMessageBox::Yes);
    QTest::keyClick(nights, Qt::Key_Escape);
    QTRY_VERIFY(!editor->isVisible());
    QVERIFY(!m_station->answers().shown().isEmpty());
    QVERIFY(m_station->answers().shown().first().text.startsWith(question));
    QCOMPARE(serverColumn(resNr, "dauer").toInt(), 12);
    QCOMPARE(serverColumn(resNr, "abreise").toString(), dateKeyText(arrival.addDays(12)));
}

void tst_personpanel::birthDateHalfTypedStaysWithItsMember_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed"); // half of a birth date in 1985
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de") << "de" << "12.03.19" << 250;
    QTest::newRow("en") << "en" << "12/03/19" << 256;
}

// Half a birth date typed over the first member's guest, and the group
// dialog beside the editor takes the focus to show another member: its
// question is left with No, which drops what was typed. The other member's
// guest shows her own birth date, and her passport number set there leaves
// both guests' birth dates as stored.
void tst_personpanel::birthDateHalfTypedStaysWithItsMember()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int first = storeGuest("Kern", "Ida", 19600301);
    const int second = storeGuest("Lenz", "Uwe", 19900301);
    QVERIFY(first > 0 && second > 0);
    const int firstNr = ownReservation(3, dayOffset, {first});
    const int secondNr = ownReservation(4, dayOffset, {second});
    QVERIFY(firstNr > 0 && secondNr > 0);
    DlgEditReservation *editor = m_editors->open(firstNr);
    QVERIFY(editor);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    clickPerson(editor, rowOfGuest(editor, first));
    auto *birth = field<clDateEditWithPopup>(editor, "dateEditPersonGeburtstag");
    QCOMPARE(birth->date(), QDate(1960, 3, 1));
    QLineEdit *birthText = clDateTyping::textOf(birth);
    QVERIFY(clEditorDriver::enterField(birthText, false));
    QTest::keyClick(birthText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(birthText, typed);
    QWidget groupDialog;
    QVERIFY(clDateTyping::showAnotherWindow(groupDialog));
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::No);
    // What the group dialog's choice of another member calls.
    QVERIFY(QMetaObject::invokeMethod(editor, "updateData", Q_ARG(int, secondNr), Q_ARG(bool, false)));
    QCOMPARE(editor->reservationNumber(), secondNr);

    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    clickPerson(editor, rowOfGuest(editor, second));
    QVERIFY(field<QCheckBox>(editor, "checkBoxPersonGeburtstag")->isChecked());
    QCOMPARE(birth->date(), QDate(1990, 3, 1));
    auto *passport = field<QLineEdit>(editor, "lineEditPersonPassnummer");
    QVERIFY(clEditorDriver::enterField(passport, false));
    QTest::keyClicks(passport, "L7734");
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonPersonSet"), Qt::LeftButton);
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverGuest(second, "pass_nummer"), QString("L7734"));
    QCOMPARE(serverGuest(second, "geburtsdatum"), QString("19900301"));
    QCOMPARE(serverGuest(first, "geburtsdatum"), QString("19600301"));
}

void tst_personpanel::escapeOverAnArrivalNotYetTakenAsks_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("de") << "de" << "dd.MM.yyyy" << 190;
    QTest::newRow("en") << "en" << "dd/MM/yyyy" << 196;
}

// A whole arrival typed and Escape pressed before Enter: the question over
// the editor leaves the date untaken, asks about it as a change, and Yes
// saves the stay at the typed date.
void tst_personpanel::escapeOverAnArrivalNotYetTakenAsks()
{
    QFETCH(QString, language);
    QFETCH(QString, format);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    const int resNr = ownReservation(9, dayOffset, {guest});
    QVERIFY(resNr > 0);
    const QDate moved = m_station->firstDay().addDays(dayOffset + 2);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QLineEdit *arrivalText = clDateTyping::textOf(field<QWidget>(editor, "dateEditArrival"));
    QVERIFY(clEditorDriver::enterField(arrivalText, false));
    QTest::keyClick(arrivalText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(arrivalText, moved.toString(format));
    const QString question = DlgEditReservation::tr("MessageCheckSave");
    m_station->answers().answers.insert(question, QMessageBox::Yes);
    QTest::keyClick(arrivalText, Qt::Key_Escape);
    QTRY_VERIFY(!editor->isVisible());
    // The save asks on: the persons' prices on the new dates, the extras.
    QVERIFY(!m_station->answers().shown().isEmpty());
    QVERIFY(m_station->answers().shown().first().text.startsWith(question));
    QCOMPARE(serverColumn(resNr, "ankunft").toString(), dateKeyText(moved));
    QCOMPARE(serverColumn(resNr, "abreise").toString(), dateKeyText(moved.addDays(2)));
}

QTEST_MAIN(tst_personpanel)
#include "tst_personpanel.moc"
