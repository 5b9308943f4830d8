#pragma once

#include <QDialog>

namespace Ui {
class dlgSelectAppPath;
}

// Asks for the folder of a program that could not be found (the browser for
// server pages), or offers its installation.
class dlgSelectAppPath : public QDialog
{
    Q_OBJECT

public:
    // A folder, "install", "cancel", or empty when the window was closed
    // otherwise.
    static QString ask(const QString &applicationName, const QString &installAddress);

    explicit dlgSelectAppPath(QWidget *parent = nullptr);
    ~dlgSelectAppPath() override;

    void prepare(const QString &applicationName, const QString &installAddress);
    QString result() const { return m_result; }

private slots:
    void on_pushButtonCancel_clicked();
    void on_pushButtonInstallApp_clicked();
    void on_pushButtonFindAppPath_clicked();

private:
    Ui::dlgSelectAppPath *ui;
    QString m_applicationName;
    QString m_installAddress;
    QString m_result;
};
