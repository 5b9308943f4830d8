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
    // The text is a date within the bounds (see clDateLineEdit).
    bool hasValidInput() const;
    // The first shown and enabled date field of the window whose text is no
    // date, after saying so and putting the focus there; nullptr when every
    // field holds a date. A save calls it before it reads the dates.
    static clDateEditWithPopup *refuseInvalidIn(QWidget *window);
    // The first such field, without a word; a window's close counts its
    // text as a change to ask about.
    static clDateEditWithPopup *firstInvalidIn(const QWidget *window);
    void setYearRequired(bool required);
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
