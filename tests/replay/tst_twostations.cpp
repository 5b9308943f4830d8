#include "BookingServer.h"
#include "DbConnection.h"
#include "DlgEditReservation.h"
#include "DlgRecordChanges.h"
#include "DlgResolveConflicts.h"
#include "clConflictListEntry.h"
#include "FaultInjector.h"
#include "RequestJournal.h"
#include "ReservationSave.h"
#include "SelvarinMainWindow.h"
#include "SqlHelper.h"
#include "clAnswerScript.h"
#include "clCrossChange.h"
#include "clCurrentUser.h"
#include "clDecimalString.h"
#include "clDB.h"
#include "clEditorDriver.h"
#include "clGuestMerge.h"
#include "clOfflineBase.h"
#include "clKeyIndex.h"
#include "clMessageQuestion.h"
#include "clMovedCredit.h"
#include "clOfflineConflict.h"
#include "clProgramLanguage.h"
#include "clRecordNames.h"
#include "clReservationChanges.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "clTestProbes.h"
#include "clTestSeeds.h"
#include "moCommon.h"
#include "thEditResPersonenViewActions.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <QtTest>

namespace {
// The random day's CI seeds are 1 to this.
constexpr int ciSeedCount = 3;

// The entries the list holds besides the notices that this station's money
// stands as a credit on a stay cancelled there (read, not chosen).
int choicesLeft(clDB &db)
{
    int left = 0;
    for (const clOfflineConflict &entry : clOfflineConflict::all(db))
        left += entry.kind == clOfflineConflict::CreditOnCancelled ? 0 : 1;
    return left;
}
} // namespace

// Two stations of one hostel, both offline on the same day (the hostel's
// internet is down), work on the same reservation; when the server is back
// each replays its queue in a process of its own, in both orders, also
// killed while the server holds the answer to one of its requests. Nothing
// one station did is undone silently by the other: where their changes do
// not meet, the server holds both; where they do (the same field, or a
// cancellation and a change), the server keeps the first and the station
// that replays later lists its change as a conflict, none lost. Both
// replicas then hold what the server holds.
class tst_twostations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void sameDayOffline_data();
    void sameDayOffline();
    void keptAsideVersionByChoice_data();
    void keptAsideVersionByChoice();
    void choiceWithLostReplyChosenAgain_data();
    void choiceWithLostReplyChosenAgain();
    void sameNewGuest_data();
    void sameNewGuest();
    void twinGuestDetails_data();
    void twinGuestDetails();
    void groupCancellation_data();
    void groupCancellation();
    void memberThenGroupCancelled_data();
    void memberThenGroupCancelled();
    void paymentBeforeGroupCancellation_data();
    void paymentBeforeGroupCancellation();
    void paidMarkAfterMerge_data();
    void paidMarkAfterMerge();
    void netOfTheLongerStayAfterMerge_data();
    void netOfTheLongerStayAfterMerge();
    void guestOnBothStations_data();
    void guestOnBothStations();
    void guestChoiceAfterThirdChange_data();
    void guestChoiceAfterThirdChange();
    void overwrittenByServerWithoutHold_data();
    void overwrittenByServerWithoutHold();
    void overwrittenVersionChosen_data();
    void overwrittenVersionChosen();
    void paymentsAreFacts_data();
    void paymentsAreFacts();
    void paymentPaidAtBothDesksWaits_data();
    void paymentPaidAtBothDesksWaits();
    void keptPaymentMeetsThirdDesk_data();
    void keptPaymentMeetsThirdDesk();
    void storeMineAfterMerge_data();
    void storeMineAfterMerge();
    void bedConflictResend_data();
    void bedConflictResend();
    void sameBedOnBoth_data();
    void sameBedOnBoth();
    void sameBedTwiceOffline_data();
    void sameBedTwiceOffline();
    void repeatedAutumnHour_data();
    void repeatedAutumnHour();
    void editorOpenAcrossOffline();
    void lostReplyThenSecondEdit();
    void lostReplyThenPaymentAndCancellation();
    void paymentThenCancellationInterrupted_data();
    void paymentThenCancellationInterrupted();
    void groupMemberReopenedElsewhereIsTold_data();
    void groupMemberReopenedElsewhereIsTold();
    void groupCancellationResumedAfterMember_data();
    void groupCancellationResumedAfterMember();
    void takeTheirsAfterLostKeepMine_data();
    void takeTheirsAfterLostKeepMine();
    void creditAfterLostReopenNamesItsTime();
    void takeTheirsWithLostAnswerChosenAgain_data();
    void takeTheirsWithLostAnswerChosenAgain();
    void relistedEntryTakesEveryAnswer_data();
    void relistedEntryTakesEveryAnswer();
    void takeTheirsPutsBackOnlyTheDisputed_data();
    void takeTheirsPutsBackOnlyTheDisputed();
    void takeTheirsOfGuestPutsBackTheOther_data();
    void takeTheirsOfGuestPutsBackTheOther();
    void remarkReplacedByChoiceIsTold_data();
    void remarkReplacedByChoiceIsTold();
    void guestRemarkReplacedByChoiceIsTold_data();
    void guestRemarkReplacedByChoiceIsTold();
    void choiceShowsWhatKeepingStores();
    void choiceShowsWhatEachButtonStores_data();
    void choiceShowsWhatEachButtonStores();
    void editorQuestionShowsThePaymentTakingTheirsBooks();
    void guestEditorOpenAcrossOffline();
    void guestDeletionMeetsChange_data();
    void guestDeletionMeetsChange();
    void guestDeletionWithoutStampHolds_data();
    void guestDeletionWithoutStampHolds();
    void guestSavedThenDeletedMeetsChange_data();
    void guestSavedThenDeletedMeetsChange();
    void guestDeletionMeetsDeletion_data();
    void guestDeletionMeetsDeletion();
    void guestSavedMeetsDeletion_data();
    void guestSavedMeetsDeletion();
    void reservationNamesGuestDeletedThere_data();
    void reservationNamesGuestDeletedThere();
    void changeRefusedByServerIsListed_data();
    void changeRefusedByServerIsListed();
    void reopenedElsewhereIsTold();
    void cancelThenReopen();
    void reopenAfterPersonsNumberedThere();
    void removalKeptOverExtrasChangedThere_data();
    void removalKeptOverExtrasChangedThere();
    void removalsAtBothStationsLowerTheExtrasOnce();
    void randomDay_data();
    void randomDay();

private:
    struct Station
    {
        Station(const QString &stationName, const QString &stationChange)
            : name(stationName)
            , change(stationChange)
        {
        }

        QString name;
        QString change;
        QString folder = {};
        int cursor = 0;
    };

    clDB *db() const { return m_station->db(); }
    void extendCalendar(int rounds);
    int bookOnline(int round);
    QList<int> bookGroupOnline(int round);
    void joinGroup(const QList<int> &members);
    void offlineDay(Station &a, Station &b, QTemporaryDir &dir,
                    const std::function<void(const Station &)> &work);
    void change(int resNr, const QString &what);
    void replayInOrder(const Station &first, const Station &second, int killFirst = 0, int killSecond = 0,
                       bool secondWithoutHold = false);
    QVariant serverValue(int resNr, const QString &column);
    int serverPersons(int resNr);
    int serverPayments(int resNr);
    QString serverGuestValue(int guestNr, const QString &field);
    QList<clOfflineConflict> conflictsOf(Station &station);
    QList<clOfflineConflict> listedAfter(bool (*note)(clDB &), int number);
    void backOnline(Station &station);
    // The answer to the question about the kept change; reopen answers the
    // question whether to open a cancelled reservation again, or reopenKey,
    // when given, pressed on the real question.
    QStringList choose(const clOfflineConflict &conflict, int answer, int reopen = QMessageBox::No,
                       int reopenKey = 0);
    // The same in the real changes window, its button for answer clicked:
    // its rows as "where, field", each with before, the other station's and yours.
    QMap<QString, QStringList> chooseInWindow(const clOfflineConflict &conflict, int answer);
    void changeOnServer(int resNr, const QString &remark);
    void changeColumnOnServer(int resNr, const QString &column, const QVariant &value);
    void changeGuestOnServer(int guestNr, const QString &column, const QString &value);
    clGuestDict guestStoredOnline(const QString &name);
    // Desk2 stores the guest as loaded with its remark; false when it could not.
    bool guestRemarkAtDesk2(const clGuestDict &loaded, const QString &remark);
    // Deletes the guest as the guest windows do, from the version read
    // (base); the messages shown, and whether the deletion was taken.
    QStringList deleteGuestTold(int guestId, const clGuestDict &base, bool &taken);
    void compareWithServer(int resNr);
    // The entry of the record listed after this station's offline remark
    // met another station's ("guest": of a guest; "cancel": this station's
    // cancellation; "reopening": the other station cancelled), answered
    // "keep mine" with the answer lost; 0 when a step failed.
    int listedAfterLostKeepMine(const QString &what);
    // The key of the last request to endpoint the journal holds.
    QString lastKey(const QString &endpoint);
    // The records of one random day: three stays (the first two each
    // cancelled at one station and changed at the other, the third changed
    // at both), a group of two, and guests: one changed at both, two each
    // deleted at one station and changed at the other, two each deleted at
    // one station and booked at the other, and a twin made at both.
    struct Day
    {
        QList<int> stays;
        QList<int> group;
        int guest = 0;
        QList<int> deleted;
        QList<int> booked;
        // A guest both stations change alike, which the server cannot write
        // during the first station's interrupted replays.
        int refused = 0;
        // A guest one station changes offline while the hostel locks her:
        // the server refuses that station's change during its replay.
        int locked = 0;
        QString lockedAt;
        // A guest the station of the locked one changes after her: its save
        // waits in the queue behind the refused one.
        int behind = 0;
        // A new guest the other station enters offline and the server
        // refuses, with a booking made for her and a stay the server knows
        // (known) that she joins; the station and her name.
        QString newcomer;
        QString newcomerAt;
        int known = 0;
        // A stay the station that does not cancel the group joins offline
        // to a head it makes offline, then cancels that group.
        int joiner = 0;
        // A stay paid online on which station A takes money offline and
        // from which it moves a credit to another (taker), while a third
        // station books the same amount as the credit on it.
        int creditor = 0;
        int taker = 0;
        // A stay each station (A 0, B 1) deletes offline while a third
        // station changes it.
        QList<int> doomed;
        int round = 0;
        int round2 = 0;
        QString twinName;
        QString groupCanceller;
        // The stations that change the shared guest's card whatever they
        // draw (none: drawn only).
        QStringList cardAt;
        QMap<int, QDate> arrivals;
    };
    struct Touch;
    struct Base
    {
        QString remark;
        int extra = 0;
        QSet<int> beds;
        QDate arrival;
    };
    static Touch touchOf(const QStringList &edits, int resNr, const Day &day);
    static QString cancelledAnywayNote(const Touch &cancelling, const Base &base, const QString &theirs);
    static bool readsBackLostKeepMine(const clOfflineConflict &conflict, int lostTurn, int turn);
    static bool paysOn(const QStringList &edits, int resNr);
    int paymentsBooked(const QStringList &firstEdits, int resNr, const QMap<QString, QPair<int, int>> &answers,
                       const Day &day) const;
    QStringList randomEdits(QRandomGenerator &random, const QString &station, const Day &day);
    void runEdits(const QStringList &edits, const Day &day);
    static QString interruptedSend(const QVector<server::RequestJournal::Entry> &entries, int index,
                                   const QSet<int> &cancelledHere);
    void countInterrupted(int from, int expected, const QSet<int> &cancelledHere);
    void replayStationInterrupted(QRandomGenerator &random, Station &station, const QSet<int> &cancelledHere,
                                  bool cancelsGroup, bool madeGroup, int lockedGuest, const QString &newcomer,
                                  int creditor);
    void makeGroupOffline(const Day &day);
    void checkGroupMadeOffline(const Day &day);
    void moveCreditOffline(const Day &day);
    void checkCreditHeldBack(int creditor);
    void checkMovedCredit(const Day &day, const QMap<QString, QPair<int, int>> &answers);
    QList<qint64> serverPayments(int resNr, const QString &text);
    // One answer to an entry: its turn (as drawTurn's), the data send of the
    // choice whose reply is lost (0: none), and whether a third station
    // writes after a lost one.
    struct Step
    {
        int turn = 0;
        int lostSend = 0;
        bool third = false;
        // The choice's send is cut before the server reads it.
        bool unreached = false;
        // The data send of the choice the server refuses (0: none).
        int refused = 0;
    };
    // Answers laid down for entries, by record (recordOf), or by entry
    // (kind and number) for one entry of a record that has several.
    using Steps = QMap<QString, QList<Step>>;
    static Steps steeredAnswers(quint32 seed, const Day &day, bool aFirst);
    static Steps deletionAnswers(quint32 seed, const Day &day);
    static bool deletedBy(const QList<Step> &steps);
    void checkDoomed(quint32 seed, const Day &day, const QMap<QString, QPair<int, int>> &answers);
    // Checks what the answers given so far (by entry: kind and number)
    // stored of the entry's record.
    using StoredCheck = std::function<void(const QString &entry, const QMap<QString, QPair<int, int>> &answers)>;
    QMap<QString, QPair<int, int>> answerConflicts(QRandomGenerator &random, quint32 seed, Steps steered,
                                                   const StoredCheck &checkStored);
    QString serverFingerprint(const clOfflineConflict &conflict);
    QString serverWriter(const clOfflineConflict &conflict);
    QString serverStamp(const clOfflineConflict &conflict);
    void leaveReopenQuestion(const clOfflineConflict &conflict);
    void checkRefusalPassed(const QString &field, const QString &value);
    void answerRefusedGuest(const Day &day, const QStringList &edits);
    void answerRefusedNewcomer(const Day &day);
    void checkRefusedChoice(const clOfflineConflict &conflict, int turn, const QStringList &asked,
                            const QString &before, int from);
    QStringList openEntry(const clOfflineConflict &conflict, const clMessageAnswerProvider &answers);
    QPair<int, int> choiceSends(int from);
    static int drawTurn(QRandomGenerator &random, quint32 seed, const clOfflineConflict &conflict, int lostTurn,
                        bool afterLeft);
    bool thirdStationWrites(const clOfflineConflict &conflict);
    bool checkedWithoutRelisting(const clOfflineConflict &conflict, const QSet<int> &listedBefore);
    QSet<int> serverBeds(int resNr);
    QStringList serverPersonColumn(const QString &column, int resNr);
    QSet<qint64> serverPersonNumbers(int resNr);
    clDict atTablePrices(clDict record);
    QString tablePrice(int bedIndex, const QDate &night);
    void checkNet(int resNr, const QDate &arrival);
    void checkStay(int resNr, const Touch &first, const Touch &later, const QMap<QString, QPair<int, int>> &answers,
                   const Base &base);
    static QString guestEdit(const QStringList &edits, int guestNr, const QString &field);
    void checkSharedGuest(int guestNr, const QStringList &theirEdits, const QStringList &ownEdits, bool mine);
    void checkGuests(const Day &day, const QMap<QString, QStringList> &edits, const QString &first,
                     const QString &later, const QMap<QString, QPair<int, int>> &answers);
    void checkDayReach(quint32 seed);
    QStringList clearCardNumbers();
    QMap<QString, int> offlineReports();
    int serverExtra(int resNr);
    QString serverQuantity(int resNr, const QString &code);
    int bookAdultsWithExtras(int persons);
    void removeAsTheEditorDoes(int resNr, int index, const QString &typedTax = QString());
    void editorMeetsOtherStation(int resNr, int answer, bool payInEditor);
    void replayInterrupted(const QString &interruption, const QString &endpoint = "updatereservation.php");

    std::unique_ptr<clReplayStation> m_station;
    std::unique_ptr<clEditorDriver> m_editors;
    int m_round = 0;
    // The random day's records a third station changed between a lost
    // answer and the next choice, and the reservations an answer of this
    // station's had opened again or cancelled before that change.
    QSet<int> m_thirdReservations;
    QSet<int> m_thirdGuests;
    QSet<int> m_stateChangedBeforeThird;
    // Reservations a choice cancelled on the server though its answer was lost.
    QSet<int> m_cancelledByChoice;
    // Reservations whose kept version (or reopening) the server stored
    // though the answer was lost: the payments it booked stay, whatever
    // the next answer.
    QSet<int> m_keptByChoice;
};

void tst_twostations::initTestCase()
{
    m_station.reset(new clReplayStation);
    QVERIFY(m_station->isReady());
    m_editors.reset(new clEditorDriver(*m_station));
}

// Each round books six days after the last; the demo calendar ends before
// the rounds do, so it goes on, on the server and in the replica alike, with
// the groups of its last day, a few rounds ahead of the next test, however
// many tests and seeds run in one process.
void tst_twostations::extendCalendar(int rounds)
{
    const QString last = "SELECT datum_id, datum, id_zimmer_gr, id_preis_gr, id_zusatz_gr, id_online_gr"
                         " FROM tdatum ORDER BY datum DESC LIMIT 1";
    const clDict day = db()->QueryRecord(last);
    QDate date = QDate::fromString(day.value("datum").toString(), "yyyyMMdd");
    int id = db()->QueryValue("SELECT MAX(datum_id) FROM tdatum").toInt();
    const QString insert = "INSERT INTO tdatum (datum_id, datum, id_zimmer_gr, id_preis_gr, id_zusatz_gr,"
                           " id_online_gr) VALUES (?, ?, ?, ?, ?, ?)";
    while (date < m_station->firstDay().addDays(6 * rounds)) {
        date = date.addDays(1);
        const QVariantList values = {++id, date.toString("yyyyMMdd").toInt(), day.value("id_zimmer_gr"),
                                     day.value("id_preis_gr"), day.value("id_zusatz_gr"), day.value("id_online_gr")};
        QVERIFY(m_station->serverExec(insert, values));
        QVERIFY(db()->ExecSQL(insert, values));
    }
}

void tst_twostations::cleanupTestCase()
{
    m_editors.reset();
    m_station.reset();
}

void tst_twostations::init()
{
    QVERIFY(m_station->prepareTest());
    // A test may end with a choice listed again; the next starts without.
    db()->ExecSQL("DELETE FROM ltconflict");
    // No test takes more than a few rounds.
    extendCalendar(m_round + 8);
}

// Three persons for five nights, far from every other round's beds.
int tst_twostations::bookOnline(int round)
{
    clDict record = m_station->newRecord(0, 3, 6 * round, 5);
    record.insert("bemerkung", "booked online");
    return db()->UpdateReservation(record, 0);
}

// The three persons and, on two more beds, a second reservation of the same group.
QList<int> tst_twostations::bookGroupOnline(int round)
{
    clDict record = m_station->newRecord(4, 2, 6 * round, 5);
    record.insert("bemerkung", "booked online");
    const QList<int> members = {bookOnline(round), db()->UpdateReservation(record, 0)};
    joinGroup(members);
    return members;
}

// The first member heads the group, on the server and in the replica.
void tst_twostations::joinGroup(const QList<int> &members)
{
    const int parent = m_station->serverValue("SELECT reservation_id FROM treservation WHERE res_nr=?",
                                              {members.first()})
                           .toInt();
    for (int resNr : members) {
        m_station->serverExec("UPDATE treservation SET id_parent=? WHERE res_nr=?", {parent, resNr});
        db()->ExecSQL("UPDATE treservation SET id_parent=? WHERE res_nr=?", {parent, resNr});
    }
}

void tst_twostations::change(int resNr, const QString &what)
{
    clDict record = db()->GetReservation(resNr);
    if (what == "cancel") {
        QVERIFY(db()->StornoReservation(resNr, "guest called", record.value("last_update").toString()));
        return;
    }
    // Parts of one save, separated by ", "; "add person N" puts the person
    // into the station's bed N (3 without N), "add person N for P" at the price P.
    for (const QString &part : what.split(", ")) {
        if (part.startsWith("remark"))
            record.insert("bemerkung", part);
        if (part == "reopen")
            record.insert("status", 0);
        // The quantity of the hostel's first extra service.
        if (part.startsWith("extra ")) {
            QVERIFY(record.contains("z_anzahl0"));
            record.insert("z_anzahl0", part.mid(6).toInt());
        }
        if (part.endsWith("payment"))
            record = m_station->withPayment(record, "12.50", "paid offline");
        if (part.startsWith("pay "))
            record = m_station->withPayment(record, part.mid(4), "paid offline");
        if (part == "remove person")
            clDB::RemovePerson(record, 2);
        // "remove bed N": the person in the station's bed N.
        if (part.startsWith("remove bed ")) {
            const int bed = m_station->beds().at(part.section(' ', 2, 2).toInt());
            clKeyIndex i;
            while (record.contains("id_bett" + i.text()) && record.value("id_bett" + i.text()).toInt() != bed)
                i++;
            if (record.contains("id_bett" + i.text()))
                clDB::RemovePerson(record, i.number());
        }
        if (part.startsWith("add person")) {
            clKeyIndex i;
            while (record.contains("person_id" + i.text()))
                i++;
            const int bed = part == "add person" ? 3 : part.section(' ', 2, 2).toInt();
            db()->SetPersonBed(record, i.number(), m_station->beds().at(bed), 0, -1, 1, 0);
            // A new person, as the editor adds one.
            record.insert("person_id" + i.text(), 0);
            record.insert("preis" + i.text(), part.contains(" for ") ? part.section(' ', 4, 4) : QString("20.00"));
        }
        // A save that carries a net recomputed from the persons, whatever
        // was stored, as an editor once sent it.
        if (part == "net recomputed")
            record.insert("netto", clDB::SumPersonPrices(record));
        if (part == "lengthen stay") {
            const QDate arrival = QDate::fromString(record.value("ankunft").toString(), "yyyyMMdd");
            record.insert("dauer", 6);
            record.insert("abreise", arrival.addDays(6).toString("yyyyMMdd"));
        }
        if (part == "shorten stay") {
            const QDate arrival = QDate::fromString(record.value("ankunft").toString(), "yyyyMMdd");
            record.insert("dauer", 4);
            record.insert("abreise", arrival.addDays(4).toString("yyyyMMdd"));
        }
    }
    clDB::MarkPaid(record);
    QCOMPARE(db()->UpdateReservation(record, 0), resNr);
}

// Both start from the replica as it was when the internet went down; each
// station's day is kept as a replica file of its own. Each notes its own
// going offline: a copy of one station's note would be one report under one
// key, sent by two stations.
void tst_twostations::offlineDay(Station &a, Station &b, QTemporaryDir &dir,
                                 const std::function<void(const Station &)> &work)
{
    const QString start = dir.filePath("start.db");
    int cursor = 0;
    m_station->saveReplica(start, &cursor);
    for (Station *station : {&a, &b}) {
        station->folder = dir.filePath(station->name);
        QVERIFY(QDir().mkpath(station->folder));
        m_station->loadReplica(start, cursor);
        db()->SetValue("station_name", station->name + "_" + db()->CalcStationNameHash());
        m_station->goOffline("internet down");
        work(*station);
        m_station->saveReplica(station->folder + "/velmarquist.db", &station->cursor);
    }
}

// Each in a process of its own, killed first while the server holds the
// answer to its killFirst-th (killSecond-th) request when that is set; the
// second against a server that ignores the hold when secondWithoutHold.
void tst_twostations::replayInOrder(const Station &first, const Station &second, int killFirst, int killSecond,
                                    bool secondWithoutHold)
{
    if (killFirst > 0)
        QVERIFY(m_station->replayInChild(first.folder, killFirst));
    QVERIFY(m_station->replayInChildUntilEmpty(first.folder));
    m_station->faults().ignoreCrossChangeHold(secondWithoutHold);
    if (killSecond > 0)
        QVERIFY(m_station->replayInChild(second.folder, killSecond));
    QVERIFY(m_station->replayInChildUntilEmpty(second.folder));
    m_station->faults().ignoreCrossChangeHold(false);
}

QVariant tst_twostations::serverValue(int resNr, const QString &column)
{
    return m_station->serverValue(QString("SELECT %1 FROM treservation WHERE res_nr=?").arg(column), {resNr});
}

int tst_twostations::serverPersons(int resNr)
{
    return m_station
        ->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation=reservation_id"
                      " WHERE res_nr=?",
                      {resNr})
        .toInt();
}

int tst_twostations::serverPayments(int resNr)
{
    return m_station
        ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                      " WHERE res_nr=? AND text='paid offline'",
                      {resNr})
        .toInt();
}

// A column of the guest, or "detail" + type + "-" + field deciphered.
QString tst_twostations::serverGuestValue(int guestNr, const QString &field)
{
    if (!field.startsWith("detail"))
        return m_station->serverValue(QString("SELECT %1 FROM tgast WHERE gast_id=?").arg(field), {guestNr}).toString();
    const QStringList type = field.mid(6).split('-');
    return db()->Decrypt(m_station
                             ->serverValue(QString("SELECT feld%1 FROM tgastdetail WHERE id_gast=? AND id_detailtyp=?")
                                               .arg(type.at(1)),
                                           {guestNr, type.at(0).toInt()})
                             .toString());
}

// The station's replica after the update pass, and what it lists.
QList<clOfflineConflict> tst_twostations::conflictsOf(Station &station)
{
    m_station->loadReplica(station.folder + "/velmarquist.db", station.cursor);
    m_station->applyServerChanges();
    return clOfflineConflict::all(*db());
}

// What is listed of the record numbered number after note lists what it
// was told: the earlier rows' replacements are in the replicas too.
QList<clOfflineConflict> tst_twostations::listedAfter(bool (*note)(clDB &), int number)
{
    note(*db());
    QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    listed.erase(std::remove_if(listed.begin(), listed.end(),
                                [&](const clOfflineConflict &entry) { return entry.number != number; }),
                 listed.end());
    return listed;
}

void tst_twostations::backOnline(Station &station)
{
    conflictsOf(station);
    QVERIFY(m_station->reconnect());
}

// Opens the conflict in the conflict list and answers its question; the
// questions asked.
QStringList tst_twostations::choose(const clOfflineConflict &conflict, int answer, int reopen, int reopenKey)
{
    return openEntry(conflict, [&](const clMessageQuestion &question) {
        if (question.text.startsWith("ReopenCancelledReservation") && reopenKey) {
            clAnswerScript::pressInNextModal(reopenKey);
            return kShowTheRealBox;
        }
        if (question.text.startsWith("ReopenCancelledReservation"))
            return reopen;
        // A notice that holds a booking the server did not store is dropped
        // only by its Discard, the user's word that the booking is given up.
        if (conflict.holdsData())
            return int(QMessageBox::Discard);
        return question.buttons & QMessageBox::Save ? answer : int(QMessageBox::No);
    });
}

// Opens the entry in the conflict list; answers gives the answers to the
// questions it asks. The texts asked.
QStringList tst_twostations::openEntry(const clOfflineConflict &conflict, const clMessageAnswerProvider &answers)
{
    QStringList asked;
    setMessageAnswerProvider([&](const clMessageQuestion &question) {
        asked << question.text;
        return answers(question);
    });
    clConflictListEntry::open(conflict.title());
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });
    return asked;
}

// A third station changes the remark on the server, later than everything before.
void tst_twostations::changeOnServer(int resNr, const QString &remark)
{
    changeColumnOnServer(resNr, "bemerkung", remark);
}

// A third station changes a column of the reservation on the server.
void tst_twostations::changeColumnOnServer(int resNr, const QString &column, const QVariant &value)
{
    QVERIFY(m_station->serverExec(QString("UPDATE treservation SET %1=?, last_update=? WHERE res_nr=?").arg(column),
                                  {value, server::ReservationSave::changeStamp(), resNr}));
    QVERIFY(m_station->serverExec("INSERT OR REPLACE INTO sreschange (reservation_id, station_name)"
                                  " SELECT reservation_id, 'C' FROM treservation WHERE res_nr=?",
                                  {resNr}));
}

// A third station changes a column of the guest on the server, later than
// everything before.
void tst_twostations::changeGuestOnServer(int guestNr, const QString &column, const QString &value)
{
    QVERIFY(m_station->serverExec(QString("UPDATE tgast SET %1=?, last_change=? WHERE gast_id=?").arg(column),
                                  {value, server::ReservationSave::changeStamp(), guestNr}));
    QVERIFY(m_station->serverExec("INSERT OR REPLACE INTO sgastchange (gast_id, station_name) VALUES (?, 'C')",
                                  {guestNr}));
}

// A guest this station stored online, as the replica holds it after the
// update pass; name gets the round's number.
clGuestDict tst_twostations::guestStoredOnline(const QString &name)
{
    clGuestDict guest = {{"gast_id", 0}, {"name", name + QString::number(++m_round)}, {"vorname", "Ida"},
                         {"geburtsdatum", "19800808"}, {"pass_nummer", ""}, {"bemerkungen", "online"}};
    const int guestId = db()->UpdateGast(guest);
    if (guestId <= 0)
        return clGuestDict();
    m_station->applyServerChanges();
    return clOfflineBase::deciphered(*db(), clOfflineBase::guestWithCategories(*db(), guestId));
}

bool tst_twostations::guestRemarkAtDesk2(const clGuestDict &loaded, const QString &remark)
{
    clDict theirs = db()->withEncipheredFields(loaded);
    theirs.insert("bemerkungen", remark);
    return clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", theirs));
}

QStringList tst_twostations::deleteGuestTold(int guestId, const clGuestDict &base, bool &taken)
{
    QStringList told;
    setMessageAnswerProvider([&](const clMessageQuestion &question) {
        told << question.text;
        return int(QMessageBox::Ok);
    });
    taken = db()->DeleteGast(guestId, base);
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });
    return told;
}

// The replica holds the reservation as the server does: head, persons with
// their nights, payments, and no temporary number.
void tst_twostations::compareWithServer(int resNr)
{
    const QString persons = "SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation=reservation_id"
                            " WHERE res_nr=?";
    const QString nights = "SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                           " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?";
    const QString payments = "SELECT COUNT(*) || '/' || IFNULL(SUM(betrag), 0) FROM tzahlung"
                             " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?";
    for (const QString &sql : {persons, nights, payments})
        QCOMPARE(db()->QueryValue(sql, {resNr}).toString(), m_station->serverValue(sql, {resNr}).toString());
    for (const QString &column : QStringList{"status", "dauer", "bemerkung", "bezahlt"})
        QCOMPARE(db()->GetReservation(resNr).value(column).toString(), serverValue(resNr, column).toString());
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tzahlung WHERE zahlung_id<0").toInt(), 0);
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tperson WHERE person_id<0").toInt(), 0);
}

void tst_twostations::sameDayOffline_data()
{
    QTest::addColumn<QString>("changeA");
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<int>("killFirst");
    QTest::addColumn<int>("killSecond");
    // What the server holds afterwards: the remark's start, the state, the
    // persons, the nights, B's payment; and which station lists a conflict.
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("persons");
    QTest::addColumn<int>("nights");
    QTest::addColumn<int>("payments");
    QTest::addColumn<QString>("listedAt");

    QTest::newRow("cancellation, then remark and payment")
        << "cancel" << "remark B and payment" << true << 0 << 0 << "guest called" << 5 << 0 << 5 << 1 << "B";
    QTest::newRow("remark and payment, then cancellation")
        << "cancel" << "remark B and payment" << false << 0 << 0 << "remark B" << 0 << 3 << 5 << 1 << "A";
    QTest::newRow("cancellation, then remark and payment, killed")
        << "cancel" << "remark B and payment" << true << 2 << 3 << "guest called" << 5 << 0 << 5 << 1 << "B";
    QTest::newRow("remark and payment, then cancellation, killed")
        << "cancel" << "remark B and payment" << false << 2 << 3 << "remark B" << 0 << 3 << 5 << 1 << "A";
    QTest::newRow("added person, then remark")
        << "add person" << "remark B" << true << 0 << 0 << "remark B" << 0 << 4 << 5 << 0 << "";
    QTest::newRow("remark, then added person, killed")
        << "add person" << "remark B" << false << 3 << 2 << "remark B" << 0 << 4 << 5 << 0 << "";
    QTest::newRow("remark, then shorter stay")
        << "remark A" << "shorten stay" << true << 0 << 0 << "remark A" << 0 << 3 << 4 << 0 << "";
    QTest::newRow("shorter stay, then remark, killed")
        << "remark A" << "shorten stay" << false << 2 << 3 << "remark A" << 0 << 3 << 4 << 0 << "";
    QTest::newRow("same remark, A first")
        << "remark A" << "remark B" << true << 0 << 0 << "remark A" << 0 << 3 << 5 << 0 << "B";
    QTest::newRow("same remark, B first, killed")
        << "remark A" << "remark B" << false << 2 << 3 << "remark B" << 0 << 3 << 5 << 0 << "A";
    // Two saves at B: the replay's first send is held, the merged version
    // and the payments go as sends of their own; killed while the server
    // holds the answer of each in turn, the resumed replay never takes what
    // those sends stored for its own base.
    for (int kill : {3, 4, 5}) {
        QTest::newRow(qPrintable(QString("shorter stay, then remark and payment saved apart, killed at %1").arg(kill)))
            << "shorten stay" << "remark B; pay 30.00" << true << 0 << kill << "remark B" << 0 << 3 << 4 << 1 << "";
        QTest::newRow(qPrintable(QString("cancellation, then remark and payment saved apart, killed at %1").arg(kill)))
            << "cancel" << "remark B; pay 30.00" << true << 0 << kill << "guest called" << 5 << 0 << 5 << 1 << "B";
    }
}

void tst_twostations::sameDayOffline()
{
    QFETCH(QString, changeA);
    QFETCH(QString, changeB);
    QFETCH(bool, aFirst);
    QFETCH(int, killFirst);
    QFETCH(int, killSecond);
    QFETCH(QString, remark);
    QFETCH(int, status);
    QFETCH(int, persons);
    QFETCH(int, nights);
    QFETCH(int, payments);
    QFETCH(QString, listedAt);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", changeA}, b{"B", changeB};
    // Saves separated by "; " are saves of their own, each a queue row.
    offlineDay(a, b, dir, [&](const Station &station) {
        for (const QString &save : station.change.split("; "))
            change(resNr, save);
    });

    Station &first = aFirst ? a : b;
    Station &second = aFirst ? b : a;
    replayInOrder(first, second, killFirst, killSecond);

    QVERIFY2(serverValue(resNr, "bemerkung").toString().startsWith(remark),
             qPrintable(serverValue(resNr, "bemerkung").toString()));
    QCOMPARE(serverValue(resNr, "status").toInt(), status);
    QCOMPARE(serverPersons(resNr), persons);
    QCOMPARE(serverValue(resNr, "dauer").toInt(), nights);
    QCOMPARE(serverPayments(resNr), payments);

    for (Station *station : {&a, &b}) {
        const QList<clOfflineConflict> conflicts = conflictsOf(*station);
        const clDict replica = db()->GetReservation(resNr);
        QCOMPARE(replica.value("bemerkung").toString(), serverValue(resNr, "bemerkung").toString());
        QCOMPARE(replica.value("status").toInt(), status);
        QCOMPARE(replica.value("dauer").toInt(), nights);
        QCOMPARE(m_station->queueRows(), QStringList());
        QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltbase").toInt(), 0);
        if (station->name != listedAt) {
            QCOMPARE(conflicts.size(), 0);
            continue;
        }
        // Listed once, with this station's whole change.
        QCOMPARE(conflicts.size(), 1);
        const clOfflineConflict &conflict = conflicts.first();
        QCOMPARE(conflict.number, resNr);
        QCOMPARE(conflict.theirStation, (station == &a ? b : a).name);
        QCOMPARE(conflict.myStation, station->name);
        if (station->change == "cancel") {
            QCOMPARE(conflict.kind, clOfflineConflict::Cancellation);
            QCOMPARE(conflict.mine.value("status").toInt(), 5);
        } else {
            // A change that met a cancellation says so.
            const bool cancelledThere = (station == &a ? b : a).change == "cancel";
            QCOMPARE(conflict.kind, cancelledThere ? clOfflineConflict::CancelledThere : clOfflineConflict::Change);
            if (cancelledThere)
                QVERIFY(conflict.title().contains(conflict.theirStation));
            QVERIFY(conflict.mine.value("bemerkung").toString().startsWith("remark"));
            QCOMPARE(conflict.mine.contains("p_art0"), station->change.contains("pay"));
        }
        DlgResolveConflicts dialog;
        QVERIFY(dialog.entries().contains(conflict.title()));
    }
    backOnline(first);
}

