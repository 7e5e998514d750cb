/*
 * Wraps one column value as a QVariant and converts it on request to the type the caller wants.
 * Each as* method first turns a null into an empty or zero result. It then uses the variant's own
 * type when that type fits, and otherwise parses the variant's text with core::Decimal or with
 * date and time formats. Text that cannot be read gives the same empty or zero result, not an
 * exception.
 */
#include "Value.h"

#include "core/DisplayText.h"

#include <cmath>
#include <limits>

namespace db {

namespace {
// core::Decimal is a custom metatype, so it is recognised by its registered id rather than by a
// QMetaType enum value.
bool isDecimal(const QVariant& v)
{
    return v.typeId() == qMetaTypeId<core::Decimal>();
}
} // namespace

QString Value::asString() const
{
    if (isNull())
        return QString();
    // Numbers keep the plain notation that Decimal::parse reads back
    // ("1234.50"); dates, times and flags read as the program shows them.
    if (isDecimal(m_v))
        return m_v.value<core::Decimal>().toString();
    switch (m_v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::Bool:
        return core::displayText(m_v);
    case QMetaType::QByteArray:
        // Binary blobs arrive as QByteArray; they are read as UTF-8 here.
        return QString::fromUtf8(m_v.toByteArray());
    default:
        return m_v.toString();
    }
}

int Value::asInt() const
{
    // Goes through asInt64, so the same null and truncation rules apply; nothing here clamps the
    // result to the range of int.
    return static_cast<int>(asInt64());
}

qint64 Value::asInt64() const
{
    // One rule for every kind of number, the same as core::Decimal's: the
    // fraction is cut off (2.9 gives 2, -2.9 gives -2).
    if (isNull())
        return 0;
    if (isDecimal(m_v))
        return m_v.value<core::Decimal>().toInt64();
    if (m_v.typeId() == QMetaType::Double || m_v.typeId() == QMetaType::Float) {
        const double d = std::trunc(m_v.toDouble());
        // Beyond the range of qint64 (and NaN) the conversion is undefined.
        constexpr double limit = 9223372036854775807.0;
        if (std::isnan(d))
            return 0;
        if (d >= limit)
            return std::numeric_limits<qint64>::max();
        if (d <= -limit)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(d);
    }
    bool ok = false;
    // Integer types and integer text such as "42" convert here. "42.7" fails toLongLong and goes
    // on to Decimal::parse, which gives 42.
    const qint64 v = m_v.toLongLong(&ok);
    if (ok)
        return v;
    if (auto d = core::Decimal::parse(m_v.toString()))
        return d->toInt64();
    return 0;
}

double Value::asDouble() const
{
    if (isNull())
        return 0.0;
    if (isDecimal(m_v))
        return m_v.value<core::Decimal>().toDouble();
    bool ok = false;
    const double v = m_v.toDouble(&ok);
    if (ok)
        return v;
    if (auto d = core::Decimal::parse(m_v.toString()))
        return d->toDouble();
    return 0.0;
}

core::Decimal Value::asDecimal() const
{
    if (isNull())
        return core::Decimal();
    if (isDecimal(m_v))
        return m_v.value<core::Decimal>();
    switch (m_v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return core::Decimal(m_v.toLongLong(), 0);
    case QMetaType::Double:
        // A double becomes a Decimal built with 6 as its scale argument, then normalized.
        return core::Decimal::fromDouble(m_v.toDouble(), 6).normalized();
    default:
        break;
    }
    if (auto d = core::Decimal::parse(m_v.toString()))
        return *d;
    return core::Decimal();
}

QDate Value::asDate() const
{
    if (isNull())
        return QDate();
    if (m_v.typeId() == QMetaType::QDateTime)
        return m_v.toDateTime().date();
    if (m_v.typeId() == QMetaType::QDate)
        return m_v.toDate();
    const QString s = m_v.toString();
    // Tries the day.month.year form first ("05.03.2024"), then ISO ("2024-03-05"). An invalid
    // QDate comes back when neither form matches.
    QDate d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d : QDate::fromString(s, Qt::ISODate);
}

QTime Value::asTime() const
{
    if (isNull())
        return QTime();
    if (m_v.typeId() == QMetaType::QDateTime)
        return m_v.toDateTime().time();
    if (m_v.typeId() == QMetaType::QTime)
        return m_v.toTime();
    // Only the "HH:mm:ss" form is read, so "14:05" gives an invalid QTime.
    return QTime::fromString(m_v.toString(), QStringLiteral("HH:mm:ss"));
}

QDateTime Value::asDateTime() const
{
    if (isNull())
        return QDateTime();
    // A date alone becomes the start of that day in local time.
    if (m_v.typeId() == QMetaType::QDate)
        return m_v.toDate().startOfDay();
    return m_v.toDateTime();
}

QByteArray Value::asBytes() const
{
    if (isNull())
        return QByteArray();
    // QString text goes out as UTF-8, the same encoding asString uses to read bytes back.
    if (m_v.typeId() == QMetaType::QString)
        return m_v.toString().toUtf8();
    return m_v.toByteArray();
}

bool Value::asBool() const
{
    if (isNull())
        return false;
    if (m_v.typeId() == QMetaType::Bool)
        return m_v.toBool();
    // This check runs before the numeric ones, so the text "True" in any case counts as true.
    // Other words, such as "yes", fall through to Decimal::parse and give false.
    if (asString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    // Any number but zero is true, 0.5 too.
    if (m_v.typeId() == QMetaType::Double || m_v.typeId() == QMetaType::Float)
        return m_v.toDouble() != 0.0;
    if (isDecimal(m_v))
        return !m_v.value<core::Decimal>().isZero();
    bool ok = false;
    const qint64 v = m_v.toLongLong(&ok);
    if (ok)
        return v != 0;
    const auto d = core::Decimal::parse(m_v.toString());
    // Text that is not a number gives false.
    return d && !d->isZero();
}

} // namespace db
