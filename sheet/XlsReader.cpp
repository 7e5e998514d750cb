/*
 * Parses the BIFF workbook stream of a .xls file into a CellGrid. open checks the file's first
 * bytes, takes the workbook stream out of the compound container and hands it to Parser. Parser
 * reads the globals first (version, code page, date mode, FORMAT and XF tables, sheet list, shared
 * strings), because cell values need the string table and the XF-to-format mapping, then reads the
 * first worksheet's cells. RecordStream splits the stream into records, and Fields reads each
 * record's fields, running on into CONTINUE parts. Any short read or out-of-range value throws
 * SheetError through damaged, and open turns that into an error message after clearing the grid.
 */
#include "sheet/XlsReader.h"

#include "sheet/CompoundFileReader.h"
#include "sheet/ExcelNumberFormat.h"
#include "sheet/SheetError.h"

#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace sheet {

namespace {

using Kind = ExcelNumberFormat::Kind;

// Record types
constexpr quint16 RtFormula = 0x0006;
constexpr quint16 RtEof = 0x000A;
constexpr quint16 RtDateMode = 0x0022;
constexpr quint16 RtFilePass = 0x002F;
constexpr quint16 RtContinue = 0x003C;
constexpr quint16 RtCodePage = 0x0042;
constexpr quint16 RtBoundSheet = 0x0085;
constexpr quint16 RtMulRk = 0x00BD;
constexpr quint16 RtRString = 0x00D6;
constexpr quint16 RtXf = 0x00E0;
constexpr quint16 RtSst = 0x00FC;
constexpr quint16 RtLabelSst = 0x00FD;
constexpr quint16 RtDimensions = 0x0200;
constexpr quint16 RtNumber = 0x0203;
constexpr quint16 RtLabel = 0x0204;
constexpr quint16 RtBoolErr = 0x0205;
constexpr quint16 RtString = 0x0207;
constexpr quint16 RtRk = 0x027E;
constexpr quint16 RtFormat = 0x041E;
constexpr quint16 RtBof = 0x0809;
// The BOF records of Excel 2.x, 3.0 and 4.0.
constexpr quint16 RtBofBiff2 = 0x0009;
constexpr quint16 RtBofBiff3 = 0x0209;
constexpr quint16 RtBofBiff4 = 0x0409;

constexpr quint16 BofGlobals = 0x0005;
constexpr quint16 BofWorksheet = 0x0010;
constexpr int MaxColumns = 256;

// Throws the damaged-file SheetError with the reason as its detail. It is noreturn, so callers
// need no value or return after a failed check.
[[noreturn]] void damaged(const char* reason)
{
    throw SheetError::damagedExcelFile(QString::fromUtf8(reason));
}

// One record's type and a view of its data bytes, without the 4-byte header. The view points into
// the stream QByteArray and is valid only while that array lives.
struct Record
{
    quint16 type = 0;
    QByteArrayView data;
};

// The records of the workbook stream from a given position on.
class RecordStream
{
public:
    // A position equal to the stream size is allowed: next then reports the end at once, and a
    // caller that needs a record treats that as damage.
    RecordStream(const QByteArray& stream, qsizetype at) : m_stream(stream), m_at(at)
    {
        if (at < 0 || at > stream.size())
            damaged("sayfa konumu akışın dışında");
    }

    // False at the end of the stream.
    bool next(Record& r)
    {
        // Only an exact end counts as a clean end; 1 to 3 leftover bytes are a half header.
        if (m_at == m_stream.size())
            return false;
        if (m_stream.size() - m_at < 4)
            damaged("akışın sonunda yarım kayıt");
        const char* p = m_stream.constData() + m_at;
        // Each header is a 2-byte type and a 2-byte data size, little-endian. For example, header
        // bytes 09 08 10 00 give type 0x0809 and 16 data bytes, and m_at moves on by 20.
        r.type = qFromLittleEndian<quint16>(p);
        const quint16 size = qFromLittleEndian<quint16>(p + 2);
        // The subtraction form cannot overflow, because the earlier check left at least 4 bytes.
        if (size > m_stream.size() - m_at - 4)
            damaged("kayıt akışın dışına taşıyor");
        r.data = QByteArrayView(p + 4, size);
        m_at += 4 + size;
        return true;
    }

