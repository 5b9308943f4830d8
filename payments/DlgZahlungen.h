#pragma once

#include "clDict.h"

#include <QDialog>

class ZahlungenModel;

namespace Ui {
class DlgZahlungen;
}

// The payments of one reservation: lists those it has and takes new ones.
// It works on its own list; the reservation's payments are rewritten only
// when the user leaves it with Ok.
class DlgZahlungen : public QDialog
{
    Q_OBJECT

public:
    DlgZahlungen(const QString &totalText, bool readOnly);
    ~DlgZahlungen() override;

    // True when the user left with Ok; the record's payments are then the
    // dialog's list. paidElsewhere is what other stations booked on the
    // reservation since the record was read: it is not listed, but what
    // is left to pay counts it.
    static bool execPayments(clReservationDict &record, const QString &totalText, bool readOnly,
                             const QString &paidElsewhere = QString());

    void loadRecord(const clReservationDict &record);
    void writePayments(clReservationDict &record) const;
    bool isAccepted() const { return accepted; }

public slots:
    // Escape, "Cancel" and the window's close button all end here.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonStore_clicked();

private:
    void prepare();
    void resetNewPayment();
    // False when the typed payment stays in the fields for correcting.
    bool storePayment();
    QString paymentTime();
    void takeFocusBack(QWidget *focused);

    Ui::DlgZahlungen *ui;
    ZahlungenModel *model = nullptr;
    QString total;
    QString paidElsewhere;
    bool readOnly;
    bool accepted = false;
    // The payments the record held when the dialog opened; the rows after
    // them were listed here and are not in the reservation yet.
    int loadedPayments = 0;
};
