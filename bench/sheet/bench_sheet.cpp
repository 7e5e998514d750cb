// Time to export a grid of 65,000 rows x 8 mixed columns to .xls and .xlsx.
// Target: each at most 2 s.
//
//   bench_sheet [folder]   keeps the files in folder (default: a temporary one)

#include "core/Decimal.h"
#include "sheet/SheetWriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

// Both formats are written from this same set of rows.
constexpr int Rows = 65000;

// The grid's values, made before the clock starts: the figure is the
// writer's alone.
std::vector<QVariantList> makeRows()
{
    // Rows cycle through the four units, and dates move through day offsets 0 to 364 from start.
    // The last column is 20 for every third row and 10 otherwise.
    static const char* const units[] = {"Adet", "Kg", "Paket", "Litre"};
    const QDate start(2024, 1, 1);
    std::vector<QVariantList> rows;
    rows.reserve(Rows);
    // "869" plus i padded to 10 digits gives 13-character codes. For i below 100000, neither
    // modulo on the prices wraps, because i * 7 and i * 11 stay under their bounds.
    for (int i = 0; i < Rows; ++i)
        rows.push_back({QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')),
                        QStringLiteral("Ürün çeşidi ğüşıöç %1").arg(i),
                        QString::fromUtf8(units[i % 4]),
                        QVariant::fromValue(core::Decimal(1000 + i % 5000, 3)),
                        QVariant::fromValue(core::Decimal(250 + i * 7 % 100000, 2)),
                        QVariant::fromValue(core::Decimal(399 + i * 11 % 150000, 2)),
                        start.addDays(i % 365), qlonglong(i % 3 == 0 ? 20 : 10)});
    return rows;
}

double writeFile(const QString& path, const std::vector<QVariantList>& rows)
{
    QElapsedTimer timer;
    timer.start();
    // The timing covers creating the writer, the header, every row and finish, so opening and
    // closing the file are included.
    auto writer = sheet::SheetWriter::create(path);
    // The barcode column is marked Text explicitly. The Auto columns' third values, 3, 2 and 2,
    // match the scales passed to the Decimals in makeRows.
    writer->beginSheet(QList<sheet::SheetColumn>{{"Barkod", sheet::CellKind::Text},
                                                 {"Ürün Adı"},
                                                 {"Birim"},
                                                 {"Miktar", sheet::CellKind::Auto, 3},
                                                 {"Alış Fiyatı", sheet::CellKind::Auto, 2},
                                                 {"Satış Fiyatı", sheet::CellKind::Auto, 2},
                                                 {"Tarih"},
                                                 {"Kdv"}});
    for (const QVariantList& row : rows)
        writer->addRow(row);
    writer->finish();
    // Measured after finish, so the time includes completing the file.
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The temporary folder, and any files written there, is removed when main returns; the files
    // are kept only when a folder is given.
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const std::vector<QVariantList> rows = makeRows();
    // The only input that differs between the two runs is the path's suffix.
    for (const char* suffix : {"xls", "xlsx"}) {
        const QString path = folder + QStringLiteral("/bench.") + QLatin1String(suffix);
        const double seconds = writeFile(path, rows);
        // The size is divided by 1e6, so MB here means millions of bytes.
        std::printf("%-5s %d rows x 8 columns: %.3f s, %.1f MB (target <= 2 s)\n", suffix, Rows,
                    seconds, QFileInfo(path).size() / 1e6);
    }
    return 0;
}
