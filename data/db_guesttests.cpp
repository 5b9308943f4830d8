/*
 * Checks whether a reservation's guests carry the data that the hostel's global settings demand
 * before saving or check-in, and classifies server replies. The Test methods append each missing
 * item's label to a shared message and its record key to a missing list, running every check so
 * that one box can name all gaps. TestAlwaysMsg and TestCheckInMsg load the guests, call these
 * tests and show that box. The reply predicates read only the res, error and unknown_guest fields
 * of a server answer.
 */
#include "clDB.h"

#include "clMsgBox.h"
#include "moCommon.h"

#include <QSet>

// A hostel names the guest data that must be present before a reservation is
// saved or checked in. Each test collects every missing item into one message
// and a list of the missing record keys, then shows one box.

namespace {

// The separator a guest's tests start with: the first missing item gets this heading as its prefix
// and later ones a comma, so a guest with nothing missing adds nothing. A guest with name A and
// vorname B gives a blank line, then "A, B: " and a line break.
QString guestHeading(const clGuestDict &guest)
{
    return QLatin1String("\n\n") + guest.value(QStringLiteral("name")).toString()
        + QLatin1String(", ") + guest.value(QStringLiteral("vorname")).toString()
        + QLatin1String(": \n");
}

// Only the exact text 1 turns a setting on; an unset value, 0 or " 1" all read as off.
bool isOn(clDB &db, const char *setting)
{
    return db.get_GlobalValue(QLatin1String(setting)) == QLatin1String("1");
}

// Appends one item, then switches the separator to a comma, so the heading is written once, before
// the first item only.
void addMissing(const QString &label, const QString &key, QString &message, QString &separator,
                QStringList &missing)
{
    message += separator + label;
    separator = QStringLiteral(", ");
    missing.append(key);
}

} // namespace

// Passes when the setting names no column, when the guest record does not carry that column, or
// when its value is not blank after trimming. Only a present, blank column counts as missing, and
// missing receives the column name, not the setting key. A prefix wraps the label as prefix
// (translated text: 'label').
bool clDB::TestAssignedGuestField(const QString &key, const QString &prefix, QString &message,
                                  QStringList &missing, QString &separator,
                                  const clGuestDict &guest)
{
    const QString field = m_pCommon->guestFieldColumn(key);
    if (field.isEmpty() || !guest.contains(field)
        || !guest.value(field).toString().trimmed().isEmpty())
        return true;
    QString label = m_pCommon->guestFieldLabel(key);
    if (!prefix.isEmpty())
        label = prefix + QLatin1String(" (") + tr("zugeordnetesGastFeld") + QLatin1String(": '")
            + label + QLatin1String("')");
    addMissing(label, field, message, separator, missing);
    return false;
}

bool clDB::TestMainGuestFields(const clGuestDict &guest, QString &message, QStringList &missing)
{
    QString separator = guestHeading(guest);
    // Both fields are tested before the results are combined, so a guest lacking both gets two
    // items under one heading.
    const bool first = TestAssignedGuestField(QStringLiteral("ForceMainGuestField1"), QString(),
                                              message, missing, separator, guest);
    const bool second = TestAssignedGuestField(QStringLiteral("ForceMainGuestField2"), QString(),
                                               message, missing, separator, guest);
    return first && second;
}

bool clDB::TestMainGuestFieldsCheckin(const clGuestDict &guest, QString &message,
                                      QStringList &missing)
{
    QString separator = guestHeading(guest);
    const bool first = TestAssignedGuestField(QStringLiteral("ForceMainGuestFieldCheckin1"),
                                              QString(), message, missing, separator, guest);
    const bool second = TestAssignedGuestField(QStringLiteral("ForceMainGuestFieldCheckin2"),
                                               QString(), message, missing, separator, guest);
    return first && second;
}

bool clDB::TestGuestData(const clGuestDict &guest, QString &message, QStringList &missing)
{
    QString separator = guestHeading(guest);
    const int before = missing.size();
    // Counts as missing only when the key is present and reads as the number 0; a record without
    // the key passes.
    const auto zeroNumber = [&](const QString &key) {
        return guest.contains(key) && guest.value(key).toInt() == 0;
    };
    if (isOn(*this, "ForceCountry") && zeroNumber(QStringLiteral("id_land")))
        addMissing(tr("Wohnsitz"), QStringLiteral("id_land"), message, separator, missing);
    if (isOn(*this, "ForceNationality") && zeroNumber(QStringLiteral("id_passland")))
        addMissing(tr("Nationalitaet"), QStringLiteral("id_passland"), message, separator, missing);
    if (isOn(*this, "ForcePassport") && guest.contains(QStringLiteral("pass_nummer"))
        && guest.value(QStringLiteral("pass_nummer")).toString().trimmed().isEmpty())
        addMissing(tr("Passnummer"), QStringLiteral("pass_nummer"), message, separator, missing);
    if (isOn(*this, "ForceBirthday") && zeroNumber(QStringLiteral("geburtsdatum")))
        addMissing(tr("Geburtsdatum"), QStringLiteral("geburtsdatum"), message, separator, missing);
    // The fixed checks are judged by whether missing grew. The later ones use &=, so each of them
    // still runs and adds its item after an earlier failure.
    bool complete = missing.size() == before;
    complete &= TestAssignedGuestField(QStringLiteral("ForceAdditionaGuestField"), QString(),
                                       message, missing, separator, guest);
    if (isOn(*this, "ForceScannerFields")) {
        complete &= TestAssignedGuestField(QStringLiteral("ScannerFieldGender"), tr("Geschlecht"),
                                           message, missing, separator, guest);
        complete &= TestAssignedGuestField(QStringLiteral("ScannerFieldExpireDate"),
                                           tr("Ablaufdatum"), message, missing, separator, guest);
        complete &= TestAssignedGuestField(QStringLiteral("ScannerFieldDocumentType"),
                                           tr("Dokumenttyp"), message, missing, separator, guest);
    }
    return complete;
}

