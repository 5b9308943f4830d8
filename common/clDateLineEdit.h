#pragma once

#include <QDate>
#include <QLineEdit>

// The text part of a date field. It takes a date as it is typed (with or
// without separators, see typedDate) when the user presses Enter or leaves
// the field within its window (another window taking the focus leaves the
// typing as it is); a text that is no date, or a date outside the field's bounds,
// is refused with a message and stays for correcting, and the field keeps
// its last date until then. A two-digit year never reads after the
// maximum date's year. A click
// selects the day, month or year under the mouse so that typing replaces
// it, a full part or a separator goes on to the next part, and the up and
// down keys step the part under the cursor.
class clDateLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit clDateLineEdit(QWidget *parent = nullptr);

    // The shown date, or the typed one while the text reads as a date that
    // has not been taken yet.
    QDate date() const;
    // The date the field has taken, whatever is typed over it meanwhile.
    QDate takenDate() const { return m_date; }
    void setDate(const QDate &date);
    void setMinimumDate(const QDate &date);
    void setMaximumDate(const QDate &date);
    // Shows the date in the language's date form again.
    void updateFormat();
    // The text is the shown date or reads as a date within the bounds.
    bool hasValidInput() const;
    // The text is not the date the field holds: typed and not yet taken.
    bool hasUntakenText() const;
    // A typed date needs its year (a birth date: "1005" is no day of this
    // year).
    void setYearRequired(bool required) { m_yearRequired = required; }

signals:
    void dateChanged(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Part
    {
        int start = 0;
        int length = 0;
        QChar kind; // 'd', 'M' or 'y'
    };

    void takeTypedText();
    QDate typedOrShown() const;
    QDate typedInBounds() const;
    // The date the text reads as, bounds aside; invalid when it is no date.
    QDate typedText() const;
    QVector<Part> parts() const;
    int partAt(int position) const;
    void selectPart(int index);
    void stepPart(int steps);
    bool typePartDigit(QKeyEvent *event);

    QDate m_date;
    QDate m_minimum;
    QDate m_maximum;
    QString m_format;
    // A part was selected by a click, a separator or a full part: typing
    // fills it and then goes on to the next.
    bool m_typingParts = false;
    // The last digit filled a part and selected the next one.
    bool m_advanced = false;
    // The refusal's message is open: the focus it takes ends the editing
    // once more.
    bool m_refusing = false;
    // The focus is going to another window: the editing is not finished,
    // and its end is left for when the user ends it here (pending).
    bool m_leftForAnotherWindow = false;
    bool m_takePending = false;
    bool m_yearRequired = false;
};
