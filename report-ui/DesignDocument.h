#pragma once

#include "report-ui/DesignSelection.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>

namespace report_ui {

// The definition being designed, its file, its undo history and what is
// selected. Every change goes through change(), which records the whole
// definition before and after as one undoable command; a change that would
// leave a definition the reader refuses is turned down, so what the
// designer holds can always be saved and loaded again.
class DesignDocument : public QObject
{
    Q_OBJECT

public:
    DesignDocument(report::Definition definition, QString path, QObject* parent = nullptr);

    const report::Definition& definition() const { return m_definition; }
    const QString& path() const { return m_path; }
    QUndoStack* undoStack() { return &m_undo; }
    bool isModified() const { return !m_undo.isClean(); }

    const DesignSelection& selection() const { return m_selection; }
    void setSelection(const DesignSelection& selection);

    using Edit = std::function<void(report::Definition&, DesignSelection&)>;
    // Applies `edit` to a copy of the definition (and of the selection) and
    // pushes it as one command named `text`. Changes with the same mergeId
    // (>= 0) on the same selection merge into one command (arrow key steps).
    // Returns false with the reason when the result is not a valid
    // definition; nothing changes then. An edit that changes nothing pushes
    // nothing and returns true.
    bool change(const QString& text, const Edit& edit, QString* error = nullptr, int mergeId = -1);

    // Writes the definition to its file, replacing the old file only when
    // the new one is complete.
    bool save(QString* error = nullptr);

signals:
    // The definition changed (a new change, undo or redo).
    void changed();
    void selectionChanged();

private:
    friend class DefinitionCommand;
    void restore(const report::Definition& definition, const DesignSelection& selection);

    report::Definition m_definition;
    QString m_path;
    QUndoStack m_undo;
    DesignSelection m_selection;
};

} // namespace report_ui
