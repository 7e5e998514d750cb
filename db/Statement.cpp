#include "Statement.h"

#include "Connection.h"
#include "Error.h"
#include "FbApi.h"
#include "NamedParams.h"
#include "Transaction.h"
#include "core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>
#include <ibase.h>

using namespace Firebird;

namespace db {

namespace {

constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUtf8 = 4;

template <typename T> T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void store(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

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
    throw Error(QStringLiteral("Parametre değeri %1 türüne çevrilemedi: \"%2\"")
                    .arg(QLatin1String(what), v.toString()),
                0, 0, sql);
}

core::Decimal toDecimal(const QVariant& v, int scale, const QString& sql)
{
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
        return core::Decimal(v.toBool() ? 1 : 0, 0).rescaled(scale);
    case QMetaType::Double:
    case QMetaType::Float:
        return core::Decimal::fromDouble(v.toDouble(), scale);
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<core::Decimal>())
        return v.value<core::Decimal>().rescaled(scale);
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
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    case QMetaType::Bool:
        return v.toBool() ? QByteArrayLiteral("True") : QByteArrayLiteral("False");
    default:
        return v.toString().toUtf8();
    }
}

} // namespace

Statement::Statement(Transaction& tr, const QString& sql)
    : m_sql(sql), m_tr(&tr), m_attachment(tr.connection().attachment())
{
    core::registerDecimalMetaType();
    if (!m_attachment)
        throw Error(QStringLiteral("Veritabanı bağlantısı açık değil."), 0, 0, sql);
    const NamedParams np = NamedParams::translate(sql);
    m_translated = np.sql;
    m_paramNames = np.names;

    fb::Status st;
    const QByteArray text = m_translated.toUtf8();
    ITransaction* handle = tr.handle();
    m_stmt = m_attachment->prepare(&st, handle, static_cast<unsigned>(text.size()),
                                   text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    st.check(sql);
    try {
        m_hasCursor = (m_stmt->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
        st.check(sql);

        // Input message: every parameter nullable, fixed-length text sent
        // as varying so that values need no padding.
        IMessageMetadata* described = m_stmt->getInputMetadata(&st);
        st.check(sql);
        const unsigned inCount = described->getCount(&st);
        if (inCount > 0) {
            IMetadataBuilder* b = described->getBuilder(&st);
            st.check(sql);
            for (unsigned i = 0; i < inCount; ++i) {
                unsigned type = described->getType(&st, i) & ~1u;
                if (type == SQL_TEXT)
                    b->setType(&st, i, SQL_VARYING + 1);
                else if (type == SQL_NULL) {
                    // "? is null" and the like: send such a parameter as text.
                    b->setType(&st, i, SQL_VARYING + 1);
                    b->setLength(&st, i, 32765);
                    b->setCharSet(&st, i, CharsetUtf8);
                } else
                    b->setType(&st, i, type + 1);
                st.check(sql);
            }
            m_inMeta = b->getMetadata(&st);
            st.check(sql);
            b->release();
        }
        described->release();
        if (m_inMeta) {
            describe(m_inMeta, m_params);
            m_inBuf.assign(m_inMeta->getMessageLength(&st), 0);
            for (const Slot& s : m_params)
                store<short>(m_inBuf.data() + s.nullOffset, -1);
        }
        if (static_cast<int>(m_params.size()) != m_paramNames.size()) {
            // Positional '?' mixed in, or a PSQL body: the names do not
            // match the positions, so they cannot be used.
            m_paramNames.clear();
        }

        m_outMeta = m_stmt->getOutputMetadata(&st);
        st.check(sql);
        const unsigned outCount = m_outMeta->getCount(&st);
        if (outCount == 0) {
            m_outMeta->release();
            m_outMeta = nullptr;
        } else {
            describe(m_outMeta, m_outSlots);
            m_outBuf.assign(m_outMeta->getMessageLength(&st), 0);
            m_columns.reserve(outCount);
            for (unsigned i = 0; i < outCount; ++i) {
                Column c;
                c.name = QString::fromUtf8(m_outMeta->getAlias(&st, i));
                c.relation = QString::fromUtf8(m_outMeta->getRelation(&st, i));
                c.field = QString::fromUtf8(m_outMeta->getField(&st, i));
                c.nullable = m_outMeta->isNullable(&st, i);
                const Slot& s = m_outSlots[i];
                c.scale = -s.scale;
                switch (s.type) {
                case SQL_SHORT:
                case SQL_LONG:
                case SQL_INT64:
                    c.kind = s.scale < 0 ? Column::Kind::Decimal : Column::Kind::Integer;
                    break;
                case SQL_FLOAT:
                case SQL_DOUBLE:
                case SQL_D_FLOAT:
                    c.kind = Column::Kind::Double;
                    break;
                case SQL_TEXT:
                case SQL_VARYING:
                    c.kind = s.charset == CharsetOctets ? Column::Kind::Binary : Column::Kind::Text;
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
                    c.kind = s.subType == 1 ? Column::Kind::Memo : Column::Kind::Binary;
                    break;
                case SQL_BOOLEAN:
                    c.kind = Column::Kind::Boolean;
                    break;
                default:
                    c.kind = Column::Kind::Null;
                    break;
                }
                m_columns.push_back(std::move(c));
            }
        }
    } catch (...) {
        if (m_inMeta)
            m_inMeta->release();
        if (m_outMeta)
            m_outMeta->release();
        m_stmt->release();
        throw;
    }
}

Statement::~Statement()
{
    closeCursor();
    fb::Status st;
    if (m_inMeta)
        m_inMeta->release();
    if (m_outMeta)
        m_outMeta->release();
    if (m_stmt) {
        m_stmt->free(&st);
        if (st.failed())
            m_stmt->release();
    }
}

void Statement::describe(IMessageMetadata* meta, std::vector<Slot>& out) const
{
    fb::Status st;
    const unsigned count = meta->getCount(&st);
    out.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        Slot& s = out[i];
        s.type = meta->getType(&st, i) & ~1u;
        s.subType = meta->getSubType(&st, i);
        s.scale = meta->getScale(&st, i);
        s.length = meta->getLength(&st, i);
        s.charset = meta->getCharSet(&st, i);
        s.offset = meta->getOffset(&st, i);
        s.nullOffset = meta->getNullOffset(&st, i);
    }
    st.check(m_sql);
}

void Statement::setParam(int index, const QVariant& value)
{
    if (index < 0 || index >= paramCount())
        throw Error(QStringLiteral("Parametre sırası geçersiz: %1").arg(index + 1), 0, 0, m_sql);
    writeParam(m_params[static_cast<size_t>(index)], value);
}

bool Statement::setParam(const QString& name, const QVariant& value)
{
    bool found = false;
    for (int i = 0; i < m_paramNames.size(); ++i) {
        if (m_paramNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            writeParam(m_params[static_cast<size_t>(i)], value);
            found = true;
        }
    }
    return found;
}

void Statement::clearParams()
{
    for (const Slot& s : m_params)
        store<short>(m_inBuf.data() + s.nullOffset, -1);
}

void Statement::writeParam(const Slot& s, const QVariant& v)
{
    unsigned char* p = m_inBuf.data() + s.offset;
    unsigned char* nul = m_inBuf.data() + s.nullOffset;
    if (!v.isValid() || v.isNull()) {
        store<short>(nul, -1);
        return;
    }
    store<short>(nul, 0);
    switch (s.type) {
    case SQL_VARYING: {
        const QByteArray b = toText(v);
        if (static_cast<unsigned>(b.size()) > s.length)
            throw Error(QStringLiteral("Metin alan için çok uzun (%1 bayt, en fazla %2): \"%3\"")
                            .arg(b.size())
                            .arg(s.length)
                            .arg(QString::fromUtf8(b.left(60))),
                        335544321, -802, m_sql);
        store<unsigned short>(p, static_cast<unsigned short>(b.size()));
        std::memcpy(p + 2, b.constData(), static_cast<size_t>(b.size()));
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const core::Decimal d = toDecimal(v, -s.scale, m_sql);
        const std::int64_t u = d.units();
        if (s.type == SQL_SHORT) {
            if (u < -32768 || u > 32767)
                conversionError(v, "küçük tamsayı", m_sql);
            store<std::int16_t>(p, static_cast<std::int16_t>(u));
        } else if (s.type == SQL_LONG) {
            if (u < INT32_MIN || u > INT32_MAX)
                conversionError(v, "tamsayı", m_sql);
            store<std::int32_t>(p, static_cast<std::int32_t>(u));
        } else {
            store<std::int64_t>(p, u);
        }
        break;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d;
        if (v.typeId() == qMetaTypeId<core::Decimal>())
            d = v.value<core::Decimal>().toDouble();
        else {
            bool ok = false;
            d = v.toDouble(&ok);
            if (!ok) {
                auto parsed = core::Decimal::parse(v.toString());
                if (!parsed)
                    conversionError(v, "sayı", m_sql);
                d = parsed->toDouble();
            }
        }
        if (s.type == SQL_FLOAT)
            store<float>(p, static_cast<float>(d));
        else
            store<double>(p, d);
        break;
    }
    case SQL_TYPE_DATE: {
        const QDate d = toDate(v);
        if (!d.isValid())
            conversionError(v, "tarih", m_sql);
        store<ISC_DATE>(p, iscDate(d));
        break;
    }
    case SQL_TYPE_TIME: {
        const QTime t = toTime(v);
        if (!t.isValid())
            conversionError(v, "saat", m_sql);
        store<ISC_TIME>(p, iscTime(t));
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime t = toDateTime(v);
        if (!t.isValid())
            conversionError(v, "zaman", m_sql);
        ISC_TIMESTAMP ts;
        ts.timestamp_date = iscDate(t.date());
        ts.timestamp_time = iscTime(t.time());
        store<ISC_TIMESTAMP>(p, ts);
        break;
    }
    case SQL_BOOLEAN: {
        const QString text = v.toString();
        const bool b = v.typeId() == QMetaType::Bool
                           ? v.toBool()
                           : (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                              text == QLatin1String("1"));
        store<FB_BOOLEAN>(p, b ? FB_TRUE : FB_FALSE);
        break;
    }
    case SQL_BLOB: {
        const QByteArray bytes = toText(v);
        fb::Status st;
        ISC_QUAD id{};
        IBlob* blob = m_attachment->createBlob(&st, m_tr->handle(), &id, 0, nullptr);
        st.check(m_sql);
        qsizetype at = 0;
        while (at < bytes.size()) {
            const unsigned chunk =
                static_cast<unsigned>(std::min<qsizetype>(bytes.size() - at, 32768));
            blob->putSegment(&st, chunk, bytes.constData() + at);
            if (st.failed()) {
                blob->release();
                st.raise(m_sql);
            }
            at += chunk;
        }
        blob->close(&st);
        if (st.failed()) {
            blob->release();
            st.raise(m_sql);
        }
        store<ISC_QUAD>(p, id);
        break;
    }
    default:
        throw Error(QStringLiteral("Desteklenmeyen parametre türü: %1").arg(s.type), 0, 0, m_sql);
    }
}

void Statement::execute(Transaction& tr)
{
    closeCursor();
    m_tr = &tr;
    fb::Status& st = m_status.reset();
    ITransaction* handle = tr.handle();
    m_stmt->execute(&st, handle, m_inMeta, m_inBuf.empty() ? nullptr : m_inBuf.data(), m_outMeta,
                    m_outBuf.empty() ? nullptr : m_outBuf.data());
    st.check(m_sql);
    m_affected = static_cast<qint64>(m_stmt->getAffectedRecords(&st));
    if (st.failed())
        m_affected = 0;
}

void Statement::open(Transaction& tr)
{
    closeCursor();
    m_tr = &tr;
    fb::Status& st = m_status.reset();
    ITransaction* handle = tr.handle();
    m_cursor = m_stmt->openCursor(&st, handle, m_inMeta, m_inBuf.empty() ? nullptr : m_inBuf.data(),
                                  m_outMeta, 0);
    st.check(m_sql);
}

bool Statement::fetch()
{
    if (!m_cursor)
        return false;
    // One status object per statement: these run once per row.
    fb::Status& st = m_status.reset();
    const int rc = m_cursor->fetchNext(&st, m_outBuf.data());
    st.check(m_sql);
    return rc == IStatus::RESULT_OK;
}

void Statement::closeCursor()
{
    if (!m_cursor)
        return;
    fb::Status& st = m_status.reset();
    m_cursor->close(&st);
    if (st.failed())
        m_cursor->release();
    m_cursor = nullptr;
}

int Statement::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// Decodes one value of a slot from its bytes (for text: the characters
// only; for blobs: their content).
QVariant decodeValue(const Statement::Slot& s, const unsigned char* p, unsigned len)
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
        return QVariant(QDateTime(dateFromIsc(ts.timestamp_date), timeFromIsc(ts.timestamp_time)));
    }
    case SQL_BOOLEAN:
        return QVariant(load<FB_BOOLEAN>(p) != FB_FALSE);
    case SQL_BLOB:
        if (s.subType == 1)
            return QString::fromUtf8(reinterpret_cast<const char*>(p), static_cast<qsizetype>(len));
        return QByteArray(reinterpret_cast<const char*>(p), static_cast<qsizetype>(len));
    default:
        return QVariant();
    }
}

