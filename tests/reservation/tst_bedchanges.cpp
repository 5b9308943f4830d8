#include "DlgEditBedList.h"
#include "DlgEditReservation.h"
#include "DlgInput.h"
#include "FaultInjector.h"
#include "RequestJournal.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clDateEditWithPopup.h"
#include "clBedNights.h"
#include "clDB.h"
#include "clDateTyping.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clKeyIndex.h"
#include "clReplayStation.h"
#include "clTestUser.h"
#include "moCommon.h"
#include "sqlText.h"
#include "shownDate.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

// The editor's bed commands against the local booking server: the bed list,
// moving and splitting a bed off, and removals saved in the background. Each
// case checks the editor's record and what the server stored.
class tst_bedchanges : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void bedCommands_data();
    void bedCommands();
    void bedTakenWhileChosenIsRefused_data();
    void bedTakenWhileChosenIsRefused();
    void bedBookedUnseenIsNamed_data();
    void bedBookedUnseenIsNamed();
    void nightBookedUnseenIsNamedAtOk();
    void quickRemovalsKeepTheEditsMadeMeanwhile();
    void okDuringRemovalsBooksThePaymentOnce();
    void failedRemovalKeepsThePerson();
    void closingWhileARemovalRuns();
    void failedSplitRestoresTheSource();
    void panelFollowsThePerson_data();
    void panelFollowsThePerson();
    void splitTwoOfFourIntoTheGroup();
    void splitKeepsAFractionalQuantity();
    void typedValuesWaitForTheUsersSave_data();
    void typedValuesWaitForTheUsersSave();
    void removalLeavesUnsavedPaymentsToTheClose_data();
    void removalLeavesUnsavedPaymentsToTheClose();
    void typedStayWaitsForTheUsersSave_data();
    void typedStayWaitsForTheUsersSave();
    void removalTakesThePersonsExtras_data();
    void removalTakesThePersonsExtras();
    void typedQuantityOutlivesABedChange_data();
    void typedQuantityOutlivesABedChange();
    void typedMoveWaitsForTheUsersSave();
    void panelKeepsItsPersonThroughASlowRemoval();
    void keysOnTheMoveToAnotherPriceCategoryKeep();
    void splitSharesAQuantityChangedElsewhere();
    void splitMovesTheCreditToThePart_data();
    void splitMovesTheCreditToThePart();
    void splitGivenUpMovesNoCredit_data();
    void splitGivenUpMovesNoCredit();
    void removalKeptOverAQuantityChangedElsewhere_data();
    void removalKeptOverAQuantityChangedElsewhere();

private:
    // Three persons on the first three station beds for two nights, priced
    // 20.00, 21.00 and 22.00, the second with its own prices per night, and
    // a payment of 15.00; lateCheckOuts of the extra without default.
    int freshReservation(int persons, const QString &lateCheckOuts = QString(), bool adults = false);
    // On the server and in the station's replica.
    void execBoth(const QString &sql, const QVariantList &values);
    // The third night of the next fresh reservation costs 40.00 more.
    void dearerThirdNight();
    QDate arrivalOfFresh() const;
    int lateCheckOutId();
    int serverExtraCount(int resNr);
    QString serverLateCheckOuts(int resNr);
    void typeLateCheckOuts(DlgEditReservation *editor, const QString &typed);
    void typeQuantity(DlgEditReservation *editor, int extra, const QString &typed);
    // Adults for two nights with the extras booked as given by code.
    int adultsWithExtras(const QMap<QString, QString> &booked, int persons = 2);
    QVariant extraOf(const QString &code);
    QString serverQuantity(int resNr, const QString &code);
    static QString quantityIn(const clReservationDict &record, const QVariant &extra);
    // True when the editor took the nights typed.
    bool typeNights(DlgEditReservation *editor, int typed);
    // meanwhile runs while the list or the choice is open, before it is confirmed.
    void answerBedCommand(int command, const QList<int> &touched, const std::function<void()> &meanwhile = {});
    // What the user is told of a bed booked at another station on a night.
    QString bookedElsewhere(int bed, const QDate &night);
    QVariant reservationValue(int resNr, const QString &column);
    QList<int> serverBeds(int resNr);
    int serverNights(int resNr);
    QString serverPrice(int resNr, int bed);
    QString serverNightPrices(int resNr, int bed);
    int serverPayments(int resNr);
    // The sum of the payments stored on the reservation, and of those of a
    // credit moved (no payment type).
    QString serverPaid(int resNr, bool movedOnly = false);
    QString serverNet(int resNr);
    static QList<int> recordBeds(const clReservationDict &record);
    QList<int> bedsAt(const QList<int> &offsets) const;

    // Each fresh reservation gets its own ten days after the station's first
    // day; the server's calendar ends two years from today, some 230 days
    // after that first day.
    int m_dayOffset = 0;
    // The tests of prices and extras, and those added after them, take the
    // days between: priced, well before the end of the server's calendar,
    // which the ten-day steps above reach.
    int m_typedStayOffset = -5;
};

void tst_bedchanges::init()
{
    clEditorTestCase::init();
    m_station->faults().clear();
}

int tst_bedchanges::freshReservation(int persons, const QString &lateCheckOuts, bool adults)
{
    m_dayOffset += 10;
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict record = m_station->newRecord(0, persons, m_dayOffset, 2, guest);
    for (clKeyIndex i; record.contains("preis" + i.text()); i++) {
        record.insert("preis" + i.text(), QString("%1.00").arg(20 + i.number()));
        if (adults)
            record.insert("id_alterskat" + i.text(),
                          m_station->serverValue("SELECT alterskat_id FROM talterskat ORDER BY pos"));
    }
    record.insert("pricePerNight1", "[20.50,21.50]");
    record = m_station->withPayment(record, "15.00", "Anzahlung");
    if (!lateCheckOuts.isEmpty()) {
        record.insert("zusatzleistung_id0", lateCheckOutId());
        record.insert("z_anzahl0", lateCheckOuts);
    }
    return db()->UpdateReservation(record, 0);
}

void tst_bedchanges::execBoth(const QString &sql, const QVariantList &values)
{
    QVERIFY(m_station->serverExec(sql, values));
    QVERIFY(db()->ExecSQL(sql, values));
}

QDate tst_bedchanges::arrivalOfFresh() const
{
    return m_station->firstDay().addDays(m_dayOffset + 10);
}

void tst_bedchanges::dearerThirdNight()
{
    const QDate third = arrivalOfFresh().addDays(2);
    const QVariant group = m_station->serverValue("SELECT id_preis_gr FROM tdatum WHERE datum=?",
                                                  {dateKeyText(third).toInt()});
    execBoth("INSERT OR REPLACE INTO tpreis (id_preis_gr, id_preiskat, belegung, id_alterskat, preis)"
             " SELECT 9911, id_preiskat, belegung, id_alterskat, printf('%.2f', preis + 40)"
             " FROM tpreis WHERE id_preis_gr=?",
             {group});
    execBoth("UPDATE tdatum SET id_preis_gr=9911 WHERE datum=?", {dateKeyText(third).toInt()});
}

int tst_bedchanges::lateCheckOutId()
{
    return m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='LC'").toInt();
}

int tst_bedchanges::serverExtraCount(int resNr)
{
    return serverLateCheckOuts(resNr).toInt();
}

QString tst_bedchanges::serverLateCheckOuts(int resNr)
{
    return m_station
        ->serverValue("SELECT anzahl FROM tzusatz_x_reservation JOIN treservation ON "
                      "id_reservation=reservation_id WHERE res_nr=? AND id_zusatzleistung=?",
                      {resNr, lateCheckOutId()})
        .toString();
}

// Types the quantity of late check-outs into the extras table and leaves
// the cell, as the user does; nothing is saved.
void tst_bedchanges::typeLateCheckOuts(DlgEditReservation *editor, const QString &typed)
{
    typeQuantity(editor, lateCheckOutId(), typed);
}

