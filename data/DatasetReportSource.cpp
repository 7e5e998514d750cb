/*
 * Adapts a db::Dataset to report::DataSource through a guarded pointer. Each read first checks
 * that the dataset still exists and, for everything except column names, that it is active. A
 * failed check gives empty names, zero rows, a null value or -1.
 */
#include "data/DatasetReportSource.h"

#include "db/Dataset.h"

namespace data {

DatasetReportSource::DatasetReportSource(db::Dataset& dataset) : m_dataset(&dataset) {}

bool DatasetReportSource::usable() const
{
    return m_dataset && m_dataset->isActive();
}

QStringList DatasetReportSource::columnNames()
{
    QStringList names;
    if (!m_dataset)
        return names;
    for (const db::Column& c : m_dataset->columns())
        names << c.name;
    return names;
}

int DatasetReportSource::rowCount()
{
    if (!usable())
        return 0;
    // Fetching the rest first makes the count cover the whole result, not only what a list has
    // fetched so far.
    m_dataset->fetchAll();
    return m_dataset->recordCount();
}

QVariant DatasetReportSource::value(int row, int column)
{
    if (!usable())
        return QVariant();
    return m_dataset->valueAt(row, column);
}

int DatasetReportSource::currentRow()
{
    if (!usable())
        return -1;
    return m_dataset->currentIndex();
}

} // namespace data
