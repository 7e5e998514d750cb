/*
 * Names an object by its band reference and its index in that band's object list, and turns that
 * into a pointer into a given definition. Both resolve overloads return null when the band doesn't
 * resolve or the index is outside the band's objects.
 */
#pragma once

#include "report-ui/BandRef.h"

namespace report_ui {

// One object of a definition: its band and its index among the band's
// objects.
struct ObjectRef
{
    BandRef band;
    // -1 names no object, and resolve then returns null.
    int index = -1;

    // Two references are equal when both the band and the index are equal.
    bool operator==(const ObjectRef&) const = default;

    report::ReportObject* resolve(report::Definition& definition) const
    {
        report::Band* b = band.resolve(definition);
        return b && index >= 0 && index < int(b->objects.size()) ? &b->objects[size_t(index)]
                                                                 : nullptr;
    }
    const report::ReportObject* resolve(const report::Definition& definition) const
    {
        const report::Band* b = band.resolve(definition);
        return b && index >= 0 && index < int(b->objects.size()) ? &b->objects[size_t(index)]
                                                                 : nullptr;
    }
};

} // namespace report_ui
