/*
 * Declares the wide form of the group dialog as a DlgGroupingReservationBase. It owns a generated
 * ui and answers each of the base's widget accessors with one of that ui's widgets.
 */
#pragma once

#include "DlgGroupingReservationBase.h"

namespace Ui {
// A forward declaration is enough, because the header only holds a pointer; the generated class is
// included by the source file.
class DlgGroupingReservationQuer;
}

// The landscape form of the group dialog, placed above the editor.
class DlgGroupingReservationQuer : public DlgGroupingReservationBase
{
    Q_OBJECT

public:
    DlgGroupingReservationQuer(int resNr, int reservationId, int status, bool readOnly, QWidget *editor);
    ~DlgGroupingReservationQuer() override;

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
    // This form always reports the non-compact layout.
    bool isCompactLayout() const override { return false; }
    void setupHeader(QTableView *table) override;
    void retranslateForm() override;

private:
    // Created in the constructor and deleted in the destructor.
    Ui::DlgGroupingReservationQuer *ui;
};
