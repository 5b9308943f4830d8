#pragma once

#include "clDict.h"

#include <QDialog>

namespace Ui {
class DlgPassReaderConflict;
}

// A scanned document that does not match the stored guest: both records
// side by side, the differing rows in red, and the user's choice whether the
// document's data replace the guest's.
class DlgPassReaderConflict : public QDialog
{
    Q_OBJECT

public:
    // True when the passport data are to be used; closing the dialog any
    // other way than through "use passport data" answers false.
    static bool execConflict(const clPassDataDict &passData, const clGuestDict &guest);

    ~DlgPassReaderConflict() override;

    void fillRows(const clPassDataDict &passData, const clGuestDict &guest);

private slots:
    void on_pushButtonUsePassData_clicked();
    void on_pushButtonEditGuestData_clicked();

private:
    DlgPassReaderConflict();

    Ui::DlgPassReaderConflict *ui;
    bool m_usePassData = false;
};
