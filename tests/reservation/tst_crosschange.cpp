#include "DlgEditReservation.h"
#include "DlgRecordChanges.h"
#include "RequestJournal.h"
#include "clAnswerScript.h"
#include "clMessageQuestion.h"
#include "clCrossChange.h"
#include "clDB.h"
#include "sqlText.h"
#include "clDateEditWithPopup.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReservationChanges.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

// Two stations on one reservation: this station's editor saves after the
// other station stored a change. The user is asked before anything is
// overwritten, and each answer does what it says.
class tst_crosschange : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void staleSaveAsksFirst_data();
    void staleSaveAsksFirst();
    void choiceKeepsTheNewPayment_data();
    void choiceKeepsTheNewPayment();
    void saveMineMergesFieldByField();
    void arrivalMovedByDaysMergesOntoTheOtherChange();
    void saveMeetsACancellation_data();
    void saveMeetsACancellation();
    void editorOpenedBeforeAGroupSeparation();
    void comparisonShowsOnlyWhatDiffers();
    void cancellationComparedAsSuch();
    void remarksShownWhole_data();
    void remarksShownWhole();
    void questionFromTheGridHasItsButtons();

private:
    // Answers the question about the other station's change with the button
    // named and keeps the lines it showed ("field: before|theirs|mine").
    void answerChanges(const char *button);
    QString shownLine(const QString &field) const;
    // A reservation of two nights this station booked, opened in an editor
    // while "desk2" holds its lock.
    DlgEditReservation *openWhileLockedElsewhere(int &resNr);
    // "desk2" stores the reservation as this station's replica holds it,
    // changed by change.
    bool changeAtDesk2(int resNr, const std::function<void(clDict &)> &change);
    // "Bezahlt" in the editor: books the open amount, which is returned.
    static QString payOpenAmount(DlgEditReservation *editor);
    QString serverPayments(int resNr) const;
    // The record as another station's save comes back from the server: bed
    // numbers without names, only the extra services booked, without names.
    static clDict asServerSends(const clDict &record);
    static QString stayOf(const clDict &record, int nights);

    QStringList m_shown;
    int m_asked = 0;
    int m_dayOffset = 200;
};

void tst_crosschange::init()
{
    clEditorTestCase::init();
    m_shown.clear();
    m_asked = 0;
}

void tst_crosschange::cleanup()
{
    clEditorTestCase::cleanup();
    m_station->serverExec("DELETE FROM slock");
}

void tst_crosschange::answerChanges(const char *button)
{
    const QString name(button);
    clEditorDriver::whenModal(this, "DlgRecordChanges", [this, name](QWidget *dialog) {
        ++m_asked;
        auto *table = dialog->findChild<QTableWidget *>("tableWidgetChanges");
        for (int row = 0; row < table->rowCount(); ++row)
            m_shown << table->item(row, 1)->text() + ": " + table->item(row, 2)->text() + "|"
                    + table->item(row, 3)->text() + "|" + table->item(row, 4)->text();
        QTest::mouseClick(dialog->findChild<QPushButton *>(name), Qt::LeftButton);
    });
}

QString tst_crosschange::shownLine(const QString &field) const
{
    const QStringList lines = m_shown.filter(QRegularExpression("^" + QRegularExpression::escape(field) + ": "));
    return lines.isEmpty() ? QString() : lines.first();
}

void tst_crosschange::staleSaveAsksFirst_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("storedNights");
    QTest::addColumn<bool>("mineStored");
    QTest::addColumn<bool>("editorOpen");
    QTest::newRow("save my version") << "pushButtonOverwrite" << 6 << true << false;
    QTest::newRow("take the other version") << "pushButtonTakeTheirs" << 6 << false << true;
    QTest::newRow("go back") << "pushButtonBack" << 6 << false << true;
}

