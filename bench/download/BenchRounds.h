#pragma once

#include <QString>
#include <QVector>

#include <algorithm>

// The figures of one measured step over several rounds: the best, the
// median and the spread. A best alone hides a step that swings from round
// to round; the spread, (slowest - fastest) / median, shows it.
class BenchRounds
{
public:
    void add(double value) { m_values.append(value); }
    int count() const { return m_values.size(); }

    double best() const
    {
        return m_values.isEmpty() ? -1 : *std::min_element(m_values.cbegin(), m_values.cend());
    }

    double worst() const
    {
        return m_values.isEmpty() ? -1 : *std::max_element(m_values.cbegin(), m_values.cend());
    }

    double median() const
    {
        if (m_values.isEmpty())
            return -1;
        QVector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        const int middle = sorted.size() / 2;
        return sorted.size() % 2 == 1 ? sorted.at(middle)
                                      : (sorted.at(middle - 1) + sorted.at(middle)) / 2;
    }

    // In per cent of the median.
    double spreadPercent() const
    {
        const double middle = median();
        return middle > 0 ? 100.0 * (worst() - best()) / middle : 0.0;
    }

    // "best 12.3, median 12.9, spread 8 %" with the given unit and decimals.
    QString text(const QString &unit, int decimals = 1) const
    {
        return QStringLiteral("best %1 %4, median %2 %4, spread %3 %")
            .arg(best(), 0, 'f', decimals)
            .arg(median(), 0, 'f', decimals)
            .arg(spreadPercent(), 0, 'f', 0)
            .arg(unit);
    }

private:
    QVector<double> m_values;
};
