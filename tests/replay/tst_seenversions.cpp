#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "DlgInput.h"
#include "DlgRecordChanges.h"
#include "DlgResolveConflicts.h"
#include "ReservationPersonenView.h"
#include "SelvarinMainWindow.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clMessageQuestion.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clRecordNames.h"
#include "clReplayStation.h"
#include "moCommon.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// What a user decides on at one station is what that station showed, while
// another station of the hostel changes or deletes the same records and the
// update pass brings that underneath: a cancellation from the editor is
// measured against the reservation the editor showed, also offline, and a
// guest the reservation names whom another desk deleted is told about and
// can be stored again with her data.
class tst_seenversions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void editorCancellationOverPassChange_data();
    void editorCancellationOverPassChange();
    void groupCancellationOverPassChange();
    void guestDeletedWhileBooked_data();
    void guestDeletedWhileBooked();
    void guestDeletedWhileBookedNamesWhoAndWhen_data();
    void guestDeletedWhileBookedNamesWhoAndWhen();
    void guestGoneBeforePickedNamesWhoAndWhen_data();
    void guestGoneBeforePickedNamesWhoAndWhen();
    void personGuestDeletedWhileTyped_data();
    void personGuestDeletedWhileTyped();
    void choicesNameTheirRecords_data();
    void choicesNameTheirRecords();
    void reopenedElsewhereStandsAlone();
    void reopenedElsewhereNamesStationAndTime_data();
    void reopenedElsewhereNamesStationAndTime();
    void requiredDataOfAGoneGuest();

private:
    clDB *db() const { return m_station->db(); }
    int bookOnline(int guestId = 0);
    int guestStoredOnline();
    QVariant serverValue(int resNr, const QString &column);
    void compareStoredAgain(int stored, const QString &passport);
    // The questions asked so far whose text starts as the translation key's.
    QStringList asked(const QString &key) const;
    QString deleteAtDeskA(int guestId);

    std::unique_ptr<clReplayStation> m_station;
    std::unique_ptr<clEditorDriver> m_editors;
    int m_round = 0;
};

void tst_seenversions::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    m_editors.reset(new clEditorDriver(*m_station));
}

void tst_seenversions::cleanupTestCase()
{
    m_editors.reset();
    m_station.reset();
}

void tst_seenversions::init()
{
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");
}

void tst_seenversions::cleanup()
{
    m_editors->closeAll();
    m_station->answers().defaultAnswer = QMessageBox::Ok;
}

int tst_seenversions::bookOnline(int guestId)
{
    clDict record = m_station->newRecord(0, 2, 6 * ++m_round, 3, guestId);
    record.insert("bemerkung", "booked online");
    const int resNr = db()->UpdateReservation(record, 0);
    m_station->applyServerChanges();
    return resNr;
}

// A guest with passport, birth date, nationality, a detail field and the
// hostel's first category, stored online and in the replica.
int tst_seenversions::guestStoredOnline()
{
    clGuestDict guest = {{"gast_id", 0},
                         {"name", QString("Lind%1").arg(++m_round)},
                         {"vorname", "Nora"},
                         {"geburtsdatum", "19850412"},
                         {"pass_nummer", "P4471123"},
                         {"id_land", 2},
                         {"id_passland", 3},
                         {"bemerkungen", "regular guest"},
                         {"detail1-6", "nora.lind@example.org"},
                         {"gastkat0", m_station->serverValue("SELECT MIN(kat_gast_id) FROM tkat_gast")}};
    const int guestId = db()->UpdateGast(guest);
    m_station->applyServerChanges();
    return guestId;
}

QVariant tst_seenversions::serverValue(int resNr, const QString &column)
{
    return m_station->serverValue(QString("SELECT %1 FROM treservation WHERE res_nr=?").arg(column), {resNr});
}

// The guest of the last round stored again on the server under stored:
// every field of hers, the passport number as given.
void tst_seenversions::compareStoredAgain(int stored, const QString &passport)
{
    const QString guest = "SELECT name || '|' || vorname || '|' || geburtsdatum || '|' || pass_nummer || '|'"
                          " || id_land || '|' || id_passland || '|' || bemerkungen FROM tgast WHERE gast_id=?";
    QCOMPARE(m_station->serverValue(guest, {stored}).toString(),
             QString("Lind%1|Nora|19850412|%2|2|3|regular guest").arg(m_round - 1).arg(passport));
    QCOMPARE(db()->Decrypt(m_station
                               ->serverValue("SELECT feld6 FROM tgastdetail WHERE id_gast=? AND id_detailtyp=1",
                                             {stored})
                               .toString()),
             QString("nora.lind@example.org"));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast_x_kat WHERE id_gast=?", {stored}).toInt(), 1);
}