    // The record's data and that of the CONTINUE records after it, which
    // are taken out of the stream.
    std::vector<QByteArrayView> withContinuations(QByteArrayView first)
    {
        // Peeks at the next header's type without consuming it. next then checks that the CONTINUE
        // record fits and throws if it does not.
        std::vector<QByteArrayView> parts{first};
        Record r;
        while (m_stream.size() - m_at >= 4 &&
               qFromLittleEndian<quint16>(m_stream.constData() + m_at) == RtContinue) {
            next(r);
            parts.push_back(r.data);
        }
        return parts;
    }

private:
    // A reference, so the stream must outlive this object and every Record it hands out.
    const QByteArray& m_stream;
    qsizetype m_at = 0;
};

// Reads the fields of a record front to back, running on into the CONTINUE
// records that belong to it. Every read checks that its bytes are there.
class Fields
{
public:
    explicit Fields(QByteArrayView data) : m_parts{data} {}
    explicit Fields(std::vector<QByteArrayView> parts) : m_parts(std::move(parts)) {}

    // True when neither the current part nor any later part has an unread byte; empty parts do not
    // count.
    bool atEnd() const
    {
        for (size_t i = m_part; i < m_parts.size(); ++i)
            if (m_parts[i].size() > (i == m_part ? m_at : 0))
                return false;
        return true;
    }

    quint8 u8()
    {
        char b[1];
        read(b, 1);
        return static_cast<quint8>(b[0]);
    }

    quint16 u16()
    {
        char b[2];
        read(b, 2);
        return qFromLittleEndian<quint16>(b);
    }

    quint32 u32()
    {
        char b[4];
        read(b, 4);
        return qFromLittleEndian<quint32>(b);
    }