// Bytes a fixed-size value takes; 0 for the variable ones.
unsigned fixedSize(const Statement::Slot& s)
{
    switch (s.type) {
    case SQL_SHORT:
        return 2;
    case SQL_LONG:
    case SQL_FLOAT:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
        return 4;
    case SQL_INT64:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
    case SQL_TIMESTAMP:
        return 8;
    case SQL_BOOLEAN:
        return 1;
    default:
        return 0;
    }
}

} // namespace

bool Statement::sameOutputLayout(const Statement& other) const
{
    if (m_outSlots.size() != other.m_outSlots.size())
        return false;
    for (size_t i = 0; i < m_outSlots.size(); ++i) {
        const Slot& a = m_outSlots[i];
        const Slot& b = other.m_outSlots[i];
        if (a.type != b.type || a.scale != b.scale || a.charset != b.charset ||
            a.subType != b.subType || m_columns[i].name != other.m_columns[i].name)
            return false;
    }
    return true;
}

void Statement::packRow(std::string& out) const
{
    // Per column: one flag byte (0 null, 1 value); then the value: fixed
    // types as they are, text and blobs as a length and their bytes.
    const unsigned char* buf = m_outBuf.data();
    for (const Slot& s : m_outSlots) {
        if (load<short>(buf + s.nullOffset) != 0) {
            out.push_back('\0');
            continue;
        }
        out.push_back('\1');
        const unsigned char* p = buf + s.offset;
        switch (s.type) {
        case SQL_VARYING: {
            const unsigned short len = load<unsigned short>(p);
            out.append(reinterpret_cast<const char*>(p), 2u + len);
            break;
        }
        case SQL_TEXT: {
            unsigned len = s.length;
            if (s.charset != CharsetOctets) {
                while (len > 0 && p[len - 1] == ' ')
                    --len;
            }
            const unsigned short l16 = static_cast<unsigned short>(len);
            out.append(reinterpret_cast<const char*>(&l16), 2);
            out.append(reinterpret_cast<const char*>(p), len);
            break;
        }
        case SQL_BLOB: {
            const QByteArray bytes = readBlobBytes(p);
            const std::uint32_t len = static_cast<std::uint32_t>(bytes.size());
            out.append(reinterpret_cast<const char*>(&len), 4);
            out.append(bytes.constData(), len);
            break;
        }
        default: {
            const unsigned n = fixedSize(s);
            out.append(reinterpret_cast<const char*>(p), n);
            break;
        }
        }
    }
}

