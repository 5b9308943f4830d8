#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "DlgZahlungen.h"
#include "FaultInjector.h"
#include "ReservationGroupModel.h"
#include "ReservationPersonenModel.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clCardMenu.h"
#include "clCombinedStay.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clGroupMenu.h"
#include "clKeyIndex.h"
#include "clMoneyOracle.h"
#include "clOfflineConflict.h"
#include "clPdfReader.h"
#include "clRecordingDesk.h"
#include "clRemoteDB.h"
#include "clReplayStation.h"
#include "clReservationMerge.h"
#include "clTestSeeds.h"
#include "clWalkBeds.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <numeric>
#include <limits>
#include <tuple>

// A receptionist's afternoon drawn from a seed: the editor with its group
// dialog on a group of two reservations of three persons each, and the desk's
// actions on them in random order: persons removed, persons split off into the
// group (now and then after another station changed the extras), prices, age
// groups and extras' quantities typed over the ones shown, stays lengthened,
// shortened and moved across nights and seasons of other bed and breakfast
// prices, a stay or a price typed and then a person removed or split off in the
// background and the editor closed without saving, "Bezahlt", group payments
// typed or as the dialog filled them in, payments of a second station for one
// member or the whole group, the group's repricing, member switches, Ok, Close
// with Yes or No, a member cancelled and listed with "Show all" before the
// group's "Paid", another desk paying the group between "Paid" and its booking
// (the question answered by Enter, Escape or "Back"), a member split in the
// group's dialog at a date, into nights or into persons, two members of joining
// stays combined, payments and refunds typed into the payments dialog (taken
// with Ok, or listed and then kept or dropped at Escape's question), a card
// charged from the editor or over the group, the confirmation put out as a
// PDF, a night's bed prices changed by the office, a person moved to another
// bed from its menu or dragged to one in the occupancy grid, a bed ticked in
// the bed list, a member of two rooms split by rooms, two guests of one
// name typed for two persons (of one member or of two) and each given a
// passport number of her own, a member booked through the booking
// interface and paid by its channel in full or in part (one paid in full
// split by persons, a part moved to other nights and the group repriced,
// and so every other one paid in part, for one person fewer than it
// booked), and the station offline while it splits a member by date or
// by persons or combines two, the other desk paying the same stay during
// the break (this desk too, now and then, the same amount), its payment
// met by the replay and what the conflict list holds of it answered by
// keeping this desk's or taking the other, and, as the walk's last step,
// the other desk combining a member into another during a break in which
// this desk took money on it,
// some of them on a slow server. Every walk takes every kind of action at least once, and ends with
// the day's takings.
//
// After every step the server's rows are held against a model of its own in
// whole cents (clMoneyOracle): every person's stored price is the mean of its
// nights as the server's price table prices them for the stored stay, bed and
// age group, or of a price the walk typed and confirmed; each stay's net is the
// sum of those nights; an extra the walk did not set follows its default for
// the persons and nights, one typed keeps what was typed; a split leaves the
// reservation its persons' share of each extra and gives the new part the
// rest; the parts of a split in the group's dialog cost the slices of their
// persons' nights and share the extras out by nights (by persons where
// split by rooms, each part one room's); a person moved to another bed
// keeps the prices of its nights; a stay the interface paid costs, wherever
// it is repriced, what the interface's record gives for its nights, shared
// out equally, and so does a part split off it on its first night for the
// persons the interface paid for; one added from the bed list costs the
// table's prices for the stored stay and leaves the extras as they were; a
// combination joins the nights, adds up the extras and moves the payments
// unchanged; the paid mark follows the model's dues; "Bezahlt" books what the
// model says is due for what the editor shows; a group payment fills the
// members' dues as the model holds them when it books, asking first when they
// changed since the table showed them; a cancelled member's money stays as it
// was; a payment the other desk took during a break is booked once, on
// the stay the guest is on (the member it paid, or the one it was combined
// into), and one this desk took on the same stay meanwhile is booked only
// where the desk kept its version; a member combined away and opened again
// from the list holds its persons, under new numbers, at the prices agreed
// before; each guest keeps her number, her person and her passport number, and a
// name typed twice makes two guests; the group's payments are exactly those confirmed, and the day's takings
// list them; each payment typed or charged is stored once, as typed, and one
// dropped nowhere; the printed total, paid and due are the model's. The
// model's prices come from the price tables and the prices the
// walk typed, its quantities from the extras' rules, what the walk typed and
// its shares, never from what the server stored: a stored price only chooses
// among the model's own where the editor may keep an agreed price or not.
// Prices fall as well as rise between the walk's nights, and a figure too high
// fails as a figure too low. The same seed walks the same way: a failing seed
// is named and can be walked again alone. The CI seeds together take every
// kind of action and meet every kind of outcome, or the walk fails.
//
// CI walks the first few seeds; SELVARIN_SEEDS=<count> walks seeds 1 to
// count by hand, SELVARIN_SEED=<seed> one seed alone.
class tst_receptionistwalk : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void groupDueCountsWhatTheShownMemberPaidElsewhere();
    void paymentTypedBeforeASplitThatMovesCredit();
    void walk_data();
    void walk();
    void everyKindRan();

private:
    enum Action { RemovePerson, SplitPerson, TypePrice, TypeQuantity, ChangeStay, TypeRemark, Bezahlt,
                  GroupPaid, SwitchMember, Ok, CloseYes, CloseNo, MoveStay, PriceThenRemoval,
                  SecondStationPays, GroupReprice, StayThenBackground, ChangeAgeGroup, MoveAndPay,
                  SecondStationPaysGroup, CancelMemberAndPay, GroupPaidMeanwhile, GroupSplit, Combine,
                  TypePayments, ChargeCard, PrintConfirmation, ChangeBedPrices, MoveBed, AddBed, DragInGrid,
                  RoomSplit, SameNameGuests, InterfacePaid, OfflineWhileOtherPays, ActionCount };
    // Outcomes the CI seeds must meet besides the actions.
    enum Outcome { StayThenRemoval = ActionCount, StayThenSplit, FilledGroupPayment, DuesAskedYes,
                   DuesAskedNo, NightsShortened, NightsLengthened, SeasonCrossed, SplitOfThree,
                   SplitOverOtherChange, CreditGiven, CancelledListed, MeanwhileBack, MeanwhileEnter,
                   MeanwhileEscape, SplitByDate, SplitByNights, SplitByPersons, CombinedAcrossDays,
                   TakingsMatch, PaymentRefunded, PaymentsKeptAtEscape, PaymentsDroppedAtEscape,
                   ChargedInEditor, ChargedForGroup, MovedAcrossCategories, MoveKeptAtCancel, BedsAdded,
                   BedListEdited, SplitByRooms, SameNameInOneStay, SameNameAcrossStays, InterfacePaidFully,
                   InterfacePaidPartly, SplitOverAddedPerson, InterfacePaidShortened,
                   CancelledPrinted, InterfacePartMoved, InterfaceCoversFewer, OfflineSplitByDate,
                   OfflineSplitByPersons, OfflineCombined, OfflineKeptMine, OfflineTookTheirs,
                   CombinedAtOtherDesk, OutcomeCount };
    using Candidates = QList<clMoneyOracle::Nights>;
    // A person by reservation and number: the server gives a removed
    // person's number to the next new one.
    using PersonKey = QPair<int, int>;
    static PersonKey keyOf(const clMoneyOracle::Person &person) { return {person.resNr, person.id}; }

    void act(Action action);
    void open(int resNr);
    QList<int> members() const;
    int serverPersons(int resNr) const;
    QString serverPayments() const;
    QString amount(int low, int high);
    void clickPersonRow(int row);
    bool showMemberWithPersons(int persons);
    void switchTo(int resNr);
    bool removePerson();
    bool personGone(int rows);
    void pressMinus(ReservationPersonenView *view);
    bool splitPerson(bool overOtherChange = false);
    bool secondStationRaisesExtra(int resNr);
    bool secondStationAddsPerson(int resNr);
    void checkSplitExtras(int resNr, int persons, const QList<int> &membersBefore, const QMap<int, qint64> &held);
    void typePrice();
    void typePriceOf(int row, const QString &typed);
    void typeQuantity();
    bool changeStay();
    bool typeNights(int typed);
    void typeRemark();
    void confirmPending(int resNr);
    void dropPending();
    bool bezahlt();
    bool groupPaid();
    void payMemberOver(DlgGroupingReservationBase *dialog, int shown);
    void switchMember();
    // True when the editor stored its changes as it closed.
    bool close(bool viaOk, int answer);
    bool moveStay();
    bool moveStayTo(const QDate &target);
    bool priceThenRemoval();
    bool stayThenBackground();
    bool changeAgeGroup();
    bool moveAndPay();
    void secondStationPays();
    void secondStationPaysGroup();
    void payAsSecondStation(int resNr, const QString &amount, bool learnNow = true,
                            const QDateTime &taken = QDateTime::currentDateTime());
    clDict otherDeskPayment(int resNr, const QString &amount, const QDateTime &taken = QDateTime::currentDateTime());
    // The same with the paid mark as the model gives it.
    clDict markedPayment(int resNr, const QString &amount, const QDateTime &taken = QDateTime::currentDateTime());
    // False when the save asked first was refused: nothing is repriced.
    bool groupReprice();
    bool cancelMemberAndPay();
    bool groupPaidMeanwhile();
    bool groupSplit();
    // The member split in the group's dialog by the mode's radio button (the
    // date: the stay's first night of its second part); its parts by
    // number, the member first, or none when it was not split.
    // `meanwhile` runs right after the split's choice, before its parts
    // are read from the server.
    QList<int> splitInGroup(int resNr, const char *mode, const QDate &date = QDate(),
                            const std::function<void()> &meanwhile = {});
    bool combine(bool offline = false);
    // Offline: the station goes offline before the combination, the other
    // desk pays the earlier stay during the break, and the station comes
    // back online after it.
    bool combinePair(int first, int second, bool offline = false);
    // The station offline splits a member by date or by persons, or
    // combines two, while the other desk pays the same stay; back online the
    // replay meets that payment, and the desk answers what the conflict
    // list holds of it.
    bool offlineWhileOtherPays();
    enum class Answer { NoneListed, Mine, Theirs };
    bool offlineSplit(const char *mode, Outcome outcome);
    // Money this desk took during the break on the member the other desk
    // paid waits listed for the desk's word: kept, it is booked there once;
    // the other taken, it was the other desk's money and is booked nowhere.
    void followDeskPayment(int resNr, const QString &text, qint64 cents, Answer answer);
    // The other desk's payment of the amount on the member's version as the
    // replica holds it now, sent when the station is offline: stored once,
    // on this member until the member is combined into another.
    clDict paymentAtDesk2(int resNr, const QString &amount);
    void payDuringBreak(int resNr, const clDict &record);
    // This desk takes the amount on the member, typed into the payments
    // dialog of its editor and saved with Ok; the editor shown before opens
    // again. The payment's text.
    QString payHere(int resNr, const QString &amount);
    void clickPayments();
    // Replayed; each choice listed for the numbers answered keep mine or
    // take the other, in turn over the run. The last answer; each number's
    // in `answers`.
    Answer backOnline(const QList<int> &numbers, QMap<int, Answer> *answers = nullptr);
    // During a break this desk takes money on a member that the other desk
    // combines into another meanwhile.
    void combinedAtOtherDesk();
    // The member opened again from the list as this desk held it: the
    // server gives its persons new numbers, each on the bed and at the
    // prices agreed for the person she was (before).
    void followReopened(int resNr, const QList<clMoneyOracle::Person> &before);
    // A person moved to another bed, added on one from the bed list, or a
    // member split by its rooms; false when the walk had no bed for it.
    bool moveBed();
    bool dragInGrid();
    bool addBed();
    bool roomSplit();
    // A member of two rooms or more other than the one shown, made so by a
    // drag where none is; none when no member has two persons.
    int memberInRooms();
    // The person sleeps on target, or where it slept where a move to another
    // price category was answered Cancel; where it moved it keeps the prices
    // of its nights (kept: as the model priced them before).
    void followMove(const clMoneyOracle::Person &person, int target, int answer, const Candidates &kept);
    Candidates nightsOf(const clMoneyOracle::Person &person) const;
    int moveAnswer() const;
    QList<int> shuffled(QList<int> beds);
    // Each part of a split by rooms holds the persons of one room of the
    // beds the member had, the rooms in the order of their numbers as
    // texts; the parts' weights are their rooms' persons.
    QList<int> roomWeights(const QList<int> &parts, const QList<int> &bedsBefore);
    // Two persons given guests of one name in the person panel, then each
    // her own passport number; false when no member has the persons.
    bool sameNameGuests();
    // The guest of the person on the row, named in the panel: her member
    // and her number.
    QPair<int, int> nameGuest(int row, const QString &firstName);
    void typeIntoPanel(const char *field, const QString &text);
    void checkGuests();
    // A member booked and paid through the booking interface, then opened
    // and "Bezahlt" pressed; false when every member already was.
    bool interfacePaid();
    void shortenPaidStay();
    // True when the part was moved and the group repriced.
    bool movePaidPart(int resNr);
    // The prices the interface's record gives each of the persons it paid
    // for, for the nights: equal shares, the first persons a cent more. The
    // persons it paid for are those it booked; when some of them left by a
    // split, those that stayed share their part of it only, the part of as
    // many persons as are left to them (personsLeft). A stay none of
    // them is left in was marked by nobody: every person shares. A part
    // split off shares the payment its persons are marked for while some
    // of the persons it covers are left to it (personsLeft).
    Candidates interfaceCandidates(int resNr, const QList<clMoneyOracle::Person> &persons, const QDate &arrival,
                                   int nights) const;
    // How many of the persons the payment covers are left to the member
    // arriving on `arrival`: the paid member holds it first, then its parts
    // in the order they were made, the older part first (unnumbered ones
    // last, by their arrivals), each for its marked persons no stay before
    // held: the paid member's person she is, wherever she sleeps. A part
    // split off by date, whose persons the stay it came from holds, has
    // none left wherever it moved; one split off by persons keeps hers
    // wherever it or the paid member or their persons moved.
    int personsLeft(int resNr, const QDate &arrival) const;
    // The stays of the holder's payment as the model and the server mark
    // them, for a failure's message.
    QString interfaceTrace(int holder) const;
    // The beds of the member's persons marked for an interface's payment,
    // each with the person of the paid member she is; or the beds of those
    // among the persons.
    QHash<int, int> markedBeds(int resNr) const;
    QSet<int> bedsOf(int resNr, const QSet<int> &persons) const;
    // The persons of the parts split off the member on those beds carry
    // their marks, for the payment the member's marks are for, and are the
    // paid member's persons the member's persons on those beds were.
    void followMarks(int resNr, const QHash<int, int> &beds, const QList<int> &parts);
    // A person whose age group the desk changed, split off on one of the
    // beds, is the same guest under her new number: the tables price her.
    void followAged(const QSet<int> &beds, const QList<int> &parts);
    bool typePayments();
    // The dialog's amounts typed and listed, then Ok or Escape; the due it
    // offered.
    static QString typeInPaymentsDialog(QWidget *dialog, const QStringList &amounts, const QStringList &texts,
                                        bool escape);
    bool chargeCard();
    bool chargeInEditor();
    bool chargeGroup();
    // The card's amount and text typed and charged.
    static void typeCharge(QWidget *dialog, const QString &amount, const QString &text);
    // A card the guest leaves through the server's card page, unless the
    // reservation has one.
    void storeCard(int resNr);
    bool printConfirmation();
    QStringList confirmationLines(DlgEditReservation *editor);
    void checkConfirmation(int resNr, const QStringList &lines, qint64 total, qint64 paid);
    void printCancelled(int resNr);
    void changeBedPrices();
    // The editor's changes saved with Ok, so that a group action meets none.
    void saveShown();
    // The members' figures held against the server's after a change within
    // a step, so that the model's dues are those of the change.
    void refreshModel();
    void chooseInGroupMenu(int resNr, const QString &entry);
    void checkTakings(const QString &step);
    void checkInvariants(const QString &step);
    void checkReservation(int resNr);
    void checkTypedValues(const QString &step);
    // Each payment saved is stored once, as typed or charged, on a
    // reservation of the group; each one dropped is stored nowhere.
    void checkPaymentTexts();
    void checkMoneyTaken(const QList<int> &order, const QString &text, const QString &amount, qint64 booked);
    void checkGroupShares(const QString &text, const QString &amount, const QMap<int, QString> &shownDues,
                          bool filled, int asked, int answer);
    // Nights of other bed and breakfast prices among the walk's days.
    void setUpPriceTables();
    void bookGroup();
    clDict pricedRecord(int bedIndex, int persons, int nights, int guest);
    QList<Action> plan();
    QString groupOpen();

    // The model's view of the editor's unsaved stay and prices.
    QDate shownArrival() const;
    int shownNights() const;
    Candidates storedCandidates(const clMoneyOracle::Person &person) const;
    Candidates shownCandidates(const clMoneyOracle::Person &person) const;
    // Whether the person's price or stay changed since the last check, or
    // the group was priced again since.
    bool pricedAgain(const clMoneyOracle::Person &person, const QPair<QDate, int> &stored) const;
    void stayTyped(const QDate &arrival, int nights);
    QList<qint64> expectedOpen(int resNr, qint64 paid) const;
    // What the member owes by the model: its net and extras as the model
    // prices them, less what the server holds as paid.
    qint64 modelOpen(int resNr) const;
    // Every person's nights by bed, each price spelled out, one list for
    // each of the model's candidates.
    QMap<int, Candidates> nightsByBed(int resNr) const;
    // The members' figures after a split: each part's persons priced by the
    // slice of their bed's nights, the extras shared out by the weights.
    void modelSplit(int resNr, const QMap<int, Candidates> &byBed, const QMap<int, qint64> &held,
                    const QList<int> &parts, const QList<int> &weights);
    // A quantity shared out as the split shares it: each share at the
    // quantity's decimals rounded half up, the last part the rest.
    static QList<qint64> shareOut(qint64 whole, const QList<int> &weights);
    QMap<int, qint64> bookedDefaults(const QList<clMoneyOracle::Person> &persons, int nights) const;
    void classifyExtras(int resNr);

    quint32 m_seed = 0;
    QRandomGenerator m_random;
    DlgEditReservation *m_editor = nullptr;
    QVariant m_groupId;
    // Payments the walk confirmed and those the editor holds unsaved; words
    // typed into remarks, stored with their reservation or dropped.
    QString m_confirmed;
    QString m_pending;
    QStringList m_pendingWords;
    QMap<int, QStringList> m_confirmedWords;
    QStringList m_droppedWords;
    // Payments typed in the payments dialog or charged to a card, by their
    // texts: those the editor holds unsaved, those saved, those dropped.
    QMap<QString, qint64> m_pendingPayments;
    QMap<QString, qint64> m_savedPayments;
    // Of those, the ones the other desk took during a break: the member
    // each is on, the stay the guest is on.
    QMap<QString, int> m_paymentStays;
    QStringList m_droppedPayments;
    int m_words = 0;
    // The reservation an Ok or Close-Yes stored.
    int m_savedResNr = 0;
    // Prices typed for persons and quantities typed for extras of the
    // editor's reservation, by their numbers; those of the last save.
    QMap<int, QString> m_typedPrices;
    QMap<int, QString> m_typedQuantities;
    QMap<int, QString> m_savedPrices;
    QMap<int, QString> m_savedQuantities;
    // The model: the prices agreed for each person's nights by person
    // number (none: the table prices every night), with the stay they were
    // agreed for; a stay changed since keeps them by night or takes the
    // table's, as the check finds. Those by bed serve a person that comes
    // back under a new number (a split). The editor's unsaved stay, age
    // groups and prices lie on top until they are saved or dropped.
    QMap<PersonKey, Candidates> m_agreed;
    QMap<PersonKey, QPair<QDate, int>> m_agreedStay;
    QMap<int, Candidates> m_agreedByBed;
    // Each person's price as the last check found it stored, for her stay
    // as then stored.
    QMap<PersonKey, qint64> m_checkedPrices;
    QMap<int, Candidates> m_shownAgreed;
    QMap<int, int> m_shownAges;
    QDate m_shownArrival;
    int m_shownNights = 0;
    // The stay before the first of the editor's unsaved stay changes, the
    // prices agreed for it, and the extras then at their default: the
    // editor brings along those it held at their default when the stay
    // changed, not those a split or another desk put at it since.
    QPair<QDate, int> m_firstStay;
    QMap<int, Candidates> m_firstAgreed;
    QSet<int> m_firstFollowing;
    // The model's quantities of each member's extras (none: not booked),
    // and those of them that follow their default for the persons and
    // nights: those that stood at it when the model last held them against
    // the server. The others keep their quantity until typed or shared out.
    QMap<int, QMap<int, qint64>> m_quantities;
    QMap<int, QSet<int>> m_following;
    // The extras off their default in the model that a save of other nights
    // may have brought along: the editor follows with an extra whose
    // quantity it shows at the default of the stay shown before the change,
    // which the model knows only where nothing came between. Checked once
    // against the saved stay: the default of its nights or the quantity kept.
    QMap<int, QSet<int>> m_broughtAlong;
    // The member's net by the model, as last held against the server.
    QMap<int, qint64> m_nets;
    // The members the walk cancelled, with what they had paid then.
    QMap<int, qint64> m_cancelled;
    // The bed prices the office changed during this walk.
    int m_priceChanges = 0;
    // The day the walk began: a walk may end after midnight.
    QDate m_walkDay;
    QList<int> m_extraIds;
    // Whether a group payment of this walk met a table whose dues another
    // station had changed.
    bool m_staleDuesMet = false;
    int m_duesQuestions = 0;
    int m_paidQuestions = 0;
    // Same-name guests and interface bookings of the run: every other one
    // across two members, paid in part.
    int m_sameNames = 0;
    int m_interfaceBookings = 0;
    // The guests the walk named, by number: their passport numbers, and
    // the first name each pair shares.
    QMap<int, QString> m_passports;
    QMap<QString, QList<int>> m_namesakes;
    // The members of this walk the interface booked, with the persons
    // marked for its payment (those it booked, then theirs in the parts
    // split off), how many it paid for, and the stay it paid.
    QSet<int> m_interfaceMembers;
    QHash<int, QSet<int>> m_interfacePersons;
    // Each of those persons: the person of the paid member she is, wherever
    // she sleeps.
    QHash<int, int> m_paidPerson;
    QHash<int, int> m_interfacePaidFor;
    QHash<int, QPair<QDate, int>> m_interfaceStays;
    // A part split off a member the interface paid: the member whose
    // payment its persons are marked for.
    QHash<int, int> m_interfaceHolder;
    // Persons whose age group the desk changed: the tables price them.
    QSet<int> m_agedPersons;
    int m_groupPayments = 0;
    // Since the last "-": the view takes a "-" within its key repeat's
    // cool-down for a repeat and drops it; a user's second press comes later,
    // after the cool-down's timer, which may fire a little late, has run out.
    QElapsedTimer m_sinceMinus;
    // What a step went wrong in, found while the step ran.
    QStringList m_failures;
    int m_payments = 0;
    // The questions shown before the step that runs.
    int m_questionsOfStep = 0;
    // The kinds of action and outcome the walks of this run met.
    QMap<int, int> m_ran;
    // The seeds whose walks met each kind.
    QMap<int, QList<quint32>> m_seedsOfKind;
    int m_walks = 0;
    std::unique_ptr<clMoneyOracle> m_oracle;
    std::unique_ptr<clWalkBeds> m_beds;
};

