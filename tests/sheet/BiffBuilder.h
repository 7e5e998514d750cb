#pragma once

// Excel 97-2003 files built by hand for the reader tests: BIFF records, a
// workbook stream around them and a compound document around the stream.
// Every layout choice is open, so that a test can build what Excel and other
// programs write (the stream in the mini stream, 4096-byte sectors, Excel
// 5.0 records) and what nobody should (a record that says it is longer than
// it is, a sector chain that runs in a circle).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cstring>

namespace biff {

inline QByteArray u8(quint8 v)
{
    return QByteArray(1, static_cast<char>(v));
}

inline QByteArray u16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline QByteArray f64(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    QByteArray b(8, '\0');
    qToLittleEndian(bits, b.data());
    return b;
}

inline QByteArray record(quint16 type, const QByteArray& data)
{
    return u16(type) + u16(static_cast<quint16>(data.size())) + data;
}

// Characters one byte each (Latin-1) or two (UTF-16).
inline QByteArray chars(const QString& s, bool wide)
{
    QByteArray b;
    for (const QChar c : s)
        b += wide ? u16(c.unicode()) : u8(static_cast<quint8>(c.unicode()));
    return b;
}

inline bool needsWide(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() > 0xFF)
            return true;
    return false;
}

// A BIFF8 string: count (two bytes, or one with shortCount), option byte,
// characters.
inline QByteArray string8(const QString& s, bool shortCount = false)
{
    const bool wide = needsWide(s);
    return (shortCount ? u8(static_cast<quint8>(s.size())) : u16(static_cast<quint16>(s.size()))) +
           u8(wide ? 1 : 0) + chars(s, wide);
}

inline QByteArray cellHeader(int row, int column, int xf)
{
    return u16(static_cast<quint16>(row)) + u16(static_cast<quint16>(column)) +
           u16(static_cast<quint16>(xf));
}

inline QByteArray number(int row, int column, int xf, double v)
{
    return record(0x0203, cellHeader(row, column, xf) + f64(v));
}

inline QByteArray rk(int row, int column, int xf, quint32 value)
{
    return record(0x027E, cellHeader(row, column, xf) + u32(value));
}

// RK: a 30-bit integer, or the top 30 bits of a double; either one divided
// by 100 when read, with div100.
inline quint32 rkInt(qint32 v, bool div100 = false)
{
    return (static_cast<quint32>(v) << 2) | 0x2 | (div100 ? 0x1 : 0x0);
}

inline quint32 rkFloat(double v, bool div100 = false)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    return (static_cast<quint32>(bits >> 32) & ~0x3u) | (div100 ? 0x1 : 0x0);
}

// Cells side by side in one row, from column first on, in cell format 15.
inline QByteArray mulRk(int row, int first, const QList<quint32>& values)
{
    QByteArray d = u16(static_cast<quint16>(row)) + u16(static_cast<quint16>(first));
    for (const quint32 v : values)
        d += u16(15) + u32(v);
    return record(0x00BD, d + u16(static_cast<quint16>(first + values.size() - 1)));
}

inline QByteArray labelSst(int row, int column, int xf, quint32 index)
{
    return record(0x00FD, cellHeader(row, column, xf) + u32(index));
}

inline QByteArray label(int row, int column, const QString& text)
{
    return record(0x0204, cellHeader(row, column, 15) + string8(text));
}

inline QByteArray boolErr(int row, int column, quint8 value, bool error)
{
    return record(0x0205, cellHeader(row, column, 15) + u8(value) + u8(error ? 1 : 0));
}

// A formula cell with its saved result (8 bytes), no formula tokens.
inline QByteArray formula(int row, int column, int xf, const QByteArray& result)
{
    return record(0x0006, cellHeader(row, column, xf) + result + u16(0) + u32(0) + u16(0));
}

// The saved result of a formula that is not a number.
inline QByteArray specialResult(quint8 kind, quint8 value = 0)
{
    return u8(kind) + u8(0) + u8(value) + u8(0) + u8(0) + u8(0) + u16(0xFFFF);
}

inline QByteArray dimensions(quint32 firstRow, quint32 rowEnd, quint16 firstColumn,
                             quint16 columnEnd)
{
    return record(0x0200, u32(firstRow) + u32(rowEnd) + u16(firstColumn) + u16(columnEnd) + u16(0));
}

