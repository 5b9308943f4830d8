/*
 * Drives the reservation editor's card menu and the card dialogs against a local booking server
 * held by m_station, then checks both what the station sent and what the server stored. Each test
 * builds its own reservation with freshReservation, stores cards or tokens on it through addOnPage
 * as a browser would, opens an editor through m_editors, and triggers a menu entry found by its
 * command number with entry. Modal dialogs are answered by callbacks registered with
 * clEditorDriver::whenModal before the trigger, and message boxes by the answer tables of
 * m_station. init clears the fault plan, the request journal and two house settings, so each test
 * starts as admin with the right flag set, with nothing injected and nothing recorded. sentTo,
 * charges, serverPayments and fieldRows read the outcome back.
 */
#include "CardActionEndpoints.h"
#include "DlgChargeCard.h"
#include "DlgCopyCard.h"
#include "DlgEditResPtr.h"
#include "DlgEditReservation.h"
#include "DlgInput.h"
#include "DlgRemoveCard.h"
#include "FaultInjector.h"
#include "RequestJournal.h"
#include "clAnswerScript.h"
#include "clCardMenu.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDateTyping.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "fakePrograms.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// The card menu of the reservation editor and the card dialogs against the
// local booking server: which entries the menu offers, charging a stored
// card, copying cards and tokens, removing a card, and what the server
// records.
class tst_cardactions : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void menuEntries_data();
    void menuEntries();
    void menuWithoutReservationShowsTheWidePaymentsButton();
    void everyActionRefusedOffline_data();
    void everyActionRefusedOffline();
    void chargeRefusedWithoutTheRight();
    void serverRefusesAUserWithoutTheRight();
    void chargeWaitsForTheSave_data();
    void chargeWaitsForTheSave();
    void chargeIsBookedAsPayment();
    void chargeIsBookedWithTheChosenType_data();
    void chargeIsBookedWithTheChosenType();
    void failedPaymentSaveIsReported();
    void chargeOverTheOtherVersionIsBooked();
    void chargeOnAStayCombinedAwayGoesWithTheGuest();
    void chargeIsBookedWhateverTheExtrasQuestion();
    void chargeKeepsTheStayUnderAHalfTypedArrival_data();
    void chargeKeepsTheStayUnderAHalfTypedArrival();
    void chargeIsSentOnce_data();
    void chargeIsSentOnce();
    void closingWhileTheChargeIsSavedStoresThePaymentOnce_data();
    void closingWhileTheChargeIsSavedStoresThePaymentOnce();
    void groupChargeFillsThePaymentDict();
    void copyCardToAnotherReservation();
    void copyTokenFromAnotherReservation();
    void removeCard();
    void cardDataOfTheChosenToken();

private:
    int freshReservation(int bedIndex);
    void addOnPage(int resNr, const QString &page, const QString &number);
    static QPushButton *cardButton(DlgEditReservation *editor);
    static QAction *entry(DlgEditReservation *editor, int command);
    QStringList sentTo(const QString &endpoint, const QString &field) const;
    static void typeCharge(QWidget *dialog, const QString &amount);
    int charges(int resNr);
    int serverPayments(int resNr);
    int fieldRows(int resNr, int fieldType);
    QStringList shownTexts() const;

    // Grows by one on each freshReservation call and is never reset in init, so it keeps counting
    // across tests and no two reservations get the same offset.
    int m_nextBed = 0;
};

void tst_cardactions::init()
{
    clEditorTestCase::init();
    // Every test starts as admin with the right flag set to true; the tests that need a refusal
    // clear it themselves later on.
    m_station->useUser("admin", true);
    // Faults and journal are cleared so that neither the failures injected by an earlier test nor
    // the requests it recorded reach this test's checks.
    m_station->faults().clear();
    m_station->journal().clear();
    // Both settings that tests write are removed, so a hide flag from menuEntries or a default
    // payment type from groupChargeFillsThePaymentDict never carries over into the next test.
    db()->ExecSQL("DELETE FROM thostelsetting WHERE key IN ('FmEdResHideCharge', 'DefChargePaymentType')");
}

void tst_cardactions::cleanup()
{
    // The timers of answers not given are stopped after each test.
    qDeleteAll(findChildren<QTimer *>());
    clEditorTestCase::cleanup();
}

// A reservation of its own with a main guest, saved on the server.
int tst_cardactions::freshReservation(int bedIndex)
{
    // The lowest guest id on the server becomes the main guest of every fresh reservation.
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    // bedIndex % 8 keeps any index within eight beds, and 20 + 3 * m_nextBed spaces the third
    // value three apart. The first call passes 20, the second 23 and the third 26, so reservations
    // on the same bed index still differ in that value.
    clReservationDict record = m_station->newRecord(bedIndex % 8, 1, 20 + 3 * m_nextBed++, 2, guest);
    // Its return value is used as the reservation number; menuEntries and the half-typed-arrival
    // test check that it is above 0.
    return db()->UpdateReservation(record, 0);
}

// A tester enters a test card on the server's page, as the browser sends it.
void tst_cardactions::addOnPage(int resNr, const QString &page, const QString &number)
{
    // The reservation number goes as a query value and the card as form fields. Holder and expiry
    // are the same every time, so only the number tells the cards apart.
    const QByteArray reply = m_station->submitForm(page, {{"res_nr", QString::number(resNr)}},
                                                   {{"cardholder", "Tess Tester"}, {"cardnumber", number}, {"expiry", "11/29"}});
    // A reply without "added" fails the current test and shows the page text as the message.
    QVERIFY2(reply.contains("added"), reply.constData());
    // Server changes are pulled into the local database so that the editor and the card menu see
    // the new card rows.
    m_station->applyServerChanges();
}

QPushButton *tst_cardactions::cardButton(DlgEditReservation *editor)
{
    // findChild gives nullptr when the editor has no button of that object name.
    return editor->findChild<QPushButton *>("pushButtonPreiseCCActions");
}