// Double-clicked, the quantity cell of the extra takes what is typed.
void tst_bedchanges::typeQuantity(DlgEditReservation *editor, int extra, const QString &typed)
{
    int row = -1;
    for (clKeyIndex j; editor->reservationRecord().contains("zusatzleistung_id" + j.text()); j++) {
        if (editor->reservationRecord().value("zusatzleistung_id" + j.text()).toInt() == extra)
            row = j.number();
    }
    QVERIFY(row >= 0);
    auto *table = editor->findChild<QTableView *>("tableViewZusatzleistungen");
    QVERIFY(table->isVisible());
    table->scrollTo(table->model()->index(row, 1));
    const QPoint centre = table->visualRect(table->model()->index(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    auto *cell = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(cell);
    cell->selectAll();
    QTest::keyClicks(cell, typed);
    QTest::keyClick(cell, Qt::Key_Return);
    QTRY_COMPARE(editor->reservationRecord().value("z_anzahl" + QString::number(row)).toString(),
                 QString(typed).replace(',', '.'));
}

int tst_bedchanges::adultsWithExtras(const QMap<QString, QString> &booked, int persons)
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict record = m_station->newRecord(0, persons, m_dayOffset, 2, guest);
    const QVariant adult = m_station->serverValue("SELECT alterskat_id FROM talterskat ORDER BY pos");
    for (clKeyIndex i; record.contains("preis" + i.text()); i++)
        record.insert("id_alterskat" + i.text(), adult);
    int j = 0;
    for (auto it = booked.cbegin(); it != booked.cend(); ++it, ++j) {
        record.insert("zusatzleistung_id" + QString::number(j), extraOf(it.key()));
        record.insert("z_anzahl" + QString::number(j), it.value());
    }
    return db()->UpdateReservation(record, 0);
}

QVariant tst_bedchanges::extraOf(const QString &code)
{
    return m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel=?", {code});
}

QString tst_bedchanges::serverQuantity(int resNr, const QString &code)
{
    return clDecimalString::roundDefault(
        m_station
            ->serverValue("SELECT anzahl FROM tzusatz_x_reservation JOIN treservation ON id_reservation=reservation_id"
                          " WHERE res_nr=? AND id_zusatzleistung=?",
                          {resNr, extraOf(code)})
            .toString());
}

QString tst_bedchanges::quantityIn(const clReservationDict &record, const QVariant &extra)
{
    for (clKeyIndex j; record.contains("zusatzleistung_id" + j.text()); j++) {
        if (record.value("zusatzleistung_id" + j.text()) == extra)
            return clDecimalString::roundDefault(record.value("z_anzahl" + j.text()).toString());
    }
    return QString();
}

bool tst_bedchanges::typeNights(DlgEditReservation *editor, int typed)
{
    // The question about set prices comes when the field is left, which
    // needs the editor to be the active window.
    QApplication::setActiveWindow(editor);
    if (!QTest::qWaitForWindowActive(editor))
        return false;
    auto *nights = editor->findChild<QSpinBox *>("spinBoxDuration");
    nights->setFocus();
    nights->selectAll();
    QTest::keyClicks(nights, QString::number(typed));
    QTest::keyClick(nights, Qt::Key_Tab);
    return editor->reservationRecord().value("dauer").toInt() == typed;
}

QVariant tst_bedchanges::reservationValue(int resNr, const QString &column)
{
    return m_station->serverValue("SELECT " + column + " FROM treservation WHERE res_nr=?", {resNr});
}

QList<int> tst_bedchanges::serverBeds(int resNr)
{
    QList<int> beds;
    const QString list = m_station
                             ->serverValue("SELECT group_concat(id_bett) FROM (SELECT DISTINCT id_bett "
                                           "FROM tbelegung JOIN tperson ON id_person=person_id JOIN "
                                           "treservation ON id_reservation=reservation_id WHERE res_nr=? "
                                           "ORDER BY id_bett)",
                                           {resNr})
                             .toString();
    for (const QString &bed : list.split(',', Qt::SkipEmptyParts))
        beds << bed.toInt();
    return beds;
}

int tst_bedchanges::serverNights(int resNr)
{
    return m_station
        ->serverValue("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id JOIN "
                      "treservation ON id_reservation=reservation_id WHERE res_nr=?",
                      {resNr})
        .toInt();
}

QString tst_bedchanges::serverPrice(int resNr, int bed)
{
    return m_station
        ->serverValue("SELECT DISTINCT tperson.preis FROM tperson JOIN tbelegung ON id_person=person_id "
                      "JOIN treservation ON id_reservation=reservation_id WHERE res_nr=? AND id_bett=?",
                      {resNr, bed})
        .toString();
}

QString tst_bedchanges::serverNightPrices(int resNr, int bed)
{
    return m_station
        ->serverValue("SELECT wert FROM tresfeldwert JOIN treservation ON id_reservation=reservation_id "
                      "WHERE res_nr=? AND id_resfeldtyp=11 AND resfeldindex=?",
                      {resNr, bed})
        .toString();
}

int tst_bedchanges::serverPayments(int resNr)
{
    return m_station
        ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id "
                      "WHERE res_nr=?",
                      {resNr})
        .toInt();
}

// The persons' prices on the server over the two nights.
QString tst_bedchanges::serverPaid(int resNr, bool movedOnly)
{
    return clDecimalString::roundDefault(
        m_station
            ->serverValue(QString("SELECT printf('%.2f', COALESCE(SUM(betrag), 0)) FROM tzahlung JOIN treservation"
                                  " ON id_reservation=reservation_id WHERE res_nr=?")
                              + (movedOnly ? " AND id_zahlungsart=0" : ""),
                          {resNr})
            .toString());
}

QString tst_bedchanges::serverNet(int resNr)
{
    const QStringList prices = m_station
                                   ->serverValue("SELECT group_concat(tperson.preis, '|') FROM tperson JOIN "
                                                 "treservation ON id_reservation=reservation_id WHERE res_nr=?",
                                                 {resNr})
                                   .toString()
                                   .split('|');
    QString sum = "0";
    for (const QString &price : prices)
        sum = clDecimalString::add(sum, price);
    return clDecimalString::roundDefault(clDecimalString::multiply(sum, "2"));
}

QList<int> tst_bedchanges::recordBeds(const clReservationDict &record)
{
    QList<int> beds;
    for (clKeyIndex i; record.contains("person_id" + i.text()); i++)
        beds << record.value("id_bett" + i.text()).toInt();
    std::sort(beds.begin(), beds.end());
    return beds;
}

QList<int> tst_bedchanges::bedsAt(const QList<int> &offsets) const
{
    QList<int> beds;
    for (int offset : offsets)
        beds << m_station->beds().at(offset);
    std::sort(beds.begin(), beds.end());
    return beds;
}

// Answers the bed list or the choice of a free bed that the command shows:
// the station beds at the offsets touched are ticked, unticked or chosen.
void tst_bedchanges::answerBedCommand(int command, const QList<int> &touched, const std::function<void()> &meanwhile)
{
    const QList<int> beds = m_station->beds();
    using V = ReservationPersonenView;
    if (command == V::AddBed || command == V::EditBedList || command == V::DeleteBeds) {
        QStringList labels;
        for (int offset : touched)
            labels << clEditorDriver::bedLabel(beds.at(offset));
        clEditorDriver::whenModal(this, "DlgEditBedList", [labels, meanwhile](QWidget *dialog) {
            auto *view = dialog->findChild<QTableView *>("tableViewBedList");
            // A bed not listed ends the dialog unconfirmed; the checks after it fail.
            const char *button = "pushButtonOk";
            for (const QString &label : labels) {
                const QModelIndexList found =
                    view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, label, 1, Qt::MatchExactly);
                if (found.isEmpty()) {
                    button = "pushButtonCancel";
                    break;
                }
                view->setCurrentIndex(found.first());
                QTest::keyClick(view, Qt::Key_Space);
            }
            if (meanwhile)
                meanwhile();
            QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
        });
    } else if (command == V::MoveBed) {
        const QString label = clEditorDriver::bedLabel(beds.at(touched.first()));
        clEditorDriver::whenModal(this, "DlgInput", [label, meanwhile](QWidget *dialog) {
            auto *choice = dialog->findChild<QComboBox *>();
            const int entry = choice->findText(label);
            choice->setCurrentIndex(entry);
            if (meanwhile)
                meanwhile();
            QTest::mouseClick(dialog->findChild<QPushButton *>(entry >= 0 ? "pushButtonOk" : "pushButtonCancel"),
                              Qt::LeftButton);
        });
    }
}

void tst_bedchanges::bedCommands_data()
{
    QTest::addColumn<int>("command");
    // Station beds (by offset) ticked or unticked in the bed list, or the
    // target of a move.
    QTest::addColumn<QList<int>>("touched");
    QTest::addColumn<QList<int>>("sourceBeds");
    QTest::addColumn<QList<int>>("partBeds");
    using V = ReservationPersonenView;
    QTest::newRow("add a bed") << int(V::AddBed) << QList<int>{3} << QList<int>{0, 1, 2, 3} << QList<int>();
    QTest::newRow("edit the bed list") << int(V::EditBedList) << QList<int>{1, 3} << QList<int>{0, 2, 3}
                                       << QList<int>();
    QTest::newRow("delete a bed") << int(V::DeleteBeds) << QList<int>{1} << QList<int>{0, 2} << QList<int>();
    QTest::newRow("remove one") << int(V::RemoveBed) << QList<int>() << QList<int>{0, 2} << QList<int>();
    QTest::newRow("move to a free bed") << int(V::MoveBed) << QList<int>{3} << QList<int>{0, 2, 3}
                                        << QList<int>();
    QTest::newRow("split into the group") << int(V::SplitBed) << QList<int>() << QList<int>{0, 2}
                                          << QList<int>{1};
}

