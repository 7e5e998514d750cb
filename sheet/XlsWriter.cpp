/*
 * Writes sheets as a BIFF8 .xls inside a compound document. Cell records go to a temporary scratch
 * file while rows arrive, and the workbook is assembled at commit. Between startSheet and
 * endSheet, writeRow turns cells into LABELSST, RK or NUMBER records and collects them in blocks
 * of 32 rows, which flushBlock writes with their ROW and DBCELL records. Texts go into a shared
 * string table held in memory, because the globals that carry it come before every sheet. commit
 * builds the globals and each sheet's header, whose offsets depend on the body sizes now known,
 * then copies header, body and trailer into the container. discard, which the destructor calls
 * when not finished, cancels the save.
 */
#include "sheet/XlsWriter.h"

#include "sheet/CompoundFile.h"
#include "sheet/SheetError.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace sheet {

namespace {

// Record types
constexpr quint16 RtBof = 0x0809;
constexpr quint16 RtEof = 0x000A;
constexpr quint16 RtCodePage = 0x0042;
constexpr quint16 RtWindow1 = 0x003D;
constexpr quint16 RtDateMode = 0x0022;
constexpr quint16 RtFont = 0x0031;
constexpr quint16 RtFormat = 0x041E;
constexpr quint16 RtXf = 0x00E0;
constexpr quint16 RtStyle = 0x0293;
constexpr quint16 RtBoundSheet = 0x0085;
constexpr quint16 RtSst = 0x00FC;
constexpr quint16 RtContinue = 0x003C;
constexpr quint16 RtExtSst = 0x00FF;
constexpr quint16 RtIndex = 0x020B;
constexpr quint16 RtDefColWidth = 0x0055;
constexpr quint16 RtColInfo = 0x007D;
constexpr quint16 RtDimensions = 0x0200;
constexpr quint16 RtRow = 0x0208;
constexpr quint16 RtDbCell = 0x00D7;
constexpr quint16 RtLabelSst = 0x00FD;
constexpr quint16 RtNumber = 0x0203;
constexpr quint16 RtRk = 0x027E;
constexpr quint16 RtWindow2 = 0x023E;

// room() in appendSst starts a new record before the SST data passes this many bytes.
constexpr int MaxRecordData = 8224;
constexpr int RowsPerBlock = 32;
// A ROW record is a 4-byte header plus 16 data bytes.
constexpr int RowRecordSize = 20;

// Cell style (XF) numbers: 0-14 are the style XFs every workbook carries,
// 15 the default cell XF, then ours.
constexpr quint16 XfGeneral = 15;
constexpr quint16 XfHeader = 16;
constexpr quint16 XfDate = 17;
constexpr quint16 XfTime = 18;
constexpr quint16 XfDateTime = 19;
constexpr quint16 XfFixed0 = 20; // + decimals

// Number format numbers from 164 on are the workbook's own.
constexpr quint16 FmtDate = 164;
constexpr quint16 FmtTime = 165;
constexpr quint16 FmtDateTime = 166;
constexpr quint16 FmtFixed0 = 167; // + decimals

void put8(QByteArray& b, quint8 v)
{
    b.append(static_cast<char>(v));
}

void put16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void put32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// The size field is 16 bits, so data must stay within 65,535 bytes.
void record(QByteArray& b, quint16 type, const QByteArray& data)
{
    put16(b, type);
    put16(b, static_cast<quint16>(data.size()));
    b.append(data);
}

// True when every UTF-16 unit fits in one byte, so the string can be stored one byte per
// character.
bool isLatin1(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

void appendChars(QByteArray& b, const QChar* chars, qsizetype n, bool wide)
{
    if (wide) {
        for (qsizetype i = 0; i < n; ++i)
            put16(b, chars[i].unicode());
    } else {
        for (qsizetype i = 0; i < n; ++i)
            b.append(static_cast<char>(chars[i].unicode()));
    }
}

// Strings with a 1-byte (short) or 2-byte length, then the option byte.
void appendUnicodeString(QByteArray& b, const QString& s, bool shortLength)
{
    // The length is in UTF-16 units, and option byte 1 marks two-byte characters.
    const bool wide = !isLatin1(s);
    if (shortLength)
        put8(b, static_cast<quint8>(s.size()));
    else
        put16(b, static_cast<quint16>(s.size()));
    put8(b, wide ? 1 : 0);
    appendChars(b, s.constData(), s.size(), wide);
}

// RK packs a number into 30 bits: an integer, or the top 30 bits of a
// double, either one optionally divided by 100 when read. Used only when
// the reader gets back exactly the same double.
bool toRk(double v, quint32& rk)
{
    // Tries three packings in turn, and each is taken only if the reader's rkValue rebuilds
    // exactly v.
    constexpr double intMin = -536870912.0; // -2^29
    constexpr double intMax = 536870911.0;
    // An integer: 42 gives (42 << 2) | 2 = 170. Negative zero is excluded because the integer form
    // would lose its sign.
    if (v == std::trunc(v) && v >= intMin && v <= intMax && !(v == 0 && std::signbit(v))) {
        rk = (static_cast<quint32>(static_cast<qint32>(v)) << 2) | 0x2;
        return true;
    }
    const double h = v * 100.0;
    if (h == std::trunc(h) && h >= intMin && h <= intMax &&
        static_cast<double>(static_cast<qint32>(h)) / 100.0 == v) {
        rk = (static_cast<quint32>(static_cast<qint32>(h)) << 2) | 0x3;
        return true;
    }
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    // With the low 34 bits zero, the top 30 bits carry the whole double. For example, 0.125
    // (0x3FC0000000000000) gives rk 0x3FC00000.
    if ((bits & 0x3FFFFFFFFULL) == 0) {
        rk = static_cast<quint32>(bits >> 32) & ~0x3u;
        return true;
    }
    return false;
}

// One FONT record: 10 pt Arial, weight 700 when bold and 400 otherwise.
QByteArray fontRecord(bool bold)
{
    QByteArray d;
    put16(d, 200);          // 10 pt in twips
    put16(d, bold ? 1 : 0); // old readers take bit 0 as bold; BIFF8 uses the weight
    put16(d, 0x7FFF);       // automatic colour
    put16(d, bold ? 700 : 400);
    put16(d, 0);   // no super/subscript
    put8(d, 0);    // no underline
    put8(d, 2);    // swiss family
    put8(d, 0xA2); // Turkish character set
    put8(d, 0);
    appendUnicodeString(d, QStringLiteral("Arial"), true);
    QByteArray r;
    record(r, RtFont, d);
    return r;
}

// Builds one XF record. The code passes usedAttributes 0x08 with the bold font and 0x04 with a
// number format.
QByteArray xfRecord(quint16 font, quint16 format, bool style, quint8 usedAttributes)
{
    QByteArray d;
    put16(d, font);
    put16(d, format);
    put16(d, style ? 0xFFF5 : 0x0001); // locked; a style XF has no parent (0xFFF)
    put8(d, 0x20);                     // bottom-aligned
    put8(d, 0);                        // no rotation
    put8(d, 0);                        // no indent
    put8(d, usedAttributes);
    put32(d, 0); // no borders
    put32(d, 0);
    put16(d, 0x20C0); // default pattern colours (64, 65)
    QByteArray r;
    record(r, RtXf, d);
    return r;
}

// For example, 2 decimals give "#,##0.00" and 0 gives "#,##0".
QString fixedFormat(int decimals)
{
    QString code = QStringLiteral("#,##0");
    if (decimals > 0)
        code += u'.' + QString(decimals, u'0');
    return code;
}

} // namespace

XlsWriter::XlsWriter(QString path) : SheetWriter(std::move(path)) {}

// Ensures an abandoned writer never replaces the target with a partial file.
XlsWriter::~XlsWriter()
{
    if (!isFinished())
        discard();
}

QString XlsWriter::tooManyColumnsMessage() const
{
    return QStringLiteral("Excel 97-2003 dosyası en fazla 256 sütun alabilir.\n"
                          "Daha az sütunla aktarın ya da .xlsx biçimini seçin.");
}

void XlsWriter::open()
{
    // QSaveFile writes beside the target and leaves the path untouched until commit. The scratch
    // file in the temp directory holds the sheet bodies.
    m_out = std::make_unique<QSaveFile>(path());
    if (!m_out->open(QIODevice::WriteOnly))
        fail(*m_out);
    m_scratch = std::make_unique<QTemporaryFile>(
        QDir::temp().filePath(QStringLiteral("vantiro-xls-XXXXXX")));
    if (!m_scratch->open())
        fail(*m_scratch);
}

[[noreturn]] void XlsWriter::fail(const QIODevice& device) const
{
    throw SheetError(QStringLiteral("Dosya yazılamadı: %1\n%2")
                         .arg(QDir::toNativeSeparators(path()), device.errorString()));
}

void XlsWriter::startSheet(const QString& name)
{
    // The body begins at the current scratch size. m_block -1 makes the first row start a new
    // block.
    m_current = SheetInfo{};
    m_current.name = name;
    m_current.bodyOffset = m_scratchSize;
    m_block = -1;
}

// Every call counts one reference, and equal texts share an index. For example, "a", "b", "a" give
// 0, 1, 0, with 3 references and 2 strings.
quint32 XlsWriter::sstIndex(const QString& text)
{
    ++m_sstReferences;
    const auto it = m_sstLookup.constFind(text);
    if (it != m_sstLookup.constEnd())
        return it.value();
    const auto index = static_cast<quint32>(m_strings.size());
    m_strings.push_back(text);
    m_sstLookup.insert(text, index);
    return index;
}

void XlsWriter::writeRow(quint32 row, const std::vector<Cell>& cells)
{
    // Rows are gathered until a row from another 32-row block arrives, and the previous block is
    // then flushed.
    const int block = static_cast<int>(row / RowsPerBlock);
    if (block != m_block) {
        flushBlock();
        m_block = block;
    }
    const qsizetype before = m_blockCells.size();
    int first = -1;
    int last = -1;
    const auto r = static_cast<quint16>(row);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        // Empty cells write nothing and do not widen the row's column range.
        if (cell.type == Cell::Type::Empty)
            continue;
        const auto col = static_cast<quint16>(i);
        if (first < 0)
            first = static_cast<int>(i);
        last = static_cast<int>(i);
        quint16 xf = XfGeneral;
        switch (cell.style) {
        case Style::General:
            break;
        case Style::Header:
            xf = XfHeader;
            break;
        case Style::Date:
            xf = XfDate;
            break;
        case Style::Time:
            xf = XfTime;
            break;
        case Style::DateTime:
            xf = XfDateTime;
            break;
        case Style::Fixed:
            // XF 20 + d pairs with format 167 + d; globals writes both for every d from 0 to
            // MaxDecimals.
            xf = static_cast<quint16>(XfFixed0 + cell.decimals);
            break;
        }
        // One cell record, built in place: rw, col, ixfe, then the value.
        char rec[18];
        // Layout: type at 0, size at 2, row at 4, column at 6, XF at 8, value at 10. LABELSST and
        // RK have 10 data bytes (14 in all), and NUMBER has 14 (18 in all).
        qToLittleEndian(r, rec + 4);
        qToLittleEndian(col, rec + 6);
        qToLittleEndian(xf, rec + 8);
        quint32 rk;
        if (cell.type == Cell::Type::Text) {
            qToLittleEndian(RtLabelSst, rec);
            qToLittleEndian(quint16(10), rec + 2);
            qToLittleEndian(sstIndex(cell.text), rec + 10);
            m_blockCells.append(rec, 14);
        } else if (toRk(cell.number, rk)) {
            qToLittleEndian(RtRk, rec);
            qToLittleEndian(quint16(10), rec + 2);
            qToLittleEndian(rk, rec + 10);
            m_blockCells.append(rec, 14);
        } else {
            quint64 bits;
            std::memcpy(&bits, &cell.number, 8);
            qToLittleEndian(RtNumber, rec);
            qToLittleEndian(quint16(14), rec + 2);
            qToLittleEndian(bits, rec + 10);
            m_blockCells.append(rec, 18);
        }
    }
    // A row of empty cells gets no ROW record.
    if (first < 0)
        return;
    // The last field is the byte length of this row's cell records, which the DBCELL offsets need.
    m_blockRows.push_back({r, static_cast<quint16>(first), static_cast<quint16>(last + 1),
                           static_cast<quint16>(m_blockCells.size() - before)});
    // The first row with cells fixes firstRow; rowEnd and the column range grow with each later
    // row.
    if (!m_current.hasCells) {
        m_current.hasCells = true;
        m_current.firstRow = row;
        m_current.firstColumn = static_cast<quint16>(first);
    }
    m_current.rowEnd = row + 1;
    m_current.firstColumn = std::min(m_current.firstColumn, static_cast<quint16>(first));
    m_current.columnEnd = std::max(m_current.columnEnd, static_cast<quint16>(last + 1));
}

