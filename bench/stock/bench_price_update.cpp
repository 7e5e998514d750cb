// "Fiyat Değiştir" with "Yüzde Artır (+)" 12.5 % on the sale prices of
// every product of a shop of 100,000 and one of 1,000,000 products, as the
// price update window runs it: the category search that lists them all,
// the whole list read, every price computed exactly and written by its key
// in one transaction, then committed. Printed: the time to read the list,
// the time to write and commit, the total, and rows per second.
//
// The shops are the cached benchmark shops (bench/support); each run works
// on a fresh copy in a temporary folder, so the cache keeps its prices.

#include "bench/support/BenchShop.h"
#include "core/Decimal.h"
#include "data/PriceChange.h"
#include "data/ProductSearch.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace {

double seconds(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

void benchShop(const QString& cached, int products, double targetSeconds)
{
    QTemporaryDir tmp(QStringLiteral("/var/tmp/vantiro-price-XXXXXX"));
    const QString path = tmp.filePath(QStringLiteral("shop.fdb"));
    std::printf("\n%d products (a copy of %s)\n", products, qPrintable(cached));
    std::fflush(stdout);
    if (!QFile::copy(cached, path))
        throw std::runtime_error("cannot copy the cached shop");

    db::Connection connection;
    connection.setDatabaseName(path);
    connection.open();
    {
        db::Transaction tr(connection);
        tr.start();
        db::Dataset list(tr);
        const QString before =
            db::queryValue(tr, QStringLiteral("select sum(satis_fiyat) from stok"))
                .value<core::Decimal>()
                .toString();

        QElapsedTimer total;
        total.start();
        QElapsedTimer t;
        t.start();
        data::ProductSearch search;
        search.category = 1; // every product of the shop
        search.applyTo(list);
        list.open();
        list.fetchAll();
        const double read = seconds(t);

        t.start();
        const data::PriceChange change(data::PriceChange::Price::Sale,
                                       data::PriceChange::Method::PercentUp,
                                       *core::Decimal::parse(QStringLiteral("12.5")));
        // The last report comes once every row is written, before the commit.
        double written = 0;
        const data::PriceChange::Result result = change.run(list, [&](qint64 done, qint64 all) {
            if (done == all)
                written = seconds(t);
            return true;
        });
        const double write = seconds(t);
        const double all = seconds(total);

        const QString after =
            db::queryValue(tr, QStringLiteral("select sum(satis_fiyat) from stok"))
                .value<core::Decimal>()
                .toString();
        std::printf("  rows changed        %lld\n", static_cast<long long>(result.rows));
        std::printf("  read the list       %8.2f s\n", read);
        std::printf("  compute and write   %8.2f s\n", written);
        std::printf("  commit              %8.2f s\n", write - written);
        std::printf("  total               %8.2f s  %.0f rows/s", all,
                    static_cast<double>(result.rows) / all);
        if (targetSeconds > 0)
            std::printf("  target %.0f s: %s", targetSeconds,
                        all <= targetSeconds ? "ok" : "MISSED");
        std::printf("\n");
        std::printf("  sum of sale prices  %s -> %s\n", qPrintable(before), qPrintable(after));
        std::fflush(stdout);
    }
    connection.close();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // "small" or "large" runs one of the shops; nothing runs both.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    try {
        if (only != QStringLiteral("large"))
            benchShop(bench::smallShopDatabase(), bench::SmallShopProducts, 5);
        if (only != QStringLiteral("small"))
            benchShop(bench::largeShopDatabase(), bench::LargeShopProducts, 0); // no target
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_price_update: %s\n", e.what());
        return 1;
    }
    return 0;
}