void tst_receptionistwalk::init()
{
    clEditorTestCase::init();
    m_station->faults().clear();
    m_station->answers().defaultAnswer = QMessageBox::Ok;
    // A change stored over another one is merged with it.
    m_station->answers().answers.insert("ChangedAtOtherStation", QMessageBox::Save);
    m_station->answers().answers.insert("ChangedElsewhere", QMessageBox::Save);
    if (!m_oracle) {
        m_oracle = std::make_unique<clMoneyOracle>(*m_station);
        m_beds = std::make_unique<clWalkBeds>(*m_station);
        setUpPriceTables();
        m_extraIds.clear();
        for (const QString &id : m_station->serverValue("SELECT group_concat(zusatzleistung_id) FROM tzusatzleistung")
                                     .toString()
                                     .split(',', Qt::SkipEmptyParts))
            m_extraIds << id.toInt();
    }
}

// The walk's fourteen days from its first arrival on: the first six in the
// standard season of breakfast, the rest in its summer, and the beds of each
// night dearer or cheaper than those of the night before, by amounts that
// leave the mean of two nights between cents or not.
void tst_receptionistwalk::setUpPriceTables()
{
    const auto execBoth = [this](const QString &sql, const QVariantList &values) {
        QVERIFY(m_station->serverExec(sql, values));
        QVERIFY(db()->ExecSQL(sql, values));
    };
    const QDate first = m_station->firstDay().addDays(20);
    const QVariant base = db()->QueryValue("SELECT id_preis_gr FROM tdatum WHERE datum=?", {dateKeyText(first).toInt()});
    const QVariant breakfast = m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='BF'");
    const auto breakfastGroup = [&](const char *price) {
        return m_station->serverValue("SELECT id_zusatz_gr FROM tzusatz_preis WHERE id_zusatzleistung=? AND preis=?",
                                      {breakfast, price});
    };
    const QVariant standard = breakfastGroup("6.50");
    const QVariant summer = breakfastGroup("7.50");
    const int offsets[] = {0, 935, -615, 5, 0, -615, 740, 1675, 125, 745, 740, 125, 1675, 745};
    for (int day = 0; day < 14; ++day) {
        const int offset = offsets[day];
        const QVariant group = offset == 0 ? base : QVariant(9000 + offset);
        if (offset != 0)
            execBoth("INSERT OR REPLACE INTO tpreis (id_preis_gr, id_preiskat, belegung, id_alterskat, preis)"
                     " SELECT ?, id_preiskat, belegung, id_alterskat,"
                     " CASE WHEN preis>0 THEN printf('%.2f', preis + ?) ELSE preis END"
                     " FROM tpreis WHERE id_preis_gr=?",
                     {group, offset / 100.0, base});
        execBoth("UPDATE tdatum SET id_preis_gr=?, id_zusatz_gr=? WHERE datum=?",
                 {group, day >= 6 ? summer : standard, dateKeyText(first.addDays(day)).toInt()});
    }
}

// Adults priced night by night from the table, with every extra booked by
// default (a base quantity stored) at its default.
clDict tst_receptionistwalk::pricedRecord(int bedIndex, int persons, int nights, int guest)
{
    clDict record = m_station->newRecord(bedIndex, persons, 20, nights, guest);
    const int adult = m_oracle->pricedAgeCategories().value(0);
    const QDate arrival = m_station->firstDay().addDays(20);
    QList<clMoneyOracle::Person> priced;
    for (int i = 0; i < persons; ++i) {
        const QString n = QString::number(i);
        record.insert("id_alterskat" + n, adult);
        clMoneyOracle::Person person;
        person.bed = record.value("id_bett" + n).toInt();
        person.ageCategory = adult;
        priced << person;
        QStringList list;
        const clMoneyOracle::Nights prices = m_oracle->nightPrices(person, {}, arrival, nights);
        for (qint64 price : prices)
            list << clMoneyOracle::text(price);
        record.insert("preis" + n, clMoneyOracle::text(clMoneyOracle::mean(prices)));
        record.insert("pricePerNight" + n, clDB::ListToText(list));
    }
    int j = 0;
    const QMap<int, qint64> quantities = bookedDefaults(priced, nights);
    for (auto extra = quantities.cbegin(); extra != quantities.cend(); ++extra) {
        record.insert(QStringLiteral("zusatzleistung_id%1").arg(j), extra.key());
        record.insert(QStringLiteral("z_anzahl%1").arg(j++), clMoneyOracle::text(extra.value()));
    }
    return record;
}

QMap<int, qint64> tst_receptionistwalk::bookedDefaults(const QList<clMoneyOracle::Person> &persons, int nights) const
{
    QMap<int, qint64> quantities;
    for (int extra : qAsConst(m_extraIds)) {
        const qint64 quantity = m_oracle->defaultQuantity(extra, persons, nights);
        const bool booked =
            m_station->serverValue("SELECT def_anz FROM tzusatzleistung WHERE zusatzleistung_id=?", {extra}).toInt() > 0;
        if (booked && quantity > 0)
            quantities.insert(extra, quantity);
    }
    return quantities;
}

// Two reservations of three persons from the walk's first day, grouped.
void tst_receptionistwalk::bookGroup()
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict head = pricedRecord(0, 3, 2, guest);
    const int headNr = db()->UpdateReservation(head, 0);
    QVERIFY(headNr > 0);
    m_groupId = db()->GetReservation(headNr).value("reservation_id");
    clReservationDict other = pricedRecord(3, 3, 2, guest);
    other.insert("id_parent", m_groupId);
    QVERIFY(db()->UpdateReservation(other, 0) > 0);
    head = db()->GetReservation(headNr);
    head.insert("id_parent", m_groupId);
    QCOMPARE(db()->UpdateReservation(head, 0), headNr);
}

// Every kind of action once, in the seed's order, then as many drawn
// freely from those that leave every person where it is, so that each
// removal and split of the first round finds a member with two persons.
// The split comes first of those, on a member of three persons, whose
// shares are not halves either way round.
QList<tst_receptionistwalk::Action> tst_receptionistwalk::plan()
{
    const QList<Action> takesPerson = {RemovePerson, SplitPerson, PriceThenRemoval, StayThenBackground};
    QList<Action> actions;
    for (int action = 0; action < int(ActionCount); ++action)
        actions.insert(int(m_random.bounded(actions.size() + 1)), Action(action));
    const auto firstTaking = std::find_if(actions.begin(), actions.end(),
                                          [&](Action action) { return takesPerson.contains(action); });
    std::iter_swap(firstTaking, std::find(actions.begin(), actions.end(), SplitPerson));
    while (actions.size() < int(ActionCount) + 8) {
        const Action drawn = Action(m_random.bounded(int(ActionCount)));
        if (!takesPerson.contains(drawn))
            actions << drawn;
    }
    return actions;
}

void tst_receptionistwalk::cleanup()
{
    clEditorTestCase::cleanup();
    m_editor = nullptr;
    m_station->faults().clear();
    m_station->faults().ignoreCrossChangeHold(false);
    // A walk that failed during a break leaves the next one online.
    if (!m_station->remote()->IsOnline(0))
        m_station->reconnect();
    m_station->applyServerChanges();
    for (int resNr : members())
        db()->StornoReservation(resNr, "walk", db()->GetReservation(resNr).value("last_update").toString());
}

// The editor shows a member; another desk pays what that member owes, and
// the replica learns of it, the open editor not. Listed again, the group
// owes only its other member's due, and offers that: the shown member's row
// counts the other desk's payment.
void tst_receptionistwalk::groupDueCountsWhatTheShownMemberPaidElsewhere()
{
    bookGroup();
    const QList<int> group = members();
    QCOMPARE(group.size(), 2);
    open(group.first());
    const qint64 owed = m_oracle->of(group.first()).open();
    QVERIFY(owed > 0);
    clDict record = otherDeskPayment(group.first(), clMoneyOracle::text(owed));
    record.insert("bezahlt", 1);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", record)));
    m_station->applyServerChanges();
    DlgGroupingReservationBase *dialog = m_editor->groupingDialog();
    dialog->reloadGroup(false);
    ReservationGroupModel *model = dialog->groupModel();
    QCOMPARE(model->due(model->indexOfResNr(group.first()).row()), QString("0.00"));
    const QString otherDue = clMoneyOracle::text(m_oracle->of(group.last()).open());
    QCOMPARE(dialog->lineEditOffenGesamt()->text(), otherDue);
    QCOMPARE(dialog->lineEditAmount()->text(), otherDue);
}

// A payment typed in the editor, then a person split off in the
// background, which moves the credit of a stay paid over to the new part,
// then Ok: the typed payment is stored once, and the credit stays moved.
void tst_receptionistwalk::paymentTypedBeforeASplitThatMovesCredit()
{
    bookGroup();
    const int resNr = members().first();
    clDict record = otherDeskPayment(resNr, clMoneyOracle::text(m_oracle->of(resNr).open() + 3000));
    record.insert("bezahlt", 1);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", record)));
    m_station->applyServerChanges();
    const qint64 paidBefore = m_oracle->payments(resNr);
    open(resNr);
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "DlgZahlungen", [](QWidget *dialog) {
        typeInPaymentsDialog(dialog, {"5,49"}, {"typed before the split"}, false);
    });
    QTest::mouseClick(m_editor->findChild<QPushButton *>("pushButtonPreiseZahlungen"), Qt::LeftButton);
    QVERIFY(m_editor->isModified());
    const int rows = m_editor->personsTable()->model()->rowCount();
    clEditorDriver::chooseFromMenu(m_editor, 0, ReservationPersonenView::SplitBed);
    QTRY_COMPARE(m_editor->personsTable()->model()->rowCount(), rows - 1);
    const QString movedText = m_station->serverValue("SELECT text FROM tzahlung JOIN treservation"
                                                     " ON id_reservation=reservation_id WHERE res_nr=?"
                                                     " AND IFNULL(id_zahlungsart, 0)=0",
                                                     {resNr})
                                  .toString();
    const qint64 moved = m_oracle->movedWithText(resNr, movedText);
    QVERIFY(moved < 0);
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    QTest::mouseClick(m_editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    QTRY_VERIFY(!m_editor->isVisible());
    QCOMPARE(m_oracle->paidWithText(resNr, "typed before the split"), qint64(549));
    QCOMPARE(m_oracle->payments(resNr), paidBefore + moved + 549);
}

void tst_receptionistwalk::walk_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : clTestSeeds::seeds(3))
        QTest::newRow(qPrintable(clTestSeeds::rowName(seed))) << seed;
}

void tst_receptionistwalk::walk()
{
    QFETCH(quint32, seed);
    m_seed = seed;
    m_random.seed(seed);
    m_walkDay = QDate::currentDate();
    // Every walk books the first six beds from the same day, at the same
    // prices; the last walk's group was cancelled when it ended.
    if (m_priceChanges > 0) {
        setUpPriceTables();
        m_oracle->forgetPrices();
        m_priceChanges = 0;
    }
    bookGroup();
    m_confirmed = m_pending = "0";
    m_savedResNr = 0;
    m_pendingWords.clear();
    m_confirmedWords.clear();
    m_droppedWords.clear();
    m_pendingPayments.clear();
    m_savedPayments.clear();
    m_paymentStays.clear();
    m_droppedPayments.clear();
    m_agreed.clear();
    m_agreedStay.clear();
    m_agreedByBed.clear();
    m_checkedPrices.clear();
    m_quantities.clear();
    m_following.clear();
    m_broughtAlong.clear();
    m_nets.clear();
    m_cancelled.clear();
    m_interfaceMembers.clear();
    m_interfacePersons.clear();
    m_paidPerson.clear();
    m_interfacePaidFor.clear();
    m_interfaceStays.clear();
    m_interfaceHolder.clear();
    m_agedPersons.clear();
    m_failures.clear();
    m_staleDuesMet = false;
    for (int resNr : members()) {
        m_quantities[resNr] = bookedDefaults(m_oracle->persons(resNr), 2);
        classifyExtras(resNr);
    }
    open(members().first());
    QVERIFY(m_editor);
    checkInvariants(QString());

    QStringList steps;
    const QMap<int, int> ranBefore = m_ran;
    for (const Action action : plan()) {
        const bool slow = m_random.bounded(4) == 0;
        if (slow)
            m_station->faults().delayAnswer(250, 1, "updatereservation.php");
        steps << QStringLiteral("%1%2").arg(action).arg(slow ? "s" : "");
        m_questionsOfStep = m_station->answers().shown().size();
        act(action);
        if (QTest::currentTestFailed())
            break;
        checkInvariants(steps.join(' '));
        if (QTest::currentTestFailed())
            break;
    }
    if (!QTest::currentTestFailed()) {
        steps << QStringLiteral("c");
        combinedAtOtherDesk();
        checkInvariants(steps.join(' '));
    }
    if (!QTest::currentTestFailed())
        checkTakings(steps.join(' '));
    if (QTest::currentTestFailed())
        qWarning("seed %u, steps %s", seed, qPrintable(steps.join(' ')));
    for (auto kind = m_ran.cbegin(); kind != m_ran.cend(); ++kind) {
        if (kind.value() > ranBefore.value(kind.key()))
            m_seedsOfKind[kind.key()] << seed;
    }
    ++m_walks;
}

// The CI seeds together, run in one program after the walks.
void tst_receptionistwalk::everyKindRan()
{
    if (m_walks == 0 || qEnvironmentVariableIsSet("SELVARIN_SEED"))
        QSKIP("no walk ran with the seeds of a run");
    QStringList missed;
    for (int kind = 0; kind < int(OutcomeCount); ++kind) {
        QStringList seeds;
        for (quint32 seed : m_seedsOfKind.value(kind))
            seeds << QString::number(seed);
        qInfo("kind %d met by seeds %s", kind, qPrintable(seeds.join(' ')));
        if (m_ran.value(kind) == 0)
            missed << QString::number(kind);
    }
    QVERIFY2(missed.isEmpty(), qPrintable("kinds no seed met: " + missed.join(' ')));
}

void tst_receptionistwalk::act(Action action)
{
    bool ran = true;
    switch (action) {
    case RemovePerson:
        ran = removePerson();
        break;
    case SplitPerson:
        // The walks of odd seeds split over another station's change of the
        // extras, those of even seeds as the editor read them.
        ran = splitPerson(m_seed % 2 == 1);
        break;
    case TypePrice:
        typePrice();
        break;
    case TypeQuantity:
        typeQuantity();
        break;
    case ChangeStay:
        ran = changeStay();
        break;
    case TypeRemark:
        typeRemark();
        break;
    case Bezahlt:
        ran = bezahlt();
        break;
    case GroupPaid:
        ran = groupPaid();
        break;
    case SwitchMember:
        switchMember();
        break;
    case Ok:
        close(true, QMessageBox::Yes);
        break;
    case CloseYes:
        close(false, QMessageBox::Yes);
        break;
    case MoveStay:
        ran = moveStay();
        break;
    case PriceThenRemoval:
        ran = priceThenRemoval();
        break;
    case SecondStationPays:
        secondStationPays();
        break;
    case GroupReprice:
        ran = groupReprice();
        break;
    case StayThenBackground:
        ran = stayThenBackground();
        break;
    case ChangeAgeGroup:
        ran = changeAgeGroup();
        break;
    case MoveAndPay:
        ran = moveAndPay();
        break;
    case SecondStationPaysGroup:
        secondStationPaysGroup();
        break;
    case CancelMemberAndPay:
        ran = cancelMemberAndPay();
        break;
    case GroupPaidMeanwhile:
        ran = groupPaidMeanwhile();
        break;
    case GroupSplit:
        ran = groupSplit();
        break;
    case Combine:
        ran = combine();
        break;
    case TypePayments:
        ran = typePayments();
        break;
    case ChargeCard:
        ran = chargeCard();
        break;
    case PrintConfirmation:
        ran = printConfirmation();
        break;
    case ChangeBedPrices:
        changeBedPrices();
        break;
    case MoveBed:
        ran = moveBed();
        break;
    case AddBed:
        ran = addBed();
        break;
    case DragInGrid:
        ran = dragInGrid();
        break;
    case RoomSplit:
        ran = roomSplit();
        break;
    case SameNameGuests:
        ran = sameNameGuests();
        break;
    case InterfacePaid:
        ran = interfacePaid();
        break;
    case OfflineWhileOtherPays:
        ran = offlineWhileOtherPays();
        break;
    case CloseNo:
    case ActionCount:
        close(false, QMessageBox::No);
        break;
    }
    if (ran && !QTest::currentTestFailed())
        ++m_ran[action];
}

void tst_receptionistwalk::open(int resNr)
{
    m_editor = m_editors->open(resNr);
    QVERIFY(m_editor);
    dropPending();
    if (!m_editor->groupingDialog() || !m_editor->groupingDialog()->isVisible())
        QTest::mouseClick(m_editor->findChild<QPushButton *>("pushButtonToggleGrouping"), Qt::LeftButton);
    QVERIFY(m_editor->groupingDialog());
}

QList<int> tst_receptionistwalk::members() const
{
    QList<int> numbers;
    const QString list = m_station
                             ->serverValue("SELECT group_concat(res_nr) FROM (SELECT res_nr FROM treservation"
                                           " WHERE id_parent=? AND status<>5 ORDER BY res_nr)",
                                           {m_groupId})
                             .toString();
    for (const QString &number : list.split(',', Qt::SkipEmptyParts))
        numbers << number.toInt();
    return numbers;
}

int tst_receptionistwalk::serverPersons(int resNr) const
{
    return m_station
        ->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON id_reservation=reservation_id"
                      " WHERE res_nr=?",
                      {resNr})
        .toInt();
}

QString tst_receptionistwalk::serverPayments() const
{
    const QStringList amounts = m_station
                                    ->serverValue("SELECT group_concat(betrag, '|') FROM tzahlung JOIN"
                                                  " treservation ON id_reservation=reservation_id"
                                                  " WHERE id_parent=?",
                                                  {m_groupId})
                                    .toString()
                                    .split('|', Qt::SkipEmptyParts);
    QString sum = "0";
    for (const QString &amount : amounts)
        sum = clDecimalString::add(sum, amount);
    return clDecimalString::roundDefault(sum);
}

QString tst_receptionistwalk::amount(int low, int high)
{
    return QStringLiteral("%1.%2").arg(low + int(m_random.bounded(high - low))).arg(m_random.bounded(100), 2, 10,
                                                                                     QLatin1Char('0'));
}

void tst_receptionistwalk::clickPersonRow(int row)
{
    ReservationPersonenView *persons = m_editor->personsTable();
    QTest::mouseClick(persons->viewport(), Qt::LeftButton, {},
                      persons->visualRect(persons->model()->index(row, 0)).center());
}

// The member shown, or another one with that many persons, switched to in
// the group's table; false when no member has them.
bool tst_receptionistwalk::showMemberWithPersons(int persons)
{
    if (m_editor->personsTable()->model()->rowCount() >= persons)
        return true;
    for (int resNr : members()) {
        if (serverPersons(resNr) >= persons) {
            switchTo(resNr);
            return m_editor->reservationNumber() == resNr
                   && m_editor->personsTable()->model()->rowCount() >= persons;
        }
    }
    return false;
}

// A person removed with "-" is stored at once, in the background, with the
// stay as stored; the editor keeps what was typed and not saved.
bool tst_receptionistwalk::removePerson()
{
    if (!showMemberWithPersons(2))
        return false;
    ReservationPersonenView *view = m_editor->personsTable();
    const int rows = view->model()->rowCount();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(int(m_random.bounded(rows)), 0));
    pressMinus(view);
    return personGone(rows);
}

// The split is chosen from the person's menu, as the user does it. The part
// split off takes its person and its share of the extras as stored, also
// where another station changed them since the editor read them; what the
// editor holds unsaved stays there.
bool tst_receptionistwalk::splitPerson(bool overOtherChange)
{
    if (!showMemberWithPersons(2))
        return false;
    ReservationPersonenView *view = m_editor->personsTable();
    const int rows = view->model()->rowCount();
    const int resNr = m_editor->reservationNumber();
    if (overOtherChange && secondStationRaisesExtra(resNr))
        ++m_ran[SplitOverOtherChange];
    if (rows >= 3)
        ++m_ran[SplitOfThree];
    const QList<int> membersBefore = members();
    const QMap<int, qint64> held = m_quantities.value(resNr);
    // The person split off keeps its prices: those of its bed in this
    // member (a split by date leaves another member the same beds).
    QMap<int, Candidates> ownByBed;
    for (const clMoneyOracle::Person &person : m_oracle->persons(resNr))
        ownByBed[person.bed] = storedCandidates(person);
    const clMoneyOracle::Stay stayBefore = m_oracle->stay(resNr);
    const QHash<int, int> marked = markedBeds(resNr);
    const QSet<int> aged = bedsOf(resNr, m_agedPersons);
    const QPoint position = view->visualRect(view->model()->index(int(m_random.bounded(rows)), 0)).center();
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->data().toInt() == ReservationPersonenView::SplitBed) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, view->viewport()->mapToGlobal(position));
    QApplication::sendEvent(view->viewport(), &event);
    const bool gone = personGone(rows);
    checkSplitExtras(resNr, rows, membersBefore, held);
    QList<int> created = members();
    for (int member : membersBefore)
        created.removeAll(member);
    for (const clMoneyOracle::Person &person : m_oracle->persons(created.value(0))) {
        Candidates candidates = ownByBed.value(person.bed);
        if (!candidates.contains(clMoneyOracle::Nights()))
            candidates << clMoneyOracle::Nights();
        m_agreed[keyOf(person)] = candidates;
        m_agreedStay[keyOf(person)] = {stayBefore.arrival, stayBefore.nights};
    }
    followMarks(resNr, marked, created);
    followAged(aged, created);
    // The editor shares out a quantity typed and not saved as it shares the
    // stored ones: the walk reads what it shows now.
    const clReservationDict &record = m_editor->reservationRecord();
    for (clKeyIndex j; record.contains("zusatzleistung_id" + j.text()); j++) {
        const int extra = record.value("zusatzleistung_id" + j.text()).toInt();
        if (m_typedQuantities.contains(extra))
            m_typedQuantities.insert(extra, record.value("z_anzahl" + j.text()).toString());
    }
    return gone;
}

