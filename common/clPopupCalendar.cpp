/*
 * A popup widget with a tool bar of year, month and today actions above a QCalendarWidget. Every
 * navigation step goes through setDate, which moves the calendar's selection and shows the
 * selected date in the label. Each selection change reaches calendarWidgetSelectionChanged and is
 * emitted as signalCalendarDateSelected. Closing, by a click, Return or deactivation, emits the
 * selection once more from closeEvent.
 */
#include "clPopupCalendar.h"

#include "shownDate.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QColor highlightColor(110, 125, 135);
}

clPopupCalendar::clPopupCalendar(QWidget *parent)
    : QWidget(parent, Qt::Popup)
{
    setWindowModality(Qt::WindowModal);
    buildCalendar();
    QToolBar *bar = buildToolBar();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_calendar);
#ifdef Q_OS_WIN
    // On Windows the popup has a fixed size; elsewhere the layout sizes it.
    setFixedSize(280, 170);
#endif
    // The popup filters its own events so that losing activation or a Return closes it (see
    // eventFilter).
    installEventFilter(this);
    retranslate();
    // Starting at today replaces the label's placeholder with a real date.
    setDate(QDate::currentDate());
}

void clPopupCalendar::buildCalendar()
{
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("calendarWidget"));
    // The month sheet's own navigation is hidden; the tool bar above replaces it.
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    connect(m_calendar, &QCalendarWidget::clicked, this, &clPopupCalendar::calendarWidgetClicked);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            &clPopupCalendar::calendarWidgetSelectionChanged);
    QPalette palette = m_calendar->palette();
    // Set for every colour group, so the selected day keeps one colour whether or not the popup is
    // active.
    palette.setBrush(QPalette::All, QPalette::Highlight, QBrush(highlightColor, Qt::SolidPattern));
    m_calendar->setPalette(palette);
}

QToolBar *clPopupCalendar::buildToolBar()
{
    auto *bar = new QToolBar(this);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    addNavigationAction(bar, QStringLiteral("actionPrevYear"),
                        ":/images/bullet_triangle2_grey_left.png", &clPopupCalendar::prevYear);
    addNavigationAction(bar, QStringLiteral("actionPrevMonth"),
                        ":/images/bullet_triangle_grey_left.png", &clPopupCalendar::prevMonth);
    bar->addSeparator();
    addNavigationAction(bar, QStringLiteral("actionGoToday"), ":/images/bullet_ball_glass_grey.png",
                        &clPopupCalendar::goToday);
    bar->addSeparator();

    m_label = new QLabel(QStringLiteral("01.01.1970"), bar);
    m_label->setObjectName(QStringLiteral("labelDate"));
    m_label->setAlignment(Qt::AlignCenter);
#ifdef Q_OS_WIN
    m_label->setFixedWidth(65);
#else
    // Wide enough for a date in the label's font; the trailing space gives a margin.
    m_label->setMinimumWidth(m_label->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 ")));
#endif
    bar->addWidget(m_label);
    auto *spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    bar->addSeparator();
    addNavigationAction(bar, QStringLiteral("actionNextMonth"),
                        ":/images/bullet_triangle_grey_right.png", &clPopupCalendar::nextMonth);
    addNavigationAction(bar, QStringLiteral("actionNextYear"),
                        ":/images/bullet_triangle2_grey_right.png", &clPopupCalendar::nextYear);
    return bar;
}

void clPopupCalendar::addNavigationAction(QToolBar *bar, const QString &name, const char *iconPath,
                                          void (clPopupCalendar::*slot)())
{
    QAction *action = bar->addAction(QIcon(QString::fromLatin1(iconPath)), QString());
    // The object name is the key retranslate finds the action by; the action has no text, only the
    // tool tip.
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, slot);
}

// The tool tips of the navigation; set again when the user switches the
// language while a date field (and so its calendar) exists.
void clPopupCalendar::retranslate()
{
    const QList<QPair<const char *, QString>> tips = {
        {"actionPrevYear", tr("Previous Year")}, {"actionPrevMonth", tr("Previous Month")},
        {"actionGoToday", tr("Go Today")},       {"actionNextMonth", tr("Next Month")},
        {"actionNextYear", tr("Next Year")}};
    for (const auto &tip : tips) {
        if (auto *action = findChild<QAction *>(QLatin1String(tip.first)))
            action->setToolTip(tip.second);
    }
}

void clPopupCalendar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void clPopupCalendar::setDate(QDate date)
{
    // An invalid or null date shows today instead.
    if (!date.isValid())
        date = QDate::currentDate();
    m_calendar->setSelectedDate(date);
    // The calendar keeps its selection inside its bounds; the label shows
    // what is really selected.
    m_label->setText(shownDate(m_calendar->selectedDate()));
}

void clPopupCalendar::setMinimumDate(const QDate &date)
{
    m_calendar->setMinimumDate(date);
}

void clPopupCalendar::setMaximumDate(const QDate &date)
{
    m_calendar->setMaximumDate(date);
}

QDate clPopupCalendar::selectedDate() const
{
    return m_calendar->selectedDate();
}

QString clPopupCalendar::labelText() const
{
    return m_label->text();
}

void clPopupCalendar::prevYear()
{
    setDate(selectedDate().addYears(-1));
}

void clPopupCalendar::prevMonth()
{
    // QDate shortens a day the target month lacks: from 31 March this selects the last day of
    // February, and a year back from 29 February gives 28 February.
    setDate(selectedDate().addMonths(-1));
}

void clPopupCalendar::goToday()
{
    setDate(QDate::currentDate());
}

void clPopupCalendar::nextMonth()
{
    setDate(selectedDate().addMonths(1));
}

void clPopupCalendar::nextYear()
{
    setDate(selectedDate().addYears(1));
}

void clPopupCalendar::calendarWidgetClicked(const QDate &)
{
    // A click only closes: the date was already reported by the selection change, and closeEvent
    // reports it again.
    close();
}

void clPopupCalendar::calendarWidgetSelectionChanged()
{
    const QDate date = selectedDate();
    // The selection already is this date, so setDate selects nothing new and only refreshes the
    // label; no second selectionChanged follows.
    setDate(date);
    emit signalCalendarDateSelected(date);
}

bool clPopupCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        // Clicking outside deactivates the popup, which closes it.
        if (event->type() == QEvent::WindowDeactivate) {
            close();
        } else if (event->type() == QEvent::ShortcutOverride && isVisible()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return)
                close();
        }
    }
    // Nothing is consumed: every event also goes on to the base filter.
    return QWidget::eventFilter(watched, event);
}

void clPopupCalendar::closeEvent(QCloseEvent *event)
{
    // Sent on every close, even when the selection did not change since its last report.
    emit signalCalendarDateSelected(selectedDate());
    QWidget::closeEvent(event);
}

void clPopupCalendar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus goes to the month sheet after showing, so arrow keys move the selected day at once.
    m_calendar->setFocus(Qt::OtherFocusReason);
}
