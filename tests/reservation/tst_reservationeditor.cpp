#include "DlgEditResPtr.h"
#include "DlgEditReservation.h"
#include "DlgInput.h"
#include "DlgZahlungen.h"
#include "FaultInjector.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDecimalString.h"
#include "clDateTyping.h"
#include "clEditorDriver.h"
#include "clKeyIndex.h"
#include "clLineEdit.h"
#include "clRemoteDB.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"
#include "clTestTranslator.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QtTest>

#include <optional>

namespace {
// Stands in for the desktop's mail program.
class clMailRecorder : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};
} // namespace

// The reservation editor as a user meets it: opened through the registry
// against the local booking server, typed into and clicked, saved; the
// server's rows show what was stored.
class tst_reservationeditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void openChangeAndSave();
    void returnInAFieldOpensNoMail();
    void personFieldsAreLabelledApart();
    void personPanelSpeaksOneLanguage_data();
    void personPanelSpeaksOneLanguage();
    void mailButtonWithoutAMailProgramSaysSo();
    void newReservationFromSelection();
    void closingAnUnusedNewReservationCancelsIt();
    void newReservationOfflineAsksAtMostOnce();
    void openingOfflineSaysNothingWasStoredYet();
    void openingOfflineAsksOneQuestion();
    void editorsStayBelowTheMenu_data();
    void editorsStayBelowTheMenu();
    void refusedSaveKeepsTheEditorOpen();
    void cancelledReservationIsReadOnly();
    void goingOnlineWaitsForOpenEditors();
    void savingOfflineIsReplayedLater();
    void paymentsAreStoredOnce();
    void typedAmountReplacesTheDue_data();
    void typedAmountReplacesTheDue();
    void extendByTwoNights();
    void typedArrivalMovesTheStay_data();
    void typedArrivalMovesTheStay();
    void stayEndsAfterTheLastAllowedDay();
    void failedRebookingKeepsTheEdits();
    void interfacePaidStayIsRepricedFromThePayment();
    void joinedPersonKeepsTheTablesWhenTheStayChanges_data();
    void joinedPersonKeepsTheTablesWhenTheStayChanges();
    void unevenlyPricedPaidPersonsShareThePayment_data();
    void unevenlyPricedPaidPersonsShareThePayment();
    void noShowEmptiesTheBeds();
    void cancelWithReason_data();
    void cancelWithReason();
    void keysOnTheQuestionsKeep_data();
    void keysOnTheQuestionsKeep();
    void keysOnTheStateAndPriceQuestionsKeep_data();
    void keysOnTheStateAndPriceQuestionsKeep();
    void personBirthDateWaitsForItsDate();
    void tabFollowsReadingOrder_data();
    void tabFollowsReadingOrder();
    void escapeOverATextThatIsNoDateAsks();
    void closingDuringTheSlowSave();
    void backgroundRemovalMeetsAnotherStationsChange_data();
    void backgroundRemovalMeetsAnotherStationsChange();

private:
    clDB *db() const { return m_station->db(); }
    DlgEditReservation *openEditor(int resNr);
    DlgEditReservation *lastEditor() const;
    int demoReservation(const QString &condition = QString());
    template <class Widget>
    static Widget *field(DlgEditReservation *editor, const char *name);
    static void typeRemark(DlgEditReservation *editor, const QString &text);
    // A reservation of its own on free beds ahead, saved on the server.
    int freshReservation(int bedIndex, int persons, int dayOffset, int nights);

    std::unique_ptr<clReplayStation> m_station;
};

void tst_reservationeditor::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    DlgEditReservation::installEditorServices();
    moCommon::instance()->loadLookupLists();
    // The demo hostel asks before a save that leaves extras off their
    // default: the station's answers give "Speichern" without a tick.
}

void tst_reservationeditor::cleanupTestCase()
{
    m_station.reset();
}

void tst_reservationeditor::init()
{
    QVERIFY(m_station->prepareTest());
}

void tst_reservationeditor::cleanup()
{
    for (DlgEditResPtr *holder : moCommon::instance()->resHolders())
        holder->destroyNow();
    QVERIFY(!moCommon::instance()->hasOpenEditDialogs());
}

DlgEditReservation *tst_reservationeditor::lastEditor() const
{
    const QList<DlgEditResPtr *> holders = moCommon::instance()->resHolders();
    return holders.isEmpty() ? nullptr : dynamic_cast<DlgEditReservation *>(holders.last()->editor());
}

DlgEditReservation *tst_reservationeditor::openEditor(int resNr)
{
    moCommon::instance()->EditReservation(resNr);
    return lastEditor();
}

// A reservation of the demo hostel with a main guest and a stay ahead.
int tst_reservationeditor::demoReservation(const QString &condition)
{
    return m_station
        ->serverValue(QStringLiteral("SELECT res_nr FROM treservation r WHERE status NOT IN (3,5,6) "
                                     "AND id_gast>0 AND abreise>? AND EXISTS (SELECT 1 FROM tperson "
                                     "WHERE id_reservation=reservation_id) ")
                          + condition + QStringLiteral(" ORDER BY res_nr LIMIT 1"),
                      {dateKeyText(QDate::currentDate()).toInt()})
        .toInt();
}

template <class Widget>
Widget *tst_reservationeditor::field(DlgEditReservation *editor, const char *name)
{
    return editor->findChild<Widget *>(QLatin1String(name));
}

void tst_reservationeditor::typeRemark(DlgEditReservation *editor, const QString &text)
{
    QTextEdit *remark = editor->remarkField();
    remark->moveCursor(QTextCursor::End);
    QTest::keyClicks(remark, text);
}

void tst_reservationeditor::openChangeAndSave()
{
    const int resNr = demoReservation();
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->windowTitle(), DlgEditReservation::tr("Edit reservation"));
    QCOMPARE(field<QLineEdit>(editor, "lineEditReservationId")->text(), QString::number(resNr));
    QCOMPARE(editor->remarkField()->toPlainText(),
             m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString());
    QVERIFY(!field<QLineEdit>(editor, "lineEditGuest")->text().isEmpty());
    QVERIFY(!m_station->lockHolder("treservation", resNr).isEmpty());

    // The totals are the record's amounts, added exactly.
    const clReservationDict &record = editor->reservationRecord();
    const QString net = clDB::SumPersonPrices(record);
    QString paid = "0.00";
    for (clKeyIndex k; record.contains("p_betrag" + k.text()); k++)
        paid = clDecimalString::add(paid, record.value("p_betrag" + k.text()).toString());
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), clDecimalString::roundDefault(net));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseBezahlt")->text(), clDecimalString::roundDefault(paid));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseOffen")->text(),
             clDecimalString::roundDefault(clDecimalString::subtract(
                 clDecimalString::add(net, field<QLineEdit>(editor, "lineEditPreiseZusatz")->text()), paid)));

    // Opening it again raises the open editor instead of a second one.
    moCommon::instance()->EditReservation(resNr);
    QCOMPARE(moCommon::instance()->resHolders().size(), 1);

    typeRemark(editor, " ruhig");
    QVERIFY(editor->windowTitle().endsWith(" *"));
    QVERIFY(!editor->windowTitle().endsWith(" * *"));

    ReservationPersonenView *persons = editor->personsTable();
    QTest::mouseClick(persons->viewport(), Qt::LeftButton, {},
                      persons->visualRect(persons->model()->index(0, 0)).center());
    QCOMPARE(editor->selectedPersonRow(), 0);
    auto *price = field<QLineEdit>(editor, "lineEditPersonPrice");
    price->selectAll();
    QTest::keyClicks(price, "33,5");
    QTest::keyClick(price, Qt::Key_Return);
    QCOMPARE(editor->reservationRecord().value("preis0").toString(), QString("33.5"));
    const int personId = editor->reservationRecord().value("person_id0").toInt();
    const QString remark = editor->remarkField()->toPlainText();

    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QVERIFY(moCommon::instance()->resHolders().isEmpty());
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             remark);
    QCOMPARE(m_station->serverValue("SELECT preis FROM tperson WHERE person_id=?", {personId}).toDouble(),
             33.5);
    QCOMPARE(db()->GetReservation(resNr).value("bemerkung").toString(), remark);
    QVERIFY(m_station->lockHolder("treservation", resNr).isEmpty());
}

