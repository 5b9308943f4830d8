#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "DlgSplitReservation.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clGroupMenu.h"
#include "clReplayStation.h"
#include "clReservationCombine.h"
#include "clWalkBeds.h"
#include "clTestProbes.h"
#include "ReservationPersonenView.h"
#include "modalDialogs.h"
#include "moCommon.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QtTest>

// An interface paid 85.20 for two persons' two nights, the persons in two
// rooms (21.30 a person and night, stored so). Split by rooms or by
// persons in the group dialog, the reservation keeps the interface's record
// and one of the persons it paid for: "Recalculate all prices" leaves her
// the half of what was paid, not the whole, and the part's person the
// other half. Split by date or into single
// nights, the part that keeps the interface's record keeps the first night
// of all three persons, one of whom joined later: the two the interface
// paid for share what it gives for that night, scaled as the whole stay
// when the hostel scales, and she pays the tables; the part of the later
// night shares nothing of it. The part's person of a split by persons,
// shortened to one night, pays her share of what it gives for that night,
// and keeps her half when either stay is moved; both persons the
// interface paid for split off, the one who joined the paid stay pays the
// tables.
// A person split off into a reservation of her own in the persons table
// shares the payment again when her part is combined back, whichever of
// the two is selected first, and pays the tables when it is combined into
// another stay the interface paid.
class tst_splitinterfacereprice : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;

    void partKeepsItsShare_data();
    void partKeepsItsShare();
    void joinerOfTheFirstNightPaysTheTables_data();
    void joinerOfTheFirstNightPaysTheTables();
    void splitOffPersonSharesOnlyHerPayment_data();
    void splitOffPersonSharesOnlyHerPayment();
    void shortenedPartKeepsItsShare_data();
    void shortenedPartKeepsItsShare();
    void joinerLeftBehindPaysTheTables();
    void movedPartKeepsItsShare_data();
    void movedPartKeepsItsShare();
    void laterNightOfASplitOffPartPaysTheTables_data();
    void laterNightOfASplitOffPartPaysTheTables();
    void movedDateSplitKeepsThePaymentOnce_data();
    void movedDateSplitKeepsThePaymentOnce();

private:
    // The first of two beds side by side in two rooms.
    int bedsInTwoRooms() const;
    QString storedPrices(int resNr) const;
    QString storedNet(int resNr) const;
    // The reservation split in its editor's group dialog by the mode's
    // radio button (by date: at `at`); the dialog, none when not shown.
    DlgGroupingReservationBase *split(int resNr, const QString &mode, const QDate &at = QDate());
    // The second person of the reservation split off in its persons table,
    // else by persons in its group dialog, offline and replayed when asked;
    // the part's number, 0 for none.
    int splitSecondPersonOff(int resNr, bool inPersonsTable, bool offline = false);
    // The group dialog of the reservation's editor, opened.
    DlgGroupingReservationBase *groupDialog(int resNr);
    // "Recalculate all prices" of the group dialog, answered Yes.
    void recalculate(DlgGroupingReservationBase *dialog, int resNr);
};

void tst_splitinterfacereprice::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}

void tst_splitinterfacereprice::partKeepsItsShare_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("daysBeforeEnd");
    QTest::newRow("split by rooms") << "radioButtonZimmer" << 40;
    QTest::newRow("split by persons") << "radioButtonPersonen" << 46;
}

void tst_splitinterfacereprice::partKeepsItsShare()
{
    QFETCH(QString, mode);
    QFETCH(int, daysBeforeEnd);
    const int first = bedsInTwoRooms();
    QVERIFY(first >= 0);
    const int offset = int(m_station->firstDay().daysTo(db()->lastDay())) - daysBeforeEnd;
    const int resNr = m_station->interfacePaidPair(first, offset);
    QVERIFY(resNr > 0);

    DlgGroupingReservationBase *dialog = split(resNr, mode);
    QVERIFY(dialog);
    QCOMPARE(storedPrices(resNr), QString("21.30"));
    const int partNr = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(partNr > resNr);

    recalculate(dialog, resNr);
    QCOMPARE(storedPrices(resNr), QString("21.30"));
    QCOMPARE(storedNet(resNr), QString("42.60"));
    if (clTestProbes::on("PART_SHARE")) {
        // The other person the interface paid for keeps the other half.
        recalculate(dialog, partNr);
        QCOMPARE(storedNet(partNr), QString("42.60"));
    }
}

