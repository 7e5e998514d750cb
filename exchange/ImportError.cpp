#include "exchange/ImportError.h"

namespace exchange {

ImportError::ImportError(QString message)
    : std::runtime_error(message.toStdString()), m_message(std::move(message))
{
}

ImportError ImportError::atCell(int row, int column, const QString& text, const QString& problem)
{
    // A long cell would push the message off the screen; its start tells
    // which one it is.
    constexpr int Shown = 60;
    const QString shown = text.size() > Shown ? text.left(Shown) + QStringLiteral("…") : text;
    return ImportError(
        QStringLiteral("Satır %1, Kolon %2: '%3' %4.").arg(row).arg(column).arg(shown, problem));
}

} // namespace exchange
