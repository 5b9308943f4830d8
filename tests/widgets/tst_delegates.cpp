/*
 * Checks two item delegates against a plain QStyledItemDelegate. The person-row delegate must fill
 * a cell with its background brush or colour, and must widen the size hint. The search-result
 * delegate must flatten line breaks and elide the remarks column. Most checks render one cell
 * through the painted helper into a white image, then compare pixels or whole images with what the
 * stock delegate draws for the same index. The remarks checks call the static remarksOption and
 * oneLineText directly, without painting.
 */
#include "FindGuestResultateItemDelegate.h"
#include "ReservationPersonenViewItemDelegate.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

// What a delegate paints for the index into a fresh image.
QImage painted(const QStyledItemDelegate &delegate, const QModelIndex &index,
               const QSize &size = QSize(120, 20))
{
    // Starting from white means any pixel the delegate leaves alone stays white, so two images
    // compare equal only when both delegates painted the same pixels.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The option is filled by hand rather than by a view, so both delegates being compared get the
    // same rect, font, palette and state, and any difference comes from the delegate alone.
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.font = QFont();
    option.palette = QPalette();
    option.state = QStyle::State_Enabled;
    delegate.paint(&painter, option, index);
    return image;
}

// Builds the option for a 20 px high remarks cell of the given width, marked as having display
// text, and returns what the delegate's remarksOption makes of it.
QStyleOptionViewItem remarksOptionFor(const QString &text, int width)
{
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, 20);
    option.text = text;
    option.features |= QStyleOptionViewItem::HasDisplay;
    return FindGuestResultateItemDelegate::remarksOption(option);
}

} // namespace

// QtTest runs the private slots in declaration order, not definition order, and each _data slot
// feeds rows to the slot of the same name without the suffix.
class tst_Delegates : public QObject
{
    Q_OBJECT

private slots:
    void personRowWithoutBackgroundPaintsAsDefault();
    void personRowBackgroundIsFilled_data();
    void personRowBackgroundIsFilled();
    void oneLineText_data();
    void oneLineText();
    void remarksElidedToColumn();
    void otherColumnsPaintAsDefault();
    void personCellsLeaveRoomForTheFrame();
};

void tst_Delegates::personRowWithoutBackgroundPaintsAsDefault()
{
    // With no background role set, the person delegate must render exactly as the stock delegate
    // does.
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), "Anna Eriksson");
    ReservationPersonenViewItemDelegate delegate;
    QStyledItemDelegate plain;
    QCOMPARE(painted(delegate, model.index(0, 0)), painted(plain, model.index(0, 0)));

    // A BackgroundRole value that is neither a brush nor a colour counts as absent, so the output
    // must still match the stock delegate.
    model.setData(model.index(0, 0), QString("not a brush"), Qt::BackgroundRole);
    QCOMPARE(painted(delegate, model.index(0, 0)), painted(plain, model.index(0, 0)));
}

// A bed's name keeps its last letter clear of the table's frame and grid.
void tst_Delegates::personCellsLeaveRoomForTheFrame()
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), "101 Dorm D");
    ReservationPersonenViewItemDelegate delegate;
    QStyledItemDelegate plain;
    // The option carries the application font and its metrics, so both size hints measure the same
    // text the same way.
    QStyleOptionViewItem option;
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    // The extra 4 px is the room the person delegate keeps between the text and the frame or grid
    // line.
    QVERIFY(delegate.sizeHint(option, model.index(0, 0)).width()
            >= plain.sizeHint(option, model.index(0, 0)).width() + 4);
}

void tst_Delegates::personRowBackgroundIsFilled_data()
{
    QTest::addColumn<QVariant>("background");
    // A model may hold either a QBrush or a QColor in BackgroundRole, and both must give the same
    // fill.
    QTest::newRow("brush") << QVariant(QBrush(QColor(200, 230, 255)));
    QTest::newRow("colour") << QVariant(QColor(200, 230, 255));
}

void tst_Delegates::personRowBackgroundIsFilled()
{
    QFETCH(QVariant, background);
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), "Anna Eriksson");
    model.setData(model.index(0, 0), background, Qt::BackgroundRole);
    ReservationPersonenViewItemDelegate delegate;
    const QImage image = painted(delegate, model.index(0, 0));
    // Pixel (118,18) near the bottom right of the 120x20 image and the top-left corner both carry
    // the colour, so the fill covers the whole rect and not just the text area.
    QCOMPARE(QColor(image.pixel(118, 18)), QColor(200, 230, 255));
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(200, 230, 255));
}

void tst_Delegates::oneLineText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    // A CR LF pair, a lone CR and a line separator (even one after a CR) each become one space. A
    // bare LF and a paragraph separator are dropped with no space, so "first\nsecond" gives
    // "firstsecond".
    QTest::newRow("carriage return and line feed") << "first\r\nsecond" << "first second";
    QTest::newRow("line feed only") << "first\nsecond" << "firstsecond";
    QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b" << "a b";
    QTest::newRow("carriage return and line separator")
        << QString("a\r") + QChar(0x2028) + "b" << "a b";
    QTest::newRow("lone carriage return") << "a\rb" << "a b";
    QTest::newRow("paragraph separator") << QString("a") + QChar(0x2029) + "b" << "ab";
    QTest::newRow("plain") << "no breaks" << "no breaks";
}

void tst_Delegates::oneLineText()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(FindGuestResultateItemDelegate::oneLineText(text), line);
}

void tst_Delegates::remarksElidedToColumn()
{
    // At 2000 px the whole remark fits, so its CR LF only becomes a space and nothing is elided.
    const QString remark = "arrives late\r\nby train from the airport, please keep the key";
    const QStyleOptionViewItem wide = remarksOptionFor(remark, 2000);
    QCOMPARE(wide.text, QString("arrives late by train from the airport, please keep the key"));

    // At 80 px the text is cut and ends with the ellipsis character U+2026.
    const QStyleOptionViewItem narrow = remarksOptionFor(remark, 80);
    QVERIFY(narrow.text.endsWith(QChar(0x2026)));
    QVERIFY(narrow.text.startsWith("arr"));
    QVERIFY(!narrow.text.contains('\n'));
    // Cut at the column, not at the width of the longest typed line.
    QVERIFY(QFontMetrics(narrow.font).horizontalAdvance(narrow.text) <= 80);
    // The lower bound of 60 px shows that the cut uses most of the 80 px column instead of
    // stopping at a shorter width.
    QVERIFY(QFontMetrics(narrow.font).horizontalAdvance(narrow.text) > 60);
}

void tst_Delegates::otherColumnsPaintAsDefault()
{
    // Column 0 is not the remarks column, so its line break is kept and it must paint as the stock
    // delegate paints it.
    QStandardItemModel model(1, 4);
    model.setData(model.index(0, 0), "Eriksson\nAnna");
    model.setData(model.index(0, 3), "late\r\narrival");
    FindGuestResultateItemDelegate delegate;
    QStyledItemDelegate plain;
    QCOMPARE(painted(delegate, model.index(0, 0)), painted(plain, model.index(0, 0)));

    // For column 3, the expected image is the stock delegate painting the already flattened "late
    // arrival". The delegate must therefore paint exactly the one-line form of "late\r\narrival".
    QStandardItemModel oneLine(1, 4);
    oneLine.setData(oneLine.index(0, 3), "late arrival");
    QCOMPARE(painted(delegate, model.index(0, 3)), painted(plain, oneLine.index(0, 3)));
}

QTEST_MAIN(tst_Delegates)
#include "tst_delegates.moc"
