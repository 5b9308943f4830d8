/*
 * Builds small text pieces for SQL statements and record keys: decimal numbers, JSON number
 * arrays, yyyyMMdd date keys and their reverse, quote and LIKE escaping, a language column suffix,
 * a cleaned id list and a fixed ORDER BY clause. Each function works only on its arguments.
 */
#include "sqlText.h"

#include <QDate>
#include <QStringList>

#include <charconv>

QString intToText(int n)
{
    return QString::number(n);
}

namespace {
template <typename Number>
QString numberArray(const QVector<Number> &numbers)
{
    // The digits are written straight into the one text: a grid load lists
    // thousands of ids, and a text for each number cost as much again.
    QString text;
    // Room is reserved for 9 characters per 32-bit number or 12 per 64-bit one, plus the brackets:
    // 1000 ids reserve 9002. Longer numbers simply grow the text.
    text.reserve(numbers.size() * (sizeof(Number) == 4 ? 9 : 12) + 2);
    text += QLatin1Char('[');
    char digits[21];
    for (int i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        // to_chars writes no terminator, so the length comes from the returned end pointer; 21
        // bytes hold any 64-bit value with its sign.
        const char *end = std::to_chars(digits, digits + sizeof digits, numbers.at(i)).ptr;
        text += QLatin1String(digits, int(end - digits));
    }
    text += QLatin1Char(']');
    return text;
}
} // namespace

QString jsonIdArray(const QVector<int> &ids)
{
    return numberArray(ids);
}

QString jsonNumberArray(const QVector<qint64> &numbers)
{
    return numberArray(numbers);
}

QString dateKeyText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QDate dateFromKeyText(const QString &key)
{
    bool ok = false;
    const int number = key.toInt(&ok);
    if (!ok || key.size() != 8)
        return QDate();
    // The digits are split arithmetically: 12345678 gives year 1234, month 56 and day 78, which
    // QDate turns into an invalid date.
    return QDate(number / 10000, number / 100 % 100, number % 100);
}

QString sqlQuote(const QString &text)
{
    QString quoted = text;
    return quoted.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString likeEscaped(const QString &text)
{
    QString escaped = text;
    // Backslashes are doubled first; if this were done later, the backslashes added before "%" and
    // "_" would be doubled too.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped;
}

QString nextIndexText(int n)
{
    return QString::number(n + 1);
}

QString languageColumnSuffix(const QString &language)
{
    return language == QLatin1String("de") ? QStringLiteral("de") : QStringLiteral("en");
}

QString idListText(const QString &stored)
{
    QStringList ids;
    // Parts that fail to parse are skipped, so " 3,x,07" becomes "3,7".
    for (const QString &part : stored.split(QLatin1Char(','))) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            ids.append(QString::number(id));
    }
    return ids.join(QLatin1Char(','));
}

QString detailTypeOrderClause()
{
    // With positive pos values, shared types (id_hostel 0) sort at -pos, so pos 5 comes before pos
    // 3. The hostel's own types follow at +pos, and shared type 2 sorts at 99999, after them.
    return QStringLiteral(" ORDER BY CASE WHEN id_hostel = 0 THEN CASE WHEN detailtyp_id = 2"
                          " THEN 99999 ELSE -pos END ELSE pos END");
}