// Desk A deletes the guest: when, as the server keeps it; empty when it
// did not.
QString tst_seenversions::deleteAtDeskA(int guestId)
{
    if (!clDB::ReplyOk(m_station->sendAsOtherStation("deskA", "deletegast.php",
                                                     {{"gast_id", guestId}, {"id_db_benutzer", 1}})))
        return QString();
    return m_station->serverValue("SELECT deleted_at FROM sgastdeleted WHERE gast_id=?", {guestId}).toString();
}

QStringList tst_seenversions::asked(const QString &key) const
{
    const QString start = key.section("%1", 0, 0);
    QStringList texts;
    for (const clMessageQuestion &question : m_station->answers().shown()) {
        if (question.text.startsWith(start))
            texts << question.text;
    }
    return texts;
}

void tst_seenversions::editorCancellationOverPassChange_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
}

// The editor shows R; another desk stores a remark, which the update pass
// brings; the user cancels in the editor. Online as offline the
// cancellation is measured against what the editor showed: it does not go
// over the other desk's change unasked. Offline it is listed when the
// station is back.
void tst_seenversions::editorCancellationOverPassChange()
{
    QFETCH(bool, offline);
    const int resNr = bookOnline();
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);

    clDict theirs = db()->GetReservation(resNr);
    theirs.insert("bemerkung", "arrives late, keep the beds");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    m_station->applyServerChanges();
    QCOMPARE(db()->GetReservation(resNr).value("bemerkung").toString(), QString("arrives late, keep the beds"));
    if (offline)
        m_station->goOffline("internet down");

    // Online the question about the other desk's change keeps the booking.
    m_station->answers().defaultAnswer = QMessageBox::No;
    clEditorDriver::whenModal(editor, "DlgInput", [](QWidget *input) {
        QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonStorno"), Qt::LeftButton);
    m_editors->closeAll();
    if (offline)
        QVERIFY(m_station->reconnect());

    QCOMPARE(serverValue(resNr, "status").toInt(), 0);
    QCOMPARE(serverValue(resNr, "bemerkung").toString(), QString("arrives late, keep the beds"));
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), offline ? 1 : 0);
    if (offline) {
        QCOMPARE(listed.first().kind, clOfflineConflict::Cancellation);
        QCOMPARE(listed.first().number, resNr);
    }
    QCOMPARE(m_station->queueRows(), QStringList());
}

