/*
 * Gives expressions their value rules over QVariant: every operation first sorts its operands into
 * a Kind with kindOf, in which invalid or null variants and invalid dates and times are Null.
 * Arithmetic goes through numeric, which keeps integers as checked 64-bit values, lets any Double
 * make the result a double and uses Decimal for the remaining mixes; add and subtract first handle
 * text and date cases. compare orders values of matching kinds and lets a null stand in beside
 * numbers and texts. Operations that cannot be done throw EvalError.
 */
#include "report/Values.h"

#include "core/DisplayText.h"
#include "core/NumberFormat.h"
#include "report/EvalError.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>
#include <stdexcept>

namespace report {

namespace {

using Kind = Values::Kind;

// Used in error messages; all three numeric kinds share one name.
QString kindName(Kind k)
{
    switch (k) {
    case Kind::Null:
        return QStringLiteral("boş");
    case Kind::Bool:
        return QStringLiteral("mantıksal");
    case Kind::Int:
    case Kind::Decimal:
    case Kind::Double:
        return QStringLiteral("sayı");
    case Kind::String:
        return QStringLiteral("metin");
    case Kind::Date:
        return QStringLiteral("tarih");
    case Kind::Time:
        return QStringLiteral("saat");
    case Kind::DateTime:
        return QStringLiteral("tarih-saat");
    case Kind::Bytes:
        return QStringLiteral("ikili veri");
    case Kind::Other:
        break;
    }
    return QStringLiteral("bilinmeyen tür");
}

// Names both operand kinds and the operation.
[[noreturn]] void cannot(const char* op, const QVariant& a, const QVariant& b)
{
    throw EvalError(QStringLiteral("%1 ile %2 arasında '%3' yapılamaz")
                        .arg(kindName(Values::kindOf(a)), kindName(Values::kindOf(b)),
                             QString::fromLatin1(op)));
}

bool isIntegral(const QVariant& v, qint64* days)
{
    const Kind k = Values::kindOf(v);
    if (k == Kind::Int) {
        *days = v.toLongLong();
        return true;
    }
    if (k == Kind::Decimal) {
        const core::Decimal d = v.value<core::Decimal>();
        if (d.normalized().scale() == 0) {
            *days = d.toInt64();
            return true;
        }
    }
    return false;
}

QDateTime asDateTime(const QVariant& v)
{
    // A Date becomes midnight of that day so it can be compared with or subtracted from a
    // DateTime.
    if (Values::kindOf(v) == Kind::Date)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

template <typename IntOp, typename DecOp, typename DblOp>
QVariant numeric(const char* name, const QVariant& a, const QVariant& b, IntOp intOp, DecOp decOp,
                 DblOp dblOp)
{
    const Kind ka = Values::kindOf(a);
    const Kind kb = Values::kindOf(b);
    // Each operand must be a number or null.
    if (!(Values::isNumber(a) || ka == Kind::Null) || !(Values::isNumber(b) || kb == Kind::Null))
        cannot(name, a, b);
    // Two nulls give null; a single null reads as 0 on the integer and double paths.
    if (ka == Kind::Null && kb == Kind::Null)
        return {};
    // Any double makes the whole operation double, with no overflow check.
    if (ka == Kind::Double || kb == Kind::Double)
        return dblOp(a.toDouble(), b.toDouble());
    // Both Int or null: exact 64-bit arithmetic, throwing on overflow.
    if ((ka == Kind::Int || ka == Kind::Null) && (kb == Kind::Int || kb == Kind::Null)) {
        qint64 r = 0;
        if (!intOp(a.toLongLong(), b.toLongLong(), &r))
            throw EvalError(QStringLiteral("Sayı taştı ('%1')").arg(QString::fromLatin1(name)));
        return QVariant::fromValue<qlonglong>(r);
    }
    // At least one Decimal is left here; any exception from the Decimal arithmetic is reported as
    // an overflow of this operation.
    try {
        return decOp(Values::toDecimal(a), Values::toDecimal(b));
    } catch (const std::exception&) {
        throw EvalError(QStringLiteral("Sayı taştı ('%1')").arg(QString::fromLatin1(name)));
    }
}

} // namespace

Values::Kind Values::kindOf(const QVariant& v)
{
    if (!v.isValid())
        return Kind::Null;
    // Decimal is a user type, so it is checked before the switch on built-in type ids.
    if (v.userType() == qMetaTypeId<core::Decimal>())
        return Kind::Decimal;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return v.isNull() ? Kind::Null : Kind::Int;
    case QMetaType::Double:
    case QMetaType::Float:
        return v.isNull() ? Kind::Null : Kind::Double;
    case QMetaType::QString:
        // A null QString is Null, while an empty non-null one is String.
        return v.isNull() || v.toString().isNull() ? Kind::Null : Kind::String;
    case QMetaType::QDate:
        return v.toDate().isValid() ? Kind::Date : Kind::Null;
    case QMetaType::QTime:
        return v.toTime().isValid() ? Kind::Time : Kind::Null;
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? Kind::DateTime : Kind::Null;
    case QMetaType::QByteArray:
        return v.toByteArray().isNull() ? Kind::Null : Kind::Bytes;
    default:
        return v.isNull() ? Kind::Null : Kind::Other;
    }
}

bool Values::isNumber(const QVariant& v)
{
    const Kind k = kindOf(v);
    return k == Kind::Int || k == Kind::Decimal || k == Kind::Double;
}

QString Values::formatted(const QVariant& v, const QString& format)
{
    if (format.isEmpty())
        return core::displayText(v);
    // Any '0' or '#' in the format marks it as a number pattern, which applies only to numbers;
    // other formats apply only to dates and times. "dd.MM.yyyy" on an Int, or "#,##0" on a Date,
    // falls back to the plain display text.
    const bool numberPattern = format.contains(u'0') || format.contains(u'#');
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    switch (kindOf(v)) {
    case Kind::Int:
        return numberPattern ? core::NumberFormatter::format(v.toLongLong(), format)
                             : core::displayText(v);
    case Kind::Decimal:
        return numberPattern ? core::NumberFormatter::format(v.value<core::Decimal>(), format)
                             : core::displayText(v);
    case Kind::Double:
        return numberPattern ? core::NumberFormatter::format(v.toDouble(), format)
                             : core::displayText(v);
    case Kind::Date:
        return numberPattern ? core::displayText(v) : turkish.toString(v.toDate(), format);
    case Kind::Time:
        return numberPattern ? core::displayText(v) : turkish.toString(v.toTime(), format);
    case Kind::DateTime:
        return numberPattern ? core::displayText(v) : turkish.toString(v.toDateTime(), format);
    default:
        return core::displayText(v);
    }
}

bool Values::truthy(const QVariant& v)
{
    switch (kindOf(v)) {
    case Kind::Null:
    case Kind::Bytes:
        return false;
    case Kind::Bool:
        return v.toBool();
    case Kind::Int:
        return v.toLongLong() != 0;
    case Kind::Decimal:
        return !v.value<core::Decimal>().isZero();
    case Kind::Double:
        return v.toDouble() != 0.0;
    case Kind::String: {
        // The database keeps flags as the texts "True" and "False".
        const QString s = v.toString().trimmed();
        // "", "0" and "false" in any case are false after trimming; any other text, such as "no",
        // is true.
        return !s.isEmpty() && s.compare(u"false", Qt::CaseInsensitive) != 0 && s != u"0";
    }
    default:
        // Dates, times and other kinds are true.
        return true;
    }
}

core::Decimal Values::toDecimal(const QVariant& v)
{
    switch (kindOf(v)) {
    case Kind::Null:
        return {};
    case Kind::Int:
        return core::Decimal::fromInt(v.toLongLong());
    case Kind::Decimal:
        return v.value<core::Decimal>();
    case Kind::Double: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            throw EvalError(QStringLiteral("Sayı bekleniyordu, sonsuz ya da tanımsız değer geldi"));
        try {
            // Converted at six decimal places, then trailing zeros are dropped.
            return core::Decimal::fromDouble(d, 6).normalized();
        } catch (const core::DecimalOverflow& e) {
            throw EvalError(QString::fromUtf8(e.what()));
        }
    }
    default:
        throw EvalError(QStringLiteral("Sayı bekleniyordu, %1 geldi").arg(kindName(kindOf(v))));
    }
}

