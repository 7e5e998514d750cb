#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ui {

class GridView;

// Writes what a grid shows to a spreadsheet file (.xls or .xlsx, by the
// file's extension): every row that passes the filter, fetched or not, in
// the grid's order; the visible columns in their on-screen order with their
// captions as the header row; numbers as numbers, dates as dates, coded
// columns as their texts. An existing file is replaced only once the new
// one is complete; a cancelled or failed export leaves nothing behind.
class GridExporter
{
public:
    enum class Result
    {
        Written,
        Cancelled,
        Failed
    };

    explicit GridExporter(GridView& grid);

    // Shows a cancellable progress dialog over this widget for exports of
    // at least minimumRows rows that take longer than a moment.
    void setProgressParent(QWidget* parent, int minimumRows = 2000);
    // How long an export runs before the dialog shows (milliseconds).
    void setProgressDelay(int ms) { m_progressDelay = ms; }
    // Called every few hundred rows with the rows written and the total;
    // returning false cancels. Replaces the dialog.
    void setProgressCallback(std::function<bool(qint64 done, qint64 total)> callback);

    Result write(const QString& path);
    // Turkish text of the last failure.
    const QString& errorText() const { return m_error; }

private:
    GridView& m_grid;
    QWidget* m_progressParent = nullptr;
    int m_minimumRows = 2000;
    int m_progressDelay = 300;
    std::function<bool(qint64, qint64)> m_callback;
    QString m_error;
};

} // namespace ui
