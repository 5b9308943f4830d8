#include "DlgEditReservation.h"
#include "DlgEditResPtr.h"
#include "FaultInjector.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clDateEditWithPopup.h"
#include "clDateTyping.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clKeyIndex.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

// What the user typed or chose in the editor stays with what it was typed
// for while background saves change the record under it, a field the user
// left alone is never written, a stay change brings the extras that go
// with its nights, and money typed is never dropped by a question it was
// not named in. The server's rows show what was stored.
class tst_typedinput : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void priceTypedDuringARemovalStaysWithItsPerson_data();
    void priceTypedDuringARemovalStaysWithItsPerson();
    void promptedPriceDuringARemovalStaysWithItsPerson_data();
    void promptedPriceDuringARemovalStaysWithItsPerson();
    void unsavedAgeGroupIsNotGivenToANewBed();
    void untouchedPanelFieldIsNeverWritten_data();
    void untouchedPanelFieldIsNeverWritten();
    void stayChangeBringsItsExtras_data();
    void stayChangeBringsItsExtras();
    void keysTypedWhileAnotherEditorGoesAreKept_data();
    void keysTypedWhileAnotherEditorGoesAreKept();
    void refusedSaveKeepsThePayment_data();
    void refusedSaveKeepsThePayment();

private:
    // Persons on the first station beds for two nights with the main guest,
    // priced 20.00, 21.00, ... each, of the first age group; extra: further
    // record keys.
    int freshReservation(int persons, const clDict &extra = {});
    QDate arrivalOf(int resNr);
    QVariant ageGroup(int position);
    QVariant extraOf(const QString &code);
    // Bed, gender, age group and price of each stored person, by bed.
    QStringList serverPersons(int resNr);
    QString serverQuantity(int resNr, const QString &code);
    void clickRow(DlgEditReservation *editor, int row);
    QStringList shownTexts() const;

    int m_dayOffset = 0;
};

int tst_typedinput::freshReservation(int persons, const clDict &extra)
{
    m_dayOffset += 10;
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict record = m_station->newRecord(0, persons, m_dayOffset, 2, guest);
    for (clKeyIndex i; record.contains("preis" + i.text()); i++) {
        record.insert("preis" + i.text(), QString("%1.00").arg(20 + i.number()));
        record.insert("id_alterskat" + i.text(), ageGroup(0));
    }
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        record.insert(it.key(), it.value());
    return db()->UpdateReservation(record, 0);
}

QDate tst_typedinput::arrivalOf(int resNr)
{
    return QDate::fromString(serverColumn(resNr, "ankunft").toString(), "yyyyMMdd");
}

QVariant tst_typedinput::ageGroup(int position)
{
    return m_station->serverValue("SELECT alterskat_id FROM talterskat ORDER BY pos LIMIT 1 OFFSET ?", {position});
}

QVariant tst_typedinput::extraOf(const QString &code)
{
    return m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel=?", {code});
}

QStringList tst_typedinput::serverPersons(int resNr)
{
    return m_station
        ->serverValue("SELECT group_concat(line, '|') FROM (SELECT DISTINCT id_bett || ' ' || geschlecht || ' '"
                      " || id_alterskat || ' ' || printf('%.2f', tperson.preis) AS line FROM tperson JOIN tbelegung ON"
                      " id_person=person_id JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?"
                      " ORDER BY id_bett)",
                      {resNr})
        .toString()
        .split('|');
}

QString tst_typedinput::serverQuantity(int resNr, const QString &code)
{
    return clDecimalString::roundDefault(
        m_station
            ->serverValue("SELECT ifnull(anzahl, 0) FROM tzusatz_x_reservation JOIN treservation"
                          " ON id_reservation=reservation_id WHERE res_nr=? AND id_zusatzleistung=?",
                          {resNr, extraOf(code)})
            .toString());
}

