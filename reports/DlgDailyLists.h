#pragma once

#include "clDict.h"

#include <QDialog>

class QComboBox;
class QDate;
class QTime;

namespace Ui {
class DlgDailyLists;
}

// The daily lists the server renders: arrivals, beds and payments, each as a
// spreadsheet ("Excel") or a PDF ("Preview"). The fetched file lands in the
// local folder and is handed to the desktop's program for it. The choices
// made here come back at the next opening, the lists' languages only while
// the program speaks the language it spoke then.
class DlgDailyLists : public QDialog
{
    Q_OBJECT

public:
    explicit DlgDailyLists(QWidget *parent = nullptr);
    ~DlgDailyLists() override;

    void initDialog();
    void loadSettings();
    void saveSettings();

    // The request of the current tab, as sent to the server.
    clDict currentRequest();
    void CreateReports(bool excel);

    // Seconds since the epoch of the local wall-clock moment, with the UTC
    // offset of that moment itself (it differs across daylight saving).
    static qint64 localSeconds(const QDate &date, const QTime &time);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_pushButtonCancel_clicked();
    void on_pushButtonExcel_clicked();
    void on_pushButtonPreview_clicked();
    void on_dateEditPaymentsStartDate_dateChanged(const QDate &date);
    void on_dateEditPaymentsEndDate_dateChanged(const QDate &date);

private:
    static QVariant languageOf(QComboBox *box);
    static QString programLanguage();
    static bool moreThanTwoDaysApart(const QDate &from, const QDate &to);

    Ui::DlgDailyLists *ui;
    bool m_initialising = false;
};
