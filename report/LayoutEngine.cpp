#include "report/LayoutEngine.h"

#include "core/Clock.h"
#include "report/BarcodeRenderer.h"
#include "report/EvalError.h"
#include "report/Expression.h"
#include "report/TextMeasurer.h"
#include "report/TextTemplate.h"
#include "report/Values.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

using Node = Expression::Node;

// A roll page may grow this long before the content goes on another page.
constexpr int MaxRollHeight = 5000000;

struct Cancelled
{
};

enum class Scope
{
    Group,       // the current group of `level`
    Block,       // every row of the block
    Page,        // the rows printed on the current page
    Running,     // from the first row to the current one
    GroupRunning // from the first row of the innermost group to the current one
};

struct AggregateSlot
{
    Expression::Aggregate fn = Expression::Aggregate::Sum;
    const Node* node = nullptr;
    int block = -1;
    Scope scope = Scope::Block;
    int level = 0;
    bool owning = false; // placed in one of its own block's bands
    // Rows [start, end) already accumulated, so that running totals and
    // repeated evaluations do not start over.
    int start = -1;
    int end = -1;
    QVariant sum;
    qint64 count = 0;
    QVariant best;
};

struct CObject
{
    const ReportObject* def = nullptr;
    TextTemplate text;
    Expression visible;
    Expression source;
    FontSpec font;
    int fontIndex = -1;
};

struct CBand
{
    const Band* def = nullptr;
    std::vector<CObject> objects;
    Expression visible;
    explicit operator bool() const { return def != nullptr; }
};

struct CGroup
{
    const Group* def = nullptr;
    Expression by;
    CBand header;
    CBand footer;
};

struct CBlock
{
    const DataBlock* def = nullptr;
    int source = -1;
    Expression copies;
    CBand header;
    CBand row;
    CBand footer;
    std::vector<CGroup> groups;
};

struct Source
{
    QString name;
    std::shared_ptr<DataSource> data; // null: a standard name nobody bound
    QHash<QString, int> columns;      // upper-case name -> index
    int rows = 0;
    int home = -1; // the source's own current row
    int row = -1;  // the row fields read now
};

struct BlockState
{
    std::vector<unsigned char> printed;
    std::vector<int> copies;
    std::vector<std::vector<QVariant>> keys; // [row][level]
    std::vector<std::vector<int>> groupEnd;  // [level][row]: end of a group starting at row
    std::vector<int> start;                  // start of the current group per level
    std::vector<int> end;                    // its end
    std::vector<int> breakLevel;             // [row]: outermost group that changes there
    int pageFirst = -1;
    int pageLast = -1;
    int lastPrinted = -1;
    int line = 0;
    bool active = false;
    int openLevels = 0;
};

struct Placement
{
    int block = -1;
    BandKind kind = BandKind::Title;
    int level = 0;
};

struct BandImage
{
    bool hidden = false;
    int height = 0;
    std::vector<DisplayItem> items;
};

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

size_t qHash(const BarcodeKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.type, k.data, k.text, k.module, k.dpi, k.w, k.h, k.align);
}

class Run : public Expression::Context
{
public:
    Run(const Definition& def, const SourceLookup& lookup, const VariableProvider& variables,
        const LayoutOptions& options)
        : m_def(def), m_lookup(lookup), m_variables(variables), m_options(options)
    {
        m_now = options.now.isValid() ? options.now : core::Clock::now();
    }

    LayoutResult run()
    {
        LayoutResult result;
        if (!m_def.loaded)
            return result;
        try {
            compile();
            layout();
            if (m_usesTotalPages) {
                // The page count is known once everything has been laid out:
                // lay out again with it.
                m_totalPages = m_list.pageCount();
                resetForPass();
                layout();
            }
            result.list = std::move(m_list);
        } catch (const EvalError& e) {
            result.error = e.message();
        } catch (const core::DecimalOverflow& e) {
            // Arithmetic outside an expression (a copy count, say).
            result.error = located({}, QString::fromUtf8(e.what()));
        } catch (const Cancelled&) {
            result.cancelled = true;
        }
        result.warnings = m_warnings;
        return result;
    }

    // Expression::Context
    QVariant field(const Node& n) override
    {
        const Source& s = m_sources[size_t(n.source)];
        if (!s.data || n.columnIndex < 0 || s.row < 0 || s.row >= s.rows)
            return {};
        return s.data->value(s.row, n.columnIndex);
    }

