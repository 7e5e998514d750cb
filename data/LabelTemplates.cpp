/*
 * Holds the fixed, human-readable list of label templates and the lookups on it. all() builds the
 * table once, as a function-local static, and every later call returns the same vector. find()
 * picks an entry by its template number, and hint() joins one entry's texts into a single line for
 * a menu. The numbers run from 1 to 37 in table order, so an entry's position is always its number
 * minus one. The table holds only descriptive text; it draws and lays out nothing.
 */
#include "data/LabelTemplates.h"

namespace data {

QString LabelTemplate::hint() const
{
    // Uses the multi-argument arg, which fills %1 to %4 in one pass, so a name that itself holds
    // "%2" is not filled in again. For template 4 this gives "A4 3x7 63,5x38,1 — 63,5 × 38,1 mm;
    // A4, 3 × 7 = 21 etiket; ürün adı, fiyat, barkod".
    return QStringLiteral("%1 — %2; %3; %4").arg(name, size, layout, prints);
}

// Returns a reference to a static that is never changed after it is built, so callers, find among
// them, may keep pointers into it for the whole run.
const std::vector<LabelTemplate>& LabelTemplate::all()
{
    // Built on the first call only; C++ makes this first-time initialisation of a local static
    // thread-safe. Each brace follows the struct's field order: number, name, size, layout,
    // prints, kind. Sheet entries state their grid and label count in the layout text, for example
    // 2 × 7 = 14, and repeat the size in the name with decimal commas. Every roll entry prints one
    // label per page. Across all entries the prints texts tie Özel Alan 1 to origin, 2 to unit
    // price and 3 to campaign. A new template must be added at the end, with the next number and a
    // raised Count, because find depends on position matching number.
    static const std::vector<LabelTemplate> templates = {
        {1, QStringLiteral("BarkodYatay1"), QStringLiteral("58 × 40 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod, birim"), LabelTemplate::Kind::Roll},
        {2, QStringLiteral("BarkodTekDikey1"), QStringLiteral("40 × 60 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod, birim, menşei (Özel Alan 1)"),
         LabelTemplate::Kind::Roll},
        {3, QStringLiteral("A4 2x7 99,1x38,1"), QStringLiteral("99,1 × 38,1 mm"),
         QStringLiteral("A4, 2 × 7 = 14 etiket"),
         QStringLiteral("ürün adı, fiyat, barkod, menşei (Özel Alan 1), birim"),
         LabelTemplate::Kind::Sheet},
        {4, QStringLiteral("A4 3x7 63,5x38,1"), QStringLiteral("63,5 × 38,1 mm"),
         QStringLiteral("A4, 3 × 7 = 21 etiket"), QStringLiteral("ürün adı, fiyat, barkod"),
         LabelTemplate::Kind::Sheet},
        {5, QStringLiteral("A4 3x8 63,5x33,9"), QStringLiteral("63,5 × 33,9 mm"),
         QStringLiteral("A4, 3 × 8 = 24 etiket"), QStringLiteral("ürün adı, fiyat, barkod"),
         LabelTemplate::Kind::Sheet},
        {6, QStringLiteral("A4 3x8 70x37"), QStringLiteral("70 × 37 mm"),
         QStringLiteral("A4, 3 × 8 = 24 etiket"), QStringLiteral("ürün adı, fiyat, barkod, birim"),
         LabelTemplate::Kind::Sheet},
        {7, QStringLiteral("A4 3x11 70x25,4"), QStringLiteral("70 × 25,4 mm"),
         QStringLiteral("A4, 3 × 11 = 33 etiket"), QStringLiteral("ürün adı, fiyat, barkod"),
         LabelTemplate::Kind::Sheet},
        {8, QStringLiteral("A4 2x8 99,1x33,9"), QStringLiteral("99,1 × 33,9 mm"),
         QStringLiteral("A4, 2 × 8 = 16 etiket"), QStringLiteral("ürün adı, fiyat, barkod, birim"),
         LabelTemplate::Kind::Sheet},
        {9, QStringLiteral("A4 4x10 45,7x25,4"), QStringLiteral("45,7 × 25,4 mm"),
         QStringLiteral("A4, 4 × 10 = 40 etiket"), QStringLiteral("ürün adı, fiyat, barkod"),
         LabelTemplate::Kind::Sheet},
        {10, QStringLiteral("A4 5x13 38,1x21,2"), QStringLiteral("38,1 × 21,2 mm"),
         QStringLiteral("A4, 5 × 13 = 65 etiket"), QStringLiteral("ürün adı, fiyat, barkod"),
         LabelTemplate::Kind::Sheet},
        {11, QStringLiteral("A4 4x16 48,5x16,9"), QStringLiteral("48,5 × 16,9 mm"),
         QStringLiteral("A4, 4 × 16 = 64 etiket"), QStringLiteral("ürün adı, fiyat, barkod"),
         LabelTemplate::Kind::Sheet},
        {12, QStringLiteral("A4 2x4 99,1x67,7"), QStringLiteral("99,1 × 67,7 mm"),
         QStringLiteral("A4, 2 × 4 = 8 etiket"),
         QStringLiteral("ürün adı, fiyat, barkod, menşei (Özel Alan 1), birim fiyat (Özel Alan 2), "
                        "kampanya (Özel Alan 3), birim, tarih"),
         LabelTemplate::Kind::Sheet},
        {13, QStringLiteral("A4 3x9 63,5x29,6"), QStringLiteral("63,5 × 29,6 mm"),
         QStringLiteral("A4, 3 × 9 = 27 etiket"), QStringLiteral("ürün adı, fiyat, barkod"),
         LabelTemplate::Kind::Sheet},
        {14, QStringLiteral("A4 3x7 70x42,3"), QStringLiteral("70 × 42,3 mm"),
         QStringLiteral("A4, 3 × 7 = 21 etiket"),
         QStringLiteral("ürün adı, fiyat, barkod, menşei (Özel Alan 1), birim"),
         LabelTemplate::Kind::Sheet},
        {15, QStringLiteral("A4 4x12 45,7x21,2"), QStringLiteral("45,7 × 21,2 mm"),
         QStringLiteral("A4, 4 × 12 = 48 etiket"), QStringLiteral("ürün adı, fiyat, barkod"),
         LabelTemplate::Kind::Sheet},
        {16, QStringLiteral("A4 2x5 105x57 kampanya"), QStringLiteral("105 × 57 mm"),
         QStringLiteral("A4, 2 × 5 = 10 etiket"),
         QStringLiteral(
             "ürün adı, fiyat, barkod, kampanya (Özel Alan 3), menşei (Özel Alan 1), birim"),
         LabelTemplate::Kind::Sheet},
        {17, QStringLiteral("A4 2x8 105x37 raf etiketi"), QStringLiteral("105 × 37 mm"),
         QStringLiteral("A4, 2 × 8 = 16 etiket"),
         QStringLiteral("ürün adı, fiyat, barkod, birim fiyat (Özel Alan 2), birim; büyük fiyat"),
         LabelTemplate::Kind::Sheet},
        {18, QStringLiteral("A4 3x10 70x29,7 raf şeridi"), QStringLiteral("70 × 29,7 mm"),
         QStringLiteral("A4, 3 × 10 = 30 etiket"),
         QStringLiteral("ürün adı, fiyat, barkod, birim; büyük fiyat"), LabelTemplate::Kind::Sheet},
        {19, QStringLiteral("A4 3x4 63,5x72 büyük etiket"), QStringLiteral("63,5 × 72 mm"),
         QStringLiteral("A4, 3 × 4 = 12 etiket"),
         QStringLiteral("ürün adı, fiyat, barkod, menşei (Özel Alan 1), birim fiyat (Özel Alan 2), "
                        "birim, tarih"),
         LabelTemplate::Kind::Sheet},
        {20, QStringLiteral("Rulo 40x30"), QStringLiteral("40 × 30 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod"), LabelTemplate::Kind::Roll},
        {21, QStringLiteral("Rulo 50x30"), QStringLiteral("50 × 30 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod, birim"), LabelTemplate::Kind::Roll},
        {22, QStringLiteral("Rulo 50x25"), QStringLiteral("50 × 25 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod"), LabelTemplate::Kind::Roll},
        {23, QStringLiteral("Rulo 58x40 menşeili"), QStringLiteral("58 × 40 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod, menşei (Özel Alan 1), birim"),
         LabelTemplate::Kind::Roll},
        {24, QStringLiteral("Rulo 57x32"), QStringLiteral("57 × 32 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod"), LabelTemplate::Kind::Roll},
        {25, QStringLiteral("Rulo 60x40 birim fiyatlı"), QStringLiteral("60 × 40 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod, birim fiyat (Özel Alan 2), birim"),
         LabelTemplate::Kind::Roll},
        {26, QStringLiteral("Rulo 38x25"), QStringLiteral("38 × 25 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod"), LabelTemplate::Kind::Roll},
        {27, QStringLiteral("Rulo 30x20"), QStringLiteral("30 × 20 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod"), LabelTemplate::Kind::Roll},
        {28, QStringLiteral("Rulo 100x50 raf etiketi"), QStringLiteral("100 × 50 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod, menşei (Özel Alan 1), birim fiyat (Özel Alan 2), "
                        "birim; büyük fiyat"),
         LabelTemplate::Kind::Roll},
        {29, QStringLiteral("Rulo 70x30"), QStringLiteral("70 × 30 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod, birim"), LabelTemplate::Kind::Roll},
        {30, QStringLiteral("Rulo 40x20"), QStringLiteral("40 × 20 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod"), LabelTemplate::Kind::Roll},
        {31, QStringLiteral("Rulo 50x40 tarihli"), QStringLiteral("50 × 40 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod, birim, tarih"), LabelTemplate::Kind::Roll},
        {32, QStringLiteral("Rulo 60x30"), QStringLiteral("60 × 30 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod"), LabelTemplate::Kind::Roll},
        {33, QStringLiteral("Rulo 80x50 kampanya"), QStringLiteral("80 × 50 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral(
             "ürün adı, fiyat, barkod, kampanya (Özel Alan 3), menşei (Özel Alan 1), birim"),
         LabelTemplate::Kind::Roll},
        {34, QStringLiteral("Rulo 100x30 raf şeridi"), QStringLiteral("100 × 30 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod, birim fiyat (Özel Alan 2), birim; büyük fiyat"),
         LabelTemplate::Kind::Roll},
        {35, QStringLiteral("Rulo 35x25"), QStringLiteral("35 × 25 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod"), LabelTemplate::Kind::Roll},
        {36, QStringLiteral("Rulo 58x30"), QStringLiteral("58 × 30 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod, birim"), LabelTemplate::Kind::Roll},
        {37, QStringLiteral("Rulo 100x70 tam bilgi"), QStringLiteral("100 × 70 mm"),
         QStringLiteral("rulo, sayfa başına 1 etiket (203 dpi termal)"),
         QStringLiteral("ürün adı, fiyat, barkod, menşei (Özel Alan 1), birim fiyat (Özel Alan 2), "
                        "kampanya (Özel Alan 3), birim, tarih"),
         LabelTemplate::Kind::Roll},
    };
    // Static storage, so the returned reference stays valid after this function returns.
    return templates;
}

// Returns a pointer into the static table, valid for the whole program; the caller does not own it
// and must not free it.
const LabelTemplate* LabelTemplate::find(int number)
{
    // Rejects 0, negative numbers and anything above Count before indexing, so find(0) and
    // find(38) return null instead of reading outside the vector.
    if (number < 1 || number > Count)
        return nullptr;
    // The position is the number minus one: find(1) is BarkodYatay1 at index 0, and find(37) is
    // the last entry at index 36. This holds only while the table stays in number order and holds
    // exactly Count entries.
    return &all()[size_t(number - 1)];
}

} // namespace data