// Cell formats: the format number of each XF, in XF order.
inline QByteArray xfs(const QList<quint16>& formats, int biff = 8)
{
    QByteArray out;
    for (const quint16 f : formats)
        out += record(0x00E0, u16(0) + u16(f) + QByteArray(biff == 8 ? 16 : 12, '\0'));
    return out;
}

// The 15 style XFs every workbook has, then cell XF 15 (General).
inline QByteArray defaultXfs(int biff = 8)
{
    return xfs(QList<quint16>(16, 0), biff);
}

inline QByteArray format(quint16 id, const QString& code)
{
    return record(0x041E, u16(id) + string8(code));
}

struct Sheet
{
    QByteArray body; // the records between the sheet's BOF and EOF
    quint8 type = 0; // 0 worksheet, 2 chart
    QString name = QStringLiteral("Sayfa1");
};

inline QByteArray bof(int biff, quint16 kind)
{
    if (biff == 8)
        return record(0x0809,
                      u16(0x0600) + u16(kind) + u16(0x0DBB) + u16(0x07CC) + u32(0) + u32(6));
    return record(0x0809, u16(0x0500) + u16(kind) + u16(0x0DBB) + u16(0x07CC));
}

// A workbook stream: globals (BOF, the records given, one BOUNDSHEET per
// sheet, EOF), then each sheet (BOF, body, EOF). Excel 5.0 (biff 5) sheet
// names are single bytes.
inline QByteArray workbook(const QByteArray& globals, const QList<Sheet>& sheets, int biff = 8)
{
    QByteArray g = bof(biff, 0x0005) + globals;
    QList<qsizetype> positions;
    for (const Sheet& s : sheets) {
        positions << g.size() + 4;
        const QByteArray name = biff == 8
                                    ? string8(s.name, true)
                                    : u8(static_cast<quint8>(s.name.size())) + s.name.toLatin1();
        g += record(0x0085, u32(0) + u8(0) + u8(s.type) + name);
    }
    g += record(0x000A, {});
    QByteArray out = g;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        qToLittleEndian(static_cast<quint32>(out.size()), out.data() + positions[i]);
        out +=
            bof(biff, sheets[i].type == 2 ? 0x0020 : 0x0010) + sheets[i].body + record(0x000A, {});
    }
    return out;
}

// Where the parts of a built compound document are, for tests that damage
// them.
struct Layout
{
    int sectorSize = 512;
    qint64 fatAt = 0;       // file offset of the first FAT sector
    qint64 directoryAt = 0; // file offset of the directory sector
    qint64 miniFatAt = -1;  // file offset of the mini FAT sector
    quint32 dataSector = 0; // first sector of the stream, or of the mini stream
    quint32 dataSectors = 0;
};

constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 NoStream = 0xFFFFFFFF;

struct Container
{
    int sectorShift = 9; // 9: version 3, 12: version 4
    bool mini = false;   // the stream in the mini stream (it must be under 4096 bytes)
    QString streamName = QStringLiteral("Workbook");
};

