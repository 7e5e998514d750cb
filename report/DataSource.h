#pragma once

#include <QStringList>
#include <QVariant>

namespace report {

// Rows and columns that a report reads through one of its dataset names.
// The engine only reads: it never moves, closes or changes the data behind
// a source. The program adapts its datasets to this; CsvDataSource and
// TableDataSource are other implementations.
//
// Values are QVariant: integers, core::Decimal for exact numbers, QString,
// QDate, QTime, QDateTime, QByteArray for blobs (pictures); a null value is
// an invalid QVariant (or a null of those types).
class DataSource
{
public:
    virtual ~DataSource();

    virtual QStringList columnNames() = 0;
    // All rows; a source that fetches lazily fetches the rest first.
    virtual int rowCount() = 0;
    virtual QVariant value(int row, int column) = 0;
    // The row the data stands on outside the report (the company the user
    // logged into, the grid's current line): what a field reads when it is
    // used outside a data band that runs over this source. -1 when empty.
    virtual int currentRow() { return rowCount() > 0 ? 0 : -1; }
};

} // namespace report
