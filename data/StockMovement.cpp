#include "data/StockMovement.h"

#include "data/ShopData.h"
#include "db/Query.h"

namespace data::StockMovement {

namespace {

const QString IdParam = QStringLiteral("ID");

// The shared dataset's select narrowed to one movement; its insert, update
// and refresh statements stay as the shop set them.
void openOn(ShopData& shop, const QVariant& id)
{
    db::Dataset& ds = shop.movements;
    ds.close();
    ds.setSelectSql(ShopData::movementSelect + QStringLiteral(" where stok_hareket.id = :ID"));
    ds.setParam(IdParam, id);
    ds.open();
}

} // namespace

bool openNew(ShopData& shop, qint64 productId, Direction direction, const QDate& date,
             const QTime& time)
{
    // The price as the product has it now, in the transaction the movement
    // is written in.
    db::Query product(shop.stockTransaction);
    product.setSql(QStringLiteral("select alis_fiyat, satis_fiyat from stok where id = :ID"));
    product.setParam(IdParam, productId);
    product.execute();
    if (product.eof())
        return false;
    const QVariant price = product.field(direction == Direction::In ? 0 : 1).variant();
    product.close();

    db::Dataset& ds = shop.movements;
    ds.setReadOnly(false);
    openOn(shop, QVariant());
    ds.append();
    ds.field(QStringLiteral("GIRIS_CIKIS")).setValue(static_cast<int>(direction));
    ds.field(QStringLiteral("TARIH")).setValue(date);
    ds.field(QStringLiteral("SAAT")).setValue(time);
    ds.post();
    ds.edit();
    ds.field(QStringLiteral("STOK_ID")).setValue(productId);
    ds.field(QStringLiteral("FIYAT")).setValue(price);
    ds.post(); // read back with the product's columns and the amounts
    return true;
}

bool openCopy(ShopData& shop, qint64 movementId)
{
    db::Dataset& ds = shop.movements;
    ds.setReadOnly(false);
    openOn(shop, movementId);
    if (ds.isEmpty())
        return false;
    // Every column of the table but the first, the key; the product's
    // joined columns come back with the refresh.
    std::vector<std::pair<int, QVariant>> values;
    for (const QString& column : ShopData::movementColumns) {
        const int index = ds.fieldIndex(column);
        values.emplace_back(index, ds.value(index));
    }
    ds.append();
    for (const auto& [index, value] : values)
        ds.setValue(index, value);
    ds.post();
    ds.edit();
    return true;
}

bool openExisting(ShopData& shop, qint64 movementId, bool readOnly)
{
    db::Dataset& ds = shop.movements;
    ds.setReadOnly(readOnly);
    openOn(shop, movementId);
    if (ds.isEmpty()) {
        ds.close();
        ds.setReadOnly(false);
        return false;
    }
    if (!readOnly)
        ds.edit();
    return true;
}

void recalculate(ShopData& shop)
{
    db::Dataset& ds = shop.movements;
    if (!ds.isActive() || ds.isReadOnly() || !ds.isEditing())
        return;
    ds.post();
    ds.edit();
}

void save(ShopData& shop)
{
    shop.movements.applyUpdates();
    shop.stockTransaction.commitRetaining();
}

void discard(ShopData& shop)
{
    shop.movements.cancelUpdates();
    shop.stockTransaction.rollbackRetaining();
}

void close(ShopData& shop)
{
    shop.movements.close();
    shop.movements.setReadOnly(false);
}

void queueLabels(ShopData& shop)
{
    db::Dataset& movement = shop.movements;
    if (!movement.isActive() || movement.currentIndex() < 0)
        return;
    const QVariant product = movement.field(QStringLiteral("STOK_ID")).value().variant();
    if (product.isNull())
        return;
    const db::Value quantity = movement.field(QStringLiteral("MIKTAR")).value();
    const std::optional<core::Decimal> amount =
        quantity.isNull() ? std::nullopt : std::optional(quantity.asDecimal());

    db::Dataset& queue = shop.labelQueue;
    if (!queue.isActive())
        queue.open();
    queue.append();
    try {
        queue.field(QStringLiteral("STOK_KART_ID")).setValue(product);
        queue.field(QStringLiteral("BASIM_ADEDI")).setValue(labelCount(amount));
        queue.post();
    } catch (...) {
        // A refused row is dropped, so the queue stays as stored and its
        // later reads and commits work; the movement is left as it was.
        queue.cancel();
        throw;
    }
    shop.stockTransaction.commitRetaining();
    queue.refresh();
}

qint64 labelCount(const std::optional<core::Decimal>& quantity)
{
    if (!quantity)
        return 0;
    const std::int64_t units = quantity->units();
    const int scale = quantity->scale();
    std::int64_t divisor = 1;
    for (int i = 0; i < scale; ++i)
        divisor *= 10;
    std::int64_t whole = units / divisor; // toward zero
    const std::int64_t rest = units % divisor;
    const std::int64_t twice = (rest < 0 ? -rest : rest) * 2;
    const int sign = units < 0 ? -1 : 1;
    if (twice > divisor || (twice == divisor && whole % 2 != 0))
        whole += sign;
    return whole;
}

} // namespace data::StockMovement
