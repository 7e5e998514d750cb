#pragma once

#include "core/Decimal.h"

#include <QVariant>

namespace report {

// The rules by which expressions treat the values that come from data
// sources and literals. Numbers stay exact: integers and core::Decimal are
// added and multiplied without rounding; a double only takes part when a
// source delivers one. As in most report tools, a null counts as 0 in
// arithmetic and as an empty text when joined.
class Values
{
public:
    enum class Kind
    {
        Null,
        Bool,
        Int,
        Decimal,
        Double,
        String,
        Date,
        Time,
        DateTime,
        Bytes,
        Other
    };

    static Kind kindOf(const QVariant& v);
    static bool isNull(const QVariant& v) { return kindOf(v) == Kind::Null; }
    static bool isNumber(const QVariant& v);

    // With a format: a number pattern (core::NumberFormatter) for numbers,
    // a date/time pattern for dates and times; texts stay as they are.
    // Without one, and for other values, core::displayText().
    static QString formatted(const QVariant& v, const QString& format);

    static bool truthy(const QVariant& v);
    static core::Decimal toDecimal(const QVariant& v); // numbers and null only

    // Arithmetic; each throws EvalError on operands it cannot combine and on
    // overflow. Division by zero gives null.
    static QVariant add(const QVariant& a, const QVariant& b);
    static QVariant subtract(const QVariant& a, const QVariant& b);
    static QVariant multiply(const QVariant& a, const QVariant& b);
    static QVariant divide(const QVariant& a, const QVariant& b);
    static QVariant negate(const QVariant& a);

    // -1, 0 or 1. Throws EvalError for values that do not compare.
    static int compare(const QVariant& a, const QVariant& b);
    static bool equal(const QVariant& a, const QVariant& b);

    static QVariant fromDecimal(const core::Decimal& d) { return QVariant::fromValue(d); }
};

} // namespace report
