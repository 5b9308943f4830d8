#include "DlgEditReservation.h"
#include "DlgGroupingReservationBase.h"
#include "FaultInjector.h"
#include "ReservationGroupModel.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clDB.h"
#include "clDateEditWithPopup.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clMoneyOracle.h"
#include "clReplayStation.h"
#include "clTestSeeds.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

// A receptionist's afternoon drawn from a seed: the editor with its group
// dialog on a group of two reservations, and the desk's actions on them in
// random order: persons removed, persons split off into the group, prices
// and extras' quantities typed over the ones shown, stays changed and moved
// across nights of other bed and breakfast prices, a price typed and then a
// person removed in the background, "Bezahlt", group payments, payments of
// a second station, the group's repricing, member switches, Ok, Close with
// Yes or No, some of them on a slow server. Every walk takes every kind of
// action at least once.
//
// After every step the server's rows are held against a model in whole
// cents of its own (clMoneyOracle, from the server's rows and price tables):
// each member's stored net and paid mark are those its persons, nightly
// prices, extras and payments call for; no person's price changes but by a
// save the walk confirmed or by a repricing; a group payment fills the
// members' dues in the table's order; the group's payments are exactly those
// the walk confirmed (each once, none of those dropped at a close); a saved
// reservation's net is the one the editor showed, its prices and quantities
// the ones typed. The same seed walks the same way: a failing seed is named
// and can be walked again alone.
//
// CI walks the first few seeds; SELVARIN_SEEDS=<count> walks seeds 1 to
// count by hand, SELVARIN_SEED=<seed> one seed alone.
class tst_receptionistwalk : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void walk_data();
    void walk();

private:
    enum Action { RemovePerson, SplitPerson, TypePrice, TypeQuantity, ChangeStay, TypeRemark, Bezahlt,
                  GroupPaid, SwitchMember, Ok, CloseYes, CloseNo, MoveStay, PriceThenRemoval,
                  SecondStationPays, GroupReprice, ActionCount };

    void act(Action action);
    void open(int resNr);
    QList<int> members() const;
    int serverPersons(int resNr) const;
    QString serverPayments() const;
    QString amount(int low, int high);
    void clickPersonRow(int row);
    void removePerson();
    void splitPerson();
    void typePrice();
    void typePriceOf(int row, const QString &typed);
    void typeQuantity();
    void changeStay();
    void typeRemark();
    void confirmPending(int resNr, const QString &net);
    void dropPending();
    void bezahlt();
    void groupPaid();
    void switchMember();
    void close(bool viaOk, int answer);
    void moveStay();
    void priceThenRemoval();
    void secondStationPays();
    void payAsSecondStation(int resNr, const QString &amount, bool learnNow = true);
    void groupReprice();
    void checkInvariants(const QString &step);
    void checkTypedValues(const QString &step);
    // The amount the model books: the one typed, or the dues as they stand
    // when the program asked with them (asked) and was answered Yes.
    QString checkGroupShares(const QString &text, const QString &amount, bool asked);
    void checkModelPrices(const QString &step);
    // Nights of other bed and breakfast prices among the walk's days.
    void setUpPriceBoundaries();
    QList<Action> plan();
    QString groupOpen();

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
    int m_words = 0;
    // The reservation an Ok or Close-Yes stored, with the net it showed.
    int m_savedResNr = 0;
    QString m_savedNet;
    // Prices typed for persons and quantities typed for extras of the
    // editor's reservation, by their numbers; those of the last save.
    QMap<int, QString> m_typedPrices;
    QMap<int, QString> m_typedQuantities;
    QMap<int, QString> m_savedPrices;
    QMap<int, QString> m_savedQuantities;
    // The model's price of every person the server holds, by its number, and
    // the reservations whose prices a confirmed save or a repricing may have
    // changed in this step.
    QMap<int, QString> m_modelPrices;
    QSet<int> m_repriced;
    // Whether a group payment of this walk met a table whose dues another
    // station had changed.
    bool m_staleDuesMet = false;
    // What a group payment went wrong in, found while the step ran.
    QStringList m_shareFailures;
    int m_payments = 0;
    std::unique_ptr<clMoneyOracle> m_oracle;
};

