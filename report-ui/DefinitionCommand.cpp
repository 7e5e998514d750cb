/*
 * Holds whole before and after snapshots, which undo and redo hand to DesignDocument::restore.
 * QUndoStack calls redo on push, and that is when the change first takes effect.
 */
#include "report-ui/DefinitionCommand.h"

#include "report-ui/DesignDocument.h"

namespace report_ui {

DefinitionCommand::DefinitionCommand(DesignDocument* document, const QString& text,
                                     report::Definition before, DesignSelection selectionBefore,
                                     report::Definition after, DesignSelection selectionAfter,
                                     int mergeId)
    : QUndoCommand(text), m_document(document), m_before(std::move(before)),
      m_selectionBefore(std::move(selectionBefore)), m_after(std::move(after)),
      m_selectionAfter(std::move(selectionAfter)), m_mergeId(mergeId)
{
}

void DefinitionCommand::undo()
{
    m_document->restore(m_before, m_selectionBefore);
}

void DefinitionCommand::redo()
{
    m_document->restore(m_after, m_selectionAfter);
}

bool DefinitionCommand::mergeWith(const QUndoCommand* other)
{
    const auto* o = static_cast<const DefinitionCommand*>(other);
    // Merges only when the newer step starts from the selection this one ended with. This command
    // keeps its m_before and takes the newer after state, so a single undo goes back past every
    // merged step.
    if (o->m_selectionBefore != m_selectionAfter)
        return false;
    m_after = o->m_after;
    m_selectionAfter = o->m_selectionAfter;
    return true;
}

} // namespace report_ui