void tst_twostations::keptAsideVersionByChoice_data()
{
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("persons");
    QTest::addColumn<bool>("thirdChange");
    QTest::addColumn<int>("reopen");
    // A key, when given, is pressed on the real reopen question instead.
    QTest::addColumn<int>("reopenKey");

    // Opened again, the other station's cancellation note stays in front of B's remark.
    QTest::newRow("change after a cancellation, reopened")
        << true << int(QMessageBox::Save) << 0 << "guest called" << 3 << false << int(QMessageBox::Yes) << 0;
    // Leaving the reopen question with No changes nothing: the entry stays.
    QTest::newRow("change after a cancellation, No on the reopen question")
        << true << int(QMessageBox::Save) << 5 << "guest called" << 0 << false << int(QMessageBox::No) << 0;
    QTest::newRow("cancellation after a change, stored")
        << false << int(QMessageBox::Save) << 5 << "guest called" << 0 << false << int(QMessageBox::No) << 0;
    QTest::newRow("cancellation after a change, dropped")
        << false << int(QMessageBox::Discard) << 0 << "remark B and payment" << 3 << false << int(QMessageBox::No) << 0;
    QTest::newRow("change after a cancellation, reopened after a third change")
        << true << int(QMessageBox::Save) << 0 << "third change" << 3 << true << int(QMessageBox::Yes) << 0;
    QTest::newRow("cancellation kept after a third change")
        << false << int(QMessageBox::Save) << 0 << "third change" << 3 << true << int(QMessageBox::No) << 0;
    QTest::newRow("change after a cancellation, kept cancelled")
        << true << int(QMessageBox::Discard) << 5 << "guest called" << 0 << false << int(QMessageBox::No) << 0;
    const auto keys = clAnswerScript::habitKeys();
    for (const auto &key : keys) {
        QTest::addRow("change after a cancellation, %s on the reopen question", key.second)
            << true << int(QMessageBox::Save) << 5 << "guest called" << 0 << false << 0 << key.first;
    }
}

// The station that replayed later opens its kept change in the conflict
// list, sees both versions and keeps its own (stored onto what the server
// holds now) or the other station's; the entry leaves the list. B's payment
// is on the server once in every case. A change a third station made
// meanwhile stays and the choice is listed again. Keeping a change over
// another station's cancellation opens the reservation again only when the
// user says so to the question of its own, which names that station; any
// other way out of that question changes nothing and the entry stays listed.
void tst_twostations::keptAsideVersionByChoice()
{
    QFETCH(bool, aFirst);
    QFETCH(int, answer);
    QFETCH(int, status);
    QFETCH(QString, remark);
    QFETCH(int, persons);
    QFETCH(bool, thirdChange);
    QFETCH(int, reopen);
    QFETCH(int, reopenKey);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", "cancel"}, b{"B", "remark B and payment"};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    Station &later = aFirst ? b : a;
    replayInOrder(aFirst ? a : b, later);

    const QList<clOfflineConflict> kept = conflictsOf(later);
    QCOMPARE(kept.size(), 1);
    QVERIFY(m_station->reconnect());
    if (thirdChange)
        changeOnServer(resNr, "third change");
    const QStringList asked = choose(kept.first(), answer, reopen, reopenKey);

    const bool reopenAsked = aFirst && answer == int(QMessageBox::Save);
    // Left cancelled with this station's payment on it, the desk is told of the credit besides.
    const int credits = asked.filter(QRegularExpression("^OfflineConflictCreditOnCancelled ")).size();
    QCOMPARE(asked.size() - credits, reopenAsked ? 2 : 1);
    QVERIFY(asked.first().contains("remark B and payment"));
    QVERIFY(asked.first().contains(kept.first().theirStation));
    if (reopenAsked) {
        QVERIFY2(asked.last().startsWith("ReopenCancelledReservation") && asked.last().contains(QString::number(resNr))
                     && asked.last().contains(kept.first().theirStation),
                 qPrintable(asked.last()));
        // Both versions named; the payment, booked either way, never among what No drops.
        QVERIFY2(asked.last().contains(kept.first().myStation)
                     && asked.last().contains(clOfflineConflict::timeText(kept.first().myTime))
                     && !asked.last().contains("paid offline"),
                 qPrintable(asked.last()));
    }
    QCOMPARE(serverValue(resNr, "status").toInt(), status);
    const QString stored = serverValue(resNr, "bemerkung").toString();
    QVERIFY2(stored.startsWith(remark), qPrintable(stored));
    QVERIFY(stored.count("cancelled by") <= 1);
    QVERIFY2(stored.contains("remark B and payment") || status == 5 || thirdChange, qPrintable(stored));
    QCOMPARE(serverPersons(resNr), persons);
    QCOMPARE(serverPayments(resNr), 1);
    // A third change is listed again against the version chosen, not
    // overwritten; a reopen question not answered Yes leaves the entry as it was.
    const bool notReopened = reopenAsked && reopen != int(QMessageBox::Yes);
    QList<clOfflineConflict> left = clOfflineConflict::all(*db());
    const auto credit = [](const clOfflineConflict &entry) { return entry.kind == clOfflineConflict::CreditOnCancelled; };
    QCOMPARE(int(std::count_if(left.cbegin(), left.cend(), credit)), credits);
    left.erase(std::remove_if(left.begin(), left.end(), credit), left.end());
    QCOMPARE(left.size(), thirdChange || notReopened ? 1 : 0);
    if (notReopened)
        QCOMPARE(left.first().mine, kept.first().mine);
    if (thirdChange) {
        QCOMPARE(left.first().kind, kept.first().kind);
        QCOMPARE(left.first().theirs.value("bemerkung").toString(), QString("third change"));
    }
}

void tst_twostations::choiceWithLostReplyChosenAgain_data()
{
    QTest::addColumn<QString>("changeA");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<int>("reopen");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("persons");

    QTest::newRow("change kept") << "remark A, add person 6" << true << "updatereservation.php"
                                 << int(QMessageBox::No) << 0 << "remark B and payment" << 5;
    QTest::newRow("cancellation kept") << "cancel" << false << "stornoreservation.php" << int(QMessageBox::No) << 5
                                       << "guest called" << 0;
    QTest::newRow("change kept, cancellation reopened")
        << "cancel" << true << "updatereservation.php" << int(QMessageBox::Yes) << 0 << "guest called" << 4;
}

// The station that replayed later keeps its version in the conflict list;
// the server stores it and the answer is lost, the station goes offline.
// Back online the entry is still listed, and the user keeps the version
// again: the same key goes, the server answers from its key store, and the
// entry leaves the list: the choice stored once (one cancellation note,
// each person once), the payment once, nothing listed against the
// station's own first send.
void tst_twostations::choiceWithLostReplyChosenAgain()
{
    QFETCH(QString, changeA);
    QFETCH(bool, aFirst);
    QFETCH(QString, endpoint);
    QFETCH(int, reopen);
    QFETCH(int, status);
    QFETCH(QString, remark);
    QFETCH(int, persons);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", changeA}, b{"B", "remark B and payment, add person 3"};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    Station &later = aFirst ? b : a;
    replayInOrder(aFirst ? a : b, later);
    const QList<clOfflineConflict> kept = conflictsOf(later);
    QCOMPARE(kept.size(), 1);
    QVERIFY(m_station->reconnect());

    // The first send is held (the other station changed it since the
    // base); the second stores the choice and its answer is lost, also to
    // the network worker's repeats.
    m_station->faults().commitThenClose(2, endpoint);
    server::FaultInjector::Fault closed;
    closed.kind = server::FaultInjector::Kind::CloseConnection;
    closed.times = 3;
    closed.endpoint = endpoint;
    closed.skip = 2;
    m_station->faults().add(closed);
    choose(kept.first(), int(QMessageBox::Save), reopen);
    m_station->faults().clear();
    QCOMPARE(serverValue(resNr, "status").toInt(), status);
    const QList<clOfflineConflict> still = clOfflineConflict::all(*db());
    QCOMPARE(still.size(), 1);
    QVERIFY(m_station->reconnect());
    choose(still.first(), int(QMessageBox::Save), reopen);

    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(serverValue(resNr, "status").toInt(), status);
    const QString stored = serverValue(resNr, "bemerkung").toString();
    QVERIFY2(stored.startsWith(remark), qPrintable(stored));
    // Opened again, the cancellation note stays, once.
    QCOMPARE(stored.count("guest called"), changeA == "cancel" ? 1 : 0);
    QVERIFY2(stored.contains("remark B and payment") || status == 5, qPrintable(stored));
    QVERIFY(stored.count("cancelled by") <= 1);
    QCOMPARE(serverPersons(resNr), persons);
    QCOMPARE(serverPayments(resNr), 1);
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltsent").toInt(), 0);
    m_station->applyServerChanges();
    compareWithServer(resNr);
}

void tst_twostations::sameNewGuest_data()
{
    QTest::addColumn<QString>("documentA");
    QTest::addColumn<QString>("documentB");
    QTest::addColumn<int>("guests");

    QTest::newRow("same document") << "C01X00T47" << "c01x00t47 " << 1;
    QTest::newRow("one without document") << "C01X00T47" << "" << 1;
    QTest::newRow("neither with a document") << "" << "" << 1;
    QTest::newRow("other documents") << "C01X00T47" << "D22Y11U58" << 2;
}

// Both stations enter the same guest offline and book a reservation for it.
// The later replay finds the guest the first one created: with agreeing
// documents both reservations name that one guest; with others a second
// guest is made and listed as a possible duplicate at the later station.
void tst_twostations::sameNewGuest()
{
    QFETCH(QString, documentA);
    QFETCH(QString, documentB);
    QFETCH(int, guests);

    const int round = ++m_round;
    const QString name = QString("Doppelgast%1").arg(round);
    const QString arrival = m_station->firstDay().addDays(6 * round).toString("yyyyMMdd");
    QTemporaryDir dir;
    Station a{"A", documentA}, b{"B", documentB};
    offlineDay(a, b, dir, [&](const Station &station) {
        clDict guest = {{"gast_id", 0}, {"name", name}, {"vorname", "Eva"}, {"geburtsdatum", "19900101"},
                        {"pass_nummer", station.change}, {"id_land", 0}};
        const int guestNr = db()->UpdateGast(guest);
        QVERIFY(guestNr < 0);
        clDict record = m_station->newRecord(station.name == "A" ? 0 : 3, 1, 6 * round, 2, guestNr);
        QVERIFY(db()->UpdateReservation(record, 0) < 0);
    });
    replayInOrder(a, b);

    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name=?", {name}).toInt(), guests);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE ankunft=?", {arrival}).toInt(), 2);
    QCOMPARE(m_station->serverValue("SELECT COUNT(DISTINCT id_gast) FROM treservation WHERE ankunft=?", {arrival})
                 .toInt(),
             guests);
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(DISTINCT p.id_gast) FROM tperson p JOIN treservation r"
                               " ON p.id_reservation=r.reservation_id WHERE r.ankunft=?",
                               {arrival})
                 .toInt(),
             guests);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation r JOIN tgast g ON g.gast_id=r.id_gast"
                                    " WHERE r.ankunft=? AND g.name=?",
                                    {arrival, name})
                 .toInt(),
             2);

    QCOMPARE(conflictsOf(a).size(), 0);
    const QList<clOfflineConflict> listed = conflictsOf(b);
    QCOMPARE(listed.size(), guests - 1);
    if (!listed.isEmpty()) {
        QCOMPARE(listed.first().kind, clOfflineConflict::Duplicate);
        QCOMPARE(db()->GetGast(listed.first().number).value("pass_nummer").toString(), documentB);
        QCOMPARE(db()->GetGast(listed.first().other).value("pass_nummer").toString(), documentA);
    }
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE gast_id<0").toInt(), 0);
    backOnline(a);
}

void tst_twostations::twinGuestDetails_data()
{
    QTest::addColumn<QString>("phoneA");
    QTest::addColumn<QString>("phoneB");
    QTest::addColumn<QString>("remarkB");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("listed");

    QTest::newRow("details only at B") << "" << "0302222" << "vegetarian" << "0302222" << false;
    QTest::newRow("other phones") << "0301111" << "0302222" << "vegetarian" << "0301111" << true;
    QTest::newRow("the same phone") << "0301111" << "0301111" << "" << "0301111" << false;
}

// Both stations enter the same guest offline with their own details; B's
// replay links its guest to A's. B's details reach that guest field by
// field; a field both filled differently keeps A's value and is listed at B.
void tst_twostations::twinGuestDetails()
{
    QFETCH(QString, phoneA);
    QFETCH(QString, phoneB);
    QFETCH(QString, remarkB);
    QFETCH(QString, phone);
    QFETCH(bool, listed);

    const QString name = QString("Zwillingsgast%1").arg(++m_round);
    QTemporaryDir dir;
    Station a("A", phoneA), b("B", phoneB);
    offlineDay(a, b, dir, [&](const Station &station) {
        clDict guest = {{"gast_id", 0}, {"name", name}, {"vorname", "Jon"}, {"geburtsdatum", "19770303"},
                        {"pass_nummer", ""}, {"detail1-1", station.change},
                        {"bemerkungen", station.name == "B" ? remarkB : QString()}};
        QVERIFY(db()->UpdateGast(guest) < 0);
    });
    replayInOrder(a, b);

    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name=?", {name}).toInt(), 1);
    const int guestNr = m_station->serverValue("SELECT gast_id FROM tgast WHERE name=?", {name}).toInt();
    QCOMPARE(serverGuestValue(guestNr, "detail1-1"), phone);
    QCOMPARE(serverGuestValue(guestNr, "bemerkungen"), remarkB);
    QCOMPARE(conflictsOf(a).size(), 0);
    const QList<clOfflineConflict> conflicts = conflictsOf(b);
    QCOMPARE(db()->GetGast(guestNr).value("detail1-1").toString(), phone);
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(conflicts.size(), listed ? 1 : 0);
    if (listed) {
        QCOMPARE(conflicts.first().kind, clOfflineConflict::GuestChange);
        QCOMPARE(conflicts.first().theirs.value("detail1-1").toString(), phoneA);
        QCOMPARE(conflicts.first().mine.value("detail1-1").toString(), phoneB);
        QCOMPARE(conflicts.first().theirStation, a.name);
    }
    backOnline(a);
}

void tst_twostations::groupCancellation_data()
{
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<int>("killFirst");
    QTest::addColumn<int>("killSecond");
    QTest::addColumn<bool>("holdIgnored");

    QTest::newRow("group cancellation, then remark and payment") << "remark B and payment" << true << 0 << 0 << false;
    QTest::newRow("remark and payment, then group cancellation") << "remark B and payment" << false << 0 << 0 << false;
    QTest::newRow("group cancellation, then remark and payment, killed") << "remark B and payment" << true << 2 << 2 << false;
    QTest::newRow("remark and payment, then group cancellation, killed") << "remark B and payment" << false << 2 << 2 << false;
    QTest::newRow("group cancellation, then a new member") << "new member" << true << 0 << 0 << false;
    QTest::newRow("a new member, then group cancellation") << "new member" << false << 0 << 0 << false;
    QTest::newRow("remark and payment, then group cancellation, server without the hold")
        << "remark B and payment" << false << 0 << 0 << true;
}

// A cancels a group of two offline; B changes the second member's remark and
// adds a payment, or books a third member. Whichever replays later, the
// other's work stays, and B's payment reaches the server in any case: after the cancellation B's change is listed at B (a
// new member is simply booked); after B's work the member stays booked
// with it, the rest of the group is cancelled, and A lists the member's
// cancellation.
void tst_twostations::groupCancellation()
{
    QFETCH(QString, changeB);
    QFETCH(bool, aFirst);
    QFETCH(int, killFirst);
    QFETCH(int, killSecond);
    QFETCH(bool, holdIgnored);

    const int round = ++m_round;
    QList<int> group = bookGroupOnline(round);
    const int member = group.last();
    QVERIFY(group.first() > 0 && member > 0);
    const int parent = serverValue(group.first(), "id_parent").toInt();
    QTemporaryDir dir;
    Station a{"A", "cancel group"}, b{"B", changeB};
    offlineDay(a, b, dir, [&](const Station &station) {
        if (station.name == "A") {
            QVERIFY(db()->StornoGroupReservation(group.first(), "group cancelled"));
        } else if (station.change == "new member") {
            clDict record = m_station->newRecord(8, 1, 6 * round, 5);
            record.insert("id_parent", parent);
            QVERIFY(db()->UpdateReservation(record, 0) < 0);
        } else {
            change(member, station.change);
        }
    });
    Station &first = aFirst ? a : b;
    Station &second = aFirst ? b : a;
    replayInOrder(first, second, killFirst, killSecond, holdIgnored);

    const bool newMember = changeB == "new member";
    const bool memberKept = !newMember && !aFirst && !holdIgnored;
    QCOMPARE(serverValue(group.first(), "status").toInt(), 5);
    QVERIFY(serverValue(group.first(), "bemerkung").toString().startsWith("group cancelled"));
    QCOMPARE(serverPersons(group.first()), 0);
    QCOMPARE(serverValue(member, "status").toInt(), memberKept ? 0 : 5);
    QVERIFY(serverValue(member, "bemerkung").toString().startsWith(memberKept ? "remark B" : "group cancelled"));
    QCOMPARE(serverPersons(member), memberKept ? 2 : 0);
    QCOMPARE(serverPayments(member), newMember ? 0 : 1);
    int listed = newMember ? 0 : member;
    if (newMember) {
        const int newcomer = m_station
                                 ->serverValue("SELECT res_nr FROM treservation WHERE id_parent=? AND res_nr NOT IN (?, ?)",
                                               {parent, group.first(), member})
                                 .toInt();
        QVERIFY(newcomer > 0);
        QCOMPARE(serverValue(newcomer, "status").toInt(), 0);
        QCOMPARE(serverPersons(newcomer), 1);
        group << newcomer;
        listed = aFirst ? 0 : newcomer;
    }

    for (Station *station : {&a, &b}) {
        const QList<clOfflineConflict> conflicts = conflictsOf(*station);
        for (int resNr : qAsConst(group)) {
            const clDict replica = db()->GetReservation(resNr);
            QCOMPARE(replica.value("status").toInt(), serverValue(resNr, "status").toInt());
            QCOMPARE(replica.value("bemerkung").toString(), serverValue(resNr, "bemerkung").toString());
        }
        QCOMPARE(m_station->queueRows(), QStringList());
        QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltbase").toInt(), 0);
        QCOMPARE(conflicts.size(), listed > 0 && station == &second ? 1 : 0);
        if (conflicts.isEmpty())
            continue;
        QCOMPARE(conflicts.first().number, listed);
        QCOMPARE(conflicts.first().mine.value("status").toInt(), aFirst ? 0 : 5);
        if (holdIgnored) {
            // What the group's cancellation overwrote is listed, and taken
            // it is booked again: B's remark, persons and payment.
            QCOMPARE(conflicts.first().kind, clOfflineConflict::Overwritten);
            QCOMPARE(conflicts.first().theirs.value("bemerkung").toString(), changeB);
            QCOMPARE(conflicts.first().theirStation, QString("B"));
            QVERIFY(m_station->reconnect());
            choose(conflicts.first(), int(QMessageBox::Discard));
            QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
            QCOMPARE(serverValue(member, "status").toInt(), 0);
            QVERIFY2(serverValue(member, "bemerkung").toString().endsWith(changeB),
                     qPrintable(serverValue(member, "bemerkung").toString()));
            QCOMPARE(serverPersons(member), 2);
            QCOMPARE(serverPayments(member), 1);
            continue;
        }
        QCOMPARE(conflicts.first().kind,
                 aFirst ? clOfflineConflict::CancelledThere : clOfflineConflict::Cancellation);
        QCOMPARE(conflicts.first().theirStation, first.name);
        if (newMember)
            QVERIFY(DlgResolveConflicts().entries().contains(conflicts.first().title()));
    }
    backOnline(first);
}

void tst_twostations::memberThenGroupCancelled_data()
{
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<int>("killSecond");

    QTest::newRow("one station") << "" << true << 0;
    QTest::newRow("one station, killed") << "" << true << 2;
    QTest::newRow("after the other's remark and payment") << "remark B and payment" << false << 0;
    QTest::newRow("after the other's remark and payment, killed at the member")
        << "remark B and payment" << false << 1;
    QTest::newRow("after the other's remark and payment, killed at the group")
        << "remark B and payment" << false << 2;
    QTest::newRow("before the other's remark and payment") << "remark B and payment" << true << 0;
}

// A cancels the second member of a group of two offline, with a note of its
// own, and then the whole group; B changes that member's remark and takes a
// payment, or does nothing. The member's cancellation goes with its base and
// the hold, before the group's, whatever order the queue holds them in:
// met by B's change it is listed at A, and the member stays booked with B's
// remark; otherwise the member carries its own note once and no group note,
// the first member the group note once. B's payment is on the server once.
void tst_twostations::memberThenGroupCancelled()
{
    QFETCH(QString, changeB);
    QFETCH(bool, aFirst);
    QFETCH(int, killSecond);

    const QList<int> group = bookGroupOnline(++m_round);
    const int member = group.last();
    QVERIFY(group.first() > 0 && member > 0);
    QTemporaryDir dir;
    Station a("A", "cancel"), b("B", changeB);
    offlineDay(a, b, dir, [&](const Station &station) {
        if (station.name == "B") {
            if (!station.change.isEmpty())
                change(member, station.change);
            return;
        }
        change(member, "cancel");
        QVERIFY(db()->StornoGroupReservation(group.first(), "group cancelled"));
    });
    if (aFirst)
        replayInOrder(a, b, killSecond, 0);
    else
        replayInOrder(b, a, 0, killSecond);

    const bool changedAtB = !changeB.isEmpty();
    const bool memberKept = changedAtB && !aFirst;
    const QString first = serverValue(group.first(), "bemerkung").toString();
    QCOMPARE(serverValue(group.first(), "status").toInt(), 5);
    QVERIFY2(first.startsWith("group cancelled") && first.count("group cancelled") == 1, qPrintable(first));
    const QString remark = serverValue(member, "bemerkung").toString();
    QCOMPARE(serverValue(member, "status").toInt(), memberKept ? 0 : 5);
    QVERIFY2(remark.startsWith(memberKept ? "remark B" : "guest called"), qPrintable(remark));
    QVERIFY2(remark.count("guest called") == (memberKept ? 0 : 1), qPrintable(remark));
    QVERIFY2(!remark.contains("group cancelled"), qPrintable(remark));
    QCOMPARE(serverPersons(member), memberKept ? 2 : 0);
    QCOMPARE(serverPayments(member), changedAtB ? 1 : 0);

    const QList<clOfflineConflict> atA = conflictsOf(a);
    compareWithServer(member);
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(atA.size(), memberKept ? 1 : 0);
    if (memberKept) {
        QCOMPARE(atA.first().number, member);
        QCOMPARE(atA.first().kind, clOfflineConflict::Cancellation);
    }
    const QList<clOfflineConflict> atB = conflictsOf(b);
    QCOMPARE(atB.size(), changedAtB && aFirst ? 1 : 0);
    if (!atB.isEmpty()) {
        QCOMPARE(atB.first().number, member);
        QCOMPARE(atB.first().kind, clOfflineConflict::CancelledThere);
    }
    backOnline(a);
}

void tst_twostations::paymentBeforeGroupCancellation_data()
{
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<int>("killSecond");
    QTest::addColumn<int>("status");

    QTest::newRow("alone") << "" << 0 << 5;
    QTest::newRow("alone, killed") << "" << 2 << 5;
    QTest::newRow("after the other's remark") << "remark B" << 0 << 0;
}

// A takes a payment for a group member and then cancels the group offline;
// B changes the member's remark or nothing. The payment is on the server
// once, the member cancelled or, changed at B, left booked and listed at A.
void tst_twostations::paymentBeforeGroupCancellation()
{
    QFETCH(QString, changeB);
    QFETCH(int, killSecond);
    QFETCH(int, status);

    const QList<int> group = bookGroupOnline(++m_round);
    const int member = group.last();
    QTemporaryDir dir;
    Station a("A", "pay 12.50"), b("B", changeB);
    offlineDay(a, b, dir, [&](const Station &station) {
        if (station.name == "B") {
            if (!station.change.isEmpty())
                change(member, station.change);
            return;
        }
        change(member, station.change);
        QVERIFY(db()->StornoGroupReservation(group.first(), "group cancelled"));
    });
    replayInOrder(b, a, 0, killSecond);

    QCOMPARE(serverPayments(member), 1);
    QCOMPARE(serverValue(member, "status").toInt(), status);
    QCOMPARE(serverValue(group.first(), "status").toInt(), 5);
    QCOMPARE(conflictsOf(b).size(), 0);
    const QList<clOfflineConflict> listed = conflictsOf(a);
    QCOMPARE(listed.size(), status == 5 ? 0 : 1);
    compareWithServer(member);
    backOnline(b);
}

void tst_twostations::paidMarkAfterMerge_data()
{
    QTest::addColumn<QString>("changeA");
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<int>("persons");
    QTest::addColumn<bool>("paid");

    // Three persons for five nights at 20.00 are 300.00.
    QTest::newRow("paid in full, then a person added") << "pay 300.00" << "add person" << true << 4 << false;
    QTest::newRow("a person added, then paid in full") << "pay 300.00" << "add person" << false << 4 << false;
    QTest::newRow("a person removed, then paid for two") << "remove person" << "pay 200.00" << true << 2 << true;
    QTest::newRow("paid for two, then a person removed") << "remove person" << "pay 200.00" << false << 2 << true;
}

// Each station marks the reservation paid or not by what it saw; the server
// and both replicas hold the mark of the persons and payments of both.
void tst_twostations::paidMarkAfterMerge()
{
    QFETCH(QString, changeA);
    QFETCH(QString, changeB);
    QFETCH(bool, aFirst);
    QFETCH(int, persons);
    QFETCH(bool, paid);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", changeA}, b{"B", changeB};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    replayInOrder(aFirst ? a : b, aFirst ? b : a);

    QCOMPARE(serverPersons(resNr), persons);
    QCOMPARE(serverPayments(resNr), 1);
    QCOMPARE(serverValue(resNr, "bezahlt").toBool(), paid);
    for (Station *station : {&a, &b}) {
        QCOMPARE(conflictsOf(*station).size(), 0);
        QCOMPARE(db()->GetReservation(resNr).value("bezahlt").toBool(), paid);
    }
    backOnline(a);
}

void tst_twostations::netOfTheLongerStayAfterMerge_data()
{
    QTest::addColumn<bool>("aFirst");
    QTest::newRow("the payment replayed first") << true;
    QTest::newRow("the longer stay replayed first") << false;
}

// The net stored a cent off its persons' prices (older data). Station A only
// takes a payment, with the net recomputed; station B lengthens the stay to
// six nights. The server and both replicas hold the net of six nights: the
// merge computes it from the persons and nights it merged, never takes
// either station's figure.
void tst_twostations::netOfTheLongerStayAfterMerge()
{
    QFETCH(bool, aFirst);
    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    for (const bool server : {true, false}) {
        const QString sql = "UPDATE treservation SET netto='299.99' WHERE res_nr=?";
        QVERIFY(server ? m_station->serverExec(sql, {resNr}) : db()->ExecSQL(sql, {resNr}));
    }
    QTemporaryDir dir;
    Station a{"A", "pay 50.00, net recomputed"}, b{"B", "lengthen stay, net recomputed"};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    replayInOrder(aFirst ? a : b, aFirst ? b : a);

    QCOMPARE(serverValue(resNr, "dauer").toInt(), 6);
    QCOMPARE(serverValue(resNr, "netto").toString(), QString("360.00"));
    QCOMPARE(serverPayments(resNr), 1);
    QCOMPARE(serverValue(resNr, "bezahlt").toBool(), false);
    for (Station *station : {&a, &b}) {
        QCOMPARE(conflictsOf(*station).size(), 0);
        QCOMPARE(db()->GetReservation(resNr).value("netto").toString(), QString("360.00"));
    }
    backOnline(a);
}

void tst_twostations::guestOnBothStations_data()
{
    QTest::addColumn<QString>("fieldA");
    QTest::addColumn<QString>("valueA");
    QTest::addColumn<QString>("fieldB");
    QTest::addColumn<QString>("valueB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<bool>("holdIgnored");

    QTest::newRow("remark, then card number")
        << "bemerkungen" << "note A" << "detail2-3" << "5555444433332222" << true << false;
    QTest::newRow("card number, then remark")
        << "bemerkungen" << "note A" << "detail2-3" << "5555444433332222" << false << false;
    QTest::newRow("phone, then document number") << "detail1-1" << "0301111" << "pass_nummer" << "P7" << true << false;
    QTest::newRow("same remark, A first") << "bemerkungen" << "note A" << "bemerkungen" << "note B" << true << false;
    QTest::newRow("same remark, B first") << "bemerkungen" << "note A" << "bemerkungen" << "note B" << false << false;
    QTest::newRow("same remark, server without the hold")
        << "bemerkungen" << "note A" << "bemerkungen" << "note B" << true << true;
}

// A guest the server knows is changed on both stations offline. Fields only
// one station changed are on the server after both replays; the same field
// keeps the first replay's value, the later station lists its version and
// stores it by choice; a server without the hold takes the later one, and
// that station lists what it overwrote. The card number stays enciphered,
// also in the version a station keeps of the guest.
void tst_twostations::guestOnBothStations()
{
    QFETCH(QString, fieldA);
    QFETCH(QString, valueA);
    QFETCH(QString, fieldB);
    QFETCH(QString, valueB);
    QFETCH(bool, aFirst);
    QFETCH(bool, holdIgnored);

    clDict guest = {{"gast_id", 0}, {"name", QString("Zweistationsgast%1").arg(++m_round)}, {"vorname", "Ida"},
                    {"geburtsdatum", "19851212"}, {"pass_nummer", ""}, {"bemerkungen", "online"},
                    {"detail1-1", "0301234"}, {"detail2-3", "4111111111111111"}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr > 0);
    QTemporaryDir dir;
    Station a{"A", fieldA}, b{"B", fieldB};
    offlineDay(a, b, dir, [&](const Station &station) {
        clDict record = db()->GetGast(guestNr);
        record.insert(station.change, station.name == "A" ? valueA : valueB);
        QCOMPARE(db()->UpdateGast(record), guestNr);
        QVERIFY(!db()->QueryValue("SELECT record FROM ltgastbase WHERE gast_id=?", {guestNr})
                     .toByteArray()
                     .contains("4111111111111111"));
    });
    Station &first = aFirst ? a : b;
    Station &second = aFirst ? b : a;
    replayInOrder(first, second, 0, 0, holdIgnored);

    const bool same = fieldA == fieldB;
    QMap<QString, QString> expected = {{"name", guest.value("name").toString()}, {"vorname", "Ida"},
                                       {"geburtsdatum", "19851212"}, {"pass_nummer", ""},
                                       {"bemerkungen", "online"}, {"detail1-1", "0301234"},
                                       {"detail2-3", "4111111111111111"}};
    expected.insert(fieldA, valueA);
    expected.insert(fieldB, same && aFirst != holdIgnored ? valueA : valueB);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(serverGuestValue(guestNr, it.key()), it.value());
    QVERIFY(m_station->serverValue("SELECT feld3 FROM tgastdetail WHERE id_gast=? AND id_detailtyp=2", {guestNr})
                .toString() != expected.value("detail2-3"));

    for (Station *station : {&a, &b}) {
        const QList<clOfflineConflict> conflicts = conflictsOf(*station);
        const clDict replica = db()->GetGast(guestNr);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(replica.value(it.key()).toString(), it.value());
        QCOMPARE(m_station->queueRows(), QStringList());
        QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltgastbase").toInt(), 0);
        QCOMPARE(conflicts.size(), same && station == &second ? 1 : 0);
    }
    if (!same) {
        backOnline(first);
        return;
    }
    const QList<clOfflineConflict> listed = conflictsOf(second);
    const clOfflineConflict &conflict = listed.first();
    QCOMPARE(conflict.number, guestNr);
    if (holdIgnored) {
        QCOMPARE(conflict.kind, clOfflineConflict::GuestOverwritten);
        QCOMPARE(conflict.mine.value("detail2-3").toString(), QString("4111111111111111"));
        QVERIFY(DlgResolveConflicts().entries().contains(conflict.title()));
        backOnline(first);
        return;
    }
    QCOMPARE(conflict.kind, clOfflineConflict::GuestChange);
    QCOMPARE(conflict.theirStation, first.name);
    QCOMPARE(conflict.theirs.value("bemerkungen").toString(), expected.value("bemerkungen"));
    const QString mine = aFirst ? valueB : valueA;
    QCOMPARE(conflict.mine.value("bemerkungen").toString(), mine);
    QCOMPARE(conflict.mine.value("detail2-3").toString(), QString("4111111111111111"));

    QVERIFY(m_station->reconnect());
    QStringList asked;
    setMessageAnswerProvider([&](const clMessageQuestion &question) {
        asked << question.text;
        return question.buttons & QMessageBox::Save ? int(QMessageBox::Save) : int(QMessageBox::No);
    });
    clConflictListEntry::open(conflict.title());
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().contains(mine));
    QCOMPARE(serverGuestValue(guestNr, "bemerkungen"), mine);
    QCOMPARE(serverGuestValue(guestNr, "detail2-3"), QString("4111111111111111"));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

void tst_twostations::guestChoiceAfterThirdChange_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<bool>("listedAgain");

    QTest::newRow("the same field") << "bemerkungen" << "third note" << true;
    QTest::newRow("another field") << "vorname" << "note B" << false;
}

// Both stations change a guest's remark offline; B replays later and lists
// its remark. Before B chooses its own version, a third station changes the
// guest. The choice never overwrites that change: a third remark stays and
// B's choice is listed again against it, naming the third station; a change
// of another field stays beside B's remark.
void tst_twostations::guestChoiceAfterThirdChange()
{
    QFETCH(QString, column);
    QFETCH(QString, remark);
    QFETCH(bool, listedAgain);

    clDict guest = {{"gast_id", 0}, {"name", QString("Drittgast%1").arg(++m_round)}, {"vorname", "Ida"},
                    {"geburtsdatum", "19851212"}, {"pass_nummer", ""}, {"bemerkungen", "online"},
                    {"detail2-3", "4111111111111111"}};
    const int guestNr = db()->UpdateGast(guest);
    QVERIFY(guestNr > 0);
    QTemporaryDir dir;
    Station a{"A", "note A"}, b{"B", "note B"};
    offlineDay(a, b, dir, [&](const Station &station) {
        clDict record = db()->GetGast(guestNr);
        record.insert("bemerkungen", station.change);
        QCOMPARE(db()->UpdateGast(record), guestNr);
    });
    replayInOrder(a, b);
    const QList<clOfflineConflict> listed = conflictsOf(b);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().kind, clOfflineConflict::GuestChange);
    QVERIFY(m_station->reconnect());
    const QString third = column == "bemerkungen" ? QString("third note") : QString("Ida Maria");
    changeGuestOnServer(guestNr, column, third);

    const QStringList asked = choose(listed.first(), int(QMessageBox::Save));
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().contains("note B"));
    QCOMPARE(serverGuestValue(guestNr, "bemerkungen"), remark);
    QCOMPARE(serverGuestValue(guestNr, column), third);
    QCOMPARE(serverGuestValue(guestNr, "detail2-3"), QString("4111111111111111"));
    const QList<clOfflineConflict> left = clOfflineConflict::all(*db());
    QCOMPARE(left.size(), listedAgain ? 1 : 0);
    if (listedAgain) {
        QCOMPARE(left.first().kind, clOfflineConflict::GuestChange);
        QCOMPARE(left.first().number, guestNr);
        QCOMPARE(left.first().theirs.value("bemerkungen").toString(), third);
        QCOMPARE(left.first().mine.value("bemerkungen").toString(), QString("note B"));
        QCOMPARE(left.first().theirStation, QString("C"));
        QVERIFY(DlgResolveConflicts().entries().contains(left.first().title()));
    }
    m_station->applyServerChanges();
    QCOMPARE(db()->GetGast(guestNr).value("bemerkungen").toString(), remark);
    QVERIFY(clearCardNumbers().isEmpty());
}

void tst_twostations::overwrittenByServerWithoutHold_data()
{
    QTest::addColumn<QString>("changeA");
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<int>("status");

    QTest::newRow("same remark") << "remark A" << "remark B" << true << "remark B" << 0;
    QTest::newRow("cancellation after remark and payment")
        << "cancel" << "remark B and payment" << false << "guest called" << 5;
}

// A server that does not hold a change made over another station's stores
// the later station's version; that station lists what it overwrote.
void tst_twostations::overwrittenByServerWithoutHold()
{
    QFETCH(QString, changeA);
    QFETCH(QString, changeB);
    QFETCH(bool, aFirst);
    QFETCH(QString, remark);
    QFETCH(int, status);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", changeA}, b{"B", changeB};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    Station &first = aFirst ? a : b;
    Station &second = aFirst ? b : a;
    replayInOrder(first, second, 0, 0, true);

    QVERIFY(serverValue(resNr, "bemerkung").toString().startsWith(remark));
    QCOMPARE(serverValue(resNr, "status").toInt(), status);
    QCOMPARE(conflictsOf(first).size(), 0);
    const QList<clOfflineConflict> listed = conflictsOf(second);
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(db()->GetReservation(resNr).value("status").toInt(), status);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().kind, clOfflineConflict::Overwritten);
    QCOMPARE(listed.first().number, resNr);
    QCOMPARE(listed.first().myStation, second.name);
    QCOMPARE(listed.first().mine.value("status").toInt(), status);
    DlgResolveConflicts dialog;
    QVERIFY(dialog.entries().contains(listed.first().title()));
    backOnline(first);
}

