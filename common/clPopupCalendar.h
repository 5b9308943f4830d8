#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLabel;
class QToolBar;

// The month calendar that pops up below a date field: year, month and today
// navigation above the month sheet. Every change of the selection is
// announced at once, so the field follows the calendar while it is open.
class clPopupCalendar : public QWidget
{
    Q_OBJECT

public:
    explicit clPopupCalendar(QWidget *parent = nullptr);

    void setDate(QDate date);
    void setMinimumDate(const QDate &date);
    void setMaximumDate(const QDate &date);
    QDate selectedDate() const;
    QString labelText() const;

signals:
    void signalCalendarDateSelected(const QDate &date);

private slots:
    void prevYear();
    void prevMonth();
    void goToday();
    void nextMonth();
    void nextYear();
    void calendarWidgetClicked(const QDate &date);
    void calendarWidgetSelectionChanged();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildCalendar();
    QToolBar *buildToolBar();
    void addNavigationAction(QToolBar *bar, const QString &name, const char *iconPath,
                             void (clPopupCalendar::*slot)());
    void retranslate();

    QCalendarWidget *m_calendar = nullptr;
    QLabel *m_label = nullptr;
};
