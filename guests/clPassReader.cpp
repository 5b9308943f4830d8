#include "clPassReader.h"

#include "DlgInput.h"
#include "clDB.h"
#include "clMrzZone.h"
#include "clMsgBox.h"
#include "clRemoteDB.h"
#include "clUserIdentity.h"
#include "moCommon.h"
#include "shownDate.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

const QString mappingValueName = QStringLiteral("passreaderMapping");
const QChar lineBreak = QLatin1Char('\n');
const int calibrationLength = 90;
const int calibrationGroupLength = 4;
const int calibrationGroupPositions[] = {40, 45};

// Pairs of (received, expected), read from the stored text. A trailing
// character without a partner can only come from an edit outside the
// program; it is left out.
QHash<QChar, QChar> readPairs(const QString &mapping, bool inverse)
{
    QHash<QChar, QChar> pairs;
    for (int i = 0; i + 1 < mapping.size(); i += 2) {
        if (inverse)
            pairs.insert(mapping.at(i + 1), mapping.at(i));
        else
            pairs.insert(mapping.at(i), mapping.at(i + 1));
    }
    return pairs;
}

QString translate(const QString &text, const QString &mapping, bool inverse)
{
    if (mapping.isEmpty())
        return text;
    const QHash<QChar, QChar> pairs = readPairs(mapping, inverse);
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == lineBreak)
            result += c;
        else if (pairs.contains(c))
            result += pairs.value(c);
    }
    return result;
}

bool calibrationGroupsMatch(const QString &scanText)
{
    const QString first = scanText.left(calibrationGroupLength);
    for (const int position : calibrationGroupPositions) {
        if (scanText.mid(position, calibrationGroupLength) != first)
            return false;
    }
    return true;
}

QString storedMapping()
{
    clDB *db = clDB::instance();
    return db ? db->GetValue(mappingValueName) : QString();
}

const QString scanEndpoint = QStringLiteral("parsescantext.php");

int stationCountryId(const QString &isoCode)
{
    clDB *db = clDB::instance();
    return db ? db->QueryValue(QStringLiteral("SELECT land_id FROM tland WHERE iso=?"), {isoCode})
                    .toInt()
              : 0;
}

clRemoteDB *onlineServer()
{
    clDB *db = clDB::instance();
    return db && db->m_pRemoteDB && db->m_pRemoteDB->IsOnline(0) ? db->m_pRemoteDB : nullptr;
}

clDict senderFields()
{
    const clUserIdentity *user = clUserIdentity::current();
    return {{QStringLiteral("id_db_benutzer"), user ? user->GetUserId() : 0},
            {QStringLiteral("id_hostel"), moCommon::instance()->hostelId()}};
}

// Every match of pattern replaced by as many dots as it has characters.
QString masked(const QString &text, const QRegularExpression &pattern)
{
    QString result = text;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result.replace(match.capturedStart(), match.capturedLength(),
                       QString(match.capturedLength(), QLatin1Char('.')));
    }
    return result;
}

// Runs of 14 digits and more (card numbers typed into the reader's field by
// mistake) never leave the station.
QString maskedForServer(const QString &text)
{
    static const QRegularExpression digitRun(QStringLiteral("(\\d{14,})"));
    return masked(text, digitRun);
}

bool takeServerParse(const clDict &reply, clPassDataDict &data)
{
    if (reply.value(QStringLiteral("res")).toString() != QLatin1String("ok")
        || reply.contains(QStringLiteral("error")) || !reply.contains(QStringLiteral("parsedata")))
        return false;
    const QStringList keys = reply.value(QStringLiteral("parsedatakeys")).toString().split(QLatin1Char(','));
    const QStringList values = reply.value(QStringLiteral("parsedata")).toString().split(QLatin1Char(','));
    // A reply whose lists do not pair up cannot say which value is which.
    if (keys.size() != values.size())
        return false;
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys.at(i) == QLatin1String("passland") ? QStringLiteral("wohnland")
                                                                     : keys.at(i);
        data.insert(key, values.at(i));
    }
    return true;
}