void tst_splitinterfacereprice::joinerOfTheFirstNightPaysTheTables_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("booked");    // the hostel's price of a paid person's night
    QTest::addColumn<QString>("paidNight"); // what the two persons the interface paid for cost together
    // (85.20 - 12.78 + 2 * 12.78) / 2 = 48.99 for the two persons' night.
    QTest::newRow("split by date") << "radioButtonAnkunft" << 330 << "21.30" << "48.99";
    QTest::newRow("split into nights") << "radioButtonEveryNight" << 335 << "21.30" << "48.99";
    if (clTestProbes::on("SCALED_SPLIT")) {
        // The hostel scales the interface's prices by its own 93.72 against
        // the interface's 85.20: 48.99 * 1.10 = 53.889.
        QTest::newRow("hostel's own prices, split by date") << "radioButtonAnkunft" << 375 << "23.43" << "53.89";
        QTest::newRow("hostel's own prices, split into nights") << "radioButtonEveryNight" << 380 << "23.43" << "53.89";
    }
}

void tst_splitinterfacereprice::joinerOfTheFirstNightPaysTheTables()
{
    QFETCH(QString, mode);
    QFETCH(int, day);
    QFETCH(QString, booked);
    QFETCH(QString, paidNight);
    const QDate arrival = m_station->firstDay().addDays(day);
    const int resNr = clEditorDriver::interfacePaidStay(*m_station, day, {booked, booked, QString()});
    QVERIFY(resNr > 0);
    const int joinedBed = db()->GetReservation(resNr).value("id_bett2").toInt();
    QVERIFY(joinedBed > 0);
    const auto unscale = qScopeGuard([this] { db()->ExecSQL("DELETE FROM tkonfig WHERE id_feld=83"); });
    if (booked != QLatin1String("21.30")) {
        QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO tkonfig (id_hostel, id_feld, wert) VALUES (?, 83, '1')",
                              {moCommon::instance()->hostelId()}));
    }

    DlgGroupingReservationBase *dialog = split(resNr, mode, arrival.addDays(1));
    QVERIFY(dialog);
    QCOMPARE(serverColumn(resNr, "dauer").toInt(), 1);

    recalculate(dialog, resNr);
    const QString expected =
        clDecimalString::roundDefault(clDecimalString::add(paidNight, m_station->serverTablePrice(joinedBed, arrival)));
    QCOMPARE(storedNet(resNr), expected);

    // The part of the second night shares nothing of the payment: the
    // tables price all three.
    const int partNr = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(partNr > resNr);
    recalculate(dialog, partNr);
    const clReservationDict part = db()->GetReservation(partNr);
    QString tables = QStringLiteral("0");
    for (int p = 0; p < 3; ++p) {
        const int bed = part.value(QStringLiteral("id_bett%1").arg(p)).toInt();
        QVERIFY(bed > 0);
        tables = clDecimalString::add(tables, m_station->serverTablePrice(bed, arrival.addDays(1)));
    }
    QCOMPARE(storedNet(partNr), clDecimalString::roundDefault(tables));
}

void tst_splitinterfacereprice::splitOffPersonSharesOnlyHerPayment_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("takenBack"); // else combined into another stay the interface paid
    QTest::addColumn<bool>("partFirst"); // the part selected first, the one the combination keeps
    QTest::addColumn<bool>("offline");   // split off offline, the part numbered anew by the replay
    QTest::newRow("taken back") << 365 << true << false << false;
    QTest::newRow("combined into another paid stay") << 370 << false << false << false;
    QTest::newRow("split off offline, taken back") << 390 << true << false << true;
    if (clTestProbes::on("TAKEN_BACK_INTO_PART")) {
        QTest::newRow("taken back, the part selected first") << 385 << true << true << false;
    }
}

