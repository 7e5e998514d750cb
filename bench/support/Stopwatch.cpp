/*
 * Keeps timing samples and reports percentiles and totals, reads the process's peak memory, and
 * prints comparison ratios.
 */
#include "Stopwatch.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <numeric>

namespace bench {

double Samples::percentile(double p) const
{
    if (m_values.empty())
        return 0.0;
    std::vector<double> v = m_values;
    std::sort(v.begin(), v.end());
    // The index is floor(p% of the count), capped at the last element: with 6 values, p=50 gives
    // index 3 and p=100 gives index 5, the maximum.
    const size_t i =
        std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(v.size())));
    return v[i];
}

double Samples::total() const
{
    return std::accumulate(m_values.begin(), m_values.end(), 0.0);
}

double peakMemoryMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0.0;
    const QString text = QString::fromLatin1(f.readAll());
    const auto m = QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+) kB")).match(text);
    // VmHWM is in kB, so 204800 kB gives 200 MB; 0 is returned when the file or line is absent.
    return m.hasMatch() ? m.captured(1).toDouble() / 1024.0 : 0.0;
}

void printRatio(const QString& name, double ours, double raw)
{
    // A raw time of zero or less prints 0.00 rather than dividing.
    std::printf("ratio %s %.2f\n", name.toUtf8().constData(), raw > 0 ? ours / raw : 0.0);
    std::fflush(stdout);
}

} // namespace bench
