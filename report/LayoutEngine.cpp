/*
 * Lays a bound report out into a display list of pages. LayoutEngine::run builds a Run, which
 * binds the report, selects every block's rows, then takes either the band path (title, page
 * header, block and group headers, rows, group footers, summary, page footer) or the label grid.
 * Each band is first measured into a BandImage with its own origin and stretched heights, then
 * placed on the current page at the cursor or a label cell. When an expression shows the total
 * page count the whole layout runs a second time with the count from the first pass; image and
 * barcode caches carry over between passes. Evaluation errors, decimal overflow and cancellation
 * by the progress callback end the run and are reported in the result.
 */
#include "report/LayoutEngine.h"

#include "core/Clock.h"
#include "core/DisplayText.h"
#include "report/BarcodeRenderer.h"
#include "report/BoundReport.h"
#include "report/EvalError.h"
#include "report/TextMeasurer.h"
#include "report/Values.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// A roll page may grow this long before the content goes on another page.
constexpr int MaxRollHeight = 5000000;

// Thrown from checkProgress when the progress callback answers false; run turns it into
// result.cancelled.
struct Cancelled
{
};

// A measured band whose items sit relative to the band's own top-left corner; place moves them
// onto the page.
struct BandImage
{
    // The band's visibility expression said no; a hidden band takes no height and places nothing.
    bool hidden = false;
    int height = 0;
    std::vector<DisplayItem> items;
};

// Every input that BarcodeRenderer::render receives, so two objects with equal keys share one
// rendering.
struct BarcodeKey
{
    int type;
    QString data;
    bool text;
    int module;
    int dpi;
    int w;
    int h;
    int align;
    bool operator==(const BarcodeKey&) const = default;
};

// Hashes the same members that the defaulted == compares, as QHash needs equal keys to hash alike.
size_t qHash(const BarcodeKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.type, k.data, k.text, k.module, k.dpi, k.w, k.h, k.align);
}

// Lays the bound report out into pages: measures each band as it comes,
// breaks pages, repeats headers and places the page footer. What the
// expressions read, and which rows print, is the bound report's.
class Run
{
public:
    // A valid options.now is used as the preparation time; otherwise the current time from
    // core::Clock is read here, once per run.
    Run(const Definition& def, const SourceLookup& lookup, const VariableProvider& variables,
        const LayoutOptions& options)
        : m_def(def), m_options(options),
          m_report(def, lookup, variables, options.now.isValid() ? options.now : core::Clock::now())
    {
    }

    LayoutResult run()
    {
        LayoutResult result;
        // An unloaded definition gives an empty result: no list, no error and no warnings.
        if (!m_def.loaded)
            return result;
        try {
            // Binding comes before any layout, which reads the bound blocks, sources and states.
            m_report.bind(m_list);
            layout();
            if (m_report.usesTotalPages()) {
                // The page count is known once everything has been laid out:
                // lay out again with it.
                m_report.position.totalPages = m_list.pageCount();
                // The second pass starts from an empty list and page 0, with totalPages now known.
                resetForPass();
                layout();
            }
            // The list reaches the result only on success; after an error or cancellation it stays
            // default.
            result.list = std::move(m_list);
        } catch (const EvalError& e) {
            result.error = e.message();
        } catch (const core::DecimalOverflow& e) {
            // Arithmetic outside an expression (a copy count, say).
            result.error = m_report.located({}, QString::fromUtf8(e.what()));
        } catch (const Cancelled&) {
            result.cancelled = true;
        }
        // Warnings go out with every outcome, failed or cancelled runs included.
        result.warnings = m_warnings;
        return result;
    }

private:
    // A source expression that yields bytes is decoded; bytes that are not an image, or a source
    // that is not bytes, fall back to the definition's file, resolved against the definition's
    // folder.
    QImage pictureFor(const BoundObject& o)
    {
        if (!o.source.isEmpty()) {
            const QVariant v = m_report.eval(o.source, o.def->pos);
            if (Values::kindOf(v) == Values::Kind::Bytes) {
                const QByteArray bytes = v.toByteArray();
                auto it = m_blobImages.constFind(bytes);
                // Failed decodes are cached as null images too, so the same bytes are never
                // decoded twice.
                if (it == m_blobImages.constEnd())
                    it = m_blobImages.insert(bytes, QImage::fromData(bytes));
                if (!it->isNull())
                    return *it;
            }
        }
        if (o.def->file.isEmpty())
            return {};
        const QString path = QDir(m_def.folder).absoluteFilePath(o.def->file);
        auto it = m_fileImages.constFind(path);
        if (it == m_fileImages.constEnd()) {
            QImage image(path);
            if (image.isNull())
                m_warnings << m_report.located(
                    o.def->pos, QStringLiteral("resim dosyası okunamadı: %1").arg(path));
            // A file that did not load is cached as a null image, so its warning appears once per
            // path and pass rather than once per row.
            it = m_fileImages.insert(path, image);
        }
        return *it;
    }

