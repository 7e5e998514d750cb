/*
 * Writes each spreadsheet row in the chosen range as one new STOK row, driven by the Fields table.
 * Each entry gives a STOK column and parameter name, its labels, and whether its cells are read as
 * text of a maximum length or as a number of a given scale. previewHeadings() and preview() walk
 * the same table and skip fields mapped to -1, so each preview line lines up with the headings.
 * run() binds every parameter once, then overwrites the mapped ones row by row inside its own
 * transaction.
 */
#include "exchange/ProductImport.h"

#include "core/DisplayText.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/TransactionGuard.h"
#include "exchange/SheetCell.h"
#include "sheet/SheetReader.h"

namespace exchange {

namespace {

// There is one entry per Field, indexed by the enum, so the table has to keep the enum's order and
// exactly FieldCount entries.
struct FieldInfo
{
    const char16_t* column;  // STOK column, the statement's parameter too
    const char16_t* label;   // the window's label
    const char16_t* heading; // over the preview's column
    // A nonzero maxLength is also what makes fieldValue read the cell as text.
    int maxLength;           // text columns: VARCHAR length; 0 for numbers
    int scale;               // numeric columns: NUMERIC(18, scale)
};

// The STOK columns (schema/data.sql) in the window's order.
constexpr FieldInfo Fields[ProductImport::FieldCount] = {
    {u"BARKOD", u"Barkod Kolon No :", u"Barkod", 50, 0},
    {u"STOK_ADI", u"Ürün Adı Kolon No :", u"Ürün Adı", 250, 0},
    {u"BIRIM", u"Birim Kolon No :", u"Birim", 50, 0},
    {u"KDV", u"Kdv Kolon No :", u"Kdv", 0, 4},
    {u"ALIS_FIYAT", u"Alış Fiyatı Kolon No :", u"Alış Fiyatı", 0, 6},
    {u"SATIS_FIYAT", u"Satış Fiyatı Kolon No :", u"Satış Fiyatı", 0, 6},
};

const QString Insert = QStringLiteral(
    "INSERT INTO STOK (ID, KATEGORI_ID, BARKOD, STOK_ADI, BIRIM, KDV, ALIS_FIYAT, SATIS_FIYAT) "
    "VALUES (NEXT VALUE FOR GEN_STOK_ID, :KATEGORI_ID, :BARKOD, :STOK_ADI, :BIRIM, :KDV, "
    ":ALIS_FIYAT, :SATIS_FIYAT)");

// For example, STOK_ADI (250) goes through textValue with a limit of 250, and KDV (0) goes through
// numberValue with scale 4.
QVariant fieldValue(const FieldInfo& f, const QVariant& cell, int row, int column)
{
    return f.maxLength > 0 ? SheetCell::textValue(cell, row, column, f.maxLength)
                           : SheetCell::numberValue(cell, row, column, f.scale);
}

} // namespace

QString ProductImport::label(Field field)
{
    return QString::fromUtf16(Fields[field].label);
}

QString ProductImport::heading(Field field)
{
    return QString::fromUtf16(Fields[field].heading);
}

QString ProductImport::rowProblem() const
{
    if (firstRow > 0)
        return {};
    return QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !");
}

QString ProductImport::columnProblem() const
{
    for (int f = 0; f < FieldCount; ++f) {
        // -1 means the field is left out and is accepted. 0, or -2 and below, is refused, and the
        // first such field in table order is the one named.
        if (columns[f] == -1 || columns[f] >= 1)
            continue;
        return QStringLiteral("\"%1\" %2 hiçbir hücreyi göstermiyor: kolon numaraları 1'den "
                              "başlar. Aktarılmayacak kolonlar için -1 giriniz.")
            .arg(label(Field(f)))
            .arg(columns[f]);
    }
    return {};
}

qint64 ProductImport::rowCount() const
{
    return lastRow < firstRow ? 0 : qint64(lastRow) - firstRow + 1;
}

QStringList ProductImport::previewHeadings() const
{
    QStringList out{QStringLiteral("Satır")};
    for (int f = 0; f < FieldCount; ++f) {
        if (columns[f] != -1)
            out << heading(Field(f));
    }
    return out;
}

QList<QStringList> ProductImport::preview(const sheet::SheetReader& sheet, int maxRows) const
{
    QList<QStringList> out;
    for (qint64 r = firstRow; r <= lastRow && out.size() < maxRows; ++r) {
        QStringList line{QString::number(r)};
        for (int f = 0; f < FieldCount; ++f) {
            if (columns[f] == -1)
                continue;
            const QVariant cell = sheet.cell(int(r - 1), columns[f] - 1);
            // A cell its column cannot take is shown as raw text instead of stopping the preview;
            // run() throws on that same cell.
            try {
                QVariant value = fieldValue(Fields[f], cell, int(r), columns[f]);
                // The number as read, without the column's trailing zeros.
                if (value.typeId() == qMetaTypeId<core::Decimal>())
                    value = QVariant::fromValue(value.value<core::Decimal>().normalized());
                line << core::displayText(value);
            } catch (const ImportError&) {
                line << SheetCell::text(cell);
            }
        }
        out << line;
    }
    return out;
}

qint64 ProductImport::run(db::Connection& connection, const sheet::SheetReader& sheet,
                          const ImportProgress& progress) const
{
    if (const QString problem = columnProblem(); !problem.isEmpty())
        throw ImportError(problem);
    const qint64 total = rowCount();
    db::Transaction tr(connection);
    db::TransactionGuard guard(tr);
    db::Query insert(tr, Insert);
    // The category is the same for every row, so it is bound only once.
    insert.setParam(QStringLiteral("KATEGORI_ID"), categoryId);
    // Every field starts as NULL, so an unmapped column is inserted empty. Mapped fields are
    // overwritten for each row before execute(), so no value carries over from the row before.
    for (int f = 0; f < FieldCount; ++f)
        insert.setParam(QString::fromUtf16(Fields[f].column), QVariant());
    qint64 done = 0;
    for (qint64 r = firstRow; r <= lastRow; ++r) {
        for (int f = 0; f < FieldCount; ++f) {
            if (columns[f] == -1)
                continue;
            const QVariant cell = sheet.cell(int(r - 1), columns[f] - 1);
            insert.setParam(QString::fromUtf16(Fields[f].column),
                            fieldValue(Fields[f], cell, int(r), columns[f]));
        }
        insert.execute();
        ++done;
        // Progress is reported after the row is inserted. A false answer throws before the commit,
        // so the rows inserted so far are not committed.
        if (progress && !progress(done, total))
            throw ImportCancelled{};
    }
    guard.commit();
    // No row is skipped, so done equals rowCount() here.
    return done;
}

} // namespace exchange
