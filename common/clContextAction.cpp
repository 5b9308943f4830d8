/*
 * A QAction that carries an integer identifier, which starts at zero.
 */
#include "clContextAction.h"

clContextAction::clContextAction(const QString &text, QObject *parent)
    : QAction(text, parent)
{
}
