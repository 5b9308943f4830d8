// The service object's lookup lists, hostel helpers and server services.
// What they read from the replica or ask of the server comes from the
// installed hostel services (clHostelServices).

#include "moCommon.h"

#include "clHostelServices.h"
#include "clMsgBox.h"

#include <QComboBox>
#include <QDateTime>
#include <QHash>
#include <QMutexLocker>

clHostelServices::~clHostelServices() = default;

std::shared_ptr<const moCommon::LookupLists> moCommon::lookupLists() const
{
    // The lock guards only the pointer read. Callers keep their own shared snapshot, which stays
    // valid while loadLookupLists swaps in a new one.
    QMutexLocker lock(&m_lookupMutex);
    if (!m_lookupLists)
        return std::make_shared<const LookupLists>();
    return m_lookupLists;
}

QVector<QColor> moCommon::contractColors() const
{
    // Each accessor copies one member out of the current snapshot, so two calls in a row may read
    // different snapshots.
    return lookupLists()->contractColors;
}

clDict moCommon::agentPositions() const
{
    return lookupLists()->agentPositions;
}

clDict moCommon::contractCodes() const
{
    return lookupLists()->contractCodes;
}

clDict moCommon::conditionNames() const
{
    return lookupLists()->conditionNames;
}

clDict moCommon::codeLabels() const
{
    return lookupLists()->codeLabels;
}

clDict moCommon::bookingChannels() const
{
    return lookupLists()->bookingChannels;
}

clDict moCommon::ageCategoryNames() const
{
    return lookupLists()->ageCategoryNames;
}

clDict moCommon::ageCategoryAbbreviations() const
{
    return lookupLists()->ageCategoryAbbreviations;
}

int moCommon::configField124() const
{
    return lookupLists()->configField124;
}

void moCommon::setBookingChannels(const clDict &channels)
{
    QMutexLocker lock(&m_lookupMutex);
    // This is copy-on-write: the current lists are copied, the channels are replaced and the copy
    // is swapped in, so snapshots already handed out are not changed.
    auto next = m_lookupLists ? std::make_shared<LookupLists>(*m_lookupLists)
                              : std::make_shared<LookupLists>();
    next->bookingChannels = channels;
    m_lookupLists = next;
}

void moCommon::loadLookupLists()
{
    if (!m_hostelServices)
        return;
    // Built aside and swapped in whole: readers in the GUI thread never see a
    // list half filled.
    const std::shared_ptr<LookupLists> next =
        m_hostelServices->readLookupLists(m_hostelId, m_colorPalette);
    if (!next)
        return;
    QMutexLocker lock(&m_lookupMutex);
    // The booking channels have a loader of their own; keep what it loaded.
    if (m_lookupLists)
        next->bookingChannels = m_lookupLists->bookingChannels;
    m_lookupLists = next;
}

int moCommon::GetHostelId()
{
    // The cached id is used only when both the name and the id are set; otherwise the identity is
    // loaded again and whatever m_hostelId then holds is returned.
    if (!m_hostelName.isEmpty() && m_hostelId != 0)
        return m_hostelId;
    if (m_hostelServices)
        m_hostelServices->loadHostelIdentity();
    return m_hostelId;
}

QDate moCommon::businessDate()
{
    if (m_hostelServices)
        return m_hostelServices->businessDate();
    // Without services, today's date from the local clock is used.
    return QDateTime::currentDateTime().date();
}

// Without a calendar there is no bound to warn about.
bool moCommon::ShowMinDateMessage(const QDate &date)
{
    return !m_hostelServices || m_hostelServices->ShowMinDateMessage(date);
}

bool moCommon::ShowMaxDateMessage(const QDate &date)
{
    // As with the lower bound, the result is true when no services are installed.
    return !m_hostelServices || m_hostelServices->ShowMaxDateMessage(date);
}

QString moCommon::guestFieldColumn(const QString &settingName)
{
    return m_hostelServices ? m_hostelServices->guestFieldColumn(settingName) : QString();
}

QString moCommon::guestFieldKey(const QString &settingName)
{
    return m_hostelServices ? m_hostelServices->guestFieldKey(settingName) : QString();
}

QString moCommon::guestFieldLabel(const QString &settingName)
{
    return m_hostelServices ? m_hostelServices->guestFieldLabel(settingName) : QString();
}

QString moCommon::matchSettingRule(const QString &settingName, const QString &value)
{
    // Without services, the value comes back unchanged.
    return m_hostelServices ? m_hostelServices->matchSettingRule(settingName, value) : value;
}

void moCommon::MailReservation(int reservationNumber, int guestId)
{
    // An id below 1 means no guest; the warning is shown even when no services are installed.
    if (guestId < 1) {
        showMessage(tr("KeinGast"), QMessageBox::Warning, QMessageBox::Ok, QString());
        return;
    }
    if (m_hostelServices)
        m_hostelServices->MailReservation(reservationNumber, guestId);
}

QString moCommon::checkForUpdate(int detail, QString &message)
{
    // Callers get the text "NoServer" when no services are installed.
    return m_hostelServices ? m_hostelServices->checkForUpdate(detail, message)
                            : QStringLiteral("NoServer");
}

int moCommon::FillTokenCombo(QComboBox *box, const QString &reservationNumber)
{
    if (m_hostelServices)
        return m_hostelServices->FillTokenCombo(box, reservationNumber);
    // Without services, the box is emptied, nothing is selected and 0 is returned as the count.
    box->clear();
    box->setCurrentIndex(-1);
    return 0;
}

int moCommon::FillCardCombo(QComboBox *box, const QString &reservationNumber)
{
    if (m_hostelServices)
        return m_hostelServices->FillCardCombo(box, reservationNumber);
    box->clear();
    box->setCurrentIndex(-1);
    return 0;
}

// The reply holds four parallel comma lists. For each id, only its last occurrence is kept,
// together with the entries at the same positions in the other lists.
void moCommon::CompactOnlineActions(clDict &reply)
{
    const QStringList keys{QStringLiteral("res_ids"), QStringLiteral("res_actions"),
                           QStringLiteral("res_portale"), QStringLiteral("res_alteankunft")};
    QVector<QStringList> lists;
    for (const QString &key : keys) {
        // If any of the four keys is missing, the reply is left untouched.
        if (!reply.contains(key))
            return;
        lists << reply.value(key).toString().split(QLatin1Char(','));
    }
    const QStringList &ids = lists.at(0);
    QHash<int, int> lastPosition;
    for (int j = 0; j < ids.size(); ++j)
        lastPosition.insert(ids.at(j).toInt(), j);
    // Removing from the back keeps the indexes of positions not yet visited valid. For example,
    // ids "5,7,5" with actions "a,b,c" keep only positions 1 and 2, which gives "7,5" and "b,c".
    for (int i = ids.size() - 1; i >= 0; --i) {
        if (lastPosition.value(ids.at(i).toInt()) == i)
            continue;
        for (QStringList &list : lists) {
            // A list shorter than the id list simply lacks that position.
            if (i < list.size())
                list.removeAt(i);
        }
    }
    for (int k = 0; k < keys.size(); ++k)
        reply.insert(keys.at(k), lists.at(k).join(QLatin1Char(',')));
}