void tst_reservationeditor::returnInAFieldOpensNoMail()
{
    clMailRecorder mail;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
    const int resNr = demoReservation();
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(editor && editor->isVisible());
    // Qt makes the first auto-default button that takes the focus the
    // dialog's default when it is shown.
    for (QPushButton *button : editor->findChildren<QPushButton *>()) {
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
        QVERIFY2(!button->autoDefault() || button->focusPolicy() == Qt::NoFocus, qPrintable(button->objectName()));
    }
    for (const char *name : {"lineEditPersonPrice", "lineEditPersonName", "lineEditPreiseProzent"}) {
        auto *line = field<QLineEdit>(editor, name);
        QVERIFY2(line, name);
        line->setFocus();
        QTest::keyClick(line, Qt::Key_Return);
    }
    QTest::keyClick(field<QSpinBox>(editor, "spinBoxDuration"), Qt::Key_Enter);
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QCOMPARE(mail.urls, QList<QUrl>());
    QVERIFY(editor->isVisible());
}

// The demo hostel calls its document field "Gender" as the person's gender
// is called: each label still says which one it is.
void tst_reservationeditor::personFieldsAreLabelledApart()
{
    // The English names of the demo's fields, as the untranslated form's.
    const QString language = moCommon::instance()->language();
    moCommon::instance()->setLanguage(QStringLiteral("en"));
    const auto restore = qScopeGuard([language] { moCommon::instance()->setLanguage(language); });
    const int resNr = demoReservation();
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(editor && editor->isVisible());
    QStringList captions;
    for (const char *name : {"label_16", "label_17", "label_more1", "label_more2"}) {
        auto *label = field<QLabel>(editor, name);
        QVERIFY2(label, name);
        if (label->isVisibleTo(editor))
            captions << (label->toolTip().isEmpty() ? label->text() : label->toolTip());
    }
    QVERIFY2(captions.size() >= 3, qPrintable(captions.join(" | ")));
    QCOMPARE(captions.removeDuplicates(), 0);
}

void tst_reservationeditor::personPanelSpeaksOneLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<QString>("otherExpiry");
    QTest::newRow("German") << "de" << "en" << "16.09.1966" << "12.04.2028" << "12/04/2028";
    QTest::newRow("English") << "en" << "de" << "16/09/1966" << "12/04/2028" << "12.04.2028";
}

// A trip to the other language and back gives the person panel's words
// back as they were; the panel reads its birth date and the document's
// expiry in one date form.
void tst_reservationeditor::personPanelSpeaksOneLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, other);
    QFETCH(QString, birth);
    QFETCH(QString, expiry);
    QFETCH(QString, otherExpiry);
    const int resNr = demoReservation(QStringLiteral("AND (SELECT p.id_gast FROM tperson p WHERE "
                                                     "p.id_reservation=reservation_id ORDER BY p.person_id "
                                                     "LIMIT 1) > 0"));
    QVERIFY(resNr > 0);
    // Every person's guest was born on 16 September 1966 and holds a
    // document valid to 12 April 2028, as the hostel keeps it.
    const int expiryField = db()->QueryValue("SELECT value FROM thostelsetting WHERE key='ScannerFieldExpireDate'")
                                .toInt();
    QVERIFY(expiryField > 10);
    const QString guests = QStringLiteral("SELECT p.id_gast FROM tperson p JOIN treservation r ON "
                                          "r.reservation_id=p.id_reservation WHERE r.res_nr=%1 AND p.id_gast>0")
                               .arg(resNr);
    QVERIFY(db()->ExecSQL("UPDATE tgast SET geburtsdatum=19660916 WHERE gast_id IN (" + guests + ")"));
    QVERIFY(db()->ExecSQL("INSERT OR IGNORE INTO tgastdetail (id_gast, id_detailtyp) SELECT id_gast, ? FROM ("
                              + guests + ")",
                          {expiryField / 10}));
    QVERIFY(db()->ExecSQL(QStringLiteral("UPDATE tgastdetail SET feld%1='12.04.2028' WHERE id_detailtyp=? "
                                         "AND id_gast IN (")
                              .arg(expiryField % 10)
                              + guests + ")",
                          {expiryField / 10}));

    std::optional<clDateTyping::LanguageLocale> locale(std::in_place, language);
    std::optional<clTestTranslator> translator(std::in_place, language);
    QVERIFY2(translator->isLoaded(), qPrintable(translator->path()));
    translator->install();
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(editor && editor->isVisible());
    auto *set = field<QPushButton>(editor, "pushButtonPersonSet");
    const QString words = set->text();
    const auto switchTo = [&](const QString &code) {
        translator.reset();
        locale.reset();
        locale.emplace(code);
        translator.emplace(code);
        QVERIFY2(translator->isLoaded(), qPrintable(translator->path()));
        translator->install();
        const QString title = translator->text("DlgEditReservation", "Edit reservation");
        QTRY_VERIFY2(editor->windowTitle().startsWith(title), qPrintable(editor->windowTitle()));
    };
    switchTo(other);
    switchTo(language);
    QCOMPARE(set->text(), words);

    ReservationPersonenView *persons = editor->personsTable();
    QTest::mouseClick(persons->viewport(), Qt::LeftButton, {}, persons->visualRect(persons->model()->index(0, 0)).center());
    QCOMPARE(editor->selectedPersonRow(), 0);
    QCOMPARE(clDateTyping::textOf(field<QWidget>(editor, "dateEditPersonGeburtstag"))->text(), birth);
    QStringList freeFields;
    for (const char *name : {"lineEditPersonMore1", "lineEditPersonMore2"}) {
        if (field<QLineEdit>(editor, name)->isVisibleTo(editor))
            freeFields << field<QLineEdit>(editor, name)->text();
    }
    QVERIFY2(freeFields.contains(expiry), qPrintable(freeFields.join(" | ")));
    // The person's words, too, come back as they were.
    const QString personWords = set->text();
    switchTo(other);
    // A switch with the panel open writes its dates in the new language's form.
    QStringList switchedFields;
    for (const char *name : {"lineEditPersonMore1", "lineEditPersonMore2"}) {
        if (field<QLineEdit>(editor, name)->isVisibleTo(editor))
            switchedFields << field<QLineEdit>(editor, name)->text();
    }
    QVERIFY2(switchedFields.contains(otherExpiry), qPrintable(switchedFields.join(" | ")));
    auto *nights = field<QTableWidget>(editor, "tableWidgetPricePerNight");
    QVERIFY(nights->columnCount() > 0 && nights->horizontalHeaderItem(0));
    const QString night = nights->horizontalHeaderItem(0)->text();
    QVERIFY2(night.contains(other == "de" ? "." : "/"), qPrintable(night));
    switchTo(language);
    QCOMPARE(set->text(), personWords);
}

// Ticking a person's birth date in the panel offers an empty field, not
// today; "Set" with it empty stores nothing and says the date is missing.
void tst_reservationeditor::personBirthDateWaitsForItsDate()
{
    const int resNr = demoReservation(QStringLiteral("AND (SELECT p.id_gast FROM tperson p WHERE "
                                                     "p.id_reservation=reservation_id ORDER BY p.person_id "
                                                     "LIMIT 1) > 0"));
    QVERIFY(resNr > 0);
    const QString guests = QStringLiteral("SELECT p.id_gast FROM tperson p JOIN treservation r ON "
                                          "r.reservation_id=p.id_reservation WHERE r.res_nr=%1 AND p.id_gast>0")
                               .arg(resNr);
    QVERIFY(db()->ExecSQL("UPDATE tgast SET geburtsdatum=0 WHERE gast_id IN (" + guests + ")"));
    const clDateTyping::LanguageLocale locale("de");
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(editor && editor->isVisible());
    ReservationPersonenView *persons = editor->personsTable();
    QTest::mouseClick(persons->viewport(), Qt::LeftButton, {}, persons->visualRect(persons->model()->index(0, 0)).center());
    QCOMPARE(editor->selectedPersonRow(), 0);
    auto *birthday = field<QCheckBox>(editor, "checkBoxPersonGeburtstag");
    QVERIFY(!birthday->isChecked());
    birthday->setChecked(true);
    QCOMPARE(clDateTyping::textOf(field<QWidget>(editor, "dateEditPersonGeburtstag"))->text(), QString());
    const int sent = m_station->sent().size();
    m_station->answers().questions.clear();
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonPersonSet"), Qt::LeftButton);
    QVERIFY(!m_station->answers().shown().isEmpty());
    QCOMPARE(m_station->answers().shown().first().text, clDateEditWithPopup::tr("DateFieldEmpty"));
    QCOMPARE(m_station->sent().mid(sent).filter("gast").size(), 0);
}

