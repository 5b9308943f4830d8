#pragma once

#include <QDate>
#include <QWidget>

#include <memory>

class clDateLineEdit;
class QPushButton;
class clPopupCalendar;

// The date field of every dialog: a field that takes a typed date and a
// small button that opens a pop-up calendar below the field. The mouse
// wheel never changes the date; it scrolls the surrounding view instead.
class clDateEditWithPopup : public QWidget
{
    Q_OBJECT

public:
    explicit clDateEditWithPopup(QWidget *parent = nullptr);
    ~clDateEditWithPopup() override;

    QDate date() const;
    // The date the field has taken; text typed and not finished is no part
    // of it (see clDateLineEdit).
    QDate takenDate() const;
    // The text is a date within the bounds (see clDateLineEdit).
    bool hasValidInput() const;
    // Text typed and not yet taken, date or not: a redraw leaves it as typed.
    bool hasUntakenText() const;
    // The first shown and enabled date field of the window whose text is no
    // date, after saying so and putting the focus there; nullptr when every
    // field holds a date. A save calls it before it reads the dates.
    static clDateEditWithPopup *refuseInvalidIn(QWidget *window);
    // The first such field, without a word.
    static clDateEditWithPopup *firstInvalidIn(const QWidget *window);
    // The first shown and enabled field whose typed text the field has not
    // taken yet (the focus went to another window while it was typed), date
    // or not; a window's close counts it as a change to ask about.
    static clDateEditWithPopup *firstUntakenIn(const QWidget *window);
    // A save ends the typing: every shown and enabled field of the window
    // takes the date its text reads as, which tells dateChanged. Fields
    // whose text is no date are left to refuseInvalidIn.
    static void takeTypedIn(QWidget *window);
    // The field of a person's birth date, wherever it is typed: with its
    // year, never after today; a two-digit year lies behind ("45" is 1945).
    void setForBirthDates();
    // Empties the field for a date the user must type (a birth date just
    // ticked: no default is anyone's birthday). A save refuses it empty.
    void clearForTyping();
    void setDate(const QDate &date);
    void setMinimumDate(const QDate &date);
    void setMaximumDate(const QDate &date);
    clPopupCalendar *popupCalendar() const { return m_popup.get(); }

signals:
    void dateChanged(const QDate &date);

public slots:
    void calendarDateSelected(const QDate &date);

private slots:
    void on_popupButton_clicked();
    void on_dateEdit_dateChanged(const QDate &date);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Form
    {
        clDateLineEdit *dateEdit = nullptr;
        QPushButton *popupButton = nullptr;
    };

    void buildForm();

    Form m_form;
    std::unique_ptr<clPopupCalendar> m_popup;
};