    QVariant variable(const Node& n) override
    {
        if (m_variables) {
            if (auto v = m_variables(n.name))
                return *v;
        }
        // The two period variables are null when nobody gives them.
        if (n.name.compare(u"Ilk_Tarih", Qt::CaseInsensitive) == 0 ||
            n.name.compare(u"Son_Tarih", Qt::CaseInsensitive) == 0)
            return {};
        throw EvalError(QStringLiteral("bilinmeyen değişken '%1'").arg(n.name));
    }

    QVariant builtin(Expression::Builtin which) override
    {
        using B = Expression::Builtin;
        switch (which) {
        case B::Page:
            return QVariant::fromValue<qlonglong>(m_pageNo);
        case B::TotalPages:
            return QVariant::fromValue<qlonglong>(m_totalPages);
        case B::Line:
            return QVariant::fromValue<qlonglong>(m_line);
        case B::Date:
            return m_now.date();
        case B::Time:
            return m_now.time();
        case B::Now:
            return m_now;
        }
        return {};
    }

    QVariant aggregate(const Node& n) override
    {
        AggregateSlot& a = m_aggregates[size_t(n.slot)];
        const CBlock& block = m_blocks[size_t(a.block)];
        BlockState& st = m_state[size_t(a.block)];
        Source& src = m_sources[size_t(block.source)];
        if (st.printed.empty())
            return finish(a, -1, -1);

        int start = 0;
        int end = 0;
        switch (a.scope) {
        case Scope::Block:
            start = 0;
            end = src.rows;
            break;
        case Scope::Group:
            start = st.start[size_t(a.level)];
            end = st.end[size_t(a.level)];
            break;
        case Scope::Page:
            start = st.pageFirst;
            end = st.pageFirst < 0 ? -1 : st.pageLast + 1;
            break;
        case Scope::Running:
        case Scope::GroupRunning:
            start = a.scope == Scope::GroupRunning && a.owning && !st.start.empty()
                        ? st.start.back()
                        : 0;
            end = (a.owning ? src.row : st.lastPrinted) + 1;
            break;
        }
        if (start < 0 || end <= start)
            return finish(a, -1, -1);
        end = std::min(end, src.rows);

        if (a.start != start || a.end > end) {
            a.start = start;
            a.end = start;
            a.sum = QVariant::fromValue<qlonglong>(0);
            a.count = 0;
            a.best = QVariant();
        }
        if (a.end < end) {
            const int saved = src.row;
            try {
                for (int r = a.end; r < end; ++r) {
                    if (!st.printed[size_t(r)])
                        continue;
                    src.row = r;
                    accumulate(a, r);
                }
            } catch (...) {
                src.row = saved;
                a.start = a.end = -1;
                throw;
            }
            src.row = saved;
            a.end = end;
        }
        return finish(a, start, end);
    }

private:
    // ---- compiling ----

    [[noreturn]] void fail(SourcePos pos, const QString& message) const
    {
        throw EvalError(located(pos, message));
    }

    QString located(SourcePos pos, const QString& message) const
    {
        const QString file = QFileInfo(m_def.fileName).fileName();
        if (pos.line <= 0)
            return file.isEmpty() ? message : QStringLiteral("%1: %2").arg(file, message);
        return QStringLiteral("%1: satır %2, sütun %3: %4")
            .arg(file)
            .arg(pos.line)
            .arg(pos.column)
            .arg(message);
    }

