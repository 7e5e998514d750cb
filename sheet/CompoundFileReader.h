#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

class QIODevice;

namespace sheet {

// Reads a stream out of a compound document (the container of .xls files),
// version 3 (512-byte sectors) or 4 (4096-byte sectors), streams in the
// mini stream included.
//
// The file is not trusted: every sector number is checked against the file
// and the allocation table, every chain for loops and for length, every size
// against what holds it. Anything that does not add up throws SheetError
// with "Dosya okunamadı: bozuk Excel dosyası (…)". Sectors are read from
// the device as needed; only the allocation tables and the directory are
// kept.
class CompoundFileReader
{
public:
    // Reads the header, the allocation table and the directory. The device
    // must stay open, and be random-access, while the reader is used.
    explicit CompoundFileReader(QIODevice& file);

    // The bytes of the first stream whose name is one of names (without
    // regard to case); false when there is none. A stream longer than
    // maxSize throws SheetError with tooLarge as its message.
    bool readStream(const QStringList& names, qint64 maxSize, const QString& tooLarge,
                    QByteArray* out) const;

private:
    struct Entry
    {
        QString name;
        quint8 type = 0;
        quint32 start = 0;
        quint64 size = 0;
    };

    QByteArray readAt(qint64 offset, qint64 size) const;
    QByteArray sector(quint32 n) const;
    qint64 sectorOffset(quint32 n) const { return (qint64(n) + 1) * m_sectorSize; }
    // The sectors of the chain starting at start: exactly count of them,
    // or, with count < 0, all of them up to the end-of-chain mark.
    std::vector<quint32> chain(const std::vector<quint32>& table, quint32 start, qint64 count,
                               quint32 limit) const;
    void readFat(const QByteArray& header);
    void readDirectory(quint32 first);
    void readRegular(const Entry& entry, QByteArray& out) const;
    void readMini(const Entry& entry, QByteArray& out) const;

    QIODevice& m_file;
    qint64 m_fileSize = 0;
    int m_sectorSize = 512;
    int m_version = 3;
    quint32 m_sectorCount = 0; // sectors that start inside the file
    quint32 m_miniCutoff = 4096;
    quint32 m_firstMiniFat = 0;
    std::vector<quint32> m_fat;
    std::vector<Entry> m_entries;
};

} // namespace sheet
