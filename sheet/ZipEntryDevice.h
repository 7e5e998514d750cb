#pragma once

#include <QIODevice>

struct zip_file;

namespace sheet {

// One member of a zip archive, read sequentially as it is inflated, so that
// a large worksheet is parsed without holding its text in memory.
class ZipEntryDevice final : public QIODevice
{
public:
    // Takes ownership of the opened member.
    explicit ZipEntryDevice(zip_file* file);
    ~ZipEntryDevice() override;

    bool isSequential() const override { return true; }
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    zip_file* m_file = nullptr;
};

} // namespace sheet
