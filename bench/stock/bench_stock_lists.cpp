// The on-hand list and the stock movement list on the large shop
// (1,000,000 products, 5,000,000 movements): the time from "Sorgula" to the
// first screen of rows and to the last row, as the windows do it (the
// statement set on the closed dataset, opened, read to a screenful, then
// read to the end).
//
// "before" runs the statements as the lists were first written (the
// movements summed per product by a grouped outer join; the movement list
// always joining the products from the movements) on the shop as it is
// cached. A program that opened the cached shop through the data module
// has added this version's indexes to it; the first statements gain nothing
// from them (they read a product's movements by the product key either
// way, and sort after grouping). "after" runs the statements of data::OnHandSearch and
// data::MovementSearch on a copy of the shop brought up to date by
// data::SchemaUpgrade (the index on the product name and the one on
// product key and date). Each case runs once on a fresh attachment (cold:
// the engine's page cache empty, the system's file cache not) and then on
// the same attachment again (warm, median). The engine's plans follow.
//
// Usage: bench_stock_lists [before|after]   (default: both)
// BENCH_RUNS sets the warm runs (default 2).

#include "bench/support/BenchShop.h"
#include "bench/support/RawConnection.h"
#include "bench/support/Stopwatch.h"
#include "data/MovementSearch.h"
#include "data/OnHandSearch.h"
#include "data/SchemaUpgrade.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr int ScreenRows = 30;
const int Runs =
    qEnvironmentVariableIsSet("BENCH_RUNS") ? qEnvironmentVariableIntValue("BENCH_RUNS") : 2;

// One statement with its parameters, as a window gives it to its dataset.
struct Statement
{
    QString sql;
    QVariantMap params;
};

struct Case
{
    const char* what;
    double targetMs; // first screen; 0: no target
    std::function<Statement(bool after)> statement;
};

// The on-hand statement as first written: every movement joined and summed
// per product before the first row.
QString groupedOnHand(const QString& where, const QString& having)
{
    return QStringLiteral(
               "SELECT stok.id, stok.barkod, stok_adi, stok.birim, stok.alis_fiyat, "
               "stok.satis_fiyat, kategori.kategori, coalesce(sum(stok_hareket.giris),0) tgiris, "
               "coalesce(sum(stok_hareket.cikis),0) tcikis, "
               "coalesce(sum(stok_hareket.giris-stok_hareket.cikis),0) mevcut from stok "
               "left outer join stok_hareket on (stok.id = stok_hareket.stok_id) "
               "left outer join kategori on (stok.kategori_id = kategori.id) ") +
           where +
           QStringLiteral(" group by stok.id, stok.barkod,stok_adi, stok.birim,stok.alis_fiyat, "
                          "stok.satis_fiyat,kategori.kategori,stok.minimum,stok.maksimum ") +
           having + QStringLiteral(" order by stok_adi");
}

// The movement list's statement as first written: the products joined from
// the movements.
QString joinedMovements(const QString& where)
{
    return QStringLiteral("SELECT stok_hareket.*, stok.stok_adi, stok.barkod,stok.birim,"
                          "kategori.kategori from stok_hareket "
                          "left outer join stok on (stok_hareket.stok_id = stok.id)"
                          "left outer join kategori on (stok.kategori_id = kategori.id) ") +
           where + QStringLiteral(" order by stok_hareket.id");
}

Statement of(const data::OnHandSearch& s)
{
    return {s.sql(), s.params()};
}
Statement of(const data::MovementSearch& s)
{
    return {s.sql(), s.params()};
}

const QDate MonthFrom(2025, 3, 1);
const QDate MonthTo(2025, 3, 31);
const QDate Day(2025, 6, 15);
// A product in the middle of the shop: its barcode and name, as the
// on-hand list's "Ürün Hareket" fills them in.
const int OneProduct = 500001;

const Case Cases[] = {
    {"on-hand, all products", 1500,
     [](bool after) {
         return after ? of(data::OnHandSearch{}) : Statement{groupedOnHand({}, {}), {}};
     }},
    {"on-hand, one category", 0,
     [](bool after) {
         data::OnHandSearch s;
         s.category = 1;
         return after ? of(s)
                      : Statement{groupedOnHand(QStringLiteral(" where stok.KATEGORI_ID = 1"), {}),
                                  {}};
     }},
    {"on-hand, 'Ekside Olan'", 0,
     [](bool after) {
         data::OnHandSearch s;
         s.situation = data::OnHandSearch::Situation::Negative;
         return after ? of(s)
                      : Statement{groupedOnHand(
                                      {}, QStringLiteral(" having coalesce(sum(STOK_HAREKET.giris-"
                                                         "STOK_HAREKET.cikis),0) <0 ")),
                                  {}};
     }},
    {"on-hand, one month", 0,
     [](bool after) {
         data::OnHandSearch s;
         s.from = MonthFrom;
         s.to = MonthTo;
         return after ? of(s)
                      : Statement{groupedOnHand(QStringLiteral(" where STOK_HAREKET.tarih "
                                                               "between '01.03.2025' and "
                                                               "'31.03.2025'"),
                                                {}),
                                  {}};
     }},
    {"movements, one product", 100,
     [](bool after) {
         data::MovementSearch s;
         s.barcode = bench::largeShopBarcode(OneProduct);
         s.name = QStringLiteral("Ürün Çeşit %1").arg(OneProduct);
         return after ? of(s)
                      : Statement{
                            joinedMovements(QStringLiteral(" where upper(barkod) LIKE '%%1%' and "
                                                           "upper(stok_adi) LIKE '%%2%'")
                                                .arg(s.barcode, s.name.toUpper())),
                            {}};
     }},
    {"movements, one day", 0,
     [](bool after) {
         data::MovementSearch s;
         s.from = Day;
         s.to = Day;
         return after ? of(s)
                      : Statement{joinedMovements(QStringLiteral(
                                      " where tarih between '15.06.2025' and '15.06.2025'")),
                                  {}};
     }},
};

double ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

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
        tr->setReadOnly(true);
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

struct Timing
{
    double first = 0;
    double last = 0;
    int rows = 0;
};

Timing run(db::Dataset& rows, const Statement& st)
{
    QElapsedTimer t;
    t.start();
    rows.close();
    rows.setSelectSql(st.sql);
    for (auto it = st.params.cbegin(); it != st.params.cend(); ++it)
        rows.setParam(it.key(), it.value());
    rows.open();
    if (rows.recordCount() < ScreenRows && !rows.allFetched())
        rows.fetchMore(ScreenRows - rows.recordCount());
    Timing r;
    r.first = ms(t);
    rows.fetchAll();
    r.last = ms(t);
    r.rows = rows.recordCount();
    rows.close();
    return r;
}

// Lists whose name holds `only` (all when empty).
void benchShop(const QString& path, bool after, const QString& only)
{
    std::printf("\n%s: %s\n", after ? "after" : "before", qPrintable(path));
    std::printf("%-26s %9s %11s %11s %11s %11s  %s\n", "list", "rows", "cold first", "warm first",
                "cold last", "warm last", "target (first)");
    std::fflush(stdout);
    for (const Case& c : Cases) {
        if (!only.isEmpty() && !QString::fromUtf8(c.what).contains(only))
            continue;
        const Statement st = c.statement(after);
        Timing cold;
        {
            Shop shop(path);
            cold = run(*shop.rows, st);
        }
        Shop shop(path);
        bench::Samples first, last;
        for (int i = 0; i < Runs; ++i) {
            const Timing warm = run(*shop.rows, st);
            first.add(warm.first);
            last.add(warm.last);
        }
        QString verdict;
        if (c.targetMs > 0)
            verdict = QStringLiteral("%1 ms %2")
                          .arg(c.targetMs)
                          .arg(std::max(cold.first, first.median()) <= c.targetMs
                                   ? QStringLiteral("ok")
                                   : QStringLiteral("MISSED"));
        std::printf("%-26s %9d %11.1f %11.1f %11.1f %11.1f  %s\n", c.what, cold.rows, cold.first,
                    first.median(), cold.last, last.median(), qPrintable(verdict));
        std::fflush(stdout);
    }
    bench::RawConnection raw(path);
    std::printf("plans:\n");
    for (const Case& c : Cases) {
        QString sql = c.statement(after).sql;
        sql.replace(QRegularExpression(QStringLiteral(":[A-Z_]+")), QStringLiteral("?"));
        Firebird::IStatement* st = raw.prepare(sql.toUtf8().constData());
        std::printf(
            "  %s: %s\n", c.what,
            QString::fromUtf8(st->getPlan(&raw.status, false)).simplified().toUtf8().constData());
        st->free(&raw.status);
    }
}

// A copy of the large shop with this version's schema steps, cached beside
// it; the shop itself stays as it was built for the "before" figures.
QString upgradedShop(const QString& original)
{
    const QString path = original + QStringLiteral(".upgraded.fdb");
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "Copying the shop to %s and upgrading it...\n", qPrintable(path));
        const QString work = path + QStringLiteral(".building");
        QFile::remove(work);
        if (!QFile::copy(original, work))
            throw std::runtime_error("cannot copy the shop");
        if (!QFile::rename(work, path))
            throw std::runtime_error("cannot move the copy into place");
    }
    db::Connection c;
    c.setDatabaseName(path);
    c.open();
    QElapsedTimer t;
    t.start();
    const QStringList ran = data::SchemaUpgrade::upgradeShop(c);
    if (!ran.isEmpty())
        std::fprintf(stderr, "  added %s in %.1f s\n", qPrintable(ran.join(QStringLiteral(", "))),
                     ms(t) / 1000.0);
    c.close();
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    try {
        const QString shop = bench::largeShopDatabase();
        // A second argument runs only the lists whose name holds it.
        const QString lists = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
        if (only != QStringLiteral("after"))
            benchShop(shop, false, lists);
        if (only != QStringLiteral("before"))
            benchShop(upgradedShop(shop), true, lists);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_stock_lists: %s\n", e.what());
        return 1;
    }
    std::printf("\n%d products, %d movements; first: a screen of %d rows; warm: median of %d "
                "runs on one attachment; cold: the first run on a fresh attachment\n",
                bench::LargeShopProducts, bench::LargeShopMovements, ScreenRows, Runs);
    return 0;
}
