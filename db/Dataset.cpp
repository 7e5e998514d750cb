/*
 * An editable result set over one select, fetched lazily from an open cursor as callers move
 * (next, moveTo, locate, fetchMore). Fetched rows are kept as packed bytes in an arena of blocks,
 * and a row switches to a vector of QVariant once it is posted, started as new, or re-read with
 * another column layout. Editing copies the current row into m_buffer and keeps the old values in
 * m_original. post runs the INSERT or UPDATE built by setTable, binding columns by name and OLD_
 * names from the old values, then re-reads the row through the statement made by refreshSelect.
 * Every dataset registers with its transaction, and the rowsAboutToReset, rowsReset, rowsFetched,
 * rowInserted, rowRemoved and rowChanged signals tell views what moved.
 */
#include "Dataset.h"

#include "Error.h"
#include "SqlLexer.h"
#include "Statement.h"
#include "Transaction.h"

#include <cstring>
#include <optional>

namespace db {

namespace {

// How many rows one fetch request brings when a caller just needs "more".
constexpr int FetchBlock = 256;

// Trims and drops one pair of surrounding double quotes, so a quoted alias compares like a plain
// one.
QString bareName(const QString& column)
{
    QString c = column.trimmed();
    if (c.size() >= 2 && c.startsWith(u'"') && c.endsWith(u'"'))
        return c.mid(1, c.size() - 2);
    return c;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Null and invalid count as equal to each other and to nothing else.
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn;
    const int decimalType = qMetaTypeId<core::Decimal>();
    // A Decimal on either side makes both compare as decimals, the other side parsed from its
    // text; a side that does not parse makes them unequal.
    if (a.typeId() == decimalType || b.typeId() == decimalType) {
        auto asDecimal = [decimalType](const QVariant& v) -> std::optional<core::Decimal> {
            if (v.typeId() == decimalType)
                return v.value<core::Decimal>();
            return core::Decimal::parse(v.toString());
        };
        const auto da = asDecimal(a);
        const auto dbv = asDecimal(b);
        return da && dbv && *da == *dbv;
    }
    // Otherwise a string on either side makes both compare as text, so an integer 5 matches the
    // string "5".
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a == b;
}

// The refresh statement of a table's dataset: the select's columns and
// tables with the row's key as the only condition. What follows the select's
// tables - its own conditions, order, plan - is left out: the posted row is
// re-read even when it no longer matches them. A select that groups rows
// or is a union of selects has no rows of the table to re-read; the table's
// own row is read then.
QString refreshSelect(const QString& select, const QString& table)
{
    const QString bareTable = bareName(table);
    // Fallback when GROUP, HAVING or UNION appears outside parentheses: the table's row is read by
    // its ID alone.
    const QString byTable = QStringLiteral("SELECT * FROM %1 WHERE ID = :OLD_ID").arg(table);
    static const char* const clauses[] = {"WHERE", "ORDER",  "PLAN", "ROWS",
                                          "FETCH", "OFFSET", "FOR"};
    static const char* const notAnAlias[] = {
        "JOIN",    "LEFT", "RIGHT", "INNER", "OUTER",  "FULL",  "CROSS",
        "NATURAL", "ON",   "USING", "WHERE", "ORDER",  "GROUP", "HAVING",
        "PLAN",    "ROWS", "UNION", "FETCH", "OFFSET", "FOR",   "WITH"};
    SqlLexer lex(select);
    auto isOneOf = [&lex](const SqlLexer::Token& t, const auto& words) {
        for (const char* w : words)
            if (lex.isKeyword(t, QLatin1String(w)))
                return true;
        return false;
    };
    auto nameOf = [&lex](const SqlLexer::Token& t) {
        return t.kind == SqlLexer::Kind::QuotedName ? lex.unquotedName(t) : lex.text(t).toString();
    };

    // Starts as the table text and is replaced when the FROM clause gives the table an alias.
    QString qualifier = table;
    // The head ends after its last piece of code: comments between it and
    // the cut-off clause go too, as a line comment would swallow the key.
    qsizetype cut = -1;
    qsizetype codeEnd = 0;
    // Parentheses are Symbol tokens; words inside subqueries and function calls (depth above 0)
    // are never taken as clauses or table names.
    int depth = 0;
    bool inFrom = false;
    SqlLexer::Token t;
    while (lex.nextCode(t)) {
        const qsizetype before = codeEnd;
        codeEnd = t.end;
        if (t.kind == SqlLexer::Kind::Symbol) {
            if (select[t.begin] == u'(')
                ++depth;
            else if (select[t.begin] == u')')
                --depth;
            continue;
        }
        if (depth != 0)
            continue;
        if (lex.isKeyword(t, QLatin1String("FROM"))) {
            inFrom = true;
            continue;
        }
        if (lex.isKeyword(t, QLatin1String("GROUP")) || lex.isKeyword(t, QLatin1String("HAVING")) ||
            lex.isKeyword(t, QLatin1String("UNION")))
            return byTable;
        // Example: "SELECT ID, AD FROM STOK S WHERE AKTIF = 1 ORDER BY AD" for table STOK is cut
        // before WHERE, S becomes the qualifier, and the result is "SELECT ID, AD FROM STOK S
        // WHERE S.ID = :OLD_ID".
        if (isOneOf(t, clauses)) {
            cut = before;
            break;
        }
        if (inFrom && (t.kind == SqlLexer::Kind::Word || t.kind == SqlLexer::Kind::QuotedName) &&
            nameOf(t).compare(bareTable, Qt::CaseInsensitive) == 0) {
            // "STOK S" or "STOK AS S": the select names the table by an alias.
            SqlLexer ahead = lex;
            SqlLexer::Token a;
            if (ahead.nextCode(a) && ahead.isKeyword(a, QLatin1String("AS")) && !ahead.nextCode(a))
                continue;
            if ((a.kind == SqlLexer::Kind::Word && !isOneOf(a, notAnAlias)) ||
                a.kind == SqlLexer::Kind::QuotedName)
                qualifier = select.mid(a.begin, a.end - a.begin);
        }
    }
    if (cut < 0)
        cut = codeEnd;
    return QStringView(select).left(cut).trimmed().toString() +
           QStringLiteral(" WHERE %1.ID = :OLD_ID").arg(qualifier);
}

} // namespace

Dataset::Dataset(Transaction& tr, QObject* parent) : QObject(parent), m_tr(&tr)
{
    // Registering lets the transaction close this dataset when it ends.
    m_tr->registerUser(this);
}

Dataset::~Dataset()
{
    // The statements are released while the transaction they were prepared on is still registered.
    m_select.reset();
    m_spareSelect.reset();
    m_insert.reset();
    m_update.reset();
    m_delete.reset();
    m_refresh.reset();
    m_generatorStmt.reset();
    m_tr->unregisterUser(this);
}

void Dataset::setTransaction(Transaction& tr)
{
    if (&tr == m_tr)
        return;
    // Every statement was made for the old transaction, so all are dropped along with the open
    // rows.
    close();
    transactionEnding(true);
    m_tr->unregisterUser(this);
    m_tr = &tr;
    m_tr->registerUser(this);
}

void Dataset::setSelectSql(const QString& sql)
{
    if (sql == m_selectSql)
        return;
    if (isActive())
        close();
    m_selectSql = sql;
    m_select.reset();
    m_spareSelect.reset();
    // Parameters belong to the text they were given for, as with a query.
    m_params.clear();
}

void Dataset::setTable(const QString& table, const QStringList& dataColumns, const QString& select,
                       const QString& generator)
{
    // ID is always the first column of the insert and the key of update and delete, so dataColumns
    // names only the others. Columns AD, FIYAT of table STOK give "INSERT INTO STOK( ID, AD, FIYAT
    // ) VALUES( :ID, :AD, :FIYAT )" and "UPDATE STOK SET AD = :AD, FIYAT = :FIYAT WHERE ID =
    // :OLD_ID".
    QStringList params;
    QStringList sets;
    for (const QString& c : dataColumns) {
        const QString name = c.trimmed();
        // A quoted column keeps its quotes in the parameter name too.
        params << u':' + name;
        sets << QStringLiteral("%1 = :%1").arg(name);
    }
    setSelectSql(select);
    m_insertSql =
        QStringLiteral("INSERT INTO %1( ID, %2 ) VALUES( :ID, %3 )")
            .arg(table, dataColumns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    m_updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE ID = :OLD_ID")
                      .arg(table, sets.join(QStringLiteral(", ")));
    m_deleteSql = QStringLiteral("DELETE FROM %1 WHERE ID = :OLD_ID").arg(table);
    m_refreshSql = refreshSelect(select, table);
    m_insert.reset();
    m_update.reset();
    m_delete.reset();
    m_refresh.reset();
    if (!generator.isEmpty())
        setGenerator(generator);
}

void Dataset::setGenerator(const QString& generator, const QString& field)
{
    m_generator = generator;
    m_keyField = field;
    m_generatorStmt.reset();
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    // The name is checked only once a select has been prepared; before that any name is stored and
    // checked at the next open. Names are stored in upper case.
    if (m_select && !m_select->hasParam(name))
        throw Error(QStringLiteral("Parametre bulunamadı: %1").arg(name), 0, 0, m_selectSql);
    m_params.insert(name.toUpper(), value);
}

std::unique_ptr<Statement>& Dataset::cachedStatement(std::unique_ptr<Statement>& slot,
                                                     const QString& sql)
{
    // Prepared again only when the text differs from what the slot holds; otherwise the statement
    // is reused.
    if (!slot || slot->sql() != sql)
        slot = std::make_unique<Statement>(*m_tr, sql);
    return slot;
}

bool Dataset::openNewCursor()
{
    if (m_selectSql.trimmed().isEmpty())
        throw Error(QStringLiteral("Veri kümesinin SELECT cümlesi boş."));
    // A cursor still delivering rows stays untouched until the new one has
    // read its first row: a select that fails leaves the dataset as it was.
    // The second statement is prepared once and then taken in turns.
    const bool inUse = m_select && m_select->isCursorOpen();
    Statement& s = *cachedStatement(inUse ? m_spareSelect : m_select, m_selectSql);
    // Every stored parameter is bound again on each open; one the statement does not know throws
    // before the cursor opens.
    s.clearParams();
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) {
        if (!s.setParam(it.key(), it.value()))
            throw Error(QStringLiteral("Parametre bulunamadı: %1").arg(it.key()), 0, 0,
                        m_selectSql);
    }
    s.open(*m_tr);
    bool row = false;
    m_scratch.clear();
    // A failing first fetch closes the new cursor and rethrows; m_select and the rows are
    // untouched at that point.
    try {
        row = s.fetch();
        if (row)
            s.packRow(m_scratch);
        else
            s.closeCursor();
    } catch (...) {
        s.closeCursor();
        throw;
    }
    if (inUse) {
        // The old cursor is closed and the two statements change places, so m_select is always the
        // statement whose cursor is current.
        m_select->closeCursor();
        std::swap(m_select, m_spareSelect);
    }
    // Columns and layout come from the statement just opened, so a changed select text takes
    // effect here.
    m_columns = m_select->columns();
    m_layout = m_select->outputSlots();
    m_allFetched = !row;
    return row;
}

// The first row sits in m_scratch until the old rows are cleared; storing it earlier would put it
// in arena space that clearRows hands out again.
void Dataset::keepFirstRow(bool row)
{
    if (!row)
        return;
    Row r;
    r.packed = storePacked(m_scratch);
    m_rows.push_back(std::move(r));
}

void Dataset::endReread(int current)
{
    // Clamps the old position: 7 with 5 rows gives 4, and no rows gives -1.
    m_current = recordCount() == 0 ? -1 : std::min(std::max(current, 0), recordCount() - 1);
    m_eof = m_rows.empty();
    m_bof = m_current <= 0;
    emit rowsReset();
    emit afterScroll();
}

void Dataset::open()
{
    if (isActive())
        return;
    // Nothing changes before the select has delivered its first row: a
    // failed open leaves the dataset closed and its views as they were.
    const bool row = openNewCursor();
    // Views hear of the reset only after the new cursor has delivered its first row.
    emit rowsAboutToReset();
    clearRows();
    keepFirstRow(row);
    setState(State::Browse);
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit rowsReset();
    emit afterOpen();
    emit afterScroll();
}

void Dataset::close()
{
    if (!isActive())
        return;
    emit rowsAboutToReset();
    if (m_select)
        m_select->closeCursor();
    clearRows();
    m_buffer.clear();
    m_original.clear();
    m_editRow = -1;
    m_current = -1;
    m_allFetched = true;
    m_eof = m_bof = true;
    setState(State::Inactive);
    emit rowsReset();
    emit afterClose();
}

void Dataset::transactionEnding(bool connectionClosing)
{
    // On a plain transaction end the statements are kept and reused at the next open; only a
    // closing connection drops them.
    close();
    if (connectionClosing) {
        m_select.reset();
        m_spareSelect.reset();
        m_insert.reset();
        m_update.reset();
        m_delete.reset();
        m_refresh.reset();
        m_generatorStmt.reset();
    }
}

int Dataset::fetchMore(int n)
{
    // Nothing is fetched once the cursor is exhausted or closed.
    if (m_allFetched || !m_select || !m_select->isCursorOpen())
        return 0;
    const int first = recordCount();
    int got = 0;
    // Rows appended by the user sit at the end; fetched rows go before them.
    int insertAt = first;
    // A row being appended stays last. With 10 fetched rows and one appended (first 11, m_editRow
    // 10), 3 fetched rows go to 10..12, and announce moves m_editRow, and a current row at 10, to
    // 13.
    if (m_state == State::Insert && m_editRow == first - 1)
        insertAt = m_editRow;
    auto announce = [&] {
        if (insertAt != first && got > 0) {
            m_editRow += got;
            if (m_current >= insertAt)
                m_current += got;
        }
        if (got > 0)
            emit rowsFetched(insertAt, insertAt + got - 1);
    };
    try {
        while (got < n) {
            if (!m_select->fetch()) {
                m_allFetched = true;
                m_select->closeCursor();
                break;
            }
            m_scratch.clear();
            m_select->packRow(m_scratch);
            Row row;
            row.packed = storePacked(m_scratch);
            if (insertAt == recordCount())
                m_rows.push_back(std::move(row));
            else
                m_rows.insert(m_rows.begin() + insertAt + got, std::move(row));
            ++got;
        }
    } catch (...) {
        // A cursor whose fetch failed gives no more rows: the rows read so
        // far stay, and the views hear of them.
        m_allFetched = true;
        m_select->closeCursor();
        announce();
        throw;
    }
    announce();
    return got;
}

void Dataset::fetchAll()
{
    // Reads the rest of the cursor in blocks of 4096 rows.
    while (!m_allFetched)
        fetchMore(4096);
}

int Dataset::fieldIndex(const QString& name) const
{
    const QString bare = bareName(name);
    // Case-insensitive search of the aliases; the first match wins among equal names, and -1 means
    // none.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].name.compare(bare, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

Field Dataset::field(const QString& name)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Alan bulunamadı: %1").arg(name), 0, 0, m_selectSql);
    return Field(*this, i);
}

QVariant Dataset::value(int column) const
{
    if (m_current < 0)
        return QVariant();
    return valueAt(m_current, column);
}

QVariant Dataset::valueAt(int row, int column) const
{
    if (column < 0 || static_cast<size_t>(column) >= m_columns.size())
        return QVariant();
    // The row being edited or inserted is read from the buffer, before any bounds check on the
    // stored rows.
    if (isEditing() && row == m_editRow)
        return m_buffer[static_cast<size_t>(column)];
    if (row < 0 || row >= recordCount())
        return QVariant();
    const Row& r = m_rows[static_cast<size_t>(row)];
    // A row kept as values yields an invalid value for a column beyond its vector.
    if (r.values)
        return static_cast<size_t>(column) < r.values->size()
                   ? (*r.values)[static_cast<size_t>(column)]
                   : QVariant();
    return Statement::unpackValue(m_layout, r.packed, column);
}

const char* Dataset::storePacked(const std::string& bytes)
{
    // Blocks are 64 KiB, or exactly the row's size when larger; a row that does not fit starts a
    // new block, and earlier blocks never move, so stored pointers stay valid until clearRows.
    constexpr size_t BlockSize = 64 << 10;
    if (m_arena.empty() || m_arenaUsed + bytes.size() > m_arenaBlock) {
        m_arenaBlock = std::max(BlockSize, bytes.size());
        // Not value-initialised: every byte handed out is written first.
        m_arena.push_back(std::unique_ptr<char[]>(new char[m_arenaBlock]));
        m_arenaUsed = 0;
    }
    char* at = m_arena.back().get() + m_arenaUsed;
    std::memcpy(at, bytes.data(), bytes.size());
    m_arenaUsed += bytes.size();
    return at;
}

void Dataset::clearRows()
{
    m_rows.clear();
    // A single block is kept (m_arenaBlock is its size): a small list
    // re-read after every change, like the basket, then allocates nothing.
    if (m_arena.size() > 1) {
        m_arena.clear();
        m_arenaBlock = 0;
    }
    m_arenaUsed = 0;
}

std::vector<QVariant> Dataset::materialize(int row) const
{
    std::vector<QVariant> out(m_columns.size());
    for (size_t c = 0; c < out.size(); ++c)
        out[c] = valueAt(row, static_cast<int>(c));
    return out;
}

void Dataset::setValue(int column, const QVariant& v)
{
    if (column < 0 || static_cast<size_t>(column) >= m_columns.size())
        throw Error(QStringLiteral("Alan sırası geçersiz: %1").arg(column));
    if (!isActive())
        throw Error(QStringLiteral("Veri kümesi açık değil."), 0, 0, m_selectSql);
    if (!isEditing())
        edit();
    // Any column change marks the buffer changed, so leaving the row later posts it instead of
    // dropping it.
    m_buffer[static_cast<size_t>(column)] = v;
    m_bufferChanged = true;
    emit rowChanged(m_editRow);
}

void Dataset::setState(State s)
{
    if (s == m_state)
        return;
    m_state = s;
    emit stateChanged(s);
}

void Dataset::setCurrent(int index, bool evenIfSame)
{
    const int before = m_current;
    m_current = index;
    if (evenIfSame || before != index)
        emit afterScroll();
}

void Dataset::first()
{
    moveTo(0);
    m_bof = true;
}

void Dataset::last()
{
    // Fetches every row first, so last really is the last row of the select.
    fetchAll();
    moveTo(recordCount() - 1);
    m_eof = recordCount() == 0;
}

void Dataset::next()
{
    if (!isActive())
        return;
    // One row at a time: the engine buffers ahead by itself, and a caller
    // walking a few rows should not pay for a block it never reads.
    if (m_current + 1 >= recordCount())
        fetchMore(1);
    // At the end of the data only eof is set; the current row stays where it is.
    if (m_current + 1 >= recordCount()) {
        m_eof = true;
        return;
    }
    moveTo(m_current + 1);
}

void Dataset::prior()
{
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_current - 1);
}

