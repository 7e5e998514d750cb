/*
 * Shows the properties of the design document's selection (one object, a band or the page) as a
 * form of editors built from get/set accessor pairs. Each add method makes one editor and stores a
 * loader that copies the definition's value into it with its signals blocked. It also connects the
 * editor's commit signal to a lambda that calls apply only when the value differs from the
 * definition's. apply routes the edit through DesignDocument::change, and on refusal it reloads
 * the editors and emits editRefused. rebuild replaces the whole form when the selection changes or
 * a shown item disappears; otherwise a document change only runs the loaders.
 */
#include "report-ui/PropertyPanel.h"

#include "report-ui/DesignDocument.h"
#include "report-ui/TextPropertyEdit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>

namespace report_ui {

namespace {

// A resolver looks its owner up in the definition on every call and returns null when the owner is
// missing, such as a page without a label grid or a block index past the end.
template <typename Owner> using Resolver = std::function<Owner*(report::Definition&)>;

// Reads and writes a member of whatever `owner` finds in the definition.
template <typename Owner, typename T>
PropertyAccess<T> member(Resolver<Owner> owner, T Owner::*field)
{
    // A missing owner reads as T{} (0, an empty string, false or an invalid colour) and ignores
    // writes.
    return {[owner, field](const report::Definition& d) {
                // The resolver only looks the owner up; nothing is written.
                const Owner* o = owner(const_cast<report::Definition&>(d));
                return o ? o->*field : T{};
            },
            [owner, field](report::Definition& d, T v) {
                if (Owner* o = owner(d))
                    o->*field = v;
            }};
}

// The same for an enum member, as the index of a choice.
template <typename Owner, typename E>
PropertyAccess<int> choice(Resolver<Owner> owner, E Owner::*field)
{
    // The combo index is cast straight to the enum, so item i stands for enumerator value i and
    // the choice texts must follow the enum's order.
    return {[owner, field](const report::Definition& d) {
                const Owner* o = owner(const_cast<report::Definition&>(d));
                return o ? int(o->*field) : 0;
            },
            [owner, field](report::Definition& d, int v) {
                if (Owner* o = owner(d))
                    o->*field = E(v);
            }};
}

// side is one bit of the frame mask: the getter tests it and the setter sets or clears only that
// bit, so clearing the top side of a left-and-top frame leaves the left side.
template <typename Owner> PropertyAccess<bool> frameSide(Resolver<Owner> owner, int side)
{
    return {[owner, side](const report::Definition& d) {
                const Owner* o = owner(const_cast<report::Definition&>(d));
                return o && (o->frame & side);
            },
            [owner, side](report::Definition& d, bool on) {
                if (Owner* o = owner(d))
                    o->frame = on ? (o->frame | side) : (o->frame & ~side);
            }};
}

// A combo box is named by its caption through the form's label, whose
// buddy it is. Its drop-down list, and the text field of an editable one,
// are parts a screen reader reaches on their own: they take the caption too.
void nameParts(QComboBox* box, const QString& caption)
{
    box->view()->setAccessibleName(caption);
    if (QLineEdit* edit = box->lineEdit())
        edit->setAccessibleName(caption);
}

// Shared by text and barcode alignment; both go through choice, so the order is that of the align
// enum.
const QStringList HAligns{QStringLiteral("Sol"), QStringLiteral("Orta"), QStringLiteral("Sağ")};

} // namespace

// The form widget stretches to the panel's width and never scrolls sideways. The initial rebuild
// shows whatever is selected already.
PropertyPanel::PropertyPanel(DesignDocument* document, QWidget* parent)
    : QScrollArea(parent), m_document(document)
{
    setObjectName(QStringLiteral("propertyPanel"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumWidth(260);
    connect(document, &DesignDocument::selectionChanged, this, &PropertyPanel::onSelectionChanged);
    connect(document, &DesignDocument::changed, this, &PropertyPanel::onChanged);
    rebuild();
}

// The dataset combo receives its items only when it is built, so a new list needs a rebuild.
void PropertyPanel::setDatasets(const QStringList& names)
{
    m_datasets = names;
    rebuild();
}

// Looks an editor up by object name in the current form, such as "prop_x"; returns null when that
// editor is not on it.
QWidget* PropertyPanel::editor(const QString& name) const
{
    return m_form ? m_form->findChild<QWidget*>(name) : nullptr;
}

QString PropertyPanel::heading() const
{
    return m_heading ? m_heading->text() : QString();
}

// A selection equal to the shown one keeps the form and whatever is being typed into it.
void PropertyPanel::onSelectionChanged()
{
    if (!(m_document->selection() == m_shown))
        rebuild();
}

// If the selection is the same and every shown item is still there, only the values are refreshed,
// keeping the widgets and focus. Otherwise, for example after an undo removed the shown object,
// the form is rebuilt for the new selection.
void PropertyPanel::onChanged()
{
    if (m_document->selection() == m_shown && shownStillExists())
        reload();
    else
        rebuild();
}

bool PropertyPanel::shownStillExists() const
{
    // An empty selection counts as existing; a band is checked only when one is shown.
    const report::Definition& d = m_document->definition();
    for (const ObjectRef& o : m_shown.objects)
        if (!o.resolve(d))
            return false;
    return !m_shown.band || m_shown.band->resolve(d);
}

void PropertyPanel::reload()
{
    for (const auto& load : m_loaders)
        load();
}

void PropertyPanel::apply(const QString& label,
                          const std::function<void(report::Definition&)>& edit)
{
    QString error;
    // An edit the document accepts returns at once; a refusal leaves its reason in error for
    // editRefused.
    if (m_document->change(
            label, [&](report::Definition& d, DesignSelection&) { edit(d); }, &error))
        return;
    // The field goes back to what the definition holds before the reason
    // is shown, so that leaving the field does not try the same edit again.
    reload();
    emit editRefused(error);
}

// The loaders are cleared first because they capture the old form's widgets. The old form is
// deleted later rather than at once, so that an editor whose signal led here is not destroyed
// inside its own handler.
void PropertyPanel::rebuild()
{
    m_shown = m_document->selection();
    m_loaders.clear();
    if (QWidget* old = takeWidget())
        old->deleteLater();
    m_form = new QWidget;
    m_layout = new QFormLayout(m_form);
    m_layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_heading = new QLabel(m_form);
    m_heading->setObjectName(QStringLiteral("propHeading"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_heading->setWordWrap(true);
    m_layout->addRow(m_heading);

    // Several objects show only their count, with no editors. One object or a band is shown only
    // if it still resolves, and anything else, including an empty selection, shows the page.
    if (m_shown.objects.size() > 1)
        m_heading->setText(QStringLiteral("%1 nesne seçili").arg(m_shown.objects.size()));
    else if (m_shown.objects.size() == 1 &&
             m_shown.objects.front().resolve(m_document->definition()))
        buildObject(m_shown.objects.front());
    else if (m_shown.band && m_shown.band->resolve(m_document->definition()))
        buildBand(*m_shown.band);
    else
        buildPage();
    // The editors are filled only once the form is in place.
    setWidget(m_form);
    reload();
}

// Lengths are stored in micrometres and edited in millimetres, and paper sizes have a 10 mm
// minimum here. The label rows exist only when the definition has a label grid at build time.
void PropertyPanel::buildPage()
{
    m_heading->setText(QStringLiteral("Sayfa"));
    const Resolver<report::Definition> def = [](report::Definition& d) { return &d; };
    const Resolver<report::PageSetup> page = [](report::Definition& d) { return &d.page; };
    addLine(QStringLiteral("prop_name"), QStringLiteral("Rapor Adı"),
            member(def, &report::Definition::name));
    addLength(QStringLiteral("prop_pageWidth"), QStringLiteral("Kağıt Genişliği"),
              member(page, &report::PageSetup::width), 10);
    addLength(QStringLiteral("prop_pageHeight"), QStringLiteral("Kağıt Yüksekliği"),
              member(page, &report::PageSetup::height), 10);
    addBool(QStringLiteral("prop_roll"), QStringLiteral("Rulo (boy içeriğe göre)"),
            member(page, &report::PageSetup::roll));
    addLength(QStringLiteral("prop_left"), QStringLiteral("Sol Kenar"),
              member(page, &report::PageSetup::left));
    addLength(QStringLiteral("prop_top"), QStringLiteral("Üst Kenar"),
              member(page, &report::PageSetup::top));
    addLength(QStringLiteral("prop_right"), QStringLiteral("Sağ Kenar"),
              member(page, &report::PageSetup::right));
    addLength(QStringLiteral("prop_bottom"), QStringLiteral("Alt Kenar"),
              member(page, &report::PageSetup::bottom));
    const Resolver<report::FontSpec> font = [](report::Definition& d) { return &d.page.font; };
    addFontFamily(QStringLiteral("prop_font"), QStringLiteral("Yazı Tipi"),
                  member(font, &report::FontSpec::family));
    addPoints(QStringLiteral("prop_fontSize"), QStringLiteral("Punto"),
              member(font, &report::FontSpec::size));

    if (!m_document->definition().page.labels)
        return;
    // Null when the page has no label grid; the label editors then read zeros and ignore edits.
    const Resolver<report::LabelGrid> grid = [](report::Definition& d) {
        return d.page.labels ? &*d.page.labels : nullptr;
    };
    addInteger(QStringLiteral("prop_labelColumns"), QStringLiteral("Etiket Sütunu"),
               member(grid, &report::LabelGrid::columns), 1, 100);
    addInteger(QStringLiteral("prop_labelRows"), QStringLiteral("Etiket Satırı"),
               member(grid, &report::LabelGrid::rows), 1, 200);
    addLength(QStringLiteral("prop_labelWidth"), QStringLiteral("Etiket Genişliği"),
              member(grid, &report::LabelGrid::width), 1);
    addLength(QStringLiteral("prop_labelHeight"), QStringLiteral("Etiket Yüksekliği"),
              member(grid, &report::LabelGrid::height), 1);
    addLength(QStringLiteral("prop_columnPitch"), QStringLiteral("Yatay Adım"),
              member(grid, &report::LabelGrid::columnPitch), 1);
    addLength(QStringLiteral("prop_rowPitch"), QStringLiteral("Dikey Adım"),
              member(grid, &report::LabelGrid::rowPitch), 1);
    addInteger(QStringLiteral("prop_labelStart"), QStringLiteral("İlk Etiket"),
               member(grid, &report::LabelGrid::startCell), 1, 20000);
    // The order choice maps to a bool: index 0, "Aşağı", is acrossFirst false, and index 1 is
    // true.
    addChoice(QStringLiteral("prop_labelOrder"), QStringLiteral("Sıra"),
              {QStringLiteral("Aşağı"), QStringLiteral("Yana")},
              {[grid](const report::Definition& d) {
                   const auto* g = grid(const_cast<report::Definition&>(d));
                   return g && g->acrossFirst ? 1 : 0;
               },
               [grid](report::Definition& d, int v) {
                   if (auto* g = grid(d))
                       g->acrossFirst = v == 1;
               }});
}

// The band resolver looks the band up through ref on every call. The first-page and repeat options
// appear only for the slots that use them.
void PropertyPanel::buildBand(const BandRef& ref)
{
    const report::Definition& current = m_document->definition();
    m_heading->setText(ref.caption(current));
    const Resolver<report::Band> band = [ref](report::Definition& d) { return ref.resolve(d); };
    addLength(QStringLiteral("prop_height"), QStringLiteral("Yükseklik"),
              member(band, &report::Band::height));
    addLine(QStringLiteral("prop_visible"), QStringLiteral("Görünür (ifade)"),
            member(band, &report::Band::visible));
    if (ref.slot == BandSlot::PageHeader || ref.slot == BandSlot::PageFooter)
        addBool(QStringLiteral("prop_firstPage"), QStringLiteral("İlk Sayfada"),
                member(band, &report::Band::onFirstPage));
    if (ref.slot == BandSlot::DataHeader)
        addBool(QStringLiteral("prop_repeat"), QStringLiteral("Her Sayfada Tekrarla"),
                member(band, &report::Band::repeat));

    // A band outside any data block has no block or group rows.
    if (ref.block < 0)
        return;
    const int index = ref.block;
    // The index is bounds-checked on every call, so a removed block reads as absent.
    const Resolver<report::DataBlock> block = [index](report::Definition& d) {
        return index < int(d.blocks.size()) ? &d.blocks[size_t(index)] : nullptr;
    };
    if (ref.slot == BandSlot::DataRow) {
        // A block named after its dataset keeps following it.
        addDataset(QStringLiteral("prop_dataset"), QStringLiteral("Veri Kümesi"),
                   {[block](const report::Definition& d) {
                        const auto* b = block(const_cast<report::Definition&>(d));
                        return b ? b->dataset : QString();
                    },
                    [block](report::Definition& d, QString v) {
                        // The value is trimmed before it is stored. A block named like its dataset
                        // is renamed along with it: switching name and dataset "Satis" to "Stok"
                        // makes both "Stok", while a block named "Özet" keeps its name.
                        if (auto* b = block(d)) {
                            if (b->name == b->dataset)
                                b->name = v.trimmed();
                            b->dataset = v.trimmed();
                        }
                    }});
        addLine(QStringLiteral("prop_blockName"), QStringLiteral("Band Adı"),
                member(block, &report::DataBlock::name));
        addLine(QStringLiteral("prop_copies"), QStringLiteral("Kopya Sayısı (ifade)"),
                member(block, &report::DataBlock::copies));
        addBool(QStringLiteral("prop_printIfEmpty"), QStringLiteral("Veri Yoksa da Yazdır"),
                member(block, &report::DataBlock::printIfEmpty));
    }
    if (ref.group >= 0) {
        const int g = ref.group;
        // Resolves the block first and then the group, and returns null if either index is past
        // the end.
        const Resolver<report::Group> group = [block, g](report::Definition& d) {
            auto* b = block(d);
            return b && g < int(b->groups.size()) ? &b->groups[size_t(g)] : nullptr;
        };
        addLine(QStringLiteral("prop_groupBy"), QStringLiteral("Grup İfadesi"),
                member(group, &report::Group::by));
        addBool(QStringLiteral("prop_repeatHeader"), QStringLiteral("Başlığı Her Sayfada Tekrarla"),
                member(group, &report::Group::repeatHeader));
        addBool(QStringLiteral("prop_newPage"), QStringLiteral("Her Grup Yeni Sayfada"),
                member(group, &report::Group::newPage));
    }
}

void PropertyPanel::buildObject(const ObjectRef& ref)
{
    // ref must resolve here, which rebuild checks before calling.
    const report::ReportObject& current = *ref.resolve(m_document->definition());
    const Resolver<report::ReportObject> obj = [ref](report::Definition& d) {
        return ref.resolve(d);
    };
    using O = report::ReportObject;
    switch (current.kind) {
    case report::ObjectKind::Text:
        m_heading->setText(QStringLiteral("Metin"));
        break;
    case report::ObjectKind::Line:
        m_heading->setText(QStringLiteral("Çizgi"));
        break;
    case report::ObjectKind::Rect:
        m_heading->setText(QStringLiteral("Dikdörtgen"));
        break;
    case report::ObjectKind::Picture:
        m_heading->setText(QStringLiteral("Resim"));
        break;
    case report::ObjectKind::Barcode:
        m_heading->setText(QStringLiteral("Barkod"));
        break;
    }

    // A line is kept as x, y, w, h, with w and h allowed below zero, and its ends are shown as
    // X1/Y1 and X2/Y2 = x+w, y+h. Each of these fields gets -5000 mm as its lower bound, so the
    // ends can lie left of or above the band's origin.
    if (current.kind == report::ObjectKind::Line) {
        const double reach = -5000;
        addLength(QStringLiteral("prop_x"), QStringLiteral("X1"), member(obj, &O::x), reach);
        addLength(QStringLiteral("prop_y"), QStringLiteral("Y1"), member(obj, &O::y), reach);
        addLength(QStringLiteral("prop_x2"), QStringLiteral("X2"),
                  {[obj](const report::Definition& d) {
                       const O* o = obj(const_cast<report::Definition&>(d));
                       return o ? o->x + o->w : 0;
                   },
                   [obj](report::Definition& d, int v) {
                       // Setting X2 keeps X1 by changing w: x 10000 and X2 4000 give w -6000.
                       // Editing X1 changes only x, so X2 moves by the same amount.
                       if (O* o = obj(d))
                           o->w = v - o->x;
                   }},
                  reach);
        addLength(QStringLiteral("prop_y2"), QStringLiteral("Y2"),
                  {[obj](const report::Definition& d) {
                       const O* o = obj(const_cast<report::Definition&>(d));
                       return o ? o->y + o->h : 0;
                   },
                   [obj](report::Definition& d, int v) {
                       if (O* o = obj(d))
                           o->h = v - o->y;
                   }},
                  reach);
    } else {
        addLength(QStringLiteral("prop_x"), QStringLiteral("X"), member(obj, &O::x));
        addLength(QStringLiteral("prop_y"), QStringLiteral("Y"), member(obj, &O::y));
        addLength(QStringLiteral("prop_w"), QStringLiteral("Genişlik"), member(obj, &O::w));
        addLength(QStringLiteral("prop_h"), QStringLiteral("Yükseklik"), member(obj, &O::h));
    }

    // choice casts the index to report::Stretch, so these texts follow that enum's order.
    const QStringList stretchAll{QStringLiteral("Yok"), QStringLiteral("Metne Göre"),
                                 QStringLiteral("Banda Göre")};
    // Lines and rectangles stretch only with their band: index 1 is "band".
    const PropertyAccess<int> bandStretch{
        [obj](const report::Definition& d) {
            const O* o = obj(const_cast<report::Definition&>(d));
            return o && o->stretch == report::Stretch::Band ? 1 : 0;
        },
        [obj](report::Definition& d, int v) {
            // Any index other than 1 writes None, and a line or rectangle holding any other
            // stretch reads as index 0.
            if (O* o = obj(d))
                o->stretch = v == 1 ? report::Stretch::Band : report::Stretch::None;
        }};

    switch (current.kind) {
    case report::ObjectKind::Text: {
        addMultiline(QStringLiteral("prop_text"), QStringLiteral("Metin"), member(obj, &O::text));
        addLine(QStringLiteral("prop_format"), QStringLiteral("Biçim"), member(obj, &O::format));
        addChoice(QStringLiteral("prop_align"), QStringLiteral("Yatay Hizalama"), HAligns,
                  choice(obj, &O::align));
        addChoice(QStringLiteral("prop_valign"), QStringLiteral("Dikey Hizalama"),
                  {QStringLiteral("Üst"), QStringLiteral("Orta"), QStringLiteral("Alt")},
                  choice(obj, &O::valign));
        addBool(QStringLiteral("prop_wrap"), QStringLiteral("Satır Kaydır"), member(obj, &O::wrap));
        addBool(QStringLiteral("prop_shrink"), QStringLiteral("Sığmazsa Küçült"),
                member(obj, &O::shrink));
        addChoice(QStringLiteral("prop_stretch"), QStringLiteral("Uzama"), stretchAll,
                  choice(obj, &O::stretch));
        const Resolver<report::FontSpec> font = [obj](report::Definition& d) {
            O* o = obj(d);
            return o ? &o->font : nullptr;
        };
        addFontFamily(QStringLiteral("prop_font"), QStringLiteral("Yazı Tipi"),
                      member(font, &report::FontSpec::family));
        addPoints(QStringLiteral("prop_fontSize"), QStringLiteral("Punto"),
                  member(font, &report::FontSpec::size));
        addBool(QStringLiteral("prop_bold"), QStringLiteral("Kalın"),
                member(font, &report::FontSpec::bold));
        addBool(QStringLiteral("prop_italic"), QStringLiteral("İtalik"),
                member(font, &report::FontSpec::italic));
        addBool(QStringLiteral("prop_underline"), QStringLiteral("Altı Çizili"),
                member(font, &report::FontSpec::underline));
        // Text colour is required, so clearing it gives black; fill is optional, so clearing it
        // removes the fill.
        addColor(QStringLiteral("prop_color"), QStringLiteral("Renk"), member(obj, &O::color),
                 false);
        addColor(QStringLiteral("prop_fill"), QStringLiteral("Dolgu"), member(obj, &O::fill), true);
        addBool(QStringLiteral("prop_frameLeft"), QStringLiteral("Çerçeve Sol"),
                frameSide(obj, report::FrameLeft));
        addBool(QStringLiteral("prop_frameTop"), QStringLiteral("Çerçeve Üst"),
                frameSide(obj, report::FrameTop));
        addBool(QStringLiteral("prop_frameRight"), QStringLiteral("Çerçeve Sağ"),
                frameSide(obj, report::FrameRight));
        addBool(QStringLiteral("prop_frameBottom"), QStringLiteral("Çerçeve Alt"),
                frameSide(obj, report::FrameBottom));
        addLength(QStringLiteral("prop_lineWidth"), QStringLiteral("Çizgi Kalınlığı"),
                  member(obj, &O::lineWidth));
        break;
    }
    case report::ObjectKind::Line:
        addLength(QStringLiteral("prop_lineWidth"), QStringLiteral("Çizgi Kalınlığı"),
                  member(obj, &O::lineWidth));
        addColor(QStringLiteral("prop_color"), QStringLiteral("Renk"), member(obj, &O::color),
                 false);
        // Lines and rectangles get only the first and third texts, which bandStretch maps to None
        // and Band.
        addChoice(QStringLiteral("prop_stretch"), QStringLiteral("Uzama"),
                  {stretchAll[0], stretchAll[2]}, bandStretch);
        break;
    case report::ObjectKind::Rect:
        addLength(QStringLiteral("prop_lineWidth"), QStringLiteral("Çizgi Kalınlığı"),
                  member(obj, &O::lineWidth));
        addColor(QStringLiteral("prop_color"), QStringLiteral("Renk"), member(obj, &O::color),
                 false);
        addColor(QStringLiteral("prop_fill"), QStringLiteral("Dolgu"), member(obj, &O::fill), true);
        addChoice(QStringLiteral("prop_stretch"), QStringLiteral("Uzama"),
                  {stretchAll[0], stretchAll[2]}, bandStretch);
        break;
    case report::ObjectKind::Picture:
        addLine(QStringLiteral("prop_source"), QStringLiteral("Kaynak (ifade)"),
                member(obj, &O::source));
        addLine(QStringLiteral("prop_file"), QStringLiteral("Dosya"), member(obj, &O::file));
        addBool(QStringLiteral("prop_keepAspect"), QStringLiteral("Oranı Koru"),
                member(obj, &O::keepAspect));
        break;
    case report::ObjectKind::Barcode:
        addChoice(QStringLiteral("prop_barcode"), QStringLiteral("Barkod Türü"),
                  {QStringLiteral("EAN-13"), QStringLiteral("EAN-8"), QStringLiteral("Code 128"),
                   QStringLiteral("EAN-13 ya da Code 128")},
                  choice(obj, &O::barcode));
        addLine(QStringLiteral("prop_source"), QStringLiteral("Veri (ifade)"),
                member(obj, &O::source));
        addBool(QStringLiteral("prop_showText"), QStringLiteral("Yazısını Göster"),
                member(obj, &O::showText));
        addLength(QStringLiteral("prop_module"), QStringLiteral("Modül (0: en geniş)"),
                  member(obj, &O::module));
        // The barcode's dpi is limited to 72–2400.
        addInteger(QStringLiteral("prop_dpi"), QStringLiteral("Yazıcı Çözünürlüğü (dpi)"),
                   member(obj, &O::dpi), 72, 2400);
        addChoice(QStringLiteral("prop_align"), QStringLiteral("Hizalama"), HAligns,
                  choice(obj, &O::align));
        break;
    }
    // Every kind ends with the visibility expression.
    addLine(QStringLiteral("prop_visible"), QStringLiteral("Görünür (ifade)"),
            member(obj, &O::visible));
}

// The box shows the micrometre value divided by 1000, with two decimals and 0.5 mm steps. Without
// keyboard tracking it reports only on Enter or focus loss. The commit first compares with the
// stored value, so a reported value equal to the definition makes no document change.
void PropertyPanel::addLength(const QString& name, const QString& label, Prop<int> prop,
                              double minMm, double maxMm)
{
    auto* box = new QDoubleSpinBox(m_form);
    box->setObjectName(name);
    box->setDecimals(2);
    box->setRange(minMm, maxMm);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false);
    m_layout->addRow(label, box);
    m_loaders.push_back([this, box, prop] {
        const QSignalBlocker block(box);
        box->setValue(prop.get(m_document->definition()) / 1000.0);
    });
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, prop, label](double mm) {
        // lround rounds to the nearest micrometre instead of truncating, so a product a hair below
        // a whole number, such as 299.9999, still becomes 300.
        const int um = int(std::lround(mm * 1000.0));
        if (um != prop.get(m_document->definition()))
            apply(label, [prop, um](report::Definition& d) { prop.set(d, um); });
    });
}

// Same pattern as addLength, with plain integers between min and max.
void PropertyPanel::addInteger(const QString& name, const QString& label, Prop<int> prop, int min,
                               int max)
{
    auto* box = new QSpinBox(m_form);
    box->setObjectName(name);
    box->setRange(min, max);
    box->setKeyboardTracking(false);
    m_layout->addRow(label, box);
    m_loaders.push_back([this, box, prop] {
        const QSignalBlocker block(box);
        box->setValue(prop.get(m_document->definition()));
    });
    connect(box, &QSpinBox::valueChanged, this, [this, prop, label](int v) {
        if (v != prop.get(m_document->definition()))
            apply(label, [prop, v](report::Definition& d) { prop.set(d, v); });
    });
}

// One decimal, from 0 to 400, where 0 shows "Sayfanınki" instead of a number. Values are compared
// with a 1e-9 tolerance, so a reported value equal to the stored one starts no edit.
void PropertyPanel::addPoints(const QString& name, const QString& label, Prop<double> prop)
{
    auto* box = new QDoubleSpinBox(m_form);
    box->setObjectName(name);
    box->setDecimals(1);
    box->setRange(0, 400);
    box->setSpecialValueText(QStringLiteral("Sayfanınki"));
    box->setKeyboardTracking(false);
    m_layout->addRow(label, box);
    m_loaders.push_back([this, box, prop] {
        const QSignalBlocker block(box);
        box->setValue(prop.get(m_document->definition()));
    });
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, prop, label](double v) {
        if (std::abs(v - prop.get(m_document->definition())) > 1e-9)
            apply(label, [prop, v](report::Definition& d) { prop.set(d, v); });
    });
}

