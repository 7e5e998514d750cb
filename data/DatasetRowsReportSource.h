#pragma once

#include "data/DatasetReportSource.h"

#include <QList>

namespace data {

// Some rows of a program dataset, in an order of their own, as a report
// reads them: what a list shows after its filter and sort, so that a
// printout covers exactly the lines on the screen. Columns are the
// dataset's; the current row is the dataset's when it is among the rows.
class DatasetRowsReportSource : public report::DataSource
{
public:
    DatasetRowsReportSource(db::Dataset& dataset, QList<int> rows);

    QStringList columnNames() override;
    int rowCount() override;
    QVariant value(int row, int column) override;
    int currentRow() override;

private:
    DatasetReportSource m_all;
    QList<int> m_rows;
};

} // namespace data
