#pragma once

#include "report-ui/BandRef.h"

#include <QGraphicsItem>

namespace report_ui {

// One band on the designer's page: a strip as wide as the page's printable
// width (a label's width on a label page) and as high as the band, with
// its caption in a bar above it. The band's objects are its children, so
// their positions are relative to the band as in the definition. Dragging
// the lower edge changes the band's height.
class BandItem : public QGraphicsItem
{
public:
    static constexpr int CaptionHeight = 4500; // micrometres

    BandItem(const BandRef& ref, const QString& caption, int width, int height);

    const BandRef& ref() const { return m_ref; }
    int bandHeight() const { return m_height; }
    // A height dragged with the mouse that is not yet applied (-1: none).
    int pendingHeight() const { return m_pendingHeight; }
    void clearPending() { m_pendingHeight = -1; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool onLowerEdge(const QPointF& pos) const;
    double pixel() const; // micrometres per screen pixel

    BandRef m_ref;
    QString m_caption;
    int m_width;
    int m_height;
    bool m_resizing = false;
    int m_pendingHeight = -1;
};

} // namespace report_ui
