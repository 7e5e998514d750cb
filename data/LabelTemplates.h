#pragma once

#include <QString>
#include <vector>

namespace data {

// The 37 label templates shipped in Rapor/Barkod, as the label window's
// print menu describes them: number, name, label size, layout and what a
// label shows. The files themselves say how they lay out; this is the
// text for people (the menu's hints and its README table).
struct LabelTemplate
{
    enum class Kind
    {
        Sheet, // an A4 sheet of labels
        Roll   // one label per page, for thermal roll printers
    };

    int number = 0;
    QString name;
    QString size;
    QString layout;
    QString prints;
    Kind kind = Kind::Roll;

    // "A4 3x8 63,5x33,9 — 63,5 × 33,9 mm; A4, 3 × 8 = 24 etiket; ürün adı, ..."
    QString hint() const;

    static constexpr int Count = 37;
    // All 37, in menu order.
    static const std::vector<LabelTemplate>& all();
    // Number 1 to 37; null outside that range.
    static const LabelTemplate* find(int number);
};

} // namespace data
