#pragma once

#include <QString>
#include <memory>

class QIODevice;
struct zip;

namespace sheet {

// A zip archive opened for reading (the container of .xlsx files).
class ZipArchive
{
public:
    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Empty on success, otherwise libzip's reason.
    QString open(const QString& path);
    void close();

    // The member's name as stored, found without regard to case; empty
    // when there is none.
    QString find(const QString& name) const;
    // The member, ready to read; nullptr when missing or unreadable.
    std::unique_ptr<QIODevice> entry(const QString& name) const;

private:
    zip* m_zip = nullptr;
};

} // namespace sheet
