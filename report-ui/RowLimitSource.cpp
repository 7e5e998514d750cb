/*
 * Wraps a data source and caps its row count at a limit; column names, values and the current row
 * pass straight through. truncated compares the full count with that limit.
 */
#include "report-ui/RowLimitSource.h"

#include <algorithm>

namespace report_ui {

RowLimitSource::RowLimitSource(std::shared_ptr<report::DataSource> source, int limit)
    : m_source(std::move(source)), m_limit(limit)
{
}

int RowLimitSource::rowCount()
{
    // For example, 500 source rows with a limit of 50 give 50.
    return std::min(m_source->rowCount(), m_limit);
}

bool RowLimitSource::truncated()
{
    return m_source->rowCount() > m_limit;
}

} // namespace report_ui
