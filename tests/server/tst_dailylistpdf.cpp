#include "DailyListTable.h"
#include "SimplePdf.h"
#include "clPdfReader.h"
#include "clTestSeeds.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using server::DailyListTable;
using server::SimplePdf;

// What a reader of the printed list sees: each text placed on a page.
struct PlacedText
{
    int page;
    double x;
    double y;
    QString text;
};

class tst_DailyListPdf : public QObject
{
    Q_OBJECT

private slots:
    void columnsDoNotRunTogether();
    void amountsAlignRightAndAddUpInTheTotalLine();
    void everyPageCarriesTitleHostelAndHeader();
    void widestTextsPrintWholeOnOneLine_data();
    void widestTextsPrintWholeOnOneLine();
    void onlyTextWiderThanThePageWraps();
    void singleLinesCutOnlyWhatThePageCannotHold();
    void randomTablesKeepTheirCellsAndWords_data();
    void randomTablesKeepTheirCellsAndWords();

private:
    // What a list shows, read back from the PDF: for each row (the header
    // first, the total line last) each column's texts from top to bottom.
    struct ReadTable
    {
        QVector<QVector<QStringList>> rows;
        double left = 0;
        double right = 0;
        // Texts that reach into the padding of the next column.
        QStringList overflowing;
    };
    static ReadTable readTable(const QByteArray &pdf);
    static DailyListTable randomTable(QRandomGenerator &random);
    static void compareCells(const ReadTable &read, const DailyListTable &table, bool whole);

    static DailyListTable paymentsTable(int rows);
    static QVector<PlacedText> placedTexts(const QByteArray &pdf);
    static QVector<PlacedText> row(const QVector<PlacedText> &texts, int page, const QString &first);
};

DailyListTable tst_DailyListPdf::paymentsTable(int rows)
{
    DailyListTable table;
    table.title = QStringLiteral("Payments 2026-12-01 00:00:00 - 2026-12-02 00:00:00");
    table.hostel = QStringLiteral("Lindenhof Hostel");
    table.header = QStringList{"Time", "Res. no.", "Guest", "Payment type", "Amount", "Text"};
    table.amountColumns = {4};
    table.totalLabel = QStringLiteral("Total");
    const QStringList amounts{"5.00", "1234.50", "-12.05", "0.10"};
    for (int i = 0; i < rows; ++i)
        table.rows << QStringList{"01.12.2026 10:00", QString::number(44000 + i), "Muster, Anna",
                                  "Cash", amounts.at(i % amounts.size()), "Deposit"};
    return table;
}

QVector<PlacedText> tst_DailyListPdf::placedTexts(const QByteArray &pdf)
{
    static const QRegularExpression placed(QStringLiteral("BT ([-0-9.]+) ([-0-9.]+) Td \\((.*?)\\) Tj ET"));
    QVector<PlacedText> texts;
    int page = -1;
    for (const QByteArray &line : pdf.split('\n')) {
        if (line.startsWith("/F2 13 Tf"))
            ++page;
        auto match = placed.match(QString::fromLatin1(line));
        if (match.hasMatch())
            texts << PlacedText{page, match.captured(1).toDouble(), match.captured(2).toDouble(),
                                match.captured(3)};
    }
    return texts;
}

// The texts on the line of the page that begins with the given text.
QVector<PlacedText> tst_DailyListPdf::row(const QVector<PlacedText> &texts, int page, const QString &first)
{
    double y = -1;
    for (const PlacedText &text : texts) {
        if (text.page == page && text.text == first)
            y = text.y;
    }
    QVector<PlacedText> line;
    for (const PlacedText &text : texts) {
        if (text.page == page && qFuzzyCompare(text.y, y))
            line << text;
    }
    std::sort(line.begin(), line.end(), [](const PlacedText &a, const PlacedText &b) { return a.x < b.x; });
    return line;
}

