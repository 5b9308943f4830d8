/*
 * Shared part of a grid bar. Static helpers pick the room or person statement, bind its dates and
 * make a bar of either kind from a row. Column and overlap arithmetic places a bar over the shown
 * days. Label and status-bar texts are rendered here. The open amount and room counts are worked
 * out when first asked for and kept in mutable fields.
 */
#include "clResMarkBase.h"

#include "clBed.h"
#include "clDay.h"
#include "clDecimalString.h"
#include "clResMarkDetails.h"
#include "clResMarkPerson.h"
#include "clResMarkRoom.h"
#include "moCommon.h"
#include "sqlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QVariantList>

namespace {
const QString ReminderImage
    = QStringLiteral("<img src=\":/images/alarmclock.png\" width=\"12\" height=\"12\">");
const QString WarningImage
    = QStringLiteral("<img src=\":/images/sign_warning.png\" width=\"12\" height=\"12\">");
const QString FireImage
    = QStringLiteral("<img src=\":/images/fire.png\" width=\"12\" height=\"12\">");
// The sign of the toolbar's "Resolve conflict", where the choice is made.
const QString ChoiceImage
    = QStringLiteral("<img src=\":/images/table2_error.png\" width=\"12\" height=\"12\">");
// Booking channel ids that labelHtml marks with an arrow before the status.
const int ChannelArrowIn = 5;
const int ChannelArrowOut = 6;
} // namespace

clResMarkBase::clResMarkBase(clMarkKey key, int personId, const clBed *row)
    : m_key(key)
    , m_row(row)
    , m_personId(personId)
    , m_common(moCommon::instance())
{
}

QString clResMarkBase::buildQuery(bool roomMode, const QString &filterIds, bool filterIdsAreRooms,
                                  bool withAdditionalBeds, bool hidePersonDetail,
                                  const QString &reservations)
{
    const QString ids = idListText(filterIds);
    if (roomMode)
        return clResMarkRoom::buildQuery(ids, filterIdsAreRooms);
    return clResMarkPerson::buildQuery(ids, filterIdsAreRooms, withAdditionalBeds,
                                       hidePersonDetail, reservations);
}

QString clResMarkBase::personsOf(const QString &reservations)
{
    // Its two placeholders take queryValues' pair: the last day key, then the first.
    if (reservations.isEmpty())
        return QStringLiteral("ankunft<? and abreise>?");
    return QStringLiteral("tperson.id_reservation IN (SELECT reservation_id FROM treservation"
                          " WHERE ")
           + reservations + QLatin1Char(')');
}

QVariantList clResMarkBase::queryValues(bool roomMode, const clDay &firstDay, int nights)
{
    // As yyyyMMdd numbers: a first day of 1 March 2024 with 14 nights gives last 20240315 and
    // first 20240301, ordered for "ankunft<? and abreise>?"; room mode's statement takes the pair
    // twice.
    const int first = dateKeyText(firstDay.date).toInt();
    const int last = dateKeyText(firstDay.date.addDays(nights)).toInt();
    if (roomMode)
        return {last, first, last, first};
    return {last, first};
}

clResMarkBase *clResMarkBase::fromQuery(bool roomMode, const clMarkRow &columns, const clBed *row,
                                        const QDate &businessDate, const clResMarkBase *previous,
                                        std::unique_ptr<clResMarkBase> earlier)
{
    // A room bar reuses nothing: the unique_ptr frees any earlier bar on return.
    if (roomMode)
        return clResMarkRoom::fromQuery(columns, row, businessDate);
    // A bar of another kind is freed here, as the list before would free it.
    std::unique_ptr<clResMarkPerson> earlierPerson(earlier ? earlier->asPerson() : nullptr);
    // earlierPerson now owns the bar, so release keeps it from being freed twice.
    if (earlierPerson)
        earlier.release();
    // The bar before is one of the same statement's, a person's: checked
    // for each of thousands of bars, its kind cost a load 0.4 M instructions.
    return clResMarkPerson::fromQuery(columns, row, businessDate,
                                      static_cast<const clResMarkPerson *>(previous),
                                      std::move(earlierPerson));
}

bool clResMarkBase::mergeNext(const clResMarkBase *next)
{
    Q_UNUSED(next)
    return false;
}

bool clResMarkBase::canCheckIn() const
{
    // Arrival is compared with the clock, not the business date; status numbers up to 2 qualify.
    return m_arrival.toSecsSinceEpoch() < QDateTime::currentSecsSinceEpoch() && m_status <= 2;
}

bool clResMarkBase::canCheckOut() const
{
    return m_arrival.toSecsSinceEpoch() < QDateTime::currentSecsSinceEpoch() && m_status == 3;
}

int clResMarkBase::startColumn(const QDate &firstShownDay, bool clamp) const
{
    // Column 1 is the first shown day: arriving two days before it gives -1, or 1 when clamped.
    const int column = int(firstShownDay.daysTo(arrivalDate())) + 1;
    return (column <= 0 && clamp) ? 1 : column;
}

QString clResMarkBase::bedLabel() const
{
    return m_row ? m_row->label() : QString();
}

