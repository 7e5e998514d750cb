#pragma once

#include <QString>
#include <optional>

namespace data {

class ShopData;

// The settings row of the open company (TANIMLAR), written apart from its
// window: the decimal places of money (0-6) and of quantities (0-4) and the
// last receipt number used. Work happens on the shared settings dataset in
// its own transaction (ShopData::settings, ShopData::settingsTransaction).
class ShopSettings
{
public:
    struct Values
    {
        int moneyDecimals = 0;
        int quantityDecimals = 0;
        QString receiptNumber; // FIS_NO, the last number used
    };

    static constexpr int MaxMoneyDecimals = 6;
    static constexpr int MaxQuantityDecimals = 4;
    // FIS_NO's length in the schema.
    static constexpr int ReceiptNumberLength = 50;

    explicit ShopSettings(ShopData& shop);

    // The row as it stands (a missing row or an empty column reads as 0
    // places and an empty number).
    Values current() const;

    // A typed number of places: only "0" to `max` count; anything else
    // (a larger number, a sign, a letter) gives nothing.
    static std::optional<int> parseDecimals(const QString& text, int max);
    // The refusal of a typed value that parseDecimals() did not take.
    static QString moneyDecimalsRefusal();
    static QString quantityDecimalsRefusal();

    // "Kaydet": writes the row, commits, re-reads it, and sets the shared
    // formats and the receipt number from it at once (ShopData::applySettings),
    // so that every open grid and box and the sale screen follow. Values
    // out of range are refused with db::Error before anything is written.
    void save(const Values& values);
    // "İptal": undoes whatever is pending in the settings transaction.
    void discard();

private:
    ShopData& m_shop;
};

} // namespace data
