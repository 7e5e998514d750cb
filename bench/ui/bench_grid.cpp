// The data grid over the large shop: how long the product list takes to
// show its first screen, and how long an export of 65,000 rows takes.
// Prints figures; targets: first screen <= 50 ms, each export <= 2 s.

#include "bench/support/BenchShop.h"
#include "bench/support/Stopwatch.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"
#include "core/NumberFormatItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Round 0 is kept apart as the cold run, so the median comes from the remaining 6 rounds.
constexpr int Rounds = 7;
constexpr int ExportRows = 65000;
constexpr int ExportRounds = 3;

// This is the same list statement for each round; the export rounds use a FIRST-limited copy of
// it.
const QString ListSql =
    QStringLiteral("SELECT stok.*,kategori.kategori from stok left outer join kategori on "
                   "(stok.kategori_id = kategori.id) ORDER BY ID");

// The money columns take the address of money, which main keeps alive for the whole run.
QList<ui::GridColumn> productColumns(const core::NumberFormatItem& money)
{
    using ui::GridColumn;
    return {
        GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI")).setWidth(250),
        GridColumn(QStringLiteral("Barkod"), QStringLiteral("BARKOD")).setWidth(120),
        GridColumn(QStringLiteral("Kategori"), QStringLiteral("KATEGORI")),
        GridColumn(QStringLiteral("Birim"), QStringLiteral("BIRIM")),
        GridColumn(QStringLiteral("Alış Fiyatı"), QStringLiteral("ALIS_FIYAT")).setFormat(&money),
        GridColumn(QStringLiteral("Satış Fiyatı"), QStringLiteral("SATIS_FIYAT")).setFormat(&money),
        GridColumn(QStringLiteral("KDV"), QStringLiteral("KDV")).setNumber()};
}

double ms(const QElapsedTimer& t)
{
    // The timer counts nanoseconds, so 12,500,000 ns gives 12.5 ms.
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is the default so the benchmark runs without a display; a platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QString path;
    try {
        path = bench::largeShopDatabase();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "no benchmark shop: %s\n", e.what());
        // The shop database could not be built, so nothing can be measured.
        return 1;
    }
    db::Connection connection;
    connection.setDatabaseName(path);
    connection.open();
    // One transaction serves every dataset in the run.
    db::Transaction tr(connection);
    core::NumberFormatItem money(core::NumberFormatItem::Kind::Money, 2);

    std::printf("Grid over %d products (%s)\n", bench::LargeShopProducts, qPrintable(path));

    // The program has shown windows before it opens a list: fonts, style and
    // the window system are loaded once per process, not per list.
    {
        // The grid is shown and grabbed once and then discarded, so the first timed round does not
        // pay for loading the style and fonts.
        ui::GridView warm;
        warm.setColumns(productColumns(money));
        warm.resize(1000, 700);
        warm.show();
        QCoreApplication::processEvents();
        warm.grab();
    }

    // First screen: from opening the list's statement to the grid painted.
    bench::Samples first, opening;
    double cold = 0, coldOpening = 0;
    int fetched = 0;
    for (int round = 0; round < Rounds; ++round) {
        ui::GridView grid;
        grid.setColumns(productColumns(money));
        grid.setRowSelect(true);
        grid.setIncrementalSearch(true);
        grid.setAutoWidth(true);
        grid.resize(1000, 700);
        db::Dataset ds(tr);
        ds.setSelectSql(ListSql);
        QElapsedTimer t;
        // The timer starts before the statement is opened, so each figure covers executing the
        // query as well as painting.
        t.start();
        ds.open();
        const double opened = ms(t);
        grid.setDataset(&ds);
        grid.show();
        QCoreApplication::processEvents();
        // Grabbing the widget forces a full paint, which marks the end of the first screen.
        const QPixmap shot = grid.grab(); // everything painted once
        const double took = ms(t);
        if (round == 0) { // the engine reads the pages for the first time
            cold = took;
            coldOpening = opened;
        }
        // Samples are stored in microseconds, so milliseconds are multiplied by 1000 here and
        // divided again when printed.
        if (round > 0) {
            first.add(took * 1000);
            opening.add(opened * 1000);
        }
        // This is the number of rows the model holds after the first screen, which is reported
        // beside the timings.
        fetched = grid.model()->rowCount();
        if (shot.isNull() || fetched == 0) {
            std::fprintf(stderr, "the grid showed nothing\n");
            return 1;
        }
    }
    // percentile(100) is the largest sample, printed as the worst run.
    std::printf("first screen: median %.1f ms (opening the statement %.1f ms), worst %.1f ms over "
                "%zu runs (target <= 50 ms); rows read: %d\n",
                first.median() / 1000, opening.median() / 1000, first.percentile(100) / 1000,
                first.count(), fetched);
    std::printf(
        "first screen, first run after attaching: %.1f ms (opening the statement %.1f ms)\n", cold,
        coldOpening);

    // Export of 65,000 rows, each round from a freshly opened list, so the
    // figure includes reading the rows from the database.
    QTemporaryDir dir;
    // Each format gets its own samples and its own file size.
    for (const char* suffix : {"xls", "xlsx"}) {
        bench::Samples times;
        qint64 size = 0;
        for (int round = 0; round < ExportRounds; ++round) {
            ui::GridView grid;
            grid.setColumns(productColumns(money));
            db::Dataset ds(tr);
            // FIRST caps the rows at ExportRows, so the row check after the export can demand an
            // exact count.
            ds.setSelectSql(QStringLiteral("SELECT FIRST %1 stok.*,kategori.kategori from stok "
                                           "left outer join kategori on "
                                           "(stok.kategori_id = kategori.id) ORDER BY ID")
                                .arg(ExportRows));
            // Every round writes over the same file in the temporary folder.
            const QString file = dir.filePath(QStringLiteral("urunler.") + QLatin1String(suffix));
            QElapsedTimer t;
            t.start();
            ds.open();
            grid.setDataset(&ds);
            if (!grid.exportToFile(file, false)) {
                std::fprintf(stderr, "export to %s failed\n", qPrintable(file));
                return 1;
            }
            times.add(ms(t) * 1000);
            size = QFileInfo(file).size();
            // The export counts as successful only if exactly 65,000 rows reached the grid.
            if (grid.rowCount() != ExportRows) {
                std::fprintf(stderr, "exported %d rows instead of %d\n", grid.rowCount(),
                             ExportRows);
                return 1;
            }
        }
        // The size reported is the file from the last round, in millions of bytes.
        std::printf("export %d rows to .%s: median %.0f ms, worst %.0f ms (target <= 2000 ms); "
                    "file %.1f MB\n",
                    ExportRows, suffix, times.median() / 1000, times.percentile(100) / 1000,
                    static_cast<double>(size) / 1e6);
    }
    // This is the peak over the whole run, including every grid and export.
    std::printf("peak memory: %.0f MB\n", bench::peakMemoryMb());
    return 0;
}
