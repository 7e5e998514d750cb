#include "data/LabelQueue.h"

#include "data/DataModules.h"
#include "data/ReportCenter.h"
#include "data/ShopData.h"
#include "db/Dataset.h"
#include "db/TransactionGuard.h"

#include <vector>

namespace data::LabelQueue {

namespace {

const QString ProductKey = QStringLiteral("STOK_KART_ID");
const QString Copies = QStringLiteral("BASIM_ADEDI");

void ensureOpen(ShopData& shop)
{
    db::Dataset& queue = shop.labelQueue;
    queue.transaction().start(); // nothing happens when it runs already
    if (queue.isActive() && queue.selectSql() == select())
        return;
    // Opened elsewhere (the movement entry) with the plain select: the same
    // rows, put in order.
    queue.applyUpdates();
    queue.close();
    queue.setSelectSql(select());
    queue.open();
}

void appendRow(db::Dataset& queue, qint64 productId)
{
    queue.append();
    queue.field(ProductKey).setValue(productId);
    queue.field(Copies).setValue(1);
    queue.post();
}

// After a refused write, rolled back: the row the database refused is
// still being posted, and a re-read would post it again (and fail before
// reading). It is dropped, and the queue shown as the database has it.
void showAsStored(db::Dataset& queue)
{
    queue.cancelUpdates();
    queue.fullRefresh();
}

} // namespace

QString select()
{
    return ShopData::labelQueueSelect + QStringLiteral(" order by barkod.id");
}

void open(ShopData& shop)
{
    ensureOpen(shop);
}

void reread(ShopData& shop)
{
    ensureOpen(shop);
    shop.labelQueue.refresh();
}

void addProduct(ShopData& shop, qint64 productId)
{
    ensureOpen(shop);
    db::Dataset& queue = shop.labelQueue;
    queue.applyUpdates();
    try {
        db::TransactionGuard guard(shop.stockTransaction, db::TransactionGuard::Mode::Retaining);
        appendRow(queue, productId);
        guard.commit();
    } catch (...) {
        showAsStored(queue);
        throw;
    }
    queue.fullRefresh();
    queue.last();
}

int addProducts(ShopData& shop, db::Dataset& productList)
{
    if (!productList.isActive() || productList.isEmpty())
        return 0;
    // The keys first: the list may sit on another transaction, and walking
    // it must not depend on the queue's posts.
    productList.fetchAll();
    const int id = productList.fieldIndex(QStringLiteral("ID"));
    std::vector<qint64> products;
    products.reserve(size_t(productList.recordCount()));
    for (int row = 0; row < productList.recordCount(); ++row)
        products.push_back(productList.valueAt(row, id).toLongLong());

    ensureOpen(shop);
    db::Dataset& queue = shop.labelQueue;
    queue.applyUpdates();
    try {
        db::TransactionGuard guard(shop.stockTransaction, db::TransactionGuard::Mode::Retaining);
        for (const qint64 product : products)
            appendRow(queue, product);
        guard.commit();
    } catch (...) {
        // The rows appended before the failure are rolled back: show the
        // queue as the database has it.
        showAsStored(queue);
        throw;
    }
    queue.fullRefresh();
    queue.last();
    return int(products.size());
}

void removeCurrent(ShopData& shop)
{
    ensureOpen(shop);
    db::Dataset& queue = shop.labelQueue;
    queue.cancelUpdates();
    if (queue.isEmpty() || queue.currentIndex() < 0)
        return;
    {
        db::TransactionGuard guard(shop.stockTransaction, db::TransactionGuard::Mode::Retaining);
        queue.remove();
        guard.commit();
    }
    queue.fullRefresh();
}

void removeAll(ShopData& shop)
{
    ensureOpen(shop);
    db::Dataset& queue = shop.labelQueue;
    queue.cancelUpdates();
    queue.fetchAll();
    if (queue.isEmpty())
        return;
    try {
        db::TransactionGuard guard(shop.stockTransaction, db::TransactionGuard::Mode::Retaining);
        queue.first();
        while (!queue.isEmpty())
            queue.remove();
        guard.commit();
    } catch (...) {
        showAsStored(queue);
        throw;
    }
    queue.fullRefresh();
}

void bindForReport(ShopData& shop)
{
    reread(shop);
    shop.settings.transaction().start();
    if (!shop.settings.isActive())
        shop.settings.open();
    ReportCenter& center = reports();
    center.bind(QStringLiteral("Fr_FU"), shop.labelQueue);
    center.bind(QStringLiteral("Fr_FT"), shop.settings);
}

} // namespace data::LabelQueue
