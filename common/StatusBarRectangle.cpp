/*
 * A label that paints its own band: a rectangle of m_color, m_width pixels wide from the left
 * edge, with m_text drawn in black near the bottom.
 */
#include "StatusBarRectangle.h"

#include <QPainter>

StatusBarRectangle::StatusBarRectangle(const QString &text, int width, const QColor &color,
                                       QWidget *parent)
    : QLabel(parent)
    , m_text(text)
    , m_width(width)
    , m_color(color)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void StatusBarRectangle::setValue(int width)
{
    // Each setter stores its value and calls update, so the next paint shows the new width or
    // text.
    m_width = width;
    update();
}

void StatusBarRectangle::setBandText(const QString &text)
{
    m_text = text;
    update();
}

void StatusBarRectangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(0, 0, m_width, 100, m_color);
    painter.setPen(Qt::black);
    painter.drawText(100, height() - 3, m_text);
}
