#pragma once

#include "report/DataSource.h"

#include <memory>

namespace report_ui {

// Shows only the first rows of another data source: the designer's live
// preview lays out again after every change and must stay quick whatever
// data the last report left bound.
class RowLimitSource : public report::DataSource
{
public:
    RowLimitSource(std::shared_ptr<report::DataSource> source, int limit);

    QStringList columnNames() override { return m_source->columnNames(); }
    int rowCount() override;
    QVariant value(int row, int column) override { return m_source->value(row, column); }
    int currentRow() override { return m_source->currentRow(); }
    // Whether the source has more rows than are shown.
    bool truncated();

private:
    std::shared_ptr<report::DataSource> m_source;
    int m_limit;
};

} // namespace report_ui
