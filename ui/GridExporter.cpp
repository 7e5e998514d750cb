/*
 * Writes a grid's rows and visible columns to a spreadsheet file, with optional progress reporting
 * and cancelling. write() takes the dataset rows in the grid's order and builds one sheet column
 * per visible grid column. It then streams each row's raw values, or the shown text for code
 * columns, to a SheetWriter. Progress goes to a callback when one is set, otherwise to a modal
 * dialog for large exports, and either one can cancel. Dataset and writer errors end in Failed,
 * with the text kept in m_error.
 */
#include "ui/GridExporter.h"

#include "db/Column.h"
#include "db/Dataset.h"
#include "db/Error.h"
#include "sheet/SheetError.h"
#include "sheet/SheetWriter.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"
#include "core/NumberFormatItem.h"

#include <QApplication>
#include <QProgressDialog>
#include <memory>

namespace ui {

namespace {

// Progress is reported once every 256 rows, plus once after the last row.
constexpr int ProgressStep = 256;

// Places after the decimal point in a pattern's first section.
int patternDecimals(const QString& pattern)
{
    int places = 0;
    bool afterPoint = false;
    QChar quote;
    for (const QChar ch : pattern) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == u'"' || ch == u'\'') {
            quote = ch;
            continue;
        }
        if (ch == u';')
            break;
        if (ch == u'.')
            afterPoint = true;
        else if (afterPoint && (ch == u'0' || ch == u'#'))
            ++places;
    }
    return places;
}

sheet::SheetColumn sheetColumn(const GridColumn& col, const db::Dataset* ds, int field)
{
    sheet::SheetColumn out;
    // A column without a caption is headed by its field name.
    out.caption = col.caption().isEmpty() ? col.field() : col.caption();
    const db::Column* dc =
        (ds && field >= 0) ? &ds->columns()[static_cast<size_t>(field)] : nullptr;
    switch (col.display()) {
    case GridColumn::Display::Codes:
    case GridColumn::Display::Text:
        out.kind = sheet::CellKind::Auto;
        break;
    case GridColumn::Display::Date:
        out.kind = sheet::CellKind::Date;
        break;
    case GridColumn::Display::Time:
        out.kind = sheet::CellKind::Time;
        break;
    case GridColumn::Display::DateTime:
        out.kind = sheet::CellKind::DateTime;
        break;
    case GridColumn::Display::FormatItem:
        out.kind = sheet::CellKind::Number;
        // The format item's own places win. Without an item the dataset column's scale is used, or
        // -1 when no dataset field backs the column.
        out.decimals = col.formatItem() ? col.formatItem()->decimals() : (dc ? dc->scale : -1);
        break;
    case GridColumn::Display::Pattern:
        out.kind = sheet::CellKind::Number;
        out.decimals = patternDecimals(col.pattern());
        break;
    case GridColumn::Display::Number:
        out.kind = sheet::CellKind::Number;
        // Decimal fields keep their scale, integers get no places, and anything else gets -1.
        out.decimals = dc && dc->kind == db::Column::Kind::Decimal   ? dc->scale
                       : dc && dc->kind == db::Column::Kind::Integer ? 0
                                                                     : -1;
        break;
    // Auto leaves the sheet column's kind as constructed and sets places only for Decimal fields.
    case GridColumn::Display::Auto:
        if (dc && dc->kind == db::Column::Kind::Decimal)
            out.decimals = dc->scale;
        break;
    }
    return out;
}

} // namespace

GridExporter::GridExporter(GridView& grid) : m_grid(grid) {}

void GridExporter::setProgressParent(QWidget* parent, int minimumRows)
{
    m_progressParent = parent;
    m_minimumRows = minimumRows;
}

void GridExporter::setProgressCallback(std::function<bool(qint64, qint64)> callback)
{
    m_callback = std::move(callback);
}

GridExporter::Result GridExporter::write(const QString& path)
{
    m_error.clear();
    GridModel* model = m_grid.model();
    const db::Dataset* ds = model->dataset();
    QList<int> rows;
    try {
        // Building the row list can raise a database error, which ends the export before a writer
        // is created.
        rows = m_grid.datasetRows();
    } catch (const db::Error& e) {
        m_error = e.fullText();
        return Result::Failed;
    }
    const QList<int> cols = m_grid.visibleColumns();
    QList<sheet::SheetColumn> header;
    QList<bool> asText;
    for (int c : cols) {
        const GridColumn& col = model->column(c);
        header << sheetColumn(col, ds, model->datasetField(c));
        // Code columns are written as their shown text rather than the stored code.
        asText << (col.display() == GridColumn::Display::Codes);
    }

    std::unique_ptr<QProgressDialog> dialog;
    // A dialog is made only when no callback is set, a parent was given and the export has at
    // least m_minimumRows rows. Auto close and auto reset are off, so the dialog keeps its last
    // value until it is destroyed on return.
    if (!m_callback && m_progressParent && rows.size() >= m_minimumRows) {
        dialog = std::make_unique<QProgressDialog>(QStringLiteral("Excel'e aktarılıyor..."),
                                                   QStringLiteral("İptal"), 0,
                                                   static_cast<int>(rows.size()), m_progressParent);
        dialog->setWindowTitle(QStringLiteral("Excel'e Aktar"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(m_progressDelay);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setValue(0);
    }
    // Returns false to cancel. It gives the callback's answer when a callback is set, else whether
    // the dialog was cancelled, else true.
    const auto carryOn = [&](qint64 done) {
        if (m_callback)
            return m_callback(done, rows.size());
        if (dialog) {
            dialog->setValue(static_cast<int>(done));
            return !dialog->wasCanceled();
        }
        return true;
    };

    try {
        std::unique_ptr<sheet::SheetWriter> writer = sheet::SheetWriter::create(path);
        writer->beginSheet(header);
        QVariantList values;
        values.reserve(cols.size());
        qint64 done = 0;
        for (int row : std::as_const(rows)) {
            values.clear();
            for (int k = 0; k < cols.size(); ++k) {
                const int c = cols.at(k);
                if (asText.at(k)) {
                    const QString text = model->displayText(row, c);
                    // An empty shown text, such as that of an unlisted code, goes out as a null
                    // cell.
                    values << (text.isEmpty() ? QVariant() : QVariant(text));
                } else
                    values << model->rawValue(row, c);
            }
            writer->addRow(values);
            if (++done % ProgressStep == 0 && !carryOn(done)) {
                // On cancelling, the writer is told to cancel instead of finish.
                writer->cancel();
                return Result::Cancelled;
            }
        }
        // A last check after the loop reports the full count and still allows cancelling before
        // the file is finished.
        if (!carryOn(done)) {
            writer->cancel();
            return Result::Cancelled;
        }
        writer->finish();
    } catch (const sheet::SheetError& e) {
        m_error = e.message();
        return Result::Failed;
    }
    return Result::Written;
}

} // namespace ui
