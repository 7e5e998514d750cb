/*
 * Lists each fuzz target under its corpus folder name. The list is built on the first call and
 * kept for the rest of the program.
 */
#include "fuzz/FuzzTargets.h"

namespace fuzz {

const std::vector<Target>& targets()
{
    static const std::vector<Target> all = {
        {"ini", iniFile},
        {"password", rememberedPassword},
        {"xls", xlsFile},
        {"xlsx", xlsxFile},
        {"csv", csvFile},
        {"report_definition", reportDefinition},
        {"expression", reportExpression},
        {"report_layout", reportLayout},
    };
    return all;
}

} // namespace fuzz
