#pragma once

#include "exchange/ImportError.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace db {
class Connection;
}
namespace sheet {
class SheetReader;
}

namespace exchange {

// Products in bulk from a spreadsheet: every spreadsheet row from firstRow
// to lastRow (inclusive, 1-based) becomes one new STOK row in the chosen
// category, its columns read from the mapped spreadsheet columns. A column
// mapped to -1 is left out and stays empty. No row is skipped and no
// barcode is checked against the products that exist: a blank row gives a
// product with only its category, and a supplier's list read twice gives
// every product twice.
//
// The import is all-or-nothing. It runs in one transaction of its own:
// a cell that its column cannot take (ImportError), a database error
// (db::Error) or a cancel (ImportCancelled) rolls back every row it added,
// and nothing that other windows have pending is committed with it.
class ProductImport
{
public:
    // In the order the columns are read, the order of the window's boxes.
    enum Field
    {
        Barcode,
        Name,
        Unit,
        Vat,
        PurchasePrice,
        SalePrice,
        FieldCount
    };

    std::array<int, FieldCount> columns{-1, -1, -1, -1, -1, -1};
    int firstRow = 1;
    int lastRow = 1;
    // KATEGORI_ID of the new products; 0 when the shop has no category.
    QVariant categoryId = 0;

    // "Barkod Kolon No :" …: the window's label of a field.
    static QString label(Field field);
    // "Barkod" …: the field's name over the preview's column.
    static QString heading(Field field);

    // "Aktarım Yapılacak Kayıt Sayısını Seçiniz !" when the first row is not
    // above 0; empty otherwise.
    QString rowProblem() const;
    // A mapped column that addresses no cell (0, or below -1); empty when
    // every one addresses a column.
    QString columnProblem() const;

    // Spreadsheet rows the import reads (0 when lastRow < firstRow).
    qint64 rowCount() const;

    // The first rows as they will be written: the spreadsheet row number,
    // then each mapped field as its column will hold it (a cell its column
    // cannot take shows as it stands; the import refuses it).
    QStringList previewHeadings() const;
    QList<QStringList> preview(const sheet::SheetReader& sheet, int maxRows) const;

    // Writes the products and commits them. Returns the number added.
    qint64 run(db::Connection& connection, const sheet::SheetReader& sheet,
               const ImportProgress& progress = {}) const;
};

} // namespace exchange
