#pragma once

#include <QColor>
#include <QLabel>

// A legend entry of the main window: up to three colour swatches (darker,
// main, lighter) in a black box, followed by the entry's text.
class ColorLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ColorLabel(QWidget *parent = nullptr);

    // Takes text and colours from a legend entry (the grid's clLegendEntry);
    // a template so that this library does not depend on the grid.
    template <class LegendEntry>
    ColorLabel(const LegendEntry *entry, QWidget *parent)
        : ColorLabel(parent)
    {
        if (entry)
            setEntry(entry->text, entry->color, entry->hasDark, entry->darkColor, entry->hasLight,
                     entry->lightColor);
    }

    void setEntry(const QString &text, const QColor &color, bool hasDarker, const QColor &darker,
                  bool hasLighter, const QColor &lighter);

    int swatchCount() const;
    int boxWidth() const;
    int textX() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QColor darkerColor() const { return m_darker; }
    QColor mainColor() const { return m_color; }
    QColor lighterColor() const { return m_lighter; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hasDarker = false;
    bool m_hasLighter = false;
    QColor m_darker = Qt::black;
    QColor m_color = Qt::black;
    QColor m_lighter = Qt::black;
};