// The other station ("desk2") holds the lock; this one edits anyway. The
// other station saves six nights, then this one saves its editor, still on
// five. Saved over it, the six nights stay (only the other station changed
// them), as the question shows under this version, and the remark is this
// user's.
void tst_crosschange::staleSaveAsksFirst()
{
    QFETCH(QString, button);
    QFETCH(int, storedNights);
    QFETCH(bool, mineStored);
    QFETCH(bool, editorOpen);
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict created = m_station->newRecord(0, 1, m_dayOffset += 10, 5, guest);
    created.insert("bemerkung", QString());
    const int resNr = db()->UpdateReservation(created, 0);
    QVERIFY(resNr > 0);
    QVERIFY(m_station->lockElsewhere(resNr));
    m_station->answers().answers.insert("desk2", QMessageBox::Ok);
    m_station->journal().clear();
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);

    clDict otherStation = db()->GetReservation(resNr);
    otherStation.insert("dauer", 6);
    otherStation.insert("abreise", QDate::fromString(otherStation.value("ankunft").toString(), "yyyyMMdd")
                                       .addDays(6)
                                       .toString("yyyyMMdd"));
    otherStation.insert("bemerkung", "other remark");
    QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", otherStation)));
    QCOMPARE(serverColumn(resNr, "dauer").toInt(), 6);

    m_editors->typeRemark(editor, "my remark");
    // The question in its own window, as the user meets it; so is the one
    // about the default extras, answered "Speichern" as offered.
    const clMessageAnswerProvider script = messageAnswerProvider();
    setMessageAnswerProvider(clMessageAnswerProvider());
    answerChanges(button.toLatin1().constData());
    {
        QObject defaultsAnswer;
        clEditorDriver::whenModal(&defaultsAnswer, "DlgSetZusatzStandard", [](QWidget *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
        });
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    }
    setMessageAnswerProvider(script);

    QCOMPARE(m_asked, 1);
    // Saving this version keeps the six nights, and says so.
    QCOMPARE(shownLine(clReservationChanges::tr("Nights")), clReservationChanges::tr("Nights") + ": 5|6|6");
    QVERIFY(shownLine(clReservationChanges::tr("Remark")).contains("|other remark|"));
    QCOMPARE(serverColumn(resNr, "dauer").toInt(), storedNights);
    QCOMPARE(serverColumn(resNr, "bemerkung").toString() == "my remark", mineStored);
    QCOMPARE(editor->isVisible(), editorOpen);
    for (const clMessageQuestion &question : m_station->answers().shown())
        QVERIFY(question.text != db()->tr("UpdateReservationCrosschange."));
    // The lock is desk2's: this station never sends its release.
    QVERIFY(m_station->sent("get").filter(QRegularExpression("^managelock.php get=(0|false)")).isEmpty());
    if (!editorOpen)
        return;
    QVERIFY(editor->isEnabled());
    const bool tookTheirs = button == "pushButtonTakeTheirs";
    QCOMPARE(editor->findChild<QSpinBox *>("spinBoxDuration")->value(), tookTheirs ? 6 : 5);
    if (!tookTheirs)
        QVERIFY(editor->isModified());
    QCOMPARE(editor->remarkField()->toPlainText(), tookTheirs ? QString("other remark") : QString("my remark"));
}

DlgEditReservation *tst_crosschange::openWhileLockedElsewhere(int &resNr)
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict created = m_station->newRecord(0, 1, m_dayOffset += 10, 2, guest);
    created.insert("bemerkung", QString());
    resNr = db()->UpdateReservation(created, 0);
    if (resNr <= 0 || !m_station->lockElsewhere(resNr))
        return nullptr;
    m_station->answers().answers.insert("desk2", QMessageBox::Ok);
    return m_editors->open(resNr);
}

bool tst_crosschange::changeAtDesk2(int resNr, const std::function<void(clDict &)> &change)
{
    clDict record = db()->GetReservation(resNr);
    change(record);
    return clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", record));
}

QString tst_crosschange::payOpenAmount(DlgEditReservation *editor)
{
    const QString open = editor->openAmount();
    editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPreiseBezahlt"), Qt::LeftButton);
    return open;
}

// "<count>|<sum>" of the reservation's payments on the server.
QString tst_crosschange::serverPayments(int resNr) const
{
    const QString rows = "FROM tzahlung JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?";
    return m_station->serverValue("SELECT COUNT(*) " + rows, {resNr}).toString() + "|"
        + QString::number(m_station->serverValue("SELECT COALESCE(SUM(betrag), 0) " + rows, {resNr}).toDouble());
}