void tst_splitinterfacereprice::splitOffPersonSharesOnlyHerPayment()
{
    QFETCH(int, day);
    QFETCH(bool, takenBack);
    QFETCH(bool, partFirst);
    QFETCH(bool, offline);
    const QDate arrival = m_station->firstDay().addDays(day);
    const int splitNr = clEditorDriver::interfacePaidStay(*m_station, day, {"21.30", "21.30"});
    QVERIFY(splitNr > 0);
    const int herBed = db()->GetReservation(splitNr).value("id_bett1").toInt();
    DlgEditReservation *editor = m_editors->open(splitNr);
    QVERIFY(editor);
    const int before = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    if (offline)
        m_station->goOffline("test");
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, herBed), ReservationPersonenView::SplitBed);
    m_editors->closeAll();
    if (offline) {
        QVERIFY(m_station->reconnect());
        m_station->applyServerChanges();
    }
    const int partNr = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(partNr > before);
    const int keptNr = takenBack ? splitNr : m_station->interfacePaidPair(5, day);
    QVERIFY(keptNr > 0);
    QString expected = QStringLiteral("85.20");
    if (!takenBack) {
        for (int night = 0; night < 2; ++night)
            expected = clDecimalString::add(expected, m_station->serverTablePrice(herBed, arrival.addDays(night)));
    }

    clReservationCombine combine(*db());
    const int firstNr = partFirst ? partNr : keptNr;
    const int secondNr = partFirst ? keptNr : partNr;
    QCOMPARE(int(combine.combine(db()->GetReservation(firstNr), db()->GetReservation(secondNr))),
             int(clReservationCombine::Combined));
    DlgGroupingReservationBase *dialog = groupDialog(firstNr);
    QVERIFY(dialog);
    recalculate(dialog, firstNr);
    QCOMPARE(storedNet(firstNr), clDecimalString::roundDefault(expected));
}

void tst_splitinterfacereprice::shortenedPartKeepsItsShare_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("inPersonsTable"); // else split by persons in the group dialog
    QTest::newRow("split off in the persons table") << 345 << true;
    QTest::newRow("split by persons") << 355 << false;
}

// The part's person shortened to one of the two paid nights in her editor
// pays her share of what the interface pays for it, as a person of the
// paid stay would: (85.20 - 12.78 + 2 * 12.78) / 2 / 2 = 24.495.
void tst_splitinterfacereprice::shortenedPartKeepsItsShare()
{
    QFETCH(int, day);
    QFETCH(bool, inPersonsTable);
    const int splitNr = clEditorDriver::interfacePaidStay(*m_station, day, {"21.30", "21.30"});
    QVERIFY(splitNr > 0);
    const int partNr = splitSecondPersonOff(splitNr, inPersonsTable);
    QVERIFY(partNr > splitNr);

    DlgEditReservation *part = m_editors->open(partNr);
    QVERIFY(part);
    clEditorDriver::setNights(part, 1);
    QCOMPARE(netSavedByOk(part, partNr), clDecimalString::roundDefault("24.495"));
}

// Both persons the interface paid for split off in the persons table, the
// paid stay keeps only the person who joined it: she pays the tables, and
// the two parts share the 85.20 paid, so that the three together ask no
// more than what was paid and her nights.
void tst_splitinterfacereprice::joinerLeftBehindPaysTheTables()
{
    const int day = 395;
    const QDate arrival = m_station->firstDay().addDays(day);
    const int paidNr = clEditorDriver::interfacePaidStay(*m_station, day, {"21.30", "21.30", QString()});
    QVERIFY(paidNr > 0);
    const clReservationDict paid = db()->GetReservation(paidNr);
    const int joinedBed = paid.value("id_bett2").toInt();
    QVERIFY(joinedBed > 0);
    const int before = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    DlgEditReservation *editor = m_editors->open(paidNr);
    QVERIFY(editor);
    for (const char *bed : {"id_bett0", "id_bett1"}) {
        clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, paid.value(bed).toInt()),
                                       ReservationPersonenView::SplitBed);
    }
    m_editors->closeAll();
    const QList<int> parts = {before + 1, before + 2};
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr>?", {before}).toInt(), 2);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation="
                                    "reservation_id WHERE res_nr=?",
                                    {paidNr})
                 .toInt(),
             1);

    DlgGroupingReservationBase *dialog = groupDialog(paidNr);
    QVERIFY(dialog);
    for (int resNr : {paidNr, parts.at(0), parts.at(1)})
        recalculate(dialog, resNr);
    const QString tables = clDecimalString::add(m_station->serverTablePrice(joinedBed, arrival),
                                                m_station->serverTablePrice(joinedBed, arrival.addDays(1)));
    QCOMPARE(storedNet(parts.at(0)), QString("42.60"));
    QCOMPARE(storedNet(parts.at(1)), QString("42.60"));
    QCOMPARE(storedNet(paidNr), clDecimalString::roundDefault(tables));
}

