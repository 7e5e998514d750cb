/*
 * Builds the data layer's error from the engine's message and codes, keeps every status code for
 * hasCode() tests, and joins message and statement for display.
 */
#include "Error.h"

#include <ibase.h>

namespace db {

Error::Error(QString message, long gdsCode, int sqlCode, QString statement)
    : std::runtime_error(message.toStdString()), m_message(std::move(message)), m_gdsCode(gdsCode),
      m_sqlCode(sqlCode), m_statement(std::move(statement))
{
    if (gdsCode != 0)
        m_codes.append(gdsCode);
}

void Error::setStatusCodes(QList<long> codes, int osError)
{
    m_codes = std::move(codes);
    m_osError = osError;
    // gdsCode() follows the new list's first code, replacing the constructor's code; an empty list
    // gives 0.
    m_gdsCode = m_codes.isEmpty() ? 0 : m_codes.first();
}

bool Error::isLockConflict() const
{
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock);
}

QString Error::fullText() const
{
    if (m_statement.isEmpty())
        return m_message;
    return m_message + QStringLiteral("\n\n") + m_statement;
}

} // namespace db