void tst_twostations::overwrittenVersionChosen_data()
{
    QTest::addColumn<QString>("changeA");
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<bool>("lostKeepMine");
    QTest::addColumn<int>("answer");

    QTest::newRow("change, other taken") << "remark A" << "remark B" << false << int(QMessageBox::Discard);
    QTest::newRow("change, other taken after a lost keep mine")
        << "remark A" << "remark B" << true << int(QMessageBox::Discard);
    QTest::newRow("change, kept") << "remark A" << "remark B" << false << int(QMessageBox::Save);
    QTest::newRow("cancellation, other taken")
        << "remark A, payment" << "cancel" << false << int(QMessageBox::Discard);
    QTest::newRow("cancellation, kept") << "remark A, payment" << "cancel" << false << int(QMessageBox::Save);
}

// A server without the check stored station B's offline change over station
// A's, and B lists what it overwrote. Taking the other version puts A's
// version back on the server (a cancellation is opened again with it, the
// cancellation note in front of A's remark, A's payment once); keeping B's
// leaves the server as it is, a cancellation's note once. Either way the
// entry goes and the replica holds what the server holds.
void tst_twostations::overwrittenVersionChosen()
{
    QFETCH(QString, changeA);
    QFETCH(QString, changeB);
    QFETCH(bool, lostKeepMine);
    QFETCH(int, answer);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", changeA}, b{"B", changeB};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    replayInOrder(a, b, 0, 0, true);
    const bool cancelled = changeB == "cancel";
    const QString remarkB = cancelled ? serverValue(resNr, "bemerkung").toString() : changeB;
    QCOMPARE(serverValue(resNr, "status").toInt(), cancelled ? 5 : 0);
    QList<clOfflineConflict> listed = conflictsOf(b);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().kind, clOfflineConflict::Overwritten);
    QCOMPARE(listed.first().theirs.value("bemerkung").toString(), QString("remark A"));
    QCOMPARE(listed.first().theirStation, QString("A"));
    QVERIFY(m_station->reconnect());

    if (lostKeepMine) {
        // The first send is held (the server stored B's version since the
        // base); the second stores it again, and its answer is lost.
        m_station->loseAnswer("updatereservation.php", 2);
        choose(listed.first(), int(QMessageBox::Save));
        m_station->faults().clear();
        listed = clOfflineConflict::all(*db());
        QCOMPARE(listed.size(), 1);
        QVERIFY(m_station->reconnect());
    }
    const QStringList asked = choose(listed.first(), answer);
    QVERIFY2(std::none_of(asked.cbegin(), asked.cend(),
                          [](const QString &text) { return text.startsWith("OfflineConflictNotStored"); }),
             qPrintable(asked.join(" / ")));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    const QString remark = serverValue(resNr, "bemerkung").toString();
    if (answer == int(QMessageBox::Save)) {
        QCOMPARE(serverValue(resNr, "status").toInt(), cancelled ? 5 : 0);
        QCOMPARE(remark, remarkB);
    } else {
        QCOMPARE(serverValue(resNr, "status").toInt(), 0);
        QVERIFY2(remark.endsWith("remark A"), qPrintable(remark));
        QCOMPARE(remark.startsWith("guest called"), cancelled);
        QCOMPARE(serverPersons(resNr), 3);
    }
    QCOMPARE(remark.count("guest called"), cancelled ? 1 : 0);
    QCOMPARE(serverPayments(resNr), cancelled ? 1 : 0);
    m_station->applyServerChanges();
    compareWithServer(resNr);
    backOnline(a);
}

void tst_twostations::paymentsAreFacts_data()
{
    QTest::addColumn<QStringList>("changesA");
    QTest::addColumn<QStringList>("changesB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<int>("killSecond");
    // The server's state and remark afterwards, where a conflict is listed,
    // and the state after the user there chose the other station's version.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("listedAt");

    const QStringList payThenCancel = {"pay 12.50", "cancel"};
    QTest::newRow("payment with a remark, after the other's cancellation")
        << QStringList{"cancel"} << QStringList{"remark B and payment"} << true << 0 << 5 << "guest called" << "B";
    QTest::newRow("payment with a remark, after the other's cancellation, killed")
        << QStringList{"cancel"} << QStringList{"remark B and payment"} << true << 2 << 5 << "guest called" << "B";
    QTest::newRow("payment, then cancellation") << payThenCancel << QStringList() << true << 0 << 5 << "guest called"
                                                << "";
    QTest::newRow("payment, then cancellation, killed")
        << payThenCancel << QStringList() << false << 2 << 5 << "guest called" << "";
    QTest::newRow("payment, then cancellation, after the other's remark")
        << payThenCancel << QStringList{"remark B"} << false << 0 << 0 << "remark B" << "A";
    QTest::newRow("payment, then cancellation, after the other's remark, killed")
        << payThenCancel << QStringList{"remark B"} << false << 2 << 0 << "remark B" << "A";
}

// A payment taken offline reaches the server with the station's replay,
// once, whatever the rest of its change meets: a cancellation at the other
// station, a cancellation on the same station afterwards, a change the
// other station made before that cancellation. Choosing the other version
// keeps it. Both replicas then hold the server's payments under its numbers.
void tst_twostations::paymentsAreFacts()
{
    QFETCH(QStringList, changesA);
    QFETCH(QStringList, changesB);
    QFETCH(bool, aFirst);
    QFETCH(int, killSecond);
    QFETCH(int, status);
    QFETCH(QString, remark);
    QFETCH(QString, listedAt);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", changesA.join(';')}, b{"B", changesB.join(';')};
    offlineDay(a, b, dir, [&](const Station &station) {
        for (const QString &what : (station.name == "A" ? changesA : changesB))
            change(resNr, what);
    });
    Station &first = aFirst ? a : b;
    Station &second = aFirst ? b : a;
    replayInOrder(first, second, 0, killSecond);

    QCOMPARE(serverValue(resNr, "status").toInt(), status);
    QVERIFY2(serverValue(resNr, "bemerkung").toString().startsWith(remark),
             qPrintable(serverValue(resNr, "bemerkung").toString()));
    QCOMPARE(serverPayments(resNr), 1);
    QCOMPARE(m_station->serverValue("SELECT betrag FROM tzahlung WHERE text='paid offline' AND id_reservation="
                                    "(SELECT reservation_id FROM treservation WHERE res_nr=?)",
                                    {resNr})
                 .toString(),
             QString("12.50"));
    for (Station *station : {&a, &b}) {
        const QList<clOfflineConflict> conflicts = conflictsOf(*station);
        compareWithServer(resNr);
        QCOMPARE(m_station->queueRows(), QStringList());
        QCOMPARE(conflicts.size(), station->name == listedAt ? 1 : 0);
    }
    if (listedAt.isEmpty()) {
        backOnline(first);
        return;
    }
    const QList<clOfflineConflict> listed = conflictsOf(second);
    QVERIFY(m_station->reconnect());
    choose(listed.first(), int(QMessageBox::Discard));
    QCOMPARE(choicesLeft(*db()), 0);
    QCOMPARE(serverValue(resNr, "status").toInt(), status);
    QCOMPARE(serverPayments(resNr), 1);
}

void tst_twostations::paymentPaidAtBothDesksWaits_data()
{
    QTest::addColumn<bool>("secondWithoutHold");
    // The server's update feed fails once when the second desk's replay asks.
    QTest::addColumn<bool>("feedFails");

    QTest::newRow("server that holds the save") << false << false;
    QTest::newRow("server of the older kind") << true << false;
    QTest::newRow("server of the older kind, its feed failing once") << true << true;
}

// Both desks take the same 12.50 for the same stay during the break. The
// first replay books it; the second desk's is the money booked there and
// waits in its list until the desk says, whatever kind of server it meets:
// the server holds one such payment until then, also when the read of its
// feed before the send failed once.
void tst_twostations::paymentPaidAtBothDesksWaits()
{
    QFETCH(bool, secondWithoutHold);
    QFETCH(bool, feedFails);
    if (secondWithoutHold && !clTestProbes::on("REPLAY_OLDER_SERVER"))
        QSKIP("run by its own test");

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", "pay 12.50"}, b{"B", "pay 12.50"};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    if (feedFails) {
        QVERIFY(m_station->replayInChildUntilEmpty(a.folder));
        m_station->faults().ignoreCrossChangeHold(true);
        m_station->faults().answerFailure(1, "getupdate.php");
        QVERIFY(m_station->replayInChildUntilEmpty(b.folder));
        m_station->faults().ignoreCrossChangeHold(false);
    } else {
        replayInOrder(a, b, 0, 0, secondWithoutHold);
    }

    QCOMPARE(serverPayments(resNr), 1);
    QCOMPARE(conflictsOf(b).size(), 1);
    backOnline(b);
}

void tst_twostations::keptPaymentMeetsThirdDesk_data()
{
    QTest::addColumn<bool>("older");
    // The third desk takes 12.50 on the stay as well, instead of its remark.
    QTest::addColumn<bool>("thirdPays");
    // An update pass brought the third desk's change before the choice, and
    // the replica notes where the server's feed stands, as the program's
    // pass does.
    QTest::addColumn<bool>("passBroughtIt");
    // The server's update feed fails once when asked.
    QTest::addColumn<bool>("feedFails");

    QTest::newRow("server that holds the save") << false << false << false << false;
    QTest::newRow("server of the older kind") << true << false << false << false;
    QTest::newRow("server of the older kind, the pass brought the remark") << true << false << true << false;
    QTest::newRow("server that holds the save, the third desk paid") << false << true << true << false;
    QTest::newRow("server of the older kind, the third desk paid") << true << true << false << false;
    QTest::newRow("server of the older kind, the pass brought the third desk's payment") << true << true << true
                                                                                          << false;
    QTest::newRow("server of the older kind, the third desk paid, the feed fails") << true << true << false << true;
}

// The second desk's 12.50 waits in its list; a third desk writes a remark
// on the stay, and then the desk keeps its payment from the list. The
// payment goes onto the third desk's version, whatever kind of server it
// meets: it is booked once, and that remark stays. Where the third desk
// took money there too, the desk's payment is not booked unasked: it waits
// in the list again, also when the update pass brought that money before
// the choice or the server's feed could not be read.
void tst_twostations::keptPaymentMeetsThirdDesk()
{
    QFETCH(bool, older);
    QFETCH(bool, thirdPays);
    QFETCH(bool, passBroughtIt);
    QFETCH(bool, feedFails);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", "pay 12.50"}, b{"B", "pay 12.50"};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    replayInOrder(a, b, 0, 0);
    const QList<clOfflineConflict> listed = conflictsOf(b);
    QCOMPARE(listed.size(), 1);
    clDict third = db()->GetReservation(resNr);
    if (thirdPays)
        third = m_station->withPayment(third, "12.50", "third desk");
    else
        third.insert("bemerkung", "third desk");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk3", "updatereservation.php", third)));
    m_station->faults().ignoreCrossChangeHold(older);
    QVERIFY(m_station->reconnect());
    if (passBroughtIt) {
        m_station->applyServerChanges();
        db()->SetValue("lastsync", m_station->serverValue("SELECT MAX(change_id) FROM schange").toString());
    }
    if (feedFails)
        m_station->faults().answerFailure(1, "getupdate.php");
    choose(listed.first(), int(QMessageBox::Save));
    m_station->faults().ignoreCrossChangeHold(false);

    if (thirdPays) {
        QCOMPARE(serverPayments(resNr), 1);
        QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON"
                                        " id_reservation=reservation_id WHERE res_nr=? AND text='third desk'",
                                        {resNr})
                     .toInt(),
                 1);
        QCOMPARE(clOfflineConflict::all(*db()).size(), 1);
        return;
    }
    QCOMPARE(serverValue(resNr, "bemerkung").toString(), QString("third desk"));
    QCOMPARE(serverPayments(resNr), 2);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
}

void tst_twostations::storeMineAfterMerge_data()
{
    QTest::addColumn<bool>("thirdChange");
    QTest::addColumn<int>("killSecond");

    QTest::newRow("stored") << false << 0;
    QTest::newRow("stored, killed") << false << 3;
    QTest::newRow("after a third change") << true << 0;
}

// A adds a person and changes the remark, B changes the remark, adds a
// person and a payment; B replays later and lists the remark. Keeping B's
// version stores B's remark and nothing else a second time: both added
// persons and B's payment once. A remark a third station stored meanwhile
// stays, and B's choice is listed again against it.
void tst_twostations::storeMineAfterMerge()
{
    QFETCH(bool, thirdChange);
    QFETCH(int, killSecond);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", "remark A, add person 6"}, b{"B", "remark B and payment, add person 3"};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    replayInOrder(a, b, 0, killSecond);

    QVERIFY(serverValue(resNr, "bemerkung").toString().startsWith("remark A"));
    QCOMPARE(serverPersons(resNr), 5);
    QCOMPARE(serverPayments(resNr), 1);
    const QList<clOfflineConflict> listed = conflictsOf(b);
    QCOMPARE(listed.size(), 1);
    QVERIFY(m_station->reconnect());
    if (thirdChange)
        changeOnServer(resNr, "third change");
    choose(listed.first(), int(QMessageBox::Save));

    QCOMPARE(serverValue(resNr, "bemerkung").toString(),
             QString(thirdChange ? "third change" : "remark B and payment"));
    QCOMPARE(serverPersons(resNr), 5);
    QCOMPARE(serverPayments(resNr), 1);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tbelegung JOIN tperson ON id_person=person_id"
                                    " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?",
                                    {resNr})
                 .toInt(),
             25);
    const QList<clOfflineConflict> left = clOfflineConflict::all(*db());
    QCOMPARE(left.size(), thirdChange ? 1 : 0);
    if (thirdChange) {
        QCOMPARE(left.first().theirs.value("bemerkung").toString(), QString("third change"));
        QCOMPARE(left.first().theirStation, QString("C"));
    }
    compareWithServer(resNr);
}

void tst_twostations::bedConflictResend_data()
{
    QTest::addColumn<int>("killSecond");

    QTest::newRow("replayed") << 0;
    QTest::newRow("killed at the merged send") << 2;
    QTest::newRow("killed at the second send") << 4;
}

// B shortens the stay and books another reservation into bed 3 offline; A
// adds a person in bed 3 and replays later. A's person waits in conflict on
// the server, and neither A's merged send nor its second send after the
// rest of its queue brings the five nights back.
void tst_twostations::bedConflictResend()
{
    QFETCH(int, killSecond);

    const int round = ++m_round;
    const int resNr = bookOnline(round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", "add person"}, b{"B", "shorten stay"};
    offlineDay(a, b, dir, [&](const Station &station) {
        change(resNr, station.change);
        clDict other = m_station->newRecord(3, 1, 6 * round, 5);
        if (station.name == "B")
            QVERIFY(db()->UpdateReservation(other, 0) < 0);
    });
    replayInOrder(b, a, 0, killSecond);

    QCOMPARE(serverValue(resNr, "dauer").toInt(), 4);
    QCOMPARE(serverPersons(resNr), 4);
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation=reservation_id"
                               " WHERE res_nr=? AND konflikt>0",
                               {resNr})
                 .toInt(),
             1);
    for (Station *station : {&a, &b}) {
        QCOMPARE(conflictsOf(*station).size(), 0);
        QCOMPARE(m_station->queueRows(), QStringList());
        QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltbase").toInt(), 0);
        compareWithServer(resNr);
    }
    backOnline(a);
}

void tst_twostations::sameBedOnBoth_data()
{
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<int>("persons");

    QTest::newRow("the same person, A first") << "add person 3" << true << 4;
    QTest::newRow("the same person, B first") << "add person 3" << false << 4;
    QTest::newRow("another price, A first") << "add person 3 for 25.00" << true << 4;
    QTest::newRow("another price, B first") << "add person 3 for 25.00" << false << 4;
}

// Both stations add a person to the same bed of one reservation. The same
// person is stored once; a person that differs is listed at the station
// that replays later. No person is left without nights.
void tst_twostations::sameBedOnBoth()
{
    QFETCH(QString, changeB);
    QFETCH(bool, aFirst);
    QFETCH(int, persons);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a("A", "add person 3"), b("B", changeB);
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    Station &first = aFirst ? a : b;
    Station &second = aFirst ? b : a;
    replayInOrder(first, second);

    QCOMPARE(serverPersons(resNr), persons);
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM tperson p JOIN treservation r ON p.id_reservation=r.reservation_id"
                               " WHERE r.res_nr=? AND NOT EXISTS (SELECT 1 FROM tbelegung WHERE id_person=p.person_id)",
                               {resNr})
                 .toInt(),
             0);
    const bool same = changeB == a.change;
    for (Station *station : {&a, &b}) {
        const QList<clOfflineConflict> conflicts = conflictsOf(*station);
        compareWithServer(resNr);
        QCOMPARE(conflicts.size(), !same && station == &second ? 1 : 0);
    }
    backOnline(first);
}

void tst_twostations::sameBedTwiceOffline_data()
{
    QTest::addColumn<QStringList>("saves");
    QTest::addColumn<int>("persons");

    QTest::newRow("added twice") << QStringList{"add person 4", "add person 4"} << 5;
    QTest::newRow("added, a person removed, added again")
        << QStringList{"add person 4", "remove person", "add person 4"} << 4;
}

// One station puts a person into the same bed of a reservation twice while
// offline. The later person waits in conflict on the bed, in the replica at
// once and on the server after the replay, and is listed there; the first
// keeps its nights. No person is left without nights.
void tst_twostations::sameBedTwiceOffline()
{
    QFETCH(QStringList, saves);
    QFETCH(int, persons);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    m_station->goOffline("internet down");
    for (const QString &save : saves)
        change(resNr, save);
    const QString inConflict = "SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation=reservation_id"
                               " WHERE res_nr=? AND konflikt=?";
    const QString withoutNights = "SELECT COUNT(*) FROM tperson p JOIN treservation r"
                                  " ON p.id_reservation=r.reservation_id WHERE r.res_nr=? AND p.konflikt=0"
                                  " AND NOT EXISTS (SELECT 1 FROM tbelegung WHERE id_person=p.person_id)";
    const QVariantList values = {resNr, m_station->beds().at(4)};
    QCOMPARE(db()->QueryValue(inConflict, values).toInt(), 1);
    QCOMPARE(db()->QueryValue(withoutNights, {resNr}).toInt(), 0);
    QVERIFY(m_station->reconnect());

    QCOMPARE(serverPersons(resNr), persons);
    QCOMPARE(m_station->serverValue(inConflict, values).toInt(), 1);
    QCOMPARE(m_station->serverValue(withoutNights, {resNr}).toInt(), 0);
    QCOMPARE(m_station->queueRows(), QStringList());
    m_station->applyServerChanges();
    compareWithServer(resNr);
    // The list names the reservation.
    const QStringList entries = DlgResolveConflicts().entries();
    QCOMPARE(entries.filter(QString::number(resNr)).size(), 1);
}

void tst_twostations::repeatedAutumnHour_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("held");
    // A server of the older kind, and the save books a payment: the station
    // reads the stay first and holds the save itself.
    QTest::addColumn<bool>("older");

    for (const bool older : {false, true}) {
        const char *kind = older ? ", a server of the older kind, a payment" : "";
        QTest::addRow("changed in the repeated hour after the version sent%s", kind)
            << "2026-10-25T02:50:00.000+02:00" << "2026-10-25T02:10:00.000+01:00" << true << older;
        QTest::addRow("the version sent is the later one%s", kind)
            << "2026-10-25T02:10:00.000+01:00" << "2026-10-25T02:50:00.000+02:00" << false << older;
        QTest::addRow("a stamp of an earlier version sent%s", kind)
            << "2026-10-24 12:00:00.000" << "2026-10-25T02:10:00.000+01:00" << true << older;
        QTest::addRow("a stamp of an earlier version stored%s", kind)
            << "2026-10-25T02:10:00.000+01:00" << "2026-10-24 12:00:00.000" << false << older;
    }
}

// Change stamps carry their offset and are compared as instants: in the
// hour the clocks turn back, a change made after the station's version
// holds the save although its local time reads earlier.
void tst_twostations::repeatedAutumnHour()
{
    QFETCH(QString, sent);
    QFETCH(QString, stored);
    QFETCH(bool, held);
    QFETCH(bool, older);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QVERIFY(m_station->serverExec("UPDATE treservation SET last_update=? WHERE res_nr=?", {stored, resNr}));
    QVERIFY(db()->ExecSQL("UPDATE treservation SET last_update=? WHERE res_nr=?", {stored, resNr}));
    clDict record = db()->GetReservation(resNr);
    if (older)
        record = m_station->withPayment(record, "12.50", "paid offline");
    record.insert("last_update", sent);
    record.insert("bemerkung", "autumn");
    m_station->faults().ignoreCrossChangeHold(older);
    QVERIFY(m_station->reconnect());
    clDict heldAnswer;
    const int result = db()->UpdateReservationUnlessChanged(record, heldAnswer);
    m_station->faults().ignoreCrossChangeHold(false);
    QCOMPARE(result, held ? 0 : resNr);
    QCOMPARE(heldAnswer.value("last_update").toString(), held ? stored : QString());
    QCOMPARE(serverValue(resNr, "bemerkung").toString(), QString(held ? "booked online" : "autumn"));
    QCOMPARE(serverPayments(resNr), older && !held ? 1 : 0);
}

// An editor loaded the reservation; another station's added person reached
// the replica while it was open, then the internet went down and the editor
// saved its remark offline. The replay puts the remark onto the server's
// record: the other station's person stays.
void tst_twostations::editorOpenAcrossOffline()
{
    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    const clDict loaded = db()->GetReservation(resNr);
    change(resNr, "add person 6");
    QCOMPARE(db()->GetReservation(resNr).value("person_id3").toInt() > 0, true);

    m_station->goOffline("internet down");
    clDict edited = loaded;
    edited.insert("bemerkung", "remark of the open editor");
    clDict held;
    QCOMPARE(db()->UpdateReservationUnlessChanged(edited, held, loaded), resNr);
    QVERIFY(m_station->reconnect());

    QCOMPARE(serverValue(resNr, "bemerkung").toString(), QString("remark of the open editor"));
    QCOMPARE(serverPersons(resNr), 4);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(m_station->queueRows(), QStringList());
    m_station->applyServerChanges();
    compareWithServer(resNr);
}

// A save whose answer was lost went into the queue; a second edit offline
// follows. The replay recognises the first send by its key as this
// station's own: the second edit is stored, nothing is listed.
void tst_twostations::lostReplyThenSecondEdit()
{
    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    m_station->faults().commitThenClose(1, "updatereservation.php");
    m_station->faults().closeConnection(3, "updatereservation.php");
    change(resNr, "remark first edit, pay 20.00");
    m_station->faults().clear();
    QVERIFY(m_station->queueRows().contains(QString("RU%1").arg(resNr)));
    change(resNr, "remark second edit, add person 6");
    QVERIFY(m_station->reconnect());

    QCOMPARE(serverValue(resNr, "bemerkung").toString(), QString("remark second edit"));
    QCOMPARE(serverPersons(resNr), 4);
    QCOMPARE(serverPayments(resNr), 1);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(m_station->queueRows(), QStringList());
    m_station->applyServerChanges();
    compareWithServer(resNr);
}

// A save with a payment loses its answer; offline another payment is
// taken and the reservation cancelled. The replay reads the lost save's
// answer as that save's: both payments are booked once, the cancellation
// holds, nothing is listed.
void tst_twostations::lostReplyThenPaymentAndCancellation()
{
    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    const QString booked = serverValue(resNr, "bemerkung").toString();
    m_station->faults().commitThenClose(1, "updatereservation.php");
    m_station->faults().closeConnection(3, "updatereservation.php");
    change(resNr, "pay 20.00");
    m_station->faults().clear();
    QVERIFY(m_station->queueRows().contains(QString("RU%1").arg(resNr)));
    change(resNr, "pay 30.00");
    change(resNr, "cancel");
    QVERIFY(m_station->reconnect());

    QCOMPARE(serverValue(resNr, "status").toInt(), 5);
    // The note an online cancellation stores, in front of the remark.
    QString note = "guest called";
    if (clCurrentUser::id() > 0)
        note += "\ncancelled by: " + clCurrentUser::name() + " |";
    QCOMPARE(serverValue(resNr, "bemerkung").toString(), booked.isEmpty() ? note : note + "\n" + booked);
    QCOMPARE(serverPayments(resNr), 2);
    QCOMPARE(m_station
                 ->serverValue("SELECT SUM(betrag) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                               " WHERE res_nr=?",
                               {resNr})
                 .toDouble(),
             50.0);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(m_station->queueRows(), QStringList());
    m_station->applyServerChanges();
    compareWithServer(resNr);
}

// The answer to the nth request of endpoint is lost after the server
// committed it, also to the network worker's repeats.
// The station's replay, stopped at its first send to endpoint ("lost": its
// answer is lost and the station stays offline; "killed": the replaying
// process is killed while the server holds the committed answer), then
// resumed to its end.
void tst_twostations::replayInterrupted(const QString &interruption, const QString &endpoint)
{
    if (interruption == "lost") {
        m_station->loseAnswer(endpoint);
        QVERIFY(!m_station->reconnect());
        m_station->faults().clear();
    } else if (interruption == "killed") {
        QTemporaryDir dir;
        int cursor = 0;
        m_station->saveReplica(dir.filePath("velmarquist.db"), &cursor);
        QVERIFY(m_station->replayInChild(dir.path(), 1, endpoint));
        m_station->loadReplica(dir.filePath("velmarquist.db"), cursor);
    }
    QVERIFY(m_station->reconnect());
}

void tst_twostations::paymentThenCancellationInterrupted_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("interruption");

    QTest::newRow("group, the online save's answer lost") << true << "online save lost";
    QTest::newRow("group, the payments send's answer lost") << true << "lost";
    QTest::newRow("group, killed at the payments send") << true << "killed";
    QTest::newRow("one reservation, the payments send's answer lost") << false << "lost";
    QTest::newRow("one reservation, killed at the payments send") << false << "killed";
}

// A payment is taken for reservation M (a member of a group of two, or a
// reservation alone) and then the group or M is cancelled offline. The
// payment reaches the server with a send whose answer is lost: the online
// save's, after which the station went offline, or the replay's payments
// send before the cancellation, whose answer is lost or whose process is
// killed there. Back online, the payment is on the server once, every
// member is cancelled, nothing is listed (this station's own payment is no
// other station's change) and the queue is empty.
void tst_twostations::paymentThenCancellationInterrupted()
{
    QFETCH(bool, group);
    QFETCH(QString, interruption);

    const QList<int> members = group ? bookGroupOnline(++m_round) : QList<int>{bookOnline(++m_round)};
    const int resNr = members.last();
    QVERIFY(members.first() > 0 && resNr > 0);
    m_station->journal().clear();
    const bool online = interruption == "online save lost";
    const QString amount = online ? "20.00" : "12.50";
    if (online) {
        m_station->loseAnswer("updatereservation.php");
        change(resNr, "pay " + amount);
        m_station->faults().clear();
        QVERIFY(!m_station->remote()->IsOnline(0));
    } else {
        m_station->goOffline("internet down");
        change(resNr, "pay " + amount);
    }
    if (group)
        QVERIFY(db()->StornoGroupReservation(members.first(), "group cancelled"));
    else
        change(resNr, "cancel");
    replayInterrupted(online ? QString() : interruption);

    QCOMPARE(serverPayments(resNr), 1);
    QCOMPARE(m_station
                 ->serverValue("SELECT SUM(betrag) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                               " WHERE res_nr=? AND text='paid offline'",
                               {resNr})
                 .toDouble(),
             amount.toDouble());
    for (int member : members)
        QCOMPARE(serverValue(member, "status").toInt(), 5);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltsent").toInt(), 0);
    for (const char *endpoint : {"updatereservation.php", "stornoreservation.php", "stornogroupreservation.php"})
        QCOMPARE(m_station->keysOfDifferentRequests(endpoint), QStringList());
    m_station->applyServerChanges();
    compareWithServer(resNr);
}

void tst_twostations::groupMemberReopenedElsewhereIsTold_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("cancelled offline, by the replay") << true;
    QTest::newRow("cancelled online") << false;
}

// A group cancelled online, or offline and then by the replay; when
// another station opens a member again, this station is told, as it is of
// a reservation it cancelled alone.
void tst_twostations::groupMemberReopenedElsewhereIsTold()
{
    QFETCH(bool, offline);
    const QList<int> group = bookGroupOnline(++m_round);
    const int member = group.last();
    QVERIFY(group.first() > 0 && member > 0);
    if (offline)
        m_station->goOffline("internet down");
    QVERIFY(db()->StornoGroupReservation(group.first(), "group cancelled"));
    if (offline)
        QVERIFY(m_station->reconnect());
    QCOMPARE(serverValue(member, "status").toInt(), 5);
    m_station->applyServerChanges();
    QVERIFY(!clOfflineConflict::noteReopened(*db()));

    clDict reopened = db()->GetReservation(member);
    reopened.insert("status", 0);
    reopened.insert("bemerkung", "booked again at desk2");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", reopened)));
    m_station->applyServerChanges();
    QVERIFY(clOfflineConflict::noteReopened(*db()));
    QList<int> told;
    for (const clOfflineConflict &conflict : clOfflineConflict::all(*db())) {
        if (conflict.kind == clOfflineConflict::ReopenedThere)
            told << conflict.number;
    }
    QCOMPARE(told, QList<int>{member});
}

void tst_twostations::groupCancellationResumedAfterMember_data()
{
    QTest::addColumn<QString>("interruption");

    QTest::newRow("answer lost") << "lost";
    QTest::newRow("killed") << "killed";
}

// Offline, member M of a group of two is cancelled on its own, then the
// group. The replay cancels M with its own note first, then the group
// without M; that send's answer is lost (or the process killed). Resumed,
// the group's send is read as it went, naming the first member only: M
// keeps its own note and gets no group note, the first member has the
// group note once, nothing is listed.
void tst_twostations::groupCancellationResumedAfterMember()
{
    QFETCH(QString, interruption);
    m_station->journal().clear();

    const QList<int> group = bookGroupOnline(++m_round);
    const int member = group.last();
    QVERIFY(group.first() > 0 && member > 0);
    m_station->goOffline("internet down");
    change(member, "cancel");
    QVERIFY(db()->StornoGroupReservation(group.first(), "group cancelled"));
    replayInterrupted(interruption, "stornogroupreservation.php");

    const QString first = serverValue(group.first(), "bemerkung").toString();
    QCOMPARE(serverValue(group.first(), "status").toInt(), 5);
    QCOMPARE(first.count("group cancelled"), 1);
    const QString remark = serverValue(member, "bemerkung").toString();
    QCOMPARE(serverValue(member, "status").toInt(), 5);
    QVERIFY2(remark.startsWith("guest called") && remark.count("guest called") == 1, qPrintable(remark));
    QVERIFY2(!remark.contains("group cancelled"), qPrintable(remark));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(m_station->keysOfDifferentRequests("stornogroupreservation.php"), QStringList());
}

void tst_twostations::takeTheirsAfterLostKeepMine_data()
{
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("changedAgain");

    QTest::newRow("cancellation") << "cancel" << "stornoreservation.php" << int(clOfflineConflict::Cancellation)
                                  << false;
    QTest::newRow("change") << "remark A" << "updatereservation.php" << int(clOfflineConflict::Change) << false;
    QTest::newRow("change, changed again since")
        << "remark A" << "updatereservation.php" << int(clOfflineConflict::Change) << true;
    QTest::newRow("reopening") << "remark A" << "updatereservation.php" << int(clOfflineConflict::CancelledThere)
                               << false;
    QTest::newRow("reopening, changed again since")
        << "remark A" << "updatereservation.php" << int(clOfflineConflict::CancelledThere) << true;
}

// This station's offline cancellation or remark meets another station's
// remark and is listed. The user keeps this station's version: the server
// stores it and the answer is lost. Back online the user takes the other
// version: the choice is resolved against what the server holds now, which
// is this station's version. A change is put back to the other version; a
// cancellation is opened again with it, the cancellation note kept in front
// of the remark. When a third station changed the remark since, nothing is
// put back over it: the user is told what the server holds and asked again,
// with that version as the other; taken then, the entry goes. A reopening
// of what the other station cancelled is cancelled again, with the hold
// against the reopened version; one a third station changed since stays
// open and is listed again, naming that station, and taken then it is
// cancelled over the change the user has now been told of.
void tst_twostations::takeTheirsAfterLostKeepMine()
{
    QFETCH(QString, mine);
    QFETCH(QString, endpoint);
    QFETCH(int, kind);
    QFETCH(bool, changedAgain);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    m_station->goOffline("internet down");
    change(resNr, mine);
    changeOnServer(resNr, "remark B");
    const bool reopening = kind == int(clOfflineConflict::CancelledThere);
    if (reopening)
        QVERIFY(m_station->serverExec("UPDATE treservation SET status=5 WHERE res_nr=?", {resNr}));
    QVERIFY(m_station->reconnect());
    const QList<clOfflineConflict> kept = clOfflineConflict::all(*db());
    QCOMPARE(kept.size(), 1);
    QCOMPARE(int(kept.first().kind), kind);

    // The first send is held (the other station changed it since the base);
    // the second stores the choice, and its answer is lost.
    m_station->loseAnswer(endpoint, 2);
    choose(kept.first(), int(QMessageBox::Save), int(QMessageBox::Yes));
    m_station->faults().clear();
    QCOMPARE(serverValue(resNr, "status").toInt(), mine == "cancel" ? 5 : 0);
    QVERIFY2(reopening || !serverValue(resNr, "bemerkung").toString().startsWith("remark B"),
             qPrintable(serverValue(resNr, "bemerkung").toString()));
    const QList<clOfflineConflict> still = clOfflineConflict::all(*db());
    QCOMPARE(still.size(), 1);
    QVERIFY(m_station->reconnect());
    if (changedAgain)
        changeOnServer(resNr, "remark C");

    const QStringList asked = choose(still.first(), int(QMessageBox::Discard));
    const QString remark = serverValue(resNr, "bemerkung").toString();
    // A reopening is cancelled again only over nothing but itself.
    QCOMPARE(serverValue(resNr, "status").toInt(), reopening && !changedAgain ? 5 : 0);
    QCOMPARE(serverPersons(resNr), reopening && !changedAgain ? 0 : 3);
    if (reopening && !changedAgain) {
        QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
        m_station->applyServerChanges();
        compareWithServer(resNr);
        return;
    }
    if (!changedAgain) {
        QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
        if (mine == "cancel")
            QVERIFY2(remark.startsWith("guest called") && remark.endsWith("\nremark B"), qPrintable(remark));
        else
            QCOMPARE(remark, QString("remark B"));
        m_station->applyServerChanges();
        compareWithServer(resNr);
        return;
    }
    QCOMPARE(remark, QString("remark C"));
    const QList<clOfflineConflict> again = clOfflineConflict::all(*db());
    QCOMPARE(again.size(), 1);
    // A reopening keeps the cancellation as the other version.
    if (reopening)
        QCOMPARE(again.first().theirs.value("status").toInt(), 5);
    else
        QCOMPARE(again.first().theirs.value("bemerkung").toString(), remark);
    QCOMPARE(again.first().theirStation, QString("C"));
    // Told plainly: the reservation, and the station that stored what the server holds.
    const QString told = reopening ? "OfflineConflictServerChangedSince" : "OfflineConflictServerHoldsOther";
    QVERIFY2(std::any_of(asked.cbegin(), asked.cend(),
                         [&](const QString &text) {
                             return text.startsWith(QString("%1 %2 C ").arg(told).arg(resNr));
                         }),
             qPrintable(asked.join(" / ")));

    choose(again.first(), int(QMessageBox::Discard));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(serverValue(resNr, "status").toInt(), reopening ? 5 : 0);
    const QString stored = serverValue(resNr, "bemerkung").toString();
    QVERIFY2(reopening ? stored.endsWith(remark) : stored == remark, qPrintable(stored));
}

