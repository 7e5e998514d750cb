#include "NamedParams.h"

#include "SqlLexer.h"

namespace db {

namespace {

// Statements whose body is PSQL: leave them exactly as written.
bool holdsPsqlBody(const QString& sql)
{
    SqlLexer lex(sql);
    // "create or alter procedure" is the longest head that matters.
    SqlLexer::Token words[4];
    int count = 0;
    while (count < 4 && lex.nextCode(words[count]) && words[count].kind == SqlLexer::Kind::Word)
        ++count;
    auto is = [&](int i, const char* keyword) {
        return i < count && lex.isKeyword(words[i], QLatin1String(keyword));
    };
    if (is(0, "execute"))
        return is(1, "block");
    if (!is(0, "create") && !is(0, "alter") && !is(0, "recreate"))
        return false;
    const int kind = is(1, "or") && is(2, "alter") ? 3 : 1;
    return is(kind, "procedure") || is(kind, "trigger") || is(kind, "function") ||
           is(kind, "package");
}

} // namespace

NamedParams NamedParams::translate(const QString& sql)
{
    NamedParams out;
    if (holdsPsqlBody(sql)) {
        out.sql = sql;
        return out;
    }
    out.sql.reserve(sql.size());
    SqlLexer lex(sql);
    qsizetype copied = 0; // the text before this position is in out.sql
    while (!lex.atEnd()) {
        const SqlLexer::Token colon = lex.next();
        if (colon.kind != SqlLexer::Kind::Symbol || sql[colon.begin] != u':' || lex.atEnd())
            continue;
        // The name follows the colon directly: ":NAME" or ':"Name"'.
        const qsizetype afterColon = lex.position();
        const SqlLexer::Token name = lex.next();
        if (name.kind == SqlLexer::Kind::Word) {
            out.names << lex.text(name).toString().toUpper();
        } else if (name.kind == SqlLexer::Kind::QuotedName && !name.unterminated &&
                   name.end - name.begin > 2) {
            out.names << lex.unquotedName(name);
        } else {
            lex.seek(afterColon);
            continue;
        }
        out.sql += QStringView(sql).mid(copied, colon.begin - copied);
        out.sql += u'?';
        copied = name.end;
    }
    out.sql += QStringView(sql).mid(copied);
    return out;
}

} // namespace db
