/*
 * Turns a report Definition into indented XML with QXmlStreamWriter and can save that XML to a
 * file. The local Writer class walks the definition in a fixed order: page setup, title, page
 * header, each data block, summary and page footer. It opens one element per part and closes it
 * after that part's children. Lengths kept as integer micrometres are written as millimetre
 * strings. Many attributes are left out when they hold their default, so a missing attribute has
 * to be read back as that default. write builds the bytes in memory, and writeFile hands them to a
 * QSaveFile.
 */
#include "report/DefinitionWriter.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

namespace report {

namespace {

// Gives the attribute word for each barcode type; Auto and any value not listed in the switch
// reach the final return and give "auto".
QString barcodeTypeName(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Ean13:
        return QStringLiteral("ean13");
    case BarcodeType::Ean8:
        return QStringLiteral("ean8");
    case BarcodeType::Code128:
        return QStringLiteral("code128");
    case BarcodeType::Auto:
        break;
    }
    return QStringLiteral("auto");
}

} // namespace

namespace {

// Formats with three decimals, then strips trailing zeros and a bare point: 12500 gives "12.500"
// then "12.5"; 20000 gives "20.000", "20." and then "20"; 0 ends as "0".
QString mm(int micrometres)
{
    QString s = QString::number(micrometres / 1000.0, 'f', 3);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// Writes "#rrggbb", so any alpha in the colour is not kept.
QString color(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

class Writer
{
public:
    // The writer appends to the caller's byte array, which must outlive it; each nested element is
    // indented by two spaces.
    explicit Writer(QByteArray* out) : m_xml(out)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(2);
    }

    // The name attribute is dropped when empty, and each optional band that is absent writes no
    // element at all.
    void run(const Definition& d)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("report"));
        if (!d.name.isEmpty())
            m_xml.writeAttribute(QStringLiteral("name"), d.name);
        page(d.page);
        band(QStringLiteral("title"), d.title);
        band(QStringLiteral("pageHeader"), d.pageHeader);
        for (const DataBlock& b : d.blocks)
            block(b);
        band(QStringLiteral("summary"), d.summary);
        band(QStringLiteral("pageFooter"), d.pageFooter);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    void attr(const char* name, const QString& value)
    {
        m_xml.writeAttribute(QLatin1String(name), value);
    }
    void length(const char* name, int value) { attr(name, mm(value)); }
    // Writes only a value that differs from the given default: a bold font writes bold="true",
    // while a page band hidden on the first page writes firstPage="false".
    void flag(const char* name, bool value, bool def)
    {
        if (value != def)
            attr(name, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // An empty string writes nothing, so an empty value and a missing attribute look the same in
    // the output.
    void text(const char* name, const QString& value)
    {
        if (!value.isEmpty())
            attr(name, value);
    }

    void font(const FontSpec& f)
    {
        text("font", f.family);
        // Unlike the page font in page(), an object's font size is written only when it is
        // positive.
        if (f.size > 0)
            attr("fontSize", QString::number(f.size));
        flag("bold", f.bold, false);
        flag("italic", f.italic, false);
        flag("underline", f.underline, false);
    }

    void page(const PageSetup& p)
    {
        m_xml.writeStartElement(QStringLiteral("page"));
        length("width", p.width);
        // Roll paper writes height="auto" in place of a length, whatever the height field holds.
        if (p.roll)
            attr("height", QStringLiteral("auto"));
        else
            length("height", p.height);
        length("left", p.left);
        length("top", p.top);
        length("right", p.right);
        length("bottom", p.bottom);
        text("font", p.font.family);
        attr("fontSize", QString::number(p.font.size));
        flag("bold", p.font.bold, false);
        flag("italic", p.font.italic, false);
        flag("underline", p.font.underline, false);
        // The labels child is written only when a label grid is set; start is left out at its
        // default of 1, and order="down" appears only when cells do not run across first.
        if (p.labels) {
            const LabelGrid& g = *p.labels;
            m_xml.writeStartElement(QStringLiteral("labels"));
            attr("columns", QString::number(g.columns));
            attr("rows", QString::number(g.rows));
            length("width", g.width);
            length("height", g.height);
            length("columnPitch", g.columnPitch);
            length("rowPitch", g.rowPitch);
            if (g.startCell != 1)
                attr("start", QString::number(g.startCell));
            if (!g.acrossFirst)
                attr("order", QStringLiteral("down"));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void band(const QString& element, const std::optional<Band>& b)
    {
        if (b)
            band(element, *b);
    }

    // firstPage is written only for page header and footer bands, and repeat only for data
    // headers; other band kinds never carry these attributes, even when the fields are set.
    void band(const QString& element, const Band& b)
    {
        m_xml.writeStartElement(element);
        length("height", b.height);
        text("visible", b.visible);
        if (b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter)
            flag("firstPage", b.onFirstPage, true);
        if (b.kind == BandKind::DataHeader)
            flag("repeat", b.repeat, false);
        for (const ReportObject& o : b.objects)
            object(o);
        m_xml.writeEndElement();
    }

    void block(const DataBlock& d)
    {
        m_xml.writeStartElement(QStringLiteral("data"));
        // The name is written only when it differs from the dataset, so a block named after its
        // dataset keeps just the dataset attribute.
        if (d.name != d.dataset)
            attr("name", d.name);
        attr("dataset", d.dataset);
        text("copies", d.copies);
        flag("printIfEmpty", d.printIfEmpty, false);
        band(QStringLiteral("header"), d.header);
        // Each group wraps its own header and footer bands, written between the block header and
        // the row band.
        for (const Group& g : d.groups) {
            m_xml.writeStartElement(QStringLiteral("group"));
            attr("by", g.by);
            flag("repeatHeader", g.repeatHeader, false);
            flag("newPage", g.newPage, false);
            band(QStringLiteral("header"), g.header);
            band(QStringLiteral("footer"), g.footer);
            m_xml.writeEndElement();
        }
        band(QStringLiteral("row"), d.row);
        band(QStringLiteral("footer"), d.footer);
        m_xml.writeEndElement();
    }

    void box(const ReportObject& o)
    {
        length("x", o.x);
        length("y", o.y);
        length("w", o.w);
        length("h", o.h);
    }

    void stretch(Stretch s)
    {
        if (s == Stretch::Text)
            attr("stretch", QStringLiteral("text"));
        else if (s == Stretch::Band)
            attr("stretch", QStringLiteral("band"));
    }

    void halign(HAlign a)
    {
        if (a == HAlign::Center)
            attr("align", QStringLiteral("center"));
        else if (a == HAlign::Right)
            attr("align", QStringLiteral("right"));
    }

    void object(const ReportObject& o)
    {
        // Text returns early because it writes its visible attribute and its body text before
        // closing; every other kind breaks to the shared tail, which writes visible and closes the
        // element.
        switch (o.kind) {
        case ObjectKind::Text: {
            m_xml.writeStartElement(QStringLiteral("text"));
            box(o);
            halign(o.align);
            if (o.valign == VAlign::Center)
                attr("valign", QStringLiteral("center"));
            else if (o.valign == VAlign::Bottom)
                attr("valign", QStringLiteral("bottom"));
            flag("wrap", o.wrap, false);
            flag("shrink", o.shrink, false);
            stretch(o.stretch);
            text("format", o.format);
            font(o.font);
            if (o.color != QColor(Qt::black))
                attr("color", color(o.color));
            if (o.fill.isValid())
                attr("fill", color(o.fill));
            // A full frame writes "all"; a partial frame lists its sides in the order l, t, r, b,
            // so left plus bottom gives "lb"; no frame writes nothing.
            if (o.frame == FrameAll) {
                attr("frame", QStringLiteral("all"));
            } else if (o.frame) {
                QString sides;
                if (o.frame & FrameLeft)
                    sides += u'l';
                if (o.frame & FrameTop)
                    sides += u't';
                if (o.frame & FrameRight)
                    sides += u'r';
                if (o.frame & FrameBottom)
                    sides += u'b';
                attr("frame", sides);
            }
            // The line width is kept only for framed text; 200 micrometres, which mm() writes as
            // "0.2", is left out as the default.
            if (o.frame && o.lineWidth != 200)
                length("lineWidth", o.lineWidth);
            text("visible", o.visible);
            // The object's text goes into the element body; QXmlStreamWriter escapes any markup
            // characters in it.
            m_xml.writeCharacters(o.text);
            m_xml.writeEndElement();
            return;
        }
        case ObjectKind::Line:
            m_xml.writeStartElement(QStringLiteral("line"));
            // A line is stored as a box but written as two end points: x=10000 and w=50000 give
            // x1="10" and x2="60".
            length("x1", o.x);
            length("y1", o.y);
            length("x2", o.x + o.w);
            length("y2", o.y + o.h);
            if (o.lineWidth != 200)
                length("lineWidth", o.lineWidth);
            if (o.color != QColor(Qt::black))
                attr("color", color(o.color));
            stretch(o.stretch);
            break;
        case ObjectKind::Rect:
            m_xml.writeStartElement(QStringLiteral("rect"));
            box(o);
            if (o.lineWidth != 200)
                length("lineWidth", o.lineWidth);
            if (o.color != QColor(Qt::black))
                attr("color", color(o.color));
            if (o.fill.isValid())
                attr("fill", color(o.fill));
            stretch(o.stretch);
            break;
        case ObjectKind::Picture:
            m_xml.writeStartElement(QStringLiteral("picture"));
            box(o);
            text("source", o.source);
            text("file", o.file);
            flag("keepAspect", o.keepAspect, true);
            break;
        case ObjectKind::Barcode:
            m_xml.writeStartElement(QStringLiteral("barcode"));
            box(o);
            // The type and data are always written, even when the data is empty; module is written
            // only when positive, and dpi only when it is not 203.
            attr("type", barcodeTypeName(o.barcode));
            attr("data", o.source);
            flag("text", o.showText, true);
            if (o.module > 0)
                length("module", o.module);
            if (o.dpi != 203)
                attr("dpi", QString::number(o.dpi));
            halign(o.align);
            font(o.font);
            break;
        }
        text("visible", o.visible);
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

} // namespace

// The whole document is built in memory, so the output can be used without touching the disk.
QByteArray DefinitionWriter::write(const Definition& definition)
{
    QByteArray out;
    Writer w(&out);
    w.run(definition);
    return out;
}

bool DefinitionWriter::writeFile(const Definition& definition, const QString& path, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only when commit succeeds, so a
    // failed save leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // error may be null; when it is set, it gets the path and the system's reason.
        if (error)
            *error = QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString());
        return false;
    }
    file.write(write(definition));
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace report
