#include "clDateEditWithPopup.h"

#include "clDateLineEdit.h"
#include "clMsgBox.h"
#include "clPopupCalendar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

clDateEditWithPopup::clDateEditWithPopup(QWidget *parent)
    : QWidget(parent)
    , m_popup(new clPopupCalendar)
{
    buildForm();
    connect(m_popup.get(), &clPopupCalendar::signalCalendarDateSelected, this,
            &clDateEditWithPopup::calendarDateSelected);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_form.dateEdit);
    m_form.popupButton->setFocusPolicy(Qt::NoFocus);
    m_form.dateEdit->installEventFilter(this);
}

clDateEditWithPopup::~clDateEditWithPopup()
{
    // Closing announces the selection once more; this widget is going away
    // and must not follow it any longer.
    m_popup->disconnect(this);
    if (m_popup->isVisible())
        m_popup->close();
}

// The button sits beside the field, not on top of its right end, so a
// full date such as "31.08.1967" is never drawn under it; both follow the
// width the form gives the widget.
void clDateEditWithPopup::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("clDateEditWithPopup"));
    resize(90, 22);
    setWindowTitle(tr("Form"));

    m_form.dateEdit = new clDateLineEdit(this);
    m_form.dateEdit->setObjectName(QStringLiteral("dateEdit"));
    m_form.dateEdit->setFrame(true);

    m_form.popupButton = new QPushButton(this);
    m_form.popupButton->setObjectName(QStringLiteral("popupButton"));
    m_form.popupButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_form.popupButton->setMinimumSize(18, 22);
    m_form.popupButton->setMaximumSize(18, 22);
    m_form.popupButton->setFlat(true);
    m_form.popupButton->setIcon(QIcon(QStringLiteral(":/images/bullet_triangle_grey_up.png")));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_form.dateEdit, 1);
    layout->addWidget(m_form.popupButton);

    QMetaObject::connectSlotsByName(this);
}

QDate clDateEditWithPopup::date() const
{
    return m_form.dateEdit->date();
}

QDate clDateEditWithPopup::takenDate() const
{
    return m_form.dateEdit->takenDate();
}

bool clDateEditWithPopup::hasUntakenText() const
{
    return m_form.dateEdit->hasUntakenText();
}

bool clDateEditWithPopup::hasValidInput() const
{
    return m_form.dateEdit->hasValidInput();
}

clDateEditWithPopup *clDateEditWithPopup::firstInvalidIn(const QWidget *window)
{
    const QList<clDateEditWithPopup *> fields = window->findChildren<clDateEditWithPopup *>();
    for (clDateEditWithPopup *field : fields) {
        if (field->isVisibleTo(window) && field->isEnabledTo(window) && !field->hasValidInput())
            return field;
    }
    return nullptr;
}

clDateEditWithPopup *clDateEditWithPopup::firstUntakenIn(const QWidget *window)
{
    const QList<clDateEditWithPopup *> fields = window->findChildren<clDateEditWithPopup *>();
    for (clDateEditWithPopup *field : fields) {
        if (field->isVisibleTo(window) && field->isEnabledTo(window) && field->m_form.dateEdit->hasUntakenText())
            return field;
    }
    return nullptr;
}

void clDateEditWithPopup::takeTypedIn(QWidget *window)
{
    QList<QPointer<clDateEditWithPopup>> fields;
    for (clDateEditWithPopup *field : window->findChildren<clDateEditWithPopup *>())
        fields << field;
    for (const QPointer<clDateEditWithPopup> &field : fields) {
        // A date taken moves others (the departure follows the arrival) and
        // may ask: each field is looked at as it is then.
        if (field && field->isVisibleTo(window) && field->isEnabledTo(window)
            && field->m_form.dateEdit->hasUntakenText() && field->hasValidInput())
            field->setDate(field->date());
    }
}

clDateEditWithPopup *clDateEditWithPopup::refuseInvalidIn(QWidget *window)
{
    clDateEditWithPopup *field = firstInvalidIn(window);
    if (!field)
        return nullptr;
    const QString typed = field->m_form.dateEdit->text();
    showMessage(typed.isEmpty() ? tr("DateFieldEmpty") : tr("DateFieldNotADate %1").arg(typed),
                QMessageBox::Warning, QMessageBox::Ok);
    field->m_form.dateEdit->setFocus(Qt::OtherFocusReason);
    field->m_form.dateEdit->selectAll();
    return field;
}

void clDateEditWithPopup::clearForTyping()
{
    m_form.dateEdit->clear();
}

void clDateEditWithPopup::setForBirthDates()
{
    setMaximumDate(QDate::currentDate());
    m_form.dateEdit->setYearRequired(true);
}

void clDateEditWithPopup::setDate(const QDate &date)
{
    m_form.dateEdit->setDate(date);
}

void clDateEditWithPopup::setMinimumDate(const QDate &date)
{
    m_form.dateEdit->setMinimumDate(date);
    m_popup->setMinimumDate(date);
}

void clDateEditWithPopup::setMaximumDate(const QDate &date)
{
    m_form.dateEdit->setMaximumDate(date);
    m_popup->setMaximumDate(date);
}

void clDateEditWithPopup::calendarDateSelected(const QDate &date)
{
    m_form.dateEdit->setDate(date);
}

void clDateEditWithPopup::on_popupButton_clicked()
{
    const QPoint below = mapToGlobal(QPoint(0, 0)) + QPoint(0, height());
    m_popup->setDate(date());
    m_popup->move(below);
    m_popup->show();
}

void clDateEditWithPopup::on_dateEdit_dateChanged(const QDate &date)
{
    emit dateChanged(date);
}

// The display format is the short date form of the language's locale: a
// field that is open while the user switches the language takes the new one.
void clDateEditWithPopup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
        m_form.dateEdit->updateFormat();
    QWidget::changeEvent(event);
}

bool clDateEditWithPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form.dateEdit && event->type() == QEvent::Wheel) {
        // Ignored but consumed: the date stays, the event travels on to the
        // parent so the surrounding view scrolls.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
