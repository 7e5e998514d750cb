#pragma once

#include "sheet/SheetColumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace sheet {

// Writes rows to a spreadsheet file as they come, so that a grid of a
// million rows never has to be held twice:
//
//   auto w = SheetWriter::create(path);   // by extension: .xls or .xlsx
//   w->beginSheet(columns);               // header row of captions
//   for (...) w->addRow(values);
//   w->finish();                          // the file appears here
//
// Values are QVariants: QString, core::Decimal (written as the nearest
// double, so 1234.5 or 12345678.123456 read back exactly), integers,
// double, QDate, QTime, QDateTime, bool ("True"/"False"); null or invalid
// values leave the cell empty. Texts longer than 32767 characters are cut
// there, the most a cell holds.
//
// A sheet that reaches the format's row limit (65,536 in .xls, 1,048,576 in
// .xlsx, header row included) continues on the next sheet, which repeats the
// header row; the sheets are named "Sayfa1", "Sayfa2", ...
//
// Nothing is written at the target path before finish() succeeds: an
// existing file there stays untouched when the export is cancelled or
// fails. cancel(), or destroying an unfinished writer, throws the partial
// output away. Errors are thrown as SheetError; after one, the writer only
// cleans up.
class SheetWriter
{
public:
    explicit SheetWriter(QString path);
    virtual ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // The writer for the path's extension (.xls or .xlsx, any case); throws
    // SheetError for other extensions.
    static std::unique_ptr<SheetWriter> create(const QString& path);

    // Starts a sheet (the first one, or another one after rows were added)
    // and writes the header row unless every caption is empty.
    void beginSheet(const QList<SheetColumn>& columns);
    void beginSheet(const QStringList& headers, const QList<CellKind>& kinds = {});
    // One row, column by column; missing values are empty cells.
    void addRow(const QVariantList& values);
    void finish();
    void cancel();

    const QString& path() const { return m_path; }
    // Data rows added so far, over all sheets.
    qint64 rowCount() const { return m_dataRows; }
    bool isFinished() const { return m_state == State::Finished; }

protected:
    enum class Style : quint8
    {
        General,
        Header,
        Date,
        Time,
        DateTime,
        Fixed, // numbers with Cell::decimals places
    };
    static constexpr int MaxDecimals = 10;
    static constexpr int MaxTextLength = 32767;

    struct Cell
    {
        enum class Type : quint8
        {
            Empty,
            Text,
            Number,
        };
        Type type = Type::Empty;
        Style style = Style::General;
        quint8 decimals = 0;
        double number = 0;
        QString text;
    };

    virtual int maxRowsPerSheet() const = 0;
    virtual int maxColumns() const = 0;
    virtual QString tooManyColumnsMessage() const = 0;

    // Called once before the first sheet: create what the output needs, so
    // that an unwritable target fails at once.
    virtual void open() = 0;
    virtual void startSheet(const QString& name) = 0;
    // Rows arrive in order from 0, the header row included; cells.size() is
    // the number of columns of the row.
    virtual void writeRow(quint32 row, const std::vector<Cell>& cells) = 0;
    virtual void endSheet() = 0;
    // Completes the file and puts it at path().
    virtual void commit() = 0;
    // Removes everything written so far. Must not throw.
    virtual void discard() noexcept = 0;

    // Width in characters suited to the column's header and the values seen
    // in the current sheet.
    double columnWidth(int column) const;
    int sheetColumnCount() const { return static_cast<int>(m_widths.size()); }

private:
    enum class State
    {
        New,
        Open,
        Finished,
        Closed, // cancelled or failed
    };

    void startNextSheet();
    void toCell(const QVariant& value, const SheetColumn& column, Cell& cell) const;
    void writeCurrentRow();
    void noteWidth(int column, const Cell& cell);
    template <typename F> void guarded(F&& step);

    QString m_path;
    State m_state = State::New;
    QList<SheetColumn> m_columns;
    bool m_hasHeader = false;
    int m_sheets = 0;
    bool m_sheetOpen = false;
    quint32 m_rowInSheet = 0;
    qint64 m_dataRows = 0;
    std::vector<Cell> m_cells;
    std::vector<double> m_widths;
};

} // namespace sheet