    double f64()
    {
        char b[8];
        read(b, 8);
        const quint64 bits = qFromLittleEndian<quint64>(b);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // Passes over n bytes through read with a null target, so a skip past the end still throws.
    void skip(qint64 n) { read(nullptr, n); }

    // A BIFF8 string: character count (1 or 2 bytes), option byte, the
    // rich text run count and extension size where the options say so, the
    // characters, then the runs and the extension, which are skipped.
    QString unicodeString(int countBytes)
    {
        // Option bits: 0x01 wide characters, 0x04 an extension size follows, 0x08 a run count
        // follows. For example, options 0x09 with 2 runs mean two-byte characters, and 8 bytes of
        // runs are skipped after them.
        const quint32 count = countBytes == 1 ? u8() : u16();
        const quint8 options = u8();
        const quint32 runs = options & 0x08 ? u16() : 0;
        const quint32 extension = options & 0x04 ? u32() : 0;
        QString s = characters(count, options & 0x01);
        // Each run takes 4 bytes. The qint64 sum holds up to 4 × 65,535 plus a 32-bit extension
        // without overflow.
        skip(4 * qint64(runs) + extension);
        return s;
    }

    // A BIFF5 string: count bytes in the workbook's code page.
    QString byteString(quint16 count, QStringDecoder& decoder)
    {
        QByteArray bytes(count, Qt::Uninitialized);
        read(bytes.data(), count);
        // Clears decoder state, so a multibyte sequence cut off at the end of one string does not
        // carry into the next.
        decoder.resetState();
        return decoder.decode(bytes);
    }

private:
    // Copies (or, with out null, passes over) n bytes.
    void read(char* out, qint64 n)
    {
        // Plain fields cross part boundaries without the option byte that characters() expects at
        // the start of a CONTINUE record.
        while (n > 0) {
            if (m_part >= m_parts.size())
                damaged("kayıt beklenenden kısa");
            const qsizetype available = m_parts[m_part].size() - m_at;
            // An exhausted part moves the read on to the next CONTINUE record's data.
            if (available == 0) {
                ++m_part;
                m_at = 0;
                continue;
            }
            const qsizetype take = static_cast<qsizetype>(std::min<qint64>(n, available));
            if (out) {
                std::memcpy(out, m_parts[m_part].data() + m_at, static_cast<size_t>(take));
                out += take;
            }
            m_at += take;
            n -= take;
        }
    }

    // Characters of one byte (Latin-1) or two (UTF-16). A string that runs
    // into the next CONTINUE record goes on there after a fresh option byte,
    // which may switch between the two widths.
    QString characters(quint32 count, bool wide)
    {
        QString s;
        s.reserve(count); // a count field holds at most 65,535
        while (count > 0) {
            if (m_part >= m_parts.size())
                damaged("metin kaydın dışına taşıyor");
            const qsizetype available = m_parts[m_part].size() - m_at;
            // A string continues in the next part, and that part begins with a fresh option byte.
            // After m_at is reset, u8 reads that byte from the new part.
            if (available == 0) {
                ++m_part;
                m_at = 0;
                // Checked before u8 so that a missing continuation gives the text error rather
                // than the short-record one.
                if (m_part >= m_parts.size())
                    damaged("metin kaydın dışına taşıyor");
                wide = u8() & 0x01;
                continue;
            }
            const qsizetype width = wide ? 2 : 1;
            // A single byte left over in wide mode cannot hold a character, so the string does not
            // line up with its record.
            if (available < width)
                damaged("metin kaydın dışına taşıyor");
            // Takes as many whole characters as the part holds. For example, 10 wide characters
            // with 7 bytes available take 3 characters (6 bytes), and the lone byte left is then
            // refused.
            const auto n = static_cast<qsizetype>(std::min<qint64>(count, available / width));
            const char* p = m_parts[m_part].data() + m_at;
            if (wide) {
                for (qsizetype i = 0; i < n; ++i)
                    s.append(QChar(qFromLittleEndian<quint16>(p + 2 * i)));
            } else {
                // QLatin1String maps each byte 0-255 to the same code point.
                s.append(QLatin1String(p, n));
            }
            m_at += n * width;
            count -= static_cast<quint32>(n);
        }
        return s;
    }

    // m_part is the index of the part being read and m_at the offset within it; both only move
    // forward.
    std::vector<QByteArrayView> m_parts;
    size_t m_part = 0;
    qsizetype m_at = 0;
};

// RK: a 30-bit integer or the top 30 bits of a double, either one
// divided by 100 when the lowest bit says so.
double rkValue(quint32 rk)
{
    double v;
    // With bit 1 set, the upper 30 bits hold a signed integer. For example, rk 403 (binary
    // ...10010011) gives 403 >> 2 = 100, and bit 0 set makes it 1.00.
    if (rk & 0x02) {
        v = static_cast<double>(static_cast<qint32>(rk) >> 2);
    } else {
        // Otherwise the upper 30 bits become the top of a double, and its low 34 bits are zero.
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    if (rk & 0x01)
        v /= 100;
    return v;
}

// Maps a BIFF error code to the text Excel shows. An unknown code gives an invalid QVariant, which
// set hands to the grid unchanged.
QVariant errorValue(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return {};
    }
}

// Excel 5.0/95 texts are in the workbook's code page.
QByteArray codePageName(quint16 codePage)
{
    // Turns a CODEPAGE value into a name for QStringDecoder. 1250 to 1258 become windows-N, and
    // any other unlisted value becomes IBM followed by the number, for example 850 gives IBM850;
    // decoder() refuses a name the decoder does not know.
    switch (codePage) {
    case 367:
        return "US-ASCII";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 10000:
    case 0x8000:
        return "macintosh";
    case 0x8001:
        return "windows-1252";
    default:
        if (codePage >= 1250 && codePage <= 1258)
            return "windows-" + QByteArray::number(codePage);
        return "IBM" + QByteArray::number(codePage);
    }
}

} // namespace

// Reads the workbook globals, then the first worksheet's records into the
// grid. Throws SheetError with the detail of the message.
class XlsReader::Parser
{
public:
    // Keeps references to the stream and the grid, so both must outlive the parser.
    Parser(const QByteArray& stream, CellGrid& grid) : m_stream(stream), m_grid(grid) {}

