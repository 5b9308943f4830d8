#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class DlgCheckUpdate;
}

// Asks the server whether a newer program exists and, on Start, downloads
// its installer into the local folder. The installer is opened (and the
// program ends) only on Windows and only when the download is whole;
// elsewhere it is kept for the user.
class DlgCheckUpdate : public QDialog
{
    Q_OBJECT

public:
    explicit DlgCheckUpdate(int detail, QWidget *parent = nullptr);
    ~DlgCheckUpdate() override;

    static void execCheckUpdate(int detail);

    QString updateLink;
    int detail;

private slots:
    void on_pushButtonStart_clicked();
    void on_pushButtonCancel_clicked();
    void downloadProgress(qlonglong received, qlonglong total);

private:
    void showCheckResult(const QString &message);
    QString downloadInstaller();
    void downloadFailed();
    void openInstaller(const QString &path);
    void keepInstaller(const QString &path);

    Ui::DlgCheckUpdate *ui;
    qlonglong m_announcedSize = -1;
};