void tst_receptionistwalk::init()
{
    clEditorTestCase::init();
    m_station->faults().clear();
    m_station->answers().defaultAnswer = QMessageBox::Ok;
    if (!m_oracle) {
        m_oracle = std::make_unique<clMoneyOracle>(*m_station);
        setUpPriceBoundaries();
    }
}

// Beds cost five cents more on the walk's odd days, where a mean of two
// nights does not end in cents; breakfast costs 7.50 from its third day on
// and 6.50 before.
void tst_receptionistwalk::setUpPriceBoundaries()
{
    const auto execBoth = [this](const QString &sql, const QVariantList &values) {
        QVERIFY(m_station->serverExec(sql, values));
        QVERIFY(db()->ExecSQL(sql, values));
    };
    const QDate first = m_station->firstDay().addDays(20);
    const QVariant group = db()->QueryValue("SELECT id_preis_gr FROM tdatum WHERE datum=?", {dateKeyText(first).toInt()});
    execBoth("INSERT OR REPLACE INTO tpreis (id_preis_gr, id_preiskat, belegung, id_alterskat, preis)"
             " SELECT 9903, id_preiskat, belegung, id_alterskat, printf('%.2f', preis + 0.05)"
             " FROM tpreis WHERE id_preis_gr=?",
             {group});
    const QVariant breakfast = m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='BF'");
    const auto breakfastGroup = [&](const char *price) {
        return m_station->serverValue("SELECT id_zusatz_gr FROM tzusatz_preis WHERE id_zusatzleistung=? AND preis=?",
                                      {breakfast, price});
    };
    const QVariant standard = breakfastGroup("6.50");
    const QVariant summer = breakfastGroup("7.50");
    for (int day = 0; day < 10; ++day) {
        const int date = dateKeyText(first.addDays(day)).toInt();
        execBoth("UPDATE tdatum SET id_preis_gr=?, id_zusatz_gr=? WHERE datum=?",
                 {day % 2 ? QVariant(9903) : group, day >= 2 ? summer : standard, date});
    }
}

// Every kind of action once, in the seed's order, then as many drawn freely.
// A price typed before a removal needs two persons on the member shown: the
// first one comes before any person is removed or split off.
QList<tst_receptionistwalk::Action> tst_receptionistwalk::plan()
{
    QList<Action> actions;
    for (int action = 0; action < int(ActionCount); ++action)
        actions.insert(int(m_random.bounded(actions.size() + 1)), Action(action));
    for (int step = 0; step < 8; ++step)
        actions << Action(m_random.bounded(int(ActionCount)));
    const int typedThenRemoved = actions.indexOf(PriceThenRemoval);
    for (int k = 0; k < typedThenRemoved; ++k) {
        if (actions.at(k) == RemovePerson || actions.at(k) == SplitPerson) {
            actions.swapItemsAt(k, typedThenRemoved);
            break;
        }
    }
    return actions;
}

