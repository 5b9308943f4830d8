#pragma once

#include <QDate>
#include <QHeaderView>

// The day header of the occupancy grid: each section in its day's colour
// with the day's text, and the day under the mouse reported.
class ReservationHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit ReservationHeaderView(QWidget *parent = nullptr);

    // As much of a day's text as fits the width, word by word: the date
    // always, then the weekday and the counts as room allows.
    static QString fittingText(const QString &text, const QFontMetrics &metrics, int width);
    // The narrowest a day may get: its date ("31.12.") stays whole.
    int dayMinimumWidth() const;

signals:
    // The day index under the mouse (first night 0), -1 over the row
    // headers and beyond the last night.
    void signalHorizHeaderMouseMove(int day);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QBrush sectionBackground(int logicalIndex) const;

    // The business date of the paint under way.
    QDate m_businessDate;
};
