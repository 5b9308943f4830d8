#pragma once

#include "clDict.h"

#include <QDialog>

namespace Ui {
class DlgEditBedList;
}

// The modal list in which the user ticks the beds of a reservation's stay.
// Set up, run, then read with chosenBeds.
class DlgEditBedList : public QDialog
{
    Q_OBJECT

public:
    explicit DlgEditBedList(QWidget *parent = nullptr);
    ~DlgEditBedList() override;

    // Arrival and departure as "yyyyMMdd"; an empty reservation number
    // lists only free beds.
    void setUp(const QString &arrival, const QString &departure, const QString &resNr,
               bool includeFreeBeds);
    // The ticked beds (see EditBedListModel::collectTicked) after "Ok";
    // false, with the map untouched, when the user did not confirm.
    bool chosenBeds(clDict &result) const;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::DlgEditBedList *ui;
    bool m_confirmed = false;
};
