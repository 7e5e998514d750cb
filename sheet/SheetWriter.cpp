/*
 * Implements the streaming writer shared by the .xls and .xlsx back ends. Every public step runs
 * through guarded, which opens the output on first use. On any exception it discards the partial
 * output, and the writer stays Closed from then on. toCell turns each row's QVariants into Cell
 * records in the reused m_cells buffer, and column widths are tracked for the current sheet. The
 * subclass receives startSheet, writeRow and endSheet per sheet, then commit. A full sheet rolls
 * over to a new one that repeats the header row.
 */
#include "sheet/SheetWriter.h"

#include "core/Decimal.h"
#include "sheet/ExcelDate.h"
#include "sheet/SheetError.h"
#include "sheet/XlsWriter.h"
#include "sheet/XlsxWriter.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sheet {

namespace {

// Text forms used for Text columns and for dates that a serial cannot hold.
const QString DateFormat = QStringLiteral("dd.MM.yyyy");
const QString TimeFormat = QStringLiteral("HH:mm:ss");
const QString DateTimeFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");

// The nearest double to the decimal. Below 2^53 units the quotient of two
// exact doubles is rounded once, correctly; larger values go through text.
double decimalToDouble(const core::Decimal& d)
{
    // 10^22 is the largest power of ten a double holds exactly, so one division rounds correctly:
    // units 123456 at scale 2 gives 123456 / 100 = 1234.56.
    constexpr std::int64_t exactLimit = std::int64_t(1) << 53;
    if (d.units() > -exactLimit && d.units() < exactLimit && d.scale() >= 0 && d.scale() <= 22) {
        double divisor = 1;
        for (int i = 0; i < d.scale(); ++i)
            divisor *= 10;
        return static_cast<double>(d.units()) / divisor;
    }
    return d.toString().toLatin1().toDouble();
}

QLocale textLocale()
{
    QLocale locale;
    // Numbers written as text carry no grouping, so a Turkish locale gives "1234,5" rather than
    // "1.234,5".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

int integerDigits(double v)
{
    const double a = std::fabs(v);
    // Digits before the decimal point, at least 1 and at most 16: 999 gives 3, and 12345.6 gives
    // log10 4.09, so 5.
    return a < 10 ? 1 : std::min(16, static_cast<int>(std::log10(a)) + 1);
}

} // namespace

SheetWriter::SheetWriter(QString path) : m_path(std::move(path)) {}

SheetWriter::~SheetWriter() = default;

std::unique_ptr<SheetWriter> SheetWriter::create(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xls")
        return std::make_unique<XlsWriter>(path);
    if (suffix == u"xlsx")
        return std::make_unique<XlsxWriter>(path);
    // Unlike SheetReader::create, an unknown extension throws instead of returning nullptr.
    throw SheetError(QStringLiteral("Desteklenmeyen dosya türü: %1\n"
                                    "Dosya adı .xls ya da .xlsx ile bitmelidir.")
                         .arg(path));
}

template <typename F> void SheetWriter::guarded(F&& step)
{
    // A finished or failed writer refuses further steps rather than touching output that is
    // committed or discarded.
    if (m_state == State::Finished || m_state == State::Closed)
        throw SheetError(QStringLiteral("Dosya yazımı sona ermiş: %1").arg(m_path));
    try {
        // The output is created by the first guarded step, so constructing a writer touches
        // nothing on disk.
        if (m_state == State::New) {
            open();
            m_state = State::Open;
        }
        step();
    } catch (...) {
        discard();
        m_state = State::Closed;
        throw;
    }
}

void SheetWriter::beginSheet(const QList<SheetColumn>& columns)
{
    guarded([&] {
        if (columns.size() > maxColumns())
            throw SheetError(tooManyColumnsMessage());
        // Calling beginSheet while a sheet is open closes that sheet first, so the new columns
        // start a fresh sheet.
        if (m_sheetOpen)
            endSheet();
        m_columns = columns;
        m_hasHeader = std::any_of(columns.begin(), columns.end(),
                                  [](const SheetColumn& c) { return !c.caption.isEmpty(); });
        startNextSheet();
    });
}

void SheetWriter::beginSheet(const QStringList& headers, const QList<CellKind>& kinds)
{
    QList<SheetColumn> columns;
    columns.reserve(headers.size());
    for (qsizetype i = 0; i < headers.size(); ++i)
        columns.append({headers.at(i), i < kinds.size() ? kinds.at(i) : CellKind::Auto, -1});
    beginSheet(columns);
}

void SheetWriter::startNextSheet()
{
    ++m_sheets;
    // Sheets are numbered from 1 across the whole export.
    startSheet(QStringLiteral("Sayfa%1").arg(m_sheets));
    m_sheetOpen = true;
    m_rowInSheet = 0;
    // Widths restart with each sheet, since columnWidth reports on the current sheet only.
    m_widths.assign(static_cast<size_t>(m_columns.size()), 0.0);
    if (!m_hasHeader)
        return;
    m_cells.resize(static_cast<size_t>(m_columns.size()));
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        Cell& cell = m_cells[static_cast<size_t>(i)];
        cell = Cell{};
        const QString& caption = m_columns.at(i).caption;
        if (!caption.isEmpty()) {
            cell.type = Cell::Type::Text;
            cell.style = Style::Header;
            // Empty captions leave Empty cells in the header row.
            cell.text = caption.left(MaxTextLength);
            // Bold captions run wider than plain text.
            m_widths[static_cast<size_t>(i)] = caption.size() * 1.1;
        }
    }
    writeRow(m_rowInSheet++, m_cells);
}