    // The number of sheets.
    int run()
    {
        // The globals must come first: the worksheet's cells look up the shared strings, XF
        // formats and code page that the globals set.
        const qsizetype worksheet = readGlobals();
        if (worksheet < 0)
            throw SheetError(QStringLiteral("Dosyada çalışma sayfası yok."));
        readWorksheet(worksheet);
        // Counts every BOUNDSHEET record, including sheets that are not worksheets.
        return m_sheets;
    }

private:
    // The position of the first worksheet; -1 for none.
    qsizetype readGlobals()
    {
        RecordStream records(m_stream, 0);
        Record r;
        if (!records.next(r))
            damaged("çalışma kitabı boş");
        // These BOF types belong to earlier formats and are refused with their own message rather
        // than as damage.
        if (r.type == RtBofBiff2 || r.type == RtBofBiff3 || r.type == RtBofBiff4)
            throw SheetError(QStringLiteral("Dosya çok eski bir Excel sürümünde (Excel 2.x-4.0); "
                                            "Excel 97-2003 (.xls) biçiminde kaydedip yeniden "
                                            "deneyin."));
        if (r.type != RtBof || r.data.size() < 4)
            damaged("çalışma kitabının başlangıç kaydı yok");
        Fields bof(r.data);
        // Version 0x0600 is read as BIFF8 and 0x0500 as BIFF5. m_biff then decides how every later
        // string is laid out.
        const quint16 version = bof.u16();
        if (version == 0x0600)
            m_biff = 8;
        else if (version == 0x0500)
            m_biff = 5;
        else
            damaged("sürüm bilgisi geçersiz");
        // The second BOF field is the substream type; the stream must open with the globals.
        if (bof.u16() != BofGlobals)
            damaged("çalışma kitabının başlangıç kaydı yok");

        qsizetype worksheet = -1;
        while (records.next(r)) {
            // Each record gets its own Fields, so unread trailing bytes are ignored, while a
            // record too short for its fields throws.
            Fields f(r.data);
            switch (r.type) {
            case RtEof:
                return worksheet;
            case RtFilePass:
                throw SheetError(QStringLiteral("Dosya parola ile korunuyor."));
            case RtCodePage:
                // The decoder is built on first use from the code page seen so far; a BIFF5 FORMAT
                // or BOUNDSHEET before CODEPAGE fixes it at the default 1252.
                m_codePage = f.u16();
                break;
            case RtDateMode:
                m_date1904 = f.u16() != 0;
                break;
            case RtFormat: {
                const quint16 id = f.u16();
                // BIFF8 codes are Unicode strings with a 2-byte count; BIFF5 codes are a 1-byte
                // count followed by code-page bytes. A repeated id replaces the earlier code.
                m_formats.insert(id, m_biff == 8 ? f.unicodeString(2)
                                                 : f.byteString(f.u8(), decoder()));
                break;
            }
            case RtXf:
                f.u16(); // font
                // XF numbers are the order of the XF records, so the vector index is the number
                // that cell records refer to.
                m_xfFormats.push_back(f.u16());
                break;
            case RtBoundSheet: {
                // The absolute stream offset of the sheet's BOF; type 0 marks a worksheet. Reading
                // the name checks that the record holds it.
                const quint32 position = f.u32();
                f.u8(); // visibility
                const quint8 type = f.u8();
                if (m_biff == 8)
                    f.unicodeString(1);
                else
                    f.byteString(f.u8(), decoder());
                ++m_sheets;
                if (worksheet < 0 && type == 0) {
                    // The first worksheet position is checked against the stream here;
                    // readWorksheet checks that a BOF really starts there.
                    if (position >= static_cast<quint64>(m_stream.size()))
                        damaged("sayfa konumu akışın dışında");
                    worksheet = static_cast<qsizetype>(position);
                }
                break;
            }
            case RtSst:
                // The SST takes its CONTINUE records, so they are not met later as records on
                // their own.
                readSharedStrings(records.withContinuations(r.data));
                break;
            default:
                break;
            }
        }
        // The stream ended without the globals' EOF.
        damaged("çalışma kitabı yarım kalmış");
    }

