#pragma once

#include "report/AggregateTable.h"
#include "report/DataSource.h"
#include "report/Definition.h"
#include "report/DisplayList.h"
#include "report/Expression.h"
#include "report/LayoutEngine.h"
#include "report/TextTemplate.h"

#include <QDateTime>
#include <QHash>
#include <memory>
#include <vector>

namespace report {

// A report dataset name with the source bound to it.
struct BoundSource
{
    QString name;
    std::shared_ptr<DataSource> data; // null: a standard name nobody bound
    QHash<QString, int> columns;      // upper-case name -> index
    int rows = 0;
    int home = -1; // the source's own current row
    int row = -1;  // the row fields read now
};

struct BoundObject
{
    const ReportObject* def = nullptr;
    TextTemplate text;
    Expression visible;
    Expression source;
    FontSpec font;
    int fontIndex = -1;
};

struct BoundBand
{
    const Band* def = nullptr;
    std::vector<BoundObject> objects;
    Expression visible;
    explicit operator bool() const { return def != nullptr; }
};

struct BoundGroup
{
    const Group* def = nullptr;
    Expression by;
    BoundBand header;
    BoundBand footer;
};

struct BoundBlock
{
    const DataBlock* def = nullptr;
    int source = -1;
    Expression copies;
    BoundBand header;
    BoundBand row;
    BoundBand footer;
    std::vector<BoundGroup> groups;
};

// Which rows of a block print and how its groups fall, worked out before
// anything prints; and where the printing of the block stands.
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

// What PAGE, TOTALPAGES and LINE read; the pagination keeps it current.
struct PrintPosition
{
    int page = 0;
    int totalPages = 0;
    int line = 0;
};

// A definition bound to its data: every expression parsed and tied to the
// columns, variables and aggregates it reads, and the context in which the
// expressions are worked out. Faults are EvalErrors whose message names the
// file, line and column of the object they belong to.
class BoundReport : public Expression::Context
{
public:
    BoundReport(const Definition& definition, const SourceLookup& lookup,
                const VariableProvider& variables, const QDateTime& now);

    // Binds the whole definition; the fonts of the objects are registered
    // in `list`. Throws EvalError.
    void bind(DisplayList& list);
    // Works out which rows of the block print (visible, copies > 0), their
    // group values and where each group ends.
    void selectRows(int block);
    // Every source back on its own row, aggregates forgotten: for another
    // pass over the report.
    void restart();

    // Throw EvalError with the place of `pos`.
    QVariant eval(const Expression& e, SourcePos pos);
    bool shown(const Expression& visible, SourcePos pos);
    QString evalText(const BoundObject& o);
    // "Satis_Fisi.fr3: satır 12, sütun 5: message"
    QString located(SourcePos pos, const QString& message) const;

    // Expression::Context
    QVariant field(const Expression::Node& n) override;
    QVariant variable(const Expression::Node& n) override;
    QVariant builtin(Expression::Builtin which) override;
    QVariant aggregate(const Expression::Node& n) override;

    const Definition& definition() const { return m_def; }
    std::vector<BoundSource>& sources() { return m_sources; }
    std::vector<BoundBlock>& blocks() { return m_blocks; }
    std::vector<BlockState>& states() { return m_state; }
    BoundSource& sourceOf(int block) { return m_sources[size_t(m_blocks[size_t(block)].source)]; }
    const BoundBand& title() const { return m_title; }
    const BoundBand& pageHeader() const { return m_pageHeader; }
    const BoundBand& summary() const { return m_summary; }
    const BoundBand& pageFooter() const { return m_pageFooter; }
    bool usesTotalPages() const { return m_usesTotalPages; }
    int totalRows() const { return m_totalRows; }

    PrintPosition position;

private:
    [[noreturn]] void fail(SourcePos pos, const QString& message) const;
    int sourceIndex(const QString& name, SourcePos pos);
    int blockByName(const QString& name) const;
    void compileExpression(Expression& e, const QString& text, SourcePos pos,
                           const BandPlace& where, bool aggregatesAllowed = true);
    void bindExpression(Expression& e, SourcePos pos, const BandPlace& where);
    void bindAggregate(Expression::Node& n, SourcePos pos, const BandPlace& where);
    FontSpec resolveFont(const FontSpec& f) const;
    BoundBand compileBand(const Band* band, const BandPlace& where, DisplayList& list);

    const Definition& m_def;
    SourceLookup m_lookup;
    VariableProvider m_variables;
    QDateTime m_now;

    std::vector<BoundSource> m_sources;
    std::vector<BoundBlock> m_blocks;
    std::vector<BlockState> m_state;
    AggregateTable m_aggregates;
    BoundBand m_title;
    BoundBand m_pageHeader;
    BoundBand m_summary;
    BoundBand m_pageFooter;
    bool m_usesTotalPages = false;
    int m_totalRows = 0;
};

} // namespace report
