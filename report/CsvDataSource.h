#pragma once

#include "report/TableDataSource.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace report {

// Rows read from a CSV file: UTF-8, comma-separated, RFC 4180 quoting, a
// header row of column names. Cells are typed as the database would hand
// them over:
//   unquoted 12, -7            integer (but 0012 stays text: codes and
//                              barcodes keep their leading zeros)
//   unquoted 3.50              exact decimal (core::Decimal)
//   dd.MM.yyyy, HH:mm:ss, "dd.MM.yyyy HH:mm:ss"   date, time, date and time
//   an unquoted empty cell     null
//   anything quoted            text, as it stands
class CsvDataSource : public TableDataSource
{
public:
    // On a fault returns nullptr and a message naming the line.
    static std::shared_ptr<CsvDataSource> readFile(const QString& path, QString* error);
    static std::shared_ptr<CsvDataSource> read(const QByteArray& data, const QString& name,
                                               QString* error);

    // The typing rule above for one cell.
    static QVariant typedValue(const QString& text, bool quoted);
};

} // namespace report
