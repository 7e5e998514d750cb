/*
 * Keeps one QTemporaryFile open for the whole run. The constructor makes the file, and write()
 * replaces its whole content with each input. Either one aborts on failure, because a target
 * cannot run without its file.
 */
#include "fuzz/InputFile.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

InputFile::InputFile(const QString& suffix)
    : m_file(QDir::tempPath() + QStringLiteral("/vantiro-fuzz-XXXXXX") + suffix)
{
    if (!m_file.open()) {
        std::fprintf(stderr, "fuzz: cannot make a temporary file: %s\n",
                     qPrintable(m_file.errorString()));
        std::abort();
    }
}

QString InputFile::write(const std::uint8_t* data, std::size_t size)
{
    const auto length = static_cast<qint64>(size);
    // Truncating and rewinding stop a short input from keeping the tail of a longer one, and
    // flushing puts every byte in the file before a reader opens the path.
    if (!m_file.resize(0) || !m_file.seek(0) ||
        m_file.write(reinterpret_cast<const char*>(data), length) != length || !m_file.flush()) {
        std::fprintf(stderr, "fuzz: cannot write the temporary file: %s\n",
                     qPrintable(m_file.errorString()));
        std::abort();
    }
    return m_file.fileName();
}

} // namespace fuzz