QVariant Values::add(const QVariant& a, const QVariant& b)
{
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    // Any text operand makes + join the display texts of both sides.
    if (ka == Kind::String || kb == Kind::String)
        return core::displayText(a) + core::displayText(b);
    qint64 days = 0;
    // An integral number added to a Date, on either side, moves it by that many days; a DateTime
    // moves only when it is on the left.
    if (ka == Kind::Date && isIntegral(b, &days))
        return a.toDate().addDays(days);
    if (kb == Kind::Date && isIntegral(a, &days))
        return b.toDate().addDays(days);
    if (ka == Kind::DateTime && isIntegral(b, &days))
        return a.toDateTime().addDays(days);
    // A date or time plus null stays the same value.
    if ((ka == Kind::Date || ka == Kind::DateTime || ka == Kind::Time) && kb == Kind::Null)
        return a;
    if ((kb == Kind::Date || kb == Kind::DateTime || kb == Kind::Time) && ka == Kind::Null)
        return b;
    // A Date plus a Time gives the DateTime made of both.
    if (ka == Kind::Date && kb == Kind::Time)
        return QDateTime(a.toDate(), b.toTime());
    return numeric(
        "+", a, b, [](qint64 x, qint64 y, qint64* r) { return !__builtin_add_overflow(x, y, r); },
        [](const core::Decimal& x, const core::Decimal& y) { return fromDecimal(x + y); },
        [](double x, double y) { return QVariant(x + y); });
}