// Another station cancelled while this station took 15.00 offline; the
// user opens the stay again, the server stores it and the answer is lost;
// back online the user keeps it cancelled after all. The 15.00 stands as a
// credit on the stay, and the notice names who cancelled it and when, as
// the entry named them, never an empty place.
void tst_twostations::creditAfterLostReopenNamesItsTime()
{
    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    m_station->goOffline("internet down");
    change(resNr, "remark A, pay 15.00");
    changeOnServer(resNr, "remark B");
    QVERIFY(m_station->serverExec("UPDATE treservation SET status=5 WHERE res_nr=?", {resNr}));
    QVERIFY(m_station->reconnect());
    const QList<clOfflineConflict> kept = clOfflineConflict::all(*db());
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().kind, clOfflineConflict::CancelledThere);
    m_station->loseAnswer("updatereservation.php", 2);
    choose(kept.first(), int(QMessageBox::Save), int(QMessageBox::Yes));
    m_station->faults().clear();
    QCOMPARE(serverValue(resNr, "status").toInt(), 0);
    QVERIFY(m_station->reconnect());

    const QStringList asked = choose(clOfflineConflict::all(*db()).first(), int(QMessageBox::Discard));
    QCOMPARE(serverValue(resNr, "status").toInt(), 5);
    QCOMPARE(serverPayments(resNr), 1);
    const QList<clOfflineConflict> left = clOfflineConflict::all(*db());
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().kind, clOfflineConflict::CreditOnCancelled);
    // As the entry named the other station's cancellation when the user chose.
    const QString cancelledAt = clOfflineConflict::timeText(kept.first().theirTime);
    QVERIFY(!cancelledAt.isEmpty());
    const QString told = left.first().explanation();
    QVERIFY2(told.contains(cancelledAt), qPrintable(told));
    QVERIFY2(asked.join(" / ").contains(cancelledAt), qPrintable(asked.join(" / ")));
}

int tst_twostations::listedAfterLostKeepMine(const QString &what)
{
    const bool guest = what == "guest";
    const clGuestDict loaded = guest ? guestStoredOnline("Verlorengast") : clGuestDict();
    const int number = guest ? loaded.value("gast_id").toInt() : bookOnline(++m_round);
    if (number <= 0)
        return 0;
    m_station->goOffline("internet down");
    if (guest) {
        clDict record = db()->GetGast(number);
        record.insert("bemerkungen", "note A");
        record.insert("vorname", "Offline");
        if (db()->UpdateGast(record) != number)
            return 0;
        changeGuestOnServer(number, "bemerkungen", "note B");
    } else {
        change(number, what == "cancel" ? what : "remark A");
        changeOnServer(number, "remark B");
        if (what == "reopening" && !m_station->serverExec("UPDATE treservation SET status=5 WHERE res_nr=?", {number}))
            return 0;
    }
    if (!m_station->reconnect() || clOfflineConflict::all(*db()).size() != 1)
        return 0;
    // The first send is held (the other station changed it since the base);
    // the second stores the choice, and its answer is lost.
    const QString kept = guest ? "updategast.php" : what == "cancel" ? "stornoreservation.php" : "updatereservation.php";
    m_station->loseAnswer(kept, 2);
    choose(clOfflineConflict::all(*db()).first(), int(QMessageBox::Save), int(QMessageBox::Yes));
    m_station->faults().clear();
    return m_station->reconnect() && clOfflineConflict::all(*db()).size() == 1 ? number : 0;
}

QString tst_twostations::lastKey(const QString &endpoint)
{
    const auto entries = m_station->journal().entries(endpoint);
    return entries.isEmpty() ? QString() : entries.last().fields.value("request_key");
}

void tst_twostations::takeTheirsWithLostAnswerChosenAgain_data()
{
    QTest::addColumn<QString>("what");
    // The send of "take the other version" whose answer is lost: its
    // endpoint and the how-manyth request to it of that choice.
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<int>("nth");
    // "arrival": a third station changes the arrival time after the lost
    // answer; "reopen": it opens the reservation again.
    QTest::addColumn<QString>("third");

    for (const char *third : {"", "arrival"}) {
        const char *between = *third ? "a third station writes" : "nothing between";
        QTest::addRow("change put back, %s", between) << "remark" << "updatereservation.php" << 3 << third;
        QTest::addRow("cancellation opened again, %s", between) << "cancel" << "updatereservation.php" << 2 << third;
        QTest::addRow("reopening cancelled again, %s", between) << "reopening" << "stornoreservation.php" << 1
                                                                << third;
        QTest::addRow("guest's remark put back, %s", between) << "guest" << "updategast.php" << 3 << third;
    }
    QTest::newRow("reopening cancelled again, reopened at a third station")
        << "reopening" << "stornoreservation.php" << 1 << "reopen";
}

// After a lost "keep mine" the user takes the other version, and the
// answer of the send that puts it back is lost too: the server stored it,
// the entry stays listed. A third station may write then. Taken again, the
// lost send goes first, again under its key, and its answer ends the
// choice as it would have: nothing is sent over the third station's
// change, no key carries two requests, nothing is left kept or queued. A
// reservation cancelled again this way is this station's own cancellation:
// opened again elsewhere, before or after, the user is told.
void tst_twostations::takeTheirsWithLostAnswerChosenAgain()
{
    QFETCH(QString, what);
    QFETCH(QString, endpoint);
    QFETCH(int, nth);
    QFETCH(QString, third);

    m_station->journal().clear();
    const int number = listedAfterLostKeepMine(what);
    QVERIFY(number > 0);
    const bool guest = what == "guest";
    const bool cancelsAgain = what == "reopening";
    m_station->loseAnswer(endpoint, nth);
    choose(clOfflineConflict::all(*db()).first(), int(QMessageBox::Discard));
    m_station->faults().clear();
    QCOMPARE(clOfflineConflict::all(*db()).size(), 1);
    if (guest)
        QCOMPARE(serverGuestValue(number, "bemerkungen"), QString("note B"));
    else
        QCOMPARE(serverValue(number, "status").toInt(), cancelsAgain ? 5 : 0);
    const QString lost = lastKey(endpoint);
    QVERIFY(!lost.isEmpty());
    QVERIFY(m_station->reconnect());
    if (third == "arrival" && guest)
        changeGuestOnServer(number, "geburtsdatum", "19790101");
    else if (third == "arrival")
        changeColumnOnServer(number, "ankunftszeit", "21:30");
    const auto reopenAtDesk3 = [&] {
        m_station->applyServerChanges();
        clDict reopened = db()->GetReservation(number);
        reopened.insert("status", 0);
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk3", "updatereservation.php", reopened)));
    };
    if (third == "reopen")
        reopenAtDesk3();
    const int before = m_station->journal().entries().size();

    choose(clOfflineConflict::all(*db()).first(), int(QMessageBox::Discard));
    const QStringList writes = {"updatereservation.php", "stornoreservation.php", "updategast.php"};
    auto sent = m_station->journal().entries().mid(before);
    sent.erase(std::remove_if(sent.begin(), sent.end(),
                              [&](const server::RequestJournal::Entry &entry) {
                                  return !writes.contains(entry.endpoint);
                              }),
               sent.end());
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent.first().endpoint, endpoint);
    QCOMPARE(sent.first().fields.value("request_key"), lost);
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltsent").toInt(), 0);
    QCOMPARE(m_station->queueRows(), QStringList());
    for (const QString &to : writes) {
        QStringList shared = m_station->keysOfDifferentRequests(to);
        shared.removeAll(QString());
        QVERIFY2(shared.isEmpty(), qPrintable(to + ": " + shared.join(", ")));
    }
    if (guest) {
        QCOMPARE(serverGuestValue(number, "bemerkungen"), QString("note B"));
        QCOMPARE(serverGuestValue(number, "vorname"), QString("Offline"));
        if (!third.isEmpty())
            QCOMPARE(serverGuestValue(number, "geburtsdatum"), QString("19790101"));
        return;
    }
    const QString remark = serverValue(number, "bemerkung").toString();
    QVERIFY2(remark.endsWith("remark B") || cancelsAgain, qPrintable(remark));
    QCOMPARE(remark.count("guest called"), what == "cancel" ? 1 : 0);
    if (third == "arrival")
        QCOMPARE(serverValue(number, "ankunftszeit").toString(), QString("21:30"));
    QCOMPARE(serverValue(number, "status").toInt(), cancelsAgain && third != "reopen" ? 5 : 0);
    if (!cancelsAgain)
        return;
    if (third != "reopen")
        reopenAtDesk3();
    m_station->applyServerChanges();
    QVERIFY(clOfflineConflict::noteReopened(*db()));
    const QList<clOfflineConflict> told = clOfflineConflict::all(*db());
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().kind, clOfflineConflict::ReopenedThere);
    QCOMPARE(told.first().theirStation, QString("desk3"));
}

void tst_twostations::relistedEntryTakesEveryAnswer_data()
{
    QTest::addColumn<QString>("mine");
    QTest::addColumn<bool>("cancelledThere");
    QTest::addColumn<QString>("third");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("remark");

    const int keep = int(QMessageBox::Save);
    const int other = int(QMessageBox::Discard);
    QTest::newRow("reopening, kept cancelled") << "remark A" << true << "arrival time" << other << 5 << "";
    QTest::newRow("reopening, opened again") << "remark A" << true << "arrival time" << keep << 0 << "remark A";
    QTest::newRow("cancellation, kept booked") << "cancel" << false << "arrival time" << other << 0 << "remark B";
    QTest::newRow("cancellation, cancelled anyway")
        << "cancel" << false << "arrival time" << keep << 5 << "guest called";
    QTest::newRow("change cancelled at a third station, kept cancelled")
        << "remark A" << false << "cancel" << other << 5 << "";
    QTest::newRow("change cancelled at a third station, opened again")
        << "remark A" << false << "cancel" << keep << 0 << "remark A";
}

// This station's remark met another station's cancellation or remark (or
// its cancellation met another's remark). The user opens the reservation
// again or keeps the remark (or cancels it anyway): the server stores it
// and the answer is lost. A third station changes the arrival time, or
// cancels; the user then takes the other version, which would go over that
// change: nothing is sent, and the entry is listed again naming the third
// station. Either answer is still possible on it and stores what it says,
// beside the third station's change.
void tst_twostations::relistedEntryTakesEveryAnswer()
{
    QFETCH(QString, mine);
    QFETCH(bool, cancelledThere);
    QFETCH(QString, third);
    QFETCH(int, answer);
    QFETCH(int, status);
    QFETCH(QString, remark);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    const bool cancelsHere = mine == "cancel";
    m_station->goOffline("internet down");
    change(resNr, mine);
    changeOnServer(resNr, "remark B");
    if (cancelledThere)
        QVERIFY(m_station->serverExec("UPDATE treservation SET status=5 WHERE res_nr=?", {resNr}));
    QVERIFY(m_station->reconnect());
    const QList<clOfflineConflict> kept = clOfflineConflict::all(*db());
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().kind, cancelledThere ? clOfflineConflict::CancelledThere
                                : cancelsHere  ? clOfflineConflict::Cancellation
                                               : clOfflineConflict::Change);
    m_station->loseAnswer(cancelsHere ? "stornoreservation.php" : "updatereservation.php", 2);
    choose(kept.first(), int(QMessageBox::Save), int(QMessageBox::Yes));
    m_station->faults().clear();
    QCOMPARE(serverValue(resNr, "status").toInt(), cancelsHere ? 5 : 0);
    QVERIFY(m_station->reconnect());
    QString thirdStation = "C";
    if (third == "cancel") {
        thirdStation = "desk3";
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
            thirdStation, "stornoreservation.php", {{"res_nr", resNr}, {"comment", "third cancels"}})));
    } else {
        changeColumnOnServer(resNr, "ankunftszeit", "21:30");
    }
    const int statusBefore = serverValue(resNr, "status").toInt();

    const QStringList asked = choose(clOfflineConflict::all(*db()).first(), int(QMessageBox::Discard));
    QCOMPARE(serverValue(resNr, "status").toInt(), statusBefore);
    const QList<clOfflineConflict> again = clOfflineConflict::all(*db());
    QCOMPARE(again.size(), 1);
    QCOMPARE(again.first().theirStation, thirdStation);
    QVERIFY2(std::any_of(asked.cbegin(), asked.cend(),
                         [&](const QString &text) {
                             return text.startsWith("OfflineConflictServer")
                                 && text.contains(QString(" %1 %2 ").arg(resNr).arg(thirdStation));
                         }),
             qPrintable(asked.join(" / ")));

    choose(again.first(), answer, int(QMessageBox::Yes));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(serverValue(resNr, "status").toInt(), status);
    const QString stored = serverValue(resNr, "bemerkung").toString();
    QVERIFY2(stored.contains(remark) && stored.count("guest called") <= 1, qPrintable(stored));
    if (third != "cancel")
        QCOMPARE(serverValue(resNr, "ankunftszeit").toString(), QString("21:30"));
    m_station->applyServerChanges();
    compareWithServer(resNr);
}

void tst_twostations::takeTheirsPutsBackOnlyTheDisputed_data()
{
    QTest::addColumn<QString>("mine");
    QTest::addColumn<bool>("lostKeepMine");
    QTest::addColumn<QString>("third");
    QTest::addColumn<int>("nights");
    QTest::addColumn<int>("persons");
    QTest::addColumn<QString>("remark");

    QTest::newRow("longer stay") << "remark A, lengthen stay" << false << "" << 6 << 3 << "remark B";
    QTest::newRow("longer stay, after a lost keep mine") << "remark A, lengthen stay" << true << "" << 6 << 3
                                                         << "remark B";
    QTest::newRow("person added, after a lost keep mine") << "remark A, add person 3" << true << "" << 5 << 4
                                                          << "remark B";
    QTest::newRow("longer stay, after a lost keep mine, arrival time changed at a third station")
        << "remark A, lengthen stay" << true << "arrival time" << 6 << 3 << "remark B";
    QTest::newRow("longer stay, after a lost keep mine, remark changed at a third station")
        << "remark A, lengthen stay" << true << "remark C" << 6 << 3 << "remark C";
    QTest::newRow("longer stay, remark changed at a third station")
        << "remark A, lengthen stay" << false << "remark C" << 6 << 3 << "remark C";
}

// Offline this station lengthens the stay of three persons (or adds a
// fourth) and changes the remark; another station changes only the remark.
// The replay stores the longer stay and lists the remark. Whether or not
// the user kept this station's remark first (stored, its answer lost),
// taking the other version puts back the other remark and nothing else:
// the nights and the added person stay, and so does a change of another
// field made since at a third station. A remark a third station stored
// since is never overwritten: nothing is sent, the entry is listed again
// against it, naming that station.
void tst_twostations::takeTheirsPutsBackOnlyTheDisputed()
{
    QFETCH(QString, mine);
    QFETCH(bool, lostKeepMine);
    QFETCH(QString, third);
    QFETCH(int, nights);
    QFETCH(int, persons);
    QFETCH(QString, remark);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    m_station->goOffline("internet down");
    change(resNr, mine);
    changeOnServer(resNr, "remark B");
    QVERIFY(m_station->reconnect());
    QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().kind, clOfflineConflict::Change);
    QCOMPARE(serverValue(resNr, "dauer").toInt(), nights);
    QCOMPARE(serverPersons(resNr), persons);
    if (lostKeepMine) {
        m_station->loseAnswer("updatereservation.php", 2);
        choose(listed.first(), int(QMessageBox::Save));
        m_station->faults().clear();
        QCOMPARE(serverValue(resNr, "bemerkung").toString(), QString("remark A"));
        listed = clOfflineConflict::all(*db());
        QCOMPARE(listed.size(), 1);
        QVERIFY(m_station->reconnect());
    }
    if (third == "arrival time")
        changeColumnOnServer(resNr, "ankunftszeit", "18:30:00");
    else if (!third.isEmpty())
        changeOnServer(resNr, third);

    const QStringList asked = choose(listed.first(), int(QMessageBox::Discard));
    QCOMPARE(serverValue(resNr, "bemerkung").toString(), remark);
    QCOMPARE(serverValue(resNr, "dauer").toInt(), nights);
    QCOMPARE(serverPersons(resNr), persons);
    QCOMPARE(serverValue(resNr, "status").toInt(), 0);
    if (third == "arrival time")
        QCOMPARE(serverValue(resNr, "ankunftszeit").toString(), QString("18:30:00"));
    const QList<clOfflineConflict> left = clOfflineConflict::all(*db());
    const bool listedAgain = remark == third;
    QCOMPARE(left.size(), listedAgain ? 1 : 0);
    if (listedAgain) {
        QCOMPARE(left.first().theirs.value("bemerkung").toString(), third);
        QCOMPARE(left.first().theirStation, QString("C"));
        QCOMPARE(left.first().mine.value("bemerkung").toString(), QString("remark A"));
        QVERIFY2(std::any_of(asked.cbegin(), asked.cend(),
                             [&](const QString &text) {
                                 return text.startsWith(QString("OfflineConflictServerHoldsOther %1 C ").arg(resNr));
                             }),
                 qPrintable(asked.join(" / ")));
        return;
    }
    m_station->applyServerChanges();
    compareWithServer(resNr);
}

void tst_twostations::takeTheirsOfGuestPutsBackTheOther_data()
{
    QTest::addColumn<bool>("lostKeepMine");
    QTest::addColumn<QString>("thirdColumn");
    QTest::addColumn<QString>("remark");

    QTest::newRow("answered once") << false << "" << "note B";
    QTest::newRow("after a lost keep mine") << true << "" << "note B";
    QTest::newRow("after a lost keep mine, birth date changed at a third station")
        << true << "geburtsdatum" << "note B";
    QTest::newRow("after a lost keep mine, remark changed at a third station")
        << true << "bemerkungen" << "note C";
}

// A guest's remark and first name changed here offline, its remark at
// another station. The replay stores the first name and lists the remark.
// Taking the other version, also after a "keep mine" whose answer was lost,
// puts back the other station's remark and keeps this station's first name
// (and a third station's birth date); a remark a third station stored
// since stays, and the entry is listed again against it, naming that
// station, never this one.
void tst_twostations::takeTheirsOfGuestPutsBackTheOther()
{
    QFETCH(bool, lostKeepMine);
    QFETCH(QString, thirdColumn);
    QFETCH(QString, remark);

    const clGuestDict loaded = guestStoredOnline("Rueckgast");
    const int guestNr = loaded.value("gast_id").toInt();
    QVERIFY(guestNr > 0);
    m_station->goOffline("internet down");
    clDict record = db()->GetGast(guestNr);
    record.insert("bemerkungen", "note A");
    record.insert("vorname", "Offline");
    QCOMPARE(db()->UpdateGast(record), guestNr);
    changeGuestOnServer(guestNr, "bemerkungen", "note B");
    QVERIFY(m_station->reconnect());
    QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().kind, clOfflineConflict::GuestChange);
    QCOMPARE(serverGuestValue(guestNr, "vorname"), QString("Offline"));
    if (lostKeepMine) {
        m_station->loseAnswer("updategast.php", 2);
        choose(listed.first(), int(QMessageBox::Save));
        m_station->faults().clear();
        QCOMPARE(serverGuestValue(guestNr, "bemerkungen"), QString("note A"));
        listed = clOfflineConflict::all(*db());
        QCOMPARE(listed.size(), 1);
        QVERIFY(m_station->reconnect());
    }
    if (thirdColumn == "geburtsdatum")
        changeGuestOnServer(guestNr, thirdColumn, "19790101");
    else if (!thirdColumn.isEmpty())
        changeGuestOnServer(guestNr, thirdColumn, "note C");

    const QStringList asked = choose(listed.first(), int(QMessageBox::Discard));
    QCOMPARE(serverGuestValue(guestNr, "bemerkungen"), remark);
    QCOMPARE(serverGuestValue(guestNr, "vorname"), QString("Offline"));
    QCOMPARE(serverGuestValue(guestNr, "geburtsdatum"),
             thirdColumn == "geburtsdatum" ? QString("19790101") : loaded.value("geburtsdatum").toString());
    const QList<clOfflineConflict> left = clOfflineConflict::all(*db());
    const bool listedAgain = thirdColumn == "bemerkungen";
    QCOMPARE(left.size(), listedAgain ? 1 : 0);
    if (listedAgain) {
        QCOMPARE(left.first().kind, clOfflineConflict::GuestChange);
        QCOMPARE(left.first().theirs.value("bemerkungen").toString(), QString("note C"));
        QCOMPARE(left.first().theirStation, QString("C"));
        QVERIFY2(std::any_of(asked.cbegin(), asked.cend(),
                             [](const QString &text) { return text.startsWith("OfflineConflictServerHoldsOther"); }),
                 qPrintable(asked.join(" / ")));
        return;
    }
    m_station->applyServerChanges();
    QCOMPARE(db()->GetGast(guestNr).value("bemerkungen").toString(), remark);
}

void tst_twostations::remarkReplacedByChoiceIsTold_data()
{
    QTest::addColumn<int>("answer");

    QTest::newRow("own remark put back") << int(QMessageBox::Save);
    QTest::newRow("other remark left") << int(QMessageBox::Discard);
}

// Offline, A and B each write a remark of their own into the same
// reservation. A replays first; B lists its remark and keeps it, which
// replaces A's on the server. A is told in its conflict list, once, with
// both remarks and who chose when; B is not told of its own choice. A puts
// its remark back (and then B is told in turn) or leaves B's, and the entry
// goes.
void tst_twostations::remarkReplacedByChoiceIsTold()
{
    QFETCH(int, answer);

    const QString remarkA = "remark A wants a quiet room and arrives at 18h";
    const QString remarkB = "remark B booked the airport pickup at 9:00";
    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", remarkA}, b{"B", remarkB};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    replayInOrder(a, b);
    QCOMPARE(serverValue(resNr, "bemerkung").toString(), remarkA);
    const QList<clOfflineConflict> listedAtB = conflictsOf(b);
    QCOMPARE(listedAtB.size(), 1);
    QVERIFY(m_station->reconnect());
    choose(listedAtB.first(), int(QMessageBox::Save));
    QCOMPARE(serverValue(resNr, "bemerkung").toString(), remarkB);
    const auto listedHere = [&] { return listedAfter(clOfflineConflict::noteReplaced, resNr); };
    m_station->applyServerChanges();
    QCOMPARE(listedHere().size(), 0);
    m_station->saveReplica(b.folder + "/velmarquist.db", &b.cursor);

    QCOMPARE(conflictsOf(a).size(), 0);
    QCOMPARE(listedHere().size(), 1);
    QVERIFY(!clOfflineConflict::noteReplaced(*db()));
    const QList<clOfflineConflict> told = listedHere();
    QCOMPARE(told.size(), 1);
    const clOfflineConflict &entry = told.first();
    QCOMPARE(entry.kind, clOfflineConflict::ReplacedThere);
    QCOMPARE(entry.number, resNr);
    QCOMPARE(entry.theirStation, QString("B"));
    QCOMPARE(entry.myStation, QString("A"));
    QCOMPARE(entry.theirTime, serverValue(resNr, "last_update").toString());
    QVERIFY(!entry.isNotice());
    QVERIFY(DlgResolveConflicts().entries().contains(entry.title()));
    QVERIFY(clOfflineConflict::waitingReservations(*db()).contains(resNr));
    // Told after the update pass as B's choice, not as A's offline change sent just now.
    const QStringList toldAfterPass = SelvarinMainWindow::waitingChoicesTexts({entry});
    const QString replayed = SelvarinMainWindow::tr("OfflineChoicesWaiting %1").section("%1", 0, 0);
    QVERIFY2(toldAfterPass.size() == 1 && !toldAfterPass.first().startsWith(replayed)
                 && toldAfterPass.first().contains(entry.title()),
             qPrintable(toldAfterPass.join('\n')));
    for (const QString &named : {remarkA, remarkB, clOfflineConflict::timeText(entry.theirTime)})
        QVERIFY2(entry.explanation().contains(named), qPrintable(entry.explanation()));

    QVERIFY(m_station->reconnect());
    const QStringList asked = choose(entry, answer);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(remarkA) && asked.first().contains(remarkB), qPrintable(asked.first()));
    QCOMPARE(listedHere().size(), 0);
    const bool putBack = answer == int(QMessageBox::Save);
    QCOMPARE(serverValue(resNr, "bemerkung").toString(), putBack ? remarkA : remarkB);
    QCOMPARE(serverValue(resNr, "status").toInt(), 0);
    QCOMPARE(serverPersons(resNr), 3);
    m_station->applyServerChanges();
    compareWithServer(resNr);
    m_station->saveReplica(a.folder + "/velmarquist.db", &a.cursor);

    conflictsOf(b);
    const QList<clOfflineConflict> toldB = listedHere();
    QCOMPARE(toldB.size(), putBack ? 1 : 0);
    if (putBack) {
        QCOMPARE(toldB.first().theirStation, QString("A"));
        QCOMPARE(toldB.first().mine.value("bemerkung").toString(), remarkB);
    }
}

void tst_twostations::guestRemarkReplacedByChoiceIsTold_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("de, own remark put back")
        << "de" << int(QMessageBox::Save) << "Gast %1: Ihre Bemerkung durch die Wahl der Station B ersetzt"
        << "Die Station B hat am %1 ihre eigene Bemerkung zum Gast statt Ihrer gewählt. Der Server hält ihre"
           " Bemerkung:\n„%2“\nIhre Bemerkung, gespeichert von der Station A am %3, lautete:\n„%4“\n"
           "„Meine Bemerkung wiederherstellen“ speichert Ihre Bemerkung wieder an Stelle der anderen;"
           " „Andere Bemerkung lassen“ behält die andere und speichert nichts.";
    QTest::newRow("en, other remark left")
        << "en" << int(QMessageBox::Discard) << "Guest %1: your remark replaced by the choice of station B"
        << "Station B chose its own remark of the guest over yours on %1. The server holds its remark:\n\"%2\"\n"
           "Your remark, stored by station A on %3, was:\n\"%4\"\n\"Put my remark back\" stores your remark again"
           " in place of the other; \"Leave the other remark\" keeps the other and stores nothing.";
}

// Offline, A and B each write a remark of their own into the same guest.
// A replays first; B lists its remark and keeps it, which replaces A's on
// the server. A is told in its conflict list, once, with both remarks and
// who chose when, exactly in the program's language; B is not told of its
// own choice. A puts its remark back (and then B is told in turn) or leaves
// B's, and the entry goes.
void tst_twostations::guestRemarkReplacedByChoiceIsTold()
{
    QFETCH(QString, language);
    QFETCH(int, answer);
    QFETCH(QString, title);
    QFETCH(QString, text);

    const QString remarkA = "wants a quiet room, arrives 18h";
    const QString remarkB = "booked airport pickup 9:00";
    const int guestNr = guestStoredOnline("Bemerkgast").value("gast_id").toInt();
    QVERIFY(guestNr > 0);
    QTemporaryDir dir;
    Station a{"A", remarkA}, b{"B", remarkB};
    offlineDay(a, b, dir, [&](const Station &station) {
        clDict guest = db()->GetGast(guestNr);
        guest.insert("bemerkungen", station.change);
        QCOMPARE(db()->UpdateGast(guest), guestNr);
    });
    replayInOrder(a, b);
    QCOMPARE(serverGuestValue(guestNr, "bemerkungen"), remarkA);
    const QString storedByA = serverGuestValue(guestNr, "last_change");
    const QList<clOfflineConflict> listedAtB = conflictsOf(b);
    QCOMPARE(listedAtB.size(), 1);
    QCOMPARE(listedAtB.first().kind, clOfflineConflict::GuestChange);
    QVERIFY(m_station->reconnect());
    choose(listedAtB.first(), int(QMessageBox::Save));
    QCOMPARE(serverGuestValue(guestNr, "bemerkungen"), remarkB);
    const QString chosenAt = serverGuestValue(guestNr, "last_change");
    const auto listedHere = [&] { return listedAfter(clOfflineConflict::noteGuestReplaced, guestNr); };
    m_station->applyServerChanges();
    QCOMPARE(listedHere().size(), 0);
    m_station->saveReplica(b.folder + "/velmarquist.db", &b.cursor);

    QCOMPARE(conflictsOf(a).size(), 0);
    QVERIFY(m_station->reconnect());
    const clProgramLanguage speaking(language);
    QVERIFY2(speaking.isLoaded(), qPrintable(speaking.path()));
    QCOMPARE(listedHere().size(), 1);
    QVERIFY(!clOfflineConflict::noteGuestReplaced(*db()));
    const QList<clOfflineConflict> told = listedHere();
    QCOMPARE(told.size(), 1);
    const clOfflineConflict &entry = told.first();
    QCOMPARE(entry.kind, clOfflineConflict::GuestReplacedThere);
    QCOMPARE(entry.theirStation, QString("B"));
    QCOMPARE(entry.theirTime, chosenAt);
    QCOMPARE(entry.myStation, QString("A"));
    QCOMPARE(entry.myTime, storedByA);
    QVERIFY(!entry.isNotice());
    const QString named = title.arg(clRecordNames::guest(*db(), guestNr, db()->GetGast(guestNr)));
    QCOMPARE(entry.title(), named);
    QCOMPARE(entry.explanation(),
             named + "\n\n"
                 + text.arg(clOfflineConflict::timeText(chosenAt), remarkB, clOfflineConflict::timeText(storedByA),
                            remarkA));
    QVERIFY(DlgResolveConflicts().entries().contains(entry.title()));

    const QStringList asked = choose(entry, answer);
    QCOMPARE(asked.size(), 1);
    // One line of the one field it is about: before the choice yours, the other, yours put back.
    QCOMPARE(asked.first(), entry.explanation() + "\n"
                                + QString("%1, %2: %3 | %4 | %3")
                                      .arg(clGuestMerge::tr("Guest"), clGuestMerge::tr("Remarks"), remarkA, remarkB));
    QCOMPARE(listedHere().size(), 0);
    const bool putBack = answer == int(QMessageBox::Save);
    QCOMPARE(serverGuestValue(guestNr, "bemerkungen"), putBack ? remarkA : remarkB);
    QCOMPARE(serverGuestValue(guestNr, "vorname"), QString("Ida"));
    m_station->applyServerChanges();
    QCOMPARE(db()->GetGast(guestNr).value("bemerkungen").toString(), putBack ? remarkA : remarkB);
    m_station->saveReplica(a.folder + "/velmarquist.db", &a.cursor);

    conflictsOf(b);
    QVERIFY(m_station->reconnect());
    const QList<clOfflineConflict> toldB = listedHere();
    QCOMPARE(toldB.size(), putBack ? 1 : 0);
    if (putBack) {
        QCOMPARE(toldB.first().kind, clOfflineConflict::GuestReplacedThere);
        QCOMPARE(toldB.first().theirStation, QString("A"));
        QCOMPARE(toldB.first().mine.value("bemerkungen").toString(), remarkB);
    }
}

// Offline this station lengthens the stay, books an extra service not
// booked before and changes the remark; another station checks the guests
// in, pays what the stay costs and changes the remark. In the conflict
// list the question shows what keeping this version stores of the fields
// it is about (the remark, and the check-in it keeps), and not the fields
// the choice leaves alone: the longer stay, its net and paid mark, and the
// extra, which the replay stored and both buttons keep.
void tst_twostations::choiceShowsWhatKeepingStores()
{
    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    clDict theirs = db()->GetReservation(resNr);
    QCOMPARE(theirs.value("z_anzahl0").toInt(), 0);
    m_station->goOffline("internet down");
    change(resNr, "remark A, lengthen stay, extra 1");
    theirs.insert("status", 3);
    theirs.insert("bemerkung", "remark B");
    theirs = m_station->withPayment(theirs, serverValue(resNr, "netto").toString(), "paid at desk2");
    clDB::MarkPaid(theirs);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    QCOMPARE(serverValue(resNr, "bezahlt").toInt(), 1);
    QVERIFY(m_station->reconnect());
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(serverValue(resNr, "dauer").toInt(), 6);

    const QStringList asked = choose(listed.first(), int(QMessageBox::Save));
    QVERIFY(!asked.isEmpty());
    // "where, field: before | other station's | yours", one line per field.
    QMap<QString, QStringList> shown;
    for (const QString &line : asked.first().split('\n')) {
        const QStringList versions = line.section(": ", 1).split(" | ");
        if (versions.size() == 3)
            shown.insert(line.section(": ", 0, 0), versions);
    }
    const QString state = QString("%1, %2").arg(clReservationChanges::tr("Reservation"), clReservationChanges::tr("State"));
    const QString paid = QString("%1, %2").arg(clReservationChanges::tr("Reservation"), clReservationChanges::tr("Paid"));
    const QString net =
        QString("%1, %2").arg(clReservationChanges::tr("Reservation"), clReservationChanges::tr("Net amount"));
    // The other station's check-in and the choice (the remark) are shown; the
    // paid mark, the net and the extra both buttons leave as this station's
    // replay stored them (six nights, one extra, not paid), so no row
    // suggests that either button changes them.
    QVERIFY2(shown.contains(state) && !shown.contains(paid) && !shown.contains(net), qPrintable(asked.first()));
    QCOMPARE(serverValue(resNr, "status").toInt(), 3);
    QCOMPARE(shown.value(state).at(2), moCommon::statusName(3, false, false));
    QCOMPARE(serverValue(resNr, "bezahlt").toInt(), 0);
    QCOMPARE(serverValue(resNr, "dauer").toInt(), 6);
    QCOMPARE(serverValue(resNr, "bemerkung").toString(), QString("remark A"));
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        QVERIFY2(!it.key().startsWith(clReservationChanges::tr("Extra service")), qPrintable(asked.first()));
    QCOMPARE(serverExtra(resNr), 1);
}

QMap<QString, QStringList> tst_twostations::chooseInWindow(const clOfflineConflict &conflict, int answer)
{
    QMap<QString, QStringList> rows;
    const QMap<int, const char *> buttons = {{int(QMessageBox::Save), "pushButtonOverwrite"},
                                             {int(QMessageBox::Discard), "pushButtonTakeTheirs"},
                                             {int(QMessageBox::Cancel), "pushButtonBack"}};
    QObject owner;
    clEditorDriver::whenModal(&owner, "DlgRecordChanges", [&](QWidget *window) {
        auto *table = window->findChild<QTableWidget *>("tableWidgetChanges");
        for (int row = 0; row < table->rowCount(); ++row) {
            rows.insert(table->item(row, 0)->text() + ", " + table->item(row, 1)->text(),
                        {table->item(row, 2)->text(), table->item(row, 3)->text(), table->item(row, 4)->text()});
        }
        QTest::mouseClick(window->findChild<QPushButton *>(buttons.value(answer)), Qt::LeftButton);
    });
    // Keeping this version of a reservation cancelled there opens it again when asked so.
    setMessageAnswerProvider([](const clMessageQuestion &question) {
        return question.buttons & QMessageBox::Save ? kShowTheRealBox
               : question.buttons & QMessageBox::Yes ? int(QMessageBox::Yes)
                                                     : int(QMessageBox::No);
    });
    clConflictListEntry::open(conflict.title());
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });
    return rows;
}

void tst_twostations::choiceShowsWhatEachButtonStores_data()
{
    QTest::addColumn<QString>("changeA");
    QTest::addColumn<QString>("changeB");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<int>("answer");
    // The rows the other station's changes and the choice itself give.
    QTest::addColumn<QStringList>("fields");

    // The other station's added person, numbered as this station lists the
    // persons once the update pass brought both: by room and bed, after
    // this station's own added one (bed D before bed G).
    const QStringList person5 = {"Person 5, Bed", "Person 5, Guest", "Person 5, Gender", "Person 5, Price"};
    // The other station's payment, named by its type as the hostel names it.
    const QString paymentType =
        m_station->serverValue("SELECT bezeichnung FROM tzahlungsart ORDER BY zahlungsart_id LIMIT 1").toString();
    for (int answer : {int(QMessageBox::Save), int(QMessageBox::Discard)}) {
        const char *name = answer == int(QMessageBox::Save) ? "keep mine" : "take the other";
        QTest::addRow("both changed the remark, each added a person, %s", name)
            << "remark A, add person 6" << "remark B and payment, add person 3" << true << answer
            << (QStringList{"Reservation, Net amount", "Reservation, Remark"} + person5);
        QTest::addRow("changed and paid here, cancelled there, %s", name)
            << "cancel" << "remark B and payment" << true << answer
            << QStringList{"Reservation, State", "Reservation, Remark"};
        QTest::addRow("cancelled here, changed and paid there, %s", name)
            << "cancel" << "remark B and payment" << false << answer
            << QStringList{"Reservation, State", "Reservation, Remark", "Payment, " + paymentType};
    }
}

