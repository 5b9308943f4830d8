#pragma once

#include <QAction>

// A menu action that stands for one stored grid view (1 to 18).
class clViewAction : public QAction
{
    Q_OBJECT

public:
    clViewAction(const QString &text, int viewNumber, QObject *parent = nullptr);

    int viewNumber() const { return m_viewNumber; }

private:
    int m_viewNumber;
};