// A split shares out the extras the server held, whatever another station
// changed: the reservation keeps its persons' share, rounded half up at the
// quantity's decimals, and the new part of one person gets the rest.
void tst_receptionistwalk::checkSplitExtras(int resNr, int persons, const QList<int> &membersBefore,
                                            const QMap<int, qint64> &held)
{
    QList<int> created = members();
    for (int member : membersBefore)
        created.removeAll(member);
    if (created.size() != 1) {
        m_failures << QStringLiteral("split of %1: %2 new parts").arg(resNr).arg(created.size());
        return;
    }
    const QMap<int, qint64> kept = m_oracle->quantities(resNr);
    const QMap<int, qint64> part = m_oracle->quantities(created.first());
    QMap<int, qint64> keptModel;
    QMap<int, qint64> partModel;
    for (int extra : qAsConst(m_extraIds)) {
        const qint64 whole = held.value(extra);
        const QList<qint64> shares = shareOut(whole, {persons - 1, 1});
        if (shares.first() != 0)
            keptModel.insert(extra, shares.first());
        if (shares.last() != 0)
            partModel.insert(extra, shares.last());
        if (kept.value(extra) != shares.first() || part.value(extra) != shares.last())
            m_failures << QStringLiteral("split of %1 of %2 persons: extra %3 kept %4, new part %5, held %6")
                              .arg(resNr)
                              .arg(persons)
                              .arg(extra)
                              .arg(clMoneyOracle::text(kept.value(extra)), clMoneyOracle::text(part.value(extra)),
                                   clMoneyOracle::text(whole));
    }
    m_quantities[resNr] = keptModel;
    m_quantities[created.first()] = partModel;
    classifyExtras(resNr);
    classifyExtras(created.first());
}

// Another desk raises one booked extra of the reservation by whole units,
// with the paid mark as the model gives it; the editor does not learn of it.
bool tst_receptionistwalk::secondStationRaisesExtra(int resNr)
{
    m_station->applyServerChanges();
    clDict record = db()->GetReservation(resNr);
    QList<int> booked;
    for (clKeyIndex j; record.contains("zusatzleistung_id" + j.text()); j++) {
        if (clMoneyOracle::cents(record.value("z_anzahl" + j.text()).toString()) > 0)
            booked << j.number();
    }
    if (booked.isEmpty())
        return false;
    const QString j = QString::number(booked.at(int(m_random.bounded(booked.size()))));
    const int extra = record.value("zusatzleistung_id" + j).toInt();
    QMap<int, qint64> quantities = m_quantities.value(resNr);
    quantities[extra] += 100 * (1 + m_random.bounded(3));
    record.insert("z_anzahl" + j, clMoneyOracle::text(quantities.value(extra)));
    const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
    record.insert("bezahlt", m_nets.value(resNr) + m_oracle->extrasTotal(quantities, stay.arrival, stay.nights)
                                     <= m_oracle->payments(resNr)
                                 ? 1
                                 : 0);
    m_station->sendAsOtherStation("desk2", "updatereservation.php", record);
    m_quantities[resNr] = quantities;
    m_following[resNr].remove(extra);
    if (m_oracle->quantities(resNr).value(extra) == quantities.value(extra))
        return true;
    m_failures << QStringLiteral("another station's quantity of extra %1 not stored on %2").arg(extra).arg(resNr);
    return false;
}

// Another desk adds a person for the whole stay of the member on a free
// bed, at a price of its own for each night, with the net and the paid mark
// the model gives them; this station does not learn of it.
bool tst_receptionistwalk::secondStationAddsPerson(int resNr)
{
    const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
    QList<int> before;
    for (const clMoneyOracle::Person &person : m_oracle->persons(resNr))
        before << person.id;
    const QList<int> free = m_beds->freeBeds(stay.arrival, stay.nights);
    if (before.size() >= 4 || free.isEmpty())
        return false;
    const int bed = free.at(int(m_random.bounded(free.size())));
    clMoneyOracle::Nights nights;
    QStringList texts;
    for (int night = 0; night < stay.nights; ++night) {
        nights << 2000 + 100 * m_random.bounded(50) + 137 * night;
        texts << clMoneyOracle::text(nights.last());
    }
    m_station->applyServerChanges();
    clReservationDict record = db()->GetReservation(resNr);
    int entry = 0;
    while (record.contains("person_id" + QString::number(entry)))
        ++entry;
    // In the age group of the person listed before her, which the tables price.
    const int ageGroup = record.value("id_alterskat" + QString::number(entry - 1)).toInt();
    db()->SetPersonBed(record, entry, bed, record.value("id_gast").toInt(), -1, ageGroup, 0);
    record.insert("preis" + QString::number(entry), clMoneyOracle::text(clMoneyOracle::mean(nights)));
    record.insert("pricePerNight" + QString::number(entry), "[" + texts.join(',') + "]");
    const qint64 net = m_nets.value(resNr) + clMoneyOracle::sum(nights);
    record.insert("netto", clMoneyOracle::text(net));
    record.insert("bezahlt", net + m_oracle->extrasTotal(m_quantities.value(resNr), stay.arrival, stay.nights)
                                     <= m_oracle->payments(resNr)
                                 ? 1
                                 : 0);
    if (!clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", record))) {
        m_failures << QStringLiteral("another station's person on bed %1 not stored on %2").arg(bed).arg(resNr);
        return false;
    }
    for (const clMoneyOracle::Person &person : m_oracle->persons(resNr)) {
        if (before.contains(person.id))
            continue;
        m_agreed[keyOf(person)] = {nights};
        m_agreedStay[keyOf(person)] = {stay.arrival, stay.nights};
    }
    m_nets[resNr] = net;
    // The other desk keeps the extras as they were.
    m_following[resNr].clear();
    return true;
}

void tst_receptionistwalk::pressMinus(ReservationPersonenView *view)
{
    if (m_sinceMinus.isValid())
        QVERIFY(QTest::qWaitFor([this] { return m_sinceMinus.elapsed() > 2 * ReservationPersonenView::removalCooldown; }));
    QTest::keyClicks(view, "-");
    m_sinceMinus.start();
}

// The removal or split is saved in the background and shown when it is
// stored.
bool tst_receptionistwalk::personGone(int rows)
{
    if (!QTest::qWaitFor([&] { return m_editor->personsTable()->model()->rowCount() == rows - 1; }, 20000))
        m_failures << QStringLiteral("%1 persons still shown after: %2")
                          .arg(rows)
                          .arg(m_station->answers().shown().isEmpty() ? QString()
                                                                      : m_station->answers().shown().last().text);
    return true;
}

// Clicked into, the price shown is replaced by the one typed.
void tst_receptionistwalk::typePrice()
{
    const int row = int(m_random.bounded(m_editor->personsTable()->model()->rowCount()));
    // The price shown typed again changes nothing.
    QString typed = amount(15, 35);
    clickPersonRow(row);
    if (clMoneyOracle::cents(typed) == clMoneyOracle::cents(m_editor->findChild<QLineEdit *>("lineEditPersonPrice")->text()))
        typed = clMoneyOracle::text(clMoneyOracle::cents(typed) + 100);
    typePriceOf(row, typed);
}

void tst_receptionistwalk::typePriceOf(int row, const QString &typed)
{
    clickPersonRow(row);
    auto *price = m_editor->findChild<QLineEdit *>("lineEditPersonPrice");
    QVERIFY(clEditorDriver::enterField(price, false));
    QTest::keyClicks(price, typed);
    QTest::keyClick(price, Qt::Key_Return);
    const QString person = QString::number(m_editor->selectedPersonRow());
    QCOMPARE(m_editor->reservationRecord().value("preis" + person).toString(), typed);
    const int personId = m_editor->reservationRecord().value("person_id" + person).toInt();
    if (personId > 0) {
        m_typedPrices.insert(personId, typed);
        m_shownAgreed[personId] = {clMoneyOracle::Nights(shownNights(), clMoneyOracle::cents(typed))};
    }
}

// The quantity cell is opened with a double click; what is typed replaces
// the quantity shown.
void tst_receptionistwalk::typeQuantity()
{
    m_editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_editor));
    auto *table = m_editor->findChild<QTableView *>("tableViewZusatzleistungen");
    const int rows = table->model()->rowCount();
    if (rows == 0)
        return;
    const int row = int(m_random.bounded(rows));
    const QModelIndex cell = table->model()->index(row, 1);
    table->scrollTo(cell);
    const QPoint centre = table->visualRect(cell).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    auto *field = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(field);
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->selectedText(), cell.data().toString());
    // The quantity shown typed again changes nothing, and one typed at the
    // default follows it as if it had not been typed.
    const int extra = m_editor->reservationRecord().value("zusatzleistung_id" + QString::number(row)).toInt();
    QList<clMoneyOracle::Person> persons = m_oracle->persons(m_editor->reservationNumber());
    for (clMoneyOracle::Person &person : persons)
        person.ageCategory = m_shownAges.value(person.id, person.ageCategory);
    const qint64 shownDefault = m_oracle->defaultQuantity(extra, persons, shownNights());
    QString typed = QString::number(1 + m_random.bounded(4)) + (m_random.bounded(2) ? ".5" : "");
    while (clMoneyOracle::cents(typed) == clMoneyOracle::cents(cell.data().toString())
           || clMoneyOracle::cents(typed) == shownDefault)
        typed = clMoneyOracle::text(clMoneyOracle::cents(typed) + 100);
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    const QString j = QString::number(row);
    QTRY_COMPARE(m_editor->reservationRecord().value("z_anzahl" + j).toString(), typed);
    m_typedQuantities.insert(m_editor->reservationRecord().value("zusatzleistung_id" + j).toInt(), typed);
}

// Other nights typed into the spin box and left with Tab, in the editor's
// window: the nights are taken only when the user leaves the field there.
bool tst_receptionistwalk::changeStay()
{
    auto *nights = m_editor->findChild<QSpinBox *>("spinBoxDuration");
    QList<int> others = {1, 2, 3};
    others.removeAll(nights->value());
    // Until a walk of the run shortened a stay, one of more nights is
    // shortened: the CI seeds meet both.
    if (m_ran.value(NightsShortened) == 0 && nights->value() > 1)
        others.erase(std::remove_if(others.begin(), others.end(), [nights](int each) { return each > nights->value(); }),
                     others.end());
    const int typed = others.at(int(m_random.bounded(others.size())));
    const Outcome kind = typed < nights->value() ? NightsShortened : NightsLengthened;
    if (!typeNights(typed))
        return false;
    ++m_ran[kind];
    return true;
}

// False when the editor did not take the nights typed.
bool tst_receptionistwalk::typeNights(int typed)
{
    auto *nights = m_editor->findChild<QSpinBox *>("spinBoxDuration");
    QApplication::setActiveWindow(m_editor);
    if (!QTest::qWaitForWindowActive(m_editor))
        return false;
    nights->setFocus();
    nights->selectAll();
    QTest::keyClicks(nights, QString::number(typed));
    QTest::keyClick(nights, Qt::Key_Tab);
    if (nights->value() != typed)
        return false;
    stayTyped(shownArrival(), typed);
    return true;
}

// Each word typed is a word of its own.
void tst_receptionistwalk::typeRemark()
{
    const QString word = QStringLiteral("w%1x").arg(++m_words);
    clEditorDriver::typeRemark(m_editor, QLatin1Char(' ') + word);
    m_pendingWords << word;
}

// A quantity typed and saved is the model's; the others follow their
// default for the stay saved, or keep their quantity.
void tst_receptionistwalk::confirmPending(int resNr)
{
    for (auto it = m_typedQuantities.cbegin(); it != m_typedQuantities.cend(); ++it) {
        const qint64 typed = clMoneyOracle::cents(it.value());
        if (typed == 0)
            m_quantities[resNr].remove(it.key());
        else
            m_quantities[resNr].insert(it.key(), typed);
        m_following[resNr].remove(it.key());
    }
    if (m_shownNights > 0 && m_shownNights != m_firstStay.second) {
        for (auto extra = m_quantities.value(resNr).cbegin(); extra != m_quantities.value(resNr).cend(); ++extra) {
            if (!m_typedQuantities.contains(extra.key())
                && (!m_following.value(resNr).contains(extra.key()) || !m_firstFollowing.contains(extra.key())))
                m_broughtAlong[resNr].insert(extra.key());
        }
    }
    m_confirmed = clDecimalString::add(m_confirmed, m_pending);
    m_confirmedWords[resNr] << m_pendingWords;
    m_savedResNr = resNr;
    m_savedPrices = m_typedPrices;
    m_savedQuantities = m_typedQuantities;
    const QPair<QDate, int> stay(shownArrival(), shownNights());
    for (auto it = m_shownAgreed.cbegin(); it != m_shownAgreed.cend(); ++it) {
        m_agreed[{resNr, it.key()}] = it.value();
        m_agreedStay[{resNr, it.key()}] = stay;
    }
    m_pending = "0";
    m_pendingWords.clear();
    m_savedPayments.insert(m_pendingPayments);
    m_pendingPayments.clear();
    dropPending();
}

void tst_receptionistwalk::dropPending()
{
    m_pending = "0";
    m_droppedWords << m_pendingWords;
    m_pendingWords.clear();
    m_droppedPayments << m_pendingPayments.keys();
    m_pendingPayments.clear();
    m_typedPrices.clear();
    m_typedQuantities.clear();
    m_shownAgreed.clear();
    m_shownAges.clear();
    m_shownArrival = QDate();
    m_shownNights = 0;
}

QDate tst_receptionistwalk::shownArrival() const
{
    return m_shownArrival.isValid() ? m_shownArrival : m_oracle->stay(m_editor->reservationNumber()).arrival;
}

int tst_receptionistwalk::shownNights() const
{
    return m_shownNights > 0 ? m_shownNights : m_oracle->stay(m_editor->reservationNumber()).nights;
}

// A person the model has not met yet came from a split: its prices are
// those of its bed, or the table's.
tst_receptionistwalk::Candidates tst_receptionistwalk::storedCandidates(const clMoneyOracle::Person &person) const
{
    Candidates candidates =
        m_agreed.contains(keyOf(person)) ? m_agreed.value(keyOf(person)) : m_agreedByBed.value(person.bed);
    if (!m_agreed.contains(keyOf(person)) && !candidates.contains(clMoneyOracle::Nights()))
        candidates << clMoneyOracle::Nights();
    return candidates;
}

bool tst_receptionistwalk::pricedAgain(const clMoneyOracle::Person &person, const QPair<QDate, int> &stored) const
{
    return m_agreedStay.value(keyOf(person)) != stored || !m_checkedPrices.contains(keyOf(person))
           || m_checkedPrices.value(keyOf(person)) != person.price;
}

tst_receptionistwalk::Candidates tst_receptionistwalk::shownCandidates(const clMoneyOracle::Person &person) const
{
    return m_shownAgreed.contains(person.id) ? m_shownAgreed.value(person.id) : storedCandidates(person);
}

// A stay typed in the editor prices every person from the table for its
// nights; a price agreed for the stay before may be kept night by night
// where the user was asked, or where nights were only added or cut off.
void tst_receptionistwalk::stayTyped(const QDate &arrival, int nights)
{
    const QDate before = shownArrival();
    const int nightsBefore = shownNights();
    const bool first = !m_shownArrival.isValid();
    if (first) {
        m_firstStay = {before, nightsBefore};
        m_firstAgreed.clear();
        m_firstFollowing = m_following.value(m_editor->reservationNumber());
    }
    const QList<clMoneyOracle::Person> persons = m_oracle->persons(m_editor->reservationNumber());
    for (const clMoneyOracle::Person &person : persons) {
        if (first)
            m_firstAgreed[person.id] = shownCandidates(person);
        Candidates candidates = {clMoneyOracle::Nights()};
        candidates << interfaceCandidates(m_editor->reservationNumber(), persons, arrival, nights);
        for (clMoneyOracle::Nights agreed : shownCandidates(person)) {
            // A price kept on a move keeps every night's price as it was.
            if (arrival != before && !agreed.isEmpty())
                agreed = m_oracle->nightPrices(person, agreed, before, nightsBefore) + agreed.mid(nightsBefore);
            if (!candidates.contains(agreed))
                candidates << agreed;
        }
        // Changes of the stay one after the other in its fields are asked
        // about once, against the stay before the first: a price kept holds
        // for the nights the stay keeps of those, the others cost what the
        // tables ask for their new dates.
        for (const clMoneyOracle::Nights &agreed : m_firstAgreed.value(person.id)) {
            if (agreed.isEmpty())
                continue;
            const clMoneyOracle::Nights kept =
                m_oracle->nightPrices(person, agreed, m_firstStay.first, m_firstStay.second)
                    .mid(0, qMin(m_firstStay.second, nights));
            if (!candidates.contains(kept))
                candidates << kept;
        }
        m_shownAgreed[person.id] = candidates;
    }
    m_shownArrival = arrival;
    m_shownNights = nights;
    m_typedPrices.clear();
}

// What the editor's reservation owes as the editor shows it: the stored
// persons at the stay, age groups and prices typed, the quantities stored
// or typed, at the table's prices of its nights, less what was paid.
QList<qint64> tst_receptionistwalk::expectedOpen(int resNr, qint64 paid) const
{
    const QDate arrival = shownArrival();
    const int nights = shownNights();
    QList<qint64> nets = {0};
    for (clMoneyOracle::Person person : m_oracle->persons(resNr)) {
        const Candidates candidates = shownCandidates(person);
        person.ageCategory = m_shownAges.value(person.id, person.ageCategory);
        QList<qint64> next;
        for (const clMoneyOracle::Nights &agreed : candidates) {
            const qint64 stay = clMoneyOracle::sum(m_oracle->nightPrices(person, agreed, arrival, nights));
            for (qint64 net : nets) {
                if (!next.contains(net + stay))
                    next << net + stay;
            }
        }
        nets = next;
    }
    QList<clMoneyOracle::Person> persons = m_oracle->persons(resNr);
    for (clMoneyOracle::Person &person : persons)
        person.ageCategory = m_shownAges.value(person.id, person.ageCategory);
    // An extra at its default only since the editor's stay changed stands
    // as the editor decided it at the change: at its quantity or, where it
    // learnt the default since, at that.
    const QSet<int> either = m_shownArrival.isValid() && resNr == m_editor->reservationNumber()
                                 ? m_following.value(resNr) - m_firstFollowing
                                 : QSet<int>();
    QList<qint64> rests;
    for (const bool follow : {true, false}) {
        QMap<int, qint64> quantities = m_quantities.value(resNr);
        for (int extra : m_following.value(resNr)) {
            if (follow || !either.contains(extra))
                quantities.insert(extra, m_oracle->defaultQuantity(extra, persons, nights));
        }
        for (auto it = m_typedQuantities.cbegin(); it != m_typedQuantities.cend(); ++it)
            quantities.insert(it.key(), clMoneyOracle::cents(it.value()));
        const qint64 rest = m_oracle->extrasTotal(quantities, arrival, nights) - paid;
        if (!rests.contains(rest))
            rests << rest;
    }
    QList<qint64> open;
    for (qint64 net : qAsConst(nets)) {
        for (qint64 rest : qAsConst(rests)) {
            if (!open.contains(net + rest))
                open << net + rest;
        }
    }
    return open;
}

// The model's extras at their default for the persons and nights stored
// follow it through the next step, the others keep their quantity.
void tst_receptionistwalk::classifyExtras(int resNr)
{
    const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
    const QList<clMoneyOracle::Person> persons = m_oracle->persons(resNr);
    const QMap<int, qint64> held = m_quantities.value(resNr);
    QSet<int> following;
    for (auto extra = held.cbegin(); extra != held.cend(); ++extra) {
        if (extra.value() != 0 && extra.value() == m_oracle->defaultQuantity(extra.key(), persons, stay.nights))
            following << extra.key();
    }
    m_following[resNr] = following;
}

qint64 tst_receptionistwalk::modelOpen(int resNr) const
{
    const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
    return m_nets.value(resNr) + m_oracle->extrasTotal(m_quantities.value(resNr), stay.arrival, stay.nights)
           - m_oracle->payments(resNr);
}

QList<qint64> tst_receptionistwalk::shareOut(qint64 whole, const QList<int> &weights)
{
    const qint64 unit = whole % 100 == 0 ? 100 : whole % 10 == 0 ? 10 : 1;
    const qint64 all = std::accumulate(weights.cbegin(), weights.cend(), qint64(0));
    QList<qint64> shares;
    qint64 rest = whole;
    for (int k = 0; k < weights.size(); ++k) {
        qint64 share = rest;
        if (k + 1 < weights.size())
            share = qMin(rest, (2 * (whole / unit) * weights.at(k) + all) / (2 * all) * unit);
        rest -= share;
        shares << share;
    }
    return shares;
}