QString tst_crosschange::stayOf(const clDict &record, int nights)
{
    return QDate::fromString(record.value("ankunft").toString(), "yyyyMMdd").addDays(nights).toString("yyyyMMdd");
}

void tst_crosschange::choiceKeepsTheNewPayment_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<bool>("editorOpen");
    QTest::newRow("take the other version") << int(QMessageBox::Discard) << "other remark" << true;
    QTest::newRow("go back, then save") << int(QMessageBox::Cancel) << "my remark" << false;
    QTest::newRow("save my version") << int(QMessageBox::Save) << "my remark" << false;
}

// The user took the open amount in cash ("Bezahlt") and typed a remark;
// another station changed the remark meanwhile. The question says that the
// payment is booked whatever the user chooses, and it is: once, also when
// the user takes the other version (the editor then shows it, unmodified)
// or goes back and saves again.
void tst_crosschange::choiceKeepsTheNewPayment()
{
    QFETCH(int, answer);
    QFETCH(QString, remark);
    QFETCH(bool, editorOpen);
    int resNr = 0;
    DlgEditReservation *editor = openWhileLockedElsewhere(resNr);
    QVERIFY(editor);
    QVERIFY(changeAtDesk2(resNr, [](clDict &record) { record.insert("bemerkung", "other remark"); }));
    m_editors->typeRemark(editor, "my remark");
    const QString paid = payOpenAmount(editor);
    QVERIFY(paid.toDouble() > 0);

    m_station->answers().answers.insert("ReservationChangedElsewhere", answer);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    const QStringList asked = m_station->answers().shown().isEmpty()
                                  ? QStringList()
                                  : QStringList{m_station->answers().shown().last().text};
    QVERIFY2(!asked.isEmpty() && asked.first().contains(clCrossChange::tr("NewPaymentsBookedAnyway %1").arg(paid)),
             qPrintable(asked.join('\n')));
    QCOMPARE(serverPayments(resNr), "1|" + QString::number(paid.toDouble()));
    if (answer == int(QMessageBox::Cancel)) {
        QVERIFY(editor->isModified());
        m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
        QCOMPARE(serverPayments(resNr), "1|" + QString::number(paid.toDouble()));
    }
    QCOMPARE(serverColumn(resNr, "bemerkung").toString(), remark);
    QCOMPARE(serverColumn(resNr, "bezahlt").toInt(), 1);
    QCOMPARE(editor->isVisible(), editorOpen);
    if (!editorOpen)
        return;
    QVERIFY(!editor->isModified());
    QVERIFY(!editor->windowTitle().contains('*'));
    QCOMPARE(editor->remarkField()->toPlainText(), remark);
}

// Another station added a person, lengthened the stay and changed the
// remark; this user changed the remark and the arrival time and keeps
// this version. What only the other station changed stays; the remark,
// which both changed, is this user's.
void tst_crosschange::saveMineMergesFieldByField()
{
    int resNr = 0;
    DlgEditReservation *editor = openWhileLockedElsewhere(resNr);
    QVERIFY(editor);
    const clDict second = m_station->newRecord(1, 1, m_dayOffset, 3);
    QVERIFY(changeAtDesk2(resNr, [&](clDict &record) {
        record.insert("dauer", 3);
        record.insert("abreise", stayOf(record, 3));
        record.insert("bemerkung", "other remark");
        for (const QString &key : clDB::personKeys()) {
            if (second.contains(key + "0") && key != "person_id")
                record.insert(key + "1", second.value(key + "0"));
        }
    }));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation="
                                    "reservation_id WHERE res_nr=?",
                                    {resNr})
                 .toInt(),
             2);
    m_editors->typeRemark(editor, "my remark");

    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QVERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "bemerkung").toString(), QString("my remark"));
    QCOMPARE(serverColumn(resNr, "dauer").toInt(), 3);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation="
                                    "reservation_id WHERE res_nr=?",
                                    {resNr})
                 .toInt(),
             2);
    QCOMPARE(serverColumn(resNr, "abreise").toString(), stayOf(db()->GetReservation(resNr), 3));
}