// Every command works on the person of the second bed.
void tst_bedchanges::bedCommands()
{
    QFETCH(int, command);
    QFETCH(QList<int>, touched);
    QFETCH(QList<int>, sourceBeds);
    QFETCH(QList<int>, partBeds);
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(3);
    QVERIFY(resNr > 0);
    const int sourceId = reservationValue(resNr, "reservation_id").toInt();
    const int lastBefore = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);

    QString bedName;
    for (int i = 0; editor->reservationRecord().contains("id_bett" + QString::number(i)); ++i)
        if (editor->reservationRecord().value("id_bett" + QString::number(i)).toInt() == beds.at(1))
            bedName = editor->reservationRecord().value("bett-N" + QString::number(i)).toString();
    QVERIFY(!bedName.isEmpty());
    answerBedCommand(command, touched);
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), command);
    using V = ReservationPersonenView;

    // The removal comes back from the worker; everything else is done at once.
    QTRY_COMPARE(recordBeds(editor->reservationRecord()), bedsAt(sourceBeds));
    QCOMPARE(serverBeds(resNr), bedsAt(sourceBeds));
    QCOMPARE(serverNights(resNr), 2 * sourceBeds.size());
    QCOMPARE(serverPrice(resNr, beds.at(0)), QString("20.00"));
    QCOMPARE(serverPrice(resNr, beds.at(2)), QString("22.00"));
    QCOMPARE(serverPayments(resNr), 1);
    if (command == V::AddBed) {
        // The guest of the new bed is not known yet; the main guest stays on
        // the beds the reservation had.
        const QString guests = "SELECT group_concat(ifnull(tperson.id_gast, 0)) FROM tperson JOIN tbelegung"
                               " ON id_person=person_id JOIN treservation ON id_reservation=reservation_id"
                               " WHERE res_nr=? AND id_bett=?";
        QCOMPARE(m_station->serverValue(guests, {resNr, beds.at(3)}).toString(), QString("0,0"));
        QCOMPARE(m_station->serverValue(guests, {resNr, beds.at(0)}),
                 reservationValue(resNr, "id_gast || ',' || id_gast"));
    }
    if (command == V::MoveBed) {
        // The person keeps its prices on the new bed.
        QCOMPARE(serverPrice(resNr, beds.at(3)), QString("21.00"));
        QCOMPARE(serverNightPrices(resNr, beds.at(3)), QString("[20.50,21.50]"));
        const int moved = editor->reservationRecord().value("id_bett1").toInt() == beds.at(3) ? 1 : 2;
        QCOMPARE(editor->reservationRecord().value("konflikt" + QString::number(moved)).toInt(), 0);
    }

    // A change stored at once says in the person panel what it stored: the
    // bed removed, the reservation a person went into.
    const QString note = editor->findChild<QGroupBox *>("groupBoxPersonen")->title();
    if (command == V::RemoveBed)
        QVERIFY2(note.startsWith(DlgEditReservation::tr("Removed and stored: %1").arg(bedName)), qPrintable(note));

    // Stored at once with its net amount: nothing is left to save, and
    // closing asks nothing.
    QCOMPARE(reservationValue(resNr, "netto").toString(), serverNet(resNr));
    QVERIFY(!editor->isModified());
    QVERIFY(!editor->windowTitle().endsWith(" *"));
    editor->close();
    QVERIFY(!editor->isVisible());
    for (const clMessageQuestion &shown : m_station->answers().shown())
        QVERIFY2(!shown.text.startsWith(DlgEditReservation::tr("MessageCheckSave")), qPrintable(shown.text));

    const int part = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    if (partBeds.isEmpty()) {
        QCOMPARE(part, lastBefore);
        QCOMPARE(reservationValue(resNr, "id_parent").toInt(), 0);
        return;
    }
    QVERIFY(part > lastBefore);
    QVERIFY2(note.startsWith(DlgEditReservation::tr("Split off into %1: %2").arg(part).arg(bedName)),
             qPrintable(note));
    QCOMPARE(serverBeds(part), bedsAt(partBeds));
    QCOMPARE(serverNights(part), 2);
    QCOMPARE(serverPrice(part, beds.at(1)), QString("21.00"));
    QCOMPARE(serverNightPrices(part, beds.at(1)), QString("[20.50,21.50]"));
    QVERIFY(serverNightPrices(resNr, beds.at(1)).isEmpty());
    QCOMPARE(serverPayments(part), 0);
    QCOMPARE(reservationValue(resNr, "id_parent").toInt(), sourceId);
    QCOMPARE(reservationValue(part, "id_parent").toInt(), sourceId);
    // Net amounts are the persons' prices over the two nights.
    QCOMPARE(reservationValue(part, "netto").toString(), QString("42.00"));
    QCOMPARE(reservationValue(resNr, "netto").toString(), QString("84.00"));
    QCOMPARE(reservationValue(part, "id_gast"), reservationValue(resNr, "id_gast"));
    // The new part's person is a person of its own.
    QVERIFY(m_station->serverValue("SELECT COUNT(*) FROM tperson WHERE id_reservation=?", {sourceId}).toInt() == 2);
}

// "Move bed" to a free bed of another price category asks first: the keys a
// busy desk presses by habit on the real question leave the person on its
// bed, in the editor and on the server.
void tst_bedchanges::keysOnTheMoveToAnotherPriceCategoryKeep()
{
    const QString warns = db()->get_GlobalValue("noWarnPreiskatChange");
    const auto restoreWarns = qScopeGuard([this, &warns] {
        db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('noWarnPreiskatChange', ?)", {warns});
    });
    QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('noWarnPreiskatChange', '0')"));
    const QList<int> beds = m_station->beds();
    // Before the first fresh reservation's days, on beds of their own.
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict record = m_station->newRecord(5, 3, 5, 2, guest);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    const int target = db()->QueryValue("SELECT bett_id FROM tbett JOIN tzimmer ON id_zimmer=zimmer_id"
                                        " WHERE matratze=0 AND id_preiskat<>(SELECT id_preiskat FROM tbett"
                                        " JOIN tzimmer ON id_zimmer=zimmer_id WHERE bett_id=?)"
                                        " ORDER BY bett_id DESC LIMIT 1",
                                        {beds.at(6)})
                           .toInt();
    QVERIFY(target > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    const QString label = clEditorDriver::bedLabel(target);
    for (const auto &key : clAnswerScript::habitKeys()) {
        bool offered = false;
        clEditorDriver::whenModal(this, "DlgInput", [label, &offered](QWidget *dialog) {
            auto *choice = dialog->findChild<QComboBox *>();
            const int entry = choice->findText(label);
            offered = entry >= 0;
            choice->setCurrentIndex(entry);
            QTest::mouseClick(dialog->findChild<QPushButton *>(offered ? "pushButtonOk" : "pushButtonCancel"),
                              Qt::LeftButton);
        });
        m_station->answers().questions.clear();
        m_station->answers().keys.insert(DlgEditReservation::tr("MoveWarnPreisKat"), key.first);
        clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(6)), ReservationPersonenView::MoveBed);
        QVERIFY2(offered, key.second);
        QCOMPARE(m_station->answers().shown().size(), 1);
        QCOMPARE(m_station->answers().shown().first().text, DlgEditReservation::tr("MoveWarnPreisKat"));
        QCOMPARE(recordBeds(editor->reservationRecord()), bedsAt({5, 6, 7}));
        QCOMPARE(serverBeds(resNr), bedsAt({5, 6, 7}));
        QCOMPARE(serverNights(resNr), 6);
    }
}

void tst_bedchanges::bedTakenWhileChosenIsRefused_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("move") << int(ReservationPersonenView::MoveBed) << 10;
    QTest::newRow("add a bed") << int(ReservationPersonenView::AddBed) << 20;
}

// Three persons on beds no other case uses, so that the days of the other
// cases serve. The free beds are listed; while the list or the choice is
// open, another station books the chosen bed for the second night, and the
// update pass brings it. The move or the new bed is refused with that night
// named, and nothing is sent.
void tst_bedchanges::bedTakenWhileChosenIsRefused()
{
    QFETCH(int, command);
    QFETCH(int, dayOffset);
    const QList<int> beds = m_station->beds();
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict record = m_station->newRecord(4, 3, dayOffset, 2, guest);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    const QDate secondNight = m_station->firstDay().addDays(dayOffset + 1);
    answerBedCommand(command, {7}, [&] {
        const clDict booked = m_station->sendAsOtherStation("desk2", "updatereservation.php",
                                                            m_station->newRecord(7, 1, dayOffset + 1, 1));
        QVERIFY(clDB::ReplyOk(booked));
        m_station->applyServerChanges();
        m_station->journal().clear();
    });
    m_station->answers().questions.clear();
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(5)), command);

    QCOMPARE(recordBeds(editor->reservationRecord()), bedsAt({4, 5, 6}));
    QCOMPARE(serverBeds(resNr), bedsAt({4, 5, 6}));
    QCOMPARE(serverNights(resNr), 6);
    QVERIFY(m_station->sent().filter("updatereservation").isEmpty());
    QStringList told;
    for (const clMessageQuestion &shown : m_station->answers().shown())
        told << shown.text;
    QCOMPARE(told, QStringList{clBedNights::tr("BedTakenOnNights %1").arg(shownDate(secondNight))});
    QVERIFY(!editor->isModified());
}

void tst_bedchanges::bedBookedUnseenIsNamed_data()
{
    bedTakenWhileChosenIsRefused_data();
}

