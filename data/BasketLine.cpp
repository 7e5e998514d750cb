/*
 * Checks a basket line against its column scales by rescaling and catching DecimalOverflow.
 */
#include "data/BasketLine.h"

namespace data::BasketLine {

namespace {

constexpr int QuantityScale = 4; // MIKTAR NUMERIC(18,4)
constexpr int AmountScale = 6;   // TUTAR NUMERIC(18,6)

} // namespace

QString check(const core::Decimal& quantity, const core::Decimal& price)
{
    try {
        (void)quantity.rescaled(QuantityScale);
    } catch (const core::DecimalOverflow&) {
        return QStringLiteral("Miktar çok büyük.");
    }
    try {
        (void)(quantity * price).rescaled(AmountScale);
    } catch (const core::DecimalOverflow&) {
        return QStringLiteral("Satır tutarı çok büyük: miktarı ve fiyatı kontrol edin.");
    }
    return {};
}

} // namespace data::BasketLine
