#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace report {

// The editable model of one report definition. Lengths are whole
// micrometres (the file says millimetres); expressions are kept as the text
// the author wrote, so that a designer can edit a definition and write it
// back unchanged. DefinitionReader fills it, DefinitionWriter saves it,
// LayoutEngine lays it out.

// Where an element stands in the definition file, for messages.
struct SourcePos
{
    int line = 0;
    int column = 0;
};

struct FontSpec
{
    QString family;  // empty: the page's font
    double size = 0; // points; 0: the page's size
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec&) const = default;
};

enum class ObjectKind
{
    Text,
    Line,
    Rect,
    Picture,
    Barcode
};

enum class HAlign
{
    Left,
    Center,
    Right
};

enum class VAlign
{
    Top,
    Center,
    Bottom
};

// How an object's height follows its content.
enum class Stretch
{
    None,
    Text, // a text object grows to hold all its lines
    Band  // grows with its band, so that frames of a table row line up
};

enum class BarcodeType
{
    Ean13,
    Ean8,
    Code128,
    // EAN-13 when the data is a valid EAN-13 (13 digits, right check
    // digit), Code 128 otherwise: shops label their own short codes too.
    Auto
};

enum FrameSide
{
    FrameLeft = 1,
    FrameTop = 2,
    FrameRight = 4,
    FrameBottom = 8,
    FrameAll = 15
};

struct ReportObject
{
    ObjectKind kind = ObjectKind::Text;
    // Relative to the band's top left corner. A line runs from (x, y) to
    // (x + w, y + h); w or h may be 0 or negative.
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    QString visible; // expression; empty: always shown
    SourcePos pos;

    // Text
    QString text; // literal parts and [expression] parts
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = false;
    Stretch stretch = Stretch::None;
    QString format; // number or date pattern for the [..] parts
    FontSpec font;
    // The font gets smaller, down to MinShrinkSize, until the text fits
    // the box without a word broken across lines (a product name on a
    // small label). What still does not fit shows the lines that fit.
    bool shrink = false;
    int frame = 0; // FrameSide bits

    // Text, line, rectangle
    QColor color = Qt::black;
    QColor fill; // invalid: no fill
    int lineWidth = 200;

    // Picture: expression giving an image (a blob column) and/or a file
    // (relative to the definition's folder) used when the expression gives
    // nothing. Barcode: expression giving the data.
    QString source;
    QString file;
    bool keepAspect = true;

    // Barcode
    BarcodeType barcode = BarcodeType::Ean13;
    bool showText = true;
    int module = 0; // wanted module width; 0: as wide as the object allows
    int dpi = 203;  // the printer's resolution the bars are snapped to
};

enum class BandKind
{
    Title,
    PageHeader,
    PageFooter,
    Summary,
    DataHeader,
    DataRow,
    DataFooter,
    GroupHeader,
    GroupFooter
};

struct Band
{
    BandKind kind = BandKind::DataRow;
    int height = 0;
    QString visible;
    bool onFirstPage = true; // page header and footer
    bool repeat = false;     // data header: again at the top of every page
    std::vector<ReportObject> objects;
    SourcePos pos;
};

struct Group
{
    QString by; // expression; a new group starts where its value changes
    std::optional<Band> header;
    std::optional<Band> footer;
    bool repeatHeader = false; // header again at the top of a new page
    bool newPage = false;      // every group but the first starts a page
    SourcePos pos;
};

struct DataBlock
{
    QString name;    // for aggregates that name their band; default: dataset
    QString dataset; // report dataset name, e.g. "Fr_Rapor"
    QString copies;  // expression: how many times each row prints
    bool printIfEmpty = false;
    std::optional<Band> header;
    std::optional<Band> footer;
    std::vector<Group> groups; // outermost first
    Band row;
    SourcePos pos;
};

// Labels: the data row band is one label; rows (and their copies) fill the
// cells of a grid. The page's left and top margins place the first label.
struct LabelGrid
{
    int columns = 1;
    int rows = 1;
    int width = 0;
    int height = 0;
    int columnPitch = 0; // distance between the left edges of two labels
    int rowPitch = 0;
    int startCell = 1; // 1-based cell of the first page that gets the first label
    bool acrossFirst = true;
};

struct PageSetup
{
    int width = 210000;
    int height = 297000;
    bool roll = false; // the height follows the content (receipt printers)
    int left = 10000;
    int top = 10000;
    int right = 10000;
    int bottom = 10000;
    FontSpec font{QStringLiteral("DejaVu Sans"), 10};
    std::optional<LabelGrid> labels;
};

struct Definition
{
    // A definition that was never loaded (its file does not exist) lays out
    // as no pages at all.
    bool loaded = false;
    QString name;
    QString fileName; // for messages
    QString folder;   // for picture files named relative to the definition
    PageSetup page;
    std::optional<Band> title;
    std::optional<Band> pageHeader;
    std::vector<DataBlock> blocks;
    std::optional<Band> summary;
    std::optional<Band> pageFooter;
};

// The smallest size, in points, a shrinking text goes down to.
constexpr double MinShrinkSize = 4.5;

// Names the engine's users bind data to; the program binds these nine.
const std::vector<QString>& standardDatasetNames();

QString bandKindName(BandKind kind);

} // namespace report
