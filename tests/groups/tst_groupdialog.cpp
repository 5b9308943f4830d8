#include "DlgChargeCard.h"
#include "DlgEditReservation.h"
#include "DlgGroupingReservation.h"
#include "DlgGroupingReservationQuer.h"
#include "DlgInput.h"
#include "RequestJournal.h"
#include "FaultInjector.h"
#include "ReservationGroupModel.h"
#include "ReservationPersonenView.h"
#include "clAnswerScript.h"
#include "clRemoteDB.h"
#include "clDB.h"
#include "clDateTyping.h"
#include "clDecimalString.h"
#include "clEditorDriver.h"
#include "clEditorTestCase.h"
#include "clMoneyOracle.h"
#include "clPdfReader.h"
#include "clReplayStation.h"
#include "clTestProbes.h"
#include "clTestUser.h"
#include "modalDialogs.h"
#include "moCommon.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>
#include <QWheelEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QtTest>

namespace {

// The logged-in user, who loses the right to save for one save.
class clSaveRefusingUser : public clTestUser
{
public:
    clSaveRefusingUser(const clUserIdentity &user, int refusedSave)
        : clTestUser(user.GetUserId(), user.GetUserName())
        , m_refusedSave(refusedSave)
    {
        pwdCrypt = user.GetPwdCrypt();
    }

    bool CheckPrivilege(const QString &right) override
    {
        if (right == QLatin1String("SaveResGuest") && ++m_saves == m_refusedSave)
            return false;
        return clTestUser::CheckPrivilege(right);
    }

private:
    int m_refusedSave;
    int m_saves = 0;
};

} // namespace

// The group dialog as a user meets it: a member of a group opened in the
// real editor against the local booking server, the dialog beside it
// clicked, and the server's rows showing what the group actions stored.
// Each group has three members of one person for two nights (40.00 each),
// arriving a day apart on beds of their own.
class tst_groupdialog : public clEditorTestCase
{
    Q_OBJECT

private slots:
    void init() override;
    void cleanup() override;

    void tableFollowsTheEditor_data();
    void tableFollowsTheEditor();
    void editorAndTableOpenBelowTheMenu_data();
    void editorAndTableOpenBelowTheMenu();
    void groupPaymentIsSpreadOverTheMembers_data();
    void groupPaymentIsSpreadOverTheMembers();
    void typedAmountReplacesTheDue_data();
    void typedAmountReplacesTheDue();
    void typedAmountStaysWhileTheEditorChangesTheDue();
    void unsavedMemberPaymentIsReported();
    void vanishedMemberKeepsItsShare();
    void paymentRefusedBeforeAnythingIsWritten_data();
    void paymentRefusedBeforeAnythingIsWritten();
    void paidTakesTheAmountInTheUsersForm_data();
    void paidTakesTheAmountInTheUsersForm();
    void checkInAndOutOfAllMembers();
    void cancellingTheWholeGroupClosesTheEditor();
    void cardChargeIsSpreadOverTheMembers();
    void cardChargeOverDuesThatDroppedIsReported_data();
    void cardChargeOverDuesThatDroppedIsReported();
    void cardChargeAsksTheEditorsRights_data();
    void cardChargeAsksTheEditorsRights();
    void cardChargeOverAMemberCombinedAway_data();
    void cardChargeOverAMemberCombinedAway();
    void cardChargedBeforeAMemberWasCombinedAway_data();
    void cardChargedBeforeAMemberWasCombinedAway();
    void cardChargeIsBookedWithTheChosenType_data();
    void cardChargeIsBookedWithTheChosenType();
    void paidMarkFollowsTheMoney_data();
    void paidMarkFollowsTheMoney();
    void secondPaidClickWhileTheServerIsSlowBooksOnce();
    void memberSwitchWaitsForTheRemoval();
    void groupPaymentReadsTheDuesAfresh_data();
    void groupPaymentReadsTheDuesAfresh();
    void dueOfAMemberAcrossABreakfastPriceChange();
    void editorOffersPaidForWhatIsLeft_data();
    void editorOffersPaidForWhatIsLeft();
    void memberRowShowsTheEditorsUnsavedFigures_data();
    void memberRowShowsTheEditorsUnsavedFigures();
    void cancelledMemberMovesNoMoney_data();
    void cancelledMemberMovesNoMoney();
    void paymentAnotherDeskBookedIsNotBookedAgain_data();
    void paymentAnotherDeskBookedIsNotBookedAgain();
    void movedCreditPrintsAsMoved_data();
    void movedCreditPrintsAsMoved();

private:
    // The two records stored as a group headed by the first; their numbers,
    // none when a save failed.
    QList<int> storeGroupOfTwo(clReservationDict head, clReservationDict other);
    // The group's first member in the editor and the group dialog beside it
    // with the first payment type chosen; null when either is missing.
    DlgGroupingReservationBase *payingDialog(const QList<int> &group);
    DlgGroupingReservationBase *groupDialog(DlgEditReservation *editor) const;
    int currentResNr(DlgGroupingReservationBase *dialog) const;
    void clickRow(DlgGroupingReservationBase *dialog, int resNr);
    QString serverPayments(int resNr, const QString &text);
    int serverStatus(int resNr);
    int serverStatusOf(int resNr, const char *column);
    QStringList lockedOf(const QList<int> &numbers);
    void storeCard(int resNr);
    int singleReservation(int dayOffset, int persons, const QString &payment = QString());
    QString serverOpen(int resNr);
    bool setBreakfastGroups(int dayOffset, const QStringList &prices);
    static void chargeInDialog(QWidget *dialog, const QString &amount);
    // The payments list the server prints for the window, in English.
    clPdfTable printedPayments(qint64 from, qint64 to);
    // The first person's price typed in the person panel and left with Tab;
    // false when the field could not be entered.
    static bool typeFirstPersonPrice(DlgEditReservation *editor, const QString &typed);
    template <class Widget>
    static Widget *field(QWidget *parent, const char *name)
    {
        return parent->findChild<Widget *>(QLatin1String(name));
    }
};

void tst_groupdialog::init()
{
    clEditorTestCase::init();
    moCommon::instance()->SetShowEditResGroupingLandscape(false);
}


QList<int> tst_groupdialog::storeGroupOfTwo(clReservationDict head, clReservationDict other)
{
    const int first = db()->UpdateReservation(head, 0);
    if (first <= 0)
        return {};
    const QVariant parent = db()->GetReservation(first).value("reservation_id");
    other.insert("id_parent", parent);
    const int second = db()->UpdateReservation(other, 0);
    head = db()->GetReservation(first);
    head.insert("id_parent", parent);
    if (second <= 0 || db()->UpdateReservation(head, 0) != first)
        return {};
    return {first, second};
}

DlgGroupingReservationBase *tst_groupdialog::payingDialog(const QList<int> &group)
{
    if (group.size() != 3)
        return nullptr;
    DlgGroupingReservationBase *dialog = groupDialog(m_editors->open(group.at(0)));
    if (dialog)
        dialog->comboBoxPaymentType()->setCurrentIndex(0);
    return dialog;
}

DlgGroupingReservationBase *tst_groupdialog::groupDialog(DlgEditReservation *editor) const
{
    return editor ? editor->groupingDialog() : nullptr;
}

int tst_groupdialog::currentResNr(DlgGroupingReservationBase *dialog) const
{
    const QModelIndex current = dialog->tableViewReservationGroup()->currentIndex();
    return current.isValid() ? dialog->groupModel()->resNr(current.row()) : 0;
}

void tst_groupdialog::clickRow(DlgGroupingReservationBase *dialog, int resNr)
{
    QTableView *table = dialog->tableViewReservationGroup();
    const QModelIndex cell = dialog->groupModel()->indexOfResNr(resNr);
    QVERIFY(cell.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
}

QString tst_groupdialog::serverPayments(int resNr, const QString &text)
{
    return m_station
        ->serverValue("SELECT group_concat(betrag) FROM tzahlung WHERE text=? AND id_reservation="
                      "(SELECT reservation_id FROM treservation WHERE res_nr=?)",
                      {text, resNr})
        .toString();
}

int tst_groupdialog::serverStatus(int resNr)
{
    return serverStatusOf(resNr, "status");
}

int tst_groupdialog::serverStatusOf(int resNr, const char *column)
{
    return m_station->serverValue(QString("SELECT %1 FROM treservation WHERE res_nr=?").arg(column), {resNr}).toInt();
}

QStringList tst_groupdialog::lockedOf(const QList<int> &numbers)
{
    QStringList locked;
    for (int number : numbers) {
        if (!m_station->lockHolder("treservation", number).isEmpty())
            locked << QString::number(number);
    }
    return locked;
}

void tst_groupdialog::tableFollowsTheEditor_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QSize>("size");
    QTest::newRow("portrait") << false << QSize(350, 682);
    QTest::newRow("landscape") << true << QSize(800, 240);
}