// Another station changed the remark; this user moved the arrival by three
// days and keeps this version: the server holds both, the move counted as a
// change of its own however close the dates are.
void tst_crosschange::arrivalMovedByDaysMergesOntoTheOtherChange()
{
    int resNr = 0;
    DlgEditReservation *editor = openWhileLockedElsewhere(resNr);
    QVERIFY(editor);
    QVERIFY(changeAtDesk2(resNr, [](clDict &record) { record.insert("bemerkung", "other remark"); }));
    const QDate moved = QDate::fromString(serverColumn(resNr, "ankunft").toString(), "yyyyMMdd").addDays(3);
    editor->findChild<clDateEditWithPopup *>("dateEditArrival")->setDate(moved);

    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());
    QCOMPARE(serverColumn(resNr, "ankunft").toString(), dateKeyText(moved));
    QCOMPARE(serverColumn(resNr, "abreise").toString(), dateKeyText(moved.addDays(2)));
    QCOMPARE(serverColumn(resNr, "bemerkung").toString(), QString("other remark"));
}

void tst_crosschange::saveMeetsACancellation_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("reopen");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("persons");
    // A key, when given, is pressed on the real reopen question instead.
    QTest::addColumn<int>("reopenKey");
    // Opened again, the other station's cancellation note stays in front.
    QTest::newRow("save mine, reopened")
        << int(QMessageBox::Save) << int(QMessageBox::Yes) << 0 << "desk2 cancelled" << 1 << 0;
    QTest::newRow("save mine, kept cancelled")
        << int(QMessageBox::Save) << int(QMessageBox::No) << 5 << "desk2 cancelled" << 0 << 0;
    QTest::newRow("take the other version") << int(QMessageBox::Discard) << 0 << 5 << "desk2 cancelled" << 0 << 0;
    QTest::newRow("go back") << int(QMessageBox::Cancel) << 0 << 5 << "desk2 cancelled" << 0 << 0;
    const auto keys = clAnswerScript::habitKeys();
    for (const auto &key : keys) {
        QTest::addRow("save mine, %s on the reopen question", key.second)
            << int(QMessageBox::Save) << 0 << 5 << "desk2 cancelled" << 0 << key.first;
    }
}

// Another station cancelled the reservation while this user took the open
// amount and typed a remark. The payment is booked on the cancelled
// reservation whatever the user chooses; only the question of its own,
// naming the station, opens it again. Left cancelled, the desk is told that
// the payment stands as a credit to be refunded.
void tst_crosschange::saveMeetsACancellation()
{
    QFETCH(int, answer);
    QFETCH(int, reopen);
    QFETCH(int, status);
    QFETCH(QString, remark);
    QFETCH(int, persons);
    QFETCH(int, reopenKey);
    int resNr = 0;
    DlgEditReservation *editor = openWhileLockedElsewhere(resNr);
    QVERIFY(editor);
    const clDict cancelled = m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php", {{"res_nr", resNr}, {"comment", "desk2 cancelled"}, {"id_db_benutzer", 1}});
    QVERIFY(clDB::ReplyOk(cancelled));
    QCOMPARE(serverColumn(resNr, "status").toInt(), 5);
    m_editors->typeRemark(editor, "my remark");
    const QString paid = payOpenAmount(editor);

    m_station->answers().answers.insert("ReservationChangedElsewhere", answer);
    if (reopenKey)
        m_station->answers().keys.insert("ReopenCancelledReservation", reopenKey);
    else
        m_station->answers().answers.insert("ReopenCancelledReservation", reopen);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);

    QStringList reopenAsked;
    for (const clMessageQuestion &question : m_station->answers().shown()) {
        if (question.text.startsWith("ReopenCancelledReservation"))
            reopenAsked << question.text;
    }
    QCOMPARE(reopenAsked.size(), answer == int(QMessageBox::Save) ? 1 : 0);
    if (!reopenAsked.isEmpty())
        QVERIFY2(reopenAsked.first().contains(QString::number(resNr)) && reopenAsked.first().contains("desk2"),
                 qPrintable(reopenAsked.first()));
    QCOMPARE(serverPayments(resNr), "1|" + QString::number(paid.toDouble()));
    QCOMPARE(serverColumn(resNr, "status").toInt(), status);
    QVERIFY2(serverColumn(resNr, "bemerkung").toString().startsWith(remark),
             qPrintable(serverColumn(resNr, "bemerkung").toString()));
    QCOMPARE(serverColumn(resNr, "bemerkung").toString().contains("my remark"), status != 5);
    // Kept cancelled, the question named the remark it drops.
    if (!reopenAsked.isEmpty())
        QVERIFY2(reopenAsked.first().contains("my remark"), qPrintable(reopenAsked.first()));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation="
                                    "reservation_id WHERE res_nr=?",
                                    {resNr})
                 .toInt(),
             persons);
    // Left on the cancelled stay, the payment stands as a credit on it: the
    // desk is told so at once, with the reservation and the amount taken.
    QStringList credit;
    for (const clMessageQuestion &question : m_station->answers().shown()) {
        if (question.buttons == QMessageBox::Ok && question.text.contains(QString::number(resNr))
            && question.text.contains(paid))
            credit << question.text;
    }
    QCOMPARE(credit.size(), status == 5 ? 1 : 0);
}

