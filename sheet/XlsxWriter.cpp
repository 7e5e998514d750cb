/*
 * Writes a spreadsheet through libxlsxwriter into a uniquely named temporary file beside the
 * target, then renames that file over the target. The calls must come in order: open() reserves
 * the temporary name and creates the workbook, then startSheet(), writeRow() and endSheet() run
 * for each sheet, then commit() closes the workbook and moves the file into place. discard() frees
 * the workbook and deletes the temporary file, and the destructor calls it when isFinished() is
 * false. Cell formats are created once per style and kept in m_formats, which every sheet of the
 * workbook shares.
 */
#include "sheet/XlsxWriter.h"

#include "sheet/SheetError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>
#include <xlsxwriter.h>

namespace sheet {

namespace {

// Builds the path from UTF-16 text, so non-ASCII names reach std::filesystem as characters and not
// as bytes in a local encoding.
std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

XlsxWriter::XlsxWriter(QString path) : SheetWriter(std::move(path)) {}

XlsxWriter::~XlsxWriter()
{
    if (!isFinished())
        discard();
}

QString XlsxWriter::tooManyColumnsMessage() const
{
    return QStringLiteral("Excel dosyası en fazla 16384 sütun alabilir.");
}

[[noreturn]] void XlsxWriter::fail(int error) const
{
    // Turns a libxlsxwriter error code into a SheetError that names the target path and gives the
    // library's description.
    throw SheetError(QStringLiteral("Dosya yazılamadı: %1\n%2")
                         .arg(QDir::toNativeSeparators(path()),
                              QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error)))));
}

void XlsxWriter::open()
{
    // Reserve a unique name beside the target; the library writes the
    // finished workbook there. Created like any new file, so that it gets
    // the usual permissions.
    const QFileInfo target(path());
    // The loop runs until a name is reserved. Another attempt is made only when the open failed
    // because the file already exists, and at most 21 names are tried.
    for (int attempt = 0; m_tempPath.isEmpty(); ++attempt) {
        const QString name = target.absoluteDir().filePath(
            QStringLiteral(".%1.%2.tmp")
                .arg(target.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        QFile reserve(name);
        if (reserve.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            m_tempPath = name;
        else if (!QFile::exists(name) || attempt == 20) // not a mere name clash
            throw SheetError(QStringLiteral("Dosya yazılamadı: %1\n%2")
                                 .arg(QDir::toNativeSeparators(path()), reserve.errorString()));
    }

    lxw_workbook_options options{};
    // Constant-memory mode sends each row to a temporary file as it is written. In this mode rows
    // must arrive in ascending order.
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    // The library creates the workbook at the reserved name, and later overwrites the empty file
    // made above.
    m_workbook = workbook_new_opt(QFile::encodeName(m_tempPath).constData(), &options);
    if (!m_workbook)
        fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
}

lxw_format* XlsxWriter::format(Style style, int decimals)
{
    // Fixed formats are keyed by 100 plus the decimal count, so each precision gets its own
    // format. For example, two decimals give key 102. Other styles are keyed by their enum value.
    const int key = style == Style::Fixed ? 100 + decimals : static_cast<int>(style);
    const auto it = m_formats.find(key);
    if (it != m_formats.end())
        return it->second;
    lxw_format* f = nullptr;
    switch (style) {
    // General keeps a null format, which the library takes as its default. The null is cached as
    // well, so the lookup is not repeated.
    case Style::General:
        break;
    case Style::Header:
        f = workbook_add_format(m_workbook);
        format_set_bold(f);
        break;
    case Style::Date:
        f = workbook_add_format(m_workbook);
        format_set_num_format(f, "dd.mm.yyyy");
        break;
    case Style::Time:
        f = workbook_add_format(m_workbook);
        format_set_num_format(f, "hh:mm:ss");
        break;
    case Style::DateTime:
        f = workbook_add_format(m_workbook);
        format_set_num_format(f, "dd.mm.yyyy hh:mm:ss");
        break;
    case Style::Fixed: {
        QByteArray code = "#,##0";
        // For example, 2 decimals give "#,##0.00" and 0 decimals give "#,##0".
        if (decimals > 0)
            code += '.' + QByteArray(decimals, '0');
        f = workbook_add_format(m_workbook);
        format_set_num_format(f, code.constData());
        break;
    }
    }
    m_formats.emplace(key, f);
    return f;
}

void XlsxWriter::startSheet(const QString& name)
{
    m_sheet = workbook_add_worksheet(m_workbook, name.toUtf8().constData());
    if (!m_sheet)
        fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
}

// Each cell's position in the vector is its column. Empty cells are skipped and leave that column
// blank.
void XlsxWriter::writeRow(quint32 row, const std::vector<Cell>& cells)
{
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        if (cell.type == Cell::Type::Empty)
            continue;
        lxw_format* f = format(cell.style, cell.decimals);
        const auto col = static_cast<lxw_col_t>(i);
        lxw_error error;
        if (cell.type == Cell::Type::Text) {
            // The UTF-8 bytes are kept in a member so they stay alive for the whole write call.
            m_utf8 = cell.text.toUtf8();
            error = worksheet_write_string(m_sheet, row, col, m_utf8.constData(), f);
        } else {
            error = worksheet_write_number(m_sheet, row, col, cell.number, f);
        }
        if (error != LXW_NO_ERROR)
            fail(error);
    }
}

void XlsxWriter::endSheet()
{
    // Applies each column's width from the base class, and only after all rows are written. The
    // later write of m_sheet ends this sheet, so the next startSheet() begins a new one.
    for (int i = 0; i < sheetColumnCount(); ++i) {
        const lxw_error error = worksheet_set_column(
            m_sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), columnWidth(i), nullptr);
        if (error != LXW_NO_ERROR)
            fail(error);
    }
    m_sheet = nullptr;
}

void XlsxWriter::commit()
{
    lxw_workbook* workbook = m_workbook;
    // Once the pointer is null, a failure below lets discard() delete only the temporary file and
    // never free the workbook a second time.
    m_workbook = nullptr; // closed (and freed) below whatever happens
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        fail(error);
    // A replaced file keeps its permissions.
    if (QFile::exists(path()))
        QFile::setPermissions(m_tempPath, QFile::permissions(path()));
    std::error_code ec;
    // Overwrites any existing target. On failure the temporary file stays recorded, so discard()
    // can still remove it.
    std::filesystem::rename(fsPath(m_tempPath), fsPath(path()), ec);
    if (ec)
        throw SheetError(
            QStringLiteral("Dosya yazılamadı: %1\n%2")
                .arg(QDir::toNativeSeparators(path()), QString::fromStdString(ec.message())));
    m_tempPath.clear();
}

void XlsxWriter::discard() noexcept
{
    // Frees a workbook that was never closed, which drops everything written since open().
    if (m_workbook) {
        lxw_workbook_free(m_workbook);
        m_workbook = nullptr;
    }
    m_sheet = nullptr;
    m_formats.clear();
    if (!m_tempPath.isEmpty()) {
        QFile::remove(m_tempPath);
        m_tempPath.clear();
    }
}

} // namespace sheet
