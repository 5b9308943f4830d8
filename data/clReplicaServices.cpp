// The data layer's hostel services: lookup lists and hostel helpers read
// from the local replica. The texts keep the service object's translations.

#include "clReplicaServices.h"

#include "clDB.h"
#include "clMsgBox.h"
#include "shownDate.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QUrl>

namespace {

// Rule patterns match scanned codes, not paths: "*" and "?" match any
// character, "/" included, which Qt's own conversion keeps out of them.
QRegularExpression rulePattern(const QString &wildcard)
{
    // Builds the regex one wildcard character at a time and anchors it, so a rule must match the
    // whole code: "AB*" matches "AB/12" and "AB" but not "XAB1".
    QString regex;
    for (int i = 0; i < wildcard.size(); ++i) {
        const QChar c = wildcard.at(i);
        if (c == QLatin1Char('*')) {
            regex += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            regex += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            // A set's first character may be "!" (not) and then "]" itself.
            int end = i + 1;
            // The closing bracket is sought after a leading "!" and then a leading "]", so "[]a]"
            // is the set of "]" and "a", and "[!]]" is any character but "]".
            if (end < wildcard.size() && wildcard.at(end) == QLatin1Char('!'))
                ++end;
            if (end < wildcard.size() && wildcard.at(end) == QLatin1Char(']'))
                ++end;
            end = wildcard.indexOf(QLatin1Char(']'), end);
            // An unclosed "[" stays a literal bracket and the loop goes on, so "A[1" matches only
            // the text "A[1".
            if (end < 0) {
                regex += QStringLiteral("\\[");
                continue;
            }
            // For "[!0-9]" the set is "!0-9"; it loses the "!" and becomes "[^0-9]", with ranges
            // passing through unchanged.
            QString set = wildcard.mid(i + 1, end - i - 1);
            const bool negated = set.startsWith(QLatin1Char('!'));
            if (negated)
                set.remove(0, 1);
            set.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            set.replace(QLatin1Char('['), QStringLiteral("\\["));
            // A leading "]" would close the regex class at once, and a leading "^" would negate a
            // set the wildcard leaves plain, so both are escaped.
            if (set.startsWith(QLatin1Char(']')))
                set.replace(0, 1, QStringLiteral("\\]"));
            else if (set.startsWith(QLatin1Char('^')))
                set.replace(0, 1, QStringLiteral("\\^"));
            regex += QLatin1Char('[') + (negated ? QStringLiteral("^") : QString()) + set
                     + QLatin1Char(']');
            i = end;
        } else {
            // Every other character, "." and "+" included, is matched literally.
            regex += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(regex));
}

// The first contract query maps an agent id to its contract position and the second maps a
// position to its code, so an agent's code takes two lookups.
const QString AgentPositionsSql = QStringLiteral(
    "SELECT id_agent, pos FROM tvertrag LEFT JOIN tagent ON id_agent=agent_id ORDER BY pos");
const QString ContractCodesSql = QStringLiteral(
    "SELECT pos, code FROM tvertrag LEFT JOIN tagent ON id_agent=agent_id ORDER BY pos");
const QString ConditionNamesSql
    = QStringLiteral("SELECT condition_id, bezeichnung FROM tcondition ORDER BY bezeichnung");
// The three state words are bound, so a translation can never break the SQL.
const QString CodeLabelsSql = QStringLiteral(
    "SELECT code, code || ' (' || CASE WHEN status = 'neu' THEN ? WHEN status = 'inaktiv' THEN ?"
    " ELSE ? END || ')' AS label FROM tcode WHERE 1 "
    "ORDER BY CASE WHEN status = 'neu' THEN 2 WHEN status = 'inaktiv' THEN 3 ELSE 1 END,code");
const QString AgeCategoryNamesSql
    = QStringLiteral("SELECT alterskat_id, bezeichnung FROM talterskat ORDER BY pos");
const QString AgeCategoryAbbreviationsSql
    = QStringLiteral("SELECT alterskat_id, abk FROM talterskat ORDER BY pos");
// Position 0 of the contracts stands for the desktop client itself.
const QString ClientName = QStringLiteral("Veyo.Larch-Duvuvud");

// Gives one colour per contract position: the palette repeats up to the highest position, then
// each contract with a colour above 0 overrides its slot. With a palette of 4 and positions up to
// 6 there are 7 colours, and slots 4 to 6 reuse palette colours 0 to 2.
QVector<QColor> contractColorsFor(clDB *db, const clDict &contractCodes,
                                  const QVector<QColor> &palette)
{
    // Without a palette there are no colours at all, even for contracts that set one.
    if (palette.isEmpty())
        return QVector<QColor>();
    int count = palette.size();
    for (auto it = contractCodes.cbegin(); it != contractCodes.cend(); ++it)
        count = qMax(count, it.key().toInt() + 1);
    QVector<QColor> colors;
    colors.reserve(count);
    for (int i = 0; i < count; ++i)
        colors.append(palette.at(i % palette.size()));

    QSqlQuery query
        = db->OpenQuery(QStringLiteral("SELECT pos, farbe FROM tvertrag WHERE farbe>0"));
    while (query.next()) {
        const int position = query.value(0).toInt();
        // A stored pos outside the list, such as a negative one, is dropped rather than growing
        // the list.
        if (position >= 0 && position < colors.size())
            colors[position] = moCommon::colorFromInt(query.value(1).toInt());
    }
    return colors;
}

// The field number (1 to 6) and detail type a guest-field setting names, as
// "<type><field>"; false when the setting names no field.
bool guestFieldOf(const QString &settingName, int &detailType, int &field)
{
    clDB *db = clDB::instance();
    if (!db)
        return false;
    // The setting is read as a whole number: 23 gives detail type 2 and field 3. The values 7
    // (field 7) and 30 (field 0) are rejected, as are text, zero and negatives.
    bool ok = false;
    const int value = db->get_GlobalValue(settingName).trimmed().toInt(&ok);
    if (!ok || value <= 0)
        return false;
    detailType = value / 10;
    field = value % 10;
    // Only fields 1 to 6 exist; anything else would make a column name that
    // is no column.
    return field >= 1 && field <= 6;
}

} // namespace

std::shared_ptr<moCommon::LookupLists> clReplicaServices::readLookupLists(
    int hostelId, const QVector<QColor> &palette)
{
    clDB *db = clDB::instance();
    if (!db)
        return nullptr;
    auto next = std::make_shared<moCommon::LookupLists>();
    // Beside the queried rows, each list gets a fixed entry: position 0 for agent "0", the client
    // for position 0, and a "none" label under "NULL" for rates and discount codes.
    db->QueryKeyValueMap(AgentPositionsSql, next->agentPositions);
    next->agentPositions.insert(QStringLiteral("0"), 0);
    db->QueryKeyValueMap(ContractCodesSql, next->contractCodes);
    next->contractCodes.insert(QStringLiteral("0"), ClientName);
    db->QueryKeyValueMap(ConditionNamesSql, next->conditionNames);
    next->conditionNames.insert(QStringLiteral("NULL"), moCommon::tr(" no Qex-Rate"));
    // The three translated words fill the SQL's placeholders in order: state neu, state inaktiv,
    // then every other state.
    db->QueryKeyValueMap(CodeLabelsSql, next->codeLabels,
                         {moCommon::tr("code-neu"), moCommon::tr("code-inaktiv"), moCommon::tr("code-benutzt")});
    next->codeLabels.insert(QStringLiteral("NULL"), moCommon::tr(" no Qex-Discount"));
    db->QueryKeyValueMap(AgeCategoryNamesSql, next->ageCategoryNames);
    db->QueryKeyValueMap(AgeCategoryAbbreviationsSql, next->ageCategoryAbbreviations);
    next->configField124
        = db->QueryValue(
                QStringLiteral("SELECT wert FROM tkonfig WHERE id_hostel=? AND id_feld=124"),
                {hostelId})
              .toInt();
    // Colours come last because they count the contract positions, the added position 0 included.
    next->contractColors = contractColorsFor(db, next->contractCodes, palette);
    return next;
}

void clReplicaServices::loadHostelIdentity()
{
    clDB *db = clDB::instance();
    if (!db)
        return;
    moCommon *common = moCommon::instance();
    const QString hostelSql = QStringLiteral("SELECT hostel FROM thostel WHERE login_name=?");
    QString login = db->get_Value(QStringLiteral("login_name")).trimmed();
    QString hostelName = db->QueryValue(hostelSql, {login}).toString();
    // When the full login names no hostel, the part after the first dot is looked up and the part
    // before it is shown in brackets: "desk.north" shows the hostel of "north" followed by "
    // (desk)". Without a dot, the second lookup repeats the first.
    if (hostelName.isEmpty()) {
        // A login of the form user.hostel
        const int dot = login.indexOf(QLatin1Char('.'));
        const QString prefix = dot < 0 ? login : login.left(dot);
        if (dot >= 0)
            login = login.mid(dot + 1);
        hostelName = db->QueryValue(hostelSql, {login}).toString() + QStringLiteral(" (") + prefix
                       + QLatin1Char(')');
    }
    common->setHostelName(hostelName);
    // The id is read with the possibly shortened login, so it belongs to the hostel whose name was
    // just set.
    common->setHostelId(db->QueryValue(QStringLiteral("SELECT hostel_id FROM thostel WHERE login_name=?"),
                                {login})
                               .toInt());
}

QDate clReplicaServices::businessDate()
{
    // The business day is the date after moving the local time back by the configured seconds:
    // with 10800, 01:30 still belongs to the previous day. A missing or non-numeric setting gives
    // 0.
    int shiftSeconds = 0;
    if (clDB *db = clDB::instance())
        shiftSeconds
            = db->get_GlobalValue(QStringLiteral("FindResColorTimeshift")).trimmed().toInt();
    return QDateTime::currentDateTime().addSecs(-shiftSeconds).date();
}

bool clReplicaServices::ShowMinDateMessage(const QDate &date)
{
    const clDB *db = clDB::instance();
    const QDate first = db ? db->firstDay() : QDate();
    // Without a calendar there is no bound to warn about.
    if (!first.isValid() || date >= first)
        return true;
    // The warning shows the first allowed date in the program's date form, and returning false
    // lets the caller reject the date.
    showMessage(moCommon::tr("Das minimal konfigurierte Datum ist: %1")
                    .arg(shownDate(first)),
                QMessageBox::Warning, QMessageBox::Ok, QString());
    return false;
}

bool clReplicaServices::ShowMaxDateMessage(const QDate &date)
{
    const clDB *db = clDB::instance();
    const QDate last = db ? db->lastDay() : QDate();
    // As with the minimum: true without a last day or for any date up to it.
    if (!last.isValid() || date <= last)
        return true;
    showMessage(moCommon::tr("Das maximal konfigurierte Datum ist: %1")
                    .arg(shownDate(last)),
                QMessageBox::Warning, QMessageBox::Ok, QString());
    return false;
}

QString clReplicaServices::guestFieldColumn(const QString &settingName)
{
    int detailType = 0;
    int field = 0;
    if (!guestFieldOf(settingName, detailType, field))
        return QString();
    // The guest record numbers its fields by the type's place in the order
    // in which the guest reader lists the types, not by the type's pos.
    QSqlQuery types = clDB::instance()->OpenQuery(
        QStringLiteral("SELECT detailtyp_id FROM tdetailtyp WHERE id_hostel=0 or id_hostel=?")
            + detailTypeOrderClause(),
        {moCommon::instance()->hostelId()});
    // Each detail type owns six consecutive columns counted from 0: the type in third place (group
    // 2) with field 3 gives "feld14". A type that is not listed yields an empty name.
    for (int group = 0; types.next(); ++group) {
        if (types.value(0).toInt() == detailType)
            return QStringLiteral("feld") + QString::number(6 * group + field - 1);
    }
    return QString();
}

QString clReplicaServices::guestFieldKey(const QString &settingName)
{
    int detailType = 0;
    int field = 0;
    if (!guestFieldOf(settingName, detailType, field))
        return QString();
    // For type 2 and field 3 the key is "detail2-3", whatever the order of the types.
    return QStringLiteral("detail") + QString::number(detailType) + QLatin1Char('-')
           + QString::number(field);
}

QString clReplicaServices::guestFieldLabel(const QString &settingName)
{
    int detailType = 0;
    int field = 0;
    if (!guestFieldOf(settingName, detailType, field))
        return QString();
    const moCommon *common = moCommon::instance();
    // The column is chosen by field and language, such as bez3_en. The type may be shared (hostel
    // 0) or this hostel's own, and an empty label falls back to the other language.
    const QString wanted = common->isEnglish() ? QStringLiteral("_en") : QStringLiteral("_de");
    const QString other = common->isEnglish() ? QStringLiteral("_de") : QStringLiteral("_en");
    clDB *db = clDB::instance();
    const auto labelIn = [&](const QString &language) {
        return db
            ->QueryValue(QStringLiteral("SELECT bez") + QString::number(field) + language
                             + QStringLiteral(" FROM tdetailtyp WHERE id_hostel IN (0,?)"
                                              " AND detailtyp_id=?"),
                         {common->hostelId(), detailType})
            .toString();
    };
    const QString label = labelIn(wanted);
    return label.isEmpty() ? labelIn(other) : label;
}

QString clReplicaServices::matchSettingRule(const QString &settingName, const QString &value)
{
    clDB *db = clDB::instance();
    const QString rules = db ? db->get_GlobalValue(settingName) : QString();
    // Rules are pattern=result lines, split where a carriage return is followed by line feeds,
    // with empty lines skipped. The first rule whose pattern matches the whole value wins; without
    // one, the value comes back as it was.
    const QStringList lines
        = rules.split(QRegularExpression(QStringLiteral("\r\n+")), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char('='));
        // Lines without "=" or with an empty result are ignored, and any text after a second "="
        // is dropped.
        if (parts.size() < 2 || parts.at(1).isEmpty())
            continue;
        if (rulePattern(parts.at(0)).match(value).hasMatch())
            return parts.at(1);
    }
    return value;
}