// The other station's change here is the separation of the group: a save
// of an editor opened before it does not put the reservation back unasked.
void tst_crosschange::editorOpenedBeforeAGroupSeparation()
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict head = m_station->newRecord(1, 1, m_dayOffset += 10, 2, guest);
    const int headNr = db()->UpdateReservation(head, 0);
    clDict member = m_station->newRecord(2, 1, m_dayOffset, 2, guest);
    member.insert("id_parent", db()->GetReservation(headNr).value("reservation_id"));
    const int memberNr = db()->UpdateReservation(member, 0);
    QVERIFY(headNr > 0 && memberNr > 0);
    const int parent = serverColumn(memberNr, "id_parent").toInt();
    QVERIFY(parent > 0);

    DlgEditReservation *editor = m_editors->open(memberNr);
    QVERIFY(editor);
    clDict separated = db()->GetReservation(memberNr);
    separated.insert("id_parent", 0);
    QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", separated)));

    m_editors->typeRemark(editor, " spaet");
    m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Discard);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    // The question shows that saving this version keeps the separation.
    const QString asked = m_station->answers().shown().last().text;
    QVERIFY2(asked.contains(clReservationChanges::tr("Group") + ": " + clReservationChanges::tr("group %1").arg(parent)
                            + " | " + clReservationChanges::tr("none") + " | " + clReservationChanges::tr("none")),
             qPrintable(asked));
    QCOMPARE(serverColumn(memberNr, "id_parent").toInt(), 0);
    QCOMPARE(editor->reservationRecord().value("id_parent").toInt(), 0);
}

clDict tst_crosschange::asServerSends(const clDict &record)
{
    clDict sent;
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        if (!it.key().startsWith("bett-N") && !it.key().startsWith("Preiskat") && !it.key().startsWith("z_")
            && !it.key().startsWith("zusatzleistung_id"))
            sent.insert(it.key(), it.value());
    int booked = 0;
    for (int j = 0; record.contains("z_anzahl" + QString::number(j)); ++j) {
        if (record.value("z_anzahl" + QString::number(j)).toDouble() == 0)
            continue;
        sent.insert("zusatzleistung_id" + QString::number(booked), record.value("zusatzleistung_id" + QString::number(j)));
        sent.insert("z_anzahl" + QString::number(booked++), record.value("z_anzahl" + QString::number(j)));
    }
    return sent;
}