// Each version column of the choice shows what its button stores: a field
// this station changed alone, stored already and kept by both buttons
// (its added person, its payment, booked either way), is no choice and not
// shown; the other station's changes are shown as both buttons keep them.
// What the chosen button stored is what its column showed: the state, the
// remark and the net.
void tst_twostations::choiceShowsWhatEachButtonStores()
{
    QFETCH(QString, changeA);
    QFETCH(QString, changeB);
    QFETCH(bool, aFirst);
    QFETCH(int, answer);
    QFETCH(QStringList, fields);

    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a{"A", changeA}, b{"B", changeB};
    offlineDay(a, b, dir, [&](const Station &station) { change(resNr, station.change); });
    Station &later = aFirst ? b : a;
    replayInOrder(aFirst ? a : b, later);
    const QList<clOfflineConflict> kept = conflictsOf(later);
    QCOMPARE(kept.size(), 1);
    QVERIFY(m_station->reconnect());

    const QMap<QString, QStringList> shown = chooseInWindow(kept.first(), answer);
    QStringList translated;
    for (const QString &field : fields) {
        const QString where = field.section(", ", 0, 0);
        const QString what = field.section(", ", 1);
        translated << (where.startsWith("Person") ? clReservationChanges::tr("Person %1").arg(where.mid(7))
                                                   : clReservationChanges::tr(qPrintable(where)))
                          + ", " + (where == "Payment" ? what : clReservationChanges::tr(qPrintable(what)));
    }
    std::sort(translated.begin(), translated.end());
    QVERIFY2(shown.keys() == translated, qPrintable(shown.keys().join(" / ")));
    // Only the remark and the state are a choice; the rest both buttons store alike.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const bool chosen = it.key().endsWith(clReservationChanges::tr("Remark"))
            || it.key().endsWith(clReservationChanges::tr("State"));
        QVERIFY2(chosen != (it.value().at(1) == it.value().at(2)), qPrintable(it.key() + ": " + it.value().join(" | ")));
    }
    QCOMPARE(choicesLeft(*db()), 0);
    const int column = answer == int(QMessageBox::Save) ? 2 : 1;
    QCOMPARE(shown.value(clReservationChanges::tr("Reservation") + ", " + clReservationChanges::tr("Remark")).at(column),
             serverValue(resNr, "bemerkung").toString().trimmed());
    const QString state = clReservationChanges::tr("Reservation") + ", " + clReservationChanges::tr("State");
    if (shown.contains(state))
        QCOMPARE(shown.value(state).at(column), moCommon::statusName(serverValue(resNr, "status").toInt(), false, false));
    const QString net = clReservationChanges::tr("Reservation") + ", " + clReservationChanges::tr("Net amount");
    if (shown.contains(net))
        QCOMPARE(shown.value(net).at(column), clDecimalString::roundDefault(serverValue(resNr, "netto").toString()));
    QCOMPARE(serverPayments(resNr), 1);
}

// The user changes the remark in the real editor and books the open amount
// with "Bezahlt"; another station changed the remark meanwhile. The
// question's "other station" column shows what its button stores: the
// other remark, and this desk's payment, which it books all the same. No
// row says that taking the other version drops the payment.
void tst_twostations::editorQuestionShowsThePaymentTakingTheirsBooks()
{
    // A guest of the demo's: the editor saves only with a main guest.
    clDict booked = m_station->newRecord(0, 3, 6 * ++m_round, 5,
                                         m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt());
    booked.insert("bemerkung", "booked online");
    const int resNr = db()->UpdateReservation(booked, 0);
    QVERIFY(resNr > 0);
    m_station->applyServerChanges();
    const QString payments = " FROM tzahlung JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?";
    QCOMPARE(m_station->serverValue("SELECT COUNT(*)" + payments, {resNr}).toInt(), 0);
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    clDict theirs = db()->GetReservation(resNr);
    theirs.insert("bemerkung", "remark desk2");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
    clEditorDriver::typeRemark(editor, " at the editor");
    const QString due = editor->openAmount();
    QVERIFY(due != "0.00");

    QMap<QString, QStringList> shown;
    QObject owner;
    clEditorDriver::whenModal(&owner, "DlgRecordChanges", [&](QWidget *window) {
        auto *table = window->findChild<QTableWidget *>("tableWidgetChanges");
        for (int row = 0; row < table->rowCount(); ++row)
            shown.insert(table->item(row, 0)->text() + ", " + table->item(row, 1)->text(),
                         {table->item(row, 2)->text(), table->item(row, 3)->text(), table->item(row, 4)->text()});
        QTest::mouseClick(window->findChild<QPushButton *>("pushButtonTakeTheirs"), Qt::LeftButton);
    });
    QStringList asked;
    setMessageAnswerProvider([&asked](const clMessageQuestion &question) {
        asked << question.title + ": " + question.text;
        if (question.title == DlgRecordChanges::tr("Changed at another station"))
            return kShowTheRealBox;
        return question.title == clDB::tr("Offline Mode") ? int(QMessageBox::No) : int(QMessageBox::Ok);
    });
    editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPreiseBezahlt"), Qt::LeftButton);
    QVERIFY(editor->findChild<QPushButton *>("pushButtonOk")->isEnabled());
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    m_editors->closeAll();
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });

    QVERIFY2(!shown.isEmpty(), qPrintable(asked.join(" / ") + " / " + serverValue(resNr, "bemerkung").toString()));
    QCOMPARE(serverValue(resNr, "bemerkung").toString(), QString("remark desk2"));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*)" + payments, {resNr}).toInt(), 1);
    QCOMPARE(clDecimalString::roundDefault(m_station->serverValue("SELECT SUM(betrag)" + payments, {resNr}).toString()),
             clDecimalString::roundDefault(due));
    const QString remark = clReservationChanges::tr("Reservation") + ", " + clReservationChanges::tr("Remark");
    QCOMPARE(shown.value(remark).value(1), QString("remark desk2"));
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        if (it.key().startsWith(clReservationChanges::tr("Payment")))
            QVERIFY2(clDecimalString::roundDefault(it.value().at(1)) == clDecimalString::roundDefault(due),
                     qPrintable(it.key() + ": " + it.value().join(" | ")));
    }
}

// The guest editor read the guest; another station changed its remark,
// which the update pass brought; the internet goes down and the editor
// saves the first name. The replay measures the change against the guest
// the editor read: the other station's remark stays.
void tst_twostations::guestEditorOpenAcrossOffline()
{
    const clGuestDict loaded = guestStoredOnline("Offengast");
    const int guestId = loaded.value("gast_id").toInt();
    QVERIFY(guestId > 0);
    clDict theirs = db()->withEncipheredFields(loaded);
    theirs.insert("bemerkungen", QString("changed at desk2 %1").arg(m_round));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", theirs)));
    m_station->applyServerChanges();

    m_station->goOffline("internet down");
    clGuestDict edited = loaded;
    edited.insert("vorname", "Offline");
    QCOMPARE(clCrossChange::storeGuest(*db(), edited, loaded, clCrossChange::guestExplanation(loaded)), guestId);
    QVERIFY(m_station->reconnect());

    QCOMPARE(m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestId}).toString(),
             QString("changed at desk2 %1").arg(m_round));
    QCOMPARE(m_station->serverValue("SELECT vorname FROM tgast WHERE gast_id=?", {guestId}).toString(),
             QString("Offline"));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(m_station->queueRows(), QStringList());
}

// This station cancelled the reservation; another station opens it again.
// The pass that brings that lists a notice, once; this station's own
// reopening is no news.
void tst_twostations::guestDeletionMeetsChange_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deletionLost");
    QTest::addColumn<bool>("keepLost");

    QTest::newRow("online") << false << 0 << false << false;
    QTest::newRow("offline, deleted anyway") << true << int(QMessageBox::Save) << false << false;
    QTest::newRow("offline, kept") << true << int(QMessageBox::Discard) << false << false;
    QTest::newRow("offline, deleted anyway with the answer lost, then kept")
        << true << int(QMessageBox::Discard) << true << false;
    QTest::newRow("offline, deleted anyway with the answer lost, then kept with that answer lost too")
        << true << int(QMessageBox::Discard) << true << true;
}

// The guest editor read the guest; another station changed its remark,
// which the update pass brought; then the guest is deleted with the version
// the editor read. Online the server deletes nothing and the user is told
// which station changed it. Offline the replay deletes nothing either: the
// guest is back in the replica as the server holds it and the deletion is
// listed, and the user deletes it anyway or keeps it. When "delete anyway"
// took but its answer was lost, keeping her is asked again as what it is
// now: storing her again as a new guest, with the version the user kept;
// also when the answer of that keeping was lost as well.
void tst_twostations::guestDeletionMeetsChange()
{
    QFETCH(bool, offline);
    QFETCH(int, answer);
    QFETCH(bool, deletionLost);
    QFETCH(bool, keepLost);

    const clGuestDict loaded = guestStoredOnline("Loeschgast");
    const int guestId = loaded.value("gast_id").toInt();
    QVERIFY(guestId > 0);
    const QString remark = QString("changed at desk2 %1").arg(m_round);
    QVERIFY(guestRemarkAtDesk2(loaded, remark));
    m_station->applyServerChanges();
    const auto serverRemark = [&] {
        return m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestId});
    };

    if (offline)
        m_station->goOffline("internet down");
    bool taken = false;
    const QStringList told = deleteGuestTold(guestId, loaded, taken);
    QCOMPARE(taken, offline);
    if (!offline) {
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith("GuestDeleteChangedElsewhere") && told.first().contains("desk2"),
                 qPrintable(told.first()));
        QCOMPARE(serverRemark().toString(), remark);
        QCOMPARE(db()->GetGast(guestId).value("bemerkungen").toString(), remark);
        QCOMPARE(m_station->queueRows(), QStringList());
        return;
    }
    QVERIFY(m_station->reconnect());
    QCOMPARE(serverRemark().toString(), remark);
    QCOMPARE(db()->GetGast(guestId).value("bemerkungen").toString(), remark);
    QCOMPARE(m_station->queueRows(), QStringList());
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().kind, clOfflineConflict::GuestDeletion);
    QCOMPARE(listed.first().number, guestId);
    QCOMPARE(listed.first().theirStation, QString("desk2"));

    if (deletionLost) {
        m_station->loseAnswer("deletegast.php");
        choose(listed.first(), int(QMessageBox::Save));
        m_station->faults().clear();
        QVERIFY(serverRemark().isNull());
        QVERIFY(m_station->reconnect());
        if (keepLost) {
            m_station->loseAnswer("updategast.php");
            choose(clOfflineConflict::all(*db()).value(0), answer);
            m_station->faults().clear();
            QVERIFY(m_station->reconnect());
            QCOMPARE(clOfflineConflict::all(*db()).value(0).kind, clOfflineConflict::GuestDeletion);
        }
        const QStringList asked = choose(clOfflineConflict::all(*db()).value(0), answer);
        QVERIFY2(std::any_of(asked.cbegin(), asked.cend(),
                             [&](const QString &text) {
                                 return text.startsWith("OfflineConflictGuestGoneNow")
                                     && text.contains(QString::number(guestId));
                             }),
                 qPrintable(asked.join(" / ")));
        const QList<clOfflineConflict> again = clOfflineConflict::all(*db());
        QCOMPARE(again.size(), 1);
        QCOMPARE(again.first().kind, clOfflineConflict::GuestDeletedThere);
        QCOMPARE(again.first().mine.value("bemerkungen").toString(), remark);
        choose(again.first(), int(QMessageBox::Save));
        QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
        QCOMPARE(m_station
                     ->serverValue("SELECT COUNT(*) FROM tgast WHERE name=? AND bemerkungen=? AND gast_id>?",
                                   {loaded.value("name"), remark, guestId})
                     .toInt(),
                 1);
        return;
    }
    // "Delete the guest anyway" keeps nothing of her: its column is empty,
    // the other station's guest beside it.
    const QStringList lines = choose(listed.first(), answer).value(0).split('\n');
    for (const QStringList &field : QList<QStringList>{{clGuestMerge::tr("Last name"), loaded.value("name").toString(),
                                                        loaded.value("name").toString()},
                                                       {clGuestMerge::tr("Remarks"), "online", remark}})
        QVERIFY2(lines.contains(QString("%1, %2: %3 | %4 | ").arg(clGuestMerge::tr("Guest"), field.at(0), field.at(1),
                                                                  field.at(2))),
                 qPrintable(lines.join(" / ")));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    m_station->applyServerChanges();
    const bool deleted = answer == int(QMessageBox::Save);
    QCOMPARE(serverRemark().isNull(), deleted);
    QCOMPARE(db()->GetGast(guestId).contains("bemerkungen"), !deleted);
    if (!deleted)
        QCOMPARE(serverRemark().toString(), remark);
}

void tst_twostations::guestDeletionWithoutStampHolds_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("baseKept");
    QTest::addColumn<bool>("changedThere");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("offline, read without a stamp, changed there") << true << true << true << false;
    QTest::newRow("offline, read without a stamp, unchanged there") << true << true << false << true;
    QTest::newRow("offline, queued without a base, changed there") << true << false << true << false;
    QTest::newRow("online, read without a stamp, changed there") << false << true << true << false;
    QTest::newRow("online, read without a stamp, unchanged there") << false << true << false << true;
}

// This station deletes a guest whose replica row carries no change stamp
// (a row it wrote offline), or offline with the deletion queued without the
// version read (an earlier version's queue); another station may have
// changed her remark meanwhile. The deletion goes with the hold all the
// same: over the other station's change nothing is deleted; online the user
// is told, offline the guest is back in the replica as the server holds her
// and the deletion is listed, naming that station. A guest the server holds
// as this station read her is deleted.
void tst_twostations::guestDeletionWithoutStampHolds()
{
    QFETCH(bool, offline);
    QFETCH(bool, baseKept);
    QFETCH(bool, changedThere);
    QFETCH(bool, deleted);

    const clGuestDict loaded = guestStoredOnline("Stempelgast");
    const int guestId = loaded.value("gast_id").toInt();
    QVERIFY(guestId > 0);
    if (offline)
        m_station->goOffline("internet down");
    QVERIFY(db()->ExecSQL("UPDATE tgast SET last_change='0' WHERE gast_id=?", {guestId}));
    const QString remark = QString("changed at desk2 %1").arg(m_round);
    if (changedThere)
        QVERIFY(guestRemarkAtDesk2(loaded, remark));
    bool taken = false;
    const QStringList told = deleteGuestTold(guestId, clGuestDict(), taken);
    QCOMPARE(taken, deleted || offline);
    if (!baseKept)
        QVERIFY(db()->ExecSQL("DELETE FROM ltgastbase WHERE gast_id=?", {guestId}));
    QVERIFY(m_station->reconnect());

    QCOMPARE(m_station->queueRows(), QStringList());
    const QVariant serverRemark = m_station->serverValue("SELECT bemerkungen FROM tgast WHERE gast_id=?", {guestId});
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    if (deleted) {
        QVERIFY(serverRemark.isNull());
        QCOMPARE(listed.size(), 0);
        return;
    }
    QCOMPARE(serverRemark.toString(), remark);
    if (!offline) {
        QVERIFY2(told.size() == 1 && told.first().startsWith("GuestDeleteChangedElsewhere")
                     && told.first().contains("desk2"),
                 qPrintable(told.join(" / ")));
        return;
    }
    m_station->applyServerChanges();
    QCOMPARE(db()->GetGast(guestId).value("bemerkungen").toString(), remark);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().kind, clOfflineConflict::GuestDeletion);
    QCOMPARE(listed.first().number, guestId);
    QCOMPARE(listed.first().theirStation, QString("desk2"));
}

void tst_twostations::guestSavedThenDeletedMeetsChange_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("changedAgain");
    QTest::newRow("deletion kept") << int(QMessageBox::Discard) << false;
    QTest::newRow("deleted anyway") << int(QMessageBox::Save) << false;
    QTest::newRow("deleted anyway, changed again elsewhere") << int(QMessageBox::Save) << true;
}

// Offline this station types a passport number and a remark into a guest
// and saves it, then deletes the guest; meanwhile another station changed
// the remark. The replay deletes nothing and lists the deletion; what was
// typed still reaches the server: the passport number at once, the remark
// both changed as a guest change of its own, whose choice stores it. The
// deletion is then measured against the guest as the other station left it,
// not against this station's own save; a third station's change after the
// deletion was listed lists it again.
void tst_twostations::guestSavedThenDeletedMeetsChange()
{
    QFETCH(int, answer);
    QFETCH(bool, changedAgain);

    const clGuestDict loaded = guestStoredOnline("Tippgast");
    const int guestId = loaded.value("gast_id").toInt();
    QVERIFY(guestId > 0);

    m_station->goOffline("internet down");
    clDict theirs = db()->withEncipheredFields(loaded);
    const QString theirRemark = QString("changed at desk2 %1").arg(m_round);
    theirs.insert("bemerkungen", theirRemark);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", theirs)));
    clGuestDict typed = loaded;
    typed.insert("pass_nummer", "P4711");
    typed.insert("bemerkungen", "typed offline");
    QCOMPARE(clCrossChange::storeGuest(*db(), typed, loaded, clCrossChange::guestExplanation(loaded)), guestId);
    const clGuestDict shown = clOfflineBase::deciphered(*db(), clOfflineBase::guestWithCategories(*db(), guestId));
    QVERIFY(db()->DeleteGast(guestId, shown));
    QVERIFY(m_station->reconnect());

    QCOMPARE(serverGuestValue(guestId, "pass_nummer"), QString("P4711"));
    QCOMPARE(serverGuestValue(guestId, "bemerkungen"), theirRemark);
    QCOMPARE(m_station->queueRows(), QStringList());
    m_station->applyServerChanges();
    QCOMPARE(db()->GetGast(guestId).value("pass_nummer").toString(), QString("P4711"));
    QCOMPARE(db()->GetGast(guestId).value("bemerkungen").toString(), theirRemark);
    QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.at(0).kind, clOfflineConflict::GuestDeletion);
    QCOMPARE(listed.at(0).theirStation, QString("desk2"));
    QCOMPARE(listed.at(1).kind, clOfflineConflict::GuestChange);
    QCOMPARE(listed.at(1).number, guestId);
    QCOMPARE(listed.at(1).mine.value("bemerkungen").toString(), QString("typed offline"));

    choose(listed.at(1), int(QMessageBox::Save));
    m_station->applyServerChanges();
    QCOMPARE(serverGuestValue(guestId, "bemerkungen"), QString("typed offline"));
    QCOMPARE(serverGuestValue(guestId, "pass_nummer"), QString("P4711"));
    listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    if (changedAgain)
        changeGuestOnServer(guestId, "vorname", "Third");
    choose(listed.first(), answer);
    listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), changedAgain ? 1 : 0);
    if (changedAgain) {
        QCOMPARE(listed.first().kind, clOfflineConflict::GuestDeletion);
        QCOMPARE(listed.first().theirStation, QString("C"));
        QCOMPARE(listed.first().theirs.value("vorname").toString(), QString("Third"));
        clOfflineConflict::forget(*db(), listed.first().id);
    }
    m_station->applyServerChanges();
    const bool deleted = answer == int(QMessageBox::Save) && !changedAgain;
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {guestId}).toInt(), deleted ? 0 : 1);
    QCOMPARE(db()->GetGast(guestId).contains("bemerkungen"), !deleted);
}

void tst_twostations::guestDeletionMeetsDeletion_data()
{
    QTest::addColumn<bool>("savedFirst");
    QTest::newRow("deleted") << false;
    QTest::newRow("saved, then deleted") << true;
}

// Both stations delete the guest: another station online, this one offline
// (having typed a remark into it first, or not). The replay ends with the
// guest gone everywhere: nothing listed, nothing queued, no guest made anew
// from this station's save.
void tst_twostations::guestDeletionMeetsDeletion()
{
    QFETCH(bool, savedFirst);
    const clGuestDict loaded = guestStoredOnline("Doppelloesch");
    const int guestId = loaded.value("gast_id").toInt();
    QVERIFY(guestId > 0);
    const int guests = m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt();
    const int listed = clOfflineConflict::all(*db()).size();

    m_station->goOffline("internet down");
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "deletegast.php", {{"gast_id", guestId}})));
    if (savedFirst) {
        clGuestDict typed = loaded;
        typed.insert("bemerkungen", "typed offline");
        QCOMPARE(clCrossChange::storeGuest(*db(), typed, loaded, clCrossChange::guestExplanation(loaded)), guestId);
    }
    QVERIFY(db()->DeleteGast(guestId, loaded));
    QVERIFY(m_station->reconnect());
    m_station->applyServerChanges();

    QCOMPARE(m_station->queueRows(), QStringList());
    QCOMPARE(clOfflineConflict::all(*db()).size(), listed);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt(), guests - 1);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name=?", {loaded.value("name")}).toInt(), 0);
    QVERIFY(!db()->GetGast(guestId).contains("name"));
}

void tst_twostations::guestSavedMeetsDeletion_data()
{
    QTest::addColumn<bool>("choiceFirst");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("storeLost");
    QTest::newRow("left deleted") << false << int(QMessageBox::Discard) << false;
    QTest::newRow("stored as a new guest") << false << int(QMessageBox::Save) << false;
    QTest::newRow("listed change, deleted before the choice") << true << int(QMessageBox::Save) << false;
    QTest::newRow("stored as a new guest with the answer lost, then left deleted")
        << false << int(QMessageBox::Discard) << true;
}

// Offline this station types a document number, a first name and a remark
// into a guest and saves it; meanwhile another station deletes the guest.
// The replay stores nothing: no guest under a new number, nothing queued,
// no copy of the deleted guest left in the replica. The save is listed,
// naming the guest and the station that deleted it; storing it as a new
// guest stores what was typed, once. The same when the save was listed
// first as a change both stations made and the guest was deleted before
// the user chose this station's version: the choice lists it anew, and the
// station stays online. Left deleted after a "store as a new guest" whose
// answer was lost, the guest that send made goes again.
void tst_twostations::guestSavedMeetsDeletion()
{
    QFETCH(bool, choiceFirst);
    QFETCH(int, answer);
    QFETCH(bool, storeLost);
    const clGuestDict loaded = guestStoredOnline("Geistergast");
    const int guestId = loaded.value("gast_id").toInt();
    QVERIFY(guestId > 0);
    const QString name = loaded.value("name").toString();
    const int guests = m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt();
    const auto serverCount = [&] {
        return m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name=?", {name}).toInt();
    };

    m_station->goOffline("internet down");
    if (choiceFirst) {
        clDict theirs = db()->withEncipheredFields(loaded);
        theirs.insert("bemerkungen", "changed at desk2");
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updategast.php", theirs)));
    } else {
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "deletegast.php", {{"gast_id", guestId}})));
    }
    clGuestDict typed = loaded;
    typed.insert("vorname", "Ida Maria");
    typed.insert("pass_nummer", "P0815");
    typed.insert("bemerkungen", "typed offline");
    QCOMPARE(clCrossChange::storeGuest(*db(), typed, loaded, clCrossChange::guestExplanation(loaded)), guestId);
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    m_station->applyServerChanges();
    QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    if (choiceFirst) {
        QCOMPARE(listed.first().kind, clOfflineConflict::GuestChange);
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "deletegast.php", {{"gast_id", guestId}})));
        m_station->applyServerChanges();
        choose(listed.first(), int(QMessageBox::Save));
        QVERIFY(m_station->remote()->IsOnline(0));
        QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM ltqueue").toInt(), 0);
        listed = clOfflineConflict::all(*db());
        QCOMPARE(listed.size(), 1);
    }

    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt(), guests - 1);
    QCOMPARE(serverCount(), 0);
    QVERIFY(!db()->GetGast(guestId).contains("name"));
    QCOMPARE(db()->QueryValue("SELECT COUNT(*) FROM tgast WHERE name=?", {name}).toInt(), 0);
    const clOfflineConflict conflict = listed.first();
    QCOMPARE(conflict.kind, clOfflineConflict::GuestDeletedThere);
    QCOMPARE(conflict.number, guestId);
    QCOMPARE(conflict.theirStation, QString("desk2"));
    QVERIFY2(conflict.title().contains(QString::number(guestId)) && conflict.title().contains(name),
             qPrintable(conflict.title()));
    QCOMPARE(conflict.mine.value("bemerkungen").toString(), QString("typed offline"));
    QVERIFY(DlgResolveConflicts().entries().contains(conflict.title()));
    // The question names who deleted her and when.
    QVERIFY(!conflict.theirTime.isEmpty());
    QVERIFY2(conflict.explanation().contains("desk2")
                 && conflict.explanation().contains(clOfflineConflict::timeText(conflict.theirTime)),
             qPrintable(conflict.explanation()));

    if (storeLost) {
        m_station->loseAnswer("updategast.php");
        choose(conflict, int(QMessageBox::Save));
        m_station->faults().clear();
        QCOMPARE(serverCount(), 1);
        QCOMPARE(clOfflineConflict::all(*db()).size(), 1);
        QVERIFY(m_station->reconnect());
    }
    const QStringList asked = choose(conflict, answer);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(name), qPrintable(asked.first()));
    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    m_station->applyServerChanges();
    const bool stored = answer == int(QMessageBox::Save);
    QCOMPARE(serverCount(), stored ? 1 : 0);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast").toInt(), guests - (stored ? 0 : 1));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE gast_id=?", {guestId}).toInt(), 0);
    if (!stored)
        return;
    const int newId = m_station->serverValue("SELECT gast_id FROM tgast WHERE name=?", {name}).toInt();
    QVERIFY(newId > guestId);
    for (const QString field : {"vorname", "pass_nummer", "bemerkungen", "geburtsdatum"}) {
        QCOMPARE(serverGuestValue(newId, field), typed.value(field).toString());
        QCOMPARE(db()->GetGast(newId).value(field).toString(), typed.value(field).toString());
    }
}

void tst_twostations::reservationNamesGuestDeletedThere_data()
{
    QTest::addColumn<QString>("reservation");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("guestMadeOffline");
    QTest::newRow("new, main guest") << "new" << "id_gast" << false;
    QTest::newRow("new, person's guest") << "new" << "id_gast1" << false;
    QTest::newRow("stored, person's guest") << "stored" << "id_gast0" << false;
    QTest::newRow("new, guest made offline") << "new" << "id_gast0" << true;
}

// Offline this station books a guest no stored reservation names, as main
// guest or a person's guest, into a new reservation or one it booked online;
// meanwhile another station deletes the guest, as it may. The replay stores
// no reservation naming the deleted guest: the reservation is listed for the
// user with its arrival and the guest's number, the replica names the guest
// nowhere, and the rest of the queue (a remark on another reservation) goes.
// A guest made offline is stored first and named by its server number.
void tst_twostations::reservationNamesGuestDeletedThere()
{
    QFETCH(QString, reservation);
    QFETCH(QString, key);
    QFETCH(bool, guestMadeOffline);
    const int guestId = guestStoredOnline("Abgereist").value("gast_id").toInt();
    QVERIFY(guestId > 0);
    const int other = bookOnline(++m_round);
    QVERIFY(other > 0);
    const int stored = reservation == "stored" ? bookOnline(++m_round) : 0;
    m_station->applyServerChanges();
    const int reservations = m_station->serverValue("SELECT COUNT(*) FROM treservation").toInt();
    const auto naming = [&](const QString &table, int guest) {
        const QString named = "SELECT (SELECT COUNT(*) FROM treservation WHERE id_gast=?)"
                              " + (SELECT COUNT(*) FROM tperson WHERE id_gast=?)";
        return table == "server" ? m_station->serverValue(named, {guest, guest}).toInt()
                                 : db()->QueryValue(named, {guest, guest}).toInt();
    };

    m_station->goOffline("internet down");
    int named = guestId;
    const QString offlineName = "Offlinegast" + QString::number(m_round);
    if (guestMadeOffline) {
        clGuestDict fresh = {{"gast_id", 0}, {"name", offlineName}, {"vorname", "Olga"}, {"geburtsdatum", "19790101"}};
        named = db()->UpdateGast(fresh);
        QVERIFY(named < 0);
    }
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "deletegast.php", {{"gast_id", guestId}})));
    clDict record = stored > 0 ? db()->GetReservation(stored) : m_station->newRecord(0, 2, 6 * ++m_round, 3);
    record.insert(key, named);
    record.insert("bemerkung", "booked offline");
    const int saved = db()->UpdateReservation(record, 0);
    QVERIFY(saved != 0 && saved != -1);
    change(other, "remark typed offline");
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    QVERIFY(m_station->remote()->IsOnline(0));
    m_station->applyServerChanges();

    QCOMPARE(serverValue(other, "bemerkung").toString(), QString("remark typed offline"));
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    if (guestMadeOffline) {
        QCOMPARE(listed.size(), 0);
        const int serverGuest =
            m_station->serverValue("SELECT gast_id FROM tgast WHERE name=?", {offlineName}).toInt();
        QVERIFY(serverGuest > 0);
        QCOMPARE(naming("server", serverGuest), 1);
        QCOMPARE(naming("replica", serverGuest), 1);
        QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation").toInt(), reservations + 1);
        return;
    }
    QCOMPARE(naming("server", guestId), 0);
    QCOMPARE(naming("replica", guestId), 0);
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation").toInt(), reservations);
    QCOMPARE(listed.size(), 1);
    const clOfflineConflict notice = listed.first();
    QCOMPARE(notice.kind, clOfflineConflict::GuestMissing);
    QVERIFY(notice.isNotice());
    QCOMPARE(notice.number, saved);
    QCOMPARE(notice.other, guestId);
    QCOMPARE(notice.mine.value(key).toInt(), guestId);
    QCOMPARE(notice.mine.value("ankunft").toString(), record.value("ankunft").toString());
    QVERIFY2(notice.title().contains(QString::number(guestId)), qPrintable(notice.title()));
    QVERIFY2(notice.explanation().contains(QString::number(guestId)), qPrintable(notice.explanation()));
    QVERIFY(DlgResolveConflicts().entries().contains(notice.title()));
    if (stored == 0) {
        QVERIFY(!db()->GetReservation(saved).contains("res_nr"));
        return;
    }
    // The rest of the change went, and its line in the list says so.
    {
        const clProgramLanguage english("en");
        QVERIFY(english.isLoaded());
        const QString title = notice.title();
        QVERIFY2(title.contains(QString::number(stored)) && title.contains("saved without")
                     && !title.contains("not saved"),
                 qPrintable(title));
    }
    // The person keeps the guest it had.
    QCOMPARE(serverValue(stored, "bemerkung").toString(), QString("booked offline"));
    QCOMPARE(serverPersons(stored), 3);
    QCOMPARE(db()->GetReservation(stored).value("bemerkung").toString(), QString("booked offline"));
    QCOMPARE(db()->GetReservation(stored).value(key).toInt(), 0);
}

void tst_twostations::changeRefusedByServerIsListed_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("remark") << "remark typed before the deletion";
    QTest::newRow("remark and payment") << "remark paid before the deletion, payment";
}

// Offline this station changes a reservation (and takes a payment) while
// another station deletes it. The server refuses the replayed change with
// its reason and stores nothing: the change is listed under the
// reservation's number and guest with that reason, and stays listed, as
// saved here, until the user drops it; the rest of the queue goes.
void tst_twostations::changeRefusedByServerIsListed()
{
    QFETCH(QString, what);
    const int resNr = bookOnline(++m_round);
    const int other = bookOnline(++m_round);
    QVERIFY(resNr > 0 && other > 0);
    m_station->applyServerChanges();

    m_station->goOffline("internet down");
    change(resNr, what);
    change(other, "remark typed offline");
    const clDict saved = db()->GetReservation(resNr);
    QCOMPARE(saved.value("bemerkung").toString(), what.section(", ", 0, 0));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "deletereservation.php", {{"res_nr", resNr}})));
    QVERIFY(m_station->reconnect());
    QCOMPARE(m_station->queueRows(), QStringList());
    m_station->applyServerChanges();

    QCOMPARE(serverValue(other, "bemerkung").toString(), QString("remark typed offline"));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr=?", {resNr}).toInt(), 0);
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QCOMPARE(listed.size(), 1);
    const clOfflineConflict notice = listed.first();
    QVERIFY(notice.isNotice() && notice.holdsData());
    QCOMPARE(notice.number, resNr);
    QCOMPARE(notice.mine.value("bemerkung").toString(), saved.value("bemerkung").toString());
    for (clKeyIndex k; saved.contains("p_betrag" + k.text()); k++) {
        QCOMPARE(notice.mine.value("p_betrag" + k.text()).toString(), saved.value("p_betrag" + k.text()).toString());
        QCOMPARE(notice.mine.value("p_text" + k.text()).toString(), saved.value("p_text" + k.text()).toString());
    }
    QCOMPARE(saved.contains("p_betrag0"), what.endsWith("payment"));
    QVERIFY2(notice.title().contains(QString::number(resNr)), qPrintable(notice.title()));
    QVERIFY2(notice.title().contains(clRecordNames::reservation(*db(), resNr, saved)), qPrintable(notice.title()));
    QVERIFY2(notice.explanation().contains("unknown reservation"), qPrintable(notice.explanation()));
    QVERIFY(DlgResolveConflicts().entries().contains(notice.title()));
    // Listed until the user drops it: another update pass keeps it.
    m_station->applyServerChanges();
    QCOMPARE(clOfflineConflict::all(*db()).size(), 1);
}

void tst_twostations::reopenedElsewhereIsTold()
{
    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QVERIFY(!m_station->cancelHereReopenAtDesk2(resNr, "booked again at desk2").isEmpty());
    m_station->applyServerChanges();
    QVERIFY(clOfflineConflict::noteReopened(*db()));
    QVERIFY(!clOfflineConflict::noteReopened(*db()));
    QList<clOfflineConflict> told;
    for (const clOfflineConflict &conflict : clOfflineConflict::all(*db())) {
        if (conflict.kind == clOfflineConflict::ReopenedThere)
            told << conflict;
    }
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().number, resNr);
    QVERIFY(told.first().isNotice());
    // Told when the other station opened it again.
    const QString reopenedAt = clOfflineConflict::timeText(serverValue(resNr, "last_update").toString());
    QVERIFY2(told.first().explanation().contains(reopenedAt), qPrintable(told.first().explanation()));
    DlgResolveConflicts dialog;
    QVERIFY(dialog.entries().contains(told.first().title()));
    clOfflineConflict::forget(*db(), told.first().id);

    const clDict again = db()->GetReservation(resNr);
    QVERIFY(db()->StornoReservation(resNr, "guest called again", again.value("last_update").toString()));
    m_station->applyServerChanges();
    clDict ownReopening = db()->GetReservation(resNr);
    ownReopening.insert("status", 0);
    QCOMPARE(db()->UpdateReservation(ownReopening, 0), resNr);
    m_station->applyServerChanges();
    QVERIFY(!clOfflineConflict::noteReopened(*db()));
}

// Cancelled offline and booked again before the internet came back: the
// replay stores the reservation booked, with the remark it was booked
// again with, and the other station's remark change is listed, not lost.
void tst_twostations::cancelThenReopen()
{
    const int resNr = bookOnline(++m_round);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a("A", "cancel"), b("B", "remark B");
    offlineDay(a, b, dir, [&](const Station &station) {
        change(resNr, station.change);
        if (station.name != "A")
            return;
        clDict reopened = db()->GetReservation(resNr);
        reopened.insert("status", 0);
        reopened.insert("bemerkung", "booked again");
        QCOMPARE(db()->UpdateReservation(reopened, 0), resNr);
    });
    replayInOrder(b, a);

    QCOMPARE(serverValue(resNr, "status").toInt(), 0);
    QCOMPARE(serverValue(resNr, "bemerkung").toString(), QString("remark B"));
    QCOMPARE(conflictsOf(b).size(), 0);
    const QList<clOfflineConflict> listed = conflictsOf(a);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().kind, clOfflineConflict::Change);
    QCOMPARE(listed.first().mine.value("bemerkung").toString(), QString("booked again"));
    compareWithServer(resNr);
    backOnline(b);
}

// The cancellation deletes the server's highest person numbers; the other
// station's new person, replayed before its change to the cancelled
// reservation, must get a number of its own, not one of those. Reopened,
// the reservation has every person it had, each on its bed.
void tst_twostations::reopenAfterPersonsNumberedThere()
{
    const int other = bookOnline(++m_round);
    const int resNr = bookOnline(++m_round);
    QVERIFY(other > 0 && resNr > 0);
    const QString beds = "SELECT GROUP_CONCAT(id_bett) FROM (SELECT DISTINCT id_bett FROM tbelegung"
                         " JOIN tperson ON id_person=person_id JOIN treservation ON id_reservation=reservation_id"
                         " WHERE res_nr=? ORDER BY id_bett)";
    const QString booked = m_station->serverValue(beds, {resNr}).toString();
    QTemporaryDir dir;
    Station a("A", "cancel"), b("B", "remark B");
    offlineDay(a, b, dir, [&](const Station &station) {
        if (station.name == "B")
            change(other, "add person 3");
        change(resNr, station.change);
    });
    replayInOrder(a, b);
    QCOMPARE(serverPersons(other), 4);

    const QList<clOfflineConflict> kept = conflictsOf(b);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().kind, clOfflineConflict::CancelledThere);
    QVERIFY(m_station->reconnect());
    choose(kept.first(), int(QMessageBox::Save), int(QMessageBox::Yes));

    QCOMPARE(serverValue(resNr, "status").toInt(), 0);
    QCOMPARE(serverPersons(resNr), 3);
    QCOMPARE(m_station->serverValue(beds, {resNr}).toString(), booked);
    QCOMPARE(serverPersons(other), 4);
    compareWithServer(resNr);
}

