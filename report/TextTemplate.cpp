/*
 * Splits template text in one left-to-right scan: characters gather into a literal until a '[',
 * then the scan finds the closing ']' that is outside quotes and parses the text between them with
 * Expression::parse. Segments keep the offset of their text so errors and later tools can point
 * back into the template. Any error clears the segments, so a failed parse never leaves a partial
 * list.
 */
#include "report/TextTemplate.h"

namespace report {

bool TextTemplate::parse(const QString& text, QString* error, int* errorPos)
{
    m_segments.clear();
    QString literal;
    qsizetype i = 0;
    // The offset is where the literal began: "ab" flushed at a '[' at offset 5 starts at 3.
    auto flushLiteral = [&](qsizetype at) {
        if (literal.isEmpty())
            return;
        Segment s;
        s.literal = literal;
        s.offset = int(at - literal.size());
        m_segments.push_back(std::move(s));
        literal.clear();
    };
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'[') {
            literal += c;
            ++i;
            continue;
        }
        flushLiteral(i);
        const qsizetype start = i + 1;
        qsizetype j = start;
        // Holds the open quote character; null means outside quotes, and only the same character
        // closes it, so ["a]b"] is one expression.
        QChar quote;
        for (; j < text.size(); ++j) {
            const QChar d = text[j];
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == u'\'' || d == u'"') {
                quote = d;
            } else if (d == u']') {
                break;
            }
        }
        // The end of the text was reached with no closing ']', including when a quote was never
        // closed; the error points at the '['.
        if (j >= text.size()) {
            if (error)
                *error = QStringLiteral("kapanmamış '['");
            if (errorPos)
                *errorPos = int(i);
            m_segments.clear();
            return false;
        }
        QString message;
        int pos = -1;
        Segment s;
        // An expression segment's offset is just after its '['.
        s.offset = int(start);
        s.expression = Expression::parse(text.mid(start, j - start), &message, &pos);
        // An empty or blank bracket pair parses to an empty expression and is an error; the
        // parser's position is relative to the bracket text, hence adding start.
        if (!message.isEmpty() || s.expression.isEmpty()) {
            if (error)
                *error = message.isEmpty() ? QStringLiteral("boş ifade '[]'") : message;
            if (errorPos)
                *errorPos = int(start) + std::max(pos, 0);
            m_segments.clear();
            return false;
        }
        m_segments.push_back(std::move(s));
        i = j + 1;
    }
    // Emits any literal after the last ']'.
    flushLiteral(i);
    return true;
}

bool TextTemplate::isPlain() const
{
    // A template with no segments at all, such as empty text, counts as plain.
    for (const Segment& s : m_segments)
        if (!s.expression.isEmpty())
            return false;
    return true;
}

} // namespace report
