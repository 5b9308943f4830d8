#pragma once

#include <QDialog>

namespace Ui {
class DlgLanguage;
}

// Asks for the interface language; the caller switches it.
class DlgLanguage : public QDialog
{
    Q_OBJECT

public:
    enum Choice { NoChoice = 0, English = 1, German = 2 };

    explicit DlgLanguage(QWidget *parent = nullptr);
    ~DlgLanguage() override;

    // 1 English, 2 German, 0 no choice (Cancel or Escape). Closing the
    // window keeps the preset, the current language.
    static int execSelectLanguage();
    void preset(const QString &languageCode);

    int result = NoChoice;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui::DlgLanguage *ui;
};
