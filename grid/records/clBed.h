#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

class QSqlQuery;

// One bed of the house with its room and price category, read from the local
// replica: a row of the occupancy grid and the source of a reservation's bed
// names and colours.
class clBed
{
public:
    clBed() = default;
    explicit clBed(int bedId);

    // Fills the fields from the bed, its room and its price category; a bed
    // the replica does not hold leaves every field empty.
    void load(int bedId);

    // The bed's columns and joins, for a statement that reads many beds at
    // once; fromRow reads the current row of such a statement, through Qt's
    // driver or through SQLite's own interface (whatever gives value(column)).
    static QString selectText();
    template <class Row>
    static clBed fromRow(const Row &row);

    // The row label: room name and bed letter (or the room name alone in room
    // view), with the bed's remark in brackets when asked for.
    QString displayName(bool roomView, bool showBedInfo) const;
    QColor rowColor(bool useRoomColor) const;
    QColor emptyCellColor() const;
    // The colours of the free nights of a marked bed and of an additional
    // bed, whichever colours the bars have.
    static QColor markedColor() { return Qt::red; }
    static QColor additionalBedColor() { return Qt::black; }

    // Switches the bed's marker flag on the server and waits for the update
    // pass; the field itself changes when the bed list is loaded again.
    bool toggleFlag();

    QString priceCategoryName() const { return m_priceCategoryName; }
    QString remark() const { return m_remark; }
    QString label() const { return m_label; }
    QString roomName() const { return m_roomName; }
    bool isMattress() const { return m_isMattress; }
    int flag() const { return m_flag; }
    int bedId() const { return m_bedId; }
    QColor priceCategoryColor() const { return m_priceCategoryColor; }
    int priceCategoryId() const { return m_priceCategoryId; }
    QColor roomColor() const { return m_roomColor; }
    int roomId() const { return m_roomId; }

private:
    // A stored colour of 0 means "none of its own"; the caller says what to show.
    static QColor storedColor(const QVariant &value, const QColor &none);

    QString m_priceCategoryName;
    QString m_remark;
    QString m_label;
    QString m_roomName;
    bool m_isMattress = false;
    int m_flag = 0;
    int m_bedId = 0;
    QColor m_priceCategoryColor;
    int m_priceCategoryId = 0;
    QColor m_roomColor;
    int m_roomId = 0;
};

template <class Row>
clBed clBed::fromRow(const Row &row)
{
    // In the order of selectText's columns.
    enum { RoomName, Letter, BedId, Flag, RoomId, Mattress, RoomColor, CategoryColor, Remark,
           CategoryName, CategoryId };
    clBed bed;
    bed.m_priceCategoryName = row.value(CategoryName).toString();
    bed.m_remark = row.value(Remark).toString();
    bed.m_roomName = row.value(RoomName).toString();
    bed.m_label = bed.m_roomName + QLatin1Char(' ') + row.value(Letter).toString();
    bed.m_isMattress = row.value(Mattress).toInt() != 0;
    bed.m_flag = row.value(Flag).toInt();
    bed.m_bedId = row.value(BedId).toInt();
    bed.m_priceCategoryColor = storedColor(row.value(CategoryColor), Qt::white);
    bed.m_priceCategoryId = row.value(CategoryId).toInt();
    bed.m_roomColor = storedColor(row.value(RoomColor), Qt::black);
    bed.m_roomId = row.value(RoomId).toInt();
    return bed;
}
