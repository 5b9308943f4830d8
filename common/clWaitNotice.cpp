#include "clWaitNotice.h"

#include "clUserAction.h"
#include "moCommon.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const int noticeTickMs = 1000;
}

clWaitNotice::clWaitNotice()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("clWaitNotice"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(tr("Please wait"));
    auto *busy = new QProgressBar(this);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    // The window follows its text, which grows by a line when the wait's
    // action is named.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_label);
    layout->addWidget(busy);
    m_ticker.setInterval(noticeTickMs);
    connect(&m_ticker, &QTimer::timeout, this, &clWaitNotice::updateText);
    m_ticker.start();
}

void clWaitNotice::setWait(const QString &what, int timeoutMs, const QElapsedTimer &started)
{
    m_what = what;
    m_timeoutMs = timeoutMs;
    m_started = started;
    updateText();
}

QString clWaitNotice::withAction(const QString &what)
{
    const QString action = clUserAction::current();
    return action.isEmpty() ? what : tr("WaitFor %1").arg(action) + QLatin1Char('\n') + what;
}

QString clWaitNotice::text() const
{
    return m_label->text();
}

void clWaitNotice::updateText()
{
    const qint64 seconds = m_started.isValid() ? m_started.elapsed() / 1000 : 0;
    QString text = m_what + QLatin1Char('\n');
    if (m_timeoutMs > 0)
        text += tr("Waiting for %1 s (time-out after %2 s per attempt)")
                    .arg(seconds)
                    .arg((m_timeoutMs + 999) / 1000);
    else
        text += tr("Waiting for %1 s").arg(seconds);
    m_label->setText(text);
}

void clWaitNotice::standOver(QWidget *window)
{
    m_over = window != this ? window : nullptr;
}

// Over the window the user worked in when the wait began, as asked for
// before: when the notice shows, the platform may have made it the active
// window itself. Without one, over the screen's middle.
void clWaitNotice::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    adjustSize();
    QRect over = m_over && m_over->isVisible() ? m_over->frameGeometry() : QRect();
    if (!over.isValid() && QGuiApplication::primaryScreen())
        over = QGuiApplication::primaryScreen()->availableGeometry();
    move(over.center() - rect().center());
    moCommon::keepOnScreen(this);
}