void tst_typedinput::clickRow(DlgEditReservation *editor, int row)
{
    ReservationPersonenView *view = editor->personsTable();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

QStringList tst_typedinput::shownTexts() const
{
    QStringList texts;
    for (const clMessageQuestion &question : m_station->answers().shown())
        texts << question.text;
    return texts;
}

void tst_typedinput::priceTypedDuringARemovalStaysWithItsPerson_data()
{
    QTest::addColumn<int>("finish");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

// Three persons; "-" on the first while the server is slow; the second
// chosen and 30 typed into its price while the removal waits. The removal
// renumbers the rows: the field keeps 30, and the key that finishes it
// gives 30 to the second person, which Ok stores; the third keeps its price.
void tst_typedinput::priceTypedDuringARemovalStaysWithItsPerson()
{
    QFETCH(int, finish);
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(3);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    m_station->faults().delayAnswer(400, 1, "updatereservation.php");
    ReservationPersonenView *view = editor->personsTable();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(clEditorDriver::rowOfBed(editor, beds.at(0)), 0));
    QTest::keyClicks(view, "-");
    clickRow(editor, clEditorDriver::rowOfBed(editor, beds.at(1)));
    auto *price = editor->findChild<QLineEdit *>("lineEditPersonPrice");
    QCOMPARE(price->text(), QString("21.00"));
    QVERIFY(clEditorDriver::enterField(price, false));
    price->selectAll();
    QTest::keyClicks(price, "30");
    QCOMPARE(view->model()->rowCount(), 3);

    QTRY_COMPARE(view->model()->rowCount(), 2);
    QCOMPARE(price->text(), QString("30"));
    QTest::keyClick(price, Qt::Key(finish));
    QCOMPARE(clEditorDriver::rowOfBed(editor, beds.at(1)), editor->selectedPersonRow());
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    const QString adult = ageGroup(0).toString();
    QCOMPARE(serverPersons(resNr), (QStringList{QString("%1 2 %2 30.00").arg(beds.at(1)).arg(adult),
                                                QString("%1 2 %2 22.00").arg(beds.at(2)).arg(adult)}));
}

void tst_typedinput::promptedPriceDuringARemovalStaysWithItsPerson_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<int>("asked");
    QTest::newRow("p on the row") << true << 1;
    QTest::newRow("price from the menu") << false << 1;
    QTest::newRow("p on the person removed meanwhile") << true << 0;
}

// Three persons; the first removed from the menu while the server is slow;
// then the price of the second (or of the first) asked with "p" or the
// menu, and answered 33 after the removal has renumbered the rows: the
// second person costs 33, the third keeps its price; a price asked for the
// person removed goes nowhere, and the user is told.
void tst_typedinput::promptedPriceDuringARemovalStaysWithItsPerson()
{
    QFETCH(bool, byKey);
    QFETCH(int, asked);
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(3);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    m_station->faults().delayAnswer(400, 1, "updatereservation.php");
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(0)), ReservationPersonenView::RemoveBed);
    ReservationPersonenView *view = editor->personsTable();
    QCOMPARE(view->model()->rowCount(), 3);
    bool renumbered = false;
    clEditorDriver::whenModal(this, "DlgInput", [&](QWidget *dialog) {
        renumbered = QTest::qWaitFor([view] { return view->model()->rowCount() == 2; });
        auto *amount = dialog->findChild<QLineEdit *>("lineEdit");
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, "33");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    const int row = clEditorDriver::rowOfBed(editor, beds.at(asked));
    if (byKey) {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, 0));
        QTest::keyClicks(view, "p");
    } else {
        clEditorDriver::chooseFromMenu(editor, row, ReservationPersonenView::Price);
    }
    QVERIFY(renumbered);
    const QString secondPrice = asked == 1 ? "33" : "21.00";
    const clReservationDict shown = editor->reservationRecord();
    QStringList prices;
    for (clKeyIndex i; shown.contains("person_id" + i.text()); i++)
        prices << QString("%1 %2").arg(shown.value("id_bett" + i.text()).toInt()).arg(shown.value("preis" + i.text()).toString());
    prices.sort();
    QCOMPARE(prices, (QStringList{QString("%1 %2").arg(beds.at(1)).arg(secondPrice), QString("%1 22.00").arg(beds.at(2))}));
    QVERIFY(!shown.contains("preis2"));
    QCOMPARE(shownTexts().contains(ReservationPersonenView::tr("PricePersonGone %1").arg("33")), asked == 0);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    const QString adult = ageGroup(0).toString();
    QCOMPARE(serverPersons(resNr), (QStringList{QString("%1 2 %2 %3.00").arg(beds.at(1)).arg(adult, secondPrice.left(2)),
                                                QString("%1 2 %2 22.00").arg(beds.at(2)).arg(adult)}));
}

