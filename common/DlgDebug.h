#pragma once

#include <QDialog>
#include <QMutex>

namespace Ui {
class DlgDebug;
}

// Mirrors every log line while the debug switch is on. Any thread may hand it
// a line; the line is appended in the window's own (GUI) thread.
class DlgDebug : public QDialog
{
    Q_OBJECT

public:
    explicit DlgDebug(QWidget *parent = nullptr);
    ~DlgDebug() override;

    void addText(const QString &text);
    QString text() const;

signals:
    void signalAddText(const QString &text);

private slots:
    void on_pushButtonClear_clicked();
    void on_appendText(const QString &text);
    void on_pushButtonStop_clicked();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::DlgDebug *ui;
    QMutex m_mutex;
};
