/*
 * Computes new prices with exact decimal arithmetic and writes them back in one guarded
 * transaction. newPrice picks the formula, and multiplications go through roundedProduct so the
 * exact product is rounded only once. A price read from the list is first turned into a decimal by
 * decimalOf. run reads every row, prepares one UPDATE, rebinds and executes it per row, reports
 * progress, and commits only after the last row.
 */
#include "data/PriceChange.h"

#include "db/Dataset.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/TransactionGuard.h"

#include <limits>

namespace data {

namespace {

// __int128 is a GCC and Clang extension; __extension__ keeps pedantic builds from warning about
// it.
__extension__ typedef __int128 int128;

const QString IdField = QStringLiteral("ID");

// a × b ÷ 10^shift, rounded once, half away from zero, to `scale` places.
// Decimal's own product gives up places when the exact one does not fit in
// 64 bits, and rounding that again to the column's places could round
// twice; here the exact product stays in 128 bits until the one rounding.
core::Decimal roundedProduct(const core::Decimal& a, const core::Decimal& b, int shift, int scale)
{
    // Worked example: 12.50 (1250 at 2 places) times 112.5 (1125 at 1 place), with shift 2 and
    // scale 2, gives v = 1406250 at 5 places. Dropping 3 places gives quotient 1406 and remainder
    // 250, under half of 1000, so the result is 14.06.
    int128 v = int128(a.units()) * b.units(); // two 64-bit factors fit in 127 bits
    int places = a.scale() + b.scale() + shift;
    const int128 largest = std::numeric_limits<std::int64_t>::max();
    const int128 smallest = std::numeric_limits<std::int64_t>::min();
    // Adding places only makes v larger, so a value already outside 64 bits is refused before each
    // multiplication by 10.
    for (; places < scale; ++places) {
        if (v > largest || v < smallest)
            throw core::DecimalOverflow();
        v *= 10;
    }
    if (places > scale) {
        // At most 38 places to drop, and 10^38 fits in 127 bits.
        int128 divisor = 1;
        for (int i = scale; i < places; ++i)
            divisor *= 10;
        int128 quotient = v / divisor;
        int128 remainder = v % divisor;
        // C++ division truncates toward zero and the remainder keeps v's sign. Its magnitude is
        // compared with the rest of the divisor, so half or more steps the quotient one further
        // from zero.
        if (remainder < 0)
            remainder = -remainder;
        if (remainder >= divisor - remainder)
            quotient += v < 0 ? -1 : 1;
        v = quotient;
    }
    if (v > largest || v < smallest)
        throw core::DecimalOverflow();
    return core::Decimal(static_cast<std::int64_t>(v), scale);
}

std::optional<core::Decimal> decimalOf(const QVariant& v)
{
    // An absent or null price gives no value, which newPrice counts as 0.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.typeId() == qMetaTypeId<core::Decimal>())
        return v.value<core::Decimal>();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return core::Decimal::fromInt(v.toLongLong());
    // Any other type, a double included, is read from its text.
    if (auto parsed = core::Decimal::parse(v.toString()))
        return parsed;
    throw db::Error(QStringLiteral("Fiyat sayı değil: \"%1\".").arg(v.toString()));
}

} // namespace

PriceChange::PriceChange(Price price, Method method, const core::Decimal& value)
    : m_price(price), m_method(method), m_value(value)
{
}

QString PriceChange::column(Price price)
{
    return price == Price::Sale ? QStringLiteral("SATIS_FIYAT") : QStringLiteral("ALIS_FIYAT");
}

QString PriceChange::priceWord(Price price)
{
    return price == Price::Sale ? QStringLiteral("Satış") : QStringLiteral("Alış");
}

QString PriceChange::caption(Method method)
{
    switch (method) {
    case Method::PercentUp:
        return QStringLiteral("Yüzde Artır (+)");
    case Method::PercentDown:
        return QStringLiteral("Yüzde Azalt (-)");
    case Method::Add:
        return QStringLiteral("Matematiksel (+)");
    case Method::Multiply:
        return QStringLiteral("Matematiksel (*)");
    case Method::Subtract:
        return QStringLiteral("Matematiksel (-)");
    case Method::Divide:
        return QStringLiteral("Matematiksel (/)");
    case Method::Fixed:
        return QStringLiteral("Sabit");
    }
    return {};
}

QString PriceChange::formulaText(Method method)
{
    switch (method) {
    case Method::PercentUp:
        return QStringLiteral("YeniFiyat=Fiyat+((Fiyat/100)*Değer) Olarak Değiştirir.");
    case Method::PercentDown:
        return QStringLiteral("YeniFiyat=Fiyat-((Fiyat/100)*Değer) Olarak Değiştirir.");
    case Method::Add:
        return QStringLiteral("YeniFiyat=Fiyat+Değer Olarak Değiştirir.");
    case Method::Multiply:
        return QStringLiteral("YeniFiyat=Fiyat*Değer Olarak Değiştirir.");
    case Method::Subtract:
        return QStringLiteral("YeniFiyat=Fiyat-Değer Olarak Değiştirir.");
    case Method::Divide:
        return QStringLiteral("YeniFiyat=Fiyat/Değer Olarak Değiştirir.");
    case Method::Fixed:
        return QStringLiteral("YeniFiyat=Değer Olarak Değiştirir.");
    }
    return {};
}

core::Decimal PriceChange::newPrice(Method method, const std::optional<core::Decimal>& old,
                                    const core::Decimal& value, int scale)
{
    const core::Decimal p = old.value_or(core::Decimal());
    const core::Decimal hundred = core::Decimal::fromInt(100);
    switch (method) {
    case Method::PercentUp: // P + (P / 100) × V = P × (100 + V) / 100
        // Shift 2 divides by 100: 80.00 at 10 gives 80.00 × 110 = 8800.00, which becomes 88.00.
        return roundedProduct(p, hundred + value, 2, scale);
    case Method::PercentDown:
        return roundedProduct(p, hundred - value, 2, scale);
    case Method::Add:
        return (p + value).rescaled(scale);
    case Method::Multiply:
        return roundedProduct(p, value, 0, scale);
    case Method::Subtract:
        return (p - value).rescaled(scale);
    case Method::Divide:
        return p.divided(value, scale);
    case Method::Fixed:
        return value.rescaled(scale);
    }
    // Reached only for a method value outside the enumerators, and returns the old price rescaled.
    return p.rescaled(scale);
}

PriceChange::Result PriceChange::run(db::Dataset& products, const Progress& progress) const
{
    // A zero value or a closed list returns the default result: Nothing, 0 rows.
    if (!isEffective() || !products.isActive())
        return {};
    // Fetching everything first makes recordCount count every row, not just those fetched so far.
    products.fetchAll();
    const qint64 all = products.recordCount();
    if (all == 0)
        return {};
    const int idField = products.fieldIndex(IdField);
    const QString priceColumn = column(m_price);
    const int priceField = products.fieldIndex(priceColumn);
    if (idField < 0 || priceField < 0)
        throw db::Error(
            QStringLiteral("Ürün listesinde %1 ya da %2 sütunu yok.").arg(IdField, priceColumn));
    // The column's own places decide what is stored.
    const int scale = products.columns()[size_t(priceField)].scale;

    db::Transaction& tr = products.transaction();
    // If the loop is left by a cancel or an exception, the guard goes out of scope without commit.
    db::TransactionGuard guard(tr, db::TransactionGuard::Mode::Retaining);
    // The update is prepared once; only its two parameters change per row.
    db::Query update(tr,
                     QStringLiteral("UPDATE STOK SET %1 = :PRICE WHERE ID = :ID").arg(priceColumn));
    for (qint64 row = 0; row < all; ++row) {
        const int r = static_cast<int>(row);
        const core::Decimal price =
            newPrice(m_method, decimalOf(products.valueAt(r, priceField)), m_value, scale);
        update.setParam(QStringLiteral("PRICE"), QVariant::fromValue(price));
        update.setParam(QStringLiteral("ID"), products.valueAt(r, idField));
        update.execute();
        const qint64 done = row + 1;
        // Reports come every ProgressStep rows and once at the end: a list of 1200 rows reports at
        // 500, 1000 and 1200.
        if (progress && (done % ProgressStep == 0 || done == all) && !progress(done, all))
            return {Outcome::Cancelled, 0}; // the guard rolls every row back
    }
    guard.commit();
    return {Outcome::Changed, all};
}

} // namespace data
