#include "DlgDebug.h"
#include "ui_DlgDebug.h"

#include "clMutexGuard.h"
#include "moCommon.h"

#include <QCloseEvent>

DlgDebug::DlgDebug(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgDebug)
{
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint);
    ui->setupUi(this);
    // Queued even from the GUI thread: the log writer emits while it holds
    // the log mutex, and anything the append triggers may log again.
    connect(this, &DlgDebug::signalAddText, this, &DlgDebug::on_appendText,
            Qt::QueuedConnection);
    restoreWindowGeometry(this);
}

DlgDebug::~DlgDebug()
{
    delete ui;
}

void DlgDebug::addText(const QString &text)
{
    emit signalAddText(text);
}

QString DlgDebug::text() const
{
    return ui->textEditDebug->toPlainText();
}

void DlgDebug::on_pushButtonClear_clicked()
{
    ui->textEditDebug->clear();
}

void DlgDebug::on_appendText(const QString &text)
{
    // A line queued just before the switch went off must not bring the
    // window back.
    if (!moCommon::instance()->isDebug())
        return;
    clMutexGuard guard(&m_mutex);
    ui->textEditDebug->append(text);
    ui->textEditDebug->repaint();
    show();
}

void DlgDebug::on_pushButtonStop_clicked()
{
    ui->textEditDebug->clear();
    moCommon::instance()->SetDebug(false);
}

// The window is built as soon as logging starts, before the language is
// loaded; it takes the language's texts when they come.
void DlgDebug::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

void DlgDebug::closeEvent(QCloseEvent *event)
{
    saveWindowGeometry(this);
    event->accept();
}