void SheetWriter::addRow(const QVariantList& values)
{
    // Rows without a prior beginSheet start a sheet without a header, which also opens the output.
    if (m_state == State::New)
        beginSheet(QList<SheetColumn>{});
    guarded([&] {
        if (values.size() > maxColumns())
            throw SheetError(tooManyColumnsMessage());
        if (!m_sheetOpen)
            startNextSheet();
        // m_rowInSheet counts the header row, so with a limit of N a sheet with a header holds N -
        // 1 data rows before startNextSheet repeats the header on the next one.
        if (m_rowInSheet >= static_cast<quint32>(maxRowsPerSheet())) {
            endSheet();
            m_sheetOpen = false;
            startNextSheet();
        }
        // Columns beyond the column list are written as Auto with General numbers.
        static const SheetColumn plain;
        // The buffer takes this row's length, so a shorter row passes fewer cells to writeRow.
        m_cells.resize(static_cast<size_t>(values.size()));
        // Widths only grow, so a column seen in any row of the sheet keeps its width.
        if (m_widths.size() < m_cells.size())
            m_widths.resize(m_cells.size(), 0.0);
        for (qsizetype i = 0; i < values.size(); ++i) {
            Cell& cell = m_cells[static_cast<size_t>(i)];
            toCell(values.at(i), i < m_columns.size() ? m_columns.at(i) : plain, cell);
            noteWidth(static_cast<int>(i), cell);
        }
        writeRow(m_rowInSheet++, m_cells);
        ++m_dataRows;
    });
}

void SheetWriter::finish()
{
    guarded([&] {
        // A finish with no rows still writes one empty sheet, so the file always has a sheet.
        if (!m_sheetOpen && m_sheets == 0)
            startNextSheet();
        if (m_sheetOpen)
            endSheet();
        m_sheetOpen = false;
        commit();
    });
    // Finished is reached only after commit succeeds; a failing commit leaves the writer Closed
    // through guarded.
    m_state = State::Finished;
}

void SheetWriter::cancel()
{
    // Only a writer that may hold output discards it: Finished keeps the committed file, and
    // Closed was discarded already.
    if (m_state == State::New || m_state == State::Open)
        discard();
    if (m_state != State::Finished)
        m_state = State::Closed;
}

double SheetWriter::columnWidth(int column) const
{
    const double seen =
        column < static_cast<int>(m_widths.size()) ? m_widths[static_cast<size_t>(column)] : 0.0;
    // 1.5 characters of padding, clamped to 8.43..60: a 3-character column gets 8.43, and a
    // 100-character text gets 60.
    return std::clamp(seen + 1.5, 8.43, 60.0);
}

void SheetWriter::noteWidth(int column, const Cell& cell)
{
    double w = 0;
    switch (cell.type) {
    case Cell::Type::Empty:
        return;
    case Cell::Type::Text:
        w = cell.text.size();
        break;
    case Cell::Type::Number:
        switch (cell.style) {
        case Style::Date:
            // Fixed widths match the display forms: dd.mm.yyyy is 10, hh:mm:ss is 8, and both
            // together are 19.
            w = 10;
            break;
        case Style::Time:
            w = 8;
            break;
        case Style::DateTime:
            w = 19;
            break;
        case Style::Fixed: {
            const int digits = integerDigits(cell.number);
            // Digits, one group mark per three digits, point plus decimals, and one spare:
            // 1234567.89 with 2 decimals gives 7 + 2 + 3 + 1 = 13.
            w = digits + (digits - 1) / 3 + (cell.decimals ? cell.decimals + 1 : 0) + 1;
            break;
        }
        default:
            // General numbers get 5 extra characters for a possible fraction.
            w = integerDigits(cell.number) + 5;
            break;
        }
        break;
    }
    double& current = m_widths[static_cast<size_t>(column)];
    current = std::max(current, w);
}

