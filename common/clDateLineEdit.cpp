#include "clDateLineEdit.h"

#include "clMsgBox.h"
#include "shownDate.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace {

int fullLength(QChar kind)
{
    return kind == QLatin1Char('y') ? 4 : 2;
}

} // namespace

clDateLineEdit::clDateLineEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_date(2000, 1, 1)
    , m_minimum(1752, 9, 14)
    , m_maximum(9999, 12, 31)
    , m_format(dateFieldFormat())
{
    setText(m_date.toString(m_format));
    connect(this, &QLineEdit::editingFinished, this, &clDateLineEdit::takeTypedText);
}

QDate clDateLineEdit::date() const
{
    return typedOrShown();
}

void clDateLineEdit::setDate(const QDate &date)
{
    if (!date.isValid())
        return;
    const QDate bounded = qBound(m_minimum, date, m_maximum);
    const QString shown = bounded.toString(m_format);
    if (text() != shown)
        setText(shown);
    if (bounded == m_date)
        return;
    m_date = bounded;
    emit dateChanged(m_date);
}

void clDateLineEdit::setMinimumDate(const QDate &date)
{
    m_minimum = date;
    m_maximum = qMax(m_maximum, date);
    setDate(m_date);
}

void clDateLineEdit::setMaximumDate(const QDate &date)
{
    m_maximum = date;
    m_minimum = qMin(m_minimum, date);
    setDate(m_date);
}

void clDateLineEdit::updateFormat()
{
    m_format = dateFieldFormat();
    setText(m_date.toString(m_format));
}

QDate clDateLineEdit::typedInBounds() const
{
    if (text() == m_date.toString(m_format))
        return m_date;
    if (m_yearRequired && !typedWithYear(text(), m_format))
        return QDate();
    const QDate typed = typedText();
    return typed.isValid() && typed >= m_minimum && typed <= m_maximum ? typed : QDate();
}

// A two-digit year never reads after the last date (a birth date's "45" is
// 1945; with today the last date, a day of this year still to come is the
// century before's).
QDate clDateLineEdit::typedText() const
{
    const int latest = qMin(m_maximum.year(), latestTwoDigitYear());
    const QDate typed = typedDate(text(), m_format, m_date, latest);
    if (typed.isValid() && typed > m_maximum && typed.year() == latest)
        return typedDate(text(), m_format, m_date, latest - 1);
    return typed;
}

QDate clDateLineEdit::typedOrShown() const
{
    const QDate typed = typedInBounds();
    return typed.isValid() ? typed : m_date;
}

bool clDateLineEdit::hasValidInput() const
{
    return typedInBounds().isValid();
}

bool clDateLineEdit::hasUntakenText() const
{
    return text() != m_date.toString(m_format);
}

void clDateLineEdit::takeTypedText()
{
    if (m_leftForAnotherWindow) {
        m_takePending = true;
        return;
    }
    m_takePending = false;
    m_typingParts = false;
    const QDate typed = typedInBounds();
    if (typed.isValid()) {
        setDate(typed);
        return;
    }
    // A window closing with the text unsaved (its close asked about it) is
    // told nothing more: it is hidden before its field loses the focus.
    // An empty field is waiting for its date: the save asks for it.
    if (m_refusing || text().isEmpty() || window()->isHidden())
        return;
    m_refusing = true;
    const bool outside = typedText().isValid();
    const bool withoutYear = outside && m_yearRequired && !typedWithYear(text(), m_format);
    showMessage(withoutYear ? tr("DateWithoutYear %1").arg(text())
                : outside   ? tr("DateOutsideRange %1 %2 %3")
                                .arg(text(), m_minimum.toString(m_format), m_maximum.toString(m_format))
                            : tr("DateNotADate %1").arg(text()),
                QMessageBox::Warning, QMessageBox::Ok);
    m_refusing = false;
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

QVector<clDateLineEdit::Part> clDateLineEdit::parts() const
{
    QString order;
    for (const QChar c : m_format) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    }
    QVector<Part> found;
    QRegularExpressionMatchIterator digits = QRegularExpression(QStringLiteral("\\d+")).globalMatch(text());
    while (digits.hasNext()) {
        const QRegularExpressionMatch match = digits.next();
        found.append({match.capturedStart(), match.capturedLength(), QChar()});
    }
    if (found.size() != 3 || order.size() != 3)
        return {};
    for (int i = 0; i < 3; ++i)
        found[i].kind = order.at(i);
    return found;
}

