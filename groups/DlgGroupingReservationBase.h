#pragma once

#include "clCrossChange.h"
#include "clDict.h"
#include "clGroupLocks.h"
#include "clGroupShares.h"
#include "clGroupMembership.h"
#include "clLineEdit.h"

#include <QDate>
#include <QDialog>
#include <QMap>
#include <QModelIndex>
#include <QStringList>

class DlgEditResPtr;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class ReservationGroupModel;

// The reservation group beside an open reservation editor: one row per
// member with its price and amount due, the group's totals, and the actions
// on the whole group. The editor and the dialog work as a pair over direct
// connections: the dialog asks the editor to show a member and gets the
// answer before its own signal returns; the editor reports its saves and its
// live figures. The two forms (portrait and landscape) derive from this
// class and hand it their widgets.
class DlgGroupingReservationBase : public QDialog
{
    Q_OBJECT

public:
    DlgGroupingReservationBase(int resNr, int reservationId, int status, bool readOnly,
                               QWidget *editor);
    ~DlgGroupingReservationBase() override;

    virtual QComboBox *comboBoxPaymentType() const = 0;
    virtual QLineEdit *lineEditText() const = 0;
    virtual clLineEdit *lineEditAmount() const = 0;
    virtual QLineEdit *lineEditPreisGesamt() const = 0;
    virtual QLineEdit *lineEditOffenGesamt() const = 0;
    virtual QLineEdit *lineEditSearchReservation() const = 0;
    virtual QPushButton *pushButtonAddReservation() const = 0;
    virtual QPushButton *pushButtonChargeCardGroup() const = 0;
    virtual QPushButton *pushButtonCheckAll() const = 0;
    virtual QCheckBox *checkBoxShowAll() const = 0;
    virtual QGroupBox *groupBoxGroupPayment() const = 0;
    virtual QTableView *tableViewReservationGroup() const = 0;
    virtual bool isCompactLayout() const = 0;
    virtual void setupHeader(QTableView *table) = 0;
    // The form's own texts again, from the translator.
    virtual void retranslateForm() = 0;

    ReservationGroupModel *groupModel() const;
    int groupNumber() const { return groupId; }
    bool isCheckInMode() const { return checkInMode; }
    // The reservation the editor shows; the table's current row stays on it.
    int editorResNr() const;

    void reloadGroup(bool selectFirst);
    void updateRowState();

    // Spreads the amount over the listed members from the last row to the
    // first and saves each member's payment entry. The members whose entry
    // could not be stored, each as "number: amount"; empty when all were.
    QStringList distributePayment(const QString &amount, const clPaymentDict &payment);

public slots:
    void switchResResponse(bool ok);
    void beforeGroupPaidResponse(bool ok);
    void groupDataChanged();
    void resDataChanged(const QDate &arrival, int nights, const QString &total,
                        const QString &open);

signals:
    void signalUpdateEditResDialog(int resNr, bool beforeGroupPaid);
    // A card is to be charged over the group: the editor's payments typed
    // and not saved are settled first (answered with switchResResponse).
    void signalSettleTypedPayments();
    void signalBezahltGruppe();
    void signalStornoGruppe();
    void signalGroupingDlgClosed();
    // The table was read from the replica: the editor's member shows as stored.
    void signalGroupListed();
    // This desk's split moved that credit out of the member to its new
    // parts; a combination moved the other's payments in (a negative one).
    void signalCreditMovedOut(int resNr, const QString &moved);

protected:
    void initDialog();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void showContextMenu(const QPoint &point);
    void on_tableViewReservationGroup_clicked(const QModelIndex &index);
    void on_checkBoxShowAll_toggled(bool on);
    void on_pushButtonPaid_clicked();
    void on_pushButtonChargeCardGroup_clicked();
    void on_pushButtonStornoWholeGroup_clicked();
    void on_pushButtonCheckAll_clicked();
    void on_pushButtonAddReservation_clicked();

private:
    void setupTable();
    void showTotals();
    void updateCheckAllButton();
    void updateChargeButton();
    void selectPaymentTypeDefault();
    // Asks the editor to show the reservation and keeps the table's current
    // row on what the editor shows after its answer.
    void showInEditor(int number);
    void followEditor();
    void runContextAction(int action, const QModelIndex &index);
    void reportUnbookedPayments(const QStringList &failures);

    // A member that is not cancelled, with its due as the replica holds it
    // after an update pass.
    struct GroupMember
    {
        int number;
        QString due;
        clReservationDict record;
    };
    // Waits for an update pass and reads the members' dues afresh.
    QList<GroupMember> readMembers() const;
    // charged: the money is taken already (a card charge), so it is booked
    // whatever another station changed meanwhile.
    QStringList bookShares(const QList<GroupMember> &members, const QString &amount,
                           const clPaymentDict &payment, bool charged);
    void takeBackCredit(const QList<std::pair<int, QString>> &credited, const QString &unbacked,
                        bool changedThere);
    static clCrossChange::Explanation heldExplanation(int resNr, const clGroupShares::Share &share);
    // Followed: the money went with the guest to another stay, without the
    // credit moved.
    enum class Booking { Stored, Failed, PaidElsewhere, Followed };
    // where, when given, is told where a charge met by a cancellation at
    // another station was booked.
    Booking bookMember(const clReservationDict &shown, const clPaymentDict &payment,
                       const clGroupShares::Share &share, bool charged, QString *where = nullptr);
    Booking bookChargeOfCancelled(clReservationDict &record, const clReservationDict &shown, const clDict &held,
                                  const clReservationDict &theirs, const clPaymentDict &payment,
                                  const clGroupShares::Share &share, QString &where);
    static QString openOf(const QMap<int, QString> &dues);
    static QString owedOf(const QMap<int, QString> &dues);
    bool chargeWithoutGoneMembers(QMap<int, QString> &dues);
    void reportChargeExcess(const QList<GroupMember> &members, const QMap<int, QString> &shownDues,
                            const QString &amount);
    // The amount to book now, asked again when a member's due moved away
    // from what was shown; false when nothing is to be booked.
    bool confirmAmount(QString &amount, QList<GroupMember> &members);
    int memberStatus(int number) const;

    // Membership changes (DlgGroupingReservationBase_members.cpp)
    clGroupMembership::State membershipState() const;
    void takeMembershipState(const clGroupMembership::State &state);
    void releaseLocksNotShown();
    void separateMember(int number);
    void splitMember(int number, const QDate &arrival, int nights);
    void combineSelected();
    bool combineAccepted(const clReservationDict &a, const clReservationDict &b);
    static QString combineFailure(int step, int kept, int other);
    // Why a combination with the cancelled reservation number is refused.
    static QString combineRefusedCancelled(int number);
    void repriceAll();
    QString repriceMember(int number);

    DlgEditResPtr *editorHolder = nullptr;
    bool readOnly;
    int groupId = 0;
    int resNr;
    int reservationId;
    int status;
    bool busy = false;
    bool checkInMode = true;
    QString pendingAmount = QStringLiteral("0.00");
    // The group's due shown when "Paid" was pressed, and whether the amount
    // was that due as the program filled it in rather than typed.
    QMap<int, QString> pendingShownDues;
    QString pendingShownDue;
    // False when the editor kept its unsaved changes at the last question
    // about them.
    bool editorChangesSettled = true;
    bool pendingFilled = false;
    // The payment text as offered, in the language of the moment.
    QString paidTextShown;
    // The locks of reservations added here, given back when no longer shown.
    clGroupLocks groupLocks;
    // The members as the dialog last read them: what the group's
    // cancellation is measured against, also offline.
    QMap<int, clReservationDict> shownMembers;
};