// The E-Mail button on a desktop without a mail program names the address
// to write to instead of doing nothing.
void tst_reservationeditor::mailButtonWithoutAMailProgramSaysSo()
{
    const int resNr = demoReservation(QStringLiteral("AND id_gast IN (SELECT id_gast FROM tgastdetail "
                                                     "WHERE id_detailtyp=1 AND feld6 LIKE '%@%')"));
    QVERIFY(resNr > 0);
    const QString address = m_station->serverValue(
        "SELECT feld6 FROM tgastdetail WHERE id_detailtyp=1 AND id_gast=(SELECT id_gast FROM treservation WHERE res_nr=?)",
        {resNr}).toString();
    QList<QUrl> asked;
    moCommon::setDesktopOpener([&asked](const QUrl &url) {
        asked << url;
        return false;
    });
    const auto restore = qScopeGuard([] { moCommon::setDesktopOpener(moCommon::DesktopOpener()); });
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(editor && editor->isVisible());
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonGuestEmail"), Qt::LeftButton);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().scheme(), QString("mailto"));
    const QList<clMessageQuestion> shown = m_station->answers().shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, moCommon::tr("NoMailProgram %1").arg(address));
}

void tst_reservationeditor::newReservationFromSelection()
{
    const QList<int> beds = m_station->beds().mid(0, 2);
    const QDate arrival = m_station->firstDay().addDays(20);
    QVERIFY(moCommon::instance()->NewReservation(arrival, 2, beds));
    DlgEditReservation *editor = lastEditor();
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->windowTitle(), DlgEditReservation::tr("New reservation"));
    const int resNr = editor->reservationNumber();
    QVERIFY(resNr > 0);
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 0);
    QCOMPARE(m_station->serverValue("SELECT id_buchungskanal FROM treservation WHERE res_nr=?", {resNr}).toInt(),
             db()->get_GlobalValue("DefBuchungskanal").toInt());
    const clReservationDict &record = editor->reservationRecord();
    QCOMPARE(record.value("rate_id").toString(), db()->get_GlobalValue("DefQexRate"));
    QCOMPARE(record.value("ankunft").toString(), dateKeyText(arrival));
    QCOMPARE(record.value("dauer").toInt(), 2);
    QCOMPARE(editor->personsTable()->model()->rowCount(), 2);
    QCOMPARE(QList<int>({record.value("id_bett0").toInt(), record.value("id_bett1").toInt()}), beds);
    // Without a main guest there is nothing to save yet.
    QVERIFY(!field<QPushButton>(editor, "pushButtonOk")->isEnabled());

    // An existing guest becomes the main guest through the data layer.
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict withGuest = db()->GetReservation(resNr);
    withGuest.insert("id_gast", guest);
    QCOMPARE(db()->UpdateReservation(withGuest, 0), resNr);
    editor->openExisting(resNr);
    QVERIFY(field<QPushButton>(editor, "pushButtonOk")->isEnabled());

    typeRemark(editor, "Gruppe Nord");
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             QString("Gruppe Nord"));
    QCOMPARE(m_station->serverValue("SELECT id_gast FROM treservation WHERE res_nr=?", {resNr}).toInt(), guest);
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 0);
}

void tst_reservationeditor::newReservationOfflineAsksAtMostOnce()
{
    m_station->goOffline(QStringLiteral("test"));
    m_station->answers().questions.clear();
    const QList<int> beds = m_station->beds().mid(2, 1);
    QVERIFY(moCommon::instance()->NewReservation(m_station->firstDay().addDays(26), 1, beds));
    DlgEditReservation *editor = lastEditor();
    QVERIFY(editor && editor->isVisible());
    QVERIFY(editor->reservationNumber() < 0);
    QStringList asked;
    for (const clMessageQuestion &question : m_station->answers().questions)
        asked << question.text;
    QVERIFY2(asked.size() <= 1, qPrintable(asked.join(QStringLiteral(" | "))));
}

// Opening a reservation offline offers to go online without claiming that a
// change was stored; once a change is stored offline, that is what is said.
// Going online waits for the open editors, so while one is open the user is
// told how to go online instead of asked what could not be done.
void tst_reservationeditor::openingOfflineSaysNothingWasStoredYet()
{
    const int resNr = freshReservation(15, 1, 95, 2);
    const int otherNr = freshReservation(15, 1, 91, 2);
    QVERIFY(resNr > 0 && otherNr > 0);
    m_station->goOffline(QStringLiteral("test"));
    db()->m_LastOfflineWarning = QDateTime();
    m_station->answers().questions.clear();
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(editor && editor->isVisible());
    const auto asked = [this] {
        QStringList texts;
        for (const clMessageQuestion &question : m_station->answers().questions)
            texts << question.text;
        m_station->answers().questions.clear();
        return texts;
    };
    const auto toldOnly = [this](const QString &text) {
        for (const clMessageQuestion &question : m_station->answers().questions) {
            if (question.text == text)
                return question.buttons == QMessageBox::Ok;
        }
        return false;
    };
    // Once, in the one question that also asks about the record's lock.
    QStringList texts = asked();
    QCOMPARE(texts, QStringList{clDB::tr("GetLockOfflineOrGoOnline?")});
    QVERIFY2(!texts.contains(clDB::tr("WarnOfflineLocalyStored?")), qPrintable(texts.join(" | ")));

    // A second editor opened meanwhile: the first one holds going online.
    db()->m_LastOfflineWarning = QDateTime::currentDateTime().addSecs(-3600);
    DlgEditReservation *other = openEditor(otherNr);
    QVERIFY(other && other != editor && other->isVisible());
    texts = asked();
    QCOMPARE(texts, QStringList{clDB::tr("WarnOfflineEditingEditorsOpen") + "\n\n" + clDB::tr("GetLockOffline.")});
    QTest::mouseClick(field<QPushButton>(other, "pushButtonClose"), Qt::LeftButton);
    QTRY_VERIFY(!other->isVisible());

    // After the warning's interval a change saved offline is told as such,
    // by the editor that stays open while it saves.
    db()->m_LastOfflineWarning = QDateTime::currentDateTime().addSecs(-3600);
    asked();
    typeRemark(editor, " offline");
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QVERIFY(toldOnly(clDB::tr("WarnOfflineLocalyStoredEditorsOpen")));
    texts = asked();
    QVERIFY2(!texts.contains(clDB::tr("WarnOfflineLocalyStored?")), qPrintable(texts.join(" | ")));
    QVERIFY(!texts.contains(clDB::tr("WarnOfflineEditing?")));
    QVERIFY(!texts.contains(clRemoteDB::tr("SetOnlineOpenDialogs.")));
}

void tst_reservationeditor::closingAnUnusedNewReservationCancelsIt()
{
    QVERIFY(moCommon::instance()->NewReservation(m_station->firstDay().addDays(30), 1,
                                                 m_station->beds().mid(3, 1)));
    DlgEditReservation *editor = lastEditor();
    const int resNr = editor->reservationNumber();
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonClose"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
    QVERIFY(m_station->lockHolder("treservation", resNr).isEmpty());
}

void tst_reservationeditor::refusedSaveKeepsTheEditorOpen()
{
    const int resNr = demoReservation();
    const QVariant agent = db()->QueryValue("SELECT id_agent FROM treservation WHERE res_nr=?", {resNr});
    db()->ExecSQL("UPDATE treservation SET id_agent=999 WHERE res_nr=?", {resNr});
    db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('ForceAgent', '1')");
    DlgEditReservation *editor = openEditor(resNr);
    QCOMPARE(field<QComboBox>(editor, "comboBoxAgent")->currentIndex(), -1);
    typeRemark(editor, " spaet");
    const QString remark = editor->remarkField()->toPlainText();
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    db()->ExecSQL("DELETE FROM thostelsetting WHERE key='ForceAgent'");

    QVERIFY(m_station->answers().shown().last().text.contains(DlgEditReservation::tr("MessageNoAgent")));
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isEnabled());
    QVERIFY(editor->isModified());
    QVERIFY(editor->windowTitle().endsWith(" *"));
    QCOMPARE(editor->remarkField()->toPlainText(), remark);
    QVERIFY(!m_station->lockHolder("treservation", resNr).isEmpty());

    // Closed by its title bar and not saved, it lets the lock go.
    m_station->answers().answers.insert(DlgEditReservation::tr("Save changes?"), QMessageBox::No);
    editor->close();
    QVERIFY(!editor->isVisible());
    QVERIFY(m_station->lockHolder("treservation", resNr).isEmpty());
    QVERIFY(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString()
            != remark);
    db()->ExecSQL("UPDATE treservation SET id_agent=? WHERE res_nr=?", {agent, resNr});
}

void tst_reservationeditor::cancelledReservationIsReadOnly()
{
    const int resNr = demoReservation(" AND res_nr>(SELECT MIN(res_nr) FROM treservation)");
    db()->ExecSQL("UPDATE treservation SET status=5 WHERE res_nr=?", {resNr});
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(editor->isReadOnly());
    auto *state = field<QComboBox>(editor, "comboBoxState");
    QCOMPARE(state->count(), 1);
    QCOMPARE(state->currentData().toInt(), 5);
    QVERIFY(!field<QPushButton>(editor, "pushButtonOk")->isEnabled());
    typeRemark(editor, "x");
    QVERIFY(!editor->isModified());
    editor->close();
    QVERIFY(m_station->answers().shown().isEmpty());
    db()->ExecSQL("UPDATE treservation SET status=0 WHERE res_nr=?", {resNr});
}

