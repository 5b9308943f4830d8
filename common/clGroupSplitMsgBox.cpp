/*
 * Builds the Group, Split and Cancel box and turns the button clicked into 1, 2 or 0.
 * askGroupOrSplit packs the question into a clMessageQuestion and hands it to answerInGuiThread.
 * There an installed provider answers it, or the box is built in the GUI thread, placed over the
 * active window and run modally.
 */
#include "clGroupSplitMsgBox.h"

#include "clMessageQuestion.h"
#include "clMsgBox.h"

#include <QPushButton>

clGroupSplitMsgBox::clGroupSplitMsgBox(const QString &text, int icon, const QString &title,
                                       int flags)
{
    // Flags set later would take the focus off the default button.
    m_box.setWindowFlags(m_box.windowFlags() | Qt::WindowStaysOnTopHint);
    m_box.setText(text);
    wrapMessageBoxLabel(m_box);
    m_box.setWindowTitle(title);
    m_box.setIcon(static_cast<QMessageBox::Icon>(icon));
    // Bit 1 adds Group and bit 2 adds Split; with flags 0 only Cancel is offered and the answer is
    // always 0.
    if (flags & 1)
        m_groupButton = m_box.addButton(tr("Group"), QMessageBox::AcceptRole);
    if (flags & 2)
        m_splitButton = m_box.addButton(tr("Split"), QMessageBox::ActionRole);
    // Grouping and splitting both change reservations: Cancel is the
    // default and Escape's answer.
    QPushButton *cancel = m_box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    m_box.setDefaultButton(cancel);
    m_box.setEscapeButton(cancel);
}

int clGroupSplitMsgBox::answer() const
{
    const QAbstractButton *clicked = m_box.clickedButton();
    // A button that was not offered stays null, so the null test keeps a missing click from
    // matching it; Cancel and Escape both end at 0.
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
    // An empty title is replaced by the program's default title.
    question.title = title.isEmpty() ? clGroupSplitMsgBox::defaultTitle() : title;
    question.groupSplitFlags = flags;
    // An undelivered call answers 0, the same as Cancel.
    return answerInGuiThread(question, 0, [&question] {
        clGroupSplitMsgBox message(question.text, question.icon, question.title,
                                   question.groupSplitFlags);
        placeOverActiveWindow(message.box());
        message.box().exec();
        return message.answer();
    });
}
