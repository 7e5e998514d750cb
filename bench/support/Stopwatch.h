#pragma once

#include <QString>
#include <vector>

namespace bench {

// Collects durations in microseconds and reports median and percentiles.
class Samples
{
public:
    void add(double micros) { m_values.push_back(micros); }
    double median() const { return percentile(50); }
    double percentile(double p) const;
    double total() const;
    size_t count() const { return m_values.size(); }

private:
    std::vector<double> m_values;
};

// Peak resident memory of this process in megabytes (VmHWM).
double peakMemoryMb();

// "ratio NAME X.XX" on its own line, as the benchmark reports expect.
void printRatio(const QString& name, double ours, double raw);

} // namespace bench