void tst_groupdialog::tableFollowsTheEditor()
{
    QFETCH(bool, landscape);
    QFETCH(QSize, size);
    const QList<int> group = makeGroupOfThree(landscape ? 120 : 110);
    QCOMPARE(group.size(), 3);
    QVERIFY(db()->StornoReservation(group.at(2), "x", db()->GetReservation(group.at(2)).value("last_update").toString()));
    moCommon::instance()->SetShowEditResGroupingLandscape(landscape);

    // A member of a group opens with its group beside it.
    DlgEditReservation *editor = m_editors->open(group.at(1));
    DlgGroupingReservationBase *dialog = groupDialog(editor);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(bool(qobject_cast<DlgGroupingReservationQuer *>(dialog)), landscape);
    QCOMPARE(dialog->minimumSize(), size);
    QVERIFY(dialog->maximumSize().width() >= size.width() && dialog->maximumSize().height() >= size.height());
    auto *toggle = field<QPushButton>(editor, "pushButtonToggleGrouping");
    QCOMPARE(toggle->text(), QString(">"));
    // Beside the editor, which moved away from the screen's edge to make room.
    if (landscape)
        QCOMPARE(dialog->pos(), QPoint(editor->x(), editor->y() - dialog->frameGeometry().height()));
    else
        QCOMPARE(dialog->pos(), QPoint(editor->x() - dialog->frameGeometry().width(), editor->y()));
    QVERIFY(dialog->frameGeometry().intersected(editor->frameGeometry()).isEmpty());

    ReservationGroupModel *model = dialog->groupModel();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->resNr(0), group.at(0));
    QCOMPARE(currentResNr(dialog), group.at(1));
    QCOMPARE(dialog->lineEditOffenGesamt()->text(), QString("80.00"));
    QCOMPARE(dialog->lineEditAmount()->text(), QString("80.00"));
    QCOMPARE(dialog->pushButtonCheckAll()->text(), DlgGroupingReservationBase::tr("Check-in (all)"));
    // The wheel over the payment type chooses nothing.
    QComboBox *types = dialog->comboBoxPaymentType();
    QVERIFY(types->count() > 1);
    types->setCurrentIndex(0);
    QWheelEvent wheel(QPointF(5, 5), QPointF(types->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(types, &wheel);
    QCOMPARE(types->currentIndex(), 0);

    dialog->checkBoxShowAll()->setChecked(true);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(currentResNr(dialog), group.at(1));
    dialog->checkBoxShowAll()->setChecked(false);

    // A click shows that member in the editor.
    clickRow(dialog, group.at(0));
    QCOMPARE(editor->reservationNumber(), group.at(0));
    QCOMPARE(currentResNr(dialog), group.at(0));

    // A switch the user cancels in the save question leaves both where they were.
    clEditorDriver::typeRemark(editor, " laut");
    QVERIFY(editor->isModified());
    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Cancel);
    clickRow(dialog, group.at(1));
    QCOMPARE(editor->reservationNumber(), group.at(0));
    QCOMPARE(currentResNr(dialog), group.at(0));

    // The editor's unsaved figures go into its own row, wherever the cursor is.
    dialog->tableViewReservationGroup()->setCurrentIndex(model->indexOfResNr(group.at(1)));
    field<QSpinBox>(editor, "spinBoxDuration")->setValue(3);
    const int row = model->indexOfResNr(group.at(0)).row();
    QCOMPARE(model->nights(row), 3);
    QCOMPARE(model->nights(1 - row), 2);
    const QString open = field<QLineEdit>(editor, "lineEditPreiseOffen")->text();
    QCOMPARE(model->due(row), open);
    QCOMPARE(dialog->lineEditOffenGesamt()->text(), clDecimalString::add(open, "40.00"));

    // Closing the dialog only hides it; the toggle shows the same one again.
    dialog->close();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(toggle->text(), QString("<"));
    QVERIFY(!toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(groupDialog(editor), dialog);
    QVERIFY(dialog->isVisible());

    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::No);
    editor->close();
    QCOMPARE(lockedOf(group), QStringList());
}

// Each member is due 40.00 less what it paid before; a cancelled member is
// listed when "Show all" is ticked. Only members with something open get an
// entry, filled in table order; what exceeds their dues goes to the last of
// them.
void tst_groupdialog::editorAndTableOpenBelowTheMenu_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("portrait") << false;
    QTest::newRow("landscape") << true;
}

// A member opened with its group dialog: both stand within the screen's
// free area below the main window's menu, which stays reachable.
void tst_groupdialog::editorAndTableOpenBelowTheMenu()
{
    QFETCH(bool, landscape);
    const QList<int> group = makeGroupOfThree(landscape ? 350 : 340);
    QCOMPARE(group.size(), 3);
    moCommon::instance()->SetShowEditResGroupingLandscape(landscape);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("File"));
    main.setGeometry(screen);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const int belowMenu = main.menuBar()->mapToGlobal(QPoint(0, main.menuBar()->height())).y();
    QVERIFY(belowMenu > screen.top());

    DlgEditReservation *editor = m_editors->open(group.at(0));
    DlgGroupingReservationBase *dialog = groupDialog(editor);
    QVERIFY(dialog && dialog->isVisible());
    for (QWidget *window : {static_cast<QWidget *>(editor), static_cast<QWidget *>(dialog)}) {
        const QRect frame = window->frameGeometry();
        QVERIFY2(frame.top() >= belowMenu, qPrintable(QStringLiteral("%1 at y %2, the menu ends at %3")
                                                          .arg(window->metaObject()->className())
                                                          .arg(frame.top())
                                                          .arg(belowMenu)));
        QVERIFY(frame.left() >= screen.left());
    }
    QVERIFY(dialog->frameGeometry().intersected(editor->frameGeometry()).isEmpty());
}

void tst_groupdialog::groupPaymentIsSpreadOverTheMembers_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QStringList>("paidBefore");
    QTest::addColumn<int>("cancelled");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("booked");
    const QStringList none = {"", "", ""};
    QTest::newRow("the total due") << 130 << none << -1 << "120.00" << QStringList{"40.00", "40.00", "40.00"};
    QTest::newRow("more: the latest arrival takes the rest") << 140 << none << -1 << "150.5"
                                                           << QStringList{"40.00", "40.00", "70.50"};
    QTest::newRow("less: the latest arrival goes short first") << 150 << none << -1 << "70"
                                                             << QStringList{"40.00", "30.00", ""};
    QTest::newRow("part paid before") << 10 << QStringList{"30.00", "", ""} << -1 << "30.00"
                                      << QStringList{"10.00", "20.00", ""};
    // The group's due counts the credit of a member paid over, which goes
    // to the others as far as the amount leaves their dues open: the second
    // member's money and the credit moved to it are entries of their own.
    QTest::newRow("over-paid member, the total shown") << 20 << QStringList{"60.00", "", ""} << -1 << "60.00"
                                                       << QStringList{"-20.00", "20.00,20.00", "40.00"};
    QTest::newRow("over-paid member, part of the total") << 380 << QStringList{"60.00", "", ""} << -1 << "30.00"
                                                         << QStringList{"-20.00", "20.00,20.00", "10.00"};
    QTest::newRow("over-paid member, all that is open") << 30 << QStringList{"60.00", "", ""} << -1 << "80.00"
                                                        << QStringList{"", "40.00", "40.00"};
    QTest::newRow("over-paid member, more than is open") << 40 << QStringList{"", "", "60.00"} << -1 << "100.00"
                                                         << QStringList{"40.00", "60.00", ""};
    QTest::newRow("cancelled member listed by show all") << 50 << none << 2 << "100.00"
                                                         << QStringList{"40.00", "60.00", ""};
}

void tst_groupdialog::groupPaymentIsSpreadOverTheMembers()
{
    QFETCH(int, dayOffset);
    QFETCH(QStringList, paidBefore);
    QFETCH(int, cancelled);
    QFETCH(QString, amount);
    QFETCH(QStringList, booked);
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    for (int member = 0; member < 3; ++member) {
        if (paidBefore.at(member).isEmpty())
            continue;
        clReservationDict record = m_station->withPayment(db()->GetReservation(group.at(member)),
                                                          paidBefore.at(member), "Anzahlung");
        QCOMPARE(db()->UpdateReservation(record, 0), group.at(member));
    }
    if (cancelled >= 0)
        QVERIFY(db()->StornoReservation(group.at(cancelled), "x",
                                        db()->GetReservation(group.at(cancelled)).value("last_update").toString()));
    DlgEditReservation *editor = m_editors->open(group.at(1));
    DlgGroupingReservationBase *dialog = groupDialog(editor);
    QVERIFY(dialog);
    if (cancelled >= 0) {
        dialog->checkBoxShowAll()->setChecked(true);
        QCOMPARE(dialog->groupModel()->rowCount(), 3);
    }
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    QLineEdit *amountField = dialog->lineEditAmount();
    amountField->selectAll();
    QTest::keyClicks(amountField, amount);
    QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);

    QCOMPARE(m_station->answers().shown().size(), 0);
    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    for (int member = 0; member < 3; ++member)
        QCOMPARE(serverPayments(group.at(member), text), booked.at(member));
    // The editor shows its member with the payment, and the table still points at it.
    QCOMPARE(editor->reservationNumber(), group.at(1));
    QString paid = paidBefore.at(1).isEmpty() ? "0" : paidBefore.at(1);
    for (const QString &entry : booked.at(1).split(',', Qt::SkipEmptyParts))
        paid = clDecimalString::add(paid, entry);
    QCOMPARE(editor->openAmount(), clDecimalString::roundDefault(clDecimalString::subtract("40.00", paid)));
    QCOMPARE(currentResNr(dialog), group.at(1));
    QCOMPARE(lockedOf(group), QStringList{QString::number(group.at(1))});
}

void tst_groupdialog::typedAmountReplacesTheDue_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("byTab");
    QTest::newRow("clicked") << 250 << false;
    QTest::newRow("tabbed") << 260 << true;
}

// The amount field shows the group's due; what the user types replaces it.
// An amount with too many decimals is refused and kept for correcting, and
// nothing is booked until the corrected amount is paid.
void tst_groupdialog::typedAmountReplacesTheDue()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, byTab);
    const QList<int> group = makeGroupOfThree(dayOffset);
    DlgGroupingReservationBase *dialog = payingDialog(group);
    QVERIFY(dialog);
    clLineEdit *amount = dialog->lineEditAmount();
    QCOMPARE(amount->text(), QString("120.00"));
    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    const auto serverTotal = [&] {
        QString total = "0.00";
        for (int member : group)
            for (const QString &paid : serverPayments(member, text).split(',', Qt::SkipEmptyParts))
                total = clDecimalString::add(total, paid);
        return total;
    };

    QVERIFY(clEditorDriver::enterField(amount, byTab));
    QTest::keyClicks(amount, "40.005");
    QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);
    QCOMPARE(m_station->answers().shown().size(), 1);
    QCOMPARE(m_station->answers().shown().first().text,
             clLineEdit::tr("%1: please enter the amount with at most %2 decimals.")
                 .arg(DlgGroupingReservationBase::tr("Amount"))
                 .arg(2));
    QCOMPARE(amount->text(), QString("40.005"));
    QCOMPARE(serverTotal(), QString("0.00"));

    QTest::keyClicks(amount, "100");
    QCOMPARE(amount->text(), QString("100"));
    QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);
    QCOMPARE(m_station->answers().shown().size(), 1);
    QCOMPARE(serverTotal(), QString("100.00"));
}

// The amount typed stays while the editor beside the dialog changes its
// member's due: the group's due follows the editor, Paid books what was
// typed, and the field then offers what is left. In the German program.
void tst_groupdialog::typedAmountStaysWhileTheEditorChangesTheDue()
{
    const clDateTyping::LanguageLocale german("de");
    const QList<int> group = makeGroupOfThree(0);
    DlgGroupingReservationBase *dialog = payingDialog(group);
    QVERIFY(dialog);
    DlgEditReservation *editor = m_editors->last();
    clLineEdit *amount = dialog->lineEditAmount();
    QCOMPARE(amount->text(), QString("120.00"));
    QVERIFY(clEditorDriver::enterField(amount, false));
    QTest::keyClicks(amount, "25");

    QVERIFY(typeFirstPersonPrice(editor, "30"));
    QCOMPARE(dialog->lineEditOffenGesamt()->text(), QString("140.00"));
    QCOMPARE(amount->text(), QString("25"));

    m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), QMessageBox::Yes);
    QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);
    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    QCOMPARE(serverPayments(group.at(0), text), QString("25"));
    QCOMPARE(serverPayments(group.at(1), text), QString());
    QCOMPARE(serverPayments(group.at(2), text), QString());
    QCOMPARE(amount->text(), QString("115.00"));
}