void XlsWriter::flushBlock()
{
    if (m_blockRows.empty())
        return;
    QByteArray out;
    const auto rows = static_cast<qsizetype>(m_blockRows.size());
    // Covers the ROW records, the cells and the DBCELL: 4 header bytes, 4 for the first offset and
    // 2 per row.
    out.reserve(rows * RowRecordSize + m_blockCells.size() + 8 + 2 * rows);
    for (const BlockRow& br : m_blockRows) {
        put16(out, RtRow);
        put16(out, 16);
        put16(out, br.row);
        put16(out, br.firstColumn);
        put16(out, br.columnEnd);
        put16(out, 0x00FF); // default height, 12.75 pt
        put16(out, 0);
        put16(out, 0);
        put16(out, 0x0100); // no options; the reserved bit that must be set
        put16(out, XfGeneral);
    }
    out.append(m_blockCells);
    // The DBCELL's offset from the start of this sheet's body; sheetHeader adds the sheet's stream
    // position later.
    const auto dbCellAt = static_cast<quint32>(m_scratchSize - m_current.bodyOffset + out.size());
    put16(out, RtDbCell);
    put16(out, static_cast<quint16>(4 + 2 * rows));
    // The distance back from the DBCELL to the first ROW record, which covers every ROW and cell
    // byte of the block.
    put32(out, static_cast<quint32>(rows * RowRecordSize + m_blockCells.size()));
    // The first cell of the first row, counted from the end of the first
    // ROW record; every other row's first cell from the previous row's.
    put16(out, static_cast<quint16>((rows - 1) * RowRecordSize));
    for (qsizetype i = 1; i < rows; ++i)
        put16(out, m_blockRows[static_cast<size_t>(i - 1)].cellBytes);
    m_current.dbCells.push_back(dbCellAt);
    writeScratch(out);
    m_blockRows.clear();
    m_blockCells.clear();
}