int clDateLineEdit::partAt(int position) const
{
    const QVector<Part> all = parts();
    for (int i = 0; i < all.size(); ++i) {
        if (position <= all.at(i).start + all.at(i).length)
            return i;
    }
    return all.isEmpty() ? -1 : all.size() - 1;
}

void clDateLineEdit::selectPart(int index)
{
    const QVector<Part> all = parts();
    if (index < 0 || index >= all.size()) {
        m_typingParts = false;
        return;
    }
    setSelection(all.at(index).start, all.at(index).length);
    m_typingParts = true;
}

void clDateLineEdit::stepPart(int steps)
{
    int position = hasSelectedText() ? selectionStart() : cursorPosition();
    const QDate current = typedOrShown();
    setDate(current);
    const int index = partAt(position);
    const QVector<Part> all = parts();
    if (index < 0)
        return;
    const QChar kind = all.at(index).kind;
    setDate(kind == QLatin1Char('d')   ? current.addDays(steps)
            : kind == QLatin1Char('M') ? current.addMonths(steps)
                                       : current.addYears(steps));
    selectPart(index);
}

// Typing into a selected part: the digit replaces the selection or follows
// the digits typed into the part so far; a full part goes on to the next.
bool clDateLineEdit::typePartDigit(QKeyEvent *event)
{
    const int index = partAt(hasSelectedText() ? selectionStart() : cursorPosition());
    if (index < 0) {
        m_typingParts = false;
        return false;
    }
    QLineEdit::keyPressEvent(event);
    const QVector<Part> all = parts();
    if (all.size() != 3) {
        m_typingParts = false;
        return true;
    }
    const Part &part = all.at(index);
    if (part.length >= fullLength(part.kind) && cursorPosition() == part.start + part.length
        && index + 1 < all.size()) {
        selectPart(index + 1);
        m_advanced = true;
    }
    return true;
}

void clDateLineEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool plainKey = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const bool advanced = m_advanced;
    m_advanced = false;
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        stepPart(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    if (m_typingParts && plainKey && typed.size() == 1 && typed.at(0).isDigit() && typePartDigit(event))
        return;
    if (m_typingParts && plainKey && typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isLetterOrNumber()
        && !typed.at(0).isSpace()) {
        // The separator after a full part only confirms the step to the
        // next part that the full part made.
        const int index = partAt(hasSelectedText() ? selectionStart() : cursorPosition());
        if (index >= 0) {
            selectPart(advanced ? index : qMin(index + 1, 2));
            return;
        }
    }
    if (event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control && event->key() != Qt::Key_Alt)
        m_typingParts = false;
    QLineEdit::keyPressEvent(event);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_takePending)
        takeTypedText();
}

void clDateLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A plain click picks the part under the mouse; a dragged selection
    // stays as the user made it.
    if (!hasSelectedText())
        selectPart(partAt(cursorPosition()));
}

// Back from another window the typing goes on where it stopped.
void clDateLineEdit::focusInEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::ActiveWindowFocusReason)
        m_typingParts = false;
    QLineEdit::focusInEvent(event);
}

// Another window took the focus: a message of the update pass or the
// replay, another editor, a question opened over this one. The user has not
// finished the date: the text stays as typed, half a date included, and is
// taken (or refused) when the user ends the editing here. QLineEdit tells
// the end of an editing once, so the end left for later is made here.
void clDateLineEdit::focusOutEvent(QFocusEvent *event)
{
    const bool windowLeft = event->reason() == Qt::ActiveWindowFocusReason;
    m_leftForAnotherWindow = windowLeft;
    QLineEdit::focusOutEvent(event);
    m_leftForAnotherWindow = false;
    if (!windowLeft && m_takePending)
        takeTypedText();
}