void Dataset::moveTo(int index)
{
    if (!isActive())
        return;
    // Moving off a row being edited posts it if changed and drops it otherwise, before the target
    // is resolved.
    if (isEditing())
        refreshEditState();
    // Fetches just enough rows to reach the index; past the end it clamps to the last row, and
    // below 0 to the first, or -1 when empty.
    while (index >= recordCount() && !m_allFetched)
        fetchMore(index + 1 - recordCount());
    if (index >= recordCount())
        index = recordCount() - 1;
    if (index < 0)
        index = recordCount() > 0 ? 0 : -1;
    m_eof = recordCount() == 0;
    m_bof = recordCount() == 0 || index == 0;
    setCurrent(index);
}

bool Dataset::locate(const QString& fieldName, const QVariant& value)
{
    const int col = fieldIndex(fieldName);
    if (col < 0)
        throw Error(QStringLiteral("Alan bulunamadı: %1").arg(fieldName), 0, 0, m_selectSql);
    if (!isActive())
        return false;
    if (isEditing())
        refreshEditState();
    // Scans in order, fetching 256 rows at a time past the loaded ones; with no match it returns
    // false and the current row stays.
    for (int row = 0;; ++row) {
        if (row >= recordCount()) {
            if (m_allFetched || fetchMore(FetchBlock) == 0)
                return false;
        }
        if (sameValue(valueAt(row, col), value)) {
            m_eof = false;
            m_bof = row == 0;
            setCurrent(row);
            return true;
        }
    }
}

