#include "DlgEditReservation.h"
#include "DlgRecordChanges.h"
#include "RequestJournal.h"
#include "clAnswerScript.h"
#include "clMessageQuestion.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clReservationChanges.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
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
    void editorOpenedBeforeAGroupSeparation();
    void comparisonShowsOnlyWhatDiffers();

private:
    // Answers the question about the other station's change with the button
    // named and keeps the lines it showed ("field: before|theirs|mine").
    void answerChanges(const char *button);
    QString shownLine(const QString &field) const;
    // The record as another station's save comes back from the server: bed
    // numbers without names, only the extra services booked, without names.
    static clDict asServerSends(const clDict &record);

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
    QTest::newRow("save my version") << "pushButtonOverwrite" << 5 << true << false;
    QTest::newRow("take the other version") << "pushButtonTakeTheirs" << 6 << false << true;
    QTest::newRow("go back") << "pushButtonBack" << 6 << false << true;
}

// The other station ("desk2") holds the lock; this one edits anyway. The
// other station saves six nights, then this one saves its editor, still on
// five.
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
    QCOMPARE(shownLine(clReservationChanges::tr("Nights")), clReservationChanges::tr("Nights") + ": 5|6|5");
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
    const QString asked = m_station->answers().shown().last().text;
    QVERIFY2(asked.contains(clReservationChanges::tr("Group") + ": " + clReservationChanges::tr("group %1").arg(parent)
                            + " | " + clReservationChanges::tr("none") + " | "
                            + clReservationChanges::tr("group %1").arg(parent)),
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
// removed person and the extra service, nothing else, with beds by name.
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
                                  extra + ": ||2"};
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

QTEST_MAIN(tst_crosschange)
#include "tst_crosschange.moc"
