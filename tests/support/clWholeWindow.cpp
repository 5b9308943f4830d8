/*
 * Finds what a shown window or table cuts off, for layout checks. Each function walks the widgets
 * or cells, collects a name for each one that does not fit, and returns an empty list when all
 * fit.
 */
#include "clWholeWindow.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStyle>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>

QStringList cutPartsOf(const QWidget *window)
{
    QStringList cut;
    for (const QWidget *child : window->findChildren<QWidget *>()) {
        if (!child->isVisible() || child->isWindow())
            continue;
        // The child's corner is mapped into window coordinates, so a nested child is measured
        // against the window's rect and not against its own parent.
        const QRect placed(child->mapTo(window, QPoint(0, 0)), child->size());
        const bool outside = !window->rect().contains(placed);
        const bool squeezed = child->height() < child->minimumSizeHint().height();
        if (outside || squeezed)
            cut << (child->objectName().isEmpty() ? QString::fromLatin1(child->metaObject()->className())
                                                 : child->objectName());
    }
    return cut;
}

QStringList cutCellsOf(const QTableWidget *table)
{
    QStringList cut;
    // Room the cell needs besides the text: the focus frame's horizontal margin plus one, counted
    // on both sides. A metric of 2 gives 2 * (2 + 1) = 6 pixels added to each word.
    const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            if (!item)
                continue;
            const QFontMetrics metrics(item->font());
            // The text is split at whitespace and each word is measured alone, so a long text that
            // can wrap between words is not reported.
            const QStringList words = item->text().split(QRegularExpression(QStringLiteral("\\s+")));
            const bool wordCut = std::any_of(words.cbegin(), words.cend(), [&](const QString &word) {
                return metrics.horizontalAdvance(word) + margin > table->columnWidth(column);
            });
            if (wordCut)
                cut << QStringLiteral("%1, %2: %3").arg(row).arg(column).arg(item->text());
        }
    }
    return cut;
}
