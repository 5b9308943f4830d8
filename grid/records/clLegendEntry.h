#pragma once

#include <QColor>
#include <QString>

// One entry of the status bar's colour legend: a base colour with the darker
// shade the grid uses for fixed reservations and the lighter one it uses for
// provisional ones.
class clLegendEntry
{
public:
    clLegendEntry();
    clLegendEntry(const QColor &baseColor, bool withDark, bool withLight, const QString &entryText);

    // Appended to the text of every entry constructed afterwards.
    static void setTextSuffix(const QString &suffix);

    QString text;
    QColor darkColor;
    QColor color;
    QColor lightColor;
    bool hasDark = false;
    bool hasLight = false;

private:
    static QColor lightShade(const QColor &baseColor);

    static QString s_textSuffix;
};
