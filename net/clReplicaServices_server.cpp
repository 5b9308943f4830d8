// The data layer's hostel services that ask the server: the update check
// and the stored cards and tokens of a reservation.
#include "clReplicaServices.h"

#include "clDB.h"
#include "clRemoteDB.h"

#include <QComboBox>

namespace {
// Null when there is no clDB instance.
clRemoteDB *remote()
{
    clDB *db = clDB::instance();
    return db ? db->m_pRemoteDB : nullptr;
}

bool replyOk(const clDict &reply)
{
    return reply.value(QStringLiteral("res")).toString() == QLatin1String("ok");
}

QStringList listOf(const clDict &reply, const QString &key)
{
    // Splitting an empty text gives one empty item, and "a,b" gives two, so an empty field never
    // gives an empty list.
    return reply.value(key).toString().split(QLatin1Char(','));
}

// Fills box with one item per entry of the index list: the value as its text, the index as
// UserRole data and the reservation number as tooltip. The box is emptied and left with no
// selection first, and the result is the number of items, which is 0 on every failure.
int fillCombo(QComboBox *box, const QString &endpoint, const QString &reservationNumber,
              const QString &indexKey, const QString &valueKey, const QString &resNrKey)
{
    box->clear();
    box->setCurrentIndex(-1);
    clRemoteDB *link = remote();
    // IsOnline(0) answers quietly, without the offline message.
    if (!link || !link->IsOnline(0))
        return 0;
    const clDict reply =
        link->SendRequest(endpoint, clDict{{QStringLiteral("resnr"), reservationNumber}});
    // An empty index list is a reservation without cards, not one card
    // without an index.
    if (!replyOk(reply) || reply.value(indexKey).toString().isEmpty() || !reply.contains(valueKey))
        return 0;
    const QStringList indexes = listOf(reply, indexKey);
    const QStringList values = listOf(reply, valueKey);
    const QStringList resNrs = listOf(reply, resNrKey);
    // A value or reservation list shorter than the index list shows empty
    // texts for the missing items.
    for (int i = 0; i < indexes.size(); ++i) {
        box->addItem(i < values.size() ? values.at(i) : QString());
        box->setItemData(i, indexes.at(i), Qt::UserRole);
        box->setItemData(i, i < resNrs.size() ? resNrs.at(i) : QString(), Qt::ToolTipRole);
    }
    // The first item is selected only when the box was filled.
    box->setCurrentIndex(0);
    return indexes.size();
}
}

QString clReplicaServices::checkForUpdate(int detail, QString &message)
{
    clRemoteDB *link = remote();
    // IsOnline(1) shows the offline message to the user before "NoServer" is returned.
    if (!link || !link->IsOnline(1))
        return QStringLiteral("NoServer");
    clDB *db = clDB::instance();
    const clDict reply = link->SendRequest(
        QStringLiteral("checkupdate.php"),
        clDict{{QStringLiteral("shortversion"), moCommon::instance()->shortVersion()},
               {QStringLiteral("versioninfo"), moCommon::instance()->versionInfo()},
               {QStringLiteral("os_short"), osName(true)},
               {QStringLiteral("os"), osName(false)},
               {QStringLiteral("updatechannel"), db->get_Value(QStringLiteral("updatechannel"))},
               {QStringLiteral("detail"), detail}});
    if (!replyOk(reply))
        return QStringLiteral("NoServer");
    if (reply.contains(QStringLiteral("message")))
        message = reply.value(QStringLiteral("message")).toString();
    // The link is returned in place of "UpToDate"; message is set on its own and stays unchanged
    // when the reply has none.
    if (reply.contains(QStringLiteral("link")))
        return reply.value(QStringLiteral("link")).toString();
    return QStringLiteral("UpToDate");
}

// Tokens use the keys index, values and resnr; cards use the same steps with their own key names.
int clReplicaServices::FillTokenCombo(QComboBox *box, const QString &reservationNumber)
{
    return fillCombo(box, QStringLiteral("gettokens.php"), reservationNumber,
                     QStringLiteral("index"), QStringLiteral("values"), QStringLiteral("resnr"));
}

int clReplicaServices::FillCardCombo(QComboBox *box, const QString &reservationNumber)
{
    return fillCombo(box, QStringLiteral("getcards.php"), reservationNumber,
                     QStringLiteral("cardsindex"), QStringLiteral("cardsvalues"),
                     QStringLiteral("cardsresnr"));
}