void tst_receptionistwalk::cleanup()
{
    clEditorTestCase::cleanup();
    m_editor = nullptr;
    m_station->faults().clear();
    m_station->faults().ignoreCrossChangeHold(false);
    m_station->applyServerChanges();
    for (int resNr : members())
        db()->StornoReservation(resNr, "walk", db()->GetReservation(resNr).value("last_update").toString());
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
    m_random.seed(seed);
    // Every walk books the first four beds from the same day; the last
    // walk's group was cancelled when it ended.
    const int day = 20;
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict head = m_station->newRecord(0, 2, day, 2, guest);
    const int headNr = db()->UpdateReservation(head, 0);
    QVERIFY(headNr > 0);
    m_groupId = db()->GetReservation(headNr).value("reservation_id");
    clReservationDict other = m_station->newRecord(2, 2, day, 2, guest);
    other.insert("id_parent", m_groupId);
    QVERIFY(db()->UpdateReservation(other, 0) > 0);
    head = db()->GetReservation(headNr);
    head.insert("id_parent", m_groupId);
    QCOMPARE(db()->UpdateReservation(head, 0), headNr);
    m_confirmed = m_pending = "0";
    m_savedResNr = 0;
    m_pendingWords.clear();
    m_confirmedWords.clear();
    m_droppedWords.clear();
    m_modelPrices.clear();
    m_repriced.clear();
    m_shareFailures.clear();
    m_staleDuesMet = false;
    open(headNr);
    QVERIFY(m_editor);
    checkModelPrices(QString());

    QStringList steps;
    for (const Action action : plan()) {
        const bool slow = m_random.bounded(4) == 0;
        if (slow)
            m_station->faults().delayAnswer(250, 1, "updatereservation.php");
        steps << QStringLiteral("%1%2").arg(action).arg(slow ? "s" : "");
        act(action);
        if (QTest::currentTestFailed())
            break;
        checkInvariants(steps.join(' '));
        if (QTest::currentTestFailed())
            break;
    }
    if (QTest::currentTestFailed())
        qWarning("seed %u, steps %s", seed, qPrintable(steps.join(' ')));
}

void tst_receptionistwalk::act(Action action)
{
    switch (action) {
    case RemovePerson:
        removePerson();
        break;
    case SplitPerson:
        splitPerson();
        break;
    case TypePrice:
        typePrice();
        break;
    case TypeQuantity:
        typeQuantity();
        break;
    case ChangeStay:
        changeStay();
        break;
    case TypeRemark:
        typeRemark();
        break;
    case Bezahlt:
        bezahlt();
        break;
    case GroupPaid:
        groupPaid();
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
        moveStay();
        break;
    case PriceThenRemoval:
        priceThenRemoval();
        break;
    case SecondStationPays:
        secondStationPays();
        break;
    case GroupReprice:
        groupReprice();
        break;
    case CloseNo:
    case ActionCount:
        close(false, QMessageBox::No);
        break;
    }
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

void tst_receptionistwalk::removePerson()
{
    ReservationPersonenView *view = m_editor->personsTable();
    const int rows = view->model()->rowCount();
    if (rows < 2)
        return;
    view->setFocus();
    view->setCurrentIndex(view->model()->index(int(m_random.bounded(rows)), 0));
    QTest::keyClicks(view, "-");
    // The removal is saved in the background and shown when it is stored.
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), rows - 1, 20000);
}

// The split is chosen from the person's menu, as the user does it.
void tst_receptionistwalk::splitPerson()
{
    ReservationPersonenView *view = m_editor->personsTable();
    const int rows = view->model()->rowCount();
    if (rows < 2)
        return;
    // The part split off takes its person and its share of the extras.
    m_typedPrices.clear();
    m_typedQuantities.clear();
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
}

// Clicked into, the price shown is replaced by the one typed.
void tst_receptionistwalk::typePrice()
{
    typePriceOf(int(m_random.bounded(m_editor->personsTable()->model()->rowCount())), amount(15, 35));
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
    if (personId > 0)
        m_typedPrices.insert(personId, typed);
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
    const QString typed = QString::number(1 + m_random.bounded(4)) + (m_random.bounded(2) ? ".5" : "");
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    const QString j = QString::number(row);
    QTRY_COMPARE(m_editor->reservationRecord().value("z_anzahl" + j).toString(), typed);
    m_typedQuantities.insert(m_editor->reservationRecord().value("zusatzleistung_id" + j).toInt(), typed);
}

// A changed stay prices the persons again.
void tst_receptionistwalk::changeStay()
{
    m_typedPrices.clear();
    auto *nights = m_editor->findChild<QSpinBox *>("spinBoxDuration");
    nights->setFocus();
    nights->selectAll();
    QTest::keyClicks(nights, QString::number(1 + m_random.bounded(3)));
    QTest::keyClick(nights, Qt::Key_Tab);
}

