#pragma once

namespace sale {

// Caps Lock for the till: barcodes and codes typed by hand come in
// capitals while the program runs, and the keyboard goes back to how the
// cashier had it when the program ends (or the next login, and any text
// typed elsewhere, would come out in capitals). Only on X11, through the X
// keyboard extension; elsewhere, and without a display, nothing happens.
namespace CapsLock {

// Turns Caps Lock on when it is off and remembers that it did.
void ensureOn();
// Turns Caps Lock off again if ensureOn() turned it on. Safe to call more
// than once, and from the shutdown path while the display is still there.
void restore();
// Whether Caps Lock is on now (false without X11).
bool isOn();

} // namespace CapsLock

} // namespace sale