void tst_groupdialog::unsavedMemberPaymentIsReported()
{
    const QList<int> group = makeGroupOfThree(160);
    DlgGroupingReservationBase *dialog = payingDialog(group);
    QVERIFY(dialog);
    {
        // The right to save is lost while the second member is booked.
        clTestUser user(1, "admin");
        user.refusedChecks = {2};
        QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);
    }
    m_station->useStationUser();

    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    QCOMPARE(serverPayments(group.at(0), text), QString("40.00"));
    QCOMPARE(serverPayments(group.at(1), text), QString());
    QCOMPARE(serverPayments(group.at(2), text), QString("40.00"));
    const QList<clMessageQuestion> shown = m_station->answers().shown();
    QVERIFY(!shown.isEmpty());
    QVERIFY2(shown.last().text.contains(QString("%1: 40.00").arg(group.at(1))), qPrintable(shown.last().text));
    QCOMPARE(dialog->lineEditOffenGesamt()->text(), QString("40.00"));
}

// A member gone from the replica since the table was loaded is reported
// with its share; the first row does not take it over.
void tst_groupdialog::vanishedMemberKeepsItsShare()
{
    const QList<int> group = makeGroupOfThree(240);
    QCOMPARE(group.size(), 3);
    DlgGroupingReservationBase *dialog = groupDialog(m_editors->open(group.at(0)));
    QVERIFY(dialog);
    QCOMPARE(dialog->lineEditOffenGesamt()->text(), QString("120.00"));
    db()->ExecSQL("DELETE FROM treservation WHERE res_nr=?", {group.at(1)});

    const QString text = QStringLiteral("paid for all");
    const clPaymentDict payment = {{"datum", QString::number(QDateTime::currentSecsSinceEpoch())},
                                   {"art", dialog->comboBoxPaymentType()->itemData(0).toString()},
                                   {"artbez", dialog->comboBoxPaymentType()->itemText(0)},
                                   {"text", text}};
    QCOMPARE(dialog->distributePayment("120.00", payment),
             QStringList{QString("%1: 40.00").arg(group.at(1))});
    QCOMPARE(serverPayments(group.at(0), text), QString("40.00"));
    QCOMPARE(serverPayments(group.at(2), text), QString("40.00"));
}

void tst_groupdialog::paymentRefusedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("no payment type") << 200 << -1 << "120.00" << "NoPaymentType";
    // A refund belongs to one member, and nothing is no payment.
    const QString aboveZero = "Please enter the amount paid, above zero. A refund is booked in the member's payments.";
    QTest::newRow("nothing") << 320 << 0 << "0.00" << aboveZero;
    QTest::newRow("a refund") << 330 << 0 << "-10.00" << aboveZero;
}

void tst_groupdialog::paymentRefusedBeforeAnythingIsWritten()
{
    QFETCH(int, dayOffset);
    QFETCH(int, type);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    DlgGroupingReservationBase *dialog = groupDialog(m_editors->open(group.at(0)));
    QVERIFY(dialog);
    dialog->comboBoxPaymentType()->setCurrentIndex(type);
    dialog->lineEditAmount()->setText(amount);
    QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);
    QCOMPARE(m_station->answers().shown().size(), 1);
    QCOMPARE(m_station->answers().shown().first().text, DlgGroupingReservationBase::tr(qPrintable(message)));
    for (int member : group)
        QCOMPARE(serverPayments(member, DlgGroupingReservationBase::tr("Paid (group)")), QString());
}

void tst_groupdialog::paidTakesTheAmountInTheUsersForm_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("booked");
    QTest::newRow("German decimal comma") << 500 << "de" << "243,30" << "243.30";
    QTest::newRow("German thousands") << 505 << "de" << "1.250,00" << "1250.00";
    QTest::newRow("German thousands without decimals") << 510 << "de" << "1.250" << "1250.00";
    QTest::newRow("German with a point") << 515 << "de" << "100.50" << "100.50";
    QTest::newRow("English thousands") << 520 << "en" << "1,250.00" << "1250.00";
    QTest::newRow("English decimal comma") << 525 << "en" << "100,50" << "100.50";
    // Neither form of the language: the message names them, nothing is booked.
    QTest::newRow("German thousands by two") << 430 << "de" << "1.25.0" << "";
    QTest::newRow("English exponent") << 440 << "en" << "1e3" << "";
    QTest::newRow("English both marks twice") << 450 << "en" << "1,250.00.5" << "";
}

// The group's amount is read as the payments dialog and the price fields
// read theirs, in the user's language, and what is booked over the members
// adds up to the amount typed.
void tst_groupdialog::paidTakesTheAmountInTheUsersForm()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(QString, booked);
    const clDateTyping::LanguageLocale locale(language);
    const QList<int> group = makeGroupOfThree(dayOffset);
    DlgGroupingReservationBase *dialog = payingDialog(group);
    QVERIFY(dialog);
    clLineEdit *amount = dialog->lineEditAmount();
    QVERIFY(clEditorDriver::enterField(amount, true));
    QTest::keyClicks(amount, typed);
    QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);

    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    QString total = "0.00";
    for (int member : group)
        for (const QString &paid : serverPayments(member, text).split(',', Qt::SkipEmptyParts))
            total = clDecimalString::add(total, paid);
    if (!booked.isEmpty()) {
        QCOMPARE(m_station->answers().shown().size(), 0);
        QCOMPARE(total, booked);
        return;
    }
    const QString forms = language == "de" ? "1.250,00|1250,00" : "1,250.00|1250.00";
    QCOMPARE(m_station->answers().shown().size(), 1);
    QCOMPARE(m_station->answers().shown().first().text,
             clLineEdit::tr("Please enter the number in the form %1 or %2.")
                 .arg(forms.section('|', 0, 0), forms.section('|', 1, 1)));
    QCOMPARE(amount->text(), typed);
    QCOMPARE(total, QString("0.00"));
}

void tst_groupdialog::checkInAndOutOfAllMembers()
{
    const QList<int> group = makeGroupOfThree(170);
    QCOMPARE(group.size(), 3);
    db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('TestPaid', '1')");
    for (int member : {group.at(1), group.at(2)}) {
        clReservationDict paid = m_station->withPayment(db()->GetReservation(member), "40.00", "Anzahlung");
        QCOMPARE(db()->UpdateReservation(paid, 0), member);
    }
    DlgEditReservation *editor = m_editors->open(group.at(1));
    DlgGroupingReservationBase *dialog = groupDialog(editor);
    QVERIFY(dialog);
    QPushButton *checkAll = dialog->pushButtonCheckAll();

    // The unpaid first member is held back by the check-in test.
    m_station->answers().answers.insert(clDB::tr("TestCheckInPaid."), QMessageBox::Cancel);
    QTest::mouseClick(checkAll, Qt::LeftButton);
    QCOMPARE(QList<int>({serverStatus(group.at(0)), serverStatus(group.at(1)), serverStatus(group.at(2))}),
             QList<int>({0, 3, 3}));
    QCOMPARE(checkAll->text(), DlgGroupingReservationBase::tr("Check-in (all)"));
    QCOMPARE(editor->reservationNumber(), group.at(1));
    QCOMPARE(currentResNr(dialog), group.at(1));
    QCOMPARE(lockedOf(group), QStringList{QString::number(group.at(1))});
    // The keys a busy desk presses by habit, on the real question, hold it back too.
    for (int key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape}) {
        m_station->answers().keys.insert(clDB::tr("TestCheckInPaid."), key);
        QTest::mouseClick(checkAll, Qt::LeftButton);
        QCOMPARE(serverStatus(group.at(0)), 0);
        QCOMPARE(checkAll->text(), DlgGroupingReservationBase::tr("Check-in (all)"));
    }
    m_station->answers().keys.clear();

    m_station->answers().answers.insert(clDB::tr("TestCheckInPaid."), QMessageBox::Ok);
    QTest::mouseClick(checkAll, Qt::LeftButton);
    QCOMPARE(serverStatus(group.at(0)), 3);
    QCOMPARE(checkAll->text(), DlgGroupingReservationBase::tr("Check-out (all)"));
    QVERIFY(checkAll->isEnabled());

    // Checked out all the same, after the notice about the unpaid member.
    const int asked = m_station->answers().shown().size();
    QTest::mouseClick(checkAll, Qt::LeftButton);
    QCOMPARE(QList<int>({serverStatus(group.at(0)), serverStatus(group.at(1)), serverStatus(group.at(2))}),
             QList<int>({6, 6, 6}));
    QCOMPARE(m_station->answers().shown().size(), asked + 1);
    QCOMPARE(checkAll->text(), DlgGroupingReservationBase::tr("Check-out (all)"));
    QVERIFY(!checkAll->isEnabled());
    QCOMPARE(editor->reservationRecord().value("status").toInt(), 6);
    QCOMPARE(lockedOf(group), QStringList{QString::number(group.at(1))});
    db()->ExecSQL("DELETE FROM thostelsetting WHERE key='TestPaid'");
}

void tst_groupdialog::cancellingTheWholeGroupClosesTheEditor()
{
    const QList<int> group = makeGroupOfThree(180);
    QCOMPARE(group.size(), 3);
    DlgEditReservation *editor = m_editors->open(group.at(0));
    QPointer<DlgGroupingReservationBase> dialog = groupDialog(editor);
    QVERIFY(dialog);
    QString asked;
    whenShown<DlgInput>([&](DlgInput *input) {
        asked = input->windowTitle();
        QTest::keyClicks(input->findChild<QTextEdit *>(), "Bus faellt aus");
        QTest::mouseClick(input->findChild<QPushButton *>("pushButtonOk"), Qt::LeftButton);
    });
    QTest::mouseClick(field<QPushButton>(dialog, "pushButtonStornoWholeGroup"), Qt::LeftButton);
    QCOMPARE(asked, DlgGroupingReservationBase::tr("ConfirmStornoTitle"));
    for (int member : group)
        QCOMPARE(serverStatus(member), 5);
    QVERIFY(!editor->isVisible());
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(lockedOf(group), QStringList());
}

// A card stored through the server's card page, as a guest leaves it.
void tst_groupdialog::storeCard(int resNr)
{
    const QByteArray reply =
        m_station->submitForm("addstripecustomer.php", {{"res_nr", QString::number(resNr)}},
                              {{"cardholder", "Tess Tester"}, {"cardnumber", "5555555555554444"}, {"expiry", "11/29"}});
    QVERIFY2(reply.contains("added"), reply.constData());
    m_station->applyServerChanges();
}

