#pragma once

#include <QString>

namespace db {

// What the engine says about one output column of a statement.
struct Column
{
    enum class Kind
    {
        Integer,
        Decimal,
        Double,
        Text,
        Date,
        Time,
        Timestamp,
        Memo,
        Binary,
        Boolean,
        Null
    };

    QString name;     // alias as the statement names it, upper case unless quoted
    QString relation; // table it comes from; empty for expressions
    QString field;    // column name in that table
    Kind kind = Kind::Null;
    int scale = 0;  // decimal places of a Decimal column
    int length = 0; // characters of a Text column
    bool nullable = true;
};

} // namespace db