void tst_DailyListPdf::columnsDoNotRunTogether()
{
    const QVector<PlacedText> texts = placedTexts(SimplePdf::fromTable(paymentsTable(3)));
    const QVector<PlacedText> header = row(texts, 0, QStringLiteral("Time"));
    QCOMPARE(header.size(), 6);
    for (int i = 0; i + 1 < header.size(); ++i)
        QVERIFY2(header.at(i).x + SimplePdf::textWidth(header.at(i).text, true) + 4 <= header.at(i + 1).x,
                 qPrintable(header.at(i).text + QLatin1Char('|') + header.at(i + 1).text));
}

void tst_DailyListPdf::amountsAlignRightAndAddUpInTheTotalLine()
{
    const QVector<PlacedText> texts = placedTexts(SimplePdf::fromTable(paymentsTable(4)));
    QSet<int> rightEdges;
    for (const PlacedText &text : texts) {
        if (QStringList{"5.00", "1234.50", "-12.05", "0.10"}.contains(text.text))
            rightEdges << qRound(text.x + SimplePdf::textWidth(text.text, false));
    }
    QCOMPARE(rightEdges.size(), 1);
    const QVector<PlacedText> total = row(texts, 0, QStringLiteral("Total"));
    QCOMPARE(total.size(), 2);
    QCOMPARE(total.last().text, QStringLiteral("1227.55"));
    QCOMPARE(qRound(total.last().x + SimplePdf::textWidth(total.last().text, true)), *rightEdges.begin());
}

void tst_DailyListPdf::everyPageCarriesTitleHostelAndHeader()
{
    const DailyListTable table = paymentsTable(120);
    const QVector<PlacedText> texts = placedTexts(SimplePdf::fromTable(table));
    const int pages = texts.last().page + 1;
    QVERIFY(pages > 1);
    for (int page = 0; page < pages; ++page) {
        QStringList onPage;
        for (const PlacedText &text : texts) {
            if (text.page == page)
                onPage << text.text;
        }
        QVERIFY(onPage.contains(table.title));
        QVERIFY(onPage.contains(table.hostel));
        QVERIFY(onPage.contains(QStringLiteral("Payment type")));
    }
    int listed = 0;
    for (const PlacedText &text : texts)
        listed += text.text.size() == 5 && text.text.startsWith(QLatin1String("44")) ? 1 : 0;
    QCOMPARE(listed, 120);
}

tst_DailyListPdf::ReadTable tst_DailyListPdf::readTable(const QByteArray &pdf)
{
    const clPdfTable table = clPdfReader(pdf).table(8);
    ReadTable read;
    read.left = table.edges.first();
    read.right = table.edges.last();
    for (int row = 0; row < table.rows.size(); ++row) {
        QVector<QStringList> cells;
        for (int column = 0; column < table.rows.at(row).size(); ++column) {
            cells << table.cellTexts(row, column);
            for (const clPlacedText &text : table.rows.at(row).at(column)) {
                if (text.x + SimplePdf::textWidth(text.text, text.bold) > table.edges.at(column + 1) - 4 + 0.01)
                    read.overflowing << text.text;
            }
        }
        read.rows << cells;
    }
    return read;
}

// Whole: each cell is one text, as the table holds it.
void tst_DailyListPdf::compareCells(const ReadTable &read, const DailyListTable &table, bool whole)
{
    QVector<QStringList> expected{table.header};
    expected += table.rows;
    if (!table.totals().isEmpty())
        expected << table.totals();
    QCOMPARE(read.rows.size(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < expected.at(row).size(); ++column) {
            const QString cell = expected.at(row).at(column).simplified();
            const QStringList shown = read.rows.at(row).value(column);
            QCOMPARE(shown.join(QLatin1Char(' ')), cell);
            if (whole)
                QVERIFY2(shown.size() <= 1, qPrintable(shown.join(QLatin1Char('|'))));
        }
    }
    QVERIFY2(read.overflowing.isEmpty(), qPrintable(read.overflowing.join(QLatin1Char('|'))));
}