// Each word typed is a word of its own.
void tst_receptionistwalk::typeRemark()
{
    const QString word = QStringLiteral("w%1x").arg(++m_words);
    clEditorDriver::typeRemark(m_editor, QLatin1Char(' ') + word);
    m_pendingWords << word;
}

void tst_receptionistwalk::confirmPending(int resNr, const QString &net)
{
    m_repriced << resNr;
    m_confirmed = clDecimalString::add(m_confirmed, m_pending);
    m_pending = "0";
    m_confirmedWords[resNr] << m_pendingWords;
    m_pendingWords.clear();
    m_savedResNr = resNr;
    m_savedNet = net;
    m_savedPrices = m_typedPrices;
    m_savedQuantities = m_typedQuantities;
    m_typedPrices.clear();
    m_typedQuantities.clear();
}

void tst_receptionistwalk::dropPending()
{
    m_pending = "0";
    m_droppedWords << m_pendingWords;
    m_pendingWords.clear();
    m_typedPrices.clear();
    m_typedQuantities.clear();
}

void tst_receptionistwalk::bezahlt()
{
    const QString open = m_editor->openAmount();
    m_editor->findChild<QComboBox *>("comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    QTest::mouseClick(m_editor->findChild<QPushButton *>("pushButtonPreiseBezahlt"), Qt::LeftButton);
    // An amount paid over is booked back the same way.
    if (!clDecimalString::isZero(open, true))
        m_pending = clDecimalString::add(m_pending, open);
}

// The editor's own changes are saved first, then the amount is spread. Now
// and then, and always after another station's payment, the amount covers
// what the whole group owes.
void tst_receptionistwalk::groupPaid()
{
    DlgGroupingReservationBase *dialog = m_editor->groupingDialog();
    // Since the dialog listed the group, another station paid half of what
    // the first member in the table owes; the amount then covers the whole
    // group. So that this member is not also the last that owes (which
    // takes the rest anyway), the other station first books a payment back
    // on every member that owes nothing. The replica learns of the half with
    // the update pass the payment waits for; where the editor shows that
    // member with changes of its own, at once, and the editor's save then
    // stores over the other station's change. The first group payment of a
    // walk always meets such a table, and drops the editor's changes (a save
    // would list the group again): the dues it spreads by are the ones the
    // table showed before the other station paid. Later ones meet it now
    // and then.
    const int shown = m_editor->reservationNumber();
    const bool modified = m_editor->isModified();
    const bool firstStale = !m_staleDuesMet;
    const bool staleTable = firstStale || m_random.bounded(2) == 0;
    const bool dropChanges = firstStale && modified;
    ReservationGroupModel *model = dialog->groupModel();
    QList<int> order;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->status(row) != 5)
            order << model->resNr(row);
    }
    bool shownPaidElsewhere = false;
    for (int resNr : qAsConst(order)) {
        if (staleTable && m_oracle->of(resNr).open() < 2) {
            payAsSecondStation(resNr, "-" + amount(5, 14));
            shownPaidElsewhere = shownPaidElsewhere || resNr == shown;
        }
    }
    QList<QPair<int, qint64>> owing;
    for (int resNr : qAsConst(order)) {
        const qint64 open = m_oracle->of(resNr).open();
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
    const QString paid = paidElsewhere != 0 || m_random.bounded(3) == 0
                             ? clDecimalString::add(groupOpen(), amount(0, 20))
                             : amount(5, 90);
    if (paidElsewhere != 0)
        payAsSecondStation(paidElsewhere, clMoneyOracle::text(half), paidElsewhere == shown && modified && !dropChanges);
    if (clDecimalString::isZero(paid) || paid.startsWith('-'))
        return;
    const QString text = QStringLiteral("group %1").arg(++m_payments);
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    dialog->lineEditText()->setText(text);
    QLineEdit *field = dialog->lineEditAmount();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, paid);
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"),
                                        dropChanges ? QMessageBox::No : QMessageBox::Yes);
    // A typed amount over dues that moved while it waited is booked only as
    // those dues, on the user's word.
    const QString movedDues = DlgGroupingReservationBase::tr(
                                  "The group's due changed to %1 while the payment waited; %2 was shown.\n\nBook %1?")
                                  .section(QStringLiteral("%1"), 0, 0);
    m_station->answers().answers.insert(movedDues, QMessageBox::Yes);
    const int questionsBefore = m_station->answers().shown().size();
    const QString net = m_editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text();
    m_station->faults().ignoreCrossChangeHold(shownPaidElsewhere && modified && !dropChanges);
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonPaid"), Qt::LeftButton);
    bool asked = false;
    for (const clMessageQuestion &question : m_station->answers().shown().mid(questionsBefore))
        asked = asked || question.text.startsWith(movedDues);
    m_station->faults().ignoreCrossChangeHold(false);
    if (modified && !m_editor->isModified()) {
        if (dropChanges)
            dropPending();
        else
            confirmPending(shown, net);
    }
    if (!m_editor->isModified())
        m_confirmed = clDecimalString::add(m_confirmed, checkGroupShares(text, paid, asked));
}