// Three adults; offline, A removes the first and B the third, each lowering
// the extras to two adults'. Both removals meet without a conflict, and the
// extras are those of the one adult left, not of two.
void tst_twostations::removalsAtBothStationsLowerTheExtrasOnce()
{
    const int resNr = bookAdultsWithExtras(3);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a("A", "first adult removed"), b("B", "third adult removed");
    offlineDay(a, b, dir, [&](const Station &station) { removeAsTheEditorDoes(resNr, station.name == "A" ? 0 : 2); });
    replayInOrder(a, b);

    QCOMPARE(conflictsOf(b).size(), 0);
    QCOMPARE(serverPersons(resNr), 1);
    QCOMPARE(serverQuantity(resNr, "BF"), QString("2.00"));
    QCOMPARE(serverQuantity(resNr, "LI"), QString("1.00"));
    QCOMPARE(serverQuantity(resNr, "TX"), QString("2.00"));
    compareWithServer(resNr);
}

// Adults for two nights with breakfast (0), linen (1) and city tax (2) at
// their defaults.
int tst_twostations::bookAdultsWithExtras(int persons)
{
    clDict record = m_station->newRecord(0, persons, 6 * ++m_round, 2);
    const QVariant adult = db()->QueryValue("SELECT alterskat_id FROM talterskat ORDER BY pos");
    for (clKeyIndex i; record.contains("preis" + i.text()); i++)
        record.insert("id_alterskat" + i.text(), adult);
    const QStringList codes = {"BF", "LI", "TX"};
    for (int j = 0; j < codes.size(); ++j) {
        record.insert("zusatzleistung_id" + QString::number(j),
                      db()->QueryValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel=?", {codes.at(j)}));
        record.insert("z_anzahl" + QString::number(j), j == 1 ? persons : 2 * persons);
    }
    return db()->UpdateReservation(record, 0);
}

// The extras that follow the persons as the editor leaves them when it
// removes the person at index; the city tax then as typed, when given.
void tst_twostations::removeAsTheEditorDoes(int resNr, int index, const QString &typedTax)
{
    clDict stored = db()->GetReservation(resNr);
    thEditResPersonenViewActions::removePerson(stored, index);
    if (!typedTax.isEmpty())
        stored.insert("z_anzahl2", typedTax);
    clDB::MarkPaid(stored);
    QCOMPARE(db()->UpdateReservation(stored, 0), resNr);
}

void tst_twostations::removalKeptOverExtrasChangedThere_data()
{
    QTest::addColumn<bool>("removalLater");
    // City tax as B typed it after the removal; empty: as the removal left it.
    QTest::addColumn<QString>("typedTax");
    QTest::addColumn<QString>("tax");

    QTest::newRow("removal replayed later") << true << "" << "2";
    QTest::newRow("removal replayed later, tax typed") << true << "3" << "3";
    QTest::newRow("removal replayed first") << false << "" << "2";
}

// Two adults for two nights with breakfast, linen and city tax at their
// defaults. Offline, A sets the linen to four (off its default) and takes
// a payment; B removes the second adult, as the editor does, so that the
// extras that follow the persons fall to one adult's. Whichever station
// replays later lists the linen and keeps its version: breakfast and city
// tax are one adult's (a quantity B typed stays), A's linen stays, and A's
// payment is booked once.
void tst_twostations::removalKeptOverExtrasChangedThere()
{
    QFETCH(bool, removalLater);
    QFETCH(QString, typedTax);
    QFETCH(QString, tax);

    const int resNr = bookAdultsWithExtras(2);
    QVERIFY(resNr > 0);
    QTemporaryDir dir;
    Station a("A", "linen and payment"), b("B", "removal");
    offlineDay(a, b, dir, [&](const Station &station) {
        clDict stored = db()->GetReservation(resNr);
        if (station.name == "A") {
            stored.insert("z_anzahl1", 4);
            stored = m_station->withPayment(stored, "12.50", "paid offline");
            clDB::MarkPaid(stored);
            QCOMPARE(db()->UpdateReservation(stored, 0), resNr);
            return;
        }
        removeAsTheEditorDoes(resNr, 1, typedTax);
    });
    Station &later = removalLater ? b : a;
    replayInOrder(removalLater ? a : b, later);

    const QList<clOfflineConflict> listed = conflictsOf(later);
    QCOMPARE(listed.size(), 1);
    QVERIFY(m_station->reconnect());
    choose(listed.first(), int(QMessageBox::Save));

    QCOMPARE(clOfflineConflict::all(*db()).size(), 0);
    QCOMPARE(serverPersons(resNr), 1);
    QCOMPARE(serverQuantity(resNr, "BF"), QString("2.00"));
    QCOMPARE(serverQuantity(resNr, "LI"), QString("4.00"));
    QCOMPARE(serverQuantity(resNr, "TX"), clDecimalString::roundDefault(tax));
    QCOMPARE(serverPayments(resNr), 1);
    compareWithServer(resNr);
}

void tst_twostations::randomDay_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : clTestSeeds::seeds(ciSeedCount))
        QTest::newRow(qPrintable(clTestSeeds::rowName(seed))) << seed;
}

namespace {
// The replay's sends of records: a kill or a lost reply is aimed at these,
// not at the login, the error report or the logout around them.
const QString dataSends = "updatereservation.php|stornoreservation.php|stornogroupreservation.php|updategast.php"
                          "|deletegast.php|deletereservation.php";

// What the random days must reach, the CI seeds together: every kind of
// conflict the day's server can bring about (not the two of a server that
// ignores the hold), every answer (and a reopen question left), an
// interruption of each send that follows a held answer or ends a record, a
// server error status and a handler that failed in a replay, every answer
// whose reply was lost after the server stored it followed by another
// answer, a choice answered twice, a third station's change between a
// lost answer and the next, and a guest change the server refuses with the
// replay going on past it, its entry left and then dropped; after a lost
// answer that only this station's send followed, a choice the server
// refuses of a stay's fields, of a stay kept cancelled or opened again, of
// a cancellation kept booked and of a guest, and a choice of a stay's
// fields, of its state and of a guest that goes on; a choice the server
// refuses on an entry listed again against the version the server still
// holds; the cancellation of a group made offline killed while the server
// held its answer, and that group on the server once.
const QStringList dayReachNeeded = {
    "conflict Change", "conflict Cancellation", "conflict CancelledThere", "conflict ReopenedThere",
    "conflict Duplicate", "conflict GuestChange", "conflict GuestDeletion", "conflict GuestKept",
    "conflict GuestDeletedThere", "conflict GuestMissing", "answer keep mine", "answer take the other",
    "guest change not stored, sent again", "conflict ReplacedThere", "answer reopen", "answer keep cancelled",
    "interrupted merged", "interrupted payments", "interrupted cancellation", "interrupted group cancellation",
    "interrupted cancellation of a group made offline", "group made offline cancelled, each payment once",
    "replay killed after its moved credit reached the server, the money typed here waiting",
    "money typed beside a moved credit kept", "money typed beside a moved credit left",
    "interrupted choice", "lost keep mine, then another choice", "lost take the other, then another choice",
    "lost reopen, then another choice", "lost keep cancelled, then another choice",
    "reopen question left, entry kept",
    "lost guest keep mine, then another choice", "lost guest take the other, then another choice",
    "third station between a lost answer and the next choice",
    "conflict GuestRefused", "replay went on after a refused guest change", "refused guest change left, entry kept",
    "refused guest change dropped",
    "server error during the replay", "failed handler during the replay",
    "conflict Deletion", "answer delete anyway", "answer keep the reservation",
    "lost delete anyway, then another choice", "delete anyway not reached, then keep",
    "save queued behind a refused change stored",
    "refused new guest listed", "booking of a refused new guest held", "known stay stored without the refused guest",
    "refused choice listed again: keep mine", "refused choice listed again: take the other",
    "refused choice: Change", "refused choice: Cancellation", "refused choice: CancelledThere",
    "refused choice: GuestChange", "refused choice: GuestDeletedThere",
    "refused choice on an entry listed again, the server holding the version it names",
    "answered after a refused choice",
    "refused choice after a lost answer, only this station's send since: Change",
    "refused choice after a lost answer, only this station's send since: CancelledThere",
    "refused choice after a lost answer, only this station's send since: Cancellation",
    "refused choice after a lost answer, only this station's send since: GuestChange",
    "only this station's send since a lost answer, then a choice: stay",
    "only this station's send since a lost answer, then a choice: state",
    "only this station's send since a lost answer, then a choice: guest"};

// The day's guests before the day: the fields the stations and the third
// station change of the guest both stations change.
const QMap<QString, QString> dayGuestBefore = {
    {"vorname", "Ida"}, {"bemerkungen", "online"}, {"detail1-1", "0300000"}, {"detail2-3", "4111111111111111"}};

// The locked guest: the fields the station changes, the server's reason
// for refusing it, and her values before the day.
const QStringList lockedFields = {"bemerkungen", "detail1-1", "pass_nummer"};
const QString lockReason = "guest locked by the hostel";
// What the third station writes on the stays the stations delete.
const QString doomedRemark = "changed at desk3: arrives late";
const QMap<QString, QString> lockedOnline = {{"bemerkungen", "online"}, {"detail1-1", "0300000"}, {"pass_nummer", ""}};

QString lockedValue(const QString &field, const QString &station)
{
    const QMap<QString, QString> values = {
        {"bemerkungen", "locked " + station}, {"detail1-1", "0307777"}, {"pass_nummer", "L7" + station}};
    return values.value(field);
}

// The new guest entered offline: the server's reason for refusing her,
// and the booking made for her, which holds a payment the server must not
// book while the booking waits; the stay she joins keeps its remark.
const QString newcomerReason = "document number not accepted";
const QString heldRemark = "booked offline for the new guest";
const QString heldPaid = "27.50";
const QString heldPaidText = "paid by the new guest";
const QString knownRemark = "joined by the new guest";
// The note of the station that cancels a group it made offline, and the
// payments it took on its head and on the stay it joined to it.
const QString madeOfflineGroupNote = "group made offline not coming";
const QString madeOfflineDeposit = "deposit of the group made offline in round ";
const QString madeOfflineJoinerPaid = "paid by the stay joined offline in round ";
// Station A's money and credit on the stay paid online (creditorPaid),
// and what a third station books on it meanwhile: the credit's amount.
const QString creditorPaid = "50.00";
const QString typedOnCreditor = "20.00";
const QString typedOnCreditorText = "taken offline beside the credit";
const QString movedCredit = "15.00";
const QString movedCreditText = "credit moved offline";
const QString paidThereText = "paid at desk3 meanwhile";
// Why the server refuses the first choice drawn afresh of each kind of entry.
const QString choiceReason = "record locked by the hostel office";

QMap<QString, int> &dayReach()
{
    static QMap<QString, int> reached;
    return reached;
}

QSet<quint32> &daySeedsWalked()
{
    static QSet<quint32> walked;
    return walked;
}

QString kindName(int kind)
{
    static const QStringList names = {"Change", "Cancellation", "Overwritten", "Duplicate", "GuestChange",
                                      "GuestOverwritten", "CancelledThere", "ReopenedThere", "GuestDeletion",
                                      "GuestKept", "GuestDeletedThere", "GuestMissing", "Refused", "GuestRefused",
                                      "ReplacedThere", "GuestReplacedThere", "Deletion", "CreditOnCancelled",
                                      "Ungrouped", "RemarkCancelledThere"};
    return names.value(kind, QString("unnamed kind %1").arg(kind));
}

QString numbersText(const QList<int> &numbers)
{
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number);
    return texts.join(", ");
}

// Whole cents of an amount as the server stores it ("20", "20.5", "20.00").
qint64 cents(const QString &amount)
{
    const QString whole = amount.section('.', 0, 0);
    const QString part = (amount.section('.', 1, 1) + "00").left(2);
    const qint64 value = whole.toLongLong() * 100 + part.toLongLong();
    return whole.startsWith('-') ? value - 2 * part.toLongLong() : value;
}
} // namespace

// What one station's day did to a reservation after its last cancellation
// (saves before a cancellation went with it): the fields it set, the beds
// (by index) it added and emptied, or that it ended cancelled.
struct tst_twostations::Touch
{
    bool cancelled = false;
    // The note the cancellation puts in front of the remark, with the
    // remark saved before it.
    QString note;
    bool changed = false;
    bool paid = false;
    QString remark;
    int nights = 0;
    int extra = -1;
    QSet<int> added;
    QSet<int> removed;
};

// What cancelling anyway puts in front of the other station's remark: the
// reason with the user's line, and the remark this station saved before
// cancelling, unless that is the base's or the other station's.
QString tst_twostations::cancelledAnywayNote(const Touch &cancelling, const Base &base, const QString &theirs)
{
    const bool single = cancelling.note.startsWith("guest called");
    const QString saved = cancelling.note.section('\n', single ? 2 : 1);
    const QString note = cancelling.note.section('\n', 0, 0) + "\ncancelled by: admin |";
    return saved.isEmpty() || saved == base.remark || theirs.contains(saved) ? note : note + '\n' + saved;
}

tst_twostations::Touch tst_twostations::touchOf(const QStringList &edits, int resNr, const Day &day)
{
    // The line a single cancellation adds to its note; the group's has none.
    const QString userLine = "cancelled by: admin |";
    Touch touch;
    for (const QString &edit : edits) {
        const int head = edit.section(' ', 0, 0).toInt();
        const QString what = edit.section(' ', 1);
        if (head != resNr && !(what == "cancel group" && head == day.group.first() && day.group.contains(resNr)))
            continue;
        if (what == "cancel" || what == "cancel group") {
            // A remark saved before the cancellation reaches the server
            // first, and the cancellation's note goes in front of it.
            const QString saved = touch.remark;
            touch = Touch();
            touch.cancelled = true;
            touch.note = what == "cancel" ? "guest called\n" + userLine : QString("group cancelled");
            if (!saved.isEmpty())
                touch.note += '\n' + saved;
            continue;
        }
        for (const QString &part : what.split(", ")) {
            touch.cancelled &= part != "reopen";
            const bool field = part.startsWith("remark") || part.endsWith(" stay") || part.startsWith("extra ")
                || part.startsWith("add person ") || part.startsWith("remove bed ");
            touch.changed |= field;
            touch.paid |= part.startsWith("pay ");
            if (part.startsWith("remark"))
                touch.remark = part;
            if (part == "shorten stay")
                touch.nights = 4;
            if (part == "lengthen stay")
                touch.nights = 6;
            if (part.startsWith("extra "))
                touch.extra = part.mid(6).toInt();
            if (part.startsWith("add person "))
                touch.added << part.section(' ', 2, 2).toInt();
            if (part.startsWith("remove bed "))
                touch.removed << part.section(' ', 2, 2).toInt();
        }
    }
    return touch;
}

// Whether the edits book a payment on the reservation: a cancellation
// after it leaves the money on the server.
bool tst_twostations::paysOn(const QStringList &edits, int resNr)
{
    for (const QString &edit : edits) {
        if (edit.section(' ', 0, 0).toInt() != resNr)
            continue;
        for (const QString &part : edit.section(' ', 1).split(", ")) {
            if (part.startsWith("pay "))
                return true;
        }
    }
    return false;
}

// How often each payment of the later station's edit is booked. One taken
// on a stay the first station paid too may be the same money: it waits in
// the list for the desk's word and is booked once when the desk keeps this
// station's version, or opens the stay again over the first station's
// cancellation (or a kept choice whose answer was lost reached the
// server), else not at all.
int tst_twostations::paymentsBooked(const QStringList &firstEdits, int resNr,
                                    const QMap<QString, QPair<int, int>> &answers, const Day &day) const
{
    if (!paysOn(firstEdits, resNr))
        return 1;
    if (m_keptByChoice.contains(resNr))
        return 1;
    if (touchOf(firstEdits, resNr, day).cancelled) {
        const QPair<int, int> answer = answers.value(QString("CancelledThere %1").arg(resNr));
        return answer.first == int(QMessageBox::Save) && answer.second == int(QMessageBox::Yes) ? 1 : 0;
    }
    return answers.value(QString("Change %1").arg(resNr)).first == int(QMessageBox::Save) ? 1 : 0;
}

// Each station's offline day over the day's records; "S" stands for the
// station, s for its index (A 0, B 1), o for the other's. Every station:
// - changes the remark and the extras of the shared stay (R2) and draws a
//   stay, persons and a payment besides, as the other does;
// - changes and pays on the stay the other cancels, drawing more;
// - pays on its own stay (and maybe cancels and reopens it) and cancels it
//   at the end of its day;
// - pays on the group's member and cancels the group, or changes and pays
//   on the member while the other cancels;
// - changes the shared guest's remark and maybe phone and card, deletes one
//   guest the other changes and one the other books, and makes the twin;
// - deletes a stay of its own that a third station changes meanwhile;
// - unless it cancels the group, makes a head, joins a stay the server
//   knows to it and cancels that group.
// The station of the locked guest changes another guest after her.
QStringList tst_twostations::randomEdits(QRandomGenerator &random, const QString &station, const Day &day)
{
    const bool isA = station == "A";
    const int s = isA ? 0 : 1;
    const int o = 1 - s;
    const auto on = [](int resNr) { return QString::number(resNr) + ' '; };
    // Beds by index: the stays of the first round hold 0-2 and 8-9, those of
    // the second 0-2 (R2), 8-9 and 10-11 (the group), 13 and 14 (bookings).
    const auto drawn = [&](int addBed, const QList<int> &removable, int resNr) {
        QString parts;
        if (random.bounded(2))
            parts += QString(", extra %1").arg(isA ? 1 + random.bounded(2) : 2 + random.bounded(2));
        if (random.bounded(2))
            parts += random.bounded(2) ? ", shorten stay" : ", lengthen stay";
        if (random.bounded(2))
            parts += QString(", add person %1 for %2").arg(addBed).arg(tablePrice(addBed, day.arrivals.value(resNr)));
        if (random.bounded(2))
            parts += QString(", remove bed %1").arg(removable.at(random.bounded(removable.size())));
        return parts;
    };
    const int own = day.stays.at(s);
    const int others = day.stays.at(o);
    const int shared = day.stays.at(2);
    const int member = day.group.last();
    QStringList edits;
    edits << on(shared) + QString("remark %1 shared").arg(station) + drawn(3 + s, {1, 2}, shared)
            + (random.bounded(2) ? QString(", pay %1.%2").arg(31 + s).arg(isA ? "10" : "20") : QString());
    edits << on(others) + QString("remark %1 met, pay %2.30").arg(station).arg(34 - s)
            + (o == 0 ? drawn(3 + s, {1, 2}, others) : drawn(10 + s, {9}, others));
    edits << on(own) + QString("remark %1 own, pay 4%2.40").arg(station).arg(s);
    if (random.bounded(3) == 0)
        edits << on(own) + "cancel" << on(own) + QString("reopen, remark reopened %1").arg(station);
    const bool cancelsGroup = day.groupCanceller == station;
    if (cancelsGroup)
        edits << on(member) + QString("pay 6%1.70").arg(s);
    else
        edits << on(member) + QString("remark %1 member, pay 5%2.60").arg(station).arg(s) + drawn(5 + s, {11}, member);
    edits << QString("guest %1 bemerkungen note %2").arg(day.guest).arg(station);
    edits << QString("guest %1 bemerkungen refuse me").arg(day.refused);
    if (station == day.lockedAt) {
        for (const QString &field : lockedFields)
            edits << QString("guest %1 %2 %3").arg(day.locked).arg(field, lockedValue(field, station));
        edits << QString("guest %1 bemerkungen behind %2").arg(day.behind).arg(station);
    }
    if (station == day.newcomerAt)
        edits << "newcomer " + day.newcomer << "newcomer-book " + day.newcomer
              << on(day.known) + "newcomer " + day.newcomer;
    edits << on(day.doomed.at(s)) + "delete";
    if (random.bounded(2))
        edits << QString("guest %1 detail1-1 030%2").arg(day.guest).arg(isA ? 3333 : 4444);
    if (random.bounded(3) == 0 || day.cardAt.contains(station))
        edits << QString("guest %1 detail2-3 %2").arg(day.guest).arg(isA ? "5555444433332222" : "4012888888881881");
    edits << QString("delete guest %1").arg(day.deleted.at(s));
    edits << QString("guest %1 bemerkungen kept %2 %1").arg(day.deleted.at(o)).arg(station);
    edits << QString("delete guest %1").arg(day.booked.at(s));
    edits << QString("book %1 %2").arg(day.booked.at(o)).arg(13 + s);
    // The same new guest at both stations, without a document (linked into
    // one), and a namesake born the same day with another document (listed).
    edits << QString("twin %1 030%2 -").arg(day.twinName).arg(isA ? 1111 : 2222);
    edits << QString("twin %1 030%2 %3").arg(day.twinName + "D").arg(isA ? 1111 : 2222).arg(isA ? "C01X" : "C02Y");
    // More remarks and payments on the records the station keeps open.
    const int more = random.bounded(3);
    for (int k = 0; k < more; ++k) {
        const int resNr = random.bounded(2) ? shared : others;
        edits << on(resNr)
                + (random.bounded(2) ? QString("remark %1 %2").arg(station).arg(k)
                                     : QString("pay %1%2.%3").arg(s + 1).arg(k).arg(isA ? "10" : "20"));
    }
    edits << on(own) + "cancel";
    if (cancelsGroup)
        edits << on(day.group.first()) + "cancel group";
    else
        edits << "offline-group";
    if (isA)
        edits << "credit-move";
    return edits;
}

void tst_twostations::runEdits(const QStringList &edits, const Day &day)
{
    for (const QString &edit : edits) {
        const QString head = edit.section(' ', 0, 0);
        if (head == "twin") {
            const QString document = edit.section(' ', 3, 3);
            clDict guest = {{"gast_id", 0}, {"name", edit.section(' ', 1, 1)}, {"vorname", "Zoe"},
                            {"geburtsdatum", "19660606"}, {"pass_nummer", document == "-" ? QString() : document},
                            {"detail1-1", edit.section(' ', 2, 2)}};
            QVERIFY(db()->UpdateGast(guest) < 0);
        } else if (head == "newcomer") {
            clDict guest = {{"gast_id", 0}, {"name", edit.section(' ', 1)}, {"vorname", "Mia"},
                            {"geburtsdatum", "19910303"}, {"pass_nummer", "N0" + edit.section(' ', 1)},
                            {"bemerkungen", "arrived offline"}};
            QVERIFY(db()->UpdateGast(guest) < 0);
        } else if (head == "newcomer-book") {
            const int guestNr = db()->QueryValue("SELECT gast_id FROM tgast WHERE name=?", {edit.section(' ', 1)}).toInt();
            clDict record = m_station->withPayment(m_station->newRecord(5, 1, 6 * day.round, 2, guestNr), heldPaid,
                                                   heldPaidText);
            record.insert("bemerkung", heldRemark);
            QVERIFY(db()->UpdateReservation(record, 0) < 0);
        } else if (edit.section(' ', 1, 1) == "newcomer") {
            clDict record = db()->GetReservation(head.toInt());
            record.insert("id_gast0",
                          db()->QueryValue("SELECT gast_id FROM tgast WHERE name=?", {edit.section(' ', 2)}).toInt());
            record.insert("bemerkung", knownRemark);
            QCOMPARE(db()->UpdateReservation(record, 0), head.toInt());
        } else if (head == "guest") {
            const int guestNr = edit.section(' ', 1, 1).toInt();
            clDict guest = db()->GetGast(guestNr);
            guest.insert(edit.section(' ', 2, 2), edit.section(' ', 3));
            QCOMPARE(db()->UpdateGast(guest), guestNr);
        } else if (head == "delete") {
            QVERIFY(db()->DeleteGast(edit.section(' ', 2, 2).toInt()));
        } else if (head == "book") {
            const int guestNr = edit.section(' ', 1, 1).toInt();
            clDict record = m_station->newRecord(edit.section(' ', 2, 2).toInt(), 1, 6 * day.round2, 5, guestNr);
            record.insert("bemerkung", "booked offline");
            QVERIFY(db()->UpdateReservation(record, 0) < 0);
        } else if (edit.section(' ', 1) == "delete") {
            // Queued as a station of an earlier version queued a deletion.
            QVERIFY(db()->ExecSQL("INSERT INTO ltqueue (id_element, action) VALUES (?, 'RD')", {head.toInt()}));
        } else if (edit.section(' ', 1) == "cancel group") {
            QVERIFY(db()->StornoGroupReservation(head.toInt(), "group cancelled"));
        } else if (head == "offline-group") {
            makeGroupOffline(day);
        } else if (head == "credit-move") {
            moveCreditOffline(day);
        } else {
            change(head.toInt(), edit.section(' ', 1));
        }
        if (QTest::currentTestFailed())
            return;
    }
}

// Offline, the station makes a head (two nights, 10.00 paid), joins the
// stay booked online for it (5.00 paid on that) and cancels the group from
// the head.
void tst_twostations::makeGroupOffline(const Day &day)
{
    const QString round = QString::number(day.round);
    clDict record = m_station->withPayment(m_station->newRecord(13, 1, 6 * day.round, 2), "10.00",
                                           madeOfflineDeposit + round);
    const int head = db()->UpdateReservation(record, 0);
    QVERIFY(head < -1);
    record = db()->GetReservation(head);
    record.insert("id_parent", record.value("reservation_id"));
    QCOMPARE(db()->UpdateReservation(record, 0), head);
    clDict joined = m_station->withPayment(db()->GetReservation(day.joiner), "5.00", madeOfflineJoinerPaid + round);
    joined.insert("id_parent", record.value("reservation_id"));
    QCOMPARE(db()->UpdateReservation(joined, 0), day.joiner);
    QVERIFY(db()->StornoGroupReservation(head, madeOfflineGroupNote));
}

// The group made offline is on the server once, however its replay was
// killed: its head and the stay joined to it, both cancelled, in one
// group, each payment booked once.
void tst_twostations::checkGroupMadeOffline(const Day &day)
{
    const QString paidOn = "SELECT r.res_nr FROM tzahlung z JOIN treservation r ON z.id_reservation=r.reservation_id"
                           " WHERE z.text=?";
    const QString count = "SELECT COUNT(*) FROM tzahlung WHERE text=?";
    const QString deposit = madeOfflineDeposit + QString::number(day.round);
    const QString joinerPaid = madeOfflineJoinerPaid + QString::number(day.round);
    QCOMPARE(m_station->serverValue(count, {deposit}).toInt(), 1);
    QCOMPARE(m_station->serverValue(count, {joinerPaid}).toInt(), 1);
    QCOMPARE(m_station->serverValue(paidOn, {joinerPaid}).toInt(), day.joiner);
    const int head = m_station->serverValue(paidOn, {deposit}).toInt();
    QVERIFY(head > 0);
    const QVariant group = serverValue(head, "reservation_id");
    for (int resNr : {head, day.joiner}) {
        QCOMPARE(serverValue(resNr, "status").toInt(), 5);
        QCOMPARE(serverValue(resNr, "id_parent"), group);
    }
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE id_parent=?", {group}).toInt(), 2);
    dayReach()["group made offline cancelled, each payment once"]++;
}

// Offline, station A takes money on the stay paid online and moves a
// credit from it to another stay, as a split or a group payment moves one.
void tst_twostations::moveCreditOffline(const Day &day)
{
    clReservationDict giver = m_station->withPayment(db()->GetReservation(day.creditor), typedOnCreditor,
                                                     typedOnCreditorText);
    clMovedCredit::append(giver, "-" + movedCredit, movedCreditText);
    QCOMPARE(db()->UpdateReservation(giver, 0), day.creditor);
    clReservationDict taker = db()->GetReservation(day.taker);
    clMovedCredit::append(taker, movedCredit, movedCreditText);
    QCOMPARE(db()->UpdateReservation(taker, 0), day.taker);
}

// The payments of the text the server holds on the reservation, in cents.
QList<qint64> tst_twostations::serverPayments(int resNr, const QString &text)
{
    const QStringList amounts = m_station
                                    ->serverValue("SELECT GROUP_CONCAT(z.betrag, ' ') FROM tzahlung z JOIN treservation r"
                                                  " ON z.id_reservation=r.reservation_id WHERE r.res_nr=? AND z.text=?",
                                                  {resNr, text})
                                    .toString()
                                    .split(' ', Qt::SkipEmptyParts);
    QList<qint64> payments;
    for (const QString &amount : amounts)
        payments << cents(amount);
    return payments;
}

// Killed after the server stored the creditor's change with the credit: the
// money A took there waits for the desk's word, for the third station
// booked money there since A read it; the credit, no money, is on the
// server once.
void tst_twostations::checkCreditHeldBack(int creditor)
{
    QCOMPARE(serverPayments(creditor, movedCreditText), QList<qint64>{-cents(movedCredit)});
    QCOMPARE(serverPayments(creditor, typedOnCreditorText), QList<qint64>());
    dayReach()["replay killed after its moved credit reached the server, the money typed here waiting"]++;
}

// The credit moved once, the third station's money booked once, and A's
// money booked once if the desk kept A's version, else not at all.
void tst_twostations::checkMovedCredit(const Day &day, const QMap<QString, QPair<int, int>> &answers)
{
    const QString entry = QString("Change %1").arg(day.creditor);
    QVERIFY2(answers.contains(entry), qPrintable(entry + " not listed"));
    const bool kept = answers.value(entry).first == int(QMessageBox::Save) || m_keptByChoice.contains(day.creditor);
    QCOMPARE(serverPayments(day.creditor, typedOnCreditorText),
             kept ? QList<qint64>{cents(typedOnCreditor)} : QList<qint64>());
    QCOMPARE(serverPayments(day.creditor, paidThereText), QList<qint64>{cents(movedCredit)});
    QCOMPARE(serverPayments(day.creditor, movedCreditText), QList<qint64>{-cents(movedCredit)});
    QCOMPARE(serverPayments(day.taker, movedCreditText), QList<qint64>{cents(movedCredit)});
    dayReach()[QString("money typed beside a moved credit ") + (kept ? "kept" : "left")]++;
}

// What a kill or a lost reply interrupted: the data send the server
// handled without its answer reaching the station (journal entry index),
// named by what it did: a "merged" save follows a held answer for the same
// reservation under a key of its own; a "payments" save goes onto a
// cancelled version, or before the station's own cancellation.
QString tst_twostations::interruptedSend(const QVector<server::RequestJournal::Entry> &entries, int index,
                                         const QSet<int> &cancelledHere)
{
    const server::RequestJournal::Entry &entry = entries.at(index);
    if (entry.fields.value("comment").startsWith(madeOfflineGroupNote))
        return "cancellation of a group made offline";
    if (entry.endpoint != "updatereservation.php") {
        const QMap<QString, QString> kinds = {{"stornoreservation.php", "cancellation"},
                                              {"stornogroupreservation.php", "group cancellation"},
                                              {"updategast.php", "guest"},
                                              {"deletegast.php", "guest deletion"},
                                              {"deletereservation.php", "deletion"}};
        return kinds.value(entry.endpoint);
    }
    const QString resNr = entry.fields.value("res_nr");
    if (resNr.toInt() <= 0)
        return "new reservation";
    if (cancelledHere.contains(resNr.toInt()) || entry.fields.value("status") == "5")
        return "payments";
    // The same request sent again (its key) is what it was the first time.
    QString kind = "save";
    for (int i = 0; i < index; ++i) {
        const server::RequestJournal::Entry &earlier = entries.at(i);
        if (earlier.endpoint == entry.endpoint && earlier.fields.value("res_nr") == resNr)
            kind = earlier.fields.value("request_key") == entry.fields.value("request_key") ? kind : "merged";
    }
    return kind;
}

// Counts what the faults of the run that began at journal entry from
// interrupted: each data send committed without its answer.
void tst_twostations::countInterrupted(int from, int expected, const QSet<int> &cancelledHere)
{
    QVector<server::RequestJournal::Entry> entries;
    QList<int> hits;
    const bool recorded = QTest::qWaitFor([&] {
        entries = m_station->journal().entries();
        hits.clear();
        for (int i = from; i < entries.size(); ++i) {
            const QString outcome = entries.at(i).outcome;
            if (dataSends.split('|').contains(entries.at(i).endpoint)
                && (outcome.endsWith(", closed") || outcome.endsWith(", dropped")))
                hits << i;
        }
        return hits.size() >= expected;
    }, 5000);
    QVERIFY(recorded);
    for (int index : qAsConst(hits)) {
        const QString kind = interruptedSend(entries, index, cancelledHere);
        qDebug() << "interrupted:" << kind << entries.at(index).endpoint << entries.at(index).fields.value("res_nr")
                 << entries.at(index).outcome;
        dayReach()["interrupted " + kind]++;
    }
}

// The station's queue replayed in processes of its own, first interrupted:
// killed while the server holds the answer of a data send, in a run each
// (the cancellation of a group the station made or cancelled among them),
// then the answers of drawn data sends lost in one run (the replay goes on);
// maybe the server away meanwhile. The replay sends guests, then
// cancellations (a group's with its member's payments first), then saves: a
// save that meets the other station's change is sent again merged, or its
// payments onto the other's cancellation, so the later saves are aimed at.
// The change of the locked guest (if any) is refused in the first run, and
// so is the new guest entered offline (when named).
void tst_twostations::replayStationInterrupted(QRandomGenerator &random, Station &station,
                                               const QSet<int> &cancelledHere, bool cancelsGroup, bool madeGroup,
                                               int lockedGuest, const QString &newcomer, int creditor)
{
    // The nth send to endpoint (of the record whose field holds value).
    const auto held = [](const QString &endpoint, int nth, const QString &field = QString(),
                         const QString &value = QString()) {
        return server::FaultInjector::Fault{server::FaultInjector::Kind::CommitThenDelay, 1, 120000, 0, endpoint,
                                            nth - 1, QString(), field, value};
    };
    QList<server::FaultInjector::Fault> kills;
    if (cancelsGroup)
        kills << held("updatereservation.php", 1);
    if (cancelsGroup || madeGroup)
        kills << held("stornogroupreservation.php", 1);
    kills << held("stornoreservation.php", 1);
    // The creditor's second send: its change with the credit, onto the
    // third station's version.
    if (creditor > 0)
        kills << held("updatereservation.php", 2, "res_nr", QString::number(creditor));
    if (random.bounded(2))
        kills << held("updatereservation.php", 1 + int(random.bounded(8)));
    if (lockedGuest > 0)
        m_station->faults().refuseRecord(lockReason, "updategast.php", "gast_id", QString::number(lockedGuest));
    if (!newcomer.isEmpty())
        m_station->faults().refuseRecord(newcomerReason, "updategast.php", "name", newcomer);
    for (const server::FaultInjector::Fault &kill : qAsConst(kills)) {
        const int from = m_station->journal().entries().size();
        if (!m_station->replayInChildKilledAt(station.folder, kill))
            continue;
        countInterrupted(from, 1, cancelledHere);
        if (!kill.field.isEmpty())
            checkCreditHeldBack(creditor);
        if (QTest::currentTestFailed())
            return;
    }
    if (lockedGuest > 0)
        checkRefusalPassed("gast_id", QString::number(lockedGuest));
    if (!newcomer.isEmpty())
        checkRefusalPassed("name", newcomer);
    if (QTest::currentTestFailed())
        return;
    // The server answers a data send with an error status, then one of the
    // next run as a handler that failed: no refusal, each run ends, the next
    // goes on.
    if (random.bounded(2)) {
        for (const bool status : {true, false}) {
            if (status)
                m_station->faults().answerStatus(500, 1, dataSends);
            else
                m_station->faults().answerFailure(1, dataSends);
            m_station->replayInChild(station.folder, 0);
            if (m_station->faults().pendingFaults() == 0)
                dayReach()[status ? "server error during the replay" : "failed handler during the replay"]++;
            m_station->faults().clear();
        }
    }
    const int from = m_station->journal().entries().size();
    int lost = 0;
    for (int n = 1 + random.bounded(3); n <= 10; n += 2 + random.bounded(2), ++lost)
        m_station->faults().commitThenClose(n, "updatereservation.php");
    for (const QString &endpoint : {QString("stornoreservation.php"), QString("stornogroupreservation.php")}) {
        if (random.bounded(2)) {
            m_station->faults().commitThenClose(1, endpoint);
            ++lost;
        }
    }
    m_station->replayInChild(station.folder, 0);
    const int hits = lost - m_station->faults().pendingFaults();
    m_station->faults().clear();
    countInterrupted(from, hits, cancelledHere);
    if (random.bounded(4) == 0) {
        m_station->stopServer();
        QVERIFY(!m_station->replayInChild(station.folder, 0));
        QVERIFY(m_station->startServer());
    }
}

