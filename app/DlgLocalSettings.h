#pragma once

#include <QDialog>
#include <QString>

class PaymentTypesModel;
class QComboBox;

namespace Ui {
class DlgLocalSettings;
}

// The settings of this workstation: grid display, Acrobat and browser
// paths, update channel, HTTP proxy, passport reader and the payment types
// offered here. Everything is checked before anything is stored.
class DlgLocalSettings : public QDialog
{
    Q_OBJECT

public:
    explicit DlgLocalSettings(QWidget *parent = nullptr);
    ~DlgLocalSettings() override;

    // True when the display settings changed (or the dialog was closed
    // other than by Cancel); the caller then re-applies the grid's look.
    static bool execSettings();
    void load();

    // Empty, or a decimal port number from 1 to 65535.
    static bool isValidProxyPort(const QString &port);

    PaymentTypesModel *paymentTypes = nullptr;
    bool changed = false;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_toolButtonAcrobatPath_clicked();
    void on_toolButtonBrowserPath_clicked();
    void on_checkBoxBrowserPath_toggled(bool checked);
    void on_checkBoxNotSelectedResGray_toggled(bool checked);
    void on_checkBoxAllowDragFixRes_toggled(bool checked);
    void on_checkBoxGroupResQuer_toggled(bool checked);
    void on_pushButtonInstallPassReader_clicked();
    void on_checkBoxHWPassReader_toggled(bool checked);
    void on_pushButtonDecrypt_clicked();
    void on_pushButtonCalibPassReader_clicked();
    void on_comboBoxTableView_currentIndexChanged(int index);

private:
    void loadDisplay();
    void loadPaths();
    void loadUpdateChannel();
    void loadPaymentTypes();
    bool validate();
    void store();
    static void selectByData(QComboBox *box, const QVariant &value, const QVariant &fallback);
    QString chooseExecutable(const QString &title, const QString &start, const QString &filter);

    Ui::DlgLocalSettings *ui;
};
