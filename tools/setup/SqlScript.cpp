/*
 * Cuts a script into statements by running the shared SQL lexer over it, so a terminator inside a
 * string, quoted name or comment never ends a statement. The split loop looks for the current
 * terminator only in code tokens. At each hit, the finish lambda takes the text since the last
 * cut, skips its leading blanks and comments, and then either adopts a new terminator from a SET
 * TERM line or records the statement with its 1-based line. An unterminated literal or comment
 * aborts the whole split with a runtime_error that names its line.
 */
#include "tools/setup/SqlScript.h"

#include "db/SqlLexer.h"

#include <QRegularExpression>
#include <stdexcept>

namespace setup {

namespace {

using db::SqlLexer;

// The first position from i on that is not a blank or a comment (or
// text.size()).
qsizetype skipBlanksAndComments(const QString& text, qsizetype i)
{
    SqlLexer lex(text, i);
    SqlLexer::Token t;
    // When only blanks and comments remain, this returns text.size(), so finish() sees first >=
    // end and records nothing.
    return lex.nextCode(t) ? t.begin : text.size();
}

int lineAt(const QString& text, qsizetype pos)
{
    return 1 + static_cast<int>(QStringView(text).left(pos).count(u'\n'));
}

[[noreturn]] void unterminated(const QString& script, qsizetype at, const char* what)
{
    throw std::runtime_error(QStringLiteral("Satır %1: %2")
                                 .arg(lineAt(script, at))
                                 .arg(QString::fromUtf8(what))
                                 .toStdString());
}

} // namespace

QList<SqlScript::Statement> SqlScript::split(const QString& script)
{
    // Matched against the whole trimmed statement. Under ";", the text "SET TERM !! ;" is cut at
    // ";" and captures "!!". Later, "SET TERM ; !!" is cut at "!!" and captures ";".
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);

    QList<Statement> out;
    QString terminator = QStringLiteral(";");
    qsizetype start = 0; // where the current statement's text begins

    // Closes the statement that runs from start to end, where end is the position of the
    // terminator or the end of the script.
    auto finish = [&](qsizetype end) {
        const qsizetype first = skipBlanksAndComments(script, start);
        if (first < end) {
            const QString sql = script.mid(first, end - first).trimmed();
            const auto m = setTerm.match(sql);
            if (m.hasMatch())
                terminator = m.captured(1);
            else if (!sql.isEmpty())
                out.append({sql, lineAt(script, first)});
        }
    };

    SqlLexer lex(script);
    while (!lex.atEnd()) {
        const SqlLexer::Token t = lex.next();
        switch (t.kind) {
        case SqlLexer::Kind::String:
        case SqlLexer::Kind::QuotedName:
            if (t.unterminated)
                unterminated(script, t.begin, "kapanmayan tırnak");
            break;
        case SqlLexer::Kind::BlockComment:
            if (t.unterminated)
                unterminated(script, t.begin, "kapanmayan açıklama");
            break;
        case SqlLexer::Kind::LineComment:
            break;
        default:
            // Outside literals and comments the terminator may begin at any
            // character (a terminator such as "!!" spans two symbols).
            for (qsizetype p = t.begin; p < t.end; ++p) {
                // Each character of a code token is tried as a possible start of the terminator,
                // so a multi-character terminator is found wherever it begins.
                if (QStringView(script).mid(p).startsWith(terminator)) {
                    // With "SET TERM !!;" the hit is the one-character ";", but finish() switches
                    // the terminator to "!!". Reading the length after finish() would skip one
                    // character too many.
                    const qsizetype length = terminator.size(); // finish() may change it
                    finish(p);
                    start = p + length;
                    // Moves the lexer past the terminator, so the rest of the current token is
                    // lexed again as the start of the next statement.
                    lex.seek(start);
                    break;
                }
            }
            break;
        }
    }
    // Text after the last terminator becomes a final statement; if it holds only comments or
    // blanks, nothing is added.
    finish(script.size());
    return out;
}

} // namespace setup