namespace {
// The answers to an entry: 0 the other version, 1 keep mine, 2 keep mine
// reopened. A change met by a cancellation is kept cancelled by the other
// version's button; keeping it asks whether to open the reservation again,
// and turn 1 leaves that question with No, which changes nothing.
QString answerName(const clOfflineConflict &conflict, int turn)
{
    const QString guest = conflict.isGuest() ? "guest " : "";
    if (conflict.kind == clOfflineConflict::CancelledThere)
        return QStringList{"keep cancelled", "reopen question left", "reopen"}.at(turn);
    if (conflict.kind == clOfflineConflict::Deletion)
        return turn == 0 ? "keep the reservation" : "delete anyway";
    return guest + (turn == 0 ? "take the other" : "keep mine");
}

bool leavesTheEntry(const clOfflineConflict &conflict, int turn)
{
    return conflict.kind == clOfflineConflict::CancelledThere && turn == 1;
}

// This station's version with the persons and payments it made offline
// numbered as before: a lost answer read back names them by the server's
// numbers. So are the persons a cancellation took off the server and a
// lost reopening stored anew: each is named by one person the server holds
// for the stay now (its persons), the same one for all her beds.
clDict numberedAs(clDict version, const clDict &before, const QSet<qint64> &persons)
{
    QMap<qint64, qint64> renamed;
    QMap<qint64, qint64> renamedTo;
    for (auto it = version.begin(); it != version.end(); ++it) {
        const qint64 was = before.value(it.key()).toLongLong();
        const qint64 now = it.value().toLongLong();
        bool own = it.key().startsWith("zahlung_id") && was < 0;
        if (it.key().startsWith("person_id") && was != now)
            own = was < 0
                || (!persons.contains(was) && persons.contains(now) && renamed.value(now, was) == was
                    && renamedTo.value(was, now) == now);
        if (!own)
            continue;
        renamed.insert(now, was);
        renamedTo.insert(was, now);
        it.value() = before.value(it.key());
    }
    return version;
}

// The entries whose choice goes onto the version the server holds now.
bool goesOntoServerVersion(const clOfflineConflict &conflict)
{
    return conflict.kind == clOfflineConflict::Change || conflict.kind == clOfflineConflict::Cancellation
        || conflict.kind == clOfflineConflict::CancelledThere || conflict.kind == clOfflineConflict::GuestChange;
}

// What such a choice puts back or keeps: a stay's fields, a guest's, or a
// stay's state (cancelled or open).
QString ownSinceName(const clOfflineConflict &conflict)
{
    if (conflict.isGuest())
        return "guest";
    return conflict.kind == clOfflineConflict::Change ? "stay" : "state";
}

// An entry is known by its record: a choice lists it again under another number.
QString recordOf(const clOfflineConflict &conflict)
{
    const int number = conflict.kind == clOfflineConflict::GuestMissing ? conflict.other : conflict.number;
    return QString("%1 %2").arg(conflict.isGuest() ? "guest" : "reservation").arg(number);
}
} // namespace

// What the server holds of the entry's record, to tell whether a choice
// stored anything: the reservation's stamp and state, or the guest's stamp
// and how many guests there are (a guest stored as new, or deleted).
QString tst_twostations::serverFingerprint(const clOfflineConflict &conflict)
{
    if (conflict.isGuest())
        return m_station
            ->serverValue("SELECT COUNT(*) || '/' || IFNULL((SELECT last_change FROM tgast WHERE gast_id=?), '-')"
                          " FROM tgast",
                          {conflict.number})
            .toString();
    return m_station
        ->serverValue("SELECT IFNULL(last_update, '') || '/' || status FROM treservation WHERE res_nr=?",
                      {conflict.number})
        .toString();
}

// The station that stored the version the server holds of the entry's
// record, and that version's stamp.
QString tst_twostations::serverWriter(const clOfflineConflict &conflict)
{
    if (conflict.isGuest())
        return m_station->serverValue("SELECT station_name FROM sgastchange WHERE gast_id=?", {conflict.number})
            .toString();
    return m_station
        ->serverValue("SELECT s.station_name FROM sreschange s JOIN treservation r"
                      " ON s.reservation_id=r.reservation_id WHERE r.res_nr=?",
                      {conflict.number})
        .toString();
}

QString tst_twostations::serverStamp(const clOfflineConflict &conflict)
{
    if (conflict.isGuest())
        return serverGuestValue(conflict.number, "last_change");
    return serverValue(conflict.number, "last_update").toString();
}

// The data sends since journal entry from: those whose answer was lost
// (committed, the connection closed) and those answered.
QPair<int, int> tst_twostations::choiceSends(int from)
{
    QPair<int, int> sends;
    const QVector<server::RequestJournal::Entry> entries = m_station->journal().entries();
    for (int i = from; i < entries.size(); ++i) {
        if (!dataSends.split('|').contains(entries.at(i).endpoint))
            continue;
        const QString outcome = entries.at(i).outcome;
        if (outcome.endsWith(", closed"))
            sends.first++;
        else if (outcome != "closed")
            sends.second++;
    }
    return sends;
}

// The answer drawn for an entry: for a change met by a cancellation by the
// seed, so that the CI seeds reach each, for the others at random; after a
// lost answer mostly another one. A reopen question left open is answered
// next: kept cancelled or opened again, not as the lost answer.
int tst_twostations::drawTurn(QRandomGenerator &random, quint32 seed, const clOfflineConflict &conflict,
                              int lostTurn, bool afterLeft)
{
    const int choices = conflict.kind == clOfflineConflict::CancelledThere ? 3 : 2;
    if (afterLeft && (lostTurn == 0 || lostTurn == 2))
        return 2 - lostTurn;
    if (afterLeft)
        return random.bounded(2) ? 2 : 0;
    if (lostTurn >= 0)
        return random.bounded(4) == 0 ? lostTurn : (lostTurn + 1 + int(random.bounded(choices - 1))) % choices;
    if (conflict.kind == clOfflineConflict::CancelledThere)
        return int((seed + random.bounded(2)) % 3);
    return int(random.bounded(2));
}

// Taking the other version of a stay after a "keep mine" (or a reopening)
// whose answer was lost first reads back what that send stored: the sends
// of the choice itself come one later. A cancellation kept anyway is read
// by the next choice as it always was.
bool tst_twostations::readsBackLostKeepMine(const clOfflineConflict &conflict, int lostTurn, int turn)
{
    const bool cancels = conflict.kind == clOfflineConflict::Cancellation
        || (conflict.kind == clOfflineConflict::Overwritten && conflict.mine.value("status").toInt() == 5);
    return turn == 0 && lostTurn > 0 && !conflict.isGuest() && !cancels;
}

// Answer sequences the draws reach too seldom, laid down by the seed (its
// rest of 3), so that the CI seeds together walk all. The stay changed at
// both stations (1), or the guest changed at both (0), is answered keep
// mine, take the other, keep mine, each reply lost after the server stored
// the choice (keep mine's second send: the first is held to read the
// server's version; after a lost answer the third, the lost send being read
// again first), a third station writing after the second, then take the
// other, which the server refuses (its third send: the lost one read back,
// the one held, the restore), and again: that puts back the disputed fields
// only, over what the lost keep mine stored and beside the third station's
// change. With the rest 2 the stay is kept, then taken the other way, each
// reply lost after the server stored it, then kept, which the server
// refuses (the third send: the lost one read back, the one held, the
// merged one), and kept again, no third station writing. The stay the
// first station cancelled and the later one changed is opened again (lost
// after the server stored it), a third station writes, keeping it
// cancelled meets that change, and opening it again over the version the
// entry names now, which the server still holds, is refused (its first
// send) (1); or it is kept cancelled, the reply of
// its one send lost, then opened again, lost after the server stored it,
// then kept cancelled over that reopening alone, which the server refuses
// (the third send: the lost one read back, the one held, the cancellation),
// and kept cancelled again (2); or the reopen question
// is left with No, which changes nothing, and then it is kept cancelled (0),
// and the later station's own stay, which it cancelled while the first
// changed it, is cancelled anyway, the reply lost after the server stored
// it (the second send: the first is held to read the server's version),
// then kept booked, which the server refuses (the second send: the one
// held, the restore), and kept booked again.
tst_twostations::Steps tst_twostations::steeredAnswers(quint32 seed, const Day &day, bool aFirst)
{
    const Step refusedTheirs = {0, 0, false, false, 3};
    const QList<Step> twice = {{1, 2, false}, {0, 3, true}, {1, 3, false}, refusedTheirs, {0, 0, false}};
    const QString shared = QString("reservation %1").arg(day.stays.at(2));
    const QString cancelledThere = QString("reservation %1").arg(day.stays.at(aFirst ? 0 : 1));
    const QString cancelledHere = QString("Cancellation %1").arg(day.stays.at(aFirst ? 1 : 0));
    switch (seed % 3) {
    case 1:
        return {{shared, twice}, {cancelledThere, {{2, 2, true}, {0, 0, false}, {2, 0, false, false, 1}}}};
    case 2:
        return {{shared, {{1, 2, false}, {0, 3, false}, {1, 0, false, false, 3}, {1, 0, false}}},
                {cancelledThere, {{0, 1, false}, {2, 3, false}, {0, 0, false, false, 3}, {0, 0, false}}}};
    default:
        return {{QString("guest %1").arg(day.guest), twice},
                {cancelledThere, {{1, 0, false}, {0, 0, false}}},
                {cancelledHere, {{1, 2, false}, {0, 0, false, false, 2}, {0, 0, false}}}};
    }
}

// The deletions, both listed in every seed, answered by its rest of 3: one
// "Delete it anyway", the other "Delete it anyway" with the reply lost after
// the server deleted the stay (0) or cut before the server read it (1),
// then "Keep the reservation", which deletes nothing; or kept (2).
tst_twostations::Steps tst_twostations::deletionAnswers(quint32 seed, const Day &day)
{
    const Step deleteAnyway = {1, 0, false};
    const Step keep = {0, 0, false};
    const QString atA = QString("reservation %1").arg(day.doomed.at(0));
    const QString atB = QString("reservation %1").arg(day.doomed.at(1));
    switch (seed % 3) {
    case 0:
        return {{atA, {deleteAnyway}}, {atB, {{1, 1, false}, keep}}};
    case 1:
        return {{atA, {{1, 0, false, true}, keep}}, {atB, {deleteAnyway}}};
    default:
        return {{atA, {keep}}, {atB, {{1, 1, false}, keep}}};
    }
}

// Whether the answers delete the stay: the last is "Delete it anyway", or
// an earlier one reached the server, its reply lost.
bool tst_twostations::deletedBy(const QList<Step> &steps)
{
    const bool lostAfterStored = std::any_of(steps.cbegin(), steps.cend(),
                                             [](const Step &step) { return step.turn == 1 && step.lostSend > 0; });
    return lostAfterStored || steps.last().turn == 1;
}

// The station lists what it kept aside and answers each through the
// conflict list with a drawn answer, or the one steered. The reply of some
// answers is lost after the server took the send that stores the choice
// (also to the network client's repeats): the entry stays, and is answered
// again, mostly otherwise; in between a third station may change the
// record. What a steered answer stored, its reply lost, is checked at once
// (checkStored): the answers after it could hide it. A reopen question left
// with No must leave the entry and the server as they were. The last answer
// to each entry.
QMap<QString, QPair<int, int>> tst_twostations::answerConflicts(QRandomGenerator &random, quint32 seed,
                                                                Steps steered, const StoredCheck &checkStored)
{
    QMap<QString, QPair<int, int>> answers;
    // The entries whose last answer was lost, by record: that answer, and
    // its name when it stored what it chose (keeping a cancellation may have
    // nothing to store).
    QMap<QString, QPair<int, QString>> lostTurns;
    // The records whose reopen question was left open.
    QSet<QString> left;
    // The deletions whose "Delete it anyway" never reached the server.
    QSet<QString> unreached;
    // The server refuses one choice of each kind of entry, the first drawn
    // afresh, and one of each kind that goes onto the server's version after
    // a lost answer; the records whose choice it refused.
    QSet<int> refusedYet;
    QSet<int> refusedAfterLost;
    QSet<QString> refusedRecords;
    // The entries whose record a lost answer of this station stored on the
    // server, no other station writing since: the next choice goes on from
    // there, nothing listed again. Each with its record, for another
    // station's write ends it for every entry of the record.
    QMap<QString, QString> onlyOwnSince;
    // An entry's answers take up to seven passes (a refused one drawn and
    // one steered among them); a notice the last of them lists (a credit
    // left on a stay kept cancelled) is read in one more.
    for (int pass = 0; pass < 8; ++pass) {
        const QList<clOfflineConflict> conflicts = clOfflineConflict::all(*db());
        if (conflicts.isEmpty())
            break;
        for (const clOfflineConflict &conflict : conflicts) {
            dayReach()["conflict " + kindName(conflict.kind)]++;
            // Beside the locked guest's change, answered before, the day's
            // server refuses nothing for a reason: a failure of the server
            // (a failed handler, an error status) listed as a refusal would
            // drop a change the server never looked at.
            if (conflict.kind == clOfflineConflict::Refused || conflict.kind == clOfflineConflict::GuestRefused) {
                QTest::qFail(qPrintable("listed as refused: " + conflict.explanation()), __FILE__, __LINE__);
                return answers;
            }
            const QString record = recordOf(conflict);
            const QString entry = QString("%1 %2").arg(kindName(conflict.kind)).arg(record.section(' ', 1));
            const int lostTurn = lostTurns.value(record, {-1, QString()}).first;
            const QString lostName = lostTurns.value(record).second;
            const bool ownSince = onlyOwnSince.contains(entry) && goesOntoServerVersion(conflict);
            // Steered by the entry where the record has entries of other kinds.
            const QString steeredAs = steered.contains(entry) ? entry : record;
            const bool isSteered = !conflict.isNotice() && !steered.value(steeredAs).isEmpty();
            Step step = isSteered ? steered[steeredAs].takeFirst() : Step();
            if (!isSteered && !conflict.isNotice()) {
                step.turn = drawTurn(random, seed, conflict, lostTurn, left.contains(record));
                // The send that stores a choice: the first of a deletion or a
                // guest stored as new, or of keeping a cancellation that no
                // lost reopening may have undone, else the one after the send
                // held to read the server's version.
                const bool singleSend = conflict.kind == clOfflineConflict::GuestDeletion
                    || conflict.kind == clOfflineConflict::GuestDeletedThere
                    || (conflict.kind == clOfflineConflict::CancelledThere && step.turn == 0 && lostTurn != 2);
                if (pass < 2 && random.bounded(3) > pass && !leavesTheEntry(conflict, step.turn))
                    step.lostSend = singleSend || random.bounded(4) == 0 ? 1 : 2;
            }
            // The steered sequences name their sends as they fall already.
            if (!isSteered && step.lostSend > 0 && readsBackLostKeepMine(conflict, lostTurn, step.turn))
                step.lostSend++;
            const int turn = step.turn;
            if (leavesTheEntry(conflict, turn)) {
                left << record;
                leaveReopenQuestion(conflict);
                if (QTest::currentTestFailed())
                    return answers;
                continue;
            }
            left.remove(record);
            lostTurns.remove(record);
            const int answer = turn > 0 ? int(QMessageBox::Save) : int(QMessageBox::Discard);
            const int reopen = turn == 2 ? int(QMessageBox::Yes) : int(QMessageBox::No);
            // After a lost answer the refused send is the one after the
            // lost send read back.
            if (!isSteered && !conflict.isNotice()) {
                if (!refusedYet.contains(conflict.kind) && lostTurn < 0 && !ownSince)
                    step.refused = 1;
                else if (ownSince && !refusedAfterLost.contains(conflict.kind))
                    step.refused = 2;
            }
            if (step.refused > 0) {
                step.lostSend = 0;
                m_station->faults().add({server::FaultInjector::Kind::Refusal, 1, 0, 0, dataSends, step.refused - 1,
                                         choiceReason});
            }
            const bool lose = step.lostSend > 0 || step.unreached;
            if (step.lostSend > 0)
                m_station->loseAnswer(dataSends, step.lostSend);
            if (step.unreached)
                m_station->faults().closeConnection(4, "deletereservation.php");
            const QString before = serverFingerprint(conflict);
            const int from = m_station->journal().entries().size();
            QSet<int> listedBefore;
            for (const clOfflineConflict &listed : clOfflineConflict::all(*db()))
                listedBefore << listed.id;
            qDebug() << "answer to" << kindName(conflict.kind) << conflict.number << answerName(conflict, turn)
                     << (lose ? "reply lost" : "") << (step.refused > 0 ? "refused" : "");
            const QStringList asked = choose(conflict, answer, reopen);
            // A choice that sends nothing is not refused.
            if (step.refused > 0 && m_station->faults().pendingFaults() == 0) {
                m_station->faults().clear();
                if (!isSteered)
                    (ownSince ? refusedAfterLost : refusedYet) << conflict.kind;
                refusedRecords << record;
                checkRefusedChoice(conflict, turn, asked, before, from);
                if (QTest::currentTestFailed())
                    return answers;
                if (ownSince)
                    dayReach()["refused choice after a lost answer, only this station's send since: "
                               + kindName(conflict.kind)]++;
                continue;
            }
            m_station->faults().clear();
            onlyOwnSince.remove(entry);
            if (refusedRecords.remove(record))
                dayReach()["answered after a refused choice"]++;
            const QPair<int, int> sends = choiceSends(from);
            if (lostTurn >= 0 && sends.second > 0)
                dayReach()["interrupted choice"]++;
            if (!lostName.isEmpty() && lostTurn != turn)
                dayReach()["lost " + lostName + ", then another choice"]++;
            if (unreached.remove(record) && turn == 0)
                dayReach()["delete anyway not reached, then keep"]++;
            answers[entry] = {answer, reopen};
            const bool lost = !m_station->remote()->IsOnline(0);
            if (lost && !m_station->reconnect()) {
                QTest::qFail("not back online after a lost reply", __FILE__, __LINE__);
                return answers;
            }
            if (step.unreached) {
                if (!lost || sends != qMakePair(0, 0)) {
                    QTest::qFail("the cut deletion reached the server", __FILE__, __LINE__);
                    return answers;
                }
                unreached << record;
            }
            if (ownSince && !lost) {
                if (checkedWithoutRelisting(conflict, listedBefore))
                    checkStored(entry, answers);
                if (QTest::currentTestFailed())
                    return answers;
                dayReach()[QString("only this station's send since a lost answer, then a choice: ")
                           + ownSinceName(conflict)]++;
            }
            if (lost && sends.first > 0) {
                const bool stored = serverFingerprint(conflict) != before;
                const QString name = answerName(conflict, turn);
                if (stored && conflict.kind == clOfflineConflict::Cancellation && turn > 0)
                    m_cancelledByChoice << conflict.number;
                if (stored && ((conflict.kind == clOfflineConflict::Change && turn > 0)
                               || (conflict.kind == clOfflineConflict::CancelledThere && turn == 2)))
                    m_keptByChoice << conflict.number;
                lostTurns[record] = {turn, stored || name == "keep cancelled" ? name : QString()};
                if (!lostTurns.value(record).second.isEmpty())
                    onlyOwnSince.insert(entry, record);
                qDebug() << "lost" << (stored ? "after the server stored it" : "before anything was stored");
                if (stored && isSteered)
                    checkStored(entry, answers);
                if (QTest::currentTestFailed())
                    return answers;
                if ((isSteered ? step.third : random.bounded(2) == 1) && thirdStationWrites(conflict)) {
                    auto it = onlyOwnSince.begin();
                    while (it != onlyOwnSince.end())
                        it = it.value() == record ? onlyOwnSince.erase(it) : ++it;
                }
            }
        }
    }
    QStringList leftOver;
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db()))
        leftOver << QString("%1 %2").arg(kindName(entry.kind)).arg(entry.number);
    if (!leftOver.isEmpty())
        QTest::qFail(qPrintable("entries left after eight passes: " + leftOver.join(", ")), __FILE__, __LINE__);
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        if (it.key().startsWith("Duplicate") || it.key().startsWith("GuestKept") || it.key().startsWith("GuestMissing")
            || it.key().startsWith("ReopenedThere") || it.key().contains("Refused"))
            continue;
        const bool mine = it.value().first == int(QMessageBox::Save);
        if (it.key().startsWith("CancelledThere"))
            dayReach()[mine ? "answer reopen" : "answer keep cancelled"]++;
        else if (it.key().startsWith("Deletion"))
            dayReach()[mine ? "answer delete anyway" : "answer keep the reservation"]++;
        else
            dayReach()[mine ? "answer keep mine" : "answer take the other"]++;
    }
    return answers;
}

// A choice the server refused stored nothing and left the entry the same
// choice: this station's version and the other as listed (no other station
// wrote since; what this station's lost answer stored is no other version),
// with the reason and whether it was the other version that was refused.
// The desk was told the reason at once, after the choice.
void tst_twostations::checkRefusedChoice(const clOfflineConflict &conflict, int turn, const QStringList &asked,
                                         const QString &before, int from)
{
    QCOMPARE(serverFingerprint(conflict), before);
    QCOMPARE(choiceSends(from).first, 0);
    QVERIFY(m_station->remote()->IsOnline(0));
    // A reservation may be listed for a cancellation of its own beside.
    QList<clOfflineConflict> again;
    for (const clOfflineConflict &listed : clOfflineConflict::all(*db())) {
        QVERIFY(listed.id != conflict.id);
        if (listed.refusedChoice() && recordOf(listed) == recordOf(conflict) && listed.kind == conflict.kind)
            again << listed;
    }
    QCOMPARE(again.size(), 1);
    const clOfflineConflict &entry = again.first();
    QCOMPARE(entry.refusal.value("error").toString(), choiceReason);
    QCOMPARE(entry.refusal.value("refused_theirs").toBool(), turn == 0);
    QCOMPARE(entry.base, conflict.base);
    const QSet<qint64> persons = conflict.isGuest() ? QSet<qint64>() : serverPersonNumbers(conflict.number);
    QCOMPARE(numberedAs(entry.mine, conflict.mine, persons), conflict.mine);
    QCOMPARE(entry.theirs, conflict.theirs);
    QCOMPARE(entry.theirStation, conflict.theirStation);
    QCOMPARE(entry.theirTime, conflict.theirTime);
    // The server still holds the version the third station stored (the
    // entry was listed again against it): the entry names that station and
    // that version's time, and tells them.
    if (serverWriter(conflict) == "C") {
        const QString stamp = serverStamp(conflict);
        QCOMPARE(entry.theirStation, QString("C"));
        QCOMPARE(entry.theirTime, stamp);
        QVERIFY2(entry.explanation().contains(clOfflineConflict::timeText(stamp)), qPrintable(entry.explanation()));
        dayReach()["refused choice on an entry listed again, the server holding the version it names"]++;
    }
    // A change the replay was refused, whose payments it held, is followed by
    // the question whether to book them alone (never a change refused only
    // now); the day answers No, which books nothing (the server is as before).
    QStringList told = asked;
    if (!told.isEmpty() && told.last().startsWith("BookHeldPaymentsAloneQuestion")) {
        QVERIFY(conflict.kind == clOfflineConflict::Change && turn > 0 && conflict.refusedWhenReplayed());
        told.removeLast();
        dayReach()["held payments of a refused choice left unbooked"]++;
    }
    // The entry's question names its earlier refusal, if any.
    const int toldBefore = conflict.refusedChoice() ? 1 : 0;
    QVERIFY2(!told.isEmpty() && told.last().contains(choiceReason)
                 && told.filter(choiceReason).size() == 1 + toldBefore,
             qPrintable(asked.join(" / ")));
    dayReach()[QString("refused choice listed again: ") + (turn == 0 ? "take the other" : "keep mine")]++;
    dayReach()["refused choice: " + kindName(conflict.kind)]++;
    qDebug() << "refused" << kindName(conflict.kind) << answerName(conflict, turn);
}

// A choice went onto the version the server holds, which only this
// station's lost answer stored since the entry was listed: the entry left
// the list and nothing of its record was listed anew, for no other station
// stored anything to name. True when no other choice about the record is
// listed, so that what the server holds follows from the answers given.
bool tst_twostations::checkedWithoutRelisting(const clOfflineConflict &conflict, const QSet<int> &listedBefore)
{
    bool othersListed = false;
    for (const clOfflineConflict &listed : clOfflineConflict::all(*db())) {
        if (listed.isNotice() || recordOf(listed) != recordOf(conflict))
            continue;
        if (listed.id == conflict.id || !listedBefore.contains(listed.id)) {
            QTest::qFail(qPrintable(QString("%1 %2 listed again as %3 against %4, %5")
                                        .arg(kindName(conflict.kind)).arg(conflict.number)
                                        .arg(kindName(listed.kind), listed.theirStation, listed.theirTime)),
                         __FILE__, __LINE__);
            return false;
        }
        othersListed = true;
    }
    return !othersListed;
}

// The user keeps this station's change over the other's cancellation and
// leaves the question whether to open the reservation again with No:
// nothing is sent, the entry stays listed as it was, the station online.
void tst_twostations::leaveReopenQuestion(const clOfflineConflict &conflict)
{
    const QString before = serverFingerprint(conflict);
    const int from = m_station->journal().entries().size();
    qDebug() << "answer to" << kindName(conflict.kind) << conflict.number << "reopen question left";
    const QStringList asked = choose(conflict, int(QMessageBox::Save), int(QMessageBox::No));
    QVERIFY2(asked.size() == 2 && asked.last().startsWith("ReopenCancelledReservation"),
             qPrintable(asked.join(" / ")));
    QCOMPARE(choiceSends(from), qMakePair(0, 0));
    QCOMPARE(serverFingerprint(conflict), before);
    QVERIFY(m_station->remote()->IsOnline(0));
    const QList<clOfflineConflict> listed = clOfflineConflict::all(*db());
    QVERIFY2(std::any_of(listed.cbegin(), listed.cend(),
                         [&](const clOfflineConflict &entry) {
                             return entry.id == conflict.id && entry.kind == conflict.kind
                                 && entry.mine == conflict.mine && entry.theirs == conflict.theirs;
                         }),
             qPrintable(QString("entry of %1 not left as it was").arg(conflict.number)));
    dayReach()["reopen question left, entry kept"]++;
}

// The refusal of a guest's change (her send's field holds value) did not
// end the replay: her one send, and after it a send of a reservation before
// the next run logs in.
void tst_twostations::checkRefusalPassed(const QString &field, const QString &value)
{
    const QVector<server::RequestJournal::Entry> entries = m_station->journal().entries();
    QList<int> sends;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).endpoint == "updategast.php" && entries.at(i).fields.value(field) == value)
            sends << i;
    }
    QCOMPARE(sends.size(), 1);
    bool wentOn = false;
    for (int i = sends.first() + 1; i < entries.size() && entries.at(i).endpoint != "login.php"; ++i)
        wentOn |= entries.at(i).endpoint.contains("reservation");
    QVERIFY2(wentOn, "the replay ended at the refused change of the guest");
    dayReach()["replay went on after a refused guest change"]++;
}

// The locked guest's change is listed with the server's reason and each
// value before and as typed, the replica and the server hold her as before
// the day. Left with Escape, the entry stays as it was; dropped with
// Discard, it goes; neither sends anything. Typed again, the change is
// stored.
void tst_twostations::answerRefusedGuest(const Day &day, const QStringList &edits)
{
    QList<clOfflineConflict> refused;
    for (const clOfflineConflict &conflict : clOfflineConflict::all(*db())) {
        if (conflict.kind == clOfflineConflict::GuestRefused)
            refused << conflict;
    }
    QCOMPARE(refused.size(), 1);
    dayReach()["conflict GuestRefused"]++;
    const clOfflineConflict entry = refused.first();
    QCOMPARE(entry.number, day.locked);
    QCOMPARE(entry.theirs.value("error").toString(), lockReason);
    QCOMPARE(entry.myStation, day.lockedAt);
    const QStringList lines = entry.explanation().split('\n');
    QVERIFY2(lines.filter(lockReason).size() == 1, qPrintable(lines.join('\n')));
    const QStringList valueLines = lines.filter(QRegularExpression("^OfflineConflictFieldValues "));
    QVERIFY2(valueLines.size() == lockedFields.size(), qPrintable(lines.join('\n')));
    for (const QString &field : lockedFields) {
        const QString typed = guestEdit(edits, day.locked, field);
        QCOMPARE(entry.mine.value(field).toString(), typed);
        QCOMPARE(entry.base.value(field).toString(), lockedOnline.value(field));
        QVERIFY2(!valueLines.filter(QRegularExpression(QRegularExpression::escape(
                                          QString(" %1 %2").arg(lockedOnline.value(field), typed)) + '$'))
                      .isEmpty(),
                 qPrintable(field + " not listed as typed: " + lines.join('\n')));
        QCOMPARE(db()->GetGast(day.locked).value(field).toString(), lockedOnline.value(field));
        QCOMPARE(serverGuestValue(day.locked, field), lockedOnline.value(field));
    }
    const QString before = serverFingerprint(entry);
    int from = m_station->journal().entries().size();
    QStringList asked = openEntry(entry, [](const clMessageQuestion &) {
        clAnswerScript::pressInNextModal(Qt::Key_Escape);
        return kShowTheRealBox;
    });
    QCOMPARE(asked.size(), 1);
    const QList<clOfflineConflict> left = clOfflineConflict::all(*db());
    QVERIFY2(std::any_of(left.cbegin(), left.cend(),
                         [&](const clOfflineConflict &listed) {
                             return listed.id == entry.id && listed.kind == entry.kind && listed.mine == entry.mine
                                 && listed.theirs == entry.theirs;
                         }),
             "the refused change not left as it was");
    QCOMPARE(choiceSends(from), qMakePair(0, 0));
    dayReach()["refused guest change left, entry kept"]++;
    from = m_station->journal().entries().size();
    asked = openEntry(entry, [](const clMessageQuestion &) { return int(QMessageBox::Discard); });
    QCOMPARE(asked.size(), 1);
    for (const clOfflineConflict &listed : clOfflineConflict::all(*db()))
        QVERIFY2(listed.id != entry.id, "the refused change still listed");
    QCOMPARE(choiceSends(from), qMakePair(0, 0));
    QCOMPARE(serverFingerprint(entry), before);
    dayReach()["refused guest change dropped"]++;
    auto guest = db()->GetGast(day.locked);
    for (const QString &field : lockedFields)
        guest.insert(field, guestEdit(edits, day.locked, field));
    QCOMPARE(db()->UpdateGast(guest), day.locked);
}

// The new guest the server refused is listed with its reason and her
// values as typed; the booking made for her is held beside her, its payment
// named and booked nowhere; the stay she joined is stored without her, its
// remark as typed, and listed. Neither the server nor the replica holds
// her or the held booking. Each entry is dropped with Discard, which sends
// nothing.
void tst_twostations::answerRefusedNewcomer(const Day &day)
{
    QList<clOfflineConflict> refused;
    for (const clOfflineConflict &conflict : clOfflineConflict::all(*db())) {
        if (conflict.kind == clOfflineConflict::GuestRefused)
            refused << conflict;
    }
    QCOMPARE(refused.size(), 1);
    const clOfflineConflict guest = refused.first();
    QVERIFY(guest.number < 0);
    // A booking of a guest deleted at the other station is listed too.
    QList<clOfflineConflict> held;
    QList<clOfflineConflict> without;
    for (const clOfflineConflict &conflict : clOfflineConflict::all(*db())) {
        if (conflict.kind == clOfflineConflict::GuestMissing && conflict.other == guest.number)
            (conflict.number == day.known ? without : held) << conflict;
    }
    QCOMPARE(held.size(), 1);
    QCOMPARE(without.size(), 1);
    QCOMPARE(guest.theirs, clDict({{"error", newcomerReason}}));
    QCOMPARE(guest.myStation, day.newcomerAt);
    for (const auto &typed : QList<QPair<QString, QString>>{{"name", day.newcomer}, {"vorname", "Mia"},
                                                             {"geburtsdatum", "19910303"},
                                                             {"pass_nummer", "N0" + day.newcomer},
                                                             {"bemerkungen", "arrived offline"}})
        QCOMPARE(guest.mine.value(typed.first).toString(), typed.second);
    const clDict told = {{"error", newcomerReason}, {"name", day.newcomer}, {"vorname", "Mia"}};
    QVERIFY(held.first().number < 0);
    for (const clOfflineConflict &booking : {held.first(), without.first()}) {
        QCOMPARE(booking.theirs, told);
        QCOMPARE(booking.myStation, day.newcomerAt);
    }
    QCOMPARE(held.first().mine.value("bemerkung").toString(), heldRemark);
    QCOMPARE(held.first().mine.value("id_gast0").toInt(), guest.number);
    QCOMPARE(held.first().mine.value("p_betrag0").toString(), heldPaid);
    QCOMPARE(held.first().mine.value("p_text0").toString(), heldPaidText);
    QCOMPARE(without.first().mine.value("bemerkung").toString(), knownRemark);
    for (const clOfflineConflict &entry : {guest, held.first(), without.first()}) {
        const QString explanation = entry.explanation();
        QVERIFY2(explanation.contains(newcomerReason) && explanation.contains(day.newcomer), qPrintable(explanation));
    }
    QVERIFY2(held.first().explanation().contains(heldPaid), qPrintable(held.first().explanation()));
    const QList<QPair<QString, QString>> absent = {
        {"SELECT COUNT(*) FROM tgast WHERE name=?", day.newcomer},
        {"SELECT COUNT(*) FROM treservation WHERE bemerkung=?", heldRemark},
        {"SELECT COUNT(*) FROM tzahlung WHERE text=?", heldPaidText}};
    for (const auto &count : absent) {
        QCOMPARE(m_station->serverValue(count.first, {count.second}).toInt(), 0);
        QCOMPARE(db()->QueryValue(count.first, {count.second}).toInt(), 0);
    }
    dayReach()["refused new guest listed"]++;
    dayReach()["booking of a refused new guest held"]++;
    QCOMPARE(serverValue(day.known, "bemerkung").toString(), knownRemark);
    QCOMPARE(m_station
                 ->serverValue("SELECT IFNULL(p.id_gast, 0) FROM tperson p JOIN treservation r"
                               " ON p.id_reservation=r.reservation_id WHERE r.res_nr=?",
                               {day.known})
                 .toInt(),
             0);
    QCOMPARE(serverPersons(day.known), 1);
    checkNet(day.known, day.arrivals.value(day.known));
    dayReach()["known stay stored without the refused guest"]++;
    for (const clOfflineConflict &entry : {held.first(), without.first(), guest}) {
        const int from = m_station->journal().entries().size();
        const QStringList asked = openEntry(entry, [](const clMessageQuestion &) { return int(QMessageBox::Discard); });
        QCOMPARE(asked.size(), 1);
        for (const clOfflineConflict &listed : clOfflineConflict::all(*db()))
            QVERIFY2(listed.id != entry.id, qPrintable("still listed: " + entry.explanation()));
        QCOMPARE(choiceSends(from), qMakePair(0, 0));
    }
}

// A third station changes a field no choice is about on the record of an
// entry whose answer was lost. Where an answer of this station's (that one,
// or an earlier one whose reply was lost too) had opened again or cancelled
// the reservation, taking the other version then meets the third station's
// change: nothing is put back over it unseen, the entry is listed again
// naming that station, and the next answer decides.
bool tst_twostations::thirdStationWrites(const clOfflineConflict &conflict)
{
    // A guest made offline at both stations has no version before theirs.
    if (conflict.kind == clOfflineConflict::GuestChange && !conflict.base.value("last_change").toString().isEmpty()) {
        qDebug() << "a third station changes guest" << conflict.number;
        changeGuestOnServer(conflict.number, "vorname", "Cleo");
        m_thirdGuests << conflict.number;
    } else if (conflict.kind == clOfflineConflict::Change || conflict.kind == clOfflineConflict::Cancellation
               || conflict.kind == clOfflineConflict::CancelledThere) {
        qDebug() << "a third station changes" << conflict.number;
        changeColumnOnServer(conflict.number, "ankunftszeit", "21:30");
        m_thirdReservations << conflict.number;
        const bool open = serverValue(conflict.number, "status").toInt() == 0;
        if (conflict.kind == clOfflineConflict::CancelledThere ? open : !open)
            m_stateChangedBeforeThird << conflict.number;
    } else {
        return false;
    }
    dayReach()["third station between a lost answer and the next choice"]++;
    return true;
}

// The numbers of one column (beds, persons) of the reservation's persons on
// the server.
QStringList tst_twostations::serverPersonColumn(const QString &column, int resNr)
{
    return m_station
        ->serverValue(QString("SELECT GROUP_CONCAT(DISTINCT %1) FROM tperson p JOIN treservation r"
                              " ON p.id_reservation=r.reservation_id LEFT JOIN tbelegung b"
                              " ON b.id_person=p.person_id WHERE r.res_nr=?")
                          .arg(column),
                      {resNr})
        .toString()
        .split(',', Qt::SkipEmptyParts);
}

// The beds the reservation's persons lie in on the server.
QSet<int> tst_twostations::serverBeds(int resNr)
{
    QSet<int> beds;
    for (const QString &bed : serverPersonColumn("b.id_bett", resNr))
        beds << bed.toInt();
    return beds;
}

