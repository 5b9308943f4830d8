/*
 * Sends requests to the server for booking and block mails, page addresses, a setting and a bed
 * flag, all through the remote database's SendRequest. Mail sending needs online level 1 and the
 * right to change, and otherwise returns silently. For an online block, SendEmail reads the titles
 * of mails already sent from the reservation's stored field and asks before sending again. Mail
 * and flag requests carry a new request key each time. Neither the setting nor the flag is written
 * to the replica here: the flag change waits for the update pass.
 */
#include "clDB.h"

#include "clCurrentUser.h"
#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "clRequestKey.h"
#include "clUpdateWaiter.h"
#include "moCommon.h"

namespace {

// Compared with the caller's table name to decide whether the already-sent check runs.
const QString onlineBlockTable = QStringLiteral("tonline_block");

// A sent-mail record is a sequence of records of four ":"-ended fields.
const int sentRecordFields = 4;

// An error key holding empty text counts as no error.
bool replyHasError(const clDict &reply)
{
    return !reply.value(QStringLiteral("error")).toString().isEmpty();
}

void showMailOutcome(const clDict &reply, moCommon *common)
{
    // A failed reply shows the connection message and nothing else.
    if (!clDB::ReplyOk(reply)) {
        showMessage(clDB::tr("sendEMailErrConnection."), QMessageBox::Critical, QMessageBox::Ok,
                    QString(), QMessageBox::Ok);
        return;
    }
    const QString addresses = reply.value(QStringLiteral("emails")).toString();
    // Success needs both no error text and a non-empty address list. Anything else shows the
    // no-address warning.
    if (!replyHasError(reply) && !addresses.isEmpty()) {
        showMessage(clDB::tr("sendEMailOK %1").arg(addresses), QMessageBox::Information,
                    QMessageBox::Ok);
        return;
    }
    showMessage(clDB::tr("sendEMailNoEMail."), QMessageBox::Warning, QMessageBox::Ok);
    // The error is logged whenever the key exists, even with empty text.
    if (reply.contains(QStringLiteral("error")))
        common->writeLog(QStringLiteral("sendEMail-Error: ")
                         + reply.value(QStringLiteral("error")).toString());
}

// An address the server gives, only from a clean "ok" reply.
QString pageAddress(const clDict &reply, const QString &key)
{
    // The empty string is the failure result for callers, whether the reply failed, carries an
    // error or lacks the key.
    if (!clDB::ReplyOk(reply) || reply.contains(QStringLiteral("error")) || !reply.contains(key))
        return QString();
    return reply.value(key).toString();
}

} // namespace

void clDB::SendBookingMail(int resNr, int languageId)
{
    if (!m_pRemoteDB || !m_pRemoteDB->IsOnline(1) || !clCurrentUser::mayChange())
        return;
    showMailOutcome(m_pRemoteDB->SendRequest(QStringLiteral("sendqexmail.php"),
                                             {{QStringLiteral("res_nr"), QString::number(resNr)},
                                              {QStringLiteral("sprache_id"),
                                               QString::number(languageId)},
                                              {clRequestKey::field(), clRequestKey::create()}}),
                    m_pCommon);
}

void clDB::SendEmail(int resNr, const QString &table, int id)
{
    if (!m_pRemoteDB || !m_pRemoteDB->IsOnline(1) || !clCurrentUser::mayChange())
        return;
    // The duplicate check runs only for a positive id of the online block table.
    if (id > 0 && table == onlineBlockTable) {
        // With nothing known, any non-empty third title part is returned.
        const QString part = BlockTitleMailPart(
            QueryValue(QStringLiteral("SELECT titel FROM tonline_block WHERE online_block_id=?"),
                       {id})
                .toString(),
            QString());
        // The reservation's stored value of field type 1 is read as a sent-mail record.
        const QString sent = SentMailTitles(
            QueryValue(QStringLiteral("SELECT wert FROM tresfeldwert LEFT JOIN treservation"
                                      " ON id_reservation=reservation_id"
                                      " WHERE id_resfeldtyp=1 AND res_nr=?"),
                       {resNr})
                .toString());
        // The match is a substring test; nothing sent yet, or no part, sends without asking.
        if (!sent.isEmpty() && sent.contains(part)
            && !confirmChange(tr("eMailAlreadySent?")))
            return;
    }
    showMailOutcome(m_pRemoteDB->SendRequest(QStringLiteral("sendemail.php"),
                                             {{QStringLiteral("res_nr"), QString::number(resNr)},
                                              {QStringLiteral("table"), table},
                                              {QStringLiteral("id"), QString::number(id)},
                                              {clRequestKey::field(), clRequestKey::create()}}),
                    m_pCommon);
}

