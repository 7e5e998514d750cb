/*
 * Forwards a field's name, its value reads and its writes to the dataset column at the stored
 * index.
 */
#include "Field.h"

#include "Dataset.h"

namespace db {

QString Field::name() const
{
    return m_ds->columns()[static_cast<size_t>(m_index)].name;
}

Value Field::value() const
{
    return Value(m_ds->value(m_index));
}

void Field::setValue(const QVariant& v)
{
    m_ds->setValue(m_index, v);
}

} // namespace db
