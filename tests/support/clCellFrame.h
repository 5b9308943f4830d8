#pragma once

#include "ReservationViewItemDelegate.h"

#include <QImage>
#include <QRect>

// Whether a picture of the occupancy grid shows the current cell's frame
// around a cell: dark on its top and left edge, light just inside.
inline bool hasCurrentCellFrame(const QImage &picture, const QRect &cell)
{
    const QPoint top(cell.center().x(), cell.top());
    const QPoint left(cell.left(), cell.center().y());
    return picture.pixelColor(top) == ReservationViewItemDelegate::currentFrameOuter()
        && picture.pixelColor(left) == ReservationViewItemDelegate::currentFrameOuter()
        && picture.pixelColor(top + QPoint(0, 1)) == ReservationViewItemDelegate::currentFrameInner();
}

// The grid's cells as painted now.
inline QImage gridPicture(QWidget *viewport)
{
    QImage picture(viewport->size(), QImage::Format_ARGB32);
    viewport->render(&picture);
    return picture;
}
