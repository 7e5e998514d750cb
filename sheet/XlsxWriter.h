#pragma once

#include "sheet/SheetWriter.h"

#include <QByteArray>
#include <map>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace sheet {

// Excel 2007+ workbook through libxlsxwriter in its constant-memory mode:
// each row goes to a temporary file as it is written, so a million-row
// export needs little memory (texts are then stored inline, not shared).
// The workbook is written beside the target under a temporary name and
// renamed over the target once complete.
class XlsxWriter final : public SheetWriter
{
public:
    explicit XlsxWriter(QString path);
    ~XlsxWriter() override;

protected:
    int maxRowsPerSheet() const override { return 1048576; }
    int maxColumns() const override { return 16384; }
    QString tooManyColumnsMessage() const override;
    void open() override;
    void startSheet(const QString& name) override;
    void writeRow(quint32 row, const std::vector<Cell>& cells) override;
    void endSheet() override;
    void commit() override;
    void discard() noexcept override;

private:
    lxw_format* format(Style style, int decimals);
    [[noreturn]] void fail(int error) const;

    QString m_tempPath;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    std::map<int, lxw_format*> m_formats;
    QByteArray m_utf8;
};

} // namespace sheet