// The other station changed nothing but the remark; this one removed its
// first person and booked an extra service. The dialog lists the remark, the
// removed person and the extra service (booked by neither before: 0),
// nothing else, with beds by name.
void tst_crosschange::comparisonShowsOnlyWhatDiffers()
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    // Beds and days no other case here books, inside the hostel's calendar.
    clDict created = m_station->newRecord(2, 2, 20, 3, guest);
    const int resNr = db()->UpdateReservation(created, 0);
    QVERIFY(resNr > 0);
    clDict base = db()->GetReservation(resNr);
    QVERIFY(base.value("id_bett0").toInt() > 0);
    // As this station's record lists them: every extra service, none booked.
    QSqlQuery extras = db()->OpenQuery("SELECT zusatzleistung_id, bezeichnung FROM tzusatzleistung ORDER BY pos");
    for (int j = 0; j < 2; ++j) {
        QVERIFY(extras.next());
        base.insert("zusatzleistung_id" + QString::number(j), extras.value(0));
        base.insert("z_bezeichnung" + QString::number(j), extras.value(1));
        base.insert("z_anzahl" + QString::number(j), 0);
    }
    clDict theirs = asServerSends(base);
    const QString remark = "other remark, late";
    theirs.insert("bemerkung", remark);
    clDict mine = base;
    clDB::RemovePerson(mine, 0);
    mine.insert("z_anzahl0", 2);

    DlgRecordChanges dialog;
    dialog.showChanges(QString(), clReservationChanges::compare(base, theirs, mine));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *table = dialog.findChild<QTableWidget *>("tableWidgetChanges");
    const QAbstractItemView *view = table;
    QStringList shown;
    for (int row = 0; row < table->rowCount(); ++row)
        shown << table->item(row, 1)->text() + ": " + table->item(row, 2)->text() + "|"
                     + table->item(row, 3)->text() + "|" + table->item(row, 4)->text();
    const QString removedBed = base.value("bett-N0").toString().trimmed();
    const QString extra = base.value("z_bezeichnung0").toString().trimmed();
    const QStringList expected = {clReservationChanges::tr("Remark") + ": " + base.value("bemerkung").toString().trimmed()
                                      + "|" + remark + "|",
                                  clReservationChanges::tr("Bed") + ": " + removedBed + "|" + removedBed + "|",
                                  clReservationChanges::tr("Guest") + ": ",
                                  clReservationChanges::tr("Gender") + ": ",
                                  clReservationChanges::tr("Price") + ": ",
                                  extra + ": 0|0|2"};
    QCOMPARE(shown.size(), expected.size());
    for (int n = 0; n < expected.size(); ++n)
        QVERIFY2(shown.at(n).startsWith(expected.at(n)), qPrintable(shown.join('\n')));
    int columns = 0;
    for (int column = 0; column < table->columnCount(); ++column) {
        QVERIFY(table->horizontalHeader()->sectionSize(column) >= view->sizeHintForColumn(column));
        columns += table->horizontalHeader()->sectionSize(column);
    }
    QVERIFY(columns <= table->viewport()->width());
}

// Another station cancelled (its persons gone, its note in front of the
// remark); this one changed the remark and took a payment. The comparison shows the state, the remark and the payment, not
// every field the cancellation emptied; persons as this station lists them;
// the arrival in the language's one date form.
void tst_crosschange::cancellationComparedAsSuch()
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clDict created = m_station->newRecord(3, 2, m_dayOffset += 10, 2, guest);
    const int resNr = db()->UpdateReservation(created, 0);
    QVERIFY(resNr > 0);
    const clDict base = db()->GetReservation(resNr);
    clDict theirs = base;
    while (theirs.contains("person_id0"))
        clDB::RemovePerson(theirs, 0);
    theirs.insert("status", 5);
    theirs.insert("bemerkung", "desk2 cancelled");
    clDict mine = m_station->withPayment(base, "25.00", "paid here");
    mine.insert("bemerkung", "my remark");

    const QList<clRecordChange> changes = clReservationChanges::compare(base, theirs, mine);
    QStringList fields;
    for (const clRecordChange &change : changes)
        fields << change.field;
    // The payment named by its type as the hostel names it, though the record names only its number.
    QVERIFY(mine.value("p_artbez0").toString().isEmpty());
    const QString paymentType =
        db()->QueryValue("SELECT bezeichnung FROM tzahlungsart WHERE zahlungsart_id=?", {mine.value("p_art0")})
            .toString()
            .trimmed();
    QVERIFY(!paymentType.isEmpty());
    QCOMPARE(fields, QStringList({clReservationChanges::tr("State"), clReservationChanges::tr("Remark"), paymentType}));
    QCOMPARE(changes.at(1).theirs, QString("desk2 cancelled"));

    // Both persons shown, the first first, when this station changed both.
    clDict reordered = mine;
    reordered.insert("preis0", "31.00");
    reordered.insert("preis1", "32.00");
    QStringList persons;
    for (const clRecordChange &change : clReservationChanges::compare(base, theirs, reordered)) {
        if (change.field == clReservationChanges::tr("Price"))
            persons << change.where + " " + change.mine;
    }
    QCOMPARE(persons, QStringList({clReservationChanges::tr("Person %1").arg(1) + " 31.00",
                                   clReservationChanges::tr("Person %1").arg(2) + " 32.00"}));

    clDict later = base;
    later.insert("ankunft", "20261231");
    const bool wasEnglish = moCommon::instance()->isEnglish();
    for (const bool english : {true, false}) {
        moCommon::instance()->setLanguage(english ? "en" : "de");
        QString shown;
        for (const clRecordChange &change : clReservationChanges::compare(base, base, later)) {
            if (change.field == clReservationChanges::tr("Arrival"))
                shown = change.mine;
        }
        QCOMPARE(shown, english ? QString("31/12/2026") : QString("31.12.2026"));
    }
    moCommon::instance()->setLanguage(wasEnglish ? "en" : "de");
}

