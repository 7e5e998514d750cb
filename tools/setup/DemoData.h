#pragma once

#include <QDate>
#include <QString>

namespace db {
class Transaction;
}

namespace setup {

// The small shop that "--demo" installs: categories, units, about fifty
// products with EAN-13 barcodes, stock receipts, a few sales and returns
// made the way the till makes them, cash lines over the last weeks and two
// labels in the print queue. Dates are counted back from the given day.
class DemoData
{
public:
    // Fills a data database that holds the empty schema. Nothing is
    // committed here.
    static void fill(db::Transaction& tr, const QDate& today, const QString& userName);

    // The 13-digit barcode made of twelve digits and their check digit.
    static QString ean13(const QString& twelveDigits);

    // The receipt number of the last demo sale, for TANIMLAR.FIS_NO.
    static QString lastReceiptNumber();
};

} // namespace setup
