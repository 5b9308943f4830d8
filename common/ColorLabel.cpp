/*
 * Draws a legend entry as a row of 10-pixel colour swatches inside a black box (darker, then main,
 * then lighter), followed by the label's text. setEntry stores the colours and repaints;
 * swatchCount, boxWidth and textX derive the layout that both paintEvent and sizeHint use.
 */
#include "ColorLabel.h"

#include <QPainter>
#include <QVector>

namespace {
const int swatchStep = 11;
}

ColorLabel::ColorLabel(QWidget *parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ColorLabel::setEntry(const QString &text, const QColor &color, bool hasDarker,
                          const QColor &darker, bool hasLighter, const QColor &lighter)
{
    setText(text);
    m_color = color;
    m_hasDarker = hasDarker;
    // Without the flag the old darker colour stays stored but is not painted.
    if (hasDarker)
        m_darker = darker;
    m_hasLighter = hasLighter;
    if (hasLighter)
        m_lighter = lighter;
    update();
}

int ColorLabel::swatchCount() const
{
    return 1 + int(m_hasDarker) + int(m_hasLighter);
}

int ColorLabel::boxWidth() const
{
    // Each swatch takes 10 pixels plus 1 of black; with darker and lighter: 3 swatches, box 34
    // wide, text at x 40.
    return swatchStep * swatchCount() + 1;
}

int ColorLabel::textX() const
{
    return boxWidth() + 6;
}

void ColorLabel::paintEvent(QPaintEvent *)
{
    QVector<QColor> swatches;
    if (m_hasDarker)
        swatches << m_darker;
    swatches << m_color;
    if (m_hasLighter)
        swatches << m_lighter;

    QPainter painter(this);
    painter.fillRect(1, 1, boxWidth(), 12, Qt::black);
    painter.setPen(Qt::black);
    for (int i = 0; i < swatches.size(); ++i)
        painter.fillRect(swatchStep * i + 2, 2, 10, 10, swatches.at(i));
    painter.setFont(font());
    painter.drawText(QRect(textX(), 0, width() - textX(), height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// The swatches and the whole text, a line of the font high.
QSize ColorLabel::sizeHint() const
{
    // At least 14 high so the 12-pixel box drawn from y 1 fits.
    return QSize(textX() + fontMetrics().horizontalAdvance(text()) + 2, qMax(14, fontMetrics().height() + 2));
}

QSize ColorLabel::minimumSizeHint() const
{
    return sizeHint();
}
