/*
 * A QAction that carries the view number given at construction.
 */
#include "clViewAction.h"

clViewAction::clViewAction(const QString &text, int viewNumber, QObject *parent)
    : QAction(text, parent)
    , m_viewNumber(viewNumber)
{
}