void tst_splitinterfacereprice::movedPartKeepsItsShare_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("partMoved");       // else the paid stay is moved
    QTest::addColumn<bool>("inPersonsTable");  // else split by persons in the group dialog
    QTest::addColumn<int>("days");             // how far it is moved
    QTest::addColumn<QString>("ontoOtherBed"); // then its person moved onto the other stay's bed: how
    QTest::addColumn<QList<int>>("guests");    // each person's guest (interfacePaidStay)
    QTest::addColumn<bool>("offline");         // split off offline, the part numbered by the replay
    QTest::newRow("the part moved") << 400 << true << false << 1 << QString() << QList<int>() << false;
    QTest::newRow("the paid stay moved") << 405 << false << false << 1 << QString() << QList<int>() << false;
    // Moved off the paid stay's nights altogether, the part still holds
    // the person the payment covers.
    QTest::newRow("split off in the persons table, the part moved past the paid nights")
        << 410 << true << true << 2 << QString() << QList<int>() << false;
    QTest::newRow("split off in the persons table, the paid stay moved back")
        << 420 << false << true << -2 << QString() << QList<int>() << false;
    if (clTestProbes::on("MOVED_ONTO_OTHER_BED")) {
        // On those other nights the bed the other stay's guest sleeps in is
        // free: a guest put there is still the one the part was split off for,
        // each under a guest of her own.
        QTest::newRow("the part moved past the paid nights onto the paid stay's bed")
            << 445 << true << true << 2 << "menu" << QList<int>{1, 2} << false;
        QTest::newRow("the paid stay moved back onto the part's bed")
            << 455 << false << true << -2 << "menu" << QList<int>{1, 2} << false;
        // The main guest who booked sleeps in the stay herself and is split off.
        QTest::newRow("the booker's part moved past the paid nights onto the paid stay's bed")
            << 525 << true << true << 2 << "menu" << QList<int>{1, 0} << false;
        // A mother books her child under her own guest number.
        QTest::newRow("two persons under one guest of their own, the part moved")
            << 425 << true << true << 1 << QString() << QList<int>{1, 1} << false;
    }
    if (clTestProbes::on("GUESTLESS_SHARE")) {
        // The same with every person under the stay's main guest: her mark
        // tells her from the guest who held that bed on earlier nights.
        QTest::newRow("no guests of their own, the part moved onto the paid stay's bed")
            << 470 << true << true << 2 << "menu" << QList<int>() << false;
        QTest::newRow("no guests of their own, the paid stay moved onto the part's bed")
            << 480 << false << true << -2 << "menu" << QList<int>() << false;
        QTest::newRow("no guests of their own, split by persons, the part moved onto the paid stay's bed")
            << 435 << true << false << 2 << "menu" << QList<int>() << false;
        QTest::newRow("no guests of their own, the part dragged in the grid onto the paid stay's bed")
            << 340 << true << true << 2 << "grid" << QList<int>() << false;
        QTest::newRow("no guests of their own, split off offline, the part moved onto the paid stay's bed")
            << 350 << true << true << 2 << "menu" << QList<int>() << true;
    }
}