void PropertyPanel::addBool(const QString& name, const QString& label, Prop<bool> prop)
{
    // The caption sits on the box itself and the form's label column stays empty. clicked fires
    // only for user clicks, not for setChecked, so loading never commits.
    auto* box = new QCheckBox(label, m_form);
    box->setObjectName(name);
    m_layout->addRow(QString(), box);
    m_loaders.push_back([this, box, prop] {
        const QSignalBlocker block(box);
        box->setChecked(prop.get(m_document->definition()));
    });
    connect(box, &QCheckBox::clicked, this, [this, prop, label](bool on) {
        if (on != prop.get(m_document->definition()))
            apply(label, [prop, on](report::Definition& d) { prop.set(d, on); });
    });
}

void PropertyPanel::addChoice(const QString& name, const QString& label, const QStringList& texts,
                              Prop<int> prop)
{
    auto* box = new QComboBox(m_form);
    box->setObjectName(name);
    box->addItems(texts);
    m_layout->addRow(label, box);
    nameParts(box, label);
    m_loaders.push_back([this, box, prop] {
        const QSignalBlocker block(box);
        box->setCurrentIndex(prop.get(m_document->definition()));
    });
    // activated fires only for the user's choice, not for the loader's setCurrentIndex.
    connect(box, &QComboBox::activated, this, [this, prop, label](int v) {
        if (v != prop.get(m_document->definition()))
            apply(label, [prop, v](report::Definition& d) { prop.set(d, v); });
    });
}

