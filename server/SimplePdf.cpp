#include "SimplePdf.h"

#include <QVector>

namespace server {

namespace {
const int pageHeight = 842;
const int leftMargin = 56;
const int topLine = 780;
const int lineStep = 16;
const int maxLines = 44;
} // namespace

QByteArray SimplePdf::escaped(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort code = c.unicode();
        const char byte = code < 0x20 || code > 0xff ? '?' : char(code);
        if (byte == '(' || byte == ')' || byte == '\\')
            out += '\\';
        out += byte;
    }
    return out;
}

QByteArray SimplePdf::fromLines(const QString &title, const QStringList &lines)
{
    QByteArray content = "BT\n/F2 16 Tf\n" + QByteArray::number(leftMargin) + ' '
                         + QByteArray::number(topLine) + " Td\n(" + escaped(title) + ") Tj\n/F1 11 Tf\n";
    for (int i = 0; i < lines.size() && i < maxLines; ++i)
        content += "0 -" + QByteArray::number(lineStep) + " Td\n(" + escaped(lines.at(i)) + ") Tj\n";
    content += "ET\n";

    const QVector<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 " + QByteArray::number(pageHeight)
            + "] /Resources << /Font << /F1 4 0 R /F2 5 0 R >> >> /Contents 6 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
            + "endstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QVector<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const int xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1)
           + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace server