// "Bezahlt" books what the model says the editor's reservation owes, or
// is not offered when it owes nothing.
bool tst_receptionistwalk::bezahlt()
{
    const int resNr = m_editor->reservationNumber();
    const QList<qint64> expected =
        expectedOpen(resNr, m_oracle->payments(resNr) + clMoneyOracle::cents(m_pending));
    QStringList texts;
    for (qint64 open : expected)
        texts << clMoneyOracle::text(open);
    // Not offered while nothing is owed, a stay paid over included. The
    // editor may not know yet of what another station booked: a click then
    // asks, or books nothing.
    const bool owesNothing = std::any_of(expected.cbegin(), expected.cend(), [](qint64 open) { return open <= 0; });
    auto *button = m_editor->findChild<QPushButton *>("pushButtonPreiseBezahlt");
    if (!button->isEnabled()) {
        if (!owesNothing)
            m_failures << QStringLiteral("\"Bezahlt\" not offered, model %1 due").arg(texts.join(" or "));
        return false;
    }
    // An open editor does not learn of another station's payment from the
    // update pass: "Bezahlt" then asks with the due as it stands.
    const clReservationDict before = m_editor->reservationRecord();
    int payments = 0;
    while (before.contains(QStringLiteral("p_betrag%1").arg(payments)))
        ++payments;
    const int answer = m_paidQuestions % 2 == 0 ? QMessageBox::Yes : QMessageBox::No;
    m_station->answers().defaultAnswer = answer;
    const int questionsBefore = m_station->answers().shown().size();
    m_editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    QTest::mouseClick(button, Qt::LeftButton);
    m_station->answers().defaultAnswer = QMessageBox::Ok;
    const QString dueMoved = DlgEditReservation::tr("Another station has booked a payment for this reservation "
                                                    "meanwhile: the due is now %1, %2 was shown.\n\nBook %1?")
                                 .section("%1", 0, 0);
    const QString nothingDue = DlgEditReservation::tr("Another station has booked a payment for this reservation "
                                                      "meanwhile: nothing is due any more. Nothing was booked.");
    bool asked = false;
    bool declined = false;
    const QList<clMessageQuestion> questions = m_station->answers().shown();
    for (int k = questionsBefore; k < questions.size(); ++k) {
        asked = asked || questions.at(k).text.startsWith(dueMoved);
        declined = declined || questions.at(k).text == nothingDue;
    }
    if (asked)
        ++m_paidQuestions;
    declined = declined || (asked && answer == QMessageBox::No);
    QString booked = "0";
    const clReservationDict after = m_editor->reservationRecord();
    for (int k = payments; after.contains(QStringLiteral("p_betrag%1").arg(k)); ++k)
        booked = clDecimalString::add(booked, after.value(QStringLiteral("p_betrag%1").arg(k)).toString());
    const bool none = clDecimalString::isZero(booked);
    if (none ? !declined && !owesNothing
             : !expected.contains(clMoneyOracle::cents(booked)))
        m_failures << QStringLiteral("\"Bezahlt\" booked %1 on %2, model %3")
                          .arg(clDecimalString::roundDefault(booked))
                          .arg(resNr)
                          .arg(texts.join(" or "));
    // An amount paid over is booked back the same way.
    m_pending = clDecimalString::add(m_pending, booked);
    return true;
}

// The editor's own changes are saved first, then the amount is spread. Now
// and then the amount is the one the dialog filled in, else one typed; now
// and then, and always after another station's payment, it covers what the
// whole group owes.
bool tst_receptionistwalk::groupPaid()
{
    DlgGroupingReservationBase *dialog = m_editor->groupingDialog();
    // Every other group payment of a run is the amount filled in. Where
    // nothing is filled in the user pays nothing, and no other station acts
    // first: the open editor would not read its refund, and "Bezahlt"
    // follows what the editor read.
    // Until the run has met both, the amount filled in, which moves a
    // credit where a member has one.
    const bool filled = m_groupPayments++ % 2 == 1 || m_ran.value(FilledGroupPayment) == 0
                        || m_ran.value(CreditGiven) == 0;
    QLineEdit *field = dialog->lineEditAmount();
    if (filled && (clDecimalString::isZero(field->text()) || field->text().startsWith('-')))
        return false;
    // Since the dialog listed the group, another station paid half of what
    // the first member in the table owes. So that this member is not also
    // the last that owes (which takes the rest anyway), the other station
    // first books a payment back on every member that owes nothing. The
    // replica learns of the half with the update pass the payment waits
    // for; where the editor shows that member with changes of its own, at
    // once, and the editor's save then stores over the other station's
    // change. The first group payment of a walk always meets such a table,
    // and drops the editor's changes (a save would list the group again).
    // Later ones meet it now and then.
    const int shown = m_editor->reservationNumber();
    const bool modified = m_editor->isModified();
    if (!m_staleDuesMet)
        payMemberOver(dialog, shown);
    const bool firstStale = !m_staleDuesMet;
    const bool staleTable = firstStale || m_random.bounded(2) == 0;
    const bool dropChanges = firstStale && modified;
    ReservationGroupModel *model = dialog->groupModel();
    QList<int> order;
    QMap<int, QString> shownDues;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->status(row) != 5) {
            order << model->resNr(row);
            shownDues.insert(model->resNr(row), model->due(row));
        }
    }
    bool shownPaidElsewhere = false;
    for (int resNr : qAsConst(order)) {
        if (staleTable && modelOpen(resNr) < 2) {
            payAsSecondStation(resNr, "-" + amount(5, 14));
            shownPaidElsewhere = shownPaidElsewhere || resNr == shown;
        }
    }
    QList<QPair<int, qint64>> owing;
    for (int resNr : qAsConst(order)) {
        const qint64 open = modelOpen(resNr);
        if (open >= 2)
            owing << qMakePair(resNr, open);
    }
    int paidElsewhere = 0;
    qint64 half = 0;
    if (staleTable && owing.size() >= 2) {
        paidElsewhere = owing.first().first;
        half = owing.first().second / 2;
        shownPaidElsewhere = shownPaidElsewhere || paidElsewhere == shown;
        m_staleDuesMet = true;
    }
    QString paid = paidElsewhere != 0 || m_random.bounded(3) == 0 ? clDecimalString::add(groupOpen(), amount(0, 20))
                                                                  : amount(5, 90);
    if (paidElsewhere != 0)
        payAsSecondStation(paidElsewhere, clMoneyOracle::text(half), paidElsewhere == shown && modified && !dropChanges);
    if (filled)
        paid = field->text();
    if (clDecimalString::isZero(paid) || paid.startsWith('-'))
        return false;
    const QString text = QStringLiteral("group %1").arg(++m_payments);
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    dialog->lineEditText()->setText(text);
    if (!filled) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, paid);
    }
    const QString checkSave = DlgEditReservation::tr("MessageCheckSave");
    m_station->answers().answers.insert(checkSave, dropChanges ? QMessageBox::No : QMessageBox::Yes);
    const int answer = m_duesQuestions % 2 == 0 ? QMessageBox::Yes : QMessageBox::No;
    m_station->answers().defaultAnswer = answer;
    const int questionsBefore = m_station->answers().shown().size();
    m_station->faults().ignoreCrossChangeHold(shownPaidElsewhere && modified && !dropChanges);
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);
    m_station->faults().ignoreCrossChangeHold(false);
    m_station->answers().defaultAnswer = QMessageBox::Ok;
    // The question with the new due, or the message that nothing is due.
    const QString newDue =
        DlgGroupingReservationBase::tr("The group's due changed to %1 while the payment waited; %2 was shown.\n\nBook %1?")
            .section("%1", 0, 0);
    const QString nothingDue = DlgGroupingReservationBase::tr(
        "The group's dues changed while the payment waited: nothing is due any more. Nothing was booked.");
    int asked = 0;
    const QList<clMessageQuestion> questions = m_station->answers().shown();
    for (int k = questionsBefore; k < questions.size(); ++k) {
        if (questions.at(k).text.startsWith(newDue) || questions.at(k).text == nothingDue)
            ++asked;
    }
    if (modified && !m_editor->isModified()) {
        if (dropChanges) {
            dropPending();
        } else {
            // The shares follow the dues of what was saved.
            confirmPending(shown);
            checkReservation(shown);
        }
    }
    if (!m_editor->isModified()) {
        checkGroupShares(text, paid, shownDues, filled, asked, answer);
        if (filled)
            ++m_ran[FilledGroupPayment];
    }
    return true;
}

// Before the first stale table of a walk the other station has paid a
// member over, another than the one shown, and the table shows it: the
// group's due counts that credit, which goes to the members who owe as far
// as a payment leaves them owing. The credit, of a figure that draws
// nothing from the seed's numbers, outlasts the payments back of the stale
// table.
void tst_receptionistwalk::payMemberOver(DlgGroupingReservationBase *dialog, int shown)
{
    for (int resNr : members()) {
        const qint64 open = modelOpen(resNr);
        if (resNr != shown && open >= 2) {
            payAsSecondStation(resNr, clMoneyOracle::text(open + 2000 + (137 * m_payments) % 2000), true);
            dialog->reloadGroup(false);
            return;
        }
    }
}

// What the group owes now, by the model.
QString tst_receptionistwalk::groupOpen()
{
    m_station->applyServerChanges();
    qint64 open = 0;
    for (int resNr : members())
        open += modelOpen(resNr);
    return clMoneyOracle::text(qMax<qint64>(0, open));
}

// Each member's share of the payment against the model. The dues are those
// the server held when the payment was spread; where what the members with
// something open owe differs from what the table showed when "Paid" was
// pressed, the user is asked first and, with No, nothing is spread. With
// Yes, what they owe then is spread when the amount was the one filled in
// or is more than dues that dropped, and the typed amount otherwise. The
// members with
// something open take their dues in the table's order until the amount is
// used up, the last of them the rest; with nothing open the last member
// takes all. What the group owes counts the credit of members paid over,
// who give it, in the table's order, as far as the amount leaves the others'
// dues open.
void tst_receptionistwalk::checkGroupShares(const QString &text, const QString &amount,
                                            const QMap<int, QString> &shownDues, bool filled, int asked, int answer)
{
    ReservationGroupModel *model = m_editor->groupingDialog()->groupModel();
    QList<int> order;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->status(row) != 5)
            order << model->resNr(row);
    }
    QMap<int, qint64> shares;
    QMap<int, qint64> dues;
    qint64 open = 0;
    qint64 openShown = 0;
    for (int resNr : qAsConst(order)) {
        shares.insert(resNr, m_oracle->paidWithText(resNr, text));
        const qint64 due = modelOpen(resNr) + shares.value(resNr);
        dues.insert(resNr, due);
        open += due;
        openShown += clMoneyOracle::cents(shownDues.value(resNr));
    }
    open = qMax<qint64>(0, open);
    openShown = qMax<qint64>(0, openShown);
    qint64 rest = clMoneyOracle::cents(amount);
    const bool ask = open != openShown;
    const bool offersDue = filled || (rest > open && open < openShown);
    if (ask != (asked > 0))
        m_failures << QStringLiteral("%1 questions on paying %2 for the group, model %3 (dues %4, shown %5)")
                          .arg(asked)
                          .arg(amount)
                          .arg(ask ? 1 : 0)
                          .arg(clMoneyOracle::text(open), clMoneyOracle::text(openShown));
    if (ask) {
        ++m_duesQuestions;
        rest = answer != QMessageBox::Yes ? 0 : offersDue ? open : rest;
        ++m_ran[answer == QMessageBox::Yes ? DuesAskedYes : DuesAskedNo];
    }
    checkMoneyTaken(order, text, amount, rest);
    QList<int> owing;
    qint64 owed = 0;
    qint64 credit = 0;
    for (int resNr : qAsConst(order)) {
        const qint64 due = dues.value(resNr);
        if (due > 0)
            owing << resNr;
        owed += qMax<qint64>(0, due);
        credit += qMax<qint64>(0, -due);
    }
    if (owing.isEmpty() && !order.isEmpty())
        owing << order.last();
    qint64 moved = rest == 0 ? 0 : qMin(credit, qMax<qint64>(0, owed - rest));
    if (moved > 0)
        ++m_ran[CreditGiven];
    rest += moved;
    for (int resNr : qAsConst(order)) {
        const qint64 given = qMin(moved, qMax<qint64>(0, -dues.value(resNr)));
        if (given == 0)
            continue;
        moved -= given;
        if (shares.value(resNr) != -given)
            m_failures << QStringLiteral("%1 of %2 paid to %3, model %4")
                              .arg(clMoneyOracle::text(shares.value(resNr)), amount)
                              .arg(resNr)
                              .arg(clMoneyOracle::text(-given));
        shares.remove(resNr);
    }
    for (int k = 0; k < owing.size() && rest != 0; ++k) {
        const int resNr = owing.at(k);
        const bool last = k == owing.size() - 1;
        const qint64 share = !last && rest >= dues.value(resNr) ? dues.value(resNr) : rest;
        rest -= share;
        if (shares.value(resNr) != share)
            m_failures << QStringLiteral("%1 of %2 paid to %3, model %4")
                              .arg(clMoneyOracle::text(shares.value(resNr)), amount)
                              .arg(resNr)
                              .arg(clMoneyOracle::text(share));
        shares.remove(resNr);
    }
    for (auto it = shares.cbegin(); it != shares.cend(); ++it) {
        if (it.value() != 0)
            m_failures << QStringLiteral("%1 of %2 paid to %3, model nothing")
                              .arg(clMoneyOracle::text(it.value()), amount)
                              .arg(it.key());
    }
    for (int resNr : qAsConst(order))
        m_confirmed = clDecimalString::add(m_confirmed, clMoneyOracle::text(m_oracle->paidWithText(resNr, text)));
}

// The money the payment took is what was booked of it as money: the
// credit it moved between members is booked apart, as moved, adds up to
// nothing, and no member's money is below zero.
void tst_receptionistwalk::checkMoneyTaken(const QList<int> &order, const QString &text, const QString &amount,
                                           qint64 booked)
{
    qint64 money = 0;
    qint64 moved = 0;
    for (int resNr : order) {
        const qint64 movedHere = m_oracle->movedWithText(resNr, text);
        const qint64 moneyHere = m_oracle->paidWithText(resNr, text) - movedHere;
        if (moneyHere < 0)
            m_failures << QStringLiteral("%1 of %2 booked as money given back to %3")
                              .arg(clMoneyOracle::text(moneyHere), amount)
                              .arg(resNr);
        money += moneyHere;
        moved += movedHere;
    }
    if (money != booked || moved != 0)
        m_failures << QStringLiteral("%1 booked as money and %2 as moved on paying %3, model %4 and nothing")
                          .arg(clMoneyOracle::text(money), clMoneyOracle::text(moved), amount,
                               clMoneyOracle::text(booked));
}

void tst_receptionistwalk::switchMember()
{
    const QList<int> group = members();
    switchTo(group.at(int(m_random.bounded(group.size()))));
}

// A click on the member's row in the group's table; the editor's changes
// are saved first.
void tst_receptionistwalk::switchTo(int target)
{
    DlgGroupingReservationBase *dialog = m_editor->groupingDialog();
    const QModelIndex cell = dialog->groupModel()->indexOfResNr(target);
    if (!cell.isValid())
        return;
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    const bool modified = m_editor->isModified();
    const int shown = m_editor->reservationNumber();
    QTableView *table = dialog->tableViewReservationGroup();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    // The member shown is loaded again too, after the same question.
    if (modified && !m_editor->isModified())
        confirmPending(shown);
    else if (m_editor->reservationNumber() != shown)
        dropPending();
}

// Ok, or Close answered Yes or No; the walk goes on in a new editor of a
// member of the group.
bool tst_receptionistwalk::close(bool viaOk, int answer)
{
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), answer);
    const bool modified = m_editor->isModified();
    const int shown = m_editor->reservationNumber();
    const int questionsBefore = m_station->answers().shown().size();
    QTest::mouseClick(m_editor->findChild<QPushButton *>(viaOk ? "pushButtonOk" : "pushButtonClose"),
                      Qt::LeftButton);
    bool refused = false;
    for (const clMessageQuestion &question : m_station->answers().shown().mid(questionsBefore))
        refused = refused || question.text == DlgEditReservation::tr("noReservationPossible");
    // A stay its beds cannot hold (a split's part sleeps there on a night
    // the change adds) is refused; the desk then gives the change up.
    if (m_editor->isVisible() && refused) {
        m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::No);
        QTest::mouseClick(m_editor->findChild<QPushButton *>("pushButtonClose"), Qt::LeftButton);
        answer = QMessageBox::No;
        viaOk = false;
    }
    if (m_editor->isVisible())
        return false;
    const bool saved = modified && (viaOk || answer == QMessageBox::Yes);
    if (saved)
        confirmPending(shown);
    else
        dropPending();
    const QList<int> group = members();
    open(group.at(int(m_random.bounded(group.size()))));
    return saved;
}

// The arrival moves to another of the walk's first ten days, within its
// season or into the other one; the nights stay.
bool tst_receptionistwalk::moveStay()
{
    const QDate first = m_station->firstDay().addDays(20);
    QDate target = first.addDays(int(m_random.bounded(10)));
    if (target == shownArrival())
        target = target.addDays(1);
    return moveStayTo(target);
}

bool tst_receptionistwalk::moveStayTo(const QDate &target)
{
    auto *arrival = m_editor->findChild<clDateEditWithPopup *>("dateEditArrival");
    const QDate first = m_station->firstDay().addDays(20);
    const bool crossed = (first.daysTo(arrival->date()) < 6) != (first.daysTo(target) < 6);
    // A price set apart from the tables is kept on the new nights or not.
    m_station->answers().answers.insert("KeepSetPriceOnMove", m_random.bounded(2) ? QMessageBox::Yes : QMessageBox::No);
    arrival->setDate(target);
    if (arrival->date() != target)
        return false;
    stayTyped(target, shownNights());
    if (crossed)
        ++m_ran[SeasonCrossed];
    return true;
}

// A price typed for one person, not saved, then another person removed,
// which is stored at once: the removal stores the typed price nowhere.
bool tst_receptionistwalk::priceThenRemoval()
{
    if (!showMemberWithPersons(2))
        return false;
    typePrice();
    const int typedRow = m_editor->selectedPersonRow();
    ReservationPersonenView *view = m_editor->personsTable();
    const int rows = view->model()->rowCount();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(typedRow == 0 ? 1 : 0, 0));
    pressMinus(view);
    return personGone(rows);
}

// Nights or the arrival typed, not saved; then a person removed or split
// off, which is stored at once; then Close, No. Whatever stay the server
// holds then, its prices are those of its nights.
bool tst_receptionistwalk::stayThenBackground()
{
    if (!showMemberWithPersons(2))
        return false;
    if (m_random.bounded(2) == 0 ? !changeStay() : !moveStay())
        return false;
    // Removal and split take turns over the walks of a run.
    const bool split = m_ran.value(StayThenRemoval) > m_ran.value(StayThenSplit);
    if (split ? !splitPerson() : !removePerson())
        return false;
    ++m_ran[split ? StayThenSplit : StayThenRemoval];
    close(false, QMessageBox::No);
    return true;
}

// Another age group chosen for a person, then Tab through the price field
// without typing, then Ok: the person costs what the table asks of that
// age group.
bool tst_receptionistwalk::changeAgeGroup()
{
    const int row = int(m_random.bounded(m_editor->personsTable()->model()->rowCount()));
    clickPersonRow(row);
    const QString i = QString::number(m_editor->selectedPersonRow());
    const int personId = m_editor->reservationRecord().value("person_id" + i).toInt();
    auto *ages = m_editor->findChild<QComboBox *>("comboBoxPersonAltersgruppe");
    // Only the age groups the box offers: one kept for old bookings has a
    // price but is not listed.
    QList<int> others;
    for (int entry : m_oracle->pricedAgeCategories()) {
        if (ages->findData(entry) >= 0 && entry != ages->currentData().toInt())
            others << entry;
    }
    if (personId <= 0 || others.isEmpty())
        return false;
    const int target = others.at(int(m_random.bounded(others.size())));
    ages->setFocus();
    while (ages->currentData().toInt() != target) {
        const int index = ages->currentIndex();
        QTest::keyClick(ages, ages->findData(target) > index ? Qt::Key_Down : Qt::Key_Up);
        if (ages->currentIndex() == index) {
            m_failures << QStringLiteral("age group %1 not reached with the arrow keys").arg(target);
            return true;
        }
    }
    auto *price = m_editor->findChild<QLineEdit *>("lineEditPersonPrice");
    if (!clEditorDriver::enterField(price, true))
        m_failures << QStringLiteral("the price field not reached with Tab");
    QTest::keyClick(price, Qt::Key_Tab);
    // An age group moves no extra by itself, unlike a stay or a removal:
    // where it moves an extra's default, Ok asks, and the question's default
    // ("Save" with nothing ticked) keeps every quantity as it stands.
    const int resNr = m_editor->reservationNumber();
    QList<clMoneyOracle::Person> before = m_oracle->persons(resNr);
    for (clMoneyOracle::Person &person : before)
        person.ageCategory = m_shownAges.value(person.id, person.ageCategory);
    QList<clMoneyOracle::Person> after = before;
    for (clMoneyOracle::Person &person : after) {
        if (person.id == personId)
            person.ageCategory = target;
    }
    // A quantity typed in the editor is saved as typed.
    QMap<int, qint64> kept;
    for (int extra : m_following.value(resNr)) {
        if (m_typedQuantities.contains(extra))
            continue;
        const qint64 quantity = m_oracle->defaultQuantity(extra, before, shownNights());
        if (quantity != m_oracle->defaultQuantity(extra, after, shownNights()))
            kept.insert(extra, quantity);
    }
    m_shownAges[personId] = target;
    m_shownAgreed[personId] = {clMoneyOracle::Nights()};
    m_agedPersons.insert(personId);
    m_typedPrices.remove(personId);
    const QString defaults = QCoreApplication::translate("DlgSetZusatzStandard", "ZusatzStandardText");
    m_station->answers().answers.insert(defaults, QMessageBox::Save);
    const bool saved = close(true, QMessageBox::Yes);
    m_station->answers().answers.remove(defaults);
    for (auto extra = kept.cbegin(); saved && extra != kept.cend(); ++extra) {
        m_quantities[resNr].insert(extra.key(), extra.value());
        m_following[resNr].remove(extra.key());
    }
    return true;
}

// A stay moved into the other season of bed and breakfast prices, then
// "Bezahlt", then Ok: the payment is what the moved stay costs.
bool tst_receptionistwalk::moveAndPay()
{
    const QDate first = m_station->firstDay().addDays(20);
    const bool early = first.daysTo(shownArrival()) < 6;
    if (!moveStayTo(first.addDays(early ? 6 + int(m_random.bounded(4)) : int(m_random.bounded(6)))))
        return false;
    bezahlt();
    close(true, QMessageBox::Yes);
    return true;
}

