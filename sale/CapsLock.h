#pragma once

namespace sale {

// Turns Caps Lock on when it is off, so that barcodes and codes typed by
// hand come in capitals. Only on X11 (through the X keyboard extension);
// on other platforms, and without a display, nothing happens. The state is
// not restored when the program ends.
void ensureCapsLockOn();

} // namespace sale