void tst_DailyListPdf::widestTextsPrintWholeOnOneLine_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QVector<QStringList>>("rows");
    QTest::addColumn<QVector<int>>("amountColumns");
    QTest::newRow("payments: the widest amount is the total's, with cents")
        << QStringList{"Zeit", "Res.-Nr.", "Gast", "Zahlungsart", "Betrag", "Text"}
        << QVector<QStringList>{{"13.12.2026 09:05", "44001", "Müller, Jörg", "Bar", "1234.56", "Anzahlung"},
                                {"13.12.2026 23:59", "44002", "Öztürk, Ümit", "Kreditkarte", "228.32", ""},
                                {"13.12.2026 10:00", "44003", "Li, Wu", "Bar", "0.01", "Rückgabe Schlüssel"}}
        << QVector<int>{4};
    QTest::newRow("bed list: dates wider than their headers")
        << QStringList{"Room", "Bed", "Res. no.", "Guest", "Arrival", "Departure", "Movement"}
        << QVector<QStringList>{{"101", "A", "44001", "Ng, Al", "16/12/2026", "18/12/2026", "Arrival"},
                                {"Dachzimmer Süd", "B", "44002", "Wu", "16/12/2026", "26/12/2026", "Room change"}}
        << QVector<int>{};
    QTest::newRow("arrivals: long guests and remarks that the page holds")
        << QStringList{"Res.-Nr.", "Gast", "Ankunftszeit", "Nächte", "Abreise", "Personen", "Total", "Bezahlt",
                       "Offen", "Bemerkung"}
        << QVector<QStringList>{{"44001", "Müller-Lüdenscheid, Anna-Maria Theresia", "14:30", "12", "28.12.2026",
                                 "4", "11111.11", "0.00", "11111.11", "Kommt mit dem Nachtzug, Schlüssel im Kasten"},
                                {"44002", "Ek, Bo", "", "1", "17.12.2026", "1", "48.25", "48.25", "0.00", ""}}
        << QVector<int>{6, 7, 8};
}

// A column as wide as its widest text holds it: one measure sizes the column
// and breaks its cells, so not even the last digit of a total goes onto a
// line of its own.
void tst_DailyListPdf::widestTextsPrintWholeOnOneLine()
{
    QFETCH(QStringList, header);
    QFETCH(QVector<QStringList>, rows);
    QFETCH(QVector<int>, amountColumns);
    DailyListTable table;
    table.title = QStringLiteral("List");
    table.header = header;
    table.rows = rows;
    table.amountColumns = amountColumns;
    table.totalLabel = QStringLiteral("Summe");
    const ReadTable read = readTable(SimplePdf::fromTable(table));
    compareCells(read, table, true);
    QCOMPARE(qRound(read.left), 36);
    QCOMPARE(qRound(read.right), 842 - 36);
}

void tst_DailyListPdf::onlyTextWiderThanThePageWraps()
{
    DailyListTable table;
    table.title = QStringLiteral("Arrival list");
    table.header = QStringList{"Res. no.", "Guest", "Arrival time", "Total", "Remark"};
    table.amountColumns = {3};
    QString remark;
    for (int i = 0; remark.size() < 400; ++i)
        remark += QStringLiteral("Zwischenbemerkung%1 ").arg(i);
    table.rows = {{"44001", "Müller, Jörg", "14:30", "1234.56", remark}, {"44002", "Ek, Bo", "", "0.01", "-"}};
    table.totalLabel = QStringLiteral("Total");
    const ReadTable read = readTable(SimplePdf::fromTable(table));
    compareCells(read, table, false);
    for (int column = 0; column < 4; ++column)
        QCOMPARE(read.rows.at(1).at(column).size(), 1);
    QVERIFY(read.rows.at(1).at(4).size() > 1);
    for (const QString &line : read.rows.at(1).at(4))
        QVERIFY2(QRegularExpression(QStringLiteral("^(Zwischenbemerkung\\d+ ?)+$")).match(line).hasMatch(),
                 qPrintable(line));
    QCOMPARE(qRound(read.right), 842 - 36);
}

