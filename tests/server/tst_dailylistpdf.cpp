#include "DailyListTable.h"
#include "SimplePdf.h"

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

private:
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

QTEST_APPLESS_MAIN(tst_DailyListPdf)
#include "tst_dailylistpdf.moc"