    // The height is the measured one, which may have stretched, so it is part of the cache key.
    BarcodeRenderer::Result barcodeFor(const BoundObject& o, int height)
    {
        const ReportObject& d = *o.def;
        const QString data = core::displayText(m_report.eval(o.source, d.pos));
        const BarcodeKey key{int(d.barcode), data, d.showText, d.module,
                             d.dpi,          d.w,  height,     int(d.align)};
        auto it = m_barcodes.constFind(key);
        if (it == m_barcodes.constEnd())
            it = m_barcodes.insert(key,
                                   BarcodeRenderer::render(d.barcode, data, d.showText, d.module,
                                                           d.dpi, d.w, height, d.align));
        return *it;
    }

    // ---- measuring a band ----

    struct Prepared
    {
        // y and h start at the designed position and size; growth is how far a stretching text
        // exceeds its height, shift how far growth above pushes the object down.
        const BoundObject* c = nullptr;
        int y = 0;
        int h = 0;
        int growth = 0;
        int shift = 0;
        int fontIndex = -1;
        TextMeasurer::Lines lines;
    };

    static Qt::Alignment alignment(HAlign a)
    {
        switch (a) {
        case HAlign::Center:
            return Qt::AlignHCenter;
        case HAlign::Right:
            return Qt::AlignRight;
        case HAlign::Left:
            break;
        }
        return Qt::AlignLeft;
    }

