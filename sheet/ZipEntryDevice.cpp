#include "sheet/ZipEntryDevice.h"

#include <zip.h>

namespace sheet {

ZipEntryDevice::ZipEntryDevice(zip_file* file) : m_file(file)
{
    QIODevice::open(QIODevice::ReadOnly);
}

ZipEntryDevice::~ZipEntryDevice()
{
    close();
}

void ZipEntryDevice::close()
{
    if (m_file) {
        zip_fclose(m_file);
        m_file = nullptr;
    }
    QIODevice::close();
}

qint64 ZipEntryDevice::readData(char* data, qint64 maxSize)
{
    if (!m_file)
        return -1;
    const zip_int64_t n = zip_fread(m_file, data, static_cast<zip_uint64_t>(maxSize));
    if (n < 0) {
        setErrorString(QString::fromUtf8(zip_error_strerror(zip_file_get_error(m_file))));
        return -1;
    }
    return n;
}

qint64 ZipEntryDevice::writeData(const char*, qint64)
{
    return -1;
}

} // namespace sheet