// What the group owes now, by the model.
QString tst_receptionistwalk::groupOpen()
{
    m_station->applyServerChanges();
    qint64 open = 0;
    for (int resNr : members())
        open += qMax<qint64>(0, m_oracle->of(resNr).open());
    return clMoneyOracle::text(open);
}

// Each member's share of the payment against the model: the members with
// something open, in the table's order, take their dues (as the model
// computes them when the payment was spread) until the amount is used up,
// the last of them the rest; with nothing open the last member takes all.
QString tst_receptionistwalk::checkGroupShares(const QString &text, const QString &typed, bool asked)
{
    ReservationGroupModel *model = m_editor->groupingDialog()->groupModel();
    QList<int> order;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->status(row) != 5)
            order << model->resNr(row);
    }
    QList<QPair<int, qint64>> dues;
    QMap<int, qint64> shares;
    for (int resNr : qAsConst(order)) {
        shares.insert(resNr, m_oracle->paidWithText(resNr, text));
        const qint64 due = m_oracle->of(resNr).open() + shares.value(resNr);
        if (due > 0)
            dues << qMakePair(resNr, due);
    }
    if (dues.isEmpty() && !order.isEmpty())
        dues << qMakePair(order.last(), qint64(0));
    qint64 open = 0;
    for (const auto &due : qAsConst(dues))
        open += due.second;
    const QString amount = asked ? clMoneyOracle::text(open) : typed;
    qint64 rest = clMoneyOracle::cents(amount);
    for (int k = 0; k < dues.size(); ++k) {
        const bool last = k == dues.size() - 1;
        const qint64 share = !last && rest >= dues.at(k).second ? dues.at(k).second : rest;
        rest -= share;
        const int resNr = dues.at(k).first;
        if (shares.value(resNr) != share)
            m_shareFailures << QStringLiteral("%1 of %2 paid to %3, model %4")
                                   .arg(clMoneyOracle::text(shares.value(resNr)), amount)
                                   .arg(resNr)
                                   .arg(clMoneyOracle::text(share));
        shares.remove(resNr);
    }
    for (auto it = shares.cbegin(); it != shares.cend(); ++it) {
        if (it.value() != 0)
            m_shareFailures << QStringLiteral("%1 of %2 paid to %3, which owed nothing")
                                   .arg(clMoneyOracle::text(it.value()), amount)
                                   .arg(it.key());
    }
    return amount;
}

void tst_receptionistwalk::switchMember()
{
    const QList<int> group = members();
    DlgGroupingReservationBase *dialog = m_editor->groupingDialog();
    const int target = group.at(int(m_random.bounded(group.size())));
    const QModelIndex cell = dialog->groupModel()->indexOfResNr(target);
    if (!cell.isValid())
        return;
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    const bool modified = m_editor->isModified();
    const QString net = m_editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text();
    const int shown = m_editor->reservationNumber();
    QTableView *table = dialog->tableViewReservationGroup();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    // The member shown is loaded again too, after the same question.
    if (modified && m_editor->reservationNumber() == target && !m_editor->isModified())
        confirmPending(shown, net);
}