    int sourceIndex(const QString& name, SourcePos pos)
    {
        for (size_t i = 0; i < m_sources.size(); ++i)
            if (m_sources[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        Source s;
        s.name = name;
        s.data = m_lookup ? m_lookup(name) : nullptr;
        if (!s.data) {
            bool standard = false;
            for (const QString& n : standardDatasetNames())
                standard = standard || n.compare(name, Qt::CaseInsensitive) == 0;
            if (!standard)
                fail(pos, QStringLiteral("bilinmeyen veri kümesi '%1'").arg(name));
        } else {
            const QStringList columns = s.data->columnNames();
            for (int c = 0; c < columns.size(); ++c)
                s.columns.insert(columns[c].toUpper(), c);
            s.rows = std::max(0, s.data->rowCount());
            s.home = s.data->currentRow();
            if (s.home >= s.rows)
                s.home = s.rows - 1;
        }
        s.row = s.home;
        m_sources.push_back(std::move(s));
        return int(m_sources.size()) - 1;
    }

    int blockByName(const QString& name) const
    {
        for (size_t i = 0; i < m_blocks.size(); ++i)
            if (m_blocks[i].def->name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    void compileExpression(Expression& e, const QString& text, SourcePos pos,
                           const Placement& where, bool aggregatesAllowed = true)
    {
        QString error;
        int errorPos = -1;
        e = Expression::parse(text, &error, &errorPos);
        if (!error.isEmpty())
            fail(pos, QStringLiteral("ifade hatası: %1 (ifadenin %2. karakteri): %3")
                          .arg(error)
                          .arg(errorPos + 1)
                          .arg(text));
        if (!aggregatesAllowed && e.hasAggregate())
            fail(pos, QStringLiteral("burada toplam işlevi kullanılamaz: %1").arg(text));
        bind(e, pos, where);
    }

    void bind(Expression& e, SourcePos pos, const Placement& where)
    {
        if (e.uses(Expression::Builtin::TotalPages))
            m_usesTotalPages = true;
        e.visit([&](Node& n) {
            if (n.kind == Node::Kind::Field) {
                n.source = sourceIndex(n.name, pos);
                const Source& s = m_sources[size_t(n.source)];
                if (s.data) {
                    n.columnIndex = s.columns.value(n.column.toUpper(), -1);
                    if (n.columnIndex < 0)
                        fail(pos, QStringLiteral("'%1' veri kümesinde '%2' sütunu yok")
                                      .arg(n.name, n.column));
                }
            } else if (n.kind == Node::Kind::Aggregate) {
                bindAggregate(n, pos, where);
            }
        });
    }

    void bindAggregate(Node& n, SourcePos pos, const Placement& where)
    {
        using A = Expression::Aggregate;
        // COUNT(Band) counts the rows of the named band.
        if (A(n.code) == A::Count && n.args.size() == 1 && n.band.isEmpty() &&
            n.args[0]->kind == Node::Kind::Variable && blockByName(n.args[0]->name) >= 0) {
            n.band = n.args[0]->name;
            n.args.clear();
        }
        if (m_blocks.empty())
            fail(pos, QStringLiteral("%1: raporda veri bandı yok").arg(n.name));
        int target = -1;
        if (!n.band.isEmpty()) {
            target = blockByName(n.band);
            if (target < 0)
                fail(pos, QStringLiteral("'%1' adlı bir veri bandı yok").arg(n.band));
        } else if (where.block >= 0) {
            target = where.block;
        } else {
            // The block whose dataset the argument reads, else the first.
            std::function<void(const Node&)> find = [&](const Node& x) {
                if (target >= 0)
                    return;
                if (x.kind == Node::Kind::Field) {
                    for (size_t b = 0; b < m_blocks.size() && target < 0; ++b)
                        if (m_blocks[b].def->dataset.compare(x.name, Qt::CaseInsensitive) == 0)
                            target = int(b);
                }
                for (const auto& c : x.args)
                    find(*c);
            };
            for (const auto& c : n.args)
                find(*c);
            if (target < 0)
                target = 0;
        }

        AggregateSlot a;
        a.fn = A(n.code);
        a.node = &n;
        a.block = target;
        a.owning = target == where.block;
        const int levels = int(m_blocks[size_t(target)].def->groups.size());
        if (a.fn == A::RunSum) {
            a.scope = Scope::Running;
        } else if (a.fn == A::GroupRunSum) {
            a.scope = Scope::GroupRunning;
        } else if (!a.owning) {
            a.scope = where.kind == BandKind::PageHeader || where.kind == BandKind::PageFooter
                          ? Scope::Page
                          : Scope::Block;
        } else if (where.kind == BandKind::GroupHeader || where.kind == BandKind::GroupFooter) {
            a.scope = Scope::Group;
            a.level = where.level;
        } else if (where.kind == BandKind::DataRow && levels > 0) {
            a.scope = Scope::Group;
            a.level = levels - 1;
        } else {
            a.scope = Scope::Block;
        }
        n.slot = int(m_aggregates.size());
        m_aggregates.push_back(a);
    }

    FontSpec resolveFont(const FontSpec& f) const
    {
        FontSpec r = f;
        const FontSpec& page = m_def.page.font;
        if (r.family.isEmpty())
            r.family = page.family;
        if (r.size <= 0)
            r.size = page.size;
        r.bold = r.bold || page.bold;
        r.italic = r.italic || page.italic;
        r.underline = r.underline || page.underline;
        return r;
    }

    CBand compileBand(const Band* band, const Placement& where)
    {
        CBand c;
        if (!band)
            return c;
        c.def = band;
        // Which rows print decides what the aggregates count, so the row
        // band's visibility cannot use one.
        compileExpression(c.visible, band->visible, band->pos, where,
                          band->kind != BandKind::DataRow);
        for (const ReportObject& o : band->objects) {
            CObject co;
            co.def = &o;
            compileExpression(co.visible, o.visible, o.pos, where);
            if (o.kind == ObjectKind::Text) {
                QString error;
                int errorPos = -1;
                if (!co.text.parse(o.text, &error, &errorPos))
                    fail(o.pos, QStringLiteral("metindeki ifadede hata: %1 (metnin %2. karakteri)")
                                    .arg(error)
                                    .arg(errorPos + 1));
                for (auto& s : co.text.segments())
                    bind(s.expression, o.pos, where);
            }
            if (o.kind == ObjectKind::Picture || o.kind == ObjectKind::Barcode)
                compileExpression(co.source, o.source, o.pos, where);
            co.font = resolveFont(o.font);
            co.fontIndex = m_list.addFont(co.font);
            c.objects.push_back(std::move(co));
        }
        return c;
    }

    static const Band* ptr(const std::optional<Band>& b) { return b ? &*b : nullptr; }

    void compile()
    {
        // Blocks first: aggregates anywhere may name them.
        m_blocks.resize(m_def.blocks.size());
        for (size_t i = 0; i < m_def.blocks.size(); ++i) {
            m_blocks[i].def = &m_def.blocks[i];
            m_blocks[i].source = sourceIndex(m_def.blocks[i].dataset, m_def.blocks[i].pos);
        }
        m_state.resize(m_blocks.size());
        m_title = compileBand(ptr(m_def.title), {-1, BandKind::Title, 0});
        m_pageHeader = compileBand(ptr(m_def.pageHeader), {-1, BandKind::PageHeader, 0});
        m_summary = compileBand(ptr(m_def.summary), {-1, BandKind::Summary, 0});
        m_pageFooter = compileBand(ptr(m_def.pageFooter), {-1, BandKind::PageFooter, 0});
        for (size_t i = 0; i < m_blocks.size(); ++i) {
            CBlock& b = m_blocks[i];
            const DataBlock& d = *b.def;
            const int bi = int(i);
            compileExpression(b.copies, d.copies, d.pos, {bi, BandKind::DataRow, 0}, false);
            b.header = compileBand(ptr(d.header), {bi, BandKind::DataHeader, 0});
            b.row = compileBand(&d.row, {bi, BandKind::DataRow, 0});
            b.footer = compileBand(ptr(d.footer), {bi, BandKind::DataFooter, 0});
            for (size_t g = 0; g < d.groups.size(); ++g) {
                CGroup cg;
                cg.def = &d.groups[g];
                compileExpression(cg.by, cg.def->by, cg.def->pos, {bi, BandKind::GroupHeader, 0},
                                  false);
                cg.header = compileBand(ptr(cg.def->header), {bi, BandKind::GroupHeader, int(g)});
                cg.footer = compileBand(ptr(cg.def->footer), {bi, BandKind::GroupFooter, int(g)});
                b.groups.push_back(std::move(cg));
            }
            m_totalRows += m_sources[size_t(b.source)].rows;
        }
    }

    // ---- evaluating ----

    QVariant eval(const Expression& e, SourcePos pos)
    {
        try {
            return e.evaluate(*this);
        } catch (const EvalError& err) {
            throw EvalError(located(pos, err.message()));
        } catch (const core::DecimalOverflow& err) {
            throw EvalError(located(pos, QString::fromUtf8(err.what())));
        }
    }

    bool shown(const Expression& visible, SourcePos pos)
    {
        return visible.isEmpty() || Values::truthy(eval(visible, pos));
    }

    void accumulate(AggregateSlot& a, int /*row*/)
    {
        using A = Expression::Aggregate;
        if (a.fn == A::Count && a.node->args.empty()) {
            ++a.count;
            return;
        }
        const QVariant v = Expression::evaluateNode(*a.node->args[0], *this);
        if (Values::isNull(v))
            return;
        switch (a.fn) {
        case A::Count:
            ++a.count;
            break;
        case A::Sum:
        case A::Avg:
        case A::RunSum:
        case A::GroupRunSum:
            if (!Values::isNumber(v))
                throw EvalError(QStringLiteral("%1 yalnız sayıları toplar").arg(a.node->name));
            a.sum = Values::add(a.sum, v);
            ++a.count;
            break;
        case A::Min:
            if (Values::isNull(a.best) || Values::compare(v, a.best) < 0)
                a.best = v;
            break;
        case A::Max:
            if (Values::isNull(a.best) || Values::compare(v, a.best) > 0)
                a.best = v;
            break;
        }
    }

    QVariant finish(const AggregateSlot& a, int start, int end) const
    {
        using A = Expression::Aggregate;
        const bool empty = start < 0 || end <= start;
        switch (a.fn) {
        case A::Count:
            return QVariant::fromValue<qlonglong>(empty ? 0 : a.count);
        case A::Sum:
        case A::RunSum:
        case A::GroupRunSum:
            return empty ? QVariant::fromValue<qlonglong>(0) : a.sum;
        case A::Avg:
            if (empty || a.count == 0)
                return {};
            return Values::divide(a.sum, QVariant::fromValue<qlonglong>(a.count));
        case A::Min:
        case A::Max:
            return empty ? QVariant() : a.best;
        }
        return {};
    }

    QString evalText(const CObject& o)
    {
        QString out;
        try {
            for (const TextTemplate::Segment& s : o.text.segments()) {
                if (s.expression.isEmpty())
                    out += s.literal;
                else
                    out += Values::formatted(s.expression.evaluate(*this), o.def->format);
            }
        } catch (const EvalError& err) {
            throw EvalError(located(o.def->pos, err.message()));
        } catch (const core::DecimalOverflow& err) {
            throw EvalError(located(o.def->pos, QString::fromUtf8(err.what())));
        }
        return out;
    }

    QImage pictureFor(const CObject& o)
    {
        if (!o.source.isEmpty()) {
            const QVariant v = eval(o.source, o.def->pos);
            if (Values::kindOf(v) == Values::Kind::Bytes) {
                const QByteArray bytes = v.toByteArray();
                auto it = m_blobImages.constFind(bytes);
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
                m_warnings << located(o.def->pos,
                                      QStringLiteral("resim dosyası okunamadı: %1").arg(path));
            it = m_fileImages.insert(path, image);
        }
        return *it;
    }

    BarcodeRenderer::Result barcodeFor(const CObject& o, int height)
    {
        const ReportObject& d = *o.def;
        const QString data = Values::displayText(eval(o.source, d.pos));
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
        const CObject* c = nullptr;
        int y = 0;
        int h = 0;
        int growth = 0;
        int shift = 0;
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

    BandImage measure(const CBand& band)
    {
        BandImage img;
        if (!band)
            return img;
        const Band& def = *band.def;
        if (!shown(band.visible, def.pos)) {
            img.hidden = true;
            return img;
        }
        std::vector<Prepared> objects;
        objects.reserve(band.objects.size());
        int nominalBottom = 0;
        for (const CObject& c : band.objects) {
            const ReportObject& o = *c.def;
            if (!shown(c.visible, o.pos))
                continue;
            Prepared p;
            p.c = &c;
            p.y = o.y;
            p.h = o.h;
            if (o.kind == ObjectKind::Text) {
                p.lines = m_measurer.breakLines(evalText(c), c.font, o.w, o.wrap);
                if (o.stretch == Stretch::Text) {
                    const int needed =
                        int(std::ceil(double(p.lines.lines.size()) * p.lines.lineHeight));
                    p.growth = std::max(0, needed - o.h);
                }
            }
            nominalBottom = std::max(nominalBottom, o.y + std::max(o.h, 0));
            objects.push_back(std::move(p));
        }

        // Objects below a grown object move down with it.
        std::vector<size_t> order(objects.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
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
                if (s.growth + s.shift == 0 || so.y + std::max(so.h, 0) > o.y)
                    continue;
                const int left = std::max(o.x, so.x);
                const int right = std::min(o.x + std::max(o.w, 1), so.x + std::max(so.w, 1));
                if (left < right)
                    p.shift = std::max(p.shift, s.shift + s.growth);
            }
            p.y = o.y + p.shift;
            p.h = o.h + p.growth;
            newBottom = std::max(newBottom, p.y + std::max(p.h, 0));
        }
        const int bandGrowth = std::max(0, newBottom - nominalBottom);
        img.height = def.height + bandGrowth;

        for (Prepared& p : objects) {
            const ReportObject& o = *p.c->def;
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
                if (line.isEmpty())
                    continue;
                DisplayItem t;
                t.kind = DisplayItem::Kind::Text;
                const int y0 = int(std::lround(top + i * lh));
                const int y1 = int(std::lround(top + (i + 1) * lh));
                t.rect = QRect(o.x, y0, o.w, y1 - y0);
                t.text = line;
                t.font = p.c->fontIndex;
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
            if (image.isNull() || o.w <= 0 || p.h <= 0)
                break;
            DisplayItem i;
            i.kind = DisplayItem::Kind::Image;
            QRect box(o.x, p.y, o.w, p.h);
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

    bool pageBandOnThisPage(const CBand& band) const
    {
        return band && (m_pageNo > 1 || band.def->onFirstPage);
    }

    void checkProgress()
    {
        if (m_options.progress &&
            !m_options.progress(m_list.pageCount() + m_pagesBefore, m_rowsDone, m_totalRows))
            throw Cancelled{};
    }

    void startPage()
    {
        checkProgress();
        const PageSetup& ps = m_def.page;
        DisplayPage p;
        p.width = ps.width;
        p.height = ps.roll ? MaxRollHeight : ps.height;
        m_list.pages().push_back(std::move(p));
        ++m_pageNo;
        for (BlockState& st : m_state) {
            st.pageFirst = -1;
            st.pageLast = -1;
        }
        m_y = ps.top;
        m_bottom = page().height - ps.bottom;
        if (!ps.labels && !ps.roll && pageBandOnThisPage(m_pageFooter))
            m_bottom -= m_pageFooter.def->height;
        if (ps.labels)
            return;
        if (m_pageNo == 1 && m_title) {
            BandImage img = measure(m_title);
            put(img);
        }
        if (pageBandOnThisPage(m_pageHeader)) {
            BandImage img = measure(m_pageHeader);
            put(img);
        }
        if (m_active >= 0) {
            CBlock& b = m_blocks[size_t(m_active)];
            BlockState& st = m_state[size_t(m_active)];
            if (b.header && b.header.def->repeat) {
                BandImage img = measure(b.header);
                put(img);
            }
            for (int level = 0; level < st.openLevels; ++level) {
                const CGroup& g = b.groups[size_t(level)];
                if (g.header && g.def->repeatHeader) {
                    BandImage img = measure(g.header);
                    put(img);
                }
            }
        }
        m_freshY = m_y;
    }

    void finishPage()
    {
        const PageSetup& ps = m_def.page;
        if (!ps.labels && pageBandOnThisPage(m_pageFooter)) {
            BandImage img = measure(m_pageFooter);
            if (!img.hidden) {
                const int y = ps.roll ? m_y : page().height - ps.bottom - m_pageFooter.def->height;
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
    void print(const CBand& band, int keepWith = 0)
    {
        if (!band)
            return;
        BandImage img = measure(band);
        if (img.hidden)
            return;
        if (m_y + img.height + keepWith > m_bottom && m_y > m_freshY) {
            newPage();
            img = measure(band);
        }
        put(img);
    }

    // Page footer and the next page's headers read the last row printed.
    void newPage()
    {
        Source* src = nullptr;
        int saved = -1;
        if (m_active >= 0) {
            src = &m_sources[size_t(m_blocks[size_t(m_active)].source)];
            saved = src->row;
            const int last = m_state[size_t(m_active)].lastPrinted;
            if (last >= 0)
                src->row = last;
        }
        finishPage();
        startPage();
        if (src)
            src->row = saved;
    }

    int heightOf(const CBand& band)
    {
        if (!band)
            return 0;
        const BandImage img = measure(band);
        return img.hidden ? 0 : img.height;
    }

    // ---- data blocks ----

    void prepareBlock(int bi)
    {
        CBlock& b = m_blocks[size_t(bi)];
        BlockState& st = m_state[size_t(bi)];
        Source& src = m_sources[size_t(b.source)];
        const int n = src.rows;
        const size_t levels = b.groups.size();
        st = BlockState();
        st.start.assign(levels, 0);
        st.end.assign(levels, n);
        st.printed.assign(size_t(n), 0);
        st.copies.assign(size_t(n), 1);
        st.keys.assign(size_t(n), {});
        const int saved = src.row;
        for (int r = 0; r < n; ++r) {
            src.row = r;
            bool visible = shown(b.row.visible, b.row.def->pos);
            if (visible && !b.copies.isEmpty()) {
                const QVariant c = eval(b.copies, b.def->pos);
                if (!Values::isNull(c) && !Values::isNumber(c))
                    fail(b.def->pos, QStringLiteral("kopya sayısı bir sayı olmalı: '%1'")
                                         .arg(Values::displayText(c)));
                qint64 copies = 0;
                try {
                    copies = Values::isNull(c) ? 0 : Values::toDecimal(c).toInt64();
                } catch (const EvalError& err) {
                    fail(b.def->pos, err.message());
                }
                st.copies[size_t(r)] = int(std::clamp<qint64>(copies, 0, 100000));
                visible = st.copies[size_t(r)] > 0;
            }
            st.printed[size_t(r)] = visible;
            if (visible) {
                st.keys[size_t(r)].reserve(levels);
                for (const CGroup& g : b.groups)
                    st.keys[size_t(r)].push_back(eval(g.by, g.def->pos));
            }
        }
        src.row = saved;

        // Where each group that starts at a row ends: at the next printed
        // row where its value or an outer group's value changes.
        std::vector<int> breakLevel(static_cast<size_t>(n), int(levels));
        int prev = -1;
        for (int r = 0; r < n; ++r) {
            if (!st.printed[size_t(r)])
                continue;
            int level = 0;
            if (prev >= 0) {
                level = int(levels);
                for (size_t l = 0; l < levels; ++l) {
                    if (!Values::equal(st.keys[size_t(r)][l], st.keys[size_t(prev)][l])) {
                        level = int(l);
                        break;
                    }
                }
            }
            breakLevel[size_t(r)] = level;
            prev = r;
        }
        st.groupEnd.assign(levels, std::vector<int>(size_t(n), n));
        for (size_t l = 0; l < levels; ++l) {
            int next = n;
            for (int r = n - 1; r >= 0; --r) {
                st.groupEnd[l][size_t(r)] = next;
                if (st.printed[size_t(r)] && breakLevel[size_t(r)] <= int(l))
                    next = r;
            }
        }
        st.breakLevel = std::move(breakLevel);
    }

    void closeGroups(int bi, int downTo)
    {
        CBlock& b = m_blocks[size_t(bi)];
        BlockState& st = m_state[size_t(bi)];
        while (st.openLevels > downTo) {
            const int level = st.openLevels - 1;
            print(b.groups[size_t(level)].footer);
            st.openLevels = level;
        }
    }

    void runBlock(int bi)
    {
        CBlock& b = m_blocks[size_t(bi)];
        BlockState& st = m_state[size_t(bi)];
        Source& src = m_sources[size_t(b.source)];
        const int n = src.rows;
        const int levels = int(b.groups.size());
        int first = -1;
        for (int r = 0; r < n && first < 0; ++r)
            if (st.printed[size_t(r)])
                first = r;
        if (first < 0 && !b.def->printIfEmpty)
            return;

        src.row = first;
        if (b.header) {
            const int keep = first >= 0 ? heightOf(b.row) : 0;
            print(b.header, keep);
        }
        m_active = bi;
        int prev = -1;
        std::vector<bool> groupSeen(size_t(levels), false);
        for (int r = first < 0 ? n : first; r < n; ++r) {
            if (!st.printed[size_t(r)])
                continue;
            const int level = st.breakLevel[size_t(r)];
            if (prev >= 0 && level < levels) {
                src.row = prev;
                closeGroups(bi, level);
            }
            src.row = r;
            for (int l = level; l < levels; ++l) {
                st.start[size_t(l)] = r;
                st.end[size_t(l)] = st.groupEnd[size_t(l)][size_t(r)];
            }
            for (int l = level; l < levels; ++l) {
                const CGroup& g = b.groups[size_t(l)];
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
            ++st.line;
            m_line = st.line;
            for (int copy = 0; copy < st.copies[size_t(r)]; ++copy) {
                print(b.row);
                if (st.pageFirst < 0)
                    st.pageFirst = r;
                st.pageLast = r;
                st.lastPrinted = r;
            }
            prev = r;
            ++m_rowsDone;
            if (m_rowsDone % 256 == 0)
                checkProgress();
        }
        if (prev >= 0) {
            src.row = prev;
            closeGroups(bi, 0);
        }
        m_active = -1;
        if (b.footer)
            print(b.footer);
        m_line = 0;
        src.row = src.home;
    }

    void layoutBands()
    {
        startPage();
        for (size_t i = 0; i < m_blocks.size(); ++i)
            runBlock(int(i));
        print(m_summary);
        finishPage();
    }

    void layoutLabels()
    {
        const PageSetup& ps = m_def.page;
        const LabelGrid& g = *ps.labels;
        const int cells = g.columns * g.rows;
        int start = m_options.labelStartCell > 0 ? m_options.labelStartCell : g.startCell;
        start = std::clamp(start, 1, cells);
        int cell = cells; // no page yet
        bool firstPage = true;
        for (size_t bi = 0; bi < m_blocks.size(); ++bi) {
            CBlock& b = m_blocks[bi];
            BlockState& st = m_state[bi];
            Source& src = m_sources[size_t(b.source)];
            m_active = int(bi);
            for (int r = 0; r < src.rows; ++r) {
                if (!st.printed[size_t(r)])
                    continue;
                src.row = r;
                ++st.line;
                m_line = st.line;
                for (int copy = 0; copy < st.copies[size_t(r)]; ++copy) {
                    if (cell >= cells) {
                        if (!firstPage)
                            finishPage();
                        startPage();
                        cell = firstPage ? start - 1 : 0;
                        firstPage = false;
                    }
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
        if (!firstPage)
            finishPage();
    }

    void layout()
    {
        // Every block's rows are known before anything prints: the title may
        // show a total of rows that come later.
        for (size_t i = 0; i < m_blocks.size(); ++i)
            prepareBlock(int(i));
        if (m_def.page.labels)
            layoutLabels();
        else
            layoutBands();
    }

    void resetForPass()
    {
        m_pagesBefore += m_list.pageCount();
        m_rowsDone = 0;
        DisplayList fresh;
        for (const FontSpec& f : m_list.fonts())
            fresh.addFont(f);
        m_list = std::move(fresh);
        m_pageNo = 0;
        m_line = 0;
        m_active = -1;
        for (Source& s : m_sources)
            s.row = s.home;
        for (AggregateSlot& a : m_aggregates)
            a.start = a.end = -1;
    }

    const Definition& m_def;
    SourceLookup m_lookup;
    VariableProvider m_variables;
    LayoutOptions m_options;
    QDateTime m_now;

    std::vector<Source> m_sources;
    std::vector<CBlock> m_blocks;
    std::vector<BlockState> m_state;
    std::vector<AggregateSlot> m_aggregates;
    CBand m_title;
    CBand m_pageHeader;
    CBand m_summary;
    CBand m_pageFooter;
    bool m_usesTotalPages = false;

    TextMeasurer m_measurer;
    QHash<QByteArray, QImage> m_blobImages;
    QHash<QString, QImage> m_fileImages;
    QHash<BarcodeKey, BarcodeRenderer::Result> m_barcodes;
    QStringList m_warnings;

    DisplayList m_list;
    int m_pageNo = 0;
    int m_totalPages = 0;
    int m_line = 0;
    int m_active = -1;
    int m_y = 0;
    int m_bottom = 0;
    int m_freshY = 0;
    int m_rowsDone = 0;
    int m_totalRows = 0;
    int m_pagesBefore = 0;
};

} // namespace

LayoutResult LayoutEngine::run(const Definition& definition, const SourceLookup& sources,
                               const VariableProvider& variables, const LayoutOptions& options)
{
    Run run(definition, sources, variables, options);
    return run.run();
}

} // namespace report
