#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>

class QPushButton;

// The question whether a reservation of another group is to be grouped or
// split, with its own Group, Split and Cancel buttons.
class clGroupSplitMsgBox : public QObject
{
    Q_OBJECT

public:
    clGroupSplitMsgBox(const QString &text, int icon, const QString &title, int flags);

    QMessageBox &box() { return m_box; }
    int answer() const;
    static QString defaultTitle();

private:
    QMessageBox m_box;
    QPushButton *m_groupButton = nullptr;
    QPushButton *m_splitButton = nullptr;
};

// flags: 1 offers Group, 2 offers Split, 3 both; Cancel is always there.
// Returns 1 for Group, 2 for Split, 0 otherwise. Any thread may call it.
int askGroupOrSplit(const QString &text, int icon, const QString &title, int flags);