QAction *tst_cardactions::entry(DlgEditReservation *editor, int command)
{
    // An editor without a reservation has no menu (see
    // menuWithoutReservationShowsTheWidePaymentsButton), so a null menu yields no entry instead of
    // a crash.
    QMenu *menu = cardButton(editor)->menu();
    if (!menu)
        return nullptr;
    // Separators are skipped because their empty data would read as command 0. The first action
    // carrying the command wins.
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

void tst_cardactions::typeCharge(QWidget *dialog, const QString &amount)
{
    // Index 0 picks whatever payment type is listed first.
    dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
    auto *field = dialog->findChild<QLineEdit *>("lineEditBetrag");
    // The amount is typed as key presses into the focused field, not set as text, so the field
    // handles the input as it would a user's typing.
    field->setFocus();
    QTest::keyClicks(field, amount);
    // Every charge made through this helper carries the text "Karte", which the payment checks of
    // several tests look for.
    QTest::keyClicks(dialog->findChild<QLineEdit *>("lineEditBemerkung"), "Karte");
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonChargeCard"), Qt::LeftButton);
    // A refused charge leaves the dialog open; the desk then cancels.
    if (dialog->isVisible())
        dialog->close();
}

QStringList tst_cardactions::sentTo(const QString &endpoint, const QString &field) const
{
    // Each journal line for the field is read as "endpoint field=value". Only lines that start
    // with the endpoint and a space count, and everything after the first '=' is kept. For
    // example, "chargecardcustomer.php betrag=20.00" gives "20.00", while a line of
    // updatereservation.php is skipped.
    QStringList values;
    for (const QString &line : m_station->sent(field)) {
        if (line.startsWith(endpoint + ' '))
            values << line.section('=', 1);
    }
    return values;
}

int tst_cardactions::charges(int resNr)
{
    // Runs chargeTable's statement on the server first. The count then reads the charges the
    // server itself recorded, not anything held by the station.
    m_station->serverExec(server::CardActionEndpoints::chargeTable());
    return m_station->serverValue("SELECT COUNT(*) FROM scharge WHERE res_nr=?", {resNr}).toInt();
}

int tst_cardactions::serverPayments(int resNr)
{
    // Counts payments on the server. They link to the reservation by id_reservation, so the join
    // turns the reservation number into that id.
    return m_station
        ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                      " WHERE res_nr=?",
                      {resNr})
        .toInt();
}

int tst_cardactions::fieldRows(int resNr, int fieldType)
{
    // Reads the station's local database, not the server's, so tests call applyServerChanges
    // before they count.
    return db()->QueryValue("SELECT COUNT(*) FROM tresfeldwert JOIN treservation ON id_reservation=reservation_id"
                            " WHERE res_nr=? AND id_resfeldtyp=?",
                            {resNr, fieldType})
        .toInt();
}

QStringList tst_cardactions::shownTexts() const
{
    QStringList texts;
    // Collects the text of each message the answer script has shown, so a test can check the last
    // one or look for any one.
    for (const clMessageQuestion &question : m_station->answers().shown())
        texts << question.text;
    return texts;
}

// Entries in menu order: charge, new card, copy card from, copy card to,
// remove card, card data, new token, copy token from, copy token to,
// remove token. "v" visible and enabled, "d" visible and disabled, "-" hidden.
void tst_cardactions::menuEntries_data()
{
    // A hideSetting of "" leaves no row in thostelsetting's place of meaning beyond what init
    // removed; the other values are written verbatim.
    QTest::addColumn<QString>("hideSetting");
    QTest::addColumn<bool>("card");
    QTest::addColumn<bool>("token");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("cardDataText");
    // With nothing stored, only the entries that add or fetch something are on: new card and copy
    // card from in the card group, new token and copy token from in the token group. The space is
    // the separator.
    QTest::newRow("nothing stored") << "" << false << false << "dvvdd dvvdd" << "NoTokenExist";
    QTest::newRow("card stored") << "0" << true << false << "vvvvv dvvdd" << "NoTokenExist";
    // With a leading space, " 1" leaves the card group shown, reading the same as the unhidden
    // nothing-stored row, unlike the plain "1" below.
    QTest::newRow("token stored") << " 1" << false << true << "dvvdd vvvvd" << "ActionShowCCInfo";
    QTest::newRow("hidden, nothing stored") << "1" << false << false << "----- dvvdd" << "NoTokenExist";
    // Hiding keeps only the charge entry, which is visible and enabled once a card is stored. In
    // these rows the token group reads the same as it does without hiding.
    QTest::newRow("hidden, card stored") << "1" << true << true << "v---- vvvvd" << "ActionShowCCInfo";
}

void tst_cardactions::menuEntries()
{
    QFETCH(QString, hideSetting);
    QFETCH(bool, card);
    QFETCH(bool, token);
    QFETCH(QString, states);
    QFETCH(QString, cardDataText);
    const int resNr = freshReservation(0);
    QVERIFY(resNr > 0);
    // INSERT OR REPLACE lets the setting be written whether or not a row for the key already
    // exists.
    db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('FmEdResHideCharge', ?)", {hideSetting});
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    // The charge entry is checked right after opening, before any card exists, so the menu is
    // built even for a reservation without cards.
    QVERIFY(entry(editor, clCardMenu::ChargeCard));
    if (card)
        addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    if (token)
        addOnPage(resNr, "addtoken.php", "5555555555554444");
    // As the update pass does when it brought card rows.
    moCommon::instance()->RefreshCCActions();

    QMenu *menu = cardButton(editor)->menu();
    // Ten entries plus the one separator between the card group and the token group.
    QCOMPARE(menu->actions().size(), 11);
    QString seen;
    // One character per action. Visibility is tested before the enabled state, so a hidden entry
    // reads '-' whether or not it is enabled.
    for (QAction *action : menu->actions())
        seen += action->isSeparator() ? QChar(' ') : !action->isVisible() ? QChar('-') : action->isEnabled() ? QChar('v') : QChar('d');
    QCOMPARE(seen, states);
    QCOMPARE(entry(editor, clCardMenu::ShowCardInfo)->text(), cardDataText);
    // With a reservation, the narrow payments button sits beside the card button and the wide one
    // is hidden; the next test checks the reverse.
    QVERIFY(cardButton(editor)->isVisibleTo(editor));
    QVERIFY(editor->findChild<QPushButton *>("pushButtonPreiseZahlungen")->isVisibleTo(editor));
    QVERIFY(!editor->findChild<QPushButton *>("pushButtonPreiseZahlungen2")->isVisibleTo(editor));
}

