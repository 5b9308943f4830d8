/*
 * Formats dates, times and moments for a printed document, picking German or English patterns and
 * words from the one flag given at construction. Dates and moments both build on datePattern(), so
 * changing it changes every printed date.
 */
#include "PrintedForm.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace server {

PrintedForm::PrintedForm(bool german)
    : m_german(german)
{
}

QString PrintedForm::text(const char *german, const char *english) const
{
    return QString::fromUtf8(m_german ? german : english);
}

QString PrintedForm::datePattern() const
{
    return m_german ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd/MM/yyyy");
}

QString PrintedForm::momentPattern() const
{
    return datePattern() + QStringLiteral(" HH:mm");
}

QString PrintedForm::date(const QDate &date) const
{
    return date.toString(datePattern());
}

QString PrintedForm::dateOfKey(const QVariant &yyyymmdd) const
{
    // A key that is not eight digits gives an invalid QDate, which prints as an empty string.
    return date(QDate::fromString(yyyymmdd.toString(), QStringLiteral("yyyyMMdd")));
}

QString PrintedForm::time(const QString &stored) const
{
    QTime time = QTime::fromString(stored, QStringLiteral("HH:mm:ss"));
    // Seconds are optional: "14:30:00" and "14:30" both parse.
    if (!time.isValid())
        time = QTime::fromString(stored, QStringLiteral("HH:mm"));
    // Unparsable text and midnight both print as nothing, since midnight stands for no time given.
    if (!time.isValid() || time == QTime(0, 0))
        return QString();
    return time.toString(QStringLiteral("HH:mm"));
}

QString PrintedForm::moment(const QDateTime &moment) const
{
    return moment.toString(momentPattern());
}

QString PrintedForm::momentOfText(const QString &text) const
{
    const QDateTime parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Text in any other format is printed exactly as stored.
    return parsed.isValid() ? moment(parsed) : text;
}

} // namespace server