// A replay could renumber or drop what an editor shows: going online waits
// until the editors are closed.
void tst_reservationeditor::goingOnlineWaitsForOpenEditors()
{
    DlgEditReservation *editor = openEditor(demoReservation());
    QVERIFY(editor);
    m_station->goOffline(QStringLiteral("test"));
    m_station->remote()->SetOnline();
    QVERIFY(!m_station->remote()->IsOnline(0));
    QCOMPARE(m_station->answers().shown().size(), 1);
    QCOMPARE(m_station->answers().shown().first().text, clRemoteDB::tr("SetOnlineOpenDialogs."));

    editor->close();
    QVERIFY(!moCommon::instance()->hasOpenEditDialogs());
    QVERIFY(m_station->reconnect());
}

// Saved while the server is away, the change waits in the queue and
// reaches the server with the reconnection once the editor is closed.
void tst_reservationeditor::savingOfflineIsReplayedLater()
{
    const int resNr = demoReservation();
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(editor);
    m_station->goOffline(QStringLiteral("test"));
    typeRemark(editor, " offline");
    const QString remark = editor->remarkField()->toPlainText();
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QVERIFY(!m_station->queueRows().filter(QRegularExpression("^RU")).isEmpty());
    QVERIFY(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString()
            != remark);
    QCOMPARE(db()->GetReservation(resNr).value("bemerkung").toString(), remark);

    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             remark);
}

int tst_reservationeditor::freshReservation(int bedIndex, int persons, int dayOffset, int nights)
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict record = m_station->newRecord(bedIndex, persons, dayOffset, nights, guest);
    return db()->UpdateReservation(record, 0);
}

// A payment typed in the payments dialog and the open amount marked paid
// reach the server once, also when the editor saves again.
void tst_reservationeditor::paymentsAreStoredOnce()
{
    const int resNr = freshReservation(0, 2, 40, 3);
    QVERIFY(resNr > 0);
    const QVariant id = m_station->serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {resNr});
    m_station->serverExec("DELETE FROM tzahlung WHERE id_reservation=?", {id});
    DlgEditReservation *editor = openEditor(resNr);
    auto *open = field<QLineEdit>(editor, "lineEditPreiseOffen");
    const QString total = field<QLineEdit>(editor, "lineEditPreiseTotal")->text();
    QCOMPARE(open->text(), total);

    clEditorDriver::whenModal(this, "DlgZahlungen", [](QWidget *dialog) {
        auto *type = dialog->findChild<QComboBox *>("comboBoxZahlungsart");
        type->setCurrentIndex(0);
        auto *amount = dialog->findChild<QLineEdit *>("lineEditBetrag");
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, "10,25");
        QTest::keyClicks(dialog->findChild<QLineEdit *>("lineEditBemerkung"), "Anzahlung");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonPreiseZahlungen2"), Qt::LeftButton);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseBezahlt")->text(), QString("10.25"));
    QCOMPARE(open->text(), clDecimalString::roundDefault(clDecimalString::subtract(total, "10.25")));
    QVERIFY(editor->windowTitle().endsWith(" *"));

    auto *type = field<QComboBox>(editor, "comboBoxPreiseZahlungsart");
    type->setCurrentIndex(0);
    auto *paidButton = field<QPushButton>(editor, "pushButtonPreiseBezahlt");
    QTest::mouseClick(paidButton, Qt::LeftButton);
    // The second click of a double click, should it reach the button, books nothing.
    emit paidButton->clicked();
    QCOMPARE(open->text(), QString("0.00"));
    QVERIFY(!field<QPushButton>(editor, "pushButtonPreiseBezahlt")->isEnabled());

    // Saved and kept open, then saved again with another change.
    QVERIFY(editor->saveReservation(true));
    typeRemark(editor, " bezahlt");
    QVERIFY(editor->saveReservation(true));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tzahlung WHERE id_reservation=?", {id}).toInt(), 2);
    QCOMPARE(m_station->serverValue("SELECT text FROM tzahlung WHERE id_reservation=? AND betrag='10.25'", {id})
                 .toString(),
             QString("Anzahlung"));
    QCOMPARE(m_station->serverValue("SELECT bezahlt FROM treservation WHERE res_nr=?", {resNr}).toInt(), 1);
    const clReservationDict stored = db()->GetReservation(resNr);
    QString paid = "0";
    for (clKeyIndex k; stored.contains("p_betrag" + k.text()); k++)
        paid = clDecimalString::add(paid, stored.value("p_betrag" + k.text()).toString());
    QCOMPARE(clDecimalString::roundDefault(paid), total);
}

void tst_reservationeditor::typedAmountReplacesTheDue_data()
{
    QTest::addColumn<bool>("byTab");
    QTest::newRow("clicked") << false;
    QTest::newRow("tabbed") << true;
}

// The payments dialog offers the due in the empty amount field without
// filling it in when the user enters it; what the user types is booked. An amount with too many
// decimals is refused, stays as typed and keeps the dialog open; the server
// stores exactly what was typed.
void tst_reservationeditor::typedAmountReplacesTheDue()
{
    QFETCH(bool, byTab);
    const int resNr = freshReservation(14, 2, byTab ? 110 : 100, 3);
    QVERIFY(resNr > 0);
    const QVariant id = m_station->serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {resNr});
    m_station->serverExec("DELETE FROM tzahlung WHERE id_reservation=?", {id});
    DlgEditReservation *editor = openEditor(resNr);
    const QString due = field<QLineEdit>(editor, "lineEditPreiseOffen")->text();
    QVERIFY(!clDecimalString::isZero(due));

    QString prefilled;
    QString offered;
    QString refusedShown;
    bool openAfterRefusal = false;
    clEditorDriver::whenModal(this, "DlgZahlungen", [&](QWidget *dialog) {
        dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        auto *amount = dialog->findChild<QLineEdit *>("lineEditBetrag");
        QVERIFY(clEditorDriver::enterField(amount, byTab));
        prefilled = amount->text();
        offered = amount->placeholderText();
        QTest::keyClicks(amount, "100");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonStore"), Qt::LeftButton);

        QVERIFY(clEditorDriver::enterField(amount, byTab));
        QTest::keyClicks(amount, "40.005");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
        openAfterRefusal = dialog->isVisible();
        refusedShown = amount->text();
        QTest::keyClicks(amount, "40.05");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonPreiseZahlungen2"), Qt::LeftButton);
    QCOMPARE(prefilled, QString());
    QCOMPARE(offered, due);
    QVERIFY(openAfterRefusal);
    QCOMPARE(refusedShown, QString("40.005"));
    const QList<clMessageQuestion> shown = m_station->answers().shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text, clLineEdit::tr("%1: please enter the amount with at most %2 decimals.")
                                     .arg(DlgZahlungen::tr("Amount"))
                                     .arg(2));

    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT group_concat(betrag, ' ') FROM (SELECT betrag FROM tzahlung "
                                    "WHERE id_reservation=? ORDER BY zahlung_id)",
                                    {id})
                 .toString(),
             QString("100 40.05"));
}

void tst_reservationeditor::extendByTwoNights()
{
    const int resNr = freshReservation(2, 1, 50, 2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = openEditor(resNr);
    const QString netBefore = field<QLineEdit>(editor, "lineEditPreiseNetto")->text();
    const QDate arrival = m_station->firstDay().addDays(50);
    clEditorDriver::setNights(editor, 4);
    QCOMPARE(editor->findChild<clDateEditWithPopup *>("dateEditDeparture")->date(), arrival.addDays(4));
    QCOMPARE(editor->reservationRecord().value("dauer").toInt(), 4);
    QVERIFY(editor->windowTitle().endsWith(" *"));
    QVERIFY(field<QLineEdit>(editor, "lineEditPreiseNetto")->text() != netBefore);

    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {resNr}).toInt(), 4);
    QCOMPARE(m_station->serverValue("SELECT abreise FROM treservation WHERE res_nr=?", {resNr}).toString(),
             dateKeyText(arrival.addDays(4)));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id "
                                    "JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?",
                                    {resNr})
                 .toInt(),
             4);
    // The replica the grid draws from holds the longer stay as well.
    QCOMPARE(db()->GetReservation(resNr).value("dauer").toInt(), 4);
}

