#include "DlgEditReservation.h"
#include "DlgFindReservation.h"
#include "DlgZahlungen.h"
#include "FaultInjector.h"
#include "FindReservationResultateModel.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "RequestJournal.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDateTyping.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clKeyIndex.h"
#include "clLineEdit.h"
#include "clRemoteDB.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"
#include "moCommon.h"
#include "shownDate.h"
#include "sqlText.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

// Amounts the editor computes and stores beside what the user types: extras
// over nights of different prices, a stay's net over its nightly prices, an
// extension, a price typed over the shown one, and the arrival time nobody
// gave. The server's rows show what was stored.
class tst_editormoney : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void breakfastOverNightsOfTwoPrices();
    void netIsTheSumOfTheNightlyPrices();
    void openedAndClosedChangesNothing_data();
    void openedAndClosedChangesNothing();
    void shortenedStayKeepsTheTablePrices();
    void typedPriceReplacesTheShownOne_data();
    void typedPriceReplacesTheShownOne();
    void typedQuantityReplacesTheShownOne();
    void closedWithTheQuantityCellOpen_data();
    void closedWithTheQuantityCellOpen();
    void extensionIsStoredWithItsPrice();
    void extensionIsCheckedAsTheWholeStay_data();
    void extensionIsCheckedAsTheWholeStay();
    void noArrivalTimeIsInvented();
    void newReservationHasNoArrivalTime();
    void defaultExtrasCountAGuestWhoChangesBedsOnce();
    void storedQuantityIsNotAskedAbout();
    void nightPriceFindsItsPersonAfterAReload_data();
    void nightPriceFindsItsPersonAfterAReload();
    void keysThatFinishTheStayNeverKeepASetPrice_data();
    void keysThatFinishTheStayNeverKeepASetPrice();
    void stayQuestionNamesThePricesAsSet();
    void priceSetForAllPersonsIsKeptOnALongerStay();
    void pricePromptReplacesTheNightlyPrices_data();
    void pricePromptReplacesTheNightlyPrices();
    void listedPaymentIsNotDroppedUnasked_data();
    void listedPaymentIsNotDroppedUnasked();
    void listedPaymentIsKeptOnKeys_data();
    void listedPaymentIsKeptOnKeys();
    void cancelledReservationShowsOnlyItsCancellationCharge_data();
    void cancelledReservationShowsOnlyItsCancellationCharge();
    void movedStayIsPricedFromTheTables_data();
    void movedStayIsPricedFromTheTables();
    void priceSetAfterTheMoveIsNotAskedAbout_data();
    void priceSetAfterTheMoveIsNotAskedAbout();
    void ageGroupChangeRepricesThePerson_data();
    void ageGroupChangeRepricesThePerson();
    void paidBooksTheDueAsItStands_data();
    void paidBooksTheDueAsItStands();
    void paymentsDialogOffersTheDueAsItStands();
    void paidFollowsTheDueAsStored_data();
    void paidFollowsTheDueAsStored();
    void passingTheAmountOnTheWayToOkBooksNothing_data();
    void passingTheAmountOnTheWayToOkBooksNothing();
    void freeStayKeepsItsAgreedPrice_data();
    void freeStayKeepsItsAgreedPrice();
    void bedNumberedAboveAMillionIsKept();

private:
    // On the server and in the station's replica.
    void execBoth(const QString &sql, const QVariantList &values);
    template <class Widget>
    static Widget *field(DlgEditReservation *editor, const char *name);
    // The price field, showing the first person's price after a click on her row.
    static clLineEdit *firstPersonPrice(DlgEditReservation *editor);
    // One person on a free bed with a main guest and a priced age group,
    // saved on the server; the record before the save in *saved.
    int freshReservation(int dayOffset, int nights, const clDict &extra = {}, int persons = 1);
    QVariant extraId(const char *code);
    // Saves the reservation from its editor with a remark typed; the number
    // of times the default-extras question came up.
    int saveAndCountQuestions(int resNr);
    QString serverPayments(int resNr);
    // The payments dialog's question on leaving it with listed payments.
    static QString listedPaymentsQuestion();
    // The nightly prices the server keeps for the reservation's only person,
    // added up.
    QString serverNightSum(int resNr);
    void clickOk(DlgEditReservation *editor);
    QStringList shownTexts() const;
    // The nightly prices the server keeps for each bed of the reservation.
    QMap<int, QString> serverNightLists(int resNr);
};

void tst_editormoney::execBoth(const QString &sql, const QVariantList &values)
{
    QVERIFY(m_station->serverExec(sql, values));
    QVERIFY(db()->ExecSQL(sql, values));
}

template <class Widget>
Widget *tst_editormoney::field(DlgEditReservation *editor, const char *name)
{
    return editor->findChild<Widget *>(QLatin1String(name));
}

clLineEdit *tst_editormoney::firstPersonPrice(DlgEditReservation *editor)
{
    ReservationPersonenView *persons = editor->personsTable();
    QTest::mouseClick(persons->viewport(), Qt::LeftButton, {},
                      persons->visualRect(persons->model()->index(0, 0)).center());
    return field<clLineEdit>(editor, "lineEditPersonPrice");
}

int tst_editormoney::freshReservation(int dayOffset, int nights, const clDict &extra, int persons)
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict record = m_station->newRecord(0, persons, dayOffset, nights, guest);
    for (clKeyIndex i; record.contains("preis" + i.text()); i++)
        record.insert("id_alterskat" + i.text(),
                      m_station->serverValue("SELECT alterskat_id FROM talterskat ORDER BY pos"));
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        record.insert(it.key(), it.value());
    return db()->UpdateReservation(record, 0);
}

QVariant tst_editormoney::extraId(const char *code)
{
    return m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel=?", {code});
}

int tst_editormoney::saveAndCountQuestions(int resNr)
{
    const int before = m_editors->defaultsQuestions().size();
    DlgEditReservation *editor = m_editors->open(resNr);
    if (!editor)
        return -1;
    m_editors->typeRemark(editor, " .");
    clickOk(editor);
    const bool closed = QTest::qWaitFor([editor] { return !editor->isVisible(); });
    return closed ? m_editors->defaultsQuestions().size() - before : -1;
}

QString tst_editormoney::serverPayments(int resNr)
{
    return m_station
        ->serverValue("SELECT group_concat(betrag, ' ') FROM tzahlung JOIN treservation"
                      " ON id_reservation=reservation_id WHERE res_nr=?",
                      {resNr})
        .toString();
}

QString tst_editormoney::serverNightSum(int resNr)
{
    const QString list = m_station
                             ->serverValue("SELECT wert FROM tresfeldwert JOIN treservation"
                                           " ON id_reservation=reservation_id"
                                           " WHERE res_nr=? AND id_resfeldtyp=11",
                                           {resNr})
                             .toString();
    QString sum = "0";
    for (const QString &price : clDB::ParsePriceList(list))
        sum = clDecimalString::add(sum, price);
    return clDecimalString::roundDefault(sum);
}

void tst_editormoney::clickOk(DlgEditReservation *editor)
{
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
}

QStringList tst_editormoney::shownTexts() const
{
    QStringList texts;
    for (const clMessageQuestion &question : m_station->answers().shown())
        texts << question.text;
    return texts;
}

QMap<int, QString> tst_editormoney::serverNightLists(int resNr)
{
    QMap<int, QString> lists;
    const QVariant id = serverColumn(resNr, "reservation_id");
    for (int bed : m_station->beds().mid(0, 3))
        lists.insert(bed, m_station
                              ->serverValue("SELECT wert FROM tresfeldwert WHERE id_reservation=?"
                                            " AND id_resfeldtyp=11 AND resfeldindex=?",
                                            {id, bed})
                              .toString());
    return lists;
}

// Breakfast at 6.50, 7.50 and 7.50: three of them cost 21.50, shown and
// paid, not three times a mean rounded to cents.
void tst_editormoney::breakfastOverNightsOfTwoPrices()
{
    const QVariant breakfast = m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='BF'");
    const QVariant standard = m_station->serverValue(
        "SELECT id_zusatz_gr FROM tzusatz_preis WHERE id_zusatzleistung=? AND preis='6.50'", {breakfast});
    const QVariant summer = m_station->serverValue(
        "SELECT id_zusatz_gr FROM tzusatz_preis WHERE id_zusatzleistung=? AND preis='7.50'", {breakfast});
    QVERIFY(standard.isValid() && summer.isValid());
    const QDate arrival = m_station->firstDay().addDays(0);
    for (int night = 0; night < 3; ++night)
        execBoth("UPDATE tdatum SET id_zusatz_gr=? WHERE datum=?",
                 {night == 0 ? standard : summer, dateKeyText(arrival.addDays(night)).toInt()});
    const int resNr = freshReservation(0, 3, {{"zusatzleistung_id0", breakfast}, {"z_anzahl0", 3}});
    QVERIFY(resNr > 0);

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseZusatz")->text(), QString("21.50"));
    const QString net = field<QLineEdit>(editor, "lineEditPreiseNetto")->text();
    const QString total = clDecimalString::roundDefault(clDecimalString::add(net, "21.50"));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseTotal")->text(), total);

    field<QComboBox>(editor, "comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonPreiseBezahlt"), Qt::LeftButton);
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverPayments(resNr), total);
}

