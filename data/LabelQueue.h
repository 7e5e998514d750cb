#pragma once

#include <QString>

namespace db {
class Dataset;
}

namespace data {

class ShopData;

// The label print queue (BARKOD rows joined with their products) behind the
// label window, on the shop's shared queue dataset (ShopData::labelQueue,
// stock transaction), which the movement entry also writes. Every command
// that changes rows commits the stock transaction (retaining), all or
// nothing; an edit typed into the queue grid is written by the next
// reread() and committed with the next commit.
//
// The queue lists rows in the order they were queued (by the queue row's
// key). A queue row whose product is gone is not listed, and "remove all"
// leaves it too: it removes what the list holds.
namespace LabelQueue {

// The queue's statement: the shared select in queueing order.
QString select();

// Opens the queue (in queueing order) unless it is open already in that
// order.
void open(ShopData& shop);

// Writes a pending edit and reads the queue again, keeping the current
// row. Before printing, so a count typed and not yet confirmed prints.
void reread(ShopData& shop);

// Queues one label of the product (BASIM_ADEDI 1, free texts empty).
void addProduct(ShopData& shop, qint64 productId);

// Queues one label of every product of the list, first to last, with one
// commit; products already queued are queued again. Returns how many.
int addProducts(ShopData& shop, db::Dataset& productList);

// Removes the current queue row; nothing happens on an empty queue.
void removeCurrent(ShopData& shop);

// Removes every row the queue lists, whatever a grid's filter shows.
void removeAll(ShopData& shop);

// Binds the report names the label templates read: "Fr_FU" to the queue
// (read again first) and "Fr_FT" to the settings row.
void bindForReport(ShopData& shop);

} // namespace LabelQueue

} // namespace data
