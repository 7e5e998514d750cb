#include "sheet/SheetError.h"

namespace sheet {

SheetError::SheetError(QString message)
    : std::runtime_error(message.toStdString()), m_message(std::move(message))
{
}

} // namespace sheet
