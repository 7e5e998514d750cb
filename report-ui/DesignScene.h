#pragma once

#include "report-ui/DesignSelection.h"

#include <QGraphicsScene>
#include <optional>

namespace report_ui {

class BandItem;
class DesignDocument;
class ObjectItem;

// The designer's page: the paper to scale (scene units are micrometres),
// its margins, the bands stacked in print order with a caption bar above
// each, and their objects. Built again from the document after every
// change; mouse moves, resizes and field drops become document changes.
class DesignScene : public QGraphicsScene
{
    Q_OBJECT

public:
    // The drag-and-drop format of a field: the expression as UTF-8 text.
    static const QString FieldMimeType;

    explicit DesignScene(DesignDocument* document, QObject* parent = nullptr);
    ~DesignScene() override;

    void rebuild();

    BandItem* bandItem(const BandRef& band) const;
    ObjectItem* objectItem(const ObjectRef& object) const;
    // The band whose area (or caption bar) holds the point.
    BandItem* bandAt(const QPointF& scenePos) const;
    QRectF paperRect() const { return m_paper; }

signals:
    // A change was turned down; the message says why.
    void editRefused(const QString& message);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

private:
    void takeSelection();
    void showSelection();
    void applyMouseEdits();
    void refuse(const QString& message);

    DesignDocument* m_document;
    std::vector<BandItem*> m_bands;
    std::vector<ObjectItem*> m_objects;
    QRectF m_paper;
    QRectF m_printable;
    bool m_syncing = false;
};

} // namespace report_ui
