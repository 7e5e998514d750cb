/*
 * Opens a zip file read-only through libzip and hands out its members as sequential devices. Every
 * device shares one ReadBudget, so setReadLimit() bounds the inflated bytes of all members
 * together, and the budget lives as long as any device does. find() resolves a name to the one
 * stored in the archive, and entry() opens that stored name.
 */
#include "sheet/ZipArchive.h"

#include "sheet/ZipEntryDevice.h"

#include <QFile>
#include <zip.h>

namespace sheet {

ZipArchive::ZipArchive() : m_budget(std::make_shared<ReadBudget>()) {}

ZipArchive::~ZipArchive()
{
    close();
}

QString ZipArchive::open(const QString& path)
{
    // Reopening first drops any archive already open.
    close();
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (m_zip)
        return {};
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString message = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    // If libzip gives no text for the error, the message falls back to the raw code, for example
    // "zip error 19".
    return message.isEmpty() ? QStringLiteral("zip error %1").arg(code) : message;
}

void ZipArchive::close()
{
    if (m_zip) {
        // The archive is read-only, so it is closed without writing anything back.
        zip_discard(m_zip);
        m_zip = nullptr;
    }
}

QString ZipArchive::find(const QString& name) const
{
    if (!m_zip || name.isEmpty())
        return {};
    const QByteArray utf8 = name.toUtf8();
    // An exact match comes first, so when two members differ only in case, the exactly named one
    // is chosen.
    zip_int64_t index = zip_name_locate(m_zip, utf8.constData(), 0);
    if (index < 0)
        index = zip_name_locate(m_zip, utf8.constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return {};
    const char* stored = zip_get_name(m_zip, static_cast<zip_uint64_t>(index), 0);
    return stored ? QString::fromUtf8(stored) : QString();
}

std::unique_ptr<QIODevice> ZipArchive::entry(const QString& name) const
{
    const QString stored = find(name);
    if (stored.isEmpty())
        return nullptr;
    zip_file_t* file = zip_fopen(m_zip, stored.toUtf8().constData(), 0);
    if (!file)
        return nullptr;
    return std::make_unique<ZipEntryDevice>(file, m_budget);
}

void ZipArchive::setReadLimit(qint64 bytes)
{
    // Clearing the flag lets the archive be read again after an earlier bound was exceeded.
    m_budget->left = bytes;
    m_budget->exceeded = false;
}

bool ZipArchive::readLimitExceeded() const
{
    return m_budget->exceeded;
}

} // namespace sheet
