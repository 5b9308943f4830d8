#pragma once

#include <QLabel>

// The state legend of the main window: up to three grey cells in a black
// frame, each with one text (for instance fixed, normal, provisional).
class ColorLegend : public QLabel
{
    Q_OBJECT

public:
    ColorLegend(const QString &first, const QString &second, const QString &third,
                QWidget *parent = nullptr);

    QStringList cellTexts() const;
    int frameWidth() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hasFirst;
    bool m_hasThird;
    QString m_first;
    QString m_second;
    QString m_third;
};