void Dataset::requireModifiable() const
{
    if (m_readOnly)
        throw Error(QStringLiteral("Bu listede kayıt değiştirilemez."), 0, 0, m_selectSql);
    if (!isActive())
        throw Error(QStringLiteral("Veri kümesi açık değil."), 0, 0, m_selectSql);
}

void Dataset::beginNewRow(int at)
{
    requireModifiable();
    if (isEditing())
        refreshEditState();
    std::vector<QVariant> row(m_columns.size());
    const int key = fieldIndex(m_keyField);
    // The key is only drawn when both a generator and a loaded key column exist; otherwise the new
    // row starts all null.
    if (!m_generator.isEmpty() && key >= 0) {
        // The key is drawn now, when the row is started: a cancelled row
        // still uses up its number.
        Statement& g = *cachedStatement(
            m_generatorStmt,
            QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(m_generator));
        g.open(*m_tr);
        g.fetch();
        row[static_cast<size_t>(key)] = g.value(0);
        g.closeCursor();
    }
    if (at < 0)
        at = 0;
    if (at > recordCount())
        at = recordCount();
    // A new row is held as values, not packed bytes.
    m_rows.insert(m_rows.begin() + at, Row{nullptr, std::make_unique<std::vector<QVariant>>(row)});
    m_buffer = row;
    // The old values are all null, so OLD_ parameters of an insert bind null.
    m_original.assign(m_columns.size(), QVariant());
    m_bufferChanged = false;
    m_editRow = at;
    setState(State::Insert);
    emit rowInserted(at);
    m_eof = m_bof = false;
    // A new row is a new current row even where the old one stood.
    setCurrent(at, true);
}