// The persons the reservation holds on the server.
QSet<qint64> tst_twostations::serverPersonNumbers(int resNr)
{
    QSet<qint64> persons;
    for (const QString &person : serverPersonColumn("p.person_id", resNr))
        persons << person.toLongLong();
    return persons;
}

// What the server's price tables ask for a night in the station's bed.
QString tst_twostations::tablePrice(int bedIndex, const QDate &night)
{
    return m_station->serverTablePrice(m_station->beds().at(bedIndex), night);
}

// The record with each person at the price the server's tables ask for a
// night in her bed on the day of arrival.
clDict tst_twostations::atTablePrices(clDict record)
{
    const QDate arrival = QDate::fromString(record.value("ankunft").toString(), "yyyyMMdd");
    for (clKeyIndex i; record.contains("id_bett" + i.text()); i++)
        record.insert("preis" + i.text(),
                      m_station->serverTablePrice(record.value("id_bett" + i.text()).toInt(), arrival));
    return record;
}

// The stored net in whole cents against the one worked out from the
// server's price tables: each person the price the day booked her at (the
// table's for her bed on the day of arrival), for each stored night.
void tst_twostations::checkNet(int resNr, const QDate &arrival)
{
    const qint64 nights = serverValue(resNr, "dauer").toLongLong();
    qint64 expected = 0;
    QStringList prices;
    for (int bed : serverBeds(resNr)) {
        prices << m_station->serverTablePrice(bed, arrival);
        expected += cents(prices.last()) * nights;
    }
    const QString stored = serverValue(resNr, "netto").toString();
    QVERIFY2(!stored.isEmpty() && cents(stored) == expected,
             qPrintable(QString("net of %1: %2 stored, %3 cents from the tables' %4 for %5 nights")
                            .arg(resNr).arg(stored).arg(expected).arg(prices.join(' ')).arg(nights)));
}

// The reservation as the day's script and the later station's answers leave
// it: a cancellation stands unless the later station's change met it and the
// user reopened, or the later station's cancellation met the first's change
// and the user gave it up; an open reservation holds each station's last
// value of every field (remark, nights, extras) unless the user chose the
// other station's value of that very field, and the persons both added and
// not removed; its net is worked out apart. base: remark, extras and beds
// before the day.
void tst_twostations::checkStay(int resNr, const Touch &first, const Touch &later,
                                const QMap<QString, QPair<int, int>> &answers, const Base &base)
{
    const QString n = QString::number(resNr);
    const auto listed = [&](const QString &kind) {
        QVERIFY2(answers.contains(kind + ' ' + n), qPrintable(QString("%1 of %2 not listed").arg(kind, n)));
    };
    bool open = false;
    Touch kept;
    if (first.cancelled && later.cancelled) {
        open = false;
    } else if (first.cancelled) {
        if (later.changed) {
            listed("CancelledThere");
            const QPair<int, int> answer = answers.value("CancelledThere " + n);
            open = answer.first == int(QMessageBox::Save) && answer.second == int(QMessageBox::Yes);
            kept = later;
        }
    } else if (later.cancelled) {
        if (first.changed) {
            listed("Cancellation");
            open = answers.value("Cancellation " + n).first != int(QMessageBox::Save);
            kept = first;
        }
    } else {
        open = true;
        bool met = false;
        const bool mine = answers.value("Change " + n).first == int(QMessageBox::Save);
        const auto pick = [&](auto mineValue, auto theirs, auto unset) {
            if (mineValue == unset)
                return theirs;
            if (theirs == unset || theirs == mineValue)
                return mineValue;
            met = true;
            return mine ? mineValue : theirs;
        };
        kept.remark = pick(later.remark, first.remark, QString());
        kept.nights = pick(later.nights, first.nights, 0);
        kept.extra = pick(later.extra, first.extra, -1);
        kept.added = first.added + later.added;
        kept.removed = first.removed + later.removed;
        if (met)
            listed("Change");
    }
    if (QTest::currentTestFailed())
        return;
    const int status = serverValue(resNr, "status").toInt();
    QVERIFY2(status == (open ? 0 : 5), qPrintable(QString("%1: status %2").arg(n).arg(status)));
    if (!open)
        return;
    const QString remark = serverValue(resNr, "bemerkung").toString();
    QString expected = kept.remark.isEmpty() ? base.remark : kept.remark;
    // Opened again, the cancellation's note stays in front, unless this
    // station's version was kept over a third station's change since.
    const bool keptOverThird = m_stateChangedBeforeThird.contains(resNr)
        && answers.value("Change " + n, {int(QMessageBox::Discard), 0}).first == int(QMessageBox::Save);
    if (first.cancelled && !keptOverThird)
        expected = first.note + '\n' + expected;
    else if (later.cancelled && m_cancelledByChoice.contains(resNr))
        expected = cancelledAnywayNote(later, base, expected) + '\n' + expected;
    QVERIFY2(remark == expected, qPrintable(QString("%1: remark %2, not %3").arg(n, remark, expected)));
    QCOMPARE(serverValue(resNr, "dauer").toInt(), kept.nights > 0 ? kept.nights : 5);
    QCOMPARE(serverExtra(resNr), kept.extra >= 0 ? kept.extra : base.extra);
    QSet<int> beds = base.beds;
    for (int index : kept.removed)
        beds.remove(m_station->beds().at(index));
    for (int index : kept.added)
        beds << m_station->beds().at(index);
    const QString persons = m_station
                                ->serverValue("SELECT GROUP_CONCAT(p.person_id || ':' || IFNULL(b.id_bett, '-') || 'k' || p.konflikt, ' ')"
                                              " FROM tperson p JOIN treservation r ON p.id_reservation=r.reservation_id"
                                              " LEFT JOIN (SELECT DISTINCT id_person, id_bett FROM tbelegung) b"
                                              " ON b.id_person=p.person_id WHERE r.res_nr=?",
                                              {resNr})
                                .toString();
    QVERIFY2(serverBeds(resNr) == beds && serverPersons(resNr) == beds.size(),
             qPrintable(QString("%1: persons:beds %2").arg(n, persons)));
    checkNet(resNr, base.arrival);
}

// A guest's field as each station's day left it last; empty when it did not set it.
QString tst_twostations::guestEdit(const QStringList &edits, int guestNr, const QString &field)
{
    QString value;
    for (const QString &edit : edits) {
        if (edit.startsWith(QString("guest %1 %2 ").arg(guestNr).arg(field)))
            value = edit.section(' ', 3);
    }
    return value;
}

// The guest changed at both stations with each station's field unless the
// user chose against it (mine: kept the later station's), every field the
// day writes as it was before the day where no station changed it, and
// the third station's first name where it wrote one. A guest the day's
// script does not edit field by field (one entered at both stations) has
// no such model.
void tst_twostations::checkSharedGuest(int guestNr, const QStringList &theirEdits, const QStringList &ownEdits,
                                       bool mine)
{
    const QString edited = QString("guest %1 ").arg(guestNr);
    const auto editsIt = [&](const QString &edit) { return edit.startsWith(edited); };
    if (std::none_of(theirEdits.cbegin(), theirEdits.cend(), editsIt)
        && std::none_of(ownEdits.cbegin(), ownEdits.cend(), editsIt))
        return;
    for (auto it = dayGuestBefore.cbegin(); it != dayGuestBefore.cend(); ++it) {
        const QString theirs = guestEdit(theirEdits, guestNr, it.key());
        const QString own = guestEdit(ownEdits, guestNr, it.key());
        QString expected = own.isEmpty() ? theirs : (theirs.isEmpty() || mine ? own : theirs);
        if (it.key() == "vorname" && m_thirdGuests.contains(guestNr))
            expected = "Cleo";
        QCOMPARE(serverGuestValue(guestNr, it.key()), expected.isEmpty() ? it.value() : expected);
    }
}

// The guests as the script and the answers leave them: the shared guest
// with each station's field unless the user chose against it; a guest
// deleted at one station and changed at the other deleted, or kept with the
// change, or stored again as a new guest, by the answer; a guest deleted at
// one station and booked at the other kept with the booking when the booking
// came first, else deleted and the booking not stored.
void tst_twostations::checkGuests(const Day &day, const QMap<QString, QStringList> &edits, const QString &first,
                                  const QString &later, const QMap<QString, QPair<int, int>> &answers)
{
    const auto answered = [&](const QString &kind, int number) {
        const QString key = QString("%1 %2").arg(kind).arg(number);
        [&] { QVERIFY2(answers.contains(key), qPrintable(key + " not listed")); }();
        return answers.value(key).first == int(QMessageBox::Save);
    };
    const bool mine = answered("GuestChange", day.guest);
    // Not stored at first, the first station's change went with its last
    // replay; the later station's, the same, met it without a conflict.
    QVERIFY2(!answers.contains(QString("GuestChange %1").arg(day.refused)), "the same change listed");
    QCOMPARE(serverGuestValue(day.refused, "bemerkungen"), guestEdit(edits.value(first), day.refused, "bemerkungen"));
    checkSharedGuest(day.guest, edits.value(first), edits.value(later), mine);
    if (QTest::currentTestFailed())
        return;
    const auto guestCount = [&](const QString &where, const QVariant &value) {
        return m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE " + where + "=?", {value}).toInt();
    };
    QCOMPARE(guestCount("name", day.twinName), 1);
    QCOMPARE(guestCount("name", day.twinName + "D"), 2);
    answered("Duplicate", m_station->serverValue("SELECT MAX(gast_id) FROM tgast WHERE name=?", {day.twinName + "D"}).toInt());
    for (int s = 0; s < 2; ++s) {
        const QString deleter = s == 0 ? "A" : "B";
        const QString other = s == 0 ? "B" : "A";
        const int deleted = day.deleted.at(s);
        const QString kept = QString("kept %1 %2").arg(other).arg(deleted);
        if (deleter == first) {
            const bool storedAgain = answered("GuestDeletedThere", deleted);
            QCOMPARE(guestCount("gast_id", deleted), 0);
            QCOMPARE(guestCount("bemerkungen", kept), storedAgain ? 1 : 0);
        } else if (answers.contains(QString("GuestDeletedThere %1").arg(deleted))) {
            // Deleted by a choice whose answer was lost, then taken back:
            // the other's version can only be stored again as a new guest.
            const bool storedAgain = answered("GuestDeletedThere", deleted);
            QCOMPARE(guestCount("gast_id", deleted), 0);
            QCOMPARE(guestCount("bemerkungen", kept), storedAgain ? 1 : 0);
        } else {
            const bool deletedAnyway = answered("GuestDeletion", deleted);
            QCOMPARE(guestCount("gast_id", deleted), deletedAnyway ? 0 : 1);
            if (!deletedAnyway)
                QCOMPARE(serverGuestValue(deleted, "bemerkungen"), kept);
        }
        const int booked = day.booked.at(s);
        const int naming = m_station
                               ->serverValue("SELECT (SELECT COUNT(*) FROM treservation WHERE id_gast=?)"
                                             " + (SELECT COUNT(*) FROM tperson WHERE id_gast=?)",
                                             {booked, booked})
                               .toInt();
        answered(deleter == first ? "GuestMissing" : "GuestKept", booked);
        QCOMPARE(guestCount("gast_id", booked), deleter == first ? 0 : 1);
        QVERIFY2(deleter == first ? naming == 0 : naming > 0, qPrintable(QString::number(naming)));
    }
}

// Card numbers in clear anywhere in the station's local tables.
QStringList tst_twostations::clearCardNumbers()
{
    QStringList found;
    const QStringList cards = {"4111111111111111", "5555444433332222", "4012888888881881"};
    QSqlQuery tables = db()->OpenQuery("SELECT name FROM sqlite_master WHERE type='table'");
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    tables.finish();
    for (const QString &table : qAsConst(names)) {
        QSqlQuery rows = db()->OpenQuery(QString("SELECT * FROM \"%1\"").arg(table));
        while (rows.next()) {
            for (int column = 0; column < rows.record().count(); ++column) {
                const QByteArray bytes = rows.value(column).toByteArray();
                for (const QString &card : cards) {
                    const QByteArray utf16(reinterpret_cast<const char *>(card.utf16()), card.size() * 2);
                    QByteArray utf16be;
                    for (const QChar c : card)
                        utf16be.append('\0').append(c.toLatin1());
                    if (bytes.contains(card.toLatin1()) || bytes.contains(utf16) || bytes.contains(utf16be))
                        found << table;
                }
            }
        }
    }
    return found;
}

// The quantity of the hostel's first extra service the reservation holds on
// the server.
int tst_twostations::serverExtra(int resNr)
{
    const int service = db()->GetReservation(resNr).value("zusatzleistung_id0").toInt();
    return m_station
        ->serverValue("SELECT IFNULL(SUM(anzahl), 0) FROM tzusatz_x_reservation x JOIN treservation r"
                      " ON x.id_reservation=r.reservation_id WHERE r.res_nr=? AND x.id_zusatzleistung=?",
                      {resNr, service})
        .toInt();
}

QString tst_twostations::serverQuantity(int resNr, const QString &code)
{
    return clDecimalString::roundDefault(
        m_station
            ->serverValue("SELECT anzahl FROM tzusatz_x_reservation x JOIN treservation r"
                          " ON x.id_reservation=r.reservation_id JOIN tzusatzleistung ON"
                          " x.id_zusatzleistung=zusatzleistung_id WHERE r.res_nr=? AND kuerzel=?",
                          {resNr, code})
            .toString());
}

// This station's user edits a reservation of its own in the real editor
// (its remark, and "Bezahlt") while another station ("desk2") changes the
// remark, shortens the stay and takes a payment; the editor's Ok meets that
// change, and while the user reads the question desk2 shortens the stay
// once more. Either way desk2's last stay and both payments are on the
// server once; the remark, which both changed, is the one the user chose,
// who is asked again before the version is saved over desk2's second change.
void tst_twostations::editorMeetsOtherStation(int resNr, int answer, bool payInEditor)
{
    m_station->applyServerChanges();
    const QString remark = db()->GetReservation(resNr).value("bemerkung").toString();
    const int payments = m_station
                             ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON"
                                           " id_reservation=reservation_id WHERE res_nr=?",
                                           {resNr})
                             .toInt();
    clDict theirs;
    const auto stay = [&theirs](int nights) {
        theirs.insert("dauer", nights);
        theirs.insert("abreise", QDate::fromString(theirs.value("ankunft").toString(), "yyyyMMdd")
                                     .addDays(nights)
                                     .toString("yyyyMMdd"));
    };
    QStringList asked;
    bool changedAgain = false;
    // "Bezahlt" finds desk2's payment and offers what is left, which the
    // user books.
    const QString paidElsewhere = DlgEditReservation::tr("Another station has booked a payment for this reservation "
                                                         "meanwhile: the due is now %1, %2 was shown.\n\nBook %1?")
                                      .section(':', 0, 0);
    setMessageAnswerProvider([&](const clMessageQuestion &question) {
        asked << question.title;
        if (question.text.startsWith(paidElsewhere))
            return int(QMessageBox::Yes);
        if (question.title != DlgRecordChanges::tr("Changed at another station"))
            return question.title == clDB::tr("Offline Mode") ? int(QMessageBox::No) : int(QMessageBox::Ok);
        if (!changedAgain) {
            stay(3);
            changedAgain = clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs));
        }
        return answer;
    });
    DlgEditReservation *editor = m_editors->open(resNr);
    QVERIFY(editor);
    theirs = db()->GetReservation(resNr);
    theirs.insert("bemerkung", "remark desk2");
    stay(4);
    theirs = m_station->withPayment(theirs, "41.50", "paid at desk2");
    const clDict stored = m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs);
    QVERIFY(clDB::ReplyOk(stored));
    // Sent again under the server's numbers, the payment is not booked twice.
    for (clKeyIndex k; stored.contains("zahlung_id" + k.text()); k++)
        theirs.insert("zahlung_id" + k.text(), stored.value("zahlung_id" + k.text()));

    clEditorDriver::typeRemark(editor, " at the editor");
    if (payInEditor) {
        QVERIFY(editor->openAmount() != "0.00");
        editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
        QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonPreiseBezahlt"), Qt::LeftButton);
    }
    QVERIFY(editor->findChild<QPushButton *>("pushButtonOk")->isEnabled());
    QTest::mouseClick(editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    m_editors->closeAll();
    setMessageAnswerProvider([](const clMessageQuestion &) { return int(QMessageBox::No); });

    QVERIFY2(changedAgain, qPrintable(asked.join(" | ")));
    QCOMPARE(asked.count(DlgRecordChanges::tr("Changed at another station")), answer == int(QMessageBox::Save) ? 2 : 1);
    QCOMPARE(serverValue(resNr, "bemerkung").toString(),
             answer == int(QMessageBox::Save) ? remark + " at the editor" : QString("remark desk2"));
    QCOMPARE(serverValue(resNr, "dauer").toInt(), 3);
    QCOMPARE(serverValue(resNr, "status").toInt(), 0);
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                               " WHERE res_nr=? AND text='paid at desk2'",
                               {resNr})
                 .toInt(),
             1);
    QCOMPARE(m_station
                 ->serverValue("SELECT COUNT(*) FROM tzahlung JOIN treservation ON id_reservation=reservation_id"
                               " WHERE res_nr=?",
                               {resNr})
                 .toInt(),
             payments + 1 + (payInEditor ? 1 : 0));
}

// A day of both stations offline over the day's records (randomEdits), in
// every seed with a conflict of every kind the server can bring about,
// replayed in the seed's order, each station interrupted at data sends
// (replayStationInterrupted); then each station answers what it lists through the
// conflict list (answerConflicts), and the user of the station that
// replayed later meets another station's change in the real editor twice,
// with either answer in the seed's order. Afterwards the server holds what
// the script and the answers leave (checkStay, checkGuests), each payment
// once, no temporary number and no card number in clear at either station,
// and both replicas hold what the server holds. The CI seeds together must
// reach every kind of conflict, answer and interrupted send.
void tst_twostations::randomDay()
{
    QFETCH(quint32, seed);
    QRandomGenerator random{seed};
    Day day;
    const int round = ++m_round;
    day.round = round;
    day.round2 = ++m_round;
    m_thirdReservations.clear();
    m_thirdGuests.clear();
    m_stateChangedBeforeThird.clear();
    m_cancelledByChoice.clear();
    m_keptByChoice.clear();
    // Each person at the price of the server's tables.
    const auto book = [&](int bed, int persons, int dayOffset) {
        clDict record = atTablePrices(m_station->newRecord(bed, persons, dayOffset, 5));
        record.insert("bemerkung", "booked online");
        const int resNr = db()->UpdateReservation(record, 0);
        day.arrivals[resNr] = m_station->firstDay().addDays(dayOffset);
        return resNr;
    };
    day.stays = {book(0, 3, 6 * round), book(8, 2, 6 * round), book(0, 3, 6 * day.round2)};
    for (int bed : {8, 10})
        day.group << book(bed, 2, 6 * day.round2);
    joinGroup(day.group);
    day.doomed = {book(7, 1, 6 * day.round2), book(12, 1, 6 * day.round2)};
    day.known = book(6, 1, 6 * round);
    day.joiner = book(12, 1, 6 * round);
    day.creditor = book(14, 1, 6 * round);
    day.taker = book(3, 1, 6 * round);
    clReservationDict paidOnline = m_station->withPayment(db()->GetReservation(day.creditor), creditorPaid, "paid online");
    QCOMPARE(db()->UpdateReservation(paidOnline, 0), day.creditor);
    for (int resNr : day.stays + day.group + day.doomed + QList<int>{day.known, day.joiner, day.creditor, day.taker})
        QVERIFY(resNr > 0);
    day.twinName = QString("Zufallsgast%1").arg(round);
    QList<int> guests;
    for (int k = 0; k < 8; ++k) {
        clDict guest = {{"gast_id", 0}, {"name", QString("Tagesgast%1x%2").arg(round).arg(k)},
                        {"geburtsdatum", "19800808"}, {"pass_nummer", ""}};
        for (auto it = dayGuestBefore.cbegin(); it != dayGuestBefore.cend(); ++it)
            guest.insert(it.key(), it.value());
        guests << db()->UpdateGast(guest);
        QVERIFY(guests.last() > 0);
    }
    day.guest = guests.at(0);
    day.deleted = guests.mid(1, 2);
    day.booked = guests.mid(3, 2);
    day.refused = guests.at(5);
    day.locked = guests.at(6);
    day.behind = guests.at(7);
    day.lockedAt = seed % 2 ? "A" : "B";
    day.newcomerAt = seed % 2 ? "B" : "A";
    day.newcomer = QString("Neugast%1").arg(round);
    day.groupCanceller = random.bounded(2) ? "A" : "B";
    // With the seed's rest 0 both stations change the card whatever they
    // draw: the card is disputed, and the steered answers keep the later
    // station's guest (its reply lost) before they take the other.
    if (seed % 3 == 0)
        day.cardAt = QStringList{"A", "B"};
    QMap<int, Base> bases;
    for (int resNr : day.stays + day.group)
        bases[resNr] = {"booked online", serverExtra(resNr), serverBeds(resNr), day.arrivals.value(resNr)};

    QMap<QString, QStringList> edits;
    for (const QString station : {"A", "B"})
        edits[station] = randomEdits(random, station, day);
    qDebug() << "seed" << seed << edits;
    QTemporaryDir dir;
    Station a("A", QString()), b("B", QString());
    const QMap<QString, int> reportsBefore = offlineReports();
    offlineDay(a, b, dir, [&](const Station &station) { runEdits(edits.value(station.name), day); });
    // A third station changes the stays the stations delete.
    for (int resNr : day.doomed) {
        clDict changed = db()->GetReservation(resNr);
        changed.insert("bemerkung", doomedRemark);
        QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk3", "updatereservation.php", changed)));
    }
    // And books as much as A moves away on the stay A takes money on.
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk3", "updatereservation.php",
        m_station->withPayment(db()->GetReservation(day.creditor), movedCredit, paidThereText))));
    if (QTest::currentTestFailed())
        return;
    const bool aFirst = random.bounded(2) == 0;
    qDebug() << "replayed first:" << (aFirst ? "A" : "B") << "group cancelled at" << day.groupCanceller;
    Station &first = aFirst ? a : b;
    Station &later = aFirst ? b : a;
    // The server cannot write the change of one guest (a full disk, say).
    QVERIFY(m_station->serverExec("DROP TRIGGER IF EXISTS refuse_day"));
    QVERIFY(m_station->serverExec("CREATE TRIGGER refuse_day BEFORE UPDATE ON tgast WHEN NEW.bemerkungen LIKE"
                                  " 'refuse me%' BEGIN SELECT RAISE(ABORT, 'scripted'); END"));
    for (Station *station : {&first, &later}) {
        QSet<int> cancelledHere;
        for (int resNr : day.stays + day.group) {
            if (touchOf(edits.value(station->name), resNr, day).cancelled)
                cancelledHere << resNr;
        }
        m_station->journal().clear();
        const bool cancelsGroup = day.groupCanceller == station->name;
        replayStationInterrupted(random, *station, cancelledHere, cancelsGroup, !cancelsGroup,
                                 station->name == day.lockedAt ? day.locked : 0,
                                 station->name == day.newcomerAt ? day.newcomer : QString(),
                                 station->name == "A" ? day.creditor : 0);
        if (QTest::currentTestFailed())
            return;
        // The guest change the server could not write stayed queued through
        // those replays; it goes once the server writes again.
        for (const auto &entry : m_station->journal().entries("updategast.php")) {
            if (entry.fields.value("gast_id").toInt() == day.refused && entry.outcome == "error") {
                dayReach()["guest change not stored, sent again"]++;
                break;
            }
        }
        QVERIFY(m_station->serverExec("DROP TRIGGER IF EXISTS refuse_day"));
        QVERIFY(m_station->replayInChildUntilEmpty(station->folder));
    }

    QMap<QString, QPair<int, int>> answers;
    // What the answers stored: the script's values with those answers.
    const StoredCheck checkStored = [&](const QString &entry, const QMap<QString, QPair<int, int>> &given) {
        const int number = entry.section(' ', 1).toInt();
        const bool mine = given.value(entry).first == int(QMessageBox::Save);
        if (entry.startsWith("Deletion")) {
            QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr=?", {number}).toInt(),
                     mine ? 0 : 1);
            return;
        }
        if (entry.startsWith("GuestChange"))
            checkSharedGuest(number, edits.value(first.name), edits.value(later.name), mine);
        if (entry.startsWith("Guest"))
            return;
        if (bases.contains(number))
            checkStay(number, touchOf(edits.value(first.name), number, day),
                      touchOf(edits.value(later.name), number, day), given, bases.value(number));
    };
    // The reservations edited in the real editor.
    QList<int> edited;
    for (Station *station : {&first, &later}) {
        conflictsOf(*station);
        QVERIFY(m_station->reconnect());
        if (station->name == day.lockedAt)
            answerRefusedGuest(day, edits.value(station->name));
        else
            answerRefusedNewcomer(day);
        if (QTest::currentTestFailed())
            return;
        Steps steps = deletionAnswers(seed, day);
        if (station == &later)
            steps.insert(steeredAnswers(seed, day, aFirst));
        // A's money beside the credit it moved: the other version with odd
        // seeds, A's with even ones.
        if (station->name == "A")
            steps.insert(QString("reservation %1").arg(day.creditor), {{seed % 2 ? 0 : 1, 0, false}});
        const QMap<QString, QPair<int, int>> answered = answerConflicts(random, seed, steps, checkStored);
        for (auto it = answered.cbegin(); it != answered.cend(); ++it)
            answers.insert(it.key(), it.value());
        if (QTest::currentTestFailed())
            return;
        if (station == &later) {
            QList<int> editorAnswers = {int(QMessageBox::Save), int(QMessageBox::Discard)};
            if (random.bounded(2))
                editorAnswers.swapItemsAt(0, 1);
            for (int k = 0; k < editorAnswers.size(); ++k) {
                // A guest of the demo's: the editor saves only with a main guest.
                clDict record = m_station->newRecord(7 + 8 * k, 1, 6 * round, 5,
                                                     m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt());
                record.insert("bemerkung", "booked online");
                const int resNr = db()->UpdateReservation(record, 0);
                QVERIFY(resNr > 0);
                editorMeetsOtherStation(resNr, editorAnswers.at(k), random.bounded(2) == 0);
                if (QTest::currentTestFailed())
                    return;
                edited << resNr;
            }
        }
        m_station->saveReplica(station->folder + "/velmarquist.db", &station->cursor);
    }

    for (const QString &name : edits.keys()) {
        for (const QString &edit : edits.value(name)) {
            const int resNr = edit.section(' ', 0, 0).toInt();
            const int times = name == later.name
                ? paymentsBooked(edits.value(first.name), resNr, answers, day)
                : 1;
            for (const QString &part : edit.section(' ', 1).split(", ")) {
                if (!part.startsWith("pay "))
                    continue;
                const int booked = m_station
                                       ->serverValue("SELECT COUNT(*) FROM tzahlung z JOIN treservation r ON"
                                                     " z.id_reservation=r.reservation_id WHERE r.res_nr=? AND z.betrag=?",
                                                     {resNr, part.mid(4)})
                                       .toInt();
                QVERIFY2(booked == times, qPrintable(QString("%1: %2 on %3 booked %4 times, not %5")
                                                         .arg(name, part).arg(resNr).arg(booked).arg(times)));
            }
        }
    }
    // Reservations the later station opened again over the first's cancellation.
    QList<int> reopened;
    // Reservations whose remark of the first station the later one replaced by keeping its own.
    QList<int> replaced;
    for (int resNr : day.stays + day.group) {
        const Touch theirs = touchOf(edits.value(first.name), resNr, day);
        const Touch mine = touchOf(edits.value(later.name), resNr, day);
        checkStay(resNr, theirs, mine, answers, bases.value(resNr));
        if (QTest::currentTestFailed())
            return;
        if (theirs.cancelled && serverValue(resNr, "status").toInt() == 0)
            reopened << resNr;
        if (!theirs.cancelled && !mine.cancelled && !theirs.remark.isEmpty() && !mine.remark.isEmpty()
            && theirs.remark != mine.remark && answers.value(QString("Change %1").arg(resNr)).first == int(QMessageBox::Save))
            replaced << resNr;
    }
    checkGuests(day, edits, first.name, later.name, answers);
    checkDoomed(seed, day, answers);
    if (QTest::currentTestFailed())
        return;
    checkGroupMadeOffline(day);
    checkMovedCredit(day, answers);
    if (QTest::currentTestFailed())
        return;
    // Queued behind the refused change, the same station's save went.
    QCOMPARE(serverGuestValue(day.behind, "bemerkungen"), "behind " + day.lockedAt);
    dayReach()["save queued behind a refused change stored"]++;
    for (const QString &field : lockedFields)
        QCOMPARE(serverGuestValue(day.locked, field), lockedValue(field, day.lockedAt));
    // What the third station changed stays, whatever the answers after it.
    for (int resNr : qAsConst(m_thirdReservations))
        QCOMPARE(serverValue(resNr, "ankunftszeit").toString(), QString("21:30"));
    for (int guestNr : qAsConst(m_thirdGuests))
        QCOMPARE(m_station->serverValue("SELECT vorname FROM tgast WHERE gast_id=?", {guestNr}).toString(),
                 QString("Cleo"));
    QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr<=0").toInt(), 0);
    // Each station reported its day offline once.
    const QMap<QString, int> reports = offlineReports();
    for (const QString &name : {a.name, b.name})
        QVERIFY2(reports.value(name) == reportsBefore.value(name) + 1,
                 qPrintable(QString("%1 reported going offline %2 times")
                                .arg(name).arg(reports.value(name) - reportsBefore.value(name))));
    for (Station *station : {&a, &b}) {
        // The first station is told of what the later one opened again,
        // as the main window tells it after the update pass.
        // So is it of the remarks the later one replaced by its own.
        // So is it of its remark of the shared guest, read from the server.
        conflictsOf(*station);
        clOfflineConflict::noteReopened(*db());
        clOfflineConflict::noteReplaced(*db());
        QVERIFY(m_station->reconnect());
        clOfflineConflict::noteGuestReplaced(*db());
        const QList<clOfflineConflict> notices = clOfflineConflict::all(*db());
        QList<int> toldReopened;
        QList<int> toldReplaced;
        QList<int> toldGuest;
        for (const clOfflineConflict &notice : notices) {
            dayReach()["conflict " + kindName(notice.kind)]++;
            if (notice.kind == clOfflineConflict::ReopenedThere)
                toldReopened << notice.number;
            // Earlier tests' replaced remarks are told too; the day's are checked.
            if (notice.kind == clOfflineConflict::ReplacedThere && (day.stays + day.group).contains(notice.number)) {
                toldReplaced << notice.number;
                const Touch own = touchOf(edits.value(station->name), notice.number, day);
                QCOMPARE(notice.mine.value("bemerkung").toString(), own.remark);
                QCOMPARE(notice.theirs.value("bemerkung").toString(), serverValue(notice.number, "bemerkung").toString());
                QCOMPARE(notice.theirStation, later.name);
            }
            if (notice.kind == clOfflineConflict::GuestReplacedThere && notice.number == day.guest) {
                toldGuest << notice.number;
                QCOMPARE(notice.mine.value("bemerkungen").toString(), "note " + station->name);
                QCOMPARE(notice.theirs.value("bemerkungen").toString(), serverGuestValue(day.guest, "bemerkungen"));
                QCOMPARE(notice.theirStation, later.name);
            }
        }
        // The later station's remark stands only by its choice over the first's.
        const bool guestReplaced =
            station == &first && serverGuestValue(day.guest, "bemerkungen") == "note " + later.name;
        QVERIFY2(toldGuest == (guestReplaced ? QList<int>{day.guest} : QList<int>()),
                 qPrintable(QString("%1 told of %2 replaced in guest %3").arg(station->name).arg(toldGuest.size()).arg(day.guest)));
        std::sort(toldReopened.begin(), toldReopened.end());
        std::sort(toldReplaced.begin(), toldReplaced.end());
        QVERIFY2(toldReopened == (station == &first ? reopened : QList<int>()),
                 qPrintable(QString("%1 told of %2 opened again, not of %3")
                                .arg(station->name, numbersText(toldReopened), numbersText(reopened))));
        QVERIFY2(toldReplaced == (station == &first ? replaced : QList<int>()),
                 qPrintable(QString("%1 told of %2 replaced, not of %3")
                                .arg(station->name, numbersText(toldReplaced), numbersText(replaced))));
        for (int resNr : day.stays + day.group + edited + QList<int>{day.known})
            compareWithServer(resNr);
        for (int resNr : day.doomed) {
            const QString count = "SELECT COUNT(*) FROM treservation WHERE res_nr=?";
            QVERIFY2(db()->QueryValue(count, {resNr}).toInt() == m_station->serverValue(count, {resNr}).toInt(),
                     qPrintable(QString("%1 holds %2 as the server does not").arg(station->name).arg(resNr)));
            if (db()->QueryValue(count, {resNr}).toInt() > 0)
                compareWithServer(resNr);
        }
        for (const QString &sql : {QString("SELECT COUNT(*) FROM treservation WHERE res_nr<0"),
                                   QString("SELECT COUNT(*) FROM tgast WHERE gast_id<0")})
            QCOMPARE(db()->QueryValue(sql).toInt(), 0);
        QCOMPARE(m_station->queueRows(), QStringList());
        const QStringList clear = clearCardNumbers();
        QVERIFY2(clear.isEmpty(), qPrintable(station->name + ": " + clear.join(", ")));
        // Told once: the next seed's day starts from this replica.
        m_station->saveReplica(station->folder + "/velmarquist.db", &station->cursor);
    }
    backOnline(first);
    checkDayReach(seed);
}

// Each station's deletion listed, and the stay deleted or kept by the
// answers laid down for it alone: kept, it holds the third station's
// change, open, at the price of the server's tables.
void tst_twostations::checkDoomed(quint32 seed, const Day &day, const QMap<QString, QPair<int, int>> &answers)
{
    const Steps steps = deletionAnswers(seed, day);
    for (int resNr : day.doomed) {
        QVERIFY2(answers.contains(QString("Deletion %1").arg(resNr)), qPrintable(QString("deletion of %1 not listed").arg(resNr)));
        const bool deleted = deletedBy(steps.value(QString("reservation %1").arg(resNr)));
        QCOMPARE(m_station->serverValue("SELECT COUNT(*) FROM treservation WHERE res_nr=?", {resNr}).toInt(),
                 deleted ? 0 : 1);
        if (deleted)
            continue;
        QCOMPARE(serverValue(resNr, "bemerkung").toString(), doomedRemark);
        QCOMPARE(serverValue(resNr, "status").toInt(), 0);
        QCOMPARE(serverValue(resNr, "dauer").toInt(), 5);
        QCOMPARE(serverPersons(resNr), 1);
        checkNet(resNr, day.arrivals.value(resNr));
    }
}

// How many reports of going offline ("internet down") the server holds from
// each station.
QMap<QString, int> tst_twostations::offlineReports()
{
    server::DbConnection main(m_station->server().context().database().mainPath());
    QSqlQuery rows = server::SqlHelper::run(main.db(),
                                            "SELECT station_name, COUNT(*) FROM serror"
                                            " WHERE meldung LIKE '%Reason:internet down|%' GROUP BY station_name");
    QMap<QString, int> reports;
    while (rows.next())
        reports[clDB::stationBaseName(rows.value(0).toString())] += rows.value(1).toInt();
    return reports;
}

// Once the CI seeds have all been walked in this run: each thing the day
// must reach was reached by one of them.
void tst_twostations::checkDayReach(quint32 seed)
{
    daySeedsWalked() << seed;
    QSet<quint32> ciSeeds;
    for (quint32 ci = 1; ci <= quint32(ciSeedCount); ++ci)
        ciSeeds << ci;
    if (seed != clTestSeeds::seeds(ciSeedCount).last() || !daySeedsWalked().contains(ciSeeds))
        return;
    QStringList missed;
    for (const QString &needed : dayReachNeeded) {
        if (!dayReach().contains(needed))
            missed << needed;
    }
    for (auto it = dayReach().cbegin(); it != dayReach().cend(); ++it)
        qInfo("reached: %-32s %d", qPrintable(it.key()), it.value());
    // A kind the table cannot name is counted apart from its kind's needs.
    const QStringList unnamed = dayReach().keys().filter("unnamed kind");
    QVERIFY2(unnamed.isEmpty(), qPrintable("kinds without a name: " + unnamed.join(", ")));
    QVERIFY2(missed.isEmpty(), qPrintable("the random days missed: " + missed.join(", ")));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == clReplayStation::childArgument())
        return clReplayStation::runChild(app.arguments());
    clTestSeeds::allowFiveMinutesPerSeed(ciSeedCount);
    tst_twostations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twostations.moc"