// While the receptionist adds a word to the remark and raises a price,
// another station pays what the editor shows as open on its member, and a member the editor does
// not show a part; the replica learns of both. Then Ok, on a server that stores
// the save over the other station's change: the editor's record does not
// hold that payment, the server does.
void tst_receptionistwalk::secondStationPays()
{
    const int shown = m_editor->reservationNumber();
    QList<int> others = members();
    others.removeAll(shown);
    typeRemark();
    // A person's price raised by 10.00 a night, and on a stay paid over by
    // that much more, leaves something open: exactly that is paid, and only
    // with this payment is the stay paid.
    const QString price = m_editor->reservationRecord().value("preis0").toString();
    typePriceOf(0, clDecimalString::roundDefault(clDecimalString::add(price, "10")));
    QString open = m_editor->openAmount();
    if (clDecimalString::isZero(open, true) || open.startsWith('-')) {
        const QString nights = m_editor->reservationRecord().value("dauer").toString();
        const QString over = clDecimalString::divideTo(clDecimalString::subtract("0", open), nights, 2);
        typePriceOf(0, clDecimalString::roundDefault(clDecimalString::add(clDecimalString::add(price, "11"), over)));
        open = m_editor->openAmount();
    }
    QVERIFY2(!clDecimalString::isZero(open, true) && !open.startsWith('-'), qPrintable(open));
    payAsSecondStation(shown, open);
    if (!others.isEmpty())
        payAsSecondStation(others.at(int(m_random.bounded(others.size()))), amount(5, 60));
    m_station->faults().ignoreCrossChangeHold(true);
    close(true, QMessageBox::Yes);
    m_station->faults().ignoreCrossChangeHold(false);
}

// Another desk pays what each member owes, by the model, between two of
// this desk's steps; the replica learns of it at once or with the next
// update pass.
void tst_receptionistwalk::secondStationPaysGroup()
{
    for (int resNr : members()) {
        const qint64 open = modelOpen(resNr);
        if (open > 0)
            payAsSecondStation(resNr, clMoneyOracle::text(open), m_random.bounded(2) == 0);
    }
}

// With the mark as the model gives it.
void tst_receptionistwalk::payAsSecondStation(int resNr, const QString &amount, bool learnNow, const QDateTime &taken)
{
    m_station->applyServerChanges();
    const clDict record = markedPayment(resNr, amount, taken);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", record)));
    if (learnNow)
        m_station->applyServerChanges();
    m_confirmed = clDecimalString::add(m_confirmed, amount);
}

clDict tst_receptionistwalk::markedPayment(int resNr, const QString &amount, const QDateTime &taken)
{
    const qint64 open = modelOpen(resNr);
    clDict record = otherDeskPayment(resNr, amount, taken);
    record.insert("bezahlt", open - clMoneyOracle::cents(amount) <= 0 ? 1 : 0);
    return record;
}

// The member's record with a payment the other desk takes now: it is
// listed in the day's takings with this desk's.
clDict tst_receptionistwalk::otherDeskPayment(int resNr, const QString &amount, const QDateTime &taken)
{
    clDict record = m_station->withPayment(db()->GetReservation(resNr), amount,
                                           QStringLiteral("desk2 %1").arg(++m_payments));
    int last = 0;
    while (record.contains(QStringLiteral("p_datum%1").arg(last + 1)))
        ++last;
    record.insert(QStringLiteral("p_datum%1").arg(last), QString::number(taken.toSecsSinceEpoch()));
    return record;
}

// "Recalculate all prices" of the group; the editor's changes are saved
// first. Every person then costs what the table says. A save refused (a
// bed the changed stay cannot have) stops it before its question: every
// price stays, and the editor keeps its changes.
bool tst_receptionistwalk::groupReprice()
{
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    m_station->answers().answers.insert("RepriceGroupQuestion", QMessageBox::Yes);
    const bool modified = m_editor->isModified();
    const int shown = m_editor->reservationNumber();
    const int questionsBefore = m_station->answers().shown().size();
    chooseInGroupMenu(shown, DlgGroupingReservationBase::tr("Recalculate all prices"));
    if (modified && !m_editor->isModified())
        confirmPending(shown);
    bool asked = false;
    for (const clMessageQuestion &question : m_station->answers().shown().mid(questionsBefore))
        asked = asked || question.text.contains("RepriceGroupQuestion");
    if (!asked)
        return false;
    // A price typed and saved is repriced too.
    m_savedPrices.clear();
    m_station->applyServerChanges();
    for (int resNr : members()) {
        for (const clMoneyOracle::Person &person : m_oracle->persons(resNr)) {
            m_agreed[keyOf(person)] = {clMoneyOracle::Nights()};
            m_agreedStay.remove(keyOf(person));
        }
    }
    return true;
}

// The entry of the member's menu in the group's table, as the user
// right-clicks and chooses it; the menu is closed when it is not offered.
void tst_receptionistwalk::chooseInGroupMenu(int resNr, const QString &entry)
{
    clGroupMenu::choose(m_editor->groupingDialog(), resNr, entry);
}

// The model then holds what was saved, so that the dues it gives the
// other desk are those of the saved stay.
void tst_receptionistwalk::saveShown()
{
    if (!m_editor->isModified())
        return;
    close(true, QMessageBox::Yes);
    // What was typed is held against the server before the group action
    // shares out or moves the saved member's extras.
    if (m_savedResNr != 0) {
        m_station->applyServerChanges();
        checkTypedValues(QStringLiteral("saved before a group action"));
        m_savedResNr = 0;
    }
    refreshModel();
}

void tst_receptionistwalk::refreshModel()
{
    m_station->applyServerChanges();
    for (int resNr : members())
        checkReservation(resNr);
}

// A member other than the one shown, with a deposit, is cancelled without a
// charge (where the group has two members, after a person of one was split
// off), and
// "Show all" lists it. The group's figures are those of its other members:
// the open total, the amount offered and what "Paid" books with it, which
// leaves the cancelled member's money where it was.
bool tst_receptionistwalk::cancelMemberAndPay()
{
    saveShown();
    if (members().size() < 3) {
        if (!splitPerson())
            return false;
        refreshModel();
    }
    saveShown();
    const int shown = m_editor->reservationNumber();
    QList<int> others = members();
    others.removeAll(shown);
    if (others.size() < 2)
        return false;
    const int target = others.at(int(m_random.bounded(others.size())));
    // Its deposit, which the cancellation leaves it as a credit.
    payAsSecondStation(target, amount(5, 30));
    if (!db()->StornoReservation(target, "walk", db()->GetReservation(target).value("last_update").toString())) {
        m_failures << QStringLiteral("member %1 not cancelled").arg(target);
        return true;
    }
    m_cancelled.insert(target, m_oracle->payments(target));
    DlgGroupingReservationBase *dialog = m_editor->groupingDialog();
    if (dialog->checkBoxShowAll()->isChecked())
        dialog->reloadGroup(false);
    else
        QTest::mouseClick(dialog->checkBoxShowAll(), Qt::LeftButton, {},
                          QPoint(6, dialog->checkBoxShowAll()->height() / 2));
    // A click beside the box's text would leave the table as it was.
    if (!dialog->checkBoxShowAll()->isChecked())
        m_failures << QStringLiteral("\"Show all\" not ticked");
    ReservationGroupModel *model = dialog->groupModel();
    if (!model->indexOfResNr(target).isValid()) {
        m_failures << QStringLiteral("cancelled member %1 not listed with \"Show all\"").arg(target);
        return true;
    }
    QMap<int, QString> shownDues;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->status(row) != 5)
            shownDues.insert(model->resNr(row), model->due(row));
    }
    qint64 open = 0;
    for (int resNr : members())
        open += modelOpen(resNr);
    const QString offered = dialog->lineEditAmount()->text();
    if (clMoneyOracle::cents(dialog->lineEditOffenGesamt()->text()) != open
        || clMoneyOracle::cents(offered) != qMax<qint64>(0, open)) {
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row)
            rows << QStringLiteral("%1 (status %2) due %3, model %4; paid %5 here, %6 on the server")
                        .arg(model->resNr(row))
                        .arg(model->status(row))
                        .arg(model->due(row), clMoneyOracle::text(modelOpen(model->resNr(row))),
                             db()->QueryValue("SELECT group_concat(zahlung_id || ':' || betrag) FROM tzahlung JOIN"
                                              " treservation ON id_reservation=reservation_id WHERE res_nr=?",
                                              {model->resNr(row)})
                                 .toString(),
                             m_station
                                 ->serverValue("SELECT group_concat(zahlung_id || ':' || betrag) FROM tzahlung"
                                               " JOIN treservation ON id_reservation=reservation_id WHERE res_nr=?",
                                               {model->resNr(row)})
                                 .toString());
        m_failures << QStringLiteral("group with %1 cancelled shows %2 open and offers %3, model %4: %5")
                          .arg(target)
                          .arg(dialog->lineEditOffenGesamt()->text(), offered, clMoneyOracle::text(open),
                               rows.join(", "));
    }
    ++m_ran[CancelledListed];
    if (open <= 0)
        return true;
    const QString text = QStringLiteral("group %1").arg(++m_payments);
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    dialog->lineEditText()->setText(text);
    const int questionsBefore = m_station->answers().shown().size();
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);
    const int asked = m_station->answers().shown().size() - questionsBefore;
    checkGroupShares(text, offered, shownDues, true, asked, QMessageBox::Yes);
    for (auto it = m_cancelled.cbegin(); it != m_cancelled.cend(); ++it) {
        if (m_oracle->paidWithText(it.key(), text) != 0)
            m_failures << QStringLiteral("%1 of the group's payment booked on cancelled member %2")
                              .arg(clMoneyOracle::text(m_oracle->paidWithText(it.key(), text)))
                              .arg(it.key());
    }
    return true;
}

// Both desks show the group's dues; the other desk pays every member what
// it owes after this desk's "Paid" read the dues and before it stored the
// first member. The question about the other version, answered by Enter
// (its default), Escape or "Back" in turn over the walks of a run, books
// nothing of this desk's payment.
bool tst_receptionistwalk::groupPaidMeanwhile()
{
    saveShown();
    DlgGroupingReservationBase *dialog = m_editor->groupingDialog();
    // A group that owes nothing is first given something to owe: the other
    // desk books a payment back on a member the editor does not show.
    qint64 groupDue = 0;
    for (int resNr : members())
        groupDue += modelOpen(resNr);
    if (groupDue <= 0) {
        QList<int> others = members();
        if (others.size() > 1)
            others.removeAll(m_editor->reservationNumber());
        payAsSecondStation(others.first(), "-" + clMoneyOracle::text(-groupDue + clMoneyOracle::cents(amount(5, 14))));
    }
    m_station->applyServerChanges();
    dialog->reloadGroup(false);
    QMap<int, qint64> dues;
    for (int resNr : members()) {
        if (modelOpen(resNr) > 0)
            dues.insert(resNr, modelOpen(resNr));
    }
    if (dues.isEmpty() || clMoneyOracle::cents(dialog->lineEditAmount()->text()) <= 0)
        return false;
    bool paidThere = false;
    m_station->afterNextPass([this, dues, &paidThere] {
        for (auto it = dues.cbegin(); it != dues.cend(); ++it) {
            const QString amount = clMoneyOracle::text(it.value());
            clDict record = otherDeskPayment(it.key(), amount);
            record.insert("bezahlt", 1);
            if (!clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", record)))
                return;
            m_confirmed = clDecimalString::add(m_confirmed, amount);
        }
        paidThere = true;
    });
    const QList<Outcome> ways = {MeanwhileEnter, MeanwhileEscape, MeanwhileBack};
    Outcome way = ways.first();
    for (Outcome candidate : ways) {
        if (m_ran.value(candidate) < m_ran.value(way))
            way = candidate;
    }
    const QString asked = "ChangedAtStation";
    // The walk's own answer to another version of a save stays out of it.
    const QMap<QString, int> answersBefore = m_station->answers().answers;
    m_station->answers().answers.remove("ChangedAtOtherStation");
    m_station->answers().answers.remove("ChangedElsewhere");
    if (way == MeanwhileBack)
        m_station->answers().answers.insert(asked, QMessageBox::Cancel);
    else
        m_station->answers().keys.insert(asked, way == MeanwhileEnter ? Qt::Key_Return : Qt::Key_Escape);
    const QString text = QStringLiteral("group %1").arg(++m_payments);
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    dialog->lineEditText()->setText(text);
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);
    m_station->answers().keys.remove(asked);
    m_station->answers().answers = answersBefore;
    m_station->afterNextPass(nullptr);
    if (!paidThere) {
        m_failures << QStringLiteral("the other desk's payment did not come between \"Paid\" and its booking");
        return true;
    }
    for (int resNr : members()) {
        if (m_oracle->paidWithText(resNr, text) != 0)
            m_failures << QStringLiteral("%1 of a group payment booked on %2 after the other desk paid it")
                              .arg(clMoneyOracle::text(m_oracle->paidWithText(resNr, text)))
                              .arg(resNr);
    }
    ++m_ran[way];
    return true;
}

// A member other than the one shown split in the group's dialog: at a
// date, into single nights or into its persons, whichever the run met
// least. (The walk's beds are those of one room: no split by rooms.)
bool tst_receptionistwalk::groupSplit()
{
    if (members().size() > 6)
        return false;
    saveShown();
    const char *modes[] = {"radioButtonAnkunft", "radioButtonEveryNight", "radioButtonPersonen"};
    const Outcome outcomes[] = {SplitByDate, SplitByNights, SplitByPersons};
    int mode = 0;
    for (int candidate = 1; candidate < 3; ++candidate) {
        if (m_ran.value(outcomes[candidate]) < m_ran.value(outcomes[mode]))
            mode = candidate;
    }
    const int shown = m_editor->reservationNumber();
    for (int resNr : members()) {
        const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
        if (resNr == shown || (mode == 2 ? serverPersons(resNr) < 2 : stay.nights < 2))
            continue;
        // Every other split by date or nights is kept over a person another
        // desk added meanwhile at prices of her own for each night.
        const bool added = mode < 2 && !m_interfaceMembers.contains(resNr)
                           && 2 * m_ran.value(SplitOverAddedPerson)
                                  <= m_ran.value(SplitByDate) + m_ran.value(SplitByNights)
                           && secondStationAddsPerson(resNr);
        if (added)
            m_station->answers().answers.insert("ChangedAtStation", QMessageBox::Save);
        const QDate date = stay.arrival.addDays(1 + int(m_random.bounded(qMax(1, stay.nights - 1))));
        const int parts = splitInGroup(resNr, modes[mode], mode == 0 ? date : QDate()).size();
        m_station->answers().answers.remove("ChangedAtStation");
        if (parts < 2)
            return true;
        ++m_ran[outcomes[mode]];
        if (added)
            ++m_ran[SplitOverAddedPerson];
        return true;
    }
    return false;
}

QList<int> tst_receptionistwalk::splitInGroup(int resNr, const char *mode, const QDate &date,
                                              const std::function<void()> &meanwhile)
{
    const QList<int> before = members();
    const QMap<int, Candidates> byBed = nightsByBed(resNr);
    const QMap<int, qint64> held = m_quantities.value(resNr);
    const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
    const QHash<int, int> marked = markedBeds(resNr);
    const QSet<int> aged = bedsOf(resNr, m_agedPersons);
    const int shown = m_editor->reservationNumber();
    const QString modeName = QString::fromLatin1(mode);
    bool split = false;
    clEditorDriver::whenModal(this, "DlgSplitReservation", [&split, modeName, date](QWidget *dialog) {
        auto *choice = dialog->findChild<QRadioButton *>(modeName);
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
        if (date.isValid())
            dialog->findChild<clDateEditWithPopup *>("dateEditAnkunft")->setDate(date);
        QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonSplit"), Qt::LeftButton);
        split = true;
    });
    chooseInGroupMenu(resNr, DlgGroupingReservationBase::tr("Split"));
    if (meanwhile)
        meanwhile();
    if (m_editor->reservationNumber() != shown)
        dropPending();
    QList<int> parts = members();
    for (int member : before)
        parts.removeAll(member);
    std::sort(parts.begin(), parts.end());
    parts.prepend(resNr);
    if (!split || parts.size() < 2) {
        m_failures << QStringLiteral("%1 split %2 into %3 parts").arg(resNr).arg(modeName).arg(parts.size());
        return {};
    }
    // A split by persons or rooms keeps the stay in every part, the others
    // share its nights out; a room's part shares the extras by its persons.
    const bool byPersons = modeName == "radioButtonPersonen";
    const bool byRooms = modeName == "radioButtonZimmer";
    QList<int> weights;
    int nights = 0;
    for (int part : qAsConst(parts)) {
        const int partNights = m_oracle->stay(part).nights;
        nights += partNights;
        weights << (modeName == "radioButtonAnkunft" ? partNights : 1);
        if ((byPersons || byRooms) && (partNights != stay.nights || (byPersons && serverPersons(part) != 1)))
            m_failures << QStringLiteral("%1 split %2: part %3 of %4 persons for %5 nights")
                              .arg(resNr)
                              .arg(modeName)
                              .arg(part)
                              .arg(serverPersons(part))
                              .arg(partNights);
    }
    if (byRooms)
        weights = roomWeights(parts, byBed.keys());
    if (nights != (byPersons || byRooms ? stay.nights * parts.size() : stay.nights))
        m_failures << QStringLiteral("%1 of %2 nights split into parts of %3 nights").arg(resNr).arg(stay.nights).arg(nights);
    modelSplit(resNr, byBed, held, parts, weights);
    followMarks(resNr, marked, parts.mid(1));
    followAged(aged, parts.mid(1));
    return parts;
}

QHash<int, int> tst_receptionistwalk::markedBeds(int resNr) const
{
    const QSet<int> marked = m_interfacePersons.value(m_interfaceHolder.value(resNr, resNr));
    QHash<int, int> beds;
    for (const clMoneyOracle::Person &person : m_oracle->persons(resNr)) {
        if (marked.contains(person.id))
            beds.insert(person.bed, m_paidPerson.value(person.id));
    }
    return beds;
}

QSet<int> tst_receptionistwalk::bedsOf(int resNr, const QSet<int> &persons) const
{
    QSet<int> beds;
    for (const clMoneyOracle::Person &person : m_oracle->persons(resNr)) {
        if (persons.contains(person.id))
            beds << person.bed;
    }
    return beds;
}

void tst_receptionistwalk::followMarks(int resNr, const QHash<int, int> &beds, const QList<int> &parts)
{
    if (beds.isEmpty())
        return;
    const int holder = m_interfaceHolder.value(resNr, resNr);
    for (int part : parts) {
        m_interfaceHolder[part] = holder;
        for (const clMoneyOracle::Person &person : m_oracle->persons(part)) {
            if (beds.contains(person.bed)) {
                m_interfacePersons[holder] << person.id;
                m_paidPerson.insert(person.id, beds.value(person.bed));
            }
        }
    }
}

void tst_receptionistwalk::followAged(const QSet<int> &beds, const QList<int> &parts)
{
    for (int part : parts) {
        for (const clMoneyOracle::Person &person : m_oracle->persons(part)) {
            if (beds.contains(person.bed))
                m_agedPersons << person.id;
        }
    }
}

QMap<int, tst_receptionistwalk::Candidates> tst_receptionistwalk::nightsByBed(int resNr) const
{
    const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
    QMap<int, Candidates> byBed;
    for (const clMoneyOracle::Person &person : m_oracle->persons(resNr)) {
        for (const clMoneyOracle::Nights &agreed : storedCandidates(person)) {
            const clMoneyOracle::Nights nights = m_oracle->nightPrices(person, agreed, stay.arrival, stay.nights);
            if (!byBed.value(person.bed).contains(nights))
                byBed[person.bed] << nights;
        }
    }
    return byBed;
}

void tst_receptionistwalk::modelSplit(int resNr, const QMap<int, Candidates> &byBed, const QMap<int, qint64> &held,
                                      const QList<int> &parts, const QList<int> &weights)
{
    const QDate arrival = m_oracle->stay(resNr).arrival;
    for (int part : parts) {
        const clMoneyOracle::Stay stay = m_oracle->stay(part);
        const int offset = int(arrival.daysTo(stay.arrival));
        for (const clMoneyOracle::Person &person : m_oracle->persons(part)) {
            Candidates sliced;
            for (const clMoneyOracle::Nights &nights : byBed.value(person.bed))
                sliced << nights.mid(offset, stay.nights);
            if (sliced.isEmpty())
                m_failures << QStringLiteral("part %1 of %2 holds a person on bed %3, which the member had not")
                                  .arg(part)
                                  .arg(resNr)
                                  .arg(person.bed);
            m_agreed[keyOf(person)] = sliced;
            m_agreedStay[keyOf(person)] = {stay.arrival, stay.nights};
        }
        m_quantities[part].clear();
    }
    for (auto extra = held.cbegin(); extra != held.cend(); ++extra) {
        const QList<qint64> shares = shareOut(extra.value(), weights);
        for (int k = 0; k < parts.size(); ++k) {
            if (shares.at(k) != 0)
                m_quantities[parts.at(k)].insert(extra.key(), shares.at(k));
        }
    }
    for (int part : parts)
        classifyExtras(part);
}

// Two members whose stays join, neither shown (where none join, a member
// split at a date first), combined in the group's dialog.
bool tst_receptionistwalk::combine(bool offline)
{
    saveShown();
    const int shown = m_editor->reservationNumber();
    const int head = m_station->serverValue("SELECT res_nr FROM treservation WHERE reservation_id=?", {m_groupId}).toInt();
    QList<int> others = members();
    others.removeAll(shown);
    for (int first : qAsConst(others)) {
        const clMoneyOracle::Stay before = m_oracle->stay(first);
        for (int second : qAsConst(others)) {
            const clMoneyOracle::Stay after = m_oracle->stay(second);
            if (second != head && second != first && before.arrival.addDays(before.nights) == after.arrival
                && nightsByBed(first).keys() == nightsByBed(second).keys())
                return combinePair(first, second, offline);
        }
    }
    for (int resNr : qAsConst(others)) {
        const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
        if (stay.nights < 2)
            continue;
        const QList<int> parts = splitInGroup(resNr, "radioButtonAnkunft", stay.arrival.addDays(1));
        if (parts.size() != 2)
            return true;
        ++m_ran[SplitByDate];
        return combinePair(parts.first(), parts.last(), offline);
    }
    return false;
}