void Dataset::append()
{
    if (!isActive())
        throw Error(QStringLiteral("Veri kümesi açık değil."), 0, 0, m_selectSql);
    if (isEditing())
        refreshEditState();
    // recordCount is read after refreshEditState, since dropping an unchanged inserted row
    // shortens the list.
    beginNewRow(recordCount());
}

void Dataset::insert()
{
    if (!isActive())
        throw Error(QStringLiteral("Veri kümesi açık değil."), 0, 0, m_selectSql);
    if (isEditing())
        refreshEditState();
    // The new row goes before the current one, or first when there is none.
    beginNewRow(m_current < 0 ? 0 : m_current);
}

void Dataset::edit()
{
    requireModifiable();
    if (isEditing())
        return;
    // Editing an empty dataset, or one with no current row, starts a new row instead.
    if (m_rows.empty() || m_current < 0) {
        append();
        return;
    }
    m_buffer = materialize(m_current);
    // The snapshot taken here supplies the OLD_ parameters, so the update finds the row by the ID
    // it had when editing began.
    m_original = m_buffer;
    m_bufferChanged = false;
    m_editRow = m_current;
    setState(State::Edit);
}

void Dataset::bindModifyParams(Statement& stmt, const std::vector<QVariant>& row,
                               const std::vector<QVariant>& old)
{
    // Each parameter binds by name: a column name gives the new value, OLD_ plus a column name
    // gives the old value, anything else comes from setParam's values or binds null. OLD_ID thus
    // binds the ID as it was before editing.
    const QStringList& names = stmt.paramNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        QVariant v;
        int col = fieldIndex(name);
        if (col >= 0) {
            v = row[static_cast<size_t>(col)];
        } else if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive) &&
                   (col = fieldIndex(name.mid(4))) >= 0) {
            v = old[static_cast<size_t>(col)];
        } else {
            v = m_params.value(name.toUpper());
        }
        stmt.setParam(i, v);
    }
}