void tst_cardactions::menuWithoutReservationShowsTheWidePaymentsButton()
{
    DlgEditReservation editor;
    // The editor has no reservation, and updateCCActionMenu is called by hand to set the state
    // under test.
    editor.updateCCActionMenu();
    QVERIFY(!cardButton(&editor)->isVisibleTo(&editor));
    // No menu is attached at all, which is the case entry() guards against.
    QVERIFY(!cardButton(&editor)->menu());
    QVERIFY(!editor.findChild<QPushButton *>("pushButtonPreiseZahlungen")->isVisibleTo(&editor));
    QVERIFY(editor.findChild<QPushButton *>("pushButtonPreiseZahlungen2")->isVisibleTo(&editor));
}

void tst_cardactions::everyActionRefusedOffline_data()
{
    QTest::addColumn<int>("command");
    // Every integer from ChargeCard to CopyTokenTo becomes a row named by the number. RemoveToken
    // is left out: it reads 'd' in every row of menuEntries, even with a token stored, and
    // triggering a disabled QAction does nothing.
    for (int command = clCardMenu::ChargeCard; command <= clCardMenu::CopyTokenTo; ++command) {
        if (command != clCardMenu::RemoveToken)
            QTest::newRow(qPrintable(QString::number(command))) << command;
    }
}

void tst_cardactions::everyActionRefusedOffline()
{
    QFETCH(int, command);
    const int resNr = freshReservation(1);
    // A card and a token are both stored, so that the entries are offered and any refusal comes
    // from being offline.
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    addOnPage(resNr, "addtoken.php", "5555555555554444");
    DlgEditReservation *editor = m_editors->open(resNr);
    // The journal is cleared after opening, so the requests made while opening the editor do not
    // count against the empty check below.
    m_station->journal().clear();
    m_station->goOffline("test");
    entry(editor, command)->trigger();
    // The last message shown must be the offline refusal, and not a single request may leave the
    // station.
    QCOMPARE(shownTexts().last(), QString("OperationNotInOfflineMode"));
    QVERIFY(m_station->sent().isEmpty());
}

void tst_cardactions::chargeRefusedWithoutTheRight()
{
    const int resNr = freshReservation(2);
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(resNr);
    // The right is withdrawn only after opening, so the menu was built with it, and the refusal
    // must happen when the entry is triggered.
    m_station->useUser("admin", false);
    m_station->journal().clear();
    entry(editor, clCardMenu::ChargeCard)->trigger();
    // Nothing is sent and the server records no charge.
    QVERIFY(m_station->sent().isEmpty());
    QCOMPARE(charges(resNr), 0);
}

// The station may think the user holds the right; the server decides.
void tst_cardactions::serverRefusesAUserWithoutTheRight()
{
    const int resNr = freshReservation(3);
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    const int other = freshReservation(4);
    // The station is told that this user holds the right, so only the server can refuse.
    m_station->useUser("frontdesk", true);
    clReservationDict record = db()->GetReservation(resNr);
    clEditorDriver::whenModal(this, "DlgChargeCard", [](QWidget *dialog) { typeCharge(dialog, "20.00"); });
    // execChargeCard is called directly with the record, without an editor. false marks a single
    // reservation, whereas groupChargeFillsThePaymentDict passes true with a list of numbers.
    QVERIFY(!DlgChargeCard::execChargeCard(record, QString::number(resNr), false));
    QCOMPARE(charges(resNr), 0);
    // A refused charge adds no payment to the record, so there is no payment date at index 0.
    QVERIFY(!record.contains("p_datum0"));
    // The shown text is the error key with the server's reason appended.
    QVERIFY(shownTexts().contains("chargeCardErrornot allowed"));

    // The same user is also refused by the server's token page for another reservation, so the
    // refusal belongs to neither one reservation nor one endpoint.
    const QByteArray page =
        m_station->submitForm("addtoken.php", {{"res_nr", QString::number(other)}},
                              {{"cardholder", "Tess Tester"}, {"cardnumber", "4242424242424242"}, {"expiry", "11/29"}});
    QVERIFY2(page.contains("Not allowed"), page.constData());
}

void tst_cardactions::chargeWaitsForTheSave_data()
{
    // A key, when given, is pressed on the real question instead of the answer.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("charged");
    // With a key set, the answer is 0 and the real question is shown. Return, Space and Escape
    // must each count as not saving, so no default button leads to a charge.
    QTest::newRow("Yes saves, then charges") << int(QMessageBox::Yes) << 0 << true;
    QTest::newRow("No charges nothing") << int(QMessageBox::No) << 0 << false;
    QTest::newRow("Cancel charges nothing") << int(QMessageBox::Cancel) << 0 << false;
    QTest::newRow("Enter charges nothing") << 0 << int(Qt::Key_Return) << false;
    QTest::newRow("Space charges nothing") << 0 << int(Qt::Key_Space) << false;
    QTest::newRow("Escape charges nothing") << 0 << int(Qt::Key_Escape) << false;
}

void tst_cardactions::chargeWaitsForTheSave()
{
    QFETCH(int, answer);
    QFETCH(int, key);
    QFETCH(bool, charged);
    const int resNr = freshReservation(5);
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(resNr);
    // The cursor moves to the end so the typed text is appended, and the server's remark ends with
    // " ruhig" only if the save ran.
    editor->remarkField()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->remarkField(), " ruhig");
    QVERIFY(editor->isModified());
    if (key)
        m_station->answers().keys.insert("ChargeCardMustSaveRes", key);
    else
        m_station->answers().answers.insert("ChargeCardMustSaveRes", answer);
    // The dialog callback is registered before the trigger, because the charge dialog opens
    // modally inside it.
    clEditorDriver::whenModal(this, "DlgChargeCard", [](QWidget *dialog) { typeCharge(dialog, "20.00"); });
    entry(editor, clCardMenu::ChargeCard)->trigger();
    // The charge follows the save only. With Yes, the remark, the charge and its payment all reach
    // the server; with any other reply, none of them does.
    QCOMPARE(charges(resNr), charged ? 1 : 0);
    const QString remark = m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString();
    QCOMPARE(remark.endsWith(" ruhig"), charged);
    QCOMPARE(serverPayments(resNr), charged ? 1 : 0);
    // On refusal the edit stays unsaved in the editor, and no payment is added to its record.
    if (!charged) {
        QVERIFY(editor->isModified());
        QVERIFY(!editor->reservationRecord().contains("p_datum0"));
    }
}