// The later stay's persons join the earlier one's on their beds: each
// person's nights keep their prices, the extras add up, and the later
// one's payments move as they were taken (date, type and amount), with no
// entry of their own; the later one is cancelled.
bool tst_receptionistwalk::combinePair(int first, int second, bool offline)
{
    const QMap<int, Candidates> earlier = nightsByBed(first);
    const QMap<int, Candidates> later = nightsByBed(second);
    // A deposit the other desk took on the later stay the day before stays
    // in that day's takings.
    const QDateTime dayBefore = QDateTime::currentDateTime().addDays(-1);
    payAsSecondStation(second, clMoneyOracle::text(500 + (137 * m_payments) % 2500), true, dayBefore);
    m_walkDay = qMin(m_walkDay, dayBefore.date());
    const clMoneyOracle::Stay before = m_oracle->stay(first);
    const clMoneyOracle::Stay after = m_oracle->stay(second);
    // The other desk pays the stay that stays: one it pays on the stay
    // combined away stays there (tst_combinedpaidthere, DISABLED).
    if (offline)
        payDuringBreak(first, paymentAtDesk2(first, amount(5, 60)));
    const QString paymentsSql = "SELECT group_concat(zahlung_id || ' ' || datum || ' ' || IFNULL(id_zahlungsart, 0)"
                                " || ' ' || printf('%.2f', betrag), '|') FROM (SELECT * FROM tzahlung"
                                " WHERE id_reservation IN (SELECT reservation_id FROM treservation WHERE res_nr IN (?, ?))"
                                " ORDER BY zahlung_id)";
    const QString paymentsBefore = m_station->serverValue(paymentsSql, {first, second}).toString();
    DlgGroupingReservationBase *dialog = m_editor->groupingDialog();
    QTableView *table = dialog->tableViewReservationGroup();
    table->selectionModel()->clearSelection();
    for (int member : {first, second})
        table->selectionModel()->select(dialog->groupModel()->indexOfResNr(member),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString inherit = DlgGroupingReservationBase::tr("Do you want to inherit the values from the first "
                                                           "reservation (by date) and continue?");
    m_station->answers().answers.insert(inherit, QMessageBox::Yes);
    const int shown = m_editor->reservationNumber();
    chooseInGroupMenu(second, DlgGroupingReservationBase::tr("Combine"));
    m_station->answers().answers.remove(inherit);
    if (offline)
        backOnline({first, second});
    if (m_editor->reservationNumber() != shown)
        dropPending();
    if (m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {second}).toInt() != 5) {
        m_failures << QStringLiteral("%1 and %2 not combined").arg(first).arg(second);
        return true;
    }
    const QString paymentsAfter = m_station->serverValue(paymentsSql, {first, second}).toString();
    if (paymentsAfter != paymentsBefore)
        m_failures << QStringLiteral("combining %1 and %2: payments %3, before %4")
                          .arg(first)
                          .arg(second)
                          .arg(paymentsAfter, paymentsBefore);
    const QPair<QDate, int> combined(before.arrival, before.nights + after.nights);
    for (const clMoneyOracle::Person &person : m_oracle->persons(first)) {
        Candidates joined;
        for (const clMoneyOracle::Nights &mine : earlier.value(person.bed)) {
            for (const clMoneyOracle::Nights &theirs : later.value(person.bed))
                joined << mine + theirs;
            if (!later.contains(person.bed))
                joined << mine;
        }
        m_agreed[keyOf(person)] = joined;
        m_agreedStay[keyOf(person)] = combined;
    }
    QMap<int, qint64> quantities = m_quantities.value(first);
    const QMap<int, qint64> theirs = m_quantities.value(second);
    for (auto extra = theirs.cbegin(); extra != theirs.cend(); ++extra)
        quantities[extra.key()] += extra.value();
    m_quantities[first] = quantities;
    m_quantities.remove(second);
    classifyExtras(first);
    for (auto stay = m_paymentStays.begin(); stay != m_paymentStays.end(); ++stay) {
        if (stay.value() == second)
            stay.value() = first;
    }
    ++m_ran[offline ? OfflineCombined : CombinedAcrossDays];
    return true;
}

// The kinds in turn, the one met least first. A split keeps the payments
// on the member split, whose number the first part keeps; the parts cost
// their own nights, as an online split's do.
bool tst_receptionistwalk::offlineWhileOtherPays()
{
    QList<Outcome> outcomes = {OfflineSplitByDate, OfflineSplitByPersons, OfflineCombined};
    std::stable_sort(outcomes.begin(), outcomes.end(),
                     [this](Outcome one, Outcome other) { return m_ran.value(one) < m_ran.value(other); });
    for (const Outcome outcome : qAsConst(outcomes)) {
        const bool ran = outcome == OfflineCombined
                             ? members().size() <= 6 && combine(true)
                             : offlineSplit(outcome == OfflineSplitByDate ? "radioButtonAnkunft" : "radioButtonPersonen",
                                            outcome);
        if (ran)
            return true;
    }
    return false;
}

bool tst_receptionistwalk::offlineSplit(const char *mode, Outcome outcome)
{
    if (members().size() > 6)
        return false;
    saveShown();
    const bool byDate = outcome == OfflineSplitByDate;
    const int shown = m_editor->reservationNumber();
    for (int resNr : members()) {
        const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
        if (resNr == shown || m_interfaceHolder.contains(resNr) || m_interfaceMembers.contains(resNr)
            || (byDate ? stay.nights < 2 : serverPersons(resNr) < 2))
            continue;
        const QString paid = amount(5, 60);
        const clDict theirs = paymentAtDesk2(resNr, paid);
        // The other desk pays before the split or after it, both within
        // the break; this desk, on two breaks of three, takes money on the
        // member too: now and then the very amount, as if the guest paid at
        // both desks.
        const bool paidFirst = m_random.bounded(2) == 0;
        if (paidFirst)
            payDuringBreak(resNr, theirs);
        else
            m_station->goOffline("walk");
        QString mine;
        qint64 mineCents = 0;
        const bool answersMet = m_ran.value(OfflineKeptMine) > 0 && m_ran.value(OfflineTookTheirs) > 0;
        if (!answersMet || m_random.bounded(3) != 0) {
            const QString typed = m_random.bounded(2) == 0 ? paid : amount(5, 60);
            mine = payHere(resNr, typed);
            mineCents = clMoneyOracle::cents(typed);
        }
        const QDate date = byDate ? stay.arrival.addDays(1 + int(m_random.bounded(stay.nights - 1))) : QDate();
        Answer answer = Answer::NoneListed;
        const QList<int> parts = splitInGroup(resNr, mode, date, [this, resNr, paidFirst, &theirs, &answer] {
            if (!paidFirst)
                QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", theirs)));
            answer = backOnline({resNr});
        });
        followDeskPayment(resNr, mine, mineCents, answer);
        if (parts.size() >= 2)
            ++m_ran[outcome];
        return true;
    }
    return false;
}

void tst_receptionistwalk::followDeskPayment(int resNr, const QString &text, qint64 cents, Answer answer)
{
    if (text.isEmpty())
        return;
    if (answer == Answer::NoneListed)
        m_failures << QStringLiteral("%1 paid here and at desk2 during the break, booked unasked").arg(resNr);
    if (answer != Answer::Mine) {
        m_droppedPayments << text;
        return;
    }
    m_confirmed = clDecimalString::add(m_confirmed, clMoneyOracle::text(cents));
    m_savedPayments.insert(text, cents);
    m_paymentStays.insert(text, resNr);
}

QString tst_receptionistwalk::payHere(int resNr, const QString &amount)
{
    const int shown = m_editor->reservationNumber();
    QTest::mouseClick(m_editor->findChild<QPushButton *>("pushButtonClose"), Qt::LeftButton);
    open(resNr);
    const QString text = QStringLiteral("offline %1").arg(++m_payments);
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "DlgZahlungen", [&amount, &text](QWidget *dialog) {
        typeInPaymentsDialog(dialog, {amount}, {text}, false);
    });
    clickPayments();
    QTest::mouseClick(m_editor->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    if (m_editor->isVisible())
        m_failures << QStringLiteral("%1 not saved with %2 paid during the break").arg(resNr).arg(amount);
    open(shown);
    return text;
}

clDict tst_receptionistwalk::paymentAtDesk2(int resNr, const QString &amount)
{
    m_station->applyServerChanges();
    const clDict record = markedPayment(resNr, amount);
    const QString text = QStringLiteral("desk2 %1").arg(m_payments);
    m_confirmed = clDecimalString::add(m_confirmed, amount);
    m_savedPayments.insert(text, clMoneyOracle::cents(amount));
    m_paymentStays.insert(text, resNr);
    return record;
}

void tst_receptionistwalk::payDuringBreak(int resNr, const clDict &record)
{
    m_station->goOffline("walk");
    QVERIFY2(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", record)),
             qPrintable(QString::number(resNr)));
}

// Whichever version the desk takes, the other desk's payment stays where
// it took it and the desk's split or combination stands: the other desk
// changed nothing but its payment and the mark that follows from it.
tst_receptionistwalk::Answer tst_receptionistwalk::backOnline(const QList<int> &numbers, QMap<int, Answer> *answers)
{
    // The station goes online with no editor open: the replay may renumber
    // what one shows.
    const int shown = m_editor->reservationNumber();
    QTest::mouseClick(m_editor->findChild<QPushButton *>("pushButtonClose"), Qt::LeftButton);
    Answer answer = Answer::NoneListed;
    [&] {
        QTRY_VERIFY(!moCommon::instance()->hasOpenEditDialogs());
        QVERIFY(m_station->reconnect());
    }();
    m_station->applyServerChanges();
    for (const clOfflineConflict &entry : clOfflineConflict::all(*db())) {
        if (!numbers.contains(entry.number))
            continue;
        if (entry.isNotice()) {
            m_failures << QStringLiteral("%1 listed after the break: %2").arg(entry.number).arg(entry.title());
            continue;
        }
        const bool mine = m_ran.value(OfflineKeptMine) <= m_ran.value(OfflineTookTheirs);
        answer = mine ? Answer::Mine : Answer::Theirs;
        if (answers)
            answers->insert(entry.number, answer);
        const bool taken = mine ? entry.takeMine(*db())
                                : entry.takeTheirs(*db()) == clOfflineConflict::TheirsTaken::Taken;
        if (!taken)
            m_failures << QStringLiteral("%1: %2 not taken: %3")
                              .arg(entry.number)
                              .arg(mine ? "mine" : "theirs", entry.title());
        ++m_ran[mine ? OfflineKeptMine : OfflineTookTheirs];
    }
    open(shown);
    return answer;
}

// Members the interface paid, or that share its payment, keep out of it:
// the model follows that payment through splits, not combinations. The
// other desk's combination moves the member's payments, as they were,
// to the stay kept and cancels the member with the note naming that stay.
// Back online, the money this desk took on the member goes with the guest:
// booked once, on the stay kept; where the desk is asked about it there,
// only if it keeps its version. Keeping its version of the member opens
// the member again as this desk held it, without that money.
void tst_receptionistwalk::combinedAtOtherDesk()
{
    saveShown();
    const int shown = m_editor->reservationNumber();
    QList<int> others;
    for (int resNr : members()) {
        const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
        if (resNr != shown && !m_interfaceMembers.contains(resNr) && !m_interfaceHolder.contains(resNr)
            && markedBeds(resNr).isEmpty()
            && interfaceCandidates(resNr, m_oracle->persons(resNr), stay.arrival, stay.nights).isEmpty())
            others << resNr;
    }
    if (others.size() < 2)
        return;
    const int kept = others.first();
    const int other = others.last();
    m_station->applyServerChanges();
    const qint64 moved = m_oracle->payments(other);
    const QList<clMoneyOracle::Person> persons = m_oracle->persons(other);
    clDict combined = clReservationMerge::withPayments(db()->GetReservation(kept),
                                                       clReservationMerge::paymentsOf(db()->GetReservation(other)));
    combined.insert("bezahlt", modelOpen(kept) - moved <= 0 ? 1 : 0);
    m_station->goOffline("walk");
    const QString typed = amount(5, 60);
    const QString text = payHere(other, typed);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", combined)));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php", {{"res_nr", other}, {"comment", clCombinedStay::note(kept)}})));
    for (auto stay = m_paymentStays.begin(); stay != m_paymentStays.end(); ++stay) {
        if (stay.value() == other)
            stay.value() = kept;
    }
    QMap<int, Answer> answers;
    backOnline({kept, other}, &answers);
    if (answers.value(other, Answer::Theirs) == Answer::Mine)
        followReopened(other, persons);
    else
        m_cancelled.insert(other, 0);
    if (answers.value(kept, Answer::Mine) == Answer::Mine) {
        m_confirmed = clDecimalString::add(m_confirmed, typed);
        m_savedPayments.insert(text, clMoneyOracle::cents(typed));
        m_paymentStays.insert(text, kept);
    } else {
        m_droppedPayments << text;
    }
    ++m_ran[CombinedAtOtherDesk];
}

void tst_receptionistwalk::followReopened(int resNr, const QList<clMoneyOracle::Person> &before)
{
    QHash<int, PersonKey> byBed;
    for (const clMoneyOracle::Person &person : before)
        byBed.insert(person.bed, keyOf(person));
    for (const clMoneyOracle::Person &person : m_oracle->persons(resNr)) {
        const PersonKey was = byBed.value(person.bed);
        if (!m_agreed.contains(was))
            continue;
        m_agreed[keyOf(person)] = m_agreed.value(was);
        m_agreedStay[keyOf(person)] = m_agreedStay.value(was);
        m_checkedPrices[keyOf(person)] = m_checkedPrices.value(was);
    }
}

QList<int> tst_receptionistwalk::shuffled(QList<int> beds)
{
    for (int k = beds.size() - 1; k > 0; --k)
        beds.swapItemsAt(k, int(m_random.bounded(k + 1)));
    return beds;
}

tst_receptionistwalk::Candidates tst_receptionistwalk::nightsOf(const clMoneyOracle::Person &person) const
{
    const clMoneyOracle::Stay stay = m_oracle->stay(person.resNr);
    Candidates nights;
    for (const clMoneyOracle::Nights &agreed : storedCandidates(person))
        nights << m_oracle->nightPrices(person, agreed, stay.arrival, stay.nights);
    return nights;
}

void tst_receptionistwalk::followMove(const clMoneyOracle::Person &person, int target, int answer,
                                      const Candidates &kept)
{
    const bool across = m_beds->priceCategoryOf(person.bed) != m_beds->priceCategoryOf(target);
    const bool moved = !across || answer == QMessageBox::Ok;
    int now = 0;
    for (const clMoneyOracle::Person &stored : m_oracle->persons(person.resNr)) {
        if (stored.id == person.id)
            now = stored.bed;
    }
    if (now != (moved ? target : person.bed))
        m_failures << QStringLiteral("person %1 of %2 on bed %3 after its move from %4 to %5, answered %6")
                          .arg(person.id)
                          .arg(person.resNr)
                          .arg(now)
                          .arg(person.bed)
                          .arg(target)
                          .arg(answer);
    if (moved) {
        const clMoneyOracle::Stay stay = m_oracle->stay(person.resNr);
        m_agreed[keyOf(person)] = kept;
        m_agreedStay[keyOf(person)] = {stay.arrival, stay.nights};
    }
    if (across)
        ++m_ran[moved ? MovedAcrossCategories : MoveKeptAtCancel];
}

// In turn over a run's walks, Ok and Cancel to a move's question about
// another price category.
int tst_receptionistwalk::moveAnswer() const
{
    return m_ran.value(MoveKeptAtCancel) < m_ran.value(MovedAcrossCategories) ? QMessageBox::Cancel : QMessageBox::Ok;
}

// "Move bed" from the menu of a person of the member shown, to a free bed
// of the stay; a bed of another price category asks first. The move is
// stored at once.
bool tst_receptionistwalk::moveBed()
{
    saveShown();
    const int resNr = m_editor->reservationNumber();
    const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
    const QList<clMoneyOracle::Person> persons = m_oracle->persons(resNr);
    const clMoneyOracle::Person person = persons.at(int(m_random.bounded(persons.size())));
    const Candidates kept = nightsOf(person);
    const int answer = moveAnswer();
    const int target = m_beds->moveInEditor(m_editor, person.bed, shuffled(m_beds->freeBeds(stay.arrival, stay.nights)),
                                            answer);
    if (target == 0)
        return false;
    followMove(person, target, answer, kept);
    return true;
}

// A person of a member not shown dragged in the grid to a free bed of its
// stay, as the editor of another member stays open.
bool tst_receptionistwalk::dragInGrid()
{
    saveShown();
    QList<int> others = members();
    others.removeAll(m_editor->reservationNumber());
    if (others.isEmpty())
        return false;
    const int resNr = others.at(int(m_random.bounded(others.size())));
    const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
    const QList<clMoneyOracle::Person> persons = m_oracle->persons(resNr);
    const clMoneyOracle::Person person = persons.at(int(m_random.bounded(persons.size())));
    const QList<int> free = shuffled(m_beds->freeBeds(stay.arrival, stay.nights));
    if (free.isEmpty())
        return false;
    const Candidates kept = nightsOf(person);
    const int answer = moveAnswer();
    const QString refused = m_beds->dragInGrid(person.bed, stay.arrival, free.first(), answer);
    if (!refused.isEmpty()) {
        m_failures << QStringLiteral("%1 not dragged: %2").arg(resNr).arg(refused);
        return true;
    }
    followMove(person, free.first(), answer, kept);
    return true;
}

// A free bed ticked in the bed list of the member shown, opened in turn by
// "Add beds" and "Edit bed list", then Ok: stored at once, the new person
// costs what the tables ask for the stored stay in the age group of the
// person listed before it, and the extras keep their quantities.
bool tst_receptionistwalk::addBed()
{
    saveShown();
    const int resNr = m_editor->reservationNumber();
    const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
    QList<int> before;
    for (const clMoneyOracle::Person &person : m_oracle->persons(resNr))
        before << person.id;
    if (before.size() >= 4)
        return false;
    const clReservationDict &record = m_editor->reservationRecord();
    const QString last = QString::number(before.size() - 1);
    const int ageGroup = record.value("id_alterskat" + last).toInt();
    const bool edit = m_ran.value(BedListEdited) < m_ran.value(BedsAdded);
    const int ticked = m_beds->tickInBedList(m_editor, record.value("id_bett" + last).toInt(),
                                             edit ? ReservationPersonenView::EditBedList : ReservationPersonenView::AddBed,
                                             shuffled(m_beds->freeBeds(stay.arrival, stay.nights)));
    if (ticked == 0)
        return false;
    QList<clMoneyOracle::Person> added;
    for (const clMoneyOracle::Person &person : m_oracle->persons(resNr)) {
        if (!before.contains(person.id))
            added << person;
    }
    if (added.size() != 1 || added.first().bed != ticked || added.first().ageCategory != ageGroup) {
        m_failures << QStringLiteral("bed %1 ticked for %2: %3 persons added, the first on bed %4 in age group %5,"
                                     " the one before in %6")
                          .arg(ticked)
                          .arg(resNr)
                          .arg(added.size())
                          .arg(added.value(0).bed)
                          .arg(added.value(0).ageCategory)
                          .arg(ageGroup);
        return true;
    }
    m_agreed[keyOf(added.first())] = {clMoneyOracle::Nights()};
    m_agreedStay[keyOf(added.first())] = {stay.arrival, stay.nights};
    m_following[resNr].clear();
    ++m_ran[edit ? BedListEdited : BedsAdded];
    return true;
}

// A member not shown whose persons sleep in two rooms split by rooms in the
// group's dialog. Where no member sleeps so, a person of one is dragged in
// the grid to a bed of another room first; where no member but the one
// shown has two persons (given a second from the bed list where it has
// one), the editor switches to another member.
bool tst_receptionistwalk::roomSplit()
{
    if (members().size() > 6)
        return false;
    saveShown();
    const int resNr = memberInRooms();
    if (resNr == 0)
        return false;
    if (splitInGroup(resNr, "radioButtonZimmer").size() >= 2)
        ++m_ran[SplitByRooms];
    return true;
}

int tst_receptionistwalk::memberInRooms()
{
    const auto rooms = [this](int resNr) {
        QSet<int> found;
        for (const clMoneyOracle::Person &person : m_oracle->persons(resNr))
            found << m_beds->roomOf(person.bed);
        return found.size();
    };
    int shared = 0;
    for (int resNr : members()) {
        if (resNr == m_editor->reservationNumber() || serverPersons(resNr) < 2)
            continue;
        if (rooms(resNr) >= 2)
            return resNr;
        shared = resNr;
    }
    if (shared == 0) {
        const int shown = m_editor->reservationNumber();
        QList<int> others = members();
        others.removeAll(shown);
        // The member shown of one person takes a second from the bed list.
        if (serverPersons(shown) < 2)
            addBed();
        if (serverPersons(shown) < 2 || others.isEmpty())
            return 0;
        switchTo(others.first());
        if (m_editor->reservationNumber() == shown)
            return 0;
        shared = shown;
    }
    const clMoneyOracle::Stay stay = m_oracle->stay(shared);
    const clMoneyOracle::Person person = m_oracle->persons(shared).last();
    for (int bed : shuffled(m_beds->freeBeds(stay.arrival, stay.nights))) {
        if (m_beds->roomOf(bed) == m_beds->roomOf(person.bed))
            continue;
        const Candidates kept = nightsOf(person);
        const QString refused = m_beds->dragInGrid(person.bed, stay.arrival, bed, QMessageBox::Ok);
        if (!refused.isEmpty()) {
            m_failures << QStringLiteral("%1 not dragged to another room: %2").arg(shared).arg(refused);
            return 0;
        }
        followMove(person, bed, QMessageBox::Ok, kept);
        return rooms(shared) >= 2 ? shared : 0;
    }
    return 0;
}

QList<int> tst_receptionistwalk::roomWeights(const QList<int> &parts, const QList<int> &bedsBefore)
{
    QMap<QString, QList<int>> bedsOfRoom;
    for (int bed : bedsBefore)
        bedsOfRoom[QString::number(m_beds->roomOf(bed))] << bed;
    QList<int> weights;
    const QList<QList<int>> rooms = bedsOfRoom.values();
    for (int k = 0; k < parts.size(); ++k) {
        QList<int> beds;
        for (const clMoneyOracle::Person &person : m_oracle->persons(parts.at(k)))
            beds << person.bed;
        std::sort(beds.begin(), beds.end());
        QList<int> room = rooms.value(k);
        std::sort(room.begin(), room.end());
        if (beds != room)
            m_failures << QStringLiteral("part %1 of a split by rooms holds %2 persons, its room %3")
                              .arg(parts.at(k))
                              .arg(beds.size())
                              .arg(room.size());
        weights << room.size();
    }
    if (parts.size() != rooms.size())
        m_failures << QStringLiteral("split by rooms into %1 parts for %2 rooms").arg(parts.size()).arg(rooms.size());
    return weights;
}

