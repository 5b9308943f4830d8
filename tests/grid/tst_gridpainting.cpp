/*
 * Checks how the grid's cell delegate and day header paint, using only role data on a plain
 * QStandardItemModel and no database. Label tests call the static
 * ReservationViewItemDelegate::layoutLabel with a font, width and size mode, then measure the
 * returned document's height, elision and width. Paint tests build a QStyleOptionViewItem from a
 * throwaway QTableView, paint one cell into a white QImage and inspect pixels, often through
 * inkRight. Header tests render a ReservationHeaderView and spy on its mouse-move signal. The only
 * shared state is the font that initTestCase sets and most tests read.
 */
#include "ReservationHeaderView.h"
#include "ReservationModel.h"
#include "ReservationViewItemDelegate.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <QtTest>

namespace {
// An image tag with a fixed 20×20 size, so imagesKeepTheirRun can tell whether layoutLabel
// rescales it.
const QString Fire = QStringLiteral("<img src=\":/images/fire.png\" width=\"20\" height=\"20\">");

// The columns of the image that hold anything but the background.
int inkRight(const QImage &image, const QColor &background)
{
    // Gives the rightmost non-background x, or -1 when every pixel matches the background.
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background)
                right = qMax(right, x);
    return right;
}
} // namespace

// The cell painter and the day header, painted offscreen from role data
// alone (a plain item model stands in for the grid's).
class tst_GridPainting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneLineLabels_data();
    void oneLineLabels();
    void largeLabelsTakeTwoLines();
    void imagesKeepTheirRun();
    void paintStaysInsideTheCell_data();
    void paintStaysInsideTheCell();
    void barLabelsShowTheirEntities();
    void labelCacheIsBounded();
    void richLabelsTakeTheCellsWidth();
    void roomBoundaryIsDark();
    void headerPaintsDayColourAndReportsDay();
    void headerShowsWhatFits_data();
    void headerShowsWhatFits();
    void narrowDayKeepsItsTextInside();
    void rowHeadersAreNotMarkup();

private:
    // A fixed family and point size, so line heights and advances stay the same from run to run.
    QFont m_font;
};

void tst_GridPainting::initTestCase()
{
    m_font = QFont(QStringLiteral("Arial"), 9);
}

void tst_GridPainting::oneLineLabels_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("elided");
    // Size mode 0 is the standard one-line layout; the narrow rows must be cut short with the
    // single-character ellipsis U+2026.
    QTest::newRow("short") << "Ann Lee 31001" << 300 << false;
    QTest::newRow("long") << "! A very long guest name that never fits 31001" << 80 << true;
    QTest::newRow("image first")
        << Fire + "* Spring Promo with a long title, Berg Bea 31002" << 90 << true;
}

void tst_GridPainting::oneLineLabels()
{
    QFETCH(QString, html);
    QFETCH(int, width);
    QFETCH(bool, elided);
    const auto document
        = ReservationViewItemDelegate::layoutLabel(html, m_font, width, 0, Qt::black);
    const QFontMetrics metrics(m_font);
    // Less than two font line heights means the label wrapped to no second line.
    QVERIFY2(document->size().height() < 2 * metrics.height(), "one line");
    QCOMPARE(document->toPlainText().contains(QChar(0x2026)), elided);
    QVERIFY(document->idealWidth() <= width);
}

void tst_GridPainting::largeLabelsTakeTwoLines()
{
    const QString html = QStringLiteral("! A very long guest name that never fits in two lines "
                                        "of this narrow cell at all 31001");
    const auto document
        = ReservationViewItemDelegate::layoutLabel(html, m_font, 90, -1, Qt::black);
    const QFontMetrics metrics(m_font);
    QVERIFY(document->size().height() < 3 * metrics.height());
    QVERIFY(document->size().height() > 1.5 * metrics.height());
    QVERIFY(document->toPlainText().endsWith(QLatin1String("...")));
}

void tst_GridPainting::imagesKeepTheirRun()
{
    const auto document = ReservationViewItemDelegate::layoutLabel(
        Fire + QStringLiteral("1234 and a long rest of the label"), m_font, 70, 0, Qt::black);
    // The image is rescaled to 80% of the line height. A 14 px line, for example, gives
    // qRound(11.2) = 11, so the HTML must read width="11" and no longer width="20".
    const int size = qRound(0.8 * QFontMetrics(m_font).height());
    QVERIFY(document->toHtml().contains(QStringLiteral("width=\"%1\"").arg(size)));
    QVERIFY(!document->toHtml().contains(QLatin1String("width=\"20\"")));
    QVERIFY2(document->toPlainText().contains(QLatin1String("1234")), "the first word stays whole");
}

void tst_GridPainting::paintStaysInsideTheCell_data()
{
    QTest::addColumn<int>("sizeMode");
    QTest::newRow("standard") << 0;
    QTest::newRow("large") << -1;
}

