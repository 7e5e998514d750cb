/*
 * Loads delimited text into a CellGrid, each non-empty field becoming a text cell. open checks the
 * file with checkReadable, reads it whole, turns away bytes that look like an archive or binary
 * data, and hands the rest to parse, wrapping any error with corruptMessage. parse decodes the
 * text, picks the separator from the first line, then walks the characters once, tracking quoting,
 * the current row and column, and whether the line has held anything.
 */
#include "sheet/CsvReader.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace sheet {

QString CsvReader::open(const QString& path)
{
    m_grid.clear();
    if (const QString error = checkReadable(path); !error.isEmpty())
        return error;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return corruptMessage(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return corruptMessage(path, file.errorString());
    // A zip or compound document renamed to .csv would come out as noise.
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return corruptMessage(path, QStringLiteral("Dosya bir CSV metin dosyası değil; bir Excel "
                                                   "dosyasına benziyor, uzantısını düzeltin."));
    // Zero bytes mean binary data unless a UTF-16 byte order mark explains them.
    if (bytes.contains('\0') && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF"))
        return corruptMessage(path, QStringLiteral("Dosya bir CSV metin dosyası değil."));
    if (const QString error = parse(bytes); !error.isEmpty())
        return corruptMessage(path, error);
    return {};
}

QString CsvReader::decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        return utf16(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16BE);
        return utf16(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Text without a mark is taken as UTF-8 only when it decodes without error.
    if (!utf8.hasError())
        return text;
    QStringDecoder turkish("windows-1254");
    // isValid() is false when the build cannot decode that codec name; Latin-1 then maps each byte
    // to one character.
    if (turkish.isValid())
        return turkish(bytes);
    return QString::fromLatin1(bytes);
}

QChar CsvReader::detectSeparator(QStringView text)
{
    int semicolons = 0;
    int commas = 0;
    int tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == u'\n' || c == u'\r')
                break;
            if (c == u';')
                ++semicolons;
            else if (c == u',')
                ++commas;
            else if (c == u'\t')
                ++tabs;
        }
    }
    // Ties fall to ';': "a,b;c" counts one comma and one semicolon and gives ';', while tabs must
    // outnumber both.
    if (tabs > semicolons && tabs > commas)
        return u'\t';
    if (commas > semicolons)
        return u',';
    return u';';
}

QString CsvReader::parse(const QByteArray& bytes)
{
    m_grid.clear();
    const QString text = decode(bytes);
    m_separator = detectSeparator(text);

    int row = 0;
    int column = 0;
    QString field;
    bool quoted = false; // inside quotes
    bool lineHasData = false;
    QString error;
    // False, with the error set, once the file goes past a limit.
    const auto endField = [&] {
        // Checked before the field is stored, so the 16385th field on a line fails even when it is
        // empty.
        if (column >= MaxColumns) {
            error = QStringLiteral("Dosya okunamadı: %1. satırda çok fazla sütun var (en çok %2).")
                        .arg(grouped(row + 1), grouped(MaxColumns));
            return false;
        }
        // Empty fields only advance the column; the row limit applies only to a field that would
        // be stored.
        if (!field.isEmpty()) {
            if (row >= MaxRows) {
                error = QStringLiteral("Dosya okunamadı: dosyada çok fazla satır var (en çok %1).")
                            .arg(grouped(MaxRows));
                return false;
            }
            m_grid.set(row, column, field);
            if (m_grid.cellCount() > MaxCells) {
                error = tooManyCellsMessage();
                return false;
            }
        }
        field.clear();
        ++column;
        lineHasData = true;
        return true;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote outside quotes opens quoting wherever it falls, so ab"c,d"e reads as the single
        // field abc,de.
        if (c == u'"') {
            quoted = true;
            lineHasData = true;
        } else if (c == m_separator) {
            if (!endField())
                break;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one break, and a lone CR ends a line too.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            // A blank line stores nothing but still advances the row, so later rows keep their
            // positions in the file.
            if ((lineHasData || !field.isEmpty()) && !endField())
                break;
            // Empty lines past the limit do no harm; a field on one is
            // refused above.
            row = std::min(row + 1, MaxRows);
            column = 0;
            lineHasData = false;
        } else {
            field += c;
            lineHasData = true;
        }
    }
    // Ends a last line that has no line break.
    if (error.isEmpty() && (lineHasData || !field.isEmpty()))
        endField();
    // On error no partly read cells are kept.
    if (!error.isEmpty())
        m_grid.clear();
    return error;
}

} // namespace sheet