void PropertyPanel::addLine(const QString& name, const QString& label, Prop<QString> prop)
{
    auto* edit = new QLineEdit(m_form);
    edit->setObjectName(name);
    m_layout->addRow(label, edit);
    m_loaders.push_back([this, edit, prop] {
        const QSignalBlocker block(edit);
        edit->setText(prop.get(m_document->definition()));
    });
    // Commits on Enter or focus loss; text equal to the stored value starts no edit.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, prop, label] {
        const QString v = edit->text();
        if (v != prop.get(m_document->definition()))
            apply(label, [prop, v](report::Definition& d) { prop.set(d, v); });
    });
}

void PropertyPanel::addMultiline(const QString& name, const QString& label, Prop<QString> prop)
{
    auto* edit = new TextPropertyEdit(m_form);
    edit->setObjectName(name);
    m_layout->addRow(label, edit);
    m_loaders.push_back([this, edit, prop] {
        const QSignalBlocker block(edit);
        edit->setValue(prop.get(m_document->definition()));
    });
    connect(edit, &TextPropertyEdit::committed, this, [this, prop, label](const QString& v) {
        if (v != prop.get(m_document->definition()))
            apply(label, [prop, v](report::Definition& d) { prop.set(d, v); });
    });
}

// Empty text means no colour for an optional property (placeholder "yok") and black otherwise.
// Text that QColor cannot read is refused with a message and the field reverts. A colour equal to
// the stored one just reloads, which normalises the text: "red" typed over a stored red is shown
// again as "#ff0000".
void PropertyPanel::addColor(const QString& name, const QString& label, Prop<QColor> prop,
                             bool optional)
{
    auto* edit = new QLineEdit(m_form);
    edit->setObjectName(name);
    edit->setPlaceholderText(optional ? QStringLiteral("yok") : QStringLiteral("#000000"));
    m_layout->addRow(label, edit);
    m_loaders.push_back([this, edit, prop] {
        const QSignalBlocker block(edit);
        const QColor c = prop.get(m_document->definition());
        edit->setText(c.isValid() ? c.name(QColor::HexRgb) : QString());
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, prop, label, optional] {
        const QString text = edit->text().trimmed();
        QColor c;
        if (!text.isEmpty()) {
            c = QColor::fromString(text);
            if (!c.isValid()) {
                reload();
                emit editRefused(
                    QStringLiteral("'%1' bir renk değil; #RRGGBB biçiminde yazın.").arg(text));
                return;
            }
        } else if (!optional) {
            c = QColor(Qt::black);
        }
        if (c != prop.get(m_document->definition()))
            apply(label, [prop, c](report::Definition& d) { prop.set(d, c); });
        else
            reload();
    });
}

