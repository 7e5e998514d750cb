/*
 * Converts between QVariant values and the raw bytes of Firebird message fields. decodeValue reads
 * a field according to the SQL type, scale, charset and subtype of its slot. encodeValue goes the
 * other way: it first coerces the variant with the toDecimal, toDate, toTime, toDateTime and
 * toText helpers, which take typed values or parse text in several formats. It throws a db::Error
 * carrying the statement text when a value cannot be converted or does not fit. describeColumn
 * maps the same slot data to the program's Column kinds.
 */
#include "ValueCodec.h"

#include "Error.h"
#include "FbApi.h"
#include "core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <ibase.h>

namespace db::codec {

namespace {

QDate dateFromIsc(ISC_DATE d)
{
    unsigned y, m, day;
    fb::util()->decodeDate(d, &y, &m, &day);
    return QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(day));
}

QTime timeFromIsc(ISC_TIME t)
{
    unsigned h, m, s, frac;
    fb::util()->decodeTime(t, &h, &m, &s, &frac);
    // Engine time fractions count tenths of a millisecond, so dividing by ten gives milliseconds:
    // 4567 becomes 456 ms, and the last digit is dropped.
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s),
                 static_cast<int>(frac / 10));
}

ISC_DATE iscDate(const QDate& d)
{
    return fb::util()->encodeDate(static_cast<unsigned>(d.year()), static_cast<unsigned>(d.month()),
                                  static_cast<unsigned>(d.day()));
}

ISC_TIME iscTime(const QTime& t)
{
    return fb::util()->encodeTime(
        static_cast<unsigned>(t.hour()), static_cast<unsigned>(t.minute()),
        static_cast<unsigned>(t.second()), static_cast<unsigned>(t.msec()) * 10);
}

[[noreturn]] void conversionError(const QVariant& v, const char* what, const QString& sql)
{
    // Both codes are zero because no engine error lies behind this one. The message names the
    // target kind and quotes the value's text.
    throw Error(QStringLiteral("Parametre değeri %1 türüne çevrilemedi: \"%2\"")
                    .arg(QString::fromUtf8(what), v.toString()),
                0, 0, sql);
}

core::Decimal toDecimal(const QVariant& v, int scale, const QString& sql)
{
    // Integer types convert exactly and are then rescaled to the column's fraction digits, so 7
    // for a scale of 2 becomes 7.00.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return core::Decimal(v.toLongLong(), 0).rescaled(scale);
    case QMetaType::Bool:
        // A bool is stored as 1 or 0 at the column's scale.
        return core::Decimal(v.toBool() ? 1 : 0, 0).rescaled(scale);
    case QMetaType::Double:
    case QMetaType::Float:
        return core::Decimal::fromDouble(v.toDouble(), scale);
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<core::Decimal>())
        return v.value<core::Decimal>().rescaled(scale);
    // Anything else is parsed as text. Text that does not parse ends in conversionError, which
    // never returns.
    if (auto d = core::Decimal::parse(v.toString()))
        return d->rescaled(scale);
    conversionError(v, "sayı", sql);
}

QDate toDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    // The patterns are tried in order: "05.03.2024", then "5.3.2024", then ISO "2024-03-05". When
    // none matches, the result is an invalid QDate, which encodeValue reports as an error.
    QDate d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("d.M.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(s, Qt::ISODate);
    return d;
}

QTime toTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    const QString s = v.toString().trimmed();
    // The order is "14:05:09", then "9:05:09", then "14:05", then ISO with milliseconds.
    QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("H:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("HH:mm"));
    if (!t.isValid())
        t = QTime::fromString(s, Qt::ISODateWithMs);
    return t;
}

QDateTime toDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    // Tries "05.03.2024 14:05:09", then ISO. A bare date that toDate can read becomes midnight of
    // that day.
    QDateTime t = QDateTime::fromString(s, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (!t.isValid())
        t = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid()) {
        const QDate d = toDate(v);
        if (d.isValid())
            t = d.startOfDay();
    }
    return t;
}

