#pragma once

#include "report-ui/BandRef.h"
#include "report/DefinitionReader.h"
#include "report/Engine.h"

#include <QDialog>
#include <optional>

class QLabel;

namespace report_ui {

class DesignDocument;
class DesignScene;
class DesignView;
class FieldTree;
class LivePreview;
class PropertyPanel;

// The report designer ("Rapor Tasarımı - <file>"), where the layout of a report
// or label definition file is edited. ReportRunner::showDesigner opens it
// modally on one file.
//
// The page with its bands drawn to scale, objects that are selected, moved and
// resized with the mouse and the arrow keys, the property panel, the list of
// the bound datasets' fields to drag onto bands, a live preview with the bound
// data, undo and redo of every change, and "Kaydet" (Ctrl+S), which replaces
// the file only with a complete new one. Closing with unsaved changes asks
// whether to save them. Message boxes and file dialogs go through ui::Prompts.
class DesignerWindow : public QDialog
{
    Q_OBJECT

public:
    // Designs `definition`, which is saved to `path`. The engine's bound data
    // fill the field list and the live preview.
    DesignerWindow(const report::Engine& engine, report::Definition definition, const QString& path,
                   QWidget* parent = nullptr);
    ~DesignerWindow() override;

    // The definition in the file; a new one (A4 portrait, margins 10 mm)
    // when the file does not exist; nullopt with the reason for a file that
    // cannot be read.
    static std::optional<report::Definition> load(const QString& path, report::LoadError* error);

    DesignDocument* document() const { return m_document; }
    DesignScene* scene() const { return m_scene; }
    DesignView* view() const { return m_view; }
    PropertyPanel* properties() const { return m_properties; }
    FieldTree* fields() const { return m_fields; }
    LivePreview* livePreview() const { return m_preview; }

    bool save();
    void addObject(report::ObjectKind kind);
    void addBand(BandSlot slot);
    void removeSelection();
    void nudge(int dx, int dy, bool resize);
    // Opens the full preview of the definition as it stands, with all rows.
    void previewAll();

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Applies what is typed in a property field that still has the focus.
    void commitPendingEdit();
    std::optional<BandRef> targetBand() const;
    QString chosenDataset() const;
    QString groupExpression(int block) const;
    void refuse(const QString& message);

    const report::Engine& m_engine;
    DesignDocument* m_document;
    DesignScene* m_scene;
    DesignView* m_view;
    PropertyPanel* m_properties;
    FieldTree* m_fields;
    LivePreview* m_preview;
    QLabel* m_zoomLabel;
};

} // namespace report_ui