// Two nights at one price and a third a cent dearer: the stay costs their
// sum, while the price per night the server keeps is their mean in cents.
void tst_editormoney::netIsTheSumOfTheNightlyPrices()
{
    const QDate arrival = m_station->firstDay().addDays(10);
    const QVariant group = db()->QueryValue("SELECT id_preis_gr FROM tdatum WHERE datum=?",
                                            {dateKeyText(arrival).toInt()});
    execBoth("INSERT OR REPLACE INTO tpreis (id_preis_gr, id_preiskat, belegung, id_alterskat, preis)"
             " SELECT 9901, id_preiskat, belegung, id_alterskat, printf('%.2f', preis + 0.01)"
             " FROM tpreis WHERE id_preis_gr=?",
             {group});
    execBoth("UPDATE tdatum SET id_preis_gr=? WHERE datum>=? AND datum<?",
             {group, dateKeyText(arrival).toInt(), dateKeyText(arrival.addDays(2)).toInt()});
    execBoth("UPDATE tdatum SET id_preis_gr=9901 WHERE datum=?", {dateKeyText(arrival.addDays(2)).toInt()});

    const int bed = m_station->beds().at(0);
    QVERIFY(moCommon::instance()->NewReservation(arrival, 3, {bed}));
    DlgEditReservation *editor = m_editors->last();
    QVERIFY(editor);
    const int resNr = editor->reservationNumber();
    // Stored with its net at once.
    const QString nightly = clDecimalString::roundDefault(serverColumn(resNr, "netto").toString());
    QCOMPARE(nightly, serverNightSum(resNr));
    clReservationDict withGuest = db()->GetReservation(resNr);
    withGuest.insert("id_gast", m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt());
    QCOMPARE(db()->UpdateReservation(withGuest, 0), resNr);
    editor->openExisting(resNr);

    const QString price = editor->reservationRecord().value("preis0").toString();
    const QString sum = clDecimalString::add(clDecimalString::multiply(price, "3"), "0.01");
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), sum);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseProzent")->text(), QString("100%"));
    m_editors->typeRemark(editor, " drei Naechte");
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "netto").toString(), sum);
    QCOMPARE(serverNightSum(resNr), sum);
    QCOMPARE(m_station->serverValue("SELECT preis FROM tperson JOIN treservation ON id_reservation=reservation_id"
                                    " WHERE res_nr=?",
                                    {resNr})
                 .toString(),
             price);
}

void tst_editormoney::openedAndClosedChangesNothing_data()
{
    QTest::addColumn<bool>("centOff");
    QTest::newRow("demo reservation") << false;
    QTest::newRow("net stored a cent off its prices") << true;
}

// A reservation of the demo hostel opened and closed: nothing is sent, the
// editor is not marked changed, and the net shown is the net stored. One
// whose net was stored a cent off its nightly prices (older data) shows and
// keeps that net when only its remark is saved.
void tst_editormoney::openedAndClosedChangesNothing()
{
    QFETCH(bool, centOff);
    const int resNr = m_editors->demoReservation(centOff ? "AND res_nr>(SELECT MIN(res_nr) FROM treservation"
                                                           " WHERE status NOT IN (3,5,6) AND id_gast>0)"
                                                         : QString());
    QVERIFY(resNr > 0);
    if (centOff)
        execBoth("UPDATE treservation SET netto=printf('%.2f', netto + 0.01) WHERE res_nr=?", {resNr});
    const QString net = serverColumn(resNr, "netto").toString();
    const QString stamp = serverColumn(resNr, "last_update").toString();
    m_station->journal().clear();
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), net);
    QVERIFY(!editor->isModified());
    QVERIFY(!editor->windowTitle().endsWith(" *"));
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonClose"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QVERIFY2(!shownTexts().join(' ').contains(DlgEditReservation::tr("MessageCheckSave")),
             qPrintable(shownTexts().join(" / ")));
    QCOMPARE(m_station->sent().filter("updatereservation.php"), QStringList());
    QCOMPARE(serverColumn(resNr, "last_update").toString(), stamp);

    QVERIFY(saveAndCountQuestions(resNr) >= 0);
    QCOMPARE(serverColumn(resNr, "netto").toString(), net);
}

// A stay priced by the tables and shortened by its cheaper last night costs
// the tables' prices of the nights left, with no discount anybody chose.
void tst_editormoney::shortenedStayKeepsTheTablePrices()
{
    const QDate arrival = m_station->firstDay().addDays(20);
    const QVariant group = db()->QueryValue("SELECT id_preis_gr FROM tdatum WHERE datum=?",
                                            {dateKeyText(arrival).toInt()});
    execBoth("INSERT OR REPLACE INTO tpreis (id_preis_gr, id_preiskat, belegung, id_alterskat, preis)"
             " SELECT 9902, id_preiskat, belegung, id_alterskat, printf('%.2f', preis - 1)"
             " FROM tpreis WHERE id_preis_gr=?",
             {group});
    execBoth("UPDATE tdatum SET id_preis_gr=? WHERE datum>=? AND datum<?",
             {group, dateKeyText(arrival).toInt(), dateKeyText(arrival.addDays(4)).toInt()});
    execBoth("UPDATE tdatum SET id_preis_gr=9902 WHERE datum=?", {dateKeyText(arrival.addDays(4)).toInt()});
    const int bed = m_station->beds().at(0);
    const int ageGroup = m_station->serverValue("SELECT alterskat_id FROM talterskat ORDER BY pos").toInt();
    const QString fiveNights = db()->GetStayPrice(bed, arrival, 5, ageGroup, 0);
    const QString fourNights = clDecimalString::roundDefault(db()->GetStayTotal(bed, arrival, 4, ageGroup, 0));
    const int resNr = freshReservation(20, 5, {{"preis0", fiveNights}});
    QVERIFY(resNr > 0);

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    auto *nights = field<QSpinBox>(editor, "spinBoxDuration");
    nights->setFocus();
    nights->selectAll();
    QTest::keyClicks(nights, "4");
    QTest::keyClick(nights, Qt::Key_Return);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseBrutto")->text(), fourNights);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), fourNights);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseProzent")->text(), QString("100%"));
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "dauer").toInt(), 4);
    QCOMPARE(serverColumn(resNr, "netto").toString(), fourNights);
}

void tst_editormoney::freeStayKeepsItsAgreedPrice_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("typed");
    QTest::newRow("stored at 0.00") << 368 << false;
    QTest::newRow("0 typed over the tables' price") << 372 << true;
}

// A stay agreed at 0.00 (a free stay) is agreed as any other price: the
// tables' price does not come back, and nothing is due.
void tst_editormoney::freeStayKeepsItsAgreedPrice()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, typed);
    const int resNr = freshReservation(dayOffset, 2, typed ? clDict() : clDict{{"preis0", "0.00"}});
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    clLineEdit *price = firstPersonPrice(editor);
    QCOMPARE(price->text(), QString(typed ? "20.00" : "0.00"));
    if (typed) {
        QVERIFY(clEditorDriver::enterField(price, true));
        QTest::keyClicks(price, "0");
        QTest::keyClick(price, Qt::Key_Tab);
    }
    m_editors->typeRemark(editor, " free");
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), QString("0.00"));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseOffen")->text(), QString("0.00"));
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT preis FROM tperson JOIN treservation ON id_reservation=reservation_id"
                                    " WHERE res_nr=?",
                                    {resNr})
                 .toDouble(),
             0.0);
    QCOMPARE(serverColumn(resNr, "netto").toString(), QString("0.00"));

    editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), QString("0.00"));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseOffen")->text(), QString("0.00"));
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonClose"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
}

// The server numbers beds as it likes; a bed of seven digits, in the room of
// the first bed, is loaded, shown and saved as it is. Last: the extra bed
// would change the room's occupancy for the cases above.
void tst_editormoney::bedNumberedAboveAMillionIsKept()
{
    const int bed = 1000001;
    const auto dropBed = qScopeGuard([this, bed] { execBoth("DELETE FROM tbett WHERE bett_id=?", {bed}); });
    execBoth("INSERT INTO tbett (bett_id, id_zimmer, buchstabe) SELECT ?, id_zimmer, 'M' FROM tbett WHERE bett_id=?",
             {bed, m_station->beds().at(0)});
    const int resNr = freshReservation(360, 2, {{"id_bett0", bed}});
    QVERIFY(resNr > 0);
    const QString nightsOnBed = "SELECT count(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                                " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=? AND id_bett=?";
    QCOMPARE(m_station->serverValue(nightsOnBed, {resNr, bed}).toInt(), 2);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(editor->reservationRecord().value("id_bett0").toInt(), bed);
    m_editors->typeRemark(editor, " bed");
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue(nightsOnBed, {resNr, bed}).toInt(), 2);
    QCOMPARE(db()->QueryValue(nightsOnBed, {resNr, bed}).toInt(), 2);
}

void tst_editormoney::typedPriceReplacesTheShownOne_data()
{
    QTest::addColumn<bool>("byTab");
    QTest::newRow("clicked") << false;
    QTest::newRow("tabbed") << true;
}

// "20.00" shown, "25" typed: the price is 25, not "20.0025"; a price with
// more decimals than the money has is refused and stays for correcting.
void tst_editormoney::typedPriceReplacesTheShownOne()
{
    QFETCH(bool, byTab);
    const int resNr = freshReservation(byTab ? 40 : 30, 2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    clLineEdit *price = firstPersonPrice(editor);
    QCOMPARE(editor->selectedPersonRow(), 0);
    QCOMPARE(price->text(), QString("20.00"));

    QVERIFY(clEditorDriver::enterField(price, byTab));
    QTest::keyClicks(price, "25");
    QTest::keyClick(price, Qt::Key_Tab);
    QCOMPARE(editor->reservationRecord().value("preis0").toString(), QString("25"));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), QString("50.00"));

    QVERIFY(clEditorDriver::enterField(price, byTab));
    QTest::keyClicks(price, "25.005");
    QTest::keyClick(price, Qt::Key_Tab);
    QVERIFY(price->hasFocus());
    QCOMPARE(price->text(), QString("25.005"));
    QCOMPARE(editor->reservationRecord().value("preis0").toString(), QString("25"));
    QCOMPARE(shownTexts(), QStringList{clLineEdit::tr("%1: please enter the amount with at most %2 decimals.")
                                           .arg(DlgEditReservation::tr("Price"))
                                           .arg(2)});
    price->selectAll();
    QTest::keyClicks(price, "25,50");
    QTest::keyClick(price, Qt::Key_Tab);

    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT preis FROM tperson JOIN treservation ON id_reservation=reservation_id"
                                    " WHERE res_nr=?",
                                    {resNr})
                 .toString(),
             QString("25.50"));
    QCOMPARE(serverColumn(resNr, "netto").toString(), QString("51.00"));
}

