#include "Error.h"

namespace db {

Error::Error(QString message, long gdsCode, int sqlCode, QString statement)
    : std::runtime_error(message.toStdString()), m_message(std::move(message)), m_gdsCode(gdsCode),
      m_sqlCode(sqlCode), m_statement(std::move(statement))
{
}

QString Error::fullText() const
{
    if (m_statement.isEmpty())
        return m_message;
    return m_message + QStringLiteral("\n\n") + m_statement;
}

} // namespace db
