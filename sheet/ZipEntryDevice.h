#pragma once

#include <QIODevice>
#include <limits>
#include <memory>

struct zip_file;

namespace sheet {

// Inflated bytes that the members of one archive may still deliver.
struct ReadBudget
{
    qint64 left = std::numeric_limits<qint64>::max();
    bool exceeded = false;
};

// One member of a zip archive, read sequentially as it is inflated, so that
// a large worksheet is parsed without holding its text in memory.
class ZipEntryDevice final : public QIODevice
{
public:
    // Takes ownership of the opened member. Reads draw on the budget, which
    // the archive's other members share.
    ZipEntryDevice(zip_file* file, std::shared_ptr<ReadBudget> budget);
    ~ZipEntryDevice() override;

    bool isSequential() const override { return true; }
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    zip_file* m_file = nullptr;
    std::shared_ptr<ReadBudget> m_budget;
};

} // namespace sheet