// The quantity cell behaves as the price field: "3" selected, typing
// replaces it, "2.555" is refused and stays in the open cell.
void tst_editormoney::typedQuantityReplacesTheShownOne()
{
    const int resNr = freshReservation(120, 3, {{"zusatzleistung_id0", extraId("BF")}, {"z_anzahl0", 3}});
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    auto *table = field<QTableView>(editor, "tableViewZusatzleistungen");
    const QModelIndex cell = table->model()->index(0, 1);
    const QPoint centre = table->visualRect(cell).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    auto *quantity = table->viewport()->findChild<clLineEdit *>();
    QVERIFY(quantity);
    QTRY_VERIFY(quantity->hasFocus());
    QCOMPARE(quantity->selectedText(), QString("3"));
    QTest::keyClicks(quantity, "2.555");
    QTest::keyClick(quantity, Qt::Key_Return);
    QCOMPARE(quantity->text(), QString("2.555"));
    QCOMPARE(table->viewport()->findChild<clLineEdit *>(), quantity);
    QCOMPARE(shownTexts(), QStringList{clLineEdit::tr("%1: please enter the amount with at most %2 decimals.")
                                           .arg(cell.sibling(0, 0).data().toString())
                                           .arg(2)});
    quantity->selectAll();
    QTest::keyClicks(quantity, "2,5");
    QTest::keyClick(quantity, Qt::Key_Return);
    // The cell hands its input over when the key has been handled.
    QTRY_COMPARE(editor->reservationRecord().value("z_anzahl0").toString(), QString("2.5"));
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT anzahl FROM tzusatz_x_reservation JOIN treservation"
                                    " ON id_reservation=reservation_id WHERE res_nr=?",
                                    {resNr})
                 .toString(),
             QString("2.5"));
}

void tst_editormoney::closedWithTheQuantityCellOpen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byWindow");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("day");
    QTest::newRow("closed") << "2" << true << false << "2" << 130;
    QTest::newRow("closed, too many decimals") << "2.555" << true << true << "3" << 140;
    // As when the program ends.
    QTest::newRow("destroyed") << "2" << false << false << "3" << 150;
}

// Closed by its window with a quantity still in the open cell: the
// question covers it and Yes stores it; a refused one keeps the editor
// open with it. An editor destroyed with the cell open goes without it.
void tst_editormoney::closedWithTheQuantityCellOpen()
{
    QFETCH(QString, typed);
    QFETCH(bool, byWindow);
    QFETCH(bool, stays);
    QFETCH(QString, stored);
    QFETCH(int, day);
    const int resNr = freshReservation(day, 3, {{"zusatzleistung_id0", extraId("BF")}, {"z_anzahl0", 3}});
    QVERIFY(resNr > 0);
    QPointer<DlgEditReservation> editor = m_editors->open(resNr);
    QVERIFY(editor);
    auto *table = field<QTableView>(editor, "tableViewZusatzleistungen");
    const QPoint centre = table->visualRect(table->model()->index(0, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    auto *quantity = table->viewport()->findChild<clLineEdit *>();
    QVERIFY(quantity);
    QTRY_VERIFY(quantity->hasFocus());
    QTest::keyClicks(quantity, typed);
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);

    if (byWindow)
        editor->close();
    else
        m_editors->closeAll();

    QCOMPARE(!editor.isNull() && editor->isVisible(), stays);
    QCOMPARE(m_station->serverValue("SELECT anzahl FROM tzusatz_x_reservation JOIN treservation"
                                    " ON id_reservation=reservation_id WHERE res_nr=?",
                                    {resNr})
                 .toString(),
             stored);
    if (stays)
        QCOMPARE(quantity->text(), typed);
    else
        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), 10000);
}

// The extension's net is stored when it is made, the sum of its nights.
void tst_editormoney::extensionIsStoredWithItsPrice()
{
    const int originalNr = freshReservation(50, 2);
    QVERIFY(originalNr > 0);
    moCommon *common = moCommon::instance();
    common->ChooseReservationToExtend(m_station->firstDay().addDays(52), 2, {m_station->beds().at(0)}, nullptr);
    // The reservation the selection continues is offered first, chosen,
    // though it lies outside the week the search starts with.
    DlgFindReservation *search = common->findReservationDialog();
    QVERIFY(search->extendMode());
    QVERIFY(search->resultModel()->rowCount() > 0);
    QCOMPARE(search->resultModel()->resNr(search->resultModel()->index(0, 0)), originalNr);
    QCOMPARE(search->findChild<QTableView *>("tableViewResultate")->currentIndex().row(), 0);
    search->hide();
    common->ExtendReservation(originalNr);
    DlgEditReservation *editor = m_editors->last();
    QVERIFY(editor && editor->isVisible());
    const int extensionNr = editor->reservationNumber();
    QVERIFY(extensionNr > 0 && extensionNr != originalNr);
    const QString net = serverColumn(extensionNr, "netto").toString();
    QVERIFY(!clDecimalString::isZero(net));
    QCOMPARE(net, serverNightSum(extensionNr));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), net);
}

void tst_editormoney::extensionIsCheckedAsTheWholeStay_data()
{
    QTest::addColumn<int>("nights");
    QTest::addColumn<bool>("asked");
    QTest::newRow("4 + 1 of at least 5") << 4 << false;
    QTest::newRow("2 + 1 of at least 5") << 2 << true;
}

// The minimum stay holds for the stay the guest has after the extension.
void tst_editormoney::extensionIsCheckedAsTheWholeStay()
{
    QFETCH(int, nights);
    QFETCH(bool, asked);
    const int dayOffset = nights == 4 ? 60 : 70;
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    const int originalNr = freshReservation(dayOffset, nights);
    QVERIFY(originalNr > 0);
    const QVariant category = db()->QueryValue("SELECT id_preiskat FROM tbett JOIN tzimmer ON id_zimmer=zimmer_id"
                                               " WHERE bett_id=?",
                                               {m_station->beds().at(0)});
    const QVariant onlineGroup = db()->QueryValue("SELECT id_online_gr FROM tdatum WHERE datum=?",
                                                  {dateKeyText(arrival).toInt()});
    QVERIFY(db()->ExecSQL("INSERT INTO tkontingent (kontingent_id, id_online_gr, id_preiskat, min_nacht)"
                          " VALUES (9901, ?, ?, 5)",
                          {onlineGroup, category}));
    const QString question = DlgEditReservation::tr("MinStayGreaterThanDauer?");
    m_station->answers().answers.insert(question, QMessageBox::Yes);

    moCommon *common = moCommon::instance();
    common->ChooseReservationToExtend(arrival.addDays(nights), 1, {m_station->beds().at(0)}, nullptr);
    common->findReservationDialog()->hide();
    common->ExtendReservation(originalNr);
    QVERIFY(db()->ExecSQL("DELETE FROM tkontingent WHERE kontingent_id=9901"));
    QCOMPARE(shownTexts().contains(question), asked);
    DlgEditReservation *editor = m_editors->last();
    QVERIFY(editor && editor->reservationNumber() != originalNr);
}

// A reservation without an arrival time shows none and keeps none through
// a save; a time typed into the empty field is stored as typed.
void tst_editormoney::noArrivalTimeIsInvented()
{
    const int resNr = freshReservation(80, 2);
    QVERIFY(resNr > 0);
    execBoth("UPDATE treservation SET ankunftszeit=NULL WHERE res_nr=?", {resNr});
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    auto *time = field<QTimeEdit>(editor, "timeEditArrival");
    QCOMPARE(time->text().trimmed(), QString());
    m_editors->typeRemark(editor, " ohne Zeit");
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "ifnull(ankunftszeit, '')").toString(), QString());
    QVERIFY(serverColumn(resNr, "bemerkung").toString().endsWith(" ohne Zeit"));

    editor = m_editors->open(resNr);
    time = field<QTimeEdit>(editor, "timeEditArrival");
    QCOMPARE(time->text().trimmed(), QString());
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    time->setFocus();
    time->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(time, "18:45");
    QTest::keyClick(time, Qt::Key_Tab);
    QCOMPARE(time->text(), QString("18:45"));
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "ankunftszeit").toString(), QString("18:45:00"));
}

void tst_editormoney::newReservationHasNoArrivalTime()
{
    const QDate arrival = m_station->firstDay().addDays(90);
    QVERIFY(moCommon::instance()->NewReservation(arrival, 2, {m_station->beds().at(0)}));
    DlgEditReservation *editor = m_editors->last();
    QVERIFY(editor);
    const int resNr = editor->reservationNumber();
    clReservationDict withGuest = db()->GetReservation(resNr);
    withGuest.insert("id_gast", m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt());
    QCOMPARE(db()->UpdateReservation(withGuest, 0), resNr);
    editor->openExisting(resNr);
    QCOMPARE(field<QTimeEdit>(editor, "timeEditArrival")->text().trimmed(), QString());
    m_editors->typeRemark(editor, "neu");
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "status").toInt(), 0);
    QCOMPARE(serverColumn(resNr, "ifnull(ankunftszeit, '')").toString(), QString());
}