// The group dialog shows two members; another desk stores a remark on the
// member the editor does not show, which the update pass brings; offline
// the user cancels the whole group from the dialog. That member's
// cancellation is measured against what the dialog showed: when the
// station is back it is listed, not cancelled over the other desk's change;
// the other member is cancelled.
void tst_seenversions::groupCancellationOverPassChange()
{
    const QList<int> group = {bookOnline(), bookOnline()};
    QVERIFY(group.first() > 0 && group.last() > 0);
    const int parent =
        m_station->serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?", {group.first()}).toInt();
    for (int resNr : group) {
        QVERIFY(m_station->serverExec("UPDATE treservation SET id_parent=? WHERE res_nr=?", {parent, resNr}));
        db()->ExecSQL("UPDATE treservation SET id_parent=? WHERE res_nr=?", {parent, resNr});
    }
    DlgEditReservation *editor = m_editors->open(group.first());
    QVERIFY(editor);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonToggleGrouping"), Qt::LeftButton);
    DlgGroupingReservationBase *dialog = editor->groupingDialog();
    QVERIFY(dialog);

    clDict theirs = db()->GetReservation(group.last());
    theirs.insert("bemerkung", "arrives late, keep the beds");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    m_station->applyServerChanges();
    m_station->goOffline("internet down");
    clEditorDriver::whenModal(dialog, "DlgInput", [](QWidget *input) {
        QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonStornoWholeGroup"), Qt::LeftButton);
    m_editors->closeAll();
    QVERIFY(m_station->reconnect());

    QCOMPARE(serverValue(group.first(), "status").toInt(), 5);
    QCOMPARE(serverValue(group.last(), "status").toInt(), 0);
    QCOMPARE(serverValue(group.last(), "bemerkung").toString(), QString("arrives late, keep the beds"));
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().number, group.last());
    QCOMPARE(m_station->queueRows(), QStringList());
}

void tst_seenversions::guestDeletedWhileBooked_data()
{
    QTest::addColumn<bool>("toldByPass");
    QTest::addColumn<int>("answer");
    QTest::newRow("at Ok, stored again") << false << int(QMessageBox::Yes);
    QTest::newRow("after the pass, stored again") << true << int(QMessageBox::Yes);
    QTest::newRow("after the pass, taken out") << true << int(QMessageBox::No);
}

// Desk B picks a guest for a reservation it books; desk A deletes her, and
// the update pass takes her out of B's replica. B's editor says so, naming
// her, at once after the pass or at Ok; stored again she keeps passport,
// birth date, nationality, details and category under a new number, which
// the reservation names when B's Ok stores it.
void tst_seenversions::guestDeletedWhileBooked()
{
    QFETCH(bool, toldByPass);
    QFETCH(int, answer);
    const int guestId = guestStoredOnline();
    QVERIFY(guestId > 0);
    const int resNr = bookOnline();
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    emit moCommon::instance()->signalFindGuestFinished(moCommon::instance()->findResHolder(editor), guestId);
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditGuest")->text().isEmpty(), false);

    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "deskA", "deletegast.php", {{"gast_id", guestId}, {"id_db_benutzer", 1}})));
    m_station->applyServerChanges();
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {guestId}).toInt(), 0);

    const QString question = DlgEditReservation::tr("GuestDeletedWhileBooked %1 %2 %3");
    m_station->answers().answers.insert(question.section("%1", 0, 0), answer);
    if (toldByPass) {
        moCommon::instance()->CheckEditorGuests();
        QTRY_COMPARE(asked(question).size(), 1);
    }
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    const QStringList told = asked(question);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QString::number(guestId)) && told.first().contains(QString::number(resNr))
                 && told.first().contains(QString("Lind%1, Nora").arg(m_round - 1)),
             qPrintable(told.first()));

    const int stored = serverValue(resNr, "id_gast").toInt();
    if (answer == int(QMessageBox::No)) {
        // Taken out, the reservation is not saved without a main guest unasked.
        QCOMPARE(stored, 0);
        QCOMPARE(editor->findChild<QLineEdit *>("lineEditGuest")->text(), QString());
        return;
    }
    QVERIFY(stored > 0 && stored != guestId);
    compareStoredAgain(stored, "P4471123");
    for (const clMessageQuestion &shown : m_station->answers().shown())
        QVERIFY2(!shown.text.contains("TestRequiredMsg") && !shown.text.contains(clDB::tr("TestRequiredMsg")),
                 qPrintable(shown.text));
}

void tst_seenversions::guestDeletedWhileBookedNamesWhoAndWhen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("question");
    QTest::newRow("de") << "de"
                        << "%1 (Gast Nr. %2) der Reservierung %3 wurde an Station deskA am %4 gelöscht.\n\n"
                           "Ja: %1 mit allen Daten, die diese Station hat (Ausweis, Geburtsdatum, Nationalität,"
                           " Details, Kategorien), als neuen Gast wieder speichern und in dieser Reservierung"
                           " behalten.\nNein: den Gast aus dieser Reservierung nehmen.";
    QTest::newRow("en") << "en"
                        << "%1 (guest no. %2) of reservation %3 was deleted at station deskA on %4.\n\n"
                           "Yes: store %1 again as a new guest with all the data this station holds (passport,"
                           " birth date, nationality, details, categories) and keep the guest in this"
                           " reservation.\nNo: take the guest out of this reservation.";
}

