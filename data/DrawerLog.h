#pragma once

#include <QString>

namespace data {

class ShopData;

// Every opening of a till's cash drawer, in CEKMECE_ACILIS of the shop's
// data database: the till, who opened it and when, and the receipt number
// of the sale that opened it (empty for the ribbon's "Çekmeceyi Aç", the
// opening worth a look). A till's shift record takes in the openings of
// its till and time.
class DrawerLog
{
public:
    explicit DrawerLog(ShopData& shop) : m_shop(shop) {}

    // Writes one opening in a transaction of its own. Throws db::Error
    // when the database refuses.
    void record(const QString& user, const QString& receiptNumber = {});

private:
    ShopData& m_shop;
};

} // namespace data
