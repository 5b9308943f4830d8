#include "clWaitNotice.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
const int tickMs = 1000;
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
    layout->addWidget(m_label);
    layout->addWidget(busy);
    m_ticker.setInterval(tickMs);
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

// The notice stands over the window the user works in (it takes no focus,
// so that window is still the active one), or in the screen's middle.
void clWaitNotice::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    adjustSize();
    const QWidget *active = QApplication::activeWindow();
    QRect over = active && active != this ? active->frameGeometry() : QRect();
    if (!over.isValid() && QGuiApplication::primaryScreen())
        over = QGuiApplication::primaryScreen()->availableGeometry();
    move(over.center() - rect().center());
}
