/*
 * Draws one report object of a band on the designer's scene and lets the mouse move it or resize
 * it. Coordinates are in band micrometres (Step 100 is 0.1 mm): the item stands at the object's
 * x,y and draws its rectangle from localRect. A left press on a handle of a selected item starts a
 * resize. mouseMoveEvent snaps the mouse to Step, rebuilds m_geometry from the model rectangle
 * with the dragged edges or line end replaced, and sets m_pendingResize. Release only ends the
 * drag, and the scene reads pendingGeometry and calls clearPending. Other presses go to
 * QGraphicsItem's move handling. Handle and pick sizes are set in screen pixels and converted
 * through pixel(), so they look the same at any zoom.
 */
#include "report-ui/ObjectItem.h"

#include "report/TextMeasurer.h"

#include <QCursor>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QImageReader>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace report_ui {

namespace {

constexpr int Step = 100; // the mouse places to 0.1 mm
constexpr double HandlePixels = 7;

int snap(double v)
{
    // Rounds to the nearest multiple of Step, with halves going away from zero: 1249 gives 1200,
    // 1250 gives 1300 and -150 gives -200.
    return int(std::lround(v / Step)) * Step;
}

// Combines the object's horizontal and vertical alignment into one Qt flag set for drawText.
Qt::Alignment alignment(const report::ReportObject& o)
{
    Qt::Alignment a;
    switch (o.align) {
    case report::HAlign::Left:
        a = Qt::AlignLeft;
        break;
    case report::HAlign::Center:
        a = Qt::AlignHCenter;
        break;
    case report::HAlign::Right:
        a = Qt::AlignRight;
        break;
    }
    switch (o.valign) {
    case report::VAlign::Top:
        a |= Qt::AlignTop;
        break;
    case report::VAlign::Center:
        a |= Qt::AlignVCenter;
        break;
    case report::VAlign::Bottom:
        a |= Qt::AlignBottom;
        break;
    }
    return a;
}

// The name printed under the drawn bars; a value not listed gives an empty name.
QString barcodeName(report::BarcodeType t)
{
    switch (t) {
    case report::BarcodeType::Ean13:
        return QStringLiteral("EAN-13");
    case report::BarcodeType::Ean8:
        return QStringLiteral("EAN-8");
    case report::BarcodeType::Code128:
        return QStringLiteral("Code 128");
    case report::BarcodeType::Auto:
        return QStringLiteral("EAN-13 / Code 128");
    }
    return {};
}

} // namespace

ObjectItem::ObjectItem(const ObjectRef& ref, const report::ReportObject& object,
                       const report::FontSpec& pageFont, const QString& folder)
    : m_ref(ref), m_object(object), m_font(object.font)
{
    // Only the parts the object's font leaves open (an empty family, a size of zero or less) are
    // taken from the page font.
    if (m_font.family.isEmpty())
        m_font.family = pageFont.family;
    if (m_font.size <= 0)
        m_font.size = pageFont.size;
    // Movable lets QGraphicsItem drag the whole item. Resizing is done in the mouse handlers
    // below, and Z value 1 keeps the item above items with a lower Z value.
    setFlags(ItemIsSelectable | ItemIsMovable);
    setAcceptHoverEvents(true);
    setZValue(1);
    setPos(object.x, object.y);
    // Starts at the model rectangle, so pendingGeometry has a value before any drag.
    m_geometry = QRect(object.x, object.y, object.w, object.h);
    // The picture file is resolved against `folder` and read once. A failed read leaves a null
    // image, which paintPicture draws as a grey box with the name.
    if (object.kind == report::ObjectKind::Picture && !object.file.trimmed().isEmpty()) {
        QImageReader reader(QDir(folder).absoluteFilePath(object.file.trimmed()));
        reader.setAutoTransform(true);
        m_picture = reader.read();
    }
}

QRectF ObjectItem::localRect() const
{
    // With no drag and no resize waiting to be applied, the rectangle is the model size at the
    // item's origin.
    if (m_handle < 0 && !m_pendingResize)
        return QRectF(0, 0, m_object.w, m_object.h);
    // A resize does not move the item: the new geometry is drawn relative
    // to the object's place.
    const QRect g = m_geometry;
    return QRectF(g.x() - m_object.x, g.y() - m_object.y, g.width(), g.height());
}

