/*
 * Keeps one shared action text; each guard saves the outer text and restores it when destroyed, so
 * nesting unwinds.
 */
#include "clUserAction.h"

namespace {
QString &currentText()
{
    static QString text;
    return text;
}
} // namespace

clUserAction::clUserAction(const QString &text)
    : m_outer(currentText())
{
    currentText() = text;
}

clUserAction::~clUserAction()
{
    currentText() = m_outer;
}

QString clUserAction::current()
{
    return currentText();
}
