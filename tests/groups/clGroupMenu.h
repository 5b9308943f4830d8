#pragma once

#include "DlgGroupingReservationBase.h"
#include "ReservationGroupModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QtTest>

// The entry of a member's menu in the group dialog's table, as the user
// right-clicks the member and chooses it; the menu is closed when the
// entry is not offered.
class clGroupMenu
{
public:
    static void choose(DlgGroupingReservationBase *dialog, int resNr, const QString &entry)
    {
        QTimer::singleShot(0, dialog, [entry] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions()) {
                if (action->text() == entry && action->isEnabled()) {
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                    return;
                }
            }
            menu->close();
        });
        QTableView *table = dialog->tableViewReservationGroup();
        const QPoint position = table->visualRect(dialog->groupModel()->indexOfResNr(resNr)).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, position, table->viewport()->mapToGlobal(position));
        QApplication::sendEvent(table->viewport(), &click);
    }
};