QByteArray toText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return v.toByteArray();
    case QMetaType::QDate:
        // Typed dates and times become ISO-like text with milliseconds. This is the text a VARCHAR
        // parameter or a blob receives.
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    case QMetaType::Bool:
        // Booleans are spelled "True" and "False", the spelling Value::asBool recognises.
        return v.toBool() ? QByteArrayLiteral("True") : QByteArrayLiteral("False");
    default:
        return v.toString().toUtf8();
    }
}

} // namespace

void describeColumn(const FieldSlot& s, Column& c)
{
    // The engine gives scale as a negative count of fraction digits; a Column keeps the positive
    // count. A field with scale -2 gets 2, and plain integers get 0.
    c.scale = -s.scale;
    switch (s.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // An integer field with a negative scale holds a fixed-point number, so it counts as a
        // Decimal column.
        c.kind = s.scale < 0 ? Column::Kind::Decimal : Column::Kind::Integer;
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        c.kind = Column::Kind::Double;
        break;
    case SQL_TEXT:
    case SQL_VARYING:
        // The octets charset marks raw bytes, so such a field is binary rather than text.
        c.kind = s.charset == CharsetOctets ? Column::Kind::Binary : Column::Kind::Text;
        // The slot length is in bytes, and a UTF-8 field reserves four bytes per character. A
        // 40-byte UTF-8 field therefore holds 10 characters; any other charset counts one byte per
        // character.
        c.length = static_cast<int>(s.length / (s.charset == CharsetUtf8 ? 4 : 1));
        break;
    case SQL_TYPE_DATE:
        c.kind = Column::Kind::Date;
        break;
    case SQL_TYPE_TIME:
        c.kind = Column::Kind::Time;
        break;
    case SQL_TIMESTAMP:
        c.kind = Column::Kind::Timestamp;
        break;
    case SQL_BLOB:
        // Blob subtype 1 holds text and becomes Memo; every other subtype is treated as binary.
        c.kind = s.subType == 1 ? Column::Kind::Memo : Column::Kind::Binary;
        break;
    case SQL_BOOLEAN:
        c.kind = Column::Kind::Boolean;
        break;
    default:
        c.kind = Column::Kind::Null;
        break;
    }
}

QVariant decodeValue(const FieldSlot& s, const unsigned char* p, unsigned len)
{
    switch (s.type) {
    case SQL_VARYING:
    case SQL_TEXT:
        if (s.charset == CharsetOctets)
            return QByteArray(reinterpret_cast<const char*>(p), len);
        return QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<qsizetype>(len));
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // The field is read at its stored width and widened to 64 bits, so all three widths share
        // the scale handling below.
        std::int64_t v = s.type == SQL_SHORT  ? load<std::int16_t>(p)
                         : s.type == SQL_LONG ? load<std::int32_t>(p)
                                              : load<std::int64_t>(p);
        if (s.scale < 0)
            return QVariant::fromValue(core::Decimal(v, -s.scale));
        return QVariant(static_cast<qlonglong>(v));
    }
    case SQL_FLOAT:
        return QVariant(static_cast<double>(load<float>(p)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QVariant(load<double>(p));
    case SQL_TYPE_DATE:
        return QVariant(dateFromIsc(load<ISC_DATE>(p)));
    case SQL_TYPE_TIME:
        return QVariant(timeFromIsc(load<ISC_TIME>(p)));
    case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts = load<ISC_TIMESTAMP>(p);
        // The date and time halves are decoded separately and joined in local time.
        return QVariant(QDateTime(dateFromIsc(ts.timestamp_date), timeFromIsc(ts.timestamp_time)));
    }
    case SQL_BOOLEAN:
        // Any byte other than FB_FALSE reads as true.
        return QVariant(load<FB_BOOLEAN>(p) != FB_FALSE);
    case SQL_BLOB:
        // The caller has already read the blob content into p. Subtype 1 is decoded as UTF-8 text,
        // and every other subtype stays as bytes.
        if (s.subType == 1)
            return QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<qsizetype>(len));
        return QByteArray(reinterpret_cast<const char*>(p), static_cast<qsizetype>(len));
    default:
        return QVariant();
    }
}