// A short write throws; m_scratchSize tracks the offsets that body positions depend on.
void XlsWriter::writeScratch(const QByteArray& bytes)
{
    if (m_scratch->write(bytes) != bytes.size())
        fail(*m_scratch);
    m_scratchSize += bytes.size();
}

void XlsWriter::endSheet()
{
    // Writes the last block so that bodySize covers every cell record of the sheet.
    flushBlock();
    m_block = -1;
    m_current.bodySize = m_scratchSize - m_current.bodyOffset;
    m_current.widths.clear();
    for (int i = 0; i < sheetColumnCount(); ++i)
        m_current.widths.push_back(columnWidth(i));
    m_sheets.push_back(std::move(m_current));
    m_current = SheetInfo{};
}

// For each BOUNDSHEET, the offset in the returned bytes of its position field (data starts 4 bytes
// after the record), which commit fills in.
QByteArray XlsWriter::globals(std::vector<qsizetype>& sheetPositionFields) const
{
    QByteArray g;
    {
        QByteArray d;
        put16(d, 0x0600); // BIFF8
        put16(d, 0x0005); // workbook globals
        put16(d, 0x0DBB);
        put16(d, 0x07CC);
        put32(d, 0);
        put32(d, 6); // lowest version that can read it: BIFF8
        record(g, RtBof, d);
    }
    {
        QByteArray d;
        put16(d, 1200); // strings are UTF-16
        record(g, RtCodePage, d);
    }
    {
        QByteArray d;
        put16(d, 0x0168);
        put16(d, 0x001E);
        put16(d, 0x4000);
        put16(d, 0x2500);
        put16(d, 0x0038); // scroll bars and sheet tabs shown
        put16(d, 0);      // active sheet
        put16(d, 0);      // first tab shown
        put16(d, 1);      // selected tabs
        put16(d, 600);    // tab bar width, per mille
        record(g, RtWindow1, d);
    }
    {
        QByteArray d;
        put16(d, 0); // 1900 date system
        record(g, RtDateMode, d);
    }
    // Font 4 does not exist in BIFF: the fifth record is font 5, the bold
    // one of the header row.
    for (int i = 0; i < 4; ++i)
        g.append(fontRecord(false));
    g.append(fontRecord(true));

    // Adds a FORMAT record: the id, then the code with a 2-byte length.
    const auto format = [&g](quint16 id, const QString& code) {
        QByteArray d;
        put16(d, id);
        appendUnicodeString(d, code, false);
        record(g, RtFormat, d);
    };
    format(FmtDate, QStringLiteral("dd.mm.yyyy"));
    format(FmtTime, QStringLiteral("hh:mm:ss"));
    format(FmtDateTime, QStringLiteral("dd.mm.yyyy hh:mm:ss"));
    for (int d = 0; d <= MaxDecimals; ++d)
        format(static_cast<quint16>(FmtFixed0 + d), fixedFormat(d));

    // XF numbers follow record order, so this sequence must match the Xf constants: 0-14 style
    // XFs, 15 General, 16 header, 17-19 date and time, then the fixed formats.
    g.append(xfRecord(0, 0, true, 0));
    for (int i = 1; i < 15; ++i)
        g.append(xfRecord(0, 0, true, 0xF4));
    g.append(xfRecord(0, 0, false, 0));              // 15 General
    g.append(xfRecord(5, 0, false, 0x08));           // 16 header: bold font
    g.append(xfRecord(0, FmtDate, false, 0x04));     // 17
    g.append(xfRecord(0, FmtTime, false, 0x04));     // 18
    g.append(xfRecord(0, FmtDateTime, false, 0x04)); // 19
    for (int d = 0; d <= MaxDecimals; ++d)
        g.append(xfRecord(0, static_cast<quint16>(FmtFixed0 + d), false, 0x04));
    {
        QByteArray d;
        put16(d, 0x8000); // built-in style on XF 0
        put8(d, 0);       // "Normal"
        put8(d, 0xFF);
        record(g, RtStyle, d);
    }
    for (const SheetInfo& sheet : m_sheets) {
        QByteArray d;
        put32(d, 0); // position of the sheet's BOF, filled in later
        put8(d, 0);  // visible
        put8(d, 0);  // worksheet
        appendUnicodeString(d, sheet.name, true);
        // g.size() here is where this record's header will start, so + 4 is its first data field.
        sheetPositionFields.push_back(g.size() + 4);
        record(g, RtBoundSheet, d);
    }
    // globals runs from commit, after every row has been written, so the string table is complete.
    appendSst(g);
    record(g, RtEof, {});
    return g;
}