// The card of the last member pays 50.00 of the 120.00 due: the latest
// arrival goes short first. The second member's entry is not stored and is
// reported with its amount, so that the desk can book it by hand.
void tst_groupdialog::cardChargeIsSpreadOverTheMembers()
{
    const QList<int> group = makeGroupOfThree(190);
    QCOMPARE(group.size(), 3);
    // The server lets a user of the hostel with the card right store and charge cards.
    m_station->useUser("admin", true);
    storeCard(group.at(2));
    DlgEditReservation *editor = m_editors->open(group.at(0));
    DlgGroupingReservationBase *dialog = groupDialog(editor);
    QVERIFY(dialog);
    QPushButton *charge = dialog->pushButtonChargeCardGroup();
    db()->ExecSQL("INSERT OR REPLACE INTO thostelsetting (key, value) VALUES ('FmEdResHideCharge', '1')");
    dialog->groupDataChanged();
    QVERIFY(!charge->isVisible());
    db()->ExecSQL("DELETE FROM thostelsetting WHERE key='FmEdResHideCharge'");
    dialog->groupDataChanged();
    QVERIFY(charge->isVisible());
    QVERIFY(charge->isEnabled());
    whenShown<DlgChargeCard>([](DlgChargeCard *card) {
        card->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
        QTest::keyClicks(card->findChild<QLineEdit *>("lineEditBetrag"), "50");
        QTest::keyClicks(card->findChild<QLineEdit *>("lineEditBemerkung"), "Karte Gruppe");
        QTest::mouseClick(card->findChild<QPushButton *>("pushButtonChargeCard"), Qt::LeftButton);
        if (card->isVisible())
            card->close();
    });
    {
        // The charge asks first, then each member's save: the second
        // member's save is the third time.
        clSaveRefusingUser user(*clUserIdentity::current(), 3);
        QTest::mouseClick(charge, Qt::LeftButton);
    }
    m_station->useStationUser();

    QCOMPARE(serverPayments(group.at(0), "Karte Gruppe"), QString("40.00"));
    QCOMPARE(serverPayments(group.at(1), "Karte Gruppe"), QString());
    QCOMPARE(serverPayments(group.at(2), "Karte Gruppe"), QString());
    const QList<clMessageQuestion> shown = m_station->answers().shown();
    QVERIFY(!shown.isEmpty());
    QVERIFY2(shown.last().text.contains(QString("%1: 10.00").arg(group.at(1))), qPrintable(shown.last().text));
    QCOMPARE(dialog->lineEditOffenGesamt()->text(), QString("80.00"));
    QCOMPARE(editor->reservationNumber(), group.at(0));
    QCOMPARE(editor->openAmount(), QString("0.00"));
    QCOMPARE(lockedOf(group), QStringList{QString::number(group.at(0))});
}

void tst_groupdialog::cardChargeOverDuesThatDroppedIsReported_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("paidOver");
    QTest::newRow("every member owing") << 196 << QString();
    QTest::newRow("the first member paid over") << 386 << "20.00";
}

// The other desk pays the second member while this desk charges the card
// with the group's due as it was shown. The card is charged, so the whole
// amount is booked, but the excess over the dues as they stand is not
// placed on the last member silently: the user is told how much and where.
// A member paid over keeps its credit, which the payment does not need.
void tst_groupdialog::cardChargeOverDuesThatDroppedIsReported()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, paidOver);
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    if (!paidOver.isEmpty()) {
        clDict paid = m_station->withPayment(db()->GetReservation(group.at(0)),
                                             clDecimalString::add(serverOpen(group.at(0)), paidOver), "Anzahlung");
        QCOMPARE(db()->UpdateReservation(paid, 0), group.at(0));
    }
    m_station->useUser("admin", true);
    storeCard(group.at(2));
    DlgGroupingReservationBase *dialog = groupDialog(m_editors->open(group.at(0)));
    QVERIFY(dialog);
    QMap<int, qint64> dues;
    qint64 shown = 0;
    for (int member : group) {
        dues.insert(member, clMoneyOracle::cents(serverOpen(member)));
        shown += dues.value(member);
    }
    const qint64 paidElsewhere = dues.value(group.at(1));
    whenShown<DlgChargeCard>([&](DlgChargeCard *card) {
        clReservationDict other = m_station->withPayment(db()->GetReservation(group.at(1)),
                                                         clMoneyOracle::text(paidElsewhere), "desk2");
        QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", other)));
        chargeInDialog(card, clMoneyOracle::text(shown));
    });
    QTest::mouseClick(dialog->pushButtonChargeCardGroup(), Qt::LeftButton);
    m_station->useStationUser();

    const QString text = m_station->serverValue("SELECT text FROM tzahlung WHERE betrag>0 AND text<>'desk2'"
                                                " ORDER BY zahlung_id DESC LIMIT 1")
                             .toString();
    const qint64 credit = paidOver.isEmpty() ? 0 : clMoneyOracle::cents(paidOver);
    const qint64 owed = shown + credit - paidElsewhere;
    QCOMPARE(clMoneyOracle(*m_station).paidWithText(group.at(0), text), credit == 0 ? dues.value(group.at(0)) : 0);
    QCOMPARE(clMoneyOracle(*m_station).paidWithText(group.at(1), text), 0);
    QCOMPARE(clMoneyOracle(*m_station).paidWithText(group.at(2), text), dues.value(group.at(2)) + shown - owed);
    const QString notice = DlgGroupingReservationBase::tr("The group's dues dropped to %1 while the card was "
                                                          "charged. The charge of %2 exceeds them by %3, which is "
                                                          "booked on reservation %4.")
                               .arg(clMoneyOracle::text(owed), clMoneyOracle::text(shown),
                                    clMoneyOracle::text(shown - owed))
                               .arg(group.at(2));
    QVERIFY(m_station->answers().shown().size() >= 1);
    QCOMPARE(m_station->answers().shown().last().text, notice);
}

void tst_groupdialog::cardChargeAsksTheEditorsRights_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("message");
    QTest::newRow("offline") << true << "OperationNotInOfflineMode";
    QTest::newRow("without the right to save") << false << "";
}

// Offline, or for a user who could not book the payments, the card is not
// charged: the charge dialog does not open and nothing reaches the server.
void tst_groupdialog::cardChargeAsksTheEditorsRights()
{
    QFETCH(bool, offline);
    QFETCH(QString, message);
    const QList<int> group = makeGroupOfThree(offline ? 60 : 66);
    QCOMPARE(group.size(), 3);
    m_station->useUser("admin", true);
    storeCard(group.at(2));
    DlgGroupingReservationBase *dialog = groupDialog(m_editors->open(group.at(0)));
    QVERIFY(dialog);
    QVERIFY(dialog->pushButtonChargeCardGroup()->isEnabled());
    bool chargeShown = false;
    clEditorDriver::whenModal(this, "DlgChargeCard", [&chargeShown](QWidget *card) {
        chargeShown = true;
        card->close();
    });
    m_station->journal().clear();
    if (offline)
        m_station->goOffline("test");
    {
        clSaveRefusingUser user(*clUserIdentity::current(), offline ? 0 : 1);
        QTest::mouseClick(dialog->pushButtonChargeCardGroup(), Qt::LeftButton);
    }
    m_station->useStationUser();
    QVERIFY(!chargeShown);
    QVERIFY(m_station->sent().filter("chargecardcustomer.php").isEmpty());
    QStringList shown;
    for (const clMessageQuestion &question : m_station->answers().shown())
        shown << question.text;
    QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{DlgGroupingReservationBase::tr(qPrintable(message))});
    // An answer not given is not left for the next test.
    qDeleteAll(findChildren<QTimer *>());
}

// A reservation on beds of its own, 20.00 a person and night for two
// nights, with a payment when one is given, stored with its paid mark.
int tst_groupdialog::singleReservation(int dayOffset, int persons, const QString &payment)
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict record = m_station->newRecord(0, persons, dayOffset, 2, guest);
    if (!payment.isEmpty())
        record = m_station->withPayment(record, payment, "Anzahlung");
    const int resNr = db()->UpdateReservation(record, 0);
    clReservationDict stored = db()->GetReservation(resNr);
    clDB::MarkPaid(stored);
    return db()->UpdateReservation(stored, 0);
}

// What the server's rows leave to pay, by a model of its own.
QString tst_groupdialog::serverOpen(int resNr)
{
    const clMoneyOracle::Amounts amounts = clMoneyOracle(*m_station).of(resNr);
    return amounts.storedNet == 0 ? QString() : clMoneyOracle::text(amounts.open());
}

bool tst_groupdialog::typeFirstPersonPrice(DlgEditReservation *editor, const QString &typed)
{
    ReservationPersonenView *persons = editor->personsTable();
    QTest::mouseClick(persons->viewport(), Qt::LeftButton, {},
                      persons->visualRect(persons->model()->index(0, 0)).center());
    auto *price = field<clLineEdit>(editor, "lineEditPersonPrice");
    if (!clEditorDriver::enterField(price, false))
        return false;
    QTest::keyClicks(price, typed);
    QTest::keyClick(price, Qt::Key_Tab);
    return true;
}

void tst_groupdialog::chargeInDialog(QWidget *dialog, const QString &amount)
{
    dialog->findChild<QComboBox *>("comboBoxZahlungsart")->setCurrentIndex(0);
    auto *field = dialog->findChild<QLineEdit *>("lineEditBetrag");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, amount);
    QTest::mouseClick(dialog->findChild<QPushButton *>("pushButtonChargeCard"), Qt::LeftButton);
    if (dialog->isVisible())
        dialog->close();
}

void tst_groupdialog::cardChargeOverAMemberCombinedAway_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("chargeTheOthers");
    QTest::addColumn<bool>("typedShown");
    QTest::newRow("Enter at the question") << 482 << false << false;
    QTest::newRow("the others charged") << 488 << true << false;
    // Run alone (SELVARIN_PROBES=CARD_OVER_GONE_MEMBER_TOLD and this function
    // named): within the whole program its group is not made yet.
    if (clTestProbes::on("CARD_OVER_GONE_MEMBER_TOLD"))
        QTest::newRow("the others charged the total still shown") << 506 << true << true;
}