// "20,00" is sent as 20.00 with the card's reservation and index; the charge
// becomes a payment of the reservation, saved on the server.
void tst_cardactions::chargeIsBookedAsPayment()
{
    const int resNr = freshReservation(6);
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(resNr);
    // The journal is cleared after opening, so exactly one charge request and one reservation save
    // are left to see.
    m_station->journal().clear();
    clEditorDriver::whenModal(this, "DlgChargeCard", [](QWidget *dialog) { typeCharge(dialog, "20,00"); });
    entry(editor, clCardMenu::ChargeCard)->trigger();
    // The amount typed as "20,00" is sent as "20.00", and card index 0 is the first stored card.
    QCOMPARE(sentTo("chargecardcustomer.php", "betrag"), QStringList{"20.00"});
    QCOMPARE(sentTo("chargecardcustomer.php", "cardindex"), QStringList{"0"});
    QCOMPARE(sentTo("chargecardcustomer.php", "res_nr"), QStringList{QString::number(resNr)});
    QCOMPARE(sentTo("updatereservation.php", "res_nr"), QStringList{QString::number(resNr)});
    // The success message is the key with the amount appended.
    QVERIFY(shownTexts().contains("chargeCardOK20.00"));
    QCOMPARE(charges(resNr), 1);
    QCOMPARE(m_station->serverValue("SELECT card FROM scharge WHERE res_nr=?", {resNr}).toString(),
             QString("Visa **** 4242"));
    QCOMPARE(m_station->serverValue("SELECT betrag || '|' || text FROM tzahlung JOIN treservation"
                                    " ON id_reservation=reservation_id WHERE res_nr=?",
                                    {resNr})
                 .toString(),
             QString("20.00|Karte"));
    // The paid field shows the booked amount, and the editor holds nothing unsaved afterwards.
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseBezahlt")->text(), QString("20.00"));
    QVERIFY(!editor->isModified());
}

void tst_cardactions::chargeIsBookedWithTheChosenType_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("saved at once") << "saved";
    QTest::newRow("stay combined away meanwhile, booked where the guest stays") << "combined";
    QTest::newRow("answer to the save lost, the queue replayed") << "lost";
    QTest::newRow("another desk's payment meanwhile, its version taken") << "theirs";
}

// The desk charges the card as "Card" with a text of its own. The payment
// booked for it, on whichever stay and by whichever way it reaches the
// server, carries the type and the text the server charged the card with:
// the day's lists show card money as card money, never as cash.
void tst_cardactions::chargeIsBookedWithTheChosenType()
{
    QFETCH(QString, way);
    // Bed index 5 is shared with other tests, but m_nextBed gives this reservation its own offset.
    const int resNr = freshReservation(5);
    // Only the "combined" way moves the expected payment to another reservation.
    int bookedOn = resNr;
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(resNr);
    if (way == "combined") {
        bookedOn = freshReservation(1);
        // A second station cancels the stay with a comment naming the reservation it was combined
        // into, and the payment is then expected there.
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
            "desk2", "stornoreservation.php",
            {{"res_nr", resNr}, {"comment", QStringLiteral("combined with res_no : %1").arg(bookedOn)}})));
    } else if (way == "lost") {
        // The answer to the charge's save is lost, so that save is expected to wait in the
        // station's queue.
        m_station->loseAnswer("updatereservation.php");
    } else if (way == "theirs") {
        // Another desk books 12.34 straight to the server, and Discard answers the conflict
        // question that the charge's save then meets.
        clReservationDict other = m_station->withPayment(db()->GetReservation(resNr), "12.34", "desk2");
        QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", other)));
        m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Discard);
    }
    // The text holds the reservation number, so the payment check below, which filters on z.text,
    // finds only this charge's payment.
    const QString text = QStringLiteral("Visa %1").arg(resNr);
    clEditorDriver::whenModal(this, "DlgChargeCard", [text](QWidget *dialog) {
        auto *types = dialog->findChild<QComboBox *>("comboBoxZahlungsart");
        types->setCurrentIndex(types->findText("Card"));
        QTest::keyClicks(dialog->findChild<QLineEdit *>("lineEditBetrag"), "20.00");
        QTest::keyClicks(dialog->findChild<QLineEdit *>("lineEditBemerkung"), text);
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonChargeCard"), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->close();
    });
    entry(editor, clCardMenu::ChargeCard)->trigger();
    if (way == "lost") {
        // After the lost answer, a queued row starting with "RU" must be present.
        QVERIFY(!m_station->queueRows().filter(QRegularExpression("^RU")).isEmpty());
        // Going online waits for the open editors.
        editor->close();
        QVERIFY(m_station->reconnect());
    }

    const QString cardType =
        m_station->serverValue("SELECT zahlungsart_id FROM tzahlungsart WHERE bezeichnung='Card'").toString();
    // The card type is looked up by name on the server. An empty result fails here, so the
    // comparisons below never rest on a missing id.
    QVERIFY(!cardType.isEmpty());
    QCOMPARE(serverCharges(resNr), cardType + "|20.00|" + text);
    // group_concat must equal a single triple: a second payment with the same text would add a
    // comma and a second entry. So the payment is booked once, with the card type, the amount and
    // the text.
    QCOMPARE(m_station->serverValue("SELECT group_concat(z.id_zahlungsart || '|' || z.betrag || '|' || z.text)"
                                    " FROM tzahlung z JOIN treservation r ON z.id_reservation=r.reservation_id"
                                    " WHERE r.res_nr=? AND z.text=?",
                                    {bookedOn, text})
                 .toString(),
             cardType + "|20.00|" + text);
}

