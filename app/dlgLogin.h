#pragma once

#include "clDict.h"

#include <QDialog>

#include <memory>

namespace Ui {
class dlgLogin;
}

// The station (hostel) login: hostel login name, password and the name the
// staff give this computer, or the demonstration account. Only collects the
// values; the data layer's start-up loop stores them and logs in.
class dlgLogin : public QDialog
{
    Q_OBJECT

public:
    explicit dlgLogin(QWidget *parent = nullptr);
    ~dlgLogin() override;

    // Runs the dialog modally, filled from input; returns the typed values
    // on OK or the demo button, else the values handed in (and sets the
    // program's quit flag on Cancel, Escape or the window's close button).
    static clDict execLogin(clDict &input);
    void reject() override;

    clDict loginData;
    bool closedByButton = false;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_pushButtonStartDemo_clicked();
    void on_lineEditHostelLogin_textChanged(const QString &text);
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonSettings_clicked();

private:
    void takeProxySettings();
    void closeByButton();

    std::unique_ptr<Ui::dlgLogin> ui;
};
