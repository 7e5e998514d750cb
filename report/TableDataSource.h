#pragma once

#include "report/DataSource.h"

#include <vector>

namespace report {

// A data source that holds its rows in memory.
class TableDataSource : public DataSource
{
public:
    TableDataSource() = default;
    explicit TableDataSource(QStringList columns) : m_columns(std::move(columns)) {}

    void setColumns(const QStringList& columns) { m_columns = columns; }
    // Short rows are padded with nulls.
    void addRow(QVariantList values);
    void setCurrentRow(int row) { m_current = row; }

    QStringList columnNames() override { return m_columns; }
    int rowCount() override { return int(m_rows.size()); }
    QVariant value(int row, int column) override;
    int currentRow() override;

private:
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    int m_current = 0;
};

} // namespace report