// Split by persons, one of the two stays moved in its editor: a moved stay
// the interface paid keeps the price the payment gives, and the part's
// person keeps her half of it, 42.60, when the group's prices are
// recalculated, also when her guest then sleeps in the bed the other
// stay's guest had on other nights.
void tst_splitinterfacereprice::movedPartKeepsItsShare()
{
    QFETCH(int, day);
    QFETCH(bool, partMoved);
    QFETCH(bool, inPersonsTable);
    QFETCH(int, days);
    QFETCH(QString, ontoOtherBed);
    QFETCH(QList<int>, guests);
    QFETCH(bool, offline);
    const QDate arrival = m_station->firstDay().addDays(day);
    const int paidNr = clEditorDriver::interfacePaidStay(*m_station, day, {"21.30", "21.30"}, "85.20", {}, guests);
    QVERIFY(paidNr > 0);
    const int partNr = splitSecondPersonOff(paidNr, inPersonsTable, offline);
    QVERIFY(partNr > paidNr);

    const int movedNr = partMoved ? partNr : paidNr;
    DlgEditReservation *editor = m_editors->open(movedNr);
    QVERIFY(editor);
    editor->findChild<clDateEditWithPopup *>("dateEditArrival")->setDate(arrival.addDays(days));
    QCOMPARE(netSavedByOk(editor, movedNr), QString("42.60"));
    m_editors->closeAll();
    if (!ontoOtherBed.isEmpty()) {
        const int ownBed = db()->GetReservation(movedNr).value("id_bett0").toInt();
        const int otherBed = db()->GetReservation(partMoved ? paidNr : partNr).value("id_bett0").toInt();
        if (ontoOtherBed == QLatin1String("grid")) {
            QCOMPARE(clWalkBeds(*m_station).dragInGrid(ownBed, arrival.addDays(days), otherBed, QMessageBox::Ok),
                     QString());
        } else {
            editor = m_editors->open(movedNr);
            QVERIFY(editor);
            const QString target = clEditorDriver::bedLabel(otherBed);
            clEditorDriver::whenModal(editor, "DlgInput", [target](QWidget *input) {
                auto *choice = input->findChild<QComboBox *>();
                choice->setCurrentIndex(choice->findText(target));
                QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
            });
            m_station->answers().answers.insert(DlgEditReservation::tr("MoveWarnPreisKat"), QMessageBox::Ok);
            clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, ownBed),
                                           ReservationPersonenView::MoveBed);
            m_editors->closeAll();
        }
        QCOMPARE(m_station->serverValue("SELECT MIN(id_bett) FROM tbelegung JOIN tperson ON id_person=person_id"
                                        " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?",
                                        {movedNr})
                     .toInt(),
                 otherBed);
    }

    DlgGroupingReservationBase *dialog = groupDialog(paidNr);
    QVERIFY(dialog);
    recalculate(dialog, partNr);
    QCOMPARE(storedNet(partNr), QString("42.60"));
    recalculate(dialog, paidNr);
    QCOMPARE(storedNet(paidNr), QString("42.60"));
}

// Of three persons the interface paid for, one leaves the paid stay and
// one is split off into a part of her own, which is then split by date:
// the part's later night is her night on the same bed, paid for in the
// part's first one, and costs what the tables ask; the share of the person
// who left is nobody's. The first night holds her share of the payment for
// one of its two nights: (127.80 - 19.17 + 2 * 19.17) / 2 / 3 = 24.495.
// Her later night moved to another bed is still hers.
void tst_splitinterfacereprice::laterNightOfASplitOffPartPaysTheTables_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("movedBed");      // the later night's guest moved to a free bed before
    QTest::addColumn<QList<int>>("guests");  // each person's guest (interfacePaidStay)
    QTest::addColumn<QString>("mode");       // how the part is split
    QTest::newRow("on her bed") << 430 << false << QList<int>() << "radioButtonAnkunft";
    if (clTestProbes::on("LATER_NIGHT_MOVED_BED")) {
        // Each person under a guest of her own.
        QTest::newRow("moved to another bed") << 520 << true << QList<int>{1, 2, 3} << "radioButtonAnkunft";
    }
    if (clTestProbes::on("GUESTLESS_SHARE")) {
        // Her mark tells her on the other bed.
        QTest::newRow("no guests of their own, moved to another bed")
            << 490 << true << QList<int>() << "radioButtonAnkunft";
        QTest::newRow("no guests of their own, split into nights, moved to another bed")
            << 460 << true << QList<int>() << "radioButtonEveryNight";
    }
}

