/*
 * Builds and caches the two shop databases the benchmarks open. Each shop is made once from the
 * template data database written by the setup tool, then filled with one category, one unit and
 * generated products; the large shop also gets generated movements. A build writes to a
 * ".building" file and renames it to the final path only when finished, so a later call finds
 * either a complete shop and returns it at once, or nothing and rebuilds. The large shop is loaded
 * with forced writes off and a large page cache, and forced writes are switched back on before it
 * is returned.
 */
#include "BenchShop.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <firebird/Interface.h>
#include <ibase.h>
#include <stdexcept>

namespace bench {

namespace {

QString cacheDir()
{
    const QString env = qEnvironmentVariable("VANTIRO_BENCH_CACHE");
    // An empty VANTIRO_BENCH_CACHE counts as unset.
    return env.isEmpty() ? QStringLiteral("/var/tmp/vantiro-bench") : env;
}

// The template data database, made by the installation tool beside us.
QString makeTemplate(QTemporaryDir& tmp)
{
    const QString setup = QCoreApplication::applicationDirPath() + QStringLiteral("/vantiro-setup");
    const QString dir = tmp.filePath(QStringLiteral("kurulum"));
    QProcess p;
    p.start(setup, {dir, QStringLiteral("--admin-password"), QStringLiteral("bench"),
                    QStringLiteral("--no-program")});
    // Waits at most five minutes; a timeout or a non-zero exit stops the build with the tool's
    // error output.
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        throw std::runtime_error("vantiro-setup failed: " + p.readAllStandardError().toStdString());
    return dir + QStringLiteral("/Veri/Bos_Data/DATA.FDB");
}

// Switches synchronous writes of the database file off for the bulk load
// and back on for the benchmarks, which should measure what a till sees.
void setForcedWrites(const QString& path, bool on)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    try {
        IXpbBuilder* dpb =
            master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertInt(&st, isc_dpb_force_write, on ? 1 : 0);
        // The attachment exists only to apply the forced-write setting from the parameter block,
        // so it is detached at once.
        IAttachment* att = master->getDispatcher()->attachDatabase(
            &st, path.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        dpb->dispose();
        att->detach(&st);
    } catch (const FbException&) {
        // The status is disposed on both paths, before the rethrow here and after success below.
        st.dispose();
        throw std::runtime_error("cannot change forced writes");
    }
    st.dispose();
}

void fill(const QString& path)
{
    setForcedWrites(path, false);
    db::Connection c;
    c.setDatabaseName(path);
    c.setCacheBuffers(100000); // 800 MB of 8 KB pages: the indexes stay in memory while loading
    c.open();
    db::Transaction tr(c);
    // Each statement commits on its own, so every batch of 250,000 rows is committed before the
    // next one starts.
    auto run = [&](const QString& sql) {
        db::Query q(tr, sql);
        q.execute();
        tr.commit();
    };
    run(QStringLiteral("insert into kategori (id, kategori) values (1, 'Genel')"));
    run(QStringLiteral("insert into birim (id, birim) values (1, 'Adet')"));
    const int batch = 250000;
    // Each block inserts the ids from `from` up to, but not including, the second bound, capped at
    // the total plus one. With 1,000,000 products the last batch starts at 750001 and stops before
    // 1,000,001, so ids run from 1 to exactly 1,000,000.
    for (int from = 1; from <= LargeShopProducts; from += batch) {
        run(QStringLiteral(
                "execute block as declare i integer = %1; begin while (i < %2) do begin "
                "insert into stok (id, stok_adi, barkod, birim, alis_fiyat, satis_fiyat, kdv, "
                "kategori_id, "
                "\"MINIMUM\", maksimum) values (:i, 'Ürün Çeşit ' || :i, '2' || lpad(:i, 12, '0'), "
                "'Adet', "
                "mod(:i, 500) + 0.25, mod(:i, 500) + 1.5, 20, 1, 5, 100); i = i + 1; end end")
                .arg(from)
                .arg(std::min(from + batch, LargeShopProducts + 1)));
        std::fprintf(stderr, "  products %d\n", std::min(from + batch - 1, LargeShopProducts));
    }
    // Moves the generator past the generated ids, so the program's next product key follows them.
    run(QStringLiteral("set generator gen_stok_id to %1").arg(LargeShopProducts));
    // Each movement's product key is mod(i * 7919, products) + 1, which always falls between 1 and
    // the product count. Its date is 2025-01-01 plus mod(i, 730) days.
    for (int from = 1; from <= LargeShopMovements; from += batch) {
        run(QStringLiteral(
                "execute block as declare i integer = %1; begin while (i < %2) do begin "
                "insert into stok_hareket (id, stok_id, miktar, giris_cikis, tarih, saat, fiyat, "
                "evrak_no, "
                "islem_yeri) values (:i, mod(:i * 7919, %3) + 1, mod(:i, 7) + 1, 1 + mod(:i, 2), "
                "dateadd(mod(:i, 730) day to date '2025-01-01'), time '12:00:00', mod(:i, 300) + "
                "0.5, "
                "'E' || :i, 1 + mod(:i, 2)); i = i + 1; end end")
                .arg(from)
                .arg(std::min(from + batch, LargeShopMovements + 1))
                .arg(LargeShopProducts));
        std::fprintf(stderr, "  movements %d\n", std::min(from + batch - 1, LargeShopMovements));
    }
    run(QStringLiteral("set generator gen_stok_hareket_id to %1").arg(LargeShopMovements));
    c.close();
    // Restored last, so the benchmarks measure synchronous writes.
    setForcedWrites(path, true);
}

} // namespace

QString largeShopBarcode(int n)
{
    // Builds the same barcode as lpad in the load statement: "2" followed by n padded to twelve
    // digits. For example, 500001 gives "2000000500001".
    return QStringLiteral("2") + QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0'));
}

QString smallShopDatabase()
{
    const QString path = cacheDir() + QStringLiteral("/shop-100k.fdb");
    // A cached file is returned as it is; removing it is the only way to force a rebuild.
    if (QFile::exists(path))
        return path;
    QDir().mkpath(cacheDir());
    std::fprintf(stderr, "Building the 100,000-product shop once in %s...\n", qPrintable(path));
    QTemporaryDir tmp;
    const QString templ = makeTemplate(tmp);
    const QString work = path + QStringLiteral(".building");
    // QFile::copy does not overwrite, so a leftover from an interrupted build must go first.
    QFile::remove(work);
    if (!QFile::copy(templ, work))
        throw std::runtime_error("cannot copy the template database");
    {
        db::Connection c;
        c.setDatabaseName(work);
        c.open();
        db::Transaction tr(c);
        auto run = [&](const QString& sql) {
            db::Query q(tr, sql);
            q.execute();
            tr.commit();
        };
        run(QStringLiteral("insert into kategori (id, kategori) values (1, 'Genel')"));
        run(QStringLiteral("insert into birim (id, birim) values (1, 'Adet')"));
        // Loaded as a single block over ids 1 to the product count inclusive, with the same
        // product shape as the large shop's batches.
        run(QStringLiteral(
                "execute block as declare i integer = 1; begin while (i <= %1) do begin "
                "insert into stok (id, stok_adi, barkod, birim, alis_fiyat, satis_fiyat, kdv, "
                "kategori_id, \"MINIMUM\", maksimum) values (:i, 'Ürün Çeşit ' || :i, "
                "'2' || lpad(:i, 12, '0'), 'Adet', mod(:i, 500) + 0.25, mod(:i, 500) + 1.5, 20, "
                "1, 5, 100); i = i + 1; end end")
                .arg(SmallShopProducts));
        run(QStringLiteral("set generator gen_stok_id to %1").arg(SmallShopProducts));
        c.close();
    }
    // The shop appears at its cache path only after it has been built completely and its
    // connection closed.
    if (!QFile::rename(work, path))
        throw std::runtime_error("cannot move the built shop into place");
    return path;
}

QString largeShopDatabase()
{
    const QString dir = cacheDir();
    const QString path = dir + QStringLiteral("/shop-1m.fdb");
    if (QFile::exists(path))
        return path;
    QDir().mkpath(dir);
    std::fprintf(stderr, "Building the benchmark shop once in %s (this takes a few minutes)...\n",
                 qPrintable(path));
    QElapsedTimer t;
    t.start();
    QTemporaryDir tmp;
    const QString templ = makeTemplate(tmp);
    const QString work = path + QStringLiteral(".building");
    QFile::remove(work);
    if (!QFile::copy(templ, work))
        throw std::runtime_error("cannot copy the template database");
    fill(work);
    if (!QFile::rename(work, path))
        throw std::runtime_error("cannot move the built shop into place");
    std::fprintf(stderr, "Built in %.0f s.\n", static_cast<double>(t.elapsed()) / 1000.0);
    return path;
}

} // namespace bench