QString clDB::BlockTitleMailPart(const QString &title, const QString &known)
{
    // Example: "a::b::Title::x" splits into four parts, and part 2 gives "Title". Fewer than three
    // parts give an empty result.
    const QStringList parts = title.split(QStringLiteral("::"));
    if (parts.size() < 3)
        return QString();
    const QString part = parts.at(2).trimmed();
    // A part already contained in the known text comes back empty, so repeated titles are not
    // added twice.
    return part.isEmpty() || known.contains(part) ? QString() : part;
}

QString clDB::SentMailTitles(const QString &sent)
{
    // The colon count must be a multiple of four. Example: "a:b:5:c:" has four colons and splits
    // into five fields, the last empty. The loop then runs once, with block id "5".
    if (sent.isEmpty() || sent.count(QLatin1Char(':')) % sentRecordFields != 0)
        return QString();
    const QStringList fields = sent.split(QLatin1Char(':'));
    QString titles;
    for (int first = 0; first + sentRecordFields < fields.size(); first += sentRecordFields) {
        const QString blockId = fields.at(first + 2);
        // A record without a block id names no title and is skipped.
        if (blockId.isEmpty())
            continue;
        const QString title =
            QueryValue(QStringLiteral("SELECT titel FROM tonline_block WHERE online_block_id=?"),
                       {blockId})
                .toString();
        // Passing the titles so far as known drops a title already collected.
        titles += BlockTitleMailPart(title, titles);
    }
    return titles.trimmed();
}

QString clDB::GetPciProxyUrl(const QString &resnr, const QString &typ, const QString &tokenindex)
{
    // Only the presence of the server link is checked here, not whether it is online.
    if (!m_pRemoteDB)
        return QString();
    return pageAddress(m_pRemoteDB->SendRequest(
                           QStringLiteral("getpciproxyurl.php"),
                           {{QStringLiteral("resnr"), resnr},
                            {QStringLiteral("typ"), typ},
                            {QStringLiteral("tokenindex"), tokenindex},
                            {QStringLiteral("id_db_benutzer"), clCurrentUser::id()},
                            {QStringLiteral("lang"), m_pCommon->language()}}),
                       QStringLiteral("pciproxyurl"));
}

QString clDB::GetAdminUrl()
{
    if (!m_pRemoteDB)
        return QString();
    return pageAddress(m_pRemoteDB->SendRequest(
                           QStringLiteral("getadminurl.php"),
                           {{QStringLiteral("id_db_benutzer"), clCurrentUser::id()},
                            {QStringLiteral("lang"), m_pCommon->language()}}),
                       QStringLiteral("adminurl"));
}

// The replica's copy changes when the update pass brings the server's.
bool clDB::UpdateSetting(const QString &key, const QString &value)
{
    // Needs online level 0; offline, nothing is stored and false is returned.
    if (!m_pRemoteDB || !m_pRemoteDB->IsOnline(0))
        return false;
    const bool stored = ReplyOk(
        m_pRemoteDB->SendRequest(QStringLiteral("updatesetting.php"),
                                 {{QStringLiteral("key"), key}, {QStringLiteral("utf8Value"), value}}));
    if (!stored)
        m_pCommon->writeLog(QStringLiteral("UpdateSetting: not stored: ") + key);
    return stored;
}

// There is no offline path: the flag changes only through the server.
bool clDB::ToggleBedFlag(int bedId)
{
    if (!m_pRemoteDB)
        return false;
    // NOT (flag=1) gives 0 when the flag is 1 and 1 when it is 0. A missing bed yields no value,
    // which converts to 0.
    const int value =
        QueryValue(QStringLiteral("SELECT NOT (flag=1) FROM tbett WHERE bett_id=?"), {bedId})
            .toInt();
    m_pCommon->writeLogTimed(QStringLiteral("Post bettflag1"));
    const clDict reply = m_pRemoteDB->SendRequest(QStringLiteral("bettflag.php"),
                                                  {{QStringLiteral("id_db_benutzer"),
                                                    clCurrentUser::id()},
                                                   {QStringLiteral("bett_id"), bedId},
                                                   {QStringLiteral("wert"), value},
                                                   {clRequestKey::field(), clRequestKey::create()}});
    m_pCommon->writeLogTimed(QStringLiteral("Post bettflag2"));
    // A failed reply returns false and nothing is queued for later.
    if (!ReplyOk(reply)) {
        m_pCommon->writeLog(QStringLiteral("Post bettflag2: offline?"));
        return false;
    }
    // Returns only after the update pass, so the replica holds the server's new flag when the
    // caller reads it.
    clUpdateWaiter::waitForPass();
    return true;
}
