#pragma once

#include "core/Decimal.h"

#include <QString>

namespace data {

class CompanyData;
class ShopData;

// Books the open basket (TMP_SATIS) as one finished sale or return: the
// receipt number into TANIMLAR, one cash line, every basket line copied
// into STOK_HAREKET, the basket emptied. The four writes share one
// transaction: either all of them are stored or none is, and on failure
// the basket is left exactly as it was for another try.
class SaleBooking
{
public:
    struct Sale
    {
        int direction = 0;      // GIRIS_CIKIS of the basket: 2 sale, 1 return
        QString documentNumber; // EVRAK_NO of the basket lines
        core::Decimal total;    // the basket's total, the cash line's amount
    };

    SaleBooking(ShopData& shop, CompanyData& company);

    // Stores the shop's pending receipt number and books the sale. Throws
    // db::Error (nothing written) when the database refuses any step.
    void book(const Sale& sale);

private:
    ShopData& m_shop;
    CompanyData& m_company;
};

} // namespace data