// The user is logged out while the card is charged: the charge went
// through, the payment is not saved, and the desk learns the amount.
void tst_cardactions::closingWhileTheChargeIsSavedStoresThePaymentOnce_data()
{
    QTest::addColumn<bool>("escape");
    QTest::addColumn<int>("delayMs");
    // 1500 ms leaves the 10 ms poll below time to act while the save waits.
    QTest::newRow("Ok") << false << 1500;
    // Longer than the holder waits before it deletes a closed editor.
    QTest::newRow("Escape, not saving") << true << DlgEditResPtr::deletionDelay + 500;
}

// The payment of a charge is saved while the server answers slowly; Ok or
// Escape pressed meanwhile neither saves it again nor closes and frees the
// editor under the save.
void tst_cardactions::closingWhileTheChargeIsSavedStoresThePaymentOnce()
{
    QFETCH(bool, escape);
    QFETCH(int, delayMs);
    const int resNr = freshReservation(5);
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(resNr);
    QPushButton *ok = editor->findChild<QPushButton *>("pushButtonOk");
    clEditorDriver::whenModal(this, "DlgChargeCard", [](QWidget *dialog) { typeCharge(dialog, "20,00"); });
    // If a MessageCheckSave question is shown while closing, it is answered No.
    m_station->answers().answers.insert("MessageCheckSave", QMessageBox::No);
    // Delays the server's answer to updatereservation.php by delayMs, which holds the charge's
    // payment save open.
    m_station->faults().delayAnswer(delayMs, 1, "updatereservation.php");
    // Starts as true, so a timer that never saw the save waiting fails the check on Ok below.
    bool okEnabledMeanwhile = true;
    QTimer duringSave;
    connect(&duringSave, &QTimer::timeout, [&] {
        // Polls every 10 ms and does nothing until a delayed request is pending, that is, until
        // the save is waiting on the server.
        if (m_station->faults().delayedRequests() == 0)
            return;
        // The timer is stopped first, so the Escape or click happens only once.
        duringSave.stop();
        // Records whether Ok was enabled while the save was waiting.
        okEnabledMeanwhile = ok->isEnabled();
        if (escape) {
            QTest::keyClick(editor, Qt::Key_Escape);
        } else {
            // Even a button left enabled takes no click while the save waits.
            ok->setEnabled(true);
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    });
    // The timer is started before the trigger, so it can fire while the charge and its save run
    // inside the trigger call.
    duringSave.start(10);
    entry(editor, clCardMenu::ChargeCard)->trigger();

    // Once the trigger returns, the poll must have acted. Ok is enabled again, the charge and its
    // payment exist once each, the editor is still shown and saved, and one holder means the
    // editor was neither freed nor doubled.
    QVERIFY(!duringSave.isActive());
    QVERIFY(!okEnabledMeanwhile);
    QVERIFY(ok->isEnabled());
    QCOMPARE(charges(resNr), 1);
    QCOMPARE(serverPayments(resNr), 1);
    QVERIFY(editor->isVisible());
    QVERIFY(!editor->isModified());
    QCOMPARE(moCommon::instance()->resHolders().size(), 1);
}

void tst_cardactions::failedPaymentSaveIsReported()
{
    const int resNr = freshReservation(7);
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(resNr);
    // The right is withdrawn inside the callback, after the charge click. The charge goes through
    // on the server, but the payment save that follows is refused.
    clEditorDriver::whenModal(this, "DlgChargeCard", [this](QWidget *dialog) {
        typeCharge(dialog, "35.5");
        m_station->useUser("admin", false);
    });
    entry(editor, clCardMenu::ChargeCard)->trigger();
    QCOMPARE(charges(resNr), 1);
    QCOMPARE(serverPayments(resNr), 0);
    // The message carries the amount as typed, "35.5", with its single decimal.
    QVERIFY2(shownTexts().contains("ChargePaymentNotSaved35.5"), qPrintable(shownTexts().join('\n')));
    // The message and the editor agree: the amount is left for booking by
    // hand, and the next save does not store it on its own.
    QVERIFY(!editor->reservationRecord().contains("p_datum0"));
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseBezahlt")->text(), QString("0.00"));
    // With the right restored, the user's own save of a remark closes the editor and still stores
    // no payment.
    m_station->useUser("admin", true);
    clEditorDriver::typeRemark(editor, " Karte belastet");
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(serverPayments(resNr), 0);
}

// Another station books 12.34 meanwhile; the charge's save meets that
// change and the user takes the other version. The question said that the
// charge is booked whatever the choice, and it is: both payments on the
// server, once each, and in the editor.
void tst_cardactions::chargeOverTheOtherVersionIsBooked()
{
    const int resNr = freshReservation(3);
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(resNr);
    // Another desk's payment of 12.34 is sent straight to the server, and Discard answers the
    // conflict question.
    clReservationDict other = m_station->withPayment(db()->GetReservation(resNr), "12.34", "desk2");
    QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", other)));
    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Discard);
    clEditorDriver::whenModal(this, "DlgChargeCard", [](QWidget *dialog) { typeCharge(dialog, "20.00"); });
    entry(editor, clCardMenu::ChargeCard)->trigger();

    QCOMPARE(charges(resNr), 1);
    // Two payments: the other desk's and the charge's, one each.
    QCOMPARE(serverPayments(resNr), 2);
    QVERIFY2(!shownTexts().join('\n').contains("ChargePaymentNotSaved"), qPrintable(shownTexts().join('\n')));
    QVERIFY2(shownTexts().join('\n').contains(clCrossChange::tr("NewPaymentsBookedAnyway %1").arg("20.00")),
             qPrintable(shownTexts().join('\n')));
    // 32.34 is the other desk's 12.34 plus the 20.00 charged.
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditPreiseBezahlt")->text(), QString("32.34"));
    QVERIFY(!editor->isModified());
}

