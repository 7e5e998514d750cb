#pragma once

#include "report-ui/DesignSelection.h"

#include <QString>
#include <optional>

namespace report_ui {

// The edits the designer makes on a definition, apart from the window, so
// that they can be tested and undone as whole-definition snapshots.
class DefinitionEdits
{
public:
    // A new report: A4 portrait, margins of 10 mm, no bands.
    static report::Definition newDefinition(const QString& name);

    // A new object of the kind with the designer's default size, at (x, y)
    // of its band (micrometres).
    static report::ReportObject newObject(report::ObjectKind kind, int x = 0, int y = 0);
    // A text object showing one field, e.g. "[Fr_Rapor.STOK_ADI]".
    static report::ReportObject fieldObject(const report::Definition& definition,
                                            const QString& expression, int x, int y);
    // "Fr_Rapor.STOK_ADI", or Fr_R1."BIR AD" for a name that is not an
    // identifier.
    static QString fieldExpression(const QString& dataset, const QString& column);

    // Adds a band of the slot (a data row adds a whole data block over
    // `dataset`; group bands need `groupBy`), into `block` for the bands of a
    // data block. Returns the new band, or nullopt with a message when the
    // definition cannot take it (it has one already, or a label page).
    static std::optional<BandRef> addBand(report::Definition& definition, BandSlot slot, int block,
                                          const QString& dataset, const QString& groupBy,
                                          QString* error);
    // Removes the band with its objects; removing a data row removes its
    // whole data block.
    static void removeBand(report::Definition& definition, const BandRef& band);
    static void removeObjects(report::Definition& definition, std::vector<ObjectRef> objects);
    struct Move
    {
        ObjectRef object;
        BandRef band; // where it goes: its own band or another
        int x = 0;    // in that band
        int y = 0;
    };
    // Moves objects within their bands or into others; returns where each
    // now is, in the order given.
    static std::vector<ObjectRef> moveObjects(report::Definition& definition,
                                              const std::vector<Move>& moves);

    // Empty when the definition is one the reader accepts, else the
    // reader's message: what the designer holds is always a definition that
    // can be saved and loaded again.
    static QString validate(const report::Definition& definition);
};

} // namespace report_ui
