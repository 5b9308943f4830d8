#include "clLineEdit.h"

#include "clDecimalString.h"
#include "clMsgBox.h"

clLineEdit::clLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void clLineEdit::setMode(int mode)
{
    if (mode >= AnyText && mode <= IntegerNumber)
        m_mode = mode;
}

bool clLineEdit::converts(const QString &text, int mode)
{
    bool ok = true;
    if (mode == DecimalNumber)
        ok = clDecimalString::isAmount(text);
    else if (mode == IntegerNumber)
        text.toLongLong(&ok, 10);
    return ok;
}

void clLineEdit::setValueText(const QString &text)
{
    if (converts(text, m_mode))
        m_validText = text;
}

QString clLineEdit::takeAmount()
{
    QString amount = text();
    amount.replace(QLatin1Char(','), QLatin1Char('.'));
    setText(amount);
    if (!converts(amount, DecimalNumber) || clDecimalString::isZero(amount))
        return QString();
    return amount;
}

void clLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (text().isEmpty())
        setText(m_validText);
}

void clLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const QString input = text();
    if (input.isEmpty())
        return;
    QString normalised = input;
    if (m_mode == DecimalNumber)
        normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!converts(normalised, m_mode))
        refuseInput();
}

void clLineEdit::refuseInput()
{
    const QString message = m_mode == DecimalNumber ? tr("Please edit a number.")
                                                    : tr("Please edit an integer number.");
    showMessage(message, QMessageBox::Information, QMessageBox::Ok, QString(), 0);
    setText(m_validText);
}
