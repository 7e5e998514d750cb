#include "Decimal.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace core {

namespace {

// Intermediate products of two 64-bit mantissas need 128 bits.
__extension__ typedef __int128 int128;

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
        throw std::overflow_error("decimal overflow");
    return static_cast<std::int64_t>(v);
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
    // Round through the shortest text form so that 0.1 stays 0.1.
    const QString text = QString::number(v, 'f', std::min(scale + 3, MaxScale));
    auto parsed = parse(text);
    if (!parsed)
        throw std::domain_error("decimal from double");
    return parsed->rescaled(scale);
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
    if (scale < 0 || scale > MaxScale)
        throw std::out_of_range("decimal scale");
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
    if (by.m_units == 0)
        throw std::domain_error("division by zero");
    // (a / 10^sa) / (b / 10^sb) = a * 10^(sb - sa) / b; scale the numerator
    // one place further than asked so that rounding is exact.
    int128 num = m_units;
    int shift = by.m_scale - m_scale + scale + 1;
    int128 den = by.m_units;
    for (; shift > 0; --shift)
        num *= 10;
    for (; shift < 0; ++shift)
        den *= 10;
    int128 q = num / den; // one digit more than asked, truncated
    int128 last = q % 10;
    q /= 10;
    if (last < 0)
        last = -last;
    // Truncation toward zero kept the sign, so a last digit of 5 or more
    // means at least half a unit: round away from zero.
    if (last >= 5)
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return Decimal(narrow(q), scale);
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
