#pragma once

#include <QLineEdit>

// A line field for numbers: when it loses the focus with input that does not
// convert, it says so and puts the last valid value back. An empty field
// receives that value when it gets the focus.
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
    // The typed amount with "." as the point, written back so that the user
    // sees what is booked; empty when it is no number or zero.
    QString takeAmount();

    // Whether a text converts in the given mode; focusOut additionally
    // accepts "," as the decimal point.
    static bool converts(const QString &text, int mode);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void refuseInput();

    QString m_validText;
    int m_mode = AnyText;
};
