#include "DlgResolveConflicts.h"
#include "clConflictListEntry.h"
#include "FaultInjector.h"
#include "SelvarinMainWindow.h"
#include "clDB.h"
#include "clGuestMerge.h"
#include "clMessageQuestion.h"
#include "clOfflineBase.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clReservationChanges.h"
#include "clReplayStation.h"
#include "clWholeWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

// The entries of the conflict list that only tell (a guest that may be
// one the server had, a guest change the server refused or another
// station's change it overwrote, a guest the server kept, a reservation
// opened again elsewhere), each brought about against the local booking
// server and read as a desk reads it in either language: the entry whole in
// the list, the notice it opens whole, in words and not keys, naming the
// stations and times it speaks of. With SELVARIN_LOOK_DIR set, both are
// saved there as pictures to be looked at.
class tst_conflictnotices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void noticeReadsWhole_data();
    void noticeReadsWhole();
    void refusedChoiceSaysWhatStays_data();
    void refusedChoiceSaysWhatStays();
    void earlierRefusedChoiceSaysWhatStays_data();
    void earlierRefusedChoiceSaysWhatStays();
    void guestKeptNamesStationAndTime_data();
    void guestKeptNamesStationAndTime();
    void yoursIsWhatKeepingStoresNow_data();
    void yoursIsWhatKeepingStoresNow();
    void guestKeptAsItsColumnShowed_data();
    void guestKeptAsItsColumnShowed();

private:
    clDB *db() const { return m_station->db(); }
    int guestStoredOnline(const QString &name);
    clOfflineConflict listed(clOfflineConflict::Kind kind);
    clOfflineConflict duplicate();
    clOfflineConflict guestOverwritten();
    clOfflineConflict reopenedThere();
    clOfflineConflict guestKept();
    clOfflineConflict guestRefused();
    clOfflineConflict changedAtBothDesks(bool guest, const clDict &alsoThere = clDict());
    void look(QWidget *window, const QString &name);
    QModelIndex shownInList(DlgResolveConflicts &dialog, const clOfflineConflict &entry);
    // Opens entry from the list; answer is given every modal window shown
    // meanwhile, which it must close.
    void openListed(const clOfflineConflict &entry, const std::function<void(QWidget *)> &answer);
    // The text of the notice entry opens, which is then closed with Escape.
    QString noticeOf(const clOfflineConflict &entry, const QString &name);

    std::unique_ptr<clReplayStation> m_station;
    int m_round = 0;
    // What the notice of the entry just made must tell besides its title.
    QStringList m_named;
    // When the other desk stored its change of the entry just made.
    QVariant m_storedThere;
};

void tst_conflictnotices::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
}

void tst_conflictnotices::cleanupTestCase()
{
    m_station.reset();
}

void tst_conflictnotices::init()
{
    m_station->faults().ignoreCrossChangeHold(false);
    QVERIFY(m_station->prepareTest());
    db()->ExecSQL("DELETE FROM ltconflict");
}

int tst_conflictnotices::guestStoredOnline(const QString &name)
{
    clDict guest = {{"gast_id", 0}, {"name", name + QString::number(++m_round)}, {"vorname", "Ida"},
                    {"geburtsdatum", "19800808"}, {"pass_nummer", "P100"}, {"bemerkungen", "online"}};
    const int guestNr = db()->UpdateGast(guest);
    m_station->applyServerChanges();
    return guestNr;
}

// The one entry of kind listed now.
clOfflineConflict tst_conflictnotices::listed(clOfflineConflict::Kind kind)
{
    m_station->applyServerChanges();
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (entry.kind == kind)
            return entry;
    }
    return clOfflineConflict();
}

