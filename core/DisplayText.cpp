/*
 * Turns a QVariant into the text a grid cell or report field shows, choosing by the value's type.
 * A Decimal goes through NumberFormatter with a grouping pattern that keeps all its places. A
 * double or float is written digit by digit from its scientific form, so it never shows an
 * exponent. Integers, dates and times get fixed formats. The overload without separators reads
 * NumberFormatter's process-wide ones.
 */
#include "core/DisplayText.h"

#include "core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace core {

namespace {

// Writes the digits of a floating-point number in full, without an
// exponent. `significant` digits are kept, which hides the binary noise of
// a computed double (0.1 + 0.2 shows 0,3) as a spreadsheet does.
QString plainFloat(double value, int significant, QChar decimalMark)
{
    // NaN and infinities have no digits to lay out; an empty pattern makes NumberFormatter return
    // "NAN", "INF" or "-INF".
    if (!std::isfinite(value))
        return NumberFormatter::format(value, QString());
    // "d.ddd…e±x": the digits and the power of ten of the first one.
    const QString scientific = QString::number(std::fabs(value), 'e', significant - 1);
    // For 1234.5 with 15 digits the text is "1.23450000000000e+03": digits "123450000000000",
    // exponent 3.
    const qsizetype e = scientific.indexOf(u'e');
    QString digits = scientific.left(e);
    digits.remove(u'.');
    const int exponent = scientific.mid(e + 1).toInt();
    // Trailing zeros are noise of the fixed digit count; "12345" is what remains.
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    // Catches 0 and -0.0 alike, so a negative zero shows no sign.
    if (digits == u"0")
        return QStringLiteral("0");

    // Exponent 3 gives four integer digits: "1234" + mark + "5". For 1e-7 it is -6, so six zeros
    // follow "0,". For 1e20 zeros are padded after the digits.
    const int integerDigits = exponent + 1;
    QString text;
    if (integerDigits <= 0)
        text = u'0' + QString(decimalMark) + QString(-integerDigits, u'0') + digits;
    else if (integerDigits >= digits.size())
        text = digits + QString(integerDigits - digits.size(), u'0');
    else
        text = digits.left(integerDigits) + decimalMark + digits.mid(integerDigits);
    return std::signbit(value) ? u'-' + text : text;
}

QString decimalText(const Decimal& d, const NumberFormatter::Separators& separators)
{
    // A single section, so a negative value gets its '-' from the renderer; scale 2 gives ",0.00".
    QString pattern = QStringLiteral(",0");
    if (d.scale() > 0)
        pattern += u'.' + QString(d.scale(), u'0');
    return NumberFormatter::format(d, pattern, separators);
}

} // namespace

QString displayText(const QVariant& value)
{
    return displayText(value, NumberFormatter::separators());
}

QString displayText(const QVariant& value, const NumberFormatter::Separators& separators)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Decimal is a custom meta type, so it must be caught before the switch over built-in ids.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return decimalText(value.value<Decimal>(), separators);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::SChar:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        // Unsigned values are read as unsigned so that those above the signed 64-bit range print
        // correctly.
        return QString::number(value.toULongLong());
    case QMetaType::Double:
        return plainFloat(value.toDouble(), 15, separators.decimal);
    case QMetaType::Float:
        // A float holds about seven digits; more would show its noise.
        return plainFloat(value.toFloat(), 7, separators.decimal);
    case QMetaType::QDate:
        return value.toDate().toString(DateDisplayFormat);
    case QMetaType::QTime:
        return value.toTime().toString(TimeDisplayFormat);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(DateTimeDisplayFormat);
    case QMetaType::QByteArray:
        return {};
    default:
        return value.toString();
    }
}

} // namespace core
