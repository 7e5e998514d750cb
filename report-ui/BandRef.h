#pragma once

#include "report/Definition.h"

#include <QString>
#include <vector>

namespace report_ui {

// Which band of a definition: the designer addresses bands by their place,
// since the definition holds them as optional members and nested vectors.
enum class BandSlot
{
    Title,
    PageHeader,
    DataHeader,
    GroupHeader,
    DataRow,
    GroupFooter,
    DataFooter,
    Summary,
    PageFooter
};

struct BandRef
{
    BandSlot slot = BandSlot::Title;
    int block = -1; // data bands
    int group = -1; // group bands

    bool operator==(const BandRef&) const = default;

    bool isDataBand() const { return block >= 0; }
    // Null when the definition has no such band.
    report::Band* resolve(report::Definition& definition) const;
    const report::Band* resolve(const report::Definition& definition) const;
    // What the designer writes on the band's strip, e.g. "Veri: Fr_Rapor".
    QString caption(const report::Definition& definition) const;

    // Every band of the definition in the order the designer stacks them:
    // title, page header, each data block (header, group headers, row, group
    // footers, footer), summary, page footer.
    static std::vector<BandRef> all(const report::Definition& definition);
};

} // namespace report_ui
