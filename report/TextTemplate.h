#pragma once

#include "report/Expression.h"

#include <QString>
#include <vector>

namespace report {

// The text of a text object: literal parts and "[expression]" parts.
// Every '[' opens an expression, which ends at the next ']' that is not
// inside a quoted text; a literal bracket is written as ['['].
class TextTemplate
{
public:
    struct Segment
    {
        QString literal;       // when expression is empty
        Expression expression; // parsed expression of a [..] part
        int offset = 0;        // where the part starts in the template text
    };

    // On a syntax error returns false with the message and the offset in
    // `text` of the fault.
    bool parse(const QString& text, QString* error = nullptr, int* errorPos = nullptr);

    std::vector<Segment>& segments() { return m_segments; }
    const std::vector<Segment>& segments() const { return m_segments; }
    bool isPlain() const; // no expression parts

private:
    std::vector<Segment> m_segments;
};

} // namespace report
