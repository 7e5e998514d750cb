/*
 * Reads and writes the single TANIMLAR row through ShopData's settings dataset. current() only
 * reads, save() checks the ranges, writes, commits settingsTransaction, re-reads the row and then
 * pushes it out through applySettings(). discard() drops pending changes and rolls back.
 */
#include "data/ShopSettings.h"

#include "data/ShopData.h"
#include "db/Error.h"

namespace data {

namespace {

const QString Money = QStringLiteral("PARA_ONDALIK");
const QString Quantity = QStringLiteral("MIKTAR_ONDALIK");
const QString ReceiptNumber = QStringLiteral("FIS_NO");

} // namespace

ShopSettings::ShopSettings(ShopData& shop) : m_shop(shop) {}

ShopSettings::Values ShopSettings::current() const
{
    Values v;
    db::Dataset& ds = m_shop.settings;
    // With no active dataset or no current row, the defaults are returned: 0, 0 and an empty
    // number.
    if (!ds.isActive() || ds.currentIndex() < 0)
        return v;
    v.moneyDecimals = ds.field(Money).asInt();
    v.quantityDecimals = ds.field(Quantity).asInt();
    v.receiptNumber = ds.field(ReceiptNumber).asString();
    return v;
}

std::optional<int> ShopSettings::parseDecimals(const QString& text, int max)
{
    const QString t = text.trimmed();
    // A single character from '0' to '0'+max is accepted, which holds only for max from 0 to 9.
    // With max 6, " 3 " trims to "3" and gives 3; "7", "12" and "-1" give nothing.
    if (t.size() != 1 || t.at(0) < u'0' || t.at(0) > QChar(u'0' + max))
        return std::nullopt;
    return t.at(0).unicode() - u'0';
}

QString ShopSettings::moneyDecimalsRefusal()
{
    return QStringLiteral("Fiyat Ondalık Hane 0 ile %1 arasında bir sayı olmalıdır !")
        .arg(MaxMoneyDecimals);
}

QString ShopSettings::quantityDecimalsRefusal()
{
    return QStringLiteral("Miktar Ondalık Hane 0 ile %1 arasında bir sayı olmalıdır !")
        .arg(MaxQuantityDecimals);
}

void ShopSettings::save(const Values& values)
{
    // Both checks throw before the dataset is touched, so a refusal writes nothing.
    if (values.moneyDecimals < 0 || values.moneyDecimals > MaxMoneyDecimals)
        throw db::Error(moneyDecimalsRefusal());
    if (values.quantityDecimals < 0 || values.quantityDecimals > MaxQuantityDecimals)
        throw db::Error(quantityDecimalsRefusal());
    db::Dataset& ds = m_shop.settings;
    ds.open();
    ds.edit(); // starts the row when TANIMLAR is empty
    ds.field(Money).setValue(values.moneyDecimals);
    ds.field(Quantity).setValue(values.quantityDecimals);
    // An emptied number is null: the next receipt starts again at 000001.
    ds.field(ReceiptNumber)
        .setValue(values.receiptNumber.isEmpty() ? QVariant() : QVariant(values.receiptNumber));
    ds.post();
    m_shop.settingsTransaction.commitRetaining();
    // The re-read comes before applySettings(), so the formats are set from the stored row.
    ds.fullRefresh();
    m_shop.applySettings();
}

void ShopSettings::discard()
{
    db::Dataset& ds = m_shop.settings;
    ds.cancelUpdates();
    // Retaining keeps the transaction open for the dataset, which is then re-read only if it is
    // open.
    m_shop.settingsTransaction.rollbackRetaining();
    if (ds.isActive())
        ds.fullRefresh();
}

} // namespace data
