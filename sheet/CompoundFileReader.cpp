/*
 * Opens a compound document on a random-access device and copies named streams out of it. The
 * constructor checks the header, works out the sector size and how many sectors the file holds,
 * loads the allocation table through the header's and the DIFAT's lists of FAT sectors, then reads
 * the directory into m_entries. readStream picks an entry by name and copies it from regular
 * sectors or, below the header's cutoff, from the mini stream that the root entry describes. Every
 * chain walk goes through chain(), and every inconsistency throws through damaged().
 */
#include "sheet/CompoundFileReader.h"

#include "sheet/SheetError.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>

namespace sheet {

namespace {

constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 LastRegularSector = 0xFFFFFFF9;
constexpr int HeaderSize = 512;
constexpr int HeaderDifatEntries = 109;
constexpr int DirectoryEntrySize = 128;
constexpr int MiniSectorSize = 64;
constexpr quint8 StreamEntry = 2;
constexpr quint8 RootEntry = 5;
// A workbook's directory holds a handful of entries; this is far more.
constexpr qint64 MaxDirectoryBytes = 1 << 20;

[[noreturn]] void damaged(const char* reason)
{
    throw SheetError::damagedExcelFile(QString::fromUtf8(reason));
}

// No bounds check here: callers read only from the header, whose 512 bytes are checked, or from
// sectors that sector() returned at full size.
quint16 u16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint64 u64(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint64>(b.constData() + at);
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

} // namespace

CompoundFileReader::CompoundFileReader(QIODevice& file) : m_file(file)
{
    m_fileSize = file.size();
    const QByteArray h = readAt(0, HeaderSize);
    if (h.size() < HeaderSize)
        damaged("dosya başlığı eksik");
    if (h.left(8) != QByteArray::fromHex("D0CF11E0A1B11AE1"))
        damaged("dosya imzası yok");
    const quint16 major = u16(h, 26);
    const quint16 shift = u16(h, 30);
    // Accepted: the little-endian byte order mark, major version 3 or 4, sector shift 9 or 12 and
    // mini sector shift 6.
    if (u16(h, 28) != 0xFFFE || (major != 3 && major != 4) || (shift != 9 && shift != 12) ||
        u16(h, 32) != 6)
        damaged("dosya başlığı geçersiz");
    m_version = major;
    m_sectorSize = 1 << shift;
    // Sector n starts at (n + 1) * size; a last sector cut short still
    // counts, the reads below check that the bytes they need are there.
    const qint64 sectors = m_fileSize > m_sectorSize ? ceilDiv(m_fileSize, m_sectorSize) - 1 : 0;
    m_sectorCount = static_cast<quint32>(std::min<qint64>(sectors, LastRegularSector + 1LL));
    if (m_sectorCount == 0)
        damaged("dosya başlıktan ibaret");
    m_miniCutoff = u32(h, 56);
    m_firstMiniFat = u32(h, 60);
    readFat(h);
    readDirectory(u32(h, 48));
}

QByteArray CompoundFileReader::readAt(qint64 offset, qint64 size) const
{
    if (offset < 0 || offset >= m_fileSize || !m_file.seek(offset))
        return {};
    return m_file.read(size);
}

QByteArray CompoundFileReader::sector(quint32 n) const
{
    if (n >= m_sectorCount)
        damaged("sektör numarası dosyanın dışında");
    QByteArray bytes = readAt(sectorOffset(n), m_sectorSize);
    if (bytes.size() != m_sectorSize)
        damaged("dosya beklenenden kısa");
    return bytes;
}

std::vector<quint32> CompoundFileReader::chain(const std::vector<quint32>& table, quint32 start,
                                               qint64 count, quint32 limit) const
{
    std::vector<quint32> out;
    std::vector<bool> seen;
    quint32 n = start;
    // A count of 0 returns at once without looking at start; with a positive count an end mark
    // before count sectors throws, and whatever follows the last wanted sector is never examined.
    while (count < 0 || static_cast<qint64>(out.size()) < count) {
        if (n == EndOfChain && count < 0)
            break;
        if (n == EndOfChain)
            damaged("sektör zinciri kısa");
        if (n >= limit || n >= table.size())
            damaged("sektör numarası dosyanın dışında");
        // The seen bitmap is sized to the table when the first sector is taken; a number met twice
        // means the chain loops.
        if (seen.empty())
            seen.resize(table.size());
        if (seen[n])
            damaged("sektör zinciri döngüye giriyor");
        seen[n] = true;
        out.push_back(n);
        n = table[n];
    }
    return out;
}

void CompoundFileReader::readFat(const QByteArray& header)
{
    // With 512-byte sectors each FAT sector covers 128 sectors, so a file of 300 sectors reads
    // ceilDiv(300, 128) = 3 FAT sectors however many the header declares.
    const quint32 declared = u32(header, 44);
    const int perSector = m_sectorSize / 4;
    // A table longer than the file has sectors for says nothing about
    // them: only the part that covers the file is read.
    const auto wanted = static_cast<size_t>(
        std::min<qint64>(declared, ceilDiv(static_cast<qint64>(m_sectorCount), perSector)));
    if (wanted == 0)
        damaged("ayırma tablosu yok");

    std::vector<quint32> fatSectors;
    fatSectors.reserve(wanted);
    const auto take = [&](quint32 s) {
        if (s >= m_sectorCount)
            damaged("ayırma tablosu dosyanın dışında");
        fatSectors.push_back(s);
    };
    for (int i = 0; i < HeaderDifatEntries && fatSectors.size() < wanted; ++i)
        take(u32(header, 76 + 4 * i));
    // The rest is listed in DIFAT sectors, perSector - 1 to a sector, the
    // last entry naming the next one.
    quint32 next = u32(header, 68);
    std::vector<bool> seen;
    // Each pass either adds FAT sector numbers or throws, so the walk ends; numbers outside the
    // file skip the seen check because sector() rejects them.
    while (fatSectors.size() < wanted) {
        if (next < m_sectorCount) {
            if (seen.empty())
                seen.resize(m_sectorCount);
            if (seen[next])
                damaged("sektör zinciri döngüye giriyor");
            seen[next] = true;
        }
        const QByteArray d = sector(next);
        for (int i = 0; i < perSector - 1 && fatSectors.size() < wanted; ++i)
            take(u32(d, 4 * i));
        next = u32(d, 4 * (perSector - 1));
    }

    // m_fat may hold entries for sectors past the end of the file; the limit of m_sectorCount
    // passed to chain() keeps them from being followed.
    m_fat.reserve(wanted * static_cast<size_t>(perSector));
    for (const quint32 s : fatSectors) {
        const QByteArray d = sector(s);
        for (int i = 0; i < perSector; ++i)
            m_fat.push_back(u32(d, 4 * i));
    }
}

void CompoundFileReader::readDirectory(quint32 first)
{
    // A count of -1 follows the directory to its end mark; the 1 MiB cap allows 2048 sectors of
    // 512 bytes.
    const std::vector<quint32> sectors = chain(m_fat, first, -1, m_sectorCount);
    if (sectors.empty())
        damaged("dizin yok");
    if (static_cast<qint64>(sectors.size()) * m_sectorSize > MaxDirectoryBytes)
        damaged("dizin çok büyük");
    for (const quint32 s : sectors) {
        const QByteArray d = sector(s);
        for (int at = 0; at + DirectoryEntrySize <= d.size(); at += DirectoryEntrySize) {
            Entry e;
            e.type = static_cast<quint8>(d.at(at + 66));
            // Unused entries are pushed too, empty, so m_entries.front() is the directory's first
            // entry, which readMini requires to be the root.
            if (e.type != 0) {
                const quint16 nameBytes = u16(d, at + 64);
                // The length counts bytes including the terminator, at most 32 UTF-16 units:
                // "Workbook" is stored as 18, giving 8 characters, and 0 gives an empty name.
                if (nameBytes > 64 || nameBytes % 2 != 0)
                    damaged("dizin kaydı geçersiz");
                const int chars = nameBytes >= 2 ? nameBytes / 2 - 1 : 0;
                e.name.resize(chars);
                for (int i = 0; i < chars; ++i)
                    e.name[i] = QChar(u16(d, at + 2 * i));
                e.start = u32(d, at + 116);
                // Version 3 files keep only the low half; the high half
                // may hold anything.
                e.size = m_version == 3 ? u32(d, at + 120) : u64(d, at + 120);
            }
            m_entries.push_back(std::move(e));
        }
    }
}

bool CompoundFileReader::readStream(const QStringList& names, qint64 maxSize,
                                    const QString& tooLarge, QByteArray* out) const
{
    // Names are tried in list order, so an earlier name wins wherever it sits in the directory;
    // the size is checked before anything is read.
    for (const QString& name : names) {
        for (const Entry& e : m_entries) {
            if (e.type != StreamEntry || e.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (e.size > static_cast<quint64>(maxSize))
                throw SheetError(tooLarge);
            // Streams shorter than the header's cutoff live in the mini stream; one of exactly the
            // cutoff is read from regular sectors.
            if (e.size < m_miniCutoff)
                readMini(e, *out);
            else
                readRegular(e, *out);
            return true;
        }
    }
    return false;
}

void CompoundFileReader::readRegular(const Entry& entry, QByteArray& out) const
{
    const auto size = static_cast<qint64>(entry.size);
    // The chain is checked in full before anything is allocated: a size
    // the file cannot back fails here.
    const std::vector<quint32> sectors =
        chain(m_fat, entry.start, ceilDiv(size, m_sectorSize), m_sectorCount);
    out.resize(size);
    qint64 done = 0;
    size_t i = 0;
    while (i < sectors.size()) {
        // Consecutive sectors in one read.
        size_t j = i + 1;
        // Sectors 10, 11, 12, 20 give two reads: three sectors from 10, then the rest from 20, the
        // last read stopping at size.
        while (j < sectors.size() && sectors[j] == sectors[j - 1] + 1)
            ++j;
        const qint64 bytes = std::min<qint64>(qint64(j - i) * m_sectorSize, size - done);
        if (!m_file.seek(sectorOffset(sectors[i])) ||
            m_file.read(out.data() + done, bytes) != bytes)
            damaged("dosya beklenenden kısa");
        done += bytes;
        i = j;
    }
}

void CompoundFileReader::readMini(const Entry& entry, QByteArray& out) const
{
    if (m_entries.empty() || m_entries.front().type != RootEntry)
        damaged("kök dizin kaydı yok");
    const Entry& root = m_entries.front();
    const auto miniStreamSize = static_cast<qint64>(root.size);
    // Bounding the root size by the file size keeps the sector count asked of chain() small before
    // the walk begins.
    if (miniStreamSize > m_fileSize)
        damaged("akış boyu geçersiz");
    const std::vector<quint32> container =
        chain(m_fat, root.start, ceilDiv(miniStreamSize, m_sectorSize), m_sectorCount);
    std::vector<quint32> miniFat;
    for (const quint32 s : chain(m_fat, m_firstMiniFat, -1, m_sectorCount)) {
        const QByteArray d = sector(s);
        for (int i = 0; i + 4 <= d.size(); i += 4)
            miniFat.push_back(u32(d, i));
    }

    const auto size = static_cast<qint64>(entry.size);
    const auto miniSectors = static_cast<quint32>(ceilDiv(miniStreamSize, MiniSectorSize));
    const std::vector<quint32> sectors =
        chain(miniFat, entry.start, ceilDiv(size, MiniSectorSize), miniSectors);
    out.resize(size);
    qint64 done = 0;
    for (const quint32 m : sectors) {
        const qint64 at = qint64(m) * MiniSectorSize;
        const qint64 bytes = std::min<qint64>(MiniSectorSize, size - done);
        if (at + bytes > miniStreamSize)
            damaged("akış boyu geçersiz");
        // Mini sector m starts m * 64 bytes into the container; with 512-byte sectors mini sector
        // 9 is at 576, which is container[1] at offset 64. Sector sizes are multiples of 64, so a
        // mini sector never spans two container sectors.
        const quint32 holder = container[static_cast<size_t>(at / m_sectorSize)];
        if (!m_file.seek(sectorOffset(holder) + at % m_sectorSize) ||
            m_file.read(out.data() + done, bytes) != bytes)
            damaged("dosya beklenenden kısa");
        done += bytes;
    }
}

} // namespace sheet