void XlsWriter::appendSst(QByteArray& g) const
{
    const auto count = static_cast<qsizetype>(m_strings.size());
    // EXTSST lists where every dsst-th string starts, in at most 128 buckets.
    const qsizetype perBucket = std::max<qsizetype>(8, (count + 127) / 128);
    QByteArray ext;
    put16(ext, static_cast<quint16>(perBucket));

    // Where the open SST or CONTINUE record's header starts; endRecord fills in its size there.
    qsizetype recordStart = g.size();
    const auto beginRecord = [&](quint16 type) {
        recordStart = g.size();
        put16(g, type);
        put16(g, 0);
    };
    const auto endRecord = [&] {
        qToLittleEndian(static_cast<quint16>(g.size() - recordStart - 4),
                        g.data() + recordStart + 2);
    };
    // Data bytes still free in the open record.
    const auto room = [&] { return MaxRecordData - (g.size() - recordStart - 4); };

    beginRecord(RtSst);
    put32(g, m_sstReferences);
    put32(g, static_cast<quint32>(count));
    for (qsizetype i = 0; i < count; ++i) {
        const QString& s = m_strings[static_cast<size_t>(i)];
        const bool wide = !isLatin1(s);
        const qsizetype charBytes = wide ? 2 : 1;
        // The 3-byte string header and its first character stay together.
        if (room() < 3 + charBytes) {
            endRecord();
            beginRecord(RtContinue);
        }
        if (i % perBucket == 0) {
            // The globals start the workbook stream, so g.size() is the string's stream offset.
            // The second field counts from the start of the open record, header included.
            put32(ext, static_cast<quint32>(g.size()));
            put16(ext, static_cast<quint16>(g.size() - recordStart));
            put16(ext, 0);
        }
        put16(g, static_cast<quint16>(s.size()));
        put8(g, wide ? 1 : 0);
        qsizetype done = 0;
        while (done < s.size()) {
            if (room() < charBytes) {
                // A string split over records goes on after a fresh option
                // byte at the start of the CONTINUE record.
                endRecord();
                beginRecord(RtContinue);
                put8(g, wide ? 1 : 0);
            }
            // Only whole characters are written, so a two-byte character is never cut across
            // records.
            const qsizetype n = std::min(s.size() - done, room() / charBytes);
            appendChars(g, s.constData() + done, n, wide);
            done += n;
        }
    }
    endRecord();
    record(g, RtExtSst, ext);
}