// Desk A deletes the guest B's editor books; the update pass takes her out
// of B's replica. B's question names desk A and when it deleted her, as the
// server keeps them.
void tst_seenversions::guestDeletedWhileBookedNamesWhoAndWhen()
{
    QFETCH(QString, language);
    QFETCH(QString, question);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int guestId = guestStoredOnline();
    QVERIFY(guestId > 0);
    const QString name = QString("Lind%1, Nora").arg(m_round);
    const int resNr = bookOnline();
    QVERIFY(resNr > 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    emit moCommon::instance()->signalFindGuestFinished(moCommon::instance()->findResHolder(editor), guestId);

    const QString deletedAt = deleteAtDeskA(guestId);
    QVERIFY(!deletedAt.isEmpty());
    m_station->applyServerChanges();
    m_station->answers().answers.insert(name, int(QMessageBox::No));
    moCommon::instance()->CheckEditorGuests();
    QTRY_COMPARE(asked(name).size(), 1);
    QCOMPARE(asked(name).first(), question.arg(name, QString::number(guestId), QString::number(resNr),
                                               clOfflineConflict::timeText(deletedAt)));
}

void tst_seenversions::guestGoneBeforePickedNamesWhoAndWhen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("told");
    QTest::newRow("de") << "de"
                        << "Gast Nr. %1 der Reservierung %2 wurde an Station deskA am %3 gelöscht und ist hier nicht"
                           " mehr gespeichert. Der Gast wurde aus der Reservierung genommen; bitte wählen oder"
                           " erfassen Sie den Gast neu.";
    QTest::newRow("en") << "en"
                        << "Guest no. %1 of reservation %2 was deleted at station deskA on %3 and is no longer"
                           " stored here. The guest has been taken out of the reservation; choose or enter the"
                           " guest again.";
}

// Desk A deletes a guest and the update pass takes her out of B's replica
// before B's editor names her: nothing of her is known here to store again.
// The editor takes her out and says so, naming desk A and when it deleted
// her, as the server keeps them.
void tst_seenversions::guestGoneBeforePickedNamesWhoAndWhen()
{
    QFETCH(QString, language);
    QFETCH(QString, told);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int guestId = guestStoredOnline();
    QVERIFY(guestId > 0);
    const int resNr = bookOnline();
    QVERIFY(resNr > 0);
    const QString deletedAt = deleteAtDeskA(guestId);
    QVERIFY(!deletedAt.isEmpty());
    m_station->applyServerChanges();
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    emit moCommon::instance()->signalFindGuestFinished(moCommon::instance()->findResHolder(editor), guestId);
    moCommon::instance()->CheckEditorGuests();
    QTRY_COMPARE(asked(told).size(), 1);
    QCOMPARE(asked(told).first(),
             told.arg(QString::number(guestId), QString::number(resNr), clOfflineConflict::timeText(deletedAt)));
    QCOMPARE(editor->findChild<QLineEdit *>("lineEditGuest")->text(), QString());
}

void tst_seenversions::personGuestDeletedWhileTyped_data()
{
    QTest::addColumn<bool>("passRan");
    QTest::newRow("before the pass brings it") << false;
    QTest::newRow("after the pass brought it") << true;
}

// B's editor shows a person whose guest, also the main guest, desk A
// deletes. B types a passport number into the person panel and sets it: B
// is told at once and stores her again as a new guest with all the editor
// knew of her (birth date, nationality, remark, e-mail, category) and the
// number typed; the person and the main guest name that guest in the same
// step, and B's Ok stores the reservation so, asking nothing more.
void tst_seenversions::personGuestDeletedWhileTyped()
{
    QFETCH(bool, passRan);
    const int guestId = guestStoredOnline();
    QVERIFY(guestId > 0);
    clDict booked = m_station->newRecord(0, 2, 6 * ++m_round, 3, guestId);
    booked.insert("id_gast0", guestId);
    const int resNr = db()->UpdateReservation(booked, 0);
    QVERIFY(resNr > 0);
    m_station->applyServerChanges();
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    QTableView *table = editor->personsTable();
    const QModelIndex first = table->model()->index(0, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(first).center());
    auto *passport = editor->findChild<QLineEdit *>("lineEditPersonPassnummer");
    QCOMPARE(passport->text(), QString("P4471123"));

    const QString persons = "SELECT COUNT(*) FROM tperson p JOIN treservation r ON p.id_reservation=r.reservation_id"
                            " WHERE r.res_nr=? AND p.id_gast=?";
    const int naming = m_station->serverValue(persons, {resNr, guestId}).toInt();
    QVERIFY(naming > 0);
    // Desk A takes her out of the reservation and deletes her.
    QVERIFY(m_station->serverExec("UPDATE tperson SET id_gast=0 WHERE id_gast=?", {guestId}));
    QVERIFY(m_station->serverExec("UPDATE treservation SET id_gast=0 WHERE id_gast=?", {guestId}));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "deskA", "deletegast.php", {{"gast_id", guestId}, {"id_db_benutzer", 1}})));
    if (passRan) {
        m_station->applyServerChanges();
        QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {guestId}).toInt(), 0);
    }
    const QString toldAtPanel = passRan ? DlgEditReservation::tr("GuestDeletedWhileBooked %1 %2 %3")
                                        : clDB::tr("GuestDeletedElsewhere %1 %2 %3");
    m_station->answers().answers.insert(toldAtPanel.section("%1", 0, 0), int(QMessageBox::Yes));
    passport->selectAll();
    QTest::keyClicks(passport, "N9900123");
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPersonSet"), Qt::LeftButton);

    QCOMPARE(asked(toldAtPanel).size(), 1);
    QVERIFY2(asked(toldAtPanel).first().contains(QString::number(guestId)), qPrintable(asked(toldAtPanel).first()));
    const int fresh = editor->reservationRecord().value("id_gast0").toInt();
    QVERIFY(fresh > 0 && fresh != guestId);
    QCOMPARE(editor->reservationRecord().value("id_gast").toInt(), fresh);
    compareStoredAgain(fresh, "N9900123");

    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QCOMPARE(serverValue(resNr, "id_gast").toInt(), fresh);
    QCOMPARE(m_station->serverValue(persons, {resNr, fresh}).toInt(), naming);
    QCOMPARE(asked(DlgEditReservation::tr("GuestDeletedWhileBooked %1 %2 %3")).size()
                 + asked(clDB::tr("GuestDeletedElsewhere %1 %2 %3")).size(),
             1);
}

