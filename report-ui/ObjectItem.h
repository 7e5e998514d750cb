#pragma once

#include "report-ui/ObjectRef.h"

#include <QGraphicsItem>
#include <QImage>

namespace report_ui {

// One object of a band on the designer's page, drawn as the author wrote it
// (texts show their [expressions]). Selectable and movable with the mouse;
// a selected object shows handles that resize it (a line: its two ends).
// The scene applies a move or resize as one change once the mouse is
// released; until then the item only shows where it would go.
class ObjectItem : public QGraphicsItem
{
public:
    // `pageFont` fills in what the object's font leaves open; `folder` is
    // where picture files are looked up.
    ObjectItem(const ObjectRef& ref, const report::ReportObject& object,
               const report::FontSpec& pageFont, const QString& folder);

    const ObjectRef& ref() const { return m_ref; }
    const report::ReportObject& object() const { return m_object; }

    // Where the item stands in its band as the model has it.
    QPoint modelPos() const { return {m_object.x, m_object.y}; }
    // A resize made with the mouse and not yet applied: x, y, w, h in the
    // band (for a line w and h may be negative).
    bool hasPendingResize() const { return m_pendingResize; }
    QRect pendingGeometry() const { return m_geometry; }
    void clearPending() { m_pendingResize = false; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool isLine() const { return m_object.kind == report::ObjectKind::Line; }
    // Handle centres in item coordinates: eight for a box (corners and
    // edge middles, clockwise from the top left), two for a line.
    std::vector<QPointF> handles() const;
    int handleAt(const QPointF& pos) const;
    double pixel() const; // micrometres per screen pixel
    QRectF localRect() const;
    void paintText(QPainter* painter, const QRectF& r, double px);
    void paintBarcode(QPainter* painter, const QRectF& r);
    void paintPicture(QPainter* painter, const QRectF& r);

    ObjectRef m_ref;
    report::ReportObject m_object;
    report::FontSpec m_font;
    QImage m_picture;
    QRect m_geometry; // x, y, w, h in the band while resizing
    int m_handle = -1;
    bool m_pendingResize = false;
};

} // namespace report_ui
