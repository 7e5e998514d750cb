/*
 * Owns the definition, its path, the undo stack and the selection. Edits enter through change,
 * which snapshots, validates and pushes a DefinitionCommand. That command writes back through
 * restore, which emits the signals the scene rebuilds from.
 */
#include "report-ui/DesignDocument.h"

#include "report-ui/DefinitionCommand.h"
#include "report-ui/DefinitionEdits.h"
#include "report/DefinitionWriter.h"

#include <QFileInfo>

namespace report_ui {

DesignDocument::DesignDocument(report::Definition definition, QString path, QObject* parent)
    : QObject(parent), m_definition(std::move(definition)), m_path(std::move(path))
{
    const QFileInfo info(m_path);
    m_definition.fileName = info.fileName();
    m_definition.folder = info.absolutePath();
    // Each step keeps two copies of the definition.
    m_undo.setUndoLimit(500);
}

void DesignDocument::setSelection(const DesignSelection& selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
}

bool DesignDocument::change(const QString& text, const Edit& edit, QString* error, int mergeId)
{
    report::Definition after = m_definition;
    DesignSelection selection = m_selection;
    edit(after, selection);
    // Comparing the written forms detects an edit that changes nothing; then only the selection is
    // applied, and no undo step is made.
    if (report::DefinitionWriter::write(after) == report::DefinitionWriter::write(m_definition)) {
        setSelection(selection);
        return true;
    }
    const QString problem = DefinitionEdits::validate(after);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // push runs the command's redo, which calls restore, so the definition changes and changed is
    // emitted during this call.
    m_undo.push(new DefinitionCommand(this, text, m_definition, m_selection, std::move(after),
                                      selection, mergeId));
    return true;
}

void DesignDocument::restore(const report::Definition& definition, const DesignSelection& selection)
{
    m_definition = definition;
    const bool selectionMoved = !(selection == m_selection);
    m_selection = selection;
    // changed is emitted first, so the scene has rebuilt its items from the new definition by the
    // time selectionChanged arrives.
    emit changed();
    if (selectionMoved)
        emit selectionChanged();
}

bool DesignDocument::save(QString* error)
{
    const QString problem = DefinitionEdits::validate(m_definition);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    if (!report::DefinitionWriter::writeFile(m_definition, m_path, error))
        return false;
    // A successful write marks the current undo position clean, so isModified stays false until
    // the next step, undo or redo.
    m_undo.setClean();
    return true;
}

} // namespace report_ui