// As above, but the other station's booking has not reached this station
// yet: the bed is listed free and the save goes to the server, which refuses
// it. The user is told which bed and night were booked elsewhere and that
// nothing was stored; the replica then holds the other booking, and the
// editor keeps its persons and the remark typed.
void tst_bedchanges::bedBookedUnseenIsNamed()
{
    QFETCH(int, command);
    QFETCH(int, dayOffset);
    const QList<int> beds = m_station->beds();
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    const int shifted = dayOffset + 20;
    clDict record = m_station->newRecord(4, 3, shifted, 2, guest);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    clEditorDriver::typeRemark(editor, " Late arrival");
    const QString remark = editor->remarkField()->toPlainText();
    const QDate secondNight = m_station->firstDay().addDays(shifted + 1);
    const clDict booked = m_station->sendAsOtherStation("desk2", "updatereservation.php",
                                                        m_station->newRecord(7, 1, shifted + 1, 1));
    QVERIFY(clDB::ReplyOk(booked));
    const QString replicaNights = "SELECT COUNT(*) FROM tbelegung JOIN tdatum ON id_datum=datum_id"
                                  " WHERE id_bett=? AND datum=?";
    QCOMPARE(db()->QueryValue(replicaNights, {beds.at(7), dateKeyText(secondNight)}).toInt(), 0);
    answerBedCommand(command, {7});
    m_station->answers().questions.clear();
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(5)), command);

    QCOMPARE(serverBeds(resNr), bedsAt({4, 5, 6}));
    QCOMPARE(serverNights(resNr), 6);
    QCOMPARE(m_station->answers().shown().first().text, bookedElsewhere(beds.at(7), secondNight));
    QVERIFY(db()->QueryValue(replicaNights, {beds.at(7), dateKeyText(secondNight)}).toInt() > 0);
    QVERIFY(editor->isVisible());
    QCOMPARE(recordBeds(editor->reservationRecord()), bedsAt({4, 5, 6}));
    QCOMPARE(editor->remarkField()->toPlainText(), remark);
    QVERIFY(editor->isModified());
}

QString tst_bedchanges::bookedElsewhere(int bed, const QDate &night)
{
    const clDict name = db()->QueryRecord("SELECT tzimmer.bezeichnung AS zimmer, buchstabe FROM tbett"
                                          " JOIN tzimmer ON id_zimmer=zimmer_id WHERE bett_id=?",
                                          {bed});
    return clBedNights::tr("BookedElsewhere %1")
        .arg(clBedNights::tr("BookedElsewhereBed %1 %2 %3")
                 .arg(name.value("zimmer").toString(), name.value("buchstabe").toString(), shownDate(night)));
}

// A third night typed, which another station booked on the person's bed
// before this station learned of it: Ok is refused by the server, the user
// is told the bed and night, nothing is stored, and the editor stays open
// with the nights typed.
void tst_bedchanges::nightBookedUnseenIsNamedAtOk()
{
    const QList<int> beds = m_station->beds();
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    const int dayOffset = 45;
    clDict record = m_station->newRecord(4, 1, dayOffset, 2, guest);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QVERIFY(typeNights(editor, 3));
    const QDate thirdNight = m_station->firstDay().addDays(dayOffset + 2);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php",
                                                        m_station->newRecord(4, 1, dayOffset + 2, 1))));
    m_station->answers().questions.clear();
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QStringList told;
    for (const clMessageQuestion &shown : m_station->answers().shown())
        told << shown.text;
    QVERIFY2(told.contains(bookedElsewhere(beds.at(4), thirdNight)), qPrintable(told.join('|')));
    QCOMPARE(serverNights(resNr), 2);
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isModified());
    QCOMPARE(editor->findChild<QSpinBox *>("spinBoxDuration")->value(), 3);
}

// Two removals queued while the server is slow: the second goes with the
// first's result, the editor takes both over at once and keeps the remark
// typed meanwhile; the right is asked in the GUI thread only.
void tst_bedchanges::quickRemovalsKeepTheEditsMadeMeanwhile()
{
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(4);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    auto *user = dynamic_cast<clTestUser *>(clUserIdentity::current());
    QVERIFY(user);
    user->askedInThreads.clear();
    m_station->faults().delayAnswer(400, 1, "updatereservation.php");

    ReservationPersonenView *view = editor->personsTable();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(clEditorDriver::rowOfBed(editor, beds.at(0)), 0));
    QTest::keyClicks(view, "-");
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(2)), ReservationPersonenView::RemoveBed);
    clEditorDriver::typeRemark(editor, " ruhig");
    // Until the worker reports, the editor shows every person.
    QCOMPARE(view->model()->rowCount(), 4);

    QTRY_COMPARE(view->model()->rowCount(), 2);
    QCOMPARE(serverBeds(resNr), bedsAt({1, 3}));
    QCOMPARE(recordBeds(editor->reservationRecord()), bedsAt({1, 3}));
    QCOMPARE(editor->remarkField()->toPlainText(), QString("offline day ruhig"));
    QCOMPARE(editor->reservationRecord().value("last_update"), reservationValue(resNr, "last_update"));
    QVERIFY(editor->isModified());
    QVERIFY(!user->askedInThreads.isEmpty());
    for (QThread *thread : user->askedInThreads)
        QCOMPARE(thread, qApp->thread());

    // Saving now stores the remark without bringing a removed person back
    // or asking about a crossing change.
    QVERIFY(editor->saveReservation(true));
    QCOMPARE(serverBeds(resNr), bedsAt({1, 3}));
    QCOMPARE(reservationValue(resNr, "bemerkung").toString(), QString("offline day ruhig"));
    // The default extras are the only question.
    QCOMPARE(m_station->answers().shown().size(), m_editors->defaultsQuestions().size());
}

// "Paid" books the open amount; two removals follow while the server is
// slow, and Ok comes before they are stored. Ok waits for them and then
// stores the record as the server has it: the payment once, the removed
// persons gone.
void tst_bedchanges::okDuringRemovalsBooksThePaymentOnce()
{
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(3);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPreiseBezahlt"), Qt::LeftButton);
    QCOMPARE(editor->openAmount(), QString("0.00"));
    m_station->faults().delayAnswer(300, 2, "updatereservation.php");

    ReservationPersonenView *view = editor->personsTable();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(clEditorDriver::rowOfBed(editor, beds.at(0)), 0));
    QTest::keyClicks(view, "-");
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(2)), ReservationPersonenView::RemoveBed);
    QCOMPARE(view->model()->rowCount(), 3);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QVERIFY(!editor->isVisible());
    QCOMPARE(serverBeds(resNr), bedsAt({1}));
    QCOMPARE(serverPayments(resNr), 2);
    QCOMPARE(m_station
                 ->serverValue("SELECT SUM(betrag) FROM tzahlung JOIN treservation ON id_reservation=reservation_id "
                               "WHERE res_nr=?",
                               {resNr})
                 .toDouble(),
             126.0);
    QCOMPARE(reservationValue(resNr, "netto").toString(), QString("42.00"));
    QCOMPARE(reservationValue(resNr, "bezahlt").toInt(), 1);
}

// Another booking has taken the second bed's first night on the server
// since: the removal's save is refused, the user is told, and the person
// stays.
void tst_bedchanges::failedRemovalKeepsThePerson()
{
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(2);
    QVERIFY(resNr > 0);
    clDict blocker = m_station->newRecord(1, 1, m_dayOffset + 2, 2,
                                          m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt());
    const int blockerNr = db()->UpdateReservation(blocker, 0);
    QVERIFY(blockerNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(m_station->serverExec(
        "UPDATE tbelegung SET id_person=(SELECT person_id FROM tperson JOIN treservation"
        " ON id_reservation=reservation_id WHERE res_nr=?) WHERE id_bett=?"
        " AND id_datum=(SELECT datum_id FROM tdatum WHERE datum=?)",
        {blockerNr, beds.at(1), dateKeyText(m_station->firstDay().addDays(m_dayOffset)).toInt()}));

    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(0)), ReservationPersonenView::RemoveBed);
    // The server's refusal may be said first; the editor then says the
    // person stays.
    const auto said = [this](const QString &text) {
        for (const auto &shown : m_station->answers().shown()) {
            if (shown.text == text)
                return true;
        }
        return false;
    };
    QTRY_VERIFY(said(DlgEditReservation::tr("MessagePersonNotRemoved")));
    QCOMPARE(recordBeds(editor->reservationRecord()), bedsAt({0, 1}));
    QCOMPARE(editor->personsTable()->model()->rowCount(), 2);
    QCOMPARE(serverBeds(resNr), bedsAt({0, 1}));
}

// An editor destroyed while a removal is saved waits for that save and
// drops the removals still queued.
void tst_bedchanges::closingWhileARemovalRuns()
{
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(3);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    m_station->faults().delayAnswer(300, 1, "updatereservation.php");
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(0)), ReservationPersonenView::RemoveBed);
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), ReservationPersonenView::RemoveBed);
    QTRY_COMPARE(m_station->faults().delayedRequests(), 1);
    QSignalSpy gone(editor, &QObject::destroyed);
    moCommon::instance()->resHolders().last()->destroyNow();
    QCOMPARE(gone.count(), 1);
    // The first removal was running and is stored; the second was dropped.
    QCOMPARE(serverBeds(resNr), bedsAt({1, 2}));
}

// The panel goes on with the person the user worked on: after a move the
// person on its new bed, after the last person left no empty one.
void tst_bedchanges::panelFollowsThePerson_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("source");
    QTest::newRow("move the first person") << int(ReservationPersonenView::MoveBed) << 0;
    QTest::newRow("split off the last person") << int(ReservationPersonenView::SplitBed) << 2;
}

void tst_bedchanges::panelFollowsThePerson()
{
    QFETCH(int, command);
    QFETCH(int, source);
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(3);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    const bool move = command == ReservationPersonenView::MoveBed;
    const QString target = clEditorDriver::bedLabel(beds.at(3));
    if (move) {
        clEditorDriver::whenModal(this, "DlgInput", [target](QWidget *dialog) {
            auto *choice = dialog->findChild<QComboBox *>();
            choice->setCurrentIndex(choice->findText(target));
            QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
        });
    }
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(source)), command);
    QTRY_COMPARE(recordBeds(editor->reservationRecord()), move ? bedsAt({1, 2, 3}) : bedsAt({0, 1}));
    auto *persons = qobject_cast<ReservationPersonenModel *>(editor->personsTable()->model());
    const int row = editor->selectedPersonRow();
    QVERIFY(row < persons->rowCount());
    const QString title = editor->findChild<QGroupBox *>("groupBoxPersonen")->title();
    if (move) {
        QCOMPARE(persons->bedId(row), beds.at(3));
        QVERIFY2(title.endsWith(QString(" / 3")), qPrintable(title));
    } else {
        QCOMPARE(row, -1);
        QVERIFY2(!title.contains(" / "), qPrintable(title));
    }
}

