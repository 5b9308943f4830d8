/*
 * Reads an administrator's login reply held in m_reply, where each hostel entry is spread over
 * keys made of a prefix and its number. value and has build those keys. entries and demoEntry walk
 * the numbers from 1 until a name key is missing and accept an entry only when isUsable approves
 * its id and suffix. The results feed the chooser rows, the preselection and the database and
 * station login names.
 */
#include "clHostelList.h"

#include "moCommon.h"

#include <QRegularExpression>

namespace {
const QString nameKey = QStringLiteral("h_");
const QString idKey = QStringLiteral("i_");
const QString suffixKey = QStringLiteral("u_");
const QString remarkKey = QStringLiteral("lc_");
const int demoHostelId = 44;
}

clHostelList::clHostelList(const clDict &reply)
    : m_reply(reply)
{
}

bool clHostelList::isPlainPart(const QString &text)
{
    // The pattern needs at least one character, so an empty id or suffix is never plain.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9-]+$"));
    return plain.match(text).hasMatch();
}

QString clHostelList::value(const QString &prefix, int number) const
{
    return m_reply.value(prefix + QString::number(number)).toString();
}

bool clHostelList::has(const QString &prefix, int number) const
{
    return m_reply.contains(prefix + QString::number(number));
}

bool clHostelList::loginAccepted() const
{
    return m_reply.value(QStringLiteral("LoginResult")).toString() == QLatin1String("OK");
}

int clHostelList::level() const
{
    return m_reply.value(QStringLiteral("level")).toInt();
}

bool clHostelList::hasFirstEntry() const
{
    return has(nameKey, 1);
}

bool clHostelList::isUsable(int number) const
{
    return has(idKey, number) && isPlainPart(value(idKey, number))
           && isPlainPart(value(suffixKey, number));
}

QList<clHostelList::Entry> clHostelList::entries() const
{
    QList<Entry> result;
    for (int n = 1; has(nameKey, n); ++n) {
        // An entry with a name but no id is passed over without a log line.
        if (!has(idKey, n))
            continue;
        if (!isUsable(n)) {
            moCommon::instance()->writeLog(
                QStringLiteral("Hostel list: entry %1 skipped, no plain database name").arg(n));
            continue;
        }
        Entry entry;
        entry.number = n;
        entry.hostelId = value(idKey, n).toInt();
        entry.text = value(idKey, n) + QStringLiteral(". ") + value(nameKey, n);
        if (has(remarkKey, n))
            entry.text += QStringLiteral(" (") + value(remarkKey, n) + QLatin1Char(')');
        result << entry;
    }
    return result;
}

int clHostelList::preselectRow(const QList<Entry> &entries, int hostelId)
{
    // Later matches overwrite earlier ones. Ids 5, 7, 5 with hostelId 5 give row 2, and hostelId 9
    // also gives row 2. An empty list gives -1.
    int row = entries.size() - 1;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).hostelId == hostelId)
            row = i;
    }
    return row;
}

int clHostelList::demoEntry() const
{
    int chosen = 1;
    for (int n = 1; has(nameKey, n); ++n) {
        if (has(idKey, n) && value(idKey, n).toInt() == demoHostelId) {
            chosen = n;
            break;
        }
    }
    // The fallback entry 1 is tested too, so a reply without a usable entry 1 gives 0.
    return isUsable(chosen) ? chosen : 0;
}

QString clHostelList::databaseName(int number, bool testSystem) const
{
    if (!isUsable(number))
        return QString();
    // Hostel id 12 with suffix abc gives t12_abc on the test system and s12_abc otherwise.
    return (testSystem ? QStringLiteral("t") : QStringLiteral("s")) + value(idKey, number)
           + QLatin1Char('_') + value(suffixKey, number);
}

QString clHostelList::stationLoginName(const QString &adminLogin, int number) const
{
    // Unlike databaseName, this does not check whether the entry is usable.
    return adminLogin + QLatin1Char('.') + value(suffixKey, number);
}

QString clHostelList::stationPassword() const
{
    return m_reply.value(QStringLiteral("password")).toString();
}
