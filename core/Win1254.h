#pragma once

#include <QString>

namespace core {

// The character set of the data database's text columns (WIN1254, Turkish
// Windows). Text typed into a box that goes into a statement is checked
// here first: a character outside the set cannot be stored or matched, and
// the engine would refuse the whole statement with an English error.
namespace Win1254 {

bool canHold(char32_t codePoint);
// The first character of text the set cannot hold (a whole surrogate pair
// for characters beyond the 16-bit range); empty when every one fits.
QString firstForeignCharacter(const QString& text);

} // namespace Win1254

} // namespace core
