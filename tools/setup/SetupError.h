#pragma once

#include <QString>
#include <stdexcept>

namespace setup {

// A refusal or failure of the installation, with the Turkish text that the
// tool prints.
class SetupError : public std::runtime_error
{
public:
    explicit SetupError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace setup
