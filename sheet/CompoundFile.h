#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace sheet {

// The container of an .xls file: a compound document (version 3, 512-byte
// sectors) holding one stream named "Workbook". The file is laid out as
//
//   header | stream sectors | directory sector | FAT sectors | DIFAT sectors
//
// so that the stream can be written straight through once its size is
// known. The first 109 FAT sectors are listed in the header; a larger FAT
// (streams above about 7 MB) continues in DIFAT sectors. Streams shorter
// than 4096 bytes would belong in the mini stream; instead the stream is
// padded to 4096 bytes, which readers accept.
class CompoundFile
{
public:
    static constexpr int SectorSize = 512;
    static constexpr quint64 MinStreamSize = 4096;

    // Throws SheetError when the stream does not fit a version 3 file.
    explicit CompoundFile(quint64 streamSize);

    // The size recorded for the stream: at least MinStreamSize.
    quint64 streamSize() const { return m_streamSize; }
    // The bytes the stream occupies in the file, whole sectors.
    quint64 paddedStreamSize() const { return quint64(m_streamSectors) * SectorSize; }
    quint32 fatSectorCount() const { return m_fatSectors; }
    quint32 difatSectorCount() const { return m_difatSectors; }

    QByteArray header() const;
    // Directory, FAT and DIFAT sectors: everything after the stream.
    QByteArray tail() const;

private:
    quint32 fatSectorNumber(quint32 i) const { return m_streamSectors + 1 + i; }
    quint32 difatSectorNumber(quint32 i) const { return m_streamSectors + 1 + m_fatSectors + i; }

    quint64 m_streamSize = 0;
    quint32 m_streamSectors = 0;
    quint32 m_fatSectors = 0;
    quint32 m_difatSectors = 0;
};

} // namespace sheet
