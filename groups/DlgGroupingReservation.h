/*
 * Declares the portrait form of the group dialog. It owns the generated designer form and
 * overrides every widget accessor, the header setup and the retranslation that
 * DlgGroupingReservationBase relies on.
 */
#pragma once

#include "DlgGroupingReservationBase.h"

namespace Ui {
class DlgGroupingReservation;
}

// The portrait form of the group dialog, placed to the left of the editor.
class DlgGroupingReservation : public DlgGroupingReservationBase
{
    Q_OBJECT

public:
    DlgGroupingReservation(int resNr, int reservationId, int status, bool readOnly, QWidget *editor);
    ~DlgGroupingReservation() override;

    QComboBox *comboBoxPaymentType() const override;
    QLineEdit *lineEditText() const override;
    clLineEdit *lineEditAmount() const override;
    QLineEdit *lineEditPreisGesamt() const override;
    QLineEdit *lineEditOffenGesamt() const override;
    QLineEdit *lineEditSearchReservation() const override;
    QPushButton *pushButtonAddReservation() const override;
    QPushButton *pushButtonChargeCardGroup() const override;
    QPushButton *pushButtonCheckAll() const override;
    QCheckBox *checkBoxShowAll() const override;
    QGroupBox *groupBoxGroupPayment() const override;
    QTableView *tableViewReservationGroup() const override;
    // Returning true makes reloadGroup load the model in its compact form.
    bool isCompactLayout() const override { return true; }
    void setupHeader(QTableView *table) override;
    void retranslateForm() override;

private:
    // Created in the constructor and deleted in the destructor.
    Ui::DlgGroupingReservation *ui;
};