QVariant Statement::unpackValue(const std::vector<Slot>& layout, const char* packed, size_t size,
                                int column)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(packed);
    const unsigned char* end = p + size;
    for (int i = 0; i <= column && p < end; ++i) {
        const Slot& s = layout[static_cast<size_t>(i)];
        const bool present = *p++ != 0;
        if (!present) {
            if (i == column)
                return QVariant();
            continue;
        }
        unsigned len;
        const unsigned char* data;
        if (s.type == SQL_VARYING || s.type == SQL_TEXT) {
            len = load<unsigned short>(p);
            data = p + 2;
            p = data + len;
        } else if (s.type == SQL_BLOB) {
            len = load<std::uint32_t>(p);
            data = p + 4;
            p = data + len;
        } else {
            len = fixedSize(s);
            data = p;
            p += len;
        }
        if (i == column)
            return decodeValue(s, data, len);
    }
    return QVariant();
}

QVariant Statement::value(int column) const
{
    const Slot& s = m_outSlots[static_cast<size_t>(column)];
    const unsigned char* p = m_outBuf.data() + s.offset;
    if (load<short>(m_outBuf.data() + s.nullOffset) != 0)
        return QVariant();
    switch (s.type) {
    case SQL_VARYING:
        return decodeValue(s, p + 2, load<unsigned short>(p));
    case SQL_TEXT: {
        // Fixed-length text arrives blank-padded: drop the padding.
        unsigned len = s.length;
        if (s.charset != CharsetOctets) {
            while (len > 0 && p[len - 1] == ' ')
                --len;
        }
        return decodeValue(s, p, len);
    }
    case SQL_BLOB: {
        const QByteArray bytes = readBlobBytes(p);
        return decodeValue(s, reinterpret_cast<const unsigned char*>(bytes.constData()),
                           static_cast<unsigned>(bytes.size()));
    }
    default:
        return decodeValue(s, p, fixedSize(s));
    }
}

void Statement::readRow(std::vector<QVariant>& row) const
{
    const int n = static_cast<int>(m_columns.size());
    row.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        row[static_cast<size_t>(i)] = value(i);
}

QByteArray Statement::readBlobBytes(const unsigned char* idPtr) const
{
    ISC_QUAD id = load<ISC_QUAD>(idPtr);
    fb::Status st;
    IBlob* blob = m_attachment->openBlob(&st, m_tr->handle(), &id, 0, nullptr);
    st.check(m_sql);
    QByteArray bytes;
    char buffer[32768];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(&st, sizeof buffer, buffer, &got);
        if (st.failed()) {
            blob->release();
            st.raise(m_sql);
        }
        if (rc == IStatus::RESULT_NO_DATA)
            break;
        bytes.append(buffer, got);
    }
    blob->close(&st);
    if (st.failed())
        blob->release();
    return bytes;
}

} // namespace db