// start is this sheet's BOF position in the stream. The size is computed up front (BOF, INDEX,
// DEFCOLWIDTH 6, COLINFO 16 each, DIMENSIONS 18) because INDEX must point past itself, and the
// assert checks it.
QByteArray XlsWriter::sheetHeader(const SheetInfo& sheet, quint32 start) const
{
    QByteArray h;
    {
        QByteArray d;
        put16(d, 0x0600);
        put16(d, 0x0010); // worksheet
        put16(d, 0x0DBB);
        put16(d, 0x07CC);
        put32(d, 0);
        put32(d, 6);
        record(h, RtBof, d);
    }
    const auto blocks = static_cast<quint32>(sheet.dbCells.size());
    // A 4-byte header, 16 fixed bytes, and 4 bytes per DBCELL.
    const quint32 indexSize = 4 + 16 + 4 * blocks;
    const quint32 defColWidthAt = start + static_cast<quint32>(h.size()) + indexSize;
    const auto columns = static_cast<quint32>(sheet.widths.size());
    const quint32 headerSize = static_cast<quint32>(h.size()) + indexSize + 6 + 16 * columns + 18;
    {
        QByteArray d;
        put32(d, 0);
        put32(d, sheet.hasCells ? sheet.firstRow : 0);
        put32(d, sheet.rowEnd);
        put32(d, defColWidthAt);
        for (quint32 rel : sheet.dbCells)
            put32(d, start + headerSize + rel);
        record(h, RtIndex, d);
    }
    {
        QByteArray d;
        put16(d, 8);
        record(h, RtDefColWidth, d);
    }
    for (quint32 c = 0; c < columns; ++c) {
        QByteArray d;
        put16(d, static_cast<quint16>(c));
        put16(d, static_cast<quint16>(c));
        // Widths are stored in 1/256 of a character: 10.5 gives 2688.
        put16(d, static_cast<quint16>(std::lround(sheet.widths[c] * 256)));
        put16(d, XfGeneral);
        put16(d, 0);
        put16(d, 0);
        record(h, RtColInfo, d);
    }
    {
        QByteArray d;
        put32(d, sheet.hasCells ? sheet.firstRow : 0);
        put32(d, sheet.rowEnd);
        put16(d, sheet.firstColumn);
        put16(d, sheet.columnEnd);
        put16(d, 0);
        record(h, RtDimensions, d);
    }
    Q_ASSERT(static_cast<quint32>(h.size()) == headerSize);
    return h;
}

