/*
 * Splits SQL text into tokens, one per call. next() classifies the character at the current
 * position and moves m_pos to the end of that token, so a caller can look at a token and then
 * seek() back. quotedEnd() finds where '...' or "..." text ends. unquotedName() and isKeyword()
 * interpret tokens the lexer has produced, and nextCode() skips blanks and comments.
 */
#include "SqlLexer.h"

#include <QString>

namespace db {

// Example: for 'it''s' starting at 0, j steps through 1 and 2, the doubled quote at 3 jumps it to
// 5, then 6 closes the text and 7 is returned; with no closing quote the text's length is returned
// and unterminated is set.
qsizetype SqlLexer::quotedEnd(qsizetype from, QChar quote, bool& unterminated) const
{
    // A doubled quote stands for itself and does not end the text.
    const qsizetype n = m_sql.size();
    qsizetype j = from + 1;
    while (j < n) {
        if (m_sql[j] == quote) {
            if (j + 1 < n && m_sql[j + 1] == quote) {
                j += 2;
                continue;
            }
            unterminated = false;
            return j + 1;
        }
        ++j;
    }
    unterminated = true;
    return n;
}

SqlLexer::Token SqlLexer::next()
{
    const qsizetype n = m_sql.size();
    Token t;
    t.begin = m_pos;
    // The character at m_pos is read without a bounds check, which is why next() needs !atEnd().
    const QChar c = m_sql[m_pos];
    const QChar d = m_pos + 1 < n ? m_sql[m_pos + 1] : QChar();
    qsizetype j = m_pos + 1;
    if (c.isSpace()) {
        t.kind = Kind::Blank;
        while (j < n && m_sql[j].isSpace())
            ++j;
    } else if (c == u'-' && d == u'-') {
        t.kind = Kind::LineComment;
        // The comment ends just before the newline, which then becomes the following Blank token.
        j = m_sql.indexOf(u'\n', m_pos);
        if (j < 0)
            j = n;
    } else if (c == u'/' && d == u'*') {
        t.kind = Kind::BlockComment;
        j = m_sql.indexOf(QLatin1String("*/"), m_pos + 2);
        t.unterminated = j < 0;
        // An unclosed block comment runs to the end of the text and is flagged unterminated.
        j = j < 0 ? n : j + 2;
    } else if (c == u'\'' || c == u'"') {
        t.kind = c == u'\'' ? Kind::String : Kind::QuotedName;
        j = quotedEnd(m_pos, c, t.unterminated);
    } else if (isNameStart(c)) {
        t.kind = Kind::Word;
        while (j < n && isNameChar(m_sql[j]))
            ++j;
    } else if (c.isDigit()) {
        t.kind = Kind::Number;
        // Because '.' is accepted, 12.50 is one Number token; a sign is not accepted, so 1e-3
        // splits at the '-'.
        while (j < n && (isNameChar(m_sql[j]) || m_sql[j] == u'.'))
            ++j;
    } else {
        // A Symbol is always one character, so in ":NAME" the colon and the name are separate
        // tokens.
        t.kind = Kind::Symbol;
    }
    t.end = j;
    m_pos = j;
    return t;
}

bool SqlLexer::nextCode(Token& token)
{
    while (!atEnd()) {
        token = next();
        if (!token.isBlankOrComment())
            return true;
    }
    return false;
}

QString SqlLexer::unquotedName(const Token& t) const
{
    // Example: "A""B" (begin 0, end 6) takes the 4 characters A""B and gives A"B; for an
    // unterminated name no closing quote is cut, so no content character is lost.
    const qsizetype closing = t.unterminated ? 0 : 1;
    QString name = m_sql.mid(t.begin + 1, t.end - t.begin - 1 - closing).toString();
    name.replace(QLatin1String("\"\""), QLatin1String("\""));
    return name;
}

bool SqlLexer::isKeyword(const Token& t, QLatin1String keyword) const
{
    // Only Word tokens match, so a quoted "select" is never taken for the keyword.
    return t.kind == Kind::Word && text(t).compare(keyword, Qt::CaseInsensitive) == 0;
}

} // namespace db
