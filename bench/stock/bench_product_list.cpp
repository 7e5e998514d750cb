// The product list's search on a shop of 100,000 and one of 1,000,000
// products: the time from "Sorgula" to the first screen of rows, as the
// list does it (the statement built by data::ProductSearch, the dataset
// closed, given the statement and opened, then read to a screenful of
// rows). Each search runs once on a fresh attachment (cold: the engine's
// page cache is empty, the system's file cache is not) and then several
// times on the same one (warm, median). The engine's plan of each
// statement is printed below the figures.
//
// Both shops hold products of the same shape: barcodes '2' and twelve
// digits, names "Ürün Çeşit <n>", all in one category. A category search
// therefore matches every product, the hardest case for a sorted list.

#include "bench/support/BenchShop.h"
#include "bench/support/RawConnection.h"
#include "bench/support/Stopwatch.h"
#include "data/ProductSearch.h"
#include "data/SchemaUpgrade.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <firebird/Interface.h>
#include <memory>
#include <stdexcept>

namespace {

// Rows of the list's first screen at its usual size.
constexpr int ScreenRows = 30;
const int Runs =
    qEnvironmentVariableIsSet("BENCH_RUNS") ? qEnvironmentVariableIntValue("BENCH_RUNS") : 7;

struct Search
{
    const char* what;
    QString barcode;
    QString name;
    bool category = false;
};

// A part of a barcode found in few products (20 of 100,000), a part of a
// name found in about one product in ninety, and the one category.
const Search Searches[] = {
    {"barcode part '4567'", QStringLiteral("4567"), {}, false},
    {"name part 'it 12'", {}, QStringLiteral("it 12"), false},
    {"category 'Genel'", {}, {}, true},
};

struct Sort
{
    const char* what;
    data::ProductSearch::Order order;
};

const Sort Sorts[] = {{"barcode", data::ProductSearch::Order::ByBarcode},
                      {"name", data::ProductSearch::Order::ByName}};

data::ProductSearch criteria(const Search& s, const Sort& o)
{
    data::ProductSearch c;
    c.barcode = s.barcode;
    c.name = s.name;
    if (s.category)
        c.category = 1;
    c.order = o.order;
    return c;
}

// What the list does on "Sorgula", up to a filled first screen. Returns the
// rows on it.
int firstScreen(db::Dataset& rows, const data::ProductSearch& c)
{
    rows.close();
    c.applyTo(rows);
    rows.open();
    if (rows.recordCount() < ScreenRows && !rows.allFetched())
        rows.fetchMore(ScreenRows - rows.recordCount());
    return rows.recordCount();
}

double ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The list's own connection and transaction, as the program opens them.
struct Shop
{
    db::Connection connection;
    std::unique_ptr<db::Transaction> tr;
    std::unique_ptr<db::Dataset> rows;

    explicit Shop(const QString& path)
    {
        connection.setDatabaseName(path);
        connection.open();
        tr = std::make_unique<db::Transaction>(connection);
        tr->start();
        rows = std::make_unique<db::Dataset>(*tr);
        rows->setReadOnly(true);
    }
    ~Shop()
    {
        rows.reset();
        tr.reset();
        connection.close();
    }
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;
};

// The program brings a shop up to date when it logs in; a shop cached by
// an earlier build gets the same here before it is measured.
void upgrade(const QString& path)
{
    db::Connection connection;
    connection.setDatabaseName(path);
    connection.open();
    QElapsedTimer t;
    t.start();
    const QStringList added = data::SchemaUpgrade::upgradeShop(connection);
    if (!added.isEmpty())
        std::printf("upgraded the cached shop (%s) in %.1f s\n", qPrintable(added.join(u", ")),
                    static_cast<double>(t.elapsed()) / 1000);
    connection.close();
}

void benchShop(const QString& path, int products, double targetMs)
{
    upgrade(path);
    std::printf("\n%d products (%s), first screen of %d rows, target %.0f ms\n", products,
                qPrintable(path), ScreenRows, targetMs);
    std::printf("%-22s %-8s %6s %10s %10s %10s  %s\n", "search", "sort", "rows", "cold ms",
                "warm ms", "worst ms", "");
    std::fflush(stdout);
    for (const Search& s : Searches) {
        for (const Sort& o : Sorts) {
            const data::ProductSearch c = criteria(s, o);
            QElapsedTimer t;
            double cold = 0;
            int shown = 0;
            {
                Shop shop(path); // a fresh attachment: the engine's cache starts empty
                t.start();
                shown = firstScreen(*shop.rows, c);
                cold = ms(t);
            }
            Shop shop(path);
            firstScreen(*shop.rows, c); // the pages this search reads, in the cache
            bench::Samples warm;
            for (int i = 0; i < Runs; ++i) {
                t.start();
                firstScreen(*shop.rows, c);
                warm.add(ms(t));
            }
            const double worst = std::max(cold, warm.percentile(100));
            std::printf("%-22s %-8s %6d %10.1f %10.1f %10.1f  %s\n", s.what, o.what, shown, cold,
                        warm.median(), worst, warm.median() <= targetMs ? "ok" : "MISSED");
            std::fflush(stdout);
        }
    }
    bench::RawConnection raw(path);
    std::printf("plans:\n");
    for (const Search& s : Searches) {
        for (const Sort& o : Sorts) {
            // The plan does not depend on the values; the statement only
            // needs its named parameters turned into the engine's '?'.
            QString sql = criteria(s, o).sql();
            for (const QString& name : {QStringLiteral(":BARKOD"), QStringLiteral(":STOK_ADI"),
                                        QStringLiteral(":KATEGORI_ID")})
                sql.replace(name, QStringLiteral("?"));
            Firebird::IStatement* st = raw.prepare(sql.toUtf8().constData());
            std::printf("  %s, by %s: %s\n", s.what, o.what,
                        QString::fromUtf8(st->getPlan(&raw.status, false))
                            .simplified()
                            .toUtf8()
                            .constData());
            st->free(&raw.status);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // "small" or "large" runs one of the shops; nothing runs both.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    try {
        if (only != QStringLiteral("large"))
            benchShop(bench::smallShopDatabase(), bench::SmallShopProducts, 100);
        if (only != QStringLiteral("small"))
            benchShop(bench::largeShopDatabase(), bench::LargeShopProducts, 1000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_product_list: %s\n", e.what());
        return 1;
    }
    std::printf("\nwarm: median of %d runs on one attachment; cold: the first run on a fresh "
                "attachment (file cache of the system warm)\n",
                Runs);
    return 0;
}
