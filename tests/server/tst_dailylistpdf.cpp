/*
 * Checks the PDF that PrintedPdf makes from a DailyListTable by reading it back with clPdfReader,
 * which yields placed texts with x extents, rows, and the column rules of each page. Each test
 * builds a table: fixed payments, hand-made rows, or random rows drawn from a seed. It prints the
 * table through printed(), which also fails the test on any character a font lacks, and compares
 * what it reads with what it gave. readTable turns the reader's table into strings per cell, the
 * outer rule positions and any text that intrudes into a column's padding. compareCells then
 * checks header, rows and total line, optionally requiring one line per cell. The page is taken as
 * 842 points wide with 36-point margins.
 */
#include "DailyListTable.h"
#include "PrintedPdf.h"
#include "clPdfReader.h"
#include "clTestSeeds.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

using server::DailyListTable;
using server::PrintedPdf;

class tst_DailyListPdf : public QObject
{
    Q_OBJECT

private slots:
    void columnsDoNotRunTogether();
    void amountsAlignRightAndAddUpInTheTotalLine();
    void everyPageCarriesTitleHostelAndHeader();
    void everyPageHasTheColumnsOfTheFirst();
    void widestTextsPrintWholeOnOneLine_data();
    void widestTextsPrintWholeOnOneLine();
    void onlyTextWiderThanThePageWraps();
    void singleLinesCutOnlyWhatThePageCannotHold();
    void randomTablesKeepTheirCellsAndWords_data();
    void randomTablesKeepTheirCellsAndWords();
    void everyScriptPrintsAsWritten_data();
    void everyScriptPrintsAsWritten();
    void aCharacterWithoutGlyphIsCounted();

private:
    // What a list shows, read back from the PDF: for each row (the header
    // first, the total line last) each column's texts from top to bottom.
    struct ReadTable
    {
        QVector<QVector<QStringList>> rows;
        // x of the leftmost rule, in points.
        double left = 0;
        // x of the rightmost rule, in points.
        double right = 0;
        // Texts that reach into the padding of a neighbouring column.
        QStringList overflowing;
    };
    static ReadTable readTable(const QByteArray &pdf);
    // Draws columns, amount columns and cells from the given generator, so one seed always gives
    // one table.
    static DailyListTable randomTable(QRandomGenerator &random);
    // Fails on the first cell whose read lines, joined with single spaces, differ from the cell
    // text, and on any overflowing text.
    static void compareCells(const ReadTable &read, const DailyListTable &table, bool whole);
    static QByteArray printed(const DailyListTable &table);

    static DailyListTable paymentsTable(int rows);
};

// Amounts cycle through four values, so four rows total 5.00 + 1234.50 - 12.05 + 0.10 = 1227.55,
// the sum the total-line tests expect. Reservation numbers are 44000 + i, which stay five digits
// for fewer than 1000 rows.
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

// Every character printed with a glyph of an installed font.
QByteArray tst_DailyListPdf::printed(const DailyListTable &table)
{
    const PrintedPdf pdf = PrintedPdf::fromTable(table);
    // QCOMPARE returns from the function it sits in on failure. Inside the lambda it can record
    // the failure while printed still returns its bytes.
    [&] { QCOMPARE(pdf.missingGlyphs, 0); }();
    return pdf.data;
}

void tst_DailyListPdf::columnsDoNotRunTogether()
{
    const clPdfTable table = clPdfReader(printed(paymentsTable(3))).table();
    // Row 0 is the header. Adding up its six columns gives the header texts from left to right,
    // one per column.
    const QVector<clPlacedText> header = table.rows.value(0).value(0) + table.rows.value(0).value(1)
                                         + table.rows.value(0).value(2) + table.rows.value(0).value(3)
                                         + table.rows.value(0).value(4) + table.rows.value(0).value(5);
    QCOMPARE(header.size(), 6);
    // Each header text must end at least 8 points before the next one starts, which is two 4-point
    // paddings. The 0.05 allows for rounding in the read positions.
    for (int i = 0; i + 1 < header.size(); ++i)
        QVERIFY2(header.at(i).right + 8 <= header.at(i + 1).x + 0.05,
                 qPrintable(header.at(i).text + QLatin1Char('|') + header.at(i + 1).text));
}