// One adult; its age group chosen "child" and not saved; a bed added with
// "+": the new person is an adult at the adult's price of its bed, as the
// person before it is stored. Closed with "No", the server holds two adults.
void tst_typedinput::unsavedAgeGroupIsNotGivenToANewBed()
{
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(1);
    QVERIFY(resNr > 0);
    const QDate arrival = arrivalOf(resNr);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    clickRow(editor, 0);
    auto *ageGroups = editor->findChild<QComboBox *>("comboBoxPersonAltersgruppe");
    const int child = ageGroups->findData(ageGroup(1));
    QVERIFY(child >= 0);
    ageGroups->setCurrentIndex(child);
    QCOMPARE(editor->reservationRecord().value("id_alterskat0"), ageGroup(1));

    const QString label = clEditorDriver::bedLabel(beds.at(1));
    clEditorDriver::whenModal(this, "DlgEditBedList", [label](QWidget *dialog) {
        auto *list = dialog->findChild<QTableView *>("tableViewBedList");
        const QModelIndexList found =
            list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, label, 1, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        list->setCurrentIndex(found.first());
        QTest::keyClick(list, Qt::Key_Space);
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    clEditorDriver::chooseFromMenu(editor, 0, ReservationPersonenView::AddBed);
    QTRY_COMPARE(serverPersons(resNr).size(), 2);
    const QString adult = ageGroup(0).toString();
    const QString adultStay = clDecimalString::add(m_station->serverTablePrice(beds.at(1), arrival),
                                                   m_station->serverTablePrice(beds.at(1), arrival.addDays(1)));
    const QString adultPrice = clDB::NightlyMean(clDecimalString::roundDefault(adultStay), 2);
    QCOMPARE(serverPersons(resNr).last(), QString("%1 2 %2 %3").arg(beds.at(1)).arg(adult, adultPrice));
    QCOMPARE(serverPersons(resNr).first(), QString("%1 2 %2 20.00").arg(beds.at(0)).arg(adult));

    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::No);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonClose"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(serverPersons(resNr), (QStringList{QString("%1 2 %2 20.00").arg(beds.at(0)).arg(adult),
                                                QString("%1 2 %2 %3").arg(beds.at(1)).arg(adult, adultPrice)}));
}

void tst_typedinput::untouchedPanelFieldIsNeverWritten_data()
{
    QTest::addColumn<bool>("changeAgeGroup");
    QTest::newRow("age group of a male without guest") << true;
    QTest::newRow("gender of a child without guest") << false;
}

// Two persons: the first an adult woman with the main guest, the second a
// child, male, without guest. The first shown, then the second; its age
// group made "adult", or its gender "female": Ok stores the one changed
// field, and the other as it was.
void tst_typedinput::untouchedPanelFieldIsNeverWritten()
{
    QFETCH(bool, changeAgeGroup);
    const QList<int> beds = m_station->beds();
    const QVariant adult = ageGroup(0);
    const QVariant child = ageGroup(1);
    const int resNr = freshReservation(2, {{"geschlecht0", 0}, {"geschlecht1", 1}, {"id_alterskat1", child},
                                           {"id_gast1", 0}});
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    clickRow(editor, clEditorDriver::rowOfBed(editor, beds.at(0)));
    clickRow(editor, clEditorDriver::rowOfBed(editor, beds.at(1)));
    auto *gender = editor->findChild<QComboBox *>("comboBoxPersonGeschlecht");
    auto *ageGroups = editor->findChild<QComboBox *>("comboBoxPersonAltersgruppe");
    QCOMPARE(gender->currentIndex(), 1);
    QCOMPARE(ageGroups->currentData(), child);
    if (changeAgeGroup)
        ageGroups->setCurrentIndex(ageGroups->findData(adult));
    else
        gender->setCurrentIndex(0);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    const QStringList stored = serverPersons(resNr);
    QCOMPARE(stored.size(), 2);
    const QStringList second = stored.last().split(' ');
    QCOMPARE(second.at(0).toInt(), beds.at(1));
    QCOMPARE(second.at(1), changeAgeGroup ? QString("1") : QString("0"));
    QCOMPARE(second.at(2), (changeAgeGroup ? adult : child).toString());
    QCOMPARE(stored.first().split(' ').mid(0, 3),
             (QStringList{QString::number(beds.at(0)), "0", adult.toString()}));
}

