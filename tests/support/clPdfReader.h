#pragma once

#include <QByteArray>
#include <QLineF>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// A text as a reader of the PDF sees it: where it stands on which page, in
// which font.
struct clPlacedText
{
    int page = 0;
    double x = 0;
    double y = 0;
    double size = 0;
    bool bold = false;
    QString text;
};

// A ruled table read back from its pages: rows lie between the horizontal
// rules, columns between the vertical ones; each page's repeated header is
// left out after the first.
struct clPdfTable
{
    // For each row (the header first) each column's texts, top to bottom.
    QVector<QVector<QVector<clPlacedText>>> rows;
    // The column edges from the table's left to its right.
    QVector<double> edges;

    QStringList cellTexts(int row, int column) const;
    // The row's cells, each its texts joined with blanks.
    QStringList rowTexts(int row) const;
};

// Reads back what the local booking server's PDF documents show: the texts
// placed on each page and the ruled lines, from the uncompressed content
// streams of the pages in the order of the page tree.
class clPdfReader
{
public:
    explicit clPdfReader(const QByteArray &pdf);

    int pageCount() const { return m_pageCount; }
    double pageWidth() const { return m_pageWidth; }
    const QVector<clPlacedText> &texts() const { return m_texts; }
    QVector<clPlacedText> textsOf(int page) const;
    QStringList textLines(int page) const;
    // Straight lines stroked on the page.
    QVector<QLineF> rules(int page) const;
    // The table of the texts in the given font size.
    clPdfTable table(double fontSize) const;

private:
    void readPage(int page, const QByteArray &pageObject);
    void readContent(int page, const QByteArray &content, const QMap<QByteArray, bool> &boldFonts);
    QByteArray object(int number) const;

    QMap<int, QByteArray> m_objects;
    QVector<clPlacedText> m_texts;
    QMap<int, QVector<QLineF>> m_rules;
    int m_pageCount = 0;
    double m_pageWidth = 0;
};
