/*
 * Draws up to three grey cells, each 100 pixels wide with black between them, in a black frame,
 * with each cell's text cut short to fit. The first and third cells appear only when their text is
 * not empty; the second always does. cellTexts gives the cell list that both frameWidth and
 * paintEvent use.
 */
#include "ColorLegend.h"

#include <QPainter>

namespace {
const int cellStep = 101;
const int minimumCellHeight = 12;
}

ColorLegend::ColorLegend(const QString &first, const QString &second, const QString &third,
                         QWidget *parent)
    : QLabel(parent)
    , m_hasFirst(!first.isEmpty())
    , m_hasThird(!third.isEmpty())
    , m_first(first)
    , m_second(second)
    , m_third(third)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QStringList ColorLegend::cellTexts() const
{
    QStringList texts;
    if (m_hasFirst)
        texts << m_first;
    texts << m_second;
    if (m_hasThird)
        texts << m_third;
    return texts;
}

int ColorLegend::frameWidth() const
{
    // Three cells give 304 pixels: 101 for each cell and 1 for the frame's right edge.
    return cellStep * cellTexts().size() + 1;
}

// Tall enough for a line of the font inside the cells.
QSize ColorLegend::sizeHint() const
{
    return QSize(frameWidth() + 2, fontMetrics().height() + 6);
}

QSize ColorLegend::minimumSizeHint() const
{
    return sizeHint();
}

void ColorLegend::paintEvent(QPaintEvent *)
{
    const QStringList texts = cellTexts();
    // Cells grow with the widget's height but are never less than 12 pixels high.
    const int cellHeight = qMax(minimumCellHeight, height() - 4);
    QPainter painter(this);
    painter.fillRect(1, 1, frameWidth(), cellHeight + 2, Qt::black);
    painter.setPen(Qt::black);
    painter.setFont(font());
    for (int i = 0; i < texts.size(); ++i) {
        const QRect cell(cellStep * i + 2, 2, cellStep - 1, cellHeight);
        painter.fillRect(cell, Qt::gray);
        // Keeps 2 pixels of grey on each side, so the text is cut at 96 pixels.
        const QRect text = cell.adjusted(2, 0, -2, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(texts.at(i), Qt::ElideRight, text.width()));
    }
}
