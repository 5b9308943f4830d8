#pragma once

#include <QDialog>

namespace Ui {
class DlgAdminSpecial;
}

// The service administrator's shortcut: the demonstration hostel on the
// test system, or the usual hostel choice.
class DlgAdminSpecial : public QDialog
{
    Q_OBJECT

public:
    enum Choice { DemoHostel = 0, OtherHostel = 1 };

    explicit DlgAdminSpecial(QWidget *parent = nullptr);
    ~DlgAdminSpecial() override;

    static int choose();

    quint8 choice = OtherHostel;

private slots:
    void on_pushButtonDemo44_clicked();
    void on_pushButtonChooseDB_clicked();

private:
    Ui::DlgAdminSpecial *ui;
};