    void readSharedStrings(std::vector<QByteArrayView> parts)
    {
        Fields f(std::move(parts));
        f.u32(); // references
        const quint32 count = f.u32();
        // The count is checked before any string is read, so a huge claim is refused early.
        if (count > static_cast<quint64>(MaxCells))
            throw SheetError(tooManyStringsMessage());
        // A table that holds fewer texts than it says is read as far as it
        // goes; a reference past its end is caught where it is used.
        for (quint32 i = 0; i < count && !f.atEnd(); ++i)
            m_strings.push_back(f.unicodeString(2));
    }

    void readWorksheet(qsizetype at)
    {
        RecordStream records(m_stream, at);
        Record r;
        // The BOUNDSHEET position must land on a worksheet BOF; anything else means the offset is
        // wrong.
        if (!records.next(r) || r.type != RtBof || r.data.size() < 4)
            damaged("sayfa konumu geçersiz");
        {
            Fields bof(r.data);
            bof.u16();
            if (bof.u16() != BofWorksheet)
                damaged("sayfa konumu geçersiz");
        }
        // Nested BOF/EOF pairs (charts and the like) are skipped whole, and only the EOF at depth
        // 0 ends the sheet.
        int depth = 0; // inside charts and other objects embedded in the sheet
        bool dimensions = false;
        // A formula whose text result follows in a STRING record.
        std::optional<std::pair<int, int>> pendingText;
        while (records.next(r)) {
            if (r.type == RtBof) {
                ++depth;
                continue;
            }
            if (r.type == RtEof) {
                if (depth == 0)
                    return;
                --depth;
                continue;
            }
            if (depth > 0)
                continue;
            Fields f(r.data);
            switch (r.type) {
            case RtDimensions:
                readDimensions(r.data, dimensions);
                break;
            case RtNumber: {
                pendingText.reset();
                const auto [row, column, xf] = cellHeader(f);
                setNumber(row, column, xf, f.f64());
                break;
            }
            case RtRk: {
                pendingText.reset();
                const auto [row, column, xf] = cellHeader(f);
                setNumber(row, column, xf, rkValue(f.u32()));
                break;
            }
            case RtMulRk:
                pendingText.reset();
                readMulRk(r.data);
                break;
            case RtLabel:
            case RtRString: {
                pendingText.reset();
                const auto [row, column, xf] = cellHeader(f);
                // Texts take no number format, so the XF is not used.
                Q_UNUSED(xf);
                set(row, column,
                    m_biff == 8 ? f.unicodeString(2) : f.byteString(f.u16(), decoder()));
                break;
            }
            case RtLabelSst: {
                pendingText.reset();
                const auto [row, column, xf] = cellHeader(f);
                Q_UNUSED(xf);
                const quint32 index = f.u32();
                // Checked against the strings actually read, which may be fewer than the SST's
                // count.
                if (index >= m_strings.size())
                    damaged("ortak metin tablosunda olmayan bir metne başvuru");
                set(row, column, m_strings[index]);
                break;
            }
            case RtBoolErr: {
                pendingText.reset();
                const auto [row, column, xf] = cellHeader(f);
                Q_UNUSED(xf);
                const quint8 value = f.u8();
                set(row, column, f.u8() ? errorValue(value) : QVariant(value != 0));
                break;
            }
            case RtFormula:
                pendingText.reset();
                readFormula(f, pendingText);
                break;
            case RtString: {
                // Read even with no pending formula, so the STRING's CONTINUE records are consumed
                // and not taken for other records.
                Fields text(records.withContinuations(r.data));
                if (pendingText)
                    set(pendingText->first, pendingText->second,
                        m_biff == 8 ? text.unicodeString(2)
                                    : text.byteString(text.u16(), decoder()));
                pendingText.reset();
                break;
            }
            default:
                break;
            }
        }
        damaged("sayfa yarım kalmış");
    }

    struct CellHeader
    {
        int row;
        int column;
        quint16 xf;
    };

