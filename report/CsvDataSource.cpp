/*
 * Parses CSV bytes into a CsvDataSource and gives each cell a type. read decodes the whole input
 * as UTF-8 and drops a leading byte-order mark. It then walks the characters once, gathering cells
 * into a record, and endRecord takes the first non-blank record as the column names and turns each
 * later one into a row typed by typedValue. Any fault stops the walk at once: the fail lambda
 * fills the caller's message with the name and line, and nullptr is returned. readFile only opens
 * the file and hands its bytes and bare file name to read.
 */
#include "report/CsvDataSource.h"

#include "core/Decimal.h"
#include "report/Values.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTime>

namespace report {

namespace {

// One parsed field; quoted lets typedValue keep the text as it stands and lets endRecord tell an
// empty quoted field from an empty line.
struct Cell
{
    QString text;
    bool quoted = false;
};

} // namespace

// The patterns are tried in order: integer, decimal, date, time, date and time. A text that fits a
// pattern but does not convert, such as an integer out of range or 31.02.2024, falls back to the
// text itself.
QVariant CsvDataSource::typedValue(const QString& text, bool quoted)
{
    // A quoted cell is never typed, so "12" stays the text 12.
    if (quoted)
        return text;
    // Only an unquoted empty cell becomes null, because a quoted empty cell has already returned
    // as an empty string.
    if (text.isEmpty())
        return {};
    // The patterns are static, so they are compiled once. All are anchored, so 12a or 1.5.2 match
    // none and stay text.
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    static const QRegularExpression date(QStringLiteral("^[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}$"));
    static const QRegularExpression time(QStringLiteral("^[0-9]{2}:[0-9]{2}:[0-9]{2}$"));
    static const QRegularExpression dateTime(
        QStringLiteral("^[0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}$"));
    if (integer.match(text).hasMatch()) {
        // The sign is set aside so that -0012 keeps its zeros as text just as 0012 does. A single
        // 0 or -0 still becomes an integer, because digits has size 1 there.
        const QStringView digits = text.startsWith(u'-') ? QStringView(text).mid(1) : text;
        if (digits.size() > 1 && digits.startsWith(u'0'))
            return text;
        bool ok = false;
        // toLongLong fails past the qlonglong range, for example with 20 digits; the text is kept
        // then.
        const qlonglong v = text.toLongLong(&ok);
        return ok ? QVariant::fromValue(v) : QVariant(text);
    }
    if (decimal.match(text).hasMatch()) {
        // When the decimal parse gives nothing, the text is kept.
        const auto d = core::Decimal::parse(text);
        return d ? Values::fromDecimal(*d) : QVariant(text);
    }
    if (date.match(text).hasMatch()) {
        // The pattern only checks the digit layout, so fromString is what rejects an impossible
        // date such as 31.02.2024, which then stays text.
        const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
        return d.isValid() ? QVariant(d) : QVariant(text);
    }
    if (time.match(text).hasMatch()) {
        const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        return t.isValid() ? QVariant(t) : QVariant(text);
    }
    if (dateTime.match(text).hasMatch()) {
        const QDateTime dt = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        return dt.isValid() ? QVariant(dt) : QVariant(text);
    }
    return text;
}

std::shared_ptr<CsvDataSource> CsvDataSource::readFile(const QString& path, QString* error)
{
    QFile file(path);
    // A file that cannot be opened gives nullptr and a message naming the path and the device's
    // error.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 açılamadı: %2").arg(path, file.errorString());
        return nullptr;
    }
    // Only the bare file name goes to read, so parse messages take the form name: line N: message.
    return read(file.readAll(), QFileInfo(path).fileName(), error);
}