// Ok, or Close answered Yes or No; the walk goes on in a new editor of a
// member of the group.
void tst_receptionistwalk::close(bool viaOk, int answer)
{
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), answer);
    const bool modified = m_editor->isModified();
    const QString net = m_editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text();
    const int shown = m_editor->reservationNumber();
    QTest::mouseClick(m_editor->findChild<QPushButton *>(viaOk ? "pushButtonOk" : "pushButtonClose"),
                      Qt::LeftButton);
    if (m_editor->isVisible())
        return;
    if (modified && (viaOk || answer == QMessageBox::Yes))
        confirmPending(shown, net);
    else
        dropPending();
    const QList<int> group = members();
    open(group.at(int(m_random.bounded(group.size()))));
}

// The arrival moves by one to three days, across nights of other prices;
// the nights stay.
void tst_receptionistwalk::moveStay()
{
    auto *arrival = m_editor->findChild<clDateEditWithPopup *>("dateEditArrival");
    QVERIFY(arrival);
    const QDate first = m_station->firstDay().addDays(20);
    const QDate target = first.addDays(int(m_random.bounded(4)));
    arrival->setDate(target == arrival->date() ? target.addDays(1) : target);
}

// A price typed for one person, not saved, then another person removed,
// which is stored at once: the removal stores the typed price nowhere.
void tst_receptionistwalk::priceThenRemoval()
{
    if (m_editor->personsTable()->model()->rowCount() < 2)
        return;
    typePrice();
    const int typedRow = m_editor->selectedPersonRow();
    ReservationPersonenView *view = m_editor->personsTable();
    const int rows = view->model()->rowCount();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(typedRow == 0 ? 1 : 0, 0));
    QTest::keyClicks(view, "-");
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), rows - 1, 20000);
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

// With the mark as the model gives it; the replica learns of it at once
// or with the next update pass.
void tst_receptionistwalk::payAsSecondStation(int resNr, const QString &amount, bool learnNow)
{
    m_station->applyServerChanges();
    const clMoneyOracle::Amounts before = m_oracle->of(resNr);
    clDict record = m_station->withPayment(db()->GetReservation(resNr), amount,
                                           QStringLiteral("desk2 %1").arg(++m_payments));
    record.insert("bezahlt", before.open() - clMoneyOracle::cents(amount) <= 0 ? 1 : 0);
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", record)));
    if (learnNow)
        m_station->applyServerChanges();
    m_confirmed = clDecimalString::add(m_confirmed, amount);
}

// "Recalculate all prices" of the group; the editor's changes are saved
// first.
void tst_receptionistwalk::groupReprice()
{
    DlgGroupingReservationBase *dialog = m_editor->groupingDialog();
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    m_station->answers().answers.insert("RepriceGroupQuestion", QMessageBox::Yes);
    const bool modified = m_editor->isModified();
    const QString net = m_editor->findChild<QLineEdit *>("lineEditPreiseNetto")->text();
    const int shown = m_editor->reservationNumber();
    QTimer::singleShot(0, dialog, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->text() == DlgGroupingReservationBase::tr("Recalculate all prices") && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                return;
            }
        }
        menu->close();
    });
    QTableView *table = dialog->tableViewReservationGroup();
    const QPoint position = table->visualRect(dialog->groupModel()->indexOfResNr(shown)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, position, table->viewport()->mapToGlobal(position));
    QApplication::sendEvent(table->viewport(), &click);
    if (modified && !m_editor->isModified())
        confirmPending(shown, net);
    for (int resNr : members())
        m_repriced << resNr;
    // The saved net is the repriced one now.
    m_savedResNr = 0;
}