// Three persons, each with a guest of its own. "-" on the first while the
// server is slow; the second chosen and a passport number typed into the
// panel; the removal renumbers the rows; more typed, saved: the number goes to
// the second person's guest and to nobody else.
void tst_bedchanges::panelKeepsItsPersonThroughASlowRemoval()
{
    const QList<int> beds = m_station->beds();
    const int hostel = moCommon::instance()->hostelId();
    const int mainGuest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    for (int guest : {9301, 9302, 9303}) {
        const QVariantList row = {guest, hostel, QString("Gast%1").arg(guest)};
        const QString insert = "INSERT INTO tgast (gast_id, id_hostel, name, vorname) VALUES (?, ?, ?, 'Vera')";
        QVERIFY(m_station->serverExec(insert, row));
        QVERIFY(db()->ExecSQL(insert, row));
    }
    const QScopedValueRollback<int> days(m_dayOffset, m_typedStayOffset);
    m_typedStayOffset += 10;
    m_dayOffset += 10;
    clDict record = m_station->newRecord(0, 3, m_dayOffset, 2, mainGuest);
    for (int i = 0; i < 3; ++i)
        record.insert(QString("id_gast%1").arg(i), 9301 + i);
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    m_station->faults().delayAnswer(400, 1, "updatereservation.php");

    ReservationPersonenView *view = editor->personsTable();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(clEditorDriver::rowOfBed(editor, beds.at(0)), 0));
    QTest::keyClicks(view, "-");
    const QModelIndex second = view->model()->index(clEditorDriver::rowOfBed(editor, beds.at(1)), 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(second).center());
    auto *passport = editor->findChild<QLineEdit *>("lineEditPersonPassnummer");
    QTest::keyClicks(passport, "P2-4711");
    QTRY_COMPARE(view->model()->rowCount(), 2);
    auto *persons = qobject_cast<ReservationPersonenModel *>(view->model());
    QCOMPARE(persons->bedId(editor->selectedPersonRow()), beds.at(1));
    QCOMPARE(passport->text(), QString("P2-4711"));
    QTest::keyClicks(passport, "0");
    QVERIFY(editor->saveReservation(true));
    const QString passports = "SELECT group_concat(gast_id || ':' || ifnull(pass_nummer, ''), ' ') FROM tgast"
                              " WHERE gast_id BETWEEN 9301 AND 9303 ORDER BY gast_id";
    QCOMPARE(m_station->serverValue(passports).toString(), QString("9301: 9302:P2-47110 9303:"));
}

// The right to save is granted for the shortened reservation, refused for
// the new part and granted again: the source is stored as before the split.
void tst_bedchanges::failedSplitRestoresTheSource()
{
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(3);
    QVERIFY(resNr > 0);
    const int lastBefore = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    DlgEditReservation *editor = m_editors->open(resNr);

    class ScriptedUser : public clTestUser
    {
    public:
        ScriptedUser() : clTestUser(1, QStringLiteral("admin")) {}
        bool CheckPrivilege(const QString &right) override
        {
            clTestUser::CheckPrivilege(right);
            return script.isEmpty() || script.takeFirst();
        }
        QList<bool> script{true, false};
    };
    {
        ScriptedUser user;
        clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), ReservationPersonenView::SplitBed);
        QVERIFY(user.script.isEmpty());
    }
    m_station->useStationUser();

    QCOMPARE(m_station->answers().shown().last().text, DlgEditReservation::tr("noReservationPossible"));
    QCOMPARE(m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt(), lastBefore);
    QCOMPARE(serverBeds(resNr), bedsAt({0, 1, 2}));
    QCOMPARE(serverPrice(resNr, beds.at(1)), QString("21.00"));
    QCOMPARE(serverNightPrices(resNr, beds.at(1)), QString("[20.50,21.50]"));
    QCOMPARE(reservationValue(resNr, "id_parent").toInt(), 0);
    QCOMPARE(recordBeds(editor->reservationRecord()), bedsAt({0, 1, 2}));
    QCOMPARE(serverPayments(resNr), 1);
}

// Two persons of four split off one after the other: each goes into a new
// reservation of the source's group with its nights, prices and share of
// the extras (4 of 4 beds: 3 stay; then 3 of 3 beds: 2 stay); the payments
// stay with the source.
void tst_bedchanges::splitTwoOfFourIntoTheGroup()
{
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(4, "4");
    QVERIFY(resNr > 0);
    const int sourceId = reservationValue(resNr, "reservation_id").toInt();
    DlgEditReservation *editor = m_editors->open(resNr);
    QSignalSpy groupChanged(editor, &DlgEditReservation::signalGroupDataChanged);

    QList<int> parts;
    for (int offset : {1, 3}) {
        const int before = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
        clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(offset)), ReservationPersonenView::SplitBed);
        parts << m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
        QVERIFY(parts.last() > before);
    }
    QVERIFY(groupChanged.count() >= 2);
    QCOMPARE(editor->personsTable()->model()->rowCount(), 2);
    QCOMPARE(serverBeds(resNr), bedsAt({0, 2}));
    QCOMPARE(serverNights(resNr), 4);
    QCOMPARE(reservationValue(resNr, "netto").toString(), QString("84.00"));
    QCOMPARE(serverPayments(resNr), 1);
    QCOMPARE(serverExtraCount(resNr), 2);
    const QStringList prices = {"21.00", "23.00"};
    const QStringList nets = {"42.00", "46.00"};
    for (int k = 0; k < 2; ++k) {
        const int part = parts.at(k);
        QCOMPARE(serverBeds(part), bedsAt({k == 0 ? 1 : 3}));
        QCOMPARE(serverNights(part), 2);
        QCOMPARE(serverPrice(part, beds.at(k == 0 ? 1 : 3)), prices.at(k));
        QCOMPARE(reservationValue(part, "netto").toString(), nets.at(k));
        QCOMPARE(reservationValue(part, "ankunft"), reservationValue(resNr, "ankunft"));
        QCOMPARE(reservationValue(part, "dauer").toInt(), 2);
        QCOMPARE(reservationValue(part, "id_parent").toInt(), sourceId);
        QCOMPARE(serverPayments(part), 0);
        QCOMPARE(serverExtraCount(part), 1);
    }
    QCOMPARE(serverNightPrices(parts.first(), beds.at(1)), QString("[20.50,21.50]"));
    QCOMPARE(reservationValue(resNr, "id_parent").toInt(), sourceId);
    // The replica the grid draws from holds the whole group.
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM treservation WHERE id_parent=?", {sourceId}).toInt(), 3);
}

// A stored quantity is shared as a decimal when a person is split off: 1.5
// late check-outs over two persons give 0.8 and 0.7, not 0 (or 2). The 4
// typed and not saved meanwhile stays the user's, to save or to drop.
void tst_bedchanges::splitKeepsAFractionalQuantity()
{
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(2, "1.5");
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    typeLateCheckOuts(editor, "4");

    const int before = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), ReservationPersonenView::SplitBed);
    const int part = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(part > before);
    QCOMPARE(serverLateCheckOuts(resNr), QString("0.8"));
    QCOMPARE(serverLateCheckOuts(part), QString("0.7"));
    QVERIFY(editor->isModified());
}

void tst_bedchanges::removalLeavesUnsavedPaymentsToTheClose_data()
{
    QTest::addColumn<bool>("created");
    QTest::newRow("stored reservation") << false;
    QTest::newRow("new reservation from the grid") << true;
}

// "Bezahlt" books the open amount in the editor only; a person removed
// afterwards is stored at once without it, and "No" at the close drops it.
// A reservation the editor made is then cancelled with no payment on it.
void tst_bedchanges::removalLeavesUnsavedPaymentsToTheClose()
{
    QFETCH(bool, created);
    const QList<int> beds = m_station->beds();
    DlgEditReservation *editor = nullptr;
    int resNr = 0;
    if (created) {
        m_dayOffset += 10;
        QVERIFY(moCommon::instance()->NewReservation(m_station->firstDay().addDays(m_dayOffset), 2,
                                                     {beds.at(0), beds.at(1)}));
        editor = m_editors->last();
        resNr = editor->reservationNumber();
        clReservationDict withGuest = db()->GetReservation(resNr);
        withGuest.insert("id_gast", m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt());
        QCOMPARE(db()->UpdateReservation(withGuest, 0), resNr);
        editor->openExisting(resNr);
    } else {
        resNr = freshReservation(3);
        editor = m_editors->open(resNr);
    }
    QVERIFY(resNr > 0);
    const int paymentsBefore = serverPayments(resNr);
    const int stateBefore = reservationValue(resNr, "status").toInt();
    editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPreiseBezahlt"), Qt::LeftButton);
    QCOMPARE(editor->openAmount(), QString("0.00"));

    m_station->faults().delayAnswer(300, 1, "updatereservation.php");
    const int rows = editor->personsTable()->model()->rowCount();
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), ReservationPersonenView::RemoveBed);
    QTRY_COMPARE(editor->personsTable()->model()->rowCount(), rows - 1);
    QVERIFY(!serverBeds(resNr).contains(beds.at(1)));
    QCOMPARE(serverPayments(resNr), paymentsBefore);
    QCOMPARE(reservationValue(resNr, "bezahlt").toInt(), 0);
    QVERIFY(editor->isModified());

    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::No);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonClose"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    bool asked = false;
    for (const clMessageQuestion &shown : m_station->answers().shown())
        asked |= shown.text.startsWith(DlgEditReservation::tr("MessageCheckSave"));
    QVERIFY(asked);
    QCOMPARE(serverPayments(resNr), paymentsBefore);
    QCOMPARE(reservationValue(resNr, "bezahlt").toInt(), 0);
    QCOMPARE(reservationValue(resNr, "status").toInt(), created ? 5 : stateBefore);
}