// The dialog shows a group of three; then another desk combines the third
// member into a stay outside the group. The desk presses the card charge:
// it is told the member is gone before any card is charged, and Enter
// charges nothing. Charging the others, the card takes what the two owe and
// the combined member gets nothing of it. Charging the others the total the
// dialog still shows (typedShown), the desk is told the charge exceeds what
// the group owes now.
void tst_groupdialog::cardChargeOverAMemberCombinedAway()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, chargeTheOthers);
    QFETCH(bool, typedShown);
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    const int outside = makeStay(3, dayOffset + 2);
    QVERIFY(outside > 0);
    m_station->useUser("admin", true);
    storeCard(group.at(0));
    DlgGroupingReservationBase *dialog = groupDialog(m_editors->open(group.at(0)));
    QVERIFY(dialog);
    const qint64 owed = clMoneyOracle::cents(serverOpen(group.at(0))) + clMoneyOracle::cents(serverOpen(group.at(1)));
    QVERIFY(clDB::ReplyOk(m_station->sendAsOtherStation(
        "desk2", "stornoreservation.php",
        {{"res_nr", group.at(2)}, {"comment", QStringLiteral("combined with res_no : %1").arg(outside)}})));

    // Without asking, the desk charges what the dialog shows; asked, what
    // the two others owe.
    const QString amount =
        chargeTheOthers && !typedShown ? clMoneyOracle::text(owed) : dialog->lineEditOffenGesamt()->text();
    bool chargeShown = false;
    whenShown<DlgChargeCard>([&](DlgChargeCard *card) {
        chargeShown = true;
        QTest::keyClicks(card->findChild<QLineEdit *>("lineEditBemerkung"), "Karte Gruppe");
        chargeInDialog(card, amount);
    });
    const QString gone = QStringLiteral("was cancelled at another station since the group was shown");
    if (chargeTheOthers)
        m_station->answers().answers.insert(gone, QMessageBox::Yes);
    else
        m_station->answers().keys.insert(gone, Qt::Key_Enter);
    QTest::mouseClick(dialog->pushButtonChargeCardGroup(), Qt::LeftButton);
    m_station->useStationUser();

    QCOMPARE(serverPayments(group.at(2), "Karte Gruppe"), QString());
    QCOMPARE(serverPayments(outside, "Karte Gruppe"), QString());
    qint64 charged = 0;
    for (int member : group)
        charged += clMoneyOracle(*m_station).paidWithText(member, "Karte Gruppe");
    QCOMPARE(clMoneyOracle::text(charged), chargeTheOthers ? clDecimalString::roundDefault(amount) : QString("0.00"));
    QCOMPARE(chargeShown, chargeTheOthers);
    // The card's window, never shown, waits no longer.
    QCOMPARE(dropUnusedAnswers(), chargeTheOthers ? 0 : 1);
    bool asked = false;
    for (const clMessageQuestion &question : m_station->answers().questions)
        asked = asked || question.text.contains(gone);
    QVERIFY(asked);
    bool toldExcess = false;
    for (const clMessageQuestion &question : m_station->answers().questions)
        toldExcess = toldExcess || question.text.contains("exceeds them by");
    QCOMPARE(toldExcess, typedShown);
    m_station->answers().answers.clear();
    m_station->answers().keys.clear();
}

void tst_groupdialog::cardChargedBeforeAMemberWasCombinedAway_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("combined");
    QTest::newRow("combined into a stay outside") << 494 << true;
    QTest::newRow("cancelled, not combined") << 476 << false;
}

// The card takes what the dialog shows for a group of three; the other
// desk cancels the third member, combining it into a stay outside the
// group or not, only once the charge is made and the dues read, while the
// shares are booked. The money the card took is booked once: the third
// member's share goes with the guest to the stay she is on now, or, with
// no such stay, stays on the cancelled one as a credit to refund, and the
// desk is told where it went.
void tst_groupdialog::cardChargedBeforeAMemberWasCombinedAway()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, combined);
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    const int outside = makeStay(3, dayOffset + 2);
    QVERIFY(outside > 0);
    const QString share = serverOpen(group.at(2));
    QVERIFY(!share.isEmpty());
    m_station->useUser("admin", true);
    storeCard(group.at(0));
    DlgGroupingReservationBase *dialog = groupDialog(m_editors->open(group.at(0)));
    QVERIFY(dialog);
    const QString amount = dialog->lineEditOffenGesamt()->text();
    const QString note = combined ? QStringLiteral("combined with res_no : %1").arg(outside)
                                  : QStringLiteral("guest left");
    whenShown<DlgChargeCard>([&](DlgChargeCard *card) {
        QTest::keyClicks(card->findChild<QLineEdit *>("lineEditBemerkung"), "Karte Gruppe");
        m_station->afterNextPass([&] {
            m_station->sendAsOtherStation("desk2", "stornoreservation.php",
                                          {{"res_nr", group.at(2)}, {"comment", note}});
        });
        chargeInDialog(card, amount);
    });
    QTest::mouseClick(dialog->pushButtonChargeCardGroup(), Qt::LeftButton);
    m_station->useStationUser();

    QCOMPARE(serverStatus(group.at(2)), 5);
    QCOMPARE(serverPayments(group.at(2), "Karte Gruppe"), combined ? QString() : share);
    QCOMPARE(serverPayments(outside, "Karte Gruppe"), combined ? share : QString());
    qint64 booked = clMoneyOracle(*m_station).paidWithText(outside, "Karte Gruppe");
    for (int member : group)
        booked += clMoneyOracle(*m_station).paidWithText(member, "Karte Gruppe");
    QCOMPARE(clMoneyOracle::text(booked), amount);
    const QString told = combined ? QStringLiteral("booked on reservation %1, where the guest now stays").arg(outside)
                                  : QStringLiteral("booked on it as a credit; please refund it");
    int tellings = 0;
    for (const clMessageQuestion &question : m_station->answers().questions)
        tellings += question.text.contains(told) && question.text.contains(QString::number(group.at(2))) ? 1 : 0;
    QCOMPARE(tellings, 1);
}

void tst_groupdialog::cardChargeIsBookedWithTheChosenType_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("way");
    QTest::newRow("every member owing") << 418 << "saved";
    QTest::newRow("a member combined into a stay outside meanwhile") << 424 << "combined";
    QTest::newRow("answer to a member's save lost, the queue replayed") << 454 << "lost";
    QTest::newRow("another desk's payment on a member meanwhile") << 464 << "theirs";
}

// The desk charges the group's card as "Card" with a text of its own. Every
// share booked for it carries the type and the text the server charged the
// card with, whether stored at once, over another desk's change, through
// the queue replayed after a lost answer, or on the stay its guest moved
// to; the payments list prints them so: card money is never listed as cash.
void tst_groupdialog::cardChargeIsBookedWithTheChosenType()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, way);
    const bool combined = way == "combined";
    const qint64 from = QDateTime::currentSecsSinceEpoch();
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    const int outside = makeStay(3, dayOffset + 2);
    QVERIFY(outside > 0);
    m_station->useUser("admin", true);
    storeCard(group.at(0));
    DlgEditReservation *editor = m_editors->open(group.at(0));
    DlgGroupingReservationBase *dialog = groupDialog(editor);
    QVERIFY(dialog);
    const QString amount = dialog->lineEditOffenGesamt()->text();
    const QString text = QStringLiteral("Visa %1").arg(group.at(0));
    if (way == "lost")
        m_station->loseAnswer("updatereservation.php", 2);
    whenShown<DlgChargeCard>([&](DlgChargeCard *card) {
        auto *types = card->findChild<QComboBox *>("comboBoxZahlungsart");
        types->setCurrentIndex(types->findText("Card"));
        QTest::keyClicks(card->findChild<QLineEdit *>("lineEditBetrag"), amount);
        QTest::keyClicks(card->findChild<QLineEdit *>("lineEditBemerkung"), text);
        if (way == "theirs") {
            clReservationDict other = m_station->withPayment(db()->GetReservation(group.at(1)), "10.00", "desk2");
            QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", other)));
        }
        if (combined) {
            m_station->afterNextPass([&] {
                m_station->sendAsOtherStation("desk2", "stornoreservation.php",
                                              {{"res_nr", group.at(2)},
                                               {"comment", QStringLiteral("combined with res_no : %1").arg(outside)}});
            });
        }
        QTest::mouseClick(card->findChild<QPushButton *>("pushButtonChargeCard"), Qt::LeftButton);
        if (card->isVisible())
            card->close();
    });
    QTest::mouseClick(dialog->pushButtonChargeCardGroup(), Qt::LeftButton);
    m_station->useStationUser();
    if (way == "lost") {
        QVERIFY(!m_station->queueRows().filter(QRegularExpression("^RU")).isEmpty());
        // Going online waits for the open editors.
        editor->close();
        QTRY_VERIFY(!moCommon::instance()->hasOpenEditDialogs());
        QVERIFY(m_station->reconnect());
    }

    const QString cardType =
        m_station->serverValue("SELECT zahlungsart_id FROM tzahlungsart WHERE bezeichnung='Card'").toString();
    QVERIFY(!cardType.isEmpty());
    QCOMPARE(serverCharges(group.at(0)), cardType + "|" + amount + "|" + text);
    QCOMPARE(m_station->serverValue("SELECT group_concat(DISTINCT id_zahlungsart) FROM tzahlung WHERE text=?", {text})
                 .toString(),
             cardType);
    qint64 booked = clMoneyOracle(*m_station).paidWithText(outside, text);
    for (int member : group)
        booked += clMoneyOracle(*m_station).paidWithText(member, text);
    QCOMPARE(clMoneyOracle::text(booked), amount);
    QCOMPARE(serverPayments(outside, text).isEmpty(), !combined);

    const clPdfTable table = printedPayments(from, QDateTime::currentSecsSinceEpoch() + 60);
    int listed = 0;
    for (int row = 1; row + 1 < table.rows.size(); ++row) {
        const QStringList cells = table.rowTexts(row);
        if (cells.value(5) != text)
            continue;
        QVERIFY2(cells.value(3) == "Card", qPrintable(cells.join(" | ")));
        ++listed;
    }
    QCOMPARE(listed, 3);
}

void tst_groupdialog::paidMarkFollowsTheMoney_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("paid");
    QTest::newRow("breakfast ticked in the default-extras question after paying in full") << "defaults" << 72 << false;
    QTest::newRow("card charge of what is open") << "charge" << 78 << true;
    QTest::newRow("background removal of the person not paid for") << "removal" << 84 << true;
    QTest::newRow("bed added after paying in full") << "add bed" << 90 << false;
    QTest::newRow("group payment of the total due") << "group payment" << 96 << true;
    QTest::newRow("group card charge of the total due") << "group charge" << 102 << true;
    QTest::newRow("group card charge, then the editor's own version saved over it") << "group charge, my version"
                                                                                     << 108 << true;
    QTest::newRow("my version saved over another station's payment") << "my version" << 114 << true;
}

