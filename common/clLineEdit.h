#pragma once

#include <QLineEdit>

// A line field for numbers: when it loses the focus with input that does not
// convert, it says so and keeps the input for correcting. An empty field
// receives the last valid value when it gets the focus; a value the program
// put in is selected whenever the field gets the focus, so that typing
// replaces it instead of appending to it.
class clLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum Mode { AnyText = 1, DecimalNumber = 2, IntegerNumber = 3 };

    explicit clLineEdit(QWidget *parent = nullptr);

    void setMode(int mode);
    int mode() const { return m_mode; }
    void setValueText(const QString &text);
    QString validText() const { return m_validText; }
    // Makes a decimal field a money amount: it takes at most the money
    // decimals, and its messages name it so.
    void setAmountName(const QString &name);
    // The typed amount (see typedAmount) with "." as the point and no
    // thousands separators, written back so that the user sees what is
    // booked; empty when the field is empty or zero. False when the input
    // is refused: the user is told (once for the same input), and
    // the field keeps it, selected, with the focus.
    bool takeAmount(QString &amount);

    // Whether a text the program puts in converts in the given mode; what
    // the user types is read in the language's forms (see typedAmount).
    static bool converts(const QString &text, int mode);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString normalised(const QString &text) const;
    bool accepts(const QString &text) const;
    void refuseInput(const QString &input);

    QString m_validText;
    QString m_amountName;
    // The input last refused, so that Ok right after leaving the field does
    // not tell the user twice.
    QString m_refusedText;
    int m_mode = AnyText;
    bool m_selectOnClick = false;
};
