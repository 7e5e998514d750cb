#include "sheet/ZipEntryDevice.h"

#include <zip.h>

namespace sheet {

ZipEntryDevice::ZipEntryDevice(zip_file* file, std::shared_ptr<ReadBudget> budget)
    : m_file(file), m_budget(std::move(budget))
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
    if (m_budget->exceeded)
        return -1;
    // One byte more than the budget allows tells a member that ends right
    // at the bound from one that goes on.
    const qint64 ask = m_budget->left < maxSize ? m_budget->left + 1 : maxSize;
    const zip_int64_t n = zip_fread(m_file, data, static_cast<zip_uint64_t>(ask));
    if (n < 0) {
        setErrorString(QString::fromUtf8(zip_error_strerror(zip_file_get_error(m_file))));
        return -1;
    }
    if (n > m_budget->left) {
        m_budget->exceeded = true;
        setErrorString(QStringLiteral("Okuma sınırı aşıldı."));
        return -1;
    }
    m_budget->left -= n;
    return n;
}

qint64 ZipEntryDevice::writeData(const char*, qint64)
{
    return -1;
}

} // namespace sheet