// Two guests over two nights, the second on another bed the second night:
// breakfast, linen and city tax as booked are the defaults, and saving asks
// nothing.
void tst_editormoney::defaultExtrasCountAGuestWhoChangesBedsOnce()
{
    const int resNr = freshReservation(100, 2,
                                       {{"zusatzleistung_id0", extraId("BF")}, {"z_anzahl0", 4},
                                        {"zusatzleistung_id1", extraId("LI")}, {"z_anzahl1", 2},
                                        {"zusatzleistung_id2", extraId("TX")}, {"z_anzahl2", 4}},
                                       2);
    QVERIFY(resNr > 0);
    const QDate secondNight = m_station->firstDay().addDays(101);
    const QVariant person = m_station->serverValue(
        "SELECT id_person FROM tbelegung JOIN tperson ON id_person=person_id JOIN treservation"
        " ON id_reservation=reservation_id WHERE res_nr=? AND id_bett=?",
        {resNr, m_station->beds().at(1)});
    execBoth("UPDATE tbelegung SET id_bett=? WHERE id_person=? AND id_datum=(SELECT datum_id FROM tdatum WHERE datum=?)",
             {m_station->beds().at(2), person, dateKeyText(secondNight).toInt()});
    QCOMPARE(db()->GetReservation(resNr).value("id_bett2").isValid(), true);

    QCOMPARE(saveAndCountQuestions(resNr), 0);
    QCOMPARE(m_station->serverValue("SELECT group_concat(anzahl, ' ') FROM (SELECT anzahl FROM tzusatz_x_reservation"
                                    " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?"
                                    " ORDER BY id_zusatzleistung)",
                                    {resNr})
                 .toString(),
             QString("4.0 2.0 4.0"));
    // Nor is the guest's price counted twice.
    QCOMPARE(serverColumn(resNr, "netto").toString(), QString("80.00"));
}

// Late check-out 1.5 against a default of 0, as stored: a save of a remark
// alone changes nothing that calls for asking about it, nor does the next.
void tst_editormoney::storedQuantityIsNotAskedAbout()
{
    const int resNr = freshReservation(110, 2, {{"zusatzleistung_id0", extraId("LC")}, {"z_anzahl0", "1.5"}});
    QVERIFY(resNr > 0);
    QCOMPARE(saveAndCountQuestions(resNr), 0);
    QCOMPARE(saveAndCountQuestions(resNr), 0);
    QCOMPARE(m_station->serverValue("SELECT anzahl FROM tzusatz_x_reservation JOIN treservation"
                                    " ON id_reservation=reservation_id WHERE res_nr=?",
                                    {resNr})
                 .toString(),
             QString("1.5"));
}

void tst_editormoney::nightPriceFindsItsPersonAfterAReload_data()
{
    QTest::addColumn<int>("persons");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("night");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("entered");
    QTest::addColumn<int>("day");
    QTest::newRow("reloaded unchanged") << 2 << 1 << 0 << "" << "de" << true << 160;
    QTest::newRow("the person above removed") << 3 << 1 << 1 << "remove first" << "en" << true << 170;
    QTest::newRow("the person removed") << 2 << 1 << 1 << "remove chosen" << "en" << false << 180;
    QTest::newRow("the night cut off") << 1 << 0 << 2 << "shorten" << "de" << false << 190;
}

// A night's price is asked while another station changes the reservation
// and the editor loads it anew: the price goes to the night of the person
// it was asked for, wherever that person now stands in the table, or
// nowhere with a message when the person or the night is gone. The prompt
// names the night as dates are written in the program's language.
void tst_editormoney::nightPriceFindsItsPersonAfterAReload()
{
    QFETCH(int, persons);
    QFETCH(int, row);
    QFETCH(int, night);
    QFETCH(QString, change);
    QFETCH(QString, language);
    QFETCH(bool, entered);
    QFETCH(int, day);
    const clDateTyping::LanguageLocale locale(language);
    clDict prices;
    for (int p = 0; p < persons; ++p) {
        const QString price = QString("2%1.00").arg(p);
        prices.insert("preis" + QString::number(p), price);
        prices.insert("pricePerNight" + QString::number(p), clDB::ListToText({price, price, price}));
    }
    const int resNr = freshReservation(day, 3, prices, persons);
    QVERIFY(resNr > 0);
    const QList<int> beds = m_station->beds().mid(0, persons);
    const QVariant reservationId = serverColumn(resNr, "reservation_id");
    const auto personOnBed = [this, &reservationId](int bed) {
        return m_station->serverValue("SELECT id_person FROM tbelegung JOIN tperson ON person_id=id_person"
                                      " WHERE id_reservation=? AND id_bett=? LIMIT 1",
                                      {reservationId, bed});
    };
    const QMap<int, QString> before = serverNightLists(resNr);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    ReservationPersonenView *personsView = editor->personsTable();
    QTest::mouseClick(personsView->viewport(), Qt::LeftButton, {},
                      personsView->visualRect(personsView->model()->index(row, 0)).center());
    QCOMPARE(editor->selectedPersonRow(), row);
    auto *shownPersons = qobject_cast<ReservationPersonenModel *>(personsView->model());
    QVERIFY(shownPersons);
    const int chosenBed = shownPersons->bedId(row);
    QCOMPARE(clDB::ParsePriceList(before.value(chosenBed)).size(), 3);
    const QVariant removedPerson = personOnBed(change == "remove first" ? shownPersons->bedId(0) : chosenBed);

    QString label;
    clEditorDriver::whenModal(this, "QDialog", [&](QWidget *prompt) {
        label = prompt->findChildren<QLabel *>().value(0)->text();
        if (change.startsWith("remove")) {
            execBoth("DELETE FROM tbelegung WHERE id_person=?", {removedPerson});
            execBoth("DELETE FROM tperson WHERE person_id=?", {removedPerson});
        } else if (change == "shorten") {
            execBoth("UPDATE treservation SET dauer=2, abreise=? WHERE res_nr=?",
                     {dateKeyText(m_station->firstDay().addDays(day + 2)).toInt(), resNr});
            execBoth("DELETE FROM tbelegung WHERE id_datum=(SELECT datum_id FROM tdatum WHERE datum=?)"
                     " AND id_person IN (SELECT person_id FROM tperson WHERE id_reservation=?)",
                     {dateKeyText(m_station->firstDay().addDays(day + 2)).toInt(), reservationId});
        }
        editor->openExisting(resNr);
        auto *price = prompt->findChild<QLineEdit *>("lineEditPrice");
        price->selectAll();
        QTest::keyClicks(price, "33");
        QTest::mouseClick(prompt->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    auto *table = field<QTableWidget>(editor, "tableWidgetPricePerNight");
    const QPoint cell = table->visualItemRect(table->item(0, night)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
    QTRY_VERIFY(!label.isEmpty());
    const QString date = m_station->firstDay().addDays(day + night).toString(dateFieldFormat());
    const QString refusal = DlgEditReservation::tr("The reservation changed while the price was asked: this person "
                                                   "or the night %1 is no longer in it. The price was not entered.")
                                .arg(date);
    QCOMPARE(shownTexts().contains(refusal), !entered);

    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    const QMap<int, QString> after = serverNightLists(resNr);
    for (int bed : beds) {
        if (entered && bed == chosenBed) {
            QStringList expected = clDB::ParsePriceList(before.value(bed));
            expected[night] = "33";
            QStringList stored = clDB::ParsePriceList(after.value(bed));
            for (QStringList *list : {&expected, &stored})
                for (QString &price : *list)
                    price = clDecimalString::roundDefault(price);
            QCOMPARE(stored, expected);
        } else {
            QVERIFY2(!after.value(bed).contains("33"), qPrintable(after.value(bed)));
        }
    }
    QVERIFY2(label.contains(date), qPrintable(label + " / " + date));
    QVERIFY(date.contains(language == "de" ? "." : "/"));
}

QString tst_editormoney::listedPaymentsQuestion()
{
    return DlgZahlungen::tr("The payments listed here are not yet taken into the reservation.\n\n"
                            "Take them into the reservation?");
}

void tst_editormoney::listedPaymentIsNotDroppedUnasked_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Escape, the default") << 300 << true << int(QMessageBox::Yes) << "10.00";
    QTest::newRow("Abbrechen, the default") << 310 << false << int(QMessageBox::Yes) << "10.00";
    QTest::newRow("Escape, dropped on purpose") << 320 << true << int(QMessageBox::No) << "";
}

// 10,00 typed and listed with "Speichern" is money in the drawer: leaving
// the payments dialog by Escape or "Abbrechen" asks, its default takes the
// payment into the reservation, and the save books it; only "No" drops it.
void tst_editormoney::listedPaymentIsNotDroppedUnasked()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, byEscape);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    const int resNr = freshReservation(dayOffset, 2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    const QString question = listedPaymentsQuestion();
    m_station->answers().answers.insert(question, answer);
    QString paidListed;
    clEditorDriver::whenModal(editor, "DlgZahlungen", [&](QWidget *dialog) {
        dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        auto *amount = dialog->findChild<QLineEdit *>("lineEditBetrag");
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, "10,00");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonStore"), Qt::LeftButton);
        paidListed = dialog->findChild<QLineEdit *>("lineEditBezahlt")->text();
        if (byEscape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonPreiseZahlungen"), Qt::LeftButton);
    QCOMPARE(paidListed, QString("10.00"));
    QVERIFY(!QApplication::activeModalWidget());
    const QList<clMessageQuestion> asked = m_station->answers().shown();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, question);
    QCOMPARE(asked.first().defaultButton, int(QMessageBox::Yes));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseBezahlt")->text(), stored.isEmpty() ? "0.00" : stored);

    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverPayments(resNr), stored);
}

void tst_editormoney::listedPaymentIsKeptOnKeys_data()
{
    addLanguageKeyRows(330, 3);
}

// The same question of the payments dialog, left by Escape, put in either
// language, and answered by the key a busy desk presses by habit on the
// real box: the listed payment is never dropped. Enter, Space and Escape
// give the default, which takes it into the reservation.
void tst_editormoney::listedPaymentIsKeptOnKeys()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int resNr = freshReservation(dayOffset, 2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    const QString question = listedPaymentsQuestion();
    QVERIFY(!question.startsWith("The payments") || language == "en");
    m_station->answers().keys.insert(question, key);
    bool backInTheList = false;
    clEditorDriver::whenModal(editor, "DlgZahlungen", [&](QWidget *dialog) {
        dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        auto *amount = dialog->findChild<QLineEdit *>("lineEditBetrag");
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, language == "de" ? "10,00" : "10.00");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonStore"), Qt::LeftButton);
        QTest::keyClick(dialog, Qt::Key_Escape);
        backInTheList = dialog->isVisible();
        if (backInTheList)
            QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonPreiseZahlungen"), Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_station->answers().shown().size(), 1);
    QCOMPARE(m_station->answers().shown().first().text, question);
    QVERIFY(!backInTheList);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseBezahlt")->text(), QString("10.00"));
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverPayments(resNr), QString("10.00"));
}

void tst_editormoney::cancelledReservationShowsOnlyItsCancellationCharge_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("charged");
    QTest::newRow("no charge booked") << 200 << false;
    QTest::newRow("the named charge booked") << 206 << true;
}

// A cancelled reservation keeps its stored net and extras for the record,
// but it owes nothing for a stay it no longer has: its editor shows no due
// unless the extra the hostel names as its cancellation charge is booked,
// and then that extra's price from the server's tables.
void tst_editormoney::cancelledReservationShowsOnlyItsCancellationCharge()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, charged);
    const QVariant charge = extraId("LI");
    const QVariant breakfast = extraId("BF");
    const int resNr = freshReservation(dayOffset, 2, {{"zusatzleistung_id0", breakfast}, {"z_anzahl0", 2},
                                                      {"zusatzleistung_id1", charge}, {"z_anzahl1", 1}});
    QVERIFY(resNr > 0);
    QVERIFY(db()->StornoReservation(resNr, "x", db()->GetReservation(resNr).value("last_update").toString()));
    QCOMPARE(serverColumn(resNr, "status").toInt(), 5);
    QVERIFY(!clDecimalString::isZero(serverColumn(resNr, "netto").toString(), true));
    if (charged)
        QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('CancellationChargeExtra', ?)",
                              {charge}));
    const auto settingGone = qScopeGuard([this] {
        db()->ExecSQL("DELETE FROM thostelsetting WHERE key='CancellationChargeExtra'");
    });
    const QDate arrival = m_station->firstDay().addDays(dayOffset);
    const QString due = charged ? m_station
                                      ->serverValue("SELECT preis FROM tzusatz_preis JOIN tdatum"
                                                    " ON tdatum.id_zusatz_gr=tzusatz_preis.id_zusatz_gr"
                                                    " WHERE id_zusatzleistung=? AND datum=?",
                                                    {charge, dateKeyText(arrival).toInt()})
                                      .toString()
                                : QString("0");

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseOffen")->text(), clDecimalString::roundDefault(due));
    QCOMPARE(field<QLabel>(editor, "label_Due")->property("notZero").toBool(), charged);
    QCOMPARE(clDecimalString::roundDefault(clDB::OpenAmount(db()->GetReservation(resNr))),
             clDecimalString::roundDefault(due));
}

