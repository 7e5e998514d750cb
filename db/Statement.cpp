/*
 * Prepares one SQL statement on the engine attachment and moves values between QVariants and the
 * engine's message buffers. The constructor translates :NAME parameters, rebuilds the input
 * metadata so every parameter is nullable, and describes both messages as slots holding type,
 * offset and null offset; m_inBuf and m_outBuf are laid out by these slots. Parameters are written
 * into m_inBuf before execute() or open(). execute() fills m_outBuf once, and fetch() refills it
 * for each row of the cursor. value() decodes the current row from m_outBuf, packRow() and
 * unpackValue() copy a row into a compact byte form and read one column back, and blobs pass
 * through the current transaction in 32 KiB segments.
 */
#include "Statement.h"

#include "Connection.h"
#include "Error.h"
#include "FbApi.h"
#include "NamedParams.h"
#include "Transaction.h"
#include "ValueCodec.h"
#include "core/Decimal.h"

#include <ibase.h>

using namespace Firebird;

namespace db {

using codec::CharsetOctets;
using codec::CharsetUtf8;
using codec::load;
using codec::store;

namespace {

// Characters of a fixed-length text value in use: the blank padding is
// dropped, binary text keeps every byte.
inline unsigned usedTextLength(const FieldSlot& s, const unsigned char* p)
{
    // Example: a CHAR(5) holding "ab   " gives 2, while with the octets charset all 5 bytes count.
    unsigned len = s.length;
    if (s.charset != CharsetOctets) {
        while (len > 0 && p[len - 1] == ' ')
            --len;
    }
    return len;
}

} // namespace

Statement::Statement(Transaction& tr, const QString& sql)
    : m_sql(sql), m_tr(&tr), m_attachment(tr.connection().attachment())
{
    core::registerDecimalMetaType();
    // Without an open attachment the constructor throws before any engine object is created.
    if (!m_attachment)
        throw Error(QStringLiteral("Veritabanı bağlantısı açık değil."), 0, 0, sql);
    // The engine sees only the translated text; the names, in the order of their '?' marks, are
    // kept for setting parameters by name.
    const NamedParams np = NamedParams::translate(sql);
    m_translated = np.sql;
    m_paramNames = np.names;

    // Every engine object below is held by a fb::Ref from the moment it
    // exists, so that any failed check releases what was made so far.
    fb::Status st;
    const QByteArray text = m_translated.toUtf8();
    ITransaction* handle = tr.handle();
    // The literal 3 is the SQL dialect argument of prepare, and the metadata is fetched together
    // with the prepare.
    m_stmt.reset(m_attachment->prepare(&st, handle, static_cast<unsigned>(text.size()),
                                       text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA));
    st.check(sql);
    m_hasCursor = (m_stmt->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
    st.check(sql);

    // Input message: every parameter nullable, fixed-length text sent as
    // varying so that values need no padding.
    fb::Ref<IMessageMetadata> described(m_stmt->getInputMetadata(&st));
    st.check(sql);
    const unsigned inCount = described->getCount(&st);
    st.check(sql);
    if (inCount > 0) {
        fb::Ref<IMetadataBuilder> b(described->getBuilder(&st));
        st.check(sql);
        for (unsigned i = 0; i < inCount; ++i) {
            // Masking with ~1u drops the nullable bit and each setType adds it back, so every
            // parameter can be sent as NULL; SQL_TEXT becomes varying so a shorter value needs no
            // blank padding.
            unsigned type = described->getType(&st, i) & ~1u;
            if (type == SQL_TEXT)
                b->setType(&st, i, SQL_VARYING + 1);
            else if (type == SQL_NULL) {
                // "? is null" and the like: send such a parameter as text.
                b->setType(&st, i, SQL_VARYING + 1);
                // A parameter the engine gives no type is declared here as UTF-8 varying text of
                // this length.
                b->setLength(&st, i, 32765);
                b->setCharSet(&st, i, CharsetUtf8);
            } else
                b->setType(&st, i, type + 1);
            st.check(sql);
        }
        // The built metadata, not the described one, lays out m_inBuf; with no parameters m_inMeta
        // stays empty and execute() passes null for the input.
        m_inMeta.reset(b->getMetadata(&st));
        st.check(sql);
    }
    if (m_inMeta) {
        describe(m_inMeta.get(), m_params);
        // The buffer starts zeroed and every null indicator is set to -1, so a parameter that is
        // never set reaches the engine as NULL.
        m_inBuf.assign(m_inMeta->getMessageLength(&st), 0);
        for (const Slot& s : m_params)
            store<short>(m_inBuf.data() + s.nullOffset, -1);
    }
    // Example: "select :A from t where x = ?" has two slots but one name, so the names are
    // dropped; setting a parameter by name then finds nothing and returns false, and only setting
    // by index works.
    if (static_cast<int>(m_params.size()) != m_paramNames.size()) {
        // Positional '?' mixed in, or a PSQL body: the names do not match
        // the positions, so they cannot be used.
        m_paramNames.clear();
    }

    // The output metadata is used as the engine describes it, so text columns arrive as
    // blank-padded SQL_TEXT and blobs arrive as ids.
    m_outMeta.reset(m_stmt->getOutputMetadata(&st));
    st.check(sql);
    const unsigned outCount = m_outMeta->getCount(&st);
    st.check(sql);
    if (outCount == 0) {
        // A statement with no output columns keeps no output metadata, buffer, slots or columns,
        // and execute() passes null for the output.
        m_outMeta.reset();
        return;
    }
    describe(m_outMeta.get(), m_outSlots);
    m_outBuf.assign(m_outMeta->getMessageLength(&st), 0);
    m_columns.reserve(outCount);
    // m_columns[i] and m_outSlots[i] describe the same output column.
    for (unsigned i = 0; i < outCount; ++i) {
        Column c;
        c.name = QString::fromUtf8(m_outMeta->getAlias(&st, i));
        c.relation = QString::fromUtf8(m_outMeta->getRelation(&st, i));
        c.field = QString::fromUtf8(m_outMeta->getField(&st, i));
        c.nullable = m_outMeta->isNullable(&st, i);
        codec::describeColumn(m_outSlots[i], c);
        m_columns.push_back(std::move(c));
    }
}

Statement::~Statement()
{
    closeCursor();
    if (m_stmt) {
        // A successful free() releases the interface too.
        IStatement* stmt = m_stmt.take();
        fb::Status st;
        stmt->free(&st);
        if (st.failed())
            stmt->release();
    }
}

void Statement::describe(IMessageMetadata* meta, std::vector<Slot>& out) const
{
    fb::Status st;
    // One status object serves every call and is checked only once, after the loop.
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

bool Statement::hasParam(const QString& name) const
{
    return m_paramNames.contains(name, Qt::CaseInsensitive);
}

bool Statement::setParam(const QString& name, const QVariant& value)
{
    bool found = false;
    // Every position with a matching name is written, so a name used twice in the text receives
    // the value in both places.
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
    // Only the null indicators change; old values stay in the buffer but are not sent.
    for (const Slot& s : m_params)
        store<short>(m_inBuf.data() + s.nullOffset, -1);
}

void Statement::writeParam(const Slot& s, const QVariant& v)
{
    unsigned char* p = m_inBuf.data() + s.offset;
    unsigned char* nul = m_inBuf.data() + s.nullOffset;
    // An invalid or null QVariant sets the indicator to -1 and leaves the slot's bytes as they
    // were.
    if (!v.isValid() || v.isNull()) {
        store<short>(nul, -1);
        return;
    }
    store<short>(nul, 0);
    // A blob parameter is stored as the id of a new blob that is written now, in the transaction
    // this statement last used.
    if (s.type == SQL_BLOB)
        writeBlob(codec::blobBytes(v), p);
    else
        codec::encodeValue(s, v, p, m_sql);
}

void Statement::writeBlob(const QByteArray& bytes, unsigned char* idPtr)
{
    fb::Status st;
    ISC_QUAD id{};
    fb::Ref<IBlob> blob(m_attachment->createBlob(&st, m_tr->handle(), &id, 0, nullptr));
    st.check(m_sql);
    qsizetype at = 0;
    while (at < bytes.size()) {
        // Example: 70000 bytes go as segments of 32768, 32768 and 4464; an empty value writes no
        // segment and still stores the id of an empty blob.
        const unsigned chunk = static_cast<unsigned>(std::min<qsizetype>(bytes.size() - at, 32768));
        blob->putSegment(&st, chunk, bytes.constData() + at);
        st.check(m_sql);
        at += chunk;
    }
    // A successful close() releases the interface too.
    blob->close(&st);
    st.check(m_sql);
    // close() has already released the blob, so the Ref must not release it again.
    blob.take();
    store<ISC_QUAD>(idPtr, id);
}

void Statement::execute(Transaction& tr)
{
    closeCursor();
    // Later blob reads and writes go through this transaction via m_tr.
    m_tr = &tr;
    fb::Status& st = m_status.reset();
    ITransaction* handle = tr.handle();
    m_stmt->execute(&st, handle, m_inMeta.get(), m_inBuf.empty() ? nullptr : m_inBuf.data(),
                    m_outMeta.get(), m_outBuf.empty() ? nullptr : m_outBuf.data());
    st.check(m_sql);
    // A failure to read the affected count is not thrown: the count becomes 0 instead.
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
    // The cursor is opened with the output metadata and no flags; rows reach m_outBuf only through
    // fetch().
    m_cursor = m_stmt->openCursor(&st, handle, m_inMeta.get(),
                                  m_inBuf.empty() ? nullptr : m_inBuf.data(), m_outMeta.get(), 0);
    st.check(m_sql);
}

bool Statement::fetch()
{
    if (!m_cursor)
        return false;
    // One status object per statement: these run once per row.
    fb::Status& st = m_status.reset();
    // Each row overwrites m_outBuf, so the previous row's values are gone. Any result that passes
    // check() other than RESULT_OK, such as the end of the rows, gives false.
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
    // A successful close() releases the cursor; on failure it is released here. The pointer is
    // cleared either way, so later calls do nothing.
    if (st.failed())
        m_cursor->release();
    m_cursor = nullptr;
}

int Statement::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // The first column whose alias matches, ignoring case, wins when aliases repeat.
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool Statement::sameOutputLayout(const Statement& other) const
{
    // Lengths and offsets are not compared, because packed rows carry their own text and blob
    // lengths and fixed sizes follow from the type; rows packed by one statement can therefore be
    // read with the other's layout.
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
    // types as they are, text and blobs as a length and their bytes. The
    // row's size is worked out first, so that it is written in one piece
    // (a row is packed for every fetched row of a list).
    const unsigned char* buf = m_outBuf.data();
    // Blobs are read from the engine during the size pass and kept, so each blob is read only
    // once.
    std::vector<QByteArray> blobs;
    size_t size = 0;
    for (const Slot& s : m_outSlots) {
        // Example: a null column costs 1 byte, and a VARCHAR holding "ab" costs 1 + 2 + 2 = 5.
        ++size;
        if (load<short>(buf + s.nullOffset) != 0)
            continue;
        const unsigned char* p = buf + s.offset;
        switch (s.type) {
        case SQL_VARYING:
            size += 2u + load<unsigned short>(p);
            break;
        case SQL_TEXT:
            size += 2u + usedTextLength(s, p);
            break;
        case SQL_BLOB:
            blobs.push_back(readBlobBytes(p));
            size += 4u + static_cast<size_t>(blobs.back().size());
            break;
        default:
            size += codec::fixedSize(s.type);
            break;
        }
    }
    const size_t start = out.size();
    // The row is appended after whatever out already holds, so the rows of a list can follow one
    // another in a single string.
    out.resize(start + size);
    char* to = out.data() + start;
    size_t blob = 0;
    for (const Slot& s : m_outSlots) {
        if (load<short>(buf + s.nullOffset) != 0) {
            *to++ = '\0';
            continue;
        }
        *to++ = '\1';
        const unsigned char* p = buf + s.offset;
        switch (s.type) {
        case SQL_VARYING: {
            // Varying text is copied with its own two-byte length prefix, exactly as it sits in
            // the message.
            const unsigned n = 2u + load<unsigned short>(p);
            std::memcpy(to, p, n);
            to += n;
            break;
        }
        case SQL_TEXT: {
            const unsigned len = usedTextLength(s, p);
            // Fixed text gets a two-byte length of its used part, the same form as varying text,
            // so unpackValue() reads both alike.
            store<unsigned short>(reinterpret_cast<unsigned char*>(to),
                                  static_cast<unsigned short>(len));
            std::memcpy(to + 2, p, len);
            to += 2 + len;
            break;
        }
        case SQL_BLOB: {
            const QByteArray& bytes = blobs[blob++];
            // Blob lengths are written as 32-bit values.
            const std::uint32_t len = static_cast<std::uint32_t>(bytes.size());
            store<std::uint32_t>(reinterpret_cast<unsigned char*>(to), len);
            if (len > 0)
                std::memcpy(to + 4, bytes.constData(), len);
            to += 4 + len;
            break;
        }
        default: {
            const unsigned n = codec::fixedSize(s.type);
            std::memcpy(to, p, n);
            to += n;
            break;
        }
        }
    }
}

// packed must point at a row that packRow() wrote with this layout. Example: for column 2, where
// column 0 is null and column 1 is a VARCHAR holding "ab", p skips 1 byte, then 1 + 2 + 2 more,
// and reads column 2's flag at byte 6.
QVariant Statement::unpackValue(const std::vector<Slot>& layout, const char* packed, int column)
{
    // The columns before the wanted one are stepped over by their lengths.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(packed);
    for (int i = 0; i < column; ++i) {
        const unsigned type = layout[static_cast<size_t>(i)].type;
        if (*p++ == 0)
            continue;
        if (type == SQL_VARYING || type == SQL_TEXT)
            p += 2u + load<unsigned short>(p);
        else if (type == SQL_BLOB)
            p += 4u + load<std::uint32_t>(p);
        else
            p += codec::fixedSize(type);
    }
    if (*p++ == 0)
        return QVariant();
    const Slot& s = layout[static_cast<size_t>(column)];
    // Text is decoded from just after its length prefix, using the length stored in that prefix.
    if (s.type == SQL_VARYING || s.type == SQL_TEXT)
        return codec::decodeValue(s, p + 2, load<unsigned short>(p));
    if (s.type == SQL_BLOB)
        return codec::decodeValue(s, p + 4, load<std::uint32_t>(p));
    return codec::decodeValue(s, p, codec::fixedSize(s.type));
}

// This reads the current row in m_outBuf; Query::field() checks the column index before calling
// it.
QVariant Statement::value(int column) const
{
    const Slot& s = m_outSlots[static_cast<size_t>(column)];
    const unsigned char* p = m_outBuf.data() + s.offset;
    if (load<short>(m_outBuf.data() + s.nullOffset) != 0)
        return QVariant();
    switch (s.type) {
    case SQL_VARYING:
        return codec::decodeValue(s, p + 2, load<unsigned short>(p));
    case SQL_TEXT:
        // Fixed-length text arrives blank-padded: drop the padding.
        return codec::decodeValue(s, p, usedTextLength(s, p));
    // A blob column is read from the engine again on every call, through the transaction m_tr.
    case SQL_BLOB: {
        const QByteArray bytes = readBlobBytes(p);
        return codec::decodeValue(s, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                  static_cast<unsigned>(bytes.size()));
    }
    default:
        return codec::decodeValue(s, p, codec::fixedSize(s));
    }
}

void Statement::readRow(std::vector<QVariant>& row) const
{
    const int n = static_cast<int>(m_columns.size());
    // row is resized to the column count and each entry is decoded by value(), blobs included.
    row.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        row[static_cast<size_t>(i)] = value(i);
}

QByteArray Statement::readBlobBytes(const unsigned char* idPtr) const
{
    ISC_QUAD id = load<ISC_QUAD>(idPtr);
    fb::Status st;
    fb::Ref<IBlob> blob(m_attachment->openBlob(&st, m_tr->handle(), &id, 0, nullptr));
    st.check(m_sql);
    QByteArray bytes;
    char buffer[32768];
    for (;;) {
        unsigned got = 0;
        // Segments are appended until RESULT_NO_DATA; a partial-segment result that passes check()
        // is appended too.
        const int rc = blob->getSegment(&st, sizeof buffer, buffer, &got);
        st.check(m_sql);
        if (rc == IStatus::RESULT_NO_DATA)
            break;
        bytes.append(buffer, got);
    }
    blob->close(&st);
    // If close() fails, the Ref releases the blob; if it succeeds, close() already released it, so
    // the pointer is taken away from the Ref.
    if (!st.failed())
        blob.take(); // closed and released
    return bytes;
}

} // namespace db