// The desk types one name for two persons, one after the other: each gets
// a guest of her own, for a person without a guest and for one whose guest
// had other names alike. Then each is given her own passport number in the
// panel, her row found by her guest's number. Neither number may go to the
// other guest, and each person keeps hers, in one member or across two.
bool tst_receptionistwalk::sameNameGuests()
{
    saveShown();
    const bool acrossStays = m_sameNames % 2 == 1 && members().size() > 1;
    if (!showMemberWithPersons(acrossStays ? 1 : 2))
        return false;
    const QString firstName = QStringLiteral("Walk%1n%2").arg(m_seed).arg(++m_sameNames);
    const int rows = m_editor->personsTable()->model()->rowCount();
    const int first = int(m_random.bounded(rows));
    QList<QPair<int, int>> named = {nameGuest(first, firstName)};
    if (acrossStays) {
        QList<int> others = members();
        others.removeAll(m_editor->reservationNumber());
        switchTo(others.at(int(m_random.bounded(others.size()))));
        const int otherRows = m_editor->personsTable()->model()->rowCount();
        if (m_editor->reservationNumber() == named.first().first || otherRows == 0)
            return false;
        named << nameGuest(int(m_random.bounded(otherRows)), firstName);
    } else {
        named << nameGuest((first + 1 + int(m_random.bounded(rows - 1))) % rows, firstName);
    }
    saveShown();
    if (named.first().second <= 0 || named.first().second == named.last().second) {
        m_failures << QStringLiteral("two persons named %1 hold guests %2 and %3")
                          .arg(firstName)
                          .arg(named.first().second)
                          .arg(named.last().second);
        return true;
    }
    m_namesakes.insert(firstName, {named.first().second, named.last().second});
    for (const auto &guest : qAsConst(named)) {
        if (m_editor->reservationNumber() != guest.first)
            switchTo(guest.first);
        auto *persons = qobject_cast<ReservationPersonenModel *>(m_editor->personsTable()->model());
        int row = 0;
        while (row < persons->rowCount() && persons->guestId(row) != guest.second)
            ++row;
        if (m_editor->reservationNumber() != guest.first || row == persons->rowCount()) {
            m_failures << QStringLiteral("guest %1 not shown on member %2").arg(guest.second).arg(guest.first);
            return true;
        }
        clickPersonRow(row);
        const QString passport = QStringLiteral("W%1P%2").arg(m_seed).arg(guest.second);
        typeIntoPanel("lineEditPersonPassnummer", passport);
        QTest::mouseClick(m_editor->findChild<QPushButton *>("pushButtonPersonSet"), Qt::LeftButton);
        m_passports.insert(guest.second, passport);
    }
    saveShown();
    for (const auto &guest : qAsConst(named)) {
        const int holding = m_station
                                ->serverValue("SELECT COUNT(*) FROM tperson JOIN treservation ON"
                                               " id_reservation=reservation_id WHERE res_nr=? AND tperson.id_gast=?",
                                              {guest.first, guest.second})
                                .toInt();
        if (holding != 1)
            m_failures << QStringLiteral("guest %1 held by %2 persons of member %3")
                              .arg(guest.second)
                              .arg(holding)
                              .arg(guest.first);
    }
    ++m_ran[acrossStays ? SameNameAcrossStays : SameNameInOneStay];
    return true;
}

// Names typed over a person's guest's name (or where she has none) and
// set: a guest of those names for the person.
QPair<int, int> tst_receptionistwalk::nameGuest(int row, const QString &firstName)
{
    clickPersonRow(row);
    typeIntoPanel("lineEditPersonName", QStringLiteral("Zwilling"));
    typeIntoPanel("lineEditPersonVorname", firstName);
    QTest::mouseClick(m_editor->findChild<QPushButton *>("pushButtonPersonSet"), Qt::LeftButton);
    auto *persons = qobject_cast<ReservationPersonenModel *>(m_editor->personsTable()->model());
    return {m_editor->reservationNumber(), persons->guestId(m_editor->selectedPersonRow())};
}

void tst_receptionistwalk::typeIntoPanel(const char *field, const QString &text)
{
    auto *edit = m_editor->findChild<QLineEdit *>(field);
    QVERIFY(clEditorDriver::enterField(edit, false));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Every guest the walk named has the passport number typed for her, and
// each name the walk typed twice names two guests.
void tst_receptionistwalk::checkGuests()
{
    for (auto it = m_passports.cbegin(); it != m_passports.cend(); ++it) {
        const QString stored =
            m_station->serverValue("SELECT IFNULL(pass_nummer, '') FROM tgast WHERE gast_id=?", {it.key()}).toString();
        if (stored != it.value())
            m_failures << QStringLiteral("guest %1: passport %2 stored, %3 typed").arg(it.key()).arg(stored, it.value());
    }
    for (auto it = m_namesakes.cbegin(); it != m_namesakes.cend(); ++it) {
        const int guests =
            m_station->serverValue("SELECT COUNT(*) FROM tgast WHERE name='Zwilling' AND vorname=?", {it.key()}).toInt();
        if (guests != it.value().size())
            m_failures << QStringLiteral("%1 guests named %2, %3 typed").arg(guests).arg(it.key()).arg(it.value().size());
    }
}

// The portal books a member through the interface: its payment record
// holds the member's net for its nights as the model prices them, less a
// commission of 15 percent, and the channel pays what the member owes, now
// in full, now in part, with the paid mark the model gives it. The desk
// opens the member and presses "Bezahlt", which owes only the rest.
bool tst_receptionistwalk::interfacePaid()
{
    saveShown();
    refreshModel();
    QList<int> candidates;
    for (int resNr : members()) {
        if (!m_interfaceMembers.contains(resNr) && modelOpen(resNr) > 0)
            candidates << resNr;
    }
    if (candidates.isEmpty())
        return false;
    const int resNr = candidates.at(int(m_random.bounded(candidates.size())));
    const qint64 open = modelOpen(resNr);
    const bool fully = m_interfaceBookings % 2 == 0;
    // Every other booking paid in part covers one person fewer than it
    // books: the channel's payment pays for the others, and a person split
    // off beyond them pays the tables.
    const QList<clMoneyOracle::Person> persons = m_oracle->persons(resNr);
    const bool fewer = m_interfaceBookings++ % 4 == 1 && persons.size() >= 2;
    const int paidFor = int(persons.size()) - (fewer ? 1 : 0);
    const qint64 paid = fully ? open : qMax<qint64>(1, open * (2 + m_random.bounded(7)) / 10);
    const qint64 net = m_nets.value(resNr);
    const QString record =
        QStringLiteral("{\"zahlungsart\":%1,\"dauer\":%2,\"netto\":\"%3\",\"kommProzent\":15,\"kommBetrag\":\"%4\","
                       "\"hostelNetto\":\"%3\"}")
            .arg(m_station->serverValue("SELECT MIN(zahlungsart_id) FROM tzahlungsart").toInt())
            .arg(m_oracle->stay(resNr).nights)
            .arg(clMoneyOracle::text(net), clMoneyOracle::text((net * 15 + 50) / 100));
    const QString insert = "INSERT OR REPLACE INTO tresfeldwert (id_reservation, id_resfeldtyp, resfeldindex, wert)"
                           " VALUES (?, 4, 0, ?)";
    const QVariantList values = {m_oracle->stay(resNr).id, record};
    if (!m_station->serverExec(insert, values) || !db()->ExecSQL(insert, values))
        return false;
    clDict booking = otherDeskPayment(resNr, clMoneyOracle::text(paid));
    booking.insert("id_agent", m_station->serverValue("SELECT MIN(agent_id) FROM tagent WHERE interface>0"));
    booking.insert("id_buchungskanal", 7);
    booking.insert("bezahlt", fully ? 1 : 0);
    // The interface marks each person it booked with the persons it paid for.
    for (clKeyIndex i; booking.contains("person_id" + i.text()); i++)
        booking.insert("paidByInterface" + i.text(), paidFor);
    if (!clDB::ReplyOk(m_station->sendAsOtherStation("portal", "updatereservation.php", booking))) {
        m_failures << QStringLiteral("the portal's booking of %1 refused").arg(resNr);
        return true;
    }
    m_station->applyServerChanges();
    m_confirmed = clDecimalString::add(m_confirmed, clMoneyOracle::text(paid));
    m_interfaceMembers << resNr;
    // A part split off another paid stay: the booking marks its persons
    // for this payment instead.
    const int formerHolder = m_interfaceHolder.take(resNr);
    for (const clMoneyOracle::Person &person : persons) {
        if (formerHolder != 0)
            m_interfacePersons[formerHolder].remove(person.id);
        m_interfacePersons[resNr] << person.id;
        m_paidPerson.insert(person.id, person.id);
    }
    m_interfacePaidFor[resNr] = paidFor;
    m_interfaceStays[resNr] = {m_oracle->stay(resNr).arrival, m_oracle->stay(resNr).nights};
    ++m_ran[fully ? InterfacePaidFully : InterfacePaidPartly];
    // The editor showing the member read it before the portal's booking.
    if (m_editor->reservationNumber() == resNr)
        close(false, QMessageBox::No);
    if (m_editor->reservationNumber() != resNr)
        switchTo(resNr);
    if (m_editor->reservationNumber() != resNr)
        m_failures << QStringLiteral("member %1 not shown after the portal's booking").arg(resNr);
    else
        bezahlt();
    if (m_editor->reservationNumber() == resNr && !fully)
        shortenPaidStay();
    if ((fully || fewer) && movePaidPart(resNr) && fewer)
        ++m_ran[InterfaceCoversFewer];
    return true;
}

// A member the interface paid in full, or for one person fewer than it
// booked, is split by persons in the group's dialog while another member
// is shown; the last part is moved to other nights, saved with Ok, and
// the group's prices are recalculated: wherever
// it went, the part's person holds her share of the payment, or pays the
// tables where the persons of the parts before hold all it paid for.
bool tst_receptionistwalk::movePaidPart(int resNr)
{
    // The split shares out the extras the member holds as stored, after a
    // shortening saved just before.
    refreshModel();
    QList<int> others = members();
    others.removeAll(resNr);
    if (serverPersons(resNr) < 2 || others.isEmpty())
        return false;
    switchTo(others.first());
    if (m_editor->reservationNumber() == resNr)
        return false;
    const QList<int> parts = splitInGroup(resNr, "radioButtonPersonen", QDate());
    if (parts.size() < 2)
        return false;
    ++m_ran[SplitByPersons];
    switchTo(parts.last());
    if (m_editor->reservationNumber() != parts.last())
        return false;
    const QDate first = m_station->firstDay().addDays(20);
    QDate target = first.addDays(1 + int(m_random.bounded(8)));
    if (target == shownArrival())
        target = target.addDays(1);
    if (!moveStayTo(target) || !close(true, QMessageBox::Yes) || !groupReprice())
        return false;
    ++m_ran[InterfacePartMoved];
    return true;
}

// A member the interface paid for in part is shortened by a night and
// saved with Ok: its persons then hold their shares of what the interface's
// record asks for the shorter stay, not the tables' prices.
void tst_receptionistwalk::shortenPaidStay()
{
    const int nights = m_editor->findChild<QSpinBox *>("spinBoxDuration")->value();
    if (nights < 2 || !typeNights(nights - 1))
        return;
    close(true, QMessageBox::Yes);
    ++m_ran[InterfacePaidShortened];
}

tst_receptionistwalk::Candidates tst_receptionistwalk::interfaceCandidates(
    int resNr, const QList<clMoneyOracle::Person> &persons, const QDate &arrival, int nights) const
{
    const int holder = m_interfaceHolder.value(resNr, resNr);
    const QSet<int> marked = m_interfacePersons.value(holder);
    QSet<int> stayed;
    for (const clMoneyOracle::Person &person : persons) {
        if (marked.contains(person.id))
            stayed << person.id;
    }
    if (holder != resNr && stayed.isEmpty())
        return {};
    const int sharers = int(stayed.isEmpty() ? persons.size() : stayed.size());
    const int count = stayed.isEmpty() ? sharers : qMin(sharers, personsLeft(resNr, arrival));
    const qint64 total = stayed.isEmpty()
                             ? m_oracle->interfaceTotal(resNr, nights)
                             : m_oracle->interfaceTotal(holder, nights, count, m_interfacePaidFor.value(holder));
    if (total == clMoneyOracle::kNoPrice || count == 0)
        return {};
    // Fewer persons left to the stay than it holds marked (one of them the
    // guest a stay before paid for on her bed) share what is left of it:
    // the payment never pays more persons than it covers.
    Candidates shares = {clMoneyOracle::evenNights(total / sharers, nights)};
    if (total % sharers != 0)
        shares << clMoneyOracle::evenNights(total / sharers + 1, nights);
    return shares;
}

int tst_receptionistwalk::personsLeft(int resNr, const QDate &arrival) const
{
    const int holder = m_interfaceHolder.value(resNr, resNr);
    const QSet<int> marked = m_interfacePersons.value(holder);
    const auto place = [this, holder, resNr, &arrival](int member) {
        const clMoneyOracle::Stay stay = m_oracle->stay(member);
        return std::make_tuple(member != holder, stay.id > 0 ? stay.id : std::numeric_limits<qint64>::max(),
                               member == resNr ? arrival : stay.arrival);
    };
    QList<int> family = m_interfaceHolder.keys(holder);
    family << holder;
    QList<int> earlier;
    for (int member : qAsConst(family)) {
        if (member != resNr && m_oracle->stay(member).exists() && place(member) < place(resNr))
            earlier << member;
    }
    std::sort(earlier.begin(), earlier.end(), [&place](int a, int b) { return place(a) < place(b); });
    // A marked person an earlier stay held is that stay's person on later
    // nights: the same person of the paid member, wherever either sleeps.
    QSet<int> held;
    const auto heldBefore = [this, &held](const clMoneyOracle::Person &person) {
        return held.contains(m_paidPerson.value(person.id));
    };
    const auto paidHere = [this, &marked, &held, &heldBefore](int member, int left) {
        QList<clMoneyOracle::Person> persons;
        for (const clMoneyOracle::Person &person : m_oracle->persons(member)) {
            if (marked.contains(person.id))
                persons << person;
        }
        int fresh = 0;
        for (const clMoneyOracle::Person &person : qAsConst(persons))
            fresh += heldBefore(person) ? 0 : 1;
        for (const clMoneyOracle::Person &person : qAsConst(persons))
            held << m_paidPerson.value(person.id);
        return qBound(0, fresh, qMax(0, left));
    };
    const int paidFor = m_interfacePaidFor.value(holder);
    int shared = 0;
    for (int member : qAsConst(earlier))
        shared += paidHere(member, paidFor - shared);
    return paidHere(resNr, paidFor - shared);
}

QString tst_receptionistwalk::interfaceTrace(int holder) const
{
    if (!m_interfaceMembers.contains(holder))
        return QString();
    QList<int> family = m_interfaceHolder.keys(holder);
    family.prepend(holder);
    QStringList stays;
    for (int member : qAsConst(family)) {
        const clMoneyOracle::Stay stay = m_oracle->stay(member);
        QStringList persons;
        for (const clMoneyOracle::Person &person : m_oracle->persons(member))
            persons << QStringLiteral("%1@%2%3")
                           .arg(person.id)
                           .arg(person.bed)
                           .arg(m_interfacePersons.value(holder).contains(person.id)
                                    ? QStringLiteral("*%1").arg(m_paidPerson.value(person.id))
                                    : QString());
        const QString marks = m_station
                                  ->serverValue("SELECT group_concat(resfeldindex || '=' || wert, ' ') FROM tresfeldwert"
                                                " WHERE id_reservation=? AND id_resfeldtyp=?",
                                                {stay.id, clDB::interfacePaidField})
                                  .toString();
        stays << QStringLiteral("%1 (id %2, %3+%4, status %5): %6; marks %7")
                     .arg(member)
                     .arg(stay.id)
                     .arg(stay.arrival.toString(Qt::ISODate))
                     .arg(stay.nights)
                     .arg(m_station->serverValue("SELECT status FROM treservation WHERE res_nr=?", {member}).toInt())
                     .arg(persons.join(' '), marks);
    }
    const QString named = m_station
                              ->serverValue("SELECT group_concat(DISTINCT res_nr) FROM treservation JOIN tresfeldwert"
                                            " ON id_reservation=reservation_id WHERE id_resfeldtyp=? AND instr(wert, '@')>0"
                                            " AND CAST(substr(wert, instr(wert, '@')+1) AS INTEGER)=?",
                                            {clDB::interfacePaidField, m_oracle->stay(holder).id})
                              .toString();
    return QStringLiteral("; paid for %1, stays: %2; marks naming it on %3")
        .arg(m_interfacePaidFor.value(holder))
        .arg(stays.join(" | "), named);
}

// The payments dialog of the prices panel: one or two amounts typed with
// texts of their own, now and then a refund (a negative amount) and now and
// then with the decimal comma (the last of every second typing a run met
// without one a refund); of two, the first is listed with "Store". The
// dialog offers what the model says is open. In turn over the walks of a
// run, Ok takes them into the editor, or Escape after listing them all asks,
// and its Yes takes them, its No drops them.
bool tst_receptionistwalk::typePayments()
{
    const int resNr = m_editor->reservationNumber();
    const QList<qint64> expected =
        expectedOpen(resNr, m_oracle->payments(resNr) + clMoneyOracle::cents(m_pending));
    QStringList amounts;
    QStringList texts;
    qint64 typed = 0;
    bool refund = false;
    const bool owed = m_ran.value(TypePayments) >= 2 * m_ran.value(PaymentRefunded) + 1;
    for (int k = 1 + int(m_random.bounded(2)); k > 0; --k) {
        const bool drawn = m_random.bounded(3) == 0;
        QString entered = drawn || (owed && k == 1 && !refund) ? "-" + amount(1, 25) : amount(1, 60);
        refund = refund || entered.startsWith('-');
        typed += clMoneyOracle::cents(entered);
        if (m_random.bounded(2) == 0)
            entered.replace('.', ',');
        amounts << entered;
        texts << QStringLiteral("typed %1").arg(++m_payments);
    }
    // Of every three, one taken with Ok, two left at Escape: kept, dropped.
    const bool escape = m_ran.value(TypePayments) % 3 != 0;
    const bool keep = !escape || m_ran.value(PaymentsKeptAtEscape) <= m_ran.value(PaymentsDroppedAtEscape);
    const QString listed = DlgZahlungen::tr("The payments listed here are not yet taken into the reservation.\n\n"
                                            "Take them into the reservation?");
    m_station->answers().answers.insert(listed, keep ? QMessageBox::Yes : QMessageBox::No);
    QString shownDue;
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "DlgZahlungen", [&](QWidget *dialog) {
        shownDue = typeInPaymentsDialog(dialog, amounts, texts, escape);
    });
    clickPayments();
    m_station->answers().answers.remove(listed);
    QStringList model;
    for (qint64 open : expected)
        model << clMoneyOracle::text(open);
    if (!expected.contains(clMoneyOracle::cents(shownDue)))
        m_failures << QStringLiteral("the payments dialog of %1 offers %2, model %3").arg(resNr).arg(shownDue, model.join(" or "));
    if (!keep) {
        ++m_ran[PaymentsDroppedAtEscape];
        m_droppedPayments << texts;
        return true;
    }
    if (!m_editor->isModified())
        m_failures << QStringLiteral("payments %1 typed on %2 not taken into the editor").arg(amounts.join(", ")).arg(resNr);
    for (int k = 0; k < texts.size(); ++k)
        m_pendingPayments.insert(texts.at(k), clMoneyOracle::cents(amounts.at(k)));
    m_pending = clDecimalString::add(m_pending, clMoneyOracle::text(typed));
    if (escape)
        ++m_ran[PaymentsKeptAtEscape];
    if (refund)
        ++m_ran[PaymentRefunded];
    return true;
}

void tst_receptionistwalk::clickPayments()
{
    auto *button = m_editor->findChild<QPushButton *>("pushButtonPreiseZahlungen");
    if (!button->isVisible())
        button = m_editor->findChild<QPushButton *>("pushButtonPreiseZahlungen2");
    QTest::mouseClick(button, Qt::LeftButton);
}

QString tst_receptionistwalk::typeInPaymentsDialog(QWidget *dialog, const QStringList &amounts,
                                                   const QStringList &texts, bool escape)
{
    const QString due = dialog->findChild<QLineEdit *>("lineEditRestbetrag")->text();
    auto *field = dialog->findChild<QLineEdit *>("lineEditBetrag");
    auto *text = dialog->findChild<QLineEdit *>("lineEditBemerkung");
    for (int k = 0; k < amounts.size(); ++k) {
        dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, amounts.at(k));
        text->setFocus();
        QTest::keyClicks(text, texts.at(k));
        const bool last = k + 1 == amounts.size();
        QTest::mouseClick(dialog->findChild<QPushButton *>(last && !escape ? "pushButtonOk" : "pushButtonStore"),
                          Qt::LeftButton);
    }
    if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
    if (dialog->isVisible())
        dialog->close();
    return due;
}

// A card charged from the editor's card menu or, in turn over the walks of
// a run, over the group's members from its dialog; the charge is booked at
// once. The server's card right is the admin's.
bool tst_receptionistwalk::chargeCard()
{
    m_station->useUser("admin", true);
    const bool ran = m_ran.value(ChargedInEditor) > m_ran.value(ChargedForGroup) ? chargeGroup() : chargeInEditor();
    m_station->useStationUser();
    return ran;
}

