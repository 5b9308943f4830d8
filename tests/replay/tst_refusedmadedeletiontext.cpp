#include "FaultInjector.h"
#include "clConflictListEntry.h"
#include "clDB.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// Desk2 deleted a guest whom this station changed offline; this station
// stores her again as a new guest and the answer is lost; then it answers
// "Leave her deleted" and the server refuses to delete the guest it made
// (locked, or desk2 booked her since). The entry that stays tells what
// happened: the guest kept is the one this station stored, named with that
// station and when; no other station changed her. The desk meets it in the
// conflict list, in either language, with the words of the buttons it is
// offered.
class tst_refusedmadedeletiontext : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusedDeletionNamesWhoStoredHer_data();
    void refusedDeletionNamesWhoStoredHer();
    void heldVersionUnread();

private:
    clDB *db() const { return m_station->db(); }
    // The guest a lost "store as a new guest" made; 0 when the steps failed.
    int storedAsNewAnswerLost(const QString &name);
    static void look(QWidget *window, const QString &name);
    // "Leave the guest deleted" on the list's first entry; the messages told.
    QStringList leaveDeleted(const QString &lookName);

    std::unique_ptr<clReplayStation> m_station;
    int m_round = 0;
};

void tst_refusedmadedeletiontext::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_refusedmadedeletiontext::cleanupTestCase()
{
    m_station.reset();
}