// One compound document holding the stream: FAT sectors, the directory
// sector, the mini FAT sector (for a mini stream), then the data. A stream
// kept out of the mini stream is padded to 4096 bytes, as Excel does.
inline QByteArray compoundDocument(QByteArray stream, const Container& c = {},
                                   Layout* layout = nullptr)
{
    const int ss = 1 << c.sectorShift;
    const int perSector = ss / 4;
    if (!c.mini && stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const qint64 miniSectors = c.mini ? (stream.size() + 63) / 64 : 0;
    const QByteArray data =
        c.mini ? stream + QByteArray(miniSectors * 64 - stream.size(), '\0') : stream;
    const auto dataSectors = static_cast<quint32>((data.size() + ss - 1) / ss);
    const quint32 extra = 1 + (c.mini ? 1 : 0); // directory, mini FAT
    quint32 fatSectors = 1;
    while (quint64(fatSectors) * perSector < fatSectors + extra + dataSectors)
        ++fatSectors;
    const quint32 directory = fatSectors;
    const quint32 miniFat = fatSectors + 1;
    const quint32 first = fatSectors + extra;
    const quint32 total = first + dataSectors;

    QByteArray header(ss, '\0');
    char* h = header.data();
    std::memcpy(h, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    qToLittleEndian<quint16>(0x003E, h + 24);
    qToLittleEndian<quint16>(c.sectorShift == 9 ? 3 : 4, h + 26);
    qToLittleEndian<quint16>(0xFFFE, h + 28);
    qToLittleEndian<quint16>(static_cast<quint16>(c.sectorShift), h + 30);
    qToLittleEndian<quint16>(6, h + 32);
    qToLittleEndian<quint32>(c.sectorShift == 9 ? 0 : 1, h + 40);
    qToLittleEndian<quint32>(fatSectors, h + 44);
    qToLittleEndian<quint32>(directory, h + 48);
    qToLittleEndian<quint32>(4096, h + 56);
    qToLittleEndian<quint32>(c.mini ? miniFat : EndOfChain, h + 60);
    qToLittleEndian<quint32>(c.mini ? 1 : 0, h + 64);
    qToLittleEndian<quint32>(EndOfChain, h + 68);
    qToLittleEndian<quint32>(0, h + 72);
    for (int i = 0; i < 109; ++i)
        qToLittleEndian<quint32>(quint32(i) < fatSectors ? quint32(i) : FreeSect, h + 76 + 4 * i);

    QByteArray sectors(qsizetype(total) * ss, '\0');
    char* s = sectors.data();
    const auto fat = [&](quint32 i, quint32 v) { qToLittleEndian(v, s + 4 * qsizetype(i)); };
    for (quint32 i = 0; i < fatSectors * quint32(perSector); ++i)
        fat(i, FreeSect);
    for (quint32 i = 0; i < fatSectors; ++i)
        fat(i, FatSect);
    fat(directory, EndOfChain);
    if (c.mini)
        fat(miniFat, EndOfChain);
    for (quint32 i = 0; i < dataSectors; ++i)
        fat(first + i, i + 1 < dataSectors ? first + i + 1 : EndOfChain);

    char* dir = s + qsizetype(directory) * ss;
    for (int i = 0; i < ss / 128; ++i) {
        qToLittleEndian<quint32>(NoStream, dir + 128 * i + 68);
        qToLittleEndian<quint32>(NoStream, dir + 128 * i + 72);
        qToLittleEndian<quint32>(NoStream, dir + 128 * i + 76);
    }
    const auto entry = [&](int i, const QString& name, quint8 type, quint32 child, quint32 start,
                           quint64 size) {
        char* e = dir + 128 * i;
        for (qsizetype k = 0; k < name.size(); ++k)
            qToLittleEndian<quint16>(name.at(k).unicode(), e + 2 * k);
        qToLittleEndian<quint16>(static_cast<quint16>(2 * (name.size() + 1)), e + 64);
        e[66] = static_cast<char>(type);
        e[67] = 1;
        qToLittleEndian<quint32>(child, e + 76);
        qToLittleEndian<quint32>(start, e + 116);
        qToLittleEndian<quint64>(size, e + 120);
    };
    if (c.mini) {
        entry(0, QStringLiteral("Root Entry"), 5, 1, first, quint64(data.size()));
        entry(1, c.streamName, 2, NoStream, 0, quint64(stream.size()));
        char* m = s + qsizetype(miniFat) * ss;
        for (int i = 0; i < perSector; ++i)
            qToLittleEndian<quint32>(i + 1 < miniSectors    ? quint32(i + 1)
                                     : i + 1 == miniSectors ? EndOfChain
                                                            : FreeSect,
                                     m + 4 * i);
    } else {
        entry(0, QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
        entry(1, c.streamName, 2, NoStream, first, quint64(stream.size()));
    }
    std::memcpy(s + qsizetype(first) * ss, data.constData(), size_t(data.size()));

    if (layout) {
        layout->sectorSize = ss;
        layout->fatAt = ss;
        layout->directoryAt = (qint64(directory) + 1) * ss;
        layout->miniFatAt = c.mini ? (qint64(miniFat) + 1) * ss : -1;
        layout->dataSector = first;
        layout->dataSectors = dataSectors;
    }
    return header + sectors;
}

} // namespace biff
