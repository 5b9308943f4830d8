#pragma once

#include "clDict.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// The data of one document, as the zone carries it.
struct clZoneData
{
    QStringList surnames;
    QStringList givenNames;
    QString number;
    QString state; // three letters; the old German card writes "D<<"
    QString nationality;
    QString birth; // yyMMdd
    QChar sex;
    QString expiry; // yyMMdd
};

// A zone as the reader types it, with the record the parser must read from
// it and where its damage-prone fields stand in the joined text.
struct clMadeZone
{
    QString layout;
    clZoneData data;
    QString text; // each line followed by "\n"
    clDict expected;
    int numberPos = -1;
    int numberLength = 0;
    int sexPos = -1;
    int expiryPos = -1;
};

// Zones of every layout the reader path reads (TD3, TD1, TD2, the French
// and the old German card), made up from a seed, and the damaged keystrokes
// a reader types into them. Countries come from the table given.
class clZoneMaker
{
public:
    // SwappedExpiryDigits, DamagedCode, SwappedCode and FillerInState leave
    // a zone no document has: it must never be read. DistantExpiry is a
    // zone whose check digits pass with an expiry further ahead than any
    // document is valid: it is read, and the reader asks about it.
    enum Damage { LowerCase, LookAlike, MissingKey, ExtraKey, FillerInNumber, DamagedSex,
                  DamagedExpiry, CarriageReturns, SwappedExpiryDigits, DamagedCode, SwappedCode,
                  FillerInState, DistantExpiry };
    enum LineBreaks { LineFeed, CarriageReturn, CarriageReturnLineFeed };

    // today: the day the distant expiries are counted from.
    clZoneMaker(quint32 seed, const QList<QPair<QString, int>> &countries,
                const QDate &today = QDate::currentDate());

    static QStringList layouts();
    static QString damageName(Damage damage);
    static QList<Damage> damages();
    static bool neverRead(Damage damage);

    clMadeZone make(const QString &layout);
    static clMadeZone make(const QString &layout, const clZoneData &data,
                           const QList<QPair<QString, int>> &countries);

    // The zone typed with the damage and the given line breaks; an empty
    // text when the layout has no field for the damage.
    QString damaged(const clMadeZone &zone, Damage damage);
    static QString withLineBreaks(const QString &text, LineBreaks breaks);
    // The text with the characters at pos and pos + 1 swapped.
    static QString withSwapped(QString text, int pos);

private:
    clZoneData randomData(const QString &layout);
    QString randomText(const QString &pool, int length);
    QString randomDate();
    int randomPosition(const QString &text, const QString &among);

    QString swappedCode(const clMadeZone &zone);
    QString fillerInState(const clMadeZone &zone);
    QString distantExpiry(const clMadeZone &zone);

    QRandomGenerator m_random;
    QList<QPair<QString, int>> m_countries;
    QDate m_today;
};