void tst_refusedmadedeletiontext::look(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("SELVARIN_LOOK_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name + ".png"));
}

QStringList tst_refusedmadedeletiontext::leaveDeleted(const QString &lookName)
{
    QStringList shown;
    clConflictListEntry::openAnswering(clOfflineConflict::all(*db()).value(0).title(), [&](QWidget *modal) {
        if (modal->inherits("DlgRecordChanges")) {
            QTest::mouseClick(modal->findChild<QPushButton *>("pushButtonTakeTheirs"), Qt::LeftButton);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shown << box->text();
            look(box, lookName);
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    return shown;
}

int tst_refusedmadedeletiontext::storedAsNewAnswerLost(const QString &name)
{
    const int guestNr = m_station->guestChangedHereDeletedThere(name);
    if (guestNr <= 0)
        return 0;
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    if (listed.size() != 1 || listed.first().kind != clOfflineConflict::GuestDeletedThere)
        return 0;
    m_station->loseAnswer("updategast.php");
    const bool stored = listed.first().takeMine(*db());
    m_station->faults().clear();
    const int made = m_station->serverValue("SELECT MAX(gast_id) FROM tgast WHERE name=?", {name}).toInt();
    return !stored && made > guestNr && m_station->reconnect() ? made : 0;
}

void tst_refusedmadedeletiontext::refusedDeletionNamesWhoStoredHer_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("bookedSince");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("happened");
    const QString deTitle = "Gast %1, Ida (Nr. %2): hier erneut als neuer Gast gespeichert, nicht gelöscht";
    const QString enTitle = "Guest %1, Ida (no. %2): stored here again as a new guest, not deleted";
    const QString deRefused = "Der Server hat abgelehnt, den von dieser Station erneut gespeicherten Gast zu löschen,"
                              " und nichts gelöscht. Grund des Servers: %1. Der Server behält die Fassung von Station"
                              " %2, gespeichert %3. Die Wahl dieser Station, den Gast gelöscht zu lassen (%2, %4),"
                              " bleibt hier aufgeführt; Sie können erneut wählen.";
    const QString enRefused = "The server refused to delete the guest this station stored again and deleted nothing."
                              " The server's reason: %1. The server keeps the version of station %2, saved %3. This"
                              " station's choice to leave the guest deleted (%2, %4) stays listed here; you may choose"
                              " again.";
    const QString deHappened = "Nachdem eine andere Station den Gast gelöscht hatte, hat diese Station ihn erneut als"
                               " neuen Gast gespeichert und dann gewählt, ihn gelöscht zu lassen. Der Server behält den"
                               " Gast, wie diese Station ihn gespeichert hat. „Gast trotzdem löschen“ löscht den von"
                               " dieser Station gespeicherten Gast; „Gast behalten“ behält diese Fassung und sendet"
                               " nichts.\nAls neuer Gast gespeichert: %1, %2. Gewählt, den Gast gelöscht zu lassen:"
                               " %1, %3.";
    const QString enHappened = "After another station had deleted the guest, this station stored the guest again as a"
                               " new guest and then chose to leave the guest deleted. The server still keeps the guest"
                               " as this station stored it. \"Delete the guest anyway\" deletes the guest this station"
                               " stored; \"Keep the guest\" keeps that version and sends nothing.\nStored as a new"
                               " guest: %1, %2. Chosen to leave the guest deleted: %1, %3.";
    for (const bool booked : {false, true}) {
        const char *why = booked ? "booked at desk2 since" : "locked";
        QTest::addRow("de, %s", why) << "de" << booked << deTitle << deRefused << deHappened;
        QTest::addRow("en, %s", why) << "en" << booked << enTitle << enRefused << enHappened;
    }
}

void tst_refusedmadedeletiontext::refusedDeletionNamesWhoStoredHer()
{
    QFETCH(QString, language);
    QFETCH(bool, bookedSince);
    QFETCH(QString, title);
    QFETCH(QString, refused);
    QFETCH(QString, happened);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    // Each row starts with an empty conflict list.
    QVERIFY(db()->ExecSQL("DELETE FROM ltconflict"));
    const QString name = QString("Machgast%1").arg(++m_round);
    const int made = storedAsNewAnswerLost(name);
    QVERIFY(made > 0);
    QString reason = "record locked by the hostel";
    if (bookedSince) {
        const clDict booked = m_station->sendAsOtherStation(
            "desk2", "updatereservation.php", m_station->newRecord(0, 1, 6 * ++m_round, 2, made));
        QVERIFY(clDB::ReplyOk(booked));
        reason = "guest named by reservations "
            + m_station->serverValue("SELECT res_nr FROM treservation WHERE id_gast=?", {made}).toString();
    } else {
        m_station->faults().refuse(reason, 1, "deletegast.php");
    }

    // "Leave the guest deleted" in the conflict list; the desk is told at once.
    const QStringList shown = leaveDeleted(language + "-made-deletion-refused");
    m_station->faults().clear();
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {made}).toInt(), 1);

    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    const clOfflineConflict entry = listed.first();
    const QString told = entry.explanation();
    QCOMPARE(shown, QStringList{told});
    const QString here = clDB::stationBaseName(db()->GetValue("station_name"));
    const QString storedAt = clOfflineConflict::timeText(
        m_station->serverValue("SELECT last_change FROM tgast WHERE gast_id=?", {made}).toString());
    // When the desk chose: a time of its own, not the one of the offline change.
    QVERIFY(!entry.myTime.isEmpty());
    const QString chosenAt = clOfflineConflict::timeText(entry.myTime);
    QCOMPARE(entry.title(), title.arg(name).arg(made));
    const QString expected = entry.title() + "\n\n" + refused.arg(reason, here, storedAt, chosenAt) + "\n"
                 + happened.arg(here, storedAt, chosenAt);
    QVERIFY2(told == expected, qPrintable(told + "\n---\n" + expected));
    if (language == "en") {
        // The server knows who stored the guest it keeps, and when.
        QVERIFY2(!told.contains("(unknown)") && !told.contains("not known"), qPrintable(told));
        QVERIFY2(told.contains(here + ", saved " + storedAt), qPrintable(told));
        // Nobody but this station wrote her since she was stored.
        QVERIFY2(!told.contains("another station changed") && !told.contains("Saved at the other station: " + here),
                 qPrintable(told));
    }

    // Opened again, the choice says the same, each side with its station
    // and time, and its buttons are the ones the text names; Escape leaves it.
    QString explained;
    QStringList headers;
    QStringList buttons;
    QString windowTitle;
    clConflictListEntry::openAnswering(entry.title(), [&](QWidget *modal) {
        if (modal->inherits("DlgRecordChanges")) {
            windowTitle = modal->windowTitle();
            explained = modal->findChild<QLabel *>("labelExplanation")->text();
            const auto *table = modal->findChild<QTableWidget *>("tableWidgetChanges");
            for (int column = 3; column < 5; ++column)
                headers << table->horizontalHeaderItem(column)->text().replace('\n', ", ");
            for (const char *button : {"pushButtonOverwrite", "pushButtonTakeTheirs"})
                buttons << modal->findChild<QPushButton *>(button)->text();
            look(modal, language + "-made-deletion-choice");
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QCOMPARE(explained, told);
    QCOMPARE(buttons, language == "de" ? QStringList({"Gast trotzdem löschen", "Gast behalten"})
                                       : QStringList({"Delete the guest anyway", "Keep the guest"}));
    QCOMPARE(headers.size(), 2);
    // Both sides are this station's: neither the window nor a column speaks
    // of another station; the first column is the version the server keeps.
    const bool de = language == "de";
    QCOMPARE(windowTitle, de ? QString("An dieser Station gespeichert") : QString("Stored at this station"));
    QCOMPARE(headers.first(), (de ? "Auf dem Server, " : "On the server, ") + here + ", " + storedAt);
    QCOMPARE(headers.last(), (de ? "Ihre, " : "Yours, ") + here + ", " + chosenAt);
    QCOMPARE(clOfflineConflict::all(*db()).value(0).id, entry.id);
}

// The server refuses the deletion and the version it holds cannot be read
// (the connection breaks on each try): the entry still names this station as
// the one that stored her, and no time it does not know.
void tst_refusedmadedeletiontext::heldVersionUnread()
{
    const clProgramLanguage speaking("en");
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    QVERIFY(db()->ExecSQL("DELETE FROM ltconflict"));
    const QString name = QString("Machgast%1").arg(++m_round);
    const int made = storedAsNewAnswerLost(name);
    QVERIFY(made > 0);
    m_station->faults().refuse("record locked by the hostel", 1, "deletegast.php");
    server::FaultInjector::Fault broken;
    broken.endpoint = "updategast.php";
    broken.skip = 1;
    broken.times = 10;
    m_station->faults().add(broken);
    const QStringList shown = leaveDeleted("made-deletion-unread");
    m_station->faults().clear();
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    const QString told = listed.first().explanation();
    QCOMPARE(shown, QStringList{told});
    // This station stored her: that much is known without the server.
    const QString here = clDB::stationBaseName(db()->GetValue("station_name"));
    QVERIFY2(!told.contains("(unknown)"), qPrintable(told));
    QVERIFY2(told.contains("The server keeps the version of station " + here + ", its time not known."),
             qPrintable(told));
    QVERIFY2(told.contains("Stored as a new guest: " + here + ", time not known."), qPrintable(told));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {made}).toInt(), 1);
}

QTEST_MAIN(tst_refusedmadedeletiontext)
#include "tst_refusedmadedeletiontext.moc"
