#pragma once

// Conversions between the values of an engine message (input parameters,
// output columns) and the Qt values the rest of the program uses. Internal
// to db/: the statement reads and writes its messages through these.

#include "Column.h"
#include "FieldSlot.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstring>
#include <ibase.h>

namespace db::codec {

constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUtf8 = 4;

// Message fields are not aligned for every type: copy, never cast.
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

// What a column of this type is for the program, with its scale and
// length in characters.
void describeColumn(const FieldSlot& s, Column& c);

// Bytes a fixed-size value of an engine type takes; 0 for text and blobs.
// Inline: the packed rows ask it for every column of every row.
constexpr unsigned fixedSize(unsigned type)
{
    switch (type) {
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
inline unsigned fixedSize(const FieldSlot& s)
{
    return fixedSize(s.type);
}

// A value from its bytes: for text the characters only (without length
// word or padding), for a blob its content.
QVariant decodeValue(const FieldSlot& s, const unsigned char* p, unsigned len);

// Writes a non-null value into its place in an input message, converting
// it to the parameter's type. Blobs are not written here (they need the
// attachment): blobBytes gives their content. Throws db::Error naming the
// statement when the value does not fit the type.
void encodeValue(const FieldSlot& s, const QVariant& v, unsigned char* p, const QString& sql);
QByteArray blobBytes(const QVariant& v);

} // namespace db::codec
