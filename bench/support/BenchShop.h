#pragma once

#include <QString>

namespace bench {

// A data database of a large shop: 1,000,000 products with 13-digit
// barcodes and 5,000,000 stock movements. It is built once from the
// installation tool's template and cached (default folder
// /var/tmp/vantiro-bench, or $VANTIRO_BENCH_CACHE), because building it takes
// minutes. Returns the path of the cached database file; throws
// std::runtime_error when it cannot be built.
QString largeShopDatabase();

// The barcode of product number n (1-based) in that shop.
QString largeShopBarcode(int n);

constexpr int LargeShopProducts = 1000000;

// A shop of 100,000 products: the large shop's products 1 to 100,000, made
// the same way, without stock movements. Cached beside the large shop.
QString smallShopDatabase();
constexpr int SmallShopProducts = 100000;
constexpr int LargeShopMovements = 5000000;

} // namespace bench
