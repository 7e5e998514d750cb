#pragma once

#include "report/DataSource.h"
#include "report/Definition.h"
#include "report/DisplayList.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace report {

// Answers a variable name; nullopt when the name is unknown. A known
// variable without a value answers a null QVariant.
using VariableProvider = std::function<std::optional<QVariant>(const QString& name)>;
// The data source bound to a report dataset name, or null.
using SourceLookup = std::function<std::shared_ptr<DataSource>(const QString& name)>;

struct LayoutOptions
{
    // Called as pages and rows are done; returning false cancels.
    std::function<bool(int pages, int rowsDone, int rowsTotal)> progress;
    QDateTime now;          // DATE, TIME and NOW; null: core::Clock::now()
    int labelStartCell = 0; // overrides the definition's start cell when > 0
};

struct LayoutResult
{
    DisplayList list;
    QString error; // the preparation failed: no pages
    bool cancelled = false;
    QStringList warnings; // e.g. a picture file that could not be read
    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Lays a definition out into pages, once, for every device.
//
// Page structure: the title on the first page, then the page header on
// every page (firstPage="false" skips page 1), the data blocks in order,
// the summary, and the page footer at the foot of every page. A data block
// prints its header once (again on each page with repeat="true"), a
// group's header where the group's value changes (again on each page with
// repeatHeader="true"), the row band for every row (as many times as its
// copies expression says; 0 skips the row), the group footers and the
// block's footer. On a roll page the page grows with its content. On a
// label page each row copy fills the next cell of the grid.
//
// Fields read the row the band is printing; outside its own block a
// dataset is on its source's currentRow(). A block header reads the first
// row, footers read the last row of their rows. Aggregates run over the
// rows that print (visible, copies > 0) of their band: in a group header or
// footer over the group, in a block's bands over the block (the innermost
// group for the row band), in the title and summary over all rows, in the
// page header and footer over the rows on that page. RUNSUM runs from the
// first row up to the current one; GROUPRUNSUM starts again with each
// innermost group.
class LayoutEngine
{
public:
    static LayoutResult run(const Definition& definition, const SourceLookup& sources,
                            const VariableProvider& variables, const LayoutOptions& options = {});
};

} // namespace report
