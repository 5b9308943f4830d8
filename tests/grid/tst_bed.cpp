/*
 * Tests clBed against the rooms, categories and beds fillHouse writes into one replica opened for
 * the whole class. Each data row builds a clBed from a bed id and compares what it reads: labels
 * and names, colours, display names with and without remark, row colours and empty-cell colours. A
 * default-constructed bed is checked separately.
 */
#include "clBed.h"
#include "clDB.h"
#include "clGridFixture.h"
#include "clTestDB.h"

#include <QtTest>

class tst_Bed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void load_data();
    void load();
    void displayName_data();
    void displayName();
    void rowColor_data();
    void rowColor();
    void emptyCellColor_data();
    void emptyCellColor();
    void defaultBedIsEmpty();

private:
    clTestDB *m_test = nullptr;
};

void tst_Bed::initTestCase()
{
    // One replica serves every test; emptyCellColor adds its own beds to it.
    m_test = new clTestDB(clTestDB::WithReplica);
    QVERIFY(m_test->isOpen());
    QVERIFY(clGridFixture::fillHouse(*m_test));
}

void tst_Bed::cleanupTestCase()
{
    delete m_test;
}

void tst_Bed::load_data()
{
    QTest::addColumn<int>("bedId");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("roomName");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<int>("roomId");
    QTest::addColumn<int>("loadedBedId");
    QTest::addColumn<bool>("mattress");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QColor>("roomColor");
    QTest::addColumn<QColor>("categoryColor");

    // The label is room name, a space and the letter.
    QTest::newRow("dorm bed") << 101 << "Dorm 7 A"
                              << "Dorm 7"
                              << ""
                              << "Dorm" << 10 << 7 << 101 << false << 0 << QColor(0, 0, 255)
                              << QColor(0, 255, 0);
    QTest::newRow("marked mattress")
        << 103 << "Dorm 7 C"
        << "Dorm 7"
        << ""
        << "Dorm" << 10 << 7 << 103 << true << 1 << QColor(0, 0, 255) << QColor(0, 255, 0);
    // Colour 0 on room and category reads as black room and white category.
    QTest::newRow("colours of 0") << 201 << "Twin 8 A"
                                  << "Twin 8"
                                  << "window"
                                  << "Private" << 11 << 8 << 201 << false << 0 << QColor(Qt::black)
                                  << QColor(Qt::white);
    // Bed 301 points to a room that does not exist, so only the letter follows the space.
    QTest::newRow("bed without room")
        << 301 << " Z"
        << ""
        << ""
        << "" << 0 << 0 << 301 << false << 0 << QColor(Qt::black) << QColor(Qt::white);
    // An id with no row yields bed id 0 and black and white colours, unlike the default bed, whose
    // colours are invalid.
    QTest::newRow("unknown bed") << 4711 << " "
                                 << ""
                                 << ""
                                 << "" << 0 << 0 << 0 << false << 0 << QColor(Qt::black)
                                 << QColor(Qt::white);
}

void tst_Bed::load()
{
    QFETCH(int, bedId);
    const clBed bed(bedId);
    QTEST(bed.label(), "label");
    QTEST(bed.roomName(), "roomName");
    QTEST(bed.remark(), "remark");
    QTEST(bed.priceCategoryName(), "category");
    QTEST(bed.priceCategoryId(), "categoryId");
    QTEST(bed.roomId(), "roomId");
    QTEST(bed.bedId(), "loadedBedId");
    QTEST(bed.isMattress(), "mattress");
    QTEST(bed.flag(), "flag");
    QTEST(bed.roomColor(), "roomColor");
    QTEST(bed.priceCategoryColor(), "categoryColor");
}

void tst_Bed::displayName_data()
{
    QTest::addColumn<int>("bedId");
    QTest::addColumn<bool>("roomView");
    QTest::addColumn<bool>("showBedInfo");
    QTest::addColumn<QString>("name");

    // The remark is added in brackets only when showBedInfo is set; the room view drops the
    // letter.
    QTest::newRow("bed") << 201 << false << false << "Twin 8 A";
    QTest::newRow("bed with remark") << 201 << false << true << "Twin 8 A (window)";
    QTest::newRow("room with remark") << 201 << true << true << "Twin 8 (window)";
    QTest::newRow("room") << 201 << true << false << "Twin 8";
    // Bed 202 has no remark, so no brackets appear even with showBedInfo.
    QTest::newRow("empty remark, no brackets") << 202 << false << true << "Twin 8 B";
}

void tst_Bed::displayName()
{
    QFETCH(int, bedId);
    QFETCH(bool, roomView);
    QFETCH(bool, showBedInfo);
    QTEST(clBed(bedId).displayName(roomView, showBedInfo), "name");
}

void tst_Bed::rowColor_data()
{
    QTest::addColumn<int>("bedId");
    QTest::addColumn<bool>("useRoomColor");
    QTest::addColumn<QColor>("color");

    QTest::newRow("category colour") << 101 << false << QColor(0, 255, 0);
    QTest::newRow("room colour") << 101 << true << QColor(0, 0, 255);
    // A mattress gets this grey whichever colour source is chosen.
    QTest::newRow("mattress, category") << 103 << false << QColor(34, 34, 34);
    QTest::newRow("mattress, room") << 103 << true << QColor(34, 34, 34);
    // Bed 202 is in room 8, whose room and category colours are both 0.
    QTest::newRow("no colours: white category") << 202 << false << QColor(Qt::white);
    QTest::newRow("no colours: black room") << 202 << true << QColor(Qt::black);
}

void tst_Bed::rowColor()
{
    QFETCH(int, bedId);
    QFETCH(bool, useRoomColor);
    QTEST(clBed(bedId).rowColor(useRoomColor), "color");
}

void tst_Bed::emptyCellColor_data()
{
    QTest::addColumn<int>("bedId");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("mattress");
    QTest::addColumn<QColor>("color");

    // Any nonzero flag gives red, even on a mattress; an unflagged mattress is black, a plain bed
    // white.
    QTest::newRow("plain bed") << 5001 << 0 << 0 << QColor(Qt::white);
    QTest::newRow("marked bed") << 5002 << 1 << 0 << QColor(Qt::red);
    QTest::newRow("other marker value") << 5003 << 2 << 0 << QColor(Qt::red);
    QTest::newRow("mattress") << 5004 << 0 << 1 << QColor(Qt::black);
    QTest::newRow("marked mattress is red") << 5005 << 1 << 1 << QColor(Qt::red);
}

void tst_Bed::emptyCellColor()
{
    QFETCH(int, bedId);
    QFETCH(int, flag);
    QFETCH(int, mattress);
    // Every row inserts its own bed id into room 7, since inserts stay in the shared replica and
    // ids must not repeat.
    QVERIFY(m_test->insert(QStringLiteral("tbett"), {{"bett_id", bedId},
                                                     {"id_zimmer", 7},
                                                     {"buchstabe", "X"},
                                                     {"flag", flag},
                                                     {"matratze", mattress}}));
    QTEST(clBed(bedId).emptyCellColor(), "color");
}

void tst_Bed::defaultBedIsEmpty()
{
    // A bed built without an id reads nothing and keeps invalid colours.
    const clBed bed;
    QCOMPARE(bed.bedId(), 0);
    QVERIFY(bed.label().isEmpty());
    QVERIFY(!bed.roomColor().isValid());
    QVERIFY(!bed.priceCategoryColor().isValid());
}

QTEST_MAIN(tst_Bed)
#include "tst_bed.moc"