double ObjectItem::pixel() const
{
    // Takes the horizontal scale of the first view, and a fixed 250 when there is no view or the
    // scale isn't positive.
    if (!scene() || scene()->views().isEmpty())
        return 250;
    const double m = scene()->views().constFirst()->transform().m11();
    return m > 0 ? 1.0 / m : 250;
}

std::vector<QPointF> ObjectItem::handles() const
{
    const QRectF r = localRect();
    // Handle 0 is the line's start (x,y) and handle 1 its end (x+w, y+h). Because w and h may be
    // negative, r is not normalized.
    if (isLine())
        return {r.topLeft(), QPointF(r.x() + r.width(), r.y() + r.height())};
    const double cx = r.center().x();
    const double cy = r.center().y();
    // Order 0..7 is top left, top middle, top right, right middle, bottom right, bottom middle,
    // bottom left, left middle. hoverMoveEvent and mouseMoveEvent depend on these indices.
    return {r.topLeft(),     QPointF(cx, r.top()),    r.topRight(),   QPointF(r.right(), cy),
            r.bottomRight(), QPointF(cx, r.bottom()), r.bottomLeft(), QPointF(r.left(), cy)};
}

int ObjectItem::handleAt(const QPointF& pos) const
{
    // Handles exist only on a selected item, so an unselected item never starts a resize.
    if (!isSelected())
        return -1;
    // The hit area reaches half a handle plus one pixel from each centre: at 250 µm per pixel that
    // is 7*250/2 + 250 = 1125 µm. The first match wins, so on a tiny object overlapping handles go
    // to the lower index.
    const double reach = HandlePixels * pixel() / 2 + pixel();
    const auto hs = handles();
    for (int i = 0; i < int(hs.size()); ++i)
        if (std::abs(pos.x() - hs[size_t(i)].x()) <= reach &&
            std::abs(pos.y() - hs[size_t(i)].y()) <= reach)
            return i;
    return -1;
}

QRectF ObjectItem::boundingRect() const
{
    // The margin covers the 7-pixel handles, two more pixels and the full line width, so handles
    // and thick strokes drawn outside the rectangle are repainted. The bounds change with zoom
    // because they depend on pixel().
    const double m = HandlePixels * pixel() + 2 * pixel() + m_object.lineWidth;
    return localRect().normalized().adjusted(-m, -m, m, m);
}

QPainterPath ObjectItem::shape() const
{
    QPainterPath path;
    // Handles overlap the object's own area: both count as inside.
    path.setFillRule(Qt::WindingFill);
    // Pick tolerance is three pixels plus half the stroke; a box gets half of that on each side.
    const double reach = 3 * pixel() + m_object.lineWidth / 2.0;
    const QRectF r = localRect();
    if (isLine()) {
        // A line is picked a few pixels either side.
        const QLineF line(r.topLeft(), QPointF(r.x() + r.width(), r.y() + r.height()));
        QPainterPathStroker stroker;
        stroker.setWidth(2 * reach);
        QPainterPath p;
        p.moveTo(line.p1());
        p.lineTo(line.p2());
        path = stroker.createStroke(p);
        // createStroke returns a path with its own fill rule, so WindingFill is set again. Without
        // it, handle squares that overlap the stroke would cancel it instead of adding to it.
        path.setFillRule(Qt::WindingFill);
    } else {
        path.addRect(r.normalized().adjusted(-reach / 2, -reach / 2, reach / 2, reach / 2));
    }
    // The handles are part of the shape, so a press on a handle outside the rectangle still
    // reaches this item.
    if (isSelected())
        for (const QPointF& h : handles()) {
            const double s = HandlePixels * pixel();
            path.addRect(QRectF(h.x() - s / 2, h.y() - s / 2, s, s));
        }
    return path;
}

void ObjectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    // px is the length of one device pixel in item units, taken from the painter's transform; the
    // 1e-9 floor avoids dividing by zero. Strokes are at least px wide, so thin lines don't vanish
    // at low zoom.
    const double px =
        1.0 / std::max(1e-9, option->levelOfDetailFromTransform(painter->worldTransform()));
    const QRectF r = localRect();
    painter->setRenderHint(QPainter::Antialiasing, true);
    switch (m_object.kind) {
    case report::ObjectKind::Text:
        paintText(painter, r, px);
        break;
    case report::ObjectKind::Line: {
        QPen pen(m_object.color);
        pen.setWidthF(std::max<double>(m_object.lineWidth, px));
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->drawLine(r.topLeft(), QPointF(r.x() + r.width(), r.y() + r.height()));
        break;
    }
    case report::ObjectKind::Rect: {
        if (m_object.fill.isValid())
            painter->fillRect(r, m_object.fill);
        QPen pen(m_object.color);
        pen.setWidthF(std::max<double>(m_object.lineWidth, px));
        // A rectangle with no line width gets a light grey dotted outline, so it can still be seen
        // and picked.
        painter->setPen(m_object.lineWidth > 0 ? pen : QPen(Qt::lightGray, px, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
        break;
    }
    case report::ObjectKind::Picture:
        paintPicture(painter, r);
        break;
    case report::ObjectKind::Barcode:
        paintBarcode(painter, r);
        break;
    }

    // Selection marks are drawn over the content, without antialiasing, one device pixel wide at
    // any zoom.
    if (isSelected()) {
        painter->setRenderHint(QPainter::Antialiasing, false);
        QPen outline(QColor(0x1f, 0x5f, 0xb0), px, Qt::DashLine);
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        if (!isLine())
            painter->drawRect(r);
        const double s = HandlePixels * px;
        painter->setPen(QPen(QColor(0x1f, 0x5f, 0xb0), px));
        painter->setBrush(Qt::white);
        for (const QPointF& h : handles())
            painter->drawRect(QRectF(h.x() - s / 2, h.y() - s / 2, s, s));
    }
}

void ObjectItem::paintText(QPainter* painter, const QRectF& r, double px)
{
    if (m_object.fill.isValid())
        painter->fillRect(r, m_object.fill);
    // Frame sides are drawn only when the frame mask is nonzero and the line width is positive;
    // otherwise the dotted outline is used.
    if (m_object.frame && m_object.lineWidth > 0) {
        QPen pen(m_object.color);
        pen.setWidthF(std::max<double>(m_object.lineWidth, px));
        painter->setPen(pen);
        const int f = m_object.frame;
        if (f & report::FrameLeft)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        if (f & report::FrameTop)
            painter->drawLine(r.topLeft(), r.topRight());
        if (f & report::FrameRight)
            painter->drawLine(r.topRight(), r.bottomRight());
        if (f & report::FrameBottom)
            painter->drawLine(r.bottomLeft(), r.bottomRight());
    } else {
        // Texts without a frame get a faint outline so that they can be found.
        painter->setPen(QPen(QColor(0xb8, 0xb8, 0xb8), px, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
    }
    painter->save();
    // Text that runs past the object is cut at its edge, with one pixel of slack on each side.
    painter->setClipRect(r.normalized().adjusted(-px, -px, px, px));
    painter->setFont(report::TextMeasurer::font(m_font));
    painter->setPen(m_object.color);
    int flags = int(alignment(m_object));
    if (m_object.wrap)
        flags |= Qt::TextWordWrap;
    // The raw text is drawn, so expressions appear as the author wrote them.
    painter->drawText(r, flags, m_object.text);
    painter->restore();
}

void ObjectItem::paintBarcode(QPainter* painter, const QRectF& r)
{
    painter->fillRect(r, Qt::white);
    // Stand-in bars: the real ones depend on the data, which is known only
    // when the report runs (the preview shows them).
    const double textHeight = std::min(r.height() / 3, 3500.0);
    const QRectF bars(r.x(), r.y(), r.width(), r.height() - textHeight);
    const int pattern[] = {2, 1, 1, 3, 1, 2, 2, 1, 3, 1, 1, 2};
    double x = bars.x();
    // Bars and gaps alternate through the 12 widths, with even indices filled black, each width a
    // multiple of unit. unit is 1/80 of the width but at least 150 µm, so an object 40000 µm wide
    // has unit 500 and a first bar 1000 µm wide. The last element is cut at the right edge.
    const double unit = std::max(150.0, bars.width() / 80);
    for (int i = 0; x < bars.right(); ++i) {
        const double w = pattern[i % 12] * unit;
        if (i % 2 == 0)
            painter->fillRect(QRectF(x, bars.y(), std::min(w, bars.right() - x), bars.height()),
                              Qt::black);
        x += w;
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    // The label font is 80% of its strip height and at least 1; the pixel size is in item units.
    font.setPixelSize(std::max(1, int(textHeight * 0.8)));
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(QRectF(r.x(), bars.bottom(), r.width(), textHeight), Qt::AlignCenter,
                      barcodeName(m_object.barcode) + QStringLiteral(": ") + m_object.source);
}

void ObjectItem::paintPicture(QPainter* painter, const QRectF& r)
{
    if (!m_picture.isNull()) {
        QRectF target = r;
        // With keepAspect the image is scaled to fit inside r and centred. Example: a 400×200
        // image in a 10000×10000 rectangle becomes 10000×5000, 2500 down from the top.
        if (m_object.keepAspect) {
            const QSizeF s = QSizeF(m_picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
            target = QRectF(r.x() + (r.width() - s.width()) / 2,
                            r.y() + (r.height() - s.height()) / 2, s.width(), s.height());
        }
        painter->drawImage(target, m_picture);
        return;
    }
    painter->fillRect(r, QColor(0xee, 0xee, 0xee));
    painter->setPen(QPen(Qt::gray, 0));
    painter->drawRect(r);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(2500);
    painter->setFont(font);
    // Without an image the box is labelled with the source expression, or with the file name when
    // there is no source.
    const QString what = m_object.source.isEmpty() ? m_object.file : m_object.source;
    painter->drawText(r, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Resim\n") + what);
}

void ObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const int h = handleAt(event->pos());
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (h >= 0) {
        if (isLine())
            shape = Qt::CrossCursor;
        else
            switch (h) {
            case 0:
            case 4:
                shape = Qt::SizeFDiagCursor;
                break;
            case 2:
            case 6:
                shape = Qt::SizeBDiagCursor;
                break;
            case 1:
            case 5:
                shape = Qt::SizeVerCursor;
                break;
            default:
                shape = Qt::SizeHorCursor;
                break;
            }
    } else {
        // Outside every handle a drag moves the whole item, so the move cursor is shown.
        shape = Qt::SizeAllCursor;
    }
    setCursor(shape);
    QGraphicsItem::hoverMoveEvent(event);
}

void ObjectItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Only a left press can grab a handle. m_geometry is reset to the model rectangle, so a new
    // drag starts from the object's place and not from an earlier unapplied resize.
    m_handle = event->button() == Qt::LeftButton ? handleAt(event->pos()) : -1;
    if (m_handle >= 0) {
        m_geometry = QRect(m_object.x, m_object.y, m_object.w, m_object.h);
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void ObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Not resizing, so the base class moves the item.
    if (m_handle < 0) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    // The mouse in band coordinates.
    const QPointF b = mapToParent(event->pos());
    // Both coordinates are snapped, so a dragged edge or line end always lands on the 0.1 mm grid.
    const int mx = snap(b.x());
    const int my = snap(b.y());
    int x1 = m_object.x;
    int y1 = m_object.y;
    int x2 = m_object.x + m_object.w;
    int y2 = m_object.y + m_object.h;
    // The dragged end of a line goes straight to the mouse, and w and h may become negative.
    if (isLine()) {
        if (m_handle == 0) {
            x1 = mx;
            y1 = my;
        } else {
            x2 = mx;
            y2 = my;
        }
    } else {
        // Handles clockwise from the top left: which edges each one moves.
        const bool left = m_handle == 0 || m_handle == 6 || m_handle == 7;
        const bool right = m_handle == 2 || m_handle == 3 || m_handle == 4;
        const bool top = m_handle == 0 || m_handle == 1 || m_handle == 2;
        const bool bottom = m_handle == 4 || m_handle == 5 || m_handle == 6;
        // Left and top edges stay between 0 and the opposite edge, and right and bottom edges
        // can't pass the left or top. Example: dragging handle 0 of (1000,1000,2000,2000) to
        // (3500,-200) gives x1=3000 and y1=0, which is geometry (3000,0,0,3000).
        if (left)
            x1 = std::clamp(mx, 0, x2);
        if (right)
            x2 = std::max(mx, x1);
        if (top)
            y1 = std::clamp(my, 0, y2);
        if (bottom)
            y2 = std::max(my, y1);
    }
    // Must come before m_geometry changes, because localRect, and so boundingRect, read it.
    prepareGeometryChange();
    m_geometry = QRect(x1, y1, x2 - x1, y2 - y1);
    m_pendingResize = true;
    update();
}

void ObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_handle >= 0) {
        // The scene applies the new geometry once the mouse event is over.
        m_handle = -1;
        return;
    }
    QGraphicsItem::mouseReleaseEvent(event);
}

} // namespace report_ui
