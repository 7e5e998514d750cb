/*
 * Reads a report definition from XML into a Definition and refuses anything it does not know. For
 * a file decoded as UTF-8, read first checks that every byte is valid UTF-8, so a bad byte is
 * reported at its own line and column. It then runs Reader, which walks the elements top-down with
 * QXmlStreamReader: report, page, bands, data blocks, groups and objects. Reader checks every
 * attribute name and value through Attrs and parses each expression to catch syntax errors. Every
 * fault throws Failure, which read turns into a LoadError. Aggregates that name a data band are
 * collected and only checked in validate, after all blocks are known.
 */
#include "report/DefinitionReader.h"

#include "report/Expression.h"
#include "report/TextTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace report {

namespace {

// Thrown by Reader::fail and caught in DefinitionReader::read. pos is where the element started,
// or a character inside a text's content.
struct Failure
{
    SourcePos pos;
    QString message;
};

// An aggregate that names its data band, kept until the whole file is read so that validate can
// look the name up among all blocks.
struct AggregateUse
{
    QString band;
    SourcePos pos;
};

// Longest length a definition may give, in millimetres: five metres of
// receipt paper.
constexpr double MaxLengthMm = 5000.0;

// The length of the UTF-8 sequence that starts at data[i], or 0 when the
// bytes there are not a valid one (overlong forms, surrogates and code
// points past U+10FFFF included).
int utf8SequenceAt(const QByteArray& data, qsizetype i)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(data[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80)
        return 1;
    int length = 0;
    // low and high bound the second byte. E0, ED, F0 and F4 narrow that range to rule out overlong
    // forms, surrogates and code points past U+10FFFF, as the UTF-8 standard sets out.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Continuation bytes 80–BF, C0 and C1 (which could only start overlong forms) and F5 and above
    // all fall to the else branch and give 0.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data is invalid too.
    if (i + length > data.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    // The third and fourth bytes must be plain continuation bytes in 80–BF. For example, E2 82 AC
    // gives length 3, and E2 82 41 gives 0.
    for (int k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

// Whether the file is to be read as UTF-8: no byte-order mark of another
// form, and no other encoding named in the XML declaration.
bool readsAsUtf8(const QByteArray& data)
{
    // UTF-16 and UTF-32, with or without a mark, have a zero byte in the
    // first two of "<?".
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF") ||
        (!data.isEmpty() && data[0] == '\0') || (data.size() > 1 && data[1] == '\0'))
        return false;
    // A UTF-8 mark is skipped, and any declaration must start right after it.
    const qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Without an XML declaration the XML default, UTF-8, applies.
    if (data.mid(start, 5) != "<?xml")
        return true;
    const qsizetype end = data.indexOf("?>", start);
    // A declaration with no closing ?> is left for the XML reader to reject.
    if (end < 0)
        return true;
    static const QRegularExpression encoding(
        QStringLiteral(R"(\bencoding\s*=\s*["']([^"']*)["'])"));
    // The bytes of the declaration are read as Latin-1, which is enough for the ASCII attribute
    // name and value the pattern looks for.
    const QRegularExpressionMatch m =
        encoding.match(QString::fromLatin1(data.mid(start, end - start)));
    if (!m.hasMatch())
        return true;
    // utf-8 or UTF8 in any case counts as UTF-8. Any other name, such as ISO-8859-1, leaves
    // decoding to the XML reader and skips the byte check.
    const QString name = m.captured(1).trimmed();
    return name.compare(u"UTF-8", Qt::CaseInsensitive) == 0 ||
           name.compare(u"UTF8", Qt::CaseInsensitive) == 0;
}

// A byte that is not UTF-8 in a UTF-8 file, with its line and column. The
// XML reader decodes a whole block at once and would report such a byte
// where the block starts (usually just after the XML declaration), so the
// file is checked before it is handed over.
struct BadByte
{
    SourcePos pos;
    unsigned char byte;
};

std::optional<BadByte> firstBadUtf8Byte(const QByteArray& data)
{
    // lineStart is the byte offset where the current line begins; the column of a bad byte is
    // counted from there.
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < data.size();) {
        const int length = utf8SequenceAt(data, i);
        if (length == 0) {
            // Columns count characters as the XML reader does (UTF-16 units).
            const int column =
                int(QString::fromUtf8(data.constData() + lineStart, i - lineStart).size()) + 1;
            return BadByte{{line, column}, static_cast<unsigned char>(data[i])};
        }
        const char c = data[i];
        i += length;
        // An LF, or a CR not followed by LF, ends a line. In CRLF the CR is passed over and the LF
        // then advances the line, so it counts once.
        if (c == '\n' || (c == '\r' && (i >= data.size() || data[i] != '\n'))) {
            ++line;
            lineStart = i;
        }
    }
    return std::nullopt;
}

// run consumes the stream and moves m_def out, so a Reader yields one Definition.
class Reader
{
public:
    Reader(const QByteArray& data, const QString& fileName) : m_xml(data)
    {
        m_def.fileName = fileName;
    }

