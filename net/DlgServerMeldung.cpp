/*
 * Shows one server command in a modal dialog that stays on top, and returns the user's choice.
 * execServerMessage maps the command text to a code, stores the message and date, then calls
 * setupTexts. setupTexts fills the labels and buttons. For a restart that may answer itself, a
 * timer counts down on the Now button and picks Now at zero. Both buttons and the timer set
 * m_Result before closing.
 */
#include "DlgServerMeldung.h"

#include "ui_DlgServerMeldung.h"

#include <QTimer>

namespace {
// The two constants must multiply to 1000 so that ticks count whole seconds: 125 × 8 = 1000.
const int tickMs = 125;
const int ticksPerSecond = 8;
}

DlgServerMeldung::DlgServerMeldung(QWidget *parent)
    : QDialog(parent, Qt::CustomizeWindowHint)
    , ui(new Ui::DlgServerMeldung)
{
    ui->setupUi(this);
}

DlgServerMeldung::~DlgServerMeldung()
{
    delete ui;
}

int DlgServerMeldung::codeOf(const QString &command)
{
    if (command == QLatin1String("command_message"))
        return CommandMessage;
    if (command == QLatin1String("command_db"))
        return CommandDatabase;
    if (command == QLatin1String("command_updateSelvarin"))
        return CommandUpdate;
    if (command == QLatin1String("command_restartSelvarin"))
        return CommandRestart;
    return CommandOther;
}

int DlgServerMeldung::execServerMessage(const QString &command, const QString &message, const QString &date,
                                        const QString &number, bool mayAnswerItself)
{
    Q_UNUSED(number)
    DlgServerMeldung dialog;
    dialog.commandCode(command);
    dialog.m_Message = message;
    dialog.m_Date = date;
    dialog.setupTexts(mayAnswerItself);
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowStaysOnTopHint);
    dialog.exec();
    return dialog.m_Result;
}

void DlgServerMeldung::commandCode(const QString &command)
{
    m_CommandCode = codeOf(command);
}

QString DlgServerMeldung::hint() const
{
    return tr("'Jetzt' startet die Aktion sofort. Mit 'Später' wird dieser Dialog nochmals angezeigt.");
}

void DlgServerMeldung::setupTexts(bool mayAnswerItself)
{
    ui->labelTitle->setText(tr("Server Meldung vom: ") + m_Date);
    // Saved before any case changes the button text, so the countdown can add its seconds to the
    // original label.
    m_NowText = ui->pushButtonNow->text();
    const QString breakAndHint = QStringLiteral("\n\n") + hint();
    switch (m_CommandCode) {
    case CommandMessage:
        ui->pushButtonNow->setText(tr("Ok"));
        ui->pushButtonLater->hide();
        ui->labelMessage->setText(m_Message);
        break;
    case CommandDatabase:
        ui->labelMessage->setText(
            tr("Das System verlangt ein erneutes Herunterladen der lokalen Datenbank.") + breakAndHint);
        break;
    case CommandUpdate:
        ui->labelMessage->setText(tr("Das System verlangt eine Überprüfung der Softwareversion.")
                                  + breakAndHint);
        break;
    case CommandRestart:
        // Unsaved changes are asked for before the restart, and the user
        // must be there to answer.
        if (!mayAnswerItself) {
            // No timer starts on this path, so the dialog waits for a button or Escape.
            ui->labelMessage->setText(tr("Das System verlangt einen Neustart von Veyo.Larch-Duvuvud.")
                                      + QStringLiteral("\n\n") + tr("RestartAsksToSaveChanges"));
            break;
        }
        ui->labelMessage->setText(tr("Das System verlangt einen Neustart von Veyo.Larch-Duvuvud.")
                                  + breakAndHint);
        m_NowText = ui->pushButtonNow->text();
        // Here m_Message holds the countdown in seconds rather than text to show. For example,
        // "30" gives 240 ticks. A non-numeric message gives 0 ticks, so the first tick closes with
        // Now.
        m_TicksLeft = m_Message.toInt() * ticksPerSecond;
        m_pCountdown = new QTimer(this);
        connect(m_pCountdown, &QTimer::timeout, this, &DlgServerMeldung::slotTimeoutTimer);
        m_pCountdown->start(tickMs);
        break;
    default:
        break;
    }
}

void DlgServerMeldung::slotTimeoutTimer()
{
    // Checked before the decrement. With 240 ticks the dialog closes on the 241st tick, about 30.1
    // s after the start.
    if (m_TicksLeft <= 0) {
        m_Result = ResultNow;
        close();
        return;
    }
    --m_TicksLeft;
    // Integer division rounds down, so 239 ticks left shows "(29s)".
    ui->pushButtonNow->setText(m_NowText + QStringLiteral(" (")
                               + QString::number(m_TicksLeft / ticksPerSecond) + QStringLiteral("s)"));
}

void DlgServerMeldung::on_pushButtonNow_clicked()
{
    m_Result = ResultNow;
    close();
}

void DlgServerMeldung::on_pushButtonLater_clicked()
{
    m_Result = ResultLater;
    close();
}
