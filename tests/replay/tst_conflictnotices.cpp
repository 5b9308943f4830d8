#include "DlgResolveConflicts.h"
#include "FaultInjector.h"
#include "SelvarinMainWindow.h"
#include "clDB.h"
#include "clMessageQuestion.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clReplayStation.h"
#include "clWholeWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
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

private:
    clDB *db() const { return m_station->db(); }
    int guestStoredOnline(const QString &name);
    clOfflineConflict listed(clOfflineConflict::Kind kind);
    clOfflineConflict duplicate();
    clOfflineConflict guestOverwritten();
    clOfflineConflict reopenedThere();
    clOfflineConflict guestKept();
    clOfflineConflict guestRefused();
    void look(QWidget *window, const QString &name);

    std::unique_ptr<clReplayStation> m_station;
    int m_round = 0;
    // What the notice of the entry just made must tell besides its title.
    QStringList m_named;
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
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<QListView *>("listViewConflicts");
    const int row = dialog.entries().indexOf(entry.title());
    QVERIFY2(row >= 0, qPrintable(dialog.entries().join('\n')));
    const QModelIndex index = list->model()->index(row, 0);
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

QTEST_MAIN(tst_conflictnotices)
#include "tst_conflictnotices.moc"