void tst_editormoney::paidBooksTheDueAsItStands_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("answer");
    QTest::newRow("the default books nothing") << 240 << int(QMessageBox::No);
    QTest::newRow("the new due booked") << 246 << int(QMessageBox::Yes);
}

// Two desks show the reservation's due; the other desk books a part of it.
// "Paid" here does not book the due it showed on top: the question names
// the due the server's rows now leave, its default books nothing, and Yes
// books exactly that, so that the saved reservation is paid, not overpaid.
void tst_editormoney::paidBooksTheDueAsItStands()
{
    QFETCH(int, dayOffset);
    QFETCH(int, answer);
    const int resNr = freshReservation(dayOffset, 2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    const QString net = clDecimalString::roundDefault(serverColumn(resNr, "netto").toString());
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseOffen")->text(), net);
    const clReservationDict other = m_station->withPayment(db()->GetReservation(resNr), "10.00", "desk2");
    QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", other)));
    const QString due = clDecimalString::roundDefault(clDecimalString::subtract(net, "10.00"));
    const QString question = DlgEditReservation::tr("Another station has booked a payment for this reservation "
                                                    "meanwhile: the due is now %1, %2 was shown.\n\nBook %1?")
                                 .arg(due, net);
    m_station->answers().answers.insert(question, answer);

    field<QComboBox>(editor, "comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonPreiseBezahlt"), Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList{question});
    QCOMPARE(m_station->answers().shown().first().defaultButton, int(QMessageBox::No));
    const bool booked = answer == QMessageBox::Yes;
    QCOMPARE(editor->isModified(), booked);
    // The save meets the other desk's change and keeps both payments.
    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverPayments(resNr), booked ? "10.00 " + due : QString("10.00"));
}

// The other desk books a part of the due; the payments dialog opened here
// afterwards offers what is left as the server's rows have it, without
// filling it in on entering the field, and typing the offered amount pays
// the reservation without overpaying it.
void tst_editormoney::paymentsDialogOffersTheDueAsItStands()
{
    const int resNr = freshReservation(224, 2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    const QString net = clDecimalString::roundDefault(serverColumn(resNr, "netto").toString());
    const clReservationDict other = m_station->withPayment(db()->GetReservation(resNr), "10.00", "desk2");
    QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", other)));
    const QString due = clDecimalString::roundDefault(clDecimalString::subtract(net, "10.00"));

    QString offered;
    QString filledIn;
    clEditorDriver::whenModal(editor, "DlgZahlungen", [&](QWidget *dialog) {
        dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        auto *amount = dialog->findChild<QLineEdit *>("lineEditBetrag");
        QVERIFY(clEditorDriver::enterField(amount, false));
        filledIn = amount->text();
        amount->clear();
        offered = amount->placeholderText();
        QTest::keyClicks(amount, offered);
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonPreiseZahlungen"), Qt::LeftButton);
    QCOMPARE(filledIn, QString());
    QCOMPARE(offered, due);
    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverPayments(resNr), "10.00 " + due);
}

void tst_editormoney::movedStayIsPricedFromTheTables_data()
{
    QTest::addColumn<bool>("keepSetPrice");
    QTest::addColumn<int>("day");
    QTest::newRow("the set price kept") << true << 74;
    QTest::newRow("the tables' price, as the question's default") << false << 84;
}

// Two adults for two nights, the first at the tables' price, the second at
// a price set apart from it; the stay moved by three days onto nights the
// tables price 10.00 dearer. The first takes the new nights' table prices;
// the second keeps its price only when the user confirms it in words that
// name it. The percentage compares the net with the tables' price of the
// same nights.
void tst_editormoney::movedStayIsPricedFromTheTables()
{
    QFETCH(bool, keepSetPrice);
    QFETCH(int, day);
    const clDateTyping::LanguageLocale locale("en");
    const QList<int> beds = m_station->beds();
    const QDate arrival = m_station->firstDay().addDays(day);
    const QDate moved = arrival.addDays(3);
    const QVariant group = m_station->serverValue("SELECT id_preis_gr FROM tdatum WHERE datum=?",
                                                  {dateKeyText(moved).toInt()});
    execBoth("INSERT OR REPLACE INTO tpreis (id_preis_gr, id_preiskat, belegung, id_alterskat, preis)"
             " SELECT 9903, id_preiskat, belegung, id_alterskat, printf('%.2f', preis + 10)"
             " FROM tpreis WHERE id_preis_gr=?",
             {group});
    execBoth("UPDATE tdatum SET id_preis_gr=9903 WHERE datum>=? AND datum<?",
             {dateKeyText(moved).toInt(), dateKeyText(moved.addDays(2)).toInt()});
    const auto tableStay = [&](int bed, const QDate &from) {
        QString sum = "0";
        for (int night = 0; night < 2; ++night)
            sum = clDecimalString::add(sum, m_station->serverTablePrice(bed, from.addDays(night)));
        return clDecimalString::roundDefault(sum);
    };
    QVERIFY(clDecimalString::isAmount(m_station->serverTablePrice(beds.at(1), moved)));
    const QString oldTables = clDB::NightlyMean(tableStay(beds.at(0), arrival), 2);
    const int resNr = freshReservation(day, 2, {{"preis0", oldTables}, {"preis1", "25.50"}}, 2);
    QVERIFY(resNr > 0);

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    m_station->answers().answers.insert("25.50", keepSetPrice ? QMessageBox::Yes : QMessageBox::No);
    clDateTyping::type(editor->findChild<QWidget *>("dateEditArrival"), clDateTyping::SelectAll,
                       moved.toString("dd/MM/yyyy"), true);
    QCOMPARE(editor->reservationRecord().value("ankunft").toString(), dateKeyText(moved));

    // Asked once, for the set price, naming it and the tables' price; the
    // default keeps nothing.
    const QString newTable0 = tableStay(beds.at(0), moved);
    const QString newTable1 = tableStay(beds.at(1), moved);
    QCOMPARE(m_station->answers().shown().size(), 1);
    const clMessageQuestion asked = m_station->answers().shown().first();
    QVERIFY2(asked.text.contains("25.50") && asked.text.contains(clDB::NightlyMean(newTable1, 2)),
             qPrintable(asked.text));
    QCOMPARE(asked.defaultButton, int(QMessageBox::No));

    const QString second = keepSetPrice ? QString("51.00") : newTable1;
    const QString net = clDecimalString::add(newTable0, second);
    const QString gross = clDecimalString::add(newTable0, newTable1);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), net);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseBrutto")->text(), gross);
    if (!keepSetPrice)
        QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseProzent")->text(), QString("100%"));
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "ankunft").toString(), dateKeyText(moved));
    QCOMPARE(serverColumn(resNr, "netto").toString(), net);
}