void tst_GridPainting::paintStaysInsideTheCell()
{
    QFETCH(int, sizeMode);
    QStandardItemModel model(1, 2);
    // The tag is escaped as entities, so it must show up as literal text once parsed.
    auto *item = new QStandardItem(QStringLiteral("! &lt;b&gt;Ann Lee with a long name 31001"));
    item->setData(QBrush(Qt::yellow), Qt::BackgroundRole);
    model.setItem(0, 1, item);
    QTableView view;
    view.setModel(&model);
    ReservationViewItemDelegate delegate;
    delegate.setSizeMode(sizeMode);

    // The image is twice as wide as the 100 px cell rect, so any ink past the cell can be seen.
    QImage image(200, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.font = m_font;
    option.rect = QRect(0, 0, 100, 30);
    delegate.paint(&painter, option, model.index(0, 1));
    painter.end();
    // Column 100, the first one past the rect, is still accepted.
    QVERIFY(inkRight(image, Qt::white) <= 100);
    // A pixel near the cell's top must show the BackgroundRole brush.
    QCOMPARE(image.pixelColor(50, 2), QColor(Qt::yellow));
    // The escaped name is drawn as typed, not as a tag.
    const auto document = ReservationViewItemDelegate::layoutLabel(
        item->text(), m_font, 400, sizeMode, Qt::black);
    QVERIFY(document->toPlainText().startsWith(QLatin1String("! <b>Ann")));
}

// The cell painted alone into a white image.
static QImage paintedCell(QStandardItemModel &model, const QModelIndex &index)
{
    QTableView view;
    view.setModel(&model);
    ReservationViewItemDelegate delegate;
    QImage image(160, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.rect = QRect(0, 0, 150, 20);
    delegate.paint(&painter, option, index);
    return image;
}

void tst_GridPainting::barLabelsShowTheirEntities()
{
    QStandardItemModel model(1, 3);
    // Column 1 holds an entity-escaped bar label marked as a bar start. Column 2 holds the same
    // text unescaped with no role, and both must paint pixel for pixel alike.
    model.setData(model.index(0, 1), QStringLiteral("Tom &amp; Jerry 5"));
    model.setData(model.index(0, 1), true, ReservationModel::BarStartRole);
    model.setData(model.index(0, 2), QStringLiteral("Tom & Jerry 5"));
    QCOMPARE(paintedCell(model, model.index(0, 1)), paintedCell(model, model.index(0, 2)));
}

void tst_GridPainting::labelCacheIsBounded()
{
    // A long day of many bars and widths: labels beyond the bound go first.
    QStandardItemModel model(1, 2);
    QTableView view;
    view.setModel(&model);
    ReservationViewItemDelegate delegate;
    QImage image(120, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.rect = QRect(0, 0, 120, 20);
    // Each pass paints a different reservation number, so every label is new to the cache; 100
    // more than the bound must leave the cache exactly full.
    for (int number = 0; number < ReservationViewItemDelegate::MaxCachedLabels + 100; ++number) {
        model.setData(model.index(0, 1), Fire + QStringLiteral("* Ann Lee %1").arg(31000 + number));
        delegate.paint(&painter, option, model.index(0, 1));
    }
    QCOMPARE(delegate.cachedLabelCount(), ReservationViewItemDelegate::MaxCachedLabels);
}

void tst_GridPainting::richLabelsTakeTheCellsWidth()
{
    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 1), Fire + QStringLiteral("* Ann Lee 31001"));
    // The label's text runs well past its image in a wide cell.
    const QImage cell = paintedCell(model, model.index(0, 1)).copy(0, 0, 140, 16);
    // Ink past x = 60 means the text runs well beyond the 20 px image, rather than being squeezed
    // into a narrow column.
    QVERIFY2(inkRight(cell, Qt::white) > 60, qPrintable(QString::number(inkRight(cell, Qt::white))));
}

void tst_GridPainting::roomBoundaryIsDark()
{
    QStandardItemModel model(2, 2);
    model.setData(model.index(0, 1), true, ReservationModel::GroupBoundaryRole);
    model.setData(model.index(1, 1), true, ReservationModel::GroupBoundaryRole);
    model.setData(model.index(1, 1), true, ReservationModel::MattressRowRole);
    QTableView view;
    view.setModel(&model);
    ReservationViewItemDelegate delegate;
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.rect = QRect(0, 0, 50, 20);
    // The first cell spans y 0–19 and the second y 30–49, so each one's bottom row is tested
    // separately.
    delegate.paint(&painter, option, model.index(0, 1));
    option.rect = QRect(0, 30, 50, 20);
    delegate.paint(&painter, option, model.index(1, 1));
    painter.end();
    // A group boundary alone draws a dark bottom line; combined with MattressRowRole (y = 49) the
    // line is a lighter grey.
    QCOMPARE(image.pixelColor(20, 19), QColor(20, 20, 20));
    QCOMPARE(image.pixelColor(20, 49), QColor(170, 170, 170));
}

void tst_GridPainting::headerPaintsDayColourAndReportsDay()
{
    QStandardItemModel model(1, 4);
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("2025"));
    // Only section 2 gets a background brush; section 1 must paint plain white.
    model.setHeaderData(2, Qt::Horizontal, QBrush(QColor(232, 108, 108)), Qt::BackgroundRole);
    QTableView view;
    auto *header = new ReservationHeaderView(&view);
    view.setHorizontalHeader(header);
    view.setModel(&model);
    view.resize(400, 200);
    // Equal 60 px sections make the mid-section x of 30 land inside each section.
    for (int c = 0; c < 4; ++c)
        header->resizeSection(c, 60);
    view.show();
    QImage image(header->size(), QImage::Format_ARGB32);
    header->render(&image);
    QCOMPARE(image.pixelColor(header->sectionViewportPosition(2) + 30, 5), QColor(232, 108, 108));
    QCOMPARE(image.pixelColor(header->sectionViewportPosition(1) + 30, 5), QColor(Qt::white));

    QSignalSpy moves(header, &ReservationHeaderView::signalHorizHeaderMouseMove);
    // Three moves: into section 1, back over section 0, then past the end of section 3. Only the
    // first two reports are compared: 0 for section 1 and -1 for section 0.
    QTest::mouseMove(header->viewport(), QPoint(header->sectionViewportPosition(1) + 5, 5));
    QTest::mouseMove(header->viewport(), QPoint(5, 5));
    QTest::mouseMove(header->viewport(), QPoint(header->sectionViewportPosition(3) + 70, 5));
    QVERIFY(moves.count() >= 2);
    QCOMPARE(moves.at(0).at(0).toInt(), 0);
    QCOMPARE(moves.at(1).at(0).toInt(), -1);
}