// The scan's form without its content: letters become "A", digits "9",
// other characters "?"; fillers and line breaks stay, so that the report
// shows where a zone went wrong without any of the guest's data.
QString scanShape(const QString &text)
{
    QString shape = text;
    for (QChar &c : shape) {
        if (c.isLetter())
            c = QLatin1Char('A');
        else if (c.isDigit())
            c = QLatin1Char('9');
        else if (c != clMrzZone::filler && c != lineBreak)
            c = QLatin1Char('?');
    }
    return shape;
}

// The report names the status, the parse's trace without the issuing state
// and the scan's shape: nothing that tells whose document it was.
void reportUnreadable(const QString &text, int status, const QString &trace)
{
    clDB *db = clDB::instance();
    if (!db)
        return;
    const QString summary = trace.isEmpty()
        ? QStringLiteral("no layout")
        : trace.section(QLatin1Char(' '), 0, 1) + QLatin1Char(' ') + trace.section(QLatin1Char(' '), 3);
    db->LogError(QStringLiteral("PassReader"), status, summary + QLatin1Char('\n') + scanShape(text));
}

int readScan(const QString &text, clPassDataDict &data)
{
    QString trace;
    const int status = clPassReader::parseMrz(text, data, &trace);
    clRemoteDB *server = onlineServer();
    if (status == 0) {
        if (server && !trace.isEmpty()) {
            clDict fields = senderFields();
            fields.insert(QStringLiteral("scanstat"), trace);
            server->SendRequest(scanEndpoint, fields, false, false, QString(), true);
        }
        return clPassReader::ScanRead;
    }
    if (server) {
        clDict fields = senderFields();
        fields.insert(QStringLiteral("scannertext"), maskedForServer(text));
        if (takeServerParse(server->SendRequest(scanEndpoint, fields), data))
            return clPassReader::ScanRead;
    }
    reportUnreadable(text, status, trace);
    return clPassReader::ScanUnreadable;
}

// No check digit covers the names: a reader that dropped a key there gives
// a zone that checks. The user sees the names and decides.
bool wantsAnotherRead(const clPassDataDict &data, const QString &title)
{
    const QString names = data.value(QStringLiteral("name")).toString() + QStringLiteral(", ")
                          + data.value(QStringLiteral("vornamen")).toString();
    return showMessage(QCoreApplication::translate("clPassReader", "PassReaderNamesDoubtful")
                           + QStringLiteral("\n\n") + names,
                       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, title,
                       QMessageBox::Yes)
           == QMessageBox::Yes;
}

// Some states print an unknown day or month, and two swapped digits pass
// the check digit: a birth field that is no date is shown to the user, who
// reads the document again or takes it without the birth date, which is
// then left as it was; it never becomes another date.
bool birthDateKept(clPassDataDict &data, const QString &title)
{
    const QString birth = data.value(QStringLiteral("geburtsdatum")).toString();
    if (birth.isEmpty() || clPassReader::birthDate(birth).isValid())
        return true;
    const bool again =
        showMessage(QCoreApplication::translate("clPassReader", "PassReaderBirthDateDoubtful %1").arg(birth),
                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, title, QMessageBox::Yes)
        == QMessageBox::Yes;
    if (!again)
        data.insert(QStringLiteral("geburtsdatum"), QString());
    return !again;
}

// No passport or identity card is issued for longer than ten years: an
// expiry further ahead is a misread year that the check digit cannot see
// (its digits may all pass). The user sees it and reads the document again
// or takes it as it stands.
bool expiryKept(const clPassDataDict &data, const QString &title)
{
    const QString expiry = data.value(QStringLiteral("ablaufdatum")).toString();
    if (clPassReader::expiryPlausible(expiry))
        return true;
    return showMessage(QCoreApplication::translate("clPassReader", "PassReaderExpiryDoubtful %1")
                           .arg(shownDate(clPassReader::expiryDate(expiry))),
                       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, title, QMessageBox::Yes)
           == QMessageBox::No;
}