    Definition run()
    {
        // An empty or malformed document has no start element, and the XML reader's own error is
        // reported.
        if (!m_xml.readNextStartElement())
            xmlFailure();
        if (m_xml.name() != u"report")
            fail(QStringLiteral("kök öğe <report> olmalı, <%1> bulundu").arg(m_xml.name()));
        // Unknown attributes on <report> are faults; version, when given, must be exactly 1.
        Attrs a(*this, {"name", "version"});
        m_def.name = a.text("name");
        if (a.has("version") && a.text("version") != u"1")
            fail(a.pos, QStringLiteral("desteklenmeyen sürüm '%1'").arg(a.text("version")));
        // Only a second <page> is refused here. The single bands are guarded by single, and any
        // number of <data> elements may come in any order among them.
        bool sawPage = false;
        while (m_xml.readNextStartElement()) {
            const QStringView n = m_xml.name();
            if (n == u"page") {
                if (sawPage)
                    fail(QStringLiteral("birden fazla <page> öğesi"));
                sawPage = true;
                readPage();
            } else if (n == u"title") {
                single(m_def.title, BandKind::Title);
            } else if (n == u"pageHeader") {
                single(m_def.pageHeader, BandKind::PageHeader);
            } else if (n == u"summary") {
                single(m_def.summary, BandKind::Summary);
            } else if (n == u"pageFooter") {
                single(m_def.pageFooter, BandKind::PageFooter);
            } else if (n == u"data") {
                readData();
            } else {
                unknownElement();
            }
        }
        // readNextStartElement returns false both at </report> and on an error, so the error flag
        // is checked here.
        if (m_xml.hasError())
            xmlFailure();
        // Nothing may follow the root element.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.hasError())
                xmlFailure();
        }
        // Checks that need the whole definition, such as aggregate band names, run only after
        // every element has been read.
        validate();
        // loaded marks a definition read from a file, as opposed to the empty one readFile returns
        // for a missing file.
        m_def.loaded = true;
        return std::move(m_def);
    }

private:
    // The attributes of the current element, with every name checked
    // against those the element knows.
    class Attrs
    {
    public:
        // Every attribute name must be one of known, and the check runs on construction, so an
        // unknown name fails before any value is read. pos is taken from the reader first, so
        // every later value fault points at this element.
        Attrs(Reader& r, std::initializer_list<const char*> known)
            : pos(r.here()), m_r(r), m_attrs(r.m_xml.attributes())
        {
            for (const auto& attr : m_attrs) {
                bool ok = false;
                for (const char* k : known)
                    ok = ok || attr.name() == QLatin1String(k);
                if (!ok)
                    m_r.fail(pos, QStringLiteral("<%1> öğesinde bilinmeyen nitelik '%2'")
                                      .arg(r.m_xml.name(), attr.name()));
            }
        }

        bool has(const char* name) const { return m_attrs.hasAttribute(QLatin1String(name)); }
        QString text(const char* name, const QString& def = {}) const
        {
            return has(name) ? m_attrs.value(QLatin1String(name)).toString() : def;
        }

        // An unset attribute gives def without a range check. A set value must parse as a finite
        // number with a dot separator and lie within min..max; for example fontSize="0.5" against
        // a minimum of 1 fails.
        double number(const char* name, double def, double min, double max) const
        {
            if (!has(name))
                return def;
            bool ok = false;
            const QString t = text(name).trimmed();
            const double v = t.toDouble(&ok);
            if (!ok || !std::isfinite(v))
                m_r.fail(pos, QStringLiteral("'%1' niteliği sayı olmalı (ondalık ayırıcı nokta): "
                                             "'%2'")
                                  .arg(QLatin1String(name), t));
            if (v < min || v > max)
                m_r.fail(pos, QStringLiteral("'%1' niteliği %2 ile %3 arasında olmalı: '%4'")
                                  .arg(QLatin1String(name))
                                  .arg(min)
                                  .arg(max)
                                  .arg(t));
            return v;
        }

        // Millimetres in the file, micrometres in the model.
        int length(const char* name, int def, double minMm = 0) const
        {
            if (!has(name))
                return def;
            // def is returned unscaled because it is already in micrometres. A set value is
            // limited to minMm..5000 mm before scaling, so x="12.5" becomes 12500 and the result
            // always fits an int.
            return int(std::lround(number(name, 0, minMm, MaxLengthMm) * 1000.0));
        }