    // Rows take the full 16-bit range; columns must be below 256, the BIFF limit.
    static CellHeader cellHeader(Fields& f)
    {
        const int row = f.u16();
        const int column = f.u16();
        const quint16 xf = f.u16();
        if (column >= MaxColumns)
            damaged("sütun numarası geçersiz");
        return {row, column, xf};
    }

    // A sheet has one DIMENSIONS record, before its cells, giving the used
    // range. The range is not needed here, but a second record or one that
    // does not add up means the sheet's records are not what they claim.
    void readDimensions(QByteArrayView data, bool& seen)
    {
        // BIFF8 has 4-byte rows and BIFF5 has 2-byte rows, then two column fields and 2 reserved
        // bytes, giving 14 or 10 bytes. The ends are exclusive: rows 0-9 give firstRow 0 and
        // rowEnd 10.
        if (seen)
            damaged("sayfa boyutu kaydı iki kez var");
        seen = true;
        Fields f(data);
        quint32 firstRow = 0;
        quint32 rowEnd = 0;
        if (m_biff == 8) {
            if (data.size() != 14)
                damaged("sayfa boyutu kaydı geçersiz");
            firstRow = f.u32();
            rowEnd = f.u32();
        } else {
            if (data.size() != 10)
                damaged("sayfa boyutu kaydı geçersiz");
            firstRow = f.u16();
            rowEnd = f.u16();
        }
        const quint16 firstColumn = f.u16();
        const quint16 columnEnd = f.u16();
        if (firstRow > rowEnd || rowEnd > 65536 || firstColumn > columnEnd ||
            columnEnd > MaxColumns)
            damaged("sayfa boyutu kaydı geçersiz");
    }

    // Row, first column, (XF, RK) for each cell, last column.
    void readMulRk(QByteArrayView data)
    {
        // Layout is row (2), first column (2), 6 bytes per cell, last column (2), so the size is 6
        // + 6n and at least 12 means one cell or more. For example, 24 bytes hold 3 cells, and the
        // last field must equal first + 2.
        if (data.size() < 12 || (data.size() - 6) % 6 != 0)
            damaged("hücre kaydının boyu geçersiz");
        Fields f(data);
        const int row = f.u16();
        const int first = f.u16();
        const int count = static_cast<int>((data.size() - 6) / 6);
        // first + count ≤ 256 keeps every column of the run within the limit.
        if (first + count > MaxColumns ||
            qFromLittleEndian<quint16>(data.data() + data.size() - 2) != first + count - 1)
            damaged("sütun numarası geçersiz");
        for (int i = 0; i < count; ++i) {
            const quint16 xf = f.u16();
            setNumber(row, first + i, xf, rkValue(f.u32()));
        }
    }

    // The result the formula had when the file was saved: a number, or,
    // marked by 0xFFFF in the top bytes, a text (in the STRING record that
    // follows), a boolean, an error or an empty text.
    void readFormula(Fields& f, std::optional<std::pair<int, int>>& pendingText)
    {
        const auto [row, column, xf] = cellHeader(f);
        char result[8];
        for (char& b : result)
            b = static_cast<char>(f.u8());
        // The formula's tokens after these fields are never read; they stay unread in this
        // record's Fields.
        f.skip(6); // options, cache, formula length
        // If bytes 6-7 are not 0xFFFF, the 8 bytes are an IEEE double.
        if (qFromLittleEndian<quint16>(result + 6) != 0xFFFF) {
            const quint64 bits = qFromLittleEndian<quint64>(result);
            double v;
            std::memcpy(&v, &bits, sizeof v);
            setNumber(row, column, xf, v);
            return;
        }
        // Byte 0 gives the kind of result, and for booleans and errors byte 2 holds the value. Any
        // other kind, such as the empty text, stores nothing, so the cell stays empty.
        switch (result[0]) {
        case 0:
            pendingText.emplace(row, column);
            break;
        case 1:
            set(row, column, result[2] != 0);
            break;
        case 2:
            set(row, column, errorValue(static_cast<quint8>(result[2])));
            break;
        default:
            break;
        }
    }

