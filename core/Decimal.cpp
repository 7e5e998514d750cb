#include "Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace core {

namespace {

// Intermediate products of two 64-bit mantissas need 128 bits.
__extension__ typedef __int128 int128;
__extension__ typedef unsigned __int128 uint128;

constexpr std::int64_t pow10i(int n)
{
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Divides by 10^n rounding half away from zero.
int128 divRound(int128 v, int n)
{
    if (n <= 0)
        return v;
    int128 d = 1;
    for (int i = 0; i < n; ++i)
        d *= 10;
    int128 q = v / d;
    int128 r = v % d;
    if (r < 0)
        r = -r;
    if (r * 2 >= d)
        q += (v < 0) ? -1 : 1;
    return q;
}

std::int64_t narrow(int128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() ||
        v < std::numeric_limits<std::int64_t>::min())
        throw DecimalOverflow();
    return static_cast<std::int64_t>(v);
}

uint128 magnitude(std::int64_t v)
{
    return v < 0 ? uint128(0) - uint128(v) : uint128(v);
}

int128 widened(const Decimal& d, int scale)
{
    int128 v = d.units();
    for (int i = d.scale(); i < scale; ++i)
        v *= 10;
    return v;
}

} // namespace

Decimal Decimal::fromDouble(double v, int scale)
{
    if (!std::isfinite(v))
        throw std::domain_error("decimal from a non-finite number");
    checkedScale(scale);
    // The shortest digits that read back as the same double, D.DDDe±X, are
    // the number the double stands for: 0.1 and not 0.1000000000000000055,
    // 2.675 and not 2.67499999. They are rounded once, straight to the asked
    // places; rounding to a few extra places first would round twice and
    // turn 1.0049999 into 1.005 and then 1.01.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific);
    if (written.ec != std::errc())
        throw std::domain_error("decimal from double");
    int128 digits = 0;
    int count = 0;
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    for (; p != written.ptr && *p != 'e'; ++p) {
        if (*p != '.') {
            digits = digits * 10 + (*p - '0');
            ++count;
        }
    }
    int exponent = 0;
    if (p != written.ptr)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, exponent);
    // value = digits * 10^(exponent - count + 1); units = value * 10^scale.
    int shift = exponent - count + 1 + scale;
    const int128 largest = std::numeric_limits<std::int64_t>::max();
    for (; shift > 0 && digits != 0; --shift) {
        digits *= 10;
        if (digits > largest)
            throw DecimalOverflow();
    }
    // At most 17 digits: dividing by 10^19 or more leaves less than half a unit.
    if (shift < -18)
        digits = 0;
    else if (shift < 0)
        digits = divRound(digits, -shift);
    return Decimal(narrow(negative ? -digits : digits), scale);
}

std::optional<Decimal> Decimal::parse(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    int128 units = 0;
    int scale = 0;
    bool seenMark = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' || c == u',') {
            if (seenMark)
                return std::nullopt;
            seenMark = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (seenMark) {
            if (scale == MaxScale)
                continue; // digits beyond 18 places are dropped
            ++scale;
        }
        units = units * 10 + (c.unicode() - u'0');
        if (units > std::numeric_limits<std::int64_t>::max())
            return std::nullopt;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    return Decimal(static_cast<std::int64_t>(negative ? -units : units), scale);
}

double Decimal::toDouble() const
{
    return static_cast<double>(m_units) / static_cast<double>(pow10i(m_scale));
}

std::int64_t Decimal::toInt64() const
{
    return m_units / pow10i(m_scale);
}

QString Decimal::toString() const
{
    const bool negative = m_units < 0;
    // Work in unsigned so that INT64_MIN has a magnitude.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(m_units)
                                            : static_cast<unsigned long long>(m_units);
    QString digits = QString::number(magnitude);
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits = QString(m_scale - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - m_scale, u'.');
    }
    return negative ? u'-' + digits : digits;
}

Decimal Decimal::rescaled(int scale) const
{
    checkedScale(scale);
    if (scale >= m_scale)
        return Decimal(narrow(widened(*this, scale)), scale);
    return Decimal(narrow(divRound(m_units, m_scale - scale)), scale);
}

Decimal Decimal::normalized() const
{
    Decimal d = *this;
    while (d.m_scale > 0 && d.m_units % 10 == 0) {
        d.m_units /= 10;
        --d.m_scale;
    }
    return d;
}

Decimal Decimal::operator-() const
{
    return Decimal(narrow(-int128(m_units)), m_scale);
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    return Decimal(narrow(widened(a, s) + widened(b, s)), s);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    return Decimal(narrow(widened(a, s) - widened(b, s)), s);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    int128 v = static_cast<int128>(a.m_units) * b.m_units;
    int s = a.m_scale + b.m_scale;
    if (s > Decimal::MaxScale) {
        v = divRound(v, s - Decimal::MaxScale);
        s = Decimal::MaxScale;
    }
    // Give up places rather than overflow: a product of two money values
    // keeps at least the larger operand's scale.
    while ((v > std::numeric_limits<std::int64_t>::max() ||
            v < std::numeric_limits<std::int64_t>::min()) &&
           s > std::max(a.m_scale, b.m_scale)) {
        v = divRound(v, 1);
        --s;
    }
    return Decimal(narrow(v), s);
}

Decimal Decimal::divided(const Decimal& by, int scale) const
{
    checkedScale(scale);
    if (by.m_units == 0)
        throw std::domain_error("division by zero");
    // (a / 10^sa) / (b / 10^sb) = a * 10^(sb - sa + scale) / b units. Long
    // division on magnitudes, one decimal digit at a time, keeps every step
    // inside 128 bits however large a is and however many places are asked:
    // the remainder stays below the divisor, and the quotient is given up
    // as too large as soon as it passes the 64-bit range.
    const bool negative = (m_units < 0) != (by.m_units < 0);
    uint128 divisor = magnitude(by.m_units);
    int shift = by.m_scale - m_scale + scale;
    for (; shift < 0; ++shift)
        divisor *= 10; // at most 10^18 times a 64-bit magnitude
    const uint128 dividend = magnitude(m_units);
    uint128 quotient = dividend / divisor;
    uint128 remainder = dividend % divisor;
    const uint128 limit = uint128(1) << 64;
    for (; shift > 0 && quotient < limit; --shift) {
        remainder *= 10;
        quotient = quotient * 10 + remainder / divisor;
        remainder %= divisor;
    }
    if (shift > 0)
        throw DecimalOverflow();
    // Half a unit or more left over rounds away from zero.
    if (remainder >= divisor - remainder)
        ++quotient;
    return Decimal(narrow(negative ? -int128(quotient) : int128(quotient)), scale);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    const int s = std::max(a.m_scale, b.m_scale);
    const int128 x = widened(a, s);
    const int128 y = widened(b, s);
    if (x < y)
        return std::strong_ordering::less;
    if (x > y)
        return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

void registerDecimalMetaType()
{
    static const bool done = [] {
        qRegisterMetaType<Decimal>();
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
        QMetaType::registerConverter<Decimal, qlonglong>(
            [](const Decimal& d) { return static_cast<qlonglong>(d.toInt64()); });
        return true;
    }();
    (void)done;
}

} // namespace core