void tst_reservationeditor::typedArrivalMovesTheStay_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("keysFormat"); // the new arrival's date in these keys
    QTest::addColumn<int>("offset");         // each row books days of its own
    int offset = 100;
    for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
        const QByteArray tag = language.toLatin1();
        const QString separator = language == QLatin1String("de") ? "." : "/";
        QTest::addRow("%s: click the day, the whole date", tag.constData())
            << language << int(clDateTyping::ClickDay) << "dd" + separator + "MM" + separator + "yyyy" << (offset += 5);
        QTest::addRow("%s: all selected, the whole date", tag.constData())
            << language << int(clDateTyping::SelectAll) << "d" + separator + "M" + separator + "yyyy" << (offset += 5);
        QTest::addRow("%s: all selected, digits only", tag.constData())
            << language << int(clDateTyping::SelectAll) << "ddMMyyyy" << (offset += 5);
        QTest::addRow("%s: click the day, digits only", tag.constData())
            << language << int(clDateTyping::ClickDay) << "ddMMyy" << (offset += 5);
    }
}

// The arrival typed into the editor moves the stay, in either language, and
// the server books the typed day.
void tst_reservationeditor::typedArrivalMovesTheStay()
{
    QFETCH(QString, language);
    QFETCH(int, entry);
    QFETCH(QString, keysFormat);
    QFETCH(int, offset);
    const clDateTyping::LanguageLocale locale(language);
    // A bed that no other case books: the days of every row stay free.
    const int resNr = freshReservation(13, 1, offset, 2);
    QVERIFY(resNr > 0);
    const QDate arrival = m_station->firstDay().addDays(offset);
    const QDate moved = arrival.addDays(3);
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    auto *arrivalField = editor->findChild<clDateEditWithPopup *>("dateEditArrival");
    QCOMPARE(arrivalField->date(), arrival);
    clDateTyping::type(arrivalField, clDateTyping::Entry(entry), moved.toString(keysFormat), true);
    QCOMPARE(arrivalField->date(), moved);
    QCOMPARE(editor->findChild<clDateEditWithPopup *>("dateEditDeparture")->date(), moved.addDays(2));

    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT ankunft FROM treservation WHERE res_nr=?", {resNr}).toString(),
             dateKeyText(moved));
}

void tst_reservationeditor::stayEndsAfterTheLastAllowedDay()
{
    db()->ReadDateRange();
    const QDate last = db()->lastDay();
    QVERIFY(last.isValid());
    const int offset = int(m_station->firstDay().daysTo(last)) - 1;
    const int resNr = freshReservation(4, 1, offset, 1);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = openEditor(resNr);
    // The last night may be the last allowed day: two nights from the day before.
    clEditorDriver::setNights(editor, 2);
    QCOMPARE(editor->reservationRecord().value("dauer").toInt(), 2);
    QVERIFY(m_station->answers().shown().isEmpty());
    clEditorDriver::setNights(editor, 3);
    QCOMPARE(m_station->answers().shown().size(), 1);
    // The last day in the English program's date form.
    QVERIFY(m_station->answers().shown().first().text.contains(last.toString("dd/MM/yyyy")));
    QCOMPARE(field<QSpinBox>(editor, "spinBoxDuration")->value(), 2);
    QCOMPARE(editor->findChild<clDateEditWithPopup *>("dateEditDeparture")->date(), last.addDays(1));
    QCOMPARE(editor->reservationRecord().value("dauer").toInt(), 2);
}

// A longer stay the server would refuse (the bed is taken after it) typed
// and not saved: a bed change stores the stay as stored, and the editor
// keeps the user's stay and other changes for the user's own save.
void tst_reservationeditor::failedRebookingKeepsTheEdits()
{
    const int resNr = freshReservation(6, 1, 60, 2);
    QVERIFY(resNr > 0);
    QVERIFY(freshReservation(6, 1, 62, 2) > 0);
    DlgEditReservation *editor = openEditor(resNr);
    typeRemark(editor, " spaeter");
    const QString remark = editor->remarkField()->toPlainText();
    clEditorDriver::setNights(editor, 4);
    QVERIFY(editor->rebookNow());

    for (const clMessageQuestion &shown : m_station->answers().shown())
        QVERIFY(shown.text != DlgEditReservation::tr("noReservationPossible"));
    QCOMPARE(editor->reservationNumber(), resNr);
    QCOMPARE(field<QLineEdit>(editor, "lineEditReservationId")->text(), QString::number(resNr));
    QCOMPARE(editor->remarkField()->toPlainText(), remark);
    QVERIFY(editor->isModified());
    QCOMPARE(field<QSpinBox>(editor, "spinBoxDuration")->value(), 4);
    QCOMPARE(editor->reservationRecord().value("dauer").toInt(), 4);
    QVERIFY(editor->reservationRecord().value("person_id0").toInt() > 0);
    QCOMPARE(m_station->serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {resNr}).toInt(), 2);
}

// Paid through an interface for 3 nights: 300.00 with 30.00 commission
// (10 %). Shortened to 2 nights, each of two persons pays 52.50 a night.
void tst_reservationeditor::interfacePaidStayIsRepricedFromThePayment()
{
    const int resNr = freshReservation(8, 2, 70, 3);
    QVERIFY(resNr > 0);
    const int id = db()->GetReservation(resNr).value("reservation_id").toInt();
    QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert) "
                          "VALUES (?, 4, 0, ?)",
                          {id, "{\"zahlungsart\":\"1\",\"dauer\":\"3\",\"netto\":\"300.00\",\"kommProzent\":\"10\","
                               "\"kommBetrag\":\"30.00\"}"}));
    DlgEditReservation *editor = openEditor(resNr);
    clEditorDriver::setNights(editor, 2);
    QCOMPARE(editor->reservationRecord().value("preis0").toString(), QString("52.50"));
    QCOMPARE(editor->reservationRecord().value("preis1").toString(), QString("52.50"));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), QString("210.00"));

    // Without a net amount to scale by, the nights are refused.
    db()->ExecSQL("INSERT OR REPLACE INTO tkonfig (id_hostel, id_feld, wert) VALUES (?, 83, '1')",
                  {moCommon::instance()->hostelId()});
    db()->ExecSQL("UPDATE tresfeldwert SET wert=replace(wert, '300.00', '0') WHERE id_reservation=?", {id});
    clEditorDriver::setNights(editor, 3);
    db()->ExecSQL("DELETE FROM tkonfig WHERE id_feld=83");
    QCOMPARE(m_station->answers().shown().last().text, DlgEditReservation::tr("MessageRepriceNotPossible"));
    QCOMPARE(field<QSpinBox>(editor, "spinBoxDuration")->value(), 2);
    QCOMPARE(editor->reservationRecord().value("preis0").toString(), QString("52.50"));
}

void tst_reservationeditor::joinedPersonKeepsTheTablesWhenTheStayChanges_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("shortened"); // else moved three days later
    QTest::newRow("shortened to one night") << 300 << true;
    QTest::newRow("moved") << 310 << false;
}

// Two persons booked through the booking interface for two nights, which
// paid 85.20 for them (15 percent commission, 12.78); a third person, who
// joined the stay later, is priced from the tables. Changing the stay in the
// editor reprices the interface's two persons from the payment and the
// third from the tables: shortened, the payment gives (85.20 - 12.78 +
// 2 * 12.78) / 2 = 48.99 and she keeps her first night's agreed price;
// moved, the payment still covers its two nights and she pays the tables'
// prices of the new nights.
void tst_reservationeditor::joinedPersonKeepsTheTablesWhenTheStayChanges()
{
    QFETCH(int, day);
    QFETCH(bool, shortened);
    const QDate arrival = m_station->firstDay().addDays(day);
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict record = m_station->newRecord(3, 3, day, 2, guest);
    db()->CalcReservationPrices(record, 0);
    for (const QString n : {"0", "1"}) {
        record.insert("preis" + n, "21.30");
        record.insert("pricePerNight" + n, "[21.30,21.30]");
    }
    const int resNr = db()->UpdateReservation(record, 0);
    QVERIFY(resNr > 0);
    const clReservationDict stored = db()->GetReservation(resNr);
    int joinedBed = 0;
    for (clKeyIndex i; stored.contains("person_id" + i.text()); i++) {
        if (!clDecimalString::isZero(clDecimalString::subtract(stored.value("preis" + i.text()).toString(), "21.30")))
            joinedBed = stored.value("id_bett" + i.text()).toInt();
    }
    QVERIFY(joinedBed > 0);
    const QString insert = "INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert)"
                           " VALUES (?, 4, 0, ?)";
    const QVariantList values = {stored.value("reservation_id"),
                                 "{\"zahlungsart\":1,\"dauer\":2,\"netto\":\"85.20\",\"kommProzent\":15,"
                                 "\"kommBetrag\":\"12.78\"}"};
    QVERIFY(m_station->serverExec(insert, values));
    QVERIFY(db()->ExecSQL(insert, values));

    // The arrival is typed as a German desk types it.
    const clDateTyping::LanguageLocale locale(QStringLiteral("de"));
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QString expected;
    if (shortened) {
        clEditorDriver::setNights(editor, 1);
        expected = clDecimalString::add("48.99", m_station->serverTablePrice(joinedBed, arrival));
    } else {
        const QDate moved = arrival.addDays(3);
        clDateTyping::type(editor->findChild<clDateEditWithPopup *>("dateEditArrival"), clDateTyping::SelectAll,
                           moved.toString("dd.MM.yyyy"), true);
        expected = clDecimalString::add(clDecimalString::add("85.20", m_station->serverTablePrice(joinedBed, moved)),
                                        m_station->serverTablePrice(joinedBed, moved.addDays(1)));
    }
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), clDecimalString::roundDefault(expected));
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?", {resNr})
                 .toString(),
             clDecimalString::roundDefault(expected));
}