// "No text wrap": a cell the page cannot hold is cut at its column; the
// amounts and their total stay whole.
void tst_DailyListPdf::singleLinesCutOnlyWhatThePageCannotHold()
{
    DailyListTable table = paymentsTable(4);
    table.singleLine = true;
    table.rows[1][5] = QString(300, QLatin1Char('x'));
    const ReadTable read = readTable(SimplePdf::fromTable(table));
    QCOMPARE(read.rows.size(), 6);
    QCOMPARE(read.rows.at(2).at(5).size(), 1);
    QVERIFY(table.rows.at(1).at(5).startsWith(read.rows.at(2).at(5).first()));
    QVERIFY(read.rows.at(2).at(5).first().size() < 300);
    for (int row = 1; row < 5; ++row) {
        for (int column = 0; column < 5; ++column)
            QCOMPARE(read.rows.at(row).at(column), QStringList{table.rows.at(row - 1).at(column)});
    }
    QCOMPARE(read.rows.last().at(4), QStringList{"1227.55"});
    QVERIFY(read.overflowing.isEmpty());
}

DailyListTable tst_DailyListPdf::randomTable(QRandomGenerator &random)
{
    static const QStringList words{"Müller", "Ek", "Zimmerwechsel", "14:30", "16.12.2026", "Bar", "Öl", "ja",
                                   "Kreditkarte", "Anzahlung", "W", "Schlüssel", "iiii", "MMMM", "44001", "-"};
    DailyListTable table;
    table.title = QStringLiteral("List");
    table.totalLabel = QStringLiteral("Summe");
    const int columns = 1 + random.bounded(8);
    for (int column = 0; column < columns; ++column) {
        table.header << words.at(random.bounded(words.size()));
        if (column > 0 && random.bounded(3) == 0)
            table.amountColumns << column;
    }
    const int rows = random.bounded(30);
    for (int row = 0; row < rows; ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column) {
            if (table.isAmountColumn(column)) {
                cells << QStringLiteral("%1.%2").arg(random.bounded(-100, 100000)).arg(random.bounded(100), 2, 10,
                                                                                        QLatin1Char('0'));
                continue;
            }
            QStringList cell;
            for (int word = random.bounded(random.bounded(3) ? 4 : 60); word > 0; --word)
                cell << words.at(random.bounded(words.size()));
            cells << cell.join(QLatin1Char(' '));
        }
        table.rows << cells;
    }
    return table;
}

void tst_DailyListPdf::randomTablesKeepTheirCellsAndWords_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : clTestSeeds::seeds(12))
        QTest::newRow(qPrintable(clTestSeeds::rowName(seed))) << seed;
}

// Whatever the table, every word is printed whole in its own column, the
// table spans the page, and when the page holds every cell on one line,
// every cell is on one line.
void tst_DailyListPdf::randomTablesKeepTheirCellsAndWords()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const DailyListTable table = randomTable(random);
    double wholeWidths = 0;
    for (int column = 0; column < table.header.size(); ++column) {
        double widest = SimplePdf::textWidth(table.header.at(column), true);
        for (const QStringList &row : table.rows)
            widest = qMax(widest, SimplePdf::textWidth(row.at(column), false));
        if (!table.totals().isEmpty())
            widest = qMax(widest, SimplePdf::textWidth(table.totals().at(column), true));
        wholeWidths += widest + 8;
    }
    const ReadTable read = readTable(SimplePdf::fromTable(table));
    compareCells(read, table, wholeWidths <= 842 - 2 * 36);
    QCOMPARE(qRound(read.right), 842 - 36);
}

QTEST_APPLESS_MAIN(tst_DailyListPdf)
#include "tst_dailylistpdf.moc"
