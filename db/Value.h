#pragma once

#include "core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace db {

// A column value read from the database, with the reading rules the whole
// program relies on: a null read as a number gives 0, as text the empty
// string; fixed-length text arrives already stripped of trailing blanks.
// NUMERIC columns arrive as core::Decimal, integers as qlonglong, dates as
// QDate, times as QTime, timestamps as QDateTime, text blobs as QString and
// binary blobs as QByteArray.
class Value
{
public:
    Value() = default;
    explicit Value(QVariant v) : m_v(std::move(v)) {}

    bool isNull() const { return m_v.isNull() || !m_v.isValid(); }
    const QVariant& variant() const { return m_v; }

    QString asString() const;
    // Numbers with a fraction are cut toward zero, as core::Decimal::toInt64
    // does: 2.9 gives 2, -2.9 gives -2.
    int asInt() const;
    qint64 asInt64() const;
    double asDouble() const;
    core::Decimal asDecimal() const; // null and non-numbers give 0
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    bool asBool() const;

private:
    QVariant m_v;
};

} // namespace db
