/*
 * Turns a request's endpoint into the translated text of the wait notice. Both tables map a URL's
 * file name to a source text marked with QT_TRANSLATE_NOOP under the context clServerWaitText, the
 * same context tr() uses in this class, so the lookup finds the text's translation. forRequest
 * tries the numbered table first when the params name a reservation. It then falls back to
 * forEndpoint, which falls back to general().
 */
#include "clServerWaitText.h"

#include <QHash>
#include <QUrl>

namespace {
// Built once, on the first call, as a function-local static, whose first initialisation C++ makes
// thread-safe; callers get a reference, not a copy.
const QHash<QString, const char *> &phrases()
{
    // Keys are bare file names; two endpoints may share one text, as the e-mail and the
    // stored-card pairs do.
    static const QHash<QString, const char *> table{
        {QStringLiteral("updatereservation.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Saving the reservation")},
        {QStringLiteral("deletereservation.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Deleting the reservation")},
        {QStringLiteral("stornoreservation.php"),
         QT_TRANSLATE_NOOP("clServerWaitText", "Cancelling the reservation")},
        {QStringLiteral("stornogroupreservation.php"),
         QT_TRANSLATE_NOOP("clServerWaitText", "Cancelling the group's reservations")},
        {QStringLiteral("updategast.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Saving the guest")},
        {QStringLiteral("deletegast.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Deleting the guest")},
        {QStringLiteral("managelock.php"),
         QT_TRANSLATE_NOOP("clServerWaitText", "Telling the server which records this desk is editing")},
        {QStringLiteral("userlogin.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Checking the user login")},
        {QStringLiteral("updateuserpwd.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Changing the password")},
        {QStringLiteral("login.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Logging the station in")},
        {QStringLiteral("logout.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Logging the station out")},
        {QStringLiteral("hostellist.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Loading the list of hostels")},
        {QStringLiteral("getupdate.php"),
         QT_TRANSLATE_NOOP("clServerWaitText", "Bringing the local data up to date")},
        {QStringLiteral("dump.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Downloading the local data")},
        {QStringLiteral("dbhash.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Checking the local data")},
        {QStringLiteral("logerror.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Sending an error report")},
        {QStringLiteral("getconfirmation.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Making the confirmation")},
        {QStringLiteral("getreport.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Making the list")},
        {QStringLiteral("getexcel.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Making the spreadsheet")},
        {QStringLiteral("sendemail.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Sending the e-mail")},
        {QStringLiteral("sendqexmail.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Sending the e-mail")},
        {QStringLiteral("parsescantext.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Reading the passport scan")},
        {QStringLiteral("getcards.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Loading the stored cards")},
        {QStringLiteral("gettokens.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Loading the stored cards")},
        {QStringLiteral("actioncard.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Working on the stored card")},
        {QStringLiteral("actiontoken.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Working on the stored card")},
        {QStringLiteral("chargecardcustomer.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Charging the card")},
        {QStringLiteral("getpciproxyurl.php"),
         QT_TRANSLATE_NOOP("clServerWaitText", "Opening the page for the card's data")},
        {QStringLiteral("getadminurl.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Opening the administration")},
        {QStringLiteral("updatesetting.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Saving the setting")},
        {QStringLiteral("bettflag.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Saving the bed's mark")},
        {QStringLiteral("checkupdate.php"),
         QT_TRANSLATE_NOOP("clServerWaitText", "Looking for a new program version")},
    };
    return table;
}
// A request about one reservation names it: the replay and the conflict
// choices send many, one after the other.
const QHash<QString, const char *> &numberedPhrases()
{
    // Each key here is also in phrases, so a request without a reservation number still gets the
    // matching unnumbered text.
    static const QHash<QString, const char *> table{
        {QStringLiteral("updatereservation.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Saving reservation %1")},
        {QStringLiteral("deletereservation.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Deleting reservation %1")},
        {QStringLiteral("stornoreservation.php"), QT_TRANSLATE_NOOP("clServerWaitText", "Cancelling reservation %1")},
        {QStringLiteral("stornogroupreservation.php"),
         QT_TRANSLATE_NOOP("clServerWaitText", "Cancelling the group of reservation %1")},
    };
    return table;
}

} // namespace

// QUrl::fileName takes the last path segment, so "a/b/updatereservation.php" and
// "updatereservation.php" find the same entry. An unlisted name gets a null pointer from value()
// and so the general() text.
QString clServerWaitText::forEndpoint(const QString &endpoint)
{
    const char *phrase = phrases().value(QUrl(endpoint).fileName());
    // tr() is applied at lookup, so the notice follows the translation loaded at that moment.
    return phrase ? tr(phrase) : general();
}

QString clServerWaitText::forRequest(const QString &endpoint, const clDict &params)
{
    const int resNr = params.value(QStringLiteral("res_nr")).toInt();
    const char *phrase = numberedPhrases().value(QUrl(endpoint).fileName());
    // The number is filled in after translation, so a translation may place %1 anywhere. res_nr
    // 4711 on updatereservation.php gives "Saving reservation 4711" in the source language, while
    // 0 or less falls back to forEndpoint.
    return phrase && resNr > 0 ? tr(phrase).arg(resNr) : forEndpoint(endpoint);
}

// Fixed texts for waits that no single endpoint stands for, each translated on every call.
QString clServerWaitText::general()
{
    return tr("Waiting for the server");
}

QString clServerWaitText::connectionTest()
{
    return tr("Testing the connection to the server");
}

QString clServerWaitText::fileDownload()
{
    return tr("Downloading a file from the server");
}
