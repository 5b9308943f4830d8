#pragma once

#include "clDict.h"
#include "clMessageQuestion.h"

#include <QDialog>
#include <QSet>

class QLabel;
class QPushButton;
class QTableView;
class SetZusatzStandardModel;

// Asked before a save: the extras whose quantity differs from the default,
// each to be ticked for taking the default. "Speichern" saves with the
// ticked defaults, "Manuel bearbeiten" returns to the editor unsaved.
class DlgSetZusatzStandard : public QDialog
{
    Q_OBJECT

public:
    DlgSetZusatzStandard();

    // True when the user chose to save; the ticked defaults are then in the
    // record, and kept (when given) receives the extras offered but left as
    // they were. The extras of settled are not offered. An answer provider
    // sees the question as a message listing the extras offered (a ticked
    // one marked "[x]") and answers Save or Ok ("Speichern" with the ticks as
    // offered), YesToAll (every extra ticked, then "Speichern") or Cancel
    // ("Manuel bearbeiten").
    static bool execSetDefaults(clReservationDict &record, const QSet<int> &settled = {},
                                QSet<int> *kept = nullptr);

    void loadRecord(const clReservationDict &record, const QSet<int> &settled = {});
    void applyChecked(clReservationDict &record) const;
    // The question as an answer provider sees it.
    clMessageQuestion question() const;
    void tickAll();
    bool isAccepted() const { return accepted; }

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    QPushButton *pushButtonCancel;
    QPushButton *pushButtonOk;
    QTableView *tableViewZusatzStandard;
    QLabel *labelZusatzStandardMsg;
    SetZusatzStandardModel *model = nullptr;
    bool accepted = false;
};
