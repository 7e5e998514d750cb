/*
 * Builds SheetError exceptions that carry their Turkish message both as a QString and as the
 * runtime_error text.
 */
#include "sheet/SheetError.h"

namespace sheet {

SheetError::SheetError(QString message)
    : std::runtime_error(message.toStdString()), m_message(std::move(message))
{
}

SheetError SheetError::damagedExcelFile(const QString& reason)
{
    return SheetError(QStringLiteral("Dosya okunamadı: bozuk Excel dosyası (%1).").arg(reason));
}

} // namespace sheet