    void setNumber(int row, int column, quint16 xf, double v)
    {
        // NaN and infinities leave the cell empty.
        if (!std::isfinite(v))
            return;
        set(row, column, typedNumber(v, kind(xf), m_date1904));
    }

    void set(int row, int column, QVariant value)
    {
        // Empty texts are not stored. The cell count is checked after each store, so the error
        // comes on the first cell past MaxCells.
        if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
            return;
        m_grid.set(row, column, std::move(value));
        if (m_grid.cellCount() > MaxCells)
            throw SheetError(tooManyCellsMessage());
    }

    Kind kind(quint16 xf)
    {
        // An XF number past the XF table is treated as plain General number.
        if (xf >= m_xfFormats.size())
            return Kind::Number;
        const quint16 format = m_xfFormats[xf];
        const auto it = m_kinds.constFind(format);
        if (it != m_kinds.constEnd())
            return it.value();
        // The result is cached per format id. For built-in ids without a FORMAT record, value()
        // gives an empty string and classify goes by the id alone.
        const Kind k = ExcelNumberFormat::classify(format, m_formats.value(format));
        m_kinds.insert(format, k);
        return k;
    }

    QStringDecoder& decoder()
    {
        // Built once, on first need, from the code page known at that moment; with no CODEPAGE
        // record this is 1252.
        if (!m_decoder) {
            m_decoder.emplace(codePageName(m_codePage).constData());
            if (!m_decoder->isValid())
                throw SheetError(QStringLiteral("Dosyanın karakter kümesi desteklenmiyor."));
        }
        return *m_decoder;
    }

    const QByteArray& m_stream;
    CellGrid& m_grid;
    int m_biff = 8;
    int m_sheets = 0;
    bool m_date1904 = false;
    quint16 m_codePage = 1252;
    std::optional<QStringDecoder> m_decoder;
    QHash<quint16, QString> m_formats;
    std::vector<quint16> m_xfFormats;
    QHash<quint16, Kind> m_kinds;
    std::vector<QString> m_strings;
};

QString XlsReader::open(const QString& path)
{
    // State is reset first, so a failed open leaves no sheets and an empty grid.
    m_sheets = 0;
    m_grid.clear();
    if (const QString error = checkReadable(path); !error.isEmpty())
        return error;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return corruptMessage(path, file.errorString());
    const QByteArray magic = file.read(8);
    // A zip file, which is what an .xlsx is, is reported with its own hint.
    if (magic.startsWith("PK"))
        return corruptMessage(path, QStringLiteral("Dosya Excel 2007 ve sonrası (.xlsx) "
                                                   "biçiminde; uzantısı .xlsx olmalı."));
    // Anything other than this 8-byte signature is not a compound document.
    if (magic != QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return corruptMessage(path, QStringLiteral("Dosya geçerli bir Excel 97-2003 (.xls) "
                                                   "dosyası değil."));
    try {
        const CompoundFileReader container(file);
        QByteArray stream;
        // Takes the workbook stream under either name, refusing it with the given message if it
        // passes MaxStreamSize.
        if (!container.readStream(
                {QStringLiteral("Workbook"), QStringLiteral("Book")}, MaxStreamSize,
                QStringLiteral("Dosya okunamadı: çalışma kitabı çok büyük (en çok %1 MB).")
                    .arg(MaxStreamSize >> 20),
                &stream))
            return corruptMessage(path, QStringLiteral("Dosya geçerli bir Excel 97-2003 (.xls) "
                                                       "dosyası değil; içinde çalışma kitabı "
                                                       "yok."));
        Parser parser(stream, m_grid);
        // Set only after a complete parse, so an exception leaves the count at 0.
        m_sheets = parser.run();
    } catch (const SheetError& e) {
        // The grid may hold the cells read before the error, so it is cleared.
        m_grid.clear();
        return corruptMessage(path, e.message());
    } catch (const std::bad_alloc&) {
        m_grid.clear();
        return corruptMessage(path, QStringLiteral("Dosyayı okumaya bellek yetmedi."));
    }
    return {};
}

} // namespace sheet
