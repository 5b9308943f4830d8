#include "clMsgBox.h"

#include "clMessageQuestion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

void setButtonText(QMessageBox &box, QMessageBox::StandardButton which, const QString &text)
{
    if (QAbstractButton *button = box.button(which))
        button->setText(text);
}

// The title bar's icon and its three buttons beside the title.
const int titleBarControls = 120;

// A window manager cuts a title wider than its window: the box is at least
// as wide as its title, in the bold type title bars use, with the bar's
// controls beside it.
void fitTitle(QMessageBox &box)
{
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int needed = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + titleBarControls;
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

} // namespace

void wrapMessageBoxLabel(QMessageBox &box)
{
    if (QLabel *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        label->setWordWrap(true);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
}

clMsgBox::clMsgBox(const QString &text, int icon, QMessageBox::StandardButtons buttons,
                   const QString &title, int defaultButton, int escapeButton)
{
    // Flags set later would take the focus off the default button, so
    // that Enter or Space would press the first button instead.
    m_box.setWindowFlags(m_box.windowFlags() | Qt::WindowStaysOnTopHint);
    // Messages carry server replies and names the user typed: markup in them
    // must show as typed, never load an image or link.
    m_box.setTextFormat(Qt::PlainText);
    m_box.setText(text);
    wrapMessageBoxLabel(m_box);
    m_box.setWindowTitle(title);
    m_box.setStandardButtons(buttons);
    m_box.setIcon(static_cast<QMessageBox::Icon>(icon));
    m_box.setDefaultButton(static_cast<QMessageBox::StandardButton>(defaultButton));
    if (escapeButton != 0)
        m_box.setEscapeButton(static_cast<QMessageBox::StandardButton>(escapeButton));
    setButtonText(m_box, QMessageBox::Ok, tr("Ok"));
    setButtonText(m_box, QMessageBox::Cancel, tr("Cancel"));
    setButtonText(m_box, QMessageBox::Yes, tr("Yes"));
    setButtonText(m_box, QMessageBox::No, tr("No"));
    setButtonText(m_box, QMessageBox::Discard, tr("Discard"));
    fitTitle(m_box);
}

namespace {

void centreOver(QWidget &box, const QWidget &over, const QSize &size)
{
    QRect placed(QPoint(), size);
    placed.moveCenter(over.frameGeometry().center());
    if (const QScreen *screen = over.screen()) {
        const QRect area = screen->availableGeometry();
        placed.moveLeft(qMax(area.left(), qMin(placed.left(), area.right() + 1 - placed.width())));
        placed.moveTop(qMax(area.top(), qMin(placed.top(), area.bottom() + 1 - placed.height())));
    }
    box.move(placed.topLeft());
}

} // namespace

void placeOverActiveWindow(QMessageBox &box)
{
    QWidget *active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    if (!active || !active->isVisible() || active == &box)
        return;
    // A message box sets its final size only as it is shown: placed by its
    // size hint first, it is centred again on its real frame once shown.
    centreOver(box, *active, box.sizeHint());
    const QPointer<QWidget> over(active);
    QTimer::singleShot(0, &box, [&box, over] {
        if (over && box.isVisible())
            centreOver(box, *over, box.frameGeometry().size());
    });
}

QString clMsgBox::defaultTitle()
{
    return tr("Veyo.Larch-Duvuvud Message");
}

namespace {

int ask(const clMessageQuestion &question, int undelivered)
{
    return answerInGuiThread(question, undelivered, [&question] {
        clMsgBox message(question.text, question.icon, question.buttons, question.title,
                         question.defaultButton, question.escapeButton);
        placeOverActiveWindow(message.box());
        return message.box().exec();
    });
}

// A question that names no default offers the answer that changes nothing:
// Cancel, or No where there is no Cancel.
int keepingButton(QMessageBox::StandardButtons buttons)
{
    if (buttons & QMessageBox::Cancel)
        return QMessageBox::Cancel;
    if (buttons & QMessageBox::No)
        return QMessageBox::No;
    return 0;
}

// Escape gives the default answer: left to the box's button roles, it would
// give No where Yes is the default that keeps.
clMessageQuestion questionOf(const QString &text, int icon, QMessageBox::StandardButtons buttons,
                             const QString &title, int defaultButton)
{
    clMessageQuestion question;
    question.text = text;
    question.icon = icon;
    question.buttons = buttons;
    question.title = title.isEmpty() ? clMsgBox::defaultTitle() : title;
    question.defaultButton = defaultButton != 0 ? defaultButton : keepingButton(buttons);
    question.escapeButton = question.defaultButton;
    return question;
}

} // namespace

int showMessage(const QString &text, int icon, QMessageBox::StandardButtons buttons,
                const QString &title, int defaultButton)
{
    return ask(questionOf(text, icon, buttons, title, defaultButton), -1);
}

int askKeeping(const QString &text, QMessageBox::StandardButtons buttons,
               QMessageBox::StandardButton keep, const QString &title, int icon)
{
    return ask(questionOf(text, icon, buttons | keep, title, keep), keep);
}

bool confirmChange(const QString &text, const QString &title, QMessageBox::StandardButton change,
                   QMessageBox::StandardButton keep, int icon)
{
    return askKeeping(text, change | keep, keep, title, icon) == change;
}
