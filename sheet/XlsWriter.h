#pragma once

#include "sheet/SheetWriter.h"

#include <QByteArray>
#include <QHash>
#include <memory>
#include <vector>

class QIODevice;
class QSaveFile;
class QTemporaryFile;

namespace sheet {

// Excel 97-2003 workbook (BIFF8 inside a compound document), written by
// hand: no library on the target systems writes it.
//
// The workbook stream starts with the globals (fonts, formats, cell styles,
// the sheet list and the shared string table), which are complete only
// when the last row is known. So the cell records of all sheets go to a
// scratch file as rows arrive, in blocks of 32 rows (ROW records, cells,
// DBCELL), and finish() writes the file in one pass: compound document
// header, globals, each sheet (BOF, INDEX, column widths, DIMENSIONS, the
// scratch data, WINDOW2, EOF), then the directory and the allocation
// tables. Texts are stored once in the shared string table, which runs on
// in CONTINUE records past 8224 bytes.
//
// Limits of the format: 65,536 rows per sheet (further rows go to the next
// sheet, see SheetWriter) and 256 columns (more is an error); a stream of
// at most 4 GB.
class XlsWriter final : public SheetWriter
{
public:
    explicit XlsWriter(QString path);
    ~XlsWriter() override;

protected:
    int maxRowsPerSheet() const override { return 65536; }
    int maxColumns() const override { return 256; }
    QString tooManyColumnsMessage() const override;
    void open() override;
    void startSheet(const QString& name) override;
    void writeRow(quint32 row, const std::vector<Cell>& cells) override;
    void endSheet() override;
    void commit() override;
    void discard() noexcept override;

private:
    struct SheetInfo
    {
        QString name;
        qint64 bodyOffset = 0; // in the scratch file
        qint64 bodySize = 0;
        std::vector<quint32> dbCells; // DBCELL positions, relative to the body
        quint32 firstRow = 0;
        quint32 rowEnd = 0; // last row with cells + 1; 0 for none
        quint16 firstColumn = 0;
        quint16 columnEnd = 0;
        bool hasCells = false;
        std::vector<double> widths;
    };
    struct BlockRow
    {
        quint16 row;
        quint16 firstColumn;
        quint16 columnEnd;
        quint16 cellBytes;
    };

    quint32 sstIndex(const QString& text);
    void flushBlock();
    void writeScratch(const QByteArray& bytes);
    QByteArray globals(std::vector<qsizetype>& sheetPositionFields) const;
    void appendSst(QByteArray& out) const;
    QByteArray sheetHeader(const SheetInfo& sheet, quint32 start) const;
    QByteArray sheetTrailer(bool active) const;
    void writeOut(const char* data, qint64 size);
    void writeOut(const QByteArray& bytes) { writeOut(bytes.constData(), bytes.size()); }
    [[noreturn]] void fail(const QIODevice& device) const;

    std::unique_ptr<QSaveFile> m_out;
    std::unique_ptr<QTemporaryFile> m_scratch;
    qint64 m_scratchSize = 0;

    std::vector<SheetInfo> m_sheets;
    SheetInfo m_current;

    int m_block = -1;
    std::vector<BlockRow> m_blockRows;
    QByteArray m_blockCells;

    QHash<QString, quint32> m_sstLookup;
    std::vector<QString> m_strings;
    quint32 m_sstReferences = 0;
};

} // namespace sheet
