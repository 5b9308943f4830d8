#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QWidget;

// The choice window (keep this version, take the other, back) as the desk
// meets it: while act runs, every question is shown as the program's own
// window. The first choice window that opens is read, saved as name.png in
// SELVARIN_LOOK_DIR when that is set, looked at by inspect when given, and
// answered with key (and Escape after it when it stays open):
//
//     const clShownChoice shown = clShownChoice::whileRunning([&] { save(); }, "save-en");
//     QVERIFY(shown.wasShown());
//     QCOMPARE(shown.title, DlgRecordChanges::tr("Stored at this station"));
class clShownChoice
{
public:
    static clShownChoice whileRunning(const std::function<void()> &act, const QString &name,
                                      Qt::Key key = Qt::Key_Escape,
                                      const std::function<void(QWidget *)> &inspect = {});

    bool wasShown() const { return !headers.isEmpty(); }
    // The title, the labels, the buttons and the column headers.
    QStringList texts() const { return QStringList{title} + labels + buttons + headers; }
    // The table's row whose column holds text; empty when none does.
    QStringList rowWith(int column, const QString &text) const;

    QString title;
    QStringList labels;
    QStringList buttons;
    QStringList headers;
    QList<QStringList> rows;

private:
    void read(const QWidget *window);
};
