#pragma once

#include <QColor>
#include <QString>

// One person of a reservation as the editor's persons table shows it. The
// persons model builds the row from the reservation record (keys with the
// person's index appended) and owns it.
class clPersonRow
{
public:
    clPersonRow(const QString &index, int guestId, const QString &bedName, int bedId,
                const QString &genderName, const QString &ageCategoryName,
                const QString &priceCategoryName, const QString &price, const QString &guestInfo,
                const QColor &genderColor, const QColor &priceCategoryColor,
                const QColor &backgroundColor);

    // The person's 0-based index in the reservation record, in decimal.
    QString index;
    int guestId;
    QString bedName;
    int bedId;
    QString genderName;
    QString ageCategoryName;
    QString priceCategoryName;
    QString price;
    QString guestInfo;
    QColor genderColor;
    QColor priceCategoryColor;
    // White, or orange while the person is in conflict.
    QColor backgroundColor;
};