std::shared_ptr<CsvDataSource> CsvDataSource::read(const QByteArray& data, const QString& name,
                                                   QString* error)
{
    // Sets the caller's message when one was asked for and yields nullptr, so each fault is a
    // single return fail(...).
    auto fail = [&](int line, const QString& message) {
        if (error)
            *error = QStringLiteral("%1: satır %2: %3").arg(name).arg(line).arg(message);
        return nullptr;
    };
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return fail(1, QStringLiteral("dosya UTF-8 değil"));
    // Without this, a UTF-8 byte-order mark would become part of the first column name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    auto source = std::make_shared<CsvDataSource>();
    std::vector<Cell> record;
    Cell cell;
    // header stays true until the first non-blank record has been taken as the column names.
    bool header = true;
    // line counts physical lines, including those inside quoted cells. recordLine is the line
    // where the current record began, and it is the line its messages name.
    int line = 1;
    int recordLine = 1;
    bool recordHasContent = false;
    qsizetype i = 0;

    // Closes the current cell and record. It returns false after fail has set the message, and the
    // caller then returns nullptr. The pending state is cleared so the next record starts empty.
    auto endRecord = [&]() -> bool {
        record.push_back(std::move(cell));
        cell = Cell();
        // A line with nothing on it is skipped.
        const bool blank = record.size() == 1 && !record[0].quoted && record[0].text.isEmpty();
        if (!blank) {
            // Header names are trimmed and compared case-insensitively, so Name and " NAME" clash.
            if (header) {
                QStringList columns;
                for (const Cell& c : record) {
                    const QString n = c.text.trimmed();
                    if (n.isEmpty()) {
                        fail(recordLine, QStringLiteral("başlıkta boş sütun adı"));
                        return false;
                    }
                    if (columns.contains(n, Qt::CaseInsensitive)) {
                        fail(recordLine, QStringLiteral("sütun adı iki kez geçiyor: %1").arg(n));
                        return false;
                    }
                    columns << n;
                }
                source->setColumns(columns);
                header = false;
            } else {
                // Each data row must have exactly as many cells as the header. A trailing comma
                // counts as one more, empty, cell: a,b, has 3.
                if (qsizetype(record.size()) != source->columnNames().size()) {
                    fail(recordLine, QStringLiteral("başlıkta %1 sütun var, bu satırda %2")
                                         .arg(source->columnNames().size())
                                         .arg(record.size()));
                    return false;
                }
                QVariantList values;
                values.reserve(qsizetype(record.size()));
                for (const Cell& c : record)
                    values.append(typedValue(c.text, c.quoted));
                source->addRow(std::move(values));
            }
        }
        record.clear();
        recordHasContent = false;
        return true;
    };

    while (i < text.size()) {
        const QChar c = text[i];
        // A quote opens a quoted field only at the very start of a cell. A quote in the middle of
        // unquoted text, or after a leading space, is kept as a literal character.
        if (c == u'"' && cell.text.isEmpty() && !cell.quoted) {
            // A quoted field: up to the closing quote, "" is one quote.
            cell.quoted = true;
            recordHasContent = true;
            // An unclosed quote is reported at the line where it opened, not at the end of the
            // input.
            const int startLine = line;
            ++i;
            for (;;) {
                if (i >= text.size())
                    return fail(startLine, QStringLiteral("kapanmamış tırnak"));
                const QChar d = text[i++];
                if (d == u'"') {
                    // Two quotes in a row inside a quoted field stand for one quote character.
                    if (i < text.size() && text[i] == u'"') {
                        cell.text += u'"';
                        ++i;
                        continue;
                    }
                    break;
                }
                // A newline inside quotes belongs to the cell but still advances the line count,
                // so later messages name the right line.
                if (d == u'\n')
                    ++line;
                cell.text += d;
            }
            // After the closing quote only a comma, a line end or the end of input may follow;
            // "ab"c is refused.
            if (i < text.size() && text[i] != u',' && text[i] != u'\n' && text[i] != u'\r')
                return fail(line, QStringLiteral("kapanan tırnaktan sonra virgül bekleniyordu"));
            continue;
        }
        if (c == u',') {
            record.push_back(std::move(cell));
            cell = Cell();
            recordHasContent = true;
            ++i;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            // CRLF is consumed as one line end; a lone CR or a lone LF also ends a record.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            ++i;
            if (!endRecord())
                return nullptr;
            ++line;
            recordLine = line;
            continue;
        }
        if (cell.quoted)
            return fail(line, QStringLiteral("kapanan tırnaktan sonra virgül bekleniyordu"));
        cell.text += c;
        recordHasContent = true;
        ++i;
    }
    // The input may end without a line break, and a last record is still closed if anything was
    // read on it. An input that ends in a newline leaves nothing pending, so no extra empty record
    // is added.
    if (recordHasContent || !record.empty() || !cell.text.isEmpty() || cell.quoted) {
        if (!endRecord())
            return nullptr;
    }
    // Empty input, or input of empty lines only, never set the column names.
    if (header)
        return fail(1, QStringLiteral("başlık satırı yok"));
    return source;
}

} // namespace report