void tst_editormoney::priceSetAfterTheMoveIsNotAskedAbout_data()
{
    QTest::addColumn<bool>("moved");
    QTest::addColumn<bool>("ageGroup");
    QTest::addColumn<int>("day");
    QTest::newRow("stay moved, price typed") << true << false << 252;
    QTest::newRow("a night added, price typed") << false << false << 262;
    QTest::newRow("stay moved, age group changed") << true << true << 272;
}

// A person at a set price; the stay moved or lengthened without the field
// being left for another one of the editor (the date chosen, then another
// window), so the question about the set price waits for the save; then a
// new price typed for the person, or another age group chosen, which
// prices it from the tables. The save asks nothing about the old price,
// which must not replace the new one, and stores the new one.
void tst_editormoney::priceSetAfterTheMoveIsNotAskedAbout()
{
    QFETCH(bool, moved);
    QFETCH(bool, ageGroup);
    QFETCH(int, day);
    const int resNr = freshReservation(day, 2, {{"preis0", "25.50"}});
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    m_station->answers().answers.insert("25.50", QMessageBox::Yes);
    const QDate arrival = m_station->firstDay().addDays(moved ? day + 3 : day);
    if (moved)
        field<clDateEditWithPopup>(editor, "dateEditArrival")->setDate(arrival);
    else
        field<QSpinBox>(editor, "spinBoxDuration")->setValue(3);
    const int nights = moved ? 2 : 3;
    QCOMPARE(editor->reservationRecord().value("dauer").toInt(), nights);

    ReservationPersonenView *persons = editor->personsTable();
    QTest::mouseClick(persons->viewport(), Qt::LeftButton, {},
                      persons->visualRect(persons->model()->index(0, 0)).center());
    QString stay = clDecimalString::roundDefault(clDecimalString::multiply("30.00", QString::number(nights)));
    if (ageGroup) {
        const int child =
            m_station->serverValue("SELECT alterskat_id FROM talterskat ORDER BY pos LIMIT 1 OFFSET 1").toInt();
        auto *ages = field<QComboBox>(editor, "comboBoxPersonAltersgruppe");
        QVERIFY(ages->findData(child) >= 0);
        ages->setCurrentIndex(ages->findData(child));
        stay = "0";
        for (int night = 0; night < nights; ++night)
            stay = clDecimalString::add(
                stay, m_station->serverTablePrice(m_station->beds().at(0), arrival.addDays(night), child));
        stay = clDecimalString::roundDefault(stay);
    } else {
        auto *price = field<QLineEdit>(editor, "lineEditPersonPrice");
        QVERIFY(clEditorDriver::enterField(price, false));
        QTest::keyClicks(price, "30.00");
        QTest::keyClick(price, Qt::Key_Return);
    }
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    for (const QString &text : shownTexts())
        QVERIFY2(!text.contains("25.50"), qPrintable(text));
    QCOMPARE(m_station->serverValue("SELECT preis FROM tperson JOIN treservation ON id_reservation=reservation_id"
                                    " WHERE res_nr=?",
                                    {resNr})
                 .toString(),
             clDB::NightlyMean(stay, nights));
    QCOMPARE(serverColumn(resNr, "netto").toString(), stay);
}

void tst_editormoney::ageGroupChangeRepricesThePerson_data()
{
    QTest::addColumn<bool>("created");
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("slow");
    QTest::addColumn<bool>("removal");
    QTest::newRow("saved reservation at a set price") << false << 216 << false << false;
    QTest::newRow("new reservation from the grid") << true << 221 << false << false;
    QTest::newRow("saved reservation, slow server") << false << 226 << true << false;
    QTest::newRow("another person removed meanwhile, slow server") << false << 196 << true << true;
}

// An adult made a child: the person costs what the tables ask for a child on
// its bed for its nights, the panel's price shows it, and passing through the
// price field with Tab changes nothing. Saved, also on a slow server and
// after another person was removed in the background, the server holds that
// price.
void tst_editormoney::ageGroupChangeRepricesThePerson()
{
    QFETCH(bool, created);
    QFETCH(int, day);
    QFETCH(bool, slow);
    QFETCH(bool, removal);
    const int bed = m_station->beds().at(0);
    const QDate arrival = m_station->firstDay().addDays(day);
    const int child = m_station->serverValue("SELECT alterskat_id FROM talterskat ORDER BY pos LIMIT 1 OFFSET 1").toInt();
    QString childStay = "0";
    for (int night = 0; night < 2; ++night)
        childStay = clDecimalString::add(childStay, m_station->serverTablePrice(bed, arrival.addDays(night), child));
    childStay = clDecimalString::roundDefault(childStay);
    QVERIFY(clDecimalString::isAmount(m_station->serverTablePrice(bed, arrival, child)));
    const QString childPrice = clDB::NightlyMean(childStay, 2);

    DlgEditReservation *editor = nullptr;
    int resNr = 0;
    if (created) {
        QVERIFY(moCommon::instance()->NewReservation(arrival, 2, {bed}));
        editor = m_editors->last();
        resNr = editor->reservationNumber();
    } else {
        resNr = freshReservation(day, 2, {{"preis0", "22.50"}, {"preis1", "22.50"}}, removal ? 2 : 1);
        editor = m_editors->open(resNr);
    }
    QVERIFY(editor);
    QVERIFY(resNr > 0);
    ReservationPersonenView *persons = editor->personsTable();
    const int row = qobject_cast<ReservationPersonenModel *>(persons->model())->bedId(0) == bed ? 0 : 1;
    QTest::mouseClick(persons->viewport(), Qt::LeftButton, {},
                      persons->visualRect(persons->model()->index(row, 0)).center());
    auto *ageGroup = field<QComboBox>(editor, "comboBoxPersonAltersgruppe");
    const int entry = ageGroup->findData(child);
    QVERIFY(entry >= 0);
    ageGroup->setCurrentIndex(entry);

    auto *price = field<QLineEdit>(editor, "lineEditPersonPrice");
    QCOMPARE(price->text(), childPrice);
    if (!removal) {
        QCOMPARE(clDecimalString::roundDefault(editor->reservationRecord().value("preis0").toString()), childPrice);
        QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), childStay);
        QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseBrutto")->text(), childStay);
        QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseProzent")->text(), QString("100%"));
    }
    price->setFocus();
    QTest::keyClick(price, Qt::Key_Tab);
    QCOMPARE(price->text(), childPrice);
    if (!removal)
        QCOMPARE(clDecimalString::roundDefault(editor->reservationRecord().value("preis0").toString()), childPrice);
    if (slow)
        m_station->faults().delayAnswer(400, 1, "updatereservation.php");
    if (removal) {
        persons->setFocus();
        persons->setCurrentIndex(persons->model()->index(1 - row, 0));
        QTest::keyClicks(persons, "-");
        QTRY_COMPARE(persons->model()->rowCount(), 1);
        QTRY_COMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation"
                                            " ON id_reservation=reservation_id WHERE res_nr=?",
                                            {resNr})
                         .toInt(),
                     1);
        m_station->faults().delayAnswer(400, 1, "updatereservation.php");
    }
    if (created)
        return;
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), childStay);
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT group_concat(id_alterskat || ' ' || preis) FROM tperson JOIN treservation"
                                    " ON id_reservation=reservation_id WHERE res_nr=?",
                                    {resNr})
                 .toString(),
             QStringLiteral("%1 %2").arg(child).arg(childPrice));
    QCOMPARE(serverColumn(resNr, "netto").toString(), childStay);
}

namespace {

// Keys as a person types them, one after the other: each goes to whatever
// has the focus when it is typed, a question box an earlier key opened
// included. A key is a character or a Qt::Key above the characters.
void typeAsAPerson(const std::shared_ptr<QList<int>> &keys, const QPointer<QWidget> &window, int waited = 0)
{
    if (keys->isEmpty())
        return;
    QWidget *modal = QApplication::activeModalWidget();
    // The last key is the person's answer to the question leaving the field
    // brings up; on a busy machine the question may come a moment later, and
    // the person waits for it rather than typing into the editor behind.
    if (keys->size() == 1 && !modal && waited < 500) {
        QTimer::singleShot(10, qApp, [keys, window, waited] { typeAsAPerson(keys, window, waited + 1); });
        return;
    }
    const int key = keys->takeFirst();
    // An arrow steps the date the person watches; the next key comes once the
    // field shows the step.
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down;
    if (!arrow)
        QMetaObject::invokeMethod(qApp, [keys, window] { typeAsAPerson(keys, window); }, Qt::QueuedConnection);
    // The window a person types into is the modal one, once it is there.
    // Without a question the keys go into the editor's field, even when a
    // busy machine leaves the editor inactive for a moment.
    QWidget *target = modal ? modal->focusWidget() : window ? window->focusWidget() : QApplication::focusWidget();
    if (!target)
        target = modal;
    if (!target)
        return;
    if (key < Qt::Key_Escape) {
        QTest::keyClick(target, char(key));
        return;
    }
    auto *line = qobject_cast<QLineEdit *>(target);
    const QString before = line ? line->text() : QString();
    QTest::keyClick(target, Qt::Key(key));
    if (arrow) {
        QPointer<QLineEdit> shown(line);
        if (!QTest::qWaitFor([shown, before] { return !shown || shown->text() != before; }, 2000))
            qWarning("the arrow did not step the date");
        QMetaObject::invokeMethod(qApp, [keys, window] { typeAsAPerson(keys, window); }, Qt::QueuedConnection);
    }
}

} // namespace