// After every kind of save that stores a total or a payment, the server's
// paid mark says paid exactly when the server's persons and extras, less
// its payments, leave nothing open.
void tst_groupdialog::paidMarkFollowsTheMoney()
{
    QFETCH(QString, path);
    QFETCH(int, dayOffset);
    QFETCH(bool, paid);
    // The server lets this user of the hostel store and charge cards.
    m_station->useUser("admin", true);
    QList<int> touched;
    if (path == "defaults") {
        touched << singleReservation(dayOffset, 1);
        DlgEditReservation *editor = m_editors->open(touched.first());
        // A night added moves the default of the breakfast not booked: the
        // question is called for by the user's change, not by the payment.
        auto *nights = field<QSpinBox>(editor, "spinBoxDuration");
        nights->setValue(nights->value() + 1);
        field<QComboBox>(editor, "comboBoxPreiseZahlungsart")->setCurrentIndex(0);
        QTest::mouseClick(field<QPushButton>(editor, "pushButtonPreiseBezahlt"), Qt::LeftButton);
        QCOMPARE(editor->openAmount(), QString("0.00"));
        m_editors->answerDefaults(QMessageBox::YesToAll);
        QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
        m_editors->answerDefaults(0);
        // Breakfast is offered, and every extra offered is ticked.
        const QStringList asked = m_editors->defaultsQuestions();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains("[ ] Breakfast"), qPrintable(asked.first()));
        QVERIFY(!editor->isVisible());
    } else if (path == "charge") {
        touched << singleReservation(dayOffset, 1);
        storeCard(touched.first());
        DlgEditReservation *editor = m_editors->open(touched.first());
        whenShown<DlgChargeCard>([](DlgChargeCard *dialog) { chargeInDialog(dialog, "40.00"); });
        QMenu *cards = field<QPushButton>(editor, "pushButtonPreiseCCActions")->menu();
        QVERIFY(cards);
        cards->actions().first()->trigger();
    } else if (path == "removal") {
        touched << singleReservation(dayOffset, 2, "40.00");
        QCOMPARE(serverStatusOf(touched.first(), "bezahlt"), 0);
        DlgEditReservation *editor = m_editors->open(touched.first());
        ReservationPersonenView *view = editor->personsTable();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(1, 0));
        QTest::keyClicks(view, "-");
        QTRY_COMPARE(view->model()->rowCount(), 1);
    } else if (path == "add bed") {
        touched << singleReservation(dayOffset, 1, "40.00");
        QCOMPARE(serverStatusOf(touched.first(), "bezahlt"), 1);
        DlgEditReservation *editor = m_editors->open(touched.first());
        const QString label = db()->QueryValue("SELECT bezeichnung || ' ' || buchstabe || ' ' || ifnull(bemerkung, '')"
                                               " FROM tbett LEFT JOIN tzimmer ON id_zimmer=zimmer_id WHERE bett_id=?",
                                               {m_station->beds().at(1)})
                                  .toString();
        clEditorDriver::whenModal(this, "DlgEditBedList", [label](QWidget *dialog) {
            auto *view = dialog->findChild<QTableView *>("tableViewBedList");
            const QModelIndexList found =
                view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, label, 1, Qt::MatchExactly);
            if (!found.isEmpty()) {
                view->setCurrentIndex(found.first());
                QTest::keyClick(view, Qt::Key_Space);
            }
            QTest::mouseClick(dialog->findChild<QPushButton *>(found.isEmpty() ? "pushButtonCancel" : "pushButtonOk"),
                              Qt::LeftButton);
        });
        emit editor->personsTable()->signalEditBedlist(ReservationPersonenView::AddBed);
        QCOMPARE(editor->personsTable()->model()->rowCount(), 2);
    } else if (path == "my version") {
        // The other station books the whole stay and marks it paid.
        touched << singleReservation(dayOffset, 1);
        DlgEditReservation *editor = m_editors->open(touched.first());
        clReservationDict other = m_station->withPayment(db()->GetReservation(touched.first()), "40.00", "desk2");
        other.insert("bezahlt", 1);
        QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", other)));
        clEditorDriver::typeRemark(editor, " spaet");
        m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
        QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
        QVERIFY(!editor->isVisible());
        QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {touched.first()})
                     .toString()
                     .endsWith(" spaet"),
                 true);
    } else {
        touched = makeGroupOfThree(dayOffset);
        QCOMPARE(touched.size(), 3);
        if (path.startsWith("group charge"))
            storeCard(touched.at(2));
        DlgEditReservation *editor = m_editors->open(touched.at(1));
        DlgGroupingReservationBase *dialog = groupDialog(editor);
        QVERIFY(dialog);
        QCOMPARE(dialog->lineEditOffenGesamt()->text(), QString("120.00"));
        const bool myVersion = path.endsWith("my version");
        if (myVersion)
            clEditorDriver::typeRemark(editor, " spaet");
        if (path == "group payment") {
            dialog->comboBoxPaymentType()->setCurrentIndex(0);
            QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);
        } else {
            whenShown<DlgChargeCard>([](DlgChargeCard *card) { chargeInDialog(card, "120.00"); });
            QTest::mouseClick(dialog->pushButtonChargeCardGroup(), Qt::LeftButton);
        }
        if (myVersion) {
            m_station->answers().answers.insert("ReservationChangedElsewhere", QMessageBox::Save);
            QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
            QVERIFY(!editor->isVisible());
        }
    }

    // Nothing was left for booking by hand.
    for (const clMessageQuestion &shown : m_station->answers().shown())
        QVERIFY2(shown.icon != QMessageBox::Critical, qPrintable(shown.text));
    for (int resNr : touched) {
        const QString open = serverOpen(resNr);
        QVERIFY(!open.isEmpty());
        QCOMPARE(open.startsWith('-') || clDecimalString::isZero(open), paid);
        QCOMPARE(serverStatusOf(resNr, "bezahlt"), paid ? 1 : 0);
    }
}

// The server answers each member's save slowly; a second click on "Paid"
// while the first round still waits books nothing more, and the button
// shows that it is busy until the round is done.
void tst_groupdialog::secondPaidClickWhileTheServerIsSlowBooksOnce()
{
    const QList<int> group = makeGroupOfThree(460);
    DlgGroupingReservationBase *dialog = payingDialog(group);
    QVERIFY(dialog);
    QPushButton *paid = field<QPushButton>(dialog, "pushButtonPaid");
    m_station->faults().delayAnswer(400, 3, "updatereservation.php");
    bool enabledMeanwhile = true;
    QTimer::singleShot(150, dialog, [&] {
        enabledMeanwhile = paid->isEnabled();
        paid->setEnabled(true);
        QTest::mouseClick(paid, Qt::LeftButton);
    });
    QTest::mouseClick(paid, Qt::LeftButton);

    QVERIFY(!enabledMeanwhile);
    QVERIFY(paid->isEnabled());
    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    for (int member : group)
        QCOMPARE(serverPayments(member, text), QString("40.00"));
    QCOMPARE(dialog->lineEditOffenGesamt()->text(), QString("0.00"));
    QCOMPARE(m_station->answers().shown().size(), 0);
}

// "-" on a person of the member shown while the server is slow, then a
// click on another member: the editor takes the removal over before it
// shows the other member, and what is typed and saved there goes to that
// member only.
void tst_groupdialog::memberSwitchWaitsForTheRemoval()
{
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict second = m_station->withPayment(m_station->newRecord(2, 1, 220, 2, guest), "15.00", "B");
    second.insert("bemerkung", "B");
    const QList<int> group = storeGroupOfTwo(m_station->newRecord(0, 2, 220, 2, guest), second);
    QCOMPARE(group.size(), 2);
    const int a = group.at(0);
    const int b = group.at(1);
    const QString remarkOfA = db()->GetReservation(a).value("bemerkung").toString();
    const auto count = [this](const char *table, int resNr) {
        return m_station
            ->serverValue(QString("SELECT COUNT(*) FROM %1 JOIN treservation ON id_reservation=reservation_id"
                                  " WHERE res_nr=?")
                              .arg(table),
                          {resNr})
            .toInt();
    };

    DlgEditReservation *editor = m_editors->open(a);
    DlgGroupingReservationBase *dialog = groupDialog(editor);
    QVERIFY(dialog);
    m_station->faults().delayAnswer(600, 1, "updatereservation.php");
    ReservationPersonenView *view = editor->personsTable();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClicks(view, "-");
    QCOMPARE(view->model()->rowCount(), 2);
    clickRow(dialog, b);

    QCOMPARE(count("tperson", a), 1);
    QCOMPARE(editor->reservationNumber(), b);
    QCOMPARE(field<QLineEdit>(editor, "lineEditReservationId")->text(), QString::number(b));
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(editor->remarkField()->toPlainText(), QString("B"));
    clEditorDriver::typeRemark(editor, " ruhig");
    QTest::mouseClick(field<QPushButton>(editor, "pushButtonOk"), Qt::LeftButton);
    QVERIFY(!editor->isVisible());

    QCOMPARE(count("tperson", a), 1);
    QCOMPARE(count("tzahlung", a), 0);
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {a}).toString(), remarkOfA);
    QCOMPARE(count("tperson", b), 1);
    QCOMPARE(serverPayments(b, "B"), QString("15.00"));
    QCOMPARE(m_station->serverValue("SELECT bemerkung FROM treservation WHERE res_nr=?", {b}).toString(),
             QString("B ruhig"));
}

void tst_groupdialog::groupPaymentReadsTheDuesAfresh_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("fillsTheDues");
    QTest::newRow("shown due, the default books nothing") << 276 << "" << int(QMessageBox::No) << true << false;
    QTest::newRow("shown due, the new one booked") << 282 << "" << int(QMessageBox::Yes) << true << true;
    QTest::newRow("typed over the new dues, the new one booked") << 288 << "120" << int(QMessageBox::Yes) << true
                                                                << true;
    // The other desk's payment may be the same money: a part payment typed
    // against the dues shown is asked for too, and booked as typed on Yes.
    QTest::newRow("typed under the new dues, booked as typed") << 294 << "50" << int(QMessageBox::Yes) << true
                                                               << false;
    QTest::newRow("typed under the new dues, the default books nothing") << 470 << "50" << int(QMessageBox::No)
                                                                         << true << false;
}