void clReplicaServices::MailReservation(int reservationNumber, int guestId)
{
    clDB *db = clDB::instance();
    if (!db)
        return;
    const int hostelId = moCommon::instance()->hostelId();
    // Field 6 of detail type 1 holds the e-mail address; it may be stored
    // enciphered like any detail field.
    const QString address = db->Decrypt(
        db->QueryValue(
              QStringLiteral("SELECT feld6 FROM tgastdetail WHERE id_gast=? AND id_detailtyp=1"),
              {guestId})
            .toString());
    // Without an address, only the warning is shown.
    if (address.isEmpty()) {
        showMessage(moCommon::tr("KeineGastEmail"), QMessageBox::Warning, QMessageBox::Ok, QString());
        return;
    }
    // The arrival is stored as yyyyMMdd; an unreadable value leaves the arrival part of the
    // subject empty.
    const QDate arrival = QDate::fromString(
        db->QueryValue(
              QStringLiteral("SELECT ankunft FROM treservation WHERE id_hostel=? AND res_nr=?"),
              {hostelId, reservationNumber})
            .toString(),
        QStringLiteral("yyyyMMdd"));
    const QString subject = QStringLiteral("Reservation: ") + QString::number(hostelId)
                            + QLatin1Char('-') + QString::number(reservationNumber)
                            + QStringLiteral(" (A: ")
                            + arrival.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(')');
    moCommon::instance()->openWithDesktop(
        QUrl(QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + subject, QUrl::TolerantMode),
        moCommon::tr("NoMailProgram %1").arg(address));
}