void tst_reservationeditor::unevenlyPricedPaidPersonsShareThePayment_data()
{
    QTest::addColumn<int>("day");
    // Of each person, as stored; none: the tables', she joined later.
    QTest::addColumn<QStringList>("nightPrices");
    QTest::newRow("main guest typed over with the whole payment") << 350 << QStringList{"42.60", "0.00"};
    QTest::newRow("child the interface booked free") << 360 << QStringList{"21.30", "21.30", "0.00"};
    QTest::newRow("typed over, then a person joined") << 370 << QStringList{"42.60", "0.00", ""};
}

// The booking interface paid 85.20 for the stay's two nights (15 percent
// commission, 12.78) and every person on it: no one joined later, whatever
// the persons' stored prices are, but for one who joined at the tables'
// prices. Moved three days later, the payment still covers the stay's two
// nights, and only she pays the tables' prices of the new nights on top.
void tst_reservationeditor::unevenlyPricedPaidPersonsShareThePayment()
{
    QFETCH(int, day);
    QFETCH(QStringList, nightPrices);
    const int resNr = clEditorDriver::interfacePaidStay(*m_station, day, nightPrices);
    QVERIFY(resNr > 0);
    const clReservationDict stored = db()->GetReservation(resNr);
    const QDate moved = m_station->firstDay().addDays(day + 3);
    QString expected = "85.20";
    for (int p = 0; p < nightPrices.size(); ++p) {
        for (int night = 0; nightPrices.at(p).isEmpty() && night < 2; ++night)
            expected = clDecimalString::add(
                expected, m_station->serverTablePrice(stored.value("id_bett" + QString::number(p)).toInt(),
                                                      moved.addDays(night)));
    }

    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    const clDateTyping::LanguageLocale locale(QStringLiteral("de"));
    clDateTyping::type(editor->findChild<clDateEditWithPopup *>("dateEditArrival"), clDateTyping::SelectAll,
                       moved.toString("dd.MM.yyyy"), true);
    expected = clDecimalString::roundDefault(expected);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseNetto")->text(), expected);
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT printf('%.2f', netto) FROM treservation WHERE res_nr=?", {resNr})
                 .toString(),
             expected);
}

void tst_reservationeditor::noShowEmptiesTheBeds()
{
    const int resNr = freshReservation(10, 2, 80, 4);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = openEditor(resNr);
    auto *state = field<QComboBox>(editor, "comboBoxState");
    state->setCurrentIndex(state->findData(4));
    const clReservationDict &record = editor->reservationRecord();
    for (const char *i : {"0", "1"}) {
        QCOMPARE(record.value(QString("geschlecht") + i).toInt(), 3);
        QCOMPARE(record.value(QString("id_alterskat") + i).toInt(), 0);
    }
    QCOMPARE(field<QSpinBox>(editor, "spinBoxDuration")->value(), 1);
    QCOMPARE(record.value("dauer").toInt(), 1);
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 4);
    QCOMPARE(m_station->serverValue("SELECT dauer FROM treservation WHERE res_nr=?", {resNr}).toInt(), 1);
}

void tst_reservationeditor::cancelWithReason_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("online") << true;
    QTest::newRow("offline") << false;
}

void tst_reservationeditor::cancelWithReason()
{
    QFETCH(bool, online);
    const int resNr = freshReservation(12, 1, 90, 2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = openEditor(resNr);
    if (!online)
        m_station->goOffline(QStringLiteral("test"));
    typeRemark(editor, " x");
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::No);
    QString asked;
    QStringList buttons;
    clEditorDriver::whenModal(this, "DlgInput", [&](QWidget *dialog) {
        asked = dialog->windowTitle();
        buttons << dialog->findChild<QPushButton *>("pushButtonOk")->text()
                << dialog->findChild<QPushButton *>("pushButtonCancel")->text();
        QTest::keyClicks(dialog->findChild<QTextEdit *>(), "Krank");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    // The button and the question's buttons say what they do, apart from
    // closing the editor without saving.
    QCOMPARE(field<QPushButton>(editor, "pushButtonStorno")->text(), DlgEditReservation::tr("Cancel booking"));
    QVERIFY(field<QPushButton>(editor, "pushButtonStorno")->text() != field<QPushButton>(editor, "pushButtonClose")->text());
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonStorno"), Qt::LeftButton);
    QCOMPARE(asked, DlgEditReservation::tr("ConfirmStornoTitle"));
    QCOMPARE(buttons, (QStringList{DlgEditReservation::tr("Cancel booking"), DlgEditReservation::tr("Keep booking")}));
    QVERIFY(!editor->isVisible());
    QVERIFY(moCommon::instance()->resHolders().isEmpty() || !lastEditor()->isVisible());
    QCOMPARE(db()->GetReservation(resNr).value("status").toInt(), 5);
    QVERIFY(db()->GetReservation(resNr).value("bemerkung").toString().startsWith("Krank"));
    if (online) {
        QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
    } else {
        QCOMPARE(m_station->queueRows().last(), QString("RS%1").arg(resNr));
        QVERIFY(m_station->reconnect());
        QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
    }
}

void tst_reservationeditor::keysOnTheQuestionsKeep_data()
{
    addLanguageKeyRows(340, 4);
}

// Real keys on the real questions of a paid booking with a typed remark:
// cancelling it, the reason asked for the cancel, and the save question of
// Close and of the title bar's close. The key a busy desk presses by habit,
// in either language, changes nothing on the server and keeps the editor
// with what was typed.
void tst_reservationeditor::keysOnTheQuestionsKeep()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    QVERIFY(DlgEditReservation::tr("MessageCancelPaid") != "MessageCancelPaid");
    const int resNr = freshReservation(14, 1, dayOffset, 2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = openEditor(resNr);
    clEditorDriver::whenModal(this, "DlgZahlungen", [](QWidget *dialog) {
        dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        auto *amount = dialog->findChild<QLineEdit *>("lineEditBetrag");
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, "5");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonPreiseZahlungen2"), Qt::LeftButton);
    QVERIFY(editor->saveReservation(true));
    typeRemark(editor, " getippt");
    const QVariantList before = {m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}),
                                 m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr})};
    const auto unchanged = [&] {
        return QVariantList{m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}),
                            m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr})}
            == before;
    };

    // The save question before the cancel, then the paid booking's question.
    m_station->answers().keys.insert(DlgEditReservation::tr("MessageCheckSave"), key);
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonStorno"), Qt::LeftButton);
    QVERIFY(editor->isVisible() && unchanged());
    m_station->answers().keys.clear();
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::No);
    m_station->answers().keys.insert(DlgEditReservation::tr("MessageCancelPaid"), key);
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonStorno"), Qt::LeftButton);
    QVERIFY(editor->isVisible() && unchanged());
    QVERIFY(m_station->answers().shown().last().text.contains(DlgEditReservation::tr("MessageCancelPaid")));

    // The reason's dialog: Keep is its default.
    m_station->answers().keys.clear();
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCancelPaid"), QMessageBox::Yes);
    bool keepIsDefault = false;
    clEditorDriver::whenModal(this, "DlgInput", [&](QWidget *dialog) {
        keepIsDefault = dialog->findChild<QPushButton *>("pushButtonCancel")->isDefault()
            && !dialog->findChild<QPushButton *>("pushButtonOk")->isDefault();
        QTest::keyClick(dialog->focusWidget(), static_cast<Qt::Key>(key));
        if (dialog->isVisible())
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
    });
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonStorno"), Qt::LeftButton);
    QVERIFY(keepIsDefault);
    QVERIFY(editor->isVisible() && unchanged());

    // Closing: Escape over the editor and its title bar's close.
    m_station->answers().answers.clear();
    m_station->answers().keys.insert(DlgEditReservation::tr("MessageCheckSave"), key);
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(editor->isVisible() && unchanged());
    editor->close();
    QVERIFY(editor->isVisible() && unchanged());
    QVERIFY(editor->remarkField()->toPlainText().endsWith(" getippt"));
    m_station->answers().keys.clear();
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::No);
    editor->close();
}

