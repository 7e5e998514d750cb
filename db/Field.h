#pragma once

#include "Value.h"

#include <QString>

namespace db {

class Dataset;

// A column of a dataset's current row, by name or position, as the windows
// use it: typed reads with the null rules of db::Value, and writes that put
// the dataset into edit mode first when it is browsing.
class Field
{
public:
    Field(Dataset& ds, int index) : m_ds(&ds), m_index(index) {}

    int index() const { return m_index; }
    QString name() const;
    Value value() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const { return value().asString(); }
    int asInt() const { return value().asInt(); }
    qint64 asInt64() const { return value().asInt64(); }
    double asDouble() const { return value().asDouble(); }
    core::Decimal asDecimal() const { return value().asDecimal(); }
    QDate asDate() const { return value().asDate(); }
    QTime asTime() const { return value().asTime(); }
    QDateTime asDateTime() const { return value().asDateTime(); }
    QByteArray asBytes() const { return value().asBytes(); }

    void setValue(const QVariant& v);
    void setNull() { setValue(QVariant()); }

private:
    Dataset* m_ds;
    int m_index;
};

} // namespace db