// Another station stored the guest first, with another document; this
// station entered her offline.
clOfflineConflict tst_conflictnotices::duplicate()
{
    const QString name = QString("Doppelgast%1").arg(++m_round);
    clDict guest = {{"gast_id", 0}, {"name", name}, {"vorname", "Eva"}, {"geburtsdatum", "19900101"},
                    {"pass_nummer", "C01X00T47"}, {"id_land", 0}};
    if (!clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", guest)))
        return clOfflineConflict();
    m_station->goOffline("internet down");
    guest.insert("pass_nummer", "D22Y11U58");
    if (db()->UpdateGast(guest) >= 0 || !m_station->reconnect())
        return clOfflineConflict();
    m_named = QStringList{"C01X00T47", "D22Y11U58"};
    return listed(clOfflineConflict::Duplicate);
}

// Another station changed the remark while this station changed it offline;
// a server without the hold took this station's over it.
clOfflineConflict tst_conflictnotices::guestOverwritten()
{
    const int guestNr = guestStoredOnline("Uebergast");
    clDict guest = db()->GetGast(guestNr);
    m_station->goOffline("internet down");
    guest.insert("bemerkungen", "desk2: wants the lower bed");
    if (!clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", guest)))
        return clOfflineConflict();
    const QString storedThere =
        m_station->serverValue("SELECT last_change FROM tgast WHERE gast_id=?", {guestNr}).toString();
    guest.insert("bemerkungen", "here: pays by card at arrival");
    db()->UpdateGast(guest);
    m_station->faults().ignoreCrossChangeHold(true);
    const bool online = m_station->reconnect();
    m_station->faults().ignoreCrossChangeHold(false);
    const clOfflineConflict entry = online ? listed(clOfflineConflict::GuestOverwritten) : clOfflineConflict();
    m_named = QStringList{"desk2", clOfflineConflict::timeText(storedThere), "desk2: wants the lower bed",
                          "here: pays by card at arrival"};
    return entry;
}

// This station cancelled the reservation; desk2 opened it again.
clOfflineConflict tst_conflictnotices::reopenedThere()
{
    clDict record = m_station->newRecord(0, 2, 6 * ++m_round, 3);
    record.insert("bemerkung", "booked online");
    const int resNr = db()->UpdateReservation(record, 0);
    if (resNr <= 0 || m_station->cancelHereReopenAtDesk2(resNr, "guest called back").isEmpty())
        return clOfflineConflict();
    m_named = QStringList{"desk2",
                          clOfflineConflict::timeText(
                              m_station->serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {resNr})
                                  .toString())};
    m_station->applyServerChanges();
    clOfflineConflict::noteReopened(*db());
    return listed(clOfflineConflict::ReopenedThere);
}

// This station deleted the guest offline; desk2 had booked her meanwhile.
clOfflineConflict tst_conflictnotices::guestKept()
{
    const int guestNr = guestStoredOnline("Bleibtgast");
    const clDict booked = m_station->sendAsOtherStation("desk2", "updatereservation.php",
                                                        m_station->newRecord(5, 1, 6 * ++m_round, 2, guestNr));
    if (!clDB::ReplyOk(booked))
        return clOfflineConflict();
    m_station->goOffline("internet down");
    if (!db()->DeleteGast(guestNr) || !m_station->reconnect())
        return clOfflineConflict();
    m_named = QStringList{booked.value("res_nr").toString()};
    return listed(clOfflineConflict::GuestKept);
}

// The server cannot write this station's offline change of the guest.
clOfflineConflict tst_conflictnotices::guestRefused()
{
    const int guestNr = guestStoredOnline("Abgelehntgast");
    clDict guest = db()->GetGast(guestNr);
    m_station->goOffline("internet down");
    guest.insert("bemerkungen", "arrives with a dog");
    guest.insert("pass_nummer", "P200");
    db()->UpdateGast(guest);
    m_station->faults().refuse("guest locked by the hostel", 1, "updategast.php");
    const bool online = m_station->reconnect();
    m_station->faults().clear();
    m_named = QStringList{"guest locked by the hostel", "arrives with a dog", "P200"};
    return online ? listed(clOfflineConflict::GuestRefused) : clOfflineConflict();
}

void tst_conflictnotices::look(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("SELVARIN_LOOK_DIR");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name + ".png"));
}

