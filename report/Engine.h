#pragma once

#include "report/DataSource.h"
#include "report/Definition.h"
#include "report/DefinitionReader.h"
#include "report/LayoutEngine.h"

#include <QString>
#include <memory>
#include <vector>

namespace report {

// The one report engine object of the program: named data bindings that
// stay until the same name is bound again, the variable handler, and the
// definition loaded last. Preparing a report reads the bound sources and
// leaves them as they were.
//
// Preparing needs a QGuiApplication (fonts); QT_QPA_PLATFORM=offscreen
// serves when there is no screen.
class Engine
{
public:
    Engine();

    // Binding a name again replaces the earlier source; null unbinds it.
    void bind(const QString& name, std::shared_ptr<DataSource> source);
    std::shared_ptr<DataSource> binding(const QString& name) const;
    void setVariableProvider(VariableProvider provider) { m_variables = std::move(provider); }

    // Replaces the whole definition. A file that does not exist leaves an
    // empty definition (no pages) and is not an error; a broken file leaves
    // an empty definition and fills `error`.
    bool load(const QString& path, LoadError* error = nullptr);
    void setDefinition(Definition definition) { m_definition = std::move(definition); }
    const Definition& definition() const { return m_definition; }
    Definition& definition() { return m_definition; }

    LayoutResult prepare(const LayoutOptions& options = {}) const;

    // The cell of the first page where a label report starts when its
    // options do not say (a part-used sheet); 0: the definition's own. It
    // stays until set again: the command that sets it clears it once its
    // preview is closed.
    void setLabelStartCell(int cell) { m_labelStartCell = cell; }
    int labelStartCell() const { return m_labelStartCell; }

private:
    std::vector<std::pair<QString, std::shared_ptr<DataSource>>> m_bindings;
    VariableProvider m_variables;
    Definition m_definition;
    int m_labelStartCell = 0;
};

} // namespace report
