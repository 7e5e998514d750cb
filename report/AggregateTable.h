#pragma once

#include "report/Definition.h"
#include "report/Expression.h"

#include <QVariant>
#include <vector>

namespace report {

class BoundReport;

// Where a band stands in the report: in which block (-1 outside the data
// blocks), of which kind, at which group level. It decides which rows an
// aggregate placed there runs over.
struct BandPlace
{
    int block = -1;
    BandKind kind = BandKind::Title;
    int level = 0;
};

// The aggregates of a report (SUM, COUNT, MIN, MAX, AVG, RUNSUM,
// GROUPRUNSUM), one slot per use. A slot remembers the rows it has added
// up, so that running totals and a band measured again do not start over.
class AggregateTable
{
public:
    // Gives the node its slot, running over the rows of `block` that the
    // place of its band asks for: a group header or footer its group, the
    // row band its innermost group, the block's other bands and the bands
    // outside every block the whole block, the page header and footer the
    // rows on the page.
    void add(Expression::Node& node, int block, const BandPlace& where, int groupLevels);

    // The aggregate's value over its rows as the report stands now.
    QVariant value(const Expression::Node& node, BoundReport& report);

    // Forgets what was added up, for another pass over the report.
    void restart();

private:
    enum class Scope
    {
        Group,       // the current group of `level`
        Block,       // every row of the block
        Page,        // the rows printed on the current page
        Running,     // from the first row to the current one
        GroupRunning // from the first row of the innermost group to the current one
    };

    struct Slot
    {
        Expression::Aggregate fn = Expression::Aggregate::Sum;
        const Expression::Node* node = nullptr;
        int block = -1;
        Scope scope = Scope::Block;
        int level = 0;
        bool owning = false; // placed in one of its own block's bands
        // Rows [start, end) already accumulated.
        int start = -1;
        int end = -1;
        QVariant sum;
        qint64 count = 0;
        QVariant best;
    };

    static void accumulate(Slot& a, BoundReport& report);
    static QVariant finish(const Slot& a, int start, int end);

    std::vector<Slot> m_slots;
};

} // namespace report