// Another station combines the stay into another after the editor read
// it; the desk charges the card. The money is taken, so it is booked once,
// on the stay the guest is on now, and the desk is told where.
void tst_cardactions::chargeOnAStayCombinedAwayGoesWithTheGuest()
{
    const int resNr = freshReservation(2);
    // The target stay is created before the first one is combined into it.
    const int kept = freshReservation(1);
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php",
        {{"res_nr", resNr}, {"comment", QStringLiteral("combined with res_no : %1").arg(kept)}})));
    clEditorDriver::whenModal(this, "DlgChargeCard", [](QWidget *dialog) { typeCharge(dialog, "20.00"); });
    entry(editor, clCardMenu::ChargeCard)->trigger();

    // The charge is recorded under the original number, but its payment lands only on the kept
    // stay, as a single entry.
    QCOMPARE(charges(resNr), 1);
    QCOMPARE(serverPayments(resNr), 0);
    QCOMPARE(m_station->serverValue("SELECT group_concat(betrag || '|' || text) FROM tzahlung JOIN treservation"
                                    " ON id_reservation=reservation_id WHERE res_nr=?",
                                    {kept})
                 .toString(),
             QString("20.00|Karte"));
    // The message names the amount and the number of the stay that took the payment.
    QVERIFY2(shownTexts().contains(QString("ChargeBookedWhereTheGuestStays 20.00 %1").arg(kept)),
             qPrintable(shownTexts().join('\n')));
}

// The extras are off their defaults. Answering the question about them
// with "Manuel bearbeiten" leaves them to the user's own save; the charge's
// payment is booked all the same, once, and nothing calls it unsaved.
void tst_cardactions::chargeIsBookedWhateverTheExtrasQuestion()
{
    const int resNr = freshReservation(4);
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(resNr);
    // Cancel answers the extras question raised during the charge; it is reset to 0 right after
    // the trigger, so the user's own save later asks normally.
    m_editors->answerDefaults(QMessageBox::Cancel);
    clEditorDriver::whenModal(this, "DlgChargeCard", [](QWidget *dialog) { typeCharge(dialog, "12.00"); });
    entry(editor, clCardMenu::ChargeCard)->trigger();
    m_editors->answerDefaults(0);
    QCOMPARE(charges(resNr), 1);
    QCOMPARE(serverPayments(resNr), 1);
    QVERIFY2(!shownTexts().join('\n').contains("ChargePaymentNotSaved"), qPrintable(shownTexts().join('\n')));
    // The editor's record holds the id of the saved payment, which is why the later save does not
    // store it a second time.
    QVERIFY(editor->reservationRecord().value("zahlung_id0").toInt() > 0);
    QVERIFY(!editor->isModified());
    // The user's own save asks about the extras and stores the payment no
    // second time.
    clEditorDriver::typeRemark(editor, " ruhig");
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(serverPayments(resNr), 1);
}

void tst_cardactions::chargeKeepsTheStayUnderAHalfTypedArrival_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typedFormat"); // the start of a date two days later
    QTest::addColumn<int>("bedIndex");
    QTest::newRow("de: day") << "de" << "d" << 4;
    QTest::newRow("en: day and month") << "en" << "d/M" << 2;
}

// Half of an arrival two days later typed, and another window takes the
// focus: the field has taken no date. The stored card is then charged from
// the menu, which saves the reservation with its payment at once: the stay
// goes as the fields have taken it, as stored, and the half date stays
// untaken.
void tst_cardactions::chargeKeepsTheStayUnderAHalfTypedArrival()
{
    QFETCH(QString, language);
    QFETCH(QString, typedFormat);
    QFETCH(int, bedIndex);
    // The locale is set from the row's language and kept in place for the whole test.
    const clDateTyping::LanguageLocale locale(language);
    const int resNr = freshReservation(bedIndex);
    QVERIFY(resNr > 0);
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    // Arrival and departure are read from the server before editing, for comparison after the
    // charge.
    const QString arrival = serverColumn(resNr, "ankunft").toString();
    const QString departure = serverColumn(resNr, "abreise").toString();
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    auto *field = editor->findChild<clDateEditWithPopup *>("dateEditArrival");
    QLineEdit *arrivalText = clDateTyping::textOf(field);
    QVERIFY(clEditorDriver::enterField(arrivalText, false));
    // Ctrl+A selects the whole date text, so the keys typed next replace it.
    QTest::keyClick(arrivalText, Qt::Key_A, Qt::ControlModifier);
    // For example, with an arrival of 20250110, two days later is 12 January: "d" types "12" and
    // "d/M" types "12/1", both of which are only part of a date.
    const QString typed = QDate::fromString(arrival, "yyyyMMdd").addDays(2).toString(typedFormat);
    QTest::keyClicks(arrivalText, typed);
    QWidget other;
    // Another window takes the focus, which is when the field would take a typed date.
    QVERIFY(clDateTyping::showAnotherWindow(other));
    QCOMPARE(dateKeyText(field->takenDate()), arrival);
    QVERIFY2(field->date() != field->takenDate(), "the half date reads as no date: the test sees nothing");

    clEditorDriver::whenModal(this, "DlgChargeCard", [](QWidget *dialog) { typeCharge(dialog, "20.00"); });
    entry(editor, clCardMenu::ChargeCard)->trigger();
    QCOMPARE(charges(resNr), 1);
    QCOMPARE(serverPayments(resNr), 1);
    // The server keeps the arrival, the departure and the length of 2, and the half-typed text is
    // still in the field, never taken.
    QCOMPARE(serverColumn(resNr, "ankunft").toString(), arrival);
    QCOMPARE(serverColumn(resNr, "abreise").toString(), departure);
    QCOMPARE(serverColumn(resNr, "dauer").toInt(), 2);
    QCOMPARE(editor->reservationRecord().value("ankunft").toString(), arrival);
    QCOMPARE(dateKeyText(field->takenDate()), arrival);
    QCOMPARE(arrivalText->text(), typed);
}

void tst_cardactions::chargeIsSentOnce_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("recorded");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closed");
    // recorded is the number of charges the server keeps: 1 when the connection fails after the
    // commit, 0 when it fails before. Only the expired session leaves the dialog open with a send
    // error.
    QTest::newRow("reply lost after the charge") << "commit-close" << 1 << "ChargeCardOutcomeUnknown" << true;
    QTest::newRow("charged, closed before any byte of the reply") << "commit-drop" << 1 << "ChargeCardOutcomeUnknown" << true;
    QTest::newRow("connection cut") << "close" << 0 << "ChargeCardOutcomeUnknown" << true;
    QTest::newRow("read, closed before any byte of the reply") << "drop" << 0 << "ChargeCardOutcomeUnknown" << true;
    QTest::newRow("session expired") << "invalid-session" << 0 << "ChargeCardSendError" << false;
}

