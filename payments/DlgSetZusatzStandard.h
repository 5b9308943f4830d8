#pragma once

#include "clDict.h"

#include <QDialog>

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

    // True when the user chose to save; the ticked defaults are then in the record.
    static bool execSetDefaults(clReservationDict &record);

    void loadRecord(const clReservationDict &record);
    void applyChecked(clReservationDict &record) const;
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
