#pragma once

#include "report-ui/ObjectRef.h"

#include <optional>
#include <vector>

namespace report_ui {

// What is selected in the designer: objects, or one band, or nothing (the
// page).
struct DesignSelection
{
    std::vector<ObjectRef> objects;
    std::optional<BandRef> band;

    bool operator==(const DesignSelection&) const = default;
    bool isEmpty() const { return objects.empty() && !band; }
};

} // namespace report_ui
