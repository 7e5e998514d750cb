/*
 * Maps a BandRef, a slot plus block and group indexes, onto the band it names in a definition,
 * writes its strip caption, and lists every present band in stacking order. Top-level slots ignore
 * the indexes. Data slots need a block index in range, and group slots also need a group index in
 * range. An out-of-range index or an absent optional band yields null.
 */
#include "report-ui/BandRef.h"

namespace report_ui {

namespace {

// One template serves both resolve overloads: Def and BandT carry the constness, so the const
// overload gets a const pointer from the same switch.
template <typename Def, typename BandT> BandT* find(Def& d, const BandRef& r)
{
    // Turns an optional band into a pointer to its value, or null when the optional is empty.
    auto opt = [](auto& o) -> BandT* { return o ? &*o : nullptr; };
    switch (r.slot) {
    case BandSlot::Title:
        return opt(d.title);
    case BandSlot::PageHeader:
        return opt(d.pageHeader);
    case BandSlot::Summary:
        return opt(d.summary);
    case BandSlot::PageFooter:
        return opt(d.pageFooter);
    default:
        break;
    }
    if (r.block < 0 || r.block >= int(d.blocks.size()))
        return nullptr;
    auto& block = d.blocks[size_t(r.block)];
    switch (r.slot) {
    case BandSlot::DataHeader:
        return opt(block.header);
    case BandSlot::DataRow:
        // The row is not optional, so every block in range has one.
        return &block.row;
    case BandSlot::DataFooter:
        return opt(block.footer);
    case BandSlot::GroupHeader:
    case BandSlot::GroupFooter:
        if (r.group < 0 || r.group >= int(block.groups.size()))
            return nullptr;
        return r.slot == BandSlot::GroupHeader ? opt(block.groups[size_t(r.group)].header)
                                               : opt(block.groups[size_t(r.group)].footer);
    default:
        return nullptr;
    }
}

} // namespace

report::Band* BandRef::resolve(report::Definition& definition) const
{
    return find<report::Definition, report::Band>(definition, *this);
}

const report::Band* BandRef::resolve(const report::Definition& definition) const
{
    return find<const report::Definition, const report::Band>(definition, *this);
}

QString BandRef::caption(const report::Definition& d) const
{
    // An out-of-range block gives an empty dataset name instead of a failure, so the caption still
    // reads e.g. "Veri: ".
    const report::DataBlock* data =
        block >= 0 && block < int(d.blocks.size()) ? &d.blocks[size_t(block)] : nullptr;
    const QString dataset = data ? data->dataset : QString();
    auto groupBy = [&] {
        return data && group >= 0 && group < int(data->groups.size())
                   ? data->groups[size_t(group)].by
                   : QString();
    };
    switch (slot) {
    case BandSlot::Title:
        return QStringLiteral("Rapor Başlığı");
    case BandSlot::PageHeader:
        return QStringLiteral("Sayfa Başlığı");
    case BandSlot::DataHeader:
        return QStringLiteral("Veri Başlığı: %1").arg(dataset);
    case BandSlot::GroupHeader:
        return QStringLiteral("Grup Başlığı: %1").arg(groupBy());
    case BandSlot::DataRow:
        // When the page has labels, the data row is captioned "Etiket" instead of "Veri".
        if (d.page.labels)
            return QStringLiteral("Etiket: %1").arg(dataset);
        return QStringLiteral("Veri: %1").arg(dataset);
    case BandSlot::GroupFooter:
        return QStringLiteral("Grup Altlığı: %1").arg(groupBy());
    case BandSlot::DataFooter:
        return QStringLiteral("Veri Altlığı: %1").arg(dataset);
    case BandSlot::Summary:
        return QStringLiteral("Rapor Özeti");
    case BandSlot::PageFooter:
        return QStringLiteral("Sayfa Altlığı");
    }
    return {};
}

std::vector<BandRef> BandRef::all(const report::Definition& d)
{
    std::vector<BandRef> out;
    if (d.title)
        out.push_back({BandSlot::Title});
    if (d.pageHeader)
        out.push_back({BandSlot::PageHeader});
    for (int b = 0; b < int(d.blocks.size()); ++b) {
        const report::DataBlock& block = d.blocks[size_t(b)];
        if (block.header)
            out.push_back({BandSlot::DataHeader, b});
        for (int g = 0; g < int(block.groups.size()); ++g)
            if (block.groups[size_t(g)].header)
                out.push_back({BandSlot::GroupHeader, b, g});
        // Every block contributes its row, so each block appears even with no header, footer or
        // groups.
        out.push_back({BandSlot::DataRow, b});
        // Group footers run from the last group back to the first, mirroring the headers: with
        // groups A and B the order is header A, header B, row, footer B, footer A.
        for (int g = int(block.groups.size()) - 1; g >= 0; --g)
            if (block.groups[size_t(g)].footer)
                out.push_back({BandSlot::GroupFooter, b, g});
        if (block.footer)
            out.push_back({BandSlot::DataFooter, b});
    }
    if (d.summary)
        out.push_back({BandSlot::Summary});
    if (d.pageFooter)
        out.push_back({BandSlot::PageFooter});
    return out;
}

} // namespace report_ui
