#pragma once

#include <QString>

namespace core {

// The receipt number that follows `last`. The text counts like an odometer
// from its right end: digits 0-9 and capital letters A-Z each roll over on
// their own (9 -> 0, Z -> A) and carry one place to the left; any other
// character is left as it is and the carry passes over it. The result always
// has the length of the input, so a carry out of the leftmost place is lost
// (999999 -> 000000), and a text without digits or capitals comes back
// unchanged.
QString fisNoSonraki(const QString& last);

} // namespace core
