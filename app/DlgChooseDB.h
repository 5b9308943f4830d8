#pragma once

#include "clDict.h"

#include <QDialog>
#include <QString>

namespace Ui {
class DlgChooseDB;
}

// The administrator's server login: a one-time password, the list of
// hostels this administrator may open, and the choice of hostel, server and
// test system. Hands the start the local database name and the station
// login of the chosen hostel.
class DlgChooseDB : public QDialog
{
    Q_OBJECT

public:
    explicit DlgChooseDB(const clDict &reply, QWidget *parent = nullptr);
    ~DlgChooseDB() override;

    // The local database to open; the current name when the login failed or
    // no listed hostel was chosen, empty when the dialog was closed (quit).
    static QString execServerLogin(bool &download, QString &stationLogin,
                                   QString &stationPassword, bool &showLogin,
                                   const QString &adminLogin);

    void fillHostelList(const clDict &reply);
    void fillServerList(bool testSystem);

    static QString serverLoginName;
    static clDict hostelList;

    int rememberedHostelId = 1;
    bool accepted = false;

private slots:
    void on_pushButtonOk_clicked();
    void on_checkBoxTestDB_toggled(bool checked);
    void on_pushButtonReload_clicked();

private:
    static bool askOneTimePassword(QString &password);
    static QString demoRoad(const clDict &reply, bool &download, QString &stationLogin,
                            QString &stationPassword, bool &showLogin);
    QString evaluateChoice(bool &download, QString &stationLogin, QString &stationPassword,
                           bool &showLogin);
    int currentEntry() const;
    void storeServerHost();

    Ui::DlgChooseDB *ui;
};
