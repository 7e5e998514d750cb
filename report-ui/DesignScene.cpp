/*
 * Shows the document's definition as a page of stacked BandItems, with ObjectItems as their
 * children, and turns mouse actions and field drops into document changes. Every definition
 * change, whether from an edit or from undo, rebuilds all items from scratch. Item selection and
 * document selection are kept in step both ways, and m_syncing stops each direction from echoing
 * back. Item drags only mark pending heights, geometries or positions. applyMouseEdits reads them
 * after the release and makes one change, and a refused change rebuilds the items back to the
 * model.
 */
#include "report-ui/DesignScene.h"

#include "report-ui/BandItem.h"
#include "report-ui/DefinitionEdits.h"
#include "report-ui/DesignDocument.h"
#include "report-ui/ObjectItem.h"

#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <cmath>

namespace report_ui {

namespace {

constexpr int BandGap = 1500; // between one band and the next one's caption
constexpr int Step = 100;     // the mouse places to 0.1 mm

int snap(double v)
{
    return int(std::lround(v / Step)) * Step;
}

} // namespace

const QString DesignScene::FieldMimeType = QStringLiteral("application/x-vantiro-report-field");

DesignScene::DesignScene(DesignDocument* document, QObject* parent)
    : QGraphicsScene(parent), m_document(document)
{
    // Items grow with their handles, whose size depends on the zoom: no
    // index that would have to be told. A report has few items.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    connect(this, &QGraphicsScene::selectionChanged, this, &DesignScene::takeSelection);
    connect(document, &DesignDocument::changed, this, &DesignScene::rebuild);
    connect(document, &DesignDocument::selectionChanged, this, &DesignScene::showSelection);
    rebuild();
}

DesignScene::~DesignScene()
{
    // Removing the items changes the selection; nobody is to hear of it
    // from a scene that is going away.
    blockSignals(true);
    clear();
}

void DesignScene::rebuild()
{
    // clear() drops the selection and emits selectionChanged. With m_syncing set, takeSelection
    // ignores that, so the document's selection is not emptied.
    m_syncing = true;
    clear();
    m_bands.clear();
    m_objects.clear();

    const report::Definition& d = m_document->definition();
    const report::PageSetup& page = d.page;
    const int bandWidth =
        page.labels ? page.labels->width : std::max(1000, page.width - page.left - page.right);
    int y = page.top;
    for (const BandRef& ref : BandRef::all(d)) {
        const report::Band* band = ref.resolve(d);
        // Each band sits below its caption bar. With top 10000 and heights 10000 then 5000, the
        // first band is at 14500, the next caption starts at 26000 and that band at 30500, leaving
        // y at 37000.
        y += BandItem::CaptionHeight;
        // all() lists only bands that are present, so resolve returns a band here.
        auto* item = new BandItem(ref, ref.caption(d), bandWidth, band->height);
        item->setPos(page.left, y);
        addItem(item);
        m_bands.push_back(item);
        for (int i = 0; i < int(band->objects.size()); ++i) {
            auto* o = new ObjectItem({ref, i}, band->objects[size_t(i)], page.font, d.folder);
            o->setParentItem(item);
            m_objects.push_back(o);
        }
        y += band->height + BandGap;
    }
    // A roll page is as long as its content; a page whose bands do not fit
    // on it is drawn longer, so that every band can be reached.
    const int height = page.roll ? y + page.bottom : std::max(page.height, y + page.bottom);
    m_paper = QRectF(0, 0, page.width, height);
    // The printable height is the page height, or the grown height on a roll page, less the top
    // and bottom margins.
    m_printable = QRectF(page.left, page.top, page.width - page.left - page.right,
                         (page.roll ? height : page.height) - page.top - page.bottom);
    const double margin = 15000;
    setSceneRect(m_paper.adjusted(-margin, -margin, margin, margin));
    m_syncing = false;
    showSelection();
    update();
}

BandItem* DesignScene::bandItem(const BandRef& band) const
{
    // Items are recreated on each rebuild, so refs are matched by value.
    for (BandItem* b : m_bands)
        if (b->ref() == band)
            return b;
    return nullptr;
}

ObjectItem* DesignScene::objectItem(const ObjectRef& object) const
{
    for (ObjectItem* o : m_objects)
        if (o->ref() == object)
            return o;
    return nullptr;
}

BandItem* DesignScene::bandAt(const QPointF& scenePos) const
{
    for (BandItem* b : m_bands) {
        const QPointF p = b->mapFromScene(scenePos);
        // The hit area runs from the caption's top down to the start of the next caption, and
        // across the item's bounding width, which includes its 300 µm margin. Bands are tried in
        // stacking order, and the first match wins.
        if (p.x() >= 0 && p.x() <= b->boundingRect().right() && p.y() >= -BandItem::CaptionHeight &&
            p.y() < b->bandHeight() + BandGap)
            return b;
    }
    return nullptr;
}

void DesignScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    painter->fillRect(rect, QColor(0x8a, 0x8f, 0x98));
    painter->fillRect(m_paper.translated(800, 800), QColor(0x55, 0x58, 0x60));
    painter->fillRect(m_paper, Qt::white);
    // A width of 0 makes a cosmetic pen, one screen pixel wide at any zoom.
    QPen margins(QColor(0xc0, 0xc0, 0xd0), 0, Qt::DashLine);
    painter->setPen(margins);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_printable);
}