bool Dataset::rereadRow(int row, const QVariant& key)
{
    if (m_refreshSql.trimmed().isEmpty())
        return false;
    Statement& r = *cachedStatement(m_refresh, m_refreshSql);
    // Only the key column is filled, and new and old are the same vector, so both :ID and :OLD_ID
    // bind the key.
    std::vector<QVariant> keyRow(m_columns.size());
    const int k = fieldIndex(m_keyField);
    if (k >= 0)
        keyRow[static_cast<size_t>(k)] = key;
    bindModifyParams(r, keyRow, keyRow);
    r.open(*m_tr);
    bool found = false;
    if (r.fetch()) {
        Row& target = m_rows[static_cast<size_t>(row)];
        // With the same layout as the select the row is packed again; otherwise returned columns
        // are matched by name onto the row's values.
        if (m_select && r.sameOutputLayout(*m_select)) {
            target.values.reset();
            m_scratch.clear();
            r.packRow(m_scratch);
            target.packed = storePacked(m_scratch);
        } else {
            // The refresh statement names other columns than the select:
            // match them by name and keep what it does not return.
            if (!target.values)
                target.values = std::make_unique<std::vector<QVariant>>(materialize(row));
            const auto& cols = r.columns();
            for (size_t i = 0; i < cols.size(); ++i) {
                const int c = fieldIndex(cols[i].name);
                if (c >= 0)
                    (*target.values)[static_cast<size_t>(c)] = r.value(static_cast<int>(i));
            }
        }
        found = true;
    }
    r.closeCursor();
    return found;
}