void tst_typedinput::stayChangeBringsItsExtras_data()
{
    QTest::addColumn<int>("nights");
    QTest::addColumn<QString>("breakfasts");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<QString>("storedBreakfasts");
    QTest::addColumn<QString>("storedTaxes");
    QTest::addColumn<bool>("asked");
    QTest::newRow("lengthened 2 -> 3 at the defaults") << 3 << "4" << false << "6.00" << "6.00" << false;
    QTest::newRow("shortened 2 -> 1 at the defaults") << 1 << "4" << false << "2.00" << "2.00" << false;
    QTest::newRow("lengthened, breakfasts set apart") << 3 << "3" << false << "3.00" << "6.00" << true;
    QTest::newRow("payment alone, breakfasts set apart") << 2 << "3" << true << "3.00" << "4.00" << false;
}

// Two adults for two nights with breakfast, linen and city tax; the nights
// typed, or only "Paid" pressed; Enter on every question. Breakfast and city
// tax at their defaults follow the nights; a quantity the user set apart
// stays and is asked about only when the nights moved its default; a
// payment alone asks nothing.
void tst_typedinput::stayChangeBringsItsExtras()
{
    QFETCH(int, nights);
    QFETCH(QString, breakfasts);
    QFETCH(bool, paid);
    QFETCH(QString, storedBreakfasts);
    QFETCH(QString, storedTaxes);
    QFETCH(bool, asked);
    const int resNr = freshReservation(2, {{"zusatzleistung_id0", extraOf("BF")}, {"z_anzahl0", breakfasts},
                                           {"zusatzleistung_id1", extraOf("LI")}, {"z_anzahl1", 2},
                                           {"zusatzleistung_id2", extraOf("TX")}, {"z_anzahl2", 4}});
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QApplication::setActiveWindow(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    const int questionsBefore = m_editors->defaultsQuestions().size();
    if (nights != 2) {
        auto *spin = editor->findChild<QSpinBox *>("spinBoxDuration");
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(nights));
        QTest::keyClick(spin, Qt::Key_Tab);
        QCOMPARE(editor->reservationRecord().value("dauer").toInt(), nights);
    }
    if (paid) {
        editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPreiseBezahlt"), Qt::LeftButton);
    }
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_editors->defaultsQuestions().size() - questionsBefore, asked ? 1 : 0);
    QCOMPARE(serverColumn(resNr, "dauer").toInt(), nights);
    QCOMPARE(serverQuantity(resNr, "BF"), storedBreakfasts);
    QCOMPARE(serverQuantity(resNr, "TX"), storedTaxes);
    QCOMPARE(serverQuantity(resNr, "LI"), QString("2.00"));
}

