/*
 * Binds a Definition to data sources and evaluates it. bind runs once. It resolves each block's
 * dataset to a BoundSource, then compiles every band's visibility, object texts, picture or
 * barcode sources, and fonts. While doing so it gives field nodes column indexes and aggregate
 * nodes slots in m_aggregates. Binding problems throw EvalError with the file name and position.
 * During layout, selectRows fills a block's BlockState, which the aggregates read, and field,
 * variable, builtin and aggregate answer an expression's nodes. restart resets the cursors and the
 * aggregate caches for another pass.
 */
#include "report/BoundReport.h"

#include "core/DisplayText.h"
#include "report/EvalError.h"
#include "report/Values.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace report {

using Node = Expression::Node;

BoundReport::BoundReport(const Definition& definition, const SourceLookup& lookup,
                         const VariableProvider& variables, const QDateTime& now)
    : m_def(definition), m_lookup(lookup), m_variables(variables), m_now(now)
{
}

// ---- binding ----

void BoundReport::fail(SourcePos pos, const QString& message) const
{
    // fail always throws, so callers go on after it as if the check had passed.
    throw EvalError(located(pos, message));
}

QString BoundReport::located(SourcePos pos, const QString& message) const
{
    // Only the file name is shown, without its directory.
    const QString file = QFileInfo(m_def.fileName).fileName();
    // Without a line number, the message reads "file: message", or just the message when there is
    // no file name.
    if (pos.line <= 0)
        return file.isEmpty() ? message : QStringLiteral("%1: %2").arg(file, message);
    return QStringLiteral("%1: satır %2, sütun %3: %4")
        .arg(file)
        .arg(pos.line)
        .arg(pos.column)
        .arg(message);
}

