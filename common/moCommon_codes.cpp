/*
 * Turns stored numeric codes for status, gender, weekday, card brand and update channel into
 * translated names, markers and colors, and finds a card's brand from its number. The key tables
 * are marked with QT_TRANSLATE_NOOP under the moCommon context, so tr() can translate them at run
 * time. Each lookup rejects codes outside its table and returns an empty string or an invalid
 * QColor instead.
 */
#include "moCommon.h"

namespace {

const char *const statusKeys[] = {
    QT_TRANSLATE_NOOP("moCommon", "Normal"),  QT_TRANSLATE_NOOP("moCommon", "Provisorisch"),
    QT_TRANSLATE_NOOP("moCommon", "Fix"),     QT_TRANSLATE_NOOP("moCommon", "CheckIn"),
    QT_TRANSLATE_NOOP("moCommon", "NoShow"),  QT_TRANSLATE_NOOP("moCommon", "Storno"),
    QT_TRANSLATE_NOOP("moCommon", "CheckedOut"),
};
// Parallel to statusKeys, with one marker per status; the first three markers are empty.
const char *const statusMarkers[] = {"", "", "", "!", "X", "x", "^"};

const char *const genderKeys[] = {
    QT_TRANSLATE_NOOP("moCommon", "feminin"), QT_TRANSLATE_NOOP("moCommon", "maskulin"),
    QT_TRANSLATE_NOOP("moCommon", "mixed"),   QT_TRANSLATE_NOOP("moCommon", "emptySex"),
};
// Parallel to genderKeys: gender 0 is magenta and gender 3 is blue.
const Qt::GlobalColor genderColors[] = {Qt::magenta, Qt::cyan, Qt::yellow, Qt::blue};

const char *const dayKeys[] = {
    QT_TRANSLATE_NOOP("moCommon", "Mo"), QT_TRANSLATE_NOOP("moCommon", "Tu"),
    QT_TRANSLATE_NOOP("moCommon", "We"), QT_TRANSLATE_NOOP("moCommon", "Th"),
    QT_TRANSLATE_NOOP("moCommon", "Fr"), QT_TRANSLATE_NOOP("moCommon", "Sa"),
    QT_TRANSLATE_NOOP("moCommon", "Su"),
};

const char *const cardBrandNames[] = {"", "Visa", "MasterCard", "American Express",
                                      "Diners Club"};

// Returns an index into cardBrandNames from the first digits and the length, or 0 when nothing
// matches. Missing digits read as 0, but every rule also needs at least 13 digits. Example: 16
// digits starting with 54 give 2.
int brandOfDigits(const QString &digits)
{
    const int length = digits.size();
    auto digitAt = [&digits](int i) { return i < digits.size() ? digits.at(i).digitValue() : 0; };
    const int d1 = digitAt(0);
    const int d2 = digitAt(1);
    const int d3 = digitAt(2);
    if (d1 == 4 && (length == 13 || length == 16))
        return 1;
    if (d1 == 5 && d2 >= 1 && d2 <= 5 && length == 16)
        return 2;
    if (d1 == 3 && (d2 == 4 || d2 == 7) && length == 15)
        return 3;
    if (d1 == 3 && d2 == 0 && d3 <= 5 && length == 14)
        return 4;
    if (d1 == 3 && (d2 == 6 || d2 == 8) && length == 14)
        return 4;
    return 0;
}

// Doubles every second digit counted from the right and folds a two-digit product to its digit
// sum. Example: "59" gives 9 plus 10 folded to 1, which is 10, so it passes.
bool passesLuhn(const QString &digits)
{
    int sum = 0;
    for (int position = 0; position < digits.size(); ++position) {
        int value = digits.at(digits.size() - 1 - position).digitValue();
        if (position % 2 == 1) {
            value *= 2;
            if (value > 9)
                value = value / 10 + value % 10;
        }
        sum += value;
    }
    return sum % 10 == 0;
}

} // namespace

QString moCommon::statusName(int status, bool shortForm, bool letterFallback)
{
    if (status < 0 || status > 6)
        return QString();
    const QString name = tr(statusKeys[status]);
    if (!shortForm)
        return name;
    const QString marker = QString::fromLatin1(statusMarkers[status]);
    if (!marker.isEmpty() || !letterFallback)
        return marker;
    // Statuses 0 to 2 have no marker, so with the fallback they show the first letter of their
    // translated name.
    return name.left(1);
}

QColor moCommon::colorFromInt(int value)
{
    // Reads the value as red*65536 + green*256 + blue, so 33023 gives red 0, green 128 and blue
    // 255. Red wraps above 16777215, and -1 gives blue -1 and so an invalid color.
    const int red = (value / 65536) % 256;
    const int green = (value / 256) % 256;
    const int blue = value % 256;
    if (red < 0 || green < 0 || blue < 0)
        return QColor();
    return QColor(red, green, blue, 255);
}

QString moCommon::genderName(int gender)
{
    if (gender < 0 || gender > 3)
        return QString();
    return tr(genderKeys[gender]);
}

QColor moCommon::genderColor(int gender)
{
    if (gender < 0 || gender > 3)
        return QColor();
    return QColor(genderColors[gender]);
}

QString moCommon::dayName(int dayOfWeek)
{
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    // Day 1 reads the first key, Mo, as QDate::dayOfWeek counts.
    return tr(dayKeys[dayOfWeek - 1]);
}

QString moCommon::cardBrandName(int brand)
{
    if (brand < 0 || brand > 4)
        return QString();
    return QString::fromLatin1(cardBrandNames[brand]);
}

QString moCommon::cardBrand(const QString &cardNumber)
{
    QString digits;
    for (const QChar c : cardNumber) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    // Every character other than 0 to 9 is dropped first, so spaces and dashes do not matter. A
    // failed checksum and an unknown prefix both end in an empty name, because brand 0's name is
    // the empty literal.
    if (!digits.isEmpty() && !passesLuhn(digits))
        return QString();
    return cardBrandName(brandOfDigits(digits));
}

QString moCommon::updateChannelName(int channel, bool key)
{
    const char *channelKey = QT_TRANSLATE_NOOP("moCommon", "standard");
    if (channel == 0)
        channelKey = QT_TRANSLATE_NOOP("moCommon", "progressiv");
    else if (channel == 2)
        channelKey = QT_TRANSLATE_NOOP("moCommon", "konservativ");
    // Channels 0 and 2 have their own names, and every other value is standard. With key set, the
    // untranslated key text comes back instead of its translation.
    return key ? QString::fromLatin1(channelKey) : tr(channelKey);
}
