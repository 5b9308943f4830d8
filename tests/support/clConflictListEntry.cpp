#include "clConflictListEntry.h"

#include "DlgResolveConflicts.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QtTest>

void clConflictListEntry::open(const QString &title)
{
    DlgResolveConflicts dialog;
    auto *list = dialog.findChild<QAbstractItemView *>("listViewConflicts");
    list->setCurrentIndex(list->model()->index(dialog.entries().indexOf(title), 0));
    QTest::mouseClick(dialog.findChild<QPushButton *>("pushButtonOpen"), Qt::LeftButton);
}