void tst_conflictnotices::noticeReadsWhole_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("kind");
    for (const QString &language : clProgramLanguage::languages()) {
        for (clOfflineConflict::Kind kind : {clOfflineConflict::Duplicate, clOfflineConflict::GuestOverwritten,
                                             clOfflineConflict::ReopenedThere, clOfflineConflict::GuestKept,
                                             clOfflineConflict::GuestRefused})
            QTest::addRow("%s, kind %d", qPrintable(language), int(kind)) << language << int(kind);
    }
}

void tst_conflictnotices::noticeReadsWhole()
{
    QFETCH(QString, language);
    QFETCH(int, kind);
    const QMap<int, std::function<clOfflineConflict()>> makers = {
        {clOfflineConflict::Duplicate, [this] { return duplicate(); }},
        {clOfflineConflict::GuestOverwritten, [this] { return guestOverwritten(); }},
        {clOfflineConflict::ReopenedThere, [this] { return reopenedThere(); }},
        {clOfflineConflict::GuestKept, [this] { return guestKept(); }},
        {clOfflineConflict::GuestRefused, [this] { return guestRefused(); }}};
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    m_named.clear();
    const clOfflineConflict entry = makers.value(kind)();
    QCOMPARE(int(entry.kind), kind);
    QVERIFY(entry.id > 0);
    const QString name = QString("%1-kind%2").arg(language).arg(kind);
    // Told after the replay or the update pass as what it is: news to read,
    // not a change that waits for a choice.
    const QStringList waiting = SelvarinMainWindow::waitingChoicesTexts({entry});
    const QString choices = SelvarinMainWindow::tr("OfflineChoicesWaiting %1").section("%1", 0, 0);
    QVERIFY2(waiting.size() == 1 && !waiting.first().startsWith(choices) && waiting.first().contains(entry.title()),
             qPrintable(waiting.join('\n')));

    DlgResolveConflicts dialog;
    auto *list = dialog.findChild<QListView *>("listViewConflicts");
    const QModelIndex index = shownInList(dialog, entry);
    QVERIFY2(index.isValid(), qPrintable(dialog.entries().join('\n')));
    look(&dialog, name + "-list");
    // Whole in its place: the text as the list lays it out, wrapped where
    // the screen is narrower than the entry.
    const QRect placed = list->visualRect(index);
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const QRect needed = list->fontMetrics().boundingRect(QRect(0, 0, placed.width() - 2 * margin, 10000),
                                                          Qt::TextWordWrap, entry.title());
    const bool entryWhole = placed.right() < list->viewport()->width() && needed.height() <= placed.height();

    list->setCurrentIndex(index);
    QString told;
    QStringList cut;
    QStringList buttons;
    const clMessageAnswerProvider script = messageAnswerProvider();
    setMessageAnswerProvider([](const clMessageQuestion &) { return kShowTheRealBox; });
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        told = box->text();
        cut = cutPartsOf(box);
        for (QAbstractButton *button : box->buttons()) {
            buttons << button->text();
            if (button->sizeHint().width() > button->width())
                cut << button->text();
        }
        look(box, name + "-notice");
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
    });
    poll.start(10);
    dialog.findChild<QPushButton *>("pushButtonOpen")->click();
    setMessageAnswerProvider(script);
    QVERIFY(!told.isEmpty());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    // Words, not the keys the texts are looked up by.
    for (const QString &text : buttons + QStringList{told})
        QVERIFY2(!text.contains("OfflineConflict") && !text.contains('%'), qPrintable(text));
    QVERIFY2(told.startsWith(entry.title()), qPrintable(told));
    for (const QString &named : qAsConst(m_named))
        QVERIFY2(told.contains(named), qPrintable(named + " not in: " + told));
    // A refused change of a guest is no booking to type again with another guest.
    if (kind == clOfflineConflict::GuestRefused)
        QVERIFY2(!told.contains(DlgResolveConflicts::tr("NoticeHoldsDataQuestion")), qPrintable(told));
    QVERIFY2(entryWhole, qPrintable(entry.title()));
}

