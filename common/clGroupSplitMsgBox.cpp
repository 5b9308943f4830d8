#include "clGroupSplitMsgBox.h"

#include "clMessageQuestion.h"
#include "clMsgBox.h"

#include <QPushButton>

clGroupSplitMsgBox::clGroupSplitMsgBox(const QString &text, int icon, const QString &title,
                                       int flags)
{
    m_box.setText(text);
    wrapMessageBoxLabel(m_box);
    m_box.setWindowTitle(title);
    m_box.setIcon(static_cast<QMessageBox::Icon>(icon));
    if (flags & 1)
        m_groupButton = m_box.addButton(tr("Group"), QMessageBox::AcceptRole);
    if (flags & 2)
        m_splitButton = m_box.addButton(tr("Split"), QMessageBox::ActionRole);
    m_box.addButton(tr("Cancel"), QMessageBox::RejectRole);
}

int clGroupSplitMsgBox::answer() const
{
    const QAbstractButton *clicked = m_box.clickedButton();
    if (clicked && clicked == m_groupButton)
        return 1;
    if (clicked && clicked == m_splitButton)
        return 2;
    return 0;
}

QString clGroupSplitMsgBox::defaultTitle()
{
    return tr("Veyo.Larch-Duvuvud Message");
}

int askGroupOrSplit(const QString &text, int icon, const QString &title, int flags)
{
    clMessageQuestion question;
    question.text = text;
    question.icon = icon;
    question.title = title.isEmpty() ? clGroupSplitMsgBox::defaultTitle() : title;
    question.groupSplitFlags = flags;
    return answerInGuiThread(question, 0, [&question] {
        clGroupSplitMsgBox message(question.text, question.icon, question.title,
                                   question.groupSplitFlags);
        QMessageBox &box = message.box();
        box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
        box.exec();
        return message.answer();
    });
}
