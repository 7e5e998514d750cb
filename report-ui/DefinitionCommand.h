#pragma once

#include "report-ui/DesignSelection.h"

#include <QUndoCommand>

namespace report_ui {

class DesignDocument;

// One change of the designer: the whole definition and selection before
// and after. Definitions are small, and a snapshot cannot get an undo step
// wrong the way a hand-written inverse can.
class DefinitionCommand : public QUndoCommand
{
public:
    DefinitionCommand(DesignDocument* document, const QString& text, report::Definition before,
                      DesignSelection selectionBefore, report::Definition after,
                      DesignSelection selectionAfter, int mergeId);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    DesignDocument* m_document;
    report::Definition m_before;
    DesignSelection m_selectionBefore;
    report::Definition m_after;
    DesignSelection m_selectionAfter;
    int m_mergeId;
};

} // namespace report_ui