void Dataset::post()
{
    if (!isEditing())
        return;
    requireModifiable();
    const bool inserting = m_state == State::Insert;
    const QString& sql = inserting ? m_insertSql : m_updateSql;
    if (sql.trimmed().isEmpty())
        throw Error(inserting
                        ? QStringLiteral("Bu liste için kayıt ekleme cümlesi tanımlı değil.")
                        : QStringLiteral("Bu liste için kayıt güncelleme cümlesi tanımlı değil."),
                    0, 0, m_selectSql);
    Statement& s = *cachedStatement(inserting ? m_insert : m_update, sql);
    bindModifyParams(s, m_buffer, m_original);
    // If the statement throws, the dataset stays in its editing state with the buffer intact, so
    // the row can be corrected and posted again.
    s.execute(*m_tr);

    const int row = m_editRow;
    m_rows[static_cast<size_t>(row)] =
        Row{nullptr, std::make_unique<std::vector<QVariant>>(m_buffer)};
    const int k = fieldIndex(m_keyField);
    const QVariant key = k >= 0 ? m_buffer[static_cast<size_t>(k)] : QVariant();
    m_buffer.clear();
    m_original.clear();
    m_editRow = -1;
    m_bufferChanged = false;
    setState(State::Browse);
    // The row is read back from the database; when the refresh finds nothing, the posted buffer
    // values stay as the row.
    if (k >= 0)
        rereadRow(row, key);
    emit rowChanged(row);
    emit afterPost();
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    const int row = m_editRow;
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_original.clear();
    m_editRow = -1;
    m_bufferChanged = false;
    setState(State::Browse);
    if (inserting) {
        // A cancelled insert removes its row; the current row becomes the one that took its place,
        // or the new last row.
        m_rows.erase(m_rows.begin() + row);
        emit rowRemoved(row);
        m_eof = m_rows.empty();
        setCurrent(std::min(row, recordCount() - 1), true);
    } else {
        emit rowChanged(row);
    }
}

