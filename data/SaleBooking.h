#pragma once

#include "core/Decimal.h"

#include <QString>

namespace data {

class CompanyData;
class ShopData;

// Books the open basket (TMP_SATIS) of this till as one finished sale or
// return: the receipt number into TANIMLAR, one cash line, every basket line
// copied into STOK_HAREKET, the basket emptied. The four writes share one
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

    // Books the sale under the receipt number that follows the last one
    // booked (TANIMLAR.FIS_NO, read and locked in the booking's
    // transaction) and returns it. On a till of its own that is the number
    // the screen showed; when another till has booked one since, it is the
    // next free one, and the basket lines take it. Only this till's lines
    // (ShopData::till) are booked. A settings row held by another till's
    // booking is waited for a few times; then, and when the database
    // refuses any step, db::Error is thrown and nothing is written.
    QString book(const Sale& sale);

    static constexpr int MaxAttempts = 20;

private:
    QString bookOnce(const Sale& sale);

    ShopData& m_shop;
    CompanyData& m_company;
};

} // namespace data