void tst_splitinterfacereprice::laterNightOfASplitOffPartPaysTheTables()
{
    QFETCH(int, day);
    QFETCH(bool, movedBed);
    QFETCH(QList<int>, guests);
    QFETCH(QString, mode);
    const QDate arrival = m_station->firstDay().addDays(day);
    const int paidNr =
        clEditorDriver::interfacePaidStay(*m_station, day, {"21.30", "21.30", "21.30"}, "127.80", {}, guests);
    QVERIFY(paidNr > 0);
    const clReservationDict paid = db()->GetReservation(paidNr);
    const int herBed = paid.value("id_bett1").toInt();
    DlgEditReservation *editor = m_editors->open(paidNr);
    QVERIFY(editor);
    clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, paid.value("id_bett2").toInt()),
                                   ReservationPersonenView::RemoveBed);
    QTRY_COMPARE(editor->personsTable()->model()->rowCount(), 2);
    m_editors->closeAll();
    const int partNr = splitSecondPersonOff(paidNr, true);
    QVERIFY(partNr > paidNr);
    QCOMPARE(db()->GetReservation(partNr).value("id_bett0").toInt(), herBed);

    DlgGroupingReservationBase *dialog = split(partNr, mode, arrival.addDays(1));
    QVERIFY(dialog);
    const int laterNr = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(laterNr > partNr);
    int laterBed = herBed;
    if (movedBed) {
        m_editors->closeAll();
        editor = m_editors->open(laterNr);
        QVERIFY(editor);
        clEditorDriver::whenModal(editor, "DlgInput", [](QWidget *input) {
            input->findChild<QComboBox *>()->setCurrentIndex(0);
            QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
        });
        m_station->answers().answers.insert(DlgEditReservation::tr("MoveWarnPreisKat"), QMessageBox::Ok);
        clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, herBed),
                                       ReservationPersonenView::MoveBed);
        m_editors->closeAll();
        laterBed = db()->GetReservation(laterNr).value("id_bett0").toInt();
        QVERIFY(laterBed != herBed);
        dialog = groupDialog(partNr);
        QVERIFY(dialog);
    }
    recalculate(dialog, laterNr);
    QCOMPARE(storedNet(laterNr),
             clDecimalString::roundDefault(m_station->serverTablePrice(laterBed, arrival.addDays(1))));
    recalculate(dialog, partNr);
    QCOMPARE(storedNet(partNr), clDecimalString::roundDefault("24.495"));
}

void tst_splitinterfacereprice::movedDateSplitKeepsThePaymentOnce_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("partMoved"); // else the paid stay is moved
    QTest::addColumn<int>("to");         // the moved stay's new arrival, from the paid night
    QTest::addColumn<bool>("splitOff");  // the second person split off by persons first, her part split by date
    QTest::addColumn<QString>("held");   // what the stay that keeps the paid night costs
    QTest::newRow("the later night's part moved before the paid night") << 500 << true << -1 << false << "48.99";
    QTest::newRow("the later night's part moved two days before it") << 505 << true << -2 << false << "48.99";
    QTest::newRow("the paid stay moved past its later night's part") << 510 << false << 2 << false << "48.99";
    // Her half of the paid night: 48.99 / 2 = 24.495.
    QTest::newRow("a split-off person's later night moved before her paid night")
        << 515 << true << -1 << true << "24.50";
}

// Split by date after the first of the two nights the interface paid for,
// both persons' (85.20 - 12.78 + 2 * 12.78) / 2 = 48.99 for that night
// stay with the paid stay and the later night costs what the tables ask.
// Either stay moved in its editor, over the other's night or past it, the
// payment still pays that one night once: the paid stay keeps 48.99 and
// the later night's part pays the tables for the night it now has, saved
// by Ok and when the group's prices are recalculated.
void tst_splitinterfacereprice::movedDateSplitKeepsThePaymentOnce()
{
    QFETCH(int, day);
    QFETCH(bool, partMoved);
    QFETCH(int, to);
    QFETCH(bool, splitOff);
    QFETCH(QString, held);
    const QDate arrival = m_station->firstDay().addDays(day);
    int paidNr = clEditorDriver::interfacePaidStay(*m_station, day, {"21.30", "21.30"});
    QVERIFY(paidNr > 0);
    if (splitOff) {
        paidNr = splitSecondPersonOff(paidNr, false);
        QVERIFY(paidNr > 0);
    }
    DlgGroupingReservationBase *dialog = split(paidNr, "radioButtonAnkunft", arrival.addDays(1));
    QVERIFY(dialog);
    const int partNr = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    QVERIFY(partNr > paidNr);
    const clReservationDict part = db()->GetReservation(partNr);
    const auto tables = [this, &part](const QDate &night) {
        QString sum = QStringLiteral("0");
        for (int p = 0; part.contains(QStringLiteral("id_bett%1").arg(p)); ++p) {
            const int bed = part.value(QStringLiteral("id_bett%1").arg(p)).toInt();
            sum = clDecimalString::add(sum, m_station->serverTablePrice(bed, night));
        }
        return clDecimalString::roundDefault(sum);
    };
    m_editors->closeAll();

    const QDate partNight = arrival.addDays(partMoved ? to : 1);
    DlgEditReservation *editor = m_editors->open(partMoved ? partNr : paidNr);
    QVERIFY(editor);
    editor->findChild<clDateEditWithPopup *>("dateEditArrival")->setDate(arrival.addDays(to));
    QCOMPARE(netSavedByOk(editor, partMoved ? partNr : paidNr), partMoved ? tables(partNight) : held);
    m_editors->closeAll();

    dialog = groupDialog(paidNr);
    QVERIFY(dialog);
    recalculate(dialog, paidNr);
    recalculate(dialog, partNr);
    QCOMPARE(storedNet(paidNr), held);
    QCOMPARE(storedNet(partNr), tables(partNight));
}

