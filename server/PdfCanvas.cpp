/*
 * Draws PDF pages with cairo into an in-memory byte array, laying out each text with pango. The
 * constructor builds the surface, then the cairo context on it, then the pango context from that;
 * the destructor releases them in reverse order. Widths are measured with the same layouts used
 * for drawing and cached by size, weight and text. finish comes last: it closes the surface and
 * returns the collected bytes.
 */
#include "PdfCanvas.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <memory>

namespace server {

namespace {
const char fontFamily[] = "DejaVu Sans";
const double lineWidth = 0.75;

// cairo's write callback: each chunk of PDF output is appended to the QByteArray passed as the
// closure, and success is reported so cairo keeps writing.
cairo_status_t appendTo(void *pdf, const unsigned char *data, unsigned int length)
{
    static_cast<QByteArray *>(pdf)->append(reinterpret_cast<const char *>(data), int(length));
    return CAIRO_STATUS_SUCCESS;
}

// Releases a pango layout when its holder leaves scope, so units and text do not leak the layouts
// they create.
struct LayoutRelease
{
    void operator()(PangoLayout *layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutRelease>;
} // namespace

PdfCanvas::PdfCanvas(double pageWidth, double pageHeight)
    : m_surface(cairo_pdf_surface_create_for_stream(appendTo, &m_pdf, pageWidth, pageHeight))
    , m_cairo(cairo_create(m_surface))
    , m_context(pango_cairo_create_context(m_cairo))
{
    // Glyphs stand where their advances put them, not on whole points: a
    // text measured is as wide as the same text drawn, and small print reads
    // evenly.
    pango_context_set_round_glyph_positions(m_context, FALSE);
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, "selvarin-server");
    cairo_set_line_width(m_cairo, lineWidth);
}

PdfCanvas::~PdfCanvas()
{
    // Reverse order of creation: the pango context, then the cairo context, then the surface they
    // draw on.
    g_object_unref(m_context);
    cairo_destroy(m_cairo);
    cairo_surface_destroy(m_surface);
}

PangoLayout *PdfCanvas::newLayout(const QString &text, double size, bool bold) const
{
    PangoLayout *layout = pango_layout_new(m_context);
    PangoFontDescription *font = pango_font_description_new();
    pango_font_description_set_family_static(font, fontFamily);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // The absolute size is in device units (points on this surface), scaled to pango units.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so it can be freed here.
    pango_font_description_free(font);
    const QByteArray utf8 = text.toUtf8();
    pango_layout_set_text(layout, utf8.constData(), utf8.size());
    return layout;
}

int PdfCanvas::units(const QString &text, double size, bool bold) const
{
    // Example: 9-point bold "Total" gives the key "9bTotal"; the size prefix and weight letter
    // keep the same text at other sizes or weights apart.
    const QString key = QString::number(size) + (bold ? QLatin1Char('b') : QLatin1Char('n')) + text;
    const auto known = m_widths.constFind(key);
    if (known != m_widths.constEnd())
        return known.value();
    const Layout layout(newLayout(text, size, bold));
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    m_widths.insert(key, logical.width);
    return logical.width;
}

void PdfCanvas::text(double x, double y, const QString &text, double size, bool bold)
{
    const Layout layout(newLayout(text, size, bold));
    cairo_set_source_rgb(m_cairo, 0, 0, 0);
    // Pango draws from the layout's top-left corner, so the baseline offset is subtracted to put
    // the baseline at y.
    cairo_move_to(m_cairo, x, y - double(pango_layout_get_baseline(layout.get())) / PANGO_SCALE);
    pango_cairo_show_layout(m_cairo, layout.get());
    // Counted only for texts drawn, not for texts merely measured by units.
    m_missingGlyphs += pango_layout_get_unknown_glyphs_count(layout.get());
}

void PdfCanvas::line(double x1, double y1, double x2, double y2, double grey)
{
    cairo_set_source_rgb(m_cairo, grey, grey, grey);
    cairo_move_to(m_cairo, x1, y1);
    cairo_line_to(m_cairo, x2, y2);
    cairo_stroke(m_cairo);
}

void PdfCanvas::fill(double x, double y, double width, double height, double grey)
{
    cairo_set_source_rgb(m_cairo, grey, grey, grey);
    cairo_rectangle(m_cairo, x, y, width, height);
    cairo_fill(m_cairo);
}

void PdfCanvas::nextPage()
{
    // Ends the current page; later drawing goes onto a new page.
    cairo_show_page(m_cairo);
}

QByteArray PdfCanvas::finish()
{
    cairo_surface_finish(m_surface);
    // Any error status discards the bytes, so callers get an empty array rather than a partial
    // PDF.
    return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS ? m_pdf : QByteArray();
}

} // namespace server