// Neither the network worker, nor Qt's HTTP layer, nor the re-login sends a
// charge again: the server received it once, whatever it counts as done.
// When the answer is lost the station books nothing, closes the dialog and
// says the outcome is unknown; the server recorded the charge once at most.
void tst_cardactions::chargeIsSentOnce()
{
    QFETCH(QString, fault);
    QFETCH(int, recorded);
    QFETCH(QString, message);
    QFETCH(bool, closed);
    const int resNr = freshReservation(8);
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(resNr);
    m_station->journal().clear();
    const QString endpoint = "chargecardcustomer.php";
    // Each fault strikes once on the charge endpoint; any other fault name means the expired
    // session.
    if (fault == "commit-close")
        m_station->faults().commitThenClose(1, endpoint);
    else if (fault == "commit-drop")
        m_station->faults().commitThenDrop(1, endpoint);
    else if (fault == "drop")
        m_station->faults().drop(1, endpoint);
    else if (fault == "close")
        m_station->faults().closeConnection(1, endpoint);
    else
        m_station->faults().invalidSessionOnce(endpoint);
    bool closedByItself = false;
    clEditorDriver::whenModal(this, "DlgChargeCard", [&closedByItself](QWidget *dialog) {
        // Connected after the dialog's own handlers, this runs after them. So it sees whether the
        // dialog closed itself before typeCharge's fallback close.
        connect(dialog->findChild<QPushButton *>("pushButtonChargeCard"), &QPushButton::clicked,
                [&closedByItself, dialog] { closedByItself = !dialog->isVisible(); });
        typeCharge(dialog, "20.00");
    });
    entry(editor, clCardMenu::ChargeCard)->trigger();
    QCOMPARE(closedByItself, closed);
    QCOMPARE(charges(resNr), recorded);
    // The amount is sent exactly once, even after a lost reply or a re-login, and no reservation
    // save follows.
    QCOMPARE(sentTo(endpoint, "betrag"), QStringList{"20.00"});
    QVERIFY(sentTo("updatereservation.php", "res_nr").isEmpty());
    QVERIFY(shownTexts().contains(message));
    // Since the outcome is unknown, nothing is booked, either in the editor's record or on the
    // server.
    QVERIFY(!editor->reservationRecord().contains("p_datum0"));
    QCOMPARE(serverPayments(resNr), 0);
}

// The group dialog lists the cards of all its reservations and gets the
// payment back; the card's own reservation is charged.
void tst_cardactions::groupChargeFillsThePaymentDict()
{
    const int first = freshReservation(1);
    const int second = freshReservation(2);
    addOnPage(second, "addstripecustomer.php", "5555555555554444");
    // Picks the payment type with the highest pos whose name does not start with "(" and makes it
    // the default for charges.
    const int cardType = db()->QueryValue("SELECT zahlungsart_id FROM tzahlungsart WHERE bezeichnung NOT LIKE '(%'"
                                          " ORDER BY pos DESC LIMIT 1").toInt();
    db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('DefChargePaymentType', ?)", {cardType});
    // "gruppe" is a key that the dialog must leave as it is while it fills in the payment.
    clPaymentDict payment{{"gruppe", "bleibt"}};
    bool typeLocked = true;
    clEditorDriver::whenModal(this, "DlgChargeCard", [&typeLocked](QWidget *dialog) {
        auto *type = dialog->findChild<QComboBox *>("comboBoxZahlungsart");
        // Locked means the type list is disabled and something is chosen in it.
        typeLocked = !type->isEnabled() && type->currentIndex() >= 0;
        QTest::keyClicks(dialog->findChild<QLineEdit *>("lineEditBetrag"), "42");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonChargeCard"), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->close();
    });
    // The reservation numbers are joined by ';' and true marks a group charge. Only the second
    // reservation has a card.
    QVERIFY(DlgChargeCard::execChargeCard(payment, QString::number(first) + ";" + QString::number(second), true));
    QVERIFY(typeLocked);
    // The amount comes back as typed, "42", the default type as "art", and its name in "artbez".
    QCOMPARE(payment.value("betrag").toString(), QString("42"));
    QCOMPARE(payment.value("gruppe").toString(), QString("bleibt"));
    QCOMPARE(payment.value("art").toInt(), cardType);
    QVERIFY(!payment.value("artbez").toString().isEmpty());
    // datum is in seconds since the epoch and must be within a minute of now.
    QVERIFY(qAbs(payment.value("datum").toLongLong() - QDateTime::currentSecsSinceEpoch()) < 60);
    // Only the card's own reservation is charged.
    QCOMPARE(charges(second), 1);
    QCOMPARE(charges(first), 0);
}

