#pragma once

#include "clSplitParts.h"

#include <QDate>
#include <QDialog>

namespace Ui {
class DlgSplitReservation;
}

// Divides one reservation into several of its group: by a date, by persons,
// by rooms or into single nights. The user chooses the way; the saving is
// clReservationSplitter's.
class DlgSplitReservation : public QDialog
{
    Q_OBJECT

public:
    // Runs the dialog for the reservation; arrival and nights preset the
    // date. Returns the credit the split moved out of the reservation to its
    // new parts, empty when it split nothing.
    static QString execSplit(int resNr, const QDate &arrival, int nights);

    ~DlgSplitReservation() override;

private slots:
    void on_pushButtonSplit_clicked();
    void on_pushButtonCancel_clicked();
    void on_radioButtonAnkunft_toggled(bool checked);

private:
    DlgSplitReservation(int resNr, const QDate &arrival, int nights);

    bool chosenMode(clSplitParts::Mode &mode) const;

    Ui::DlgSplitReservation *ui;
    int m_resNr;
    QString m_movedCredit;
};