void DesignScene::takeSelection()
{
    if (m_syncing)
        return;
    DesignSelection s;
    for (ObjectItem* o : m_objects)
        if (o->isSelected())
            s.objects.push_back(o->ref());
    // Selected objects take precedence. A band counts only when no object is selected, and then
    // only the first selected band in stacking order.
    if (s.objects.empty())
        for (BandItem* b : m_bands)
            if (b->isSelected()) {
                s.band = b->ref();
                break;
            }
    m_document->setSelection(s);
}

void DesignScene::showSelection()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const DesignSelection& s = m_document->selection();
    for (ObjectItem* o : m_objects)
        o->setSelected(std::find(s.objects.begin(), s.objects.end(), o->ref()) != s.objects.end());
    for (BandItem* b : m_bands)
        b->setSelected(s.objects.empty() && s.band && *s.band == b->ref());
    m_syncing = false;
}

void DesignScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    // The items are rebuilt by the change, so it is made only now that no
    // item is handling the event any more.
    applyMouseEdits();
}

void DesignScene::applyMouseEdits()
{
    // Only one mouse edit is applied per release, in this order: a band height, then a resize,
    // then moves of the selected objects.
    for (BandItem* b : m_bands) {
        if (b->pendingHeight() < 0)
            continue;
        const int height = b->pendingHeight();
        const BandRef ref = b->ref();
        b->clearPending();
        // The pending height was cleared without a redraw; rebuilding draws the band at its stored
        // height again.
        if (height == b->bandHeight()) {
            rebuild();
            return;
        }
        QString error;
        if (!m_document->change(
                QStringLiteral("Band Yüksekliği"),
                [&](report::Definition& d, DesignSelection& s) {
                    ref.resolve(d)->height = height;
                    s = DesignSelection{{}, ref};
                },
                &error))
            refuse(error);
        return;
    }
    for (ObjectItem* o : m_objects) {
        if (!o->hasPendingResize())
            continue;
        const QRect g = o->pendingGeometry();
        const ObjectRef ref = o->ref();
        o->clearPending();
        QString error;
        if (!m_document->change(
                QStringLiteral("Boyutlandır"),
                [&](report::Definition& d, DesignSelection& s) {
                    report::ReportObject* obj = ref.resolve(d);
                    obj->x = g.x();
                    obj->y = g.y();
                    obj->w = g.width();
                    obj->h = g.height();
                    s = DesignSelection{{ref}, {}};
                },
                &error))
            refuse(error);
        return;
    }

    std::vector<DefinitionEdits::Move> moves;
    for (ObjectItem* o : m_objects) {
        // An object counts as moved when its item position, rounded, differs from its model
        // position.
        if (!o->isSelected() || o->pos().toPoint() == o->modelPos())
            continue;
        const auto* own = static_cast<BandItem*>(o->parentItem());
        const QPointF topLeft = o->scenePos();
        // An object goes to the band its top left corner was dropped on.
        BandItem* target = bandAt(topLeft);
        if (!target)
            target = const_cast<BandItem*>(own);
        const QPointF inBand = target->mapFromScene(topLeft);
        // Example: dropped at 12345.6, 6789.4 in the target band, the object gets 12300, 6800.
        moves.push_back({o->ref(), target->ref(), snap(inBand.x()), snap(inBand.y())});
    }
    if (moves.empty())
        return;
    QString error;
    if (!m_document->change(
            QStringLiteral("Taşı"),
            [&](report::Definition& d, DesignSelection& s) {
                // moveObjects returns the objects' new refs, which become the selection.
                s = DesignSelection{DefinitionEdits::moveObjects(d, moves), {}};
            },
            &error))
        refuse(error);
}

void DesignScene::refuse(const QString& message)
{
    // Put the items back where the model has them.
    rebuild();
    emit editRefused(message);
}

void DesignScene::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    // On entry any drag carrying a field is accepted; whether a band lies under it is checked as
    // it moves.
    event->setAccepted(event->mimeData()->hasFormat(FieldMimeType));
    if (event->isAccepted())
        event->acceptProposedAction();
}

void DesignScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    const bool ok = event->mimeData()->hasFormat(FieldMimeType) && bandAt(event->scenePos());
    event->setAccepted(ok);
    if (ok)
        event->acceptProposedAction();
}

void DesignScene::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    BandItem* band = bandAt(event->scenePos());
    if (!band || !event->mimeData()->hasFormat(FieldMimeType)) {
        event->ignore();
        return;
    }
    const QString expression = QString::fromUtf8(event->mimeData()->data(FieldMimeType));
    const QPointF p = band->mapFromScene(event->scenePos());
    const int x = std::max(0, snap(p.x()));
    // Keeps the top inside the band and at least 1 mm above its bottom: in a 5000 band y runs from
    // 0 to 4000, and a band under 1 mm allows only 0.
    const int y = std::clamp(snap(p.y()), 0, std::max(0, band->bandHeight() - 1000));
    const BandRef ref = band->ref();
    event->acceptProposedAction();
    QString error;
    if (!m_document->change(
            QStringLiteral("Alan Ekle"),
            [&](report::Definition& d, DesignSelection& s) {
                report::Band* b = ref.resolve(d);
                b->objects.push_back(DefinitionEdits::fieldObject(d, expression, x, y));
                // The new field object is appended, so its index is the last one, and it becomes
                // the selection.
                s = DesignSelection{{ObjectRef{ref, int(b->objects.size()) - 1}}, {}};
            },
            &error))
        refuse(error);
}

} // namespace report_ui