int BoundReport::sourceIndex(const QString& name, SourcePos pos)
{
    // Names match case-insensitively, so each dataset is bound once, and every field of the same
    // dataset shares one row cursor.
    for (size_t i = 0; i < m_sources.size(); ++i)
        if (m_sources[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    BoundSource s;
    s.name = name;
    s.data = m_lookup ? m_lookup(name) : nullptr;
    if (!s.data) {
        // An unknown name fails unless it is one of the standard dataset names. A standard dataset
        // without data still binds, with 0 rows and no columns, so its fields evaluate to null.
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
        // The home row is clamped to the last row; for example, 10 rows with a current row of 15
        // give 9. An empty source gives -1.
        if (s.home >= s.rows)
            s.home = s.rows - 1;
    }
    // The cursor starts at the home row, and restart returns it there.
    s.row = s.home;
    m_sources.push_back(std::move(s));
    return int(m_sources.size()) - 1;
}

int BoundReport::blockByName(const QString& name) const
{
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (m_blocks[i].def->name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void BoundReport::compileExpression(Expression& e, const QString& text, SourcePos pos,
                                    const BandPlace& where, bool aggregatesAllowed)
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
    bindExpression(e, pos, where);
}

void BoundReport::bindExpression(Expression& e, SourcePos pos, const BandPlace& where)
{
    // Sets the flag m_usesTotalPages as soon as any bound expression uses the total page count.
    if (e.uses(Expression::Builtin::TotalPages))
        m_usesTotalPages = true;
    e.visit([&](Node& n) {
        if (n.kind == Node::Kind::Field) {
            n.source = sourceIndex(n.name, pos);
            const BoundSource& s = m_sources[size_t(n.source)];
            if (s.data) {
                // Columns are checked only when the source has data; a standard dataset without
                // data accepts any column name.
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

void BoundReport::bindAggregate(Node& n, SourcePos pos, const BandPlace& where)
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
        // An aggregate inside a block's own bands runs over that block.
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
    m_aggregates.add(n, target, where, int(m_blocks[size_t(target)].def->groups.size()));
}

FontSpec BoundReport::resolveFont(const FontSpec& f) const
{
    FontSpec r = f;
    const FontSpec& page = m_def.page.font;
    // An empty family and a non-positive size come from the page font. Style flags are combined
    // with OR, so a bold page font cannot be switched off for one object.
    if (r.family.isEmpty())
        r.family = page.family;
    if (r.size <= 0)
        r.size = page.size;
    r.bold = r.bold || page.bold;
    r.italic = r.italic || page.italic;
    r.underline = r.underline || page.underline;
    return r;
}

BoundBand BoundReport::compileBand(const Band* band, const BandPlace& where, DisplayList& list)
{
    BoundBand c;
    if (!band)
        return c;
    c.def = band;
    // Which rows print decides what the aggregates count, so the row
    // band's visibility cannot use one.
    compileExpression(c.visible, band->visible, band->pos, where, band->kind != BandKind::DataRow);
    for (const ReportObject& o : band->objects) {
        BoundObject co;
        co.def = &o;
        // Object visibility may use aggregates, unlike the row band's visibility.
        compileExpression(co.visible, o.visible, o.pos, where);
        if (o.kind == ObjectKind::Text) {
            QString error;
            int errorPos = -1;
            if (!co.text.parse(o.text, &error, &errorPos))
                fail(o.pos, QStringLiteral("metindeki ifadede hata: %1 (metnin %2. karakteri)")
                                .arg(error)
                                .arg(errorPos + 1));
            // Text segments are bound without the aggregate check, so a text can show totals.
            for (auto& s : co.text.segments())
                bindExpression(s.expression, o.pos, where);
        }
        if (o.kind == ObjectKind::Picture || o.kind == ObjectKind::Barcode)
            compileExpression(co.source, o.source, o.pos, where);
        co.font = resolveFont(o.font);
        // Each object registers its resolved font with the display list and keeps the returned
        // index.
        co.fontIndex = list.addFont(co.font);
        c.objects.push_back(std::move(co));
    }
    return c;
}

void BoundReport::bind(DisplayList& list)
{
    const auto ptr = [](const std::optional<Band>& b) { return b ? &*b : nullptr; };
    // Blocks first: aggregates anywhere may name them.
    m_blocks.resize(m_def.blocks.size());
    for (size_t i = 0; i < m_def.blocks.size(); ++i) {
        m_blocks[i].def = &m_def.blocks[i];
        m_blocks[i].source = sourceIndex(m_def.blocks[i].dataset, m_def.blocks[i].pos);
    }
    // One BlockState per block, filled later by selectRows.
    m_state.resize(m_blocks.size());
    // Bands outside every block get block -1; in the page header and footer, this makes aggregates
    // run over the rows on the page.
    m_title = compileBand(ptr(m_def.title), {-1, BandKind::Title, 0}, list);
    m_pageHeader = compileBand(ptr(m_def.pageHeader), {-1, BandKind::PageHeader, 0}, list);
    m_summary = compileBand(ptr(m_def.summary), {-1, BandKind::Summary, 0}, list);
    m_pageFooter = compileBand(ptr(m_def.pageFooter), {-1, BandKind::PageFooter, 0}, list);
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        BoundBlock& b = m_blocks[i];
        const DataBlock& d = *b.def;
        const int bi = int(i);
        // Like the row band's visibility, copies and group keys decide which rows print and how
        // they group, so they are compiled without aggregates.
        compileExpression(b.copies, d.copies, d.pos, {bi, BandKind::DataRow, 0}, false);
        b.header = compileBand(ptr(d.header), {bi, BandKind::DataHeader, 0}, list);
        b.row = compileBand(&d.row, {bi, BandKind::DataRow, 0}, list);
        b.footer = compileBand(ptr(d.footer), {bi, BandKind::DataFooter, 0}, list);
        for (size_t g = 0; g < d.groups.size(); ++g) {
            BoundGroup cg;
            cg.def = &d.groups[g];
            compileExpression(cg.by, cg.def->by, cg.def->pos, {bi, BandKind::GroupHeader, 0},
                              false);
            // Group headers and footers carry their level g, so their aggregates cover group g.
            cg.header = compileBand(ptr(cg.def->header), {bi, BandKind::GroupHeader, int(g)}, list);
            cg.footer = compileBand(ptr(cg.def->footer), {bi, BandKind::GroupFooter, int(g)}, list);
            b.groups.push_back(std::move(cg));
        }
        // A source shared by two blocks is counted once for each block.
        m_totalRows += m_sources[size_t(b.source)].rows;
    }
}

void BoundReport::restart()
{
    for (BoundSource& s : m_sources)
        s.row = s.home;
    m_aggregates.restart();
}

// ---- evaluating ----

QVariant BoundReport::eval(const Expression& e, SourcePos pos)
{
    // Errors get the file and position, and a decimal overflow becomes an EvalError, so callers
    // catch only one type.
    try {
        return e.evaluate(*this);
    } catch (const EvalError& err) {
        throw EvalError(located(pos, err.message()));
    } catch (const core::DecimalOverflow& err) {
        throw EvalError(located(pos, QString::fromUtf8(err.what())));
    }
}

bool BoundReport::shown(const Expression& visible, SourcePos pos)
{
    // An empty visibility expression means shown.
    return visible.isEmpty() || Values::truthy(eval(visible, pos));
}

QString BoundReport::evalText(const BoundObject& o)
{
    QString out;
    try {
        for (const TextTemplate::Segment& s : o.text.segments()) {
            // Literal text is copied as is; each expression segment is formatted with the object's
            // format.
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

QVariant BoundReport::field(const Node& n)
{
    const BoundSource& s = m_sources[size_t(n.source)];
    // The value is null when there is no data or column, or when the cursor is outside the rows,
    // as with home -1 on an empty source.
    if (!s.data || n.columnIndex < 0 || s.row < 0 || s.row >= s.rows)
        return {};
    return s.data->value(s.row, n.columnIndex);
}

QVariant BoundReport::variable(const Node& n)
{
    // The provider is asked first, so it can give any name a value, including the period
    // variables.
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

QVariant BoundReport::builtin(Expression::Builtin which)
{
    using B = Expression::Builtin;
    switch (which) {
    case B::Page:
        return QVariant::fromValue<qlonglong>(position.page);
    case B::TotalPages:
        return QVariant::fromValue<qlonglong>(position.totalPages);
    case B::Line:
        return QVariant::fromValue<qlonglong>(position.line);
    case B::Date:
        // m_now is fixed at construction, so every date and time in one report is the same moment.
        return m_now.date();
    case B::Time:
        return m_now.time();
    case B::Now:
        return m_now;
    }
    return {};
}

QVariant BoundReport::aggregate(const Node& n)
{
    return m_aggregates.value(n, *this);
}

// ---- rows ----

void BoundReport::selectRows(int bi)
{
    // Rebuilds the block's state from the start. Every row is evaluated once with the cursor on
    // it, deciding whether it prints, its number of copies and its group keys. The group breaks
    // and group ends are then derived from those keys.
    BoundBlock& b = m_blocks[size_t(bi)];
    BlockState& st = m_state[size_t(bi)];
    BoundSource& src = m_sources[size_t(b.source)];
    const int n = src.rows;
    const size_t levels = b.groups.size();
    st = BlockState();
    // Each level's current group starts out covering every row.
    st.start.assign(levels, 0);
    st.end.assign(levels, n);
    st.printed.assign(size_t(n), 0);
    st.copies.assign(size_t(n), 1);
    st.keys.assign(size_t(n), {});
    const int saved = src.row;
    for (int r = 0; r < n; ++r) {
        src.row = r;
        bool visible = shown(b.row.visible, b.row.def->pos);
        // Copies are evaluated only for rows the visibility lets through.
        if (visible && !b.copies.isEmpty()) {
            const QVariant c = eval(b.copies, b.def->pos);
            if (!Values::isNull(c) && !Values::isNumber(c))
                fail(
                    b.def->pos,
                    QStringLiteral("kopya sayısı bir sayı olmalı: '%1'").arg(core::displayText(c)));
            qint64 copies = 0;
            try {
                // Null copies count as 0, which hides the row.
                copies = Values::isNull(c) ? 0 : Values::toDecimal(c).toInt64();
            } catch (const EvalError& err) {
                fail(b.def->pos, err.message());
            }
            // Copies are clamped; for example, -3 gives 0 and 250000 gives 100000.
            st.copies[size_t(r)] = int(std::clamp<qint64>(copies, 0, 100000));
            visible = st.copies[size_t(r)] > 0;
        }
        st.printed[size_t(r)] = visible;
        if (visible) {
            // Only printed rows get keys; hidden rows keep empty keys and are never compared,
            // because the break scan skips them.
            st.keys[size_t(r)].reserve(levels);
            for (const BoundGroup& g : b.groups)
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
        // The first printed row breaks at level 0 and opens every group. A later row breaks at the
        // first level whose key differs from the previous printed row's: (A,X) then (A,Y) gives 1,
        // (A,Y) then (B,Y) gives 0, and equal keys give levels.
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
    // groupEnd[l][r] is the next printed row after r that breaks at level l or outward, else n.
    // For example, 5 printed rows with level-0 breaks at rows 0 and 3 give [3,3,3,5,5] for level
    // 0.
    st.groupEnd.assign(levels, std::vector<int>(size_t(n), n));
    for (size_t l = 0; l < levels; ++l) {
        int next = n;
        for (int r = n - 1; r >= 0; --r) {
            st.groupEnd[l][size_t(r)] = next;
            // A break at an outer level also ends every inner group, hence the "<=" comparison.
            if (st.printed[size_t(r)] && breakLevel[size_t(r)] <= int(l))
                next = r;
        }
    }
    st.breakLevel = std::move(breakLevel);
}

} // namespace report