const QRegularExpression &statePrefix()
{
    static const QRegularExpression prefix(QStringLiteral("^[A-Z]{3}:"));
    return prefix;
}

// How a zone may write one character of a name: letters without their
// marks, a few as two letters (ICAO 9303 lets umlauts go either way);
// marks between words drop out. No way at all for a letter of another
// script, whose zone form cannot be told from the name.
QStringList zoneForms(QChar c)
{
    static const QHash<QChar, QStringList> special = {
        {QChar(0x00C4), {"AE", "A"}}, {QChar(0x00D6), {"OE", "O"}}, {QChar(0x00DC), {"UE", "U"}},
        {QChar(0x00C5), {"AA", "A"}}, {QChar(0x00D8), {"OE", "O"}}, {QChar(0x00C6), {"AE"}},
        {QChar(0x0152), {"OE"}},      {QChar(0x00DE), {"TH"}},      {QChar(0x00D0), {"D"}},
        {QChar(0x0110), {"D"}},       {QChar(0x0141), {"L"}},       {QChar(0x0126), {"H"}}};
    if (c == QChar(0x00DF))
        return {QStringLiteral("SS")};
    if (!c.isLetter())
        return {QString()};
    const QChar upper = c.toUpper();
    if (special.contains(upper))
        return special.value(upper);
    const QChar base = QString(upper).normalized(QString::NormalizationForm_D).at(0);
    if (base >= QLatin1Char('A') && base <= QLatin1Char('Z'))
        return {QString(base)};
    return {};
}

bool fitsFrom(const QString &name, int i, const QString &zone, int j)
{
    if (i == name.size())
        return j == zone.size();
    for (const QString &form : zoneForms(name.at(i))) {
        if (zone.midRef(j, form.size()) == form && fitsFrom(name, i + 1, zone, j + form.size()))
            return true;
    }
    return false;
}

bool zoneCanCarry(const QString &name)
{
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char(' ') || (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('Z'));
    });
}

} // namespace