// The remark changed by desk2 (with alsoThere) and offline here; the entry
// the replay lists.
// The server then holds desk2's remark, saved when m_storedThere says.
clOfflineConflict tst_conflictnotices::changedAtBothDesks(bool guest, const clDict &alsoThere)
{
    clDict booked = m_station->newRecord(0, 2, 6 * ++m_round, 3);
    const int number = guest ? guestStoredOnline("Zweigast") : db()->UpdateReservation(booked, 0);
    clDict record = guest ? db()->GetGast(number) : db()->GetReservation(number);
    const QString remark = guest ? "bemerkungen" : "bemerkung";
    record.insert(remark, "desk2: wants the lower bed");
    for (auto it = alsoThere.cbegin(); it != alsoThere.cend(); ++it)
        record.insert(it.key(), it.value());
    if (!clDB::ReplyOk(m_station->sendAsOtherStation("desk2", guest ? "updategast.php" : "updatereservation.php",
                                                     record)))
        return clOfflineConflict();
    m_storedThere = guest ? m_station->serverValue("SELECT last_change FROM tgast WHERE gast_id=?", {number})
                          : m_station->serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {number});
    m_station->goOffline("internet down");
    record.insert(remark, "here: pays by card");
    if (guest ? db()->UpdateGast(record) == 0 : db()->UpdateReservation(record, 0) == 0)
        return clOfflineConflict();
    if (!m_station->reconnect())
        return clOfflineConflict();
    return listed(guest ? clOfflineConflict::GuestChange : clOfflineConflict::Change);
}

// Invalid when the list does not show entry.
QModelIndex tst_conflictnotices::shownInList(DlgResolveConflicts &dialog, const clOfflineConflict &entry)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return QModelIndex();
    const int row = dialog.entries().indexOf(entry.title());
    const QAbstractItemModel *model = dialog.findChild<QListView *>("listViewConflicts")->model();
    return row >= 0 ? model->index(row, 0) : QModelIndex();
}

void tst_conflictnotices::openListed(const clOfflineConflict &entry, const std::function<void(QWidget *)> &answer)
{
    clConflictListEntry::openAnswering(entry.title(), answer);
}

QString tst_conflictnotices::noticeOf(const clOfflineConflict &entry, const QString &name)
{
    QString told;
    openListed(entry, [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        told = box->text();
        look(box, name);
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
    });
    return told;
}

void tst_conflictnotices::refusedChoiceSaysWhatStays_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("guest");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    const QString de = "Der Server hat Ihre Wahl, die Fassung dieser Station zu behalten, abgelehnt und nichts davon"
                       " gespeichert. Grund des Servers: record locked by the owner. Der Server behält die Fassung"
                       " von Station desk2, gespeichert %1. Beide Fassungen bleiben hier"
                       " aufgeführt, die dieser Station (%2, %3) und die der anderen Station; Sie können erneut"
                       " wählen.";
    const QString en = "The server refused your choice to keep this station's version and stored nothing of it."
                       " The server's reason: record locked by the owner. The server keeps the version of station"
                       " desk2, saved %1. Both versions stay listed here, this station's (%2, %3) and"
                       " the other station's; you may choose again.";
    const QString deTheirs = "Der Server hat Ihre Wahl, die andere Fassung (Station desk2, gespeichert %1) zu"
                             " übernehmen, abgelehnt und nichts gespeichert. Grund des Servers: record locked by the owner. Der"
                             " Server behält, was er vor dieser Wahl hatte. Beide Fassungen bleiben hier aufgeführt, die"
                             " dieser Station (%2, %3) und die der anderen Station; Sie können erneut wählen.";
    const QString enTheirs = "The server refused your choice to take the version of station desk2, saved %1, and"
                             " stored nothing. The server's reason: record locked by the owner. The server keeps what"
                             " it held before this choice. Both versions stay listed here, this station's (%2, %3) and"
                             " the other station's; you may choose again.";
    for (const bool guest : {false, true}) {
        const char *what = guest ? "guest" : "reservation";
        QTest::addRow("de, %s, keep mine", what) << "de" << guest << "pushButtonOverwrite" << de;
        QTest::addRow("en, %s, keep mine", what) << "en" << guest << "pushButtonOverwrite" << en;
        QTest::addRow("de, %s, take the other", what) << "de" << guest << "pushButtonTakeTheirs" << deTheirs;
        QTest::addRow("en, %s, take the other", what) << "en" << guest << "pushButtonTakeTheirs" << enTheirs;
    }
}