        int integer(const char* name, int def, int min, int max) const
        {
            if (!has(name))
                return def;
            bool ok = false;
            const QString t = text(name).trimmed();
            // toInt refuses fractions, so dpi="203.0" fails.
            const int v = t.toInt(&ok);
            if (!ok || v < min || v > max)
                m_r.fail(pos, QStringLiteral("'%1' niteliği %2 ile %3 arası bir tam sayı olmalı: "
                                             "'%4'")
                                  .arg(QLatin1String(name))
                                  .arg(min)
                                  .arg(max)
                                  .arg(t));
            return v;
        }

        // Only the exact lower-case words true and false are taken, after trimming; yes, 1 or True
        // fail.
        bool flag(const char* name, bool def) const
        {
            if (!has(name))
                return def;
            const QString t = text(name).trimmed();
            if (t == u"true")
                return true;
            if (t == u"false")
                return false;
            m_r.fail(pos, QStringLiteral("'%1' niteliği true ya da false olmalı: '%2'")
                              .arg(QLatin1String(name), t));
        }

        // The trimmed value is matched case-sensitively against the option names in order, and the
        // message for no match lists them all. The end of the function is reached only through
        // fail, which never returns.
        template <typename E>
        E choice(const char* name, E def,
                 std::initializer_list<std::pair<const char*, E>> options) const
        {
            if (!has(name))
                return def;
            const QString t = text(name).trimmed();
            QStringList names;
            for (const auto& [k, v] : options) {
                if (t == QLatin1String(k))
                    return v;
                names << QLatin1String(k);
            }
            m_r.fail(pos, QStringLiteral("'%1' niteliği şunlardan biri olmalı: %2 ('%3' bulundu)")
                              .arg(QLatin1String(name), names.join(QStringLiteral(", ")), t));
        }

        QColor color(const char* name, const QColor& def) const
        {
            if (!has(name))
                return def;
            const QString t = text(name).trimmed();
            // QColor::fromString also accepts other forms Qt parses, such as SVG colour names;
            // only an invalid result fails.
            const QColor c = QColor::fromString(t);
            if (!c.isValid())
                m_r.fail(pos, QStringLiteral("'%1' niteliği bir renk olmalı (#rrggbb): '%2'")
                                  .arg(QLatin1String(name), t));
            return c;
        }

        // An expression attribute, checked for syntax.
        QString expression(const char* name, bool aggregatesAllowed) const
        {
            // The text is returned exactly as written, after the syntax check, so a definition can
            // be saved back unchanged. An absent attribute gives an empty text.
            const QString t = text(name);
            m_r.checkExpression(t, pos, aggregatesAllowed);
            return t;
        }

        // Each attribute left out keeps def's value. Objects pass a default FontSpec, whose empty
        // family and size 0 stand for the page's font.
        FontSpec font(const FontSpec& def) const
        {
            FontSpec f = def;
            f.family = text("font", def.family);
            f.size = number("fontSize", def.size, 1, 400);
            f.bold = flag("bold", def.bold);
            f.italic = flag("italic", def.italic);
            f.underline = flag("underline", def.underline);
            return f;
        }

        SourcePos pos;

    private:
        Reader& m_r;
        QXmlStreamAttributes m_attrs;
    };

    // The stream reader's column is made to count from 1 here.
    SourcePos here() const { return {int(m_xml.lineNumber()), int(m_xml.columnNumber()) + 1}; }

    // Without a position, the fault is placed at the reader's current place. Both forms throw
    // Failure, and DefinitionReader::read catches it.
    [[noreturn]] void fail(const QString& message) { fail(here(), message); }
    [[noreturn]] void fail(SourcePos pos, const QString& message) { throw Failure{pos, message}; }
    // Qt's message is used when there is one, otherwise a fixed one.
    [[noreturn]] void xmlFailure()
    {
        QString message = m_xml.errorString();
        if (message.isEmpty())
            message = QStringLiteral("XML okunamadı");
        fail(QStringLiteral("XML hatası: %1").arg(message));
    }
    [[noreturn]] void unknownElement()
    {
        fail(QStringLiteral("burada bilinmeyen öğe <%1>").arg(m_xml.name()));
    }