void tst_reservationeditor::keysOnTheStateAndPriceQuestionsKeep_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("dayOffset");
    const auto keys = clAnswerScript::habitKeys();
    int dayOffset = 312;
    for (const char *question : {"MessageNoShowAsk", "interface paid"}) {
        for (const auto &key : keys) {
            QTest::addRow("%s, %s", question, key.second) << QString(question) << key.first << dayOffset;
            dayOffset += 5;
        }
    }
}

// Where the hostel asks before a booking becomes a no show, and before a
// person's price of a booking an interface paid in full is changed, the keys
// a busy desk presses by habit on the real question keep the state, the
// persons, their prices and the nights, in the editor and on the server.
void tst_reservationeditor::keysOnTheStateAndPriceQuestionsKeep()
{
    QFETCH(QString, question);
    QFETCH(int, key);
    QFETCH(int, dayOffset);
    const bool noShow = question == QLatin1String("MessageNoShowAsk");
    int resNr = freshReservation(10, 2, dayOffset, 3);
    QVERIFY(resNr > 0);
    const QString asks = db()->get_GlobalValue("NoShowAsk");
    const auto restoreAsks = qScopeGuard([this, &asks] {
        db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('NoShowAsk', ?)", {asks});
    });
    if (noShow) {
        QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('NoShowAsk', '1')"));
    } else {
        const clReservationDict booked = db()->GetReservation(resNr);
        const QString open = clDecimalString::roundDefault(clDB::OpenAmount(booked));
        clReservationDict paid = m_station->withPayment(booked, open, "Schnittstelle");
        QCOMPARE(db()->UpdateReservation(paid, 0), resNr);
    }
    const auto serverRows = [&] {
        return QVariantList{
            m_station->serverValue("SELECT status || '/' || dauer FROM treservation WHERE res_nr=?", {resNr}),
            m_station->serverValue("SELECT GROUP_CONCAT(geschlecht || ':' || id_alterskat || ':' || preis) FROM tperson"
                                   " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?",
                                   {resNr}),
            m_station->serverValue("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                                   " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?",
                                   {resNr})};
    };
    const QVariantList before = serverRows();
    DlgEditReservation *editor = openEditor(resNr);
    const clReservationDict stored = editor->reservationRecord();
    auto *state = field<QComboBox>(editor, "comboBoxState");
    const int storedState = state->currentData().toInt();
    m_station->answers().keys.insert(noShow ? DlgEditReservation::tr("MessageNoShowAsk")
                                            : DlgEditReservation::tr("Diese Reservation wurde per Schnittstelle "
                                                                     "bezahlt, wollen Sie fortfahren?"),
                                     key);
    m_station->answers().questions.clear();
    if (noShow) {
        state->setCurrentIndex(state->findData(4));
    } else {
        // The interface paid the net the editor shows, in full.
        const QString net = field<QLineEdit>(editor, "lineEditPreiseNetto")->text();
        QVERIFY(db()->ExecSQL("INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert)"
                              " VALUES (?, 4, 0, ?)",
                              {stored.value("reservation_id"),
                               QString("{\"zahlungsart\":\"1\",\"dauer\":\"3\",\"netto\":\"%1\"}").arg(net)}));
        ReservationPersonenView *persons = editor->personsTable();
        QTest::mouseClick(persons->viewport(), Qt::LeftButton, {},
                          persons->visualRect(persons->model()->index(0, 0)).center());
        auto *price = field<QLineEdit>(editor, "lineEditPersonPrice");
        QVERIFY(clEditorDriver::enterField(price, true));
        QTest::keyClicks(price, "25");
        QTest::keyClick(price, Qt::Key_Tab);
    }
    QCOMPARE(m_station->answers().shown().size(), 1);
    QCOMPARE(m_station->answers().shown().last().text, m_station->answers().keys.firstKey());
    QCOMPARE(state->currentData().toInt(), storedState);
    QCOMPARE(field<QSpinBox>(editor, "spinBoxDuration")->value(), 3);
    for (const char *i : {"geschlecht0", "geschlecht1", "id_alterskat0", "id_alterskat1", "preis0", "preis1", "dauer"})
        QCOMPARE(editor->reservationRecord().value(i), stored.value(i));
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QCOMPARE(serverRows(), before);
}

void tst_reservationeditor::tabFollowsReadingOrder_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("en") << "en" << 320;
    QTest::newRow("de") << "de" << 324;
}

// Tab walks the editor as the eye reads it: the left column from the
// reservation's number down to the extras, the right column from the stay
// down to "Paid", then the bar above them from left to right; within each,
// row by row, in either language. The order is read from real Tab keys and
// the fields' places in the window.
void tst_reservationeditor::tabFollowsReadingOrder()
{
    QFETCH(QString, language);
    QFETCH(int, dayOffset);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int resNr = freshReservation(14, 2, dayOffset, 2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = openEditor(resNr);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    // The reservation's number heads the left column.
    auto *first = field<QLineEdit>(editor, "lineEditReservationId");
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget *> stops{first};
    for (int step = 0; step < 120; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        QVERIFY(now && now->window() == editor);
        if (now == first)
            break;
        if (stops.last() != now) // the time takes a Tab for each of its parts
            stops << now;
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(first));
    const auto block = [](const QPoint &place) { return place.y() < 40 ? 2 : place.x() < 410 ? 0 : 1; };
    QPoint previous(-1, -1);
    QStringList walked;
    for (QWidget *stop : qAsConst(stops)) {
        const QPoint place = stop->mapTo(editor, QPoint(0, 0));
        walked << QStringLiteral("%1@%2,%3").arg(stop->objectName()).arg(place.x()).arg(place.y());
        if (previous.x() >= 0 && block(place) == block(previous)) {
            const bool sameRow = qAbs(place.y() - previous.y()) <= 6;
            QVERIFY2(sameRow ? place.x() > previous.x() : place.y() > previous.y(), qPrintable(walked.join(' ')));
        } else if (previous.x() >= 0) {
            QVERIFY2(block(place) == block(previous) + 1, qPrintable(walked.join(' ')));
        }
        previous = place;
    }
    QVERIFY(stops.contains(editor->remarkField()));
    QVERIFY(stops.contains(editor->personsTable()));
    QVERIFY(stops.indexOf(field<QWidget>(editor, "pushButtonPreiseBezahlt"))
            < stops.indexOf(field<QWidget>(editor, "pushButtonStorno")));
}

// A text in the arrival that is no date is a change like any other: Escape
// asks, Cancel keeps the editor with the text, and closed without saving
// nothing more is said about it.
void tst_reservationeditor::escapeOverATextThatIsNoDateAsks()
{
    const int resNr = freshReservation(14, 1, 330, 2);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = openEditor(resNr);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    auto *arrival = field<QWidget>(editor, "dateEditArrival")->findChild<QLineEdit *>();
    arrival->setFocus();
    arrival->selectAll();
    QTest::keyClicks(arrival, "31.06.2030");
    const QString question = DlgEditReservation::tr("MessageCheckSave");
    m_station->answers().answers.insert(question, QMessageBox::Cancel);
    QTest::keyClick(arrival, Qt::Key_Escape);
    QVERIFY(editor->isVisible());
    QCOMPARE(arrival->text(), QString("31.06.2030"));
    QVERIFY(m_station->answers().shown().last().text.startsWith(question));
    m_station->answers().answers.insert(question, QMessageBox::No);
    QTest::keyClick(arrival, Qt::Key_Escape);
    QTRY_VERIFY(!editor->isVisible());
    QVERIFY(m_station->answers().shown().last().text.startsWith(question));
}

// The server takes longer than the holder's deletion delay to answer the
// save of Ok: closing the window by its title bar meanwhile is refused, the
// save ends in full and only then does the editor close, and its deletion
// waits for that.
void tst_reservationeditor::closingDuringTheSlowSave()
{
    const int resNr = freshReservation(5, 1, 100, 2);
    QVERIFY(resNr > 0);
    QPointer<DlgEditReservation> editor = openEditor(resNr);
    QVERIFY(editor);
    typeRemark(editor, " slow save");
    const QString remark = editor->remarkField()->toPlainText();
    m_station->faults().delayAnswer(DlgEditResPtr::deletionDelay + 500, 1, "updatereservation.php");
    bool closedMeanwhile = true;
    QTimer duringSave;
    connect(&duringSave, &QTimer::timeout, [&] {
        if (m_station->faults().delayedRequests() == 0)
            return;
        duringSave.stop();
        editor->close();
        closedMeanwhile = !editor->isVisible();
    });
    duringSave.start(10);
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);

    QVERIFY(!duringSave.isActive());
    QVERIFY(!closedMeanwhile);
    QVERIFY(editor);
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
             remark);
    QVERIFY(m_station->lockHolder("treservation", resNr).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!editor, 2 * DlgEditResPtr::deletionDelay);
}