QTEST_MAIN(tst_bedchanges)
#include "tst_bedchanges.moc"

void tst_bedchanges::typedValuesWaitForTheUsersSave_data()
{
    bedCommands_data();
}

// A price typed for the first person and a quantity typed into the extras,
// neither saved, then a bed command on the second person: the command stores
// the other persons and the extras as stored, and "No" at the close leaves
// the server with no money nobody confirmed.
void tst_bedchanges::typedValuesWaitForTheUsersSave()
{
    QFETCH(int, command);
    QFETCH(QList<int>, touched);
    QFETCH(QList<int>, sourceBeds);
    QFETCH(QList<int>, partBeds);
    const QList<int> beds = m_station->beds();
    const int resNr = freshReservation(3, "3");
    QVERIFY(resNr > 0);
    const int lastBefore = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    ReservationPersonenView *persons = editor->personsTable();
    const int first = clEditorDriver::rowOfBed(editor, beds.at(0));
    QTest::mouseClick(persons->viewport(), Qt::LeftButton, {},
                      persons->visualRect(persons->model()->index(first, 0)).center());
    auto *price = editor->findChild<QLineEdit *>("lineEditPersonPrice");
    QCOMPARE(price->text(), QString("20.00"));
    QVERIFY(clEditorDriver::enterField(price, false));
    QTest::keyClicks(price, "30");
    QTest::keyClick(price, Qt::Key_Tab);
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text(), QString("146.00"));
    typeLateCheckOuts(editor, "6");

    answerBedCommand(command, touched);
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), command);
    QTRY_COMPARE(serverBeds(resNr), bedsAt(sourceBeds));
    QCOMPARE(serverPrice(resNr, beds.at(0)), QString("20.00"));
    QCOMPARE(reservationValue(resNr, "netto").toString(), serverNet(resNr));
    const int part = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    if (partBeds.isEmpty()) {
        QCOMPARE(part, lastBefore);
        QCOMPARE(serverLateCheckOuts(resNr), QString("3"));
    } else {
        // Three stored late check-outs shared over three persons.
        QCOMPARE(serverLateCheckOuts(resNr), QString("2"));
        QCOMPARE(serverLateCheckOuts(part), QString("1"));
        QCOMPARE(reservationValue(part, "netto").toString(), QString("42.00"));
    }
    // The typed price stays in the editor until the user decides.
    const clReservationDict shown = editor->reservationRecord();
    QString typed;
    for (clKeyIndex i; shown.contains("person_id" + i.text()); i++) {
        if (shown.value("id_bett" + i.text()).toInt() == beds.at(0))
            typed = shown.value("preis" + i.text()).toString();
    }
    QCOMPARE(typed, QString("30"));
    QVERIFY(editor->isModified());

    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::No);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonClose"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(serverPrice(resNr, beds.at(0)), QString("20.00"));
    QCOMPARE(reservationValue(resNr, "netto").toString(), serverNet(resNr));
    QCOMPARE(serverLateCheckOuts(resNr), QString(partBeds.isEmpty() ? "3" : "2"));
}

void tst_bedchanges::typedStayWaitsForTheUsersSave_data()
{
    bedCommands_data();
}

// Two nights stored, a third typed and not saved, then a bed command on the
// second person: the command stores the stay as stored with its prices; the
// editor keeps the third night with every person priced for it (the nights
// agreed, the third from the tables, a new guest from the tables), and "No"
// at the close leaves the server with the stay as stored.
void tst_bedchanges::typedStayWaitsForTheUsersSave()
{
    QFETCH(int, command);
    QFETCH(QList<int>, touched);
    QFETCH(QList<int>, sourceBeds);
    QFETCH(QList<int>, partBeds);
    using V = ReservationPersonenView;
    const QList<int> beds = m_station->beds();
    const QScopedValueRollback<int> days(m_dayOffset, m_typedStayOffset);
    m_typedStayOffset += 10;
    dearerThirdNight();
    const QDate arrival = arrivalOfFresh();
    const int resNr = freshReservation(3, QString(), true);
    QVERIFY(resNr > 0);
    const int lastBefore = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    const QString storedNet = reservationValue(resNr, "netto").toString();
    QCOMPARE(storedNet, QString("126.00"));

    // A person's three nights: the two agreed and the third from the tables,
    // or all three from the tables for a guest the command adds.
    const auto expectedStay = [&](int offset) {
        const int bed = beds.at(offset);
        const int origin = offset < 3 ? offset : command == V::MoveBed ? 1 : -1;
        if (origin < 0) {
            QString sum = "0";
            for (int night = 0; night < 3; ++night)
                sum = clDecimalString::add(sum, m_station->serverTablePrice(bed, arrival.addDays(night)));
            return clDecimalString::roundDefault(sum);
        }
        const QString agreed = QStringList{"40.00", "42.00", "44.00"}.at(origin);
        return clDecimalString::roundDefault(clDecimalString::add(agreed, m_station->serverTablePrice(bed, arrival.addDays(2))));
    };
    for (int offset : sourceBeds)
        QVERIFY2(clDecimalString::isAmount(m_station->serverTablePrice(beds.at(offset), arrival.addDays(2))),
                 "the station's beds are priced per bed");

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    // The agreed prices are kept for the nights the stay keeps; the
    // question names the second person's by night.
    for (const char *agreed : {"20.00 ", "20.50, 21.50 ", "22.00 "})
        m_station->answers().answers.insert(agreed, QMessageBox::Yes);
    QVERIFY(typeNights(editor, 3));

    answerBedCommand(command, touched);
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), command);
    QTRY_COMPARE(serverBeds(resNr), bedsAt(sourceBeds));
    QTRY_COMPARE(recordBeds(editor->reservationRecord()), bedsAt(sourceBeds));

    // Stored: the stay as stored, its persons at their prices for it.
    QCOMPARE(reservationValue(resNr, "dauer").toInt(), 2);
    QCOMPARE(serverNights(resNr), 2 * sourceBeds.size());
    QCOMPARE(serverPrice(resNr, beds.at(0)), QString("20.00"));
    QCOMPARE(serverPrice(resNr, beds.at(2)), QString("22.00"));
    QCOMPARE(reservationValue(resNr, "netto").toString(), serverNet(resNr));
    if (sourceBeds.contains(3) && command != V::MoveBed) {
        const QString twoNights = clDecimalString::add(m_station->serverTablePrice(beds.at(3), arrival),
                                                       m_station->serverTablePrice(beds.at(3), arrival.addDays(1)));
        QCOMPARE(serverPrice(resNr, beds.at(3)), clDB::NightlyMean(twoNights, 2));
    }
    const int part = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    if (!partBeds.isEmpty()) {
        QVERIFY(part > lastBefore);
        QCOMPARE(reservationValue(part, "dauer").toInt(), 2);
        QCOMPARE(reservationValue(part, "abreise"), reservationValue(resNr, "abreise"));
        QCOMPARE(serverNights(part), 2);
        QCOMPARE(reservationValue(part, "netto").toString(), QString("42.00"));
    }

    // Shown: the typed stay, every person priced for its three nights.
    QCOMPARE(editor->findChild<QSpinBox *>("spinBoxDuration")->value(), 3);
    const clReservationDict shown = editor->reservationRecord();
    QCOMPARE(shown.value("dauer").toInt(), 3);
    QString net = "0";
    for (clKeyIndex i; shown.contains("person_id" + i.text()); i++) {
        const int offset = int(beds.indexOf(shown.value("id_bett" + i.text()).toInt()));
        QCOMPARE(clDecimalString::roundDefault(clDB::PersonStayPrice(shown, i.text())), expectedStay(offset));
        net = clDecimalString::add(net, expectedStay(offset));
    }
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text(), clDecimalString::roundDefault(net));
    QVERIFY(editor->isModified());

    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::No);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonClose"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(reservationValue(resNr, "dauer").toInt(), 2);
    QCOMPARE(serverNights(resNr), 2 * sourceBeds.size());
    QCOMPARE(reservationValue(resNr, "netto").toString(), serverNet(resNr));
}

void tst_bedchanges::removalTakesThePersonsExtras_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("breakfasts");
    QTest::addColumn<bool>("nightTyped");
    using V = ReservationPersonenView;
    QTest::newRow("removed, at defaults") << int(V::RemoveBed) << "4" << false;
    QTest::newRow("removed, breakfasts off their default") << int(V::RemoveBed) << "6" << false;
    QTest::newRow("bed deleted, at defaults") << int(V::DeleteBeds) << "4" << false;
    QTest::newRow("bed deleted, breakfasts off their default") << int(V::DeleteBeds) << "6" << false;
    QTest::newRow("removed under a typed stay, at defaults") << int(V::RemoveBed) << "4" << true;
}

