#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// A fault found while preparing a report: an expression that cannot be
// worked out (a text multiplied by a number, an overflowing sum) or a name
// that the bound data does not have. It ends the preparation; the message
// is for the user and names the place in the definition when known.
class EvalError : public std::runtime_error
{
public:
    explicit EvalError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace report
