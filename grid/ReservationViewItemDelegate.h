#pragma once

#include <QCache>
#include <QPen>
#include <QStyledItemDelegate>

#include <memory>

class QTextDocument;

// Paints the cells of the occupancy grid: the bars' rich-text labels with
// their images scaled to the font, cut to one line (two in the large size),
// and the grid lines, thicker between rooms, and the frame of the current
// cell. Reads only the cell's roles and the view's current cell.
class ReservationViewItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int MaxCachedLabels = 2000;
    // The frame of the current cell: dark outside, light inside, so that it
    // shows on every bar colour.
    static QColor currentFrameOuter() { return QColor(0, 0, 0); }
    static QColor currentFrameInner() { return QColor(255, 255, 255); }

    // sizeMode: -1 large, 1 compact, anything else standard (the local
    // setting "tableviewcompact").
    explicit ReservationViewItemDelegate(int gridStyle = Qt::SolidLine);
    ~ReservationViewItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    int sizeMode() const { return m_sizeMode; }
    void setSizeMode(int mode);
    int cachedLabelCount() const { return m_layouts.size(); }

    // The laid-out label of a rich-text cell text for a text rectangle of
    // that width: images s x s (s = 0.8 line heights), the leading run of
    // images and word kept, the rest elided to one line (to two lines in
    // the large size).
    static std::unique_ptr<QTextDocument> layoutLabel(const QString &html, const QFont &font,
                                                      int width, int sizeMode,
                                                      const QColor &color);

public slots:
    // Laid-out labels are kept per text, width, font, colour and size until
    // the model, the font or the view's size changes; at most
    // MaxCachedLabels of them, the least recently used going first.
    void clearLayoutCache();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    const QTextDocument *cachedLabel(const QString &html, const QFont &font, int width,
                                     const QColor &color) const;
    void paintEscapedText(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index, const QString &text) const;
    void paintRichText(QPainter *painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index, const QString &text) const;
    void paintGridLines(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const;
    static void paintCurrentCell(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index);

    int m_sizeMode = 0;
    QPen m_thinPen;
    QPen m_headerColumnPen;
    QPen m_roomBoundaryPen;
    QPen m_mattressBoundaryPen;
    mutable QCache<QString, QTextDocument> m_layouts{MaxCachedLabels};
};
