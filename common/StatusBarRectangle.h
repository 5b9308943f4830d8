#pragma once

#include <QColor>
#include <QLabel>

// A coloured band with a text in the status bar, for instance the red
// "OFFLINE" band while the client works offline.
class StatusBarRectangle : public QLabel
{
    Q_OBJECT

public:
    StatusBarRectangle(const QString &text, int width, const QColor &color,
                       QWidget *parent = nullptr);

    void setValue(int width);
    int value() const { return m_width; }
    QString bandText() const { return m_text; }
    void setBandText(const QString &text);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_width;
    QColor m_color;
};