namespace clPassReader {

bool sameDocumentNumber(const QString &stored, const QString &scanned)
{
    if (stored == scanned)
        return true;
    QString storedBare = stored;
    QString scannedBare = scanned;
    const bool storedPrefixed = storedBare.remove(statePrefix()).size() != stored.size();
    const bool scannedPrefixed = scannedBare.remove(statePrefix()).size() != scanned.size();
    return storedPrefixed != scannedPrefixed && !storedBare.isEmpty() && storedBare == scannedBare;
}

bool nameFitsZone(const QString &name, const QString &zoneName)
{
    QString zone = zoneName.toUpper();
    zone.remove(QLatin1Char(' '));
    return !zone.isEmpty() && fitsFrom(name, 0, zone, 0);
}

QString keptName(const QString &name, const QString &zoneName)
{
    return !zoneCanCarry(name) && nameFitsZone(name, zoneName) ? name : zoneName;
}


bool checkDigit(const QString &text, QChar check)
{
    return clMrzZone::checkDigit(text, check);
}

int parseMrz(const QString &text, clPassDataDict &data, QString *trace)
{
    return clMrzZone::parse(text, data, trace, stationCountryId);
}

QDate birthDate(const QString &zoneDate, const QDate &today)
{
    bool ok = false;
    zoneDate.toInt(&ok);
    if (!ok || zoneDate.size() != 6)
        return QDate();
    const int year = today.year() / 100 * 100 + zoneDate.leftRef(2).toInt();
    const int month = zoneDate.midRef(2, 2).toInt();
    const int day = zoneDate.midRef(4, 2).toInt();
    // Nobody is born in the future: such a date is a century older. Built
    // from its parts once the century is settled, so that 29 February
    // stays in a leap year.
    const QDate date(year, month, day);
    return date.isValid() && date <= today ? date : QDate(year - 100, month, day);
}

QDate expiryDate(const QString &zoneDate)
{
    return zoneDate.size() == 6 ? QDate::fromString(QStringLiteral("20") + zoneDate, QStringLiteral("yyyyMMdd"))
                                : QDate();
}

bool expiryPlausible(const QString &zoneDate, const QDate &today)
{
    const QDate expiry = expiryDate(zoneDate);
    return !expiry.isValid() || expiry <= today.addYears(longestValidityYears);
}

QMap<QString, QString> scannerDetailFields(const clPassDataDict &data, DetailKeys keys)
{
    moCommon *common = moCommon::instance();
    const struct
    {
        const char *setting;
        const char *map; // null: the value goes in as the zone has it
        const char *key;
    } fields[] = {{"ScannerFieldGender", "ScannerFieldGenderMap", "geschlecht"},
                  {"ScannerFieldExpireDate", nullptr, "ablaufdatum"},
                  {"ScannerFieldDocumentType", "ScannerFieldDocumentTypeMap", "dokumenttyp"}};
    QMap<QString, QString> values;
    for (const auto &field : fields) {
        const QString setting = QLatin1String(field.setting);
        const QString column = keys == ReadingKeys ? common->guestFieldColumn(setting)
                                                   : common->guestFieldKey(setting);
        if (column.isEmpty())
            continue;
        const QString value = data.value(QLatin1String(field.key)).toString();
        values.insert(column, field.map ? common->matchSettingRule(QLatin1String(field.map), value)
                                        : value);
    }
    return values;
}

int processScan(clPassDataDict &data, const QString &message, const QString &title)
{
    for (;;) {
        QString typed;
        if (DlgInput::ask(DlgInput::Scan, typed, title, message, QString()) == DlgInput::Cancelled)
            return ScanNone;
        const QString text = applyMapping(typed);
        if (text.trimmed().isEmpty())
            return ScanNone;
        const int result = readScan(text, data);
        if (result != ScanRead)
            return result;
        if ((clMrzZone::namesIntact(text) || !wantsAnotherRead(data, title)) && birthDateKept(data, title)
            && expiryKept(data, title))
            return result;
    }
}

QString cleanMrzText(const QString &text, QString &log)
{
    return clMrzZone::cleanText(text, log);
}

bool isScanText(const QString &text)
{
    if (!text.endsWith(lineBreak) && !text.endsWith(QLatin1Char('\r')))
        return false;
    QString log;
    const QString cleaned = cleanMrzText(text, log);
    if (cleaned.isEmpty() || log.contains(QLatin1String("pad")))
        return false;
    static const QRegularExpression documentStart(QStringLiteral("^[PIAC]"));
    return documentStart.match(cleaned).hasMatch();
}

QString testCardText()
{
    return QStringLiteral("<<<<XXXABCDEFGH<<IJKLMNOPQ<RSTUVWXYZ<<<<<<<<\n"
                          "<<<<9876543210XXX0102037<04050620123456789<1\n");
}

bool mappingFromScan(const QString &scanText, QString &mapping)
{
    if (scanText.size() != calibrationLength || !calibrationGroupsMatch(scanText))
        return false;
    const QString card = testCardText();
    QMap<QChar, QChar> pairs; // ordered by the received character's code unit
    const int length = qMin(scanText.size(), card.size());
    for (int i = 0; i < length; ++i) {
        if (card.at(i) != lineBreak)
            pairs.insert(scanText.at(i), card.at(i));
    }
    mapping.clear();
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        mapping += it.key();
        mapping += it.value();
    }
    return true;
}

int buildMapping(const QString &scanText)
{
    QString mapping;
    if (!mappingFromScan(scanText, mapping))
        return 10;
    if (clDB *db = clDB::instance())
        db->SetValue(mappingValueName, mapping);
    return 0;
}

int calibrate(const QString &scanText)
{
    return buildMapping(scanText);
}

QString mapText(const QString &text, const QString &mapping)
{
    return translate(text, mapping, false);
}

QString inverseMapText(const QString &text, const QString &mapping)
{
    return translate(text, mapping, true);
}

QString applyMapping(const QString &text)
{
    return mapText(text, storedMapping());
}

QString applyInverseMapping(const QString &text)
{
    return inverseMapText(text, storedMapping());
}

} // namespace clPassReader