int tst_splitinterfacereprice::splitSecondPersonOff(int resNr, bool inPersonsTable, bool offline)
{
    const int before = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    if (offline)
        m_station->goOffline("test");
    if (inPersonsTable) {
        DlgEditReservation *editor = m_editors->open(resNr);
        if (!editor)
            return 0;
        const int herBed = db()->GetReservation(resNr).value("id_bett1").toInt();
        clEditorDriver::chooseFromMenu(editor, clEditorDriver::rowOfBed(editor, herBed),
                                       ReservationPersonenView::SplitBed);
    } else if (!split(resNr, "radioButtonPersonen")) {
        return 0;
    }
    m_editors->closeAll();
    if (offline) {
        if (!m_station->reconnect())
            return 0;
        m_station->applyServerChanges();
    }
    const int partNr = m_station->serverValue("SELECT MAX(res_nr) FROM treservation").toInt();
    return partNr > before ? partNr : 0;
}

DlgGroupingReservationBase *tst_splitinterfacereprice::groupDialog(int resNr)
{
    DlgEditReservation *editor = m_editors->open(resNr);
    if (!editor)
        return nullptr;
    if (!editor->groupingDialog() || !editor->groupingDialog()->isVisible())
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonToggleGrouping"), Qt::LeftButton);
    return editor->groupingDialog();
}

DlgGroupingReservationBase *tst_splitinterfacereprice::split(int resNr, const QString &mode, const QDate &at)
{
    DlgGroupingReservationBase *dialog = groupDialog(resNr);
    if (!dialog)
        return nullptr;
    whenShown<DlgSplitReservation>([mode, at](DlgSplitReservation *split) {
        split->findChild<QRadioButton *>(mode)->setChecked(true);
        if (at.isValid())
            split->findChild<clDateEditWithPopup *>("dateEditAnkunft")->setDate(at);
        QTest::mouseClick(split->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
    });
    clGroupMenu::choose(dialog, resNr, DlgGroupingReservationBase::tr("Split"));
    return dialog;
}

void tst_splitinterfacereprice::recalculate(DlgGroupingReservationBase *dialog, int resNr)
{
    m_station->answers().answers.insert("RepriceGroupQuestion", QMessageBox::Yes);
    clGroupMenu::choose(dialog, resNr, DlgGroupingReservationBase::tr("Recalculate all prices"));
}

int tst_splitinterfacereprice::bedsInTwoRooms() const
{
    const QList<int> beds = m_station->beds();
    const auto room = [this](int bed) {
        return m_station->serverValue("SELECT id_zimmer FROM tbett WHERE bett_id=?", {bed}).toInt();
    };
    for (int k = 0; k + 1 < beds.size(); ++k) {
        if (room(beds.at(k)) != room(beds.at(k + 1)))
            return k;
    }
    return -1;
}

QString tst_splitinterfacereprice::storedNet(int resNr) const
{
    return m_station->serverValue("SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?", {resNr}).toString();
}

QString tst_splitinterfacereprice::storedPrices(int resNr) const
{
    return m_station
        ->serverValue("SELECT group_concat(printf('%.2f', preis), ' ') FROM tperson"
                      " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?",
                      {resNr})
        .toString();
}

QTEST_MAIN(tst_splitinterfacereprice)
#include "tst_splitinterfacereprice.moc"