// Another desk changed the remark this station changed offline; the user
// keeps this station's version, or takes the other, and the server refuses
// that save. The desk is told at once that the choice was refused and what
// the server keeps, not what a refused replay says (a booking "saved
// offline" to book again); the entry stays the same choice with both
// versions, the other desk's remark in its "Other station" column, so that
// the desk may choose again.
void tst_conflictnotices::refusedChoiceSaysWhatStays()
{
    QFETCH(QString, language);
    QFETCH(bool, guest);
    QFETCH(QString, button);
    QFETCH(QString, text);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const clOfflineConflict conflict = changedAtBothDesks(guest);
    QVERIFY(conflict.id > 0);
    const QString storedThere = m_storedThere.toString();
    QCOMPARE(conflict.theirTime, storedThere);

    m_station->faults().refuse("record locked by the owner", 1, guest ? "updategast.php" : "updatereservation.php");
    QStringList shown;
    openListed(conflict, [&](QWidget *modal) {
        if (modal->inherits("DlgRecordChanges")) {
            QTest::mouseClick(modal->findChild<QPushButton *>(button), Qt::LeftButton);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            shown << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    m_station->faults().clear();
    const clOfflineConflict refused = listed(conflict.kind);
    QVERIFY(refused.id > 0);
    QVERIFY(refused.refusedChoice());
    const QString refusal =
        text.arg(clOfflineConflict::timeText(storedThere), conflict.myStation, clOfflineConflict::timeText(conflict.myTime));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first(), refused.explanation());
    QVERIFY2(shown.first().startsWith(refused.title() + "\n\n" + refusal + "\n"), qPrintable(shown.first()));
    QVERIFY2(shown.first().contains("desk2: wants the lower bed"), qPrintable(shown.first()));
    QVERIFY2(!shown.first().contains("OfflineConflict"), qPrintable(shown.first()));

    QString explained;
    QStringList other;
    openListed(refused, [&](QWidget *modal) {
        if (!modal->inherits("DlgRecordChanges")) {
            QTest::keyClick(modal, Qt::Key_Escape);
            return;
        }
        explained = modal->findChild<QLabel *>("labelExplanation")->text();
        const auto *table = modal->findChild<QTableWidget *>("tableWidgetChanges");
        for (int row = 0; row < table->rowCount(); ++row)
            other << (table->item(row, 3) ? table->item(row, 3)->text() : QString());
        look(modal, QString("%1-refused-%2-%3").arg(language, guest ? "guest" : "res", QString(button).remove("pushButton")));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QCOMPARE(explained, refused.explanation());
    QVERIFY2(other.contains("desk2: wants the lower bed"), qPrintable(other.join(" | ")));
    // Left with Escape, the entry stays as it was.
    QCOMPARE(listed(conflict.kind).id, refused.id);
}

void tst_conflictnotices::earlierRefusedChoiceSaysWhatStays_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("guest");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("question");
    QTest::newRow("en, reservation")
        << "en" << false
        << "The server refused an earlier choice of yours in this list and stored nothing of it. The server's"
           " reason: record locked by the owner. The server keeps the version it held, that of station desk2,"
           " saved %1. This station's version (%2, %3) is listed here for reading only; to save it, enter it again."
        << "This entry holds this station's version of a choice the server refused; the server keeps what it"
           " holds. \"Discard\" removes the entry from this list and changes nothing on the server. \"Cancel\""
           " keeps the entry in this list.";
    QTest::newRow("de, guest")
        << "de" << true
        << "Der Server hat eine frühere Wahl von Ihnen in dieser Liste abgelehnt und nichts davon gespeichert. Grund"
           " des Servers: record locked by the owner. Der Server behält die Fassung, die er hatte, die von Station"
           " desk2, gespeichert %1. Die Fassung dieser Station (%2, %3) ist hier nur zum Lesen aufgeführt; um sie"
           " zu speichern, geben Sie sie erneut ein."
        << "Dieser Eintrag enthält die Fassung dieser Station zu einer Wahl, die der Server abgelehnt hat; der"
           " Server behält, was er hat. „Verwerfen“ entfernt den Eintrag aus dieser Liste und ändert nichts auf"
           " dem Server. „Abbrechen“ behält den Eintrag in dieser Liste.";
}

// A replica that kept an entry of a "keep mine" the server refused before
// the refusal had a column of its own: the refusal in place of the other
// version, as a notice. Read now, it tells of the refused choice and that
// the server keeps the other station's version, never a booking "saved
// offline" to enter again (there twice then); Escape keeps it listed.
void tst_conflictnotices::earlierRefusedChoiceSaysWhatStays()
{
    QFETCH(QString, language);
    QFETCH(bool, guest);
    QFETCH(QString, text);
    QFETCH(QString, question);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const clOfflineConflict conflict = changedAtBothDesks(guest);
    QVERIFY(conflict.id > 0);
    const clDict earlier = {{"error", "record locked by the owner"}, {"refused_choice", int(conflict.kind)}};
    QVERIFY(db()->ExecSQL("UPDATE ltconflict SET kind=?, theirs=?, refusal=NULL WHERE conflict_id=?",
                          {int(guest ? clOfflineConflict::GuestRefused : clOfflineConflict::Refused),
                           clOfflineBase::pack(earlier), conflict.id}));
    const clOfflineConflict refused = listed(guest ? clOfflineConflict::GuestRefused : clOfflineConflict::Refused);
    QCOMPARE(refused.id, conflict.id);

    const QString told = noticeOf(refused, QString("%1-earlier-refused").arg(language));
    QCOMPARE(told, refused.title() + "\n\n"
                       + text.arg(clOfflineConflict::timeText(m_storedThere.toString()), conflict.myStation,
                                  clOfflineConflict::timeText(conflict.myTime))
                       + "\n\n" + question);
    QCOMPARE(listed(refused.kind).id, refused.id);
}

void tst_conflictnotices::guestKeptNamesStationAndTime_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("text");
    QTest::newRow("de") << "de" << true
                        << "Diese Station hat den Gast offline gelöscht. Der Server hat ihn behalten, weil die oben"
                           " genannte Reservierung ihn nennt, gespeichert von Station desk2 am %1; er ist wieder in"
                           " der Gästeliste.";
    QTest::newRow("en") << "en" << true
                        << "This station deleted the guest offline. The server kept the guest because the"
                           " reservation named above names the guest, saved by station desk2 on %1; the guest is"
                           " back in the guest list.";
    // Kept before station and time were kept with it, or from a server that
    // answers neither: no empty name or time is shown.
    QTest::newRow("de, neither known") << "de" << false
                                       << "Diese Station hat den Gast offline gelöscht. Der Server hat ihn behalten,"
                                          " weil die oben genannte Reservierung ihn nennt; er ist wieder in der"
                                          " Gästeliste.";
    QTest::newRow("en, neither known") << "en" << false
                                       << "This station deleted the guest offline. The server kept the guest because"
                                          " the reservation named above names the guest; the guest is back in the"
                                          " guest list.";
}

// The notice of a guest the server kept names the station that booked her
// on the reservation that kept her, and when, as the server stored it.
void tst_conflictnotices::guestKeptNamesStationAndTime()
{
    QFETCH(QString, language);
    QFETCH(bool, named);
    QFETCH(QString, text);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    clOfflineConflict kept = guestKept();
    QVERIFY(kept.id > 0);
    if (!named) {
        db()->ExecSQL("UPDATE ltconflict SET their_station='', their_time=''");
        kept = listed(clOfflineConflict::GuestKept);
    }
    const QString savedAt =
        m_station->serverValue("SELECT last_update FROM treservation WHERE res_nr=?", {kept.other}).toString();
    QCOMPARE(noticeOf(kept, language + (named ? "-guestkept" : "-guestkept-unnamed")),
             kept.title() + "\n\n" + text.arg(clOfflineConflict::timeText(savedAt)));
}

void tst_conflictnotices::yoursIsWhatKeepingStoresNow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("guest");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("keepMine");
    for (bool keepMine : {true, false}) {
        const char *answer = keepMine ? "keep mine" : "take the other";
        QTest::addRow("de, guest, %s", answer) << "de" << true << "pass_nummer" << "Ausweisnummer" << "P777" << "P777"
                                               << keepMine;
        QTest::addRow("en, guest, %s", answer) << "en" << true << "pass_nummer" << "Document number" << "P777"
                                               << "P777" << keepMine;
        QTest::addRow("de, reservation, %s", answer) << "de" << false << "ankunftszeit" << "Ankunftszeit"
                                                     << "22:30:00" << "22:30" << keepMine;
        QTest::addRow("en, reservation, %s", answer) << "en" << false << "ankunftszeit" << "Arrival time"
                                                     << "22:30:00" << "22:30" << keepMine;
    }
}

// Another desk changed the remark and one more field while this station
// changed the remark offline; after the replay listed that, the user here
// types another value into that field. The choice's table shows, under each
// button, what it stores now: both keep the value typed last; and the
// server holds, after the button is pressed, what its column showed.
void tst_conflictnotices::yoursIsWhatKeepingStoresNow()
{
    QFETCH(QString, language);
    QFETCH(bool, guest);
    QFETCH(QString, key);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, keepMine);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const clOfflineConflict conflict = changedAtBothDesks(guest, {{key, guest ? "P555" : "20:00:00"}});
    QVERIFY(conflict.id > 0);
    clDict record = guest ? db()->GetGast(conflict.number) : db()->GetReservation(conflict.number);
    record.insert(key, typed);
    QCOMPARE(guest ? db()->UpdateGast(record) : db()->UpdateReservation(record, 0), conflict.number);
    m_station->applyServerChanges();

    QMap<QString, QStringList> rows;
    bool headersWhole = false;
    openListed(conflict, [&](QWidget *modal) {
        auto *table = modal->findChild<QTableWidget *>("tableWidgetChanges");
        if (!table || !rows.isEmpty())
            return;
        for (int row = 0; row < table->rowCount(); ++row)
            rows.insert(table->item(row, 1)->text(), {table->item(row, 3)->text(), table->item(row, 4)->text()});
        // Every header reads whole, with no column beyond the window.
        const QHeaderView *header = table->horizontalHeader();
        headersWhole = header->length() <= table->viewport()->width();
        for (int column = 0; column < table->columnCount(); ++column)
            headersWhole &= header->sectionSize(column) >= header->sectionSizeHint(column);
        look(modal, QString("%1-yoursnow-%2").arg(language, guest ? "guest" : "res"));
        modal->findChild<QPushButton *>(keepMine ? "pushButtonOverwrite" : "pushButtonTakeTheirs")->click();
    });
    const QString remark = guest ? clGuestMerge::tr("Remarks") : clReservationChanges::tr("Remark");
    QCOMPARE(rows.value(remark), QStringList({"desk2: wants the lower bed", "here: pays by card"}));
    // The other desk's value is told as changed there, under the value both
    // choices store now.
    QCOMPARE(rows.value(field), QStringList({shown, shown}));
    QCOMPARE(rows.size(), 2);
    QVERIFY(headersWhole);
    const QString table = guest ? "tgast WHERE gast_id=?" : "treservation WHERE res_nr=?";
    const auto stored = [&](const QString &column) {
        return m_station->serverValue(QString("SELECT %1 FROM %2").arg(column, table), {conflict.number}).toString();
    };
    QCOMPARE(stored(guest ? "bemerkungen" : "bemerkung"), rows.value(remark).at(keepMine ? 1 : 0));
    QCOMPARE(stored(key), typed);
}

