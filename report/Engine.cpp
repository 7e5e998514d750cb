/*
 * Keeps the engine's named data sources, loads definitions and runs the layout. Bindings are kept
 * in a vector of name and source pairs that is searched without regard to case. prepare fills in
 * the label start cell and hands LayoutEngine a lookup that goes through binding(), along with the
 * definition and the variable handler.
 */
#include "report/Engine.h"

#include "core/Decimal.h"

namespace report {

Engine::Engine()
{
    core::registerDecimalMetaType();
}

void Engine::bind(const QString& name, std::shared_ptr<DataSource> source)
{
    for (auto it = m_bindings.begin(); it != m_bindings.end(); ++it) {
        // Names match without regard to case, so "Fr_Rapor" and "FR_RAPOR" are one binding.
        if (it->first.compare(name, Qt::CaseInsensitive) == 0) {
            if (source)
                it->second = std::move(source);
            else
                m_bindings.erase(it);
            // Returning right away is needed because erase invalidates the loop's iterator.
            return;
        }
    }
    if (source)
        m_bindings.emplace_back(name, std::move(source));
}

std::shared_ptr<DataSource> Engine::binding(const QString& name) const
{
    for (const auto& [n, source] : m_bindings)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return source;
    return nullptr;
}

bool Engine::load(const QString& path, LoadError* error)
{
    // Cleared first so that a failed read leaves an empty definition rather than the earlier one.
    m_definition = Definition();
    auto def = DefinitionReader::readFile(path, error);
    if (!def)
        return false;
    m_definition = std::move(*def);
    return true;
}

LayoutResult Engine::prepare(const LayoutOptions& options) const
{
    LayoutOptions o = options;
    // Zero or a negative cell in the options falls back to the engine's stored cell.
    if (o.labelStartCell <= 0)
        o.labelStartCell = m_labelStartCell;
    return LayoutEngine::run(
        m_definition, [this](const QString& name) { return binding(name); }, m_variables, o);
}

} // namespace report
