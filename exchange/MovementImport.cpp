/*
 * Turns spreadsheet rows into stock-in movements. Each row's trimmed barcode is looked up among
 * the products: a row that finds one has its quantity and price read and inserted as one
 * STOK_HAREKET row, and a row that finds none is recorded as skipped. preview() runs the same
 * lookups in a caller's transaction without writing anything. run() writes in a transaction of its
 * own, reports each row to the progress callback, and repeats the column check itself.
 */
#include "exchange/MovementImport.h"

#include "core/Clock.h"
#include "core/DisplayText.h"
#include "core/Win1254.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/TransactionGuard.h"
#include "exchange/SheetCell.h"
#include "sheet/SheetReader.h"

#include <optional>

namespace exchange {

namespace {

// STOK.BARKOD is VARCHAR(50); STOK_HAREKET.MIKTAR NUMERIC(18,4) and FIYAT
// NUMERIC(18,6).
constexpr int BarcodeLength = 50;
constexpr int QuantityScale = 4;
constexpr int PriceScale = 6;

// The lowest key among products with the barcode, as a search through the
// product table in key order finds it first; MIN keeps the barcode index
// in use on a large catalogue.
const QString ProductByBarcode = QStringLiteral("SELECT MIN(ID) FROM STOK WHERE BARKOD = :BARKOD");
const QString ProductName = QStringLiteral("SELECT STOK_ADI FROM STOK WHERE ID = :ID");
// The amounts, GIRIS/CIKIS and ISLEM_YERI (1) are the database's; the
// document number and the user stay empty, as for manual entries.
const QString Insert = QStringLiteral(
    "INSERT INTO STOK_HAREKET (ID, STOK_ID, MIKTAR, GIRIS_CIKIS, TARIH, SAAT, FIYAT) "
    "VALUES (NEXT VALUE FOR GEN_STOK_HAREKET_ID, :STOK_ID, :MIKTAR, 1, :TARIH, :SAAT, :FIYAT)");

// Most skipped rows named in the summary.
constexpr int NamedSkips = 20;

QString barcodeOf(const sheet::SheetReader& sheet, int row, int column)
{
    // Rows and columns are 1-based as the user types them, while the reader's cells are 0-based,
    // so row 3, column 2 reads cell (2, 1).
    return SheetCell::text(sheet.cell(row - 1, column - 1)).trimmed();
}

// The product with this barcode; nullopt when there is none. A text no
// barcode can be (too long, a character the column cannot hold) has none.
std::optional<qint64> findProduct(db::Query& lookup, const QString& barcode)
{
    // These texts are answered without a query, so a blank barcode cell makes a skipped row rather
    // than a lookup for an empty barcode.
    if (barcode.isEmpty() || barcode.size() > BarcodeLength ||
        !core::Win1254::firstForeignCharacter(barcode).isEmpty())
        return std::nullopt;
    lookup.setParam(QStringLiteral("BARKOD"), barcode);
    lookup.execute();
    const db::Value id = lookup.field(0);
    std::optional<qint64> found;
    if (!id.isNull())
        found = id.asInt64();
    // The query is closed after each use so the same prepared query can run again for the next
    // row.
    lookup.close();
    return found;
}

} // namespace

QString MovementImport::rowProblem() const
{
    if (lastRow > 0)
        return {};
    return QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !");
}

QString MovementImport::columnProblem() const
{
    const std::pair<int, const char16_t*> boxes[] = {{barcodeColumn, u"Barkod No Kolon No :"},
                                                     {quantityColumn, u"Miktar Kolon No :"},
                                                     {priceColumn, u"Birim Fiyat Kolon No :"}};
    // The first box below 1, in the window's order, is the one named; for example, a price column
    // of 0 gives "\"Birim Fiyat Kolon No :\" 0 hiçbir …".
    for (const auto& [column, label] : boxes) {
        if (column >= 1)
            continue;
        return QStringLiteral("\"%1\" %2 hiçbir hücreyi göstermiyor: kolon numaraları 1'den "
                              "başlar.")
            .arg(QString::fromUtf16(label))
            .arg(column);
    }
    return {};
}

qint64 MovementImport::rowCount() const
{
    // The count is taken in 64 bits. Rows 5 to 14 give 10, and a last row below the first gives 0
    // instead of a negative count.
    return lastRow < firstRow ? 0 : qint64(lastRow) - firstRow + 1;
}

QStringList MovementImport::previewHeadings() const
{
    return {QStringLiteral("Satır"), QStringLiteral("Barkod"), QStringLiteral("Ürün Adı"),
            QStringLiteral("Miktar"), QStringLiteral("Birim Fiyat")};
}

QList<QStringList> MovementImport::preview(db::Transaction& tr, const sheet::SheetReader& sheet,
                                           int maxRows) const
{
    QList<QStringList> out;
    // With a column below 1 there is nothing to show, and an empty list is returned.
    if (!columnProblem().isEmpty())
        return out;
    db::Query lookup(tr, ProductByBarcode);
    db::Query name(tr, ProductName);
    // A number is shown as it will be booked, without trailing zeros. A cell that numberValue
    // refuses is shown as its raw text, so the user can see the cell the import will stop on.
    const auto number = [&sheet](int row, int column, int scale) {
        const QVariant cell = sheet.cell(row - 1, column - 1);
        try {
            QVariant v = SheetCell::numberValue(cell, row, column, scale);
            if (v.isValid())
                v = QVariant::fromValue(v.value<core::Decimal>().normalized());
            return core::displayText(v);
        } catch (const ImportError&) {
            return SheetCell::text(cell);
        }
    };
    // The loop stops after maxRows lines or at lastRow, whichever comes first. Unmatched rows are
    // listed too, marked as to be skipped.
    for (qint64 r = firstRow; r <= lastRow && out.size() < maxRows; ++r) {
        const int row = int(r);
        const QString barcode = barcodeOf(sheet, row, barcodeColumn);
        QString product = QStringLiteral("(ürün bulunamadı, atlanacak)");
        if (const auto id = findProduct(lookup, barcode)) {
            name.setParam(QStringLiteral("ID"), *id);
            name.execute();
            product = name.field(0).asString();
            name.close();
        }
        out << QStringList{QString::number(row), barcode, product,
                           number(row, quantityColumn, QuantityScale),
                           number(row, priceColumn, PriceScale)};
    }
    return out;
}

MovementImport::Result MovementImport::run(db::Connection& connection,
                                           const sheet::SheetReader& sheet,
                                           const ImportProgress& progress) const
{
    // The check is repeated here because run() can be called without the window's checks.
    if (const QString problem = columnProblem(); !problem.isEmpty())
        throw ImportError(problem);
    const qint64 total = rowCount();
    Result result;
    // Every insert below goes through this transaction, and an exception anywhere before
    // guard.commit() leaves the loop with nothing committed.
    db::Transaction tr(connection);
    db::TransactionGuard guard(tr);
    db::Query lookup(tr, ProductByBarcode);
    db::Query insert(tr, Insert);
    qint64 done = 0;
    for (qint64 r = firstRow; r <= lastRow; ++r) {
        const int row = int(r);
        const QString barcode = barcodeOf(sheet, row, barcodeColumn);
        // Quantity and price are read only for a matched row, so a skipped row with text in its
        // price column does not stop the import.
        if (const auto id = findProduct(lookup, barcode)) {
            const QVariant quantity = SheetCell::numberValue(
                sheet.cell(row - 1, quantityColumn - 1), row, quantityColumn, QuantityScale);
            const QVariant price = SheetCell::numberValue(sheet.cell(row - 1, priceColumn - 1), row,
                                                          priceColumn, PriceScale);
            insert.setParam(QStringLiteral("STOK_ID"), *id);
            insert.setParam(QStringLiteral("MIKTAR"), quantity);
            insert.setParam(QStringLiteral("FIYAT"), price);
            // Date and time are read for each row, so a long import stamps each row with the
            // moment it was written.
            insert.setParam(QStringLiteral("TARIH"), core::Clock::today());
            insert.setParam(QStringLiteral("SAAT"), core::Clock::currentTime());
            insert.execute();
            ++result.booked;
        } else {
            result.skipped << Skipped{row, barcode};
        }
        // Skipped rows are counted too, so done reaches total at the last row.
        ++done;
        if (progress && !progress(done, total))
            throw ImportCancelled{};
    }
    guard.commit();
    return result;
}

// For example, with 25 skipped rows the first 20 are listed by row and barcode, followed by "… ve
// 5 satır daha."; a row without a barcode shows as "(barkod yok)".
QString MovementImport::summary(const Result& result)
{
    QString text = QStringLiteral("%1 satır aktarıldı, %2 satır atlandı.")
                       .arg(result.booked)
                       .arg(result.skipped.size());
    if (result.skipped.isEmpty())
        return text;
    text += QStringLiteral("\nBarkodu hiçbir ürünle eşleşmeyen satırlar:");
    for (qsizetype i = 0; i < result.skipped.size() && i < NamedSkips; ++i) {
        const Skipped& s = result.skipped[i];
        text += QStringLiteral("\nSatır %1: %2")
                    .arg(s.row)
                    .arg(s.barcode.isEmpty() ? QStringLiteral("(barkod yok)") : s.barcode);
    }
    if (result.skipped.size() > NamedSkips)
        text += QStringLiteral("\n… ve %1 satır daha.").arg(result.skipped.size() - NamedSkips);
    return text;
}

} // namespace exchange