QVariant Values::subtract(const QVariant& a, const QVariant& b)
{
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    qint64 days = 0;
    // A date or date-time minus an integral number moves back that many days.
    if (ka == Kind::Date && isIntegral(b, &days))
        return a.toDate().addDays(-days);
    if (ka == Kind::DateTime && isIntegral(b, &days))
        return a.toDateTime().addDays(-days);
    if ((ka == Kind::Date || ka == Kind::DateTime) && (kb == Kind::Date || kb == Kind::DateTime))
        return QVariant::fromValue<qlonglong>(asDateTime(b).daysTo(asDateTime(a)));
    return numeric(
        "-", a, b, [](qint64 x, qint64 y, qint64* r) { return !__builtin_sub_overflow(x, y, r); },
        [](const core::Decimal& x, const core::Decimal& y) { return fromDecimal(x - y); },
        [](double x, double y) { return QVariant(x - y); });
}

QVariant Values::multiply(const QVariant& a, const QVariant& b)
{
    return numeric(
        "*", a, b, [](qint64 x, qint64 y, qint64* r) { return !__builtin_mul_overflow(x, y, r); },
        [](const core::Decimal& x, const core::Decimal& y) { return fromDecimal(x * y); },
        [](double x, double y) { return QVariant(x * y); });
}

QVariant Values::divide(const QVariant& a, const QVariant& b)
{
    const Kind ka = kindOf(a);
    const Kind kb = kindOf(b);
    if (!(isNumber(a) || ka == Kind::Null) || !(isNumber(b) || kb == Kind::Null))
        cannot("/", a, b);
    if (ka == Kind::Null && kb == Kind::Null)
        return {};
    if (ka == Kind::Double || kb == Kind::Double) {
        // Division by zero gives null rather than an infinity or an error.
        if (b.toDouble() == 0.0)
            return {};
        return a.toDouble() / b.toDouble();
    }
    // Ints and Decimals divide as Decimal: 7 / 2 gives 3.5.
    const core::Decimal x = toDecimal(a);
    const core::Decimal y = toDecimal(b);
    if (y.isZero())
        return {};
    try {
        // Six places, then as few as the quotient needs but never fewer than
        // the dividend had: 10,00 / 4 gives 2,50.
        core::Decimal q = x.divided(y, 6).normalized();
        if (q.scale() < x.scale())
            q = q.rescaled(x.scale());
        return fromDecimal(q);
    } catch (const std::exception&) {
        throw EvalError(QStringLiteral("Sayı taştı ('/')"));
    }
}

QVariant Values::negate(const QVariant& a)
{
    // As 0 - a: null negates to 0, and the integer path still detects overflow.
    return subtract(QVariant::fromValue<qlonglong>(0), a);
}

// Returns -1, 0 or 1.
int Values::compare(const QVariant& a, const QVariant& b)
{
    Kind ka = kindOf(a);
    Kind kb = kindOf(b);
    if (ka == Kind::Null && kb == Kind::Null)
        return 0;
    // A null stands for 0 beside a number and for "" beside a text.
    QVariant x = a;
    QVariant y = b;
    auto stand = [](const QVariant& other, QVariant* v, Kind* k) {
        if (isNumber(other)) {
            *v = QVariant::fromValue<qlonglong>(0);
            *k = Kind::Int;
            return true;
        }
        if (kindOf(other) == Kind::String) {
            *v = QString::fromLatin1("");
            *k = Kind::String;
            return true;
        }
        return false;
    };
    // A null beside a kind it cannot stand in for, such as a date, sorts first.
    if (ka == Kind::Null && !stand(b, &x, &ka))
        return -1;
    if (kb == Kind::Null && !stand(a, &y, &kb))
        return 1;
    auto sign = [](auto d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); };
    // Ints and Decimals compare exactly as Decimals; a Double on either side compares both as
    // doubles.
    if (isNumber(x) && isNumber(y)) {
        if (ka == Kind::Double || kb == Kind::Double) {
            const double dx = x.toDouble();
            const double dy = y.toDouble();
            return dx < dy ? -1 : (dx > dy ? 1 : 0);
        }
        const auto order = toDecimal(x) <=> toDecimal(y);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    if (ka == Kind::String && kb == Kind::String)
        return sign(x.toString().compare(y.toString()));
    if (ka == Kind::Bool && kb == Kind::Bool)
        return int(x.toBool()) - int(y.toBool());
    // Positive when x is later in the day than y.
    if (ka == Kind::Time && kb == Kind::Time)
        return sign(y.toTime().msecsTo(x.toTime()));
    if ((ka == Kind::Date || ka == Kind::DateTime) && (kb == Kind::Date || kb == Kind::DateTime)) {
        const QDateTime dx = asDateTime(x);
        const QDateTime dy = asDateTime(y);
        return dx < dy ? -1 : (dx > dy ? 1 : 0);
    }
    // Other mixes, such as a text with a number, cannot be ordered and throw.
    cannot("karşılaştırma", a, b);
}

bool Values::equal(const QVariant& a, const QVariant& b)
{
    // Kinds that cannot be compared are unequal instead of throwing: "1" and 1 are not equal.
    try {
        return compare(a, b) == 0;
    } catch (const EvalError&) {
        return false;
    }
}

} // namespace report