void SheetWriter::toCell(const QVariant& value, const SheetColumn& column, Cell& cell) const
{
    // m_cells is reused from row to row, so the previous row's type, style and text are reset
    // here.
    cell.type = Cell::Type::Empty;
    cell.style = Style::General;
    cell.text = QString();
    if (!value.isValid() || value.isNull())
        return;

    const auto setText = [&cell](const QString& text) {
        // Empty text leaves the cell Empty rather than a zero-length text cell.
        if (text.isEmpty())
            return;
        cell.type = Cell::Type::Text;
        cell.text = text.size() > MaxTextLength ? text.left(MaxTextLength) : text;
        // Do not leave half a surrogate pair at the cut.
        if (text.size() > MaxTextLength && cell.text.back().isHighSurrogate())
            cell.text.chop(1);
    };
    const auto setNumber = [&cell, &column](double v) {
        // NaN and infinities leave the cell empty.
        if (!std::isfinite(v))
            return;
        cell.type = Cell::Type::Number;
        cell.number = v;
        if (column.decimals >= 0) {
            cell.style = Style::Fixed;
            // Decimals above MaxDecimals (10) are capped.
            cell.decimals = static_cast<quint8>(std::min(column.decimals, MaxDecimals));
        }
    };
    const auto setSerial = [&cell](std::optional<double> serial, Style style,
                                   const QString& fallback) {
        // A date outside the serial range, such as one before 1900, falls back to its dd.MM.yyyy
        // text; with an empty fallback the cell stays empty.
        if (serial) {
            cell.type = Cell::Type::Number;
            cell.number = *serial;
            cell.style = style;
        } else if (!fallback.isEmpty()) {
            cell.type = Cell::Type::Text;
            cell.text = fallback;
        }
    };

    const CellKind kind = column.kind;
    const int type = value.metaType().id();

    // core::Decimal is checked before the switch, whose cases cover only built-in types.
    if (value.metaType() == QMetaType::fromType<core::Decimal>()) {
        const auto d = value.value<core::Decimal>();
        if (kind == CellKind::Text) {
            QString text = d.toString();
            // The decimal's '.' becomes the locale's mark, so "12.5" reads "12,5" in Turkish.
            text.replace(u'.', textLocale().decimalPoint());
            setText(text);
        } else {
            setNumber(decimalToDouble(d));
        }
        return;
    }

    switch (type) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: {
        const QString text = value.toString();
        if (kind == CellKind::Number) {
            // Number columns parse the trimmed text; text that does not parse is written as text.
            if (const auto d = core::Decimal::parse(text.trimmed())) {
                setNumber(decimalToDouble(*d));
                return;
            }
        }
        setText(text);
        return;
    }
    case QMetaType::Bool:
        setText(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        if (kind == CellKind::Text)
            setText(value.toString());
        else if (type == QMetaType::ULongLong || type == QMetaType::ULong)
            setNumber(static_cast<double>(value.toULongLong()));
        else
            setNumber(static_cast<double>(value.toLongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        if (kind == CellKind::Text)
            setText(textLocale().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest));
        else
            setNumber(value.toDouble());
        return;
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (kind == CellKind::Text)
            setText(d.toString(DateFormat));
        else
            setSerial(ExcelDate::fromDate(d),
                      kind == CellKind::DateTime ? Style::DateTime : Style::Date,
                      d.toString(DateFormat));
        return;
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        if (kind == CellKind::Text)
            setText(t.toString(TimeFormat));
        else if (t.isValid())
            setSerial(ExcelDate::fromTime(t), Style::Time, {});
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid())
            return;
        switch (kind) {
        case CellKind::Text:
            setText(dt.toString(DateTimeFormat));
            break;
        case CellKind::Date:
            // Date columns drop the time of day from timestamps.
            setSerial(ExcelDate::fromDate(dt.date()), Style::Date, dt.date().toString(DateFormat));
            break;
        case CellKind::Time:
            setSerial(ExcelDate::fromTime(dt.time()), Style::Time, {});
            break;
        default:
            // Auto, Number and DateTime columns write the full timestamp.
            setSerial(ExcelDate::fromDateTime(dt), Style::DateTime, dt.toString(DateTimeFormat));
            break;
        }
        return;
    }
    default:
        // Other types go through toString; a type that gives empty text leaves the cell empty.
        setText(value.toString());
        return;
    }
}

} // namespace sheet