void tst_conflictnotices::guestKeptAsItsColumnShowed_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("offline");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("kept");
    QTest::newRow("de") << "de" << "Ausweisnummer" << "P100" << "P777" << false << "";
    QTest::newRow("en") << "en" << "Document number" << "P100" << "P777" << false << "";
    // Kept: the server then holds what the column showed, field by field,
    // also with the number typed back to the one both desks started from,
    // or emptied offline here (nothing typed after the listing).
    QTest::newRow("en, kept") << "en" << "Document number" << "P100" << "P777" << true << "P777";
    QTest::newRow("en, typed back, kept") << "en" << "Document number" << "P100" << "P100" << true << "P100";
    QTest::newRow("en, emptied here, kept") << "en" << "Document number" << "" << "" << true << "";
}

// Another desk changed a guest's remark and document number while this
// station changed the remark offline; after the replay listed that, the
// user here types another document number. The choice's table shows, under
// each button, what it stores now: both keep the number typed last.
// A guest's document number changed at both desks, typed again here after
// the listing (also back to where both started, or not at all after this
// station emptied it offline): the column shows what each button stores, and
// the server holds, field by field, what "Yours" showed once it is kept.
void tst_conflictnotices::guestKeptAsItsColumnShowed()
{
    QFETCH(QString, language);
    QFETCH(QString, field);
    QFETCH(QString, offline);
    QFETCH(QString, typed);
    QFETCH(bool, keep);
    QFETCH(QString, kept);
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    const int guestNr = guestStoredOnline("Jetztgast");
    clDict guest = db()->GetGast(guestNr);
    guest.insert("bemerkungen", "desk2: wants the lower bed");
    guest.insert("pass_nummer", "P555");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", guest)));
    guest = db()->GetGast(guestNr);
    m_station->goOffline("internet down");
    guest.insert("bemerkungen", "here: pays by card");
    guest.insert("pass_nummer", offline);
    QVERIFY(db()->UpdateGast(guest) != 0);
    QVERIFY(m_station->reconnect());
    const clOfflineConflict conflict = listed(clOfflineConflict::GuestChange);
    QVERIFY(conflict.id > 0);
    guest = db()->GetGast(guestNr);
    if (!typed.isEmpty()) {
        guest.insert("pass_nummer", typed);
        QCOMPARE(db()->UpdateGast(guest), guestNr);
    }
    m_station->applyServerChanges();

    QList<QStringList> rows;
    openListed(conflict, [&](QWidget *modal) {
        auto *table = modal->findChild<QTableWidget *>("tableWidgetChanges");
        if (!table)
            return;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList texts;
            for (int column = 1; column < table->columnCount(); ++column)
                texts << table->item(row, column)->text();
            rows << texts;
        }
        look(modal, language + "-guestkept-column");
        if (keep)
            QTest::mouseClick(modal->findChild<QPushButton *>("pushButtonOverwrite"), Qt::LeftButton);
        else
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    if (keep) {
        const QStringList stored = {
            m_station->serverValue("SELECT pass_nummer FROM tgast WHERE gast_id=?", {guestNr}).toString(),
            m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestNr}).toString()};
        QStringList yours = {kept, "here: pays by card"};
        for (const QStringList &row : qAsConst(rows)) {
            if (row.value(0) == field)
                yours[0] = row.value(3);
        }
        QCOMPARE(stored, yours);
        QCOMPARE(stored, QStringList({kept, "here: pays by card"}));
        return;
    }
    const QStringList remark = {clGuestMerge::tr("Remarks"), "online", "desk2: wants the lower bed",
                                "here: pays by card"};
    // The other desk's number is told as changed there, under the number
    // both choices store now.
    const QStringList document = {field, "P100", typed, typed};
    QCOMPARE(rows.size(), 2);
    QVERIFY2(rows.contains(remark) && rows.contains(document), qPrintable(rows.value(0).join(" | ") + " / "
                                                                            + rows.value(1).join(" | ")));
}

QTEST_MAIN(tst_conflictnotices)
#include "tst_conflictnotices.moc"