void tst_GridPainting::headerShowsWhatFits_data()
{
    QTest::addColumn<QString>("fits");
    QTest::addColumn<QString>("shown");
    const QString text = QStringLiteral("10.12. Fr 8/3");
    // Each row passes the advance width of "fits" as the available width. The date part "10.12."
    // is the least shown: even a width for "10" still yields "10.12.", and "10.12. F" drops the
    // cut day name.
    QTest::newRow("all") << text << text;
    QTest::newRow("date and day") << "10.12. Fr" << "10.12. Fr";
    QTest::newRow("date") << "10.12. F" << "10.12.";
    QTest::newRow("less than the date") << "10" << "10.12.";
}

void tst_GridPainting::headerShowsWhatFits()
{
    QFETCH(QString, fits);
    QFETCH(QString, shown);
    const QFontMetrics metrics(m_font);
    QCOMPARE(ReservationHeaderView::fittingText(QStringLiteral("10.12. Fr 8/3"), metrics,
                                                metrics.horizontalAdvance(fits)),
             shown);
}

void tst_GridPainting::narrowDayKeepsItsTextInside()
{
    QStandardItemModel model(1, 3);
    // A long text in a 30 px section would run into section 2 if it were not clipped.
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("10.12. Fr 8/3 with a long day text"));
    const QColor next(200, 220, 240);
    // Section 2 has empty text, so its area should show nothing but its own background brush.
    model.setHeaderData(2, Qt::Horizontal, QString());
    model.setHeaderData(2, Qt::Horizontal, QBrush(next), Qt::BackgroundRole);
    QTableView view;
    auto *header = new ReservationHeaderView(&view);
    view.setHorizontalHeader(header);
    view.setModel(&model);
    view.resize(300, 100);
    for (int c = 0; c < 3; ++c)
        header->resizeSection(c, 30);
    view.show();
    QImage image(header->size(), QImage::Format_ARGB32);
    header->render(&image);
    // Starting 2 px into section 2 and stopping 3 px above the header's bottom keeps the section
    // borders out of the check.
    const int left = header->sectionViewportPosition(2) + 2;
    for (int y = 0; y < header->height() - 3; ++y)
        for (int x = left; x < left + 24; ++x)
            QCOMPARE(image.pixelColor(x, y), next);
}

void tst_GridPainting::rowHeadersAreNotMarkup()
{
    // A room named with tags shows the tags, as typed.
    QStandardItemModel model(1, 2);
    QTableView view;
    view.setModel(&model);
    const QFontMetrics metrics(view.font());
    // The text's right end, left of the cell's grid lines.
    const auto textRight = [&model] {
        return inkRight(paintedCell(model, model.index(0, 0)).copy(0, 0, 140, 16), Qt::white);
    };
    model.setData(model.index(0, 0), QStringLiteral("WWWW"));
    const int plain = textRight();
    model.setData(model.index(0, 0), QStringLiteral("<b>WWWW</b>"));
    const int tagged = textRight();
    // If the tags are drawn as literal text, the right end moves by about the width of "<b></b>".
    // Half that width is used as the threshold, so a bold-only rendering, which widens the text
    // only a little, fails.
    QVERIFY2(tagged > plain + metrics.horizontalAdvance(QStringLiteral("<b></b>")) / 2,
             qPrintable(QStringLiteral("%1 / %2").arg(plain).arg(tagged)));
}

QTEST_MAIN(tst_GridPainting)
#include "tst_gridpainting.moc"
