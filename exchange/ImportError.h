#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

namespace exchange {

// A spreadsheet import that cannot go on: a cell that its column cannot
// take, a column that addresses no cell. The message is a Turkish sentence
// that names the spreadsheet row and column and the cell's text, as the
// user sees them ("Satır 17, Kolon 3: '12,5 TL' sayı değil."). Nothing of
// the import is left in the database when it is thrown.
class ImportError : public std::runtime_error
{
public:
    explicit ImportError(QString message);
    // "Satır <row>, Kolon <column>: '<text>' <problem>."
    static ImportError atCell(int row, int column, const QString& text, const QString& problem);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Thrown out of an import whose progress callback asked to stop; the import
// has been rolled back by then.
struct ImportCancelled
{
};

// Told after every spreadsheet row with the rows done and the rows in all;
// returning false cancels the import.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

} // namespace exchange
