#pragma once

#include "escpos/Receipt.h"

#include <QString>
#include <memory>
#include <optional>

namespace report {
class TableDataSource;
}

namespace data {

class CompanyData;
class ShopData;

// A sale as it was booked, read back from the database by its receipt
// number: its stock movements (ISLEM_YERI 2) with their products' names and
// units, its cash line, and the company's header from the logged-in
// company's row. Both receipts print from it: the thermal printer's text
// (receipt) and the report receipt (rows, which stand where the open
// basket stands when the report receipt is printed before completion), so
// that "Son Fişi Yazdır" prints what was booked, whatever the basket holds
// by then.
//
// The amount handed over and the change are stored nowhere: a caller that
// knows them (the completion itself) sets them on the receipt.
struct BookedReceipt
{
    escpos::Receipt receipt;
    // The receipt's lines under the basket's column names (EVRAK_NO,
    // TARIH, SAAT, STOK_ID, STOK_ADI, BIRIM, BARKOD, MIKTAR, FIYAT, TUTAR,
    // GIRIS_CIKIS, KULLANICI), for the report receipt's "Fr_Rapor".
    std::shared_ptr<report::TableDataSource> rows;

    // Reads receipt `number` in a read-only transaction of its own;
    // nullopt when no sale was booked under it. Throws db::Error when the
    // database refuses.
    static std::optional<BookedReceipt> read(ShopData& shop, CompanyData& company,
                                             const QString& number);
    // The receipt number of the last sale booked at a till in this
    // database (its last quick-sale cash line); empty when there is none.
    static QString lastBookedNumber(ShopData& shop);

    // The report values of the receipt: "Kasiyer", "Alinan", "Para_Ustu".
    QVariant reportValue(const QString& name) const;
};

} // namespace data
