// The report definition loader, on .fr3 files a user may edit or receive:
// any bytes must load or be refused with a placed message, never crash or
// hang; and a definition that loads must save and load again to the same
// definition, as the report designer relies on.
#include "fuzz/FuzzTargets.h"
#include "fuzz/Require.h"
#include "report/DefinitionReader.h"
#include "report/DefinitionWriter.h"

namespace fuzz {

int reportDefinition(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString fileName = QStringLiteral("Fuzz.fr3");
    report::LoadError error;
    const std::optional<report::Definition> definition =
        report::DefinitionReader::read(bytes, fileName, &error);
    if (!definition) {
        note(error.toString());
        require(!error.message.isEmpty(), "a refused definition says why");
        return 0;
    }

    const QByteArray saved = report::DefinitionWriter::write(*definition);
    report::LoadError againError;
    const std::optional<report::Definition> again =
        report::DefinitionReader::read(saved, fileName, &againError);
    if (!again)
        std::fprintf(stderr, "%s\n", qPrintable(againError.toString()));
    require(again.has_value(), "a saved definition loads");
    require(report::DefinitionWriter::write(*again) == saved, "a saved definition saves the same");
    return 0;
}

} // namespace fuzz
