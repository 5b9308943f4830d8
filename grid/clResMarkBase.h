#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

class QSqlQuery;
class clMarkRow;
class clBed;
class clDay;
class clResMarkPerson;
class moCommon;

// A bar's key in the mark list: the person id in bed view, bed and day in
// room view. 64 bits, so that room keys stay unique over any view length.
using clMarkKey = qint64;

// One bar of the occupancy grid: in bed view one person of a reservation
// over the nights of the stay, in room view the reservations of one room on
// one or more following days. Holds every value the grid shows of a bar and
// renders its rich-text label and its one-line description. A load makes
// thousands of them, so a bar is no QObject: it only translates.
class clResMarkBase
{
    Q_DECLARE_TR_FUNCTIONS(clResMarkBase)

public:
    clResMarkBase(clMarkKey key, int personId, const clBed *row);
    virtual ~clResMarkBase() = default;
    clResMarkBase(const clResMarkBase &) = delete;
    clResMarkBase &operator=(const clResMarkBase &) = delete;

    // The statement of one grid load, its dates bound (queryValues); ids of
    // filterIds that are no integers are dropped. In bed mode a condition on
    // treservation's columns (a fixed text with placeholders, bound instead
    // of the dates) takes the persons of some reservations instead, found by
    // one pass over the reservations.
    static QString buildQuery(bool roomMode, const QString &filterIds, bool filterIdsAreRooms,
                              bool withAdditionalBeds, bool hidePersonDetail,
                              const QString &reservations = QString());
    // The values the statement binds, in order: the shown days' bounds.
    static QVariantList queryValues(bool roomMode, const clDay &firstDay, int nights);
    // A new mark (the caller owns it) from the row the query stands on;
    // reminders and the overdue rule count from the business date, which the
    // caller reads once for the whole load. In bed mode a bar of the same
    // reservation as the previous one (the bar read before) takes the
    // reservation's values over from it instead of reading them again; the
    // bar of the same key of the load before (earlier), handed over, is
    // filled again as the new one and keeps its texts where they are the
    // same.
    static clResMarkBase *fromQuery(bool roomMode, const clMarkRow &columns, const clBed *row,
                                    const QDate &businessDate,
                                    const clResMarkBase *previous = nullptr,
                                    std::unique_ptr<clResMarkBase> earlier = nullptr);

    // This bar as a person's bar, or null. A refresh asks it of each of
    // thousands of bars of the load before; a dynamic_cast cost a refresh
    // 0.4 M instructions.
    virtual clResMarkPerson *asPerson() { return nullptr; }
    virtual void loadDetails() {}
    virtual bool mergeNext(const clResMarkBase *next);
    virtual bool canCheckIn() const;
    virtual bool canCheckOut() const;
    int startColumn(const QDate &firstShownDay, bool clamp) const;
    QString bedLabel() const;
    virtual QString labelHtml(bool withInfo) const;
    int span(const QDate &firstShownDay, int lastColumn) const;
    // The bar belongs to the nights from first to (not including) end, both
    // given as yyyyMMdd numbers.
    virtual bool overlaps(int first, int end) const;
    virtual QString description() const;
    const clBed *row() const { return m_row; }
    clMarkKey key() const { return m_key; }
    int personId() const { return m_personId; }
    virtual int reservationCount() const { return 1; }
    bool reminderDue() const { return m_reminderDue; }
    // A change of this station to one of its reservations waits in the
    // conflict list for the user's choice.
    bool awaitingChoice() const { return m_awaitingChoice; }
    int priority() const { return m_priority; }
    int bookingChannel() const { return m_bookingChannel; }
    int gender() const { return m_gender; }
    // In bed view: the person counts as a staying guest in the day columns
    // (gender a number below 3, as the columns' "geschlecht < 3" reads it).
    bool countsAsGuest() const { return m_countsAsGuest; }
    QDateTime arrival() const { return m_arrival; }
    int nights() const { return m_nights; }
    int status() const { return m_status; }
    bool paid() const { return m_paid; }
    bool paymentOverdue() const;
    QString openAmount() const;
    int agentId() const { return m_agentId; }
    QDate arrivalDate() const { return m_arrival.date(); }
    QString guestName() const { return m_guestName; }
    virtual int resNr(int index) const;
    int parentId() const { return m_parentId; }
    virtual QString price() const { return m_price; }
    // Read when first asked for (clResMarkDetails::roomCount).
    int roomCount() const;
    int groupRoomCount() const;
    QString blockTitle() const { return m_blockTitle; }
    QString extrasCodes() const { return m_extrasCodes; }
    int reservationId() const { return m_reservationId; }

protected:
    // For a bar filled again (fromQuery): every value becomes a new bar's.
    clResMarkBase &operator=(clResMarkBase &&) = default;
    // The condition on persons joined with their reservations: those whose
    // stay overlaps the bound nights, or those of the given reservations.
    static QString personsOf(const QString &reservations);
    // The reminder date, a date key as yyyyMMdd, has been reached: a valid
    // date on or before the business date (0 is no reminder).
    static bool isReminderDue(int reminderKey, const QDate &businessDate);
    static QDateTime localMidnight(int dateKey);
    // Works out the open amount and the overdue mark of a bar that left them
    // (m_amountPending) for the first time they are asked for.
    virtual void settleAmount() const {}

    clMarkKey m_key;
    QString m_agentCode;
    int m_agentId = 0;
    const clBed *m_row;
    QString m_remark;
    bool m_reminderDue = false;
    bool m_awaitingChoice = false;
    bool m_paid = false;
    int m_priority = 0;
    QString m_guestName;
    int m_bookingChannel = 0;
    int m_gender = 0;
    bool m_countsAsGuest = false;
    int m_parentId = 0;
    int m_nights = 1;
    int m_resNr = 0;
    int m_reservationId = 0;
    QDateTime m_arrival;
    int m_status = 0;
    int m_personId;
    // Worked out when first asked for where the bar says so (settleAmount).
    mutable QString m_openAmount;
    QString m_blockTitle;
    // A room bar sums its persons' prices when first asked for.
    mutable QString m_price;
    // -1 until read.
    mutable int m_roomCount = -1;
    mutable int m_groupRoomCount = -1;
    // As stored, shared by the bars of the same time: the description shows
    // its hours and minutes.
    QString m_arrivalTime;
    moCommon *m_common;
    QString m_extrasCodes;
    mutable bool m_paymentOverdue = true;
    mutable bool m_amountPending = false;

    friend class clResMarkDetails;
    friend class clResMarkList;
};
