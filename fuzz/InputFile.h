#pragma once

#include <QString>
#include <QTemporaryFile>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// One temporary file that each input is written to in turn, for readers
// that only take a path. Kept for the whole run: a fuzzer feeds thousands of
// inputs a second, and making a file for each would be most of the work.
class InputFile
{
public:
    explicit InputFile(const QString& suffix);

    // The path of the file holding exactly these bytes.
    QString write(const std::uint8_t* data, std::size_t size);
    QString path() const { return m_file.fileName(); }

private:
    QTemporaryFile m_file;
};

} // namespace fuzz