void tst_cardactions::copyCardToAnotherReservation()
{
    const int source = freshReservation(3);
    const int target = freshReservation(4);
    addOnPage(source, "addstripecustomer.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(source);
    m_station->journal().clear();
    clEditorDriver::whenModal(this, "DlgCopyCard", [target](QWidget *dialog) {
        auto *copy = dialog->findChild<QPushButton *>("pushButtonCopyCard");
        auto *number = dialog->findChild<QLineEdit *>("lineEditResNr");
        // "12a" must disable the copy button, and the valid number must enable it again. The click
        // happens only if both held, so a dialog that never refused sends nothing, and the checks
        // below fail.
        QTest::keyClicks(number, "12a");
        const bool refused = !copy->isEnabled();
        number->clear();
        QTest::keyClicks(number, QString::number(target));
        if (refused && copy->isEnabled())
            QTest::mouseClick(copy, Qt::LeftButton);
        if (dialog->isVisible())
            dialog->close();
    });
    entry(editor, clCardMenu::CopyCardTo)->trigger();
    QCOMPARE(sentTo("actioncard.php", "action"), QStringList{"copy"});
    QCOMPARE(sentTo("actioncard.php", "resnrto"), QStringList{QString::number(target)});
    m_station->applyServerChanges();
    // Card fields of type 3: the target gains one, and the source keeps its own.
    QCOMPARE(fieldRows(target, 3), 1);
    QCOMPARE(fieldRows(source, 3), 1);
    // The target's editor offers the charge after the update pass.
    DlgEditReservation *targetEditor = m_editors->open(target);
    // Opened after the pull, the target's editor has an enabled charge entry.
    QVERIFY(entry(targetEditor, clCardMenu::ChargeCard)->isEnabled());
}

// Tokens are copied by their own index: the source's second token (index 1)
// becomes the target's next token with its card details.
void tst_cardactions::copyTokenFromAnotherReservation()
{
    const int source = freshReservation(5);
    const int target = freshReservation(6);
    // The source gets two tokens, at indexes 0 and 1, and the target already holds one of its own.
    addOnPage(source, "addtoken.php", "4000056655665556");
    addOnPage(source, "addtoken.php", "5555555555554444");
    addOnPage(target, "addtoken.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(target);
    m_station->journal().clear();
    clEditorDriver::whenModal(this, "DlgCopyCard", [source](QWidget *dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit *>("lineEditResNr"), QString::number(source));
        // The check button loads the source's tokens into the list.
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonCheckResNr"), Qt::LeftButton);
        auto *list = dialog->findChild<QComboBox *>("comboBoxCards");
        // The token is chosen by its last four digits, "4444", not by its place in the list.
        list->setCurrentIndex(list->findText("4444", Qt::MatchContains));
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonCopyCard"), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->close();
    });
    entry(editor, clCardMenu::CopyTokenFrom)->trigger();
    // The request carries the source's token index 1.
    QCOMPARE(sentTo("actiontoken.php", "index"), QStringList{"1"});
    QCOMPARE(sentTo("actiontoken.php", "resnr"), QStringList{QString::number(source)});
    m_station->applyServerChanges();
    // Type 7 fields: the target's own token plus the copied one.
    QCOMPARE(fieldRows(target, 7), 2);
    // The card details field (type 9) at index 1 holds the masked number of the copied card.
    QVERIFY(db()->QueryValue("SELECT wert FROM tresfeldwert JOIN treservation ON id_reservation=reservation_id"
                             " WHERE res_nr=? AND id_resfeldtyp=9 AND resfeldindex=1",
                             {target})
                .toString()
                .contains("555555xxxxxx4444"));
}

void tst_cardactions::removeCard()
{
    const int resNr = freshReservation(7);
    addOnPage(resNr, "addstripecustomer.php", "4242424242424242");
    DlgEditReservation *editor = m_editors->open(resNr);
    // The remove entry is offered while a card is stored.
    QVERIFY(entry(editor, clCardMenu::RemoveCard)->isEnabled());
    m_station->journal().clear();
    clEditorDriver::whenModal(this, "DlgRemoveCard", [](QWidget *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonRemoveCard"), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->close();
    });
    entry(editor, clCardMenu::RemoveCard)->trigger();
    QCOMPARE(sentTo("actioncard.php", "action"), QStringList{"remove"});
    // The update pass brings the removal and rebuilds the menu.
    m_station->applyServerChanges();
    // Pulling the removal and rebuilding the menu leaves both remove and charge disabled.
    moCommon::instance()->RefreshCCActions();
    QCOMPARE(fieldRows(resNr, 3), 0);
    QVERIFY(!entry(editor, clCardMenu::RemoveCard)->isEnabled());
    QVERIFY(!entry(editor, clCardMenu::ChargeCard)->isEnabled());

    // Without a card the dialog offers nothing to remove.
    clEditorDriver::whenModal(this, "DlgRemoveCard", [](QWidget *dialog) {
        // Without a card, the remove button is disabled and the label says so; closing the dialog
        // makes execRemoveCard return false.
        QVERIFY(!dialog->findChild<QPushButton *>("pushButtonRemoveCard")->isEnabled());
        QCOMPARE(dialog->findChild<QLabel *>("labelNoCard")->text(), QString("ResHasNoCard"));
        dialog->close();
    });
    QVERIFY(!DlgRemoveCard::execRemoveCard(QString::number(resNr)));
}

// A token without card details is not offered; the page opened is the one
// of the chosen token's own index, not of its place in the list.
void tst_cardactions::cardDataOfTheChosenToken()
{
    const int resNr = freshReservation(0);
    // Three tokens are stored, at indexes 0, 1 and 2. Deleting the card details of index 0 leaves
    // only tokens 1 and 2 to offer.
    addOnPage(resNr, "addtoken.php", "4000056655665556");
    addOnPage(resNr, "addtoken.php", "4242424242424242");
    addOnPage(resNr, "addtoken.php", "5555555555554444");
    const QVariant id = m_station->serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {resNr});
    db()->ExecSQL("DELETE FROM tresfeldwert WHERE id_reservation=? AND id_resfeldtyp=9 AND resfeldindex=0", {id});
    DlgEditReservation *editor = m_editors->open(resNr);
    m_station->journal().clear();
    QStringList offered;
    clEditorDriver::whenModal(this, "DlgInput", [&offered](QWidget *dialog) {
        auto *list = dialog->findChild<QComboBox *>("comboBox");
        for (int row = 0; row < list->count(); ++row)
            offered << list->itemText(row);
        // List row 1 is token index 2, so the request below must carry 2 and not 1.
        list->setCurrentIndex(1);
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    QTemporaryDir folder;
    const QString opened = folder.filePath("opened.txt");
    // The browser path points to a program made in the temporary folder, which writes the
    // arguments it is started with to opened.txt.
    moCommon::instance()->SetBrowserPath(makeProgram(folder.path(), "firefox", recordArguments(opened)));
    moCommon::instance()->SetBrowserPathEnabled(true);
    entry(editor, clCardMenu::ShowCardInfo)->trigger();
    QCOMPARE(offered.size(), 2);
    QVERIFY(offered.at(1).endsWith("555555xxxxxx4444"));
    QCOMPARE(sentTo("getpciproxyurl.php", "tokenindex"), QStringList{"2"});
    // QTRY_VERIFY keeps polling, because the program runs on its own and its file may appear only
    // after a delay.
    QTRY_VERIFY(textOf(opened).contains("pciproxy.php"));
}

QTEST_MAIN(tst_cardactions)
#include "tst_cardactions.moc"
