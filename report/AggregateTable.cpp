/*
 * During binding, add gives each aggregate node a slot and stores the slot's index in node.slot.
 * Later, value reads the block's print state from the BoundReport and works out the row range for
 * the slot's scope. It then adds only rows it has not yet accumulated: the cached range [start,
 * end) grows while its start stays the same, and is reset otherwise. accumulate evaluates the
 * argument at each printed row, and finish turns the totals into the result. restart marks every
 * cache empty.
 */
#include "report/AggregateTable.h"

#include "report/BoundReport.h"
#include "report/EvalError.h"
#include "report/Values.h"

#include <algorithm>

namespace report {

using Node = Expression::Node;

void AggregateTable::add(Node& node, int block, const BandPlace& where, int groupLevels)
{
    using A = Expression::Aggregate;
    Slot a;
    a.fn = A(node.code);
    a.node = &node;
    a.block = block;
    // A slot owns its block only when it sits in one of that block's own bands; bands of other
    // blocks and bands outside every block (block -1) do not.
    a.owning = block == where.block;
    if (a.fn == A::RunSum) {
        a.scope = Scope::Running;
    } else if (a.fn == A::GroupRunSum) {
        a.scope = Scope::GroupRunning;
    } else if (!a.owning) {
        // Outside its own block, a page header or footer sums the rows on the current page, and
        // any other band sums the whole block.
        a.scope = where.kind == BandKind::PageHeader || where.kind == BandKind::PageFooter
                      ? Scope::Page
                      : Scope::Block;
    } else if (where.kind == BandKind::GroupHeader || where.kind == BandKind::GroupFooter) {
        a.scope = Scope::Group;
        a.level = where.level;
    } else if (where.kind == BandKind::DataRow && groupLevels > 0) {
        a.scope = Scope::Group;
        a.level = groupLevels - 1;
    } else {
        a.scope = Scope::Block;
    }
    node.slot = int(m_slots.size());
    m_slots.push_back(a);
}

QVariant AggregateTable::value(const Node& node, BoundReport& report)
{
    Slot& a = m_slots[size_t(node.slot)];
    BlockState& st = report.states()[size_t(a.block)];
    BoundSource& src = report.sourceOf(a.block);
    // No print state means either that rows have not been selected for this block yet or that it
    // has no rows; either way, the value is that of an empty range.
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
        // A negative pageFirst means no row of the block is on the page, and an end of -1 makes
        // the range empty.
        end = st.pageFirst < 0 ? -1 : st.pageLast + 1;
        break;
    case Scope::Running:
    case Scope::GroupRunning:
        start =
            a.scope == Scope::GroupRunning && a.owning && !st.start.empty() ? st.start.back() : 0;
        // An owning slot runs up to the source's current row; any other slot runs up to the
        // block's last printed row. For example, a current row of 7 gives an end of 8.
        end = (a.owning ? src.row : st.lastPrinted) + 1;
        break;
    }
    if (start < 0 || end <= start)
        return finish(a, -1, -1);
    end = std::min(end, src.rows);

    // The cache is reused when the start is the same and the end has not shrunk. For example, a
    // running sum cached over [0, 5) with end 8 adds only rows 5 to 7. A new group start, or an
    // earlier end when a band is measured again, resets it.
    if (a.start != start || a.end > end) {
        a.start = start;
        a.end = start;
        a.sum = QVariant::fromValue<qlonglong>(0);
        a.count = 0;
        a.best = QVariant();
    }
    if (a.end < end) {
        // accumulate evaluates fields at src.row, so the cursor is moved row by row and then
        // restored. On an exception, the slot is marked empty so a later call recomputes instead
        // of keeping a partial sum.
        const int saved = src.row;
        try {
            for (int r = a.end; r < end; ++r) {
                // Rows hidden by the row band's visibility or by zero copies are not counted.
                if (!st.printed[size_t(r)])
                    continue;
                src.row = r;
                accumulate(a, report);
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

void AggregateTable::restart()
{
    for (Slot& a : m_slots)
        a.start = a.end = -1;
}

void AggregateTable::accumulate(Slot& a, BoundReport& report)
{
    using A = Expression::Aggregate;
    // COUNT without an argument counts printed rows; with an argument, it counts the rows whose
    // value is not null.
    if (a.fn == A::Count && a.node->args.empty()) {
        ++a.count;
        return;
    }
    const QVariant v = Expression::evaluateNode(*a.node->args[0], report);
    // Every function skips null values, so they change neither the count nor the average.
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

QVariant AggregateTable::finish(const Slot& a, int start, int end)
{
    using A = Expression::Aggregate;
    // An empty range gives 0 for COUNT and for the sums, and null for AVG, MIN and MAX.
    const bool empty = start < 0 || end <= start;
    switch (a.fn) {
    case A::Count:
        return QVariant::fromValue<qlonglong>(empty ? 0 : a.count);
    case A::Sum:
    case A::RunSum:
    case A::GroupRunSum:
        return empty ? QVariant::fromValue<qlonglong>(0) : a.sum;
    case A::Avg:
        // The count can be 0 even over a non-empty range when every value was null, and then the
        // average is null.
        if (empty || a.count == 0)
            return {};
        return Values::divide(a.sum, QVariant::fromValue<qlonglong>(a.count));
    case A::Min:
    case A::Max:
        return empty ? QVariant() : a.best;
    }
    return {};
}

} // namespace report