void tst_seenversions::choicesNameTheirRecords_data()
{
    QTest::addColumn<bool>("guestDeletion");
    QTest::addColumn<QString>("keepMine");
    QTest::addColumn<QString>("takeTheirs");
    QTest::newRow("cancellation") << false << clOfflineConflict::tr("ChoiceCancelAnyway")
                                  << clOfflineConflict::tr("ChoiceKeepBooked");
    QTest::newRow("guest deletion") << true << clOfflineConflict::tr("ChoiceDeleteGuestAnyway")
                                    << clOfflineConflict::tr("ChoiceKeepGuest");
}

// An offline cancellation or guest deletion that met another desk's change
// is listed and asked about naming the reservation and its guest (or the
// guest) by name and number, under buttons that say what they do.
void tst_seenversions::choicesNameTheirRecords()
{
    QFETCH(bool, guestDeletion);
    QFETCH(QString, keepMine);
    QFETCH(QString, takeTheirs);
    const int guestId = guestStoredOnline();
    QVERIFY(guestId > 0);
    const QString name = QString("Lind%1, Nora").arg(m_round);
    const int resNr = guestDeletion ? 0 : bookOnline(guestId);
    if (guestDeletion) {
        clGuestDict theirs = db()->withEncipheredFields(db()->GetGast(guestId));
        theirs.insert("bemerkungen", "changed at desk2");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", theirs)));
    } else {
        clDict theirs = db()->GetReservation(resNr);
        theirs.insert("bemerkung", "changed at desk2");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    }
    const clDict seen = db()->GetReservation(resNr);
    const clGuestDict guestSeen = db()->GetGast(guestId);
    m_station->goOffline("internet down");
    clDict held;
    if (guestDeletion)
        QVERIFY(db()->DeleteGast(guestId, guestSeen));
    else
        QVERIFY(db()->StornoReservationUnlessChanged(resNr, "guest called", seen.value("last_update").toString(),
                                                     held, seen));
    QVERIFY(m_station->reconnect());
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    const clOfflineConflict conflict = listed.first();
    const QString number = QString::number(guestDeletion ? guestId : resNr);
    QVERIFY2(conflict.title().contains(number) && conflict.title().contains(name), qPrintable(conflict.title()));

    QString explanation;
    QStringList buttons;
    const clMessageAnswerProvider script = messageAnswerProvider();
    setMessageAnswerProvider(clMessageAnswerProvider());
    DlgResolveConflicts dialog;
    QVERIFY(dialog.entries().contains(conflict.title()));
    auto *list = dialog.findChild<QAbstractItemView *>("listViewConflicts");
    list->setCurrentIndex(list->model()->index(dialog.entries().indexOf(conflict.title()), 0));
    clEditorDriver::whenModal(&dialog, "DlgRecordChanges", [&](QWidget *changes) {
        explanation = changes->findChild<QLabel *>("labelExplanation")->text();
        for (const char *button : {"pushButtonOverwrite", "pushButtonTakeTheirs"})
            buttons << changes->findChild<QPushButton *>(button)->text();
        QTest::mouseClick(changes->findChild<QPushButton *>("pushButtonTakeTheirs"), Qt::LeftButton);
    });
    QTest::mouseClick(dialog.findChild<QPushButton *>("pushButtonOpen"), Qt::LeftButton);
    setMessageAnswerProvider(script);

    QVERIFY2(explanation.contains(number) && explanation.contains(name), qPrintable(explanation));
    QCOMPARE(buttons, QStringList({keepMine, takeTheirs}));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

// This station cancelled a reservation; another station opens it again.
// The notice the next pass lists stands on its own: it is not told as
// something this station's replay sent.
void tst_seenversions::reopenedElsewhereStandsAlone()
{
    const int resNr = bookOnline(guestStoredOnline());
    QVERIFY(resNr > 0);
    QVERIFY(db()->StornoReservation(resNr, "guest called", db()->GetReservation(resNr).value("last_update").toString()));
    // Whatever earlier tests listed was told.
    db()->SetValue("OfflineConflictsTold", "0");
    clDict reopened = m_station->newRecord(0, 1, 6 * m_round, 3);
    reopened.insert("res_nr", resNr);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", reopened)));
    m_station->applyServerChanges();
    QVERIFY(clOfflineConflict::noteReopened(*db()));

    const QStringList told = SelvarinMainWindow::waitingChoicesTexts(clOfflineConflict::untold(*db()));
    QCOMPARE(told.size(), 1);
    const QString replayed = SelvarinMainWindow::tr("OfflineChoicesWaiting %1").section("%1", 0, 0);
    QVERIFY2(!told.first().startsWith(replayed) && told.first().contains(QString::number(resNr)),
             qPrintable(told.first()));
}

void tst_seenversions::reopenedElsewhereNamesStationAndTime_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("de") << "de" << "Reservierung %1: hier storniert, an Station desk2 wieder offen"
                        << "Diese Station hat die Reservierung storniert; Station desk2 hat sie am %2 wieder"
                           " geöffnet. Sie ist wieder gebucht, in der Fassung jener Station.";
    QTest::newRow("en") << "en" << "Reservation %1: cancelled here, opened again at station desk2"
                        << "This station cancelled the reservation; station desk2 opened it again on %2. It is"
                           " booked again, with that station's version.";
}