// The first item, with empty data, stands for the page's font, and an empty family finds it. A
// stored family that is not installed is appended on load so the box shows it rather than another
// family; from then on findData finds it. Commits compare the item's data, not its text.
void PropertyPanel::addFontFamily(const QString& name, const QString& label, Prop<QString> prop)
{
    auto* box = new QComboBox(m_form);
    box->setObjectName(name);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    box->addItem(QStringLiteral("(sayfanınki)"), QString());
    for (const QString& family : QFontDatabase::families())
        box->addItem(family, family);
    m_layout->addRow(label, box);
    nameParts(box, label);
    m_loaders.push_back([this, box, prop] {
        const QSignalBlocker block(box);
        const QString family = prop.get(m_document->definition());
        int index = box->findData(family);
        if (index < 0) {
            box->addItem(family, family);
            index = box->count() - 1;
        }
        box->setCurrentIndex(index);
    });
    connect(box, &QComboBox::activated, this, [this, box, prop, label](int index) {
        const QString v = box->itemData(index).toString();
        if (v != prop.get(m_document->definition()))
            apply(label, [prop, v](report::Definition& d) { prop.set(d, v); });
    });
}

// The box is editable but adds nothing typed to its list. Both a chosen item and a finished edit
// commit; when both fire, the second finds the field equal to the definition and does nothing. An
// empty name is refused with a message and the field reverts.
void PropertyPanel::addDataset(const QString& name, const QString& label, Prop<QString> prop)
{
    auto* box = new QComboBox(m_form);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    box->addItems(m_datasets);
    m_layout->addRow(label, box);
    nameParts(box, label);
    m_loaders.push_back([this, box, prop] {
        const QSignalBlocker block(box);
        box->setEditText(prop.get(m_document->definition()));
    });
    auto commit = [this, box, prop, label] {
        const QString v = box->currentText().trimmed();
        if (v.isEmpty()) {
            reload();
            emit editRefused(QStringLiteral("Veri bandı için bir veri kümesi gerekli."));
            return;
        }
        if (v != prop.get(m_document->definition()))
            apply(label, [prop, v](report::Definition& d) { prop.set(d, v); });
    };
    connect(box, &QComboBox::activated, this, commit);
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, commit);
}

} // namespace report_ui
