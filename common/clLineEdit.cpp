#include "clLineEdit.h"

#include "clDecimalString.h"
#include "clMsgBox.h"
#include "moCommon.h"
#include "typedAmount.h"

#include <QFocusEvent>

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

void clLineEdit::setAmountName(const QString &name)
{
    m_amountName = name;
}

// What the program put in is in its own form ("12.500" with three money
// decimals); only what the user typed is read in the language's forms.
QString clLineEdit::normalised(const QString &text) const
{
    if (m_mode != DecimalNumber)
        return text;
    if (!isModified() && clDecimalString::isAmount(text))
        return text.trimmed();
    return typedAmount(text);
}

bool clLineEdit::accepts(const QString &text) const
{
    if (m_mode == DecimalNumber && !m_amountName.isEmpty())
        return clDecimalString::isMoneyAmount(normalised(text));
    return converts(normalised(text), m_mode);
}

bool clLineEdit::takeAmount(QString &amount)
{
    amount.clear();
    const QString input = text();
    if (input.isEmpty())
        return true;
    if (!accepts(input)) {
        if (input != m_refusedText)
            refuseInput(input);
        setFocus(Qt::OtherFocusReason);
        selectAll();
        return false;
    }
    const QString typed = normalised(input);
    setText(typed);
    if (!clDecimalString::isZero(typed))
        amount = typed;
    return true;
}

void clLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (text().isEmpty())
        setText(m_validText);
    // A click would put the cursor where it lands, so the selection is made
    // again when the click has been handled.
    if (!isModified() && !text().isEmpty()) {
        selectAll();
        m_selectOnClick = event->reason() == Qt::MouseFocusReason;
    }
}

void clLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_selectOnClick = false;
    const QString input = text();
    if (!input.isEmpty() && !accepts(input) && input != m_refusedText)
        refuseInput(input);
}

void clLineEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnClick)
        selectAll();
}

void clLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (m_selectOnClick)
        selectAll();
    m_selectOnClick = false;
}

// The input stays as typed: putting another value in its place could book
// an amount the user never saw.
void clLineEdit::refuseInput(const QString &input)
{
    m_refusedText = input;
    const QStringList examples = typedAmountExamples();
    QString message = m_mode == DecimalNumber
                          ? tr("Please enter the number in the form %1 or %2.").arg(examples.at(0), examples.at(1))
                          : tr("Please edit an integer number.");
    if (m_mode == DecimalNumber && converts(normalised(input), m_mode))
        message = tr("%1: please enter the amount with at most %2 decimals.")
                      .arg(m_amountName)
                      .arg(moCommon::instance()->moneyDecimals());
    showMessage(message, QMessageBox::Information, QMessageBox::Ok, QString(), 0);
}
