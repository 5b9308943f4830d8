#pragma once

#include <QString>

class QDate;
class QDateTime;
class QVariant;

namespace server {

// Dates, times and words of a printed document as a person writes them in
// the document's language: "16.12.2026" in German, "16/12/2026" as the
// English program shows dates, times as "14:30" and an unknown time as
// nothing.
class PrintedForm
{
public:
    explicit PrintedForm(bool german);

    bool isGerman() const { return m_german; }
    QString text(const char *german, const char *english) const;
    QString date(const QDate &date) const;
    // The pattern of date() and of a moment (date and time).
    QString datePattern() const;
    QString momentPattern() const;
    // A stored "yyyyMMdd" date; empty when it is none.
    QString dateOfKey(const QVariant &yyyymmdd) const;
    // A stored time of day ("14:30:00"); midnight is the time nobody gave.
    QString time(const QString &stored) const;
    QString moment(const QDateTime &moment) const;
    // A station's wall-clock text ("2026-12-13 18:30:00"), unchanged when it
    // is none.
    QString momentOfText(const QString &text) const;

private:
    bool m_german;
};

} // namespace server
