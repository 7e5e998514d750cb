#pragma once

#include "report/DisplayList.h"

#include <QColor>
#include <QWidget>

namespace report_ui {

// Paints one page of a prepared report on the screen with the report's own
// page painter, so that the screen shows the lines and breaks that print.
// At zoom 1.0 the page has its real size at the screen's logical
// resolution. The widget is as large as the page plus a grey border.
class PageView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Border = 12; // pixels around the page
    static inline const QColor Background{0x8a, 0x8f, 0x98};

    explicit PageView(QWidget* parent = nullptr);

    // The list is not owned and must outlive the view (or be replaced).
    void setList(const report::DisplayList* list);
    void setPage(int page);
    int page() const { return m_page; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }

    // The page's size in micrometres (A4 when there is no page).
    QSize pageMicrometres() const;
    // The page's size on the screen at the current zoom.
    QSize pagePixels() const;
    // Screen pixels per millimetre at zoom 1.0.
    double pixelsPerMm() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const report::DisplayList* m_list = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace report_ui