    // errorPos + 1 shows the failing character counted from 1 within the expression, and pos
    // places the expression's element in the file.
    void checkExpression(const QString& text, SourcePos pos, bool aggregatesAllowed)
    {
        QString error;
        int errorPos = -1;
        Expression e = Expression::parse(text, &error, &errorPos);
        if (!error.isEmpty())
            fail(pos, QStringLiteral("ifade hatası: %1 (ifadenin %2. karakteri): %3")
                          .arg(error)
                          .arg(errorPos + 1)
                          .arg(text));
        noteAggregates(e, pos, aggregatesAllowed);
    }

    // Walks every node of the expression. Aggregates are refused where not allowed, such as in
    // group keys, copies and a row band's visibility. Those that name a band are recorded for
    // validate; those without a band name pass with no further check.
    void noteAggregates(Expression& e, SourcePos pos, bool allowed)
    {
        e.visit([&](Expression::Node& n) {
            if (n.kind != Expression::Node::Kind::Aggregate)
                return;
            if (!allowed)
                fail(pos, QStringLiteral("burada toplam işlevi (%1) kullanılamaz").arg(n.name));
            if (!n.band.isEmpty())
                m_aggregates.push_back({n.band, pos});
        });
    }

    // Guards the title, page header, summary and page footer, each of which may appear at most
    // once.
    void single(std::optional<Band>& slot, BandKind kind)
    {
        if (slot)
            fail(QStringLiteral("birden fazla <%1> öğesi").arg(m_xml.name()));
        slot = readBand(kind);
    }