// Two desks show the group's due; the other desk pays the second member in
// full before this one's "Paid". An amount the program filled in, or one
// typed over what is now open, is not booked unasked: the question names
// the due as the server's rows now leave it, its default books nothing, and
// Yes books each member exactly its due. A typed part payment is asked for
// with the new due named, and Yes books it as typed, filling the members in
// table order.
void tst_groupdialog::groupPaymentReadsTheDuesAfresh()
{
    QFETCH(int, dayOffset);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, fillsTheDues);
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    DlgGroupingReservationBase *dialog = groupDialog(m_editors->open(group.at(0)));
    QVERIFY(dialog);
    qint64 shown = 0;
    for (int member : group)
        shown += clMoneyOracle::cents(serverOpen(member));
    QCOMPARE(dialog->lineEditAmount()->text(), clMoneyOracle::text(shown));
    if (!typed.isEmpty()) {
        QVERIFY(clEditorDriver::enterField(dialog->lineEditAmount(), false));
        QTest::keyClicks(dialog->lineEditAmount(), typed);
    }
    clReservationDict other =
        m_station->withPayment(db()->GetReservation(group.at(1)), serverOpen(group.at(1)), "desk2");
    other.insert("bezahlt", 1);
    QVERIFY(clDB::ReplyOk(m_station->remote()->SendRequest("updatereservation.php", other)));
    QMap<int, QString> dues;
    qint64 due = 0;
    for (int member : group) {
        dues.insert(member, serverOpen(member));
        due += clMoneyOracle::cents(dues.value(member));
    }
    const QString question = DlgGroupingReservationBase::tr(
                                 "The group's due changed to %1 while the payment waited; %2 was shown.\n\nBook %1?")
                                 .arg(clMoneyOracle::text(due), clMoneyOracle::text(shown));
    m_station->answers().answers.insert(question, answer);
    if (!typed.isEmpty())
        m_station->answers().answers.insert(
            DlgGroupingReservationBase::tr("The group's due changed to %1 while the payment waited; %2 was shown."
                                           "\n\nBook the typed %3 all the same?")
                .arg(clMoneyOracle::text(due), clMoneyOracle::text(shown),
                     clMoneyOracle::text(clMoneyOracle::cents(typed))),
            answer);

    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);
    const QList<clMessageQuestion> shownQuestions = m_station->answers().shown();
    QCOMPARE(shownQuestions.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(shownQuestions.first().defaultButton, int(QMessageBox::No));
    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    qint64 rest = typed.isEmpty() ? due : clMoneyOracle::cents(typed);
    for (int member : group) {
        qint64 expected = 0;
        if (fillsTheDues) {
            expected = clMoneyOracle::cents(dues.value(member));
        } else if (!asked || answer == QMessageBox::Yes) {
            expected = std::min(rest, clMoneyOracle::cents(dues.value(member)));
            rest -= expected;
        }
        QCOMPARE(clMoneyOracle(*m_station).paidWithText(member, text), expected);
        QVERIFY2(clMoneyOracle(*m_station).of(member).open() >= 0, qPrintable(QString::number(member)));
        QCOMPARE(clMoneyOracle(*m_station).mismatch(member), QString());
    }
    qint64 left = 0;
    for (int member : group)
        left += clMoneyOracle::cents(serverOpen(member));
    QCOMPARE(dialog->lineEditAmount()->text(), clMoneyOracle::text(left));
}

// Breakfast at the prices given, night by night from dayOffset on, on the
// server and in the replica.
bool tst_groupdialog::setBreakfastGroups(int dayOffset, const QStringList &prices)
{
    const QDate first = m_station->firstDay().addDays(dayOffset);
    for (int night = 0; night < prices.size(); ++night) {
        const QVariant group = m_station->serverValue(
            "SELECT id_zusatz_gr FROM tzusatz_preis JOIN tzusatzleistung ON id_zusatzleistung=zusatzleistung_id"
            " WHERE kuerzel='BF' AND preis=?",
            {prices.at(night)});
        const QVariantList values{group, dateKeyText(first.addDays(night)).toInt()};
        const QString sql = "UPDATE tdatum SET id_zusatz_gr=? WHERE datum=?";
        if (!group.isValid() || !m_station->serverExec(sql, values) || !db()->ExecSQL(sql, values))
            return false;
    }
    return true;
}

// A member of three nights whose breakfast costs 6.50, 7.50 and 7.50, listed
// while the editor shows another member: the group table lists what the
// editor shows open for it (the extras over the nights of the stay, exact,
// rounded once) and what the server's rows leave to pay.
void tst_groupdialog::dueOfAMemberAcrossABreakfastPriceChange()
{
    const int day = 125;
    QVERIFY(setBreakfastGroups(day, {"6.50", "7.50", "7.50"}));
    const int guest = m_station->serverValue("SELECT MIN(gast_id) FROM tgast").toInt();
    clReservationDict record = m_station->withPayment(m_station->newRecord(0, 1, day, 3, guest), "10.00", "Anzahlung");
    record.insert("zusatzleistung_id0",
                  m_station->serverValue("SELECT zusatzleistung_id FROM tzusatzleistung WHERE kuerzel='BF'"));
    record.insert("z_anzahl0", "1.5");
    const QList<int> group = storeGroupOfTwo(record, m_station->newRecord(1, 1, day, 2, guest));
    QCOMPARE(group.size(), 2);
    const int breakfastMember = group.at(0);
    const int otherMember = group.at(1);

    DlgEditReservation *editor = m_editors->open(otherMember);
    DlgGroupingReservationBase *dialog = groupDialog(editor);
    QVERIFY(dialog);
    ReservationGroupModel *model = dialog->groupModel();
    const QModelIndex listed = model->indexOfResNr(breakfastMember);
    QVERIFY(listed.isValid());
    const QString listedDue = model->due(listed.row());
    const QString listedPrice = model->price(listed.row());
    // 1.5 breakfasts at (6.50 + 7.50 + 7.50) / 3 are 10.75.
    QCOMPARE(listedDue, serverOpen(breakfastMember));

    clickRow(dialog, breakfastMember);
    QCOMPARE(editor->reservationNumber(), breakfastMember);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseZusatz")->text(), QString("10.75"));
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseOffen")->text(), listedDue);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseTotal")->text(), listedPrice);
    QCOMPARE(clDecimalString::roundDefault(clDB::OpenAmount(db()->GetReservation(breakfastMember))), listedDue);
}

void tst_groupdialog::editorOffersPaidForWhatIsLeft_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("typedPrice");
    QTest::addColumn<int>("saveAnswer");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("left");
    QTest::newRow("a part left") << 270 << 1 << "" << 0 << "76.55" << "3.45";
    QTest::newRow("a price typed and saved first") << 280 << 1 << "30" << int(QMessageBox::Yes) << "96.55"
                                                   << "3.45";
    QTest::newRow("a price typed and dropped") << 290 << 1 << "30" << int(QMessageBox::No) << "75.12" << "4.88";
    QTest::newRow("all paid") << 300 << 1 << "" << 0 << "80.00" << "0.00";
    QTest::newRow("paid over") << 310 << 2 << "" << 0 << "130.00" << "-10.00";
}

// After a group payment the editor shows its member's due as the server's
// rows leave it; "Bezahlt" is offered while something is owed, and books
// exactly that. A member paid in full or paid over has nothing to book:
// "Bezahlt" is greyed out, and a stay paid over says how a refund is booked.
void tst_groupdialog::editorOffersPaidForWhatIsLeft()
{
    QFETCH(int, dayOffset);
    QFETCH(int, member);
    QFETCH(QString, typedPrice);
    QFETCH(int, saveAnswer);
    QFETCH(QString, amount);
    QFETCH(QString, left);
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    DlgEditReservation *editor = m_editors->open(group.at(member));
    DlgGroupingReservationBase *dialog = groupDialog(editor);
    QVERIFY(dialog);
    if (!typedPrice.isEmpty()) {
        QVERIFY(typeFirstPersonPrice(editor, typedPrice));
        m_station->answers().answers.insert(DlgEditReservation::tr("MessageCheckSave"), saveAnswer);
        // The saved price changes the dues under the typed amount, which is
        // asked for before it is booked.
        m_station->answers().answers.insert(
            DlgGroupingReservationBase::tr("The group's due changed to %1 while the payment waited; %2 was shown."
                                           "\n\nBook the typed %3 all the same?")
                .section("\n\n", 1)
                .section("%3", 0, 0),
            QMessageBox::Yes);
    }
    dialog->comboBoxPaymentType()->setCurrentIndex(0);
    QLineEdit *amountField = dialog->lineEditAmount();
    QVERIFY(clEditorDriver::enterField(amountField, false));
    QTest::keyClicks(amountField, amount);
    QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);
    QTRY_COMPARE(serverOpen(group.at(member)), left);

    QCOMPARE(editor->reservationNumber(), group.at(member));
    QVERIFY(!editor->isModified());
    QCOMPARE(clDecimalString::roundDefault(editor->openAmount()), left);
    QCOMPARE(field<QLineEdit>(editor, "lineEditPreiseOffen")->text(), left);
    auto *paid = field<QPushButton>(editor, "pushButtonPreiseBezahlt");
    const bool owed = !clDecimalString::isZero(left) && !left.startsWith('-');
    QCOMPARE(paid->isEnabled(), owed);
    QCOMPARE(paid->toolTip().isEmpty(), !left.startsWith('-'));
    // Nor does the group dialog offer a negative payment.
    QVERIFY2(!dialog->lineEditAmount()->text().startsWith('-'), qPrintable(dialog->lineEditAmount()->text()));
    // Nor does a click that reaches it otherwise book anything then.
    field<QComboBox>(editor, "comboBoxPreiseZahlungsart")->setCurrentIndex(0);
    QMetaObject::invokeMethod(editor, "on_pushButtonPreiseBezahlt_clicked");
    QCOMPARE(editor->isModified(), owed);
    QCOMPARE(clDecimalString::roundDefault(editor->openAmount()), owed ? QString("0.00") : left);
}

void tst_groupdialog::memberRowShowsTheEditorsUnsavedFigures_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("grouped");
    QTest::newRow("the group's table listed again") << 360 << true;
    QTest::newRow("the dialog opened on a reservation of its own") << 370 << false;
}

// A price typed in the editor and not saved: the reservation's row and the
// due show it when the table is listed again or the dialog first opened,
// as they do while the user types, and the amount offered is that due.
void tst_groupdialog::memberRowShowsTheEditorsUnsavedFigures()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, grouped);
    const QList<int> group = grouped ? makeGroupOfThree(dayOffset) : QList<int>{singleReservation(dayOffset, 1)};
    QVERIFY(group.first() > 0);
    DlgEditReservation *editor = m_editors->open(group.first());
    QVERIFY(editor);
    QCOMPARE(groupDialog(editor) != nullptr, grouped);
    QVERIFY(typeFirstPersonPrice(editor, "30"));
    QVERIFY(editor->isModified());
    if (grouped)
        groupDialog(editor)->checkBoxShowAll()->setChecked(true);
    else
        QTest::mouseClick(field<QPushButton>(editor, "pushButtonToggleGrouping"), Qt::LeftButton);
    DlgGroupingReservationBase *dialog = groupDialog(editor);
    QVERIFY(dialog && dialog->isVisible());
    const QModelIndex row = dialog->groupModel()->indexOfResNr(group.first());
    QVERIFY(row.isValid());
    const QString groupDue = grouped ? "140.00" : "60.00";
    QCOMPARE(clDecimalString::roundDefault(dialog->groupModel()->due(row.row())), QString("60.00"));
    QCOMPARE(dialog->lineEditOffenGesamt()->text(), groupDue);
    QCOMPARE(dialog->lineEditAmount()->text(), groupDue);
}

