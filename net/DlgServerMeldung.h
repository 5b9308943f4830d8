#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class DlgServerMeldung;
}
class QTimer;

// Announces one server command and asks whether it runs now or later; the
// restart command counts down and runs by itself when its time is up, unless
// an editor holds unsaved changes: then it waits for the user.
class DlgServerMeldung : public QDialog
{
    Q_OBJECT

public:
    enum Result { ResultClosed = 0, ResultNow = 1, ResultLater = 2 };
    enum Command {
        CommandOther = 0,
        CommandMessage = 1,
        CommandDatabase = 2,
        CommandUpdate = 3,
        CommandRestart = 4,
    };

    explicit DlgServerMeldung(QWidget *parent = nullptr);
    ~DlgServerMeldung() override;

    // 1 now, 2 later, 0 closed otherwise (Escape). The number text is the
    // main window's.
    static int execServerMessage(const QString &command, const QString &message, const QString &date,
                                 const QString &number, bool mayAnswerItself = true);
    static int codeOf(const QString &command);

    void commandCode(const QString &command);
    void setupTexts(bool mayAnswerItself = true);

private slots:
    void on_pushButtonNow_clicked();
    void on_pushButtonLater_clicked();
    void slotTimeoutTimer();

private:
    QString hint() const;

    int m_CommandCode = CommandOther;
    QString m_Message;
    QString m_Date;
    QString m_NowText;
    QTimer *m_pCountdown = nullptr;
    int m_Result = ResultClosed;
    int m_TicksLeft = 0;
    Ui::DlgServerMeldung *ui;
};