void tst_editormoney::keysThatFinishTheStayNeverKeepASetPrice_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stayField");
    QTest::addColumn<bool>("arrows");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("bed");
    QTest::newRow("en, arrival typed three days later, Enter")
        << "en" << int(Qt::Key_Return) << "dateEditArrival" << false << 226 << 1;
    QTest::newRow("en, arrival stepped three days on, Escape")
        << "en" << int(Qt::Key_Escape) << "dateEditArrival" << true << 226 << 2;
    QTest::newRow("en, a night added, Space") << "en" << int(Qt::Key_Space) << "spinBoxDuration" << false << 227 << 1;
    QTest::newRow("de, arrival typed three days later, Space")
        << "de" << int(Qt::Key_Space) << "dateEditArrival" << false << 30 << 1;
    QTest::newRow("de, arrival stepped three days on, Enter")
        << "de" << int(Qt::Key_Return) << "dateEditArrival" << true << 30 << 2;
    QTest::newRow("de, a night added, Escape") << "de" << int(Qt::Key_Escape) << "spinBoxDuration" << false << 31 << 1;
}

// One adult for a night at a price set apart from the tables. The user
// types a new arrival (or steps it with the arrow keys) or number of
// nights, Tab to leave the field and Enter (or Space or Escape), as fast as
// fingers go, into the real question, in either language: the question comes
// only once the field is left, so the key takes its default, the tables'
// price for the new stay, and the server stores that.
void tst_editormoney::keysThatFinishTheStayNeverKeepASetPrice()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    QFETCH(QString, stayField);
    QFETCH(bool, arrows);
    QFETCH(int, day);
    QFETCH(int, bed);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const QList<int> beds = m_station->beds();
    const QDate arrival = m_station->firstDay().addDays(day);
    const bool move = stayField == "dateEditArrival";
    const QDate newArrival = move ? arrival.addDays(3) : arrival;
    const int newNights = move ? 1 : 2;
    QString tables = "0";
    for (int night = 0; night < newNights; ++night) {
        const QString price = m_station->serverTablePrice(beds.at(bed), newArrival.addDays(night));
        QVERIFY(clDecimalString::isAmount(price));
        tables = clDecimalString::add(tables, price);
    }
    tables = clDecimalString::roundDefault(tables);
    QVERIFY(tables != clDecimalString::roundDefault(QString::number(25.5 * newNights, 'f', 2)));
    // On a bed the tables price per bed.
    clDict record = m_station->newRecord(bed, 1, day, 1, m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt());
    record.insert("id_alterskat0", m_station->serverValue("SELECT alterskat_id FROM talterskat ORDER BY pos"));
    record.insert("preis0", "25.50");
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);

    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    auto keys = std::make_shared<QList<int>>();
    const clMessageAnswerProvider scripted = messageAnswerProvider();
    // Once the keys are spent nobody is there to press one: should the
    // question come only at the save (a busy machine may take the editor's
    // focus away before Tab), it takes the answer its default gives.
    setMessageAnswerProvider([scripted, keys](const clMessageQuestion &question) {
        const int answer = scripted(question);
        return question.text.contains("25.50") && !keys->isEmpty() ? kShowTheRealBox : answer;
    });
    const auto restore = qScopeGuard([scripted] { setMessageAnswerProvider(scripted); });
    QWidget *stay = field<QWidget>(editor, qPrintable(stayField));
    QLineEdit *text = move ? clDateTyping::textOf(stay) : stay->findChild<QLineEdit *>();
    QVERIFY(text);
    // The keys go where the focus is, as a person's do: the editor is the
    // active window first.
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    text->setFocus(Qt::TabFocusReason);
    text->selectAll();
    const QString typed = move ? newArrival.toString(language == "de" ? "dd.MM.yyyy" : "dd/MM/yyyy")
                               : QString::number(newNights);
    if (arrows)
        keys->append({Qt::Key_Up, Qt::Key_Up, Qt::Key_Up});
    for (QChar c : arrows ? QString() : typed)
        keys->append(c.unicode());
    keys->append(Qt::Key_Tab);
    keys->append(key);
    typeAsAPerson(keys, editor);
    QTRY_VERIFY_WITH_TIMEOUT(keys->isEmpty(), 15000);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    if (editor->isVisible())
        clickOk(editor);
    // A busy machine's save takes its time.
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), 20000);

    QVERIFY(shownTexts().join("\n").contains("25.50"));
    QCOMPARE(serverColumn(resNr, "ankunft").toString(), dateKeyText(newArrival));
    QCOMPARE(serverColumn(resNr, "dauer").toInt(), newNights);
    QCOMPARE(serverColumn(resNr, "netto").toString(), tables);
}

// One adult for two nights at a typed 17, the third night 10.00 dearer in
// the tables. Lengthened to three nights, the question names the price as
// typed and the tables' nightly prices of the new stay; the set price kept
// for the two nights, the third night costs the tables' price. Lengthened
// again, the question names the nightly prices the person now has, not
// their mean, and No gives the tables' prices for all four nights.
void tst_editormoney::stayQuestionNamesThePricesAsSet()
{
    const clDateTyping::LanguageLocale locale("en");
    const int day = 92;
    const int bed = m_station->beds().at(0);
    const QDate arrival = m_station->firstDay().addDays(day);
    const QDate dear = arrival.addDays(2);
    const QVariant group =
        m_station->serverValue("SELECT id_preis_gr FROM tdatum WHERE datum=?", {dateKeyText(dear).toInt()});
    execBoth("INSERT OR REPLACE INTO tpreis (id_preis_gr, id_preiskat, belegung, id_alterskat, preis)"
             " SELECT 9904, id_preiskat, belegung, id_alterskat, printf('%.2f', preis + 10)"
             " FROM tpreis WHERE id_preis_gr=?",
             {group});
    execBoth("UPDATE tdatum SET id_preis_gr=9904 WHERE datum=?", {dateKeyText(dear).toInt()});
    QStringList tables;
    for (int night = 0; night < 4; ++night)
        tables << clDecimalString::roundDefault(m_station->serverTablePrice(bed, arrival.addDays(night)));
    QVERIFY2(tables.at(2) != tables.at(1), qPrintable(tables.join(" ") + " " + group.toString()));
    const int resNr = freshReservation(day, 2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    ReservationPersonenView *persons = editor->personsTable();
    QTest::mouseClick(persons->viewport(), Qt::LeftButton, {},
                      persons->visualRect(persons->model()->index(0, 0)).center());
    auto *price = field<clLineEdit>(editor, "lineEditPersonPrice");
    QVERIFY(clEditorDriver::enterField(price, false));
    QTest::keyClicks(price, "17");
    QTest::keyClick(price, Qt::Key_Tab);

    auto *nights = field<QSpinBox>(editor, "spinBoxDuration");
    const auto lengthen = [&](int to, int answer) {
        const int before = m_station->answers().shown().size();
        m_station->answers().defaultAnswer = answer;
        QLineEdit *text = nights->findChild<QLineEdit *>();
        text->setFocus(Qt::TabFocusReason);
        text->selectAll();
        QTest::keyClicks(text, QString::number(to));
        QTest::keyClick(text, Qt::Key_Tab);
        m_station->answers().defaultAnswer = QMessageBox::Ok;
        const QList<clMessageQuestion> shown = m_station->answers().shown().mid(before);
        return shown.size() == 1 ? shown.first().text : QStringLiteral("%1 questions").arg(shown.size());
    };
    const auto perNight = [](const QStringList &prices) {
        return DlgEditReservation::tr("%1 a night").arg(prices.join(QStringLiteral(", ")));
    };
    QString asked = lengthen(3, QMessageBox::Yes);
    QVERIFY2(asked.contains(perNight({"17.00"})) && asked.contains(perNight(tables.mid(0, 3))), qPrintable(asked));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(),
             clDecimalString::roundDefault(clDecimalString::add("34", tables.at(2))));

    asked = lengthen(4, QMessageBox::No);
    QVERIFY2(asked.contains(perNight({"17.00", "17.00", tables.at(2)})) && asked.contains(perNight(tables)),
             qPrintable(asked));
    QString sum = "0";
    for (const QString &night : qAsConst(tables))
        sum = clDecimalString::add(sum, night);
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "dauer").toInt(), 4);
    QCOMPARE(serverColumn(resNr, "netto").toString(), clDecimalString::roundDefault(sum));
}

// A price set for all persons leaves their nightly prices as they were,
// from the tables: the price counts for every night. Lengthened by a night
// and the set price kept at the question that names it, the two nights keep
// it and only the added night costs what the tables ask.
void tst_editormoney::priceSetForAllPersonsIsKeptOnALongerStay()
{
    const int day = 282;
    const int bed = m_station->beds().at(0);
    const QDate arrival = m_station->firstDay().addDays(day);
    QStringList tables;
    for (int night = 0; night < 3; ++night)
        tables << clDecimalString::roundDefault(m_station->serverTablePrice(bed, arrival.addDays(night)));
    QVERIFY2(clDecimalString::isAmount(tables.at(2)) && !tables.contains("25.50"), qPrintable(tables.join(' ')));
    const int resNr =
        freshReservation(day, 2, {{"preis0", "25.50"}, {"pricePerNight0", "[" + tables.mid(0, 2).join(',') + "]"}});
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), QString("51.00"));

    m_station->answers().answers.insert("25.50", QMessageBox::Yes);
    QLineEdit *nights = field<QSpinBox>(editor, "spinBoxDuration")->findChild<QLineEdit *>();
    nights->setFocus(Qt::TabFocusReason);
    nights->selectAll();
    QTest::keyClicks(nights, "3");
    QTest::keyClick(nights, Qt::Key_Tab);
    const QList<clMessageQuestion> shown = m_station->answers().shown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().text.contains(DlgEditReservation::tr("%1 a night").arg("25.50")),
             qPrintable(shown.first().text));
    const QString stay = clDecimalString::roundDefault(clDecimalString::add("51.00", tables.at(2)));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), stay);
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "dauer").toInt(), 3);
    QCOMPARE(serverColumn(resNr, "netto").toString(), stay);
}

