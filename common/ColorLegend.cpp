#include "ColorLegend.h"

#include <QPainter>

namespace {
const int cellStep = 101;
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
    return cellStep * cellTexts().size() + 1;
}

void ColorLegend::paintEvent(QPaintEvent *)
{
    const QStringList texts = cellTexts();
    QPainter painter(this);
    painter.fillRect(1, 1, frameWidth(), 14, Qt::black);
    painter.setPen(Qt::black);
    painter.setFont(font());
    for (int i = 0; i < texts.size(); ++i) {
        painter.fillRect(cellStep * i + 2, 2, 100, 12, Qt::gray);
        painter.drawText(cellStep * i + 4, height() - 3, texts.at(i));
    }
}
