#pragma once

#include <QAction>

// An entry of the grid's context menu. Entries that stand for a numbered item
// (a document or mail template row) carry that item's number; all others
// keep 0.
class clContextAction : public QAction
{
    Q_OBJECT

public:
    clContextAction(const QString &text, QObject *parent = nullptr);

    int identifier() const { return m_identifier; }
    void setIdentifier(int identifier) { m_identifier = identifier; }

private:
    int m_identifier = 0;
};