// Two adults for two nights with breakfast, linen and city tax booked per
// person; "-" on the second, or its bed deleted: the extras at their defaults go down to one
// person's as the server's extras define them. Breakfasts the user set off
// their default stay as they are, and the editor keeps the change mark so
// that its save asks about them. Under a stay typed 2 -> 1 the removal
// stores the stay as stored: the editor then shows the stored quantities
// as they follow the night typed, not those it showed before.
void tst_bedchanges::removalTakesThePersonsExtras()
{
    QFETCH(int, command);
    QFETCH(QString, breakfasts);
    QFETCH(bool, nightTyped);
    const QList<int> beds = m_station->beds();
    const QScopedValueRollback<int> days(m_dayOffset, m_typedStayOffset);
    m_typedStayOffset += 10;
    m_dayOffset += 10;
    const QStringList codes = {"BF", "LI", "TX"};
    const QMap<QString, QString> booked = {{"BF", breakfasts}, {"LI", "2"}, {"TX", "4"}};
    const int resNr = adultsWithExtras(booked);
    QVERIFY(resNr > 0);
    const auto serverQuantity = [&](const QString &code) { return this->serverQuantity(resNr, code); };
    // One adult's share as the server's extras define it: per person, or per
    // person and night.
    const auto oneAdult = [&](const QString &code) {
        const int type = m_station->serverValue("SELECT def_type FROM tzusatzleistung WHERE kuerzel=?", {code}).toInt();
        const int base = m_station->serverValue("SELECT def_anz FROM tzusatzleistung WHERE kuerzel=?", {code}).toInt();
        return QString::number(type == 3 ? base * 2 : base);
    };
    for (const QString &code : codes)
        QCOMPARE(clDecimalString::roundDefault(serverQuantity(code)), clDecimalString::roundDefault(booked.value(code)));

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QVERIFY(!editor->isModified());
    if (nightTyped)
        QVERIFY(typeNights(editor, 1));
    answerBedCommand(command, {1});
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), command);
    QTRY_COMPARE(serverBeds(resNr), bedsAt({0}));
    QTRY_COMPARE(recordBeds(editor->reservationRecord()), bedsAt({0}));

    const bool offDefault = breakfasts != "4";
    for (const QString &code : codes) {
        const QString expected = offDefault && code == "BF" ? breakfasts : oneAdult(code);
        QCOMPARE(clDecimalString::roundDefault(serverQuantity(code)), clDecimalString::roundDefault(expected));
        // The extras per night follow the one night typed.
        const bool perNight = m_station->serverValue("SELECT def_type FROM tzusatzleistung WHERE kuerzel=?", {code}) == 3;
        const QString shown = nightTyped && perNight ? QString::number(expected.toInt() / 2) : expected;
        QCOMPARE(quantityIn(editor->reservationRecord(), extraOf(code)), clDecimalString::roundDefault(shown));
    }
    QCOMPARE(reservationValue(resNr, "netto").toString(), QString("40.00"));
    QCOMPARE(editor->isModified(), offDefault || nightTyped);
    QCOMPARE(editor->windowTitle().endsWith(" *"), offDefault || nightTyped);
}

void tst_bedchanges::typedQuantityOutlivesABedChange_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    using V = ReservationPersonenView;
    QTest::newRow("removed, breakfasts typed") << int(V::RemoveBed) << "BF" << "3";
    QTest::newRow("bed deleted, linen typed") << int(V::DeleteBeds) << "LI" << "5";
    QTest::newRow("removed, city tax typed with a fraction") << int(V::RemoveBed) << "TX" << "2.5";
}

// Three adults for two nights at their default extras; a quantity typed,
// then the second person removed in the background, then "-" on the third:
// what the user typed is what the editor shows after each removal and what
// its save stores.
void tst_bedchanges::typedQuantityOutlivesABedChange()
{
    QFETCH(int, command);
    QFETCH(QString, code);
    QFETCH(QString, typed);
    const QList<int> beds = m_station->beds();
    const QScopedValueRollback<int> days(m_dayOffset, m_typedStayOffset);
    m_typedStayOffset += 10;
    m_dayOffset += 10;
    const int resNr = adultsWithExtras({{"BF", "6"}, {"LI", "3"}, {"TX", "6"}}, 3);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QVERIFY(!editor->isModified());
    typeQuantity(editor, extraOf(code).toInt(), typed);

    answerBedCommand(command, {1});
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), command);
    QTRY_COMPARE(serverBeds(resNr), bedsAt({0, 2}));
    QTRY_COMPARE(recordBeds(editor->reservationRecord()), bedsAt({0, 2}));
    QCOMPARE(quantityIn(editor->reservationRecord(), extraOf(code)), clDecimalString::roundDefault(typed));
    ReservationPersonenView *view = editor->personsTable();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(clEditorDriver::rowOfBed(editor, beds.at(2)), 0));
    QTest::keyClicks(view, "-");
    QTRY_COMPARE(serverBeds(resNr), bedsAt({0}));
    QTRY_COMPARE(recordBeds(editor->reservationRecord()), bedsAt({0}));
    QCOMPARE(quantityIn(editor->reservationRecord(), extraOf(code)), clDecimalString::roundDefault(typed));

    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverQuantity(resNr, code), clDecimalString::roundDefault(typed));
}

// Two adults at prices set apart from the tables; the stay moved by three
// days, the first person's price kept by the user's answer, the second
// taking the tables'; then a bed added. The bed change stores the stay as
// stored; the editor keeps the moved stay with the kept price, the second
// person and the new guest at the tables' prices of the new nights.
void tst_bedchanges::typedMoveWaitsForTheUsersSave()
{
    const QList<int> beds = m_station->beds();
    const QScopedValueRollback<int> days(m_dayOffset, m_typedStayOffset);
    m_typedStayOffset += 10;
    m_dayOffset += 10;
    const QDate arrival = m_station->firstDay().addDays(m_dayOffset);
    const QDate moved = arrival.addDays(3);
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict record = m_station->newRecord(0, 2, m_dayOffset, 2, guest);
    const QVariant adult = m_station->serverValue("SELECT alterskat_id FROM talterskat ORDER BY pos");
    record.insert("id_alterskat0", adult);
    record.insert("id_alterskat1", adult);
    record.insert("preis0", "19.37");
    record.insert("preis1", "23.71");
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    const auto tableStay = [&](int offset) {
        QString sum = "0";
        for (int night = 0; night < 2; ++night)
            sum = clDecimalString::add(sum, m_station->serverTablePrice(beds.at(offset), moved.addDays(night)));
        return clDecimalString::roundDefault(sum);
    };
    QVERIFY(clDecimalString::isAmount(m_station->serverTablePrice(beds.at(2), moved)));

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    m_station->answers().answers.insert("19.37", QMessageBox::Yes);
    m_station->answers().answers.insert("23.71", QMessageBox::No);
    QApplication::setActiveWindow(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    auto *arrivalField = editor->findChild<clDateEditWithPopup *>("dateEditArrival");
    clDateTyping::textOf(arrivalField)->setFocus();
    arrivalField->setDate(moved);
    QCOMPARE(m_station->answers().shown().size(), 0);
    // Asked once the field is left.
    QTest::keyClick(clDateTyping::textOf(arrivalField), Qt::Key_Tab);
    QCOMPARE(m_station->answers().shown().size(), 2);

    answerBedCommand(ReservationPersonenView::AddBed, {2});
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), ReservationPersonenView::AddBed);
    QTRY_COMPARE(serverBeds(resNr), bedsAt({0, 1, 2}));
    QCOMPARE(reservationValue(resNr, "ankunft").toString(), dateKeyText(arrival));
    QCOMPARE(serverPrice(resNr, beds.at(0)), QString("19.37"));
    QCOMPARE(serverPrice(resNr, beds.at(1)), QString("23.71"));
    QCOMPARE(reservationValue(resNr, "netto").toString(), serverNet(resNr));

    const clReservationDict shown = editor->reservationRecord();
    QCOMPARE(shown.value("ankunft").toString(), dateKeyText(moved));
    QCOMPARE(editor->findChild<clDateEditWithPopup *>("dateEditArrival")->date(), moved);
    const QStringList expected = {"38.74", tableStay(1), tableStay(2)};
    QString net = "0";
    for (clKeyIndex i; shown.contains("person_id" + i.text()); i++) {
        const int offset = int(beds.indexOf(shown.value("id_bett" + i.text()).toInt()));
        QCOMPARE(clDecimalString::roundDefault(clDB::PersonStayPrice(shown, i.text())), expected.at(offset));
        net = clDecimalString::add(net, expected.at(offset));
    }
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text(), clDecimalString::roundDefault(net));

    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::No);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonClose"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(reservationValue(resNr, "ankunft").toString(), dateKeyText(arrival));
    QCOMPARE(reservationValue(resNr, "netto").toString(), serverNet(resNr));
}

