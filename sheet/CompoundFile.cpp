#include "sheet/CompoundFile.h"

#include "sheet/SheetError.h"

#include <QtEndian>
#include <algorithm>

namespace sheet {

namespace {

constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 DifSect = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr int EntriesPerSector = CompoundFile::SectorSize / 4;
constexpr int HeaderDifatEntries = 109;

void put16(char* p, quint16 v)
{
    qToLittleEndian(v, p);
}

void put32(char* p, quint32 v)
{
    qToLittleEndian(v, p);
}

void put64(char* p, quint64 v)
{
    qToLittleEndian(v, p);
}

quint32 ceilDiv(quint64 a, quint64 b)
{
    return static_cast<quint32>((a + b - 1) / b);
}

// One 128-byte directory entry.
void writeEntry(char* p, const char16_t* name, quint8 type, quint32 child, quint32 start,
                quint64 size)
{
    std::fill(p, p + 128, '\0');
    int len = 0;
    for (; name[len]; ++len)
        put16(p + 2 * len, static_cast<quint16>(name[len]));
    put16(p + 64, static_cast<quint16>(2 * (len + 1))); // bytes, with the terminator
    p[66] = static_cast<char>(type);
    p[67] = 1; // black: a tree of one node is valid red-black
    put32(p + 68, NoStream);
    put32(p + 72, NoStream);
    put32(p + 76, child);
    put32(p + 116, start);
    put64(p + 120, size);
}

} // namespace

CompoundFile::CompoundFile(quint64 streamSize) : m_streamSize(std::max(streamSize, MinStreamSize))
{
    // Version 3 records sizes in 32 bits; stay well clear of the special
    // sector numbers as well.
    if (m_streamSize > 0xF0000000ULL)
        throw SheetError(QStringLiteral("Excel 97-2003 dosyası 4 GB'den büyük olamaz; "
                                        "daha az satır aktarın ya da .xlsx seçin."));
    m_streamSectors = ceilDiv(m_streamSize, SectorSize);
    // The FAT covers every sector, its own and the DIFAT's included: grow
    // both until they stop changing.
    quint32 fat = 0;
    quint32 difat = 0;
    for (;;) {
        const quint64 total = quint64(m_streamSectors) + 1 + fat + difat;
        const quint32 needFat = ceilDiv(total, EntriesPerSector);
        const quint32 needDifat = needFat > HeaderDifatEntries
                                      ? ceilDiv(needFat - HeaderDifatEntries, EntriesPerSector - 1)
                                      : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    m_fatSectors = fat;
    m_difatSectors = difat;
}

QByteArray CompoundFile::header() const
{
    QByteArray h(SectorSize, '\0');
    char* p = h.data();
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(signature, signature + 8, reinterpret_cast<unsigned char*>(p));
    put16(p + 24, 0x003E); // minor version
    put16(p + 26, 0x0003); // major version: 512-byte sectors
    put16(p + 28, 0xFFFE); // little-endian
    put16(p + 30, 9);      // sector size 2^9
    put16(p + 32, 6);      // mini sector size 2^6
    put32(p + 40, 0);      // directory sector count: always 0 in version 3
    put32(p + 44, m_fatSectors);
    put32(p + 48, m_streamSectors); // the directory follows the stream
    put32(p + 56, static_cast<quint32>(MinStreamSize));
    put32(p + 60, EndOfChain); // no mini FAT
    put32(p + 64, 0);
    put32(p + 68, m_difatSectors ? difatSectorNumber(0) : EndOfChain);
    put32(p + 72, m_difatSectors);
    for (int i = 0; i < HeaderDifatEntries; ++i)
        put32(p + 76 + 4 * i,
              quint32(i) < m_fatSectors ? fatSectorNumber(static_cast<quint32>(i)) : FreeSect);
    return h;
}

QByteArray CompoundFile::tail() const
{
    const qsizetype sectors = 1 + qsizetype(m_fatSectors) + qsizetype(m_difatSectors);
    QByteArray t(sectors * SectorSize, '\0');
    char* p = t.data();

    // Directory: the root, the stream, two unused entries.
    writeEntry(p, u"Root Entry", 5, 1, EndOfChain, 0);
    writeEntry(p + 128, u"Workbook", 2, NoStream, 0, m_streamSize);
    for (int i = 2; i < 4; ++i) {
        char* e = p + 128 * i;
        put32(e + 68, NoStream);
        put32(e + 72, NoStream);
        put32(e + 76, NoStream);
    }

    // FAT
    char* fat = p + SectorSize;
    const quint32 fatEntries = m_fatSectors * EntriesPerSector;
    for (quint32 i = 0; i < fatEntries; ++i) {
        quint32 v = FreeSect;
        if (i + 1 < m_streamSectors)
            v = i + 1;
        else if (i + 1 == m_streamSectors)
            v = EndOfChain;
        else if (i == m_streamSectors)
            v = EndOfChain; // the directory's one sector
        else if (i <= m_streamSectors + m_fatSectors)
            v = FatSect;
        else if (i <= m_streamSectors + m_fatSectors + m_difatSectors)
            v = DifSect;
        put32(fat + 4 * qsizetype(i), v);
    }

    // DIFAT: the FAT sectors beyond the header's 109, 127 to a sector, the
    // last entry of each naming the next DIFAT sector.
    char* difat = fat + qsizetype(m_fatSectors) * SectorSize;
    quint32 next = HeaderDifatEntries;
    for (quint32 s = 0; s < m_difatSectors; ++s) {
        char* d = difat + qsizetype(s) * SectorSize;
        for (int i = 0; i < EntriesPerSector - 1; ++i, ++next)
            put32(d + 4 * i, next < m_fatSectors ? fatSectorNumber(next) : FreeSect);
        put32(d + 4 * (EntriesPerSector - 1),
              s + 1 < m_difatSectors ? difatSectorNumber(s + 1) : EndOfChain);
    }
    return t;
}

} // namespace sheet
