#pragma once

#include "db/Dataset.h"
#include "report/DataSource.h"

#include <QPointer>

namespace data {

// A program dataset as a report reads it: every column of the dataset's
// current select under its column name, all of its rows (the rows not
// fetched yet are fetched first) and its current row. The report never
// moves or closes the dataset, so the lists on screen stay open and
// positioned. A closed dataset shows the columns of its last select and no
// rows; one that no longer exists shows neither.
class DatasetReportSource : public report::DataSource
{
public:
    explicit DatasetReportSource(db::Dataset& dataset);

    db::Dataset* dataset() const { return m_dataset.data(); }

    QStringList columnNames() override;
    int rowCount() override;
    QVariant value(int row, int column) override;
    int currentRow() override;

private:
    bool usable() const;

    QPointer<db::Dataset> m_dataset;
};

} // namespace data
