/*
 * Lets the user zoom the designer page and turns key presses into edit requests. The zoom sets a
 * view transform that maps micrometre scene units to screen pixels. Arrow keys and Delete raise
 * the nudge and deleteRequested signals for the window to apply; they do so only while something
 * is selected.
 */
#include "report-ui/DesignView.h"

#include "report-ui/DesignScene.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace report_ui {

DesignView::DesignView(DesignScene* scene, QWidget* parent) : QGraphicsView(scene, parent)
{
    setDragMode(QGraphicsView::RubberBandDrag);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setZoom(1.0);
}

void DesignView::setZoom(double zoom)
{
    // The zoom is clamped to 0.25–4.0. For example, 3.5 × 1.25 = 4.375 is stored as 4.0.
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    // Scene units are micrometres; 100 % is the real size on this screen.
    const double s = m_zoom * logicalDpiX() / 25400.0;
    setTransform(QTransform::fromScale(s, s));
    emit zoomChanged(m_zoom);
}

void DesignView::keyPressEvent(QKeyEvent* event)
{
    const bool fine = event->modifiers() & Qt::ShiftModifier;
    const bool resize = event->modifiers() & Qt::ControlModifier;
    // A step of 1000 µm is 1 mm, and 100 µm is 0.1 mm. Shift and Ctrl together give a fine resize.
    const int step = fine ? 100 : 1000;
    // With nothing selected the arrows scroll the page.
    if (scene()->selectedItems().isEmpty()) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        emit nudge(-step, 0, resize);
        return;
    case Qt::Key_Right:
        emit nudge(step, 0, resize);
        return;
    case Qt::Key_Up:
        emit nudge(0, -step, resize);
        return;
    case Qt::Key_Down:
        emit nudge(0, step, resize);
        return;
    case Qt::Key_Delete:
        emit deleteRequested();
        return;
    default:
        break;
    }
    // Any other key, such as Tab, keeps the view's default handling.
    QGraphicsView::keyPressEvent(event);
}

void DesignView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Zooming in by 1.25 and then out by 0.8 returns to the same zoom, because 1.25 × 0.8 = 1.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

} // namespace report_ui