// Another station books a payment and raises the late check-outs to 4
// while the editor shows 2; the split kept against that change shares out
// the 4 the server holds, not the 2 the editor read.
void tst_bedchanges::splitSharesAQuantityChangedElsewhere()
{
    const QList<int> beds = m_station->beds();
    const QScopedValueRollback<int> days(m_dayOffset, m_typedStayOffset);
    m_typedStayOffset += 10;
    const int resNr = freshReservation(2, "2");
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    const clDict paid = m_station->withPayment(db()->GetReservation(resNr), "10.00", "desk2");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", paid)));
    QVERIFY(m_station->serverExec("UPDATE tzusatz_x_reservation SET anzahl='4' WHERE id_zusatzleistung=? AND"
                                  " id_reservation=(SELECT reservation_id FROM treservation WHERE res_nr=?)",
                                  {lateCheckOutId(), resNr}));
    QCOMPARE(serverLateCheckOuts(resNr), QString("4"));
    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);

    const int before = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), ReservationPersonenView::SplitBed);
    const int part = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(part > before);
    QCOMPARE(serverLateCheckOuts(resNr), QString("2"));
    QCOMPARE(serverLateCheckOuts(part), QString("2"));
    QCOMPARE(serverPayments(resNr), 2);
    QCOMPARE(quantityIn(editor->reservationRecord(), lateCheckOutId()), QString("2.00"));
}

void tst_bedchanges::splitGivenUpMovesNoCredit_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("partRefused");
    QTest::newRow("back") << int(QMessageBox::Cancel) << false;
    QTest::newRow("the other version") << int(QMessageBox::Discard) << false;
    QTest::newRow("the new part refused") << 0 << true;
}

// Given up at the question about another desk's change, or refused by the
// server when the new part is made after the reservation gave up its
// person, the split makes no part: the credit it would have moved there
// stays where it was paid.
void tst_bedchanges::splitGivenUpMovesNoCredit()
{
    QFETCH(int, answer);
    QFETCH(bool, partRefused);
    const QList<int> beds = m_station->beds();
    const QScopedValueRollback<int> days(m_dayOffset, m_typedStayOffset);
    m_typedStayOffset += 10;
    const int resNr = freshReservation(3);
    QVERIFY(resNr > 0);
    clDict paidRest = m_station->withPayment(db()->GetReservation(resNr), "111.00", "Rest");
    QCOMPARE(db()->UpdateReservation(paidRest, 0), resNr);
    const QString paid = serverPaid(resNr);
    QCOMPARE(paid, serverNet(resNr));
    DlgEditReservation *editor = m_editors->open(resNr);
    if (partRefused) {
        // The reservation's own save goes; the part's is the next one.
        m_station->faults().add({server::FaultInjector::Kind::Refusal, 1, 0, 0, "updatereservation.php", 1,
                                 "no such booking possible"});
    } else {
        clDict remark = db()->GetReservation(resNr);
        remark.insert("bemerkung", "Arrives late");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", remark)));
        m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::StandardButton(answer));
    }

    const int before = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), ReservationPersonenView::SplitBed);
    QCOMPARE(m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt(), before);
    QCOMPARE(serverPaid(resNr, true), QString("0.00"));
    QCOMPARE(serverPaid(resNr), paid);
    QCOMPARE(serverNet(resNr), paid);
}

void tst_bedchanges::removalKeptOverAQuantityChangedElsewhere_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("removed, held in the background") << int(ReservationPersonenView::RemoveBed);
    QTest::newRow("bed deleted") << int(ReservationPersonenView::DeleteBeds);
}

// Two adults with breakfast, linen and city tax at their defaults; another
// station books a payment and sets the linen to four; the second adult's
// removal meets that change, and the user keeps their version. The removal
// then goes from the server's version: breakfast and city tax fall to one
// adult's, the linen the other station set off its default stays, and its
// payment stays booked.
void tst_bedchanges::removalKeptOverAQuantityChangedElsewhere()
{
    QFETCH(int, command);
    const QList<int> beds = m_station->beds();
    const QScopedValueRollback<int> days(m_dayOffset, m_typedStayOffset);
    m_typedStayOffset += 10;
    m_dayOffset += 10;
    const int resNr = adultsWithExtras({{"BF", "4"}, {"LI", "2"}, {"TX", "4"}});
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    const clDict paid = m_station->withPayment(db()->GetReservation(resNr), "10.00", "desk2");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", paid)));
    QVERIFY(m_station->serverExec("UPDATE tzusatz_x_reservation SET anzahl='4' WHERE id_zusatzleistung=? AND"
                                  " id_reservation=(SELECT reservation_id FROM treservation WHERE res_nr=?)",
                                  {extraOf("LI"), resNr}));
    // The editor's own bed change asks in its words, a removal held in the
    // background in those of a change made elsewhere.
    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
    m_station->answers().answers.insert("ReservationChangedAtOtherStation", QMessageBox::Save);

    answerBedCommand(command, {1});
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), command);
    QTRY_COMPARE(serverBeds(resNr), bedsAt({0}));
    QCOMPARE(serverQuantity(resNr, "BF"), clDecimalString::roundDefault("2"));
    QCOMPARE(serverQuantity(resNr, "LI"), clDecimalString::roundDefault("4"));
    QCOMPARE(serverQuantity(resNr, "TX"), clDecimalString::roundDefault("2"));
    QCOMPARE(serverPayments(resNr), 1);
    QTRY_COMPARE(quantityIn(editor->reservationRecord(), extraOf("LI")), clDecimalString::roundDefault("4"));
    // The question showed the figures that keeping this version stored.
    const QString asked = m_station->answers().shown().last().text;
    QVERIFY2(asked.contains("Breakfast: 4 | 4 | 2") && asked.contains("Linen: 2 | 4 | 4"), qPrintable(asked));
}

void tst_bedchanges::splitMovesTheCreditToThePart_data()
{
    QTest::addColumn<QString>("paidMore");
    // Taken at another desk while the editor is open.
    QTest::addColumn<QString>("paidElsewhere");
    QTest::newRow("paid whole") << "48.00" << QString();
    QTest::newRow("paid beyond the share kept") << "35.00" << QString();
    QTest::newRow("paid less than the share kept") << QString() << QString();
    QTest::newRow("paid beyond the share kept at another desk") << QString() << "80.00";
}

// Of three persons priced 20.00, 21.00 and 22.00, 15.00 and more paid, the
// second is split off. The money paid stays with the reservation, which
// moves what it then holds beyond its own persons to the new part as a
// credit, as far as the part's price: neither shows money owed that the
// group has paid, and the two owe together what the whole owed. A payment
// another desk took meanwhile counts as well: the split kept over it moves
// the credit the server holds.
void tst_bedchanges::splitMovesTheCreditToThePart()
{
    QFETCH(QString, paidMore);
    QFETCH(QString, paidElsewhere);
    const QList<int> beds = m_station->beds();
    const QScopedValueRollback<int> days(m_dayOffset, m_typedStayOffset);
    m_typedStayOffset += 10;
    const int resNr = freshReservation(3);
    QVERIFY(resNr > 0);
    if (!paidMore.isEmpty()) {
        clDict paidRest = m_station->withPayment(db()->GetReservation(resNr), paidMore, "Rest");
        QCOMPARE(db()->UpdateReservation(paidRest, 0), resNr);
    }
    QCOMPARE(serverExtraCount(resNr), 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    if (!paidElsewhere.isEmpty()) {
        const clDict paid = m_station->withPayment(db()->GetReservation(resNr), paidElsewhere, "desk2");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", paid)));
        m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
    }
    const QString paid = serverPaid(resNr);
    const QString owedBefore = clDecimalString::subtract(serverNet(resNr), paid);

    const int before = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, beds.at(1)), ReservationPersonenView::SplitBed);
    const int part = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(part > before);
    bool asked = false;
    for (const clMessageQuestion &question : m_station->answers().shown())
        asked = asked || question.text.contains("ReservationChangedElsewhere");

    QCOMPARE(asked, !paidElsewhere.isEmpty());

    const QString kept = serverNet(resNr);
    const QString split = serverNet(part);
    QString credit = clDecimalString::subtract(paid, kept);
    if (clDecimalString::isNegative(credit))
        credit = "0.00";
    const QString moved = clDecimalString::isNegative(clDecimalString::subtract(split, credit)) ? split : credit;
    QCOMPARE(serverPaid(part), clDecimalString::roundDefault(moved));
    QCOMPARE(serverPaid(part, true), clDecimalString::roundDefault(moved));
    QCOMPARE(serverPaid(resNr, true), clDecimalString::roundDefault(clDecimalString::subtract("0", moved)));
    QCOMPARE(serverPaid(resNr), clDecimalString::roundDefault(clDecimalString::subtract(paid, moved)));
    const QString owedKept = clDecimalString::subtract(kept, serverPaid(resNr));
    const QString owedSplit = clDecimalString::subtract(split, serverPaid(part));
    QVERIFY2(!clDecimalString::isNegative(owedKept), qPrintable(owedKept));
    QCOMPARE(clDecimalString::roundDefault(clDecimalString::add(owedKept, owedSplit)),
             clDecimalString::roundDefault(owedBefore));
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseOffen")->text(), clDecimalString::roundDefault(owedKept));
    const QString note = editor->findChild<QGroupBox *>("groupBoxPersonen")->title();
    QCOMPARE(note.contains(clDecimalString::roundDefault(moved)), !clDecimalString::isZero(moved));

    // The new part's editor shows what it owes, its credit named in its payments.
    DlgEditReservation *partEditor = m_editors->open(part);
    QCOMPARE(partEditor->findChild<QLineEdit *>("lineEditPreiseOffen")->text(),
             clDecimalString::roundDefault(owedSplit));
}
