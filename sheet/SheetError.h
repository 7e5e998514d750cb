#pragma once

#include <QString>
#include <stdexcept>

namespace sheet {

// Raised by the spreadsheet writers, and inside the readers for a file they
// cannot read. The message is a complete Turkish sentence that can be shown
// to the user as it stands.
class SheetError : public std::runtime_error
{
public:
    explicit SheetError(QString message);

    // "Dosya okunamadı: bozuk Excel dosyası (reason)." for a file whose
    // structure contradicts itself or runs past its own end.
    static SheetError damagedExcelFile(const QString& reason);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace sheet
