#pragma once

#include <QStringView>

namespace db {

// Reads SQL text piece by piece as the engine does: blanks, comments ("--"
// to the end of the line, "/* ... */"), string literals ('it''s'), quoted
// names ("Name", a doubled "" inside), words (names and keywords), numbers
// and single other characters. Whatever looks for something in SQL text -
// :NAME parameters, statement terminators of a script, the clauses of a
// select - reads it through this, so that a ';' or ':x' inside a literal or
// a comment is never mistaken for one.
class SqlLexer
{
public:
    enum class Kind
    {
        Blank,
        LineComment,
        BlockComment,
        String,     // '...', quotes included
        QuotedName, // "...", quotes included
        Word,       // a letter or '_', then letters, digits, '_' and '$'
        Number,     // a digit, then the same characters as a word and '.'
        Symbol      // any other single character
    };

    struct Token
    {
        Kind kind = Kind::Blank;
        qsizetype begin = 0;
        qsizetype end = 0; // one past the last character
        // A literal, quoted name or block comment that the text ends inside.
        bool unterminated = false;

        bool isBlankOrComment() const
        {
            return kind == Kind::Blank || kind == Kind::LineComment || kind == Kind::BlockComment;
        }
    };

    explicit SqlLexer(QStringView sql, qsizetype from = 0) : m_sql(sql), m_pos(from) {}

    bool atEnd() const { return m_pos >= m_sql.size(); }
    qsizetype position() const { return m_pos; }
    // Goes on reading from another position (e.g. past a terminator that
    // a caller recognised itself).
    void seek(qsizetype position) { m_pos = position; }

    // The token at the current position; call only when !atEnd().
    Token next();
    // The next token that is not a blank or a comment; false at the end.
    bool nextCode(Token& token);

    QStringView text(const Token& t) const { return m_sql.mid(t.begin, t.end - t.begin); }
    // A quoted name's content with its quotes removed and "" made single.
    QString unquotedName(const Token& t) const;
    // True for a word equal to the keyword, letter case ignored.
    bool isKeyword(const Token& t, QLatin1String keyword) const;

    static bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

private:
    qsizetype quotedEnd(qsizetype from, QChar quote, bool& unterminated) const;

    QStringView m_sql;
    qsizetype m_pos;
};

} // namespace db
