/*
 * Compares guest records field by field in one normalised text form. It uses this both to merge
 * one station's changes onto the server's version and to list the differences for the user.
 * fieldsOf gives the fields to walk: the fixed columns, each detail field any version holds, and
 * the category entries as one pseudo-field. carries leaves out detail fields marked unused, and
 * text normalises values so that empties stored in different ways compare equal. The constructor
 * fills the merge results, and the static functions build emptied, partial or compared records
 * from the same helpers, with label naming fields for display.
 */
#include "clGuestMerge.h"

#include "clDB.h"
#include "moCommon.h"
#include "shownDate.h"
#include "sqlText.h"

#include <algorithm>

namespace {

// The stored value that marks a detail field as unused for the station's language.
const QString kUnused = QStringLiteral("%%%---%%%");
const QString kCategories = QStringLiteral("gastkat");
const QStringList kMergedColumns = {QStringLiteral("name"),        QStringLiteral("vorname"),
                              QStringLiteral("geburtsdatum"), QStringLiteral("id_land"),
                              QStringLiteral("id_passland"), QStringLiteral("pass_nummer"),
                              QStringLiteral("bemerkungen")};

bool isCategory(const QString &key)
{
    // A category entry is "gastkat" followed by more characters; the bare key is only the
    // pseudo-field that stands for all of them.
    return key.startsWith(kCategories) && key.size() > kCategories.size();
}

// The columns, every detail field any version names, the categories.
QStringList fieldsOf(const QList<const clGuestDict *> &versions)
{
    QStringList details;
    for (const clGuestDict *record : versions) {
        for (auto it = record->cbegin(); it != record->cend(); ++it) {
            if (it.key().startsWith(QLatin1String("detail")) && !details.contains(it.key()))
                details << it.key();
        }
    }
    std::sort(details.begin(), details.end());
    // Columns come first, then the sorted details, with the categories always last.
    return kMergedColumns + details + QStringList{kCategories};
}

// A detail field unused in the station's language is not carried.
bool carries(const clGuestDict &record, const QString &field)
{
    // Non-detail fields and the categories are always carried. A detail field is carried only when
    // the record has it and it is not marked unused.
    return field == kCategories || !field.startsWith(QLatin1String("detail"))
        || (record.contains(field) && record.value(field).toString() != kUnused);
}

// The replica and the server write the same value in different forms
// (NULL, "" and 0 for no country): compared in one form.
QString text(const clGuestDict &record, const QString &field)
{
    if (field == kCategories) {
        QList<int> categories;
        // Category values are sorted so that the key order does not matter: gastkat2=5 and
        // gastkat1=3 give "3,5".
        for (auto it = record.cbegin(); it != record.cend(); ++it) {
            if (isCategory(it.key()))
                categories << it.value().toInt();
        }
        std::sort(categories.begin(), categories.end());
        QStringList texts;
        for (int category : qAsConst(categories))
            texts << QString::number(category);
        return texts.join(QLatin1Char(','));
    }
    const QString value = record.value(field).toString().trimmed();
    // The server takes document numbers without case.
    if (field == QLatin1String("pass_nummer"))
        return value.toUpper();
    if (field.startsWith(QLatin1String("id_")))
        return value.isEmpty() || value == QLatin1String("NULL") ? QStringLiteral("0") : value;
    return value;
}

// As the user reads it: a birth date in the program's language.
QString shown(const clGuestDict &record, const QString &field)
{
    const QString value = text(record, field);
    // Only a real birth date is reformatted; empty and "0" pass through.
    if (field != QLatin1String("geburtsdatum") || value.isEmpty() || value == QLatin1String("0"))
        return value;
    return shownDateOfKey(value);
}

void setCategories(clGuestDict &record, const clGuestDict &from)
{
    // erase returns the next entry, so the loop only steps on by hand past entries it keeps.
    for (auto it = record.begin(); it != record.end();)
        it = isCategory(it.key()) ? record.erase(it) : it + 1;
    for (auto it = from.cbegin(); it != from.cend(); ++it) {
        if (isCategory(it.key()))
            record.insert(it.key(), it.value());
    }
}

QString label(const QString &field)
{
    if (field == kCategories)
        return clGuestMerge::tr("Categories");
    const QStringList names = {clGuestMerge::tr("Last name"),        clGuestMerge::tr("First name"),
                               clGuestMerge::tr("Birth date"),       clGuestMerge::tr("Country"),
                               clGuestMerge::tr("Document country"), clGuestMerge::tr("Document number"),
                               clGuestMerge::tr("Remarks")};
    // names runs parallel to kMergedColumns, so the same index finds the label.
    if (kMergedColumns.contains(field))
        return names.at(kMergedColumns.indexOf(field));
    // "detail" + type + "-" + field: the hostel's label of the field.
    const QStringList parts = field.mid(6).split(QLatin1Char('-'));
    QString name;
    if (clDB *db = clDB::instance())
        name = db->QueryValue(QStringLiteral("SELECT bez%1_%2 FROM tdetailtyp WHERE detailtyp_id=?")
                                  .arg(parts.value(1).toInt())
                                  .arg(languageColumnSuffix(moCommon::instance()->language())),
                              {parts.value(0).toInt()})
                   .toString();
    // With no database or no stored name, the raw field key is shown.
    return name.isEmpty() ? field : name;
}

} // namespace

