#pragma once

#include <QList>
#include <QString>

namespace setup {

// Cuts a creation script into the statements that are sent to the server
// one by one, the way isql reads it: a statement ends at the current
// terminator (";" at first) outside string literals, quoted names and
// comments, and "SET TERM x" changes the terminator so that trigger and
// procedure bodies can hold ";". Other isql commands are not recognised; a
// script for this tool holds only SQL and SET TERM.
class SqlScript
{
public:
    struct Statement
    {
        QString sql;  // without its terminator, leading comments and blanks
        int line = 0; // line of the script (1-based) where the statement starts
    };

    // Statements in script order. SET TERM lines are consumed, not returned;
    // empty statements and trailing comments are dropped. A text after the
    // last terminator counts as a last statement. Throws std::runtime_error
    // for an unterminated literal or comment.
    static QList<Statement> split(const QString& script);
};

} // namespace setup