void Dataset::remove()
{
    requireModifiable();
    // A row still being inserted was never written, so removing it only cancels it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // A pending edit is dropped, not posted, before the stored row is deleted.
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0 || m_rows.empty())
        throw Error(QStringLiteral("Silinecek kayıt yok."), 0, 0, m_selectSql);
    if (m_deleteSql.trimmed().isEmpty())
        throw Error(QStringLiteral("Bu liste için kayıt silme cümlesi tanımlı değil."), 0, 0,
                    m_selectSql);
    Statement& s = *cachedStatement(m_delete, m_deleteSql);
    // The row's current values serve as both new and old, so :OLD_ID binds its ID.
    const std::vector<QVariant> row = materialize(m_current);
    bindModifyParams(s, row, row);
    s.execute(*m_tr);
    const int at = m_current;
    m_rows.erase(m_rows.begin() + at);
    emit rowRemoved(at);
    // If the deleted row was the last one loaded and the cursor has more, one more row is fetched
    // so the current row can stay at the same index.
    if (at >= recordCount() && !m_allFetched)
        fetchMore(1);
    m_eof = m_rows.empty();
    emit afterDelete();
    setCurrent(std::min(at, recordCount() - 1), true);
}

void Dataset::refreshEditState()
{
    // Leaving a row: a changed row is posted, an untouched one dropped.
    if (m_bufferChanged)
        post();
    else
        cancel();
}

