#include "DlgEditReservation.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDecimalString.h"
#include "clKeyIndex.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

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
    void newReservationFromSelection();
    void closingAnUnusedNewReservationCancelsIt();
    void refusedSaveKeepsTheEditorOpen();
    void cancelledReservationIsReadOnly();
    void goingOnlineWaitsForOpenEditors();
    void savingOfflineIsReplayedLater();

private:
    clDB *db() const { return m_station->db(); }
    DlgEditReservation *openEditor(int resNr);
    DlgEditReservation *lastEditor() const;
    int demoReservation(const QString &condition = QString());
    template <class Widget>
    static Widget *field(DlgEditReservation *editor, const char *name);
    static void typeRemark(DlgEditReservation *editor, const QString &text);
    QString lockHolder(int resNr);

    std::unique_ptr<clReplayStation> m_station;
};

void tst_reservationeditor::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    DlgEditReservation::installEditorServices();
    moCommon::instance()->loadLookupLists();
}

void tst_reservationeditor::cleanupTestCase()
{
    m_station.reset();
}

void tst_reservationeditor::init()
{
    m_station->useStationUser();
    m_station->answers().questions.clear();
    m_station->answers().answers.clear();
    if (!m_station->remote()->IsOnline(0))
        QVERIFY(m_station->reconnect());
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

QString tst_reservationeditor::lockHolder(int resNr)
{
    return m_station
        ->serverValue(QStringLiteral("SELECT station_name FROM slock WHERE table_name='treservation' "
                                     "AND record_id=?"),
                      {resNr})
        .toString();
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
    QVERIFY(!lockHolder(resNr).isEmpty());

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
    QVERIFY(lockHolder(resNr).isEmpty());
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

void tst_reservationeditor::closingAnUnusedNewReservationCancelsIt()
{
    QVERIFY(moCommon::instance()->NewReservation(m_station->firstDay().addDays(30), 1,
                                                 m_station->beds().mid(3, 1)));
    DlgEditReservation *editor = lastEditor();
    const int resNr = editor->reservationNumber();
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonClose"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {resNr}).toInt(), 5);
    QVERIFY(lockHolder(resNr).isEmpty());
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
    QVERIFY(!lockHolder(resNr).isEmpty());

    // Closed by its title bar and not saved, it lets the lock go.
    m_station->answers().answers.insert(DlgEditReservation::tr("Save changes?"), QMessageBox::No);
    editor->close();
    QVERIFY(!editor->isVisible());
    QVERIFY(lockHolder(resNr).isEmpty());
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

QTEST_MAIN(tst_reservationeditor)
#include "tst_reservationeditor.moc"