// This station cancelled a reservation; desk2 opens it again and desk3 then
// changes its remark before the update pass brings both. The notice names
// the station that opened it again and when, not the one that stored last.
void tst_seenversions::reopenedElsewhereNamesStationAndTime()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int resNr = bookOnline();
    QVERIFY(resNr > 0);
    clDict reopened = m_station->cancelHereReopenAtDesk2(resNr);
    QVERIFY(!reopened.isEmpty());
    const QString reopenedAt = serverValue(resNr, "last_update").toString();
    reopened.insert("bemerkung", "arrives after ten");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk3", "updatereservation.php", reopened)));
    QVERIFY(serverValue(resNr, "last_update").toString() != reopenedAt);
    m_station->applyServerChanges();
    QVERIFY(clOfflineConflict::noteReopened(*db()));

    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().kind, clOfflineConflict::ReopenedThere);
    QCOMPARE(listed.first().theirTime, reopenedAt);
    const QString named = title.arg(clRecordNames::reservation(*db(), resNr));
    QCOMPARE(listed.first().title(), named);
    QCOMPARE(listed.first().explanation(), named + "\n\n" + text.arg(clOfflineConflict::timeText(reopenedAt)));
}

// A reservation that names a main guest no longer stored (deleted at
// another station) is refused by the required-data tests with her number,
// not with a list of fields of nobody.
void tst_seenversions::requiredDataOfAGoneGuest()
{
    const int gone = m_station->serverValue("SELECT MAX(gast_id) FROM tgast").toInt() + 1000;
    clDict record = m_station->newRecord(0, 1, 6 * ++m_round, 3, gone);
    QVERIFY(!db()->TestAlwaysMsg(record));
    QVERIFY(!db()->TestCheckInMsg(record));
    const QList<clMessageQuestion> shown = m_station->answers().shown();
    QCOMPARE(shown.size(), 2);
    for (const clMessageQuestion &question : shown)
        QVERIFY2(question.text.endsWith(clDB::tr("GuestNoLongerStored %1").arg(gone)), qPrintable(question.text));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    tst_seenversions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_seenversions.moc"
