/*
 * Draws one band as a caption bar over a strip in scene micrometres, and lets its lower edge be
 * dragged to a new height. A drag never touches the definition: mouseMoveEvent only records a
 * snapped pending height, which boundingRect and paint show, and mouseReleaseEvent leaves it for
 * the scene to read through pendingHeight and clearPending. Sizes given in screen pixels, the
 * outline width and the edge tolerance, are turned into micrometres from the current view scale.
 */
#include "report-ui/BandItem.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace report_ui {

namespace {

constexpr int Step = 100; // the mouse places to 0.1 mm
constexpr double EdgePixels = 4;

// Rounds to the nearest 0.1 mm: 12345.6 gives lround(123.456) = 123, so 12300.
int snap(double v)
{
    return int(std::lround(v / Step)) * Step;
}

} // namespace

BandItem::BandItem(const BandRef& ref, const QString& caption, int width, int height)
    : m_ref(ref), m_caption(caption), m_width(width), m_height(height)
{
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
    setZValue(0);
}

QRectF BandItem::boundingRect() const
{
    const int h = m_pendingHeight >= 0 ? m_pendingHeight : m_height;
    return QRectF(0, -CaptionHeight, m_width, CaptionHeight + h).adjusted(-300, -300, 300, 300);
}

void BandItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const int h = m_pendingHeight >= 0 ? m_pendingHeight : m_height;
    // Scene units per device pixel, so a pen px wide is one screen pixel at any zoom; the floor
    // keeps a zero scale from dividing by zero.
    const double px =
        1.0 / std::max(1e-9, option->levelOfDetailFromTransform(painter->worldTransform()));
    const QRectF caption(0, -CaptionHeight, m_width, CaptionHeight);
    const QRectF area(0, 0, m_width, h);
    const bool selected = isSelected();

    painter->fillRect(caption, selected ? QColor(0x9c, 0xc3, 0xe6) : QColor(0xdd, 0xe4, 0xee));
    painter->fillRect(area, QColor(0xfd, 0xfd, 0xf6));
    QPen pen(selected ? QColor(0x1f, 0x5f, 0xb0) : QColor(0xa0, 0xa8, 0xb4));
    pen.setWidthF(selected ? 2 * px : px);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(area);
    painter->drawRect(caption);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(2800);
    painter->setFont(font);
    painter->setPen(QColor(0x30, 0x38, 0x48));
    painter->drawText(caption.adjusted(1000, 0, -1000, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      m_caption);
    // The right end shows the height in millimetres with one decimal, e.g. 5000 becomes "5.0 mm",
    // and it follows the dragged height live.
    painter->drawText(caption.adjusted(1000, 0, -1000, 0), Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("%1 mm").arg(h / 1000.0, 0, 'f', 1));
}

double BandItem::pixel() const
{
    if (!scene() || scene()->views().isEmpty())
        return 250;
    const double m = scene()->views().constFirst()->transform().m11();
    return m > 0 ? 1.0 / m : 250;
}

bool BandItem::onLowerEdge(const QPointF& pos) const
{
    // The hit zone is the stored height plus or minus four screen pixels, so at 250 µm per pixel
    // anything within 1000 µm of the edge counts.
    return pos.x() >= 0 && pos.x() <= m_width &&
           std::abs(pos.y() - m_height) <= EdgePixels * pixel();
}

void BandItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(onLowerEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    QGraphicsItem::hoverMoveEvent(event);
}

void BandItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onLowerEdge(event->pos())) {
        m_resizing = true;
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void BandItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_resizing) {
        // boundingRect depends on the pending height, so Qt must be told before that height
        // changes.
        prepareGeometryChange();
        m_pendingHeight = std::max(0, snap(event->pos().y()));
        update();
        return;
    }
    QGraphicsItem::mouseMoveEvent(event);
}

void BandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_resizing) {
        // A press with no move still leaves a pending height equal to the stored one, which the
        // scene treats as no change and answers only with a rebuild.
        m_resizing = false;
        // The scene applies the height once the mouse event is over.
        if (m_pendingHeight < 0)
            m_pendingHeight = m_height;
        return;
    }
    QGraphicsItem::mouseReleaseEvent(event);
}

} // namespace report_ui
