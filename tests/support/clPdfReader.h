#pragma once

#include <QByteArray>
#include <QLineF>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// A text as a reader of the PDF sees it: the words that stand on one line
// close enough to read as one text, where they stand on which page. Lengths
// are points; y runs down from the top of the page.
struct clPlacedText
{
    int page = 0;
    double x = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    QString text;
    // The line of the page it stands on, counted from the top.
    int line = 0;
};

// A ruled table read back from its pages: rows lie between the horizontal
// rules, columns between the vertical ones; each page's repeated header is
// left out after the first.
struct clPdfTable
{
    // For each row (the header first) each column's texts, top to bottom.
    QVector<QVector<QVector<clPlacedText>>> rows;
    // The column edges from the table's left to its right, on each page.
    QVector<QVector<double>> pageEdges;

    const QVector<double> &edges() const { return pageEdges.last(); }
    QStringList cellTexts(int row, int column) const;
    // The row's cells, each its texts joined with blanks.
    QStringList rowTexts(int row) const;
};

// Reads back what a PDF document shows as its reader sees it: the texts
// that pdftotext extracts with their places, the ruled lines of the pages
// rendered by pdftoppm, and the fonts that pdffonts lists.
class clPdfReader
{
public:
    explicit clPdfReader(const QByteArray &pdf);

    int pageCount() const { return m_pageCount; }
    double pageWidth() const { return m_pageWidth; }
    const QVector<clPlacedText> &texts() const { return m_texts; }
    QVector<clPlacedText> textsOf(int page) const;
    // The page's texts from top to bottom, those of one line joined left to
    // right with " | ".
    QStringList textLines(int page) const;
    // All the text of the document as pdftotext gives it.
    QString plainText() const;
    // The fonts the document uses, and those of them that are not embedded
    // whole or have no map back to the characters.
    QStringList fonts() const;
    QStringList fontsNotEmbedded() const;
    // Straight lines drawn across the page, read from its picture.
    QVector<QLineF> rules(int page) const;
    clPdfTable table() const;

private:
    struct Picture
    {
        int width = 0;
        int height = 0;
        QByteArray grey;
        bool dark(int x, int y) const;
        bool shaded(int x, int y) const;
    };

    // Runs a poppler tool on the document in a folder of its own; the
    // tool's output files are named after outputName there.
    QByteArray run(const QString &program, const QStringList &options, const QString &outputName = QString(),
                   QMap<QString, QByteArray> *outputFiles = nullptr) const;
    void readWords(const QString &bbox);
    void readPictures() const;
    static Picture picture(const QByteArray &pgm);
    static QVector<QLineF> rulesAlong(const Picture &picture, bool across, int least,
                                      const std::function<bool(const QPair<int, int> &)> &accepted);
    static double shadedTop(const Picture &picture);

    QByteArray m_pdf;
    QVector<clPlacedText> m_texts;
    int m_pageCount = 0;
    double m_pageWidth = 0;
    mutable bool m_picturesRead = false;
    mutable QMap<int, QVector<QLineF>> m_rules;
    mutable QMap<int, double> m_tableTops;
};