void tst_DailyListPdf::amountsAlignRightAndAddUpInTheTotalLine()
{
    const clPdfReader reader(printed(paymentsTable(4)));
    QSet<int> rightEdges;
    // Right edges are rounded to tenths of a point. A single distinct value across all four
    // amounts means the amount column is right-aligned.
    for (const clPlacedText &text : reader.texts()) {
        if (QStringList{"5.00", "1234.50", "-12.05", "0.10"}.contains(text.text))
            rightEdges << qRound(text.right * 10);
    }
    QCOMPARE(rightEdges.size(), 1);
    const clPdfTable table = reader.table();
    const QVector<clPlacedText> total = table.rows.last().at(4);
    // The total line has its label in the first column and the sum in amount column 4; every other
    // cell is empty.
    QCOMPARE(table.rowTexts(table.rows.size() - 1), (QStringList{"Total", "", "", "", "1227.55", ""}));
    QCOMPARE(qRound(total.first().right * 10), *rightEdges.begin());
}

void tst_DailyListPdf::everyPageCarriesTitleHostelAndHeader()
{
    // 120 rows are more than one page holds; the test checks this just below.
    const DailyListTable table = paymentsTable(120);
    const clPdfReader reader(printed(table));
    QVERIFY(reader.pageCount() > 1);
    for (int page = 0; page < reader.pageCount(); ++page) {
        QStringList onPage;
        for (const clPlacedText &text : reader.textsOf(page))
            onPage << text.text;
        QVERIFY(onPage.contains(table.title));
        QVERIFY(onPage.contains(table.hostel));
        // "Payment type" stands for the repeated header, since only the header holds it.
        QVERIFY(onPage.contains(QStringLiteral("Payment type")));
    }
    int listed = 0;
    for (const clPlacedText &text : reader.texts())
        listed += text.text.size() == 5 && text.text.startsWith(QLatin1String("44")) ? 1 : 0;
    QCOMPARE(listed, 120);
}

// A list over several pages keeps its columns: the second page's rules stand
// where the first page's do, and its cells are as whole.
void tst_DailyListPdf::everyPageHasTheColumnsOfTheFirst()
{
    DailyListTable table = paymentsTable(90);
    // Rows 70 and 80 get long non-ASCII texts. They are read back as rows 71 and 81 because read
    // row 0 is the header.
    table.rows[70][5] = QStringLiteral("Anzahlung für die Gruppe – Rest bei Ankunft");
    table.rows[80][2] = QStringLiteral("Papadopoulou-Ólafsdóttir, Παναγιώτα");
    const clPdfTable read = clPdfReader(printed(table)).table();
    QVERIFY(read.pageEdges.size() > 1);
    // Six columns need seven rules.
    QCOMPARE(read.pageEdges.first().size(), 7);
    for (const QVector<double> &edges : read.pageEdges) {
        for (int edge = 0; edge < edges.size(); ++edge)
            QVERIFY2(qAbs(edges.at(edge) - read.pageEdges.first().at(edge)) < 0.5,
                     qPrintable(QStringLiteral("edge %1: %2 against %3")
                                    .arg(edge)
                                    .arg(edges.at(edge))
                                    .arg(read.pageEdges.first().at(edge))));
    }
    // 92 is the header, 90 rows and the total line, so the header is counted once however many
    // pages repeat it.
    QCOMPARE(read.rows.size(), 92);
    QCOMPARE(read.rowTexts(71).at(5), table.rows.at(70).at(5));
    QCOMPARE(read.rowTexts(81).at(2), table.rows.at(80).at(2));
}

