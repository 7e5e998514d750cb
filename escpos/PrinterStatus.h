#pragma once

#include <QString>

namespace escpos {

// The answers of a printer to DLE EOT 2 (why it is offline) and DLE EOT 4
// (its paper roll), in the form every ESC/POS printer uses: bits 1 and 4
// set, bits 0 and 7 clear.
struct PrinterStatus
{
    static constexpr char Query[] = {0x10, 0x04, 0x02, 0x10, 0x04, 0x04};
    static constexpr int QueryLength = 6;
    static constexpr int AnswerLength = 2;

    // What keeps the printer from printing, in Turkish; empty when nothing
    // does. An answer of the wrong form says so.
    static QString problem(unsigned char offlineCause, unsigned char paper);
};

} // namespace escpos
