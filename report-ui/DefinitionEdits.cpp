/*
 * Functions that build and change report::Definition values in place; the designer calls them
 * inside DesignDocument::change edits made on a copy. validate is the gate: it round-trips a
 * result through the writer and reader. Band and object references are positional, so removing
 * blocks, groups or objects shifts later indexes, and removeObjects and moveObjects order their
 * work around that. Sizes and positions are in micrometres, with Mm one millimetre.
 */
#include "report-ui/DefinitionEdits.h"

#include "report/DefinitionReader.h"
#include "report/DefinitionWriter.h"
#include "report/TextMeasurer.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace report_ui {

namespace {

constexpr int Mm = 1000;

report::Band band(report::BandKind kind, int height)
{
    report::Band b;
    b.kind = kind;
    b.height = height;
    return b;
}

// Block names compare without case, and a taken name gets _2, _3 and so on: with "Fr_Rapor" and
// "fr_rapor_2" taken, the result is "Fr_Rapor_3".
QString uniqueBlockName(const report::Definition& d, const QString& dataset)
{
    auto taken = [&](const QString& name) {
        return std::any_of(d.blocks.begin(), d.blocks.end(), [&](const report::DataBlock& b) {
            return b.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    if (!taken(dataset))
        return dataset;
    for (int i = 2;; ++i) {
        const QString name = QStringLiteral("%1_%2").arg(dataset).arg(i);
        if (!taken(name))
            return name;
    }
}

} // namespace

report::Definition DefinitionEdits::newDefinition(const QString& name)
{
    report::Definition d;
    d.loaded = true;
    d.name = name;
    d.page.width = 210 * Mm;
    d.page.height = 297 * Mm;
    d.page.left = d.page.top = d.page.right = d.page.bottom = 10 * Mm;
    return d;
}

report::ReportObject DefinitionEdits::newObject(report::ObjectKind kind, int x, int y)
{
    report::ReportObject o;
    o.kind = kind;
    o.x = x;
    o.y = y;
    switch (kind) {
    case report::ObjectKind::Text:
        o.w = 30 * Mm;
        o.h = 5 * Mm;
        o.text = QStringLiteral("Metin");
        break;
    case report::ObjectKind::Line:
        o.w = 30 * Mm;
        o.h = 0;
        break;
    case report::ObjectKind::Rect:
        o.w = 30 * Mm;
        o.h = 10 * Mm;
        break;
    case report::ObjectKind::Picture:
        o.w = 20 * Mm;
        o.h = 20 * Mm;
        break;
    case report::ObjectKind::Barcode:
        o.w = 40 * Mm;
        o.h = 15 * Mm;
        o.barcode = report::BarcodeType::Code128;
        o.source = QStringLiteral("'12345678'");
        break;
    }
    return o;
}

report::ReportObject DefinitionEdits::fieldObject(const report::Definition& definition,
                                                  const QString& expression, int x, int y)
{
    report::ReportObject o = newObject(report::ObjectKind::Text, x, y);
    o.text = u'[' + expression + u']';
    // One line of the page's font, rounded up to half a millimetre.
    report::TextMeasurer measurer;
    const double line = measurer.lineHeight(definition.page.font);
    // Adds 0.2 mm to the page font's line height, rounds up to a 0.5 mm step and never goes below
    // 1 mm. A 4100 line gives ceil(4300 / 500) = 9, so 4500; a 300 line gives 500, raised to 1000.
    o.h = std::max(Mm, int(std::ceil((line + 200) / 500.0)) * 500);
    return o;
}

QString DefinitionEdits::fieldExpression(const QString& dataset, const QString& column)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Plain identifiers are joined as they are. Any other name is quoted with its double quotes
    // doubled, so A"B becomes dataset."A""B".
    if (identifier.match(column).hasMatch())
        return dataset + u'.' + column;
    QString quoted = column;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return dataset + QStringLiteral(".\"") + quoted + u'"';
}

std::optional<BandRef> DefinitionEdits::addBand(report::Definition& d, BandSlot slot, int block,
                                                const QString& dataset, const QString& groupBy,
                                                QString* error)
{
    auto fail = [&](const QString& message) -> std::optional<BandRef> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const bool labels = d.page.labels.has_value();
    // This check comes before any slot is handled, so a label page refuses every band except data
    // rows.
    if (labels && slot != BandSlot::DataRow)
        return fail(QStringLiteral("Etiket sayfasında yalnızca veri bandı olabilir."));
    // Adds one of the four report-level bands, and refuses if the definition already has it.
    auto single = [&](std::optional<report::Band>& place, report::BandKind kind, int height,
                      BandSlot s) -> std::optional<BandRef> {
        if (place)
            return fail(QStringLiteral("Raporda bu band zaten var."));
        place = band(kind, height);
        return BandRef{s};
    };
    switch (slot) {
    case BandSlot::Title:
        return single(d.title, report::BandKind::Title, 10 * Mm, slot);
    case BandSlot::PageHeader:
        return single(d.pageHeader, report::BandKind::PageHeader, 8 * Mm, slot);
    case BandSlot::Summary:
        return single(d.summary, report::BandKind::Summary, 10 * Mm, slot);
    case BandSlot::PageFooter:
        return single(d.pageFooter, report::BandKind::PageFooter, 8 * Mm, slot);
    // A data row is never added to an existing block: it creates a new block at the end, and the
    // block argument is not used.
    case BandSlot::DataRow: {
        if (dataset.trimmed().isEmpty())
            return fail(QStringLiteral("Veri bandı için bir veri kümesi seçin."));
        report::DataBlock b;
        b.dataset = dataset.trimmed();
        b.name = uniqueBlockName(d, b.dataset);
        b.row = band(report::BandKind::DataRow, 5 * Mm);
        d.blocks.push_back(std::move(b));
        return BandRef{BandSlot::DataRow, int(d.blocks.size()) - 1};
    }
    default:
        break;
    }
    // Data headers, data footers and group bands need an existing block to go into.
    if (block < 0 || block >= int(d.blocks.size()))
        return fail(QStringLiteral("Önce bir veri bandı seçin."));
    report::DataBlock& b = d.blocks[size_t(block)];
    switch (slot) {
    case BandSlot::DataHeader:
        if (b.header)
            return fail(QStringLiteral("Veri bandının başlığı zaten var."));
        b.header = band(report::BandKind::DataHeader, 6 * Mm);
        return BandRef{slot, block};
    case BandSlot::DataFooter:
        if (b.footer)
            return fail(QStringLiteral("Veri bandının altlığı zaten var."));
        b.footer = band(report::BandKind::DataFooter, 6 * Mm);
        return BandRef{slot, block};
    case BandSlot::GroupHeader:
    case BandSlot::GroupFooter: {
        if (groupBy.trimmed().isEmpty())
            return fail(QStringLiteral("Grup için bir ifade gerekli."));
        // A new group is the innermost one, with both its bands.
        report::Group g;
        g.by = groupBy.trimmed();
        g.header = band(report::BandKind::GroupHeader, 6 * Mm);
        g.footer = band(report::BandKind::GroupFooter, 6 * Mm);
        b.groups.push_back(std::move(g));
        // Either group slot adds a whole group with both a header and a footer; the returned ref
        // names the slot asked for, in the group just appended.
        return BandRef{slot, block, int(b.groups.size()) - 1};
    }
    default:
        return fail(QStringLiteral("Bu band eklenemez."));
    }
}

void DefinitionEdits::removeBand(report::Definition& d, const BandRef& r)
{
    switch (r.slot) {
    case BandSlot::Title:
        d.title.reset();
        return;
    case BandSlot::PageHeader:
        d.pageHeader.reset();
        return;
    case BandSlot::Summary:
        d.summary.reset();
        return;
    case BandSlot::PageFooter:
        d.pageFooter.reset();
        return;
    default:
        break;
    }
    if (r.block < 0 || r.block >= int(d.blocks.size()))
        return;
    report::DataBlock& b = d.blocks[size_t(r.block)];
    switch (r.slot) {
    case BandSlot::DataRow:
        // Erasing the block shifts every later block down by one, so BandRefs held for those
        // blocks now point one block too far.
        d.blocks.erase(d.blocks.begin() + r.block);
        return;
    case BandSlot::DataHeader:
        b.header.reset();
        return;
    case BandSlot::DataFooter:
        b.footer.reset();
        return;
    case BandSlot::GroupHeader:
    case BandSlot::GroupFooter: {
        if (r.group < 0 || r.group >= int(b.groups.size()))
            return;
        report::Group& g = b.groups[size_t(r.group)];
        (r.slot == BandSlot::GroupHeader ? g.header : g.footer).reset();
        // A group without bands would still break pages and count rows in
        // ways nobody sees: it goes with its last band.
        if (!g.header && !g.footer)
            b.groups.erase(b.groups.begin() + r.group);
        return;
    }
    default:
        return;
    }
}

void DefinitionEdits::removeObjects(report::Definition& d, std::vector<ObjectRef> objects)
{
    // Highest index first, so that the others keep their places.
    std::sort(objects.begin(), objects.end(),
              [](const ObjectRef& a, const ObjectRef& b) { return a.index > b.index; });
    // Indexes are also compared across bands, but within any one band the order is still
    // descending, which is all the erasing needs. Refs that no longer resolve, or that fall
    // outside their band, are skipped.
    for (const ObjectRef& o : objects) {
        report::Band* b = o.band.resolve(d);
        if (b && o.index >= 0 && o.index < int(b->objects.size()))
            b->objects.erase(b->objects.begin() + o.index);
    }
}

std::vector<ObjectRef> DefinitionEdits::moveObjects(report::Definition& d,
                                                    const std::vector<Move>& moves)
{
    std::vector<ObjectRef> result;
    std::vector<report::ReportObject> moved;
    std::vector<Move> valid;
    // The first pass resolves each move against the unchanged definition and copies the object
    // with its new position. Moves whose object or target band does not resolve are dropped, so
    // the result has one entry per remaining move.
    for (const Move& m : moves) {
        const report::ReportObject* o = m.object.resolve(d);
        if (!o || !m.band.resolve(d))
            continue;
        report::ReportObject copy = *o;
        copy.x = m.x;
        copy.y = m.y;
        // Lines keep any coordinates, even negative ones; other kinds are clamped to the band's
        // top left.
        if (copy.kind != report::ObjectKind::Line) {
            copy.x = std::max(0, copy.x);
            copy.y = std::max(0, copy.y);
        }
        moved.push_back(std::move(copy));
        valid.push_back(m);
    }
    // Objects that change bands leave theirs first; what stays in a band
    // then sits lower by the number of objects that left from before it.
    std::vector<ObjectRef> leaving;
    for (const Move& m : valid)
        if (!(m.band == m.object.band))
            leaving.push_back(m.object);
    // removeObjects sorts its own copy, so leaving keeps its entries for the index adjustment
    // below.
    removeObjects(d, leaving);
    for (size_t i = 0; i < valid.size(); ++i) {
        const Move& m = valid[i];
        report::Band* target = m.band.resolve(d);
        if (m.band == m.object.band) {
            // Example: an object staying at index 5 while objects 1 and 3 of its band leave ends
            // up at index 3.
            int index = m.object.index;
            for (const ObjectRef& l : leaving)
                if (l.band == m.object.band && l.index < m.object.index)
                    --index;
            target->objects[size_t(index)] = moved[i];
            result.push_back({m.band, index});
        } else {
            // An object changing bands is appended, after the target's existing objects and after
            // any earlier arrivals.
            target->objects.push_back(moved[i]);
            result.push_back({m.band, int(target->objects.size()) - 1});
        }
    }
    return result;
}

QString DefinitionEdits::validate(const report::Definition& definition)
{
    report::LoadError error;
    // Writing the definition and reading it back catches anything the reader rejects before it
    // reaches the document. A reader that fails without a message gets a general one.
    const QByteArray data = report::DefinitionWriter::write(definition);
    if (report::DefinitionReader::read(data, definition.fileName, &error))
        return {};
    return error.message.isEmpty() ? QStringLiteral("Tanım geçersiz.") : error.message;
}

} // namespace report_ui
