#pragma once

// A prepared statement with its input and output messages. Internal to db/:
// Query and Dataset build on it.

#include "Column.h"
#include "FbApi.h"
#include "FieldSlot.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>
#include <vector>

namespace Firebird {
class IStatement;
class IMessageMetadata;
class IResultSet;
class IAttachment;
} // namespace Firebird

namespace db {

class Transaction;

class Statement
{
public:
    // Prepares the statement (translating :NAME parameters) in tr.
    Statement(Transaction& tr, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& sql() const { return m_sql; }
    const QStringList& paramNames() const { return m_paramNames; }
    int paramCount() const { return static_cast<int>(m_params.size()); }
    void setParam(int index, const QVariant& value);
    bool hasParam(const QString& name) const; // letter case ignored
    // Sets every occurrence of the name; false when the statement has none.
    bool setParam(const QString& name, const QVariant& value);
    void clearParams();

    bool hasCursor() const { return m_hasCursor; }
    // Runs a statement without cursor. Output values (RETURNING, EXECUTE
    // PROCEDURE) are readable afterwards when hasOutput().
    void execute(Transaction& tr);
    bool hasOutput() const { return !m_columns.empty(); }
    qint64 affectedRows() const { return m_affected; }

    void open(Transaction& tr);
    bool fetch(); // next row into the output message; false at the end
    void closeCursor();
    bool isCursorOpen() const { return m_cursor != nullptr; }

    const std::vector<Column>& columns() const { return m_columns; }
    int columnIndex(const QString& name) const;
    QVariant value(int column) const;
    void readRow(std::vector<QVariant>& row) const;

    using Slot = FieldSlot;
    const std::vector<Slot>& outputSlots() const { return m_outSlots; }
    bool sameOutputLayout(const Statement& other) const;

    // The current output row in a compact form that keeps only the bytes in
    // use (text without its unused room, blobs read in full), appended to
    // out. A dataset holds its rows so and decodes a value when asked.
    void packRow(std::string& out) const;
    static QVariant unpackValue(const std::vector<Slot>& layout, const char* packed, int column);

private:
    void describe(Firebird::IMessageMetadata* meta, std::vector<Slot>& out) const;
    void writeParam(const Slot& s, const QVariant& v);
    void writeBlob(const QByteArray& bytes, unsigned char* idPtr);
    QByteArray readBlobBytes(const unsigned char* idPtr) const;

    QString m_sql;
    QString m_translated;
    QStringList m_paramNames;
    Transaction* m_tr; // transaction of the last open/execute (blobs read in it)
    Firebird::IAttachment* m_attachment;
    fb::Ref<Firebird::IStatement> m_stmt;
    fb::Ref<Firebird::IMessageMetadata> m_inMeta;
    fb::Ref<Firebird::IMessageMetadata> m_outMeta;
    Firebird::IResultSet* m_cursor = nullptr;
    std::vector<unsigned char> m_inBuf;
    std::vector<unsigned char> m_outBuf;
    std::vector<Slot> m_params;
    std::vector<Slot> m_outSlots;
    std::vector<Column> m_columns;
    fb::Status m_status;
    bool m_hasCursor = false;
    qint64 m_affected = 0;
};

} // namespace db
