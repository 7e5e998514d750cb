#include "sheet/XlsReader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <freexl.h>

namespace sheet {

namespace {

QString freexlMessage(int code)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("Dosyayı okumaya bellek yetmedi.");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return QStringLiteral("Dosya okunamadı; dosya eksik ya da bozuk.");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("Dosyanın karakter kümesi desteklenmiyor.");
    default:
        return QStringLiteral("Dosya bozuk ya da geçerli bir Excel 97-2003 (.xls) dosyası değil "
                              "(hata %1).")
            .arg(code);
    }
}

// Closes the freexl handle on every way out.
struct Handle
{
    const void* p = nullptr;
    ~Handle()
    {
        if (p)
            freexl_close(p);
    }
};

} // namespace

QString XlsReader::open(const QString& path)
{
    m_sheets = 0;
    m_grid.clear();
    if (const QString error = checkReadable(path); !error.isEmpty())
        return error;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray magic = file.read(8);
            if (magic.startsWith("PK"))
                return corruptMessage(path, QStringLiteral("Dosya Excel 2007 ve sonrası (.xlsx) "
                                                           "biçiminde; uzantısı .xlsx olmalı."));
            if (magic != QByteArray::fromHex("D0CF11E0A1B11AE1"))
                return corruptMessage(path, QStringLiteral("Dosya geçerli bir Excel 97-2003 (.xls) "
                                                           "dosyası değil."));
        }
    }

    Handle handle;
    int rc = freexl_open(QFile::encodeName(path).constData(), &handle.p);
    if (rc != FREEXL_OK)
        return corruptMessage(path, freexlMessage(rc));
    unsigned int info = 0;
    if (freexl_get_info(handle.p, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        return corruptMessage(path, QStringLiteral("Dosya parola ile korunuyor."));
    if (freexl_get_info(handle.p, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        return corruptMessage(path, QStringLiteral("Dosyada çalışma sayfası yok."));
    const int sheets = static_cast<int>(info);
    rc = freexl_select_active_worksheet(handle.p, 0);
    if (rc != FREEXL_OK)
        return corruptMessage(path, freexlMessage(rc));
    unsigned int rows = 0;
    unsigned short columns = 0;
    rc = freexl_worksheet_dimensions(handle.p, &rows, &columns);
    if (rc != FREEXL_OK)
        return corruptMessage(path, freexlMessage(rc));

    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            rc = freexl_get_cell_value(handle.p, r, c, &v);
            if (rc != FREEXL_OK) {
                m_grid.clear();
                return corruptMessage(path, freexlMessage(rc));
            }
            QVariant value;
            switch (v.type) {
            case FREEXL_CELL_INT:
                value = QVariant(static_cast<qlonglong>(v.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                value = numberValue(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                if (v.value.text_value && *v.value.text_value)
                    value = QString::fromUtf8(v.value.text_value);
                break;
            // freexl hands dates over as text.
            case FREEXL_CELL_DATE:
                value = QDate::fromString(QString::fromLatin1(v.value.text_value),
                                          QStringLiteral("yyyy-MM-dd"));
                break;
            case FREEXL_CELL_DATETIME:
                value = QDateTime::fromString(QString::fromLatin1(v.value.text_value),
                                              QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                break;
            case FREEXL_CELL_TIME:
                value = QTime::fromString(QString::fromLatin1(v.value.text_value),
                                          QStringLiteral("HH:mm:ss"));
                break;
            default:
                break;
            }
            m_grid.set(static_cast<int>(r), c, std::move(value));
        }
    }
    m_sheets = sheets;
    return {};
}

} // namespace sheet
