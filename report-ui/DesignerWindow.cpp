/*
 * Builds the modal designer dialog around one DesignDocument, which holds the definition, the
 * selection and the undo stack. Edits from the toolbar, the view's keys and the field list all go
 * through DesignDocument::change. Each call passes a label, a lambda that edits a definition and a
 * selection, an error out-parameter and, for key edits, a merge id. Every document change
 * reschedules the live preview. Refusals from the scene and the property panel end in a warning
 * box. Saving, closing and the full preview first call commitPendingEdit, so a value still being
 * typed reaches the document.
 */
#include "report-ui/DesignerWindow.h"

#include "report-ui/DefinitionEdits.h"
#include "report-ui/DesignDocument.h"
#include "report-ui/DesignScene.h"
#include "report-ui/DesignView.h"
#include "report-ui/FieldTree.h"
#include "report-ui/LivePreview.h"
#include "report-ui/PreviewWindow.h"
#include "report-ui/PropertyPanel.h"
#include "report-ui/ToolBarNames.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cmath>

namespace report_ui {

namespace {

// Each key-driven edit gets its own id, passed as the last argument of DesignDocument::change:
// moves, object resizes and band heights each have a separate value.
enum MergeId
{
    KeyMove = 1,
    KeyResize = 2,
    KeyBandHeight = 3
};

} // namespace

std::optional<report::Definition> DesignerWindow::load(const QString& path,
                                                       report::LoadError* error)
{
    // An unreadable file gives nullopt, and readFile fills in the reason.
    auto definition = report::DefinitionReader::readFile(path, error);
    if (!definition)
        return std::nullopt;
    // A definition without `loaded` set is replaced by a new one named after the file's complete
    // base name: "a.b.rpt" gives "a.b".
    if (!definition->loaded)
        return DefinitionEdits::newDefinition(QFileInfo(path).completeBaseName());
    return definition;
}

// m_engine is only a reference, so the engine must outlive this window.
DesignerWindow::DesignerWindow(const report::Engine& engine, report::Definition definition,
                               const QString& path, QWidget* parent)
    : QDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("reportDesigner"));
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1").arg(QFileInfo(path).fileName()));
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1280, 800);

    // The document is created first because the scene, the property panel and the field list all
    // read from it.
    m_document = new DesignDocument(std::move(definition), path, this);
    m_scene = new DesignScene(m_document, this);
    m_view = new DesignView(m_scene, this);
    m_view->setObjectName(QStringLiteral("designView"));
    m_view->setAccessibleName(QStringLiteral("Tasarım alanı"));
    m_properties = new PropertyPanel(m_document, this);
    m_fields = new FieldTree(this);
    // The field list is loaded before the panel asks for boundDatasets, since load is what fills
    // that list.
    m_fields->load(engine, m_document->definition());
    m_properties->setDatasets(m_fields->boundDatasets());
    m_preview = new LivePreview(engine, this);

    QStyle* st = style();
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Adds a toolbar action that runs `slot` and gives it an object name. The later calls keep the
    // returned pointer to set icons and shortcuts.
    auto action = [&](const QString& name, const QString& text, auto slot) {
        QAction* a = bar->addAction(text, this, slot);
        a->setObjectName(name);
        return a;
    };
    QAction* saveAction =
        action(QStringLiteral("saveAction"), QStringLiteral("Kaydet"), [this] { save(); });
    saveAction->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    saveAction->setShortcut(QKeySequence::Save);
    // The undo and redo actions come from the document's QUndoStack, so their text and enabled
    // state follow that stack.
    QAction* undo = m_document->undoStack()->createUndoAction(this, QStringLiteral("Geri Al"));
    undo->setObjectName(QStringLiteral("undoAction"));
    undo->setShortcut(QKeySequence::Undo);
    bar->addAction(undo);
    QAction* redo = m_document->undoStack()->createRedoAction(this, QStringLiteral("Yinele"));
    redo->setObjectName(QStringLiteral("redoAction"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
    bar->addAction(redo);
    bar->addSeparator();
    action(QStringLiteral("addTextAction"), QStringLiteral("Metin"),
           [this] { addObject(report::ObjectKind::Text); });
    action(QStringLiteral("addLineAction"), QStringLiteral("Çizgi"),
           [this] { addObject(report::ObjectKind::Line); });
    action(QStringLiteral("addRectAction"), QStringLiteral("Dikdörtgen"),
           [this] { addObject(report::ObjectKind::Rect); });
    action(QStringLiteral("addPictureAction"), QStringLiteral("Resim"),
           [this] { addObject(report::ObjectKind::Picture); });
    action(QStringLiteral("addBarcodeAction"), QStringLiteral("Barkod"),
           [this] { addObject(report::ObjectKind::Barcode); });

    auto* bands = new QMenu(this);
    bands->setObjectName(QStringLiteral("bandMenu"));
    struct BandKind
    {
        BandSlot slot;
        const char* text;
        const char* name;
    };
    const BandKind bandKinds[] = {{BandSlot::Title, "Rapor Başlığı", "addTitleAction"},
                                  {BandSlot::PageHeader, "Sayfa Başlığı", "addPageHeaderAction"},
                                  {BandSlot::DataRow, "Veri Bandı", "addDataBandAction"},
                                  {BandSlot::DataHeader, "Veri Başlığı", "addDataHeaderAction"},
                                  {BandSlot::GroupHeader, "Grup", "addGroupAction"},
                                  {BandSlot::DataFooter, "Veri Altlığı", "addDataFooterAction"},
                                  {BandSlot::Summary, "Rapor Özeti", "addSummaryAction"},
                                  {BandSlot::PageFooter, "Sayfa Altlığı", "addPageFooterAction"}};
    for (const BandKind& kind : bandKinds) {
        // The slot is copied out for the lambda, because `kind` refers into a local array that is
        // gone once the constructor returns.
        const BandSlot s = kind.slot;
        QAction* a =
            bands->addAction(QString::fromUtf8(kind.text), this, [this, s] { addBand(s); });
        a->setObjectName(QLatin1String(kind.name));
    }
    auto* bandButton = new QToolButton(this);
    bandButton->setObjectName(QStringLiteral("addBandButton"));
    bandButton->setText(QStringLiteral("Band Ekle"));
    bandButton->setMenu(bands);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    QAction* remove = action(QStringLiteral("deleteAction"), QStringLiteral("Sil"),
                             [this] { removeSelection(); });
    remove->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    remove->setToolTip(QStringLiteral("Seçili nesneleri ya da bandı sil (Del)"));
    bar->addSeparator();
    // Both buttons multiply or divide by 1.25, and setZoom keeps the result within its range.
    QAction* zoomIn = action(QStringLiteral("zoomInAction"), QStringLiteral("Yakınlaştır"),
                             [this] { m_view->setZoom(m_view->zoom() * 1.25); });
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    QAction* zoomOut = action(QStringLiteral("zoomOutAction"), QStringLiteral("Uzaklaştır"),
                              [this] { m_view->setZoom(m_view->zoom() / 1.25); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    // Set by hand: the view's constructor already emitted zoomChanged for 100 %, before the
    // connection below existed.
    m_zoomLabel = new QLabel(QStringLiteral("%100"), this);
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    m_zoomLabel->setMinimumWidth(48);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_zoomLabel);
    bar->addSeparator();
    QAction* livePreview =
        action(QStringLiteral("livePreviewAction"), QStringLiteral("Canlı Önizleme"), [](bool) {});
    livePreview->setCheckable(true);
    livePreview->setChecked(true);
    // The action's own slot does nothing; showing and hiding the preview is driven by its toggled
    // signal.
    connect(livePreview, &QAction::toggled, m_preview, &QWidget::setVisible);
    QAction* previewAction =
        action(QStringLiteral("previewAction"), QStringLiteral("Önizle"), [this] { previewAll(); });
    previewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    bar->addSeparator();
    QAction* close =
        action(QStringLiteral("closeAction"), QStringLiteral("Kapat"), [this] { reject(); });
    close->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    nameIconButtons(bar);

    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(m_fields);
    right->addWidget(m_preview);
    right->setStretchFactor(0, 1);
    right->setStretchFactor(1, 1);
    // Properties on the left, the page in the middle, and the fields over the preview on the
    // right; only the page grows when the window is resized.
    auto* main = new QSplitter(Qt::Horizontal, this);
    main->addWidget(m_properties);
    main->addWidget(m_view);
    main->addWidget(right);
    main->setStretchFactor(0, 0);
    main->setStretchFactor(1, 1);
    main->setStretchFactor(2, 0);
    main->setSizes({280, 720, 280});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(main, 1);

    connect(m_view, &DesignView::nudge, this, &DesignerWindow::nudge);
    connect(m_view, &DesignView::deleteRequested, this, &DesignerWindow::removeSelection);
    connect(m_view, &DesignView::zoomChanged, this, [this](double z) {
        // For example, a zoom of 1.25 is shown as "%125".
        m_zoomLabel->setText(QStringLiteral("%%1").arg(std::lround(z * 100)));
    });
    connect(m_scene, &DesignScene::editRefused, this, &DesignerWindow::refuse);
    connect(m_properties, &PropertyPanel::editRefused, this, &DesignerWindow::refuse);
    connect(m_document, &DesignDocument::changed, this,
            [this] { m_preview->schedule(m_document->definition()); });
    // The first preview is scheduled by hand, because `changed` fires only on later edits.
    m_preview->schedule(m_document->definition());
    // Keyboard focus goes to the view so that arrow keys and Delete reach DesignView from the
    // start.
    m_view->setFocus();
}

DesignerWindow::~DesignerWindow() = default;

void DesignerWindow::refuse(const QString& message)
{
    ui::Prompts::warning(this, QStringLiteral("Uyarı"), message);
}

// Moving the focus to the view makes the focused property field lose it and apply its value. The
// field then gets the focus back if it is still visible. Focus outside the panel needs nothing.
void DesignerWindow::commitPendingEdit()
{
    // A field applies its value when it loses the focus.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !m_properties->isAncestorOf(focus))
        return;
    m_view->setFocus(Qt::OtherFocusReason);
    if (focus && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

bool DesignerWindow::save()
{
    // Applied first, so a value still being typed is part of what is saved.
    commitPendingEdit();
    QString error;
    if (m_document->save(&error))
        return true;
    // On failure the reason from DesignDocument::save is shown, and false tells reject to keep the
    // dialog open.
    ui::Prompts::error(this, QStringLiteral("Hata"),
                       QStringLiteral("Rapor kaydedilemedi:\n%1").arg(error));
    return false;
}

void DesignerWindow::reject()
{
    commitPendingEdit();
    // With unsaved changes: "no" closes without saving, "yes" saves and closes, and "yes" with a
    // failed save keeps the designer open. The && chain short-circuits in exactly that order.
    if (m_document->isModified() &&
        ui::Prompts::question(this, QStringLiteral("Rapor Tasarımı"),
                              QStringLiteral("Değişiklikler kaydedilsin mi?")) &&
        !save())
        return;
    QDialog::reject();
}

void DesignerWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc drops the selection; it does not close the designer, where a
    // slip of the finger would cost the work.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Only a bare Esc is caught here; with modifiers the key goes on to QDialog.
        m_document->setSelection({});
        return;
    }
    QDialog::keyPressEvent(event);
}

// Chosen in this order: the first selected object's band, then the selected band, then the first
// DataRow band, then the first band of all; nullopt when there are no bands.
std::optional<BandRef> DesignerWindow::targetBand() const
{
    const DesignSelection& s = m_document->selection();
    if (!s.objects.empty())
        return s.objects.front().band;
    if (s.band)
        return s.band;
    const auto all = BandRef::all(m_document->definition());
    for (const BandRef& b : all)
        if (b.slot == BandSlot::DataRow)
            return b;
    if (!all.empty())
        return all.front();
    return std::nullopt;
}

QString DesignerWindow::chosenDataset() const
{
    // The dataset picked in the field list, else the first one with data.
    if (const QTreeWidgetItem* item = m_fields->currentItem()) {
        // Only dataset top items carry a name under UserRole. Picking a field uses its parent, and
        // the variable and system groups give an empty name, so the fallback below is used.
        const QTreeWidgetItem* top = item->parent() ? item->parent() : item;
        const QString name = top->data(0, Qt::UserRole).toString();
        if (!name.isEmpty())
            return name;
    }
    const QStringList bound = m_fields->boundDatasets();
    return bound.isEmpty() ? QStringLiteral("Fr_Rapor") : bound.front();
}

QString DesignerWindow::groupExpression(int block) const
{
    // The field picked in the field list, else the first column of the
    // block's dataset.
    const QString picked = FieldTree::expressionOf(m_fields->currentItem());
    // Only a dotted expression is taken as it stands. Variable and system entries such as "PAGE"
    // have bare names, so they fall back to the first column.
    if (picked.contains(u'.'))
        return picked;
    const auto& blocks = m_document->definition().blocks;
    // A block of -1 (no data block) or one past the end yields an empty expression.
    if (block < 0 || block >= int(blocks.size()))
        return {};
    const QString dataset = blocks[size_t(block)].dataset;
    if (auto source = m_engine.binding(dataset)) {
        const QStringList columns = source->columnNames();
        if (!columns.isEmpty())
            return DefinitionEdits::fieldExpression(dataset, columns.front());
    }
    return {};
}

void DesignerWindow::addObject(report::ObjectKind kind)
{
    const auto band = targetBand();
    if (!band) {
        refuse(QStringLiteral("Önce bir band ekleyin."));
        return;
    }
    report::ReportObject object = DefinitionEdits::newObject(kind);
    // A picture needs a file right away. Cancelling the dialog adds nothing, and the chosen path
    // is stored relative to the definition's folder.
    if (kind == report::ObjectKind::Picture) {
        const QString folder = m_document->definition().folder;
        const QString file = ui::Prompts::openFileName(
            this, QStringLiteral("Resim Seç"), folder,
            {QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif)")});
        if (file.isEmpty())
            return;
        object.file = QDir(folder).relativeFilePath(file);
    }
    const BandRef ref = *band;
    QString error;
    if (!m_document->change(
            QStringLiteral("Nesne Ekle"),
            [&](report::Definition& d, DesignSelection& s) {
                report::Band* b = ref.resolve(d);
                b->objects.push_back(object);
                // After the push_back the new object's index is size − 1, and it becomes the whole
                // selection.
                s = DesignSelection{{ObjectRef{ref, int(b->objects.size()) - 1}}, {}};
            },
            &error))
        refuse(error);
}

void DesignerWindow::addBand(BandSlot slot)
{
    const auto target = targetBand();
    // A band outside any block, or no band at all, gives -1. Every slot but DataRow then goes into
    // block 0 if a block exists, while DataRow keeps -1.
    int block = target && target->block >= 0 ? target->block : -1;
    if (block < 0 && !m_document->definition().blocks.empty() && slot != BandSlot::DataRow)
        block = 0;
    // A dataset is looked up only for a DataRow band and a grouping expression only for a
    // GroupHeader.
    const QString dataset = slot == BandSlot::DataRow ? chosenDataset() : QString();
    const QString groupBy = slot == BandSlot::GroupHeader ? groupExpression(block) : QString();
    QString error;
    std::optional<BandRef> added;
    const bool ok = m_document->change(
        QStringLiteral("Band Ekle"),
        [&](report::Definition& d, DesignSelection& s) {
            // DefinitionEdits::addBand writes its reason into `error` and returns nullopt when it
            // turns the band down. The check after change therefore also refuses when change
            // itself succeeded.
            added = DefinitionEdits::addBand(d, slot, block, dataset, groupBy, &error);
            if (added)
                s = DesignSelection{{}, *added};
        },
        &error);
    if (!ok || !added)
        refuse(error);
}

void DesignerWindow::removeSelection()
{
    // A copy, not a reference: the lambda clears the document's selection while it still reads
    // `s`.
    const DesignSelection s = m_document->selection();
    if (s.isEmpty())
        return;
    QString error;
    if (!m_document->change(
            QStringLiteral("Sil"),
            [&](report::Definition& d, DesignSelection& sel) {
                // Selected objects win; a band is removed only when no object is selected, and
                // isEmpty above ensures the band is then set.
                if (!s.objects.empty())
                    DefinitionEdits::removeObjects(d, s.objects);
                else
                    DefinitionEdits::removeBand(d, *s.band);
                sel = {};
            },
            &error))
        refuse(error);
}

void DesignerWindow::nudge(int dx, int dy, bool resize)
{
    const DesignSelection& s = m_document->selection();
    QString error;
    bool ok = true;
    if (!s.objects.empty()) {
        ok = m_document->change(
            resize ? QStringLiteral("Boyutlandır") : QStringLiteral("Taşı"),
            [&](report::Definition& d, DesignSelection& sel) {
                // Walks the selection handed to the lambda. References that no longer resolve are
                // skipped.
                for (const ObjectRef& ref : sel.objects) {
                    report::ReportObject* o = ref.resolve(d);
                    if (!o)
                        continue;
                    const bool line = o->kind == report::ObjectKind::Line;
                    if (resize) {
                        // Non-line objects stop at zero, while lines may go below it. For example,
                        // with x = 500 and dx = −1000 a rectangle ends at 0 and a line at −500.
                        o->w = line ? o->w + dx : std::max(0, o->w + dx);
                        o->h = line ? o->h + dy : std::max(0, o->h + dy);
                    } else {
                        o->x = line ? o->x + dx : std::max(0, o->x + dx);
                        o->y = line ? o->y + dy : std::max(0, o->y + dy);
                    }
                }
            },
            &error, resize ? KeyResize : KeyMove);
    } else if (s.band && resize && dy != 0) {
        const BandRef ref = *s.band;
        ok = m_document->change(
            QStringLiteral("Band Yüksekliği"),
            [&](report::Definition& d, DesignSelection&) {
                if (report::Band* b = ref.resolve(d))
                    b->height = std::max(0, b->height + dy);
            },
            &error, KeyBandHeight);
    }
    if (!ok)
        refuse(error);
}

void DesignerWindow::previewAll()
{
    commitPendingEdit();
    // The preview runs on a copy of the engine, so the engine given to the window keeps its own
    // definition.
    report::Engine engine = m_engine;
    engine.setDefinition(m_document->definition());
    PreviewWindow preview(this);
    // The dialog opens only when prepare succeeds.
    if (preview.prepare(engine))
        preview.exec();
}

} // namespace report_ui