    void readPage()
    {
        Attrs a(*this, {"size", "orientation", "width", "height", "left", "top", "right", "bottom",
                        "margins", "font", "fontSize", "bold", "italic", "underline"});
        PageSetup& p = m_def.page;
        const QString paper = a.text("size").trimmed();
        struct Paper
        {
            const char* name;
            int w;
            int h;
        };
        // Sizes are in micrometres, width first, in portrait.
        static const Paper papers[] = {{"A3", 297000, 420000},
                                       {"A4", 210000, 297000},
                                       {"A5", 148000, 210000},
                                       {"A6", 105000, 148000},
                                       {"Letter", 215900, 279400}};
        // The size name is matched case-insensitively and sets width and height before the
        // explicit attributes are read, so size="A4" width="200" gives 200 by 297 mm.
        if (!paper.isEmpty()) {
            bool found = false;
            for (const Paper& pp : papers) {
                if (paper.compare(QLatin1String(pp.name), Qt::CaseInsensitive) == 0) {
                    p.width = pp.w;
                    p.height = pp.h;
                    found = true;
                }
            }
            if (!found)
                fail(a.pos, QStringLiteral("bilinmeyen kağıt boyu '%1' (A3, A4, A5, A6, Letter)")
                                .arg(paper));
        }
        p.width = a.length("width", p.width, 10);
        // height="auto" makes a roll page. p.height keeps its earlier value, and the margin check
        // below skips the height.
        if (a.text("height").trimmed() == u"auto") {
            p.roll = true;
        } else {
            p.height = a.length("height", p.height, 10);
        }
        // orientation is 0 when absent. The sides are swapped only when they disagree with it, so
        // A4 with landscape becomes 297 by 210 mm and A4 with portrait stays as it is.
        const auto orientation =
            a.choice<int>("orientation", 0, {{"portrait", 1}, {"landscape", 2}});
        if ((orientation == 2 && p.width < p.height) || (orientation == 1 && p.width > p.height))
            std::swap(p.width, p.height);
        // margins sets all four sides first, and left, top, right and bottom then override single
        // sides whatever their order in the file.
        const int margins = a.length("margins", -1);
        if (margins >= 0)
            p.left = p.top = p.right = p.bottom = margins;
        p.left = a.length("left", p.left);
        p.top = a.length("top", p.top);
        p.right = a.length("right", p.right);
        p.bottom = a.length("bottom", p.bottom);
        p.font.family = a.text("font", p.font.family);
        p.font.size = a.number("fontSize", p.font.size, 1, 400);
        // The style flags default to false, not to the page font's earlier values.
        p.font.bold = a.flag("bold", false);
        p.font.italic = a.flag("italic", false);
        p.font.underline = a.flag("underline", false);
        // For example, a 58 mm roll with 30 mm left and right margins fails, because 60000 >=
        // 58000.
        if (p.left + p.right >= p.width)
            fail(a.pos, QStringLiteral("sol ve sağ kenar boşlukları sayfa genişliğini aşıyor"));
        if (!p.roll && p.top + p.bottom >= p.height)
            fail(a.pos, QStringLiteral("üst ve alt kenar boşlukları sayfa yüksekliğini aşıyor"));

        // The only child <page> accepts is a single <labels>.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"labels")
                unknownElement();
            if (p.labels)
                fail(QStringLiteral("birden fazla <labels> öğesi"));
            Attrs l(*this, {"columns", "rows", "width", "height", "columnPitch", "rowPitch",
                            "start", "order"});
            LabelGrid g;
            g.columns = l.integer("columns", 1, 1, 100);
            g.rows = l.integer("rows", 1, 1, 200);
            if (!l.has("width") || !l.has("height"))
                fail(l.pos, QStringLiteral("<labels> için width ve height gerekli"));
            g.width = l.length("width", 0, 1);
            g.height = l.length("height", 0, 1);
            // Pitches default to the label size, which leaves no gap between labels.
            g.columnPitch = l.length("columnPitch", g.width, 1);
            g.rowPitch = l.length("rowPitch", g.height, 1);
            // start must name a cell of the grid: 3 columns by 8 rows allows 1 to 24.
            g.startCell = l.integer("start", 1, 1, g.columns * g.rows);
            g.acrossFirst = l.choice<bool>("order", true, {{"across", true}, {"down", false}});
            if (p.roll)
                fail(l.pos, QStringLiteral("etiketler rulo (height=\"auto\") sayfada olamaz"));
            // The far edges of the grid may pass the page by up to 500 micrometres. For example,
            // on A4 with a 10 mm left margin, 3 columns of 63 mm at a 63 mm pitch end at 10 + 126
            // + 63 = 199 mm, which fits.
            if (p.left + (g.columns - 1) * g.columnPitch + g.width > p.width + 500 ||
                p.top + (g.rows - 1) * g.rowPitch + g.height > p.height + 500)
                fail(l.pos, QStringLiteral("etiket ızgarası sayfaya sığmıyor"));
            p.labels = g;
            // Moves to </labels>, so the next readNextStartElement looks at the next child of
            // <page>.
            m_xml.skipCurrentElement();
        }
    }

    // The allowed attributes depend on the kind: firstPage only on a page header or footer, repeat
    // only on a data header.
    Band readBand(BandKind kind)
    {
        const bool pageBand = kind == BandKind::PageHeader || kind == BandKind::PageFooter;
        const bool dataHeader = kind == BandKind::DataHeader;
        std::initializer_list<const char*> known = {"height", "visible"};
        std::initializer_list<const char*> pageKnown = {"height", "visible", "firstPage"};
        std::initializer_list<const char*> headerKnown = {"height", "visible", "repeat"};
        Attrs a(*this, pageBand ? pageKnown : (dataHeader ? headerKnown : known));
        Band b;
        b.kind = kind;
        b.pos = a.pos;
        b.height = a.length("height", 0);
        // The row band's visibility decides which rows the aggregates count,
        // so it cannot itself use an aggregate.
        b.visible = a.expression("visible", kind != BandKind::DataRow);
        if (pageBand)
            b.onFirstPage = a.flag("firstPage", true);
        if (dataHeader)
            b.repeat = a.flag("repeat", false);
        // Every child element is an object; readObject fails on unknown names.
        while (m_xml.readNextStartElement())
            b.objects.push_back(readObject());
        return b;
    }

    // The element name picks the kind and its own attribute list. Each branch fills only the
    // fields that kind uses and leaves the rest at ReportObject's defaults.
    ReportObject readObject()
    {
        const QStringView n = m_xml.name();
        ReportObject o;
        if (n == u"text") {
            Attrs a(*this,
                    {"x",         "y",       "w",      "h",     "visible",   "align", "valign",
                     "wrap",      "stretch", "format", "font",  "fontSize",  "bold",  "italic",
                     "underline", "color",   "fill",   "frame", "lineWidth", "shrink"});
            o.kind = ObjectKind::Text;
            box(a, o);
            o.align = a.choice<HAlign>(
                "align", HAlign::Left,
                {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
            o.valign = a.choice<VAlign>(
                "valign", VAlign::Top,
                {{"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}});
            o.wrap = a.flag("wrap", false);
            o.shrink = a.flag("shrink", false);
            o.stretch = a.choice<Stretch>(
                "stretch", Stretch::None,
                {{"none", Stretch::None}, {"text", Stretch::Text}, {"band", Stretch::Band}});
            o.format = a.text("format");
            o.font = a.font(FontSpec{});
            o.color = a.color("color", Qt::black);
            o.fill = a.color("fill", QColor());
            o.lineWidth = a.length("lineWidth", o.lineWidth);
            o.frame = frame(a);
            // textPos is where the element's content starts; errors inside the text are placed
            // relative to it.
            const SourcePos textPos = here();
            // ErrorOnUnexpectedElement makes a child element inside <text> an XML error instead of
            // skipping it.
            o.text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (m_xml.hasError())
                xmlFailure();
            TextTemplate t;
            QString error;
            int errorPos = -1;
            // errorPos is an offset within the whole text, and offsetPos turns it into a line and
            // column in the file.
            if (!t.parse(o.text, &error, &errorPos))
                fail(offsetPos(textPos, o.text, errorPos),
                     QStringLiteral("metindeki ifadede hata: %1").arg(error));
            // Each [expression] segment of the text is checked for band names; aggregates are
            // allowed in the text of every band.
            for (auto& s : t.segments())
                noteAggregates(s.expression, textPos, true);
            // Returns at once because readElementText has already consumed the end tag. Running
            // the skipCurrentElement below would skip the rest of the enclosing band.
            return o;
        }
        if (n == u"line") {
            Attrs a(*this, {"x1", "y1", "x2", "y2", "visible", "lineWidth", "color", "stretch"});
            o.kind = ObjectKind::Line;
            o.pos = a.pos;
            // A line stores its start point and a signed extent: x1=10 x2=4 gives x=10000 and
            // w=-6000. Coordinates may go down to -5000 mm, and a missing x2 or y2 defaults to the
            // start, which gives an extent of 0.
            const int x1 = a.length("x1", 0, -MaxLengthMm);
            const int y1 = a.length("y1", 0, -MaxLengthMm);
            o.x = x1;
            o.y = y1;
            o.w = a.length("x2", x1, -MaxLengthMm) - x1;
            o.h = a.length("y2", y1, -MaxLengthMm) - y1;
            o.visible = a.expression("visible", true);
            o.lineWidth = a.length("lineWidth", o.lineWidth);
            o.color = a.color("color", Qt::black);
            // Lines and rectangles accept only none and band; stretch="text" is refused for them.
            o.stretch = a.choice<Stretch>("stretch", Stretch::None,
                                          {{"none", Stretch::None}, {"band", Stretch::Band}});
        } else if (n == u"rect") {
            Attrs a(*this,
                    {"x", "y", "w", "h", "visible", "lineWidth", "color", "fill", "stretch"});
            o.kind = ObjectKind::Rect;
            box(a, o);
            o.lineWidth = a.length("lineWidth", o.lineWidth);
            o.color = a.color("color", Qt::black);
            o.fill = a.color("fill", QColor());
            o.stretch = a.choice<Stretch>("stretch", Stretch::None,
                                          {{"none", Stretch::None}, {"band", Stretch::Band}});
        } else if (n == u"picture") {
            Attrs a(*this, {"x", "y", "w", "h", "visible", "source", "file", "keepAspect"});
            o.kind = ObjectKind::Picture;
            box(a, o);
            o.source = a.expression("source", true);
            o.file = a.text("file");
            o.keepAspect = a.flag("keepAspect", true);
            // A picture needs an expression or a file; text of only whitespace counts as absent.
            if (o.source.trimmed().isEmpty() && o.file.trimmed().isEmpty())
                fail(a.pos, QStringLiteral("<picture> için source ya da file gerekli"));
        } else if (n == u"barcode") {
            Attrs a(*this, {"x", "y", "w", "h", "visible", "type", "data", "text", "module", "dpi",
                            "align", "fontSize", "font", "bold", "italic", "underline"});
            o.kind = ObjectKind::Barcode;
            box(a, o);
            o.barcode = a.choice<BarcodeType>("type", BarcodeType::Ean13,
                                              {{"ean13", BarcodeType::Ean13},
                                               {"ean8", BarcodeType::Ean8},
                                               {"code128", BarcodeType::Code128},
                                               {"auto", BarcodeType::Auto}});
            // data is required here, while the expression check itself would take an empty text.
            if (!a.has("data"))
                fail(a.pos, QStringLiteral("<barcode> için data gerekli"));
            o.source = a.expression("data", true);
            o.showText = a.flag("text", true);
            // 0 in the model means as wide as the object allows.
            o.module = a.length("module", 0);
            o.dpi = a.integer("dpi", 203, 72, 2400);
            o.align = a.choice<HAlign>(
                "align", HAlign::Left,
                {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
            o.font = a.font(FontSpec{});
        } else {
            unknownElement();
        }
        // Moves past the end tag of a line, rect, picture or barcode.
        m_xml.skipCurrentElement();
        return o;
    }

    // The shared box attributes: position and size in micrometres, plus the visible expression,
    // where aggregates are allowed.
    void box(const Attrs& a, ReportObject& o)
    {
        o.pos = a.pos;
        o.x = a.length("x", 0);
        o.y = a.length("y", 0);
        o.w = a.length("w", 0);
        o.h = a.length("h", 0);
        o.visible = a.expression("visible", true);
    }

    // Letters may come in any order and may repeat, and matching is case-sensitive. frame="tb"
    // gives FrameTop|FrameBottom = 10, and "ll" is just the left side.
    int frame(const Attrs& a)
    {
        const QString t = a.text("frame").trimmed();
        if (t.isEmpty() || t == u"none")
            return 0;
        if (t == u"all")
            return FrameAll;
        int sides = 0;
        for (const QChar c : t) {
            if (c == u'l')
                sides |= FrameLeft;
            else if (c == u't')
                sides |= FrameTop;
            else if (c == u'r')
                sides |= FrameRight;
            else if (c == u'b')
                sides |= FrameBottom;
            else
                fail(a.pos, QStringLiteral("'frame' niteliği all, none ya da l, t, r, b "
                                           "harflerinden oluşmalı: '%1'")
                                .arg(t));
        }
        return sides;
    }

    // The place of character `offset` of a text that starts at `start`.
    static SourcePos offsetPos(SourcePos start, const QString& text, int offset)
    {
        // A newline moves to column 1 of the next line and any other character moves one column
        // on; an offset past the text stops at its end. For example, start 5:10, text "a\nbc" and
        // offset 3 give 6:2.
        SourcePos p = start;
        for (int i = 0; i < offset && i < text.size(); ++i) {
            if (text[i] == u'\n') {
                ++p.line;
                p.column = 1;
            } else {
                ++p.column;
            }
        }
        return p;
    }

    // Reads one <data> block. Its header, groups, single row and footer must come in that order,
    // and the block's name must differ from every earlier block's.
    void readData()
    {
        Attrs a(*this, {"name", "dataset", "copies", "printIfEmpty"});
        DataBlock d;
        d.pos = a.pos;
        d.dataset = a.text("dataset").trimmed();
        if (d.dataset.isEmpty())
            fail(a.pos, QStringLiteral("<data> için dataset gerekli"));
        // name defaults to the dataset, so two blocks over the same dataset must be given
        // different names.
        d.name = a.text("name", d.dataset).trimmed();
        // copies is worked out per row before anything prints, so aggregates are refused in it.
        d.copies = a.expression("copies", false);
        d.printIfEmpty = a.flag("printIfEmpty", false);
        bool sawRow = false;
        while (m_xml.readNextStartElement()) {
            const QStringView n = m_xml.name();
            if (n == u"header") {
                if (d.header)
                    fail(QStringLiteral("birden fazla <header> öğesi"));
                // A header must come before any group and before the row.
                if (sawRow || !d.groups.empty())
                    fail(QStringLiteral("<header> gruplardan ve <row> öğesinden önce gelmeli"));
                d.header = readBand(BandKind::DataHeader);
            } else if (n == u"group") {
                if (sawRow)
                    fail(QStringLiteral("<group> öğeleri <row> öğesinden önce gelmeli"));
                d.groups.push_back(readGroup());
            } else if (n == u"row") {
                if (sawRow)
                    fail(QStringLiteral("birden fazla <row> öğesi"));
                sawRow = true;
                d.row = readBand(BandKind::DataRow);
            } else if (n == u"footer") {
                if (d.footer)
                    fail(QStringLiteral("birden fazla <footer> öğesi"));
                if (!sawRow)
                    fail(QStringLiteral("<footer> öğesi <row> öğesinden sonra gelmeli"));
                d.footer = readBand(BandKind::DataFooter);
            } else {
                unknownElement();
            }
        }
        if (!sawRow)
            fail(QStringLiteral("<data> içinde <row> öğesi yok"));
        // Names must be unique case-insensitively, matching how validate looks up aggregate bands.
        for (const DataBlock& other : m_def.blocks)
            if (other.name.compare(d.name, Qt::CaseInsensitive) == 0)
                fail(d.pos, QStringLiteral("'%1' adlı ikinci bir <data> öğesi; name ile ayrı ad "
                                           "verin")
                                .arg(d.name));
        m_def.blocks.push_back(std::move(d));
    }

    Group readGroup()
    {
        Attrs a(*this, {"by", "repeatHeader", "newPage"});
        Group g;
        g.pos = a.pos;
        // by must not be blank. It is then parsed like any expression, with aggregates refused.
        if (a.text("by").trimmed().isEmpty())
            fail(a.pos, QStringLiteral("<group> için by gerekli"));
        g.by = a.expression("by", false);
        g.repeatHeader = a.flag("repeatHeader", false);
        g.newPage = a.flag("newPage", false);
        while (m_xml.readNextStartElement()) {
            const QStringView n = m_xml.name();
            if (n == u"header") {
                if (g.header)
                    fail(QStringLiteral("birden fazla <header> öğesi"));
                g.header = readBand(BandKind::GroupHeader);
            } else if (n == u"footer") {
                if (g.footer)
                    fail(QStringLiteral("birden fazla <footer> öğesi"));
                g.footer = readBand(BandKind::GroupFooter);
            } else {
                unknownElement();
            }
        }
        return g;
    }

    // Aggregate band names are compared case-insensitively with block names; the first unknown
    // name fails at the place of the expression that used it.
    void validate()
    {
        for (const AggregateUse& use : m_aggregates) {
            bool found = false;
            for (const DataBlock& d : m_def.blocks)
                found = found || d.name.compare(use.band, Qt::CaseInsensitive) == 0;
            if (!found)
                fail(
                    use.pos,
                    QStringLiteral("'%1' adlı bir veri bandı (<data name=...>) yok").arg(use.band));
        }
        // A label page allows only data blocks with their row band. A title, page header, summary,
        // page footer, data header, data footer or group fails at its own position.
        if (m_def.page.labels) {
            auto refuse = [&](const std::optional<Band>& b) {
                if (b)
                    fail(b->pos, QStringLiteral("etiket sayfasında <%1> kullanılamaz; yalnız "
                                                "<data> ve <row>")
                                     .arg(bandKindName(b->kind)));
            };
            refuse(m_def.title);
            refuse(m_def.pageHeader);
            refuse(m_def.summary);
            refuse(m_def.pageFooter);
            for (const DataBlock& d : m_def.blocks) {
                refuse(d.header);
                refuse(d.footer);
                if (!d.groups.empty())
                    fail(d.groups.front().pos,
                         QStringLiteral("etiket sayfasında <group> kullanılamaz"));
            }
        }
    }

    QXmlStreamReader m_xml;
    Definition m_def;
    std::vector<AggregateUse> m_aggregates;
};

} // namespace

// Only the file's bare name is shown. A line of 0 or less means there is no position, as for a
// file that could not be opened.
QString LoadError::toString() const
{
    const QString name = QFileInfo(file).fileName();
    if (line <= 0)
        return QStringLiteral("%1: %2").arg(name, message);
    return QStringLiteral("%1: satır %2, sütun %3: %4")
        .arg(name)
        .arg(line)
        .arg(column)
        .arg(message);
}

// A missing file is not an error. It gives an empty Definition with loaded false, which lays out
// as no pages, and folder is set so that relative picture files still resolve.
std::optional<Definition> DefinitionReader::readFile(const QString& path, LoadError* error)
{
    QFile file(path);
    if (!file.exists()) {
        Definition empty;
        empty.fileName = path;
        empty.folder = QFileInfo(path).absolutePath();
        return empty;
    }
    // An existing file that cannot be opened gives no definition and a LoadError with no position.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = LoadError{path, 0, 0,
                               QStringLiteral("dosya açılamadı: %1").arg(file.errorString())};
        return std::nullopt;
    }
    auto def = read(file, path, error);
    if (def)
        def->folder = QFileInfo(path).absolutePath();
    return def;
}

std::optional<Definition> DefinitionReader::read(QIODevice& device, const QString& fileName,
                                                 LoadError* error)
{
    // The whole device is read and parsed from memory.
    return read(device.readAll(), fileName, error);
}

std::optional<Definition> DefinitionReader::read(const QByteArray& data, const QString& fileName,
                                                 LoadError* error)
{
    // The byte check runs only for data that will be decoded as UTF-8; other encodings are left to
    // the XML reader.
    if (readsAsUtf8(data)) {
        if (const auto bad = firstBadUtf8Byte(data)) {
            // The byte is shown as two upper-case hex digits; a stray E7 from a Latin-encoded file
            // shows as 0xE7.
            if (error)
                *error = LoadError{
                    fileName, bad->pos.line, bad->pos.column,
                    QStringLiteral("XML hatası: geçersiz UTF-8 baytı 0x%1; dosya UTF-8 olarak "
                                   "kaydedilmeli")
                        .arg(QString::number(bad->byte, 16).toUpper().rightJustified(2, u'0'))};
            return std::nullopt;
        }
    }
    // Reader reports faults only by throwing Failure. Each one is caught here and turned into a
    // LoadError, and the result is then nullopt.
    try {
        Reader r(data, fileName);
        return r.run();
    } catch (const Failure& f) {
        if (error)
            *error = LoadError{fileName, f.pos.line, f.pos.column, f.message};
        return std::nullopt;
    }
}

} // namespace report
