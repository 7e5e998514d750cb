#pragma once

#include <QString>
#include <memory>

class QIODevice;
struct zip;

namespace sheet {

struct ReadBudget;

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

    // Bounds the bytes inflated from all members together, from now on. A
    // read that would go past the bound fails (the parse over it ends in
    // an error) and readLimitExceeded() turns true. A small archive can
    // inflate to gigabytes; this keeps such a file from taking the memory
    // and time of the program.
    void setReadLimit(qint64 bytes);
    bool readLimitExceeded() const;

private:
    zip* m_zip = nullptr;
    std::shared_ptr<ReadBudget> m_budget;
};

} // namespace sheet