tst_DailyListPdf::ReadTable tst_DailyListPdf::readTable(const QByteArray &pdf)
{
    const clPdfTable table = clPdfReader(pdf).table();
    ReadTable read;
    read.left = table.edges().first();
    read.right = table.edges().last();
    for (int row = 0; row < table.rows.size(); ++row) {
        QVector<QStringList> cells;
        for (int column = 0; column < table.rows.at(row).size(); ++column) {
            cells << table.cellTexts(row, column);
            for (const clPlacedText &text : table.rows.at(row).at(column)) {
                // The rules are read from a picture of three pixels a point.
                if (text.x < table.edges().at(column) + 4 - 0.4
                    || text.right > table.edges().at(column + 1) - 4 + 0.4)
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
    // The expected rows are the header, then the data rows, then the total line when the table has
    // totals.
    QVector<QStringList> expected{table.header};
    expected += table.rows;
    if (!table.totals().isEmpty())
        expected << table.totals();
    QCOMPARE(read.rows.size(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < expected.at(row).size(); ++column) {
            // simplified collapses runs of whitespace and trims the ends, matching lines that the
            // reader joins with single spaces.
            const QString cell = expected.at(row).at(column).simplified();
            // value() gives an empty list for a missing column, so a short row fails the
            // comparison instead of reading out of range.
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
    // The amount column's widest text is its total: 1234.56 + 228.32 + 0.01 = 1462.89.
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
    // Column 6 totals 11111.11 + 48.25 = 11159.36, wider than any of its cells.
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
    const ReadTable read = readTable(printed(table));
    compareCells(read, table, true);
    // The table is stretched from the left margin at 36 to 842 - 36 = 806, whatever its content
    // needs.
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
    // Numbered words are added until the remark reaches 400 characters, which no column on the
    // page can hold on one line.
    for (int i = 0; remark.size() < 400; ++i)
        remark += QStringLiteral("Zwischenbemerkung%1 ").arg(i);
    table.rows = {{"44001", "Müller, Jörg", "14:30", "1234.56", remark}, {"44002", "Ek, Bo", "", "0.01", "-"}};
    table.totalLabel = QStringLiteral("Total");
    const ReadTable read = readTable(printed(table));
    compareCells(read, table, false);
    // Every column except the remark fits and stays on one line.
    for (int column = 0; column < 4; ++column)
        QCOMPARE(read.rows.at(1).at(column).size(), 1);
    QVERIFY(read.rows.at(1).at(4).size() > 1);
    // Each wrapped line consists of whole numbered words only, so breaks fall between words.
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
    // 300 characters without a space give no point at which the text can break between words.
    table.rows[1][5] = QString(300, QLatin1Char('x'));
    const ReadTable read = readTable(printed(table));
    // 6 rows: the header, four data rows and the total line.
    QCOMPARE(read.rows.size(), 6);
    QCOMPARE(read.rows.at(2).at(5).size(), 1);
    // Read row 2 is table row 1. The read text being a prefix of the cell means the cut drops only
    // its end.
    QVERIFY(table.rows.at(1).at(5).startsWith(read.rows.at(2).at(5).first()));
    QVERIFY(read.rows.at(2).at(5).first().size() < 300);
    // Columns 0 to 4 of every data row read back whole; column 5 is left out because row 1's cell
    // is cut.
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
    // One to eight columns. Column 0 is never an amount, so the total label always has a column of
    // its own.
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
                // An integer part in [-100, 100000) with two-digit cents, for example "512.07".
                cells << QStringLiteral("%1.%2").arg(random.bounded(-100, 100000)).arg(random.bounded(100), 2, 10,
                                                                                        QLatin1Char('0'));
                continue;
            }
            QStringList cell;
            // Two draws in three give 0 to 3 words and one in three gives 0 to 59. Most cells are
            // therefore short, some are empty, and some are long enough to wrap.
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
        // The widest text decides the column's width. The second argument is true for the header
        // and total texts and false for body cells.
        double widest = PrintedPdf::textWidth(table.header.at(column), true);
        for (const QStringList &row : table.rows)
            widest = qMax(widest, PrintedPdf::textWidth(row.at(column), false));
        if (!table.totals().isEmpty())
            widest = qMax(widest, PrintedPdf::textWidth(table.totals().at(column), true));
        // Each column adds 8 points of padding to its widest text.
        wholeWidths += widest + 8;
    }
    const ReadTable read = readTable(printed(table));
    // One line per cell is required only when those widths fit into 842 - 2 * 36 = 770 points.
    compareCells(read, table, wholeWidths <= 842 - 2 * 36);
    QCOMPARE(qRound(read.right), 842 - 36);
}

void tst_DailyListPdf::everyScriptPrintsAsWritten_data()
{
    QTest::addColumn<bool>("singleLine");
    // The same tables are checked with wrapping and with single lines.
    QTest::newRow("cells wrap") << false;
    QTest::newRow("no text wrap") << true;
}

// Guests' names in Latin Extended, Greek, Cyrillic and Turkish, and a remark
// with dashes and typographic quotes, in a list and in a letter: a PDF
// reader finds each text as it was given, every glyph comes from an
// embedded font, and the pages render with their rules.
void tst_DailyListPdf::everyScriptPrintsAsWritten()
{
    QFETCH(bool, singleLine);
    const QStringList guests{"Dvořák, Antonín", "Wiśniewski, Łukasz", "Ólafsdóttir, Guðrún",
                             "Παπαδόπουλος, Γιώργος", "Иванов, Сергей", "Şahin, Ayşe Gül",
                             "王, 秀英", "山田, 花子", "김, 민준"};
    const QString remark = QStringLiteral("7 Uhr – Größe M, „Zimmer zum Hof“ — “late” ‘sí’ 10–12 €");
    DailyListTable table;
    table.title = QStringLiteral("Ankunftsliste 16.12.2026 – Çeşme İzmir");
    table.hostel = QStringLiteral("Gästehaus Žižkov");
    table.header = QStringList{"Res.-Nr.", "Gast", "Total", "Bemerkung"};
    table.amountColumns = {2};
    table.totalLabel = QStringLiteral("Summe");
    table.singleLine = singleLine;
    for (int i = 0; i < guests.size(); ++i)
        table.rows << QStringList{QString::number(44001 + i), guests.at(i), "12.50", remark};
    const ReadTable read = readTable(printed(table));
    // true: every cell, in either mode, must read back as one line.
    compareCells(read, table, true);
    const clPdfReader list(printed(table));
    // The first two lines on page 0 must be the title and then the hostel name.
    QCOMPARE(list.textLines(0).value(0), table.title);
    QCOMPARE(list.textLines(0).value(1), table.hostel);
    QVERIFY(!list.fonts().isEmpty());
    QVERIFY2(list.fontsNotEmbedded().isEmpty(), qPrintable(list.fontsNotEmbedded().join(QLatin1Char('\n'))));

    QStringList lines{QStringLiteral("Reservierung 44001"), remark};
    for (const QString &guest : guests)
        lines << QStringLiteral("Gast: ") + guest;
    // The letter goes through fromLines, a second printing path besides the table.
    const PrintedPdf letter = PrintedPdf::fromLines(QStringLiteral("Buchungsbestätigung – Şahin"), lines);
    QCOMPARE(letter.missingGlyphs, 0);
    const clPdfReader confirmation(letter.data);
    // Page 0 of the letter holds the title followed by every given line, in order and unchanged.
    QCOMPARE(confirmation.textLines(0), QStringList{QStringLiteral("Buchungsbestätigung – Şahin")} + lines);
    QVERIFY2(confirmation.fontsNotEmbedded().isEmpty(),
             qPrintable(confirmation.fontsNotEmbedded().join(QLatin1Char('\n'))));
    for (const QString &guest : guests)
        QVERIFY2(confirmation.plainText().contains(guest), qPrintable(guest));
}

// The count that the tests above rely on sees a character that no font
// holds.
void tst_DailyListPdf::aCharacterWithoutGlyphIsCounted()
{
    // U+0378 is unassigned in Unicode, so no font has a glyph for it. A and B around it print, and
    // exactly one miss is counted on both printing paths.
    QCOMPARE(PrintedPdf::fromLines(QStringLiteral("Gast"), {QStringLiteral("Name: A\u0378B")}).missingGlyphs, 1);
    DailyListTable table = paymentsTable(1);
    table.rows[0][2] = QStringLiteral("\u0378");
    QCOMPARE(PrintedPdf::fromTable(table).missingGlyphs, 1);
}

// No QApplication object is created for these tests.
QTEST_APPLESS_MAIN(tst_DailyListPdf)
#include "tst_dailylistpdf.moc"