QByteArray blobBytes(const QVariant& v)
{
    return toText(v);
}

void encodeValue(const FieldSlot& s, const QVariant& v, unsigned char* p, const QString& sql)
{
    switch (s.type) {
    case SQL_VARYING: {
        // A VARYING field is a two-byte length word followed by the bytes. The limit counts bytes,
        // not characters, so ten two-byte letters need twenty bytes of room.
        const QByteArray b = toText(v);
        if (static_cast<unsigned>(b.size()) > s.length)
            throw Error(QStringLiteral("Metin alan için çok uzun (%1 bayt, en fazla %2): \"%3\"")
                            .arg(b.size())
                            .arg(s.length)
                            .arg(QString::fromUtf8(b.left(60))),
                        335544321, -802, sql);
        store<unsigned short>(p, static_cast<unsigned short>(b.size()));
        std::memcpy(p + 2, b.constData(), static_cast<size_t>(b.size()));
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // The value is rescaled to the column's fraction digits, and its units are what gets
        // stored. Each width is range-checked, so 40000 for a SMALLINT field throws.
        const core::Decimal d = toDecimal(v, -s.scale, sql);
        const std::int64_t u = d.units();
        if (s.type == SQL_SHORT) {
            if (u < -32768 || u > 32767)
                conversionError(v, "küçük tamsayı", sql);
            store<std::int16_t>(p, static_cast<std::int16_t>(u));
        } else if (s.type == SQL_LONG) {
            if (u < INT32_MIN || u > INT32_MAX)
                conversionError(v, "tamsayı", sql);
            store<std::int32_t>(p, static_cast<std::int32_t>(u));
        } else {
            // A BIGINT field needs no check because units() is already 64 bits wide.
            store<std::int64_t>(p, u);
        }
        break;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d;
        // A Decimal converts directly. Other values try QVariant's own conversion first and then
        // Decimal::parse of their text.
        if (v.typeId() == qMetaTypeId<core::Decimal>())
            d = v.value<core::Decimal>().toDouble();
        else {
            bool ok = false;
            d = v.toDouble(&ok);
            if (!ok) {
                auto parsed = core::Decimal::parse(v.toString());
                if (!parsed)
                    conversionError(v, "sayı", sql);
                d = parsed->toDouble();
            }
        }
        // A FLOAT field narrows the double, so precision beyond float is lost.
        if (s.type == SQL_FLOAT)
            store<float>(p, static_cast<float>(d));
        else
            store<double>(p, d);
        break;
    }
    case SQL_TYPE_DATE: {
        const QDate d = toDate(v);
        if (!d.isValid())
            conversionError(v, "tarih", sql);
        store<ISC_DATE>(p, iscDate(d));
        break;
    }
    case SQL_TYPE_TIME: {
        const QTime t = toTime(v);
        if (!t.isValid())
            conversionError(v, "saat", sql);
        store<ISC_TIME>(p, iscTime(t));
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime t = toDateTime(v);
        if (!t.isValid())
            conversionError(v, "zaman", sql);
        ISC_TIMESTAMP ts;
        ts.timestamp_date = iscDate(t.date());
        ts.timestamp_time = iscTime(t.time());
        store<ISC_TIMESTAMP>(p, ts);
        break;
    }
    case SQL_BOOLEAN: {
        const QString text = v.toString();
        // A typed bool keeps its own value. Text counts as true only as "true" in any case or as
        // exactly "1", so "yes" and "2" give false.
        const bool b = v.typeId() == QMetaType::Bool
                           ? v.toBool()
                           : (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                              text == QLatin1String("1"));
        store<FB_BOOLEAN>(p, b ? FB_TRUE : FB_FALSE);
        break;
    }
    default:
        // Every type not listed above lands here, SQL_TEXT and SQL_BLOB included, and the message
        // shows the numeric type code.
        throw Error(QStringLiteral("Desteklenmeyen parametre türü: %1").arg(s.type), 0, 0, sql);
    }
}

} // namespace db::codec
