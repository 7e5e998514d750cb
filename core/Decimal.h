#pragma once

#include "core/DecimalOverflow.h"

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace core {

// An exact decimal number: an integer count of 10^-scale units. Money,
// prices and quantities travel through the program in this form so that
// sums never pick up binary floating-point error. The database columns are
// NUMERIC(18, s), which fit in the 64-bit mantissa.
//
// Nothing wraps: a result outside the mantissa, a negated smallest value or
// a number of places outside 0..MaxScale throws DecimalOverflow.
class Decimal
{
public:
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(std::int64_t units, int scale) : m_units(units), m_scale(checkedScale(scale))
    {
    }
    static Decimal fromInt(std::int64_t v) { return Decimal(v, 0); }
    // The decimal the double stands for (the shortest text that reads back
    // as the same double: 0.1, 2.675), rounded once, half away from zero,
    // to the given number of places.
    static Decimal fromDouble(double v, int scale);
    // Accepts an optional sign, digits and one '.' or ',' as decimal mark;
    // no thousands separators. Returns nullopt for anything else.
    static std::optional<Decimal> parse(const QString& text);

    std::int64_t units() const { return m_units; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }

    double toDouble() const;
    std::int64_t toInt64() const; // truncates toward zero
    // Plain text with '.' as decimal mark and exactly scale() decimals.
    QString toString() const;

    // Same value with another number of places, rounding half away from zero.
    Decimal rescaled(int scale) const;
    // Drops trailing zero decimals (3.500 -> 3.5).
    Decimal normalized() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    // The exact product (scales add up), reduced to MaxScale places if needed.
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
    // Divides to the given number of places, rounding half away from zero.
    Decimal divided(const Decimal& by, int scale) const;

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

private:
    static constexpr int checkedScale(int scale)
    {
        if (scale < 0 || scale > MaxScale)
            throw DecimalOverflow("Ondalık basamak sayısı 0 ile 18 arasında olmalı.");
        return scale;
    }

    std::int64_t m_units = 0;
    int m_scale = 0;
};

// Registers Decimal with QVariant, including conversions to double and
// QString, so that qvariant.toDouble() works on a Decimal. Idempotent.
void registerDecimalMetaType();

} // namespace core

Q_DECLARE_METATYPE(core::Decimal)
