#pragma once

#include "report/Definition.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

namespace report {

// The bars and human-readable text of one laid-out barcode, in micrometres
// relative to the barcode item's rectangle.
struct BarcodeShape
{
    struct Text
    {
        QString text;
        int x = 0; // anchor
        int baseline = 0;
        int fontSize = 0; // pixel size in micrometres
        Qt::Alignment align = Qt::AlignHCenter;
    };
    QString symbology; // "EAN13", "EAN8", "CODE128"
    QString data;      // the encoded text, with the check digit
    int module = 0;    // module width as laid out
    int dpi = 203;     // the item's left edge is placed on this printer's dot grid
    std::vector<QRect> bars;
    std::vector<Text> texts;
};

struct DisplayItem
{
    enum class Kind
    {
        Text, // one line of text
        Line, // from rect.topLeft() by (rect.width(), rect.height())
        Rect, // frame and/or fill
        Image,
        Barcode,
        BarcodeError // a code that cannot be encoded: drawn as a visible error
    };
    Kind kind = Kind::Text;
    QRect rect; // micrometres from the page's top left corner
    QString text;
    int font = -1; // index into DisplayList::fonts()
    Qt::Alignment align = Qt::AlignLeft;
    QColor color = Qt::black;
    QColor fill;          // Rect
    int lineWidth = 0;    // Line and Rect; 0: no frame (Rect)
    int frame = FrameAll; // Rect: which sides
    QImage image;
    std::shared_ptr<const BarcodeShape> barcode;
};

struct DisplayPage
{
    int width = 0; // micrometres
    int height = 0;
    std::vector<DisplayItem> items;
};

// A prepared report: pages of items placed in micrometres. Made once by
// LayoutEngine and painted as it is on every device (PagePainter), so that
// preview, print, PDF and PNG show the same lines and breaks.
class DisplayList
{
public:
    std::vector<DisplayPage>& pages() { return m_pages; }
    const std::vector<DisplayPage>& pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }

    // Laid out on a label grid: printing applies the printer's label
    // calibration to these lists only.
    bool isLabels() const { return m_labels; }
    void setLabels(bool labels) { m_labels = labels; }

    int addFont(const FontSpec& font);
    const std::vector<FontSpec>& fonts() const { return m_fonts; }

    // One line per item: page number, kind, rectangle in 0.1 mm, text. A
    // page starts with its own "page" line. Stable, for golden tests.
    QString dump() const;

private:
    std::vector<DisplayPage> m_pages;
    std::vector<FontSpec> m_fonts;
    bool m_labels = false;
};

} // namespace report
