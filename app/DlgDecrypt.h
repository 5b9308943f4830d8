#pragma once

#include <QDialog>

namespace Ui {
class DlgDecrypt;
}

// Shows the plain text of an enciphered value, and beside it the text as the
// passport reader typed it. Only for the service's own administrators.
class DlgDecrypt : public QDialog
{
    Q_OBJECT

public:
    explicit DlgDecrypt(QWidget *parent = nullptr);
    ~DlgDecrypt() override;

    // Opens the dialog only for a logged-in user who belongs to no hostel
    // and holds "ShowCC"; others get a warning.
    static void showDialog();
    static bool mayDecrypt(int userId);

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonDecrypt_clicked();

private:
    Ui::DlgDecrypt *ui;
};
