#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

struct _cairo;
struct _cairo_surface;
struct _PangoContext;
struct _PangoLayout;

namespace server {

// The pages of a PDF document, drawn with cairo; texts are laid out by pango
// in DejaVu Sans (other installed fonts stand in for characters it lacks), so
// every script is shaped and printed as written, the fonts are embedded, and
// a reader's search or pdftotext finds the text as it was stored.
// Lengths are points; y runs down from the top of the page.
class PdfCanvas
{
public:
    PdfCanvas(double pageWidth, double pageHeight);
    ~PdfCanvas();
    PdfCanvas(const PdfCanvas &) = delete;
    PdfCanvas &operator=(const PdfCanvas &) = delete;

    // The width of a text on one line in pango units (1/1024 point); drawn,
    // it takes exactly this width.
    int units(const QString &text, double size, bool bold) const;
    // One line of text with its baseline at y.
    void text(double x, double y, const QString &text, double size, bool bold);
    void line(double x1, double y1, double x2, double y2, double grey);
    void fill(double x, double y, double width, double height, double grey);
    void nextPage();
    // Characters drawn so far for which no installed font has a glyph.
    int missingGlyphs() const { return m_missingGlyphs; }
    // Ends the document; empty when cairo could not write it.
    QByteArray finish();

private:
    _PangoLayout *newLayout(const QString &text, double size, bool bold) const;

    QByteArray m_pdf;
    _cairo_surface *m_surface;
    _cairo *m_cairo;
    _PangoContext *m_context;
    int m_missingGlyphs = 0;
    mutable QHash<QString, int> m_widths;
};

} // namespace server