    // An absent band gives a visible image of height 0; a hidden band gives one marked hidden.
    // Otherwise the visible objects are evaluated, stretched, pushed down below grown objects and
    // emitted into the image.
    BandImage measure(const BoundBand& band)
    {
        BandImage img;
        if (!band)
            return img;
        const Band& def = *band.def;
        if (!m_report.shown(band.visible, def.pos)) {
            img.hidden = true;
            return img;
        }
        std::vector<Prepared> objects;
        objects.reserve(band.objects.size());
        int nominalBottom = 0;
        for (const BoundObject& c : band.objects) {
            const ReportObject& o = *c.def;
            if (!m_report.shown(c.visible, o.pos))
                continue;
            Prepared p;
            p.c = &c;
            p.y = o.y;
            p.h = o.h;
            p.fontIndex = c.fontIndex;
            if (o.kind == ObjectKind::Text) {
                const QString text = m_report.evalText(c);
                FontSpec font = c.font;
                // The size steps down by 0.5 until the text fits or MinShrinkSize is reached: 10
                // that never fits goes 9.5, 9, … down to the minimum.
                if (o.shrink && !text.isEmpty()) {
                    const int height = o.stretch == Stretch::Text ? 0 : o.h;
                    while (font.size > MinShrinkSize &&
                           !m_measurer.fits(text, font, o.w, height, o.wrap))
                        font.size = std::max(MinShrinkSize, font.size - 0.5);
                    // A shrunk font is added to the display list for an index of its own; the
                    // bound font index is left as it was.
                    if (!(font == c.font))
                        p.fontIndex = m_list.addFont(font);
                }
                p.lines = m_measurer.breakLines(text, font, o.w, o.wrap);
                // An empty stretching text takes no lines at all, so that
                // one placed with no height of its own leaves no gap.
                if (text.isEmpty())
                    p.lines.lines.clear();
                // Example: 3 lines of height 1400.5 need ceil(4201.5) = 4202, so a designed height
                // of 4000 grows by 202.
                if (o.stretch == Stretch::Text) {
                    const int needed =
                        int(std::ceil(double(p.lines.lines.size()) * p.lines.lineHeight));
                    p.growth = std::max(0, needed - o.h);
                }
            }
            // The designed bottom of the visible objects, a negative height counting as 0; the
            // band later grows only by what passes it.
            nominalBottom = std::max(nominalBottom, o.y + std::max(o.h, 0));
            objects.push_back(std::move(p));
        }

        // Objects below a grown object move down with it.
        std::vector<size_t> order(objects.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Stable sort by designed top, so objects at the same y keep their definition order and
        // only earlier ones can push later ones.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return objects[a].c->def->y < objects[b].c->def->y;
        });
        int newBottom = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            Prepared& p = objects[order[i]];
            const ReportObject& o = *p.c->def;
            for (size_t j = 0; j < i; ++j) {
                const Prepared& s = objects[order[j]];
                const ReportObject& so = *s.c->def;
                // Only an object that grew or moved pushes, and only when its designed bottom is
                // at or above this object's top.
                if (s.growth + s.shift == 0 || so.y + std::max(so.h, 0) > o.y)
                    continue;
                // Horizontal overlap, with widths below 1 taken as 1: x 0 width 1000 against x 500
                // width 1000 gives left 500, right 1000, so they overlap.
                const int left = std::max(o.x, so.x);
                const int right = std::min(o.x + std::max(o.w, 1), so.x + std::max(so.w, 1));
                if (left < right)
                    p.shift = std::max(p.shift, s.shift + s.growth);
            }
            p.y = o.y + p.shift;
            p.h = o.h + p.growth;
            newBottom = std::max(newBottom, p.y + std::max(p.h, 0));
        }
        // The band never shrinks below its designed height, even when hidden objects leave space.
        const int bandGrowth = std::max(0, newBottom - nominalBottom);
        img.height = def.height + bandGrowth;

        for (Prepared& p : objects) {
            const ReportObject& o = *p.c->def;
            // Objects set to stretch with the band take the whole band growth, so frames reach its
            // new bottom.
            if (o.stretch == Stretch::Band)
                p.h += bandGrowth;
            emitObject(img, p);
        }
        return img;
    }

    void emitObject(BandImage& img, Prepared& p)
    {
        const ReportObject& o = *p.c->def;
        switch (o.kind) {
        case ObjectKind::Text: {
            // The background and frame go in before the lines, so text draws over them.
            if (o.fill.isValid() || (o.frame && o.lineWidth > 0)) {
                DisplayItem r;
                r.kind = DisplayItem::Kind::Rect;
                r.rect = QRect(o.x, p.y, o.w, p.h);
                r.fill = o.fill;
                r.color = o.color;
                r.lineWidth = o.frame ? o.lineWidth : 0;
                r.frame = o.frame;
                img.items.push_back(std::move(r));
            }
            const double lh = p.lines.lineHeight;
            int count = int(p.lines.lines.size());
            // A text that does not stretch shows only the lines that fit, at least one: height
            // 1000 and line height 450 give floor(1001 / 450) = 2.
            if (o.stretch != Stretch::Text && lh > 0)
                count = std::min(count, std::max(1, int(std::floor((p.h + 1) / lh))));
            const double block = count * lh;
            double top = p.y;
            if (o.valign == VAlign::Center)
                top += (p.h - block) / 2.0;
            else if (o.valign == VAlign::Bottom)
                top += p.h - block;
            for (int i = 0; i < count; ++i) {
                const QString& line = p.lines.lines[i];
                // An empty line keeps its place in the block but emits no item.
                if (line.isEmpty())
                    continue;
                DisplayItem t;
                t.kind = DisplayItem::Kind::Text;
                // Both edges are rounded from the exact running position, so each line starts
                // where the one before ended and rounding errors never add up.
                const int y0 = int(std::lround(top + i * lh));
                const int y1 = int(std::lround(top + (i + 1) * lh));
                t.rect = QRect(o.x, y0, o.w, y1 - y0);
                t.text = line;
                t.font = p.fontIndex;
                t.align = alignment(o.align);
                t.color = o.color;
                img.items.push_back(std::move(t));
            }
            break;
        }
        case ObjectKind::Line: {
            DisplayItem l;
            l.kind = DisplayItem::Kind::Line;
            l.rect = QRect(o.x, p.y, o.w, p.h);
            l.color = o.color;
            l.lineWidth = o.lineWidth;
            img.items.push_back(std::move(l));
            break;
        }
        case ObjectKind::Rect: {
            DisplayItem r;
            r.kind = DisplayItem::Kind::Rect;
            r.rect = QRect(o.x, p.y, o.w, p.h);
            r.color = o.color;
            r.fill = o.fill;
            r.lineWidth = o.lineWidth;
            r.frame = FrameAll;
            img.items.push_back(std::move(r));
            break;
        }
        case ObjectKind::Picture: {
            const QImage image = pictureFor(*p.c);
            // Nothing is drawn for a missing image or a box without width or height.
            if (image.isNull() || o.w <= 0 || p.h <= 0)
                break;
            DisplayItem i;
            i.kind = DisplayItem::Kind::Image;
            QRect box(o.x, p.y, o.w, p.h);
            // The image is scaled to fit the box and centred: box 2000×1000 and image 400×100 give
            // scale 5, size 2000×500, moved down by 250.
            if (o.keepAspect) {
                const double scale =
                    std::min(double(o.w) / image.width(), double(p.h) / image.height());
                const int w = int(std::lround(image.width() * scale));
                const int h = int(std::lround(image.height() * scale));
                box = QRect(o.x + (o.w - w) / 2, p.y + (p.h - h) / 2, w, h);
            }
            i.rect = box;
            i.image = image;
            img.items.push_back(std::move(i));
            break;
        }
        case ObjectKind::Barcode: {
            const BarcodeRenderer::Result r = barcodeFor(*p.c, p.h);
            DisplayItem b;
            b.rect = QRect(o.x, p.y, o.w, p.h);
            b.font = p.c->fontIndex;
            // A barcode that could not render becomes an error item with the renderer's message in
            // red, in the same box.
            if (r.shape) {
                b.kind = DisplayItem::Kind::Barcode;
                b.barcode = r.shape;
            } else {
                b.kind = DisplayItem::Kind::BarcodeError;
                b.text = r.error;
                b.color = Qt::red;
            }
            img.items.push_back(std::move(b));
            break;
        }
        }
    }

    // ---- placing ----

    DisplayPage& page() { return m_list.pages().back(); }

    // Moves the items onto the current page and empties the image, so a BandImage is placed once.
    void place(BandImage& img, int x, int y)
    {
        std::vector<DisplayItem>& items = page().items;
        for (DisplayItem& item : img.items) {
            item.rect.translate(x, y);
            if (item.kind == DisplayItem::Kind::Barcode && item.barcode) {
                // The bars are whole dots wide; start them on a dot too.
                const double dot = 25400.0 / item.barcode->dpi;
                item.rect.moveLeft(int(std::lround(std::round(item.rect.x() / dot) * dot)));
            }
            items.push_back(std::move(item));
        }
        img.items.clear();
    }

    int contentWidth() const { return m_def.page.width - m_def.page.left - m_def.page.right; }

    bool pageBandOnThisPage(const BoundBand& band) const
    {
        // Page header and footer print from page 2 on, and on page 1 only when the band asks for
        // it.
        return band && (m_report.position.page > 1 || band.def->onFirstPage);
    }

    void checkProgress()
    {
        // Pages count across both passes, so the number keeps rising in the second; rows count
        // only the current pass.
        if (m_options.progress && !m_options.progress(m_list.pageCount() + m_pagesBefore,
                                                      m_rowsDone, m_report.totalRows()))
            throw Cancelled{};
    }

    // Checks progress, opens a page, counts it, clears every block's first and last row for the
    // page, sets the cursor and the limit, then puts the title (page 1 only), the page header and
    // the repeating headers of the active block and its open groups.
    void startPage()
    {
        checkProgress();
        const PageSetup& ps = m_def.page;
        DisplayPage p;
        p.width = ps.width;
        // A roll page starts MaxRollHeight tall; finishPage cuts it down to its content.
        p.height = ps.roll ? MaxRollHeight : ps.height;
        m_list.pages().push_back(std::move(p));
        ++m_report.position.page;
        for (BlockState& st : m_report.states()) {
            st.pageFirst = -1;
            st.pageLast = -1;
        }
        m_y = ps.top;
        m_bottom = page().height - ps.bottom;
        // The footer's designed height is held back at the foot of a sheet; a roll page has its
        // footer follow the content instead.
        if (!ps.labels && !ps.roll && pageBandOnThisPage(m_report.pageFooter()))
            m_bottom -= m_report.pageFooter().def->height;
        // Label pages have no title, headers or repeats; layoutLabels places each cell.
        if (ps.labels)
            return;
        if (m_report.position.page == 1 && m_report.title()) {
            BandImage img = measure(m_report.title());
            put(img);
        }
        if (pageBandOnThisPage(m_report.pageHeader())) {
            BandImage img = measure(m_report.pageHeader());
            put(img);
        }
        if (m_active >= 0) {
            BoundBlock& b = m_report.blocks()[size_t(m_active)];
            BlockState& st = m_report.states()[size_t(m_active)];
            if (b.header && b.header.def->repeat) {
                BandImage img = measure(b.header);
                put(img);
            }
            for (int level = 0; level < st.openLevels; ++level) {
                const BoundGroup& g = b.groups[size_t(level)];
                if (g.header && g.def->repeatHeader) {
                    BandImage img = measure(g.header);
                    put(img);
                }
            }
        }
        // print never breaks a page while the cursor is still here, so a band taller than the page
        // goes on anyway instead of breaking forever.
        m_freshY = m_y;
    }

    void finishPage()
    {
        const PageSetup& ps = m_def.page;
        if (!ps.labels && pageBandOnThisPage(m_report.pageFooter())) {
            BandImage img = measure(m_report.pageFooter());
            if (!img.hidden) {
                const int y =
                    ps.roll ? m_y : page().height - ps.bottom - m_report.pageFooter().def->height;
                place(img, ps.left, y);
                if (ps.roll)
                    m_y += img.height;
            }
        }
        if (ps.roll)
            page().height = std::max(m_y + ps.bottom, ps.top + ps.bottom + 1000);
    }

    // Places a band at the cursor without a page break.
    void put(BandImage& img)
    {
        if (img.hidden)
            return;
        place(img, m_def.page.left, m_y);
        m_y += img.height;
    }

    // Places a band, first going to a new page when it (and `keepWith` of
    // what must follow it) does not fit. On the new page the band is
    // measured again, as the page number may show in it.
    void print(const BoundBand& band, int keepWith = 0)
    {
        if (!band)
            return;
        BandImage img = measure(band);
        if (img.hidden)
            return;
        // The band is measured again on the new page because its content may depend on the page
        // number.
        if (m_y + img.height + keepWith > m_bottom && m_y > m_freshY) {
            newPage();
            img = measure(band);
        }
        put(img);
    }

    // Page footer and the next page's headers read the last row printed.
    void newPage()
    {
        // The active block's source is set to its last printed row while the page closes and the
        // next one opens, then put back to the row being printed.
        BoundSource* src = nullptr;
        int saved = -1;
        if (m_active >= 0) {
            src = &m_report.sources()[size_t(m_report.blocks()[size_t(m_active)].source)];
            saved = src->row;
            const int last = m_report.states()[size_t(m_active)].lastPrinted;
            if (last >= 0)
                src->row = last;
        }
        finishPage();
        startPage();
        if (src)
            src->row = saved;
    }

    // Measures a band only for its height; an absent or hidden band counts 0.
    int heightOf(const BoundBand& band)
    {
        if (!band)
            return 0;
        const BandImage img = measure(band);
        return img.hidden ? 0 : img.height;
    }

    // ---- data blocks ----

    void closeGroups(int bi, int downTo)
    {
        BoundBlock& b = m_report.blocks()[size_t(bi)];
        BlockState& st = m_report.states()[size_t(bi)];
        // Footers print innermost first, each counting that level closed, until only `downTo`
        // levels are open.
        while (st.openLevels > downTo) {
            const int level = st.openLevels - 1;
            print(b.groups[size_t(level)].footer);
            st.openLevels = level;
        }
    }

    void runBlock(int bi)
    {
        BoundBlock& b = m_report.blocks()[size_t(bi)];
        BlockState& st = m_report.states()[size_t(bi)];
        BoundSource& src = m_report.sources()[size_t(b.source)];
        const int n = src.rows;
        const int levels = int(b.groups.size());
        // The first row that passes selection; -1 when none does.
        int first = -1;
        for (int r = 0; r < n && first < 0; ++r)
            if (st.printed[size_t(r)])
                first = r;
        // An empty block prints nothing unless it asks to print its header and footer anyway.
        if (first < 0 && !b.def->printIfEmpty)
            return;

        src.row = first;
        if (b.header) {
            // The block header goes to a new page unless the first row fits under it; an empty
            // block keeps nothing with it.
            const int keep = first >= 0 ? heightOf(b.row) : 0;
            print(b.header, keep);
        }
        m_active = bi;
        int prev = -1;
        std::vector<bool> groupSeen(size_t(levels), false);
        // For an empty block the loop starts at n and does not run.
        for (int r = first < 0 ? n : first; r < n; ++r) {
            if (!st.printed[size_t(r)])
                continue;
            const int level = st.breakLevel[size_t(r)];
            // A break level below the group count means the groups from that level on change at
            // this row; their footers print with the previous row current, so they show the group
            // that ended.
            if (prev >= 0 && level < levels) {
                src.row = prev;
                closeGroups(bi, level);
            }
            src.row = r;
            // Every reopened level records where its group starts and, from the precomputed table,
            // where it ends.
            for (int l = level; l < levels; ++l) {
                st.start[size_t(l)] = r;
                st.end[size_t(l)] = st.groupEnd[size_t(l)][size_t(r)];
            }
            for (int l = level; l < levels; ++l) {
                const BoundGroup& g = b.groups[size_t(l)];
                // A group asking for a new page gets one only from its second occurrence in the
                // block, and only when the page already holds content.
                if (g.def->newPage && groupSeen[size_t(l)] && m_y > m_freshY)
                    newPage();
                groupSeen[size_t(l)] = true;
                if (g.header) {
                    // A group header does not stay alone at the foot of a page.
                    print(g.header, heightOf(b.row));
                }
                st.openLevels = l + 1;
            }
            st.openLevels = levels;
            // The line number counts rows once, however many copies print.
            ++st.line;
            m_report.position.line = st.line;
            // A row prints as many times as its copy count; with 0 copies it still counts as a
            // line and as a row done.
            for (int copy = 0; copy < st.copies[size_t(r)]; ++copy) {
                print(b.row);
                if (st.pageFirst < 0)
                    st.pageFirst = r;
                st.pageLast = r;
                st.lastPrinted = r;
            }
            prev = r;
            ++m_rowsDone;
            // Progress is asked every 256 rows as well as at each new page.
            if (m_rowsDone % 256 == 0)
                checkProgress();
        }
        // The remaining footers print with the last row current.
        if (prev >= 0) {
            src.row = prev;
            closeGroups(bi, 0);
        }
        m_active = -1;
        if (b.footer)
            print(b.footer);
        m_report.position.line = 0;
        // The source goes back to its home row, so bands after the block read that row.
        src.row = src.home;
    }

    void layoutBands()
    {
        startPage();
        // Blocks print one after another, in definition order.
        for (size_t i = 0; i < m_report.blocks().size(); ++i)
            runBlock(int(i));
        print(m_report.summary());
        finishPage();
    }

    void layoutLabels()
    {
        const PageSetup& ps = m_def.page;
        const LabelGrid& g = *ps.labels;
        // The grid's cells per page: 3 columns by 8 rows give 24.
        const int cells = g.columns * g.rows;
        // A positive start cell in the options overrides the grid's own; either is clamped to 1 …
        // cells.
        int start = m_options.labelStartCell > 0 ? m_options.labelStartCell : g.startCell;
        start = std::clamp(start, 1, cells);
        // Starting at the cell count makes the first label open a page.
        int cell = cells; // no page yet
        bool firstPage = true;
        for (size_t bi = 0; bi < m_report.blocks().size(); ++bi) {
            BoundBlock& b = m_report.blocks()[bi];
            BlockState& st = m_report.states()[bi];
            BoundSource& src = m_report.sources()[size_t(b.source)];
            m_active = int(bi);
            for (int r = 0; r < src.rows; ++r) {
                if (!st.printed[size_t(r)])
                    continue;
                src.row = r;
                ++st.line;
                m_report.position.line = st.line;
                for (int copy = 0; copy < st.copies[size_t(r)]; ++copy) {
                    if (cell >= cells) {
                        if (!firstPage)
                            finishPage();
                        startPage();
                        // Only the first page skips the cells before the start cell (1-based,
                        // hence minus 1); later pages fill from cell 0.
                        cell = firstPage ? start - 1 : 0;
                        firstPage = false;
                    }
                    // Across first with 3 columns, cell 4 is column 1, row 1; down first with 8
                    // rows, cell 9 is column 1, row 1.
                    const int column = g.acrossFirst ? cell % g.columns : cell / g.rows;
                    const int row = g.acrossFirst ? cell / g.columns : cell % g.rows;
                    BandImage img = measure(b.row);
                    if (!img.hidden)
                        place(img, ps.left + column * g.columnPitch, ps.top + row * g.rowPitch);
                    if (st.pageFirst < 0)
                        st.pageFirst = r;
                    st.pageLast = r;
                    st.lastPrinted = r;
                    ++cell;
                }
                ++m_rowsDone;
                if (m_rowsDone % 256 == 0)
                    checkProgress();
            }
            m_active = -1;
            src.row = src.home;
        }
        // With no labels printed no page was ever opened, and the list stays without pages.
        if (!firstPage)
            finishPage();
    }

    void layout()
    {
        // Every block's rows are known before anything prints: the title may
        // show a total of rows that come later.
        for (size_t i = 0; i < m_report.blocks().size(); ++i)
            m_report.selectRows(int(i));
        // The list records whether it holds label pages.
        m_list.setLabels(m_def.page.labels.has_value());
        if (m_def.page.labels)
            layoutLabels();
        else
            layoutBands();
    }

    // Clears the pages but copies the fonts into the fresh list in their order, keeping the fonts
    // that bound objects refer to by index; pages already laid out are added to the progress
    // offset.
    void resetForPass()
    {
        m_pagesBefore += m_list.pageCount();
        m_rowsDone = 0;
        DisplayList fresh;
        for (const FontSpec& f : m_list.fonts())
            fresh.addFont(f);
        m_list = std::move(fresh);
        m_report.position.page = 0;
        m_report.position.line = 0;
        m_active = -1;
        // The bound report returns to its state before the first pass.
        m_report.restart();
    }

    const Definition& m_def;
    LayoutOptions m_options;
    BoundReport m_report;

    TextMeasurer m_measurer;
    // These caches live as long as the Run, so the second pass reuses what the first decoded or
    // rendered.
    QHash<QByteArray, QImage> m_blobImages;
    QHash<QString, QImage> m_fileImages;
    QHash<BarcodeKey, BarcodeRenderer::Result> m_barcodes;
    QStringList m_warnings;

    DisplayList m_list;
    // The block whose rows are printing, -1 outside one; startPage repeats its headers and newPage
    // points its source at its last row.
    int m_active = -1;
    // The cursor: the top of the next band on the current page.
    int m_y = 0;
    // The lowest point a band may reach before print breaks the page; the page footer's space is
    // already taken off.
    int m_bottom = 0;
    // Where content starts on the current page, below its headers.
    int m_freshY = 0;
    int m_rowsDone = 0;
    int m_pagesBefore = 0;
};

} // namespace

// A new Run for each call, so nothing carries over from one layout to the next.
LayoutResult LayoutEngine::run(const Definition& definition, const SourceLookup& sources,
                               const VariableProvider& variables, const LayoutOptions& options)
{
    Run run(definition, sources, variables, options);
    return run.run();
}

} // namespace report
