#pragma once

#include <stdexcept>

namespace core {

// Thrown when an exact decimal would leave the range it can hold: a result
// beyond the 64-bit mantissa, or a number of places outside 0..18. Money
// arithmetic stops here instead of wrapping; what() is a Turkish sentence
// that a window or a report can show as it is.
class DecimalOverflow : public std::overflow_error
{
public:
    DecimalOverflow() : std::overflow_error("Sayı çok büyük: hesaplama sınırı aşıldı.") {}
    explicit DecimalOverflow(const char* message) : std::overflow_error(message) {}
};

} // namespace core
