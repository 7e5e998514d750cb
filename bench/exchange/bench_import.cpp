// The spreadsheet imports on files of 10,000 rows, as .xls, .xlsx and .csv:
// the reader's own time to read the file, and the time from "Aktar" to the
// committed transaction (the rows read into values and written), for a
// supplier's product list and for a stock count of those products.
// Target: at most 3 s from "Aktar" to the commit for each file.

#include "core/Clock.h"
#include "core/Decimal.h"
#include "core/DisplayText.h"
#include "data/DataModules.h"
#include "exchange/MovementImport.h"
#include "exchange/ProductImport.h"
#include "sheet/SheetReader.h"
#include "sheet/SheetWriter.h"
#include "tests/support/TestInstallation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Rows = 10000;

QString barcode(int n)
{
    return QStringLiteral("869%1").arg(n, 10, 10, QLatin1Char('0'));
}

// Product list: barcode (as a number), name, unit, VAT, purchase and sale
// price, and a date column the import leaves out (dates cost readers most).
QVariantList productRow(int n)
{
    return {barcode(n).toLongLong(),
            QStringLiteral("Ürün %1 Çeşit Ğ").arg(n),
            QStringLiteral("Adet"),
            18,
            core::Decimal(1000 + n, 2).toDouble(),
            core::Decimal(1500 + n, 2).toDouble(),
            QDate(2024, 1, 1).addDays(n % 365)};
}
// Stock count: barcode (text), quantity, unit price.
QVariantList countRow(int n)
{
    return {barcode(n), 1 + n % 50, core::Decimal(250 + n, 2).toDouble()};
}

QString write(const QString& path, const std::function<QVariantList(int)>& row)
{
    if (path.endsWith(QStringLiteral(".csv"))) {
        QByteArray text;
        for (int n = 1; n <= Rows; ++n) {
            QStringList fields;
            for (const QVariant& v : row(n))
                fields << core::displayText(v);
            text += fields.join(u';').toUtf8() + "\r\n";
        }
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(text);
        return path;
    }
    auto w = sheet::SheetWriter::create(path);
    w->beginSheet(QStringList(int(row(1).size()), QString()));
    for (int n = 1; n <= Rows; ++n)
        w->addRow(row(n));
    w->finish();
    return path;
}

std::unique_ptr<sheet::SheetReader> read(const QString& path, double* ms)
{
    QElapsedTimer t;
    t.start();
    QString error;
    auto reader = sheet::SheetReader::openFile(path, &error);
    *ms = double(t.nsecsElapsed()) / 1e6;
    if (!reader)
        qFatal("%s", qPrintable(error));
    return reader;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::registerDecimalMetaType();
    QTemporaryDir dir;
    testsupport::TestInstallation inst;
    if (!inst.isValid())
        qFatal("%s", qPrintable(inst.errorString()));
    data::DataModules modules;
    data::ShopData& shop = modules.shop();
    shop.connectTo(inst.dataDatabasePath(), QStringLiteral("SYSDBA"), QStringLiteral("quoblenst"));
    shop.startTransactions();

    std::printf("%d rows per file; target: at most 3000 ms from \"Aktar\" to the commit\n", Rows);
    std::printf("%-22s %10s %16s %8s\n", "file", "read ms", "Aktar-commit ms", "rows");
    const QStringList kinds = {QStringLiteral("xls"), QStringLiteral("xlsx"),
                               QStringLiteral("csv")};
    for (const QString& kind : kinds) {
        const QString path = write(dir.filePath(QStringLiteral("urunler.") + kind), productRow);
        double readMs = 0;
        const auto sheet = read(path, &readMs);
        exchange::ProductImport import;
        import.columns = {1, 2, 3, 4, 5, 6};
        import.lastRow = Rows;
        import.categoryId = 0;
        QElapsedTimer t;
        t.start();
        const qint64 added = import.run(shop.connection, *sheet);
        std::printf("%-22s %10.1f %16.1f %8lld\n", qPrintable(QStringLiteral("products .") + kind),
                    readMs, double(t.nsecsElapsed()) / 1e6, static_cast<long long>(added));
    }
    // Each barcode is now on three products; the count finds the first.
    for (const QString& kind : kinds) {
        const QString path = write(dir.filePath(QStringLiteral("sayim.") + kind), countRow);
        double readMs = 0;
        const auto sheet = read(path, &readMs);
        exchange::MovementImport import;
        import.lastRow = Rows;
        QElapsedTimer t;
        t.start();
        const auto result = import.run(shop.connection, *sheet);
        std::printf("%-22s %10.1f %16.1f %8lld\n", qPrintable(QStringLiteral("receipts .") + kind),
                    readMs, double(t.nsecsElapsed()) / 1e6, static_cast<long long>(result.booked));
    }
    return 0;
}