// The editor's changes are saved first, at its question, then the charge
// is booked and saved. A card stored while the editor is open is offered
// once the member is shown again.
bool tst_receptionistwalk::chargeInEditor()
{
    const int shown = m_editor->reservationNumber();
    const auto chargeEntry = [this] {
        QMenu *menu = m_editor->findChild<QPushButton *>("pushButtonPreiseCCActions")->menu();
        for (QAction *action : menu ? menu->actions() : QList<QAction *>()) {
            if (!action->isSeparator() && action->data().toInt() == clCardMenu::ChargeCard)
                return action;
        }
        return static_cast<QAction *>(nullptr);
    };
    if (!chargeEntry() || !chargeEntry()->isEnabled()) {
        storeCard(shown);
        switchTo(shown);
    }
    QAction *entry = chargeEntry();
    if (m_editor->reservationNumber() != shown || !entry || !entry->isEnabled())
        return false;
    const bool modified = m_editor->isModified();
    const QString amount = this->amount(5, 40);
    const QString text = QStringLiteral("card %1").arg(++m_payments);
    bool charged = false;
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "DlgChargeCard", [amount, text, &charged](QWidget *dialog) {
        typeCharge(dialog, amount, text);
        charged = true;
    });
    const QString mustSave = DlgEditReservation::tr("ChargeCardMustSaveRes");
    m_station->answers().answers.insert(mustSave, QMessageBox::Yes);
    entry->trigger();
    m_station->answers().answers.remove(mustSave);
    if (modified && !charged)
        return false;
    if (modified)
        confirmPending(shown);
    // The card was charged: the payment is booked now, whatever the editor
    // holds.
    if (m_oracle->paidWithText(shown, text) != clMoneyOracle::cents(amount)) {
        m_failures << QStringLiteral("card charge of %1 on %2 booked %3")
                          .arg(amount)
                          .arg(shown)
                          .arg(clMoneyOracle::text(m_oracle->paidWithText(shown, text)));
        return true;
    }
    m_confirmed = clDecimalString::add(m_confirmed, amount);
    m_savedPayments.insert(text, clMoneyOracle::cents(amount));
    ++m_ran[ChargedInEditor];
    return true;
}

// The editor's changes saved, the group's card charged with what the group
// owes or a typed amount, and spread as a group payment.
bool tst_receptionistwalk::chargeGroup()
{
    saveShown();
    storeCard(m_editor->reservationNumber());
    DlgGroupingReservationBase *dialog = m_editor->groupingDialog();
    dialog->reloadGroup(false);
    QPushButton *button = dialog->pushButtonChargeCardGroup();
    if (!button->isVisible() || !button->isEnabled())
        return false;
    ReservationGroupModel *model = dialog->groupModel();
    QMap<int, QString> shownDues;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->status(row) != 5)
            shownDues.insert(model->resNr(row), model->due(row));
    }
    const QString amount =
        m_random.bounded(2) == 0 ? clDecimalString::add(groupOpen(), this->amount(0, 20)) : this->amount(5, 90);
    if (clDecimalString::isZero(amount))
        return false;
    const QString text = QStringLiteral("group card %1").arg(++m_payments);
    QObject handlers;
    clEditorDriver::whenModal(&handlers, "DlgChargeCard",
                              [amount, text](QWidget *card) { typeCharge(card, amount, text); });
    QTest::mouseClick(button, Qt::LeftButton);
    checkGroupShares(text, amount, shownDues, false, 0, QMessageBox::Yes);
    ++m_ran[ChargedForGroup];
    return true;
}

void tst_receptionistwalk::typeCharge(QWidget *dialog, const QString &amount, const QString &text)
{
    dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
    auto *field = dialog->findChild<QLineEdit *>("lineEditBetrag");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, amount);
    QTest::keyClicks(dialog->findChild<QLineEdit *>("lineEditBemerkung"), text);
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonChargeCard"), Qt::LeftButton);
    if (dialog->isVisible())
        dialog->close();
}

void tst_receptionistwalk::storeCard(int resNr)
{
    const QString cards = "SELECT COUNT(*) FROM tresfeldwert f JOIN treservation t ON f.id_reservation=t.reservation_id"
                          " WHERE t.res_nr=? AND f.id_resfeldtyp=3";
    if (m_station->serverValue(cards, {resNr}).toInt() > 0)
        return;
    const QByteArray reply = m_station->submitForm(
        "addstripecustomer.php", {{"res_nr", QString::number(resNr)}},
        {{"cardholder", "Tess Tester"}, {"cardnumber", "5555555555554444"}, {"expiry", "11/29"}});
    if (!reply.contains("added"))
        m_failures << QStringLiteral("no card stored on %1: %2").arg(resNr).arg(QString::fromUtf8(reply.left(200)));
    m_station->applyServerChanges();
}

// The confirmation put out as PDF, the editor's changes saved first: its
// total, paid and due are the model's for the stay stored.
bool tst_receptionistwalk::printConfirmation()
{
    const int shown = m_editor->reservationNumber();
    const bool modified = m_editor->isModified();
    const QStringList lines = confirmationLines(m_editor);
    if (modified && !m_editor->isModified())
        confirmPending(shown);
    if (lines.isEmpty())
        return false;
    refreshModel();
    const clMoneyOracle::Stay stay = m_oracle->stay(shown);
    const qint64 total =
        m_nets.value(shown) + m_oracle->extrasTotal(m_quantities.value(shown), stay.arrival, stay.nights);
    checkConfirmation(shown, lines, total, m_oracle->payments(shown));
    if (!m_cancelled.isEmpty())
        printCancelled(m_cancelled.lastKey());
    return true;
}

// The lines of the confirmation the editor's PDF button opens; none when
// it opened none.
QStringList tst_receptionistwalk::confirmationLines(DlgEditReservation *editor)
{
    clRecordingDesk desk;
    clDocumentDesk::install(&desk);
    QTest::mouseClick(editor->findChild<QToolButton *>("toolButtonPdf"), Qt::LeftButton);
    clDocumentDesk::install(nullptr);
    if (desk.opened.size() != 1)
        return {};
    QFile file(desk.opened.first());
    return file.open(QIODevice::ReadOnly) ? clPdfReader(file.readAll()).textLines(0) : QStringList();
}

void tst_receptionistwalk::checkConfirmation(int resNr, const QStringList &lines, qint64 total, qint64 paid)
{
    const QList<QPair<QStringList, qint64>> figures = {
        {{"Total: "}, total}, {{"Paid: ", "Bezahlt: "}, paid}, {{"Due: ", "Offen: "}, total - paid}};
    for (const auto &figure : figures) {
        bool found = false;
        for (const QString &label : figure.first)
            found = found || lines.contains(label + clMoneyOracle::text(figure.second));
        if (!found)
            m_failures << QStringLiteral("confirmation of %1 without %2%3: %4")
                              .arg(resNr)
                              .arg(figure.first.first(), clMoneyOracle::text(figure.second), lines.join(" / "));
    }
}

// A cancelled member, shown with "Show all" from the group's table: its
// confirmation owes only its cancellation charge (the extra the hostel
// names for it, as the model booked it) and lists its deposit as paid.
// The walk goes on with the member shown before.
void tst_receptionistwalk::printCancelled(int resNr)
{
    const int shown = m_editor->reservationNumber();
    QCheckBox *all = m_editor->groupingDialog()->checkBoxShowAll();
    if (!all->isChecked())
        QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(6, all->height() / 2));
    switchTo(resNr);
    if (m_editor->reservationNumber() != resNr) {
        m_failures << QStringLiteral("cancelled member %1 not shown").arg(resNr);
        return;
    }
    const int chargeExtra = m_station
                                ->serverValue("SELECT IFNULL((SELECT value FROM thostelsetting"
                                              " WHERE key='CancellationChargeExtra'), 0)")
                                .toInt();
    QMap<int, qint64> charged;
    if (m_quantities.value(resNr).contains(chargeExtra))
        charged.insert(chargeExtra, m_quantities.value(resNr).value(chargeExtra));
    const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
    checkConfirmation(resNr, confirmationLines(m_editor), m_oracle->extrasTotal(charged, stay.arrival, stay.nights),
                      m_cancelled.value(resNr));
    switchTo(shown);
    ++m_ran[CancelledPrinted];
}

void tst_receptionistwalk::checkPaymentTexts()
{
    const QString sql = "SELECT COUNT(*) || '|' || IFNULL(SUM(CAST(ROUND(betrag * 100) AS INTEGER)), 0)"
                        " FROM tzahlung WHERE text=?";
    for (auto it = m_savedPayments.cbegin(); it != m_savedPayments.cend(); ++it) {
        const QString stored = m_station->serverValue(sql, {it.key()}).toString();
        if (stored != QStringLiteral("1|%1").arg(it.value()))
            m_failures << QStringLiteral("payment \"%1\" of %2 stored as count|cents %3")
                              .arg(it.key(), clMoneyOracle::text(it.value()), stored);
    }
    const QString staySql = "SELECT group_concat(res_nr) FROM tzahlung JOIN treservation"
                            " ON id_reservation=reservation_id WHERE text=?";
    for (auto it = m_paymentStays.cbegin(); it != m_paymentStays.cend(); ++it) {
        const QString stays = m_station->serverValue(staySql, {it.key()}).toString();
        if (stays != QString::number(it.value()))
            m_failures << QStringLiteral("payment \"%1\" on %2, the guest's stay %3").arg(it.key(), stays).arg(it.value());
    }
    for (const QString &text : qAsConst(m_droppedPayments)) {
        const QString stored = m_station->serverValue(sql, {text}).toString();
        if (!stored.startsWith("0|"))
            m_failures << QStringLiteral("payment \"%1\" dropped, stored as count|cents %2").arg(text, stored);
    }
}

// The office prices a night's beds anew while the desk works: one of the
// walk's fourteen nights gets a price group of its own, dearer or cheaper
// than before, on the server and in the replica. What is stored keeps its
// prices, spelled out night by night in the model; whatever the desk prices
// from now on costs the new ones. The editor's changes are saved first.
void tst_receptionistwalk::changeBedPrices()
{
    saveShown();
    refreshModel();
    for (int resNr : members()) {
        const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
        for (const clMoneyOracle::Person &person : m_oracle->persons(resNr)) {
            Candidates spelled;
            for (const clMoneyOracle::Nights &agreed : storedCandidates(person)) {
                const clMoneyOracle::Nights nights = m_oracle->nightPrices(person, agreed, stay.arrival, stay.nights);
                if (!spelled.contains(nights))
                    spelled << nights;
            }
            m_agreed[keyOf(person)] = spelled;
            m_agreedStay[keyOf(person)] = {stay.arrival, stay.nights};
            m_agreedByBed[person.bed] = spelled;
        }
    }
    const QVariant night = dateKeyText(m_station->firstDay().addDays(20 + int(m_random.bounded(14)))).toInt();
    const QVariant group = 9500 + ++m_priceChanges;
    const qint64 change = (m_random.bounded(2) == 0 ? -1 : 1) * clMoneyOracle::cents(amount(1, 9));
    const QList<QPair<QString, QVariantList>> statements = {
        {"DELETE FROM tpreis WHERE id_preis_gr=?", {group}},
        {"INSERT INTO tpreis (id_preis_gr, id_preiskat, belegung, id_alterskat, preis)"
         " SELECT ?, id_preiskat, belegung, id_alterskat,"
         " CASE WHEN preis>0 THEN printf('%.2f', preis + ?) ELSE preis END"
         " FROM tpreis WHERE id_preis_gr=(SELECT id_preis_gr FROM tdatum WHERE datum=?)",
         {group, change / 100.0, night}},
        {"UPDATE tdatum SET id_preis_gr=? WHERE datum=?", {group, night}}};
    for (const auto &statement : statements) {
        QVERIFY(m_station->serverExec(statement.first, statement.second));
        QVERIFY(db()->ExecSQL(statement.first, statement.second));
    }
    m_oracle->forgetPrices();
}

// The takings of the walk's days list its payments as stored: the money
// the model confirmed, with the credit moved inside the group in lines of
// its own that add up to nothing.
void tst_receptionistwalk::checkTakings(const QString &step)
{
    QSet<QString> numbers;
    for (const QString &number : m_station
                                     ->serverValue("SELECT group_concat(res_nr) FROM treservation WHERE id_parent=?"
                                                   " OR reservation_id=?",
                                                   {m_groupId, m_groupId})
                                     .toString()
                                     .split(',', Qt::SkipEmptyParts))
        numbers << number;
    qint64 money = 0;
    qint64 moved = 0;
    for (QDate day = m_walkDay; day <= QDate::currentDate(); day = day.addDays(1)) {
        for (const QStringList &row : m_station->serverPaymentsList(day)) {
            if (!numbers.contains(row.value(1)))
                continue;
            (row.value(3) == "Credit moved" ? moved : money) += clMoneyOracle::cents(row.value(4));
        }
    }
    QVERIFY2(money == clMoneyOracle::cents(m_confirmed) && moved == 0,
             qPrintable(QStringLiteral("%1: the day's takings list %2 taken and %3 moved, model %4 and nothing")
                            .arg(step, clMoneyOracle::text(money), clMoneyOracle::text(moved), m_confirmed)));
    ++m_ran[TakingsMatch];
}

// Every person's stored price is the mean of its nights as the model prices
// them, the net their sum; a stay stored since the prices were agreed keeps
// them by night or takes the table's. Extras follow their default or keep
// their quantity.
void tst_receptionistwalk::checkReservation(int resNr)
{
    const clMoneyOracle::Stay stay = m_oracle->stay(resNr);
    const QList<clMoneyOracle::Person> persons = m_oracle->persons(resNr);
    QList<qint64> nets = {0};
    const Candidates interfaceShares = interfaceCandidates(resNr, persons, stay.arrival, stay.nights);
    const int holder = m_interfaceHolder.value(resNr, resNr);
    for (const clMoneyOracle::Person &person : persons) {
        Candidates candidates = storedCandidates(person);
        for (const clMoneyOracle::Nights &shares : interfaceShares) {
            if (!candidates.contains(shares))
                candidates << shares;
        }
        const QPair<QDate, int> stored(stay.arrival, stay.nights);
        if (m_agreedStay.contains(keyOf(person)) && m_agreedStay.value(keyOf(person)) != stored
            && !candidates.contains(clMoneyOracle::Nights()))
            candidates << clMoneyOracle::Nights();
        // A person the interface paid for, her stay priced again within the
        // nights it paid, holds her share of its payment, not the tables'.
        // Her price stays what it was until she is priced again, also where
        // a stay of the payment cancelled since would leave her a share.
        if (!interfaceShares.isEmpty() && m_interfacePersons.value(holder).contains(person.id)
            && !m_agedPersons.contains(person.id) && m_interfaceStays.value(holder) != stored
            && pricedAgain(person, stored))
            candidates.removeAll(clMoneyOracle::Nights());
        Candidates matching;
        QStringList means;
        QList<qint64> next;
        for (const clMoneyOracle::Nights &agreed : qAsConst(candidates)) {
            const clMoneyOracle::Nights prices = m_oracle->nightPrices(person, agreed, stay.arrival, stay.nights);
            means << clMoneyOracle::text(clMoneyOracle::mean(prices));
            if (clMoneyOracle::mean(prices) != person.price)
                continue;
            matching << agreed;
            for (qint64 net : qAsConst(nets))
                next << net + clMoneyOracle::sum(prices);
        }
        if (matching.isEmpty()) {
            QStringList stored;
            for (const clMoneyOracle::Person &each : persons)
                stored << QStringLiteral("%1 on %2 at %3").arg(each.id).arg(each.bed).arg(clMoneyOracle::text(each.price));
            m_failures << QStringLiteral("reservation %1: person %2 stored at %3, model %4 (persons %5; %6 nights,"
                                         " the interface's total %7 for %8 persons)")
                              .arg(resNr)
                              .arg(person.id)
                              .arg(clMoneyOracle::text(person.price), means.join(" or "), stored.join(", "))
                              .arg(stay.nights)
                              .arg(clMoneyOracle::text(m_oracle->interfaceTotal(holder, stay.nights)))
                              .arg(m_interfacePersons.value(holder).size())
                          + interfaceTrace(holder);
            return;
        }
        m_agreed[keyOf(person)] = matching;
        m_agreedStay[keyOf(person)] = stored;
        m_agreedByBed[person.bed] = matching;
        m_checkedPrices[keyOf(person)] = person.price;
        nets = next;
    }
    if (!nets.contains(stay.net)) {
        QStringList texts;
        for (qint64 net : qAsConst(nets))
            texts << clMoneyOracle::text(net);
        m_failures << QStringLiteral("reservation %1: net %2 stored for %3 nights from %4, model %5")
                          .arg(resNr)
                          .arg(clMoneyOracle::text(stay.net))
                          .arg(stay.nights)
                          .arg(stay.arrival.toString(Qt::ISODate), texts.join(" or "));
    }
    // Of the model's nets, the one its candidates agree on with the server.
    m_nets[resNr] = nets.contains(stay.net) ? stay.net : nets.first();
    const QMap<int, qint64> stored = m_oracle->quantities(resNr);
    QMap<int, qint64> expected;
    const QSet<int> broughtAlong = m_broughtAlong.take(resNr);
    for (int extra : qAsConst(m_extraIds)) {
        const qint64 atDefault = m_oracle->defaultQuantity(extra, persons, stay.nights);
        const bool either = broughtAlong.contains(extra);
        const qint64 quantity = (m_following.value(resNr).contains(extra) && !either)
                                        || (either && stored.value(extra) == atDefault)
                                    ? atDefault
                                    : m_quantities.value(resNr).value(extra);
        if (quantity != 0)
            expected.insert(extra, quantity);
        if (stored.value(extra) != quantity)
            m_failures << QStringLiteral("reservation %1: extra %2 stored %3 times, model %4")
                              .arg(resNr)
                              .arg(extra)
                              .arg(clMoneyOracle::text(stored.value(extra)), clMoneyOracle::text(quantity));
    }
    m_quantities[resNr] = expected;
    classifyExtras(resNr);
    if (stay.paid != (modelOpen(resNr) <= 0))
        m_failures << QStringLiteral("reservation %1: marked %2, model %3 open")
                          .arg(resNr)
                          .arg(stay.paid ? "paid" : "unpaid", clMoneyOracle::text(modelOpen(resNr)));
}

void tst_receptionistwalk::checkInvariants(const QString &step)
{
    // Removals still saved in the background end first.
    QTRY_COMPARE_WITH_TIMEOUT(m_editor->personsTable()->model()->rowCount(),
                              serverPersons(m_editor->reservationNumber()), 20000);
    m_station->applyServerChanges();
    if (m_savedResNr != 0) {
        checkTypedValues(step);
        m_savedResNr = 0;
    }
    for (int resNr : members()) {
        checkReservation(resNr);
        const QString found = m_oracle->mismatch(resNr);
        if (!found.isEmpty())
            m_failures << QStringLiteral("reservation %1: %2").arg(resNr).arg(found);
    }
    checkPaymentTexts();
    checkGuests();
    for (auto it = m_cancelled.cbegin(); it != m_cancelled.cend(); ++it) {
        if (m_oracle->payments(it.key()) != it.value())
            m_failures << QStringLiteral("cancelled member %1 paid %2, %3 when cancelled")
                              .arg(it.key())
                              .arg(clMoneyOracle::text(m_oracle->payments(it.key())), clMoneyOracle::text(it.value()));
    }
    QStringList asked;
    for (const clMessageQuestion &question : m_station->answers().shown().mid(m_questionsOfStep))
        asked << question.text;
    QVERIFY2(m_failures.isEmpty(),
             qPrintable(step + ": " + m_failures.join("; ") + "\nasked in the step: " + asked.join(" | ")));
    // A word is in the remark of the reservation it was saved with (a part
    // split off later copies it); a word not saved is nowhere.
    // Each remark read alone: a cancellation's line holds a "|".
    const QStringList numbers = m_station
                                    ->serverValue("SELECT group_concat(res_nr) FROM treservation WHERE id_parent=?",
                                                  {m_groupId})
                                    .toString()
                                    .split(',', Qt::SkipEmptyParts);
    for (const QString &number : numbers) {
        const QString remark =
            m_station->serverValue("SELECT IFNULL(bemerkung, '') FROM treservation WHERE res_nr=?", {number}).toString();
        const QString entry = number + ": " + remark;
        for (const QString &word : m_droppedWords + m_pendingWords)
            QVERIFY2(!remark.contains(word), qPrintable(QStringLiteral("%1: unsaved %2 in %3").arg(step, word, entry)));
        for (const QString &word : m_confirmedWords.value(number.toInt()))
            QVERIFY2(remark.contains(word), qPrintable(QStringLiteral("%1: %2 not in %3").arg(step, word, entry)));
    }
    QVERIFY2(serverPayments() == clDecimalString::roundDefault(m_confirmed),
             qPrintable(QStringLiteral("%1: payments %2, confirmed %3: %4")
                            .arg(step, serverPayments(), clDecimalString::roundDefault(m_confirmed),
                                 m_station
                                     ->serverValue("SELECT group_concat(res_nr || ' ' || betrag || ' ' || IFNULL(text,"
                                                   " '') || ' ' || IFNULL(id_zahlungsart, 0), ', ') FROM tzahlung"
                                                   " JOIN treservation ON id_reservation=reservation_id"
                                                   " WHERE id_parent=?",
                                                   {m_groupId})
                                     .toString())));
}

// A person removed since has no price to compare.
void tst_receptionistwalk::checkTypedValues(const QString &step)
{
    for (auto it = m_savedPrices.cbegin(); it != m_savedPrices.cend(); ++it) {
        const QVariant stored = m_station->serverValue("SELECT preis FROM tperson WHERE person_id=?", {it.key()});
        QVERIFY2(!stored.isValid() || stored.toString() == it.value(),
                 qPrintable(QStringLiteral("%1: price %2 stored, %3 typed").arg(step, stored.toString(), it.value())));
    }
    for (auto it = m_savedQuantities.cbegin(); it != m_savedQuantities.cend(); ++it) {
        const QString stored = m_station
                                   ->serverValue("SELECT anzahl FROM tzusatz_x_reservation JOIN treservation"
                                                 " ON id_reservation=reservation_id"
                                                 " WHERE res_nr=? AND id_zusatzleistung=?",
                                                 {m_savedResNr, it.key()})
                                   .toString();
        QVERIFY2(clMoneyOracle::cents(stored) == clMoneyOracle::cents(it.value()),
                 qPrintable(QStringLiteral("%1: quantity %2 stored, %3 typed").arg(step, stored, it.value())));
    }
    m_savedPrices.clear();
    m_savedQuantities.clear();
}

QTEST_MAIN(tst_receptionistwalk)
#include "tst_receptionistwalk.moc"