void tst_editormoney::pricePromptReplacesTheNightlyPrices_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("day");
    // The first person's nights are agreed at 30.00 and 50.00, 40.00 on the
    // mean; the second's at 20.00 and 30.00.
    QTest::newRow("p, the mean of the nights") << "p" << "40.00" << 288;
    QTest::newRow("P, the mean of the first's nights") << "P" << "40.00" << 291;
    QTest::newRow("P, another price") << "P" << "45.00" << 294;
}

// A price given with the prompt ("p" for the person, "P" for all) is agreed
// for every night of the stay: the person panel's nights show it, and the
// server keeps it so for each night, not the nightly prices it replaced,
// which a later split or the server's net would take for its nights.
void tst_editormoney::pricePromptReplacesTheNightlyPrices()
{
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(int, day);
    const QList<QStringList> agreed = {{"30.00", "50.00"}, {"20.00", "30.00"}};
    const int resNr = freshReservation(day, 2,
                                       {{"preis0", "40.00"}, {"pricePerNight0", clDB::ListToText(agreed.at(0))},
                                        {"preis1", "25.00"}, {"pricePerNight1", clDB::ListToText(agreed.at(1))}},
                                       2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    ReservationPersonenView *personsView = editor->personsTable();
    auto *shownPersons = qobject_cast<ReservationPersonenModel *>(personsView->model());
    QVERIFY(shownPersons && shownPersons->rowCount() == 2);
    const int row = shownPersons->personIndex(0) == "0" ? 0 : 1;
    QTest::mouseClick(personsView->viewport(), Qt::LeftButton, {},
                      personsView->visualRect(personsView->model()->index(row, 0)).center());
    QCOMPARE(editor->selectedPersonRow(), row);

    clEditorDriver::whenModal(this, "DlgInput", [&typed](QWidget *prompt) {
        auto *price = prompt->findChild<QLineEdit *>("lineEdit");
        price->selectAll();
        QTest::keyClicks(price, typed);
        QTest::mouseClick(prompt->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    QTest::keyClicks(personsView, key);
    // The key moves on to the next person: she is chosen again.
    QTest::mouseClick(personsView->viewport(), Qt::LeftButton, {},
                      personsView->visualRect(personsView->model()->index(row, 0)).center());
    QTRY_COMPARE(editor->selectedPersonRow(), row);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPersonPrice")->text(), typed);
    auto *nights = field<QTableWidget>(editor, "tableWidgetPricePerNight");
    QStringList shown;
    for (int night = 0; night < 2; ++night)
        shown << (nights->item(0, night) ? nights->item(0, night)->text() : QString());
    QCOMPARE(shown, QStringList({typed, typed}));

    QMap<int, int> personOfBed;
    for (int r = 0; r < 2; ++r)
        personOfBed.insert(shownPersons->bedId(r), shownPersons->personIndex(r).toInt());
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    const QMap<int, QString> stored = serverNightLists(resNr);
    for (auto it = personOfBed.cbegin(); it != personOfBed.cend(); ++it) {
        const int person = it.value();
        const QStringList expected = key == "P" || person == 0 ? QStringList({typed, typed}) : agreed.at(person);
        QStringList nightsStored = clDB::ParsePriceList(stored.value(it.key()));
        for (QString &price : nightsStored)
            price = clDecimalString::roundDefault(price);
        QCOMPARE(nightsStored, expected);
    }
    const QString net = key == "P" ? clDecimalString::multiply(typed, "4")
                                   : clDecimalString::add(clDecimalString::multiply(typed, "2"), "50.00");
    QCOMPARE(serverColumn(resNr, "netto").toString(), clDecimalString::roundDefault(net));
}

void tst_editormoney::paidFollowsTheDueAsStored_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("typedPrice");
    QTest::addColumn<QString>("booked");
    QTest::newRow("a refund elsewhere leaves something to pay") << 230 << "-3.45" << "19" << "1.45";
    QTest::newRow("paid elsewhere, nothing left") << 236 << "5.00" << "21" << "";
}

// A stay paid in full is open here; the other desk books a refund, or a
// payment, on it. A price typed here then leaves the editor's own figures
// paid over, or owing, while the server's rows say the opposite: "Bezahlt"
// follows what is owed as stored, and books exactly that, after the
// question that names it.
void tst_editormoney::paidFollowsTheDueAsStored()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, elsewhere);
    QFETCH(QString, typedPrice);
    QFETCH(QString, booked);
    const int unpaid = freshReservation(dayOffset, 2);
    QVERIFY(unpaid > 0);
    const QString net = clDecimalString::roundDefault(serverColumn(unpaid, "netto").toString());
    clReservationDict paidInFull = m_station->withPayment(db()->GetReservation(unpaid), net, "Anzahlung");
    const int resNr = db()->UpdateReservation(paidInFull, 0);
    QCOMPARE(resNr, unpaid);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    auto *paid = field<QPushButton>(editor, "pushButtonPreiseBezahlt");
    QVERIFY(!paid->isEnabled());
    const clReservationDict other = m_station->withPayment(db()->GetReservation(resNr), elsewhere, "desk2");
    QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", other)));
    m_station->applyServerChanges();

    ReservationPersonenView *persons = editor->personsTable();
    QTest::mouseClick(persons->viewport(), Qt::LeftButton, {},
                      persons->visualRect(persons->model()->index(0, 0)).center());
    auto *price = field<clLineEdit>(editor, "lineEditPersonPrice");
    QVERIFY(clEditorDriver::enterField(price, false));
    QTest::keyClicks(price, typedPrice);
    QTest::keyClick(price, Qt::Key_Tab);
    const QString shown = field<QLineEdit>(editor, "lineEditPreiseOffen")->text();
    QCOMPARE(shown.startsWith('-'), !booked.isEmpty());
    QCOMPARE(paid->isEnabled(), !booked.isEmpty());
    QCOMPARE(paid->toolTip().isEmpty(), !booked.isEmpty());
    if (booked.isEmpty())
        return;
    const QString question = DlgEditReservation::tr("Another station has booked a payment for this reservation "
                                                    "meanwhile: the due is now %1, %2 was shown.\n\nBook %1?")
                                 .arg(booked, shown);
    m_station->answers().answers.insert(question, QMessageBox::Yes);
    field<QComboBox>(editor, "comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    QTest::mouseClick(paid, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList{question});
    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverPayments(resNr), net + " " + elsewhere + " " + booked);
}
void tst_editormoney::passingTheAmountOnTheWayToOkBooksNothing_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("escapeFirst");
    QTest::newRow("Speichern, then Tab round to Ok") << 360 << false;
    QTest::newRow("Speichern, Escape, back by Cancel, Tab round to Ok") << 364 << true;
}

// Keys only: 10,00 typed and listed with "Speichern" (Space), then Tab
// round to Ok, which passes the amount field on the way, and Space. The due
// the dialog offers is shown, never booked unasked: the server holds the
// one payment of 10.00. After the listing, and after the question on
// leaving is answered by Cancel, the keys are on Ok, not on "Abbrechen".
void tst_editormoney::passingTheAmountOnTheWayToOkBooksNothing()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, escapeFirst);
    const int resNr = freshReservation(dayOffset, 2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    // The question is put by the real box, which is answered below.
    m_station->answers().keys.insert(listedPaymentsQuestion(), Qt::Key_Shift);
    QString offeredAfterwards;
    QString passedAmount = "not passed";
    QStringList focusAfterStore;
    clEditorDriver::whenModal(editor, "DlgZahlungen", [&](QWidget *dialog) {
        // A key that went astray must not leave the dialog waiting forever.
        const auto closeAnyway = qScopeGuard([dialog] {
            if (dialog->isVisible())
                static_cast<QDialog *>(dialog)->done(QDialog::Rejected);
        });
        dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        auto *amount = dialog->findChild<QLineEdit *>("lineEditBetrag");
        auto *store = dialog->findChild<QPushButton *>("pushButtonStore");
        auto *ok = dialog->findChild<QPushButton *>("pushButtonOk");
        QVERIFY(clEditorDriver::enterField(amount, false));
        QTest::keyClicks(amount, "10,00");
        // Tab on to a button, at least once round through the amount when
        // asked; the count keeps a lost focus from looping.
        const auto tabTo = [dialog, amount](QWidget *target, bool roundTheAmount) {
            bool passed = !roundTheAmount;
            for (int i = 0; i < 30 && dialog->focusWidget(); ++i) {
                if (passed && dialog->focusWidget() == target)
                    return true;
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
                passed = passed || dialog->focusWidget() == amount;
            }
            return false;
        };
        QVERIFY(tabTo(store, false));
        QTest::keyClick(store, Qt::Key_Space);
        focusAfterStore << (dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString());
        if (escapeFirst) {
            // Back to the list from the question: Tab to its Cancel, Space.
            clEditorDriver::whenModal(dialog, "QMessageBox", [](QWidget *box) {
                QWidget *cancel = static_cast<QMessageBox *>(box)->button(QMessageBox::Cancel);
                for (int i = 0; i < 6 && box->focusWidget() != cancel; ++i)
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Tab);
                QTest::keyClick(cancel, Qt::Key_Space);
            });
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
            QVERIFY(dialog->isVisible());
            focusAfterStore << (dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString());
        }
        offeredAfterwards = amount->placeholderText();
        QVERIFY(tabTo(ok, true));
        passedAmount = amount->text();
        QTest::keyClick(ok, Qt::Key_Space);
    });
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonPreiseZahlungen"), Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(passedAmount, QString());
    for (const QString &name : qAsConst(focusAfterStore))
        QCOMPARE(name, QString("pushButtonOk"));
    const QString net = clDecimalString::roundDefault(serverColumn(resNr, "netto").toString());
    QCOMPARE(offeredAfterwards, clDecimalString::roundDefault(clDecimalString::subtract(net, "10.00")));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseBezahlt")->text(), QString("10.00"));
    clickOk(editor);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(serverPayments(resNr), QString("10.00"));
}

QTEST_MAIN(tst_editormoney)
#include "tst_editormoney.moc"