bool clDB::TestAlwaysMsg(const clReservationDict &record)
{
    // The leading space sets the details apart from the translated title text that is put before
    // them in the box.
    QString message = QStringLiteral(" ");
    QStringList missing;
    // A reservation without a main guest (0) and one whose guest GetGast no longer finds each fail
    // with their own text; only a stored guest reaches the field tests.
    const int mainGuest = record.value(QStringLiteral("id_gast")).toInt();
    const clGuestDict guest = GetGast(mainGuest);
    if (mainGuest == 0)
        message += tr("Gast");
    else if (!guest.contains(QStringLiteral("gast_id")))
        message += tr("GuestNoLongerStored %1").arg(mainGuest);
    else if (TestMainGuestFields(guest, message, missing))
        return true;
    showMessage(tr("TestAlwaysMsg:") + message, QMessageBox::Critical, QMessageBox::Ok);
    return false;
}

bool clDB::TestCheckInMsg(const clReservationDict &record)
{
    QString message = QStringLiteral(" ");
    QStringList missing;
    const int mainGuest = record.value(QStringLiteral("id_gast")).toInt();
    const clGuestDict guest = GetGast(mainGuest);
    bool passed = mainGuest != 0 && guest.contains(QStringLiteral("gast_id"));
    if (mainGuest == 0)
        message += tr("Gast");
    else if (!passed)
        message += tr("GuestNoLongerStored %1").arg(mainGuest);
    else
        passed = TestMainGuestFieldsCheckin(guest, message, missing);

    // The persons are tested only once the main guest has passed, so a failing main guest shows
    // only its own items.
    if (passed) {
        // Persons sharing a guest are one guest; persons without a guest
        // share the number 0 and are tested once as well.
        QSet<QString> seen;
        // Walks the persons by key index until the first index that has no person_id.
        for (clKeyIndex i; record.contains(QLatin1String("person_id") + i.text()); i++) {
            const QString guestId = record.value(QLatin1String("id_gast") + i.text()).toString();
            if (seen.contains(guestId))
                continue;
            seen.insert(guestId);
            passed &= TestGuestData(GetGast(guestId.toInt()), message, missing);
        }
    }
    if (!passed) {
        showMessage(tr("TestCheckInMsg:") + message, QMessageBox::Critical, QMessageBox::Ok);
        return false;
    }
    // The paid test comes only after every data check has passed, and it only asks: the user's
    // answer decides the check-in.
    if (isOn(*this, "TestPaid") && IsUnpaid(record))
        return confirmChange(tr("TestCheckInPaid."));
    return true;
}

// A record without bezahlt counts as paid; only a present 0 is unpaid.
bool clDB::IsUnpaid(const clReservationDict &record)
{
    return record.contains(QStringLiteral("bezahlt"))
        && record.value(QStringLiteral("bezahlt")).toInt() == 0;
}

// Shows the note only for an unpaid record and returns the caller's answer unchanged; a paid
// record passes without a box.
bool clDB::TestPaidMsg(const clReservationDict &record, bool answer)
{
    if (!IsUnpaid(record))
        return true;
    showMessage(tr("TestCheckInPaid."), QMessageBox::Question, QMessageBox::Ok);
    return answer;
}

// An answer is ok only when res is exactly ok; a missing res field counts as failure.
bool clDB::ReplyOk(const clDict &reply)
{
    return reply.contains(QStringLiteral("res"))
        && reply.value(QStringLiteral("res")).toString() == QLatin1String("ok");
}

// An ok answer that still carries an error text: the server answered but declined the request.
bool clDB::refusedForReason(const clDict &reply)
{
    return ReplyOk(reply) && !reply.value(QStringLiteral("error")).toString().isEmpty();
}

// The server rejected the request and marked the guest as unknown with a positive value.
bool clDB::guestUnknown(const clDict &reply)
{
    return !ReplyOk(reply) && reply.value(QStringLiteral("unknown_guest")).toInt() > 0;
}

// Unlike guestUnknown, this needs an ok answer with an error, and any non-zero unknown_guest
// counts, negative values too.
bool clDB::namesUnknownGuest(const clDict &reply)
{
    return refusedForReason(reply) && reply.value(QStringLiteral("unknown_guest")).toInt() != 0;
}

// Joins the trimmed name and vorname with a comma and leaves out empty parts: a name alone gives
// just that name, and neither part gives an empty text.
QString clDB::guestName(const clGuestDict &guest)
{
    QStringList parts;
    for (const QString &key : {QStringLiteral("name"), QStringLiteral("vorname")}) {
        const QString part = guest.value(key).toString().trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}