// Every person's price on the server is the model's, but where a confirmed
// save or a repricing set it; the model then takes the server's.
void tst_receptionistwalk::checkModelPrices(const QString &step)
{
    const QString rows = m_station
                             ->serverValue("SELECT group_concat(t.res_nr || ':' || p.person_id || ':' || p.preis, '|')"
                                           " FROM tperson p JOIN treservation t ON p.id_reservation=t.reservation_id"
                                           " WHERE t.id_parent=? AND t.status<>5",
                                           {m_groupId})
                             .toString();
    QMap<int, QString> prices;
    for (const QString &row : rows.split('|', Qt::SkipEmptyParts)) {
        const int resNr = row.section(':', 0, 0).toInt();
        const int person = row.section(':', 1, 1).toInt();
        const QString price = row.section(':', 2);
        prices.insert(person, price);
        if (m_repriced.contains(resNr) || !m_modelPrices.contains(person))
            continue;
        QVERIFY2(clMoneyOracle::cents(price) == clMoneyOracle::cents(m_modelPrices.value(person)),
                 qPrintable(QStringLiteral("%1: person %2 of %3 stored at %4, model %5")
                                .arg(step).arg(person).arg(resNr).arg(price, m_modelPrices.value(person))));
    }
    m_modelPrices = prices;
    m_repriced.clear();
}

void tst_receptionistwalk::checkInvariants(const QString &step)
{
    // Removals still saved in the background end first.
    QTRY_COMPARE_WITH_TIMEOUT(m_editor->personsTable()->model()->rowCount(),
                              serverPersons(m_editor->reservationNumber()), 20000);
    m_station->applyServerChanges();
    for (int resNr : members()) {
        const QString found = m_oracle->mismatch(resNr);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1: reservation %2: %3").arg(step).arg(resNr).arg(found)));
    }
    QVERIFY2(m_shareFailures.isEmpty(), qPrintable(step + ": " + m_shareFailures.join("; ")));
    checkModelPrices(step);
    // A word is in the remark of the reservation it was saved with (a part
    // split off later copies it); a word not saved is nowhere.
    const QString remarks = m_station
                                ->serverValue("SELECT group_concat(res_nr || ':' || bemerkung, '|') FROM treservation"
                                              " WHERE id_parent=?",
                                              {m_groupId})
                                .toString();
    for (const QString &entry : remarks.split('|', Qt::SkipEmptyParts)) {
        const int resNr = entry.section(':', 0, 0).toInt();
        const QString remark = entry.section(':', 1);
        for (const QString &word : m_droppedWords + m_pendingWords)
            QVERIFY2(!remark.contains(word), qPrintable(QStringLiteral("%1: unsaved %2 in %3").arg(step, word, entry)));
        for (const QString &word : m_confirmedWords.value(resNr))
            QVERIFY2(remark.contains(word), qPrintable(QStringLiteral("%1: %2 not in %3").arg(step, word, entry)));
    }
    QVERIFY2(serverPayments() == clDecimalString::roundDefault(m_confirmed),
             qPrintable(QStringLiteral("%1: payments %2, confirmed %3")
                            .arg(step, serverPayments(), clDecimalString::roundDefault(m_confirmed))));
    if (m_savedResNr != 0) {
        const QString stored =
            m_station->serverValue("SELECT netto FROM treservation WHERE res_nr=?", {m_savedResNr}).toString();
        QVERIFY2(clDecimalString::roundDefault(stored) == clDecimalString::roundDefault(m_savedNet),
                 qPrintable(QStringLiteral("%1: net %2 stored, %3 shown").arg(step, stored, m_savedNet)));
        checkTypedValues(step);
        m_savedResNr = 0;
    }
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
        QVERIFY2(stored == it.value(),
                 qPrintable(QStringLiteral("%1: quantity %2 stored, %3 typed").arg(step, stored, it.value())));
    }
    m_savedPrices.clear();
    m_savedQuantities.clear();
}

QTEST_MAIN(tst_receptionistwalk)
#include "tst_receptionistwalk.moc"