void tst_groupdialog::cancelledMemberMovesNoMoney_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("showAll");
    QTest::newRow("listed by show all") << 336 << true;
    QTest::newRow("not listed") << 342 << false;
}

// A group of three; the third member paid a deposit and was cancelled
// without a charge. Whether "Show all" lists it or not, the group's figures
// are those of the two members that are not cancelled: the total price and
// due, the amount offered and what "Paid" books with it. The cancelled
// member keeps its credit, which only its own refund moves, and its stored
// card is not offered to charge the group.
void tst_groupdialog::cancelledMemberMovesNoMoney()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, showAll);
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    const int cancelled = group.at(2);
    clReservationDict deposit = m_station->withPayment(db()->GetReservation(cancelled), "30.00", "Anzahlung");
    QCOMPARE(db()->UpdateReservation(deposit, 0), cancelled);
    QVERIFY(db()->StornoReservation(cancelled, "x", db()->GetReservation(cancelled).value("last_update").toString()));
    m_station->useUser("admin", true);
    storeCard(cancelled);
    m_station->useStationUser();
    DlgGroupingReservationBase *dialog = payingDialog(group);
    QVERIFY(dialog);
    dialog->checkBoxShowAll()->setChecked(showAll);
    QCOMPARE(dialog->groupModel()->rowCount(), showAll ? 3 : 2);
    qint64 price = 0;
    qint64 due = 0;
    for (int member : {group.at(0), group.at(1)}) {
        const clMoneyOracle::Amounts amounts = clMoneyOracle(*m_station).of(member);
        price += amounts.net + amounts.extras;
        due += amounts.open();
    }
    QCOMPARE(dialog->lineEditPreisGesamt()->text(), clMoneyOracle::text(price));
    QCOMPARE(dialog->lineEditOffenGesamt()->text(), clMoneyOracle::text(due));
    QCOMPARE(dialog->lineEditAmount()->text(), clMoneyOracle::text(due));
    QVERIFY(!dialog->pushButtonChargeCardGroup()->isEnabled());

    QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);

    QCOMPARE(m_station->answers().shown().size(), 0);
    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    for (int member : {group.at(0), group.at(1)}) {
        QCOMPARE(clMoneyOracle(*m_station).of(member).open(), qint64(0));
        QCOMPARE(clMoneyOracle(*m_station).mismatch(member), QString());
    }
    QCOMPARE(clMoneyOracle(*m_station).paidWithText(cancelled, text), qint64(0));
    QCOMPARE(clMoneyOracle(*m_station).payments(cancelled), qint64(3000));
    QCOMPARE(dialog->lineEditOffenGesamt()->text(), QString("0.00"));
}

void tst_groupdialog::paymentAnotherDeskBookedIsNotBookedAgain_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter") << 390 << int(Qt::Key_Return) << 0;
    QTest::newRow("Escape") << 396 << int(Qt::Key_Escape) << 0;
    QTest::newRow("Back") << 402 << 0 << int(QMessageBox::Cancel);
    QTest::newRow("the other version") << 408 << 0 << int(QMessageBox::Discard);
    QTest::newRow("mine, booked as asked") << 414 << 0 << int(QMessageBox::Save);
}

// Both desks show the group's due; the other desk pays every member after
// this desk's "Paid" read the dues and before it stores the first member.
// The question about the other version shows that payment: its default,
// Escape, "Back" and the other version book nothing, and nothing more of
// the group is booked, which the desk is told. Keeping this version books
// the payment again, as the user said.
void tst_groupdialog::paymentAnotherDeskBookedIsNotBookedAgain()
{
    QFETCH(int, dayOffset);
    QFETCH(int, key);
    QFETCH(int, answer);
    const QList<int> group = makeGroupOfThree(dayOffset);
    DlgGroupingReservationBase *dialog = payingDialog(group);
    QVERIFY(dialog);
    QMap<int, QString> dues;
    for (int member : group)
        dues.insert(member, serverOpen(member));
    bool paidThere = false;
    m_station->afterNextPass([&] {
        for (int member : group) {
            clReservationDict paid = m_station->withPayment(db()->GetReservation(member), dues.value(member), "desk2");
            paid.insert("bezahlt", 1);
            if (!clDB::ReplyOk(m_station->sendAsOtherStation("desk2", "updatereservation.php", paid)))
                return;
        }
        paidThere = true;
    });
    const QString asked = "ChangedAtStation";
    if (key != 0)
        m_station->answers().keys.insert(asked, key);
    else
        m_station->answers().answers.insert(asked, answer);

    QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);

    QVERIFY(paidThere);
    const bool mine = answer == QMessageBox::Save;
    const QList<clMessageQuestion> shown = m_station->answers().shown();
    int questions = 0;
    for (const clMessageQuestion &question : shown)
        questions += question.text.contains(asked) ? 1 : 0;
    QCOMPARE(questions, mine ? 3 : 1);
    const QString text = DlgGroupingReservationBase::tr("Paid (group)");
    for (int member : group) {
        const qint64 due = clMoneyOracle::cents(dues.value(member));
        QCOMPARE(clMoneyOracle(*m_station).paidWithText(member, "desk2"), due);
        QCOMPARE(clMoneyOracle(*m_station).paidWithText(member, text), mine ? due : 0);
        QCOMPARE(clMoneyOracle(*m_station).mismatch(member), QString());
        if (!mine)
            QVERIFY2(shown.last().text.contains(QString::number(member)), qPrintable(shown.last().text));
    }
    if (!mine) {
        QCOMPARE(shown.last().icon, QMessageBox::Information);
        QCOMPARE(dialog->lineEditOffenGesamt()->text(), QString("0.00"));
    }
}

clPdfTable tst_groupdialog::printedPayments(qint64 from, qint64 to)
{
    const auto moment = [](qint64 seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds).toString("yyyy-MM-dd hh:mm:ss");
    };
    const clDict request = {{"report", 10},
                            {"sprache", 2},
                            {"string_startzeit", moment(from)},
                            {"startzeit", from},
                            {"singleLine", 0},
                            {"string_endzeit", moment(to)},
                            {"endzeit", to}};
    const clDict reply = m_station->remote()->SendRequest("getreport.php", request, false, false,
                                                           QString("%1_takings.pdf").arg(from));
    QFile file(reply.value("FileNativePath").toString());
    return file.open(QIODevice::ReadOnly) ? clPdfReader(file.readAll()).table() : clPdfTable();
}

void tst_groupdialog::movedCreditPrintsAsMoved_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<bool>("byCard");
    QTest::newRow("paid") << 348 << false;
    QTest::newRow("card charged") << 354 << true;
}

// The first member was paid 20.00 over; the group's due counts that credit,
// and paying it moves the credit to the second member. The payments list of
// the moment prints the money taken as taken and the credit as moved, never
// as money given back: the group's moved lines add up to nothing, its money
// taken is its due, and no line of money is below zero. The list also holds
// what other stays paid in that moment, told apart by their numbers: here
// another desk's payment, the payments of the test before in the same
// second, and in the hour from 15:00 the demo hostel's own payments of
// today, dated at full minutes of that hour. The total is all the money
// that changed hands.
void tst_groupdialog::movedCreditPrintsAsMoved()
{
    QFETCH(int, dayOffset);
    QFETCH(bool, byCard);
    const qint64 from = QDateTime::currentSecsSinceEpoch();
    clReservationDict other = m_station->withPayment(m_station->newRecord(3, 1, dayOffset, 2), "12.34", "desk2");
    other.insert("p_datum0", from);
    const int another = db()->UpdateReservation(other, 0);
    QVERIFY(another > 0);
    const QList<int> group = makeGroupOfThree(dayOffset);
    QCOMPARE(group.size(), 3);
    clReservationDict over = m_station->withPayment(
        db()->GetReservation(group.at(0)), clDecimalString::add(serverOpen(group.at(0)), "20.00"), "Anzahlung");
    QCOMPARE(db()->UpdateReservation(over, 0), group.at(0));
    qint64 due = 0;
    for (int member : group)
        due += clMoneyOracle(*m_station).of(member).open();
    if (byCard) {
        m_station->useUser("admin", true);
        storeCard(group.at(2));
    }
    DlgGroupingReservationBase *dialog = payingDialog(group);
    QVERIFY(dialog);
    QCOMPARE(dialog->lineEditAmount()->text(), clMoneyOracle::text(due));
    if (byCard) {
        whenShown<DlgChargeCard>([due](DlgChargeCard *card) { chargeInDialog(card, clMoneyOracle::text(due)); });
        QTest::mouseClick(dialog->pushButtonChargeCardGroup(), Qt::LeftButton);
    } else {
        QTest::mouseClick(field<QPushButton>(dialog, "pushButtonPaid"), Qt::LeftButton);
    }
    for (int member : group)
        QCOMPARE(clMoneyOracle(*m_station).of(member).open(), qint64(0));

    const clPdfTable table = printedPayments(from, QDateTime::currentSecsSinceEpoch() + 60);
    QStringList listed;
    for (int row = 0; row < table.rows.size(); ++row)
        listed << table.rowTexts(row).join(" | ");
    const QString shown = listed.join('\n');
    QVERIFY2(table.rows.size() > 2, qPrintable(shown));
    QCOMPARE(table.rowTexts(0).value(3), QString("Payment type"));
    QMap<int, qint64> takenOf;
    qint64 takenInAll = 0;
    qint64 moved = 0;
    int movedLines = 0;
    for (int row = 1; row + 1 < table.rows.size(); ++row) {
        const QStringList cells = table.rowTexts(row);
        const int number = cells.value(1).toInt();
        const qint64 amount = clMoneyOracle::cents(cells.value(4));
        if (cells.value(3) == "Credit moved") {
            if (group.contains(number)) {
                moved += amount;
                ++movedLines;
            }
        } else {
            QVERIFY2(amount > 0, qPrintable(shown));
            takenOf[number] += amount;
            takenInAll += amount;
        }
    }
    qint64 taken = 0;
    for (int member : group)
        taken += takenOf.value(member);
    QVERIFY2(taken == due, qPrintable(shown));
    QVERIFY2(takenOf.value(another) == clMoneyOracle::cents("12.34"), qPrintable(shown));
    QVERIFY2(moved == 0, qPrintable(shown));
    QVERIFY2(movedLines == 2, qPrintable(shown));
    QVERIFY2(table.rowTexts(table.rows.size() - 1).value(4) == clMoneyOracle::text(takenInAll), qPrintable(shown));
}

void tst_groupdialog::cleanup()
{
    clEditorTestCase::cleanup();
    QCOMPARE(dropUnusedAnswers(), 0);
}

QTEST_MAIN(tst_groupdialog)
#include "tst_groupdialog.moc"
