#pragma once

#include <QGraphicsView>

namespace report_ui {

class DesignScene;

// Shows the designer's page at a zoom where 100 % is the paper's real size
// on the screen. Arrow keys move the selected objects by 1 mm (Shift: by
// 0.1 mm); with Ctrl they change the size instead. Delete removes the
// selection. Ctrl and the mouse wheel zoom.
class DesignView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit DesignView(DesignScene* scene, QWidget* parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

signals:
    // dx, dy in micrometres; resize: change the size instead of the place.
    void nudge(int dx, int dy, bool resize);
    void deleteRequested();
    void zoomChanged(double zoom);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double m_zoom = 1.0;
};

} // namespace report_ui
