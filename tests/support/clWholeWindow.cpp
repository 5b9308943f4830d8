#include "clWholeWindow.h"

#include <QWidget>

QStringList cutPartsOf(const QWidget *window)
{
    QStringList cut;
    for (const QWidget *child : window->findChildren<QWidget *>()) {
        if (!child->isVisible() || child->isWindow())
            continue;
        const QRect placed(child->mapTo(window, QPoint(0, 0)), child->size());
        const bool outside = !window->rect().contains(placed);
        const bool squeezed = child->height() < child->minimumSizeHint().height();
        if (outside || squeezed)
            cut << (child->objectName().isEmpty() ? QString::fromLatin1(child->metaObject()->className())
                                                 : child->objectName());
    }
    return cut;
}