clGuestMerge::clGuestMerge(const clGuestDict &base, const clGuestDict &theirs, const clGuestDict &mine,
                           const clGuestDict &chosenAgainst)
    : m_merged(theirs)
{
    // Set when the categories take this station's version. They are applied once, after the loop,
    // because they span several keys.
    bool categoriesHere = false;
    for (const QString &field : fieldsOf({&base, &theirs, &mine})) {
        // A field that base or mine does not carry is never merged or reported.
        if (!carries(base, field) || !carries(mine, field))
            continue;
        const QString before = text(base, field);
        const QString there = text(theirs, field);
        const QString here = text(mine, field);
        // Unchanged here: theirs' value already in m_merged stays.
        if (here == before)
            continue;
        m_changedHere = true;
        // The user already decided against the version that theirs still matches for this field,
        // so this station's value wins.
        const bool chosenOver = !chosenAgainst.isEmpty() && there == text(chosenAgainst, field);
        // A conflict needs all three values to differ: base "A", theirs "B", mine "C". If theirs
        // is "C" too, the field is taken with no conflict and changesTheirs stays as it was.
        if (there != before && there != here && !chosenOver) {
            m_conflicts << field;
            continue;
        }
        m_changesTheirs = m_changesTheirs || there != here;
        if (field == kCategories)
            categoriesHere = true;
        else
            m_merged.insert(field, mine.value(field));
    }
    // m_merged began as theirs, so the theirs branch only rewrites theirs' own category entries.
    setCategories(m_merged, categoriesHere ? mine : theirs);
    const QString remark = QStringLiteral("bemerkungen");
    const QString theirRemark = text(theirs, remark);
    // Set when the other station changed the remark and the merged record does not keep its value.
    m_replacesTheirRemark = theirRemark != text(base, remark) && text(m_merged, remark) != theirRemark;
}

QStringList clGuestMerge::changedFields(const clGuestDict &base, const clGuestDict &theirs)
{
    QStringList fields;
    for (const QString &field : fieldsOf({&base, &theirs})) {
        // Both versions must carry a field for it to count as changed.
        if (carries(base, field) && carries(theirs, field) && text(base, field) != text(theirs, field))
            fields << field;
    }
    return fields;
}

clGuestDict clGuestMerge::withFields(const clGuestDict &record, const clGuestDict &from, const QStringList &fields)
{
    clGuestDict result = record;
    for (const QString &field : fields) {
        // The categories are copied as a whole set; any other field is copied as from holds it,
        // missing keys included.
        if (field == kCategories)
            setCategories(result, from);
        else
            result.insert(field, from.value(field));
    }
    return result;
}

clGuestDict clGuestMerge::emptied(const clGuestDict &guest)
{
    clGuestDict empty;
    for (auto it = guest.cbegin(); it != guest.cend(); ++it) {
        if (!isCategory(it.key()))
            empty.insert(it.key(), it.value().toString() == kUnused ? it.value() : QVariant(QString()));
    }
    // Re-inserted after the loop so that the emptied record keeps the guest's id.
    empty.insert(QStringLiteral("gast_id"), guest.value(QStringLiteral("gast_id")));
    return empty;
}

QList<clRecordChange> clGuestMerge::compare(const clGuestDict &base, const clGuestDict &theirs,
                                            const clGuestDict &mine)
{
    // In a plain compare, taking theirs stores exactly theirs.
    return compareChoice(base, theirs, theirs, mine);
}

QList<clRecordChange> clGuestMerge::compareChoice(const clGuestDict &base, const clGuestDict &theirs,
                                                  const clGuestDict &theirsTaken, const clGuestDict &mineKept)
{
    QList<clRecordChange> changes;
    for (const QString &field : fieldsOf({&base, &theirs, &theirsTaken, &mineKept})) {
        // A detail field unused in the station's language has no name to show.
        if (!carries(mineKept, field) || base.value(field).toString() == kUnused
            || theirs.value(field).toString() == kUnused)
            continue;
        const clRecordChange change = {tr("Guest"), label(field), shown(base, field), shown(theirsTaken, field),
                                       shown(mineKept, field)};
        // Listed when the two stored outcomes differ, or when theirs differs from base and the
        // change reports changedThere.
        if (change.theirs != change.mine || (shown(theirs, field) != change.before && change.changedThere()))
            changes << change;
    }
    return changes;
}