void tst_crosschange::remarksShownWhole_data()
{
    QTest::addColumn<QString>("remark");
    // The remark before, the other station's and yours alike long, each a little different.
    QTest::addColumn<bool>("everyVersion");

    QTest::newRow("three lines") << "guest called\ncancelled by: desk2 |\nbooked online" << false;
    QTest::newRow("wider than the screen") << QString("late arrival, key in the box by the door; ").repeated(30)
                                           << false;
    QTest::newRow("wider than the screen in every version")
        << QString("late arrival, key in the box by the door; ").repeated(30) << true;
}

// A cancellation's remark runs over lines, a long one beyond the screen: the
// dialog shows every text whole, wrapped within its column, each row as high
// as its lines, no column cut at the table's edge, and no column narrower
// than its header, which names the version's station and time.
void tst_crosschange::remarksShownWhole()
{
    QFETCH(QString, remark);
    QFETCH(bool, everyVersion);

    const QList<clRecordChange> changes = {
        {QString(), clReservationChanges::tr("State"), "booked", "cancelled", "booked"},
        {QString(), clReservationChanges::tr("Remark"), everyVersion ? "before: " + remark : "booked online", remark,
         everyVersion ? "mine: " + remark : "my remark"}};
    DlgRecordChanges dialog;
    dialog.showChanges("explanation", changes, "desk2, 13.12.2026 10:00", "desk1, 13.12.2026 11:00");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *table = dialog.findChild<QTableWidget *>("tableWidgetChanges");
    int columns = 0;
    for (int column = 0; column < table->columnCount(); ++column) {
        columns += table->horizontalHeader()->sectionSize(column);
        QVERIFY2(table->horizontalHeader()->sectionSize(column) >= table->horizontalHeader()->sectionSizeHint(column),
                 qPrintable(QString("column %1: %2 < %3")
                                .arg(column)
                                .arg(table->horizontalHeader()->sectionSize(column))
                                .arg(table->horizontalHeader()->sectionSizeHint(column))));
    }
    QVERIFY2(columns <= table->viewport()->width(),
             qPrintable(QString("%1 > %2").arg(columns).arg(table->viewport()->width())));
    // Room for the cell's margins on either side.
    constexpr int margins = 10;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            const QRect needed = QFontMetrics(item->font()).boundingRect(
                QRect(0, 0, table->horizontalHeader()->sectionSize(column) - margins, 100000), Qt::TextWordWrap,
                item->text());
            QVERIFY2(needed.height() <= table->rowHeight(row),
                     qPrintable(QString("row %1, column %2: %3 > %4")
                                    .arg(row)
                                    .arg(column)
                                    .arg(needed.height())
                                    .arg(table->rowHeight(row))));
        }
    }
}

// The grid lies in a frame without border (a style sheet of the main
// window's): the question about a bar dragged onto another station's
// change shows its buttons as every other question does, not flat.
void tst_crosschange::questionFromTheGridHasItsButtons()
{
    QWidget window;
    auto *frame = new QGroupBox(&window);
    frame->setStyleSheet("border:0;");
    auto *grid = new QTableView(frame);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto buttonOf = [](QWidget *parent) {
        DlgRecordChanges dialog(parent);
        dialog.showChanges("explanation", {{QString(), "Remark", "before", "theirs", "mine"}});
        dialog.show();
        return dialog.findChild<QPushButton *>("pushButtonOverwrite")->grab().toImage();
    };
    QCOMPARE(buttonOf(grid), buttonOf(nullptr));
}

QTEST_MAIN(tst_crosschange)
#include "tst_crosschange.moc"
