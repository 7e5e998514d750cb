#pragma once

#include "report/Definition.h"

#include <QString>
#include <optional>

class QIODevice;

namespace report {

struct LoadError
{
    QString file;
    int line = 0;   // 1-based; 0 when the fault has no place in the file
    int column = 0; // 1-based
    QString message;

    // "Satis_Fisi.fr3: satır 12, sütun 5: ..."
    QString toString() const;
};

// Reads report definitions in this program's XML format (see
// DefinitionWriter for the shape). Everything is checked while reading:
// element and attribute names, numbers, and the syntax of every expression,
// so that a fault is reported with its line and column.
class DefinitionReader
{
public:
    // A file that does not exist gives an empty definition (loaded == false)
    // and no error, as the report runner expects.
    static std::optional<Definition> readFile(const QString& path, LoadError* error);
    static std::optional<Definition> read(QIODevice& device, const QString& fileName,
                                          LoadError* error);
    static std::optional<Definition> read(const QByteArray& data, const QString& fileName,
                                          LoadError* error);
};

} // namespace report
