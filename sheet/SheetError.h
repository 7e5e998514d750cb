#pragma once

#include <QString>
#include <stdexcept>

namespace sheet {

// Raised by the spreadsheet writers. The message is a complete Turkish
// sentence that can be shown to the user as it stands.
class SheetError : public std::runtime_error
{
public:
    explicit SheetError(QString message);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace sheet