void Dataset::refresh()
{
    if (!isActive())
        return;
    if (isEditing())
        refreshEditState();
    const int keep = m_current;
    const int held = recordCount();
    const bool row = openNewCursor(); // a failure here leaves everything as it was
    emit rowsAboutToReset();
    clearRows();
    keepFirstRow(row);
    try {
        // Reloads at least as many rows as were held and enough to reach the old position: with
        // 300 rows held and row 120 current, 300 rows are fetched again and row 120 stays current,
        // or the last row if fewer return.
        const int wanted = std::max(held, keep + 1);
        if (wanted > recordCount())
            fetchMore(wanted - recordCount());
    } catch (...) {
        // A fetch failure still leaves a consistent position over the rows read so far before
        // rethrowing.
        endReread(keep);
        throw;
    }
    endReread(keep);
}

void Dataset::fullRefresh()
{
    if (!isActive())
        return;
    if (isEditing())
        refreshEditState();
    const int k = fieldIndex(m_keyField);
    // Unlike refresh, the current row is found again by its key value rather than by its index.
    const QVariant key = (k >= 0 && m_current >= 0) ? valueAt(m_current, k) : QVariant();
    const int keep = m_current;
    const bool first = openNewCursor(); // a failure here leaves everything as it was
    emit rowsAboutToReset();
    clearRows();
    keepFirstRow(first);
    int found = -1;
    try {
        if (k >= 0 && key.isValid() && !key.isNull()) {
            for (int row = 0;; ++row) {
                if (row >= recordCount() && (m_allFetched || fetchMore(FetchBlock) == 0))
                    break;
                if (sameValue(valueAt(row, k), key)) {
                    found = row;
                    break;
                }
            }
        }
        // When the key is gone, rows are fetched until the old index is loaded or the cursor ends,
        // and the position is kept by index.
        while (found < 0 && keep >= recordCount() && !m_allFetched)
            fetchMore(FetchBlock);
    } catch (...) {
        endReread(keep);
        throw;
    }
    endReread(found >= 0 ? found : keep);
}

} // namespace db
