#pragma once

namespace db {

// Where one value sits in an engine message and what type it has. Internal
// to the data layer.
struct FieldSlot
{
    unsigned type = 0; // SQL_xxx without the nullable bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

} // namespace db