void tst_typedinput::refusedSaveKeepsThePayment_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// Offline, 30.00 cash typed into the payments dialog of a reservation whose
// main guest lacks the field the hostel requires: Ok is refused and the
// payment stays; closing names the 30.00, and Enter or Escape keeps it.
// Only "No" drops it.
void tst_typedinput::refusedSaveKeepsThePayment()
{
    QFETCH(int, key);
    const int hostel = moCommon::instance()->hostelId();
    const QVariantList row = {9401, hostel, "Ohnemail", "Olga"};
    const QString insert = "INSERT OR IGNORE INTO tgast (gast_id, id_hostel, name, vorname) VALUES (?, ?, ?, ?)";
    QVERIFY(m_station->serverExec(insert, row));
    QVERIFY(db()->ExecSQL(insert, row));
    const int resNr = freshReservation(1, {{"id_gast", 9401}, {"id_gast0", 9401}});
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    m_station->goOffline(QStringLiteral("test"));
    clEditorDriver::typePayment(editor, "30.00");
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseBezahlt")->text(), QString("30.00"));

    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QVERIFY(editor->isVisible());
    QVERIFY(shownTexts().value(0).startsWith(db()->tr("TestAlwaysMsg:")));
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseBezahlt")->text(), QString("30.00"));

    const QString question = DlgEditReservation::tr("MessageCheckSave");
    m_station->answers().keys.insert(question, key);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonClose"), Qt::LeftButton);
    QVERIFY(editor->isVisible());
    const QString cash = m_station->serverValue("SELECT bezeichnung FROM tzahlungsart ORDER BY pos LIMIT 1").toString();
    const QString asked = shownTexts().last();
    QVERIFY2(asked.startsWith(question) && asked.contains("30.00 " + cash), qPrintable(asked));
    QCOMPARE(m_station->answers().shown().last().defaultButton, int(QMessageBox::Cancel));
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseBezahlt")->text(), QString("30.00"));
    QVERIFY(editor->isModified());

    m_station->answers().keys.clear();
    m_station->answers().answers.insert(question, QMessageBox::No);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonClose"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                               " WHERE res_nr=?",
                               {resNr})
                 .toInt(),
             0);
}

void tst_typedinput::keysTypedWhileAnotherEditorGoesAreKept_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("stayField");
    QTest::newRow("de, arrival stepped") << "de" << "dateEditArrival";
    QTest::newRow("en, arrival stepped") << "en" << "dateEditArrival";
    QTest::newRow("de, nights stepped") << "de" << "spinBoxDuration";
}

// The user steps the stay of one editor with three presses of Up while
// another editor goes (a closed one goes a moment after its close, all go
// at a logout). The keys are already on their way when it goes: each of
// them steps the stay, and the server stores the stay they made.
void tst_typedinput::keysTypedWhileAnotherEditorGoesAreKept()
{
    QFETCH(QString, language);
    QFETCH(QString, stayField);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int goneNr = freshReservation(1);
    const int resNr = freshReservation(1);
    QVERIFY(goneNr > 0 && resNr > 0);
    DlgEditReservation *gone = m_editors->open(goneNr);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(gone && editor);
    DlgEditResPtr *goneHolder = nullptr;
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders()) {
        if (holder->holds(gone))
            goneHolder = holder;
    }
    QVERIFY(goneHolder);
    const bool arrival = stayField == "dateEditArrival";
    auto *stay = editor->findChild<QWidget *>(stayField);
    QWidget *typed = arrival ? clDateTyping::textOf(stay) : stay->findChild<QLineEdit *>();
    QVERIFY(typed);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    typed->setFocus(Qt::TabFocusReason);
    // The whole date selected, Up steps its first part, the day.
    if (arrival)
        clDateTyping::textOf(stay)->selectAll();
    const QDate shownArrival = arrivalOf(resNr);
    for (int press = 0; press < 3; ++press) {
        QCoreApplication::postEvent(typed, new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
        QCoreApplication::postEvent(typed, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier));
    }
    goneHolder->destroyNow();
    const QDate newArrival = arrival ? shownArrival.addDays(3) : shownArrival;
    const int newNights = arrival ? 2 : 5;
    QTRY_COMPARE(editor->findChild<QSpinBox *>("spinBoxDuration")->value(), newNights);
    QTRY_COMPARE(editor->findChild<clDateEditWithPopup *>("dateEditDeparture")->date(), newArrival.addDays(newNights));
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), 20000);
    QCOMPARE(arrivalOf(resNr), newArrival);
    QCOMPARE(serverColumn(resNr, "dauer").toInt(), newNights);
}

QTEST_MAIN(tst_typedinput)
#include "tst_typedinput.moc"