// A WINDOW2 record and the sheet's EOF. Only the first sheet passes active, so only it is
// selected.
QByteArray XlsWriter::sheetTrailer(bool active) const
{
    QByteArray t;
    QByteArray d;
    // Grid lines, headings, zeros, outline symbols; the first sheet is the
    // selected and shown one.
    put16(d, active ? 0x06B6 : 0x00B6);
    put16(d, 0);  // top row
    put16(d, 0);  // left column
    put32(d, 64); // heading colour: automatic
    put16(d, 0);
    put16(d, 0);
    put32(d, 0);
    record(t, RtWindow2, d);
    record(t, RtEof, {});
    return t;
}

void XlsWriter::writeOut(const char* data, qint64 size)
{
    if (m_out->write(data, size) != size)
        fail(*m_out);
}

// Two passes: positions and headers are computed first, because BOUNDSHEET fields in the globals
// need every sheet's offset, and then the bytes are streamed out.
void XlsWriter::commit()
{
    std::vector<qsizetype> positionFields;
    QByteArray globalsBytes = globals(positionFields);

    std::vector<QByteArray> headers;
    quint64 position = static_cast<quint64>(globalsBytes.size());
    const QByteArray activeTrailer = sheetTrailer(true);
    const QByteArray trailer = sheetTrailer(false);
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        if (position > 0xF0000000ULL)
            break; // CompoundFile refuses the size below
        qToLittleEndian(static_cast<quint32>(position), globalsBytes.data() + positionFields[i]);
        headers.push_back(sheetHeader(m_sheets[i], static_cast<quint32>(position)));
        position += static_cast<quint64>(headers.back().size()) +
                    static_cast<quint64>(m_sheets[i].bodySize) +
                    static_cast<quint64>(i == 0 ? activeTrailer.size() : trailer.size());
    }
    // The container is sized from the total stream length before anything is written.
    const CompoundFile container(position);

    // Flushes buffered scratch writes before seeking back to read them.
    if (!m_scratch->flush())
        fail(*m_scratch);
    writeOut(container.header());
    writeOut(globalsBytes);
    QByteArray chunk;
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        const SheetInfo& sheet = m_sheets[i];
        writeOut(headers[i]);
        if (!m_scratch->seek(sheet.bodyOffset))
            fail(*m_scratch);
        qint64 left = sheet.bodySize;
        while (left > 0) {
            // Copies in pieces of up to 4 MiB; an empty read before the body ends throws.
            chunk = m_scratch->read(std::min<qint64>(left, 4 << 20));
            if (chunk.isEmpty())
                fail(*m_scratch);
            writeOut(chunk);
            left -= chunk.size();
        }
        writeOut(i == 0 ? activeTrailer : trailer);
    }
    // Zeros fill the stream to the container's padded size before the container's tail.
    const QByteArray padding(static_cast<qsizetype>(container.paddedStreamSize() - position), '\0');
    writeOut(padding);
    writeOut(container.tail());
    if (!m_out->commit())
        fail(*m_out);
    // Resetting the QTemporaryFile removes the scratch file.
    m_out.reset();
    m_scratch.reset();
}

void XlsWriter::discard() noexcept
{
    if (m_out) {
        // Cancelling the QSaveFile keeps the target path as it was.
        m_out->cancelWriting();
        m_out.reset(); // removes its temporary file
    }
    m_scratch.reset();
    m_sheets.clear();
    m_strings.clear();
    m_sstLookup.clear();
}

} // namespace sheet
