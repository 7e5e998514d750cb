#pragma once

#include "exchange/ImportError.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class Transaction;
} // namespace db
namespace sheet {
class SheetReader;
}

namespace exchange {

// Stock receipts in bulk from a spreadsheet (a delivery, a stock count):
// each spreadsheet row from firstRow to lastRow (inclusive, 1-based) holds
// a barcode, a quantity and a unit price. A row whose barcode, trimmed at
// both ends, equals a product's barcode exactly (letter case included)
// becomes one stock-in movement of that product, dated now, with the
// quantity and price of the row; the database derives the amounts. A row
// whose barcode no product has, or that has none, is skipped and reported.
// The same file imported twice books every row twice.
//
// The import is all-or-nothing, in one transaction of its own: a quantity
// or price that is no number (ImportError), a database error (db::Error)
// or a cancel (ImportCancelled) rolls back every movement it booked.
class MovementImport
{
public:
    int barcodeColumn = 1;
    int quantityColumn = 2;
    int priceColumn = 3;
    int firstRow = 1;
    int lastRow = 1;

    struct Skipped
    {
        int row = 0;
        QString barcode; // as trimmed; empty for a row without one
    };
    struct Result
    {
        qint64 booked = 0;
        QList<Skipped> skipped;
    };

    // "Aktarım Yapılacak Kayıt Sayısını Seçiniz !" when the last row is not
    // above 0; empty otherwise.
    QString rowProblem() const;
    // A column box that addresses no cell (below 1); empty when all do.
    QString columnProblem() const;

    qint64 rowCount() const;

    // The first rows as they will be booked: row number, barcode, the name
    // of the product it finds (or that the row is skipped), quantity and
    // price. Products are looked up in `tr`.
    QStringList previewHeadings() const;
    QList<QStringList> preview(db::Transaction& tr, const sheet::SheetReader& sheet,
                               int maxRows) const;

    // Books the movements and commits them.
    Result run(db::Connection& connection, const sheet::SheetReader& sheet,
               const ImportProgress& progress = {}) const;

    // "N satır aktarıldı, M satır atlandı." with the skipped rows' numbers
    // and barcodes (the first ones, when there are many).
    static QString summary(const Result& result);
};

} // namespace exchange
