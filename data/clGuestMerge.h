#pragma once

#include "clDict.h"
#include "clRecordChange.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

// Puts what this station changed in a guest against the version it started
// from (base) onto the version the server holds now (theirs), field by
// field: the guest's own columns, each detail field, and the categories as
// one. A field only this station changed takes its value, the others keep
// the server's; where both changed the same field differently the server's
// value stays and the field is named as a conflict. Detail fields are
// compared deciphered.
class clGuestMerge
{
    Q_DECLARE_TR_FUNCTIONS(clGuestMerge)

public:
    // With chosenAgainst, the version the user chose this station's against:
    // a field the server still holds as there takes this station's value.
    clGuestMerge(const clGuestDict &base, const clGuestDict &theirs, const clGuestDict &mine,
                 const clGuestDict &chosenAgainst = clGuestDict());

    // Theirs with this station's changes, ready to be sent.
    const clGuestDict &merged() const { return m_merged; }
    // The fields both sides changed ("bemerkungen", "detail3-1", "gastkat").
    const QStringList &conflicts() const { return m_conflicts; }
    bool changedHere() const { return m_changedHere; }
    // The merged guest holds something of this station's that theirs does
    // not (a field theirs has no row for counts as empty).
    bool changesTheirs() const { return m_changesTheirs; }
    // The merged guest drops the remark the other station stored: that
    // station is to be told (a choice of this station's version).
    bool replacesTheirRemark() const { return m_replacesTheirRemark; }

    // The guest with every field it carries empty and no categories: what a
    // guest's details are measured against when they go onto a twin another
    // station made.
    static clGuestDict emptied(const clGuestDict &guest);

    // The fields theirs changed against base ("bemerkungen", "detail3-1",
    // "gastkat").
    static QStringList changedFields(const clGuestDict &base, const clGuestDict &theirs);
    // record with the fields named as from holds them.
    static clGuestDict withFields(const clGuestDict &record, const clGuestDict &from, const QStringList &fields);

    // For the user who chooses: the fields in which theirs and mine differ,
    // and those theirs changed since base.
    static QList<clRecordChange> compare(const clGuestDict &base, const clGuestDict &theirs,
                                         const clGuestDict &mine);
    // For a choice: as compare, with each version column showing what taking
    // the other version (theirsTaken) and keeping this one (mineKept) store;
    // a field this station changed alone and both keep is not shown.
    static QList<clRecordChange> compareChoice(const clGuestDict &base, const clGuestDict &theirs,
                                               const clGuestDict &theirsTaken, const clGuestDict &mineKept);

private:
    clGuestDict m_merged;
    QStringList m_conflicts;
    bool m_changedHere = false;
    bool m_changesTheirs = false;
    bool m_replacesTheirRemark = false;
};
