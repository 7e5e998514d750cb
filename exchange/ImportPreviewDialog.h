#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

namespace exchange {

// Shows the first rows of a spreadsheet as an import will write them, the
// mapped columns under their field names, before anything is written:
// "Aktar" goes on with the import, "Vazgeç" (or Escape) leaves the
// database as it was. A wrong column is seen here, not in the catalogue.
class ImportPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    // `about` says what will happen ("2.000 satır aktarılacak."), above the
    // rows.
    ImportPreviewDialog(const QString& file, const QString& about, const QStringList& headings,
                        const QList<QStringList>& rows, QWidget* parent = nullptr);

    // True after "Aktar".
    static bool confirm(QWidget* parent, const QString& file, const QString& about,
                        const QStringList& headings, const QList<QStringList>& rows);

    QLabel* aboutLabel;
    QTableWidget* rowTable;
    QPushButton* importButton;
    QPushButton* cancelButton;
};

} // namespace exchange