void tst_reservationeditor::backgroundRemovalMeetsAnotherStationsChange_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("store mine") << int(QMessageBox::Save) << QString() << 130;
    QTest::newRow("take theirs") << int(QMessageBox::Discard) << QString() << 140;
    QTest::newRow("store mine, remark typed") << int(QMessageBox::Save) << QString(" late") << 150;
}

// Another station ("Desk B") changed the remark after this editor read the
// reservation; the user removes a person, which is saved in the background.
// Nothing is stored before the user is asked once, in the editor, with the
// other station and the time of its change. Storing removes the person and
// keeps the other station's remark; taking the other version keeps every
// person and shows that version. A remark the user typed and has not saved
// stays in the editor, and its save asks about the other station's remark in
// turn. Every night is stored once, no person is left without nights, and
// the replica shows what the server holds.
void tst_reservationeditor::backgroundRemovalMeetsAnotherStationsChange()
{
    QFETCH(int, answer);
    QFETCH(QString, typed);
    QFETCH(int, dayOffset);
    const bool mine = answer == QMessageBox::Save;
    const int nights = 2;
    const int resNr = freshReservation(0, 3, dayOffset, nights);
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(editor);
    const QString original = editor->remarkField()->toPlainText();
    const QString remark = "changed at desk B";
    clDict theirs = db()->GetReservation(resNr);
    theirs.insert("bemerkung", remark);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("Desk B", "updatereservation.php", theirs)));
    const QString stamp =
        m_station->serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {resNr}).toString();
    m_station->answers().answers.insert("ChangedAtStation", answer);
    // The save after the choice meets the version that choice stored here.
    m_station->answers().answers.insert("StoredHereSinceRead", answer);

    if (!typed.isEmpty())
        typeRemark(editor, typed);
    ReservationPersonenView *view = editor->personsTable();
    QCOMPARE(view->model()->rowCount(), 3);
    view->setFocus();
    view->setCurrentIndex(view->model()->index(2, 0));
    QTest::keyClicks(view, "-");
    QTRY_COMPARE_WITH_TIMEOUT(m_station->questionsAboutChangeAt("Desk B", stamp).size(), 1, 20000);
    const QString asked = m_station->questionsAboutChangeAt("Desk B", stamp).first();
    QVERIFY2(asked.contains(clReplayStation::changeNamed("Desk B", stamp)), qPrintable(asked));
    const int persons = mine ? 2 : 3;
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), persons, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(editor->remarkField()->toPlainText(), typed.isEmpty() ? remark : original + typed,
                              20000);

    const QString own = " FROM tperson JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?";
    const auto checkStored = [&](const QString &storedRemark) {
        QCOMPARE(m_station->serverValue("SELECT COUNT(*)" + own, {resNr}).toInt(), persons);
        QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {resNr}).toString(),
                 storedRemark);
        QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tbelegung JOIN (SELECT person_id" + own
                                            + ") ON id_person=person_id",
                                        {resNr})
                     .toInt(),
                 persons * nights);
        QCOMPARE(m_station->serverValue("SELECT COUNT(*)" + own
                                            + " AND NOT EXISTS (SELECT 1 FROM tbelegung WHERE id_person=person_id)",
                                        {resNr})
                     .toInt(),
                 0);
        const clReservationDict replica = db()->GetReservation(resNr);
        QCOMPARE(replica.value("bemerkung").toString(), storedRemark);
        QCOMPARE(replica.contains(QString("person_id%1").arg(persons - 1)), true);
        QCOMPARE(replica.contains(QString("person_id%1").arg(persons)), false);
    };
    checkStored(remark);
    if (QTest::currentTestFailed())
        return;
    // The save after the choice overwrites nothing unasked: with nothing
    // typed it asks nothing more; the typed remark is asked about, over the
    // version this station's choice stored, and, kept, stored.
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QCOMPARE(m_station->questionsAboutChangeAt("Desk B", stamp).size(), 1);
    int askedOverOwnChoice = 0;
    for (const clMessageQuestion &question : m_station->answers().shown())
        askedOverOwnChoice += question.text.contains(QLatin1String("StoredHereSinceRead"));
    QCOMPARE(askedOverOwnChoice, typed.isEmpty() ? 0 : 1);
    checkStored(typed.isEmpty() ? remark : original + typed);
    // The closed editor goes with its worker, before the replica does.
    const QPointer<DlgEditReservation> closed(editor);
    QTRY_VERIFY_WITH_TIMEOUT(closed.isNull(), 20000);
}

// Opening a reservation offline asks one question, which offers going
// online and going on without the record's lock at once; the offer is not
// asked again as the editor opens.
void tst_reservationeditor::openingOfflineAsksOneQuestion()
{
    const int resNr = freshReservation(13, 1, 270, 2);
    QVERIFY(resNr > 0);
    m_station->goOffline(QStringLiteral("test"));
    db()->m_LastOfflineWarning = QDateTime();
    m_station->answers().questions.clear();
    m_station->answers().answers.insert(clDB::tr("GetLockOfflineOrGoOnline?"), QMessageBox::No);
    DlgEditReservation *editor = openEditor(resNr);
    QVERIFY(editor && editor->isVisible());
    QStringList texts;
    for (const clMessageQuestion &question : m_station->answers().questions)
        texts << question.text;
    QCOMPARE(texts, QStringList{clDB::tr("GetLockOfflineOrGoOnline?")});
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonClose"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());

    // Cancel, the default, opens nothing.
    const int editors = moCommon::instance()->resHolders().size();
    db()->m_LastOfflineWarning = QDateTime();
    m_station->answers().answers.insert(clDB::tr("GetLockOfflineOrGoOnline?"), QMessageBox::Cancel);
    moCommon::instance()->EditReservation(resNr);
    QCOMPARE(moCommon::instance()->resHolders().size(), editors);
}

void tst_reservationeditor::editorsStayBelowTheMenu_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<int>("dayOffset");
    int offset = 200;
    for (bool maximised : {false, true}) {
        const char *main = maximised ? "main window maximised" : "main window not maximised";
        QTest::addRow("existing, %s", main) << "existing" << maximised << (offset += 6);
        QTest::addRow("new from three beds for two weeks, %s", main) << "three beds" << maximised << (offset += 16);
        QTest::addRow("second one in cascade, %s", main) << "cascade" << maximised << (offset += 6);
    }
}

// However an editor opens, its frame's top lies below the main window's
// menu; and when the window manager moves it up over the menu (as one does
// with a window that grew beyond the screen's bottom), it comes back.
void tst_reservationeditor::editorsStayBelowTheMenu()
{
    QFETCH(QString, path);
    QFETCH(bool, maximised);
    QFETCH(int, dayOffset);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("Datei"));
    main.menuBar()->addMenu(QStringLiteral("Ansicht"));
    if (maximised) {
        main.showMaximized();
    } else {
        main.setGeometry(screen.adjusted(40, 60, -200, -100));
        main.show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const int belowMenu = main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y();
    const auto closeAll = qScopeGuard([] { moCommon::instance()->CloseAllEditDialogs(); });

    QList<DlgEditReservation *> opened;
    if (path == "three beds") {
        QVERIFY(moCommon::instance()->NewReservation(m_station->firstDay().addDays(dayOffset), 14,
                                                     m_station->beds().mid(0, 3)));
        opened << lastEditor();
    } else {
        const int resNr = freshReservation(13, 1, dayOffset, 2);
        QVERIFY(resNr > 0);
        opened << openEditor(resNr);
        if (path == "cascade") {
            const int otherNr = freshReservation(14, 1, dayOffset, 2);
            QVERIFY(otherNr > 0);
            opened << openEditor(otherNr);
        }
    }
    for (DlgEditReservation *editor : qAsConst(opened)) {
        QVERIFY(editor && editor->isVisible());
        QVERIFY2(editor->frameGeometry().top() >= belowMenu,
                 qPrintable(QStringLiteral("at y %1, the menu ends at %2")
                                .arg(editor->frameGeometry().top())
                                .arg(belowMenu)));
        editor->move(editor->x(), belowMenu - 20);
        QTRY_VERIFY2(editor->frameGeometry().top() >= belowMenu,
                     qPrintable(QStringLiteral("moved to y %1").arg(editor->frameGeometry().top())));
    }
}

QTEST_MAIN(tst_reservationeditor)
#include "tst_reservationeditor.moc"