int clResMarkBase::span(const QDate &firstShownDay, int lastColumn) const
{
    // Cut to the shown columns: start 12 with 5 nights and lastColumn 14 gives 3; start -1 with 5
    // nights gives 5 - 1 - 1 = 3 (columns 1 to 3).
    const int start = startColumn(firstShownDay, false);
    int n = m_nights;
    if (start + n > lastColumn)
        n = lastColumn - start + 1;
    if (start <= 0)
        n = n + start - 1;
    return n;
}

bool clResMarkBase::overlaps(int first, int end) const
{
    // yyyyMMdd numbers order as the dates do, so they compare directly with the bounds.
    const auto key = [](const QDate &date) {
        return date.year() * 10000 + date.month() * 100 + date.day();
    };
    const QDate arrival = arrivalDate();
    // The departure day is excluded: arriving 20240310 for 2 nights overlaps first 20240311, since
    // 20240312 > 20240311.
    return key(arrival) < end && key(arrival.addDays(m_nights)) > first;
}

QString clResMarkBase::labelHtml(bool withInfo) const
{
    if (!withInfo)
        return QStringLiteral(" ");
    // Built by prepending, so the result reads: choice sign, block title, priority sign, $,
    // reminder, arrow, status, then extras codes, name and number. A priority of 1 or below (not
    // 0) shows the warning sign, above 1 the fire.
    QString info = moCommon::statusName(m_status, true, false);
    if (m_bookingChannel == ChannelArrowIn)
        info.prepend(QStringLiteral("+>"));
    else if (m_bookingChannel == ChannelArrowOut)
        info.prepend(QStringLiteral("->"));
    if (m_reminderDue)
        info.prepend(ReminderImage);
    if (m_paid)
        info.prepend(QLatin1Char('$'));
    if (m_priority != 0)
        info.prepend((m_priority <= 1 ? WarningImage : FireImage) + QLatin1Char('*'));
    // Titles, names and codes come from data: they must show as typed and
    // never open a tag of their own.
    info.prepend(m_blockTitle.toHtmlEscaped());
    if (m_awaitingChoice)
        info.prepend(ChoiceImage);
    if (!m_extrasCodes.isEmpty())
        info += (info.isEmpty() ? QString() : QStringLiteral(" ")) + m_extrasCodes.toHtmlEscaped();
    const QString base = m_guestName.toHtmlEscaped() + QLatin1Char(' ') + QString::number(resNr(0));
    return info.isEmpty() ? base : info + QLatin1Char(' ') + base;
}

QString clResMarkBase::description() const
{
    // One line for the status bar: parts that are empty leave no separator.
    QString text = QStringLiteral("ResNo ") + QString::number(resNr(0));
    // A stored "08:30:00" shows as [08:30]; midnight counts as no time.
    const QString arrivalTime = m_arrivalTime.left(5);
    if (!arrivalTime.isEmpty() && arrivalTime != QLatin1String("00:00"))
        text += QStringLiteral(" [") + arrivalTime + QLatin1Char(']');
    text += QStringLiteral(" (") + clDecimalString::roundDefault(price()) + QLatin1Char(')');
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    QStringList details{m_agentCode.trimmed(),
                        m_remark.split(lineBreaks, Qt::SkipEmptyParts).join(QStringLiteral("; "))};
    if (m_awaitingChoice)
        details.prepend(tr("AwaitingChoice"));
    details.removeAll(QString());
    return details.isEmpty() ? text : text + QStringLiteral(": ") + details.join(QStringLiteral(": "));
}

QString clResMarkBase::openAmount() const
{
    // Cleared first so the work runs once per bar; the base settleAmount does nothing.
    if (m_amountPending) {
        m_amountPending = false;
        settleAmount();
    }
    return m_openAmount;
}

bool clResMarkBase::paymentOverdue() const
{
    // Called for its side effect: settling sets the overdue mark too, which otherwise keeps its
    // initial true.
    openAmount();
    return m_paymentOverdue;
}

int clResMarkBase::roomCount() const
{
    if (m_roomCount < 0)
        m_roomCount = clResMarkDetails::roomCount(m_reservationId);
    return m_roomCount;
}

int clResMarkBase::groupRoomCount() const
{
    if (m_groupRoomCount < 0)
        m_groupRoomCount
            = m_parentId > 0 ? clResMarkDetails::groupRoomCount(m_parentId) : roomCount();
    return m_groupRoomCount;
}

int clResMarkBase::resNr(int index) const
{
    Q_UNUSED(index)
    return m_resNr;
}

bool clResMarkBase::isReminderDue(int reminderKey, const QDate &businessDate)
{
    // Read as a number, not as a text of one: a load reads it for every
    // reservation. Only eight digits make a date key.
    if (reminderKey < 10000000 || reminderKey > 99999999)
        return false;
    const QDate due(reminderKey / 10000, reminderKey / 100 % 100, reminderKey % 100);
    return due.isValid() && due <= businessDate;
}

QDateTime clResMarkBase::localMidnight(int dateKey)
{
    // Local time asks the time zone each time; a load has few distinct days
    // and many bars, and only the GUI thread builds bars.
    static QHash<int, QDateTime> midnights;
    auto it = midnights.constFind(dateKey);
    // Filled on a key's first use and never emptied, holding one entry per day key the process has
    // seen.
    if (it == midnights.cend())
        it = midnights.insert(
            dateKey, QDateTime(dateFromKeyText(QString::number(dateKey)), QTime(0, 0)));
    return *it;
}
